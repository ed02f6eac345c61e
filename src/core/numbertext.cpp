#include "numbertext.h"

#include <algorithm>

namespace {

// A digit's value, ASCII or full-width; -1 for anything else.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'\uFF10' && u <= u'\uFF19')
        return u - u'\uFF10';
    return -1;
}

} // namespace

std::optional<qint64> readNumberText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    qsizetype at = 0;
    const bool negative = !trimmed.isEmpty() && trimmed.front() == u'-';
    if (negative)
        ++at;
    if (at == trimmed.size())
        return std::nullopt;
    qint64 value = 0;
    for (; at < trimmed.size(); ++at) {
        const int digit = digitValue(trimmed[at]);
        if (digit < 0)
            return std::nullopt;
        // Past kHugeNumber the value stays there: no overflow, whatever the length.
        value = value > (kHugeNumber - digit) / 10 ? kHugeNumber : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<int> readIntText(QStringView text)
{
    const std::optional<qint64> value = readNumberText(text);
    if (!value)
        return std::nullopt;
    return int(std::clamp<qint64>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString groupedNumber(qint64 n)
{
    // Through the unsigned value, so the smallest qint64 has a sign too.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    QString digits = QString::number(magnitude);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return n < 0 ? u'-' + digits : digits;
}
