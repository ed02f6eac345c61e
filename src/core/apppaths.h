#pragma once

#include <QString>

// Where the program's files live. Everything is resolved against the folder
// of the executable or the player's data folder, never the working directory,
// so the program works wherever it is started from. Tests point it at a
// folder of their own.
namespace AppPaths {

// The executable's folder, ending in '/'.
QString applicationDir();

// Replaces the executable's folder (tests); an empty text restores it.
void setApplicationDirOverride(const QString &dir);

// The data folder in use, ending in '/': the one useDataDir() chose, or
// "Data/" beside the executable until something has chosen.
QString dataDir();

// dataDir() + relative, with '\\' read as a separator.
QString dataFile(const QString &relative);

// Turns a path written with Windows separators into one this platform opens.
QString fromWindowsPath(const QString &path);

// The application title: the executable's file name without extension.
QString applicationTitle();

// The folders a data folder can come from, each ending in '/'.
struct DataPlaces
{
    QString beside; // "Data/" beside the executable (the build tree, a copied folder)
    QString player; // the player's own folder, e.g. ~/.local/share/ssqwheel/Data/; empty without a home
    QString installed; // the read-only copy the package installs, e.g. /usr/share/ssqwheel/Data/
};

// The places of this installation: beside the executable, the player's folder
// under the XDG data home, on Windows under AppData\Roaming (the program's
// AppDataLocation, shared with the helper tools whatever their own names), and
// the installed copy found from the executable's folder
// (bin/../share/ssqwheel/Data/ on Linux, share\ssqwheel\Data\ beside the
// program on Windows, so a moved or unpacked tree finds its own copy).
DataPlaces standardDataPlaces();

struct DataChoice
{
    QString dir; // the data folder to use, ending in '/'
    QString copyFrom; // where its missing files come from; empty: nothing to copy
    bool portable = false; // dir is the folder beside the executable
};

// The one decision. Data/ beside the executable is used when it holds a
// writable Data.mdb (portable, exactly as a build tree runs); otherwise the
// player's folder, filled from the installed copy (or, without one, from a
// read-only Data.mdb beside the executable). Only when there is nothing to
// fill it from and the player has no database yet does an existing folder
// beside the executable stay in use, so a broken build is named where it is.
// Without a player's folder (no home) the folder beside the executable is used.
DataChoice chooseDataDir(const DataPlaces &places);

// Makes the chosen folder and copies into it every file of copyFrom it lacks
// (sub-folders included); an existing file is never replaced. Each copy is
// written whole or not at all and is writable by the player. Returns an
// empty text, or what failed.
QString prepareDataDir(const DataChoice &choice);

// Chooses from standardDataPlaces(), prepares the folder when asked, and
// makes dataDir() return it. error receives what preparing failed at.
DataChoice useDataDir(bool prepare = true, QString *error = nullptr);

// Replaces the chosen folder (tests); an empty text goes back to "Data/"
// beside the executable.
void setDataDir(const QString &dir);

} // namespace AppPaths
