// The slip of 10,000 tickets: prepared and written to PDF through the same
// renderer as the preview. Target: at most 3 s. Exits non-zero when missed.

#include "TestSupport.h"

#include "core/apppaths.h"
#include "core/errors.h"
#include "report/ReportEngine.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    constexpr int kTickets = 10000;
    constexpr double kTargetSeconds = 3.0;

    TempAppDir appDir(true);
    QTemporaryDir out;
    if (!appDir.isValid() || !out.isValid()) {
        std::fprintf(stderr, "cannot set up the temporary folders\n");
        return 2;
    }

    ReportDataset data(QStringLiteral("frxDs"),
        { QStringLiteral("zhu"), QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
            QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6"), QStringLiteral("blue") });
    data.reserve(kTickets);
    for (int k = 1; k <= kTickets; ++k) {
        QStringList row { QString::number(k) };
        for (int c = 0; c < 6; ++c)
            row.append(QString::number((k + c * 5) % 33 + 1));
        row.append(QString());
        data.addRow(row);
    }
    const QString pdf = out.filePath(QStringLiteral("slip.pdf"));

    try {
        ReportEngine engine;
        QElapsedTimer timer;
        timer.start();
        engine.clear();
        if (!engine.loadFromFile(AppPaths::dataFile(QStringLiteral("Print.fr3")))) {
            std::fprintf(stderr, "Print.fr3 is missing from the built Data folder\n");
            return 2;
        }
        engine.addDataset(data);
        engine.prepare();
        const double prepared = timer.nsecsElapsed() / 1e9;
        engine.exportPdf(pdf);
        const double total = timer.nsecsElapsed() / 1e9;

        std::printf("slip of %d tickets: %d pages, prepared in %.3f s, written to PDF (%lld KiB) in %.3f s, "
                    "total %.3f s (target %.1f s)\n",
            kTickets, engine.pageCount(), prepared, QFileInfo(pdf).size() / 1024, total - prepared, total,
            kTargetSeconds);
        if (total > kTargetSeconds) {
            std::fprintf(stderr, "MISSED: the slip took %.3f s, more than %.1f s\n", total, kTargetSeconds);
            return 1;
        }
    } catch (const WheelError &e) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
