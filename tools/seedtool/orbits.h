#pragma once

// The best formula invariant under a group of permutations of the positions,
// as a 0/1 program (the Kramer–Mesner method) for an external MIP solver
// (offline only; the program never needs one).
//
// The group splits the rows (6-subsets) and the m-subsets into orbits. A
// formula invariant under it is a union of orbits of rows; it holds 中m保t
// when every m-subset is met in t positions, and since the group keeps the
// formula, one m-subset of each orbit is enough. So: one 0/1 variable per
// orbit of rows, weighted by its size, minimised; one constraint per orbit of
// m-subsets: the chosen orbits that meet its first member in at least t
// positions number at least one. An optimal answer is the smallest formula
// with that symmetry.

#include "core/guarantee.h"
#include "core/wheelgroup.h"

#include <QByteArray>
#include <QList>

struct OrbitProgram
{
    QList<QList<WheelRow>> rowOrbits; // variable x(i + 1) is orbit i
    qsizetype constraints = 0;
    QByteArray lp; // CPLEX LP text, as cbc reads it
};

// v up to 20.
OrbitProgram orbitProgram(int v, int m, int t, const QList<Permutation> &group);

// The rows of the orbits a solver's solution file (cbc's "solu" output: index, name, value) chooses.
QList<WheelRow> rowsFromSolution(const OrbitProgram &program, const QByteArray &solution);
