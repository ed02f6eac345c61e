#pragma once

// A draw of the history for tests: its issue, the numbers as a player types
// them ("1 2 3 4 5 6 + 7") and, when it matters, the date. A draw the reader
// refuses stops the test at once, so a typo in a fixture cannot pass quietly.

#include "core/drawhistory.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

inline HistoryDraw hd(int issue, const QString &numbers, const QDate &date = {})
{
    HistoryDraw draw;
    draw.issue = issue;
    draw.date = date;
    const DrawParse parse = parseDraw(numbers);
    if (!parse.ok())
        qFatal("bad draw in the test: %s", qPrintable(parse.error));
    draw.draw = parse.draw;
    return draw;
}
