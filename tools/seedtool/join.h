#pragma once

// Formulas made by joining two smaller ones.
//
// Split the v positions into two groups of n1 + n2 = v. When p1 + p2 = m + 1,
// any m drawn among the v hold at least p1 of the first group or at least p2
// of the second (pigeonhole). So a formula for (n1, p1, t) on the first group
// and one for (n2, p2, t) on the second together hold 中m保t on all v
// positions: L(n1 + n2, 6, p1 + p2 - 1, t) <= L(n1, 6, p1, t) + L(n2, 6, p2, t).
//
// The parts come from the library, from the trivial cases (a group that can
// never hold p drawn needs no rows; a group of at most six positions needs one
// row holding all of it) and from joins of their own, smallest first. Rows of a
// group of fewer than six positions are short; two short rows that fit in six
// positions together share one row, and a short row left over is filled up
// with other positions.

#include "core/wheelseed.h"

#include <QHash>
#include <QList>
#include <QString>

#include <map>

struct JoinedFormula
{
    QList<WheelRow> rows; // empty when no join holds the cell
    QString how; // "选6 one row + 选12 中4保3 (6)"
};

class FormulaJoiner
{
public:
    // The formulas the parts may be taken from (any cells; other v, m, t are used as parts only).
    explicit FormulaJoiner(const QList<SeedFormula> &library);

    // The smallest formula for (v, m, t) that joins two parts (the parts may be the library's or
    // joins of their own); rows not yet checked (the caller verifies them). v up to 33.
    JoinedFormula best(int v, int m, int t);

private:
    struct Part
    {
        bool holds = false; // false: no formula for the part (p < t and the group can hold p)
        QList<QList<int>> rows; // positions 1..n, ascending; short rows have fewer than six
        QString how;
        bool joined = false; // made by a join, not taken whole from the library or a trivial case
    };

    const Part &part(int n, int p, int t);
    // The best split of n positions for (p, t), when it has fewer rows than beat (any size when beat
    // is 0), or as many but fewer positions in short rows than beatPositions.
    Part join(int n, int p, int t, qsizetype beat, qsizetype beatPositions);

    QHash<int, QList<SeedFormula>> m_byV;
    std::map<quint32, Part> m_parts; // node-based: references to parts stay valid while it grows
};

// Short rows packed together (first fit, largest first) so that no two that fit in six positions
// stay apart; full rows unchanged.
QList<QList<int>> packShortRows(QList<QList<int>> rows);

// Each row of fewer than six positions filled up with the smallest positions of 1..v it lacks;
// duplicates dropped, rows sorted.
QList<WheelRow> fillRows(const QList<QList<int>> &rows, int v);
