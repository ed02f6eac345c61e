#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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

// Copies one file whole: the target appears only once every byte is written.
QString copyWhole(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), in.errorString());
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), out.errorString());
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(block) != block.size())
            break;
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), in.errorString());
    }
    if (!out.commit())
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), out.errorString());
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
        return { places.beside, QString(), true };

    QString source;
    if (isFile(places.installed + databaseName))
        source = places.installed;
    else if (besideDb.isFile())
        source = places.beside;

    if (source.isEmpty() && !isFile(places.player + databaseName) && QFileInfo(places.beside).isDir())
        return { places.beside, QString(), true };
    return { places.player, source, false };
}

QString prepareDataDir(const DataChoice &choice)
{
    if (!QDir().mkpath(choice.dir))
        return QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(choice.dir));
    if (choice.copyFrom.isEmpty() || QDir(choice.copyFrom) == QDir(choice.dir))
        return QString();

    const QDir from(choice.copyFrom);
    QDirIterator it(choice.copyFrom, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = from.relativeFilePath(source);
        const QString target = choice.dir + relative;
        if (isDatabaseSideFile(relative) || QFileInfo::exists(target))
            continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        const QString failed = copyWhole(source, target);
        if (!failed.isEmpty())
            return QStringLiteral("无法复制 %1").arg(failed);
    }
    return QString();
}

DataChoice useDataDir(bool prepare, QString *error)
{
    const DataChoice choice = chooseDataDir(standardDataPlaces());
    const QString failed = prepare ? prepareDataDir(choice) : QString();
    if (error)
        *error = failed;
    setDataDir(choice.dir);
    return choice;
}

} // namespace AppPaths
