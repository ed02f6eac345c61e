#include "ReportDataset.h"

ReportDataset::ReportDataset(const QString &name, const QStringList &fieldNames)
    : m_name(name)
    , m_fieldNames(fieldNames)
{
}

int ReportDataset::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ReportDataset::addRow(const QStringList &values)
{
    QStringList row = values;
    const qsizetype width = m_fieldNames.size();
    if (row.size() > width)
        row.resize(width);
    while (row.size() < width)
        row.append(QString());
    m_rows.append(std::move(row));
}
