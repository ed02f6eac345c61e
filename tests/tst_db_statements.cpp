// The statement buffer, the two ways a value enters a statement, and the
// library's statement texts run in their sequences on a fresh database.

#include "TestSupport.h"
#include "core/errors.h"
#include "db/ADOHelper.h"
#include "db/FormulaLibrary.h"
#include "db/SlipTable.h"
#include "db/SqlText.h"

#include <QtTest>

namespace {

// The connection kind passed to every helper call in this file.
const QString accessKind = QStringLiteral("access");

// A row kept as text: zhu, then the six positions, all passed through SqlNumber when a statement
// is built.
struct Row
{
    QString zhu;
    QStringList reds;
};

// "zhu red1 ... red6"
Row makeRow(const QString &line)
{
    // The first blank-separated field becomes zhu and the rest become the reds: "2 1 2 3 4 5 7"
    // gives zhu "2" and reds 1,2,3,4,5,7.
    QStringList parts = line.split(u' ');
    const QString zhu = parts.takeFirst();
    return Row { zhu, parts };
}

// Statement 9: a formula row.
QString insertRow(SqlText &sql, const QString &titleId, const Row &row)
{
    // The buffer is reused across calls; without Clear the previous statement's lines would come
    // first.
    sql.Clear();
    sql.Add(QStringLiteral(" insert into tb_MathContent "));
    sql.Add(QStringLiteral(" ( TitleID, zhu, red1, red2, red3, red4, red5, red6 ) values "));
    // Every value goes through SqlNumber, which throws SqlValueError on a bad value before any
    // text is returned.
    QString values = QStringLiteral(" (") + SqlNumber(titleId) + u',' + SqlNumber(row.zhu);
    for (const QString &red : row.reds)
        values += u',' + SqlNumber(red);
    sql.Add(values + u')');
    return sql.Text();
}

// Statement 11: a ticket.
QString insertTicket(SqlText &sql, const QString &zhu, const QStringList &reds)
{
    sql.Clear();
    sql.Add(QStringLiteral(" insert into tb_TempResult "));
    sql.Add(QStringLiteral(" (zhu,red1, red2, red3, red4, red5, red6, blue) values "));
    // zhu is a number and the reds are quoted text. blue is the quoted empty string, so it is
    // stored as empty text, not null.
    sql.Add(QStringLiteral(" (") + SqlNumber(zhu) + u',' + QuotedStr(reds.at(0)) + u',' + QuotedStr(reds.at(1)) + u','
        + QuotedStr(reds.at(2)) + u',');
    sql.Add(QuotedStr(reds.at(3)) + u',' + QuotedStr(reds.at(4)) + u',' + QuotedStr(reds.at(5)) + u','
        + QuotedStr(QString()) + QStringLiteral(" )"));
    return sql.Text();
}

QString listTitles(SqlText &sql)
{
    sql.Clear();
    sql.Add(QStringLiteral(" select * "));
    sql.Add(QStringLiteral(" from tb_MathTitle "));
    // Newest first, assuming a larger id means a later insert.
    sql.Add(QStringLiteral(" order by id desc "));
    return sql.Text();
}

QString listRows(SqlText &sql, const QString &id)
{
    sql.Clear();
    sql.Add(QStringLiteral(" select * "));
    sql.Add(QStringLiteral(" from tb_MathContent "));
    // No blank follows "=", so the text reads "TitleID =1"; rowsComeBackOrderedByZhu checks
    // exactly that.
    sql.Add(QStringLiteral(" where TitleID =") + SqlNumber(id));
    sql.Add(QStringLiteral(" order by zhu asc "));
    return sql.Text();
}

// Adds a formula the way the editor stores one: 7, 8, 9 for each row.
int addFormula(SqlText &sql, const QString &title, const QList<Row> &rows)
{
    // v, m and t are fixed at 8, 6 and 5, and zhu is the number of rows; returns -1 if the header
    // insert does not succeed.
    if (!ExecInsert(insertTitle(sql, title, QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"),
                        QString::number(rows.size())),
            accessKind))
        return -1;
    // The new id is taken as the largest id after the insert. The spelling tb_Mathtitle is kept
    // because the expected statement texts match it exactly.
    const int id = GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), accessKind);
    // Row results are not checked here; the tests read the rows back instead.
    for (const Row &row : rows)
        ExecInsert(insertRow(sql, QString::number(id), row), accessKind);
    return id;
}

QStringList titlesNewestFirst()
{
    SqlText sql;
    Query query;
    GetQuery(query, listTitles(sql), accessKind);
    QStringList titles;
    // Each entry is "title#id", so order and ids are compared in one list.
    for (query.first(); !query.eof(); query.next())
        titles << query.fieldAsString(QStringLiteral("title")) + u'#' + query.fieldAsString(QStringLiteral("id"));
    return titles;
}

} // namespace

class TestStatements final : public QObject
{
    Q_OBJECT

private slots:
    void textEndsEveryLineWithCrLf_data();
    void textEndsEveryLineWithCrLf();
    void quotedStr_data();
    void quotedStr();
    void sqlNumber_data();
    void sqlNumber();
    void addShowAndDeleteFormulas();
    void rowsComeBackOrderedByZhu();
    void printTickets_data();
    void printTickets();
    void badNumberRunsNothing();
    void libraryTexts_data();
    void libraryTexts();
    void libraryStoresReadsAndDeletes();
    void libraryStoreIsWholeOrNothing();
    void libraryDeleteIsOneTransaction_data();
    void libraryDeleteIsOneTransaction();
    void libraryRefusesBadNumbersBeforeRunning();
    void smallestFormulaOfACell();
};

void TestStatements::textEndsEveryLineWithCrLf_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    // Each line is followed by CRLF; no lines give an empty text, and an empty line gives a bare
    // CRLF.
    QTest::newRow("no lines") << QStringList() << "";
    QTest::newRow("one line") << QStringList { QStringLiteral(" delete from tb_MathTitle ") }
                              << " delete from tb_MathTitle \r\n";
    QTest::newRow("three lines") << QStringList { QStringLiteral(" select * "), QStringLiteral(" from tb_MathTitle "),
        QStringLiteral(" order by id desc ") }
                                 << " select * \r\n from tb_MathTitle \r\n order by id desc \r\n";
    QTest::newRow("empty line kept") << QStringList { QString(), QStringLiteral("x") } << "\r\nx\r\n";
}

void TestStatements::textEndsEveryLineWithCrLf()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    SqlText sql;
    // A leftover line followed by Clear shows that Clear empties both Count and Text.
    sql.Add(QStringLiteral("left over"));
    sql.Clear();
    for (const QString &line : lines)
        sql.Add(line);
    QCOMPARE(sql.Count(), lines.size());
    QCOMPARE(sql.Text(), text);
    QCOMPARE(sql.lines(), lines);
}

void TestStatements::quotedStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");

    // The text is wrapped in single quotes and each inner single quote is doubled. A lone "'"
    // becomes "''''": the outer pair plus the doubled quote.
    QTest::newRow("plain") << "中6保5"
                           << "'中6保5'";
    QTest::newRow("empty") << ""
                           << "''";
    QTest::newRow("inner quote") << "It's"
                                 << "'It''s'";
    QTest::newRow("only a quote") << "'"
                                  << "''''";
    QTest::newRow("quote at both ends") << "'x'"
                                        << "'''x'''";
    QTest::newRow("double quote untouched") << "a\"b"
                                            << "'a\"b'";
    // The inner quote is doubled, so the whole text stays inside one literal.
    QTest::newRow("statement end inside") << "x'); delete from tb_MathTitle; --"
                                          << "'x''); delete from tb_MathTitle; --'";
}

void TestStatements::quotedStr()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QCOMPARE(QuotedStr(text), literal);
}

void TestStatements::sqlNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    // Accepted: an optional leading minus and then ASCII digits only. The text comes back
    // unchanged, leading zeros and 20 digits included.
    QTest::newRow("digits") << "42" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("leading zeros kept") << "007" << true;
    QTest::newRow("minus sign") << "-3" << true;
    QTest::newRow("many digits") << "12345678901234567890" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("minus alone") << "-" << false;
    QTest::newRow("plus sign") << "+3" << false;
    QTest::newRow("leading blank") << " 3" << false;
    QTest::newRow("trailing blank") << "3 " << false;
    QTest::newRow("decimal point") << "3.5" << false;
    QTest::newRow("hex") << "0x1F" << false;
    QTest::newRow("exponent") << "1e3" << false;
    // Digits of other scripts are refused, so only ASCII 0-9 count as digits.
    QTest::newRow("full-width digits") << "３" << false;
    QTest::newRow("Arabic-Indic digits") << "٣" << false;
    QTest::newRow("injection") << "1 or 1=1" << false;
    QTest::newRow("statement end") << "1; delete from tb_MathTitle" << false;
    QTest::newRow("CR LF") << "1\r\n" << false;
}

void TestStatements::sqlNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    if (accepted) {
        QCOMPARE(SqlNumber(text), text);
        return;
    }
    try {
        SqlNumber(text);
        QFAIL("accepted");
    } catch (const SqlValueError &e) {
        // The message quotes the refused text in curly quotes, and className names SqlValueError.
        QVERIFY2(e.message().contains(QStringLiteral("“") + text + QStringLiteral("”")), qPrintable(e.message()));
        QCOMPARE(e.className(), QStringLiteral("SqlValueError"));
    }
}

void TestStatements::addShowAndDeleteFormulas()
{
    // A fresh database for this test; DbWatch records every statement text and message.
    TempAppDir app;
    DbWatch watch;
    SqlText sql;

    const QList<Row> rows { makeRow(QStringLiteral("1 1 2 3 4 5 6")), makeRow(QStringLiteral("2 3 4 5 6 7 8")) };
    const int first = addFormula(sql, QStringLiteral("It's 8 中6保5"), rows);
    // An empty table gives the first formula id 1.
    QCOMPARE(first, 1);
    const int second = addFormula(sql, QStringLiteral("second"), rows);
    QCOMPARE(second, 2);
    QCOMPARE(titlesNewestFirst(), (QStringList { QStringLiteral("second#2"), QStringLiteral("It's 8 中6保5#1") }));

    // The texts reached the database exactly as built.
    QCOMPARE(watch.statements.at(0),
        QStringLiteral(" insert into tb_MathTitle\r\n( title, xuan, zhong, bao, zhu ) "
                       "values \r\n ('It''s 8 中6保5',8\r\n,6,5,2 ) \r\n"));
    // The max-id statement is not built with SqlText, so it carries no CRLF.
    QCOMPARE(watch.statements.at(1), QStringLiteral("select max(id) as MaxNum  from tb_Mathtitle"));
    QCOMPARE(watch.statements.at(2),
        QStringLiteral(" insert into tb_MathContent \r\n ( TitleID, zhu, red1, red2, "
                       "red3, red4, red5, red6 ) values \r\n (1,1,1,2,3,4,5,6)\r\n"));

    // Modify: 3 and 4 with the old id, then add again; it gets a new id and goes to the top.
    sql.Clear();
    // Deletes the old header and then its rows. Re-adding gives id 3, because 2 is still the
    // largest id.
    sql.Add(QStringLiteral(" delete from tb_MathTitle "));
    sql.Add(QStringLiteral(" where id = ") + SqlNumber(QString::number(first)));
    QVERIFY(ExecDelete(sql.Text(), accessKind));
    sql.Clear();
    sql.Add(QStringLiteral(" delete from tb_MathContent "));
    sql.Add(QStringLiteral(" where TitleID = ") + SqlNumber(QString::number(first)));
    QVERIFY(ExecDelete(sql.Text(), accessKind));
    QCOMPARE(addFormula(sql, QStringLiteral("modified"), rows.mid(0, 1)), 3);
    QCOMPARE(titlesNewestFirst(), (QStringList { QStringLiteral("modified#3"), QStringLiteral("second#2") }));

    // Deleting the rows of a formula that has none changes nothing and shows nothing.
    sql.Clear();
    sql.Add(QStringLiteral(" delete from tb_MathContent "));
    sql.Add(QStringLiteral(" where TitleID = 99"));
    // No row has TitleID 99, so ExecDelete returns false; the empty messages check at the end
    // shows it reported nothing.
    QVERIFY(!ExecDelete(sql.Text(), accessKind));

    // Delete all: 5, 6; the list is empty afterwards.
    sql.Clear();
    // Clears every header and then every row.
    sql.Add(QStringLiteral(" delete from tb_MathTitle "));
    QVERIFY(ExecDelete(sql.Text(), accessKind));
    sql.Clear();
    sql.Add(QStringLiteral(" delete from tb_MathContent "));
    QVERIFY(ExecDelete(sql.Text(), accessKind));
    QCOMPARE(titlesNewestFirst(), QStringList());
    // GetMaxID on an empty table returns 0.
    QCOMPARE(GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), accessKind), 0);
    QCOMPARE(watch.messages, QStringList());
}

void TestStatements::rowsComeBackOrderedByZhu()
{
    TempAppDir app;
    DbWatch watch;
    SqlText sql;
    // The rows are inserted with zhu 3, 1, 2, so the read must sort them.
    const QList<Row> rows { makeRow(QStringLiteral("3 1 2 3 4 5 9")), makeRow(QStringLiteral("1 1 2 3 4 5 6")),
        makeRow(QStringLiteral("2 1 2 3 4 5 7")) };
    const int id = addFormula(sql, QStringLiteral("shuffled"), rows);
    Query query;
    GetQuery(query, listRows(sql, QString::number(id)), accessKind);
    QCOMPARE(query.recordCount(), 3);
    QStringList read;
    for (query.first(); !query.eof(); query.next()) {
        QString line = query.fieldAsString(QStringLiteral("zhu"));
        for (int i = 1; i <= 6; ++i)
            line += u' ' + query.fieldAsString(QStringLiteral("red") + QString::number(i));
        read << line;
    }
    QCOMPARE(read,
        (QStringList {
            QStringLiteral("1 1 2 3 4 5 6"), QStringLiteral("2 1 2 3 4 5 7"), QStringLiteral("3 1 2 3 4 5 9") }));
    QCOMPARE(watch.statements.last(),
        QStringLiteral(" select * \r\n from tb_MathContent \r\n where TitleID =1\r\n"
                       " order by zhu asc \r\n"));
}

void TestStatements::printTickets_data()
{
    QTest::addColumn<int>("tickets");
    QTest::newRow("empty result grid") << 0;
    QTest::newRow("one ticket") << 1;
    QTest::newRow("many tickets") << 25;
}

void TestStatements::printTickets()
{
    QFETCH(int, tickets);
    TempAppDir app;
    // A stale row is added before watching starts; the delete must remove it for recordCount to
    // equal tickets.
    QVERIFY(app.exec(QStringLiteral("insert into tb_TempResult (zhu, red1) values (9, 'old print')")));
    DbWatch watch;
    SqlText sql;
    // 10, 11 for each ticket, 12.
    sql.Clear();
    sql.Add(QStringLiteral(" delete from tb_TempResult "));
    QVERIFY(ExecDelete(sql.Text(), accessKind));
    for (int i = 1; i <= tickets; ++i) {
        QStringList reds;
        // Positions are (i + r*5) % 33 + 1, two digits with a leading zero; ticket 1 gives 02 07
        // 12 17 22 27.
        for (int r = 0; r < 6; ++r)
            reds << QStringLiteral("%1").arg((i + r * 5) % 33 + 1, 2, 10, QLatin1Char('0'));
        QVERIFY(ExecInsert(insertTicket(sql, QString::number(i), reds), accessKind));
    }
    sql.Clear();
    sql.Add(QStringLiteral(" select * "));
    sql.Add(QStringLiteral(" from tb_TempResult "));
    sql.Add(QStringLiteral(" order by id asc "));
    Query query;
    GetQuery(query, sql.Text(), accessKind);
    QCOMPARE(query.recordCount(), tickets);
    int expected = 1;
    // expected follows both zhu and the id order, starting at 1.
    for (query.first(); !query.eof(); query.next(), ++expected) {
        QCOMPARE(query.fieldAsInteger(QStringLiteral("zhu")), expected);
        // red1 is the r = 0 position, expected % 33 + 1.
        QCOMPARE(query.fieldAsString(QStringLiteral("red1")),
            QStringLiteral("%1").arg(expected % 33 + 1, 2, 10, QLatin1Char('0')));
        QCOMPARE(query.fieldAsString(QStringLiteral("blue")), QString());
        // The last field, blue, must be the empty text, not null.
        QVERIFY(!query.records().at(expected - 1).last().isNull()); // the empty text, not null
    }
    // One delete, one insert per ticket and one select: tickets + 2 statements.
    QCOMPARE(watch.statements.size(), tickets + 2);
    // Statement 1 is the first insert, right after the delete.
    if (tickets > 0)
        QCOMPARE(watch.statements.at(1),
            QStringLiteral(" insert into tb_TempResult \r\n (zhu,red1, red2, red3, red4, "
                           "red5, red6, blue) values \r\n (1,'02','07','12',\r\n"
                           "'17','22','27','' )\r\n"));
    QCOMPARE(watch.messages, QStringList());
}

void TestStatements::badNumberRunsNothing()
{
    TempAppDir app;
    DbWatch watch;
    SqlText sql;
    // The bad value makes SqlValueError come from building the text, so no statement is run and no
    // header is stored.
    QVERIFY_THROWS_EXCEPTION(SqlValueError,
        insertTitle(sql, QStringLiteral("t"), QStringLiteral("8"), QStringLiteral("6 or 1=1"), QStringLiteral("5"),
            QStringLiteral("7")));
    QVERIFY_THROWS_EXCEPTION(SqlValueError, listRows(sql, QStringLiteral("1 or 1=1")));
    QCOMPARE(watch.statements, QStringList());
    QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_MathTitle")), QStringLiteral("0"));
}

void TestStatements::libraryTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    SqlText sql;
    // Each library text is compared character for character with the local builders above.
    QTest::newRow("list") << FormulaLibrary::listStatement() << listTitles(sql);
    QTest::newRow("rows") << FormulaLibrary::rowsStatement(QStringLiteral("12")) << listRows(sql, QStringLiteral("12"));
    QTest::newRow("header") << FormulaLibrary::insertTitleStatement(QStringLiteral("It's 8 中6保5"),
        QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("2"))
                            << QStringLiteral(" insert into tb_MathTitle\r\n( title, xuan, zhong, bao, zhu ) "
                                              "values \r\n ('It''s 8 中6保5',8\r\n,6,5,2 ) \r\n");
    // "08" passes SqlNumber unchanged, so the typed leading zero stays in the text, and the empty
    // title becomes ''.
    QTest::newRow("header as typed") << FormulaLibrary::insertTitleStatement(
        QString(), QStringLiteral("08"), QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("2"))
                                     << insertTitle(sql, QString(), QStringLiteral("08"), QStringLiteral("6"),
                                            QStringLiteral("5"), QStringLiteral("2"));
    // The seven texts, zhu first, are passed already split.
    QTest::newRow("row") << FormulaLibrary::insertRowStatement(
        QStringLiteral("1"), QStringLiteral("1 1 2 3 4 5 6").split(u' '))
                         << insertRow(sql, QStringLiteral("1"), makeRow(QStringLiteral("1 1 2 3 4 5 6")));
    // The one writer of a formula: the same texts for the editor, the shipped formulas and makedb.
    const Formula formula
        = formulaOfRows(QStringLiteral("It's 8 中6保5"), 8, 6, 5, { { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3, 4, 5, 7 } });
    QTest::newRow("formula header") << FormulaLibrary::headerStatement(formula)
                                    << QStringLiteral(" insert into tb_MathTitle\r\n( title, xuan, zhong, bao, zhu ) "
                                                      "values \r\n ('It''s 8 中6保5',8\r\n,6,5,2 ) \r\n");
    // Rows are numbered from 1 in their given order, so index 1 is the zhu 2 row, written under
    // TitleID 4.
    QTest::newRow("formula row") << FormulaLibrary::rowStatements(formula, 4).value(1)
                                 << insertRow(sql, QStringLiteral("4"), makeRow(QStringLiteral("2 1 2 3 4 5 7")));
    QTest::newRow("delete one header") << FormulaLibrary::deleteTitleStatement(QStringLiteral("7"))
                                       << QStringLiteral(" delete from tb_MathTitle \r\n where id = 7\r\n");
    // With an id the deletes are limited by a where clause; without one they clear the whole
    // table.
    QTest::newRow("delete one formula's rows") << FormulaLibrary::deleteRowsStatement(
        QStringLiteral("7")) << QStringLiteral(" delete from tb_MathContent \r\n where TitleID = 7\r\n");
    QTest::newRow("delete every header") << FormulaLibrary::deleteTitleStatement()
                                         << QStringLiteral(" delete from tb_MathTitle \r\n");
    QTest::newRow("delete every row") << FormulaLibrary::deleteRowsStatement()
                                      << QStringLiteral(" delete from tb_MathContent \r\n");
    // The cell is filtered by xuan, zhong and bao; the fewest rows come first, and among equals
    // the highest id comes first.
    QTest::newRow("smallest of a cell") << FormulaLibrary::smallestStatement(14, 5, 4)
                                        << QStringLiteral(
                                               " select title, zhu from tb_MathTitle \r\n where xuan = 14 "
                                               "and zhong = 5 and bao = 4\r\n order by zhu asc, id desc \r\n");
    QTest::newRow("slip: empty") << SlipTable::clearStatement() << QStringLiteral(" delete from tb_TempResult \r\n");
    QTest::newRow("slip: ticket") << SlipTable::insertStatement(QStringLiteral("3"), QStringLiteral("01"),
        QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
        QString()) << insertTicket(sql, QStringLiteral("3"), QStringLiteral("01 02 03 04 05 06").split(u' '));
    // A given blue is written as quoted text like the reds.
    QTest::newRow("slip: ticket with blue")
        << SlipTable::insertStatement(QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("02"),
               QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
               QStringLiteral("16"))
        << QStringLiteral(" insert into tb_TempResult \r\n (zhu,red1, red2, red3, red4, red5, red6, blue) values \r\n "
                          "(3,'01','02','03',\r\n'04','05','06','16' )\r\n");
    QTest::newRow("slip: read") << SlipTable::selectStatement()
                                << QStringLiteral(" select * \r\n from tb_TempResult \r\n order by id asc \r\n");
}

void TestStatements::libraryTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

namespace {

// A formula of 选8 中6保5 from rows of seven numbers (zhu, then six positions).
Formula typedFormula(const QString &title, const QStringList &rows)
{
    // Each row is split on blanks; v is 8, and m and t are passed as the texts "6" and "5".
    QList<QStringList> texts;
    for (const QString &row : rows)
        texts.append(row.split(u' '));
    return formulaFromTexts(title, 8, QStringLiteral("6"), QStringLiteral("5"), texts);
}

QStringList storedTitles()
{
    QStringList titles;
    // "title#id#" followed by v, m, t and zhu run together: "second#2#8651" is v 8, m 6, t 5, with
    // one row.
    for (const FormulaHeader &h : FormulaLibrary::readTitles())
        titles << QStringLiteral("%1#%2#%3%4%5%6").arg(h.title).arg(h.id).arg(h.v).arg(h.m).arg(h.t).arg(h.zhu);
    return titles;
}

// The rows of a stored formula, seven numbers each, as text.
QList<QStringList> storedRows(int id)
{
    // Only the id and v are set; these are what this read relies on here.
    FormulaHeader header;
    header.id = id;
    header.v = 8;
    QList<QStringList> rows;
    for (const FormulaRow &row : FormulaLibrary::readFormula(header).rows) {
        QStringList texts { QString::number(row.zhu) };
        for (const int p : row.positions)
            texts.append(QString::number(p));
        rows.append(texts);
    }
    return rows;
}

} // namespace

void TestStatements::libraryStoresReadsAndDeletes()
{
    TempAppDir app;
    DbWatch watch;
    // Given out of zhu order, so the read-back below must sort them.
    const QStringList rows { QStringLiteral("2 1 2 3 4 5 7"), QStringLiteral("1 1 2 3 4 5 6") };
    int id = 0;
    QVERIFY(FormulaLibrary::store(typedFormula(QStringLiteral("first"), rows), id));
    QCOMPARE(id, 1);
    QVERIFY(FormulaLibrary::store(typedFormula(QStringLiteral("second"), rows.mid(0, 1)), id));
    QCOMPARE(id, 2);
    QCOMPARE(storedTitles(), (QStringList { QStringLiteral("second#2#8651"), QStringLiteral("first#1#8652") }));
    QCOMPARE(storedRows(1),
        (QList<QStringList> {
            QStringLiteral("1 1 2 3 4 5 6").split(u' '), QStringLiteral("2 1 2 3 4 5 7").split(u' ') }));
    // The texts of an add, in the order they reached the database.
    SqlText sql;
    // store sends the header insert, then the max-id lookup, then the rows in the order given (zhu
    // 2 before zhu 1).
    QCOMPARE(watch.statements.mid(0, 4),
        (QStringList { insertTitle(sql, QStringLiteral("first"), QStringLiteral("8"), QStringLiteral("6"),
                           QStringLiteral("5"), QStringLiteral("2")),
            QStringLiteral("select max(id) as MaxNum  from tb_Mathtitle"),
            insertRow(sql, QStringLiteral("1"), makeRow(rows.at(0))),
            insertRow(sql, QStringLiteral("1"), makeRow(rows.at(1))) }));

    // In place of the first: its deletes come first, the new formula goes to the top.
    watch.clear();
    // The third argument names the formula to replace: its two deletes are sent first, and the new
    // formula gets id 3.
    QVERIFY(FormulaLibrary::store(typedFormula(QStringLiteral("first again"), rows), id, 1));
    QCOMPARE(id, 3);
    QCOMPARE(watch.statements.mid(0, 2),
        (QStringList { FormulaLibrary::deleteTitleStatement(QStringLiteral("1")),
            FormulaLibrary::deleteRowsStatement(QStringLiteral("1")) }));
    QCOMPARE(storedTitles(), (QStringList { QStringLiteral("first again#3#8652"), QStringLiteral("second#2#8651") }));
    // Nothing of the replaced formula's rows is left under id 1.
    QCOMPARE(storedRows(1), QList<QStringList> {});

    watch.clear();
    // Removing one formula sends the header delete and then the rows delete.
    QVERIFY(FormulaLibrary::remove(2));
    QCOMPARE(watch.statements,
        (QStringList { FormulaLibrary::deleteTitleStatement(QStringLiteral("2")),
            FormulaLibrary::deleteRowsStatement(QStringLiteral("2")) }));
    QCOMPARE(storedTitles(), QStringList { QStringLiteral("first again#3#8652") });
    // remove() returns true for an absent id, unlike ExecDelete, which returned false above when
    // nothing matched.
    QVERIFY(FormulaLibrary::remove(99)); // nothing to delete is no failure
    QVERIFY(FormulaLibrary::removeAll());
    QCOMPARE(storedTitles(), QStringList());
    QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_MathContent")), QStringLiteral("0"));
    QCOMPARE(watch.messages, QStringList());
}

void TestStatements::libraryStoreIsWholeOrNothing()
{
    TempAppDir app;
    int id = 0;
    QVERIFY(FormulaLibrary::store(typedFormula(QStringLiteral("kept"), { QStringLiteral("1 1 2 3 4 5 6") }), id));
    // Any row with zhu 2 is refused, so a two-row formula stops at its second row after its header
    // and first row were written.
    QVERIFY(app.exec(QStringLiteral("create trigger refuse_row before insert on tb_MathContent when new.zhu = 2 "
                                    "begin select raise(abort, 'refused'); end")));
    DbWatch watch;
    const Formula two
        = typedFormula(QStringLiteral("two"), { QStringLiteral("1 1 2 3 4 5 6"), QStringLiteral("2 1 2 3 4 5 7") });
    int newId = -7;
    // Both a plain store and a replace of id 1 fail. Since "kept" survives with its one row, the
    // replace's deletes did not stand either.
    QVERIFY(!FormulaLibrary::store(two, newId));
    QVERIFY(!FormulaLibrary::store(two, newId, id));
    // The out-parameter is left unchanged when store fails.
    QCOMPARE(newId, -7);
    // One message for each failed store.
    QCOMPARE(watch.messages.size(), 2);
    QCOMPARE(storedTitles(), QStringList { QStringLiteral("kept#1#8651") });
    QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_MathContent")), QStringLiteral("1"));
    // A formula without rows is not stored at all.
    watch.clear();
    // A formula with no rows is refused before any statement is sent.
    QVERIFY(!FormulaLibrary::store(typedFormula(QStringLiteral("empty"), {}), newId));
    QCOMPARE(watch.statements, QStringList());
}

void TestStatements::libraryDeleteIsOneTransaction_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("delete one") << false;
    QTest::newRow("delete all") << true;
}

void TestStatements::libraryDeleteIsOneTransaction()
{
    QFETCH(bool, all);
    TempAppDir app;
    int id = 0;
    QVERIFY(FormulaLibrary::store(typedFormula(QStringLiteral("kept"), { QStringLiteral("1 1 2 3 4 5 6") }), id));
    // The second delete fails: the first must not stand alone.
    QVERIFY(app.exec(QStringLiteral(
        "create trigger refuse_delete before delete on tb_MathContent begin select raise(abort, 'refused'); end")));
    DbWatch watch;
    QVERIFY(!(all ? FormulaLibrary::removeAll() : FormulaLibrary::remove(id)));
    QCOMPARE(watch.messages.size(), 1);
    // The header is still there after the refused delete.
    QCOMPARE(storedTitles(), QStringList { QStringLiteral("kept#1#8651") });
    QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_MathContent")), QStringLiteral("1"));
}

void TestStatements::libraryRefusesBadNumbersBeforeRunning()
{
    TempAppDir app;
    DbWatch watch;
    int id = 0;
    // A value read as no number is never written (as 0 or otherwise).
    const Formula bad
        = typedFormula(QStringLiteral("t"), { QStringLiteral("1 1 2 3 4 5 6"), QStringLiteral("2 1 2 x 4 5 6") });
    // The second row's "x" makes store and insertFormula throw SqlValueError before anything is
    // sent, not even the header or the valid first row.
    QVERIFY_THROWS_EXCEPTION(SqlValueError, FormulaLibrary::store(bad, id));
    QVERIFY_THROWS_EXCEPTION(SqlValueError, FormulaLibrary::insertFormula(bad));
    QCOMPARE(watch.statements, QStringList());
    QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_MathTitle")), QStringLiteral("0"));
}

void TestStatements::smallestFormulaOfACell()
{
    TempAppDir app;
    int id = 0;
    // An empty library has no formula for the cell, so the optional is empty.
    QVERIFY(!FormulaLibrary::smallestFormula(8, 6, 5)); // an empty library has none
    const QStringList three { QStringLiteral("1 1 2 3 4 5 6"), QStringLiteral("2 1 2 3 4 5 7"),
        QStringLiteral("3 1 2 3 4 5 8") };
    QVERIFY(FormulaLibrary::store(typedFormula(QStringLiteral("three"), three), id));
    // Two formulas of two rows each; the later one gets the higher id, so the tie goes to "two,
    // newer".
    QVERIFY(FormulaLibrary::store(typedFormula(QStringLiteral("two, older"), three.mid(0, 2)), id));
    QVERIFY(FormulaLibrary::store(typedFormula(QStringLiteral("two, newer"), three.mid(0, 2)), id));
    const std::optional<FormulaHeader> smallest = FormulaLibrary::smallestFormula(8, 6, 5);
    QVERIFY(smallest);
    QCOMPARE(smallest->title, QStringLiteral("two, newer"));
    QCOMPARE(smallest->zhu, 2);
    // Same v and t but m 5: no stored formula is in that cell.
    QVERIFY(!FormulaLibrary::smallestFormula(8, 5, 5)); // another cell
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_db_statements.moc"
