#pragma once

#include <QString>
#include <QStringList>

// A statement assembled one clause per line. Its text has every line, the
// last one too, followed by CR LF.
class SqlText final
{
public:
    void Clear() { m_lines.clear(); }
    void Add(const QString &line) { m_lines.append(line); }
    int Count() const { return int(m_lines.size()); }
    QString Text() const;
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// Every value spliced into a statement goes through one of these two.

// The text as an SQL text literal: in single quotes, inner quotes doubled.
QString QuotedStr(const QString &text);

// The text, when it is a plain decimal integer (an optional minus sign and
// ASCII digits, nothing else, not even blanks); otherwise raises
// SqlValueError naming the value, before anything reaches the database.
QString SqlNumber(const QString &text);
QString SqlNumber(int value);
