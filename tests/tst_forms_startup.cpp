// Start-up with damaged or missing data files: the player is told once what
// is wrong and what to do, and the window opens all the same.

#include "core/apppaths.h"
#include "db/ADOHelper.h"
#include "db/Connection.h"
#include "forms/StartupCheck.h"
#include "forms/ufrmMain.h"
#include "support/TestSupport.h"
#include "widgets/BallPicture.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <memory>

namespace {

// A library that cannot be used: how it is broken and the tables the box must name.
enum class Damage { Missing, FolderInItsPlace, EmptyFile, AccessFile, NoTables, OneTableGone, PagesOverwritten };

void makeSqliteFile(const QString &file, const QStringList &statements)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &statement : statements)
            QVERIFY(q.exec(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void damage(const TempAppDir &dir, Damage how)
{
    releaseDatabaseFiles();
    const QString file = dir.databaseFile();
    switch (how) {
    case Damage::Missing:
        QVERIFY(QFile::remove(file));
        break;
    case Damage::FolderInItsPlace:
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        break;
    case Damage::EmptyFile:
    case Damage::AccessFile: {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (how == Damage::AccessFile)
            f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\x5a'));
        break;
    }
    case Damage::NoTables:
        QVERIFY(QFile::remove(file));
        makeSqliteFile(file, { QStringLiteral("create table notes (text)") });
        break;
    case Damage::OneTableGone:
        QVERIFY(dir.exec(QStringLiteral("drop table tb_MathContent")));
        break;
    case Damage::PagesOverwritten: {
        // The header and the table list intact, blocks further in the file
        // overwritten with noise (the formula's rows fill those pages).
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY2(f.size() > 16 * 4096, "the library is too small to damage past its table list");
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        for (const qint64 at : { f.size() / 2, f.size() - 3 * 4096 }) {
            QVERIFY(f.seek(at - at % 4096));
            QCOMPARE(f.write(noise), noise.size());
        }
        break;
    }
    }
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
}

struct Started
{
    Seam::Recorder boxes;
    std::unique_ptr<TfrmMain> window;

    TfrmMain &open()
    {
        window = std::make_unique<TfrmMain>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the main window was not exposed");
        return *window;
    }
};

// Makes the data folder and its files read-only (true), or writable again.
void setReadOnly(const TempAppDir &dir, bool readOnly)
{
    const QFile::Permissions file = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
        | (readOnly ? QFile::Permissions() : QFile::Permissions(QFile::WriteOwner));
    const QFile::Permissions folder = file | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QStringList names = QDir(dir.dataPath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        QFile::setPermissions(dir.dataPath() + name, file);
    QFile::setPermissions(dir.dataPath(), folder);
}

bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

const char *const kReadOnlyDirVariable = "WHEEL_READONLY_APP_DIR";

// The checks on a library in a read-only folder, made in this process.
void checkReadOnlyStart()
{
    Started s;
    TfrmMain &w = s.open();
    QCOMPARE(w.sgMathTitle->RowCount(), 2);
    QCOMPARE(w.sgMathTitle->Cells(1, 1), QStringLiteral("A"));
    QCOMPARE(s.boxes.boxes.size(), 1);
    const Seam::Box box = s.boxes.boxes.first();
    QVERIFY2(box.text.contains(QStringLiteral("只读")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("无法保存")), qPrintable(box.text));
    QVERIFY(box.icon != Seam::Icon::Critical);

    // Taking the formula reads its rows.
    StringGrid *list = w.sgMathTitle;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
    QCOMPARE(w.sgMathContent->RowCount(), 4);

    // Nothing is made beside the file: no log, no index.
    QVERIFY(!QFile::exists(AppPaths::dataFile(QStringLiteral("Data.mdb-wal"))));
    QVERIFY(!QFile::exists(AppPaths::dataFile(QStringLiteral("Data.mdb-shm"))));
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestStartup final : public QObject
{
    Q_OBJECT

private slots:
    // ---- the formula library ------------------------------------------------------

    void damagedLibraryIsNamedOnce_data()
    {
        QTest::addColumn<Damage>("how");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("missing") << Damage::Missing << QStringList { QStringLiteral("找不到") };
        QTest::newRow("a folder in its place") << Damage::FolderInItsPlace << QStringList { QStringLiteral("找不到") };
        QTest::newRow("empty file") << Damage::EmptyFile << QStringList { QStringLiteral("不是数据库") };
        QTest::newRow("an Access file") << Damage::AccessFile << QStringList { QStringLiteral("不是数据库") };
        QTest::newRow("no tables") << Damage::NoTables
                                   << QStringList { QStringLiteral("tb_MathTitle"), QStringLiteral("tb_MathContent"),
                                          QStringLiteral("tb_TempResult") };
        QTest::newRow("one table gone") << Damage::OneTableGone << QStringList { QStringLiteral("tb_MathContent") };
        QTest::newRow("blocks overwritten") << Damage::PagesOverwritten << QStringList { QStringLiteral("已损坏") };
    }

    void damagedLibraryIsNamedOnce()
    {
        QFETCH(Damage, how);
        QFETCH(QStringList, named);
        TempAppDir dir(true);
        QCOMPARE(dir.insertFormula(QStringLiteral("A"), 8, 6, 5, someRows(3, 8)), 1);
        if (how == Damage::PagesOverwritten)
            QCOMPARE(dir.insertFormula(QStringLiteral("B"), 20, 6, 5, someRows(3000, 20)), 2);
        damage(dir, how);
        DbWatch watch;
        Started s;
        TfrmMain &w = s.open();

        // One box, and no helper's message besides it.
        QCOMPARE(s.boxes.boxes.size(), 1);
        QVERIFY(watch.messages.isEmpty());
        const Seam::Box box = s.boxes.boxes.first();
        QCOMPARE(box.icon, Seam::Icon::Critical);
        QCOMPARE(box.caption, AppPaths::applicationTitle());
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(dir.databaseFile())), qPrintable(box.text));
        for (const QString &text : std::as_const(named))
            QVERIFY2(box.text.contains(text), qPrintable(box.text));
        if (how != Damage::OneTableGone)
            QVERIFY2(
                !box.text.contains(QStringLiteral("tb_MathContent")) || how == Damage::NoTables, qPrintable(box.text));
        // What to do about it, where this program runs (a program folder, not a build tree):
        // a file that may hold the player's formulas is renamed, never replaced.
        QVERIFY2(box.text.contains(QStringLiteral("安装包或压缩包")), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("构建")), qPrintable(box.text));
        if (how != Damage::Missing && how != Damage::FolderInItsPlace)
            QVERIFY2(box.text.contains(QStringLiteral("先把它改名保存")), qPrintable(box.text));

        // The window opens with its grids and board, the list empty.
        QVERIFY(w.isVisible());
        QCOMPARE(w.sgMathTitle->RowCount(), 1);
        QCOMPARE(w.sgMathTitle->Cells(1, 0), QStringLiteral("名称"));
        QCOMPARE(w.imgRed.size(), 33);
    }

    // A damaged library in the player's own folder: on the player's say-so it
    // is set aside (renamed beside, never deleted) and the program starts
    // again from the installed library; without it nothing is touched.
    void damagedLibraryInThePlayersFolder_data()
    {
        QTest::addColumn<bool>("setAside");
        QTest::newRow("set aside") << true;
        QTest::newRow("left alone") << false;
    }

    void damagedLibraryInThePlayersFolder()
    {
        QFETCH(bool, setAside);
        QTemporaryDir root;
        const QString installed = root.path() + QStringLiteral("/usr/share/ssqwheel/Data/");
        const QString player = root.path() + QStringLiteral("/home/ssqwheel/Data/");
        QVERIFY(QDir().mkpath(installed) && QDir().mkpath(player));
        QVERIFY(makeDatabaseFromSchema(installed + QStringLiteral("Data.mdb")));
        makeSqliteFile(installed + QStringLiteral("Data.mdb"),
            { QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values ('内置', 8, 6, 5, 3)") });
        const QByteArray damaged = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, 'z');
        {
            QFile f(player + QStringLiteral("Data.mdb"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(damaged), damaged.size());
        }
        AppPaths::setApplicationDirOverride(root.path() + QStringLiteral("/usr/bin"));
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (root.path() + QStringLiteral("/home")).toLocal8Bit());
        AppPaths::setDataDir(player);
        const auto restore = qScopeGuard([&] {
            releaseDatabaseFiles();
            AppPaths::setDataDir(QString());
            AppPaths::setApplicationDirOverride(QString());
            if (oldDataHome.isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", oldDataHome);
        });

        DbWatch watch;
        Started s;
        s.boxes.queueAnswer(setAside ? Seam::Answer::Yes : Seam::Answer::No);
        TfrmMain &w = s.open();
        QVERIFY(watch.messages.isEmpty());
        QVERIFY(!s.boxes.boxes.isEmpty());
        const Seam::Box question = s.boxes.boxes.first();
        QCOMPARE(question.buttons, Seam::Buttons::YesNo);
        QVERIFY2(question.text.contains(QDir::toNativeSeparators(player + QStringLiteral("Data.mdb"))),
            qPrintable(question.text));
        QVERIFY2(question.text.contains(QStringLiteral("改名保存（不会删除）")), qPrintable(question.text));
        QVERIFY2(question.text.contains(QStringLiteral("您以前存入的公式都在")), qPrintable(question.text));
        QVERIFY2(!question.text.contains(QStringLiteral("构建")), qPrintable(question.text));

        const QStringList setAsideFiles = QDir(player).entryList({ QStringLiteral("Data-损坏-*.mdb") }, QDir::Files);
        if (!setAside) {
            QCOMPARE(s.boxes.boxes.size(), 1);
            QVERIFY(setAsideFiles.isEmpty());
            QFile f(player + QStringLiteral("Data.mdb"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), damaged);
            QCOMPARE(w.sgMathTitle->RowCount(), 1);
            return;
        }
        QCOMPARE(s.boxes.boxes.size(), 2);
        QCOMPARE(setAsideFiles.size(), 1);
        QFile kept(player + setAsideFiles.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        const Seam::Box told = s.boxes.boxes.at(1);
        QVERIFY2(told.text.contains(setAsideFiles.first()), qPrintable(told.text));
        QVERIFY2(told.text.contains(QStringLiteral("您以前存入的公式都在那个文件里")), qPrintable(told.text));
        // The list is the installed library's.
        QCOMPARE(w.sgMathTitle->RowCount(), 2);
        QCOMPARE(w.sgMathTitle->Cells(1, 1), QStringLiteral("内置"));
    }

    // A library another program holds locked is busy, not damaged: the box says
    // so and offers to try again, and never advises replacing the file.
    void lockedLibraryIsBusy()
    {
        TempAppDir dir(true);
        QCOMPARE(dir.insertFormula(QStringLiteral("A"), 8, 6, 5, someRows(3, 8)), 1);
        releaseDatabaseFiles();
        const QString lockName = QStringLiteral("another program");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockName);
            other.setDatabaseName(dir.databaseFile());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(q.exec(QStringLiteral("insert into tb_MathTitle (title) values ('held')")));
        }
        const auto unlock = qScopeGuard([&] {
            {
                QSqlDatabase other = QSqlDatabase::database(lockName);
                QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
                other.close();
            }
            QSqlDatabase::removeDatabase(lockName);
        });

        DbWatch watch;
        Started s;
        s.boxes.queueAnswer(Seam::Answer::No);
        TfrmMain &w = s.open();
        QCOMPARE(s.boxes.boxes.size(), 1);
        const Seam::Box box = s.boxes.boxes.first();
        QCOMPARE(box.buttons, Seam::Buttons::YesNo);
        QVERIFY2(box.text.contains(QStringLiteral("正被其他程序使用")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("重试")), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("复制")) && !box.text.contains(QStringLiteral("不是数据库")),
            qPrintable(box.text));
        QVERIFY(watch.messages.isEmpty());
        QCOMPARE(w.sgMathTitle->RowCount(), 1);
    }

    // On a full disk the library still reads (reading needs no room): the list
    // loads, a formula can be taken, and one box names the cause.
    void fullDiskStillReads()
    {
        TempAppDir dir(true);
        QCOMPARE(dir.insertFormula(QStringLiteral("A"), 8, 6, 5, someRows(3, 8)), 1);
        releaseDatabaseFiles();
        setFreeSpaceProbe([](const QString &) { return qint64(0); });
        const auto restore = qScopeGuard([] {
            setFreeSpaceProbe({});
            releaseDatabaseFiles();
        });
        DbWatch watch;
        Started s;
        TfrmMain &w = s.open();
        QCOMPARE(s.boxes.boxes.size(), 1);
        QVERIFY2(
            s.boxes.boxes.first().text.contains(QStringLiteral("磁盘已满")), qPrintable(s.boxes.boxes.first().text));
        QCOMPARE(w.sgMathTitle->RowCount(), 2);
        StringGrid *list = w.sgMathTitle;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
        QCOMPARE(w.sgMathContent->RowCount(), 4);
        QCOMPARE(watch.messages, QStringList());
        QCOMPARE(s.boxes.boxes.size(), 1);
    }

    // The player's folder cannot be made: the box names the folder and the real
    // reason, and the installed library is used read-only, not "missing".
    void playersFolderThatCannotBeMade()
    {
        QTemporaryDir root;
        const QString installed = root.path() + QStringLiteral("/usr/share/ssqwheel/Data/");
        QVERIFY(QDir().mkpath(installed));
        QVERIFY(makeDatabaseFromSchema(installed + QStringLiteral("Data.mdb")));
        makeSqliteFile(installed + QStringLiteral("Data.mdb"),
            { QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values ('内置', 8, 6, 5, 3)") });
        {
            QFile inTheWay(root.path() + QStringLiteral("/home"));
            QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        }
        AppPaths::setApplicationDirOverride(root.path() + QStringLiteral("/usr/bin"));
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (root.path() + QStringLiteral("/home/share")).toLocal8Bit());
        QString failure;
        const AppPaths::DataChoice choice = AppPaths::useDataDir(true, &failure);
        setDataFolderProblem(failure, choice.dir);
        const auto restore = qScopeGuard([&] {
            setDataFolderProblem(QString(), QString());
            releaseDatabaseFiles();
            AppPaths::setDataDir(QString());
            AppPaths::setApplicationDirOverride(QString());
            if (oldDataHome.isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", oldDataHome);
        });
        QVERIFY(!failure.isEmpty());

        DbWatch watch;
        Started s;
        TfrmMain &w = s.open();
        QCOMPARE(s.boxes.boxes.size(), 1);
        const Seam::Box box = s.boxes.boxes.first();
        QVERIFY2(box.text.contains(QStringLiteral("无法准备您的数据文件夹")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("是一个文件，不是文件夹")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("只读")), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("找不到")) && !box.text.contains(QStringLiteral("构建")),
            qPrintable(box.text));
        QCOMPARE(w.sgMathTitle->RowCount(), 2);
        QCOMPARE(w.sgMathTitle->Cells(1, 1), QStringLiteral("内置"));
        QVERIFY(watch.messages.isEmpty());
        // Nothing is written beside the installed library.
        QVERIFY(!QFile::exists(installed + QStringLiteral("Data.mdb-wal")));
    }

    void soundLibrarySaysNothing()
    {
        TempAppDir dir(true);
        QCOMPARE(dir.insertFormula(QStringLiteral("A"), 8, 6, 5, someRows(3, 8)), 1);
        Started s;
        TfrmMain &w = s.open();
        QVERIFY(s.boxes.boxes.isEmpty());
        QCOMPARE(w.sgMathTitle->RowCount(), 2);
    }

    // A folder the player may not write: SQLite cannot keep its log there, so
    // the library is opened read-only, and the player is told once that
    // formulas cannot be stored. Run as root, who may write anywhere, the
    // checks run again in a child process as the unprivileged user "nobody".
    void readOnlyFolderOpensTheLibraryReadOnly()
    {
        const QString given = qEnvironmentVariable(kReadOnlyDirVariable);
        if (!given.isEmpty()) {
            AppPaths::setApplicationDirOverride(given);
            checkReadOnlyStart();
            releaseDatabaseFiles();
            AppPaths::setApplicationDirOverride(QString());
            return;
        }

        TempAppDir dir(true);
        QCOMPARE(dir.insertFormula(QStringLiteral("A"), 8, 6, 5, someRows(3, 8)), 1);
        releaseDatabaseFiles();
        QVERIFY(!QFile::exists(dir.databaseFile() + QStringLiteral("-wal")));
        setReadOnly(dir, true);

        if (!runningAsRoot()) {
            checkReadOnlyStart();
            setReadOnly(dir, false);
            return;
        }
#ifdef Q_OS_UNIX
        // The child must reach the folder and the program: the temporary folder is
        // the owner's alone, and the build tree may lie where others cannot enter,
        // so this test program runs from a copy beside the data folder.
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther | QFile::ExeOther);
        const QString program = dir.path() + QStringLiteral("tst_forms_startup_child");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ReadOther | QFile::ExeOther));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kReadOnlyDirVariable), dir.path());
        env.insert(QStringLiteral("HOME"), QDir::tempPath());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.setChildProcessModifier([] {
            // 65534: "nobody" on Debian and most other systems.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(125);
        });
        child.start(program, { QStringLiteral("readOnlyFolderOpensTheLibraryReadOnly") });
        QVERIFY2(child.waitForFinished(120000), qPrintable(child.errorString()));
        const QString output = QString::fromLocal8Bit(child.readAll());
        setReadOnly(dir, false);
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestStartup::readOnlyFolderOpensTheLibraryReadOnly()")),
            qPrintable(output));
#endif
    }

    // ---- the ball pictures ---------------------------------------------------------

    // Without any picture file the program draws every ball itself; the list loads.
    void missingPicturesAreDrawn()
    {
        TempAppDir dir(false);
        QVERIFY(!QDir(dir.dataPath() + QStringLiteral("balls")).exists());
        QCOMPARE(dir.insertFormula(QStringLiteral("A"), 8, 6, 5, someRows(3, 8)), 1);
        Started s;
        TfrmMain &w = s.open();
        QVERIFY(s.boxes.boxes.isEmpty());
        QCOMPARE(w.sgMathTitle->RowCount(), 2);
        for (BallPicture *ball : std::as_const(w.imgRed)) {
            QVERIFY(ball->isDrawn());
            QVERIFY(!ball->pixmap().isNull());
            QVERIFY(ball->pixmap().width() <= ball->width());
        }
        const QImage free = w.imgRed.at(6)->pixmap().toImage();

        // Chosen, the ball is drawn red.
        StringGrid *list = w.sgMathTitle;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
        QTest::mouseClick(w.imgRed.at(6), Qt::LeftButton);
        QVERIFY(s.boxes.boxes.isEmpty());
        QCOMPARE(w.imgRed.at(6)->Tag(), 7);
        const QImage chosen = w.imgRed.at(6)->pixmap().toImage();
        QVERIFY(chosen != free);
        const QColor body = chosen.pixelColor(chosen.width() / 2 + 8, chosen.height() / 2 + 8);
        QVERIFY2(body.red() > 150 && body.green() < 100, qPrintable(body.name()));
    }

    // One picture missing among the built ones: only that ball is drawn.
    void oneMissingPictureIsDrawn()
    {
        TempAppDir dir(true);
        QVERIFY(QFile::remove(dir.dataPath() + QStringLiteral("balls/white05.png")));
        Started s;
        TfrmMain &w = s.open();
        QVERIFY(s.boxes.boxes.isEmpty());
        QVERIFY(w.imgRed.at(4)->isDrawn());
        QVERIFY(!w.imgRed.at(4)->pixmap().isNull());
        QVERIFY(!w.imgRed.at(3)->isDrawn());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_forms_startup.moc"
