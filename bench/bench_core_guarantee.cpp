// How fast the guarantee check takes the largest formulas a player meets:
// v = 33, every m up to 6 (1,107,568 draws for m = 6), random rows.
//
// Targets: the whole table within 0.2 s (the slowest of five runs) for any
// number of rows up to 100,000, and at least 15 times faster than a brute force that compares
// every draw with every row (10,000 rows). Exits non-zero when one is missed.

#include "core/guarantee.h"

#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <bit>
#include <cstdio>

namespace {

constexpr int kV = 33;
constexpr double kTargetSeconds = 0.2;
constexpr double kTargetRatio = 15.0;
constexpr int kRuns = 5;

QList<WheelRow> randomRows(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<WheelRow> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        WheelRow row;
        quint64 used = 0;
        for (int i = 0; i < 6;) {
            const int p = 1 + random.bounded(kV);
            if (used & (quint64(1) << p))
                continue;
            used |= quint64(1) << p;
            row[i++] = p;
        }
        rows.append(row);
    }
    return rows;
}

// The most positions any row shares with a draw; stops early at m.
int bestShared(quint64 draw, const std::vector<quint64> &masks, int m)
{
    int best = 0;
    for (quint64 mask : masks) {
        best = std::max(best, std::popcount(draw & mask));
        if (best == m)
            break;
    }
    return best;
}

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
// The same with the processor's population count, so the brute force is
// measured at its best and not slowed by a library call.
[[gnu::target("popcnt")]] int bestSharedPopcnt(quint64 draw, const std::vector<quint64> &masks, int m)
{
    int best = 0;
    for (quint64 mask : masks) {
        best = std::max(best, __builtin_popcountll(draw & mask));
        if (best == m)
            break;
    }
    return best;
}
#endif

// Every m-subset against every row: the most positions a row shares with it.
struct BruteTable
{
    quint64 reach[7][7] = {};
};

BruteTable bruteForce(const QList<WheelRow> &rows)
{
    std::vector<quint64> masks;
    for (const WheelRow &row : rows) {
        quint64 mask = 0;
        for (int p : row)
            mask |= quint64(1) << p;
        masks.push_back(mask);
    }
    auto shared = bestShared;
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    if (__builtin_cpu_supports("popcnt"))
        shared = bestSharedPopcnt;
#endif
    BruteTable table;
    for (int m = 1; m <= 6; ++m) {
        int c[6];
        for (int i = 0; i < m; ++i)
            c[i] = i + 1;
        for (;;) {
            quint64 draw = 0;
            for (int i = 0; i < m; ++i)
                draw |= quint64(1) << c[i];
            ++table.reach[m][shared(draw, masks, m)];
            int i = m - 1;
            while (i >= 0 && c[i] == kV - m + 1 + i)
                --i;
            if (i < 0)
                break;
            ++c[i];
            for (int j = i + 1; j < m; ++j)
                c[j] = c[j - 1] + 1;
        }
    }
    return table;
}

struct Timing
{
    double best = 0;
    double median = 0;
    double worst = 0;
};

Timing timeCheck(const QList<WheelRow> &rows, GuaranteeReport *report)
{
    QList<double> seconds;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        *report = checkGuarantee(kV, rows);
        seconds.append(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    return { seconds.first(), seconds[kRuns / 2], seconds.last() };
}

} // namespace

int main()
{
    bool ok = true;
    std::printf("guarantee table, v = %d, m = 1..6, %d runs each (seconds)\n", kV, kRuns);
    std::printf("%8s  %9s  %9s  %9s  %s\n", "rows", "best", "median", "worst", "bestT[1..6]");
    const int counts[] = { 0, 1, 100, 1000, 10000, 30000, 100000 };
    double medianAt10k = 0;
    GuaranteeReport at10k;
    for (int count : counts) {
        const QList<WheelRow> rows = randomRows(count, 20240601u + quint32(count));
        GuaranteeReport report;
        const Timing timing = timeCheck(rows, &report);
        std::printf("%8d  %9.4f  %9.4f  %9.4f  %d %d %d %d %d %d%s\n", count, timing.best, timing.median, timing.worst,
            report.bestT[1], report.bestT[2], report.bestT[3], report.bestT[4], report.bestT[5], report.bestT[6],
            timing.worst > kTargetSeconds ? "  TOO SLOW" : "");
        if (timing.worst > kTargetSeconds)
            ok = false;
        if (count == 10000) {
            medianAt10k = timing.median;
            at10k = report;
        }
    }

    std::printf("\nbrute force, every draw against every row, 10000 rows ...\n");
    const QList<WheelRow> rows = randomRows(10000, 20240601u + 10000u);
    QElapsedTimer timer;
    timer.start();
    const BruteTable brute = bruteForce(rows);
    const double bruteSeconds = double(timer.nsecsElapsed()) / 1e9;
    bool same = true;
    for (int m = 1; m <= 6; ++m) {
        for (int j = 0; j <= m; ++j)
            same = same && brute.reach[m][j] == at10k.reach[m][j];
    }
    const double ratio = bruteSeconds / medianAt10k;
    std::printf("brute force %.3f s, check %.4f s: %.0f times faster (target %.0f)%s\n", bruteSeconds, medianAt10k,
        ratio, kTargetRatio, ratio < kTargetRatio ? "  TOO SLOW" : "");
    if (!same) {
        std::printf("MISMATCH: the check and the brute force disagree\n");
        ok = false;
    }
    if (ratio < kTargetRatio)
        ok = false;
    std::printf("%s\n", ok ? "all targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
