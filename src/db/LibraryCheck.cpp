/*
 * Finds out at start-up whether the formula library can be used. The connection string is resolved
 * first, and any driver but SQLite is left usable. A SQLite file is then checked in order: it must
 * exist, carry the SQLite header, open with the Probe use, list the program's tables and pass
 * SQLite's quick check. The first step that fails sets problem (and detail where there is one) and
 * returns, so only one problem is reported. Exceptions from resolving or opening are caught and
 * turned into a state.
 */
#include "LibraryCheck.h"

#include "Connection.h"
#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>

namespace {

bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    // The 16 bytes include the closing zero. A file shorter than that reads fewer bytes and
    // compares unequal.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// SQLite's "busy" and "locked" (its codes 5 and 6), also as the layer words them.
bool isBusy(const QString &code, const QString &text)
{
    // nativeErrorCode is text, so the codes are compared as strings. An empty code matches only
    // through the message texts.
    return code == QStringLiteral("5") || code == QStringLiteral("6")
        || text.contains(QStringLiteral("database is locked"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("正被其他程序使用"));
}

} // namespace

QStringList libraryTables()
{
    return { QStringLiteral("tb_MathTitle"), QStringLiteral("tb_MathContent"), QStringLiteral("tb_TempResult") };
}

LibraryState inspectLibrary(const QString &connectionString)
{
    LibraryState state;
    ConnectionTarget target;
    try {
        target = connectionTargetFor(connectionString);
    } catch (const std::exception &e) {
        state.problem = LibraryState::Problem::Unreadable;
        state.detail = exceptionMessage(e);
        return state;
    }
    // The default state, problem None, is returned with no file named.
    if (target.driver != QStringLiteral("QSQLITE"))
        return state;

    state.file = QDir::toNativeSeparators(target.filePath);
    const QFileInfo info(target.filePath);
    if (!info.exists() || info.isDir()) {
        state.problem = LibraryState::Problem::Missing;
        return state;
    }
    // A file that cannot be read skips the header test, and opening it below reports why.
    if (info.isReadable() && !hasSqliteHeader(target.filePath)) {
        state.problem = LibraryState::Problem::NotADatabase;
        return state;
    }

    try {
        Connection connection(connectionString);
        connection.open(Connection::Use::Probe);
        state.readOnly = connection.isReadOnly();
        state.deviceFull = connection.readOnlyBecause() == Connection::ReadOnlyBecause::DeviceFull;
        QSqlQuery query(connection.database());
        if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'table'"))) {
            const QSqlError error = query.lastError();
            state.problem = isBusy(error.nativeErrorCode(), error.text()) ? LibraryState::Problem::Busy
                                                                          : LibraryState::Problem::Unreadable;
            state.detail = connection.scrub(error.text());
            return state;
        }
        QSet<QString> present;
        // Names are compared case-folded because SQLite does not regard letter case in table
        // names.
        while (query.next())
            present.insert(query.value(0).toString().toCaseFolded());
        const QStringList tables = libraryTables();
        for (const QString &table : tables) {
            if (!present.contains(table.toCaseFolded()))
                state.missingTables.append(table);
        }
        // All the missing tables are collected before returning, so the message can name each one.
        if (!state.missingTables.isEmpty()) {
            state.problem = LibraryState::Problem::MissingTables;
            return state;
        }
        // Blocks overwritten inside the file leave the header and the table
        // list readable; SQLite's quick check walks every page of the file
        // (a few milliseconds for a library) and finds them.
        if (!query.exec(QStringLiteral("pragma quick_check"))) {
            const QSqlError error = query.lastError();
            state.problem = isBusy(error.nativeErrorCode(), error.text()) ? LibraryState::Problem::Busy
                                                                          : LibraryState::Problem::Unreadable;
            state.detail = QStringLiteral("文件已损坏（%1）").arg(connection.scrub(error.text()));
            return state;
        }
        // A sound file gives a single row "ok". Otherwise only the first message row is shown.
        if (query.next() && query.value(0).toString() != QStringLiteral("ok")) {
            state.problem = LibraryState::Problem::Unreadable;
            state.detail = QStringLiteral("文件已损坏（SQLite 的完整性检查：%1）").arg(query.value(0).toString());
        }
    } catch (const std::exception &e) {
        // The layer's own checks: a damaged header, a file it may not read, a driver that refused it.
        state.problem = hasSqliteHeader(target.filePath) || !info.isReadable() ? LibraryState::Problem::Unreadable
                                                                               : LibraryState::Problem::NotADatabase;
        state.detail = exceptionMessage(e);
        // The code is empty here, so only a message worded as locked or in use turns Unreadable
        // into Busy.
        if (state.problem == LibraryState::Problem::Unreadable && isBusy(QString(), state.detail))
            state.problem = LibraryState::Problem::Busy;
    }
    return state;
}
