#pragma once

#include <QString>

struct LibraryState;

// What the player is told at start-up about the formula library: one box
// naming the file and what to do when it cannot be used, or that formulas
// cannot be stored when it can only be read. An empty text: nothing to say.
QString libraryStartupText(const LibraryState &state);

// Looks at the library the program uses and shows that box, if any. False
// when the formula list cannot be loaded (the box has said why); the window
// then opens with an empty list.
bool checkLibraryAtStart();
