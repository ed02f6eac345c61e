#include "SlipTable.h"

#include "ADOHelper.h"
#include "FormulaLibrary.h"
#include "SqlText.h"

namespace SlipTable {

QString clearStatement()
{
    SqlText sql;
    sql.Add(QStringLiteral(" delete from tb_TempResult "));
    return sql.Text();
}

QString insertStatement(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
    const QString &red4, const QString &red5, const QString &red6, const QString &blue)
{
    // The ordinal goes in bare, so it must be a plain integer.
    const QString ordinal = SqlNumber(zhu);
    SqlText sql;
    sql.Add(QStringLiteral(" insert into tb_TempResult "));
    sql.Add(QStringLiteral(" (zhu,red1, red2, red3, red4, red5, red6, blue) values "));
    sql.Add(QStringLiteral(" (") + ordinal + u',' + QuotedStr(red1) + u',' + QuotedStr(red2) + u',' + QuotedStr(red3)
        + u',');
    sql.Add(QuotedStr(red4) + u',' + QuotedStr(red5) + u',' + QuotedStr(red6) + u',' + QuotedStr(blue)
        + QStringLiteral(" )"));
    return sql.Text();
}

QString selectStatement()
{
    SqlText sql;
    sql.Add(QStringLiteral(" select * "));
    sql.Add(QStringLiteral(" from tb_TempResult "));
    sql.Add(QStringLiteral(" order by id asc "));
    return sql.Text();
}

void clear()
{
    ExecDelete(clearStatement(), kAccessKind);
}

void insert(const QString &zhu, const QString &red1, const QString &red2, const QString &red3, const QString &red4,
    const QString &red5, const QString &red6, const QString &blue)
{
    ExecInsert(insertStatement(zhu, red1, red2, red3, red4, red5, red6, blue), kAccessKind);
}

void open(Query &query)
{
    GetQuery(query, selectStatement(), kAccessKind);
}

} // namespace SlipTable
