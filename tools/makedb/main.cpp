// Build-time tool: makes the program's database file from the schema and,
// when there is one, the seed of formulas.
//   makedb --schema schema.sql [--seed-dir dir] --output Data.mdb
// Every seeded formula is verified against its 中 and 保 first; one that does
// not hold fails the build and no database is left behind. So does a
// --seed-dir that is no folder or holds no formula.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include "core/errors.h"
#include "core/generator.h"
#include "core/wheelseed.h"
#include "db/FormulaLibrary.h"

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

// The seed formulas of every *.txt file of dir, in name order, each checked.
// Throws WheelError naming the file and line of the first problem.
QList<SeedFormula> seedFormulas(const QString &dir)
{
    QList<SeedFormula> all;
    if (!QFileInfo(dir).isDir())
        throw WheelError(QStringLiteral("--seed-dir %1 is not a folder").arg(dir));
    const QStringList files = QDir(dir).entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw WheelError(QStringLiteral("--seed-dir %1 holds no seed file (*.txt)").arg(dir));
    for (const QString &name : files) {
        const QString path = QDir(dir).filePath(name);
        QList<SeedFormula> formulas;
        try {
            formulas = readSeedFile(path);
        } catch (const WheelError &e) {
            throw WheelError(QStringLiteral("%1: %2").arg(path, e.message()));
        }
        for (const SeedFormula &f : formulas) {
            if (f.title.isEmpty())
                throw WheelError(QStringLiteral("%1: line %2: formula without a title").arg(path).arg(f.line));
            if (!seedFormulaHolds(f))
                throw WheelError(QStringLiteral("%1: line %2: \"%3\" does not hold 中%4保%5")
                                     .arg(path)
                                     .arg(f.line)
                                     .arg(f.title)
                                     .arg(f.m)
                                     .arg(f.t));
        }
        all += formulas;
    }
    if (all.isEmpty())
        throw WheelError(QStringLiteral("the seed files of %1 hold no formula").arg(dir));
    return all;
}

// Inserts the formulas so that the list, newest first (id descending), shows
// them in file order: the last one goes in first. The statements are the
// library's own (FormulaLibrary), as the program writes a formula.
bool insertSeed(QSqlDatabase &db, const QList<SeedFormula> &formulas, QString *error)
{
    QSqlQuery query(db);
    for (auto it = formulas.crbegin(); it != formulas.crend(); ++it) {
        const Formula formula = it->formula();
        if (!query.exec(FormulaLibrary::headerStatement(formula))) {
            *error = query.lastError().text();
            return false;
        }
        const int id = query.lastInsertId().toInt();
        for (const QString &row : FormulaLibrary::rowStatements(formula, id)) {
            if (!query.exec(row)) {
                *error = query.lastError().text();
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("schema"), QStringLiteral("Schema script."), QStringLiteral("file") });
    parser.addOption({ QStringLiteral("seed-dir"), QStringLiteral("Folder of seed files."), QStringLiteral("dir") });
    parser.addOption({ QStringLiteral("output"), QStringLiteral("Database file to make."), QStringLiteral("file") });
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    const QString schemaPath = parser.value(QStringLiteral("schema"));
    const QString output = parser.value(QStringLiteral("output"));
    if (schemaPath.isEmpty() || output.isEmpty())
        return fail(QStringLiteral("--schema and --output are required"));

    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1: %2").arg(schemaPath, schema.errorString()));
    const QString script = QString::fromUtf8(schema.readAll());

    QList<SeedFormula> seed;
    try {
        // Without --seed-dir the library starts empty; a folder given must hold the seed.
        if (parser.isSet(QStringLiteral("seed-dir")))
            seed = seedFormulas(parser.value(QStringLiteral("seed-dir")));
    } catch (const WheelError &e) {
        QFile::remove(output);
        return fail(e.message());
    }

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
        QString seedError;
        if (rc == 0 && !insertSeed(db, seed, &seedError))
            rc = fail(QStringLiteral("cannot insert the seed formulas: %1").arg(seedError));
        if (rc == 0 && !db.commit())
            rc = fail(db.lastError().text());
        // Write-ahead logging: commits need no wait for the disk, which the
        // program's one-statement-per-call helpers depend on for speed.
        if (rc == 0
            && !(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next()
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
