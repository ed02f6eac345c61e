// 历史回测: a play against a stretch of draws, counted by hand, and the same
// counts as checking every draw on its own.

#include "core/backtest.h"
#include "support/HistoryDrawFixture.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

Ticket ticket(int zhu, const WheelRow &reds, int blue = 0)
{
    Ticket t;
    t.zhu = zhu;
    for (int i = 0; i < kDrawnReds; ++i)
        t.reds[i] = quint8(reds[i]);
    t.blue = quint8(blue);
    return t;
}

} // namespace

class TestBacktest final : public QObject
{
    Q_OBJECT

private slots:
    // Three tickets, three draws, every prize worked out by hand.
    void handCount()
    {
        const QList<Ticket> tickets { ticket(1, { 1, 2, 3, 4, 5, 6 }, 1), ticket(2, { 1, 2, 3, 7, 8, 9 }, 2),
            ticket(3, { 10, 11, 12, 13, 14, 15 }, 1) };
        const QList<HistoryDraw> draws {
            // 5+1 三等 3,000; 4+0 五等 10; 0+1 六等 5
            hd(2024001, QStringLiteral("7 5 4 3 2 1 + 1"), QDate(2024, 1, 2)),
            hd(2024002, QStringLiteral("20 21 22 23 24 25 + 3")), // nothing
            // 6+1 一等 (floating); 3+0 nothing; 0+1 六等 5
            hd(2024003, QStringLiteral("1 2 3 4 5 6 + 1")),
        };
        const Backtest result = runBacktest(tickets, draws);
        QCOMPARE(result.draws.size(), 3);
        QCOMPARE(result.draws.at(0).summary.fixedYuan, 3015);
        QCOMPARE(result.draws.at(1).summary.winning, 0);
        QCOMPARE(result.draws.at(2).summary.perLevel[1], 1);
        QCOMPARE(result.draws.at(2).summary.fixedYuan, 5);
        QCOMPARE(result.total.tickets, 9);
        QCOMPARE(result.total.paidYuan, 18);
        QCOMPARE(result.total.winning, 5);
        QCOMPARE(result.total.fixedYuan, 3020);
        QCOMPARE(result.total.bestRedHits, 6);
        QCOMPARE(backtestSummaryLines(result),
            QStringList({ QStringLiteral("共 3 期"),
                QStringLiteral("共 9 注，中奖 5 注：一等奖 1 注，三等奖 1 注，五等奖 1 注，六等奖 2 注"),
                QStringLiteral("固定奖金合计 3,020 元，投入 18 元；另有一等奖 1 注，奖金浮动，未计入"),
                QStringLiteral("盈亏 +3,002 元，回报率 16,777.8 %（固定奖金合计 ÷ 投入）"),
                QStringLiteral("最长连续未中奖 1 期：第 2024002 期"),
                QStringLiteral(
                    "最好的一期：第 2024003 期 01 02 03 04 05 06 + 01：一等奖 1 注，六等奖 1 注，固定奖金 5 元") }));
        QCOMPARE(backtestDrawLine(result.draws.at(0)),
            QStringLiteral(
                "2024001 2024-01-02 01 02 03 04 05 07 + 01：三等奖 1 注，五等奖 1 注，六等奖 1 注，固定奖金 3,015 元"));
        QCOMPARE(backtestDrawLine(result.draws.at(2)),
            QStringLiteral("2024003 01 02 03 04 05 06 + 01：一等奖 1 注，六等奖 1 注，固定奖金 5 元"));
    }

    // A run of draws without a prize to the end, a loss, and the best draw.
    void moneyAndRuns()
    {
        const QList<Ticket> tickets { ticket(1, { 1, 2, 3, 4, 5, 6 }, 1), ticket(2, { 7, 8, 9, 10, 11, 12 }, 2) };
        const QList<HistoryDraw> draws {
            hd(2024001, QStringLiteral("1 2 3 20 21 22 + 1")), // 3+1 五等 10: 20 paid over five draws, 10 won
            hd(2024002, QStringLiteral("20 21 22 23 24 25 + 3")), // nothing
            hd(2024003, QStringLiteral("20 21 22 23 24 26 + 4")), // nothing
            hd(2024004, QStringLiteral("7 8 9 20 21 22 + 5")), // 3+0 nothing
            hd(2024005, QStringLiteral("20 21 22 23 24 27 + 6")), // nothing
        };
        const QStringList lines = backtestSummaryLines(runBacktest(tickets, draws));
        QCOMPARE(lines.mid(3),
            QStringList({ QStringLiteral("盈亏 -10 元，回报率 50.0 %（固定奖金合计 ÷ 投入）"),
                QStringLiteral("最长连续未中奖 4 期：第 2024002 期至第 2024005 期"),
                QStringLiteral("最好的一期：第 2024001 期 01 02 03 20 21 22 + 01：五等奖 1 注，固定奖金 10 元") }));
    }

    void noDraws()
    {
        const Backtest result = runBacktest({ ticket(1, { 1, 2, 3, 4, 5, 6 }) }, {});
        QCOMPARE(backtestSummaryLines(result),
            QStringList({ QStringLiteral("共 0 期"), QStringLiteral("共 0 注，未中奖"),
                QStringLiteral("固定奖金合计 0 元，投入 0 元"), QStringLiteral("注单没有蓝球：按蓝球未中计") }));
    }

    // The bit sets give what checking every draw ticket by ticket gives.
    void sameAsCheckingEachDraw_data()
    {
        QTest::addColumn<bool>("withBlue");
        QTest::newRow("with blues") << true;
        QTest::newRow("without blues") << false;
    }

    void sameAsCheckingEachDraw()
    {
        QFETCH(bool, withBlue);
        QRandomGenerator random(7);
        const auto sixOf = [&random](int high) {
            QList<int> all;
            for (int n = 1; n <= high; ++n)
                all.append(n);
            WheelRow row;
            for (int i = 0; i < kDrawnReds; ++i)
                row[i] = all.takeAt(random.bounded(int(all.size())));
            row.sort();
            return row;
        };
        QList<Ticket> tickets;
        for (int i = 0; i < 300; ++i)
            tickets.append(ticket(i + 1, sixOf(12), withBlue ? random.bounded(1, 17) : 0));
        QList<HistoryDraw> draws;
        for (int i = 0; i < 60; ++i) {
            HistoryDraw draw;
            draw.issue = 2024001 + i;
            const WheelRow reds = sixOf(14);
            std::copy(reds.begin(), reds.end(), draw.draw.reds.begin());
            draw.draw.blue = random.bounded(1, 17);
            draws.append(draw);
        }
        const Backtest result = runBacktest(tickets, draws);
        for (qsizetype d = 0; d < draws.size(); ++d) {
            const PrizeSummary expected = summarizePrizes(tickets, checkTickets(tickets, draws.at(d).draw));
            const PrizeSummary &got = result.draws.at(d).summary;
            QCOMPARE(got.perLevel, expected.perLevel);
            QCOMPARE(got.fixedYuan, expected.fixedYuan);
            QCOMPARE(got.winning, expected.winning);
            QCOMPARE(got.bestRedHits, expected.bestRedHits);
            QCOMPARE(got.withoutBlue, expected.withoutBlue);
        }
    }
};

QTEST_GUILESS_MAIN(TestBacktest)
#include "tst_core_backtest.moc"
