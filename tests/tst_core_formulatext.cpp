// The formula text reader and writer: separator styles, leading zeros,
// malformed lines with their line numbers, and the round trip.

#include "core/formulatext.h"

#include <QRandomGenerator>
#include <QTest>

using Errors = QList<QPair<int, QString>>;

class TestFormulaText final : public QObject
{
    Q_OBJECT

private slots:
    void separators_data();
    void separators();
    void malformedLines_data();
    void malformedLines();
    void rangeFollowsV_data();
    void rangeFollowsV();
    void goodLinesSurviveBadOnes();
    void largestPosition();
    void roundTrip();
};

void TestFormulaText::separators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<WheelRow>>("rows");

    const QList<WheelRow> one = { { 1, 2, 3, 4, 5, 6 } };
    const QList<WheelRow> two = { { 1, 2, 3, 4, 5, 6 }, { 7, 8, 9, 10, 11, 12 } };
    QTest::newRow("blanks") << QStringLiteral("1 2 3 4 5 6") << one;
    QTest::newRow("tabs and runs of blanks") << QStringLiteral("  1\t2   3\t\t4 5 6  ") << one;
    QTest::newRow("commas") << QStringLiteral("1,2,3,4,5,6") << one;
    QTest::newRow("comma and blank") << QStringLiteral("1, 2, 3, 4, 5, 6,") << one;
    QTest::newRow("full-width commas") << QStringLiteral("1，2，3，4，5，6") << one;
    QTest::newRow("enumeration commas") << QStringLiteral("1、2、3、4、5、6") << one;
    QTest::newRow("dashes") << QStringLiteral("1-2-3-4-5-6") << one;
    QTest::newRow("long dashes") << QStringLiteral("1—2－3–4 - 5--6") << one;
    QTest::newRow("leading zeros") << QStringLiteral("01 02 003 04 05 06") << one;
    QTest::newRow("no-break and other Unicode spaces") << QStringLiteral("1\u00A02\u202F3\u20034\u2009 5 6") << one;
    QTest::newRow("full-width blank and digits") << QStringLiteral("１　２　３　４　５　６") << one;
    QTest::newRow("mixed in one line") << QStringLiteral("01,02、03-04 05，06") << one;
    QTest::newRow("LF lines") << QStringLiteral("1 2 3 4 5 6\n7 8 9 10 11 12\n") << two;
    QTest::newRow("CRLF lines") << QStringLiteral("1 2 3 4 5 6\r\n7 8 9 10 11 12\r\n") << two;
    QTest::newRow("CR lines") << QStringLiteral("1 2 3 4 5 6\r7 8 9 10 11 12") << two;
    QTest::newRow("empty and divider lines")
        << QStringLiteral("\n  \n1 2 3 4 5 6\n------\n\n7 8 9 10 11 12\n\n") << two;
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFF1 2 3 4 5 6") << one;
    QTest::newRow("order kept") << QStringLiteral("6 5 4 3 2 1") << QList<WheelRow> { { 6, 5, 4, 3, 2, 1 } };
    QTest::newRow("nothing") << QString() << QList<WheelRow> {};
}

void TestFormulaText::separators()
{
    QFETCH(QString, text);
    QFETCH(QList<WheelRow>, rows);
    const FormulaParse parse = parseFormulaText(text);
    QCOMPARE(parse.errors, Errors {});
    QVERIFY(parse.isClean());
    QCOMPARE(parse.rows, rows);
}

void TestFormulaText::malformedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Errors>("errors");

    QTest::newRow("five numbers") << QStringLiteral("1 2 3 4 5 6\n1 2 3 4 5 6\n1 2 3 4 5")
                                  << Errors { { 3, QStringLiteral("第 3 行：应有 6 个数，实有 5 个") } };
    QTest::newRow("seven numbers") << QStringLiteral("1 2 3 4 5 6 7")
                                   << Errors { { 1, QStringLiteral("第 1 行：应有 6 个数，实有 7 个") } };
    QTest::newRow("a word") << QStringLiteral("\n第1注 1 2 3 4 5 6")
                            << Errors { { 2, QStringLiteral("第 2 行：“第1注” 不是数字") } };
    QTest::newRow("semicolons are no separator")
        << QStringLiteral("1;2;3;4;5;6") << Errors { { 1, QStringLiteral("第 1 行：“1;2;3;4;5;6” 不是数字") } };
    QTest::newRow("decimal point") << QStringLiteral("1 2 3 4 5 6.0")
                                   << Errors { { 1, QStringLiteral("第 1 行：“6.0” 不是数字") } };
    QTest::newRow("plus sign") << QStringLiteral("+1 2 3 4 5 6")
                               << Errors { { 1, QStringLiteral("第 1 行：“+1” 带有正负号：序数只写数字") } };
    QTest::newRow("minus sign") << QStringLiteral("1 2 3 4 5 -6")
                                << Errors { { 1, QStringLiteral("第 1 行：“-6” 带有正负号：序数只写数字") } };
    QTest::newRow("full-width minus sign") << QStringLiteral(
        "1 2 3 4 5 －6") << Errors { { 1, QStringLiteral("第 1 行：“－6” 带有正负号：序数只写数字") } };
    QTest::newRow("zero") << QStringLiteral("0 2 3 4 5 6")
                          << Errors { { 1, QStringLiteral("第 1 行：序数 0 超出 1 到 33") } };
    QTest::newRow("zeros only") << QStringLiteral("1 2 3 4 5 000")
                                << Errors { { 1, QStringLiteral("第 1 行：序数 0 超出 1 到 33") } };
    QTest::newRow("above 33") << QStringLiteral("1 2 3 4 5 34")
                              << Errors { { 1, QStringLiteral("第 1 行：序数 34 超出 1 到 33") } };
    QTest::newRow("huge") << QStringLiteral("1 2 3 4 5 0099999999999999999999")
                          << Errors { { 1, QStringLiteral("第 1 行：序数 99999999999999999999 超出 1 到 33") } };
    QTest::newRow("repeated") << QStringLiteral("1 2 3 4 05 5")
                              << Errors { { 1, QStringLiteral("第 1 行：序数 5 重复") } };
    QTest::newRow("line numbers count empty lines")
        << QStringLiteral("1 2 3 4 5 6\r\n\r\n1 2 3\r\n4 5 6 7 8 9\r\n\r\n1 1 2 3 4 5\r\n")
        << Errors { { 3, QStringLiteral("第 3 行：应有 6 个数，实有 3 个") },
               { 6, QStringLiteral("第 6 行：序数 1 重复") } };
}

void TestFormulaText::malformedLines()
{
    QFETCH(QString, text);
    QFETCH(Errors, errors);
    const FormulaParse parse = parseFormulaText(text);
    QCOMPARE(parse.errors, errors);
    QVERIFY(!parse.isClean());
}

void TestFormulaText::rangeFollowsV_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("v equals largest") << 10 << true;
    QTest::newRow("v below largest") << 9 << false;
    QTest::newRow("v not given") << 0 << true;
    QTest::newRow("v beyond 33 reads as 33") << 40 << true;
}

void TestFormulaText::rangeFollowsV()
{
    QFETCH(int, v);
    QFETCH(bool, accepted);
    const FormulaParse parse = parseFormulaText(QStringLiteral("1 2 3 4 5 10"), v);
    QCOMPARE(parse.isClean(), accepted);
    QCOMPARE(parse.rows.size(), accepted ? 1 : 0);
    if (!accepted)
        QCOMPARE(parse.errors.value(0).second, QStringLiteral("第 1 行：序数 10 超出 1 到 9"));
}

void TestFormulaText::goodLinesSurviveBadOnes()
{
    // A bad line is reported and left out; the lines around it still read.
    const FormulaParse parse = parseFormulaText(QStringLiteral("1 2 3 4 5 6\n1 2 3 4 5 x\n7 8 9 10 11 12"));
    QCOMPARE(parse.rows, (QList<WheelRow> { { 1, 2, 3, 4, 5, 6 }, { 7, 8, 9, 10, 11, 12 } }));
    QCOMPARE(parse.rowLines, (QList<int> { 1, 3 }));
    QCOMPARE(parse.errors.size(), 1);
    QCOMPARE(parse.errors[0].first, 2);
}

void TestFormulaText::largestPosition()
{
    QCOMPARE(parseFormulaText(QString()).largestPosition(), 0);
    QCOMPARE(parseFormulaText(QStringLiteral("1 2 3 4 5 6\n3 4 5 6 7 12\n1 2 3 4 5 9")).largestPosition(), 12);
}

void TestFormulaText::roundTrip()
{
    QCOMPARE(formatFormulaRows({ { 1, 2, 3, 4, 5, 6 }, { 10, 20, 30, 31, 32, 33 } }),
        QStringLiteral("1 2 3 4 5 6\n10 20 30 31 32 33\n"));
    QCOMPARE(formatFormulaRows({}), QString());

    QRandomGenerator random(7);
    QList<WheelRow> rows;
    for (int r = 0; r < 200; ++r) {
        QList<int> pool;
        for (int p = 1; p <= 33; ++p)
            pool.append(p);
        WheelRow row;
        for (int &p : row)
            p = pool.takeAt(random.bounded(int(pool.size())));
        rows.append(row);
    }
    const FormulaParse parse = parseFormulaText(formatFormulaRows(rows), 33);
    QVERIFY(parse.isClean());
    QCOMPARE(parse.rows, rows);
}

QTEST_APPLESS_MAIN(TestFormulaText)
#include "tst_core_formulatext.moc"
