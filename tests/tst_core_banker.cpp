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
    for (int m = d + 1; m <= std::min(6, d + n); ++m) {
        QCOMPARE(guarantee.bestT[m], d + plainLegGuarantee(n, legRows, m - d));
        QCOMPARE(guarantee.draws[m], binomial(n, m - d));
    }
    // Unconditionally the same rows are an ordinary formula over d + n reds,
    // and promise no more than under the condition.
    const GuaranteeReport plain = checkGuarantee(d + n, rows);
    for (int m = d + 1; m <= std::min(6, d + n); ++m)
        QVERIFY(plain.bestT[m] <= guarantee.bestT[m]);
}

QTEST_GUILESS_MAIN(TestBanker)
#include "tst_core_banker.moc"
