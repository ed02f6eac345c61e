#pragma once

// The draw history a player keeps: the draws of past issues (期号, date, six
// reds, blue), read from the files players collect and merged with what the
// library already holds. Plain values; the library's table lives in db.

#include "prize.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// One draw of the history.
struct HistoryDraw
{
    int issue = 0; // 期号, year and number: 2024036; 0 for a draw typed without one
    QDate date; // null when the file gives none
    Draw draw; // reds ascending

    bool sameNumbers(const HistoryDraw &other) const
    {
        return draw.reds == other.draw.reds && draw.blue == other.draw.blue;
    }
};

// "2024036"
QString issueText(int issue);

// Reads a 期号: seven digits, the year (2003 on) and the number of the draw
// in that year; five digits are read as the short form of the same
// ("24036" = 2024036). 0 with a reason when the text is no 期号.
int parseIssue(const QString &text, QString *reason = nullptr);

// A date as players write it: 2024-03-28, 2024/3/28 or 2024.03.28, the
// weekday in brackets allowed after it ("2024-03-28(四)"). False with a reason.
bool parseDrawDate(const QString &text, QDate &date, QString &reason);

// "2024036 2024-03-28 01 05 12 19 25 33 + 07" (the date left out when unknown).
QString historyDrawText(const HistoryDraw &draw);

// A line that could not be read.
struct DrawLineError
{
    int line = 0; // 1-based; for a JSON document the number of the record
    QString reason;
    bool record = false; // line counts records of a JSON document, not lines

    // "第 3 行：红球 34 超出 1 到 33"
    QString text() const;
};

struct DrawFileParse
{
    QList<HistoryDraw> draws; // ascending by issue, each issue once
    QList<DrawLineError> errors; // the lines that were left out, in order
    QString fileError; // the file as a whole cannot be read (nothing taken from it)
    int merged = 0; // lines that repeated a draw already read

    bool ok() const { return fileError.isEmpty(); }
};

// Reads a history file, detecting the shape of every line on its own:
//   2024036 2024-03-28 01 05 12 19 25 33 07       blanks or tabs, the date optional
//   2024036,2024-03-28,01,05,12,19,25,33,07       CSV; a header row (期号,开奖日期,…) is skipped
//   2008068 05,07,17,23,27,29+07
//   第2024036期：01 05 12 19 25 33 | 07
//   {"code":"2024036","date":"2024-03-28(四)","red":"01,05,12,19,25,33","blue":"07"}
// The JSON objects may also stand one a line, or as a whole document: one
// object, a list of them, or an object whose "result" is that list. The reds
// may come in any order. A line repeating an issue with the same numbers is
// merged; with other numbers it is an error. Blank lines and lines beginning
// with '#' are skipped. A line that cannot be read is listed with its number
// and reason, and the rest is read. A file without any draw gets fileError.
DrawFileParse parseDrawHistory(const QString &text);

// The same from a file's bytes: UTF-8 (with or without byte-order mark), or
// GB18030 as many Chinese sites write; anything else gets fileError.
DrawFileParse parseDrawHistoryBytes(const QByteArray &bytes);

// ---- merging into the library -----------------------------------------------------

struct StoredDraw
{
    HistoryDraw draw;
    bool manual = false; // added by hand (手工添加)
    QString source; // the file it came from, or "手工添加"
};

// What an import would change in the library.
struct DrawImportPlan
{
    QList<HistoryDraw> added; // issues the library lacks
    QList<HistoryDraw> updated; // imported draws whose numbers or date the file changes
    QList<HistoryDraw> handConflicts; // hand-added draws the file gives other numbers for
    int unchanged = 0; // already stored as the file has them

    bool changesAnything() const { return !added.isEmpty() || !updated.isEmpty() || !handConflicts.isEmpty(); }
};

// Compares the incoming draws with the stored ones. A draw added by hand is
// never in updated: when the file disagrees it is in handConflicts, for the
// caller to ask about; when the file only adds a date it counts as unchanged.
DrawImportPlan planDrawImport(const QList<StoredDraw> &stored, const QList<HistoryDraw> &incoming);

// The draws with from <= issue <= to (0 for no bound), in the order given.
QList<HistoryDraw> drawsInRange(const QList<HistoryDraw> &draws, int from, int to);
