// 导入开奖数据 of the whole series without a window: about 3,500 draws (the
// years since 2003, 150 a year, made here), as a CSV with a time of day,
// read, planned against the library and stored in one transaction. Worst of
// 3 runs, each into an empty table; target 0.2 s. Exits non-zero when the
// target is missed.

#include "TestSupport.h"
#include "core/drawhistory.h"
#include "db/DrawHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

// 23 years of 150 draws plus 50 more gives kDraws = 3,500.
constexpr int kYears = 23; // 2003 to 2025
constexpr int kPerYear = 150;
constexpr int kDraws = kYears * kPerYear + 50; // and 50 of 2026
constexpr int kRuns = 3;
constexpr double kTarget = 0.2;

QByteArray seriesFile()
{
    // The fixed seed makes every run build the same file.
    QRandomGenerator random(2003);
    QByteArray text = "期号,开奖日期,红球1,红球2,红球3,红球4,红球5,红球6,蓝球\n";
    for (int i = 0; i < kDraws; ++i) {
        // The row index gives the year and the number within it: i = 149 is 2003's 150th draw, and
        // i = 150 is 2004's first.
        const int year = 2003 + i / kPerYear;
        const int number = i % kPerYear + 1;
        // Draws fall two days apart, from 1 March in 2003 and from 1 January in later years; draw
        // 150 falls 298 days after that start.
        const QDate date = QDate(year, year == 2003 ? 3 : 1, 1).addDays(2 * (number - 1));
        QList<int> pool;
        for (int n = 1; n <= kRedBalls; ++n)
            pool.append(n);
        // The 期号 is year * 1000 + number, for example 2004001.
        QStringList fields { QString::number(year * 1000 + number),
            date.toString(Qt::ISODate) + QStringLiteral(" 21:15:00") };
        // Each red is taken out of the pool, so no red repeats within a draw.
        for (int k = 0; k < kDrawnReds; ++k)
            fields.append(
                QStringLiteral("%1").arg(pool.takeAt(random.bounded(int(pool.size()))), 2, 10, QLatin1Char('0')));
        // The upper bound of bounded is exclusive, so blues run from 1 to kBlueBalls.
        fields.append(QStringLiteral("%1").arg(random.bounded(1, kBlueBalls + 1), 2, 10, QLatin1Char('0')));
        text += fields.join(u',').toUtf8() + '\n';
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray file = seriesFile();
    const QDate today(2026, 12, 31);
    TempAppDir dir;
    double worst = 0;
    DrawHistory::ImportOutcome outcome;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts from an empty table, so the plan adds all kDraws draws and the check
        // below can expect exactly that many.
        if (!dir.exec(QStringLiteral("delete from tb_Draws"))) {
            std::fprintf(stderr, "the table could not be emptied\n");
            return 2;
        }
        QElapsedTimer timer;
        // Only parsing, planning and storing are timed; building the file is not.
        timer.start();
        const DrawFileParse parse = parseDrawHistoryBytes(file, today);
        if (parse.draws.size() != kDraws || !parse.errors.isEmpty()) {
            std::fprintf(stderr, "the file gave %lld draws: %s\n", qlonglong(parse.draws.size()),
                qPrintable(parse.errors.value(0).text()));
            return 2;
        }
        const DrawImportPlan plan = planDrawImport(DrawHistory::readAll(), parse.draws);
        outcome = DrawHistory::applyImport(plan, QStringLiteral("series.csv"), {});
        // Only the slowest run is judged against the target.
        worst = std::max(worst, timer.nsecsElapsed() / 1e9);
        if (!outcome.stored || outcome.added != kDraws) {
            std::fprintf(stderr, "the import stored %d draws\n", outcome.added);
            return 2;
        }
    }
    std::printf("%d draws (%lld bytes): %s\n", kDraws, qlonglong(file.size()), qPrintable(outcome.text()));
    std::printf("import     %.4f s  (target %.1f s)\n", worst, kTarget);
    const bool met = worst <= kTarget;
    if (!met)
        std::printf("MISSED\n");
    return met ? 0 : 1;
}
