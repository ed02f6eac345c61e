#include "ufrmEditMath.h"

#include "GuaranteeJob.h"
#include "GuaranteeText.h"
#include "core/errors.h"
#include "core/formulatext.h"
#include "db/ADOHelper.h"
#include "widgets/DigitCellEditor.h"
#include "widgets/MenuIcons.h"
#include "widgets/MessageBoxes.h"
#include "widgets/NumberEdit.h"
#include "widgets/StringGrid.h"
#include "widgets/UiFont.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TfrmEditMath *frmEditMath = nullptr;

namespace {

const QString kAccess = QStringLiteral("access");

const QString kMsgEmpty = QStringLiteral("提示: ");
const QString kMsgOrdinalNotPositive = QStringLiteral("提示: 【序数】值不能小于或等于 0 ");
const QString kMsgOrdinalAboveXuan = QStringLiteral("提示: 【序数】值不能大于【选】值（心水号码数量）");
const QString kMsgXuanZero = QStringLiteral("提示: 【选】的心水红球号码数量不能为 0");
const QString kMsgZhuZero = QStringLiteral("提示: 【注数】不能为 0");
const QString kMsgCleared = QStringLiteral("提示: 清空成功！");
const QString kMsgStored = QStringLiteral("提示: 执行成功！");

// A grid of this many ticket rows is far beyond any wheel (there are only
// 1,107,568 different tickets of six out of 33, and a wheel is meant to need
// few of them); a larger 注数 would only exhaust the memory, so it is refused.
constexpr int kMaxTicketRows = 100000;

// The guarantee line is checked this long after the last change, so that a
// burst of changes (a paste, quick typing) is checked once.
constexpr int kGuaranteeDelayMs = 120;
// It starts right of the message line's usual texts and never left of this.
constexpr int kGuaranteeLeft = 480;

// A field or cell text as a number; false when it is not one.
bool readNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

QFont windowFont(int pixelSize, bool bold = false)
{
    return uiFont(pixelSize, bold);
}

bool isPlainDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

TfrmEditMath::TfrmEditMath(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // The first editor made is the program's one editor.
    if (!frmEditMath)
        frmEditMath = this;
    setObjectName(QStringLiteral("frmEditMath"));
    FormCreate();
}

TfrmEditMath::~TfrmEditMath()
{
    if (frmEditMath == this)
        frmEditMath = nullptr;
}

void TfrmEditMath::FormCreate()
{
    setWindowTitle(QStringLiteral("增加旋转矩阵公式"));
    // Closing the editor only hides it; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(windowFont(16));
    resize(860, 562);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    const auto makeLabel = [this](const QString &text, int x, int y, int w, int h) {
        auto *label = new QLabel(text, this);
        label->setGeometry(x, y, w, h);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        return label;
    };
    const auto styleEdit = [](QLineEdit *edit) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        edit->setPalette(palette);
    };
    const auto makeNumber = [this, &styleEdit](int x, int y, NumberEdit *&edit, UpDown *&spinner) {
        edit = new NumberEdit(this);
        edit->setGeometry(x, y, 150, 27);
        edit->setText(QStringLiteral("1"));
        styleEdit(edit);
        spinner = new UpDown(this);
        spinner->setGeometry(x + 150, y, 16, 27);
        spinner->setRange(1, 100);
        spinner->setPosition(1);
        spinner->setAssociate(edit);
    };
    const auto makeButton = [this](const QString &text, int x, int y, MenuIcon icon) {
        auto *button = new QPushButton(menuIcon(icon), text, this);
        button->setGeometry(x, y, 100, 35);
        button->setIconSize(QSize(24, 24));
        return button;
    };

    lbl1 = makeLabel(QStringLiteral("公式名称:"), 19, 16, 70, 19);
    edtTitle = new QLineEdit(this);
    edtTitle->setGeometry(94, 12, 455, 27);
    styleEdit(edtTitle);
    lbl2 = makeLabel(QStringLiteral("选:"), 67, 50, 22, 19);
    makeNumber(94, 46, edtXuan, udXuan);
    lbl3 = makeLabel(QStringLiteral("中:"), 359, 50, 22, 19);
    makeNumber(384, 46, edtZhong, udZhong);
    lbl4 = makeLabel(QStringLiteral("保:"), 67, 84, 22, 19);
    makeNumber(94, 80, edtBao, udBao);
    lbl5 = makeLabel(QStringLiteral("注数:"), 343, 84, 38, 19);
    makeNumber(384, 80, edtZhu, udZhu);

    lblMsg = makeLabel(QStringLiteral("提示:"), 49, 123, 40, 19);
    lblMsg->setFont(windowFont(16, true));
    lblGuarantee = new QLabel(this);
    lblGuarantee->setObjectName(QStringLiteral("lblGuarantee"));
    lblGuarantee->setFont(windowFont(14));
    lblGuarantee->setTextFormat(Qt::PlainText);
    lblGuarantee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMessage(QStringLiteral("提示:"));

    btnAdd = makeButton(QStringLiteral("增加"), 579, 27, MenuIcon::Add);
    btnUpdate = makeButton(QStringLiteral("修改"), 579, 76, MenuIcon::Edit);
    btnCleanInput = makeButton(QStringLiteral("清空"), 691, 27, MenuIcon::ClearAll);
    btnCancel = makeButton(QStringLiteral("取消"), 691, 76, MenuIcon::Cancel);

    sgMathContent = new StringGrid(this);
    m_cellEditor = new DigitCellEditor(sgMathContent);
    InitContentGrid();
    sgMathContent->setGeometry(0, 144, width(), height() - 144);

    setTabOrder(edtTitle, edtXuan);
    setTabOrder(edtXuan, edtZhong);
    setTabOrder(edtZhong, edtBao);
    setTabOrder(edtBao, edtZhu);
    setTabOrder(edtZhu, btnAdd);
    setTabOrder(btnAdd, btnUpdate);
    setTabOrder(btnUpdate, btnCleanInput);
    setTabOrder(btnCleanInput, sgMathContent);
    setTabOrder(sgMathContent, btnCancel);

    for (QWidget *w :
        { static_cast<QWidget *>(edtTitle), static_cast<QWidget *>(edtXuan), static_cast<QWidget *>(edtZhong),
            static_cast<QWidget *>(edtBao), static_cast<QWidget *>(edtZhu), static_cast<QWidget *>(sgMathContent) })
        watchKeys(w);
    connect(m_cellEditor, &DigitCellEditor::editorCreated, this, [this](QLineEdit *editor) {
        editor->setFont(sgMathContent->font());
        watchKeys(editor);
    });

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
    connect(btnCleanInput, &QPushButton::clicked, this, [this] { btnCleanInputClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    m_lastZhuText = edtZhu->text();
    connect(edtZhu, &QLineEdit::textChanged, this, [this] { edtZhuChange(); });

    m_guaranteeJob = new GuaranteeJob(this);
    m_guaranteeTimer = new QTimer(this);
    m_guaranteeTimer->setSingleShot(true);
    m_guaranteeTimer->setInterval(kGuaranteeDelayMs);
    connect(m_guaranteeTimer, &QTimer::timeout, this, [this] { guarded([&] { runGuaranteeCheck(); }); });
    const auto changed = [this] { scheduleGuaranteeCheck(); };
    QAbstractItemModel *model = sgMathContent->model();
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    for (QLineEdit *field :
        { static_cast<QLineEdit *>(edtXuan), static_cast<QLineEdit *>(edtZhong), static_cast<QLineEdit *>(edtBao) })
        connect(field, &QLineEdit::textChanged, this, changed);
    placeGuaranteeLine();

    tmrAutoClearMsg = new QTimer(this);
    tmrAutoClearMsg->setInterval(1000);
    connect(tmrAutoClearMsg, &QTimer::timeout, this, [this] { tmrAutoClearMsgTimer(); });
    m_countdown = 6;
    tmrAutoClearMsg->start();
}

void TfrmEditMath::InitContentGrid()
{
    StringGrid *grid = sgMathContent;
    grid->setColCount(7);
    grid->setRowCount(1);
    grid->setFont(windowFont(19));
    grid->setDefaultRowHeight(28);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, QColor(238, 239, 202));
    grid->setPalette(palette);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setShowGrid(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditable(true);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setAlignmentCallback([this](int row, int col) { return sgMathContentGetAlignment(row, col); });

    grid->setCells(0, 0, QStringLiteral("注数"));
    for (int c = 1; c <= 6; ++c)
        grid->setCells(c, 0, QStringLiteral("序数%1").arg(c));
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->setColWidths(c, 100);
}

Qt::Alignment TfrmEditMath::sgMathContentGetAlignment(int, int) const
{
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

void TfrmEditMath::watchKeys(QWidget *widget)
{
    widget->installEventFilter(this);
}

void TfrmEditMath::setMessage(const QString &text)
{
    lblMsg->setText(text);
    lblMsg->setToolTip(QString());
    lblMsg->adjustSize();
    placeGuaranteeLine();
}

// ---- the guarantee line ------------------------------------------------------------

void TfrmEditMath::scheduleGuaranteeCheck()
{
    if (m_guaranteeTimer)
        m_guaranteeTimer->start();
}

void TfrmEditMath::runGuaranteeCheck()
{
    int v = 0;
    int zhong = 0;
    int bao = 0;
    readNumber(edtXuan->text(), v);
    readNumber(edtZhong->text(), zhong);
    readNumber(edtBao->text(), bao);

    // Only rows with all six cells filled take part; the others are counted.
    QList<WheelRow> rows;
    QList<int> rowNumbers;
    int incomplete = 0;
    bool anyTyped = false;
    for (int r = 1; r < sgMathContent->RowCount(); ++r) {
        WheelRow row {};
        bool complete = true;
        for (int c = 1; c <= kDrawnReds; ++c) {
            const QString cell = sgMathContent->Cells(c, r);
            anyTyped = anyTyped || !cell.trimmed().isEmpty();
            complete = readNumber(cell, row[c - 1]) && complete;
        }
        if (complete) {
            rows.append(row);
            rowNumbers.append(r);
        } else {
            ++incomplete;
        }
    }

    disconnect(m_guaranteeJob, nullptr, this, nullptr);
    if (!anyTyped) {
        m_guaranteeJob->cancel();
        setGuaranteeText(QString());
        emit guaranteeShown();
        return;
    }
    connect(m_guaranteeJob, &GuaranteeJob::finished, this,
        [this, zhong, bao, incomplete, rowNumbers](const GuaranteeReport &report) {
            guarded([&] {
                setGuaranteeText(editorGuaranteeText(report, zhong, bao, incomplete, rowNumbers));
                emit guaranteeShown();
            });
        });
    m_guaranteeJob->start(v, rows, 1);
}

void TfrmEditMath::setGuaranteeText(const QString &text)
{
    m_guaranteeText = text;
    lblGuarantee->setToolTip(text);
    lblGuarantee->setAccessibleName(text);
    placeGuaranteeLine();
}

void TfrmEditMath::placeGuaranteeLine()
{
    if (!lblGuarantee)
        return;
    // On the message line's row, right of whatever the message line shows.
    const int left = std::max(kGuaranteeLeft, lblMsg->geometry().right() + 16);
    const int room = std::max(0, width() - 10 - left);
    lblGuarantee->setGeometry(left, 123, room, 19);
    lblGuarantee->setText(lblGuarantee->fontMetrics().elidedText(m_guaranteeText, Qt::ElideRight, room));
}

// ---- keys -------------------------------------------------------------------

bool TfrmEditMath::edtXuanKeyPress(const QKeyEvent *event) const
{
    // Shortcuts (paste, select all, ...) and keys that type nothing pass; what
    // a shortcut inserts is held to digits by the fields' and cells' validators.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return true;
    if (text == QStringLiteral("\b"))
        return true;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true; // Enter, Tab, Escape ... are keys, not characters
    }
    return isPlainDigits(text);
}

bool TfrmEditMath::eventFilter(QObject *watched, QEvent *event)
{
    const bool isEditor = m_cellEditor && watched == m_cellEditor->currentEditor();
    const bool isGrid = watched == sgMathContent;
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Escape && keyEvent->modifiers() == Qt::NoModifier) {
            // In a cell being edited Escape only cancels that edit, as in every grid.
            if (isEditor || (isGrid && m_cellEditor->currentEditor())) {
                m_cellEditor->cancelEdit();
                return true;
            }
            FormKeyDown(keyEvent);
            return true;
        }
        // A block of rows pasted onto the grid; inside an open cell the cell editor takes the paste.
        if (isGrid && !m_cellEditor->currentEditor() && keyEvent->matches(QKeySequence::Paste)) {
            guarded([&] { pasteRows(); });
            return true;
        }
        if (watched != edtTitle && !edtXuanKeyPress(keyEvent))
            return true;
    } else if (event->type() == QEvent::KeyRelease && (isGrid || isEditor)) {
        guarded([&] { sgMathContentKeyUp(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmEditMath::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmEditMath::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
}

// ---- fields and grid ------------------------------------------------------------

void TfrmEditMath::edtZhuChange()
{
    guarded([&] {
        const QString text = edtZhu->text();
        // Digits too many for an integer are as much too large as a number above the limit.
        bool fits = false;
        const qint64 typed = text.toLongLong(&fits, 10);
        if (isPlainDigits(text) && (!fits || typed > kMaxTicketRows)) {
            restartCountdown();
            setMessage(QStringLiteral("提示: 【注数】不能大于 %1").arg(kMaxTicketRows));
            const QSignalBlocker blocker(edtZhu);
            edtZhu->setText(m_lastZhuText);
            return;
        }
        const int n = toIntStrict(text);
        m_lastZhuText = text;
        if (m_cellEditor->currentEditor() && sgMathContent->Row() > n)
            m_cellEditor->cancelEdit();
        const StringGrid::UpdateBlock block(sgMathContent);
        sgMathContent->setRowCount(n + 1);
        for (int r = 1; r <= n; ++r)
            sgMathContent->setCells(0, r, QString::number(r));
    });
}

void TfrmEditMath::pasteRows()
{
    restartCountdown();
    int v = 0;
    if (!readNumber(edtXuan->text(), v) || v <= 0) {
        setMessage(QStringLiteral("提示: 请先填写【选】（心水号码数量），再粘贴公式"));
        return;
    }
    const FormulaParse parse = parseFormulaText(QGuiApplication::clipboard()->text(), v);
    if (!parse.isClean()) {
        QStringList all;
        for (const auto &error : parse.errors)
            all.append(error.second);
        QString text = kMsgEmpty + parse.errors.first().second;
        if (parse.errors.size() > 1)
            text += QStringLiteral("（共 %1 行有误）").arg(parse.errors.size());
        setMessage(text);
        lblMsg->setToolTip(all.join(u'\n'));
        return;
    }
    const int n = int(parse.rows.size());
    if (n == 0) {
        setMessage(QStringLiteral("提示: 剪贴板中没有公式的行"));
        return;
    }
    if (n > kMaxTicketRows) {
        setMessage(QStringLiteral("提示: 【注数】不能大于 %1").arg(kMaxTicketRows));
        return;
    }

    // 注数 sizes the grid; then the rows go in as one change.
    if (edtZhu->text() == QString::number(n))
        edtZhuChange();
    else
        edtZhu->setText(QString::number(n));
    if (sgMathContent->RowCount() != n + 1)
        return;
    {
        StringGrid::UpdateBlock block(sgMathContent);
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= kDrawnReds; ++c)
                sgMathContent->setCells(c, r, QString::number(parse.rows.at(r - 1)[c - 1]));
        }
    }
    scheduleGuaranteeCheck();
}

void TfrmEditMath::sgMathContentKeyUp()
{
    const int row = sgMathContent->Row();
    const int col = sgMathContent->Col();
    // Only the ordinal cells are checked; the header row and the 注数 column are fixed.
    if (row < 1 || col < 1 || row >= sgMathContent->RowCount() || col >= sgMathContent->ColCount())
        return;
    const QLineEdit *editor = m_cellEditor->currentEditor();
    const QString text = editor ? editor->text() : sgMathContent->Cells(col, row);
    FXuan = edtXuan->text();
    if (text.trimmed().isEmpty())
        return;
    const int v = toIntStrict(text);
    if (v <= 0) {
        restartCountdown();
        setMessage(kMsgOrdinalNotPositive);
        emptyCurrentCell();
    }
    if (toIntStrict(FXuan) < v) {
        restartCountdown();
        setMessage(kMsgOrdinalAboveXuan);
        emptyCurrentCell();
    }
}

void TfrmEditMath::emptyCurrentCell()
{
    if (QLineEdit *editor = m_cellEditor->currentEditor())
        editor->clear();
    sgMathContent->setCells(sgMathContent->Col(), sgMathContent->Row(), QString());
}

void TfrmEditMath::commitPendingEdit()
{
    if (m_cellEditor->currentEditor())
        m_cellEditor->commitEdit();
}

bool TfrmEditMath::FindEmptyCell()
{
    const int n = sgMathContent->RowCount() - 1;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= 6; ++c) {
            if (!sgMathContent->Cells(c, r).trimmed().isEmpty())
                continue;
            setMessage(QStringLiteral("提示: 第 ") + QString::number(r) + QStringLiteral(" 行， 第 ")
                + QString::number(c) + QStringLiteral(" 列的序数没有填写！"));
            sgMathContent->setRow(r);
            sgMathContent->setCol(c);
            return true;
        }
    }
    return false;
}

// ---- storing --------------------------------------------------------------------

bool TfrmEditMath::CheckMathTitle()
{
    FTitle = QuotedStr(edtTitle->text());
    FXuan = edtXuan->text();
    FZhong = edtZhong->text();
    FBao = edtBao->text();
    FZhu = edtZhu->text();
    if (toIntStrict(FXuan) <= 0) {
        setMessage(kMsgXuanZero);
        return false;
    }
    if (toIntStrict(FZhu) <= 0) {
        setMessage(kMsgZhuZero);
        return false;
    }
    return true;
}

bool TfrmEditMath::SaveMathTitle()
{
    if (!CheckMathTitle())
        return false;
    FSqlText.Clear();
    FSqlText.Add(QStringLiteral(" insert into tb_MathTitle"));
    FSqlText.Add(QStringLiteral("( title, xuan, zhong, bao, zhu ) values "));
    FSqlText.Add(QStringLiteral(" (") + FTitle + QStringLiteral(",") + SqlNumber(FXuan));
    FSqlText.Add(QStringLiteral(",") + SqlNumber(FZhong) + QStringLiteral(",") + SqlNumber(FBao) + QStringLiteral(",")
        + SqlNumber(FZhu) + QStringLiteral(" ) "));
    if (!ExecInsert(FSqlText.Text(), kAccess))
        return false;
    // The new header is the newest one: its id is the largest. A failed read
    // (reported by the helper) gives no id, and no row may go under a wrong one.
    const int id = GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), kAccess);
    if (id <= 0)
        return false;
    FMathId = QString::number(id);
    return true;
}

bool TfrmEditMath::SaveMathContent()
{
    const int n = sgMathContent->RowCount() - 1;
    const QString titleId = SqlNumber(FMathId);
    int written = 0;
    for (int r = 1; r <= n; ++r) {
        FZhu = sgMathContent->Cells(0, r);
        FRed1 = sgMathContent->Cells(1, r);
        FRed2 = sgMathContent->Cells(2, r);
        FRed3 = sgMathContent->Cells(3, r);
        FRed4 = sgMathContent->Cells(4, r);
        FRed5 = sgMathContent->Cells(5, r);
        FRed6 = sgMathContent->Cells(6, r);
        FSqlText.Clear();
        FSqlText.Add(QStringLiteral(" insert into tb_MathContent "));
        FSqlText.Add(QStringLiteral(" ( TitleID, zhu, red1, red2, red3, red4, red5, red6 ) values "));
        const QString comma = QStringLiteral(",");
        FSqlText.Add(QStringLiteral(" (") + titleId + comma + SqlNumber(FZhu) + comma + SqlNumber(FRed1) + comma
            + SqlNumber(FRed2) + comma + SqlNumber(FRed3) + comma + SqlNumber(FRed4) + comma + SqlNumber(FRed5) + comma
            + SqlNumber(FRed6) + QStringLiteral(")"));
        // The formula is stored whole or not at all: after a failed row the
        // transaction is rolled back, so the remaining rows are not tried.
        if (!ExecInsert(FSqlText.Text(), kAccess))
            return false;
        ++written;
    }
    return written > 0;
}

bool TfrmEditMath::DeleteMathTitle()
{
    FSqlText.Clear();
    FSqlText.Add(QStringLiteral(" delete from tb_MathTitle "));
    FSqlText.Add(QStringLiteral(" where id = ") + SqlNumber(FMathId));
    return ExecDelete(FSqlText.Text(), kAccess);
}

bool TfrmEditMath::DeleteMathContent()
{
    FSqlText.Clear();
    FSqlText.Add(QStringLiteral(" delete from tb_MathContent "));
    FSqlText.Add(QStringLiteral(" where TitleID = ") + SqlNumber(FMathId));
    return ExecDelete(FSqlText.Text(), kAccess);
}

bool TfrmEditMath::storeFormula(bool replacing)
{
    // The formula is stored whole or not at all: header, id read-back and
    // every row form one transaction, and when it replaces the stored formula
    // the deletes belong to it too, so a failed replacement keeps the old one.
    const QString previousId = FMathId;
    bool stored = false;
    try {
        TransactionGroup group(kAccess);
        if (group.isOpen()) {
            if (replacing) {
                DeleteMathTitle();
                DeleteMathContent();
            }
            stored = !group.failed() && SaveMathTitle() && SaveMathContent() && group.commit();
        }
    } catch (...) {
        FMathId = previousId;
        throw;
    }
    // Nothing was stored: the id of a rolled-back header names nothing.
    if (!stored)
        FMathId = previousId;
    return stored;
}

void TfrmEditMath::btnAddClick()
{
    guarded([&] {
        restartCountdown();
        commitPendingEdit();
        if (FindEmptyCell() || !CheckMathTitle() || !storeFormula(false))
            return;
        ShowDone(kMsgStored);
        emit mathSaved();
        btnCleanInputClick();
    });
}

void TfrmEditMath::btnUpdateClick()
{
    guarded([&] {
        restartCountdown();
        commitPendingEdit();
        if (FindEmptyCell() || !CheckMathTitle() || !storeFormula(true))
            return;
        ShowDone(kMsgStored);
        emit mathSaved();
        btnCleanInputClick();
        close();
    });
}

void TfrmEditMath::btnCleanInputClick()
{
    guarded([&] {
        restartCountdown();
        m_cellEditor->cancelEdit();
        const StringGrid::UpdateBlock block(sgMathContent);
        const int n = sgMathContent->RowCount() - 1;
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= 6; ++c)
                sgMathContent->setCells(c, r, QString());
        }
        edtTitle->clear();
        edtXuan->setText(QStringLiteral("1"));
        edtZhong->setText(QStringLiteral("1"));
        edtBao->setText(QStringLiteral("1"));
        edtZhu->setText(QStringLiteral("1"));
        sgMathContent->setRowCount(2);
        sgMathContent->setCells(0, 1, QStringLiteral("1"));
        setMessage(kMsgCleared);
    });
}

void TfrmEditMath::btnCancelClick()
{
    close();
}

// ---- closing and the message line ---------------------------------------------------

void TfrmEditMath::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TfrmEditMath::FormClose()
{
    btnCleanInputClick();
}

void TfrmEditMath::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grid is docked to the bottom edge and takes the whole width.
    if (sgMathContent)
        sgMathContent->setGeometry(0, 144, width(), std::max(0, height() - 144));
    placeGuaranteeLine();
}

void TfrmEditMath::tmrAutoClearMsgTimer()
{
    if (m_countdown == 0) {
        setMessage(kMsgEmpty);
        m_countdown = AutoClearMsgDelay;
    }
    --m_countdown;
}
