// The editor's heavy moments, on the real window with real clicks:
//   store   "增加" of a formula of 1,000 rows (the box answered, the list
//           reload signalled, the input cleared)               target 0.3 s
//   rows    注数 set to 10,000 (the grid grows to 10,000 rows)  target 0.2 s
//   clear   "清空" of 10,000 filled rows                        target 0.2 s
//   cancel  "取消" with 10,000 filled rows (the input cleared)  target 0.2 s
//   fill    a generated formula of 100,000 rows (the most the editor
//           holds) put into the editor in one step            target 2.0 s
//           (0.2 s per 10,000 rows)
// Each five times, every run within its target, with the accessibility
// bridge off and on (see BridgeRuns.h; scripts/bench.sh).
// Prints every figure; exits with 1 when a target is missed.

#include "BridgeRuns.h"
#include "TestSupport.h"

#include "forms/GenerateFormula.h"
#include "forms/ufrmEditMath.h"
#include "widgets/NumberEdit.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 5;

struct Figure
{
    const char *name;
    double target;
    QList<double> seconds;

    double worst() const { return *std::max_element(seconds.cbegin(), seconds.cend()); }
    double best() const { return *std::min_element(seconds.cbegin(), seconds.cend()); }
};

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// Types a formula of `rows` rows into the editor (not measured).
void typeFormula(TfrmEditMath &editor, int rows)
{
    editor.edtTitle->setText(QStringLiteral("大公式"));
    editor.edtXuan->setText(QStringLiteral("33"));
    editor.edtZhu->setText(QString::number(rows));
    StringGrid::UpdateBlock block(editor.sgMathContent);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 6; ++c)
            editor.sgMathContent->setCells(c, r, QString::number((r + c) % 33 + 1));
    }
}

// Rows of six distinct positions of 1..33, as many as asked.
QList<WheelRow> someRows(int count)
{
    QList<WheelRow> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        WheelRow row;
        for (int i = 0; i < 6; ++i)
            row[i] = (r + 5 * i) % 33 + 1;
        row.sort();
        rows.append(row);
    }
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int code = BridgeRuns::runBoth(argc, argv); code != BridgeRuns::kMeasureHere)
        return code;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int storeRows = 1000;
    constexpr int bigRows = 10000;

    TempAppDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make the temporary database\n");
        return 2;
    }
    Seam::Recorder seam;
    TfrmEditMath editor;
    frmEditMath = &editor;
    editor.tmrAutoClearMsg->stop();
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) {
        std::fprintf(stderr, "the editor was not exposed\n");
        return 2;
    }
    static_cast<void>(QTest::qWaitFor([] { return QAccessible::isActive(); }, BridgeRuns::mode() == "on" ? 5000 : 0));
    if (!BridgeRuns::bridgeAsAsked())
        return 2;

    Figure store { "store 1,000 rows (增加)", 0.3, {} };
    Figure grow { "注数 10,000", 0.2, {} };
    Figure clear { "清空 10,000 rows", 0.2, {} };
    Figure cancel { "取消 with 10,000 rows", 0.2, {} };
    Figure fill { "生成公式 fills 100,000 rows", 2.0, {} };
    const QList<WheelRow> generated = someRows(kMaxEditorRows);
    for (int run = 0; run < kRuns; ++run) {
        typeFormula(editor, storeRows);
        QApplication::processEvents();
        seam.clear();
        store.seconds.append(timed([&] { QTest::mouseClick(editor.btnAdd, Qt::LeftButton); }));
        if (seam.boxes.size() != 1 || editor.sgMathContent->RowCount() != 2) {
            std::fprintf(stderr, "run %d: the formula was not stored\n", run + 1);
            return 2;
        }

        grow.seconds.append(timed([&] { editor.edtZhu->setText(QString::number(bigRows)); }));
        if (editor.sgMathContent->RowCount() != bigRows + 1) {
            std::fprintf(stderr, "run %d: the grid has %d rows\n", run + 1, editor.sgMathContent->RowCount());
            return 2;
        }

        typeFormula(editor, bigRows);
        QApplication::processEvents();
        clear.seconds.append(timed([&] { QTest::mouseClick(editor.btnCleanInput, Qt::LeftButton); }));
        if (editor.sgMathContent->RowCount() != 2 || !editor.sgMathContent->Cells(1, 1).isEmpty()) {
            std::fprintf(stderr, "run %d: 清空 left the rows\n", run + 1);
            return 2;
        }

        typeFormula(editor, bigRows);
        QApplication::processEvents();
        cancel.seconds.append(timed([&] { QTest::mouseClick(editor.btnCancel, Qt::LeftButton); }));
        if (editor.sgMathContent->RowCount() != 2 || editor.isVisible()) {
            std::fprintf(stderr, "run %d: 取消 left the rows or the window\n", run + 1);
            return 2;
        }
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor)) {
            std::fprintf(stderr, "the editor was not exposed again\n");
            return 2;
        }

        fill.seconds.append(timed([&] { fillEditorWithFormula(&editor, 33, 6, 5, generated); }));
        if (editor.sgMathContent->RowCount() != kMaxEditorRows + 1
            || editor.sgMathContent->Cells(6, kMaxEditorRows).isEmpty()) {
            std::fprintf(stderr, "run %d: the generated formula was not filled in\n", run + 1);
            return 2;
        }
        QTest::mouseClick(editor.btnCancel, Qt::LeftButton);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor)) {
            std::fprintf(stderr, "the editor was not exposed again\n");
            return 2;
        }
    }
    frmEditMath = nullptr;

    bool missed = false;
    for (const Figure *f : { &store, &grow, &clear, &cancel, &fill }) {
        QStringList runs;
        for (const double s : f->seconds)
            runs.append(QString::number(s, 'f', 3));
        const bool within = f->worst() <= f->target;
        missed = missed || !within;
        std::printf("%s: %-26s worst %.3f s  best %.3f s  (runs %s)  target %.1f s  %s\n", BridgeRuns::label(), f->name,
            f->worst(), f->best(), qPrintable(runs.join(QStringLiteral(", "))), f->target, within ? "ok" : "MISSED");
    }
    return missed ? 1 : 0;
}
