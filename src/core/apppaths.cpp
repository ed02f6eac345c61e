#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}
} // namespace

namespace AppPaths {

QString applicationDir()
{
    QString dir = overrideDir().isEmpty() ? QCoreApplication::applicationDirPath() : overrideDir();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

void setApplicationDirOverride(const QString &dir)
{
    overrideDir() = dir;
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
    return applicationDir() + QStringLiteral("Data/") + fromWindowsPath(relative);
}

QString applicationTitle()
{
    const QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        return QStringLiteral("ssqwheel");
    return QFileInfo(path).completeBaseName();
}

} // namespace AppPaths
