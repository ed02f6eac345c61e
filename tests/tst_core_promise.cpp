// What computed tickets promise before a draw, premise by premise, and
// whether the promise came after it. The chances are checked against a
// count over every one of the C(33, 6) red draws.

#include "core/promise.h"

#include <QTest>

namespace {

Draw draw(const QString &text)
{
    const DrawParse parse = parseDraw(text);
    if (!parse.ok())
        qFatal("bad draw in the test: %s", qPrintable(parse.error));
    return parse.draw;
}

// 中6保5 over 7 as measured: any 6 of 7 hold 5 in a row, any 5 hold 4, any 4 hold 3.
const QList<WheelRow> kSixFive { { 1, 2, 3, 4, 5, 6 }, { 2, 3, 4, 5, 6, 7 } };

// Every 6-subset of 1..7: 中6保6 over 7.
QList<WheelRow> allSixOfSeven()
{
    QList<WheelRow> rows;
    for (int skip = 7; skip >= 1; --skip) {
        WheelRow row {};
        int at = 0;
        for (int p = 1; p <= 7; ++p) {
            if (p != skip)
                row[at++] = p;
        }
        rows.append(row);
    }
    return rows;
}

Formula formula(int v, const QList<WheelRow> &rows)
{
    Formula f;
    f.v = v;
    int zhu = 0;
    for (const WheelRow &positions : rows)
        f.rows.append(FormulaRow { ++zhu, positions });
    return f;
}

const QList<int> kSeven { 2, 5, 9, 11, 17, 20, 26 };

} // namespace

class TestPromise final : public QObject
{
    Q_OBJECT

private slots:
    // Counted by walking all 1,107,568 red draws with the favourites 1..v.
    void chancesAgainstEveryDraw()
    {
        QCOMPARE(allRedDraws(), quint64(1107568));
        // exact[v][j]: draws with exactly j of their reds among 1..v, for the v below.
        const QList<int> vs { 6, 7, 8, 12, 16, 20, 33 };
        QList<std::array<quint64, kDrawnReds + 1>> exact(vs.size());
        std::array<int, kDrawnReds> d {};
        for (d[0] = 1; d[0] <= 28; ++d[0])
            for (d[1] = d[0] + 1; d[1] <= 29; ++d[1])
                for (d[2] = d[1] + 1; d[2] <= 30; ++d[2])
                    for (d[3] = d[2] + 1; d[3] <= 31; ++d[3])
                        for (d[4] = d[3] + 1; d[4] <= 32; ++d[4])
                            for (d[5] = d[4] + 1; d[5] <= 33; ++d[5])
                                for (qsizetype i = 0; i < vs.size(); ++i) {
                                    int among = 0;
                                    for (const int red : d)
                                        among += red <= vs.at(i) ? 1 : 0;
                                    ++exact[i][among];
                                }
        for (qsizetype i = 0; i < vs.size(); ++i) {
            const int v = vs.at(i);
            quint64 atLeast = 0;
            for (int m = kDrawnReds; m >= 0; --m) {
                atLeast += exact[i][m];
                QCOMPARE(redDrawsWithExactly(v, m), exact[i][m]);
                QCOMPARE(redDrawsWithAtLeast(v, m), atLeast);
            }
        }
    }

    void chances_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("m");
        QTest::addColumn<quint64>("atLeast");
        QTest::addColumn<QString>("percent");
        // 选20 中4: a 四等奖 premise in more than half of all draws.
        QTest::newRow("选20 中4") << 20 << 4 << quint64(618222) << QStringLiteral("55.8");
        QTest::newRow("选20 中6") << 20 << 6 << quint64(38760) << QStringLiteral("3.50");
        QTest::newRow("选8 中6") << 8 << 6 << quint64(28) << QStringLiteral("0.0025");
        QTest::newRow("选8 中5") << 8 << 5 << quint64(1428) << QStringLiteral("0.13");
        QTest::newRow("m above v") << 5 << 6 << quint64(0) << QStringLiteral("0");
        QTest::newRow("v out of range") << 34 << 1 << quint64(0) << QStringLiteral("0");
    }

    void chances()
    {
        QFETCH(int, v);
        QFETCH(int, m);
        QFETCH(quint64, atLeast);
        QFETCH(QString, percent);
        QCOMPARE(redDrawsWithAtLeast(v, m), atLeast);
        QCOMPARE(percentText(double(atLeast) / double(allRedDraws())), percent);
    }

    void linesBeforeTheDraw_data()
    {
        QTest::addColumn<QList<WheelRow>>("rows");
        QTest::addColumn<int>("blues");
        QTest::addColumn<QStringList>("lines");

        // Every premise that still brings a prize is listed, below the formula's 中 too.
        QTest::newRow("中6保5 without blue: 中4 brings nothing, 中5 and 中6 do")
            << kSixFive << 0
            << QStringList { QStringLiteral("中5（开奖红球至少 5 个在您的 7 个号码中，0.050 % 的开奖）："
                                            "至少一注五等奖（10 元）"),
                   QStringLiteral("中6（开奖的 6 个红球都在您的 7 个号码中，0.00063 % 的开奖）："
                                  "至少一注四等奖（200 元）"),
                   QStringLiteral("注单没有蓝球：以上按蓝球不中计") };
        QTest::newRow("two blues: every premise changes the prize")
            << kSixFive << 2
            << QStringList { QStringLiteral("中4（开奖红球至少 4 个在您的 7 个号码中，1.08 % 的开奖）："
                                            "蓝球不中时不保证中奖；蓝球若中：至少一注五等奖（10 元）"),
                   QStringLiteral("中5（开奖红球至少 5 个在您的 7 个号码中，0.050 % 的开奖）："
                                  "至少一注五等奖（10 元）；蓝球若中：至少一注四等奖（200 元）"),
                   QStringLiteral("中6（开奖的 6 个红球都在您的 7 个号码中，0.00063 % 的开奖）："
                                  "至少一注四等奖（200 元）；蓝球若中：至少一注三等奖（3,000 元）"),
                   QStringLiteral("蓝球若中（2/16 的开奖）：每行至少一注六等奖，合计至少 10 元") };
        QTest::newRow("every blue: the blue is always hit")
            << allSixOfSeven() << 16
            << QStringList { QStringLiteral("中3（开奖红球至少 3 个在您的 7 个号码中，9.29 % 的开奖）："
                                            "至少一注五等奖（10 元）"),
                   QStringLiteral("中4（开奖红球至少 4 个在您的 7 个号码中，1.08 % 的开奖）："
                                  "至少一注四等奖（200 元）"),
                   QStringLiteral("中5（开奖红球至少 5 个在您的 7 个号码中，0.050 % 的开奖）："
                                  "至少一注三等奖（3,000 元）"),
                   QStringLiteral("中6（开奖的 6 个红球都在您的 7 个号码中，0.00063 % 的开奖）："
                                  "至少一注一等奖（浮动）"),
                   QStringLiteral("蓝球全选，必中一个：每行至少一注六等奖，合计至少 35 元") };
        QTest::newRow("one row of six")
            << QList<WheelRow> { { 1, 2, 3, 4, 5, 6 } } << 0
            << QStringList { QStringLiteral("中4（开奖红球至少 4 个在您的 6 个号码中，0.49 % 的开奖）："
                                            "至少一注五等奖（10 元）"),
                   QStringLiteral("中5（开奖红球至少 5 个在您的 6 个号码中，0.015 % 的开奖）："
                                  "至少一注四等奖（200 元）"),
                   QStringLiteral("中6（开奖的 6 个红球都在您的 6 个号码中，0.000090 % 的开奖）："
                                  "至少一注二等奖（浮动）"),
                   QStringLiteral("注单没有蓝球：以上按蓝球不中计") };
    }

    void linesBeforeTheDraw()
    {
        QFETCH(QList<WheelRow>, rows);
        QFETCH(int, blues);
        QFETCH(QStringList, lines);
        const int v = rows.size() == 1 ? 6 : 7;
        const PlayPromise promise = playPromise(checkGuarantee(v, rows), rows.size(), blues);
        QVERIFY(promise.measured);
        QCOMPARE(promiseLines(promise), lines);
    }

    // A formula that cannot be checked promises nothing, and says nothing.
    void nothingMeasuredNothingSaid()
    {
        const PlayPromise promise = playPromise(checkGuarantee(7, { { 1, 2, 3, 4, 5, 9 } }), 1, 1);
        QVERIFY(!promise.measured);
        QVERIFY(promiseLines(promise).isEmpty());
    }

    void afterTheDraw_data()
    {
        QTest::addColumn<QList<WheelRow>>("measured"); // the rows the promise was measured on
        QTest::addColumn<QList<int>>("blues");
        QTest::addColumn<QString>("drawText");
        QTest::addColumn<QString>("verdict");

        // Tickets: 2 5 9 11 17 20 and 5 9 11 17 20 26 (中6保5 over the seven).
        QTest::newRow("the promised 三等奖 came")
            << kSixFive << QList<int> { 7 } << QStringLiteral("2 9 11 17 20 26 + 7")
            << QStringLiteral("公式保证的三等奖已兑现");
        QTest::newRow("more than promised") << kSixFive << QList<int> { 7 } << QStringLiteral("2 5 9 11 17 20 + 7")
                                            << QStringLiteral("公式保证的三等奖已兑现，实际最高一等奖");
        QTest::newRow("blue missed: the red promise")
            << kSixFive << QList<int> { 7 } << QStringLiteral("2 5 9 11 17 33 + 8")
            << QStringLiteral("公式保证的五等奖已兑现，实际最高四等奖");
        QTest::newRow("premise held, blue missed, nothing promised")
            << kSixFive << QList<int> { 7 } << QStringLiteral("2 9 11 26 32 33 + 8")
            << QStringLiteral("满足中4 的前提，但蓝球未中：公式在蓝球不中时不保证奖级");
        QTest::newRow("premise not held")
            << kSixFive << QList<int> {} << QStringLiteral("2 9 11 30 32 33 + 8")
            << QStringLiteral("开奖红球只有 3 个在您的 7 个号码中，未满足中5 的前提：公式不保证奖级");
        // Measured on other rows than the tickets: the screen must not claim what did not come.
        QTest::newRow("promise not kept") << allSixOfSeven() << QList<int> {} << QStringLiteral("2 9 11 17 20 26 + 8")
                                          << QStringLiteral("公式保证的二等奖没有兑现：实际最高四等奖");
    }

    void afterTheDraw()
    {
        QFETCH(QList<WheelRow>, measured);
        QFETCH(QList<int>, blues);
        QFETCH(QString, drawText);
        QFETCH(QString, verdict);
        const Expansion expansion = expandFormula(formula(7, kSixFive), kSeven, blues);
        QVERIFY(expansion.ok());
        const Draw d = draw(drawText);
        const PrizeSummary summary = summarizePrizes(expansion.tickets, checkTickets(expansion.tickets, d));
        const PlayPromise promise = playPromise(checkGuarantee(7, measured), kSixFive.size(), int(blues.size()));
        QCOMPARE(promiseVerdict(promise, expansion.tickets, kSeven, d, summary), verdict);
    }
};

QTEST_GUILESS_MAIN(TestPromise)
#include "tst_core_promise.moc"
