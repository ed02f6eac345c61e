#include "Connection.h"

#include "core/apppaths.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

const QString sqliteDriver = QStringLiteral("QSQLITE");
const QString odbcDriver = QStringLiteral("QODBC");

// An ODBC attribute value, in braces when it could be misread.
QString odbcValue(const QString &value)
{
    const bool plain
        = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && value == value.trimmed();
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

// "host", "host,port" or "host:port" as FreeTDS attributes.
QString serverAttributes(const QString &dataSource)
{
    static const QRegularExpression withPort(QStringLiteral("^(.+)[,:]\\s*(\\d+)$"));
    const QRegularExpressionMatch m = withPort.match(dataSource);
    if (m.hasMatch())
        return QStringLiteral("SERVER=") + odbcValue(m.captured(1).trimmed()) + QStringLiteral(";PORT=")
            + m.captured(2);
    return QStringLiteral("SERVER=") + odbcValue(dataSource);
}

// How many SQLite connections of this process have each file open (the
// keeper among them); connections may be opened on more than one thread.
QMutex g_openFilesLock;
QHash<QString, int> g_openFiles;

void countOpen(const QString &path, int change)
{
    const QMutexLocker locker(&g_openFilesLock);
    const int count = g_openFiles.value(path) + change;
    if (count > 0)
        g_openFiles.insert(path, count);
    else
        g_openFiles.remove(path);
}

bool isOpenHere(const QString &path)
{
    const QMutexLocker locker(&g_openFilesLock);
    return g_openFiles.contains(path);
}

// The file must be there and start with a header SQLite accepts: its magic
// text, a page size that is a power of two from 512 to 65536, file format
// versions 1 or 2 and the fixed payload fractions 64/32/32. An empty file
// is refused too (SQLite would take it for a new database).
void checkSqliteFile(const QString &path)
{
    // A file this process already has open through SQLite was checked when
    // it was first opened, and must not be opened and closed again here:
    // POSIX locks belong to the process and closing any descriptor of the
    // file drops them all, SQLite's too. Another process would then find no
    // reader, take the log away at its close, and a transaction writing into
    // that log here would be lost although its commit succeeded.
    if (isOpenHere(path))
        return;

    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) { // also refuses a folder
        throw DatabaseError(file.exists() ? QStringLiteral("无法读取数据库文件：%1").arg(shown)
                                          : QStringLiteral("数据库文件不存在：%1").arg(shown));
    }
    const QByteArray header = file.read(100);
    const auto byte = [&header](int i) { return quint8(header.at(i)); };
    bool valid = header.size() == 100 && header.startsWith(QByteArray("SQLite format 3\0", 16));
    if (valid) {
        const int pageSize = byte(16) << 8 | byte(17);
        valid = (pageSize == 1 || (pageSize >= 512 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0))
            && (byte(18) == 1 || byte(18) == 2) && (byte(19) == 1 || byte(19) == 2) && byte(21) == 64 && byte(22) == 32
            && byte(23) == 32;
    }
    if (!valid)
        throw DatabaseError(QStringLiteral("不是数据库文件：%1").arg(shown));
}

quint64 nextConnectionNumber()
{
    static quint64 number = 0;
    return ++number;
}

// One connection held open on the database file used last. Every helper
// call still opens and closes connections of its own; this one only keeps
// SQLite from checkpointing and removing its write-ahead log each time the
// last of them closes.
struct FileKeeper
{
    QString path;
    QString name;
    bool wal = false;
};

// The files databaseFileWritable found writable, until the files are released.
QHash<QString, bool> &writableFiles()
{
    static QHash<QString, bool> files;
    return files;
}

WritableProbe &writableProbe()
{
    static WritableProbe probe;
    return probe;
}

FreeSpaceProbe &freeSpaceProbe()
{
    static FreeSpaceProbe probe;
    return probe;
}

// SQLite needs room beside a database in WAL mode (its index and log) even to
// read it; below this a file is opened read-only, which needs none.
constexpr qint64 kRoomToWrite = 1 << 20;

qint64 freeBytes(const QString &folder)
{
    if (const FreeSpaceProbe &probe = freeSpaceProbe())
        return probe(folder);
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// Whether the file lies in the data folder the program opens read-only this time.
bool inReadOnlyDataDir(const QString &filePath)
{
    return AppPaths::dataDirReadOnly()
        && QDir::cleanPath(QFileInfo(filePath).absolutePath()) == QDir::cleanPath(AppPaths::dataDir());
}

} // namespace

// Whether the file can be written where it lies now, or why not. Only a yes
// is remembered (until releaseDatabaseFiles): a folder that was read-only
// for a moment, a file another program held or a device that was full is
// looked at again on the next connection.
static Connection::ReadOnlyBecause databaseFileAccess(const QString &filePath)
{
    using Because = Connection::ReadOnlyBecause;
    if (inReadOnlyDataDir(filePath))
        return Because::StandIn;
    if (writableFiles().contains(filePath))
        return Because::Writable;
    const QFileInfo file(filePath);
    const QString folder = file.absolutePath();
    bool writable = file.isWritable();
    if (writable) {
        if (const WritableProbe &probe = writableProbe()) {
            writable = probe(folder);
        } else {
            QTemporaryFile made(folder + QStringLiteral("/.ssqwheel-probe-XXXXXX"));
            writable = made.open();
        }
    }
    if (!writable)
        return Because::Folder;
    if (const qint64 free = freeBytes(folder); free >= 0 && free < kRoomToWrite)
        return Because::DeviceFull;
    writableFiles().insert(filePath, true);
    return Because::Writable;
}

namespace {

// The name SQLite opens: read-write but never created, or, for a file that
// cannot be written, read-only and taken as unchanging (no WAL, no locks).
QString sqliteDatabaseName(const QString &filePath, bool readOnly)
{
    return QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)
        + (readOnly ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=rw"));
}

FileKeeper *&fileKeeper()
{
    static FileKeeper *keeper = nullptr;
    return keeper;
}

// Lets the kept connection go once the helpers have been idle for a
// second: closing it checkpoints the log into the file and removes it, so
// between bursts of calls the file is whole and can be copied or replaced.
// Without an event loop nothing fires and the connection stays until exit.
void restartIdleTimer()
{
    static QTimer *timer = nullptr;
    if (!timer) {
        if (!QCoreApplication::instance())
            return;
        timer = new QTimer;
        timer->setSingleShot(true);
        timer->setInterval(1000);
        QObject::connect(timer, &QTimer::timeout, releaseDatabaseFiles);
        qAddPostRoutine([] {
            releaseDatabaseFiles();
            delete timer;
            timer = nullptr;
        });
    }
    timer->start();
}

// Whether the file is in WAL mode; false also when it cannot be kept open
// (the connection that asked then finds out for itself).
bool keepFileOpen(const ConnectionTarget &target)
{
    restartIdleTimer();
    FileKeeper *&keeper = fileKeeper();
    if (keeper && keeper->path == target.filePath)
        return keeper->wal;
    releaseDatabaseFiles();

    auto fresh = std::make_unique<FileKeeper>();
    fresh->path = target.filePath;
    fresh->name = QStringLiteral("ssqwheel-keeper-") + QString::number(nextConnectionNumber());
    bool kept = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(sqliteDriver, fresh->name);
        db.setDatabaseName(target.databaseName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            QSqlQuery query(db);
            kept = query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next();
            if (kept)
                fresh->wal = query.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
        }
        if (!kept)
            db.close();
    }
    if (!kept) {
        QSqlDatabase::removeDatabase(fresh->name);
        return false;
    }
    countOpen(fresh->path, 1);
    keeper = fresh.release();
    return keeper->wal;
}

} // namespace

void releaseDatabaseFiles()
{
    writableFiles().clear();
    FileKeeper *&keeper = fileKeeper();
    if (!keeper)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(keeper->name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(keeper->name);
    countOpen(keeper->path, -1);
    delete keeper;
    keeper = nullptr;
}

bool databaseFileWritable(const QString &filePath)
{
    return databaseFileAccess(filePath) == Connection::ReadOnlyBecause::Writable;
}

void setWritableProbe(WritableProbe probe)
{
    writableProbe() = std::move(probe);
}

void setFreeSpaceProbe(FreeSpaceProbe probe)
{
    freeSpaceProbe() = std::move(probe);
}

QString ConnectionTarget::odbcText() const
{
    // As the QODBC driver composes it.
    QString text = databaseName.contains(QStringLiteral("DRIVER="), Qt::CaseInsensitive)
        ? databaseName
        : QStringLiteral("DSN=") + databaseName;
    if (!userName.isEmpty())
        text += QStringLiteral(";UID=") + userName;
    if (!password.isEmpty())
        text += QStringLiteral(";PWD=") + password;
    return text;
}

QHash<QString, QString> parseConnectionString(const QString &s)
{
    QHash<QString, QString> properties;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (s.at(i) == u';' || s.at(i).isSpace()))
            ++i;
        if (i >= n)
            break;
        const qsizetype equals = s.indexOf(u'=', i);
        const qsizetype semicolon = s.indexOf(u';', i);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            i = semicolon < 0 ? n : semicolon + 1; // a word without a value
            continue;
        }
        const QString key = s.mid(i, equals - i).trimmed().toCaseFolded();
        i = equals + 1;
        while (i < n && s.at(i).isSpace() && s.at(i) != u';')
            ++i;
        QString value;
        if (i < n && (s.at(i) == u'"' || s.at(i) == u'\'')) {
            const QChar quote = s.at(i++);
            while (i < n) {
                if (s.at(i) == quote) {
                    if (i + 1 < n && s.at(i + 1) == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s.at(i++);
            }
            while (i < n && s.at(i) != u';')
                ++i;
        } else {
            qsizetype end = s.indexOf(u';', i);
            if (end < 0)
                end = n;
            value = s.mid(i, end - i).trimmed();
            i = end;
        }
        properties.insert(key, value);
    }
    return properties;
}

ConnectionTarget connectionTargetFor(const QString &connectionString)
{
    if (connectionString.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("连接字符串为空"));

    const QHash<QString, QString> p = parseConnectionString(connectionString);
    ConnectionTarget target;
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        if ((it.key().contains(QStringLiteral("password")) || it.key() == QStringLiteral("pwd")) && !it->isEmpty())
            target.secrets.append(*it);
    }
    bool timeoutOk = false;
    const int timeout = p.value(QStringLiteral("connect timeout")).toInt(&timeoutOk);
    if (timeoutOk && timeout > 0)
        target.timeoutSeconds = timeout;

    const QString provider = p.value(QStringLiteral("provider")).toCaseFolded();
    const QString dataSource = p.value(QStringLiteral("data source"));
    if (provider.startsWith(QStringLiteral("microsoft.jet.oledb"))
        || provider.startsWith(QStringLiteral("microsoft.ace.oledb"))) {
        if (dataSource.isEmpty())
            throw DatabaseError(QStringLiteral("连接字符串中没有数据库文件（Data Source）"));
        target.driver = sqliteDriver;
        // The path as written when it names a file (a folder may hold '\\' in
        // its name); otherwise a Windows path with '\\' between its parts.
        target.filePath = QFileInfo::exists(dataSource) ? dataSource : AppPaths::fromWindowsPath(dataSource);
        // Opened read-write but never created (read-only where it cannot be written: see open()).
        target.databaseName = sqliteDatabaseName(target.filePath, false);
        return target;
    }

    const bool sqlServer = provider.startsWith(QStringLiteral("sqloledb"))
        || provider.startsWith(QStringLiteral("sqlncli")) || provider.startsWith(QStringLiteral("msoledbsql"));
    const bool sybase = provider.startsWith(QStringLiteral("sybase.aseoledbprovider"));
    if (sqlServer || sybase) {
        target.driver = odbcDriver;
        target.databaseName = QStringLiteral("DRIVER={FreeTDS};") + serverAttributes(dataSource);
        const QString catalog = p.value(QStringLiteral("initial catalog"));
        if (sqlServer && !catalog.isEmpty())
            target.databaseName += QStringLiteral(";DATABASE=") + odbcValue(catalog);
        target.userName = odbcValue(p.value(QStringLiteral("user id")));
        target.password = odbcValue(p.value(QStringLiteral("password")));
        return target;
    }

    if (p.contains(QStringLiteral("dsn"))) {
        target.driver = odbcDriver;
        target.databaseName = odbcValue(p.value(QStringLiteral("dsn")));
        target.userName = odbcValue(p.value(QStringLiteral("uid")));
        target.password = odbcValue(p.value(QStringLiteral("pwd")));
        return target;
    }

    throw DatabaseError(
        QStringLiteral("连接字符串的数据库提供程序无法识别：%1").arg(p.value(QStringLiteral("provider"))));
}

QString scrubSecrets(const QString &text, const QStringList &secrets)
{
    static const QRegularExpression assignment(
        QStringLiteral("(pwd|password)(\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|\"[^\"]*\"|'[^']*'|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(assignment, QStringLiteral("\\1\\2***"));
    for (const QString &secret : secrets) {
        if (secret.size() >= 2)
            result.replace(secret, QStringLiteral("***"));
    }
    return result;
}

Connection::Connection(const QString &connectionString, int timeoutSeconds)
    : m_connectionString(connectionString)
    , m_timeoutSeconds(timeoutSeconds)
    , m_name(QStringLiteral("ssqwheel-db-") + QString::number(nextConnectionNumber()))
{
}

Connection::~Connection()
{
    const bool added = m_db.isValid();
    if (added)
        m_db.close();
    if (!m_openFile.isEmpty())
        countOpen(m_openFile, -1);
    m_db = QSqlDatabase();
    if (added)
        QSqlDatabase::removeDatabase(m_name);
}

void Connection::open(Use use)
{
    if (m_db.isOpen())
        return;
    ConnectionTarget target = connectionTargetFor(m_connectionString);
    m_secrets = target.secrets;
    const bool sqlite = target.driver == sqliteDriver;
    bool walFile = false;
    m_readOnlyBecause = ReadOnlyBecause::Writable;
    if (sqlite) {
        checkSqliteFile(target.filePath);
        m_readOnlyBecause = databaseFileAccess(target.filePath);
        if (m_readOnlyBecause == ReadOnlyBecause::Writable) {
            walFile = keepFileOpen(target);
        } else {
            // Nothing to keep: a read-only file has no log to spare.
            target.readOnly = true;
            target.databaseName = sqliteDatabaseName(target.filePath, true);
        }
    }
    m_readOnly = target.readOnly;

    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(target.driver, m_name);
    if (!m_db.isValid() || !m_db.driver())
        throw DatabaseError(QStringLiteral("数据库驱动 %1 不可用").arg(target.driver));

    const int timeout = m_timeoutSeconds >= 0 ? m_timeoutSeconds
        : target.timeoutSeconds > 0           ? target.timeoutSeconds
        : sqlite                              ? 3
                                              : 15;
    m_db.setDatabaseName(target.databaseName);
    if (sqlite) {
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(timeout * 1000));
    } else {
        m_db.setUserName(target.userName);
        m_db.setPassword(target.password);
        if (timeout > 0)
            m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout));
    }
    if (!m_db.open())
        throw DatabaseError(scrub(m_db.lastError().text()));
    if (sqlite) {
        m_openFile = target.filePath;
        countOpen(m_openFile, 1);
    }
    if (sqlite && walFile && use == Use::Statements) {
        // A commit in WAL mode is safe against a crash without waiting for the disk.
        QSqlQuery pragma(m_db);
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
}

bool Connection::isOpen() const
{
    return m_db.isOpen();
}

void Connection::beginTransaction()
{
    if (!m_db.transaction())
        throw DatabaseError(scrub(m_db.lastError().text()));
}

void Connection::commit()
{
    if (!m_db.commit())
        throw DatabaseError(scrub(m_db.lastError().text()));
}

void Connection::rollback()
{
    if (m_db.isOpen())
        m_db.rollback();
}

QString Connection::scrub(const QString &text) const
{
    // SQLite's words for the usual reasons, said as the player needs to hear them.
    const QString lower = text.toLower();
    const QString full = QStringLiteral("磁盘已满：公式库所在的磁盘没有剩余空间，无法保存。腾出空间后即可保存。");
    if (lower.contains(QStringLiteral("database or disk is full")))
        return full;
    if (lower.contains(QStringLiteral("database is locked")) || lower.contains(QStringLiteral("database is busy")))
        return QStringLiteral("公式库正被其他程序使用（忙），请稍后重试。");
    if (lower.contains(QStringLiteral("readonly database")) || lower.contains(QStringLiteral("read-only database"))) {
        switch (m_readOnlyBecause) {
        case ReadOnlyBecause::DeviceFull:
            return full;
        case ReadOnlyBecause::Folder:
            return QStringLiteral("公式库所在的文件夹现在不能写入（只读），无法保存。");
        case ReadOnlyBecause::StandIn:
            return QStringLiteral("这次打开的是安装的公式库，只能读取，无法保存。");
        case ReadOnlyBecause::Writable:
            break;
        }
    }
    return scrubSecrets(text, m_secrets);
}
