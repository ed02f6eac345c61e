// 胆拖 as a play: the tickets of 拖 rows against the official 复式, blues,
// the refusals, the 拖 rows read back from rows of six, the promise lines and
// the line after a draw.

#include "core/bankerplay.h"
#include "core/tickettable.h"

#include <QTest>

namespace {

QStringList ticketTexts(const QList<Ticket> &tickets)
{
    QStringList texts;
    for (const Ticket &ticket : tickets)
        texts.append(ticketCells(ticket, true).join(u' '));
    return texts;
}

} // namespace

class TestBankerPlay final : public QObject
{
    Q_OBJECT

private slots:
    // The 复式's 拖 rows give exactly the official 复式 (expandBankers), for every d.
    void allLegRowsGiveTheOfficialFuShi_data()
    {
        QTest::addColumn<QList<int>>("bankers");
        QTest::addColumn<QList<int>>("legs");
        QTest::newRow("1 胆 7 拖") << QList<int> { 33 } << QList<int> { 1, 4, 9, 16, 20, 25, 30 };
        QTest::newRow("2 胆 6 拖, 胆 among the 拖") << QList<int> { 19, 5 } << QList<int> { 1, 12, 25, 30, 31, 33 };
        QTest::newRow("5 胆 3 拖") << QList<int> { 2, 4, 6, 8, 10 } << QList<int> { 1, 3, 33 };
    }

    void allLegRowsGiveTheOfficialFuShi()
    {
        QFETCH(QList<int>, bankers);
        QFETCH(QList<int>, legs);
        const int d = int(bankers.size());
        const int n = int(legs.size());
        const BankerPlayExpansion play = expandBankerPlay(bankers, legs, allLegRows(d, n), {});
        QVERIFY2(play.ok(), qPrintable(play.error));
        QCOMPARE(play.tickets.size(), bankerTicketCount(d, n));
        QCOMPARE(ticketTexts(play.tickets), ticketTexts(expandBankers(bankers, legs).tickets));
        QCOMPARE(play.formula.v, d + n);
        QCOMPARE(play.formula.positions(), bankerRows(d, n, allLegRows(d, n)));
    }

    // With blues every row is played with each blue, row by row, numbered on.
    void bluesMultiplyTheRows()
    {
        const BankerPlayExpansion play
            = expandBankerPlay({ 7 }, { 1, 2, 3, 4, 5, 6 }, { { 1, 2, 3, 4, 5 }, { 2, 3, 4, 5, 6 } }, { 16, 3 });
        QVERIFY2(play.ok(), qPrintable(play.error));
        QCOMPARE(ticketTexts(play.tickets),
            (QStringList { QStringLiteral("1 1 2 3 4 5 7 3"), QStringLiteral("2 1 2 3 4 5 7 16"),
                QStringLiteral("3 2 3 4 5 6 7 3"), QStringLiteral("4 2 3 4 5 6 7 16") }));
    }

    void refusals_data()
    {
        QTest::addColumn<QList<int>>("bankers");
        QTest::addColumn<QList<int>>("legs");
        QTest::addColumn<QList<QList<int>>>("legRows");
        QTest::addColumn<QList<int>>("blues");
        QTest::addColumn<QString>("error");
        const QList<QList<int>> four { { 1, 2, 3, 4 } };
        QTest::newRow("too few 拖") << QList<int> { 1, 2 } << QList<int> { 3, 4, 5 } << four << QList<int> {}
                                    << QStringLiteral("2 个胆码至少要配 4 个拖码，现在只有 3 个");
        QTest::newRow("six 胆") << QList<int> { 1, 2, 3, 4, 5, 6 } << QList<int> { 7 } << four << QList<int> {}
                                << QStringLiteral("胆码应有 1 到 5 个，而不是 6 个");
        QTest::newRow("row of the wrong size")
            << QList<int> { 1, 2 } << QList<int> { 3, 4, 5, 6 } << QList<QList<int>> { { 1, 2, 3 } } << QList<int> {}
            << QStringLiteral("拖码行应各有 4 个 1 到 4 之间的不同序数");
        QTest::newRow("position beyond n")
            << QList<int> { 1, 2 } << QList<int> { 3, 4, 5, 6 } << QList<QList<int>> { { 1, 2, 3, 5 } } << QList<int> {}
            << QStringLiteral("拖码行应各有 4 个 1 到 4 之间的不同序数");
        QTest::newRow("blue twice") << QList<int> { 1, 2 } << QList<int> { 3, 4, 5, 6 } << four << QList<int> { 4, 4 }
                                    << QStringLiteral("蓝球 4 无效：应在 1 到 16 之间且不重复");
        QTest::newRow("no rows") << QList<int> { 1, 2 } << QList<int> { 3, 4, 5, 6 } << QList<QList<int>> {}
                                 << QList<int> {} << QStringLiteral("没有拖码行，无法计算");
        QList<int> legs;
        for (int red = 2; red <= 33; ++red)
            legs.append(red);
        QTest::newRow("over the limit") << QList<int> { 1 } << legs << allLegRows(1, 32) << QList<int> {}
                                        << QStringLiteral("1 个胆码配 32 个拖码共 201,376 注，"
                                                          "超过一次计算的上限 100,000 注：请减少拖码或增加胆码");
        QTest::newRow("over the limit with blues")
            << QList<int> { 1, 2 } << legs.mid(1, 25) << allLegRows(2, 25) << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9 }
            << QStringLiteral(
                   "2 个胆码配 25 个拖码共 12,650 注 × 蓝球 9 个 = 113,850 注，超过一次计算的上限 100,000 注："
                   "请减少拖码、蓝球或增加胆码");
    }

    void refusals()
    {
        QFETCH(QList<int>, bankers);
        QFETCH(QList<int>, legs);
        QFETCH(QList<QList<int>>, legRows);
        QFETCH(QList<int>, blues);
        QFETCH(QString, error);
        const BankerPlayExpansion play = expandBankerPlay(bankers, legs, legRows, blues);
        QCOMPARE(play.error, error);
        QVERIFY(play.tickets.isEmpty());
    }

    // Rows of six read back into 拖 rows: the 胆 positions must stand in every row.
    void legRowsReadBack()
    {
        const QList<QList<int>> legRows { { 1, 3, 4, 6 }, { 2, 3, 5, 6 } };
        const LegRows back = legRowsOf(2, 8, bankerRows(2, 6, legRows));
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(back.rows, legRows);
        const LegRows bad = legRowsOf(2, 8, { WheelRow { 1, 2, 3, 4, 5, 6 }, WheelRow { 1, 3, 4, 5, 6, 7 } });
        QCOMPARE(bad.error, QStringLiteral("第 2 行不含全部 2 个胆码位置（1 到 2）"));
        QVERIFY(bad.rows.isEmpty());
    }

    // The 复式 of 2 胆 and 6 拖 holds every drawn 拖 with both 胆.
    void promiseLinesOfTheFuShi()
    {
        const QList<WheelRow> rows = bankerRows(2, 6, allLegRows(2, 6));
        const BankerGuarantee held = checkBankerGuarantee(2, 6, rows);
        QCOMPARE(bankerPromiseLines(held, 0),
            (QStringList { QStringLiteral("若 2 个胆码全中，且拖码中 1 个，中3保3：蓝球不中时不保证中奖"),
                QStringLiteral("若 2 个胆码全中，且拖码中 2 个，中4保4：至少一注五等奖（10 元）"),
                QStringLiteral("若 2 个胆码全中，且拖码中 3 个，中5保5：至少一注四等奖（200 元）"),
                QStringLiteral("若 2 个胆码全中，且拖码中 4 个，中6保6：至少一注二等奖（浮动）") }));
        // With blues, every line says what the blue adds; with all 16 the blue is always drawn.
        QCOMPARE(bankerPromiseLines(held, 2),
            (QStringList {
                QStringLiteral(
                    "若 2 个胆码全中，且拖码中 1 个，中3保3：蓝球不中时不保证中奖；蓝球若中：至少一注五等奖（10 元）"),
                QStringLiteral("若 2 个胆码全中，且拖码中 2 个，中4保4：至少一注五等奖（10 "
                               "元）；蓝球若中：至少一注四等奖（200 元）"),
                QStringLiteral("若 2 个胆码全中，且拖码中 3 个，中5保5：至少一注四等奖（200 "
                               "元）；蓝球若中：至少一注三等奖（3,000 元）"),
                QStringLiteral("若 2 个胆码全中，且拖码中 4 "
                               "个，中6保6：至少一注二等奖（浮动）；蓝球若中：至少一注一等奖（浮动）") }));
        QCOMPARE(bankerPromiseLines(held, 16).at(2),
            QStringLiteral("若 2 个胆码全中，且拖码中 3 个，中5保5：至少一注三等奖（3,000 元）"));
    }

    void drawLine_data()
    {
        QTest::addColumn<QString>("draw");
        QTest::addColumn<int>("best");
        QTest::addColumn<QString>("line");
        QTest::newRow("胆 missed") << QStringLiteral("05 01 12 25 30 31 + 1") << 5
                                   << QStringLiteral("胆码只中 1 个（共 2 个）：胆码未全中，胆拖的条件保证不适用；"
                                                     "实际最佳一注中 5 个");
        QTest::newRow("胆 and three 拖") << QStringLiteral("05 19 12 25 30 02 + 1") << 5
                                         << QStringLiteral("胆码 2 个全中，拖码中 3 个：胆拖保证至少一注中 5 个，"
                                                           "实际最佳一注中 5 个");
        QTest::newRow("under the promise") << QStringLiteral("05 19 12 25 30 02 + 1") << 4
                                           << QStringLiteral("胆码 2 个全中，拖码中 3 个：胆拖保证至少一注中 5 个，"
                                                             "实际最佳一注中 4 个，未达到保证");
        QTest::newRow("胆 alone") << QStringLiteral("05 19 02 03 04 06 + 1") << 2
                                  << QStringLiteral(
                                         "胆码 2 个全中，拖码中 0 个：每注都含全部胆码，实际最佳一注中 2 个");
    }

    void drawLine()
    {
        QFETCH(QString, draw);
        QFETCH(int, best);
        QFETCH(QString, line);
        const BankerGuarantee guarantee = checkBankerGuarantee(2, 6, bankerRows(2, 6, allLegRows(2, 6)));
        const DrawParse parse = parseDraw(draw);
        QVERIFY2(parse.ok(), qPrintable(parse.error));
        QCOMPARE(bankerDrawLine(guarantee, { 5, 19 }, { 1, 12, 25, 30, 31, 33 }, parse.draw, best), line);
    }
};

QTEST_GUILESS_MAIN(TestBankerPlay)
#include "tst_core_bankerplay.moc"
