// 缩水 on one core, worst of 5 runs:
//   counting the draws that pass every kind of filter, each and all together
//   (with 容错 1), over all 1,107,568 red draws                   target 0.2 s
//   the guarantee left over the passing draws for 10,000 filtered
//   tickets on 24 favourites                                      target 0.2 s
// Also prints, untimed against a target, the ordinary check of the same
// tickets and the filtering itself. Exits non-zero when a target is missed.

#include "core/ticketfilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 5;
constexpr int kTickets = 10000;
constexpr double kCountTarget = 0.2;
constexpr double kGuaranteeTarget = 0.2;

TicketFilters everyKind()
{
    TicketFilters filters;
    filters.setRange(FilterKind::Sum, { 80, 130 });
    filters.setRange(FilterKind::Odd, { 1, 5 });
    filters.setRange(FilterKind::Big, { 1, 5 });
    filters.setRange(FilterKind::Zone1, { 1, 4 });
    filters.setRange(FilterKind::Zone2, { 1, 4 });
    filters.setRange(FilterKind::Zone3, { 0, 4 });
    filters.setRange(FilterKind::Consecutive, { 0, 2 });
    filters.setRange(FilterKind::Ac, { 5, 10 });
    filters.setRange(FilterKind::Tail, { 1, 2 });
    filters.setRange(FilterKind::Repeat, { 0, 2 });
    filters.setRange(FilterKind::Span, { 15, 32 });
    filters.setRange(FilterKind::Prime, { 0, 4 });
    filters.setRange(FilterKind::Road0, { 0, 4 });
    filters.setRange(FilterKind::Road1, { 0, 4 });
    filters.setRange(FilterKind::Road2, { 0, 4 });
    filters.setRange(FilterKind::Smallest, { 1, 12 });
    filters.setRange(FilterKind::Largest, { 20, 33 });
    filters.setRange(FilterKind::ConsecutiveGroups, { 0, 2 });
    filters.setRange(FilterKind::LongestRun, { 1, 3 });
    filters.setRange(FilterKind::TailDigits, { 4, 6 });
    filters.tolerance = 1;
    filters.lastDraw = redMask({ 3, 9, 14, 20, 27, 31 });
    filters.killed = redMask({ 4, 29 });
    return filters;
}

// Every 6-subset of 1..v, lexicographic.
QList<WheelRow> allRows(int v)
{
    QList<WheelRow> rows;
    WheelRow c { 1, 2, 3, 4, 5, 6 };
    for (;;) {
        rows.append(c);
        int i = 5;
        while (i >= 0 && c[i] == v - 5 + i)
            --i;
        if (i < 0)
            return rows;
        ++c[i];
        for (int j = i + 1; j < 6; ++j)
            c[j] = c[j - 1] + 1;
    }
}

template <typename F> double worstOf(F &&run)
{
    double worst = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        worst = std::max(worst, double(timer.nsecsElapsed()) / 1e9);
    }
    return worst;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const TicketFilters filters = everyKind();

    quint64 passing = 0;
    const double countTime = worstOf([&] { passing = countPassingDraws(filters).passingAll; });
    std::printf("pass counts, every kind of filter:   %.3f s (target %.1f s), %llu draws pass\n", countTime,
        kCountTarget, static_cast<unsigned long long>(passing));

    QList<int> favourites;
    for (int red = 1; red <= 33 && favourites.size() < 24; ++red) {
        if (red != 4 && red != 29)
            favourites.append(red);
    }
    const QList<WheelRow> every = allRows(int(favourites.size()));
    QList<int> kept;
    const double filterTime = worstOf([&] { kept = passingRows(favourites, every, filters); });
    if (kept.size() < kTickets) {
        std::printf("only %lld tickets pass; the benchmark needs %d\n", static_cast<long long>(kept.size()), kTickets);
        return 1;
    }
    QList<WheelRow> rows;
    for (int i = 0; i < kTickets; ++i)
        rows.append(every[kept[i]]);
    std::printf("filtering %lld tickets:                %.3f s\n", static_cast<long long>(every.size()), filterTime);

    int bestFive = 0;
    const double guaranteeTime
        = worstOf([&] { bestFive = checkFilteredGuarantee(favourites, rows, filters).bestT[5]; });
    std::printf("guarantee over passing draws, %d tickets: %.3f s (target %.1f s), 中5保%d\n", kTickets, guaranteeTime,
        kGuaranteeTarget, bestFive);
    const double ordinaryTime = worstOf([&] { bestFive = checkGuarantee(int(favourites.size()), rows).bestT[5]; });
    std::printf("guarantee over all draws, same tickets:  %.3f s, 中5保%d\n", ordinaryTime, bestFive);

    const bool met = countTime <= kCountTarget && guaranteeTime <= kGuaranteeTarget;
    std::printf(met ? "targets met\n" : "TARGET MISSED\n");
    return met ? 0 : 1;
}
