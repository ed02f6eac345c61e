// The scramble tool writes what the program unscrambles: every text it
// prints goes back through DecryptString with the key in force.

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/AppSettings.h"
#include "db/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestScrambleTool final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void seedIsRandom();

private:
    // A copy of the tool in a folder of its own, with this Config.ini beside it (none when null).
    QString installTool(const QByteArray &config);
    Run run(const QString &tool, const QStringList &arguments, const QByteArray &input = QByteArray());

    QString m_built;
    std::vector<std::unique_ptr<QTemporaryDir>> m_dirs;
};

void TestScrambleTool::initTestCase()
{
    const QString toolsDir = qEnvironmentVariable("WHEEL_TOOLS_DIR");
    QVERIFY2(!toolsDir.isEmpty(), "WHEEL_TOOLS_DIR is not set");
    m_built = QDir(toolsDir).filePath(QStringLiteral("scramble"));
    QVERIFY2(QFile::exists(m_built), qPrintable(m_built));
}

QString TestScrambleTool::installTool(const QByteArray &config)
{
    auto *dir = m_dirs.emplace_back(std::make_unique<QTemporaryDir>()).get();
    const QString tool = dir->filePath(QStringLiteral("scramble"));
    if (!QFile::copy(m_built, tool))
        return QString();
    QDir(dir->path()).mkpath(QStringLiteral("Data"));
    if (!config.isNull()) {
        QFile file(dir->filePath(QStringLiteral("Data/Config.ini")));
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
            return QString();
    }
    return tool;
}

Run TestScrambleTool::run(const QString &tool, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(tool, arguments);
    Run result;
    if (!process.waitForStarted())
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestScrambleTool::roundTrip_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("via"); // "argument", "dashes" or "input"

    const QString builtIn = AppSettings::defaultScramblerKey();
    QTest::newRow("no Config.ini, argument") << QByteArray() << builtIn << "mub#ket"
                                             << "argument";
    QTest::newRow("own key, argument") << QByteArray("[app]\r\nScramblerKey=Q1w2E3r4T5y6U\r\n") << "Q1w2E3r4T5y6U"
                                       << "s3cret pw"
                                       << "argument";
    QTest::newRow("own key, standard input") << QByteArray("[APP]\nscramblerkey=Q1w2E3r4T5y6U\n") << "Q1w2E3r4T5y6U"
                                             << "from stdin; with blanks "
                                             << "input";
    QTest::newRow("leading dash") << QByteArray() << builtIn << "-dash"
                                  << "dashes";
    QTest::newRow("Latin-1 letters") << QByteArray() << builtIn << "Grüße"
                                     << "argument";
    QTest::newRow("longer than the key") << QByteArray() << builtIn << "0123456789abcdefghijklmnop"
                                         << "input";
}

void TestScrambleTool::roundTrip()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, key);
    QFETCH(QString, password);
    QFETCH(QString, via);

    const QString tool = installTool(config);
    QVERIFY(!tool.isEmpty());
    const Run result = via == QStringLiteral("input")
        ? run(tool, {}, password.toUtf8() + "\r\n")
        : run(tool,
            via == QStringLiteral("dashes") ? QStringList { QStringLiteral("--"), password }
                                            : QStringList { password });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());
    QVERIFY(result.out.endsWith(u'\n'));
    const QString scrambled = result.out.trimmed();
    QCOMPARE(scrambled.size(), 2 + 2 * password.size());
    QVERIFY(!result.out.contains(password));

    DbWatch watch;
    QCOMPARE(DecryptString(scrambled, key), password);
    QCOMPARE(watch.messages, QStringList());

    // And the way the program reads it: from Config.ini, through GetConnString.
    TempAppDir app;
    app.writeConfig(config + "\n[mssql]\nPassword=" + scrambled.toUtf8() + "\n");
    // Quoted where it holds ';', '=', quotes or outer blanks: it reads back as the password, whole.
    const QString connectionString = GetConnString(QStringLiteral("mssql"));
    QVERIFY(connectionString.contains(QStringLiteral("PassWord = ") + connectionValue(password, false) + u';'));
    QCOMPARE(parseConnectionString(connectionString).value(QStringLiteral("password")), password);
}

void TestScrambleTool::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("empty argument") << QStringList { QString() } << QByteArray() << 1;
    QTest::newRow("empty input") << QStringList() << QByteArray("\n") << 1;
    QTest::newRow("Chinese password") << QStringList { QStringLiteral("密码pw") } << QByteArray() << 1;
    QTest::newRow("too many arguments") << QStringList { QStringLiteral("firstPw9"), QStringLiteral("secondPw9") }
                                        << QByteArray() << 2;
}

void TestScrambleTool::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    const QString tool = installTool(QByteArray());
    const Run result = run(tool, arguments, input);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, QString());
    QVERIFY(!result.err.isEmpty());
    for (const QString &argument : arguments) {
        if (!argument.isEmpty())
            QVERIFY2(!result.err.contains(argument), qPrintable(result.err));
    }
}

void TestScrambleTool::seedIsRandom()
{
    const QString tool = installTool(QByteArray());
    QSet<QString> seen;
    for (int i = 0; i < 6; ++i) {
        const Run result = run(tool, { QStringLiteral("same password") });
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(
            DecryptString(result.out.trimmed(), AppSettings::defaultScramblerKey()), QStringLiteral("same password"));
        seen.insert(result.out);
    }
    QVERIFY(seen.size() > 1);
}

QTEST_GUILESS_MAIN(TestScrambleTool)
#include "tst_tools_scramble.moc"
