#pragma once

#include <QString>

// Where the program's files live. Everything is resolved against the folder
// of the executable, never the working directory, so the program works
// wherever it is started from. Tests point it at a folder of their own.
namespace AppPaths {

// The executable's folder, ending in '/'.
QString applicationDir();

// Replaces the executable's folder (tests); an empty text restores it.
void setApplicationDirOverride(const QString &dir);

// applicationDir() + "Data/" + relative, with '\\' read as a separator.
QString dataFile(const QString &relative);

// Turns a path written with Windows separators into one this platform opens.
QString fromWindowsPath(const QString &path);

// The application title: the executable's file name without extension.
QString applicationTitle();

} // namespace AppPaths
