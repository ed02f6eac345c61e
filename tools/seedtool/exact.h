#pragma once

// An exact search for a formula of at most b rows, as a satisfiability
// problem for an external solver (offline only; the program never needs one).
//
// One variable per row (6-subset of 1..v, in lexicographic order, variable
// i + 1 for row i); one clause per m-subset listing the rows that meet it in
// at least t positions; at most b rows true (a sequential counter over the
// row variables); and the first row, 1..6, fixed true: any formula can be
// renumbered to hold it, so fixing it loses nothing. A satisfying assignment
// is a formula of at most b rows; "unsatisfiable" proves that none exists.

#include "core/guarantee.h"

#include <QByteArray>
#include <QList>

struct CoveringCnf
{
    QList<WheelRow> rows; // the row of variable i + 1
    int variables = 0; // row variables and counter variables
    qsizetype clauses = 0;
    QByteArray text; // DIMACS
};

// The problem for (v, m, t) and at most maxRows rows. v up to 20.
CoveringCnf coveringCnf(int v, int m, int t, int maxRows);

// The rows a solver's answer sets true: its "v" lines (DIMACS output) read against the problem.
QList<WheelRow> rowsFromModel(const CoveringCnf &cnf, const QByteArray &solverOutput);
