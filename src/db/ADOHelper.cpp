/*
 * Runs each statement either on a connection opened for that one call, after the connection gate
 * opens the "access" database, or on the single connection of the active TransactionGroup of the
 * same kind. groupFor picks the path. runGetQuery, ExecSql and GetMaxID check a group's failed
 * flag and connection first, and they fall silent once the group has failed. Exceptions inside a
 * call are caught by guard and shown through ShowMessage with secrets scrubbed; inside a group
 * they also roll the whole group back through Private::fail. GetConnString builds the string
 * afresh on each call and unscrambles ini passwords with the scrambler at the end of the file.
 */
#include "ADOHelper.h"

#include "AppSettings.h"
#include "Connection.h"
#include "IniFile.h"
#include "StatementLog.h"
#include "core/apppaths.h"
#include "core/errors.h"

#include <QDir>
#include <QRegularExpression>

#include <memory>

namespace {

// The one kind name compared case-sensitively; every other kind is matched ignoring case (see
// sameKind).
const QString accessKind = QStringLiteral("access");

// The reporter, the file and the recorder are function-local statics, built on first use, so a
// setter called during another file's static initialisation still finds them constructed.
MessageReporter &messageReporter()
{
    static MessageReporter reporter;
    return reporter;
}

QString &accessDatabaseFile()
{
    static QString file;
    return file;
}

StatementRecorder &statementRecorder()
{
    static StatementRecorder recorder;
    return recorder;
}

// The message passes through scrubSecrets before it is shown, so a driver text quoting a pwd= or
// password= assignment appears with *** in place of the value.
QString failureMessage(const QString &helper, const QString &className, const QString &message)
{
    return QStringLiteral("函数名：") + helper + QStringLiteral("\r异常类名：") + className
        + QStringLiteral("\r异常信息：") + scrubSecrets(message);
}

// Runs body; any exception it raises is shown in the three-line form under
// the helper's name and goes no further. True when body ran to its end.
template <typename F> bool guard(const QString &helper, F &&body)
{
    try {
        body();
        return true;
    } catch (const std::exception &e) {
        ShowMessage(failureMessage(helper, exceptionClassName(e), exceptionMessage(e)));
    } catch (...) {
        ShowMessage(failureMessage(helper, QStringLiteral("UnknownException"), QStringLiteral("未知异常")));
    }
    return false;
}

// A table or column name spliced into a statement.
const QString &checkedName(const QString &name)
{
    // Example: "Data_1" passes; "Data 1", "1Data" or "t;drop" throw before any statement text is
    // built, and the caller's guard reports the throw.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw SqlValueError(QStringLiteral("“%1” 不是有效的表名或列名，语句未执行").arg(name));
    // Returns its argument so the check can sit inline in the concatenation that builds the
    // statement.
    return name;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The hexadecimal number of up to two characters of s from position from
// (0-based); never quotes the text itself, which is as good as a password.
int hexAt(const QString &s, qsizetype from)
{
    // mid clips at the end, so a lone trailing digit is read as a one-digit value, and a position
    // past the end gives an empty text and a throw.
    const QString digits = s.mid(from, 2);
    if (digits.isEmpty())
        throw ConversionError(QStringLiteral("加扰文本在第 %1 个字符处缺少十六进制数字").arg(from + 1));
    int value = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int digit = hexDigit(digits.at(i));
        if (digit < 0)
            throw ConversionError(QStringLiteral("加扰文本的第 %1 个字符不是十六进制数字").arg(from + i + 1));
        value = value * 16 + digit;
    }
    return value;
}

// Layout: two hex digits of a seed, then two per character. Each pair v is XORed with the next key
// character (cycling 1..n), and the seed is taken off, wrapping by 255; v then seeds the next
// pair. Example with key "A" (65) and text "0A0D": seed 10, v 13, t = 13 ^ 65 = 76, and 76 > 10
// gives character 66, "B".
QString unscramble(const QString &s, const QString &key)
{
    const qsizetype n = key.size();
    if (n == 0)
        throw ConversionError(QStringLiteral("加扰密钥为空"));
    int seed = hexAt(s, 0);
    // p - 1 is the 0-based index, so the first character pair is read from index 2, just after the
    // seed.
    qsizetype p = 3; // 1-based, as the scrambled text is laid out
    qsizetype k = 0;
    QString out;
    do {
        const int v = hexAt(s, p - 1);
        k = k < n ? k + 1 : 1;
        const int t = int(key.at(k - 1).unicode()) ^ v;
        // A t not above the seed means the addition wrapped while scrambling, and t + 255 - seed
        // undoes it: t 5 with seed 10 gives 250.
        const int c = t > seed ? t - seed : t + 255 - seed;
        out += QChar(char16_t(c));
        seed = v;
        p += 2;
    } while (p < s.size());
    return out;
}

QString hexPair(int value)
{
    // Width 2 with '0' fill, upper case: 10 becomes "0A", and every value 0..255 gives exactly two
    // digits.
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// ---- transaction groups --------------------------------------------------------

struct TransactionGroup::Private
{
    QString kind;
    // Only the group that opened the transaction holds a connection; a joined group reads and
    // changes state through outer.
    Private *outer = nullptr; // set when this group joined an active one
    bool refused = false; // another kind's group was active
    bool started = false;
    bool failed = false;
    bool ended = false;
    bool committed = false;
    std::unique_ptr<Connection> connection;

    // Rolls back and drops the connection; that null connection is what later calls of the group
    // check in order to fall silent.
    void fail()
    {
        failed = true;
        if (connection) {
            connection->rollback();
            connection.reset();
        }
    }
};

namespace {

// Points at the owning group only; joined and refused groups never take this place, so at most one
// group is active.
TransactionGroup::Private *activeGroup = nullptr;

bool sameKind(const QString &a, const QString &b)
{
    if (a == accessKind || b == accessKind)
        return a == b;
    return a.toLower() == b.toLower();
}

// The group a helper call of this kind belongs to, if any.
TransactionGroup::Private *groupFor(const QString &kind)
{
    return activeGroup && sameKind(activeGroup->kind, kind) ? activeGroup : nullptr;
}

enum class Outcome { Opened, Skipped, Reported };

Outcome runGetQuery(Query &query, const QString &text, const QString &kind)
{
    if (TransactionGroup::Private *group = groupFor(kind)) {
        // A failed group swallows later calls of its kind without a message, since the first
        // failure was already reported.
        if (group->failed || !group->connection)
            return Outcome::Skipped;
        query.useConnection(group->connection.get());
        const bool ok = guard(QStringLiteral("GetQuery"), [&] {
            query.setParamCheck(false);
            query.setSql(text);
            query.open();
        });
        // Detaches the query again, so it keeps no pointer to a connection that commit or fail
        // later resets.
        query.useConnection(nullptr);
        if (!ok) {
            group->fail();
            return Outcome::Reported;
        }
        return Outcome::Opened;
    }

    // The gate always probes the "access" database, whatever kind the statement is for.
    if (!TestConnection(3, accessKind))
        return Outcome::Skipped;
    const bool ok = guard(QStringLiteral("GetQuery"), [&] {
        query.setParamCheck(false);
        query.setConnectionString(GetConnString(kind));
        query.setSql(text);
        query.open();
    });
    return ok ? Outcome::Opened : Outcome::Reported;
}

} // namespace

TransactionGroup::TransactionGroup(const QString &kind)
    : d(new Private)
{
    d->kind = kind;
    // A group of the same kind joins; a group of another kind is refused. Either way this group
    // takes no activeGroup slot and opens nothing.
    if (activeGroup) {
        if (sameKind(activeGroup->kind, kind))
            d->outer = activeGroup;
        else
            d->refused = true;
        return;
    }
    // Registered before the gate, so even a group whose gate fails captures its kind's calls,
    // which then return silently instead of running alone.
    activeGroup = d;
    if (!TestConnection(3, accessKind)) {
        d->failed = true;
        return;
    }
    const bool ok = guard(QStringLiteral("TransactionGroup"), [&] {
        // Moved into d only after open and beginTransaction both succeeded, so a group marked
        // started always holds a connection inside a transaction.
        auto connection = std::make_unique<Connection>(GetConnString(kind));
        connection->open();
        connection->beginTransaction();
        d->connection = std::move(connection);
    });
    d->started = ok;
    d->failed = !ok;
}

TransactionGroup::~TransactionGroup()
{
    if (d->outer) {
        // A joined group dropped without commit fails the owner, rolling back the whole
        // transaction.
        if (!d->ended)
            d->outer->fail(); // abandoned work cannot be half stored
    } else if (!d->refused) {
        // An owning group not committed rolls back here, then frees the activeGroup slot (commit
        // may already have freed it).
        if (!d->ended)
            d->fail();
        if (activeGroup == d)
            activeGroup = nullptr;
    }
    delete d;
}

bool TransactionGroup::isOpen() const
{
    if (d->outer)
        return d->outer->started;
    return d->started;
}

bool TransactionGroup::failed() const
{
    if (d->outer)
        return d->outer->failed;
    return d->refused || d->failed;
}

bool TransactionGroup::commit()
{
    // A joined group's commit ends only itself: the owner still decides, and the return value only
    // says whether the owner has failed so far.
    if (d->outer) {
        d->ended = true;
        return !d->outer->failed;
    }
    if (d->refused)
        return false;
    // A second commit repeats the first result without touching the database.
    if (d->ended)
        return d->committed;
    d->ended = true;
    if (!d->failed && d->connection) {
        // A failing commit is reported like a failing statement, then rolled back.
        d->committed = guard(QStringLiteral("TransactionGroup"), [&] { d->connection->commit(); });
        if (!d->committed)
            d->fail();
    }
    // The connection is dropped and the slot freed whether the commit succeeded or not, so later
    // calls of the kind run on connections of their own.
    d->connection.reset();
    if (activeGroup == d)
        activeGroup = nullptr;
    return d->committed;
}

// ---- reporting ---------------------------------------------------------------

void setMessageReporter(MessageReporter reporter)
{
    messageReporter() = std::move(reporter);
}

void ShowMessage(const QString &text)
{
    // With no reporter set, the message goes to the Qt warning channel.
    if (messageReporter())
        messageReporter()(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

void setStatementRecorder(StatementRecorder recorder)
{
    statementRecorder() = std::move(recorder);
}

void recordStatement(const QString &text)
{
    // Does nothing when no recorder is set.
    if (statementRecorder())
        statementRecorder()(text);
}

// ---- connection strings and the gate ----------------------------------------

void setAccessDatabaseFile(const QString &file)
{
    accessDatabaseFile() = file;
}

QString connectionValue(const QString &value, bool alwaysQuoted)
{
    // Example: "Data.mdb" stays as it is, "a;b" becomes "a;b" in double quotes, and say "x"
    // becomes say ""x"" in double quotes.
    const bool plain = !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'') && !value.contains(u'=')
        && value == value.trimmed();
    if (plain && !alwaysQuoted)
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString GetConnString(const QString &kind)
{
    if (kind == accessKind) {
        // The database file of the data folder in use (or the one a tool named), written with the
        // system's separators ("<folder>Data\\Data.mdb" on Windows). The path and the password are
        // quoted, so that no character of a folder name or of Config.ini can end the value and add
        // keys of its own.
        const QString path = QDir::toNativeSeparators(
            !accessDatabaseFile().isEmpty() ? accessDatabaseFile() : AppPaths::dataDir() + QStringLiteral("Data.mdb"));
        // The password is always quoted, so an empty one is written as "" and the key is never
        // left without a value.
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + connectionValue(path, false)
            + QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=")
            + connectionValue(AppSettings::accessPassword(), true) + u';';
    }

    QString result;
    // Any exception while reading Config.ini or building the string is reported here and yields
    // the empty string.
    guard(QStringLiteral("GetConnString"), [&] {
        const IniFile ini(AppSettings::configFile());
        // Sections are matched in lower case, so "MSSQL" finds [mssql]; a section that none of the
        // three branches names leaves the result empty.
        const QString section = kind.toLower();
        const QString empty;
        const QString dataSource = ini.ReadString(section, QStringLiteral("DataSource"), empty);
        const QString database = ini.ReadString(section, QStringLiteral("Database"), empty);
        const QString userId = ini.ReadString(section, QStringLiteral("UserID"), empty);
        const QString password = ini.ReadString(section, QStringLiteral("Password"), empty);
        QString pwd;
        // A blank ini Password means none; one that fails to unscramble is reported under
        // "DecryptString" and becomes empty.
        if (!password.trimmed().isEmpty())
            pwd = DecryptString(password, AppSettings::scramblerKey());

        if (section == QStringLiteral("mssql")) {
            result = QStringLiteral("Provider= SQLOLEDB.1; PassWord = ") + connectionValue(pwd, false)
                + QStringLiteral(";Persist Security Info = True; User ID = ") + connectionValue(userId, false)
                + QStringLiteral("; Initial Catalog = ") + connectionValue(database, false)
                + QStringLiteral("; Data Source = ") + connectionValue(dataSource, false) + u';';
        } else if (section == QStringLiteral("sybase_oledb")) {
            result = QStringLiteral("Provider=Sybase.ASEOLEDBProvider;Data Source=")
                + connectionValue(dataSource, false) + QStringLiteral(";Password=") + connectionValue(pwd, false)
                + QStringLiteral(";User ID=") + connectionValue(userId, false) + QStringLiteral(";Connect Timeout=60;");
        } else if (section == QStringLiteral("sybase_odbc")) {
            result = QStringLiteral("prodiver={Sybase ASE ODBC Driver};dsn=") + connectionValue(dataSource, false)
                + QStringLiteral(";uid=") + connectionValue(userId, false) + QStringLiteral(";pwd=")
                + connectionValue(pwd, false);
        }
    });
    return result;
}

bool TestConnection(int timeoutSeconds, const QString &kind)
{
    const QString connectionString = GetConnString(kind);
    try {
        Connection connection(connectionString, timeoutSeconds);
        // Opened only as a probe with the caller's short timeout; any exception, including one
        // from an unreadable connection string, counts as a closed gate.
        connection.open(Connection::Use::Probe);
        return connection.isOpen();
    } catch (...) {
        return false; // the gate is silent
    }
}

// ---- statements -----------------------------------------------------------

void GetQuery(Query &query, const QString &text, const QString &kind)
{
    runGetQuery(query, text, kind);
}

bool ExecSql(const QString &text, const QString &kind)
{
    if (TransactionGroup::Private *group = groupFor(kind)) {
        if (group->failed || !group->connection)
            return false;
        Query query;
        query.useConnection(group->connection.get());
        bool result = false;
        if (!guard(QStringLiteral("ExecSql"), [&] {
                query.setSql(text);
                // True only when the driver reports at least one affected row; zero rows gives
                // false but is no failure, so a group goes on.
                result = query.execSql() > 0;
            })) {
            group->fail();
            return false;
        }
        return result;
    }

    if (!TestConnection(3, accessKind))
        return false;
    Query query;
    bool result = false;
    // Outside a group, a failure is reported and returns false, and nothing else is undone.
    guard(QStringLiteral("ExecSql"), [&] {
        query.setConnectionString(GetConnString(kind));
        query.setSql(text);
        result = query.execSql() > 0;
    });
    return result;
}

bool ExecInsert(const QString &text, const QString &kind)
{
    return ExecSql(text, kind);
}

bool ExecDelete(const QString &text, const QString &kind)
{
    return ExecSql(text, kind);
}

int GetMaxID(const QString &table, const QString &column, const QString &kind)
{
    TransactionGroup::Private *group = groupFor(kind);
    if (group) {
        // Repeats runGetQuery's group check so that a failed group returns -1 before any name is
        // checked or reported.
        if (group->failed || !group->connection)
            return -1;
    } else if (!TestConnection(3, accessKind)) {
        return -1;
    }

    Query query;
    int result = -1;
    const bool ok = guard(QStringLiteral("GetMaxID"), [&] {
        const QString statement = QStringLiteral("select max(") + checkedName(column)
            + QStringLiteral(") as MaxNum  from ") + checkedName(table);
        // A skipped query leaves result at -1.
        if (runGetQuery(query, statement, kind) == Outcome::Skipped)
            return;
        result = query.fieldAsInteger(QStringLiteral("MaxNum"));
    });
    // Any throw, from checkedName or from reading the field, gives -1 and rolls the group back.
    if (!ok) {
        result = -1;
        if (group)
            group->fail();
    }
    return result;
}

// ---- the password scrambler --------------------------------------------------

QString DecryptString(const QString &s, const QString &key)
{
    QString out;
    // The failure is reported with unscramble's position message, and the result is the empty
    // string.
    if (!guard(QStringLiteral("DecryptString"), [&] { out = unscramble(s, key); }))
        return QString();
    return out;
}

QString EncryptString(const QString &plain, const QString &key, int seed)
{
    const qsizetype n = key.size();
    if (n == 0)
        throw ConversionError(QStringLiteral("加扰密钥为空"));
    if (seed < 0 || seed > 255)
        throw ConversionError(QStringLiteral("加扰起始值必须在 0 到 255 之间"));
    if (plain.isEmpty())
        return QString(); // a blank Password means no password

    QString out = hexPair(seed);
    int previous = seed;
    qsizetype k = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const int c = plain.at(i).unicode();
        k = k < n ? k + 1 : 1;
        int t = -1;
        // Adds the previous value, wrapping by 255 past 255: c 250 with previous 10 gives 5. Code
        // 0 would give t equal to previous, which unscramble reads back as 255, so it is refused
        // along with codes above 255.
        if (c >= 1 && c <= 255)
            t = c + previous <= 255 ? c + previous : c + previous - 255;
        // Example with key "A" (65), seed 10 and plain "B": t = 66 + 10 = 76, v = 76 ^ 65 = 13,
        // and the output is "0A0D".
        const int v = t < 0 ? -1 : t ^ int(key.at(k - 1).unicode());
        // v can also leave 0..255 when the key character's code is above 255.
        if (v < 0 || v > 255)
            throw ConversionError(QStringLiteral("密码的第 %1 个字符无法加扰：只接受编码 1 到 255 的字符").arg(i + 1));
        out += hexPair(v);
        // The scrambled value, not the plain character, seeds the next step, which is what
        // unscramble expects.
        previous = v;
    }
    return out;
}
