#include "errors.h"

#include "numbertext.h"

#include <typeinfo>

QString exceptionClassName(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const WheelError *>(&e))
        return own->className();
    QString name = QString::fromLatin1(typeid(e).name());
    // Itanium names look like "St12out_of_range"; keep the readable tail.
    int i = 0;
    while (i < name.size() && (name.at(i).isDigit() || (i < 2 && name.at(i).isUpper() && name.startsWith(u"St"))))
        ++i;
    return name.mid(i).isEmpty() ? name : name.mid(i);
}

QString exceptionMessage(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const WheelError *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

int toIntStrict(const QString &text)
{
    const std::optional<qint64> value = readNumberText(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw ConversionError(QStringLiteral("“%1” 不是有效的整数").arg(text));
    return int(*value);
}
