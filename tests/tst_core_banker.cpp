// 胆拖: the 复式's count and tickets, the refusals, and the conditional
// promise against a plain check of the 拖 rows alone.

#include "core/banker.h"

#include <QTest>

#include <algorithm>

namespace {

// The most positions any 拖 row shares with a draw of j 拖, at worst over
// every draw: the 拖 rows' own guarantee, worked out plainly.
int plainLegGuarantee(int n, const QList<QList<int>> &legRows, int j)
{
    int worst = j;
    QList<int> drawn(j);
    for (int i = 0; i < j; ++i)
        drawn[i] = i + 1;
    for (;;) {
        int best = 0;
        for (const QList<int> &row : legRows)
            best = std::max(best, int(std::count_if(row.begin(), row.end(), [&](int p) { return drawn.contains(p); })));
        worst = std::min(worst, best);
        int i = j - 1;
        while (i >= 0 && drawn[i] == n - j + i + 1)
            --i;
        if (i < 0)
            return worst;
        ++drawn[i];
        for (int k = i + 1; k < j; ++k)
            drawn[k] = drawn[k - 1] + 1;
    }
}

} // namespace

class TestBanker final : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void problems_data();
    void problems();
    void fullExpansionHoldsTheBankers();
    void conditionalPromiseIsThatOfTheLegRows_data();
    void conditionalPromiseIsThatOfTheLegRows();
    void formulaTickets_data();
    void formulaTickets();
    void formulaRefusals_data();
    void formulaRefusals();
};

void TestBanker::counts_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("tickets");

    QTest::newRow("1胆 + 9拖") << 1 << 9 << qint64(126);
    QTest::newRow("2胆 + 10拖") << 2 << 10 << qint64(210);
    QTest::newRow("5胆 + 28拖") << 5 << 28 << qint64(28);
    QTest::newRow("3胆 + 3拖, one ticket") << 3 << 3 << qint64(1);
    QTest::newRow("1胆 + 32拖") << 1 << 32 << qint64(201376);
    QTest::newRow("no 胆") << 0 << 10 << qint64(0);
    QTest::newRow("six 胆") << 6 << 10 << qint64(0);
}

void TestBanker::counts()
{
    QFETCH(int, d);
    QFETCH(int, n);
    QFETCH(qint64, tickets);
    QCOMPARE(bankerTicketCount(d, n), tickets);
    if (tickets > 0)
        QCOMPARE(allLegRows(d, n).size(), tickets);
    QCOMPARE(ticketPrice(bankerTicketCount(d, n)), 2 * tickets);
}

void TestBanker::problems_data()
{
    QTest::addColumn<QList<int>>("bankers");
    QTest::addColumn<QList<int>>("legs");
    QTest::addColumn<QString>("problem");

    QTest::newRow("fine") << QList<int> { 7 } << QList<int> { 1, 2, 3, 4, 5 } << QString();
    QTest::newRow("no 胆") << QList<int> {} << QList<int> { 1, 2, 3, 4, 5, 6 }
                           << QStringLiteral("胆码应有 1 到 5 个，而不是 0 个");
    QTest::newRow("six 胆") << QList<int> { 1, 2, 3, 4, 5, 6 } << QList<int> { 7 }
                            << QStringLiteral("胆码应有 1 到 5 个，而不是 6 个");
    QTest::newRow("too few 拖") << QList<int> { 1, 2 } << QList<int> { 3, 4, 5 }
                                << QStringLiteral("2 个胆码至少要配 4 个拖码，现在只有 3 个");
    QTest::newRow("both 胆 and 拖") << QList<int> { 1, 2 } << QList<int> { 2, 3, 4, 5, 6 }
                                    << QStringLiteral("2 不能既是胆码又是拖码");
    QTest::newRow("拖 twice") << QList<int> { 1 } << QList<int> { 3, 3, 4, 5, 6, 7 } << QStringLiteral("红球 3 重复");
    QTest::newRow("red 34") << QList<int> { 34 } << QList<int> { 1, 2, 3, 4, 5 }
                            << QStringLiteral("红球 34 超出 1 到 33");
}

void TestBanker::problems()
{
    QFETCH(QList<int>, bankers);
    QFETCH(QList<int>, legs);
    QFETCH(QString, problem);
    QCOMPARE(bankerProblem(bankers, legs), problem);
    const BankerExpansion expansion = expandBankers(bankers, legs);
    QCOMPARE(expansion.error, problem);
    QCOMPARE(expansion.tickets.isEmpty(), !problem.isEmpty());
}

void TestBanker::fullExpansionHoldsTheBankers()
{
    const QList<int> bankers { 19, 7 };
    const QList<int> legs { 33, 1, 5, 12, 16, 22, 25, 30 };
    const BankerExpansion expansion = expandBankers(bankers, legs);
    QVERIFY(expansion.ok());
    QCOMPARE(expansion.tickets.size(), bankerTicketCount(2, 8));
    QSet<QList<int>> distinct;
    for (qsizetype i = 0; i < expansion.tickets.size(); ++i) {
        const Ticket &ticket = expansion.tickets[i];
        QCOMPARE(ticket.zhu, int(i) + 1);
        const QList<int> reds(ticket.reds.begin(), ticket.reds.end());
        QVERIFY(std::is_sorted(reds.begin(), reds.end()));
        QVERIFY(reds.contains(7) && reds.contains(19));
        QCOMPARE(std::count_if(reds.begin(), reds.end(), [&](int red) { return legs.contains(red); }), 4);
        distinct.insert(reds);
    }
    QCOMPARE(distinct.size(), expansion.tickets.size());
    QCOMPARE(QList<int>(expansion.tickets[0].reds.begin(), expansion.tickets[0].reds.end()),
        (QList<int> { 1, 5, 7, 12, 16, 19 }));
}

void TestBanker::conditionalPromiseIsThatOfTheLegRows_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<QList<int>>>("legRows");

    QTest::newRow("1胆 + 9拖, full") << 1 << 9 << allLegRows(1, 9);
    QTest::newRow("2胆 + 7拖, full") << 2 << 7 << allLegRows(2, 7);
    // A small 拖 formula of rows of four over eight 拖.
    const QList<QList<int>> four { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 1, 2, 5, 6 }, { 3, 4, 7, 8 }, { 1, 3, 5, 7 } };
    QTest::newRow("2胆 + 8拖, five rows") << 2 << 8 << four;
    const QList<QList<int>> five { { 1, 2, 3, 4, 5 }, { 6, 7, 8, 9, 10 }, { 1, 2, 6, 7, 11 }, { 3, 4, 8, 9, 12 },
        { 5, 10, 11, 12, 1 } };
    QTest::newRow("1胆 + 12拖, five rows") << 1 << 12 << five;
    QTest::newRow("4胆 + 6拖, two rows") << 4 << 6 << QList<QList<int>> { { 1, 2 }, { 5, 6 } };
}

void TestBanker::conditionalPromiseIsThatOfTheLegRows()
{
    QFETCH(int, d);
    QFETCH(int, n);
    QFETCH(QList<QList<int>>, legRows);
    const QList<WheelRow> rows = bankerRows(d, n, legRows);
    QCOMPARE(rows.size(), legRows.size());
    const BankerGuarantee guarantee = checkBankerGuarantee(d, n, rows);
    QVERIFY(guarantee.isValid());
    // The same 拖 rows as rows of 6 - d positions, measured by the guarantee check itself.
    QList<WheelRow> legs;
    for (const QList<int> &legRow : legRows) {
        WheelRow row = WheelRow::ofSize(int(legRow.size()));
        std::copy(legRow.begin(), legRow.end(), row.begin());
        legs.append(row);
    }
    const GuaranteeReport legReport = checkGuarantee(n, legs);
    QVERIFY(legReport.badRows.isEmpty());
    for (int m = d + 1; m <= std::min(6, d + n); ++m) {
        QCOMPARE(guarantee.bestT[m], d + plainLegGuarantee(n, legRows, m - d));
        QCOMPARE(guarantee.bestT[m], d + legReport.bestT[m - d]);
        QCOMPARE(guarantee.draws[m], binomial(n, m - d));
    }
    QCOMPARE(bankerRows(d, n, legs), rows);
    // Unconditionally the same rows are an ordinary formula over d + n reds,
    // and promise no more than under the condition.
    const GuaranteeReport plain = checkGuarantee(d + n, rows);
    for (int m = d + 1; m <= std::min(6, d + n); ++m)
        QVERIFY(plain.bestT[m] <= guarantee.bestT[m]);
}

void TestBanker::formulaTickets_data()
{
    QTest::addColumn<QList<int>>("bankers");
    QTest::addColumn<QList<int>>("legs");
    QTest::addColumn<QList<int>>("blues");
    QTest::addColumn<QList<QList<int>>>("tickets"); // reds, then the blue (0: none)

    // Rows 1 2 3 4 / 2 3 4 5 over five 拖 in any order: the k-th position is the k-th smallest 拖.
    QTest::newRow("2胆, no blue") << QList<int> { 20, 3 } << QList<int> { 33, 1, 9, 14, 7 } << QList<int> {}
                                  << QList<QList<int>> { { 1, 3, 7, 9, 14, 20, 0 }, { 3, 7, 9, 14, 20, 33, 0 } };
    QTest::newRow("2胆, two blues") << QList<int> { 20, 3 } << QList<int> { 33, 1, 9, 14, 7 } << QList<int> { 16, 2 }
                                    << QList<QList<int>> { { 1, 3, 7, 9, 14, 20, 2 }, { 1, 3, 7, 9, 14, 20, 16 },
                                           { 3, 7, 9, 14, 20, 33, 2 }, { 3, 7, 9, 14, 20, 33, 16 } };
}

void TestBanker::formulaTickets()
{
    QFETCH(QList<int>, bankers);
    QFETCH(QList<int>, legs);
    QFETCH(QList<int>, blues);
    QFETCH(QList<QList<int>>, tickets);
    const Formula formula = formulaOfRows(QStringLiteral("2胆5拖"), 5, 6, 5, { { 1, 2, 3, 4 }, { 2, 3, 4, 5 } }, 2);
    const Expansion expansion = expandBankerFormula(formula, bankers, legs, blues);
    QVERIFY2(expansion.ok(), qPrintable(expansion.message));
    QCOMPARE(expansion.tickets.size(), tickets.size());
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const Ticket &ticket = expansion.tickets.at(i);
        QList<int> got(ticket.reds.begin(), ticket.reds.end());
        got.append(ticket.blue);
        QCOMPARE(got, tickets.at(i));
        QCOMPARE(ticket.zhu, blues.isEmpty() ? formula.rows.at(i).zhu : int(i + 1));
    }
    // An ordinary formula's expansion refuses a 胆 formula rather than making short tickets.
    QCOMPARE(expandFormula(formula, legs).problem, Expansion::Problem::BankerFormula);
}

void TestBanker::formulaRefusals_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<QList<WheelRow>>("rows");
    QTest::addColumn<QList<int>>("bankers");
    QTest::addColumn<QList<int>>("legs");
    QTest::addColumn<QList<int>>("blues");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("message");

    const QList<WheelRow> five { { 1, 2, 3, 4, 5 }, { 2, 3, 4, 5, 6 } };
    const QList<int> six { 1, 2, 3, 4, 5, 6 };
    using P = Expansion::Problem;
    QTest::newRow("ordinary formula") << 0 << QList<WheelRow> { { 1, 2, 3, 4, 5, 6 } } << QList<int> { 9 } << six
                                      << QList<int> {} << int(P::BankerFormula)
                                      << QStringLiteral("这不是胆拖公式：请用心水号码计算");
    QTest::newRow("too few 胆") << 1 << five << QList<int> {} << six << QList<int> {} << int(P::TooFewReds)
                                << QStringLiteral("公式要 1 个胆码，已选 0 个");
    QTest::newRow("too many 拖") << 1 << five << QList<int> { 9 } << QList<int> { 1, 2, 3, 4, 5, 6, 7 } << QList<int> {}
                                 << int(P::TooManyReds) << QStringLiteral("公式要 6 个拖码，已选 7 个");
    QTest::newRow("胆 also 拖") << 1 << five << QList<int> { 6 } << six << QList<int> {} << int(P::BadFavourite)
                                << QStringLiteral("6 不能既是胆码又是拖码");
    QTest::newRow("blue 17") << 1 << five << QList<int> { 9 } << six << QList<int> { 17 } << int(P::BadBlue)
                             << QStringLiteral("蓝球 17 超出 1 到 16");
    QTest::newRow("row of six") << 1 << QList<WheelRow> { { 1, 2, 3, 4, 5, 6 } } << QList<int> { 9 } << six
                                << QList<int> {} << int(P::PositionOutOfRange)
                                << QStringLiteral("公式第 1 行：应有 5 个序数，实有 6 个，无法计算。");
    QTest::newRow("position above 拖") << 1 << QList<WheelRow> { { 1, 2, 3, 4, 7 } } << QList<int> { 9 } << six
                                       << QList<int> {} << int(P::PositionOutOfRange)
                                       << QStringLiteral("公式第 1 行：序数 7 超出 1 到 6，无法计算。");
}

void TestBanker::formulaRefusals()
{
    QFETCH(int, d);
    QFETCH(QList<WheelRow>, rows);
    QFETCH(QList<int>, bankers);
    QFETCH(QList<int>, legs);
    QFETCH(QList<int>, blues);
    QFETCH(int, problem);
    QFETCH(QString, message);
    const Formula formula = formulaOfRows(QStringLiteral("f"), 6, 6, 5, rows, d);
    const Expansion expansion = expandBankerFormula(formula, bankers, legs, blues);
    QCOMPARE(int(expansion.problem), problem);
    QCOMPARE(expansion.message, message);
    QVERIFY(expansion.tickets.isEmpty());
}

QTEST_GUILESS_MAIN(TestBanker)
#include "tst_core_banker.moc"
