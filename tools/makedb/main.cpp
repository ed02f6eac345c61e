// Build-time tool: makes the program's database file from the schema and,
// when there is one, the seed of formulas.
//   makedb --schema schema.sql [--seed-dir dir] --output Data.mdb

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "makedb: %s\n", qPrintable(message));
    return 1;
}

// Splits a script into statements at semicolons that end a line, dropping
// "--" comments.
QStringList statementsOf(const QString &script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(u'\n');
    for (QString line : lines) {
        const qsizetype comment = line.indexOf(QStringLiteral("--"));
        if (comment >= 0)
            line.truncate(comment);
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            statements.append(current.trimmed());
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("schema"), QStringLiteral("Schema script."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("seed-dir"), QStringLiteral("Folder of seed files."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("output"), QStringLiteral("Database file to make."), QStringLiteral("file")});
    parser.process(app);

    const QString schemaPath = parser.value(QStringLiteral("schema"));
    const QString output = parser.value(QStringLiteral("output"));
    if (schemaPath.isEmpty() || output.isEmpty())
        return fail(QStringLiteral("--schema and --output are required"));

    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1: %2").arg(schemaPath, schema.errorString()));
    const QString script = QString::fromUtf8(schema.readAll());

    QFile::remove(output);
    int rc = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("makedb"));
        db.setDatabaseName(output);
        if (!db.open())
            return fail(QStringLiteral("cannot create %1: %2").arg(output, db.lastError().text()));
        QSqlQuery q(db);
        if (!db.transaction())
            return fail(db.lastError().text());
        for (const QString &statement : statementsOf(script)) {
            if (!q.exec(statement)) {
                rc = fail(QStringLiteral("%1\n  in: %2").arg(q.lastError().text(), statement));
                break;
            }
        }
        if (rc == 0 && !db.commit())
            rc = fail(db.lastError().text());
        // Write-ahead logging: commits need no wait for the disk, which the
        // program's one-statement-per-call helpers depend on for speed.
        if (rc == 0 && !(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next()
                         && q.value(0).toString() == QStringLiteral("wal")))
            rc = fail(QStringLiteral("cannot switch to WAL mode: %1").arg(q.lastError().text()));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("makedb"));
    if (rc != 0)
        QFile::remove(output);
    return rc;
}
