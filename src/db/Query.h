#pragma once

// Our stand-in for the data-access layer's query: given a connection string
// (not a connection), it opens a connection of its own, named uniquely, that
// lives as long as the query. The whole result set is read when it opens, so
// the record count is known at once. Column names are matched without regard
// to letter case. The statement text reaches the database exactly as given:
// nothing is prepared or bound, so a colon never marks a parameter (the
// ParamCheck flag is kept for callers and changes nothing). Errors raise
// DatabaseError; reading a field that holds no integer as one raises
// ConversionError.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class Connection;
class QSqlQuery;

class Query final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Query)

public:
    explicit Query(QObject *owner = nullptr);
    ~Query() override;

    void setParamCheck(bool on);
    bool paramCheck() const { return m_paramCheck; }
    void setConnectionString(const QString &connectionString);
    QString connectionString() const;
    // Runs the next statements on a connection someone else owns and keeps
    // open (a transaction group); nullptr returns to the query's own.
    void useConnection(Connection *connection);
    // Setting the statement text closes the query if it was open.
    void setSql(const QString &text);
    QString sql() const;

    void open(); // runs the statement and reads every record
    int execSql(); // runs the statement; rows affected (-1 for a statement that returns rows)
    void close();
    bool isActive() const;

    // Reading an open result set; each raises DatabaseError when not open,
    // and field reads also when the current record is past the end.
    int recordCount() const;
    void first();
    void next();
    bool eof() const;
    QString fieldAsString(const QString &name) const; // null reads as ""
    int fieldAsInteger(const QString &name) const; // null reads as 0
    // The value as the database holds it (an integer column's integer, or
    // whatever another program wrote there), to be judged by the caller.
    const QVariant &fieldAsStored(const QString &name) const { return fieldValue(name); }
    QStringList fieldNames() const;

    // The whole result set, in order (for the slip's data set).
    const QList<QVariantList> &records() const;

private:
    int fieldIndex(const QString &name) const;
    const QVariant &fieldValue(const QString &name) const;
    void ensureOpen() const;
    Connection &connection();
    // What open() and execSql() share: closes, refuses an empty statement and
    // runs it; ranOn, when given, receives the connection it ran on. Failures
    // raise DatabaseError.
    QSqlQuery runStatement(Connection **ranOn = nullptr);

    QString m_connectionString;
    QString m_sql;
    bool m_paramCheck = true;
    bool m_active = false;
    QStringList m_fieldNames;
    QList<QVariantList> m_records;
    int m_row = 0;
    std::unique_ptr<Connection> m_own;
    Connection *m_shared = nullptr;
};
