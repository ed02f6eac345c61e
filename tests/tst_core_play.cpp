// The play: a formula expanded over its favourites and blues into tickets,
// with the checks that come before any ticket is made, the count and price,
// and the ticket table the export writes.

#include "core/play.h"
#include "core/tickettable.h"

#include <QTest>

namespace {

using Problem = Expansion::Problem;

// "zhu: r1 r2 r3 r4 r5 r6" or "zhu: r1 ... r6 + b"
QString ticketText(const Ticket &t)
{
    QString text = QString::number(t.zhu) + u':';
    for (const quint8 red : t.reds)
        text += u' ' + QString::number(red);
    if (t.hasBlue())
        text += QStringLiteral(" + ") + QString::number(t.blue);
    return text;
}

// Rows as stored texts: "zhu p1 p2 p3 p4 p5 p6" per line.
Formula formula(int v, const QStringList &rows)
{
    QList<QStringList> texts;
    for (const QString &row : rows)
        texts.append(row.split(u' '));
    return formulaFromTexts(QStringLiteral("f"), v, QStringLiteral("6"), QStringLiteral("5"), texts);
}

const QStringList kTwoRows { QStringLiteral("1 1 2 3 4 5 6"), QStringLiteral("2 3 4 5 6 7 8") };
const QList<int> kEight { 31, 2, 20, 5, 26, 9, 17, 11 };

} // namespace

Q_DECLARE_METATYPE(Problem)

class TestPlay final : public QObject
{
    Q_OBJECT

private slots:
    void expansion_data();
    void expansion();
    void countAndPrice_data();
    void countAndPrice();
    void storedTextsAreReadOnce();
    void ordinalThatIsNoNumberStopsNothing();
    void tableCarriesTheBlueOnlyWhenPicked();
    void fileIsTheTableOfTheCells();
    void exportedTicketsReadBack();
    void ticketFileLines_data();
    void ticketFileLines();
};

void TestPlay::expansion_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("favourites");
    QTest::addColumn<QList<int>>("blues");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("tickets");

    QTest::newRow("the example: k-th position is the k-th smallest favourite")
        << 8 << kTwoRows << kEight << QList<int> {} << Problem::None << QString()
        << QStringList { QStringLiteral("1: 2 5 9 11 17 20"), QStringLiteral("2: 9 11 17 20 26 31") };
    QTest::newRow("stored ordinals are kept without blues")
        << 8 << QStringList { QStringLiteral("7 1 2 3 4 5 6"), QStringLiteral("3 3 4 5 6 7 8") } << kEight
        << QList<int> {} << Problem::None << QString()
        << QStringList { QStringLiteral("7: 2 5 9 11 17 20"), QStringLiteral("3: 9 11 17 20 26 31") };
    QTest::newRow("each row with each blue, numbered on")
        << 8 << kTwoRows << kEight << QList<int> { 16, 3 } << Problem::None << QString()
        << QStringList { QStringLiteral("1: 2 5 9 11 17 20 + 3"), QStringLiteral("2: 2 5 9 11 17 20 + 16"),
               QStringLiteral("3: 9 11 17 20 26 31 + 3"), QStringLiteral("4: 9 11 17 20 26 31 + 16") };
    QTest::newRow("a row out of order keeps its order")
        << 6 << QStringList { QStringLiteral("1 6 5 4 3 2 1") } << QList<int> { 1, 2, 3, 4, 5, 6 } << QList<int> {}
        << Problem::None << QString() << QStringList { QStringLiteral("1: 6 5 4 3 2 1") };
    QTest::newRow("no formula taken: nothing to do, no tickets")
        << 0 << QStringList {} << QList<int> {} << QList<int> {} << Problem::None << QString() << QStringList {};
    QTest::newRow("too few favourites") << 8 << kTwoRows << QList<int> { 1, 2, 3, 4, 5 } << QList<int> {}
                                        << Problem::TooFewReds << QStringLiteral("请继续选择: 3 个红球")
                                        << QStringList {};
    QTest::newRow("surplus favourites are refused")
        << 8 << kTwoRows << (kEight + QList<int> { 33, 1 }) << QList<int> {} << Problem::TooManyReds
        << QStringLiteral("已选择 10 个红球，公式只用 8 个：请先取消 2 个") << QStringList {};
    QTest::newRow("a favourite picked twice")
        << 6 << QStringList { QStringLiteral("1 1 2 3 4 5 6") } << QList<int> { 1, 2, 3, 4, 5, 5 } << QList<int> {}
        << Problem::BadFavourite << QStringLiteral("红球 5 重复") << QStringList {};
    QTest::newRow("a favourite beyond 33")
        << 6 << QStringList { QStringLiteral("1 1 2 3 4 5 6") } << QList<int> { 1, 2, 3, 4, 5, 34 } << QList<int> {}
        << Problem::BadFavourite << QStringLiteral("红球 34 超出 1 到 33") << QStringList {};
    QTest::newRow("a blue beyond 16") << 8 << kTwoRows << kEight << QList<int> { 17 } << Problem::BadBlue
                                      << QStringLiteral("蓝球 17 超出 1 到 16") << QStringList {};
    QTest::newRow("blue zero") << 8 << kTwoRows << kEight << QList<int> { 0 } << Problem::BadBlue
                               << QStringLiteral("蓝球 0 超出 1 到 16") << QStringList {};
    QTest::newRow("ordinal above v, named by row and column")
        << 8 << QStringList { QStringLiteral("1 1 2 3 4 5 6"), QStringLiteral("2 1 2 3 9 5 6") } << kEight
        << QList<int> {} << Problem::PositionOutOfRange
        << QStringLiteral("公式第 2 行第 4 列（序数4）的序数 9 超出范围：只能是 1 到 8，无法计算。") << QStringList {};
    QTest::newRow("ordinal zero") << 8 << QStringList { QStringLiteral("1 0 2 3 4 5 6") } << kEight << QList<int> {}
                                  << Problem::PositionOutOfRange
                                  << QStringLiteral(
                                         "公式第 1 行第 1 列（序数1）的序数 0 超出范围：只能是 1 到 8，无法计算。")
                                  << QStringList {};
    QTest::newRow("first bad ordinal column by column")
        << 8 << QStringList { QStringLiteral("1 1 2 3 4 5 -1"), QStringLiteral("2 1 12 3 4 5 6") } << kEight
        << QList<int> { 1 } << Problem::PositionOutOfRange
        << QStringLiteral("公式第 2 行第 2 列（序数2）的序数 12 超出范围：只能是 1 到 8，无法计算。") << QStringList {};
    QTest::newRow("a row naming one position twice")
        << 8 << QStringList { QStringLiteral("1 1 2 3 4 5 6"), QStringLiteral("2 1 2 3 3 5 6") } << kEight
        << QList<int> {} << Problem::RepeatedPosition
        << QStringLiteral("公式第 2 行的序数 3 重复：一注的 6 个红球必须不同，无法计算。") << QStringList {};
    QTest::newRow("a stored value that is no number")
        << 8 << QStringList { QStringLiteral("1 1 2 3 4 5 6"), QStringLiteral("2 1 x 3 4 5 6") } << kEight
        << QList<int> {} << Problem::Unreadable << QStringLiteral("公式第 2 行第 2 列“x”不是数字，无法计算。")
        << QStringList {};
    QTest::newRow("too few comes before a bad row")
        << 8 << QStringList { QStringLiteral("1 1 2 3 4 5 99") } << QList<int> { 1 } << QList<int> {}
        << Problem::TooFewReds << QStringLiteral("请继续选择: 7 个红球") << QStringList {};
}

void TestPlay::expansion()
{
    QFETCH(int, v);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, favourites);
    QFETCH(QList<int>, blues);
    QFETCH(Problem, problem);
    QFETCH(QString, message);
    QFETCH(QStringList, tickets);

    const Expansion result = expandFormula(formula(v, rows), favourites, blues);
    QCOMPARE(result.problem, problem);
    QCOMPARE(result.message, message);
    QCOMPARE(result.ok(), problem == Problem::None);
    QStringList got;
    for (const Ticket &t : result.tickets)
        got.append(ticketText(t));
    QCOMPARE(got, tickets);
    if (result.ok())
        QCOMPARE(qint64(result.tickets.size()), ticketCount(rows.size(), blues.size()));
}

void TestPlay::countAndPrice_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("blues");
    QTest::addColumn<QString>("totals");
    QTest::newRow("no blue, one row") << 1 << 0 << QStringLiteral("共计 1 注|金额 2 元");
    QTest::newRow("no blue, fourteen rows") << 14 << 0 << QStringLiteral("共计 14 注|金额 28 元");
    QTest::newRow("two blues") << 14 << 2 << QStringLiteral("共计 14 注 × 蓝球 2 个 = 28 注|金额 56 元");
    QTest::newRow("one blue") << 14 << 1 << QStringLiteral("共计 14 注 × 蓝球 1 个 = 14 注|金额 28 元");
    QTest::newRow("no formula") << 0 << 0 << QStringLiteral("共计 0 注|金额 0 元");
    QTest::newRow("10,000 rows and all blues")
        << 10000 << 16 << QStringLiteral("共计 10,000 注 × 蓝球 16 个 = 160,000 注|金额 320,000 元");
    QTest::newRow("thousands without blues") << 15504 << 0 << QStringLiteral("共计 15,504 注|金额 31,008 元");
}

void TestPlay::countAndPrice()
{
    QFETCH(int, rows);
    QFETCH(int, blues);
    QFETCH(QString, totals);
    QCOMPARE(totalsText(rows, blues), totals);
    QCOMPARE(ticketPrice(ticketCount(rows, blues)), 2 * qint64(rows) * std::max(1, blues));
}

void TestPlay::storedTextsAreReadOnce()
{
    const Formula f = formulaFromTexts(QStringLiteral("t"), 8, QStringLiteral(" 6 "), QStringLiteral("五"),
        { { QStringLiteral("1"), QStringLiteral(" 1"), QStringLiteral("2 "), QStringLiteral("3"), QStringLiteral("4"),
              QStringLiteral("5"), QStringLiteral("6") },
            { QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                QStringLiteral("7"), QString() } });
    QCOMPARE(f.m, 6);
    QCOMPARE(f.t, 0); // no number
    QCOMPARE(f.rows.size(), 2);
    QCOMPARE(f.rows.at(0).positions, (WheelRow { 1, 2, 3, 4, 5, 6 }));
    QCOMPARE(f.unreadable.row, 2);
    QCOMPARE(f.unreadable.column, 6);
    QCOMPARE(f.unreadable.text, QString());
    QCOMPARE(f.positions().size(), 2);
    // Before the expansion the rows are their ordinals alone.
    const QList<Ticket> blank = unexpandedTickets(f);
    QCOMPARE(blank.size(), 2);
    QCOMPARE(ticketCells(blank.at(1), false), (QStringList { QStringLiteral("2"), {}, {}, {}, {}, {}, {} }));
}

// The ordinal only numbers its row: one that is no number stops nothing and
// its row is numbered by its place.
void TestPlay::ordinalThatIsNoNumberStopsNothing()
{
    const Formula f = formulaFromTexts(QStringLiteral("t"), 6, QStringLiteral("6"), QStringLiteral("6"),
        { { QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
              QStringLiteral("5"), QStringLiteral("6") },
            { QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                QStringLiteral("5"), QStringLiteral("6") } });
    QVERIFY(f.unreadable.isNone());
    QCOMPARE(f.rows.at(1).zhu, 2);
    const Expansion e = expandFormula(f, { 3, 8, 13, 20, 27, 33 });
    QVERIFY2(e.ok(), qPrintable(e.message));
    QCOMPARE(e.tickets.size(), 2);
    QCOMPARE(e.tickets.at(1).zhu, 2);

    // Its place already taken by a later row's ordinal: the next number no row holds.
    const QStringList positions { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6") };
    const Formula taken = formulaFromTexts(QStringLiteral("t"), 6, QStringLiteral("6"), QStringLiteral("6"),
        { QStringList { QStringLiteral("1") } + positions, QStringList { QStringLiteral("x") } + positions,
            QStringList { QStringLiteral("2") } + positions, QStringList { QStringLiteral("y") } + positions });
    QList<int> zhus;
    for (const FormulaRow &row : taken.rows)
        zhus.append(row.zhu);
    QCOMPARE(zhus, (QList<int> { 1, 3, 2, 4 }));
}

void TestPlay::tableCarriesTheBlueOnlyWhenPicked()
{
    const Formula f = formula(8, kTwoRows);
    const QByteArray plain = ticketFileBytes(expandFormula(f, kEight).tickets);
    QCOMPARE(plain,
        QByteArray("\xEF\xBB\xBF")
            + QStringLiteral("注数 红球1 红球2 红球3 红球4 红球5 红球6 \r\n"
                             " 1  2   5   9   11  17  20 \r\n"
                             " 2  9   11  17  20  26  31 \r\n")
                  .toUtf8());
    const QByteArray blue = ticketFileBytes(expandFormula(f, kEight, { 7 }).tickets);
    QCOMPARE(blue,
        QByteArray("\xEF\xBB\xBF")
            + QStringLiteral("注数 红球1 红球2 红球3 红球4 红球5 红球6 蓝球 \r\n"
                             " 1  2   5   9   11  17  20  7 \r\n"
                             " 2  9   11  17  20  26  31  7 \r\n")
                  .toUtf8());
    // Before the expansion: the ordinals and blank fields of W + 1 spaces.
    QCOMPARE(ticketFileBytes(unexpandedTickets(f)),
        QByteArray("\xEF\xBB\xBF")
            + (QStringLiteral("注数 红球1 红球2 红球3 红球4 红球5 红球6 \r\n 1 ") + QString(24, u' ')
                + QStringLiteral("\r\n 2 ") + QString(24, u' ') + QStringLiteral("\r\n"))
                  .toUtf8());
    QCOMPARE(ticketFileBytes({}),
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("注数 红球1 红球2 红球3 红球4 红球5 红球6 \r\n").toUtf8());
}

void TestPlay::fileIsTheTableOfTheCells()
{
    // 120 rows (ordinals of three digits) with and without blues, and before expansion.
    QStringList rows;
    for (int i = 1; i <= 120; ++i)
        rows.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7").arg(i).arg(i % 3 + 1).arg(4).arg(5).arg(6).arg(7).arg(8));
    const Formula f = formula(8, rows);
    for (const QList<Ticket> &tickets :
        { expandFormula(f, kEight).tickets, expandFormula(f, kEight, { 1, 12 }).tickets, unexpandedTickets(f) }) {
        const bool withBlue = ticketsCarryBlue(tickets);
        QList<QStringList> cells { ticketTableHeader(withBlue) };
        for (const Ticket &t : tickets)
            cells.append(ticketCells(t, withBlue));
        QString text;
        for (const QString &line : fixedWidthLines(cells))
            text += line + QStringLiteral("\r\n");
        QCOMPARE(ticketFileBytes(tickets), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    }
}

void TestPlay::exportedTicketsReadBack()
{
    const QList<Ticket> tickets = expandFormula(formula(8, kTwoRows), kEight, { 3, 16 }).tickets;
    const TicketFileParse back = parseTicketFile(QString::fromUtf8(ticketFileBytes(tickets)));
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.tickets.size(), tickets.size());
    for (qsizetype i = 0; i < tickets.size(); ++i)
        QCOMPARE(ticketText(back.tickets.at(i)), ticketText(tickets.at(i)));
}

void TestPlay::ticketFileLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("first"); // the first ticket read when there is no error

    const QString header = QStringLiteral("注数 红球1 红球2 红球3 红球4 红球5 红球6 蓝球\r\n");
    QTest::newRow("plain") << header + QStringLiteral(" 1 01 05 12 19 25 33 07\r\n") << QString()
                           << QStringLiteral("1: 1 5 12 19 25 33 + 7");
    QTest::newRow("no-break and full-width spaces")
        << header + QStringLiteral("1\u00A001\u00A005\u300012\u202F19\t25 33 07") << QString()
        << QStringLiteral("1: 1 5 12 19 25 33 + 7");
    QTest::newRow("a red above 33") << QStringLiteral("注数 红球1 红球2 红球3 红球4 红球5 红球6\n 1 2 3 4 5 6 34\n")
                                    << QStringLiteral("第 2 行：红球 34 超出 1 到 33") << QString();
    QTest::newRow("no header") << QStringLiteral("1 2 3 4 5 6")
                               << QStringLiteral("第 1 行：导出的注单应以“注数”表头开始") << QString();
    QTest::newRow("too few numbers") << QStringLiteral("注数 红球1\n 1 2 3 4 5\n")
                                     << QStringLiteral("第 2 行：应有 7 个数，实有 5 个") << QString();
    QTest::newRow("one red six times") << header + QStringLiteral(" 1 01 01 01 01 01 01 07\r\n")
                                       << QStringLiteral("第 2 行：红球 1 重复") << QString();
    QTest::newRow("a signed red") << header + QStringLiteral(" 1 01 05 12 19 25 -33 07\r\n")
                                  << QStringLiteral("第 2 行：“-33” 带有正负号：号码只写数字") << QString();
    QTest::newRow("a plus before the blue") << header + QStringLiteral(" 1 01 05 12 19 25 33 +07\r\n")
                                            << QStringLiteral("第 2 行：“+07” 带有正负号：号码只写数字") << QString();
    QTest::newRow("a word") << header + QStringLiteral(" 1 01 05 12 19 25 33 七\r\n")
                            << QStringLiteral("第 2 行：“七” 不是数字") << QString();
}

void TestPlay::ticketFileLines()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, first);
    const TicketFileParse parse = parseTicketFile(text);
    QCOMPARE(parse.error, error);
    if (error.isEmpty())
        QCOMPARE(ticketText(parse.tickets.value(0)), first);
    else
        QVERIFY(parse.tickets.isEmpty() || !parse.ok());
}

QTEST_GUILESS_MAIN(TestPlay)
#include "tst_core_play.moc"
