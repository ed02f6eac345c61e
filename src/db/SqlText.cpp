#include "SqlText.h"

#include "core/errors.h"

QString SqlText::Text() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString QuotedStr(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString SqlNumber(const QString &text)
{
    const qsizetype digitsFrom = text.startsWith(u'-') ? 1 : 0;
    bool plain = text.size() > digitsFrom;
    for (qsizetype i = digitsFrom; plain && i < text.size(); ++i)
        plain = text.at(i) >= u'0' && text.at(i) <= u'9';
    if (!plain)
        throw SqlValueError(QStringLiteral("“%1” 不是整数，语句未执行").arg(text));
    return text;
}

QString SqlNumber(int value)
{
    return QString::number(value);
}
