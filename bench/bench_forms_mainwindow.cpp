// How long the main window takes for its three heavy moments, on the real
// window with real clicks:
//   take   a click on a formula of 10,000 rows (rows read, both grids filled)
//   compute "开始计算" over those 10,000 rows
//   list   loading a list of 5,000 formulas
//   blues  "开始计算" over those 10,000 rows with all 16 blues picked (160,000
//          tickets expanded and shown), within 0.3 s
// Each is measured on fresh grids (the previous formula had 2 rows), five
// times; every run, the first and coldest too, must stay within 0.2 s, with
// the accessibility bridge off and on (see BridgeRuns.h; scripts/bench.sh).
// Prints every figure; exits with 1 when a target is missed.

#include "BridgeRuns.h"
#include "TestSupport.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr double kTargetSeconds = 0.2;
constexpr int kRuns = 5;

// Inserts rows 1..count of a formula in one statement.
bool addRows(const TempAppDir &dir, int titleId, int count, int v)
{
    return dir.exec(QStringLiteral("INSERT INTO tb_MathContent (TitleID, zhu, red1, red2, red3, red4, red5, red6) "
                                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %2) "
                                   "SELECT %1, x, (x % %3) + 1, ((x + 1) % %3) + 1, ((x + 2) % %3) + 1, "
                                   "((x + 3) % %3) + 1, ((x + 4) % %3) + 1, ((x + 5) % %3) + 1 FROM c")
                        .arg(titleId)
                        .arg(count)
                        .arg(v));
}

struct Figure
{
    const char *name;
    QList<double> seconds;
    double target = kTargetSeconds;

    double median() const
    {
        QList<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }

    double worst() const { return *std::max_element(seconds.cbegin(), seconds.cend()); }
};

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

void clickRow(TfrmMain &w, int row)
{
    StringGrid *list = w.sgMathTitle;
    list->scrollTo(list->model()->index(row - 1, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, row).center());
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int code = BridgeRuns::runBoth(argc, argv); code != BridgeRuns::kMeasureHere)
        return code;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TempAppDir dir(true);
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make the temporary data folder\n");
        return 1;
    }
    ensureBallPictures(dir);
    Seam::Recorder boxes;

    // The big formula (id 2, listed first) and a small one (id 1).
    bool ok = dir.exec(QStringLiteral("INSERT INTO tb_MathTitle (id, title, xuan, zhong, bao, zhu) "
                                      "VALUES (1, 'small', 10, 6, 5, 2), (2, 'big', 10, 6, 5, 10000)"));
    ok = ok && addRows(dir, 1, 2, 10) && addRows(dir, 2, 10000, 10);
    if (!ok) {
        std::fprintf(stderr, "cannot fill the fixture\n");
        return 1;
    }

    TfrmMain w;
    w.resize(1280, 720);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "the window was not exposed\n");
        return 1;
    }
    static_cast<void>(QTest::qWaitFor([] { return QAccessible::isActive(); }, BridgeRuns::mode() == "on" ? 5000 : 0));
    if (!BridgeRuns::bridgeAsAsked())
        return 1;
    clickRow(w, 2); // small
    for (const int n : { 3, 5, 8, 11, 14, 19, 22, 27, 30, 33 })
        QTest::mouseClick(w.imgRed.at(n - 1), Qt::LeftButton);

    Figure take { "take a formula of 10,000 rows", {} };
    Figure compute { "compute 10,000 tickets", {} };
    for (int run = 0; run < kRuns; ++run) {
        clickRow(w, 2); // small: the grids shrink to 3 rows
        take.seconds.append(timed([&] { clickRow(w, 1); }));
        if (w.sgMathContent->RowCount() != 10001) {
            std::fprintf(stderr, "the big formula was not taken\n");
            return 1;
        }
        clickRow(w, 2);
        clickRow(w, 1); // fresh result cells for the computation
        compute.seconds.append(timed([&] { QTest::mouseClick(w.btnCompute, Qt::LeftButton); }));
        if (w.sgResult->Cells(6, 10000).isEmpty()) {
            std::fprintf(stderr, "the computation wrote nothing\n");
            return 1;
        }
    }

    // Every red ticket played with each of the 16 blues: 160,000 tickets.
    Figure blues { "compute 10,000 rows x 16 blues", {}, 0.3 };
    for (BallPicture *blue : w.imgBlue)
        QTest::mouseClick(blue, Qt::LeftButton);
    for (int run = 0; run < kRuns; ++run) {
        clickRow(w, 2);
        clickRow(w, 1);
        blues.seconds.append(timed([&] { QTest::mouseClick(w.btnCompute, Qt::LeftButton); }));
        if (w.sgResult->RowCount() != 160001 || w.sgResult->Cells(6, 160000).isEmpty()) {
            std::fprintf(stderr, "the computation with blues gave %d rows\n", w.sgResult->RowCount() - 1);
            return 1;
        }
    }
    QTest::mouseClick(w.btnCleanBlueSelected, Qt::LeftButton);

    // 5,000 formulas in the list.
    ok = dir.exec(QStringLiteral("INSERT INTO tb_MathTitle (title, xuan, zhong, bao, zhu) "
                                 "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4998) "
                                 "SELECT '公式 ' || x, 10, 6, 5, 14 FROM c"));
    if (!ok) {
        std::fprintf(stderr, "cannot fill the list\n");
        return 1;
    }
    Figure list { "load a list of 5,000 formulas", {} };
    for (int run = 0; run < kRuns; ++run) {
        w.sgMathTitle->setRowCount(1); // fresh list cells each time
        list.seconds.append(timed([&] { w.LoadMathTitles(); }));
        if (w.sgMathTitle->RowCount() != 5001) {
            std::fprintf(stderr, "the list has %d rows\n", w.sgMathTitle->RowCount());
            return 1;
        }
    }

    if (!boxes.boxes.isEmpty()) {
        std::fprintf(stderr, "a box was shown: %s\n", qPrintable(boxes.boxes.first().text));
        return 1;
    }

    bool missed = false;
    for (const Figure *f : { &take, &compute, &blues, &list }) {
        QStringList runs;
        for (const double s : f->seconds)
            runs.append(QString::number(s, 'f', 3));
        const bool within = f->worst() <= f->target;
        missed = missed || !within;
        std::printf("%s: %-32s worst %.3f s  median %.3f s  (runs %s)  target %.1f s  %s\n", BridgeRuns::label(),
            f->name, f->worst(), f->median(), qPrintable(runs.join(QStringLiteral(", "))), f->target,
            within ? "ok" : "MISSED");
    }
    return missed ? 1 : 0;
}
