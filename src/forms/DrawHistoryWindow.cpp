#include "DrawHistoryWindow.h"

#include "db/DrawHistory.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"
#include "widgets/WordWrapLabel.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kShownLineErrors = 8; // more are counted, not listed
constexpr int kShownReplacements = 5; // the same for the draws an import would replace

QString redsText(const Draw &draw)
{
    QStringList reds;
    for (const int red : draw.reds)
        reds.append(QStringLiteral("%1").arg(red, 2, 10, QLatin1Char('0')));
    return reds.join(u' ');
}

} // namespace

DrawHistoryWindow::DrawHistoryWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDrawHistory"));
    setWindowTitle(QStringLiteral("开奖数据"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    btnImport = new QPushButton(QStringLiteral("导入开奖数据"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setToolTip(QStringLiteral("从文本、CSV 或 JSON 文件导入开奖号码"));
    btnDelete = new QPushButton(QStringLiteral("删除此期"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    top->addWidget(btnImport);
    top->addWidget(btnDelete);
    top->addStretch(1);
    top->addWidget(lblCount);
    layout->addLayout(top);

    sgDraws = new StringGrid(this);
    sgDraws->setObjectName(QStringLiteral("sgDraws"));
    sgDraws->setColCount(6);
    sgDraws->setRowCount(1);
    sgDraws->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgDraws->setSelectionMode(QAbstractItemView::SingleSelection);
    const QStringList headers { QString(), QStringLiteral("期号"), QStringLiteral("开奖日期"), QStringLiteral("红球"),
        QStringLiteral("蓝球"), QStringLiteral("来源") };
    for (int c = 0; c < headers.size(); ++c)
        sgDraws->setCells(c, 0, headers.at(c));
    sgDraws->setColWidths(0, 36);
    sgDraws->setColWidths(1, 90);
    sgDraws->setColWidths(2, 100);
    sgDraws->setColWidths(3, 170);
    sgDraws->setColWidths(4, 50);
    sgDraws->setColWidths(5, 160);
    layout->addWidget(sgDraws, 1);

    auto *add = new QGroupBox(QStringLiteral("手工添加一期"), this);
    add->setObjectName(QStringLiteral("grpAddDraw"));
    auto *form = new QHBoxLayout(add);
    edtIssue = new QLineEdit(add);
    edtIssue->setObjectName(QStringLiteral("edtIssue"));
    edtIssue->setPlaceholderText(QStringLiteral("期号，如 2024036"));
    edtIssue->setAccessibleName(QStringLiteral("期号"));
    edtDate = new QLineEdit(add);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setPlaceholderText(QStringLiteral("日期，如 2024-03-28（可不填）"));
    edtDate->setAccessibleName(QStringLiteral("开奖日期"));
    edtNumbers = new QLineEdit(add);
    edtNumbers->setObjectName(QStringLiteral("edtNumbers"));
    edtNumbers->setPlaceholderText(QStringLiteral("01 05 12 19 25 33 + 07"));
    edtNumbers->setAccessibleName(QStringLiteral("开奖号码"));
    btnAddDraw = new QPushButton(QStringLiteral("添加"), add);
    btnAddDraw->setObjectName(QStringLiteral("btnAddDraw"));
    // Every hint is read whole: a field is never narrower than its example.
    for (QLineEdit *edit : { edtIssue, edtDate, edtNumbers })
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 24);
    form->addWidget(edtIssue, 2);
    form->addWidget(edtDate, 3);
    form->addWidget(edtNumbers, 4);
    form->addWidget(btnAddDraw);
    layout->addWidget(add);

    lblMsg = new WordWrapLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblMsg);

    connect(btnImport, &QPushButton::clicked, this, [this] { guarded([&] { btnImportClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { guarded([&] { btnDeleteClick(); }); });
    connect(btnAddDraw, &QPushButton::clicked, this, [this] { guarded([&] { btnAddDrawClick(); }); });
    // Enter in a field presses no default button: the boxes these commands
    // may ask must not open from inside key handling. Enter in one of the
    // fields of 手工添加一期 adds the draw once the key has been handled.
    for (QPushButton *button : { btnImport, btnDelete, btnAddDraw })
        button->setAutoDefault(false);
    for (QLineEdit *field : { edtIssue, edtDate, edtNumbers }) {
        connect(field, &QLineEdit::returnPressed, btnAddDraw, &QPushButton::click, Qt::QueuedConnection);
    }
    resize(680, 520);
}

QDate DrawHistoryWindow::today() const
{
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void DrawHistoryWindow::showMessage(const QString &text)
{
    lblMsg->setText(text.isEmpty() ? QString() : QStringLiteral("提示: ") + text);
}

void DrawHistoryWindow::reload()
{
    QList<StoredDraw> draws = DrawHistory::readAll(); // raises when unreadable: the list stays as it was
    m_draws = std::move(draws);
    StringGrid::UpdateBlock block(sgDraws);
    sgDraws->setRowCount(int(m_draws.size()) + 1);
    for (int r = 1; r <= m_draws.size(); ++r) {
        const StoredDraw &stored = m_draws.at(r - 1);
        sgDraws->setCells(0, r, QString::number(r));
        sgDraws->setCells(1, r, issueText(stored.draw.issue));
        sgDraws->setCells(2, r, stored.draw.date.isValid() ? stored.draw.date.toString(Qt::ISODate) : QString());
        sgDraws->setCells(3, r, redsText(stored.draw.draw));
        sgDraws->setCells(4, r, QStringLiteral("%1").arg(stored.draw.draw.blue, 2, 10, QLatin1Char('0')));
        sgDraws->setCells(5, r,
            stored.readable() ? stored.source
                              : QStringLiteral("无法读取：%1（%2）").arg(stored.problem, stored.source));
    }
    const qsizetype unreadable = m_draws.size() - readableDraws(m_draws).size();
    lblCount->setText(unreadable == 0 ? QStringLiteral("共 %1 期").arg(m_draws.size())
                                      : QStringLiteral("共 %1 期，%2 期无法读取").arg(m_draws.size()).arg(unreadable));
}

void DrawHistoryWindow::importFile(const QString &fileName, QStringList &lines)
{
    const QString name = QFileInfo(fileName).fileName();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        lines.append(QStringLiteral("%1：无法读取（%2），未导入").arg(name, file.errorString()));
        return;
    }
    const DrawFileParse parse = parseDrawHistoryFile(file, today());
    if (!parse.ok()) {
        lines.append(QStringLiteral("%1：%2，未导入").arg(name, parse.fileError));
        return;
    }
    const DrawImportPlan plan = planDrawImport(DrawHistory::readAll(), parse.draws);
    DrawHistory::ImportApproval approval;
    if (!plan.replaced.isEmpty()) {
        QStringList changes;
        for (qsizetype i = 0; i < plan.replaced.size() && i < kShownReplacements; ++i)
            changes.append(plan.replaced.at(i).text());
        if (plan.replaced.size() > kShownReplacements)
            changes.append(QStringLiteral("…另有 %1 期").arg(plan.replaced.size() - kShownReplacements));
        approval.replaceStored
            = AskConfirm(QStringLiteral("“%1”与已存的开奖数据有 %2 期不同，导入将改动这 %2 期：\r\n%3\r\n"
                                        "用文件中的替换吗？选“否”什么也不导入。")
                             .arg(name)
                             .arg(plan.replaced.size())
                             .arg(changes.join(QStringLiteral("\r\n"))));
        if (!approval.replaceStored) {
            lines.append(
                QStringLiteral("%1：未导入（已存的 %2 期与文件不同，保持不变）").arg(name).arg(plan.replaced.size()));
            return;
        }
    }
    if (!plan.handConflicts.isEmpty()) {
        QStringList issues;
        for (const HistoryDraw &draw : plan.handConflicts)
            issues.append(issueText(draw.issue));
        approval.replaceHandAdded
            = AskConfirm(QStringLiteral("“%1”中有 %2 期与手工添加的号码不同（第 %3 期）。\r\n"
                                        "用文件中的号码替换手工添加的吗？选“否”保留手工添加的号码。")
                             .arg(name)
                             .arg(plan.handConflicts.size())
                             .arg(issues.mid(0, 5).join(QStringLiteral("、"))
                                 + (issues.size() > 5 ? QStringLiteral(" 等") : QString())));
    }
    const DrawHistory::ImportOutcome outcome = DrawHistory::applyImport(plan, name, approval);
    if (!outcome.stored) {
        lines.append(name + QStringLiteral("：")
            + (outcome.refusal.isEmpty() ? QStringLiteral("未能存入数据库，什么也没有导入") : outcome.refusal));
        return;
    }
    lines.append(name + QStringLiteral("：") + parse.summary() + QStringLiteral("；") + outcome.text());
    for (qsizetype i = 0; i < parse.errors.size() && i < kShownLineErrors; ++i)
        lines.append(QStringLiteral("    ") + parse.errors.at(i).text());
    if (parse.errors.size() > kShownLineErrors)
        lines.append(QStringLiteral("    …另有 %1 行").arg(parse.errors.size() - kShownLineErrors));
}

void DrawHistoryWindow::btnImportClick()
{
    const QStringList files = Seam::chooseOpenFiles(
        QStringLiteral("导入开奖数据"), QStringLiteral("开奖数据 (*.txt *.csv *.json);;所有文件 (*)"));
    if (files.isEmpty())
        return;
    QStringList lines;
    for (const QString &file : files)
        importFile(file, lines);
    reload();
    showMessage(lines.join(u'\n'));
    emit historyChanged();
}

void DrawHistoryWindow::btnAddDrawClick()
{
    // Everything is checked before anything is stored.
    QString reason;
    const int issue = parseIssue(edtIssue->text().trimmed(), &reason);
    if (issue != 0)
        reason = issueProblem(issue, today(), edtIssue->text().trimmed());
    if (issue == 0 || !reason.isEmpty()) {
        showMessage(reason);
        edtIssue->setFocus();
        return;
    }
    HistoryDraw draw;
    draw.issue = issue;
    if (!edtDate->text().trimmed().isEmpty()) {
        if (parseDrawDate(edtDate->text(), draw.date, reason))
            reason = drawDateProblem(draw, today());
        if (!reason.isEmpty()) {
            showMessage(reason);
            edtDate->setFocus();
            return;
        }
    }
    const DrawParse numbers = parseDraw(edtNumbers->text());
    if (!numbers.ok()) {
        showMessage(numbers.error);
        edtNumbers->setFocus();
        return;
    }
    draw.draw = numbers.draw;
    for (const StoredDraw &stored : DrawHistory::readAll()) {
        if (stored.draw.issue == issue) {
            if (stored.draw.sameNumbers(draw) && stored.draw.date == draw.date) {
                showMessage(QStringLiteral("第 %1 期已有，号码相同").arg(issueText(issue)));
                return;
            }
            if (!AskConfirm(QStringLiteral("第 %1 期已有：%2。\r\n替换为 %3 吗？")
                                .arg(issueText(issue), historyDrawText(stored.draw), historyDrawText(draw))))
                return;
            break;
        }
    }
    if (!DrawHistory::storeByHand(draw)) {
        showMessage(QStringLiteral("第 %1 期未能存入数据库").arg(issueText(issue)));
        return;
    }
    edtIssue->clear();
    edtDate->clear();
    edtNumbers->clear();
    reload();
    showMessage(QStringLiteral("已添加第 %1 期：%2").arg(issueText(issue), drawText(draw.draw)));
    emit historyChanged();
}

void DrawHistoryWindow::btnDeleteClick()
{
    const int row = sgDraws->Row();
    if (row <= 0 || row > m_draws.size()) {
        showMessage(QStringLiteral("请先在列表中选中要删除的一期"));
        return;
    }
    const HistoryDraw draw = m_draws.at(row - 1).draw;
    if (!AskConfirm(QStringLiteral("删除第 %1 期（%2）吗？").arg(issueText(draw.issue), drawText(draw.draw))))
        return;
    if (!DrawHistory::remove(draw.issue)) {
        showMessage(QStringLiteral("第 %1 期未能删除").arg(issueText(draw.issue)));
        return;
    }
    reload();
    showMessage(QStringLiteral("已删除第 %1 期").arg(issueText(draw.issue)));
    emit historyChanged();
}

void DrawHistoryWindow::focusAddDraw()
{
    edtIssue->setFocus();
}
