#pragma once

// The shipped library of formulas, as a text file the build turns into
// database rows (Data/seed/formulas.txt):
//
//   # comment
//   formula 10 6 5 选10 中6保5 (14注)
//   1 2 3 4 5 6
//   ...
//
// A header line "formula v m t title" starts each formula; the lines after
// it, up to the next header, are its rows, one a line, in the formula text
// form (formulatext.h) with positions 1..v. Blank lines and lines starting with '#' are skipped. Formulas
// are listed in the order the formula list shows them, top first.

#include "generator.h"

#include <QList>
#include <QString>

struct SeedFormula
{
    int v = 0;
    int m = 0;
    int t = 0;
    QString title;
    QList<WheelRow> rows;
    int line = 0; // line of the header, for messages
};

// Parses the text; throws WheelError "line N: ..." on the first malformed line.
QList<SeedFormula> parseSeedText(const QString &text);

// Reads and parses a file (FileError when it cannot be read).
QList<SeedFormula> readSeedFile(const QString &path);

// The text form of a list of formulas, ready for parseSeedText.
QString formatSeedText(const QList<SeedFormula> &formulas, const QString &preamble = QString());

// The title a player looks for: "选10 中6保5 (14注)". The program names every
// formula it makes (shipped or generated) so.
QString seedTitle(int v, int m, int t, qsizetype rows);

// True when the title has the form seedTitle gives, for any formula: a title
// the program made, which follows the formula it names. Any other title is
// the player's own and is kept.
bool isProgramTitle(const QString &title);

struct SeedCell
{
    int v, m, t;
};

// The cells the shipped library covers, in the order the formula list shows
// them: the smallest v first, and within one v the strongest guarantee first.
QList<SeedCell> seedCells();

// The largest formula the library ships.
constexpr int SeedMaxRows = 3000;
