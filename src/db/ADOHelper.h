#pragma once

// The only road from the windows to the database. Free functions that keep
// nothing between calls: each call that runs a statement first checks that
// the Access database beside the executable opens (the connection gate),
// then runs its statement on a connection of its own and reports any failure
// itself in the three-line form
//     "函数名：<helper>\r异常类名：<class>\r异常信息：<message>"
// through ShowMessage. When the gate fails they do nothing and show nothing.
// No message and no log line ever holds a password: driver texts are scrubbed.

#include "db/Query.h"

#include <QString>

#include <functional>

// ---- connection strings and the gate ----------------------------------------

// A value as it goes into a connection string: in double quotes (a quote
// inside doubled) when it holds ';', '=', a quote or outer blanks, or always
// when alwaysQuoted; otherwise as it is.
QString connectionValue(const QString &value, bool alwaysQuoted);

// The connection string of a database kind: "access" (exactly) or the name of
// a section of Data/Config.ini ("mssql", "sybase_oledb", "sybase_odbc").
QString GetConnString(const QString &kind);

// Points the "access" kind at another database file (wheeltool --db); an
// empty text goes back to Data.mdb of the data folder in use.
void setAccessDatabaseFile(const QString &file);

// True when a connection for the kind opened within timeoutSeconds. Silent.
bool TestConnection(int timeoutSeconds, const QString &kind);

// ---- statements -----------------------------------------------------------

// Opens the caller's query on the statement. On failure the query stays closed.
void GetQuery(Query &query, const QString &text, const QString &kind);

// Runs a statement; true when it reported at least one affected row.
bool ExecSql(const QString &text, const QString &kind);
bool ExecInsert(const QString &text, const QString &kind);
bool ExecDelete(const QString &text, const QString &kind);

// The largest value of the column, 0 for an empty table. After a gate
// failure or a reported failure it returns -1, which no caller may use as an id.
// Table and column must be plain names (ASCII letters, digits, '_'); any
// other text is reported (SqlValueError) and nothing runs.
int GetMaxID(const QString &table, const QString &column, const QString &kind);

// Unscrambles a password written by the scrambler tool; empty after a failure
// (which is reported under "DecryptString").
QString DecryptString(const QString &s, const QString &key);

// The other half, for the scrambler tool: scrambles a plain text with the
// key and a starting value (0..255). DecryptString(EncryptString(p, key,
// seed), key) == p for every non-empty p whose characters are codes 1..255;
// any other character raises ConversionError (naming its position, never
// the text). The empty text gives the empty text (no password).
QString EncryptString(const QString &plain, const QString &key, int seed);

// ---- reporting -------------------------------------------------------------

// The plain message box of the helpers. The database layer opens no window:
// the application points this at its message box; the default writes a
// warning to the log channel.
using MessageReporter = std::function<void(const QString &text)>;
void setMessageReporter(MessageReporter reporter);
void ShowMessage(const QString &text);

// Tests can watch every statement text handed to the database.
using StatementRecorder = std::function<void(const QString &text)>;
void setStatementRecorder(StatementRecorder recorder);

// ---- groups of statements ------------------------------------------------------

// Runs the helper calls of its kind made while it lives (same statement
// texts, still one helper call per statement) on one connection in one
// transaction. The gate runs once, when the group starts; the calls in it
// run no gate of their own. The first failing statement is reported as a
// single call reports it, rolls the group back, and every later call in it
// does nothing and returns false (or leaves its query closed, or -1 for
// GetMaxID), silently. A statement that merely affects no row is no failure.
// commit() ends the group; destruction without commit() rolls back. Calls
// after commit(), and calls of another kind, run on their own as usual.
// Groups do not nest: a group started while one of the same kind is active
// joins it (its commit() only reports the state, its destruction without
// commit() fails the whole); while a group of another kind is active a new
// one is refused (not open, failed, and it takes no calls).
class TransactionGroup final
{
public:
    explicit TransactionGroup(const QString &kind = QStringLiteral("access"));
    ~TransactionGroup();
    TransactionGroup(const TransactionGroup &) = delete;
    TransactionGroup &operator=(const TransactionGroup &) = delete;

    // False when the gate or the transaction could not start.
    bool isOpen() const;
    // True when the group could not start or a statement in it failed: then
    // nothing of it is stored.
    bool failed() const;
    // Commits; false (and rolled back) when anything failed.
    bool commit();

    struct Private;

private:
    Private *d;
};
