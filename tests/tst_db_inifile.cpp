// The INI reader: Windows profile rules on the files a user writes by hand.

#include "db/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test writes raw bytes into the scratch directory and then reads them back through IniFile.
// That way the file's exact line ends, quotes, case and byte order marks reach the parser
// unchanged.
class TestIniFile final : public QObject
{
    Q_OBJECT

private slots:
    void readString_data();
    void readString();
    void encodings_data();
    void encodings();
    void missingFile();

private:
    // Shared by every test function and removed with the test object. Rows reuse the same file
    // names, so each write truncates first.
    QTemporaryDir m_dir;
};

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // CRLF line ends. The next rows reuse these bytes and change only the section and key they ask
    // for, or ask for one that is absent.
    const QByteArray basic = "[mssql]\r\nDataSource=db.lan\r\nUserID=sa\r\n";
    QTest::newRow("plain read") << basic << "mssql"
                                << "DataSource"
                                << "db.lan";
    QTest::newRow("section in capitals") << basic << "MSSQL"
                                         << "DataSource"
                                         << "db.lan";
    QTest::newRow("key in other case") << basic << "mssql"
                                       << "datasource"
                                       << "db.lan";
    // "<default>" is the sentinel passed as the default. readString also derives the hasKey
    // expectation from it, so a row whose real value was "<default>" would contradict itself.
    QTest::newRow("missing key reads default") << basic << "mssql"
                                               << "Database"
                                               << "<default>";
    QTest::newRow("missing section reads default") << basic << "sybase_odbc"
                                                   << "DataSource"
                                                   << "<default>";
    QTest::newRow("written section in capitals") << QByteArray("[MsSql]\nUserID=sa\n") << "mssql"
                                                 << "UserID"
                                                 << "sa";
    QTest::newRow("blanks around names and value") << QByteArray("  [ app ]  \n  HomePage  =  http://x/  \n") << "app"
                                                   << "HomePage"
                                                   << "http://x/";
    // A key with nothing after '=' exists. It reads as "" and hasKey is true, because "" differs
    // from the sentinel.
    QTest::newRow("empty value is not the default") << QByteArray("[app]\nAccessPassword=\n") << "app"
                                                    << "AccessPassword"
                                                    << "";
    // One matching pair of outer quotes is stripped and the blanks inside it are kept: `" x y "`
    // reads as ` x y `.
    QTest::newRow("double quotes removed") << QByteArray("[a]\nk=\" x y \"\n") << "a"
                                           << "k"
                                           << " x y ";
    QTest::newRow("single quotes removed") << QByteArray("[a]\nk='v'\n") << "a"
                                           << "k"
                                           << "v";
    // A double quote closed by a single quote is not a pair, so all three characters stay.
    QTest::newRow("unmatched quotes kept") << QByteArray("[a]\nk=\"v'\n") << "a"
                                           << "k"
                                           << "\"v'";
    // Only the first '=' splits key from value, and a ';' inside a value is kept as text.
    QTest::newRow("equals inside value") << QByteArray("[a]\nk=x=y;z\n") << "a"
                                         << "k"
                                         << "x=y;z";
    // Keys compare without case, so K=2 is a second copy of k, and the lookup stops at the first
    // one.
    QTest::newRow("first duplicate key wins") << QByteArray("[a]\nk=1\nK=2\n") << "a"
                                              << "k"
                                              << "1";
    // [A] reopens section a. The lookup searches every block with that name, whatever its case,
    // and finds k only in the third block.
    QTest::newRow("repeated section read as one") << QByteArray("[a]\nx=1\n[b]\ny=2\n[A]\nk=3\n") << "a"
                                                  << "k"
                                                  << "3";
    QTest::newRow("comment line ignored") << QByteArray("[a]\n;k=1\nk=2\n") << "a"
                                          << "k"
                                          << "2";
    // A key above the first header is not attached to the section that follows.
    QTest::newRow("key before any section belongs to none") << QByteArray("k=1\n[a]\n") << "a"
                                                            << "k"
                                                            << "<default>";
    QTest::newRow("line without equals ignored") << QByteArray("[a]\nk\nk=2\n") << "a"
                                                 << "k"
                                                 << "2";
    // A lone CR must end a line. Otherwise all three entries would be one line and m would never
    // be found.
    QTest::newRow("old Mac line ends") << QByteArray("[a]\rk=1\rm=2\r") << "a"
                                       << "m"
                                       << "2";
    QTest::newRow("no line end at the end") << QByteArray("[a]\nk=last") << "a"
                                            << "k"
                                            << "last";
    // A header missing its ']' still opens section a.
    QTest::newRow("section without closing bracket") << QByteArray("[a\nk=1\n") << "a"
                                                     << "k"
                                                     << "1";
    QTest::newRow("Chinese value") << QByteArray("[a]\nk=双色球\n") << "a"
                                   << "k"
                                   << "双色球";
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath(QStringLiteral("Config.ini"));
    QFile file(path);
    // Truncate keeps a shorter row from inheriting the tail of the previous row's longer file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();

    // Built only after close(), so every written byte is on disk when IniFile reads the file.
    const IniFile ini(path);
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("<default>")), expected);
    // hasKey must agree with ReadString: it is true exactly when the row expects a real value
    // rather than the sentinel.
    QCOMPARE(ini.hasKey(section, key), expected != QStringLiteral("<default>"));
}

void TestIniFile::encodings_data()
{
    QTest::addColumn<QByteArray>("contents");

    // A non-ASCII value, so a wrong decoding shows up as garbled text rather than passing by
    // accident.
    const QString text = QStringLiteral("[sybase_odbc]\r\nDataSource=数据源\r\n");
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // The explicit length of 2 gives exactly the two BOM bytes. The loop below then adds each
    // UTF-16 code unit by hand.
    QByteArray le("\xFF\xFE", 2);
    QByteArray be("\xFE\xFF", 2);
    // Each QChar is one UTF-16 code unit. For example '[' (0x005B) becomes 5B 00 in le and 00 5B
    // in be.
    for (const QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 LE with BOM") << le;
    QTest::newRow("UTF-16 BE with BOM") << be;
}

void TestIniFile::encodings()
{
    QFETCH(QByteArray, contents);
    const QString path = m_dir.filePath(QStringLiteral("encoded.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    // Section and key are asked in a different case than written, so each row checks decoding and
    // lookup together. The empty default makes a miss fail the compare.
    QCOMPARE(IniFile(path).ReadString(QStringLiteral("SYBASE_ODBC"), QStringLiteral("datasource"), QString()),
        QStringLiteral("数据源"));
}

void TestIniFile::missingFile()
{
    // This file is never created.
    const IniFile ini(m_dir.filePath(QStringLiteral("none.ini")));
    QCOMPARE(ini.ReadString(QStringLiteral("mssql"), QStringLiteral("DataSource"), QStringLiteral("d")),
        QStringLiteral("d"));
    // An absent file reads like an empty one: the default comes back as given, whether it is
    // non-empty or a null QString.
    QCOMPARE(ini.ReadString(QStringLiteral("mssql"), QStringLiteral("DataSource"), QString()), QString());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_db_inifile.moc"
