#pragma once

#include <QString>

struct LibraryState;

// Where the library lies decides what the player can do about a damaged one.
enum class LibraryPlace {
    BuildTree, // Data/ beside a program built here: the build makes the library
    ProgramFolder, // Data/ beside a program copied or unpacked somewhere
    PlayersFolder, // the player's own folder, filled from the installed library
};

// What the player is told at start-up about the formula library: one box
// naming the file, the reason and a remedy that fits where the program runs,
// or that formulas cannot be stored when it can only be read. An empty text:
// nothing to say. No text advises replacing a file that may hold the
// player's own formulas: such a file is set aside (renamed), never overwritten.
QString libraryStartupText(const LibraryState &state, LibraryPlace place);

// Why the player's data folder could not be made or filled (from
// AppPaths::useDataDir), and the folder used instead for this run (empty:
// none); said at start-up in the same box as the library's state.
void setDataFolderProblem(const QString &failure, const QString &standInDir);

// Looks at the library the program uses and shows that box, if any. For a
// damaged library in the player's folder it offers, on the player's say-so,
// to set the file aside and start again from the installed library; for a
// library another program holds, to try again. False when the formula list
// cannot be loaded (the box has said why); the window then opens with an
// empty list.
bool checkLibraryAtStart();
