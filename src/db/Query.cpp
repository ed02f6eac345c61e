#include "Query.h"

#include "Connection.h"
#include "StatementLog.h"
#include "core/errors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>

Query::Query(QObject *owner)
    : QObject(owner)
{
}

Query::~Query() = default;

void Query::setParamCheck(bool on)
{
    m_paramCheck = on;
}

void Query::setConnectionString(const QString &connectionString)
{
    if (connectionString != m_connectionString)
        m_own.reset(); // the old connection belongs to the old string
    m_connectionString = connectionString;
}

QString Query::connectionString() const
{
    return m_connectionString;
}

void Query::useConnection(Connection *connection)
{
    m_shared = connection;
}

void Query::setSql(const QString &text)
{
    close();
    m_sql = text;
}

QString Query::sql() const
{
    return m_sql;
}

Connection &Query::connection()
{
    if (m_shared)
        return *m_shared;
    if (!m_own)
        m_own = std::make_unique<Connection>(m_connectionString);
    m_own->open();
    return *m_own;
}

QSqlQuery Query::runStatement(Connection **ranOn)
{
    close();
    if (m_sql.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("语句为空"));
    Connection &db = connection();
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    recordStatement(m_sql);
    if (!query.exec(m_sql))
        throw DatabaseError(db.scrub(query.lastError().text()));
    if (ranOn)
        *ranOn = &db;
    return query;
}

void Query::open()
{
    Connection *db = nullptr;
    QSqlQuery query = runStatement(&db);
    if (!query.isSelect())
        throw DatabaseError(QStringLiteral("语句没有返回记录集"));

    const QSqlRecord record = query.record();
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row.append(query.value(i));
        rows.append(std::move(row));
    }
    if (query.lastError().isValid())
        throw DatabaseError(db->scrub(query.lastError().text()));

    m_fieldNames = std::move(names);
    m_records = std::move(rows);
    m_row = 0;
    m_active = true;
}

int Query::execSql()
{
    const QSqlQuery query = runStatement();
    return query.isSelect() ? -1 : query.numRowsAffected();
}

void Query::close()
{
    m_active = false;
    m_fieldNames.clear();
    m_records.clear();
    m_row = 0;
}

bool Query::isActive() const
{
    return m_active;
}

void Query::ensureOpen() const
{
    if (!m_active)
        throw DatabaseError(QStringLiteral("数据集未打开"));
}

int Query::recordCount() const
{
    ensureOpen();
    return int(m_records.size());
}

void Query::first()
{
    ensureOpen();
    m_row = 0;
}

void Query::next()
{
    ensureOpen();
    if (m_row < m_records.size())
        ++m_row;
}

bool Query::eof() const
{
    ensureOpen();
    return m_row >= m_records.size();
}

int Query::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVariant &Query::fieldValue(const QString &name) const
{
    ensureOpen();
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("字段“%1”不存在").arg(name));
    if (m_row >= m_records.size())
        throw DatabaseError(QStringLiteral("没有当前记录（已到末尾）"));
    return m_records.at(m_row).at(index);
}

QString Query::fieldAsString(const QString &name) const
{
    const QVariant &value = fieldValue(name);
    return value.isNull() ? QString() : value.toString();
}

int Query::fieldAsInteger(const QString &name) const
{
    const QVariant &value = fieldValue(name);
    if (value.isNull())
        return 0;
    bool ok = false;
    qlonglong number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        number = value.toLongLong(&ok);
        break;
    case QMetaType::Double: {
        const double d = value.toDouble();
        ok = std::isfinite(d) && d == std::trunc(d) && d >= double(std::numeric_limits<int>::min())
            && d <= double(std::numeric_limits<int>::max());
        number = ok ? qlonglong(d) : 0;
        break;
    }
    default:
        return toIntStrict(value.toString());
    }
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw ConversionError(QStringLiteral("字段“%1”的值“%2”不是有效的整数").arg(name, value.toString()));
    return int(number);
}

QStringList Query::fieldNames() const
{
    return m_fieldNames;
}

const QList<QVariantList> &Query::records() const
{
    return m_records;
}
