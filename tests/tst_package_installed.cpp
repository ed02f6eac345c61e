// The Debian package as a player gets it: unpacked into a throw-away root
// (dpkg -x), its files, lintian and the AppStream check, then the installed
// program started offscreen with an empty home.
//
// What the runs prove: the installed program, on first start, fills the
// player's data folder from the installed copy and opens its database there;
// on a restart it opens that same database again and does not fill it afresh;
// nothing is written under the install root. The formula itself is stored by
// the real editor in this test program, with the same choice of folder the
// installed program makes (its folder is set to the root's usr/bin), and read
// back by a fresh main window after the installed program's restart: an
// offscreen program shows its list to no one, so the list is not read from the
// installed process itself.

#include "TestSupport.h"

#include "core/apppaths.h"
#include "db/Connection.h"
#include "forms/ufrmEditMath.h"
#include "forms/ufrmMain.h"
#include "widgets/NumberEdit.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kTitle = QStringLiteral("安装测试 7选6保5");

struct Run
{
    int exitCode = -1;
    QString out;
};

Run run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run result;
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        result.out = QStringLiteral("%1 did not finish: %2").arg(program, p.errorString());
        return result;
    }
    result.exitCode = p.exitCode();
    result.out = QString::fromUtf8(p.readAll());
    return result;
}

// Every file and folder under root with its size, time and (files) contents.
QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> entries;
    QDirIterator it(
        root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString what = QString::number(info.lastModified().toMSecsSinceEpoch());
        if (info.isFile()) {
            QFile f(path);
            what += u' ' + QString::number(info.size()) + u' ';
            if (f.open(QIODevice::ReadOnly))
                what += QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        entries.insert(path.mid(root.size()), what);
    }
    return entries;
}

// Counts the formulas of a database file, read from a copy so that not even
// SQLite's side files appear beside the original.
int formulaCount(const QString &file, const QString &title = QString())
{
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("copy.mdb"));
    if (!QFile::copy(file, copy))
        return -1;
    if (QFileInfo::exists(file + QStringLiteral("-wal"))
        && !QFile::copy(file + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return -1;
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("package_count"));
        db.setDatabaseName(copy);
        if (db.open()) {
            QSqlQuery q(db);
            const bool ok = title.isEmpty()
                ? q.exec(QStringLiteral("SELECT COUNT(*) FROM tb_MathTitle"))
                : (q.prepare(QStringLiteral("SELECT COUNT(*) FROM tb_MathTitle WHERE title = ?")),
                    q.addBindValue(title), q.exec());
            if (ok && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("package_count"));
    return count;
}

} // namespace

class TestPackageInstalled final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void files_data();
    void files();
    void depends();
    void desktopEntry();
    void icon_data();
    void icon();
    void lintianFindsNoError();
    void metainfoValidates();

    void firstStartFillsThePlayersFolder();
    void storedFormulaSurvivesARestart();
    void nothingWrittenUnderTheRoot();

private:
    QString usr(const QString &relative) const { return m_root->path() + QStringLiteral("/usr/") + relative; }
    QString playerData() const { return m_home->path() + QStringLiteral("/.local/share/ssqwheel/Data/"); }
    // Starts the installed program and stops it once it has opened the
    // player's database (its write-ahead log appears). False on a timeout.
    bool startInstalledProgram(QString *log);

    QString m_deb;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QTemporaryDir> m_home;
    QMap<QString, QString> m_unpacked;
    QByteArray m_oldHome;
};

void TestPackageInstalled::initTestCase()
{
    m_deb = qEnvironmentVariable("WHEEL_DEB_FILE");
    QVERIFY2(QFileInfo(m_deb).isFile(),
        qPrintable(m_deb + QStringLiteral(" is missing (cmake --build build --target deb)")));
    m_root = std::make_unique<QTemporaryDir>();
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid() && m_home->isValid());
    const Run unpack = run(QStringLiteral("dpkg"), { QStringLiteral("-x"), m_deb, m_root->path() });
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.out));
    m_unpacked = snapshot(m_root->path());
    QVERIFY(!m_unpacked.isEmpty());

    // This process looks for the player's folder the way the installed program does.
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qunsetenv("XDG_DATA_HOME");
}

void TestPackageInstalled::cleanupTestCase()
{
    releaseDatabaseFiles();
    AppPaths::setDataDir(QString());
    AppPaths::setApplicationDirOverride(QString());
    if (!m_oldHome.isNull())
        qputenv("HOME", m_oldHome);
}

void TestPackageInstalled::files_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("present");

    for (const char *tool : { "ssqwheel", "wheeltool", "scramble" })
        QTest::newRow(tool) << QStringLiteral("bin/") + QLatin1String(tool) << true;
    for (const char *file : { "Data.mdb", "Print.fr3", "Config.ini.example", "balls/red01.png", "balls/red33.png",
             "balls/white01.png", "balls/white33.png" })
        QTest::newRow(file) << QStringLiteral("share/ssqwheel/Data/") + QLatin1String(file) << true;
    QTest::newRow("desktop entry") << QStringLiteral("share/applications/ssqwheel.desktop") << true;
    QTest::newRow("metainfo") << QStringLiteral("share/metainfo/com.example.ssqwheel.metainfo.xml") << true;
    QTest::newRow("copyright") << QStringLiteral("share/doc/ssqwheel/copyright") << true;
    QTest::newRow("changelog") << QStringLiteral("share/doc/ssqwheel/changelog.gz") << true;

    // Build-time tools and build leftovers stay out.
    for (const char *absent :
        { "bin/Data", "bin/makedb", "bin/makeballs", "bin/seedtool", "share/ssqwheel/Data/balls/.stamp",
            "share/ssqwheel/Data/Data.mdb-wal", "share/ssqwheel/Data/Data.mdb-shm", "share/ssqwheel/Data/seed" })
        QTest::newRow(absent) << QString::fromLatin1(absent) << false;
}

void TestPackageInstalled::files()
{
    QFETCH(QString, path);
    QFETCH(bool, present);
    const QFileInfo info(usr(path));
    QCOMPARE(info.exists(), present);
    if (present && path.startsWith(QStringLiteral("bin/")))
        QVERIFY(info.isExecutable());
    if (present && path.startsWith(QStringLiteral("share/")))
        QVERIFY(!info.isExecutable());
}

void TestPackageInstalled::depends()
{
    const Run field = run(QStringLiteral("dpkg-deb"), { QStringLiteral("-f"), m_deb, QStringLiteral("Depends") });
    QCOMPARE(field.exitCode, 0);
    QStringList names;
    for (const QString &item : field.out.split(u',', Qt::SkipEmptyParts))
        names << item.trimmed().section(u' ', 0, 0);
    // From dpkg-shlibdeps, and what Qt loads by name at run time.
    for (const char *needed : { "libc6", "libqt6core6", "libqt6widgets6", "libqt6sql6", "libqt6printsupport6",
             "libqt6sql6-sqlite", "libqt6sql6-odbc", "qt6-qpa-plugins", "fonts-noto-cjk", "qt6-translations-l10n" })
        QVERIFY2(names.contains(QLatin1String(needed)), qPrintable(QLatin1String(needed) + u'\n' + field.out));
}

void TestPackageInstalled::desktopEntry()
{
    QFile f(usr(QStringLiteral("share/applications/ssqwheel.desktop")));
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    const auto isChinese = [](const QString &text) {
        return std::any_of(
            text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    QVERIFY2(isChinese(keys.value(QStringLiteral("Name"))), qPrintable(keys.value(QStringLiteral("Name"))));
    QVERIFY2(isChinese(keys.value(QStringLiteral("Comment"))), qPrintable(keys.value(QStringLiteral("Comment"))));
    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(keys.value(QStringLiteral("Categories")), QStringLiteral("Game;"));
    // What it starts and shows is in the package.
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("ssqwheel"));
    QVERIFY(QFileInfo(usr(QStringLiteral("bin/ssqwheel"))).isExecutable());
    QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("ssqwheel"));
    QVERIFY(QFileInfo::exists(usr(QStringLiteral("share/icons/hicolor/48x48/apps/ssqwheel.png"))));
}

void TestPackageInstalled::icon_data()
{
    QTest::addColumn<int>("size");
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        QTest::addRow("%dx%d", size, size) << size;
}

void TestPackageInstalled::icon()
{
    QFETCH(int, size);
    const QString file = usr(QStringLiteral("share/icons/hicolor/%1x%1/apps/ssqwheel.png").arg(size));
    QImage image;
    QVERIFY2(image.load(file), qPrintable(file));
    QCOMPARE(image.size(), QSize(size, size));
    image = image.convertToFormat(QImage::Format_ARGB32);
    // A red ball on a clear background.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, 0)), 0);
    const QRgb body = image.pixel(size / 2, size * 2 / 3);
    QCOMPARE(qAlpha(body), 255);
    QVERIFY2(qRed(body) > qGreen(body) + 80 && qRed(body) > qBlue(body) + 80, qPrintable(QString::number(body, 16)));
}

void TestPackageInstalled::lintianFindsNoError()
{
    const Run lintian
        = run(QStringLiteral("lintian"), { QStringLiteral("--fail-on"), QStringLiteral("error"), m_deb }, 300000);
    // Running as root draws a note of its own; the tags are what matter.
    QStringList tags = lintian.out.split(u'\n', Qt::SkipEmptyParts);
    tags.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("running with root")); });
    if (!tags.isEmpty())
        qInfo("lintian:\n%s", qUtf8Printable(tags.join(u'\n')));
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.out));
    QVERIFY2(!lintian.out.contains(QStringLiteral("E: ")), qPrintable(lintian.out));
}

void TestPackageInstalled::metainfoValidates()
{
    const Run check = run(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate"), QStringLiteral("--no-net"),
            usr(QStringLiteral("share/metainfo/com.example.ssqwheel.metainfo.xml")) });
    QVERIFY2(check.exitCode == 0, qPrintable(check.out));
}

bool TestPackageInstalled::startInstalledProgram(QString *log)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "LD_LIBRARY_PATH" })
        env.remove(QLatin1String(name));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    // Started from inside the root: a write relative to the working folder shows up there too.
    program.setWorkingDirectory(m_root->path());
    program.start(usr(QStringLiteral("bin/ssqwheel")), {});
    if (!program.waitForStarted(10000)) {
        *log = program.errorString();
        return false;
    }
    const QString wal = playerData() + QStringLiteral("Data.mdb-wal");
    QElapsedTimer timer;
    timer.start();
    bool opened = false;
    while (!opened && program.state() == QProcess::Running && timer.elapsed() < 30000) {
        program.waitForFinished(10);
        opened = QFileInfo::exists(wal);
    }
    const bool stillRunning = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);
    *log = QString::fromUtf8(program.readAll());
    if (!stillRunning)
        *log += QStringLiteral("\n(the program ended by itself, exit code %1)").arg(program.exitCode());
    return opened && stillRunning;
}

void TestPackageInstalled::firstStartFillsThePlayersFolder()
{
    QVERIFY(QDir(m_home->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    QString log;
    QVERIFY2(startInstalledProgram(&log), qPrintable(log));

    // Everything of the installed copy, byte for byte.
    const QString installed = usr(QStringLiteral("share/ssqwheel/Data/"));
    QDirIterator it(installed, QDir::Files, QDirIterator::Subdirectories);
    qsizetype files = 0;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString copy = playerData() + source.mid(installed.size());
        QFile a(source);
        QFile b(copy);
        QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(copy));
        if (!source.endsWith(QStringLiteral("Data.mdb")))
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(copy));
        QVERIFY(QFileInfo(copy).permissions() & QFile::WriteOwner);
        ++files;
    }
    QVERIFY(files > 3); // Data.mdb, Print.fr3, Config.ini.example and the pictures
    // The shipped library, whole.
    const int shipped = formulaCount(installed + QStringLiteral("Data.mdb"));
    QVERIFY(shipped >= 100);
    QCOMPARE(formulaCount(playerData() + QStringLiteral("Data.mdb")), shipped);
}

void TestPackageInstalled::storedFormulaSurvivesARestart()
{
    // The installed program's choice, made in this process.
    AppPaths::setApplicationDirOverride(usr(QStringLiteral("bin/")));
    QString failure;
    const AppPaths::DataChoice choice = AppPaths::useDataDir(true, &failure);
    QCOMPARE(failure, QString());
    QCOMPARE(choice.dir, playerData());
    QVERIFY(!choice.portable);
    const int shipped = formulaCount(playerData() + QStringLiteral("Data.mdb"));

    // A formula stored through the editor, as a player stores one.
    {
        Seam::Recorder seam;
        TfrmEditMath editor;
        frmEditMath = &editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.edtTitle->setText(kTitle);
        editor.edtXuan->setText(QStringLiteral("7"));
        editor.edtZhong->setText(QStringLiteral("6"));
        editor.edtBao->setText(QStringLiteral("5"));
        editor.edtZhu->setText(QStringLiteral("0"));
        const QList<QList<int>> rows { { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3, 4, 5, 7 }, { 1, 2, 3, 4, 6, 7 },
            { 1, 2, 3, 5, 6, 7 }, { 1, 2, 4, 5, 6, 7 }, { 1, 3, 4, 5, 6, 7 }, { 2, 3, 4, 5, 6, 7 } };
        editor.edtZhu->setText(QString::number(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 6; ++c)
                editor.sgMathContent->setCells(c + 1, r + 1, QString::number(rows.at(r).at(c)));
        }
        QTest::mouseClick(editor.btnAdd, Qt::LeftButton);
        frmEditMath = nullptr;
        QCOMPARE(seam.boxes.size(), 1);
        QCOMPARE(seam.boxes.at(0).text, QStringLiteral("提示: 执行成功！"));
    }
    releaseDatabaseFiles();
    QCOMPARE(formulaCount(playerData() + QStringLiteral("Data.mdb"), kTitle), 1);
    QTRY_VERIFY(!QFileInfo::exists(playerData() + QStringLiteral("Data.mdb-wal")));

    // The installed program again: it opens the player's database, and the
    // folder is not filled afresh.
    QString log;
    QVERIFY2(startInstalledProgram(&log), qPrintable(log));
    QCOMPARE(formulaCount(playerData() + QStringLiteral("Data.mdb"), kTitle), 1);
    QCOMPARE(formulaCount(playerData() + QStringLiteral("Data.mdb")), shipped + 1);

    // And the main window, started afresh with the same choice, lists it.
    AppPaths::setDataDir(QString());
    AppPaths::useDataDir(true, &failure);
    QCOMPARE(failure, QString());
    {
        Seam::Recorder seam;
        TfrmMain main;
        frmMain = &main;
        QStringList titles;
        for (int r = 1; r < main.sgMathTitle->RowCount(); ++r)
            titles.append(main.sgMathTitle->Cells(1, r));
        frmMain = nullptr;
        QVERIFY2(titles.contains(kTitle), qPrintable(titles.join(u'\n')));
        QCOMPARE(titles.size(), shipped + 1);
        QVERIFY2(seam.boxes.isEmpty(), seam.boxes.isEmpty() ? "" : qPrintable(seam.boxes.first().text));
    }
    releaseDatabaseFiles();
}

void TestPackageInstalled::nothingWrittenUnderTheRoot()
{
    const QMap<QString, QString> now = snapshot(m_root->path());
    QStringList changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_unpacked.value(it.key()) != it.value())
            changed << it.key();
    }
    for (auto it = m_unpacked.cbegin(); it != m_unpacked.cend(); ++it) {
        if (!now.contains(it.key()))
            changed << it.key() + QStringLiteral(" (gone)");
    }
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u'\n')));
}

QTEST_MAIN(TestPackageInstalled)
#include "tst_package_installed.moc"
