#pragma once

// Shared fixtures: a temporary application folder with a fresh Data folder
// whose database is made from the schema, so each test starts clean.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SqlText;

class TempAppDir final
{
public:
    // Makes <tmp>/Data/Data.mdb from the schema and points the program at
    // <tmp>. withPictures also copies the built ball pictures and slip template.
    // A folder name puts the application folder one level down, at
    // <tmp>/<folderName>/ (any characters a folder name may hold).
    explicit TempAppDir(bool withPictures = false, const QString &folderName = {});
    ~TempAppDir();
    TempAppDir(const TempAppDir &) = delete;
    TempAppDir &operator=(const TempAppDir &) = delete;

    QString root() const { return m_dir.path(); } // the temporary folder itself
    QString path() const; // the application folder, ending in '/'
    QString dataPath() const; // path() + "Data/"
    QString databaseFile() const;
    bool isValid() const { return m_valid; }

    // Runs SQL directly on the database file (fixtures), bypassing the helpers.
    bool exec(const QString &sql) const;
    // One value (first column of the first row) of a query, as text.
    QString scalar(const QString &sql) const;
    // Writes Data/Config.ini.
    void writeConfig(const QByteArray &contents) const;

    // Stores a formula: its header (zhu = number of rows) and its rows of six
    // ordinals, row i as zhu i + 1, or as zhuOrder[i] when an order is given.
    // id 0 lets the database choose the id. Returns the formula's id, or 0
    // when a statement failed.
    int insertFormula(const QString &title, int v, int m, int t, const QList<QList<int>> &rows, int id = 0,
        const QList<int> &zhuOrder = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_folderName;
    bool m_valid = false;
};

// Makes a database file from the schema at the given path.
bool makeDatabaseFromSchema(const QString &file);

// While one lives, the database helpers' messages and the statement texts
// they hand to the database are collected here instead of being shown.
class DbWatch final
{
public:
    DbWatch();
    ~DbWatch();
    DbWatch(const DbWatch &) = delete;
    DbWatch &operator=(const DbWatch &) = delete;

    void clear();

    QStringList messages;
    QStringList statements;
};

// The QtSql connections open now, leaving out the one the database layer
// keeps on the file used last (see db/Connection.h).
QStringList helperConnectionNames();

// The main window loads the ball pictures when it starts: keeps the built ones
// in <dir>/Data/balls and draws plain stand-ins for any missing. False when a
// picture cannot be written.
bool ensureBallPictures(const TempAppDir &dir);

// n rows of six different ordinals between 1 and v (v >= 6), different from row to row.
QList<QList<int>> someRows(int n, int v);

// One run of a tool from the built tools folder (WHEEL_TOOLS_DIR), fed input
// on its standard input. exitCode stays -1 when it did not start, crashed or
// took longer than timeoutMs.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};
ToolRun runTool(const QString &tool, const QStringList &args, const QByteArray &input = {}, int timeoutMs = 60000);

// The formula header's insert statement as the editor builds it, left in sql;
// returns its text. A value that is no integer raises SqlValueError.
QString insertTitle(SqlText &sql, const QString &title, const QString &xuan, const QString &zhong, const QString &bao,
    const QString &zhu);
