// Opening the largest play the program makes: 100,000 formula rows over 33
// favourites with all 16 blues (1,600,000 tickets), saved and read back.
//   read       parsePlayFile of the file's bytes     target 5 s
//   memory     the process's peak while reading      target 400 MiB
// The file stays below the size a play file may have (kMaxPlayFileBytes).
// The peak is read from /proc on Linux; elsewhere only the time is measured.
// Exits non-zero when a target is missed.

#include "PeakMemory.h"
#include "core/playfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRows = 100000;
constexpr double kReadTarget = 5.0;
constexpr double kPeakTargetMiB = 400.0;

SavedPlay largestPlay()
{
    SavedPlay play;
    play.formula.title = QStringLiteral("大方案");
    play.formula.v = 33;
    play.formula.m = 6;
    play.formula.t = 3;
    for (int i = 0; i < kRows; ++i) {
        FormulaRow row;
        row.zhu = i + 1;
        for (int j = 0; j < 6; ++j)
            row.positions[std::size_t(j)] = (i + 5 * j) % 33 + 1;
        row.positions.sort();
        play.formula.rows.append(row);
    }
    for (int n = 1; n <= 33; ++n)
        play.favourites.append(n);
    for (int b = 1; b <= 16; ++b)
        play.blues.append(b);
    play.tickets = expandFormula(play.formula, play.favourites, play.blues).tickets;
    play.made = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
    return play;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QByteArray bytes;
    {
        const SavedPlay play = largestPlay();
        bytes = playFileBytes(play);
        std::printf("play: %lld tickets, %.1f MB\n", qlonglong(play.tickets.size()), bytes.size() / 1048576.0);
    }
    const double before = peakMiB();
    QElapsedTimer timer;
    timer.start();
    const PlayFileParse parse = parsePlayFile(bytes);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double peak = peakMiB();
    if (!parse.ok()) {
        std::fprintf(stderr, "the play was refused: %s\n", qPrintable(parse.error));
        return 2;
    }
    bool missed = seconds > kReadTarget;
    std::printf("read:   %.2f s  target %.0f s  %s\n", seconds, kReadTarget, seconds > kReadTarget ? "MISSED" : "ok");
    if (peak >= 0) {
        missed = missed || peak > kPeakTargetMiB;
        std::printf("memory: peak %.0f MiB (%.0f MiB before reading, the file's bytes held)  target %.0f MiB  %s\n",
            peak, before, kPeakTargetMiB, peak > kPeakTargetMiB ? "MISSED" : "ok");
    } else {
        std::printf("memory: not measured here\n");
    }
    return missed ? 1 : 0;
}
