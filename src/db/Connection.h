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
//
// SQLite files: the program's database is kept in WAL mode (the build makes
// it so), where a commit needs no wait for the disk (synchronous=NORMAL:
// after a power cut the last commits may be missing, the file stays sound).
// Closing the last connection of a WAL file checkpoints and removes its log,
// which would cost every helper call a disk wait; so the layer keeps one
// extra connection open on the database file used last, until the helpers
// have been idle for a second (with an event loop running), another file is
// used, releaseDatabaseFiles() is called, or the application ends. Between
// bursts of calls the file is thus whole again (no log beside it) and may
// be copied or replaced. The helpers still open and close their own
// connections on every call, and the gate still checks the file on the disk
// every time.
//
// A database file that cannot be written where it lies (its folder or the
// file itself is read-only for this user, or its device is full, or it is
// the installed library standing in for the player's for this session; see
// AppPaths::dataDirReadOnly) cannot be read in WAL mode either:
// SQLite needs to make its log and index files beside it. Such a file is
// opened read-only as an unchanging file (no WAL, no locks, nothing made
// beside it): formulas can be read but not stored. Whether a file can be
// written is found out by trying (a file made and removed in its folder),
// when a connection opens (a yes is remembered until releaseDatabaseFiles()).

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

struct ConnectionTarget
{
    QString driver; // "QSQLITE" or "QODBC"
    QString filePath; // QSQLITE: the database file
    QString databaseName; // what QSqlDatabase::setDatabaseName gets
    QString userName; // QODBC: UID (empty: none)
    QString password; // QODBC: PWD (empty: none)
    int timeoutSeconds = 0; // from "Connect Timeout"; 0 when the string gives none
    QStringList secrets; // every password of the string
    bool readOnly = false; // QSQLITE: opened read-only (see databaseFileWritable)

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

// Closes the connection the layer keeps on the database file used last
// (see above); for tests and tools that remove or replace the file.
void releaseDatabaseFiles();

// Whether the database file and its folder can be written by this user, so
// that the file can be opened read-write in WAL mode. Found out by making and
// removing a file in the folder. A yes is remembered until
// releaseDatabaseFiles(); a no is not: the folder is looked at again on the
// next connection, so a library that was read-only for a while is written
// again once it can be.
bool databaseFileWritable(const QString &filePath);

// Replaces the making of a file in the folder by a function of the folder
// (tests: a folder that turns read-only and back); empty restores it.
using WritableProbe = std::function<bool(const QString &folder)>;
void setWritableProbe(WritableProbe probe);

// Replaces the free bytes of the database file's device by a function of its
// folder (tests: a full device); empty restores the real count.
using FreeSpaceProbe = std::function<qint64(const QString &folder)>;
void setFreeSpaceProbe(FreeSpaceProbe probe);

// One named QtSql connection, removed when this dies.
class Connection final
{
public:
    // timeoutSeconds < 0: the string's own "Connect Timeout", else 3 s for
    // a locked SQLite file and 15 s to log in to an ODBC server.
    explicit Connection(const QString &connectionString, int timeoutSeconds = -1);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &connectionString() const { return m_connectionString; }

    enum class Use { Statements, Probe };

    // Opens (or raises DatabaseError); a second call on an open one does
    // nothing. An ODBC connection is open once its server accepted the
    // login. A SQLite file is first checked to be there and to carry a
    // header SQLite accepts (the checks SQLite makes of it), then opened
    // read-write without the right to create it. A connection opened only
    // to be probed skips the settings that statements need.
    void open(Use use = Use::Statements);
    bool isOpen() const;
    // An open SQLite connection on a file that cannot be written (see above).
    bool isReadOnly() const { return m_readOnly; }
    // Why it was opened read-only.
    enum class ReadOnlyBecause { Writable, Folder, DeviceFull, StandIn };
    ReadOnlyBecause readOnlyBecause() const { return m_readOnlyBecause; }

    QSqlDatabase &database() { return m_db; }

    void beginTransaction();
    void commit();
    void rollback(); // never raises

    // A driver message made safe to show: no password in it, and a full
    // disk, a busy file or a file opened read-only said in the player's words.
    QString scrub(const QString &text) const;

private:
    QString m_connectionString;
    int m_timeoutSeconds;
    QString m_name;
    QStringList m_secrets;
    QSqlDatabase m_db;
    bool m_readOnly = false;
    ReadOnlyBecause m_readOnlyBecause = ReadOnlyBecause::Writable;
    QString m_openFile; // the SQLite file this connection holds open, counted while it does
};
