// The output of 10,000 tickets through the real main window:
//   "导出结果"  the text file                          target 0.2 s
//   "打印结果"  the scratch table filled and read back  target 0.5 s
// The slip's own rendering is measured by bench_report_slip; here the
// preview is pointed at a file that cannot be opened, so it draws nothing
// (Qt says so once: "QPainter::begin(): Returned false").
// Exits non-zero when a target is missed.

#include "TestSupport.h"

#include "db/ADOHelper.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kTickets = 10000;
constexpr double kExportTarget = 0.2;
constexpr double kCopyTarget = 0.5;

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TempAppDir dir(true);
    QTemporaryDir out;
    if (!dir.isValid() || !out.isValid()) {
        std::fprintf(stderr, "cannot set up the temporary folders\n");
        return 2;
    }
    ensureBallPictures(dir);
    if (dir.insertFormula(QStringLiteral("bench"), 8, 6, 5, someRows(kTickets, 8), 1) != 1) {
        std::fprintf(stderr, "cannot store the formula\n");
        return 2;
    }

    Seam::Recorder seam;
    seam.previewPdfPath = out.filePath(QStringLiteral("no such folder/preview.pdf"));
    TfrmMain window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the main window was not exposed\n");
        return 2;
    }
    QTest::mouseClick(window.sgMathTitle->viewport(), Qt::LeftButton, {}, window.sgMathTitle->cellRect(1, 1).center());
    for (int n : { 2, 5, 9, 14, 21, 27, 30, 33 })
        QTest::mouseClick(window.imgRed.at(n - 1), Qt::LeftButton);
    QTest::mouseClick(window.btnCompute, Qt::LeftButton);
    if (window.sgResult->RowCount() != kTickets + 1 || window.sgResult->Cells(1, kTickets).isEmpty()) {
        std::fprintf(stderr, "the result grid does not hold %d computed tickets\n", kTickets);
        return 2;
    }

    // Export.
    seam.queueFolder(out.path());
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(window.btnExport, Qt::LeftButton);
    const double exportSeconds = timer.nsecsElapsed() / 1e9;
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    if (files.size() != 1 || !seam.boxes.isEmpty()) {
        std::fprintf(stderr, "the export did not write one file\n");
        return 2;
    }
    std::printf("export of %d tickets: %.3f s (target %.1f s), %lld bytes\n", kTickets, exportSeconds, kExportTarget,
        QFileInfo(QDir(out.path()).filePath(files.first())).size());

    // Print: the copy runs from the first statement (the delete) to the select
    // that reads the table back; the handler then reads it and lays out the slip.
    qint64 deleteAt = -1;
    qint64 selectAt = -1;
    int statements = 0;
    setStatementRecorder([&](const QString &text) {
        ++statements;
        if (deleteAt < 0)
            deleteAt = timer.nsecsElapsed();
        if (text.startsWith(QStringLiteral(" select")))
            selectAt = timer.nsecsElapsed();
    });
    timer.restart();
    QTest::mouseClick(window.btnPrintResult, Qt::LeftButton);
    const qint64 end = timer.nsecsElapsed();
    setStatementRecorder(nullptr);
    if (statements != kTickets + 2 || seam.previews != 1 || !seam.boxes.isEmpty()
        || dir.scalar(QStringLiteral("SELECT count(*) FROM tb_TempResult")).toInt() != kTickets) {
        std::fprintf(stderr, "the print did not copy %d tickets\n", kTickets);
        return 2;
    }
    const double copy = (selectAt - deleteAt) / 1e9;
    const double total = (end - deleteAt) / 1e9;
    std::printf("print of %d tickets: copy into the scratch table %.3f s; with the read-back and the slip's "
                "layout %.3f s (target %.1f s)\n",
        kTickets, copy, total, kCopyTarget);

    int missed = 0;
    if (exportSeconds > kExportTarget) {
        std::fprintf(stderr, "MISSED: the export took %.3f s\n", exportSeconds);
        ++missed;
    }
    if (total > kCopyTarget) {
        std::fprintf(stderr, "MISSED: the print copy took %.3f s\n", total);
        ++missed;
    }
    return missed ? 1 : 0;
}
