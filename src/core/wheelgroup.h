#pragma once

// Permutation groups on the positions 1..v of a formula, for searches over
// formulas invariant under a group (GeneratorOptions::group). A group is given
// by its generators, each the list of the images of 1..v.
//
// groupFromText() reads the forms the seed tool and the benchmark take:
//   cyclic:g     cycles 1..g, g+1..2g, ... on the first (v / g) * g positions
//   affine:p:d   x -> x + 1 and x -> a x over the integers mod p (p prime) on
//                positions 1..p (position x + 1 is x), a of order d; d = 1
//                gives the cycle of p alone. p may be a prime power (affine:16:3):
//                x -> x + b and x -> a x over the field of p elements
//   multiplier:n:a  x -> x + 1 and x -> a x over the integers mod n (a prime
//                to n) on positions 1..n
//   psl2:q       PSL(2, q) on the projective line over the integers mod q
//                (q prime): positions 1..q are 0..q-1, position q + 1 is
//                infinity; x -> x + 1, x -> s x (s a square), x -> -1/x
//   pgl2:q       the same with a non-square multiplier
//   (1 2 3)(4 5);(1 4)   generators in cycle notation, separated by ';'
// Positions the group does not name stay fixed.

#include <QList>
#include <QString>

using Permutation = QList<int>; // images of 1..v

// The generators, or an empty list and *error set when the text is not a
// group on v positions.
QList<Permutation> groupFromText(const QString &text, int v, QString *error);

// The number of elements of the group the permutations generate, or limit
// when it has that many or more (the elements are enumerated).
qint64 groupOrder(const QList<Permutation> &generators, qint64 limit = 1000000);
