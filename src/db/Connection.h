#pragma once

// The connection half of our data-access layer over QtSql. The program's
// connection strings keep their exact text; this turns each into what QtSql
// opens:
//   Jet provider ("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=...")
//       -> QSQLITE on the Data Source file. The file must exist and be a
//          SQLite database: it is checked first and opened without the
//          right to create it. SQLite keeps no password; the Jet password
//          is accepted and ignored.
//   SQL Server ("Provider= SQLOLEDB.1; ... Initial Catalog = ...")
//       -> QODBC "DRIVER={FreeTDS};SERVER=<Data Source>;DATABASE=<Initial Catalog>"
//   Sybase OLE DB ("Provider=Sybase.ASEOLEDBProvider;...")
//       -> QODBC "DRIVER={FreeTDS};SERVER=<Data Source>"
//   an ODBC data source (a "dsn" key)
//       -> QODBC on that data source
// with the user and password of the string as UID and PWD, so the ODBC text
// is "...;UID=<User ID>;PWD=<password>". A server written "host,port" or
// "host:port" becomes SERVER=host;PORT=port. Values holding ';', braces or
// outer blanks are written in braces.
//
// No error text of this layer holds a password: driver messages are scrubbed.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct ConnectionTarget
{
    QString driver;         // "QSQLITE" or "QODBC"
    QString filePath;       // QSQLITE: the database file
    QString databaseName;   // what QSqlDatabase::setDatabaseName gets
    QString userName;       // QODBC: UID (empty: none)
    QString password;       // QODBC: PWD (empty: none)
    int timeoutSeconds = 0; // from "Connect Timeout"; 0 when the string gives none
    QStringList secrets;    // every password of the string

    // The ODBC connection text the driver manager receives (QODBC only).
    QString odbcText() const;
};

// The keys (trimmed, case-folded) and values (trimmed, quotes removed) of an
// OLE DB style "key=value;..." text. The last of duplicate keys wins.
QHash<QString, QString> parseConnectionString(const QString &connectionString);

// What a connection string opens. Raises DatabaseError for an empty string
// or one whose provider is none of ours.
ConnectionTarget connectionTargetFor(const QString &connectionString);

// The text with every "password=..."/"pwd=..." value and every given secret
// replaced by "***".
QString scrubSecrets(const QString &text, const QStringList &secrets = {});

// One named QtSql connection, removed when this dies.
class Connection final
{
public:
    // timeoutSeconds < 0: the string's own "Connect Timeout", else 3 s for
    // a locked SQLite file and no login limit for ODBC.
    explicit Connection(const QString &connectionString, int timeoutSeconds = -1);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &connectionString() const { return m_connectionString; }

    // Opens (or raises DatabaseError); a second call on an open one does nothing.
    void open();
    bool isOpen() const;
    // Proves that the open connection reaches a database (a trivial read).
    void probe();

    QSqlDatabase &database() { return m_db; }

    void beginTransaction();
    void commit();
    void rollback(); // never raises

    // A driver message made safe to show.
    QString scrub(const QString &text) const;

private:
    QString m_connectionString;
    int m_timeoutSeconds;
    QString m_name;
    QStringList m_secrets;
    QSqlDatabase m_db;
};
