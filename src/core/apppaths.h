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
    // Set by useDataDir when the player's folder (this) could not be made or
    // filled: dir is then the folder it was to be filled from, used read-only.
    QString standInFor;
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
// written under a temporary name ("<name>.part") and renamed once whole; a
// copy that fails (a full disk) is removed, so the next start copies it
// again. Copies are writable by the player. Returns an empty text, or what
// failed, naming the folder and the reason ("磁盘已满…").
QString prepareDataDir(const DataChoice &choice);

// Chooses from standardDataPlaces(), prepares the folder when asked, and
// makes dataDir() return it. error receives what preparing failed at. When
// the player's folder could not be prepared and has no library, the folder
// it was to be filled from is used instead for this run, read-only
// (standInFor names the player's folder, dataDirReadOnly() is true).
DataChoice useDataDir(bool prepare = true, QString *error = nullptr);

// Sets the library of the data folder in use aside: renamed to
// "Data-损坏-<date>-<time>.mdb" beside it with its side files, never deleted,
// and replaced by a fresh copy of freshFrom's Data.mdb. An empty text, or what
// failed; setAsideName receives the name the damaged file now has.
QString setAsideLibrary(const QString &freshFrom, QString *setAsideName = nullptr);

// True while the data folder in use is such a stand-in: its library is
// opened read-only whatever the file system allows.
bool dataDirReadOnly();

// Tests: the copies of prepareDataDir fail once this many bytes are written
// in all, as on a device that fills up; negative: no limit.
void setCopyRoom(qint64 bytes);

// Replaces the chosen folder (tests); an empty text goes back to "Data/"
// beside the executable.
void setDataDir(const QString &dir);

} // namespace AppPaths
