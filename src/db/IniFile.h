#pragma once

#include <QString>
#include <QHash>

// Reads a Windows INI file with the profile rules: section and key names
// compared without regard to letter case, the first of duplicate keys wins,
// values trimmed, a missing file, section or key reads as the default. Never
// writes.
class IniFile final
{
public:
    explicit IniFile(const QString &path);
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;

private:
    QHash<QString, QHash<QString, QString>> m_sections; // lower-case names
};
