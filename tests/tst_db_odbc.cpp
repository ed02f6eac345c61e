// The ODBC road, for real: a data source on the SQLite ODBC driver, declared
// in a private odbcinst.ini/odbc.ini, named in Config.ini's [sybase_odbc]
// section, and used through the helpers end to end.

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/AppSettings.h"
#include "db/SqlText.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The Config.ini section name, also passed as the kind to every helper.
const QString odbcKind = QStringLiteral("sybase_odbc");
const QString dsnName = QStringLiteral("SsqWheelTest");
// Only the encrypted form is written to Config.ini. The tests check that it comes back decrypted
// in the connection string and never appears in a shown message.
const QString serverPassword = QStringLiteral("Odbc#Pw9");

// Where Debian's libsqliteodbc puts its driver.
QString sqliteOdbcDriver()
{
    // The first path that exists wins. An empty result makes initTestCase fail.
    const QStringList candidates { QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"),
        QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so"),
        QStringLiteral("/usr/lib/i386-linux-gnu/odbc/libsqlite3odbc.so"),
        QStringLiteral("/usr/lib/odbc/libsqlite3odbc.so"), QStringLiteral("/usr/lib64/libsqlite3odbc.so") };
    for (const QString &path : candidates) {
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // A write of zero bytes also counts as failure, since the result must be greater than 0.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
}

// Runs SQL straight on the server's file, beside the ODBC road.
QString serverScalar(const QString &file, const QString &sql)
{
    // Uses its own QSQLITE connection on the file, so checks bypass both ODBC and the helpers.
    // Returns the first column of the first row, or "" when opening, executing or fetching fails.
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("server-check"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                result = query.value(0).toString();
        }
        db.close();
    }
    // Called after the block, once db and query are destroyed, so the named connection is no
    // longer in use when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("server-check"));
    return result;
}

} // namespace

// initTestCase sets up the private driver manager files once. init and cleanup rebuild the server
// file and a temporary application directory around every test.
class TestOdbc final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void connectionGoesThroughTheDataSource();
    void statementsEndToEnd();
    void quotesAndColonsSurvive_data();
    void quotesAndColonsSurvive();
    void groupOnTheDataSource_data();
    void groupOnTheDataSource();
    void gatedOnTheAccessFile();
    void unknownDataSourceReportedWithoutPassword();

private:
    // Holds odbcinst.ini, odbc.ini and server.db for the whole run.
    QTemporaryDir m_odbcDir;
    QString m_serverFile;
    // Owned: created in init and deleted in cleanup.
    TempAppDir *m_app = nullptr;
};

void TestOdbc::initTestCase()
{
    const QString driver = sqliteOdbcDriver();
    // A missing driver fails the run.
    if (driver.isEmpty())
        QFAIL("the SQLite ODBC driver (Debian package libsqliteodbc) is not installed");
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")));
    QVERIFY(m_odbcDir.isValid());
    m_serverFile = m_odbcDir.filePath(QStringLiteral("server.db"));
    // odbcinst.ini names the driver SQLite3. odbc.ini's data source refers to that name and points
    // Database at m_serverFile, so dsnName opens the server file.
    QVERIFY(writeText(m_odbcDir.filePath(QStringLiteral("odbcinst.ini")),
        QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\n").arg(driver)));
    QVERIFY(writeText(m_odbcDir.filePath(QStringLiteral("odbc.ini")),
        QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nTimeout=3000\n").arg(dsnName, m_serverFile)));
    // Before the first ODBC use: the driver manager reads these.
    qputenv("ODBCSYSINI", QFile::encodeName(m_odbcDir.path()));
    qputenv("ODBCINI", QFile::encodeName(m_odbcDir.filePath(QStringLiteral("odbc.ini"))));
}

void TestOdbc::init()
{
    m_app = new TempAppDir;
    QVERIFY(m_app->isValid());
    // The "server" starts as a copy of a fresh database, with one formula the Access file lacks.
    QFile::remove(m_serverFile);
    QVERIFY(makeDatabaseFromSchema(m_serverFile));
    QCOMPARE(serverScalar(m_serverFile, QStringLiteral("select count(*) from sqlite_master where type = 'table'")),
        QStringLiteral(
            "7")); // six tables (formulas, rows, slip, draws, 胆 formulas and their rows) and sqlite_sequence
    // Inserted with an explicit id of 41, so the next generated id is 42, which later tests
    // expect.
    serverScalar(m_serverFile,
        QStringLiteral("insert into tb_MathTitle (id, title, xuan, zhong, bao, zhu) "
                       "values (41, 'on the server', 9, 6, 5, 12)"));
    // Password is stored encrypted with the default scrambler key and 0x3C. The connection string
    // must carry serverPassword again.
    m_app->writeConfig(QStringLiteral("[sybase_odbc]\r\nDataSource=%1\r\nUserID=tester\r\nPassword=%2\r\n")
                           .arg(dsnName, EncryptString(serverPassword, AppSettings::defaultScramblerKey(), 0x3C))
                           .toUtf8());
}

void TestOdbc::cleanup()
{
    delete m_app;
    m_app = nullptr;
    // Checked after m_app is gone: no helper may leave a named connection behind.
    QCOMPARE(helperConnectionNames(), QStringList());
}

void TestOdbc::connectionGoesThroughTheDataSource()
{
    // Built from the [sybase_odbc] entries: the data source, the user, and the decrypted password.
    QCOMPARE(GetConnString(odbcKind),
        QStringLiteral("prodiver={Sybase ASE ODBC Driver};dsn=") + dsnName + QStringLiteral(";uid=tester;pwd=")
            + serverPassword);
    QVERIFY(TestConnection(3, odbcKind));
    // The kind is matched regardless of case.
    QVERIFY(TestConnection(3, QStringLiteral("SYBASE_ODBC")));
}

void TestOdbc::statementsEndToEnd()
{
    DbWatch watch;
    Query query;
    // Padding and CRLFs around the statement are accepted. recordCount 1 means only init's row is
    // present, and the upper-case "ZHU" still finds the field.
    GetQuery(query, QStringLiteral(" select * \r\n from tb_MathTitle \r\n order by id desc \r\n"), odbcKind);
    QVERIFY(query.isActive());
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldAsString(QStringLiteral("title")), QStringLiteral("on the server"));
    QCOMPARE(query.fieldAsInteger(QStringLiteral("ZHU")), 12);

    QVERIFY(ExecInsert(QStringLiteral(" insert into tb_MathTitle\r\n( title, xuan, zhong, bao, zhu ) values \r\n"
                                      " ('via odbc',8\r\n,6,5,7 ) \r\n"),
        odbcKind));
    // The table name is given in another case, and 42 follows init's row 41.
    QCOMPARE(GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), odbcKind), 42);
    // No content row has TitleID 42, so deleting nothing returns false. It shows no message, as
    // the empty messages list below confirms.
    QVERIFY(!ExecDelete(QStringLiteral(" delete from tb_MathContent \r\n where TitleID = 42\r\n"), odbcKind));
    QVERIFY(ExecDelete(QStringLiteral(" delete from tb_MathTitle \r\n where id = 41\r\n"), odbcKind));

    // The statements went to the server only; the Access file is as it was.
    QCOMPARE(serverScalar(m_serverFile, QStringLiteral("select group_concat(id || ':' || title) from tb_MathTitle")),
        QStringLiteral("42:via odbc"));
    // The Access file still holds no titles.
    QCOMPARE(m_app->scalar(QStringLiteral("select count(*) from tb_MathTitle")), QStringLiteral("0"));
    QCOMPARE(watch.messages, QStringList());
    // Five, one per helper call above.
    QCOMPARE(watch.statements.size(), 5);

    // A failing statement is reported by the helper, in the three-line form.
    QVERIFY(!ExecSql(QStringLiteral("delete from tb_Nothing"), odbcKind));
    QCOMPARE(watch.messages.size(), 1);
    // The message begins with the function name and exception class, each line ended by a lone CR.
    QVERIFY2(watch.messages.first().startsWith(QStringLiteral("函数名：ExecSql\r异常类名：DatabaseError\r异常信息：")),
        qPrintable(watch.messages.first()));
    QVERIFY(!watch.messages.first().contains(serverPassword));
}

void TestOdbc::quotesAndColonsSurvive_data()
{
    QTest::addColumn<QString>("title");
    // An apostrophe, colons that look like named placeholders, and an empty string must all be
    // stored and read back unchanged.
    QTest::newRow("quote") << "It's 中6保5";
    QTest::newRow("colons") << ":title a:b ::c";
    QTest::newRow("empty") << "";
}

void TestOdbc::quotesAndColonsSurvive()
{
    QFETCH(QString, title);
    DbWatch watch;
    SqlText sql;
    insertTitle(sql, title, QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("7"));
    QVERIFY(ExecInsert(sql.Text(), odbcKind));
    Query query;
    GetQuery(query, QStringLiteral("select title from tb_MathTitle where id = 42"), odbcKind);
    QCOMPARE(query.fieldAsString(QStringLiteral("title")), title);
    // The helper sends the SqlText text exactly as built.
    QCOMPARE(watch.statements.first(), sql.Text());
    QCOMPARE(watch.messages, QStringList());
}

void TestOdbc::groupOnTheDataSource_data()
{
    QTest::addColumn<bool>("failLast");
    QTest::addColumn<QString>("stored");
    // Stored is title rows/content rows. Committing adds one title and three contents to init's
    // row, giving 2/3; a rollback leaves only row 41, giving 1/0.
    QTest::newRow("committed") << false << "2/3";
    QTest::newRow("rolled back") << true << "1/0";
}

void TestOdbc::groupOnTheDataSource()
{
    QFETCH(bool, failLast);
    QFETCH(QString, stored);
    DbWatch watch;
    {
        // Helper calls with the same kind inside this block join the group, as the rolled-back
        // counts show.
        TransactionGroup group(odbcKind);
        QVERIFY(group.isOpen());
        QVERIFY(ExecInsert(QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) "
                                          "values ('grouped', 8, 6, 5, 3)"),
            odbcKind));
        const int id = GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), odbcKind);
        QCOMPARE(id, 42);
        for (int zhu = 1; zhu <= 3; ++zhu)
            QVERIFY(ExecInsert(QStringLiteral("insert into tb_MathContent (TitleID, zhu, red1, red2, red3, red4, "
                                              "red5, red6) values (%1,%2,1,2,3,4,5,6)")
                                   .arg(id)
                                   .arg(zhu),
                odbcKind));
        if (failLast)
            QVERIFY(!ExecInsert(QStringLiteral("insert into tb_Nothing values (1)"), odbcKind));
        // One failed statement makes commit return false and undoes the statements that had
        // succeeded.
        QCOMPARE(group.commit(), !failLast);
    }
    // Checked after the group is destroyed at the end of the block.
    QCOMPARE(serverScalar(m_serverFile,
                 QStringLiteral("select (select count(*) from tb_MathTitle) || '/' || "
                                "(select count(*) from tb_MathContent)")),
        stored);
    QCOMPARE(watch.messages.size(), failLast ? 1 : 0);
}

void TestOdbc::gatedOnTheAccessFile()
{
    // With the Access database file gone, the ODBC kind is gated too: the delete fails, the query
    // stays inactive, and GetMaxID returns -1.
    QVERIFY(QFile::remove(m_app->databaseFile()));
    DbWatch watch;
    QVERIFY(!ExecDelete(QStringLiteral(" delete from tb_MathTitle \r\n"), odbcKind));
    Query query;
    GetQuery(query, QStringLiteral("select * from tb_MathTitle"), odbcKind);
    QVERIFY(!query.isActive());
    QCOMPARE(GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), odbcKind), -1);
    // Nothing reached the server, and nothing was shown.
    QCOMPARE(serverScalar(m_serverFile, QStringLiteral("select count(*) from tb_MathTitle")), QStringLiteral("1"));
    QCOMPARE(watch.statements, QStringList());
    QCOMPARE(watch.messages, QStringList());
}

void TestOdbc::unknownDataSourceReportedWithoutPassword()
{
    // This data source is not declared in odbc.ini.
    m_app->writeConfig(QStringLiteral("[sybase_odbc]\r\nDataSource=NoSuchSource\r\nUserID=tester\r\nPassword=%1\r\n")
                           .arg(EncryptString(serverPassword, AppSettings::defaultScramblerKey(), 0x3C))
                           .toUtf8());
    DbWatch watch;
    QVERIFY(!TestConnection(3, odbcKind));
    QCOMPARE(watch.messages, QStringList()); // the gate is silent
    // Unlike TestConnection, a failing statement is reported once.
    QVERIFY(!ExecSql(QStringLiteral("select 1"), odbcKind));
    QCOMPARE(watch.messages.size(), 1);
    const QString message = watch.messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("函数名：ExecSql\r异常类名：DatabaseError\r")), qPrintable(message));
    QVERIFY2(!message.contains(serverPassword), qPrintable(message));
    // No PWD= part of the connection string, in any case, may leak into the message.
    QVERIFY2(!message.contains(QStringLiteral("PWD="), Qt::CaseInsensitive), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestOdbc)
#include "tst_db_odbc.moc"
