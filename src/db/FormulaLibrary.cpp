#include "FormulaLibrary.h"

#include "ADOHelper.h"
#include "SqlText.h"
#include "core/errors.h"
#include "core/play.h"

namespace {

// A result set read by column name: the names are matched (without regard to
// letter case) once, then every record is read by position.
class NamedFields final
{
public:
    NamedFields(const Query &query, const QStringList &names)
        : m_records(query.records())
    {
        const QStringList available = query.fieldNames();
        for (const QString &name : names) {
            qsizetype at = 0;
            while (at < available.size() && available.at(at).compare(name, Qt::CaseInsensitive) != 0)
                ++at;
            if (at == available.size())
                throw DatabaseError(QStringLiteral("字段“%1”不存在").arg(name));
            m_positions.append(at);
        }
    }

    qsizetype count() const { return m_records.size(); }

    // The i-th named field of record r as text; null reads as empty.
    QString text(qsizetype r, qsizetype i) const
    {
        const QVariant &value = m_records.at(r).at(m_positions.at(i));
        if (value.isNull())
            return {};
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return numberText(value.toLongLong());
        return value.toString();
    }

private:
    const QList<QVariantList> &m_records;
    QList<qsizetype> m_positions;
};

// The checked values of one row, joined: "zhu,red1,...,red6".
QString rowValues(const QStringList &row)
{
    QString values;
    for (int c = 0; c < 7; ++c) {
        if (c > 0)
            values += u',';
        values += SqlNumber(row.value(c));
    }
    return values;
}

QString insertRowText(const QString &titleId, const QString &values)
{
    SqlText sql;
    sql.Add(QStringLiteral(" insert into tb_MathContent "));
    sql.Add(QStringLiteral(" ( TitleID, zhu, red1, red2, red3, red4, red5, red6 ) values "));
    sql.Add(QStringLiteral(" (") + titleId + u',' + values + QStringLiteral(")"));
    return sql.Text();
}

} // namespace

namespace FormulaLibrary {

QString listStatement()
{
    SqlText sql;
    sql.Add(QStringLiteral(" select * "));
    sql.Add(QStringLiteral(" from tb_MathTitle "));
    sql.Add(QStringLiteral(" order by id desc "));
    return sql.Text();
}

QString rowsStatement(const QString &id)
{
    SqlText sql;
    sql.Add(QStringLiteral(" select * "));
    sql.Add(QStringLiteral(" from tb_MathContent "));
    sql.Add(QStringLiteral(" where TitleID =") + SqlNumber(id));
    sql.Add(QStringLiteral(" order by zhu asc "));
    return sql.Text();
}

QString insertTitleStatement(
    const QString &title, const QString &xuan, const QString &zhong, const QString &bao, const QString &zhu)
{
    SqlText sql;
    sql.Add(QStringLiteral(" insert into tb_MathTitle"));
    sql.Add(QStringLiteral("( title, xuan, zhong, bao, zhu ) values "));
    sql.Add(QStringLiteral(" (") + QuotedStr(title) + QStringLiteral(",") + SqlNumber(xuan));
    sql.Add(QStringLiteral(",") + SqlNumber(zhong) + QStringLiteral(",") + SqlNumber(bao) + QStringLiteral(",")
        + SqlNumber(zhu) + QStringLiteral(" ) "));
    return sql.Text();
}

QString insertRowStatement(const QString &titleId, const QStringList &row)
{
    return insertRowText(SqlNumber(titleId), rowValues(row));
}

QString deleteTitleStatement(const QString &id)
{
    SqlText sql;
    sql.Add(QStringLiteral(" delete from tb_MathTitle "));
    if (!id.isNull())
        sql.Add(QStringLiteral(" where id = ") + SqlNumber(id));
    return sql.Text();
}

QString deleteRowsStatement(const QString &id)
{
    SqlText sql;
    sql.Add(QStringLiteral(" delete from tb_MathContent "));
    if (!id.isNull())
        sql.Add(QStringLiteral(" where TitleID = ") + SqlNumber(id));
    return sql.Text();
}

QString smallestStatement(int xuan, int zhong, int bao)
{
    SqlText sql;
    sql.Add(QStringLiteral(" select title, zhu from tb_MathTitle "));
    sql.Add(QStringLiteral(" where xuan = ") + SqlNumber(xuan) + QStringLiteral(" and zhong = ") + SqlNumber(zhong)
        + QStringLiteral(" and bao = ") + SqlNumber(bao));
    sql.Add(QStringLiteral(" order by zhu asc, id desc "));
    return sql.Text();
}

std::optional<StoredTitle> smallestFormula(int xuan, int zhong, int bao)
{
    Query query;
    GetQuery(query, smallestStatement(xuan, zhong, bao), kAccessKind);
    if (!query.isActive() || query.recordCount() == 0)
        return std::nullopt;
    query.first();
    StoredTitle found;
    found.title = query.fieldAsString(QStringLiteral("title"));
    found.zhu = query.fieldAsString(QStringLiteral("zhu"));
    return found;
}

QList<StoredTitle> readTitles()
{
    Query query;
    GetQuery(query, listStatement(), kAccessKind);
    query.recordCount(); // raises when the query could not be opened
    const NamedFields fields(query,
        { QStringLiteral("title"), QStringLiteral("xuan"), QStringLiteral("zhong"), QStringLiteral("bao"),
            QStringLiteral("zhu"), QStringLiteral("id") });
    QList<StoredTitle> titles;
    titles.reserve(fields.count());
    for (qsizetype r = 0; r < fields.count(); ++r)
        titles.append(StoredTitle { fields.text(r, 0), fields.text(r, 1), fields.text(r, 2), fields.text(r, 3),
            fields.text(r, 4), fields.text(r, 5) });
    return titles;
}

QList<QStringList> readRows(const QString &id)
{
    const QString statement = rowsStatement(id); // raises before anything runs when id is no number
    Query query;
    GetQuery(query, statement, kAccessKind);
    query.recordCount(); // raises when the query could not be opened
    const NamedFields fields(query,
        { QStringLiteral("zhu"), QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
            QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6") });
    QList<QStringList> rows;
    rows.reserve(fields.count());
    for (qsizetype r = 0; r < fields.count(); ++r) {
        QStringList row;
        row.reserve(7);
        for (int c = 0; c < 7; ++c)
            row.append(fields.text(r, c));
        rows.append(row);
    }
    return rows;
}

bool store(const FormulaTexts &formula, QString &newId, const QString &replacedId)
{
    // Every statement's values are checked before the transaction starts: a
    // value that is no number raises here and nothing runs.
    const QString header = insertTitleStatement(formula.title, formula.xuan, formula.zhong, formula.bao, formula.zhu);
    QStringList rows;
    rows.reserve(formula.rows.size());
    for (const QStringList &row : formula.rows)
        rows.append(rowValues(row));
    const bool replacing = !replacedId.isNull();
    const QString deleteTitle = replacing ? deleteTitleStatement(replacedId) : QString();
    const QString deleteRows = replacing ? deleteRowsStatement(replacedId) : QString();
    if (rows.isEmpty())
        return false;

    TransactionGroup group(kAccessKind);
    if (!group.isOpen())
        return false;
    if (replacing) {
        ExecDelete(deleteTitle, kAccessKind);
        ExecDelete(deleteRows, kAccessKind);
    }
    if (group.failed() || !ExecInsert(header, kAccessKind))
        return false;
    // The new header is the newest one: its id is the largest. A failed read
    // (reported by the helper) gives no id, and no row may go under a wrong one.
    const int id = GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), kAccessKind);
    if (id <= 0)
        return false;
    const QString titleId = QString::number(id);
    for (const QString &values : std::as_const(rows)) {
        if (!ExecInsert(insertRowText(titleId, values), kAccessKind))
            return false;
    }
    if (!group.commit())
        return false;
    newId = titleId;
    return true;
}

bool remove(const QString &id)
{
    const QString deleteTitle = deleteTitleStatement(id);
    const QString deleteRows = deleteRowsStatement(id);
    TransactionGroup group(kAccessKind);
    if (!group.isOpen())
        return false;
    ExecDelete(deleteTitle, kAccessKind);
    ExecDelete(deleteRows, kAccessKind);
    return group.commit();
}

bool removeAll()
{
    TransactionGroup group(kAccessKind);
    if (!group.isOpen())
        return false;
    ExecDelete(deleteTitleStatement(), kAccessKind);
    ExecDelete(deleteRowsStatement(), kAccessKind);
    return group.commit();
}

} // namespace FormulaLibrary
