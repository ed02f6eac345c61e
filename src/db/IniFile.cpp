/*
 * Reads an INI file once, in the constructor, into a map from case-folded section names to maps
 * from case-folded keys to values. ReadString and hasKey only look names up, folding them the same
 * way, so "[Main]" and "main" find the same section. Decoding comes first, then the text is split
 * into trimmed lines at every CR or LF. Blank lines and lines starting with ';' are skipped.
 */
#include "IniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString folded(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

QString decoded(const QByteArray &bytes)
{
    // A byte order mark decides; without one the text is UTF-8.
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    QString text = decoder(bytes);
    // Any U+FEFF still left at the front is dropped, so that a first line such as "[Main]" still
    // starts with '['.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString unquoted(const QString &value)
{
    // "\"a\"" gives a and "''" gives the empty text. "'a\"" and a lone quote character stay as
    // they are.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = decoded(file.readAll());

    QHash<QString, QString> *section = nullptr;
    qsizetype start = 0;
    // With <= a last line that has no break after it is still read. An empty text makes one empty
    // pass, and a CR LF pair yields an empty line that is skipped.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QString line = text.mid(start, end - start).trimmed();
        start = end + 1;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            // "[Main]" gives "main" and "[a]b]" gives "a]b". Without any ']', the rest after '['
            // is the name.
            const QString name = folded(close > 0 ? line.mid(1, close - 1) : line.mid(1));
            // operator[] makes the section when it is new, so a repeated header adds to the same
            // map and an empty section still exists.
            section = &m_sections[name];
            continue;
        }
        if (!section)
            continue; // keys before the first section belong to none
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without '=' and lines whose name before '=' is empty.
        if (equals <= 0)
            continue;
        const QString key = folded(line.left(equals));
        if (key.isEmpty() || section->contains(key))
            continue;
        section->insert(key, unquoted(line.mid(equals + 1).trimmed()));
    }
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto s = m_sections.constFind(folded(section));
    if (s == m_sections.cend())
        return defaultValue;
    const auto v = s->constFind(folded(key));
    return v == s->cend() ? defaultValue : *v;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(folded(section));
    return s != m_sections.cend() && s->contains(folded(key));
}
