// Connection strings of every database kind, the settings of section [app],
// and how the data-access layer reads the strings.

#include "TestSupport.h"
#include "core/errors.h"
#include "db/ADOHelper.h"
#include "db/AppSettings.h"
#include "db/Connection.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Config.ini of the kind table; passwords scrambled with the built-in key.
QByteArray serverConfig()
{
    // The passwords below are scrambled with the built-in key, the key in force when Config.ini
    // sets no valid ScramblerKey.
    const QString key = AppSettings::defaultScramblerKey();
    // %1 appears in both [mssql] and [oracle], and both get the first scrambled password.
    // [sybase_oledb] has a Database line that its expected string leaves out, and [sybase_odbc]
    // has none. [access] has a DataSource that the Access string never uses, since that string is
    // built from the application folder.
    return QStringLiteral("[mssql]\r\n"
                          "DataSource=db.example.lan\r\n"
                          "Database=Lottery\r\n"
                          "UserID=sa\r\n"
                          "Password=%1\r\n"
                          "[sybase_oledb]\r\n"
                          "DataSource=ase.example.lan:5000\r\n"
                          "Database=ignored\r\n"
                          "UserID=ase\r\n"
                          "Password=%2\r\n"
                          "[sybase_odbc]\r\n"
                          "DataSource=SsqDsn\r\n"
                          "UserID=odbcuser\r\n"
                          "Password=%3\r\n"
                          "[access]\r\n"
                          "DataSource=never used\r\n"
                          "[oracle]\r\n"
                          "DataSource=ora.lan\r\n"
                          "Password=%1\r\n")
        .arg(EncryptString(QStringLiteral("s3cret"), key, 0x2B), EncryptString(QStringLiteral("ase pw"), key, 7),
            EncryptString(QStringLiteral("odbc-pw"), key, 0x91))
        .toUtf8();
}

// The Access string of a folder without special characters; the password
// in quotes, a quote inside it doubled.
QString accessString(const QString &dir, const QString &password)
{
    // Builds the expected Access string. The folder is joined to Data/Data.mdb with no separator
    // added, so it must already end in one, and a password x"y is written as "x""y" inside the
    // quotes.
    QString quoted = password;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
        + QDir::toNativeSeparators(dir + QStringLiteral("Data/Data.mdb"))
        + QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=\"") + quoted
        + QStringLiteral("\";");
}

// A database from the schema at path (made when not there yet) with one table that names it.
bool makeMarkedDatabase(const QString &path, const QString &mark)
{
    // A schema database is made only when the file is missing. The mark table is created afresh
    // each time, so marking the same file twice fails.
    if (!QFile::exists(path) && !makeDatabaseFromSchema(path))
        return false;
    // The QSqlDatabase lives in an inner block so that no handle to the connection named marking
    // is left when removeDatabase runs.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("marking"));
        db.setDatabaseName(path);
        // ok is true only when open, create and insert all succeed; the first failure skips the
        // remaining steps.
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("create table which_file(name text)"))
            && QSqlQuery(db).exec(QStringLiteral("insert into which_file values('%1')").arg(mark));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("marking"));
    return ok;
}

// The mark of the database the program's own connection string opens.
QString markOfOpenedDatabase()
{
    // Opens the Access string exactly as GetConnString builds it, so the mark shows which file the
    // program would reach.
    Connection connection(GetConnString(QStringLiteral("access")));
    connection.open();
    QSqlQuery query(connection.database());
    // A failed query or a table without a row gives "<no mark>", which no test accepts.
    if (!query.exec(QStringLiteral("select name from which_file")) || !query.next())
        return QStringLiteral("<no mark>");
    return query.value(0).toString();
}

} // namespace

// Slots that read settings make their own TempAppDir for each data row, so Config.ini exists only
// when the row writes one. The parsing slots work on strings alone.
class TestConnString final : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void withoutConfig_data();
    void withoutConfig();
    void passwords_data();
    void passwords();
    void accessPasswordSetting_data();
    void accessPasswordSetting();
    void libraryInAnyFolder_data();
    void libraryInAnyFolder();
    void scramblerKeySetting_data();
    void scramblerKeySetting();
    void homePageSetting_data();
    void homePageSetting();
    void targets_data();
    void targets();
    void unknownTargets_data();
    void unknownTargets();
    void parseValues_data();
    void parseValues();
    void scrub_data();
    void scrub();
};

void TestConnString::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected"); // "<access>" stands for the Access string of the folder

    // The mssql template keeps its spaces around = and the spelling PassWord, and the scrambled
    // password comes back in clear.
    const QString mssql = QStringLiteral("Provider= SQLOLEDB.1; PassWord = s3cret;Persist Security Info = True; "
                                         "User ID = sa; Initial Catalog = Lottery; Data Source = db.example.lan;");
    // There is no catalog here even though [sybase_oledb] sets Database, and Connect Timeout is
    // always 60.
    const QString oledb = QStringLiteral("Provider=Sybase.ASEOLEDBProvider;Data Source=ase.example.lan:5000;"
                                         "Password=ase pw;User ID=ase;Connect Timeout=60;");
    // The ODBC template, with its key spelling as it stands; dsn, uid and pwd come from
    // [sybase_odbc].
    const QString odbc = QStringLiteral("prodiver={Sybase ASE ODBC Driver};dsn=SsqDsn;uid=odbcuser;pwd=odbc-pw");

    // Only the lower-case kind "access" gives the Access string.
    QTest::newRow("access") << "access"
                            << "<access>";
    // Other spellings of access are read as section names. [access] exists, yet like [oracle] it
    // is not a server kind, so the result is empty.
    QTest::newRow("Access is a section") << "Access"
                                         << "";
    QTest::newRow("ACCESS is a section") << "ACCESS"
                                         << "";
    // Server kinds match in any letter case.
    QTest::newRow("mssql") << "mssql" << mssql;
    QTest::newRow("MSSQL") << "MSSQL" << mssql;
    QTest::newRow("MsSql") << "MsSql" << mssql;
    QTest::newRow("sybase_oledb") << "sybase_oledb" << oledb;
    QTest::newRow("SYBASE_OLEDB") << "SYBASE_OLEDB" << oledb;
    QTest::newRow("sybase_odbc") << "sybase_odbc" << odbc;
    QTest::newRow("Sybase_ODBC") << "Sybase_ODBC" << odbc;
    QTest::newRow("other section") << "oracle"
                                   << "";
    // A kind with no section, or an empty kind, also gives an empty string.
    QTest::newRow("no such section") << "nothing"
                                     << "";
    QTest::newRow("empty kind") << ""
                                << "";
}

void TestConnString::kinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    TempAppDir app;
    QVERIFY(app.isValid());
    app.writeConfig(serverConfig());
    DbWatch watch;
    // The placeholder is filled here because the folder is known only once the TempAppDir exists.
    if (expected == QStringLiteral("<access>"))
        expected = accessString(app.path(), QStringLiteral("mub#ket"));
    QCOMPARE(GetConnString(kind), expected);
    // A complete configuration reports nothing to DbWatch.
    QCOMPARE(watch.messages, QStringList());
}

void TestConnString::withoutConfig_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");

    // Without Config.ini each server template is still filled in, with every value empty.
    QTest::newRow("mssql") << "mssql"
                           << "Provider= SQLOLEDB.1; PassWord = ;Persist Security Info = True; User ID = ; "
                              "Initial Catalog = ; Data Source = ;";
    QTest::newRow("sybase_oledb") << "sybase_oledb"
                                  << "Provider=Sybase.ASEOLEDBProvider;Data Source=;Password=;User ID=;"
                                     "Connect Timeout=60;";
    QTest::newRow("sybase_odbc") << "sybase_odbc"
                                 << "prodiver={Sybase ASE ODBC Driver};dsn=;uid=;pwd=";
    QTest::newRow("other") << "oracle"
                           << "";
}

void TestConnString::withoutConfig()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    TempAppDir app;
    // A fresh TempAppDir writes no Config.ini.
    QVERIFY(!QFile::exists(app.dataPath() + QStringLiteral("Config.ini")));
    DbWatch watch;
    QCOMPARE(GetConnString(kind), expected);
    // The Access string then carries the default Access password.
    QCOMPARE(GetConnString(QStringLiteral("access")), accessString(app.path(), QStringLiteral("mub#ket")));
    // A missing Config.ini is not reported.
    QCOMPARE(watch.messages, QStringList());
}

void TestConnString::passwords_data()
{
    QTest::addColumn<QString>("password"); // as written in Config.ini
    QTest::addColumn<QString>("expectedPwd");
    QTest::addColumn<bool>("reported");

    const QString key = AppSettings::defaultScramblerKey();
    QTest::newRow("absent") << "<none>"
                            << "" << false;
    // Empty, blank-only and quoted blank values all give an empty pwd without a report.
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("only blanks") << "   "
                                 << "" << false;
    QTest::newRow("quoted blanks") << "\"   \""
                                   << "" << false;
    QTest::newRow("scrambled") << EncryptString(QStringLiteral("p@ss"), key, 40) << "p@ss" << false;
    // One extra character after a scrambled value is ignored.
    QTest::newRow("scrambled, odd tail") << EncryptString(QStringLiteral("p@ss"), key, 40) + u'7' << "p@ss" << false;
    // Values that are too short or not hexadecimal give an empty pwd and are reported.
    QTest::newRow("two characters") << "AB"
                                    << "" << true;
    QTest::newRow("one character") << "A"
                                   << "" << true;
    QTest::newRow("not hexadecimal") << "plaintext"
                                     << "" << true;
    // A value scrambled with another key is not reported. It unscrambles to something other than
    // p@ss, which the test can only check by inequality.
    QTest::newRow("scrambled with another key")
        << EncryptString(QStringLiteral("p@ss"), QStringLiteral("ABCDEFGHIJKLM"), 40) << "<not p@ss>" << false;
}

void TestConnString::passwords()
{
    QFETCH(QString, password);
    QFETCH(QString, expectedPwd);
    QFETCH(bool, reported);
    TempAppDir app;
    // Only the Password line varies while dsn and uid are fixed, so the result always starts with
    // the prefix below.
    QByteArray config = "[sybase_odbc]\r\nDataSource=Dsn\r\nUserID=u\r\n";
    if (password != QStringLiteral("<none>"))
        config += "Password=" + password.toUtf8() + "\r\n";
    app.writeConfig(config);

    DbWatch watch;
    const QString result = GetConnString(QStringLiteral("sybase_odbc"));
    const QString prefix = QStringLiteral("prodiver={Sybase ASE ODBC Driver};dsn=Dsn;uid=u;pwd=");
    QVERIFY2(result.startsWith(prefix), qPrintable(result));
    if (expectedPwd == QStringLiteral("<not p@ss>"))
        QVERIFY(result != prefix + QStringLiteral("p@ss"));
    else
        QCOMPARE(result, prefix + expectedPwd);
    if (reported) {
        QCOMPARE(watch.messages.size(), 1);
        // The report names the function and the exception class, separated by \r, and never
        // includes the value from Config.ini.
        QVERIFY(
            watch.messages.first().startsWith(QStringLiteral("函数名：DecryptString\r异常类名：ConversionError\r")));
        QVERIFY(!watch.messages.first().contains(password));
    } else {
        QCOMPARE(watch.messages, QStringList());
    }
}

void TestConnString::accessPasswordSetting_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("expected");

    // No file, no [app] section and no AccessPassword key all fall back to the default.
    QTest::newRow("no Config.ini") << QByteArray() << "mub#ket";
    QTest::newRow("no [app] section") << QByteArray("[mssql]\nUserID=sa\n") << "mub#ket";
    QTest::newRow("no AccessPassword key") << QByteArray("[app]\nHomePage=http://h/\n") << "mub#ket";
    // Section and key names match in any letter case.
    QTest::newRow("set") << QByteArray("[APP]\naccesspassword=other#pw\n") << "other#pw";
    // An empty value means no password at all, not the default.
    QTest::newRow("set empty: no password") << QByteArray("[app]\nAccessPassword=\n") << "";
    // Values holding quotes, semicolons or Data Source text are taken verbatim.
    QTest::newRow("a quote and keys of its own")
        << QByteArray("[app]\nAccessPassword=x\";Data Source=other.mdb;\"\n") << "x\";Data Source=other.mdb;\"";
    QTest::newRow("single quote and a semicolon") << QByteArray("[app]\nAccessPassword=a;b'c\n") << "a;b'c";
}

void TestConnString::accessPasswordSetting()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, expected);
    TempAppDir app;
    // A null array marks the row without Config.ini; every other row writes one.
    if (!config.isNull())
        app.writeConfig(config);
    QCOMPARE(AppSettings::accessPassword(), expected);
    const QString connectionString = GetConnString(QStringLiteral("access"));
    // The expected string doubles each quote. For the quote-and-keys row the value becomes
    // "x"";Data Source=other.mdb;""" between the outer quotes, which parses back as a single
    // password.
    QCOMPARE(connectionString, accessString(app.path(), expected));
    // Whatever the password holds, it stays the password and the file stays the library.
    const QHash<QString, QString> keys = parseConnectionString(connectionString);
    // Keys come back in lower case, so the lookup uses the lower-case key name.
    QCOMPARE(keys.value(QStringLiteral("jet oledb:database password")), expected);
    // The parsed file is still the library, not other.mdb.
    QCOMPARE(connectionTargetFor(connectionString).filePath, app.databaseFile());
}

void TestConnString::libraryInAnyFolder_data()
{
    QTest::addColumn<QString>("folder");
    // Folder names with characters that carry meaning in connection strings, file paths or URLs,
    // plus blanks and Chinese text.
    QTest::newRow("semicolon") << QStringLiteral("semi;colon");
    QTest::newRow("keys in the name") << QStringLiteral("p;Data Source=other.mdb;x");
    QTest::newRow("double quote") << QStringLiteral("say \"hi\"");
    QTest::newRow("quote and keys") << QStringLiteral("x\";Data Source=other.mdb;\"");
    QTest::newRow("single quote") << QStringLiteral("it's");
    QTest::newRow("backslash") << QStringLiteral("back\\slash");
    QTest::newRow("backslash before Data") << QStringLiteral("ends in\\");
    QTest::newRow("spaces") << QStringLiteral(" spaces around ");
    QTest::newRow("equals sign") << QStringLiteral("a=b");
    QTest::newRow("Chinese") << QStringLiteral("双色球 缩水工具");
    QTest::newRow("braces and percent") << QStringLiteral("{x}%20y");
    QTest::newRow("question mark and hash") << QStringLiteral("what?mode=ro#x");
}

void TestConnString::libraryInAnyFolder()
{
    QFETCH(QString, folder);
    // The application folder is made under a folder with the row's name.
    TempAppDir app(false, folder);
    QVERIFY(app.isValid());
    QVERIFY(makeMarkedDatabase(app.databaseFile(), QStringLiteral("library")));
    // Decoys where a misread string would lead: the working folder and the folders around.
    const QString before = QDir::currentPath();
    // The working folder becomes the root, where other.mdb is made, so a relative Data Source
    // would open the decoy.
    QVERIFY(QDir::setCurrent(app.root()));
    // The guard restores the working folder on every exit, including a failed check.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
    QVERIFY(makeMarkedDatabase(app.root() + QStringLiteral("/other.mdb"), QStringLiteral("decoy")));

    const QString connectionString = GetConnString(QStringLiteral("access"));
    // The target must be the library in native separators, and the file actually opened must carry
    // the library mark.
    QCOMPARE(connectionTargetFor(connectionString).filePath, QDir::toNativeSeparators(app.databaseFile()));
    QCOMPARE(markOfOpenedDatabase(), QStringLiteral("library"));
    releaseDatabaseFiles();
}

void TestConnString::scramblerKeySetting_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warns");

    const QString builtIn = AppSettings::defaultScramblerKey();
    // A valid 13-character key is used as it is; an empty value falls back to the built-in key
    // without a warning.
    QTest::newRow("no Config.ini") << QByteArray() << builtIn << false;
    QTest::newRow("13 characters") << QByteArray("[app]\nScramblerKey=Zz9!Zz9!Zz9!Q\n") << "Zz9!Zz9!Zz9!Q" << false;
    QTest::newRow("empty") << QByteArray("[app]\nScramblerKey=\n") << builtIn << false;
    // A key that is too short, too long, not ASCII or has a blank inside falls back to the
    // built-in key, and a warning is logged.
    QTest::newRow("too short") << QByteArray("[app]\nScramblerKey=short\n") << builtIn << true;
    QTest::newRow("too long") << QByteArray("[app]\nScramblerKey=ABCDEFGHIJKLMN\n") << builtIn << true;
    QTest::newRow("not ASCII") << QByteArray("[app]\nScramblerKey=ABCDEFGHIJKL\xC3\xA9\n") << builtIn << true;
    QTest::newRow("blank inside") << QByteArray("[app]\nScramblerKey=ABCDEF HIJKLM\n") << builtIn << true;
}

void TestConnString::scramblerKeySetting()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, expected);
    QFETCH(bool, warns);
    // The built-in key itself meets the rule: it has 13 characters and isValidScramblerKey accepts
    // it.
    QCOMPARE(AppSettings::defaultScramblerKey().size(), 13);
    QVERIFY(AppSettings::isValidScramblerKey(AppSettings::defaultScramblerKey()));
    TempAppDir app;
    if (!config.isNull())
        app.writeConfig(config);

    // A bad key is named in the log, but never written there.
    const QRegularExpression warning(QStringLiteral("^Config.ini \\[app\\] ScramblerKey is not 13 printable ASCII"));
    // ignoreMessage expects the warning, and the test fails if it is not logged.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, warning);
    // Any warning holding Key=, HIJK or short fails the test. These are pieces of the bad values;
    // for example, short is the whole value of the too-short row. So the warning must not quote
    // the key.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Key=|HIJK|short")));
    QCOMPARE(AppSettings::scramblerKey(), expected);

    // GetConnString unscrambles with the key in force.
    app.writeConfig(
        config + "\n[mssql]\nPassword=" + EncryptString(QStringLiteral("pw!"), expected, 9).toUtf8() + "\n");
    // The key is checked again on this read, so a bad key warns a second time.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, warning);
    // The mssql password was scrambled with the key expected to be in force, so it must unscramble
    // to pw!; for rejected keys that key is the built-in one.
    QVERIFY(GetConnString(QStringLiteral("mssql")).contains(QStringLiteral("PassWord = pw!;")));
}

void TestConnString::homePageSetting_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("expected");

    // Only http and https addresses with a host are kept, with the scheme in any case. Empty
    // values, other schemes, values with no scheme, bare paths and an http address with no host
    // fall back to the default.
    QTest::newRow("no Config.ini") << QByteArray() << AppSettings::defaultHomePage();
    QTest::newRow("set") << QByteArray("[app]\nHomePage=https://lottery.example.org/wheel\n")
                         << "https://lottery.example.org/wheel";
    QTest::newRow("empty") << QByteArray("[app]\nHomePage=\n") << AppSettings::defaultHomePage();
    QTest::newRow("http") << QByteArray("[app]\nHomePage=http://lottery.example.org/\n")
                          << "http://lottery.example.org/";
    QTest::newRow("upper-case scheme") << QByteArray("[app]\nHomePage=HTTPS://Lottery.example.org/\n")
                                       << "HTTPS://Lottery.example.org/";
    QTest::newRow("a local file") << QByteArray("[app]\nHomePage=file:///etc/passwd\n")
                                  << AppSettings::defaultHomePage();
    QTest::newRow("a share") << QByteArray("[app]\nHomePage=smb://server/share\n") << AppSettings::defaultHomePage();
    QTest::newRow("a script") << QByteArray("[app]\nHomePage=javascript:alert(1)\n") << AppSettings::defaultHomePage();
    QTest::newRow("no scheme") << QByteArray("[app]\nHomePage=lottery.example.org\n") << AppSettings::defaultHomePage();
    QTest::newRow("a path") << QByteArray("[app]\nHomePage=/usr/bin/xterm\n") << AppSettings::defaultHomePage();
    QTest::newRow("http without a host") << QByteArray("[app]\nHomePage=http:///x\n") << AppSettings::defaultHomePage();
}

void TestConnString::homePageSetting()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, expected);
    TempAppDir app;
    if (!config.isNull())
        app.writeConfig(config);
    QCOMPARE(AppSettings::homePage(), expected);
}

void TestConnString::targets_data()
{
    // Each row gives a connection string and the expected driver, file or database name, full ODBC
    // text and timeout.
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("fileOrDatabase"); // QSQLITE: the file; QODBC: the database name
    QTest::addColumn<QString>("odbcText");
    QTest::addColumn<int>("timeout");

    // Jet strings go to QSQLITE; the backslash before Data.mdb becomes a slash, and the quoted
    // password is not part of the target.
    QTest::newRow("Jet")
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/ssq/Data\\Data.mdb;Persist Security Info=False;"
           "Jet OLEDB:Database Password=\"mub#ket\";"
        << "QSQLITE"
        << "/opt/ssq/Data/Data.mdb"
        << "" << 0;
    // Keys and provider also match in capitals, and a blank inside the path is kept.
    QTest::newRow("Jet, provider in capitals") << "PROVIDER=MICROSOFT.JET.OLEDB.4.0;DATA SOURCE=/a b/Data\\Data.mdb"
                                               << "QSQLITE"
                                               << "/a b/Data/Data.mdb"
                                               << "" << 0;
    // SQL Server goes through FreeTDS. The database name leaves out user and password, which only
    // odbcText adds as UID and PWD.
    QTest::newRow("mssql") << "Provider= SQLOLEDB.1; PassWord = s3cret;Persist Security Info = True; User ID = sa; "
                              "Initial Catalog = Lottery; Data Source = db.lan;"
                           << "QODBC"
                           << "DRIVER={FreeTDS};SERVER=db.lan;DATABASE=Lottery"
                           << "DRIVER={FreeTDS};SERVER=db.lan;DATABASE=Lottery;UID=sa;PWD=s3cret" << 0;
    // host,port splits into SERVER and PORT. An empty Initial Catalog and an empty password are
    // left out rather than written empty.
    QTest::newRow("mssql, port and no database")
        << "Provider= SQLOLEDB.1; PassWord = ;Persist Security Info = True; User ID = sa; "
           "Initial Catalog = ; Data Source = db.lan,1433;"
        << "QODBC"
        << "DRIVER={FreeTDS};SERVER=db.lan;PORT=1433"
        << "DRIVER={FreeTDS};SERVER=db.lan;PORT=1433;UID=sa" << 0;
    // host:port splits the same way, and Connect Timeout=60 becomes timeoutSeconds.
    QTest::newRow("sybase_oledb")
        << "Provider=Sybase.ASEOLEDBProvider;Data Source=ase.lan:5000;Password=ase pw;User ID=ase;"
           "Connect Timeout=60;"
        << "QODBC"
        << "DRIVER={FreeTDS};SERVER=ase.lan;PORT=5000"
        << "DRIVER={FreeTDS};SERVER=ase.lan;PORT=5000;UID=ase;PWD=ase pw" << 60;
    // A DSN string keeps the DSN itself as the database name.
    QTest::newRow("sybase_odbc") << "prodiver={Sybase ASE ODBC Driver};dsn=SsqDsn;uid=odbcuser;pwd=odbc-pw"
                                 << "QODBC"
                                 << "SsqDsn"
                                 << "DSN=SsqDsn;UID=odbcuser;PWD=odbc-pw" << 0;
    QTest::newRow("sybase_odbc, no password") << "prodiver={Sybase ASE ODBC Driver};dsn=SsqDsn;uid=u;pwd="
                                              << "QODBC"
                                              << "SsqDsn"
                                              << "DSN=SsqDsn;UID=u" << 0;
    // An unquoted value ends at the first semicolon, so pwd=a;b gives PWD=a.
    QTest::newRow("a semicolon ends the password") << "prodiver={Sybase ASE ODBC Driver};dsn=My Dsn;uid=u;pwd=a;b"
                                                   << "QODBC"
                                                   << "My Dsn"
                                                   << "DSN=My Dsn;UID=u;PWD=a" << 0;
    // A quoted password holding } and ; is braced in the ODBC text with } doubled, so x}y;z
    // becomes {x}}y;z}. The blanks around u are trimmed.
    QTest::newRow("braces in a password")
        << "Provider=Sybase.ASEOLEDBProvider;Data Source=h;Password=\"x}y;z\";User ID= u "
        << "QODBC"
        << "DRIVER={FreeTDS};SERVER=h"
        << "DRIVER={FreeTDS};SERVER=h;UID=u;PWD={x}}y;z}" << 0;
}

void TestConnString::targets()
{
    QFETCH(QString, connectionString);
    QFETCH(QString, driver);
    QFETCH(QString, fileOrDatabase);
    QFETCH(QString, odbcText);
    QFETCH(int, timeout);

    const ConnectionTarget target = connectionTargetFor(connectionString);
    QCOMPARE(target.driver, driver);
    QCOMPARE(target.timeoutSeconds, timeout);
    if (driver == QStringLiteral("QSQLITE")) {
        QCOMPARE(target.filePath, fileOrDatabase);
        // In SQLite's URI form, mode=rw opens an existing file for reading and writing without
        // creating it.
        QVERIFY2(target.databaseName.endsWith(QStringLiteral("?mode=rw")), qPrintable(target.databaseName));
    } else {
        QCOMPARE(target.databaseName, fileOrDatabase);
        QCOMPARE(target.odbcText(), odbcText);
    }
}

void TestConnString::unknownTargets_data()
{
    QTest::addColumn<QString>("connectionString");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "  ";
    // A string with an unknown provider, Jet with no Data Source, or neither a provider nor a dsn
    // is refused.
    QTest::newRow("unknown provider") << "Provider=OraOLEDB.Oracle;Data Source=x;Password=pw";
    QTest::newRow("Jet without file") << "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False";
    QTest::newRow("no provider, no dsn") << "uid=u;pwd=p";
}

void TestConnString::unknownTargets()
{
    QFETCH(QString, connectionString);
    // A refused string throws DatabaseError. Its message is not empty and contains no "pw", so
    // neither the password of the unknown-provider row nor a pwd key is echoed.
    try {
        connectionTargetFor(connectionString);
        QFAIL("accepted");
    } catch (const DatabaseError &e) {
        QVERIFY(!e.message().isEmpty());
        QVERIFY(!e.message().contains(QStringLiteral("pw")));
    }
}

void TestConnString::parseValues_data()
{
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // A Windows path with backslashes and a blank is returned unchanged.
    const QString jet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\a b\\Data\\Data.mdb;"
                                       "Persist Security Info=False;Jet OLEDB:Database Password=\"mub#ket\";");
    QTest::newRow("Jet file") << jet << "data source"
                              << "C:\\a b\\Data\\Data.mdb";
    QTest::newRow("Jet password without quotes") << jet << "jet oledb:database password"
                                                 << "mub#ket";
    // Blanks around key and value are trimmed while inner blanks are kept, and keys are matched in
    // lower case.
    QTest::newRow("blanks around key and value") << " PassWord = s3 cret ;x=1"
                                                 << "password"
                                                 << "s3 cret";
    // Inside quotes a doubled quote stands for one quote, and a semicolon does not end the value.
    QTest::newRow("doubled quote inside quotes") << "a='it''s';b=2"
                                                 << "a"
                                                 << "it's";
    QTest::newRow("semicolon inside quotes") << "a=\"x;y\";b=2"
                                             << "a"
                                             << "x;y";
    // Keys that differ only in case are the same key, and the last one wins.
    QTest::newRow("last duplicate wins") << "a=1;A=2"
                                         << "a"
                                         << "2";
    // Only the first = splits the key from the value.
    QTest::newRow("value with equals") << "a=x=y"
                                       << "a"
                                       << "x=y";
}

void TestConnString::parseValues()
{
    QFETCH(QString, connectionString);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // A missing key gives "<missing>", so an empty value and an absent key can be told apart.
    QCOMPARE(parseConnectionString(connectionString).value(key, QStringLiteral("<missing>")), value);
}

void TestConnString::scrub_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<QString>("expected");

    // A PWD value is masked up to the next semicolon.
    QTest::newRow("PWD in an ODBC text") << "connect DSN=x;UID=u;PWD=topsecret;X=1" << QStringList()
                                         << "connect DSN=x;UID=u;PWD=***;X=1";
    // A braced value is masked as a whole, including its doubled }.
    QTest::newRow("braced PWD") << "DSN=x;PWD={a;b}};c};UID=u" << QStringList() << "DSN=x;PWD=***;UID=u";
    // The Jet password is masked together with its quotes.
    QTest::newRow("Jet password") << "Jet OLEDB:Database Password=\"mub#ket\";" << QStringList()
                                  << "Jet OLEDB:Database Password=***;";
    QTest::newRow("PassWord with blanks") << "PassWord = s3cret;User" << QStringList() << "PassWord = ***;User";
    // Strings passed in are masked wherever they appear. A one-letter string is ignored, since
    // otherwise every a in table would be masked.
    QTest::newRow("known secret anywhere")
        << "login failed for s3cret" << QStringList { QStringLiteral("s3cret") } << "login failed for ***";
    QTest::newRow("one-letter secret left alone") << "table" << QStringList { QStringLiteral("a") } << "table";
    QTest::newRow("nothing to hide") << "no such table: tb_x" << QStringList() << "no such table: tb_x";
}

void TestConnString::scrub()
{
    QFETCH(QString, text);
    QFETCH(QStringList, secrets);
    QFETCH(QString, expected);
    QCOMPARE(scrubSecrets(text, secrets), expected);
}

// Runs with a QCoreApplication; none of these tests needs a GUI.
QTEST_GUILESS_MAIN(TestConnString)
#include "tst_db_connstring.moc"
