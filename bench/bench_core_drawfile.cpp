// Reading the largest history file taken: a JSON list of the whole series
// (about 3,500 draws) whose records carry long announcement texts beside the
// numbers, just under the size a history file may have (kMaxDrawFileBytes).
//   read       parseDrawHistoryBytes of the file's bytes   target 1 s
//   memory     the process's peak while reading            target 300 MiB
// The peak is read from /proc on Linux; elsewhere only the time is measured.
// Exits non-zero when a target is missed.

#include "PeakMemory.h"
#include "core/drawhistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr double kReadTarget = 1.0;
constexpr double kPeakTargetMiB = 300.0;

QByteArray seriesJson(qint64 size)
{
    constexpr int kYears = 23;
    constexpr int kPerYear = 150;
    constexpr int kDraws = kYears * kPerYear;
    // Each record's announcement text fills its share of the file.
    const QByteArray notes(int((size - 200 * kDraws) / kDraws), 'x');
    QRandomGenerator random(2003);
    QByteArray json = "{\"result\":[";
    for (int i = 0; i < kDraws; ++i) {
        const int year = 2003 + i / kPerYear;
        const int number = i % kPerYear + 1;
        const QDate date = QDate(year, year == 2003 ? 3 : 1, 1).addDays(2 * (number - 1));
        QList<int> pool;
        for (int n = 1; n <= kRedBalls; ++n)
            pool.append(n);
        QStringList reds;
        for (int k = 0; k < kDrawnReds; ++k)
            reds.append(
                QStringLiteral("%1").arg(pool.takeAt(random.bounded(int(pool.size()))), 2, 10, QLatin1Char('0')));
        json += (i ? "," : "")
            + QStringLiteral("{\"code\":\"%1\",\"date\":\"%2\",\"red\":\"%3\",\"blue\":\"%4\",")
                  .arg(year * 1000 + number)
                  .arg(date.toString(Qt::ISODate), reds.join(u','))
                  .arg(random.bounded(1, kBlueBalls + 1), 2, 10, QLatin1Char('0'))
                  .toUtf8()
            + "\"content\":\"" + notes + "\"}";
    }
    return json + "]}";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray bytes = seriesJson(kMaxDrawFileBytes - 1024 * 1024);
    std::printf("history: %.1f MB of JSON\n", bytes.size() / 1048576.0);
    const double before = peakMiB();
    QElapsedTimer timer;
    timer.start();
    const DrawFileParse parse = parseDrawHistoryBytes(bytes, QDate(2026, 12, 14));
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double peak = peakMiB();
    if (!parse.ok() || parse.draws.size() < 3000) {
        std::fprintf(stderr, "the history was not read: %s (%lld draws)\n", qPrintable(parse.fileError),
            qlonglong(parse.draws.size()));
        return 2;
    }
    bool missed = seconds > kReadTarget;
    std::printf("read:   %lld draws in %.2f s  target %.0f s  %s\n", qlonglong(parse.draws.size()), seconds,
        kReadTarget, seconds > kReadTarget ? "MISSED" : "ok");
    if (peak >= 0) {
        missed = missed || peak > kPeakTargetMiB;
        std::printf("memory: peak %.0f MiB (%.0f MiB before reading, the file's bytes held)  target %.0f MiB  %s\n",
            peak, before, kPeakTargetMiB, peak > kPeakTargetMiB ? "MISSED" : "ok");
    } else {
        std::printf("memory: not measured here\n");
    }
    return missed ? 1 : 0;
}
