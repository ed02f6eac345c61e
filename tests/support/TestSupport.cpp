#include "TestSupport.h"

#include "core/apppaths.h"
#include "db/ADOHelper.h"
#include "db/Connection.h"
#include "db/SqlText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Opens a one-off connection on file, runs work on it and returns work's result; when the file
// cannot be opened the result stays value-initialised (false, an empty string, 0).
template <typename F> auto withDatabase(const QString &file, F &&work)
{
    // A new UUID per call keeps this name apart from every other open connection, including the
    // one the database layer keeps.
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    decltype(work(std::declval<QSqlDatabase &>())) result {};
    {
        // The inner scope ends db before removeDatabase; Qt warns that a connection is still in
        // use if a QSqlDatabase copy of it is alive when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open())
            result = work(db);
        else
            qWarning("fixture: cannot open %s: %s", qPrintable(file), qPrintable(db.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Copies only the files directly inside from, hidden ones included, not subfolders. QFile::copy
// refuses an existing destination, so such a file is kept and counts as a failure.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    bool ok = true;
    while (it.hasNext()) {
        it.next();
        // ok comes last so every remaining file is still tried after one copy fails.
        ok = QFile::copy(it.filePath(), to + u'/' + it.fileName()) && ok;
    }
    return ok;
}

} // namespace

// Runs the schema script one statement at a time inside one transaction; false when the script
// cannot be read, the file cannot be opened or any statement fails.
bool makeDatabaseFromSchema(const QString &file)
{
    QFile schema(QStringLiteral(WHEEL_SCHEMA_FILE));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    const QString script = QString::fromUtf8(schema.readAll());
    return withDatabase(file, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        // Like the build's database: WAL mode, schema in one transaction.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !db.transaction())
            return false;
        QString current;
        // Text from "--" to the end of each line is dropped, lines are gathered until one ends in
        // ';', and the gathered text runs as one statement. Text after the final semicolon is
        // gathered but never run.
        for (QString line : script.split(u'\n')) {
            const qsizetype comment = line.indexOf(QStringLiteral("--"));
            if (comment >= 0)
                line.truncate(comment);
            current += line + u'\n';
            if (line.trimmed().endsWith(u';')) {
                if (!q.exec(current)) {
                    qWarning("fixture schema: %s", qPrintable(q.lastError().text()));
                    // Rolling back on the first failing statement leaves none of the schema's
                    // tables behind.
                    db.rollback();
                    return false;
                }
                current.clear();
            }
        }
        return db.commit();
    });
}

// m_valid stays false when the temporary folder or Data cannot be made, and those early returns
// also skip the override. The slip template is optional: its copy does not affect m_valid.
TempAppDir::TempAppDir(bool withPictures, const QString &folderName)
    : m_folderName(folderName)
{
    if (!m_dir.isValid())
        return;
    if (!QDir().mkpath(dataPath()))
        return;
    m_valid = makeDatabaseFromSchema(databaseFile());
    if (withPictures) {
        const QString built = QStringLiteral(WHEEL_BUILT_DATA_DIR);
        m_valid = copyTree(built + QStringLiteral("/balls"), dataPath() + QStringLiteral("balls")) && m_valid;
        if (QFile::exists(built + QStringLiteral("/Print.fr3")))
            QFile::copy(built + QStringLiteral("/Print.fr3"), dataPath() + QStringLiteral("Print.fr3"));
    }
    // Set last, so the program sees the folder only once its database exists.
    AppPaths::setApplicationDirOverride(path());
}

TempAppDir::~TempAppDir()
{
    releaseDatabaseFiles(); // before the folder goes
    AppPaths::setApplicationDirOverride(QString());
}

QString TempAppDir::path() const
{
    // With no folder name this is "<tmp>/"; with "a b" it is "<tmp>/a b/".
    return m_dir.path() + u'/' + (m_folderName.isEmpty() ? QString() : m_folderName + u'/');
}

QString TempAppDir::dataPath() const
{
    return path() + QStringLiteral("Data/");
}

QString TempAppDir::databaseFile() const
{
    return dataPath() + QStringLiteral("Data.mdb");
}

bool TempAppDir::exec(const QString &sql) const
{
    return withDatabase(databaseFile(), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            qWarning("fixture exec: %s", qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    });
}

QString TempAppDir::scalar(const QString &sql) const
{
    // Empty when the file cannot be opened, the query fails or returns no row; a NULL value also
    // reads as empty, so max(id) on an empty table gives "" and toInt() gives 0.
    return withDatabase(databaseFile(), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return QString();
        return q.value(0).toString();
    });
}

void TempAppDir::writeConfig(const QByteArray &contents) const
{
    QFile f(dataPath() + QStringLiteral("Config.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contents);
}

int TempAppDir::insertFormula(
    const QString &title, int v, int m, int t, const QList<QList<int>> &rows, int id, const QList<int> &zhuOrder) const
{
    // Single quotes are doubled for SQL: it's becomes 'it''s'.
    const QString quoted = u'\'' + QString(title).replace(u'\'', QStringLiteral("''")) + u'\'';
    const QString header = id > 0
        ? QStringLiteral("INSERT INTO tb_MathTitle (id, title, xuan, zhong, bao, zhu) VALUES (%1, %2, %3, %4, %5, %6)")
              .arg(id)
              .arg(quoted)
        : QStringLiteral("INSERT INTO tb_MathTitle (title, xuan, zhong, bao, zhu) VALUES (%1, %2, %3, %4, %5)")
              .arg(quoted);
    // QString::arg fills the lowest placeholder left, so after id and title take %1 and %2 these
    // fill %3 to %6, and in the other header %2 to %5.
    if (!exec(header.arg(v).arg(m).arg(t).arg(rows.size())))
        return 0;
    // With the database choosing the id, the largest id in the table is taken as the new
    // formula's.
    if (id <= 0)
        id = scalar(QStringLiteral("SELECT max(id) FROM tb_MathTitle")).toInt();
    if (rows.isEmpty())
        return id;
    QStringList values;
    for (int i = 0; i < rows.size(); ++i) {
        // The tuple for zhu z takes rows[z - 1], so zhuOrder must hold each of 1..rows.size().
        // With zhuOrder {2, 1} the first tuple is zhu 2 holding rows[1].
        const int zhu = zhuOrder.isEmpty() ? i + 1 : zhuOrder.at(i);
        const QList<int> &r = rows.at(zhu - 1);
        values.append(QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8)")
                          .arg(id)
                          .arg(zhu)
                          .arg(r[0])
                          .arg(r[1])
                          .arg(r[2])
                          .arg(r[3])
                          .arg(r[4])
                          .arg(r[5]));
    }
    // All rows go in one multi-row INSERT; if it fails 0 is returned while the header row stays.
    return exec(QStringLiteral("INSERT INTO tb_MathContent (TitleID, zhu, red1, red2, red3, red4, red5, red6) VALUES ")
               + values.join(u','))
        ? id
        : 0;
}

DbWatch::DbWatch()
{
    // Both hooks capture this, so the destructor must reset them before the lists go.
    setMessageReporter([this](const QString &text) { messages.append(text); });
    setStatementRecorder([this](const QString &text) { statements.append(text); });
}

DbWatch::~DbWatch()
{
    setMessageReporter({});
    setStatementRecorder({});
}

void DbWatch::clear()
{
    messages.clear();
    statements.clear();
}

QStringList helperConnectionNames()
{
    QStringList names = QSqlDatabase::connectionNames();
    // The keeper's connections are named with this prefix.
    names.removeIf([](const QString &name) { return name.startsWith(QStringLiteral("ssqwheel-keeper-")); });
    return names;
}

// Files are named red01..red33 and white01..white33; existing files are left as they are, missing
// ones are drawn as a filled 36×36 circle.
bool ensureBallPictures(const TempAppDir &dir)
{
    QDir().mkpath(dir.dataPath() + QStringLiteral("balls"));
    for (int n = 1; n <= 33; ++n) {
        for (const char *kind : { "red", "white" }) {
            const QString file = dir.dataPath()
                + QStringLiteral("balls/%1%2.png").arg(QLatin1String(kind)).arg(n, 2, 10, QLatin1Char('0'));
            if (QFile::exists(file))
                continue;
            QImage image(36, 36, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setBrush(qstrcmp(kind, "red") == 0 ? QColor(220, 30, 30) : QColor(240, 240, 240));
            p.drawEllipse(1, 1, 34, 34);
            p.end();
            if (!image.save(file))
                return false;
        }
    }
    return true;
}

QList<QList<int>> someRows(int n, int v)
{
    QList<QList<int>> rows;
    for (int i = 0; i < n; ++i) {
        QList<int> row;
        for (int j = 0; j < 6; ++j) {
            // Six different positions: a taken one moves on to the next free.
            int position = (i + j * 2) % v + 1;
            while (row.contains(position))
                position = position % v + 1;
            row.append(position);
        }
        rows.append(row);
    }
    return rows;
}

ToolRun runTool(const QString &tool, const QStringList &args, const QByteArray &input, int timeoutMs)
{
    QProcess process;
    // The tool's path is WHEEL_TOOLS_DIR plus "/" plus its name; with the variable unset it starts
    // at the root.
    process.start(qEnvironmentVariable("WHEEL_TOOLS_DIR") + u'/' + tool, args);
    ToolRun run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    // Closing the write channel gives the tool end-of-input, so a tool reading to the end can
    // finish.
    process.closeWriteChannel();
    // On a timeout run returns with exitCode -1 and empty texts; QProcess's destructor then kills
    // the still-running tool.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString insertTitle(SqlText &sql, const QString &title, const QString &xuan, const QString &zhong, const QString &bao,
    const QString &zhu)
{
    // Earlier text in sql is discarded, so the returned text is only this statement.
    sql.Clear();
    sql.Add(QStringLiteral(" insert into tb_MathTitle"));
    sql.Add(QStringLiteral("( title, xuan, zhong, bao, zhu ) values "));
    sql.Add(QStringLiteral(" (") + QuotedStr(title) + u',' + SqlNumber(xuan));
    sql.Add(u',' + SqlNumber(zhong) + u',' + SqlNumber(bao) + u',' + SqlNumber(zhu) + QStringLiteral(" ) "));
    return sql.Text();
}
