// 历史回测 without a window: a play of 10,000 tickets (with blues) against
// 3,000 draws, worst of 5 runs; target 0.2 s. Also reading a history file of
// those 3,000 draws, which the import and wheeltool backtest --history do
// first (no target; printed for comparison). Exits non-zero when the target
// is missed.

#include "core/backtest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTickets = 10000;
constexpr int kDraws = 3000;
constexpr int kRuns = 5;
constexpr double kBacktestTarget = 0.2;

template <typename F> double worstOf(F &&run)
{
    double worst = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        worst = std::max(worst, timer.nsecsElapsed() / 1e9);
    }
    return worst;
}

std::array<int, kDrawnReds> sixReds(QRandomGenerator &random)
{
    QList<int> all;
    for (int n = 1; n <= kRedBalls; ++n)
        all.append(n);
    std::array<int, kDrawnReds> reds {};
    for (int &red : reds)
        red = all.takeAt(random.bounded(int(all.size())));
    std::sort(reds.begin(), reds.end());
    return reds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QRandomGenerator random(2024);
    QList<Ticket> tickets;
    for (int i = 0; i < kTickets; ++i) {
        Ticket ticket;
        ticket.zhu = i + 1;
        const auto reds = sixReds(random);
        std::copy(reds.cbegin(), reds.cend(), ticket.reds.begin());
        ticket.blue = quint8(random.bounded(1, kBlueBalls + 1));
        tickets.append(ticket);
    }
    QList<HistoryDraw> draws;
    QString file;
    for (int i = 0; i < kDraws; ++i) {
        HistoryDraw draw;
        draw.issue = 2003001 + (i / 150) * 1000 + i % 150;
        draw.draw.reds = sixReds(random);
        draw.draw.blue = random.bounded(1, kBlueBalls + 1);
        draws.append(draw);
        file += historyDrawText(draw) + u'\n';
    }

    Backtest result;
    const double backtestSeconds = worstOf([&] { result = runBacktest(tickets, draws); });
    DrawFileParse parse;
    const double readSeconds = worstOf([&] { parse = parseDrawHistory(file, QDate::currentDate()); });
    if (parse.draws.size() != kDraws || !parse.errors.isEmpty()) {
        std::fprintf(stderr, "the history file gave %lld draws\n", qlonglong(parse.draws.size()));
        return 2;
    }

    std::printf("%d tickets x %d draws: %lld winning tickets, %lld yuan fixed prizes\n", kTickets, kDraws,
        qlonglong(result.total.winning), qlonglong(result.total.fixedYuan));
    std::printf("backtest       %.4f s  (target %.1f s)\n", backtestSeconds, kBacktestTarget);
    std::printf("history file   %.4f s  (no target)\n", readSeconds);
    const bool met = backtestSeconds <= kBacktestTarget;
    if (!met)
        std::printf("MISSED\n");
    return met ? 0 : 1;
}
