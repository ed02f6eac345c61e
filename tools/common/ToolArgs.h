#pragma once

// Reading the command-line arguments of the tools. Every reader takes the
// option's name (for the message) and the text given; on a bad value it
// returns false and leaves a message that names the option, the range it
// takes and what was given, e.g.
//   --seconds 应为大于 0、至多 604800（一周）的秒数，而不是 “1e12”
// The tools print the message and exit non-zero: nothing is guessed, clamped
// or silently replaced by a default.

#include <QString>
#include <QStringList>

namespace ToolArgs {

// The longest search a tool accepts: a week. More is a typing mistake, and
// far more would overflow the clock's deadline.
constexpr double kMaxSeconds = 7 * 24 * 3600.0;

// The value after the option at args[i]: moves i onto it. A missing value,
// or another option ("--...") where the value should be, is refused.
bool takeValue(const QStringList &args, qsizetype &i, QString *value, QString *error);

// A whole number in decimal digits (a sign allowed), min <= n <= max.
bool readInteger(const QString &option, const QString &text, qint64 min, qint64 max, qint64 *value, QString *error);
bool readInteger(const QString &option, const QString &text, int min, int max, int *value, QString *error);

// A finite number of seconds, 0 < s <= kMaxSeconds ("inf", "nan", "1e300"
// and negative numbers are refused).
bool readSeconds(const QString &option, const QString &text, double *value, QString *error);

// A range of whole numbers, "90-120" (also with ~, ～ or –) or one number
// "7" for 7-7, within min..max and with low <= high.
bool readRange(const QString &option, const QString &text, int min, int max, int *low, int *high, QString *error);

} // namespace ToolArgs
