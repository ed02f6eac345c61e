#pragma once

// The one reader of a number a player typed into a field or a grid cell, or
// the library stores: blanks around it are allowed, then an optional minus
// sign and decimal digits (ASCII or full-width, leading zeros allowed),
// nothing else ("+5", "6.0" and "五" are no numbers). Every place that turns
// such a text into a number reads it here.
//
// And the one way a large count is written for the player: digits grouped by
// three ("1,107,568").

#include <QString>
#include <QStringView>

#include <limits>
#include <optional>

// Larger than any field, ordinal or count can sensibly be: what a run of
// digits too long for a number reads as (its sign kept).
inline constexpr qint64 kHugeNumber = std::numeric_limits<qint64>::max() / 4;

std::optional<qint64> readNumberText(QStringView text);

// The same, held within int: a number beyond it reads as the nearest int.
std::optional<int> readIntText(QStringView text);

// "1,107,568"; a negative number keeps its sign in front ("-1,200").
QString groupedNumber(qint64 n);
