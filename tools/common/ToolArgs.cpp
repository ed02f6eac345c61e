/*
 * Reads command-line option values for tools. takeValue moves the index onto an option's value,
 * and the readers check integer, seconds and range text against bounds. Each returns false with an
 * error naming the option, and writes its outputs only on success.
 */
#include "ToolArgs.h"

#include <QRegularExpression>

#include <cmath>

namespace ToolArgs {

bool takeValue(const QStringList &args, qsizetype &i, QString *value, QString *error)
{
    const QString &option = args.at(i);
    // The next argument must exist and must not start with "--", so "-5" is taken as a value.
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(QStringLiteral("--"))) {
        *error = QStringLiteral("%1 后面缺少取值").arg(option);
        return false;
    }
    *value = args.at(++i);
    return true;
}

bool readInteger(const QString &option, const QString &text, qint64 min, qint64 max, qint64 *value, QString *error)
{
    bool ok = false;
    // Base 10 after trimming, so " 12 " passes and "0x10" fails. Both bounds are inclusive.
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    if (!ok || n < min || n > max) {
        *error = QStringLiteral("%1 应为 %2 到 %3 之间的整数，而不是 “%4”")
                     .arg(option, QString::number(min), QString::number(max), text);
        return false;
    }
    *value = n;
    return true;
}

bool readInteger(const QString &option, const QString &text, int min, int max, int *value, QString *error)
{
    qint64 n = 0;
    if (!readInteger(option, text, qint64(min), qint64(max), &n, error))
        return false;
    *value = int(n);
    return true;
}

bool readSeconds(const QString &option, const QString &text, double *value, QString *error)
{
    bool ok = false;
    const double s = text.trimmed().toDouble(&ok);
    // isfinite rejects infinities and NaN. Zero and values above kMaxSeconds fail too.
    if (!ok || !std::isfinite(s) || s <= 0 || s > kMaxSeconds) {
        *error = QStringLiteral("%1 应为大于 0、至多 %2（一周）的秒数，而不是 “%3”")
                     .arg(option, QString::number(kMaxSeconds, 'f', 0), text);
        return false;
    }
    *value = s;
    return true;
}

bool readRange(const QString &option, const QString &text, int min, int max, int *low, int *high, QString *error)
{
    // Accepts one or two numbers of 1 to 4 digits, joined by -, ~, ～ or –, with spaces allowed.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,4})\\s*(?:[-~～–]\\s*(\\d{1,4})\\s*)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        *error = QStringLiteral("%1 应为 %2 到 %3 之间的范围，如 %2-%3，而不是 “%4”")
                     .arg(option, QString::number(min), QString::number(max), text);
        return false;
    }
    const int a = match.captured(1).toInt();
    // Group 2 is optional. Without it the range is a single number, so "7" gives low = high = 7.
    const int b = match.capturedLength(2) > 0 ? match.captured(2).toInt() : a;
    // Order is checked before the bounds, so "9-3" reports reversed limits.
    if (a > b) {
        *error = QStringLiteral("%1 的下限 %2 大于上限 %3").arg(option, QString::number(a), QString::number(b));
        return false;
    }
    if (a < min || b > max) {
        *error = QStringLiteral("%1 应在 %2 到 %3 之间，而不是 “%4”")
                     .arg(option, QString::number(min), QString::number(max), text);
        return false;
    }
    *low = a;
    *high = b;
    return true;
}

} // namespace ToolArgs
