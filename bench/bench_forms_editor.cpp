// Storing a formula of 1,000 rows through the editor's "增加", as a user
// would: the box answered, the list reload signalled, the input cleared.
// Target: at most 0.3 s.

#include "TestSupport.h"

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

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int rows = 1000;
    constexpr int runs = 5;
    constexpr double targetSeconds = 0.3;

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

    double best = 1e9;
    double worst = 0;
    for (int run = 0; run < runs; ++run) {
        editor.edtTitle->setText(QStringLiteral("千注公式"));
        editor.edtXuan->setText(QStringLiteral("33"));
        editor.edtZhu->setText(QString::number(rows));
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= 6; ++c)
                editor.sgMathContent->setCells(c, r, QString::number((r + c) % 33 + 1));
        }
        seam.clear();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(editor.btnAdd, Qt::LeftButton);
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (seam.boxes.size() != 1 || editor.sgMathContent->RowCount() != 2) {
            std::fprintf(stderr, "run %d: the formula was not stored\n", run + 1);
            return 2;
        }
        best = std::min(best, seconds);
        worst = std::max(worst, seconds);
        std::printf("run %d: %.3f s\n", run + 1, seconds);
    }
    const QString stored = dir.scalar(QStringLiteral("select count(*) from tb_MathContent"));
    std::printf("storing a formula of %d rows through \"增加\": best %.3f s, worst %.3f s (target %.1f s); "
                "%s rows stored in %d runs\n",
        rows, best, worst, targetSeconds, qPrintable(stored), runs);
    frmEditMath = nullptr;
    if (worst > targetSeconds) {
        std::fprintf(stderr, "TARGET MISSED: %.3f s > %.1f s\n", worst, targetSeconds);
        return 1;
    }
    return 0;
}
