// The database helpers on the Access file (a SQLite database here): the
// connection gate, queries, statements, GetMaxID and their failure messages.

#include "TestSupport.h"
#include "core/errors.h"
#include "db/ADOHelper.h"
#include "db/AppSettings.h"
#include "db/SqlText.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

namespace {

// The lower-case kind for the Access file; "Access" in capitals names a different section and
// fails, as the execSql rows show.
const QString accessKind = QStringLiteral("access");

// Returns false when the file cannot be opened for writing or fewer bytes were written than given.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Failure messages separate their three parts with a bare CR, never LF, so this split gives
// function name, error class and message.
QStringList messageLines(const QString &message)
{
    return message.split(u'\r');
}

// Captures what reaches the log channel.
QStringList *logged = nullptr;
// Installed as the Qt message handler in defaultReporterLogsWithoutSecrets; while logged is null,
// messages are dropped.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (logged)
        logged->append(text);
}

} // namespace

class TestHelpers final : public QObject
{
    Q_OBJECT

private slots:
    void gate_data();
    void gate();
    void serverKindGatedOnAccessFile();
    void execSql_data();
    void execSql();
    void failureMessageForm();
    void getQueryReadsWholeResult();
    void getQueryFailure_data();
    void getQueryFailure();
    void getMaxId_data();
    void getMaxId();
    void getMaxIdFailure_data();
    void getMaxIdFailure();
    void colonReachesDatabaseUntouched_data();
    void colonReachesDatabaseUntouched();
    void titleRoundTrip_data();
    void titleRoundTrip();
    void connectionsLastAsLongAsTheQuery();
    void fileWholeAgainWhenIdle();
    void noPasswordInMessages_data();
    void noPasswordInMessages();
    void defaultReporterLogsWithoutSecrets();
    void fieldReads_data();
    void fieldReads();
};

// Only the intact database opens the gate; each other row spoils the file in one way.
void TestHelpers::gate_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("open");

    QTest::newRow("database") << "database" << true;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("empty file") << "empty" << false;
    QTest::newRow("text file") << "text" << false;
    QTest::newRow("SQLite header, broken body") << "header" << false;
    QTest::newRow("folder in its place") << "folder" << false;
    QTest::newRow("page size not a power of two") << "pagesize" << false;
    QTest::newRow("unknown file format version") << "version" << false;
}

void TestHelpers::gate()
{
    QFETCH(QString, state);
    QFETCH(bool, open);
    TempAppDir app;
    QVERIFY(app.isValid());
    const QString file = app.databaseFile();
    // Offsets 16 and 18 are the header fields the row names say are spoilt; the rest of the file
    // stays a real database.
    if (state == QStringLiteral("pagesize") || state == QStringLiteral("version")) {
        // A real database with one header field spoilt.
        QFile patch(file);
        QVERIFY(patch.open(QIODevice::ReadWrite));
        QVERIFY(patch.seek(state == QStringLiteral("pagesize") ? 16 : 18));
        QVERIFY(
            patch.write(state == QStringLiteral("pagesize") ? QByteArray("\x03\xE8", 2) : QByteArray("\x03", 1)) > 0);
    } else if (state != QStringLiteral("database")) {
        // The other broken states start from no file, so each write below makes the file from
        // nothing, and "missing" simply leaves it gone.
        QVERIFY(QFile::remove(file));
    }
    if (state == QStringLiteral("empty"))
        QVERIFY(writeFile(file, QByteArray()));
    else if (state == QStringLiteral("text"))
        QVERIFY(writeFile(file, "this is no database\n"));
    else if (state == QStringLiteral("header"))
        QVERIFY(writeFile(file, QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0')));
    else if (state == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(file));
    // Taken before any helper runs, so the checks below can show a closed gate neither created nor
    // changed the file.
    const QFileInfo before(file);

    DbWatch watch;
    QCOMPARE(TestConnection(3, accessKind), open);

    Query query;
    GetQuery(query, QStringLiteral(" select * \r\n from tb_MathTitle \r\n"), accessKind);
    QCOMPARE(query.isActive(), open);
    QCOMPARE(ExecSql(QStringLiteral("insert into tb_MathTitle (title) values ('x')"), accessKind), open);
    // The table name's case differs from the schema's on purpose; after the insert the largest id
    // is 1, while a closed gate gives -1.
    QCOMPARE(GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), accessKind), open ? 1 : -1);

    // A failed gate is silent, runs nothing and never makes the file.
    QCOMPARE(watch.messages, QStringList());
    // An open gate records the three statements of GetQuery, ExecSql and GetMaxID; TestConnection
    // records none.
    QCOMPARE(watch.statements.size(), open ? 3 : 0);
    const QFileInfo after(file);
    QCOMPARE(after.exists(), before.exists());
    // Only a plain file has a size to compare; the folder and missing states are covered by the
    // existence check.
    if (!open && before.isFile())
        QCOMPARE(after.size(), before.size());
    if (!open) // a closed query read raises, for the caller's guard to show
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.recordCount());
}

void TestHelpers::serverKindGatedOnAccessFile()
{
    TempAppDir app;
    // Port 1 on the local host stands for a server that cannot be reached.
    app.writeConfig("[mssql]\nDataSource=127.0.0.1,1\nUserID=sa\n");
    DbWatch watch;

    // With the Access file there, the call reaches the (unreachable) server and fails loudly ...
    QCOMPARE(ExecSql(QStringLiteral("delete from t"), QStringLiteral("mssql")), false);
    QCOMPARE(watch.messages.size(), 1);
    QVERIFY(watch.messages.first().startsWith(QStringLiteral("函数名：ExecSql\r")));

    // ... without it nothing reaches the server and nothing is shown.
    watch.clear();
    // The Access file gates every kind, server kinds included, so removing it stops all three
    // helpers before they connect.
    QVERIFY(QFile::remove(app.databaseFile()));
    QCOMPARE(ExecSql(QStringLiteral("delete from t"), QStringLiteral("mssql")), false);
    Query query;
    // The capitalised kind meets the closed gate before its section would be looked up.
    GetQuery(query, QStringLiteral("select 1"), QStringLiteral("MSSQL"));
    QVERIFY(!query.isActive());
    QCOMPARE(GetMaxID(QStringLiteral("t"), QStringLiteral("id"), QStringLiteral("mssql")), -1);
    QCOMPARE(watch.messages, QStringList());
    QCOMPARE(watch.statements, QStringList());
}

void TestHelpers::execSql_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("failure"); // empty: nothing shown
    QTest::addColumn<int>("titlesAfter"); // the fixture holds 2 headers

    // The doubled quotes are turned into one quoted literal by the replace at the top of execSql.
    QTest::newRow("insert")
        << " insert into tb_MathTitle( title, xuan, zhong, bao, zhu ) values \r\n (''x'',8,6,5,7 ) \r\n"
        << "access" << true << "" << 3;
    QTest::newRow("delete one") << " delete from tb_MathTitle \r\n where id = 1\r\n"
                                << "access" << true << "" << 1;
    QTest::newRow("delete all") << " delete from tb_MathTitle \r\n"
                                << "access" << true << "" << 0;
    // false here means no row was affected, not a failure: nothing is shown and both headers
    // remain.
    QTest::newRow("delete matching nothing") << " delete from tb_MathTitle \r\n where id = 99\r\n"
                                             << "access" << false << "" << 2;
    QTest::newRow("delete from an empty table") << " delete from tb_TempResult \r\n"
                                                << "access" << false << "" << 2;
    // A select affects no row, so it too gives false without a message.
    QTest::newRow("select affects no row") << "select * from tb_MathTitle"
                                           << "access" << false << "" << 2;
    QTest::newRow("table names in any case") << "DELETE FROM TB_MATHTITLE WHERE ID = 2"
                                             << "access" << true << "" << 1;
    QTest::newRow("bad statement") << "delete from tb_Nothing"
                                   << "access" << false << "DatabaseError" << 2;
    QTest::newRow("empty number") << " insert into tb_MathContent values (1,,2)"
                                  << "access" << false << "DatabaseError" << 2;
    // The count stays at 2, so the first delete did not run before the text was refused.
    QTest::newRow("two statements in one text refused")
        << "delete from tb_MathTitle where id = 1; delete from tb_MathTitle"
        << "access" << false << "DatabaseError" << 2;
    QTest::newRow("kind naming no section") << "delete from tb_MathTitle"
                                            << "oracle" << false << "DatabaseError" << 2;
    QTest::newRow("Access in capitals is a section") << "delete from tb_MathTitle"
                                                     << "Access" << false << "DatabaseError" << 2;
}

void TestHelpers::execSql()
{
    QFETCH(QString, statement);
    QFETCH(QString, kind);
    QFETCH(bool, result);
    QFETCH(QString, failure);
    QFETCH(int, titlesAfter);

    statement.replace(QStringLiteral("''x''"), QStringLiteral("'x'"));
    TempAppDir app;
    // Two headers with ids 1 and 2, which the delete rows and the titlesAfter counts rely on.
    QVERIFY(app.exec(QStringLiteral("insert into tb_MathTitle (id, title) values (1, 'a'), (2, 'b')")));
    DbWatch watch;
    QCOMPARE(ExecSql(statement, kind), result);
    // ExecInsert on an empty table returns false without adding a message, matching ExecSql's
    // result and silence.
    QCOMPARE(ExecInsert(QStringLiteral("delete from tb_TempResult"), accessKind), false); // wrappers pass through
    if (failure.isEmpty()) {
        QCOMPARE(watch.messages, QStringList());
    } else {
        QCOMPARE(watch.messages.size(), 1);
        const QStringList lines = messageLines(watch.messages.first());
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("函数名：ExecSql"));
        QCOMPARE(lines.at(1), QStringLiteral("异常类名：") + failure);
        // The third line must carry more than its label, that is, the driver's own text.
        QVERIFY(lines.at(2).size() > QStringLiteral("异常信息：").size());
    }
    QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_MathTitle")).toInt(), titlesAfter);
}

// ExecDelete's failure is reported under ExecSql's name, and the statement is recorded exactly as
// passed.
void TestHelpers::failureMessageForm()
{
    TempAppDir app;
    DbWatch watch;
    QVERIFY(!ExecDelete(QStringLiteral("delete from tb_Nowhere"), accessKind));
    QCOMPARE(watch.messages.size(), 1);
    const QString message = watch.messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("函数名：ExecSql\r异常类名：DatabaseError\r异常信息：")),
        qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("tb_Nowhere")), qPrintable(message)); // the driver's own words
    // Two CRs and no LF: exactly three lines, whatever the driver's text holds.
    QCOMPARE(message.count(u'\r'), 2);
    QVERIFY(!message.contains(u'\n'));
    QCOMPARE(watch.statements, QStringList { QStringLiteral("delete from tb_Nowhere") });
}

void TestHelpers::getQueryReadsWholeResult()
{
    TempAppDir app;
    QVERIFY(app.exec(QStringLiteral("insert into tb_MathTitle (id, title, xuan, zhong, bao, zhu) values "
                                    "(3, 'three', 9, 6, 5, 12), (7, 'seven', 10, 6, 4, 14), (5, 'five', 8, 5, 5, 7)")));
    DbWatch watch;
    SqlText sql;
    sql.Add(QStringLiteral(" select * "));
    sql.Add(QStringLiteral(" from tb_MathTitle "));
    sql.Add(QStringLiteral(" order by id desc "));
    // Parented to the test object and deleted at the end, so the connection it holds is released
    // before the slot returns.
    auto *query = new Query(this);
    GetQuery(*query, sql.Text(), accessKind);
    QVERIFY(query->isActive());
    QVERIFY(!query->paramCheck());
    QCOMPARE(watch.statements, QStringList { sql.Text() });

    // Every record is there at once, so the count is known before the walk.
    QVERIFY(QFile::remove(app.databaseFile()));
    QCOMPARE(query->recordCount(), 3);
    QStringList walked;
    query->first();
    while (!query->eof()) {
        // Field names are matched without regard to case: "XUAN" and "Zhu" read the lower-case
        // columns.
        walked << query->fieldAsString(QStringLiteral("title")) + u'/' + query->fieldAsString(QStringLiteral("XUAN"))
                + u'/' + QString::number(query->fieldAsInteger(QStringLiteral("Zhu"))) + u'/'
                + query->fieldAsString(QStringLiteral("id"));
        query->next();
    }
    // Walked in id order, descending: 7, 5, 3.
    QCOMPARE(walked,
        (QStringList {
            QStringLiteral("seven/10/14/7"), QStringLiteral("five/8/7/5"), QStringLiteral("three/9/12/3") }));
    QCOMPARE(query->records().size(), 3);
    // fieldNames keeps the table's own lower-case names, in column order.
    QCOMPARE(query->fieldNames(),
        (QStringList { QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("xuan"), QStringLiteral("zhong"),
            QStringLiteral("bao"), QStringLiteral("zhu") }));
    delete query;
    QCOMPARE(watch.messages, QStringList());
}

void TestHelpers::getQueryFailure_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("kind");

    // Every row must give exactly one GetQuery message, and reads on the inactive query must
    // raise.
    QTest::newRow("no such table") << "select * from tb_Nothing"
                                   << "access";
    // A statement that returns no records counts as a failed query, not an empty one.
    QTest::newRow("statement returns no records") << "delete from tb_TempResult"
                                                  << "access";
    QTest::newRow("empty statement") << ""
                                     << "access";
    QTest::newRow("kind naming no section") << "select * from tb_MathTitle"
                                            << "oracle";
}

void TestHelpers::getQueryFailure()
{
    QFETCH(QString, statement);
    QFETCH(QString, kind);
    TempAppDir app;
    DbWatch watch;
    Query query;
    GetQuery(query, statement, kind);
    QVERIFY(!query.isActive());
    QCOMPARE(watch.messages.size(), 1);
    QVERIFY2(watch.messages.first().startsWith(QStringLiteral("函数名：GetQuery\r异常类名：DatabaseError\r异常信息：")),
        qPrintable(watch.messages.first()));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, query.recordCount());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, query.fieldAsString(QStringLiteral("title")));
}

void TestHelpers::getMaxId_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("expected");

    // An empty table gives 0, not -1, which is kept for failures.
    QTest::newRow("empty table") << ""
                                 << "tb_Mathtitle"
                                 << "id" << 0;
    QTest::newRow("largest id 41") << "insert into tb_MathTitle (id, title) values (3, 'a'), (41, 'b'), (17, 'c')"
                                   << "tb_Mathtitle"
                                   << "id" << 41;
    QTest::newRow("names in capitals") << "insert into tb_MathTitle (id, title) values (41, 'b')"
                                       << "TB_MATHTITLE"
                                       << "ID" << 41;
    // Emptying the table brings the result back to 0, so GetMaxID reads the column's current
    // maximum, not any ids used before.
    QTest::newRow("emptied table after ids were used")
        << "insert into tb_MathTitle (id, title) values (41, 'b'); delete from tb_MathTitle"
        << "tb_Mathtitle"
        << "id" << 0;
    QTest::newRow("another column") << "insert into tb_MathContent (TitleID, zhu) values (1, 4), (1, 12)"
                                    << "tb_MathContent"
                                    << "zhu" << 12;
}

void TestHelpers::getMaxId()
{
    QFETCH(QString, fixture);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, expected);
    TempAppDir app;
    // Split on "; " so that the emptied-table row runs its insert and delete one after another.
    for (const QString &statement : fixture.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        QVERIFY(app.exec(statement));
    DbWatch watch;
    QCOMPARE(GetMaxID(table, column, accessKind), expected);
    QCOMPARE(watch.messages, QStringList());
    // The statement is built from the names exactly as given, capitals included, with two blanks
    // before "from".
    QCOMPARE(watch.statements,
        QStringList { QStringLiteral("select max(") + column + QStringLiteral(") as MaxNum  from ") + table });
}

void TestHelpers::getMaxIdFailure_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("reports"); // helper and class of each message, in order
    QTest::addColumn<int>("statementsRun");

    // A missing table or column gives GetQuery's message first and then GetMaxID's own, after one
    // statement.
    QTest::newRow("no such table") << "tb_Nothing"
                                   << "id"
                                   << QStringList { QStringLiteral("GetQuery/DatabaseError"),
                                          QStringLiteral("GetMaxID/DatabaseError") }
                                   << 1;
    QTest::newRow("no such column") << "tb_MathTitle"
                                    << "nothing"
                                    << QStringList { QStringLiteral("GetQuery/DatabaseError"),
                                           QStringLiteral("GetMaxID/DatabaseError") }
                                    << 1;
    // A table or column name holding a semicolon or parenthesis is refused with SqlValueError
    // before any statement runs.
    QTest::newRow("text where a name goes") << "tb_MathTitle; delete from tb_MathTitle"
                                            << "id" << QStringList { QStringLiteral("GetMaxID/SqlValueError") } << 0;
    QTest::newRow("column name with a parenthesis")
        << "tb_MathTitle"
        << "id) from tb_MathTitle --" << QStringList { QStringLiteral("GetMaxID/SqlValueError") } << 0;
    // red1 holds the text 'x7' inserted below, so its maximum cannot be read as an integer.
    QTest::newRow("text in the column") << "tb_TempResult"
                                        << "red1" << QStringList { QStringLiteral("GetMaxID/ConversionError") } << 1;
}

void TestHelpers::getMaxIdFailure()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QStringList, reports);
    QFETCH(int, statementsRun);
    TempAppDir app;
    // The kept row lets the count at the end show that the delete inside the rejected name never
    // ran.
    QVERIFY(app.exec(QStringLiteral("insert into tb_MathTitle (title) values ('kept')")));
    QVERIFY(app.exec(QStringLiteral("insert into tb_TempResult (zhu, red1) values (1, 'x7')")));
    DbWatch watch;
    QCOMPARE(GetMaxID(table, column, accessKind), -1);
    QStringList seen;
    for (const QString &message : std::as_const(watch.messages)) {
        const QStringList lines = messageLines(message);
        QCOMPARE(lines.size(), 3);
        // mid(4) drops the four-character function-name label and mid(5) the five-character class
        // label, so "函数名：GetMaxID" becomes "GetMaxID".
        seen << lines.at(0).mid(4) + u'/' + lines.at(1).mid(5);
    }
    QCOMPARE(seen, reports);
    QCOMPARE(watch.statements.size(), statementsRun);
    QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_MathTitle")), QStringLiteral("1"));
}

// The title must come back unchanged, so the layer must not treat :name, ?, @x or $y in the text
// as placeholders.
void TestHelpers::colonReachesDatabaseUntouched_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("named-parameter look") << ":title";
    QTest::newRow("colons inside") << "a:b :c ::d";
    QTest::newRow("question mark and colon") << "? :1 @x $y";
}

void TestHelpers::colonReachesDatabaseUntouched()
{
    QFETCH(QString, title);
    TempAppDir app;
    DbWatch watch;
    SqlText sql;
    insertTitle(sql, title, QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("7"));
    QVERIFY(ExecInsert(sql.Text(), accessKind));
    QCOMPARE(watch.statements, QStringList { sql.Text() });
    QCOMPARE(app.scalar(QStringLiteral("select title from tb_MathTitle")), title);

    Query query;
    // QuotedStr makes the title a literal, so the select hands it back as column v.
    GetQuery(query, QStringLiteral("select ") + QuotedStr(title) + QStringLiteral(" as v"), accessKind);
    QCOMPARE(query.fieldAsString(QStringLiteral("v")), title);
    QCOMPARE(watch.messages, QStringList());
}

void TestHelpers::titleRoundTrip_data()
{
    QTest::addColumn<QString>("title");
    // Each title is inserted through QuotedStr and read back, so quotes, semicolons, blanks and
    // backslashes must survive the trip unchanged.
    QTest::newRow("single quote") << "It's 中6保5";
    QTest::newRow("only quotes") << "''";
    QTest::newRow("double quotes and semicolon") << "\"a\"; delete from tb_MathTitle; --";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks kept") << "  padded  ";
    QTest::newRow("backslash") << "C:\\x\\";
}

void TestHelpers::titleRoundTrip()
{
    QFETCH(QString, title);
    TempAppDir app;
    DbWatch watch;
    // The statement is spread over CR LF lines, as SqlText writes them, with the title quoted by
    // QuotedStr.
    QVERIFY(ExecInsert(QStringLiteral(" insert into tb_MathTitle\r\n( title, xuan, zhong, bao, zhu ) values \r\n (")
            + QuotedStr(title) + QStringLiteral(",8\r\n,6,5,7 ) \r\n"),
        accessKind));
    Query query;
    GetQuery(query, QStringLiteral(" select * \r\n from tb_MathTitle \r\n order by id desc \r\n"), accessKind);
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldAsString(QStringLiteral("title")), title);
    // The integer column reads back as its digits.
    QCOMPARE(query.fieldAsString(QStringLiteral("zhu")), QStringLiteral("7"));
    QCOMPARE(watch.messages, QStringList());
}

void TestHelpers::connectionsLastAsLongAsTheQuery()
{
    TempAppDir app;
    // helperConnectionNames lists the connections the helpers hold open; none before any call.
    QCOMPARE(helperConnectionNames(), QStringList());
    {
        Query query;
        GetQuery(query, QStringLiteral("select * from tb_MathTitle"), accessKind);
        QVERIFY(query.isActive());
        // A query keeps its connection open for as long as it exists.
        QCOMPARE(helperConnectionNames().size(), 1); // the gate's is gone already
        Query second;
        GetQuery(second, QStringLiteral("select * from tb_MathTitle"), accessKind);
        QCOMPARE(helperConnectionNames().size(), 2);
    }
    // Both connections close when their queries go out of scope.
    QCOMPARE(helperConnectionNames(), QStringList());
    QVERIFY(ExecSql(QStringLiteral("insert into tb_TempResult (zhu) values (1)"), accessKind));
    QCOMPARE(GetMaxID(QStringLiteral("tb_TempResult"), QStringLiteral("id"), accessKind), 1);
    // ExecSql and GetMaxID leave no connection behind once they return.
    QCOMPARE(helperConnectionNames(), QStringList());
}

void TestHelpers::fileWholeAgainWhenIdle()
{
    TempAppDir app;
    const QString file = app.databaseFile();
    for (int i = 0; i < 20; ++i)
        QVERIFY(ExecInsert(QStringLiteral("insert into tb_TempResult (zhu) values (%1)").arg(i), accessKind));
    // During a burst of calls the layer keeps the file open, its log beside it ...
    QVERIFY(QFile::exists(file + QStringLiteral("-wal")));
    // ... and lets it go once idle: then the file alone holds everything.
    QTRY_VERIFY_WITH_TIMEOUT(QSqlDatabase::connectionNames().isEmpty(), 10000);
    QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
    // Replacing the file with a plain copy of it shows the main file alone holds all twenty rows:
    // the next GetMaxID reads 20.
    const QString copy = app.dataPath() + QStringLiteral("copy.db");
    QVERIFY(QFile::copy(file, copy));
    QCOMPARE(QFileInfo(copy).size(), QFileInfo(file).size());
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::rename(copy, file));
    QCOMPARE(GetMaxID(QStringLiteral("tb_TempResult"), QStringLiteral("id"), accessKind), 20);
}

void TestHelpers::noPasswordInMessages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("section");

    // Each server kind points at a source that cannot be reached or does not exist, so every call
    // below fails.
    QTest::newRow("mssql") << "mssql" << QByteArray("[mssql]\nDataSource=127.0.0.1,1\nDatabase=d\nUserID=sa\n");
    QTest::newRow("sybase_oledb") << "sybase_oledb" << QByteArray("[sybase_oledb]\nDataSource=127.0.0.1:1\nUserID=u\n");
    QTest::newRow("sybase_odbc") << "sybase_odbc" << QByteArray("[sybase_odbc]\nDataSource=NoSuchDsn\nUserID=u\n");
}

void TestHelpers::noPasswordInMessages()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, section);
    TempAppDir app;
    const QString password = QStringLiteral("Pw4Server!");
    // The config carries both an Access password and an encrypted server password, and neither may
    // appear in any message.
    app.writeConfig("[app]\nAccessPassword=AccessPw#1\n" + section
        + "Password=" + EncryptString(password, AppSettings::defaultScramblerKey(), 77).toUtf8() + "\n");
    // The plain password really is in the connection string, so its absence from the messages
    // below means something.
    QVERIFY(GetConnString(kind).contains(password));

    DbWatch watch;
    QVERIFY(!ExecSql(QStringLiteral("select 1"), kind));
    Query query;
    GetQuery(query, QStringLiteral("select 1"), kind);
    QCOMPARE(GetMaxID(QStringLiteral("t"), QStringLiteral("id"), kind), -1);
    {
        TransactionGroup group(kind);
        QVERIFY(!group.isOpen());
    }
    // The count is a floor because GetMaxID may add its own message after GetQuery's.
    QVERIFY(watch.messages.size() >= 4);
    for (const QString &message : std::as_const(watch.messages)) {
        QVERIFY2(!message.contains(password), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("AccessPw#1")), qPrintable(message));
        // The password key is checked as well, without regard to case, so no part of the
        // connection string's password entry leaks.
        QVERIFY2(!message.contains(QStringLiteral("PWD="), Qt::CaseInsensitive), qPrintable(message));
    }
}

void TestHelpers::defaultReporterLogsWithoutSecrets()
{
    TempAppDir app;
    // No DbWatch here: failures go to the default reporter, which writes to the Qt log that the
    // handler below captures.
    app.writeConfig("[mssql]\nDataSource=127.0.0.1,1\nUserID=sa\nPassword="
        + EncryptString(QStringLiteral("LogSecret9"), AppSettings::defaultScramblerKey(), 5).toUtf8() + "\n");
    QStringList log;
    logged = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const bool result = ExecSql(QStringLiteral("delete from t"), QStringLiteral("mssql"));
    DecryptString(QStringLiteral("zz"), AppSettings::defaultScramblerKey());
    // The previous handler is restored before any check, so a failing check prints normally.
    qInstallMessageHandler(previous);
    logged = nullptr;

    QVERIFY(!result);
    // At least two entries are expected, the first being ExecSql's message.
    QVERIFY(log.size() >= 2);
    QVERIFY2(log.first().startsWith(QStringLiteral("函数名：ExecSql\r")), qPrintable(log.join(u'|')));
    for (const QString &line : std::as_const(log))
        QVERIFY2(!line.contains(QStringLiteral("LogSecret9")), qPrintable(line));
}

void TestHelpers::fieldReads_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("asString");
    QTest::addColumn<QString>("asInteger"); // "error" when it must raise ConversionError

    // Null reads as an empty string and as 0.
    QTest::newRow("null") << "select null as f"
                          << ""
                          << "0";
    QTest::newRow("integer") << "select 42 as f"
                             << "42"
                             << "42";
    QTest::newRow("negative") << "select -7 as f"
                              << "-7"
                              << "-7";
    QTest::newRow("digits as text") << "select '12' as f"
                                    << "12"
                                    << "12";
    // Blanks are kept in the string but ignored for the integer.
    QTest::newRow("digits with blanks") << "select ' 12 ' as f"
                                        << " 12 "
                                        << "12";
    QTest::newRow("word") << "select 'x7' as f"
                          << "x7"
                          << "error";
    // Empty text is not 0 but a ConversionError.
    QTest::newRow("empty text") << "select '' as f"
                                << ""
                                << "error";
    // A whole real reads as "3" and 3; a fraction cannot be read as an integer.
    QTest::newRow("whole real") << "select 3.0 as f"
                                << "3"
                                << "3";
    QTest::newRow("fraction") << "select 2.5 as f"
                              << "2.5"
                              << "error";
    // 4294967296 is 2 to the 32nd, beyond an int, so the integer read raises.
    QTest::newRow("beyond int") << "select 4294967296 as f"
                                << "4294967296"
                                << "error";
}

void TestHelpers::fieldReads()
{
    QFETCH(QString, select);
    QFETCH(QString, asString);
    QFETCH(QString, asInteger);
    TempAppDir app;
    DbWatch watch;
    Query query;
    GetQuery(query, select, accessKind);
    // The capital "F" still finds the column named f.
    QCOMPARE(query.fieldAsString(QStringLiteral("F")), asString);
    if (asInteger == QStringLiteral("error"))
        QVERIFY_THROWS_EXCEPTION(ConversionError, query.fieldAsInteger(QStringLiteral("f")));
    else
        QCOMPARE(query.fieldAsInteger(QStringLiteral("f")), asInteger.toInt());
    // An unknown field name raises DatabaseError.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, query.fieldAsString(QStringLiteral("g")));
    query.next();
    // The single row has been passed, so eof is true and any read raises.
    QVERIFY(query.eof());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, query.fieldAsString(QStringLiteral("f")));
    // Errors raised by reads are left for the caller and show no message.
    QCOMPARE(watch.messages, QStringList());
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_db_helpers.moc"
