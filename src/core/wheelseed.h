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
//
// A 胆 formula (play.h) has the header "bankers d n m t title": d 胆, n 拖,
// the promise 中m保t as played when all d 胆 are drawn, and rows of 6 - d
// positions among the n 拖:
//
//   bankers 1 9 6 5 1胆9拖 中6保5 (12注)
//   1 2 3 4 5

#include "generator.h"
#include "play.h"

#include <QList>
#include <QString>

struct SeedFormula
{
    int v = 0;
    int m = 0;
    int t = 0;
    int bankers = 0; // d of a 胆 formula: then v counts the 拖 and rows hold 6 - d positions
    QString title;
    QList<WheelRow> rows;
    int line = 0; // line of the header, for messages

    Formula formula() const { return formulaOfRows(title, v, m, t, rows, bankers); }
    // What the rows themselves must hold over the v positions: 中m保t, or for
    // a 胆 formula 中(m - d)保(t - d) over the 拖.
    int rowsM() const { return m - bankers; }
    int rowsT() const { return t - bankers; }
};

// True when the formula holds what its header says: its rows 中m保t over v
// (verifyCovering); a 胆 formula's rows 中(m - d)保(t - d) over its 拖, and
// measured as played, 胆 in front (checkBankerGuarantee), 中m保t.
bool seedFormulaHolds(const SeedFormula &formula);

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

// The title of a 胆 formula the program makes: "1胆9拖 中6保5 (12注)"
// (isProgramTitle knows it too).
QString bankerSeedTitle(int d, int n, int m, int t, qsizetype rows);

struct SeedCell
{
    int v, m, t;
};

// The cells the shipped library covers, in the order the formula list shows
// them: the smallest v first, and within one v the strongest guarantee first.
QList<SeedCell> seedCells();

// The 胆 cells the shipped library covers, in the order they are listed:
// d 胆 and n 拖 with the promise 中m保t as played.
struct BankerSeedCell
{
    int d, n, m, t;
};
QList<BankerSeedCell> bankerSeedCells();

// The largest formula the library ships.
constexpr int SeedMaxRows = 3000;
