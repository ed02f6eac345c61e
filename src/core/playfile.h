#pragma once

// A saved play (方案): the formula, the favourites and blues picked, the
// tickets they gave and the draws checked against them, as a text file a
// person can read. One field a line, UTF-8, every line ending in LF:
//
//   ssqwheel-play 1                      the format and its version
//   title 10选6中5保5型                  the formula's title (may be empty)
//   xuan 10                              选 v, 中 m, 保 t
//   zhong 6
//   bao 5
//   made 2026-12-13T20:40:00             when the play was saved (local time)
//   rows 14                              the formula's rows: zhu and six positions 1..v
//   1 1 2 3 4 5 6
//   …
//   reds 1 5 12 19 25 33 …               the favourite reds, ascending (none: an empty list)
//   bankers 5 12                         version 2 only: the 胆 among the reds (胆拖), ascending
//   blues 7 9                            the blues, ascending (may be empty)
//   tickets 28                           the tickets: zhu, six reds and the blue (0: none)
//   1 1 5 12 19 25 33 7
//   …
//   draws 1                              the draws checked: 期号 (0: typed), date (-: none), reds, blue
//   2024036 2024-03-28 1 5 12 19 25 33 7
//   end
//
// Version 2 adds the line "bankers" and is written only for a play with 胆;
// every other play is written as version 1, so older programs still read it.
// In a 胆拖 play with tickets the formula's rows are the 胆拖 rows (positions
// 1..d, the 胆, in every row; d + 1 .. v the 拖), and the tickets must be what
// expandBankerPlay gives over them.
//
// Reading is strict: every key in this order, every count matched by its
// lines, every number in range, the tickets exactly what the formula gives
// over the reds and blues, and "end" last. A file cut short or changed by
// hand into something else is refused, naming the line and the reason.

#include "drawhistory.h"
#include "play.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

inline constexpr int kPlayFileVersion = 2;

// The largest play or ticket file read. The largest play the program makes
// (100,000 rows × 16 blues) is about 40 MB; a larger file is refused before it
// is read rather than filling the memory.
inline constexpr qint64 kMaxPlayFileBytes = 64LL * 1024 * 1024;

struct SavedPlay
{
    Formula formula; // v = 0 for tickets read from an export file (no formula)
    QList<int> favourites; // ascending
    QList<int> bankers; // the 胆 among the favourites, ascending; empty for a play without 胆
    QList<int> blues; // ascending
    QList<Ticket> tickets; // empty until computed
    QList<HistoryDraw> draws; // the draws checked, oldest first
    QDateTime made;

    bool hasFormula() const { return formula.v > 0; }
};

// The file's bytes.
QByteArray playFileBytes(const SavedPlay &play);

struct PlayFileParse
{
    SavedPlay play;
    QString error; // "第 12 行：…" or what is wrong with the file as a whole
    bool ticketsOnly = false; // an export's ticket file: tickets, no formula

    bool ok() const { return error.isEmpty(); }
};

// Reads a play file, or an export's ticket file (it begins with "注数").
PlayFileParse parsePlayFile(const QByteArray &bytes);

// Saves the play whole (saveFileWhole); raises FileError naming the file.
void savePlayFile(const QString &fileName, const SavedPlay &play);

// Reads the file and parses it; a file that cannot be read gets an error
// naming it and the reason.
PlayFileParse readPlayFile(const QString &fileName);

// The play as a table of what it holds, for a title bar or a recent list:
// "10选6中5保5型（28 注）".
QString playCaption(const SavedPlay &play);
