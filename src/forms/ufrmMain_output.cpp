// The tickets leave the program: the text export and the betting slip.
#include "ufrmMain.h"

#include "core/apppaths.h"
#include "core/errors.h"
#include "core/fileerrors.h"
#include "core/tickettable.h"
#include "db/ADOHelper.h"
#include "db/FormulaLibrary.h"
#include "db/Query.h"
#include "db/SlipTable.h"
#include "report/ReportEngine.h"
#include "widgets/LabelText.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScopeGuard>

#include <memory>

namespace {

// A copy that takes longer than this shows its progress.
constexpr int kProgressDelayMs = 400;
// How often the progress moves (and the window gets to paint), in tickets.
constexpr int kProgressStep = 25;

// The slip's data set "frxDs": the records of the query over the scratch
// table, or no record when the query could not be opened.
ReportDataset slipDataset(const Query &query)
{
    const QString name = QStringLiteral("frxDs");
    if (!query.isActive())
        return ReportDataset(name,
            { QStringLiteral("id"), QStringLiteral("zhu"), QStringLiteral("red1"), QStringLiteral("red2"),
                QStringLiteral("red3"), QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6"),
                QStringLiteral("blue") });
    ReportDataset data(name, query.fieldNames());
    const QList<QVariantList> &records = query.records();
    data.reserve(records.size());
    for (const QVariantList &record : records) {
        QStringList values;
        values.reserve(record.size());
        for (const QVariant &value : record)
            values.append(value.isNull() ? QString() : value.toString());
        data.addRow(values);
    }
    return data;
}

} // namespace

void TfrmMain::btnExportClick()
{
    const qsizetype n = FTickets.size();
    if (n < 1)
        return; // no formula taken: no ticket row
    // A formula taken but not computed has numbered rows without numbers: a
    // file of those would look like tickets and hold none.
    if (!ticketsComputed()) {
        setLabelText(lblMsg, QStringLiteral("请先执行 开始计算，再导出结果"));
        return;
    }
    const QString folder = Seam::chooseFolder(QStringLiteral("选择保存路径"));
    if (folder.isEmpty())
        return;
    const QString name = QStringLiteral("双色球[%1注]%2.txt")
                             .arg(n)
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")));
    const QString fileName = QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(folder)).filePath(name));
    const QByteArray bytes = ticketFileBytes(FTickets);
    // Every failure raises FileError naming the file and the reason (a full
    // disk says so); the guard around the handler shows it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    saveFileWhole(fileName, bytes);
}

void TfrmMain::btnPrintResultClick()
{
    // The progress of a long copy and the preview are modal; this only keeps a
    // second print from starting inside the first should an event slip through.
    static bool printing = false;
    if (printing)
        return;
    printing = true;
    const auto done = qScopeGuard([] { printing = false; });

    // The template first. The preview may paint again after this handler has
    // returned (a test renders the recorded preview), so the paint function
    // owns the report. A template that is missing or cannot be used ends the
    // print here with a message naming the file and why (FileError, shown by
    // the guard around the handler), rather than a preview without a page;
    // the scratch table is then left alone.
    auto frxRpt = std::make_shared<ReportEngine>();
    frxRpt->clear();
    frxRpt->clearDatasets();
    const QString templateFile = AppPaths::dataFile(QStringLiteral("Print.fr3"));
    if (!QFileInfo(templateFile).isFile())
        throw FileError(QStringLiteral("找不到投注单模板文件“%1”，无法打印。\n"
                                       "请从构建目录把 bin/Data/Print.fr3 复制回这里，或重新构建程序（构建会复制它）。")
                            .arg(QDir::toNativeSeparators(templateFile)));
    frxRpt->loadFromFile(templateFile, true);
    const ReportTemplate *slip = frxRpt->reportTemplate();
    if (!slip->masterData || slip->masterData->dataset.compare(QStringLiteral("frxDs"), Qt::CaseInsensitive) != 0)
        throw FileError(QStringLiteral("投注单模板“%1”无法使用：其中没有绑定数据集 frxDs 的数据带，投注单上不会有号码")
                            .arg(QDir::toNativeSeparators(templateFile)));

    // The scratch table is emptied and refilled as one group: either it holds
    // exactly the grid's tickets, or it is left as it was. The slip's tickets
    // are read back inside that group, once: another copy of the program
    // printing at the same time cannot refill the table in between.
    Query query(this);
    bool copied = false;
    {
        TransactionGroup group(kAccessKind);
        ClearTempResult();
        FillTempResult();
        SlipTable::open(query);
        copied = group.commit();
    }
    // After a failed copy the table holds an earlier print's tickets: the slip shows none rather than those.
    if (!copied)
        query.close();
    frxRpt->addDataset(slipDataset(query));
    query.close();
    frxRpt->prepare();
    // The page setup starts on the slip's own page, not the printer's default paper.
    const QPageLayout page = frxRpt->hasTemplate() ? frxRpt->reportTemplate()->pageLayout() : QPageLayout();
    Seam::showPrintPreview([frxRpt](QPrinter *printer) { frxRpt->paint(printer); }, page);
    // The preview has closed: its pages, the slip and its records go, and so does their memory.
    frxRpt.reset();
    Seam::giveBackFreedMemory();
}

void TfrmMain::ClearTempResult()
{
    SlipTable::clear();
}

void TfrmMain::FillTempResult()
{
    const int n = int(FTickets.size());
    if (n < 1)
        return;
    const bool withBlue = ticketsCarryBlue(FTickets);
    // A long copy shows a modal progress dialog: it keeps the window painting
    // and lets no other command run in the middle of the copy.
    QProgressDialog progress(QStringLiteral("正在准备投注单……"), QString(), 0, n, this);
    progress.setWindowTitle(AppPaths::applicationTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(kProgressDelayMs);
    progress.setValue(0);
    for (int r = 1; r <= n; ++r) {
        const QStringList cells = ticketCells(FTickets.at(r - 1), withBlue);
        InsertTempResult(cells.at(0), cells.at(1), cells.at(2), cells.at(3), cells.at(4), cells.at(5), cells.at(6),
            withBlue ? cells.at(7) : QString());
        if (r % kProgressStep == 0)
            progress.setValue(r);
    }
    progress.setValue(n);
}

void TfrmMain::InsertTempResult(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
    const QString &red4, const QString &red5, const QString &red6, const QString &blue)
{
    SlipTable::insert(zhu, red1, red2, red3, red4, red5, red6, blue);
}
