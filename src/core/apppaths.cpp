#include "apppaths.h"

#include "errors.h"
#include "fileerrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

QString &overrideDir()
{
    static QString dir;
    return dir;
}

QString &chosenDataDir()
{
    static QString dir;
    return dir;
}

QString withSlash(QString dir)
{
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

const QString databaseName = QStringLiteral("Data.mdb");

// SQLite's side files belong to the database they sit beside: one copied next
// to another database would be replayed into it.
bool isDatabaseSideFile(const QString &name)
{
    return name.endsWith(QStringLiteral("-wal")) || name.endsWith(QStringLiteral("-shm"))
        || name.endsWith(QStringLiteral("-journal"));
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

qint64 &copyRoom()
{
    static qint64 room = -1;
    return room;
}

bool &readOnlyDataDir()
{
    static bool readOnly = false;
    return readOnly;
}

// The name a file is copied under until it is whole.
QString partName(const QString &target)
{
    return target + QStringLiteral(".part");
}

// Why a folder cannot be made: a file where a folder of its path should be,
// or a folder that may not be written.
QString folderProblem(const QString &dir)
{
    QString path = QDir::cleanPath(dir);
    while (!path.isEmpty() && !QFileInfo::exists(path)) {
        const qsizetype slash = path.lastIndexOf(u'/');
        path = slash > 0 ? path.left(slash) : QString();
    }
    const QFileInfo existing(path);
    if (path.isEmpty())
        return QStringLiteral("原因不明");
    if (!existing.isDir())
        return QStringLiteral("“%1”是一个文件，不是文件夹").arg(QDir::toNativeSeparators(path));
    if (!existing.isWritable())
        return QStringLiteral("没有写入“%1”的权限").arg(QDir::toNativeSeparators(path));
    return QStringLiteral("原因不明");
}

// Copies one file whole: it is written under a temporary name and renamed
// only once every byte is on the disk, so a full disk or a crash leaves no
// cut-off file at the final name (and the next start copies it again). An
// empty text, or why it failed.
QString copyWhole(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取“%1”：%2").arg(QDir::toNativeSeparators(from), fileErrorReason(in));
    const QString part = partName(to);
    QFile::remove(part);
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fileErrorReason(out);
    QString reason;
    while (reason.isEmpty() && !in.atEnd()) {
        QByteArray block = in.read(1 << 20);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            reason = QStringLiteral("无法读取“%1”：%2").arg(QDir::toNativeSeparators(from), fileErrorReason(in));
            break;
        }
        const qint64 room = copyRoom();
        const bool fills = room >= 0 && block.size() > room;
        if (fills)
            block.truncate(room);
        try {
            writeAll(out, block, QFileInfo(to).fileName());
        } catch (const FileError &) {
            reason = fileErrorReason(out);
            break;
        }
        if (room >= 0)
            copyRoom() -= block.size();
        if (fills)
            reason = fileErrorReason(QFileDevice::ResourceError, QStringLiteral("No space left on device"));
    }
#ifdef Q_OS_UNIX
    if (reason.isEmpty() && ::fsync(out.handle()) != 0)
        reason = fileErrorReason(QFileDevice::WriteError, QString::fromLocal8Bit(std::strerror(errno)));
#endif
    out.close();
    if (reason.isEmpty() && out.error() != QFileDevice::NoError)
        reason = fileErrorReason(out);
    if (reason.isEmpty() && QFileInfo(part).size() != in.size())
        reason = QStringLiteral("复制后的大小不对");
    if (reason.isEmpty() && !QFile::rename(part, to))
        reason = fileErrorReason(QFileDevice::RenameError, QString());
    if (!reason.isEmpty()) {
        QFile::remove(part);
        return reason;
    }
    // The player's copy is the player's to change, whatever the installed one allowed.
    QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

// The folder that holds each program's AppDataLocation. On Linux that is the
// XDG data home; on Windows the roaming application data folder, which Qt
// names only with the running program's own organisation and name appended.
QString appDataBase()
{
#ifdef Q_OS_WIN
    QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString appended;
    if (!QCoreApplication::organizationName().isEmpty())
        appended += u'/' + QCoreApplication::organizationName();
    if (!QCoreApplication::applicationName().isEmpty())
        appended += u'/' + QCoreApplication::applicationName();
    if (!location.endsWith(appended))
        return QString();
    location.chop(appended.size());
    return location;
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

} // namespace

namespace AppPaths {

QString applicationDir()
{
    return withSlash(overrideDir().isEmpty() ? QCoreApplication::applicationDirPath() : overrideDir());
}

void setApplicationDirOverride(const QString &dir)
{
    overrideDir() = dir;
}

QString dataDir()
{
    if (!chosenDataDir().isEmpty())
        return chosenDataDir();
    return applicationDir() + QStringLiteral("Data/");
}

void setDataDir(const QString &dir)
{
    chosenDataDir() = dir.isEmpty() ? QString() : withSlash(dir);
    readOnlyDataDir() = false;
}

QString fromWindowsPath(const QString &path)
{
    QString result = path;
#ifndef Q_OS_WIN
    result.replace(u'\\', u'/');
#endif
    return result;
}

QString dataFile(const QString &relative)
{
    return dataDir() + fromWindowsPath(relative);
}

QString applicationTitle()
{
    const QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        return QStringLiteral("ssqwheel");
    return QFileInfo(path).completeBaseName();
}

DataPlaces standardDataPlaces()
{
    const QString app = applicationDir();
    DataPlaces places;
    places.beside = app + QStringLiteral("Data/");
    // The program's AppDataLocation (no organisation name, application name
    // ssqwheel) spelled out, so the tools find the same folder.
    // Without a home there is no player's folder (never "/ssqwheel/Data/").
    const QString dataHome = appDataBase();
    if (!dataHome.isEmpty())
        places.player = withSlash(dataHome) + QStringLiteral("ssqwheel/Data/");
    places.installed = withSlash(QDir::cleanPath(app + QStringLiteral(WHEEL_BIN_TO_DATA "/Data")));
    return places;
}

DataChoice chooseDataDir(const DataPlaces &places)
{
    const QFileInfo besideDb(places.beside + databaseName);
    if ((besideDb.isFile() && besideDb.isWritable()) || places.player.isEmpty())
        return { places.beside, QString(), true, QString() };

    QString source;
    if (isFile(places.installed + databaseName))
        source = places.installed;
    else if (besideDb.isFile())
        source = places.beside;

    if (source.isEmpty() && !isFile(places.player + databaseName) && QFileInfo(places.beside).isDir())
        return { places.beside, QString(), true, QString() };
    return { places.player, source, false, QString() };
}

QString prepareDataDir(const DataChoice &choice)
{
    const QString shownDir = QDir::toNativeSeparators(QDir::cleanPath(choice.dir));
    if (!QDir().mkpath(choice.dir))
        return QStringLiteral("无法建立文件夹 %1：%2").arg(shownDir, folderProblem(choice.dir));
    if (choice.copyFrom.isEmpty() || QDir(choice.copyFrom) == QDir(choice.dir))
        return QString();

    const QDir from(choice.copyFrom);
    QDirIterator it(choice.copyFrom, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = from.relativeFilePath(source);
        const QString target = choice.dir + relative;
        if (isDatabaseSideFile(relative) || relative.endsWith(QStringLiteral(".part")) || QFileInfo::exists(target))
            continue;
        const QString folder = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(folder))
            return QStringLiteral("无法建立文件夹 %1：%2").arg(QDir::toNativeSeparators(folder), folderProblem(folder));
        const QString failed = copyWhole(source, target);
        if (!failed.isEmpty())
            return QStringLiteral("无法把 %1 复制到文件夹 %2：%3")
                .arg(relative, QDir::toNativeSeparators(folder), failed);
    }
    return QString();
}

DataChoice useDataDir(bool prepare, QString *error)
{
    DataChoice choice = chooseDataDir(standardDataPlaces());
    const QString failed = prepare ? prepareDataDir(choice) : QString();
    if (error)
        *error = failed;
    // The player's folder could not be filled: this time the library it was
    // to be filled from is opened where it is, read-only.
    if (!failed.isEmpty() && !choice.portable && !isFile(choice.dir + databaseName)
        && isFile(choice.copyFrom + databaseName)) {
        choice.standInFor = choice.dir;
        choice.dir = choice.copyFrom;
        choice.copyFrom.clear();
    }
    setDataDir(choice.dir);
    readOnlyDataDir() = !choice.standInFor.isEmpty();
    return choice;
}

QString setAsideLibrary(const QString &freshFrom, QString *setAsideName)
{
    const QString dir = dataDir();
    const QString file = dir + databaseName;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QStringLiteral("Data-损坏-%1.mdb").arg(stamp);
    for (int n = 2; QFileInfo::exists(dir + name); ++n)
        name = QStringLiteral("Data-损坏-%1-%2.mdb").arg(stamp).arg(n);
    if (QFileInfo::exists(file) && !QFile::rename(file, dir + name))
        return QStringLiteral("无法把 %1 改名为 %2").arg(QDir::toNativeSeparators(file), name);
    // Its log and index belong to it and go with it; nothing is deleted.
    for (const QString &side : { QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") }) {
        if (QFileInfo::exists(file + side))
            QFile::rename(file + side, dir + name + side);
    }
    if (setAsideName)
        *setAsideName = name;
    const QString failed = copyWhole(freshFrom + databaseName, file);
    if (!failed.isEmpty())
        return QStringLiteral("无法把 %1 复制到文件夹 %2：%3")
            .arg(databaseName, QDir::toNativeSeparators(QDir::cleanPath(dir)), failed);
    return QString();
}

bool dataDirReadOnly()
{
    return readOnlyDataDir();
}

void setCopyRoom(qint64 bytes)
{
    copyRoom() = bytes;
}

} // namespace AppPaths
