// Where the data folder is: Data/ beside the program when it holds a writable
// database, otherwise the player's folder filled from the installed copy.
// Every case is laid out as real files in a temporary folder.

#include "core/apppaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Makes the parent folders first; true only when every byte was written.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", so comparing it with a present file fails visibly; two
    // missing files still compare equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool runningAsRoot()
{
    // Root ignores file permissions, so read-only cases cannot hold for it.
    return geteuid() == 0;
}

} // namespace

// Each test gets a fresh temporary folder in init; cleanup resets the global AppPaths settings
// (copy room, data folder, application-folder override) so one test's settings do not reach the
// next.
class TestAppPaths final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choice_data();
    void choice();
    void readOnlyDatabaseBesideIsNotUsed();
    void withoutAHomeTheFolderBesideStays();

    void prepareFillsMissingFiles();
    void prepareKeepsThePlayersFiles();
    void prepareLeavesSideFilesBehind();
    void prepareReportsWhatFailed();
    void fullDeviceLeavesNoCutOffFile();
    void playersFolderThatCannotBeMadeUsesTheInstalledLibrary();
    void damagedLibraryIsSetAsideNotDeleted();

    void standardPlacesFollowProgramAndHome();
    void useDataDirMovesDataFiles();

private:
    // Three places inside the temporary folder laid out like a program folder, an XDG data home
    // and an installed share.
    AppPaths::DataPlaces places() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAppPaths::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestAppPaths::cleanup()
{
    AppPaths::setCopyRoom(-1);
    AppPaths::setDataDir(QString());
    AppPaths::setApplicationDirOverride(QString());
    m_dir.reset();
}

AppPaths::DataPlaces TestAppPaths::places() const
{
    const QString root = m_dir->path();
    return { root + QStringLiteral("/usr/bin/Data/"), root + QStringLiteral("/home/.local/share/ssqwheel/Data/"),
        root + QStringLiteral("/usr/share/ssqwheel/Data/") };
}

// files are "place/relative path" entries written before choosing; dir and copyFrom name the
// expected place, with an empty name meaning no folder.
void TestAppPaths::choice_data()
{
    // Which files exist before the choice; what it picks.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("copyFrom");
    QTest::addColumn<bool>("portable");

    const QString beside = QStringLiteral("beside");
    const QString player = QStringLiteral("player");
    const QString installed = QStringLiteral("installed");
    const QString none;

    // Portable only when the folder beside the program is the one chosen.
    QTest::newRow("build tree") << QStringList { QStringLiteral("beside/Data.mdb") } << beside << none << true;
    QTest::newRow("build tree beats an installed copy and the player's folder") << QStringList {
        QStringLiteral("beside/Data.mdb"), QStringLiteral("installed/Data.mdb"), QStringLiteral("player/Data.mdb")
    } << beside << none << true;
    QTest::newRow("installed, first start")
        << QStringList { QStringLiteral("installed/Data.mdb") } << player << installed << false;
    QTest::newRow("installed, later start")
        << QStringList { QStringLiteral("installed/Data.mdb"), QStringLiteral("player/Data.mdb") } << player
        << installed << false;
    QTest::newRow("installed copy without its database is no source")
        << QStringList { QStringLiteral("installed/Print.fr3"), QStringLiteral("player/Data.mdb") } << player << none
        << false;
    QTest::newRow("Data/ beside without a database, nothing to fill from")
        << QStringList { QStringLiteral("beside/Print.fr3") } << beside << none << true;
    QTest::newRow("Data/ beside without a database, the player has one")
        << QStringList { QStringLiteral("beside/Print.fr3"), QStringLiteral("player/Data.mdb") } << player << none
        << false;
    QTest::newRow("Data/ beside without a database, installed copy")
        << QStringList { QStringLiteral("beside/Print.fr3"), QStringLiteral("installed/Data.mdb") } << player
        << installed << false;
    QTest::newRow("nothing anywhere") << QStringList() << player << none << false;
    // "beside/Data.mdb/x" makes Data.mdb a directory beside the program.
    QTest::newRow("a folder named Data.mdb is no database")
        << QStringList { QStringLiteral("beside/Data.mdb/x"), QStringLiteral("installed/Data.mdb") } << player
        << installed << false;
}

void TestAppPaths::choice()
{
    QFETCH(QStringList, files);
    QFETCH(QString, dir);
    QFETCH(QString, copyFrom);
    QFETCH(bool, portable);

    const AppPaths::DataPlaces p = places();
    // Maps a place key to its folder; any other name, such as the empty none, maps to an empty
    // string.
    const auto placeOf = [&](const QString &name) {
        if (name == QStringLiteral("beside"))
            return p.beside;
        if (name == QStringLiteral("player"))
            return p.player;
        if (name == QStringLiteral("installed"))
            return p.installed;
        return QString();
    };
    for (const QString &file : files) {
        // The split is at the first slash: "beside/Data.mdb/x" gives place beside and the relative
        // path "Data.mdb/x".
        const qsizetype slash = file.indexOf(u'/');
        QVERIFY(writeFile(placeOf(file.left(slash)) + file.mid(slash + 1), "x"));
    }

    const AppPaths::DataChoice choice = AppPaths::chooseDataDir(p);
    QCOMPARE(choice.dir, placeOf(dir));
    QCOMPARE(choice.copyFrom, placeOf(copyFrom));
    QCOMPARE(choice.portable, portable);
    // Choosing creates nothing.
    QCOMPARE(QFileInfo::exists(p.player), files.join(u' ').contains(QStringLiteral("player/")));
}

void TestAppPaths::readOnlyDatabaseBesideIsNotUsed()
{
    if (runningAsRoot())
        QSKIP("root may write every file, so no database is read-only to it");
    const AppPaths::DataPlaces p = places();
    QVERIFY(writeFile(p.beside + QStringLiteral("Data.mdb"), "beside"));
    // Owner and user read bits only, so the file is not writable.
    QVERIFY(QFile::setPermissions(p.beside + QStringLiteral("Data.mdb"), QFile::ReadOwner | QFile::ReadUser));

    // Without an installed copy the read-only one beside the program fills the player's folder.
    AppPaths::DataChoice choice = AppPaths::chooseDataDir(p);
    QCOMPARE(choice.dir, p.player);
    QCOMPARE(choice.copyFrom, p.beside);
    // An empty string from prepareDataDir is success; the copy gains write permission although its
    // source had none.
    QCOMPARE(AppPaths::prepareDataDir(choice), QString());
    QCOMPARE(readFile(p.player + QStringLiteral("Data.mdb")), QByteArray("beside"));
    QVERIFY(QFileInfo(p.player + QStringLiteral("Data.mdb")).isWritable());

    // An installed copy comes first.
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb"), "installed"));
    choice = AppPaths::chooseDataDir(p);
    QCOMPARE(choice.dir, p.player);
    QCOMPARE(choice.copyFrom, p.installed);
}

void TestAppPaths::withoutAHomeTheFolderBesideStays()
{
    AppPaths::DataPlaces p = places();
    // An empty player folder stands for having no home: beside is chosen even without a database
    // there, and nothing is copied in.
    p.player.clear();
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb"), "shipped"));
    const AppPaths::DataChoice choice = AppPaths::chooseDataDir(p);
    QCOMPARE(choice.dir, p.beside);
    QCOMPARE(choice.copyFrom, QString());
}

void TestAppPaths::prepareFillsMissingFiles()
{
    const AppPaths::DataPlaces p = places();
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb"), "shipped formulas"));
    QVERIFY(writeFile(p.installed + QStringLiteral("Print.fr3"), "<slip/>"));
    QVERIFY(writeFile(p.installed + QStringLiteral("balls/red01.png"), "red"));
    QVERIFY(writeFile(p.installed + QStringLiteral("balls/white33.png"), "white"));
    // The sources are made read-only so the check below shows the copies still gain owner write.
    for (const QString &file : { QStringLiteral("Data.mdb"), QStringLiteral("balls/red01.png") })
        QVERIFY(QFile::setPermissions(p.installed + file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const AppPaths::DataChoice choice = AppPaths::chooseDataDir(p);
    QCOMPARE(AppPaths::prepareDataDir(choice), QString());

    const QStringList copied { QStringLiteral("Data.mdb"), QStringLiteral("Print.fr3"),
        QStringLiteral("balls/red01.png"), QStringLiteral("balls/white33.png") };
    // The balls subfolder is compared too, so subfolders are expected to be copied.
    for (const QString &file : copied) {
        QCOMPARE(readFile(p.player + file), readFile(p.installed + file));
        // The player's copy is the player's to change, whatever the installed one allows.
        QVERIFY2(QFileInfo(p.player + file).permissions() & QFile::WriteOwner, qPrintable(file));
    }
    // No scratch file is left behind.
    QCOMPARE(QDir(p.player).entryList(QDir::Files | QDir::Hidden),
        (QStringList { QStringLiteral("Data.mdb"), QStringLiteral("Print.fr3") }));
    // And the chosen folder now holds a writable database of its own.
    QCOMPARE(AppPaths::chooseDataDir(p).dir, p.player);
}

void TestAppPaths::prepareKeepsThePlayersFiles()
{
    const AppPaths::DataPlaces p = places();
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb"), "shipped formulas, newer package"));
    QVERIFY(writeFile(p.installed + QStringLiteral("Print.fr3"), "<slip version=\"2\"/>"));
    QVERIFY(writeFile(p.installed + QStringLiteral("balls/red02.png"), "new picture"));
    QVERIFY(writeFile(p.player + QStringLiteral("Data.mdb"), "the player's formulas"));
    QVERIFY(writeFile(p.player + QStringLiteral("Print.fr3"), "<slip mine=\"1\"/>"));
    // Config.ini exists only in the player's folder; it must survive untouched.
    QVERIFY(writeFile(p.player + QStringLiteral("Config.ini"), "[app]\r\n"));

    QCOMPARE(AppPaths::prepareDataDir(AppPaths::chooseDataDir(p)), QString());

    QCOMPARE(readFile(p.player + QStringLiteral("Data.mdb")), QByteArray("the player's formulas"));
    QCOMPARE(readFile(p.player + QStringLiteral("Print.fr3")), QByteArray("<slip mine=\"1\"/>"));
    QCOMPARE(readFile(p.player + QStringLiteral("Config.ini")), QByteArray("[app]\r\n"));
    // What the player's folder lacks is still filled in.
    QCOMPARE(readFile(p.player + QStringLiteral("balls/red02.png")), QByteArray("new picture"));
}

void TestAppPaths::prepareLeavesSideFilesBehind()
{
    // A write-ahead log copied beside another database would be replayed into it.
    const AppPaths::DataPlaces p = places();
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb"), "shipped"));
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb-wal"), "log of the shipped file"));
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb-shm"), "index"));
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb-journal"), "journal"));
    QVERIFY(writeFile(p.player + QStringLiteral("Data.mdb"), "the player's formulas"));

    QCOMPARE(AppPaths::prepareDataDir(AppPaths::chooseDataDir(p)), QString());
    // Only the player's own Data.mdb remains; none of the shipped -wal, -shm or -journal files
    // come across.
    QCOMPARE(QDir(p.player).entryList(QDir::Files), QStringList { QStringLiteral("Data.mdb") });
}

void TestAppPaths::prepareReportsWhatFailed()
{
    const AppPaths::DataPlaces p = places();
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb"), "shipped"));
    // A file where the player's folder should be.
    QVERIFY(writeFile(m_dir->path() + QStringLiteral("/home/.local/share/ssqwheel/Data"), "in the way"));

    const QString failure = AppPaths::prepareDataDir(AppPaths::chooseDataDir(p));
    QVERIFY2(failure.startsWith(QStringLiteral("无法建立文件夹 ")), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("/home/.local/share/ssqwheel/Data")), qPrintable(failure));
    // The reason, not only the folder.
    QVERIFY2(failure.contains(QStringLiteral("是一个文件，不是文件夹")), qPrintable(failure));
    // The file in the way is reported but never removed or overwritten.
    QCOMPARE(readFile(m_dir->path() + QStringLiteral("/home/.local/share/ssqwheel/Data")), QByteArray("in the way"));
}

// The first start on a device that fills up half-way: no file is left cut
// off under its real name (the next start would take a cut-off Data.mdb for
// the library), the failure names the folder and the reason, and the next
// start, with room again, completes the copy.
void TestAppPaths::fullDeviceLeavesNoCutOffFile()
{
    const AppPaths::DataPlaces p = places();
    // 651 × 1024 = 666624 bytes filled with a varying byte pattern, so a cut-off or shifted copy
    // compares unequal.
    QByteArray library(651 * 1024, '\0');
    for (qsizetype i = 0; i < library.size(); ++i)
        library[i] = char(i * 7 % 251);
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb"), library));
    QVERIFY(writeFile(p.installed + QStringLiteral("Print.fr3"), QByteArray(4000, 'p')));
    QVERIFY(writeFile(p.installed + QStringLiteral("Config.ini.example"), "[app]\r\n"));
    QVERIFY(writeFile(p.installed + QStringLiteral("balls/red01.png"), "red"));
    const AppPaths::DataChoice choice = AppPaths::chooseDataDir(p);

    // The room is 380928 bytes, less than the library's 666624, so the copy must run out part-way;
    // -1 below is the value cleanup also resets to.
    AppPaths::setCopyRoom(380928);
    const QString failure = AppPaths::prepareDataDir(choice);
    QVERIFY2(failure.contains(QStringLiteral("磁盘已满")), qPrintable(failure));
    // cleanPath drops the trailing slash, the form the expected message uses for the folder.
    QVERIFY2(failure.contains(QDir::cleanPath(p.player)), qPrintable(failure));
    // Whatever was copied is whole; nothing else is there, not even a scratch file.
    QDirIterator it(p.player, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(p.player).relativeFilePath(file);
        QCOMPARE(readFile(file), readFile(p.installed + relative));
    }
    QVERIFY(!QFileInfo::exists(p.player + QStringLiteral("Data.mdb")));

    AppPaths::setCopyRoom(-1);
    QCOMPARE(AppPaths::prepareDataDir(AppPaths::chooseDataDir(p)), QString());
    for (const QString &file : { QStringLiteral("Data.mdb"), QStringLiteral("Print.fr3"),
             QStringLiteral("Config.ini.example"), QStringLiteral("balls/red01.png") })
        QCOMPARE(readFile(p.player + file), readFile(p.installed + file));
    // No scratch file with ".part" in its name survives the completed second start.
    QCOMPARE(QDir(p.player).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList());
}

// A home that cannot hold the player's folder (a file in the way): this run
// uses the installed library where it is, read-only, and says why.
void TestAppPaths::playersFolderThatCannotBeMadeUsesTheInstalledLibrary()
{
    const QString root = m_dir->path();
    AppPaths::setApplicationDirOverride(root + QStringLiteral("/usr/bin"));
    QVERIFY(writeFile(root + QStringLiteral("/usr/share/ssqwheel/Data/Data.mdb"), "shipped"));
    // A file named ssqwheel blocks making the ssqwheel/Data folder under the data home.
    QVERIFY(writeFile(root + QStringLiteral("/home/.local/share/ssqwheel"), "a file in the way"));
    // isNull separates an unset variable from one set empty, so the environment is put back
    // exactly.
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/home/.local/share")).toLocal8Bit());
    QString error;
    const AppPaths::DataChoice choice = AppPaths::useDataDir(true, &error);
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);

    QVERIFY2(error.contains(QStringLiteral("是一个文件")), qPrintable(error));
    // standInFor records the player's folder the installed one stands in for during this run.
    QCOMPARE(choice.standInFor, root + QStringLiteral("/home/.local/share/ssqwheel/Data/"));
    QCOMPARE(AppPaths::dataDir(), root + QStringLiteral("/usr/share/ssqwheel/Data/"));
    QVERIFY(AppPaths::dataDirReadOnly());
    AppPaths::setDataDir(QString());
    // Clearing the data folder also clears the read-only flag.
    QVERIFY(!AppPaths::dataDirReadOnly());
}

void TestAppPaths::damagedLibraryIsSetAsideNotDeleted()
{
    const AppPaths::DataPlaces p = places();
    QVERIFY(writeFile(p.installed + QStringLiteral("Data.mdb"), "shipped formulas"));
    QVERIFY(writeFile(p.player + QStringLiteral("Data.mdb"), "damaged, with the player's formulas"));
    QVERIFY(writeFile(p.player + QStringLiteral("Data.mdb-wal"), "its log"));
    AppPaths::setDataDir(p.player);
    QString name;
    // Moves the damaged library and its -wal aside under a fresh name, then copies the shipped
    // library in as Data.mdb.
    QCOMPARE(AppPaths::setAsideLibrary(p.installed, &name), QString());
    QVERIFY2(name.startsWith(QStringLiteral("Data-损坏-")) && name.endsWith(QStringLiteral(".mdb")), qPrintable(name));
    QCOMPARE(readFile(p.player + name), QByteArray("damaged, with the player's formulas"));
    QCOMPARE(readFile(p.player + name + QStringLiteral("-wal")), QByteArray("its log"));
    QCOMPARE(readFile(p.player + QStringLiteral("Data.mdb")), QByteArray("shipped formulas"));
    QVERIFY(!QFileInfo::exists(p.player + QStringLiteral("Data.mdb-wal")));

    // A second time the same second: a name of its own, nothing overwritten.
    QString second;
    // A second call in the same second must still pick a new name and keep the first set-aside
    // file.
    QCOMPARE(AppPaths::setAsideLibrary(p.installed, &second), QString());
    QVERIFY(second != name);
    QCOMPARE(readFile(p.player + name), QByteArray("damaged, with the player's formulas"));
}

void TestAppPaths::standardPlacesFollowProgramAndHome()
{
    const QString root = m_dir->path();
    AppPaths::setApplicationDirOverride(root + QStringLiteral("/opt/x/bin"));
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/xdg")).toLocal8Bit());
    // Read while XDG_DATA_HOME points into the temporary folder; the environment is restored right
    // after.
    const AppPaths::DataPlaces p = AppPaths::standardDataPlaces();
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);

    QCOMPARE(p.beside, root + QStringLiteral("/opt/x/bin/Data/"));
    QCOMPARE(p.player, root + QStringLiteral("/xdg/ssqwheel/Data/"));
    // The installed place is the share folder beside the program's bin: /opt/x/bin gives
    // /opt/x/share/ssqwheel/Data/.
    QCOMPARE(p.installed, root + QStringLiteral("/opt/x/share/ssqwheel/Data/"));
}

void TestAppPaths::useDataDirMovesDataFiles()
{
    const QString root = m_dir->path();
    AppPaths::setApplicationDirOverride(root + QStringLiteral("/usr/bin"));
    // Before a data folder is chosen, files resolve beside the program, with the backslash read as
    // a folder separator.
    QCOMPARE(
        AppPaths::dataFile(QStringLiteral("balls\\red01.png")), root + QStringLiteral("/usr/bin/Data/balls/red01.png"));

    QVERIFY(writeFile(root + QStringLiteral("/usr/share/ssqwheel/Data/Data.mdb"), "shipped"));
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/home/.local/share")).toLocal8Bit());
    QString error = QStringLiteral("not set");
    const AppPaths::DataChoice choice = AppPaths::useDataDir(true, &error);
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);

    QCOMPARE(error, QString());
    const QString player = root + QStringLiteral("/home/.local/share/ssqwheel/Data/");
    QCOMPARE(choice.dir, player);
    QCOMPARE(AppPaths::dataDir(), player);
    QCOMPARE(AppPaths::dataFile(QStringLiteral("Config.ini")), player + QStringLiteral("Config.ini"));
    QCOMPARE(readFile(player + QStringLiteral("Data.mdb")), QByteArray("shipped"));
    // Nothing was made beside the program.
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/usr/bin")));

    // Clearing the chosen folder sends dataDir back to Data/ beside the program.
    AppPaths::setDataDir(QString());
    QCOMPARE(AppPaths::dataDir(), root + QStringLiteral("/usr/bin/Data/"));
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_core_apppaths.moc"
