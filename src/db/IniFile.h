#pragma once

#include <QHash>
#include <QString>

// Reads a Windows INI file with the profile rules: section and key names
// compared without regard to letter case, the first of duplicate keys wins
// (a section that appears twice is read as one), blanks around names and
// values removed, a value enclosed in a matching pair of double or single
// quotes read without them, lines starting with ';' ignored. A missing or
// unreadable file, section or key reads as the default; a key written with
// nothing after '=' reads as the empty text. UTF-8 (with or without a byte
// order mark) and UTF-16 with a byte order mark are understood. Never writes.
class IniFile final
{
public:
    explicit IniFile(const QString &path);
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;

    // Whether the file held the key (a missing file holds nothing).
    bool hasKey(const QString &section, const QString &key) const;

private:
    QHash<QString, QHash<QString, QString>> m_sections; // names case-folded
};
