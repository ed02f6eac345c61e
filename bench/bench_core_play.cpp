// The play without a window, 10,000 formula rows with all 16 blues
// (160,000 tickets), worst of 5 runs:
//   expansion                     part of the 0.3 s that expansion and display may take
//   prize check of the tickets    target 0.1 s
//   export file (bytes and save)  target 1 s
// The window's share (display, the export button) is measured by
// bench_forms_play. Exits non-zero when a target is missed.

#include "core/prize.h"
#include "core/tickettable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 5;
constexpr double kExpandTarget = 0.3;
constexpr double kCheckTarget = 0.1;
constexpr double kExportTarget = 1.0;

Formula benchFormula()
{
    Formula formula;
    formula.v = 20;
    for (int i = 0; i < kRows; ++i) {
        FormulaRow row;
        row.zhu = i + 1;
        // Six different positions per row, ascending.
        const int start = i % 15;
        for (int j = 0; j < 6; ++j)
            row.positions[j] = start + j + 1;
        formula.rows.append(row);
    }
    return formula;
}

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Formula formula = benchFormula();
    const QList<int> favourites { 1, 3, 4, 6, 8, 9, 11, 12, 14, 16, 17, 19, 21, 22, 24, 26, 27, 29, 31, 33 };
    QList<int> blues;
    for (int b = 1; b <= kBlueBalls; ++b)
        blues.append(b);

    QList<Ticket> tickets;
    const double expandSeconds = worstOf([&] { tickets = expandFormula(formula, favourites, blues).tickets; });
    if (tickets.size() != kRows * kBlueBalls) {
        std::fprintf(stderr, "the expansion gave %lld tickets\n", qlonglong(tickets.size()));
        return 2;
    }

    const Draw draw = parseDraw(QStringLiteral("03 08 12 19 26 33 + 07")).draw;
    PrizeSummary summary;
    const double checkSeconds = worstOf([&] { summary = summarizePrizes(tickets, checkTickets(tickets, draw)); });

    QTemporaryDir out;
    bool written = out.isValid();
    const double exportSeconds = worstOf([&] {
        QSaveFile file(out.filePath(QStringLiteral("tickets.txt")));
        const QByteArray bytes = ticketFileBytes(tickets);
        written = written && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    });
    if (!written) {
        std::fprintf(stderr, "the export file could not be written\n");
        return 2;
    }

    std::printf("tickets %lld (%d rows x %d blues), %lld winning\n", qlonglong(tickets.size()), kRows, kBlueBalls,
        qlonglong(summary.winning));
    std::printf("expansion     %.4f s  (target with display %.1f s)\n", expandSeconds, kExpandTarget);
    std::printf("prize check   %.4f s  (target %.1f s)\n", checkSeconds, kCheckTarget);
    std::printf("export file   %.4f s  (target %.1f s)\n", exportSeconds, kExportTarget);
    const bool met = expandSeconds <= kExpandTarget && checkSeconds <= kCheckTarget && exportSeconds <= kExportTarget;
    if (!met)
        std::printf("MISSED\n");
    return met ? 0 : 1;
}
