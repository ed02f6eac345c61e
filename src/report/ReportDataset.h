#pragma once

// A named table of texts that a report template reads through expressions
// like [frxDs."zhu"]. The caller fills it (for the slip, from the records of
// a query over the scratch table); the report layer knows no database.

#include <QList>
#include <QString>
#include <QStringList>

class ReportDataset final
{
public:
    ReportDataset() = default;
    ReportDataset(const QString &name, const QStringList &fieldNames);

    QString name() const { return m_name; }
    const QStringList &fieldNames() const { return m_fieldNames; }
    // The column of a field, its name matched without regard to letter case; -1 when there is none.
    int fieldIndex(const QString &field) const;

    // Adds one record; missing values read as empty texts, surplus ones are dropped.
    void addRow(const QStringList &values);
    void reserve(qsizetype rows) { m_rows.reserve(rows); }
    int rowCount() const { return int(m_rows.size()); }
    const QStringList &row(int index) const { return m_rows.at(index); }
    QString value(int row, int field) const { return m_rows.at(row).at(field); }

private:
    QString m_name;
    QStringList m_fieldNames;
    QList<QStringList> m_rows;
};
