// The shipped formula library: its text format, every formula in it, and the
// database the build makes from it.

#include "core/errors.h"
#include "core/generator.h"
#include "core/wheelseed.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Joins WHEEL_SOURCE_DIR and the relative path with a slash; if the variable is unset, the result
// begins with "/".
QString sourceFile(const QString &relative)
{
    return qEnvironmentVariable("WHEEL_SOURCE_DIR") + u'/' + relative;
}

// The plain (non-banker) seed file shipped in the source tree.
QString seedFile()
{
    return sourceFile(QStringLiteral("Data/seed/formulas.txt"));
}

// Runs makedb on a seed folder holding one file with the given text.
struct MakeDbRun
{
    // Stays -1 when the run could not be made, could not finish, or did not exit normally.
    int exitCode = -1;
    QString errors;
    // Whether makedb left an output file; it is checked before the temporary folder is removed.
    bool madeFile = false;
};

// Writes the text as seed/formulas.txt in a temporary folder and runs makedb with the source
// schema. A write failure or a run longer than 60 seconds returns the default MakeDbRun, whose
// exitCode of -1 makes makedbRefuses reject it.
MakeDbRun runMakeDb(const QByteArray &seedText)
{
    // QTemporaryDir removes the folder when it goes out of scope at return, so the output's
    // existence is read inside this function.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("seed"));
    QFile seed(dir.filePath(QStringLiteral("seed/formulas.txt")));
    if (!seed.open(QIODevice::WriteOnly) || seed.write(seedText) < 0)
        return {};
    seed.close();
    const QString output = dir.filePath(QStringLiteral("Data.mdb"));
    QProcess p;
    p.start(qEnvironmentVariable("WHEEL_TOOLS_DIR") + QStringLiteral("/makedb"),
        { QStringLiteral("--schema"), sourceFile(QStringLiteral("Data/schema.sql")), QStringLiteral("--seed-dir"),
            dir.filePath(QStringLiteral("seed")), QStringLiteral("--output"), output });
    // Waits at most 60000 ms; a run still going after that is treated as no result.
    if (!p.waitForFinished(60000))
        return {};
    // A crash is mapped to -1, so only a normal exit with a non-zero code passes the exitCode > 0
    // check in makedbRefuses.
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError()),
        QFile::exists(output) };
}

} // namespace

class TestSeed final : public QObject
{
    Q_OBJECT

private slots:
    void parsesFormulas();
    void malformedLines_data();
    void malformedLines();
    void formatReadsBack();
    void everySeededFormulaHolds();
    void seedFollowsListOrder();
    void builtDatabaseShowsSeedNewestFirst();
    void bankerFormulasParseAndReadBack();
    void everyShippedBankerFormulaHolds();
    void makedbRefuses_data();
    void makedbRefuses();
};

void TestSeed::parsesFormulas()
{
    // The sample mixes '#' comment lines, blank lines, and CRLF and LF endings. It separates row
    // numbers with blanks, full-width commas, enumeration commas and hyphens, and writes one
    // number with a leading zero (06).
    const QList<SeedFormula> f = parseSeedText(QStringLiteral("# library\r\n"
                                                              "\n"
                                                              "formula 7 6 5 选7 中6保5 (1注)\r\n"
                                                              "  06，5、4 3-2 1  \n"
                                                              "formula 8 3 3 it's  eight\n"
                                                              "1 2 3 4 5 6\n"
                                                              "3 4 5 6 7 8\n"));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].v, 7);
    QCOMPARE(f[0].m, 6);
    QCOMPARE(f[0].t, 5);
    QCOMPARE(f[0].title, QStringLiteral("选7 中6保5 (1注)"));
    // The row is kept in written order, 6 5 4 3 2 1, not sorted.
    QCOMPARE(f[0].rows, (QList<WheelRow> { { 6, 5, 4, 3, 2, 1 } }));
    QCOMPARE(f[0].line, 3);
    // The title is the rest of the header line, with its inner double blank kept.
    QCOMPARE(f[1].title, QStringLiteral("it's  eight"));
    QCOMPARE(f[1].rows.size(), 2);
}

void TestSeed::malformedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A 选8 header, so valid positions run from 1 to 8.
    const QString head = QStringLiteral("formula 8 4 3 t\n");
    QTest::newRow("row before header") << QStringLiteral("1 2 3 4 5 6\n") << QStringLiteral("line 1: a row before");
    QTest::newRow("five positions") << head + QStringLiteral("1 2 3 4 5\n")
                                    << QStringLiteral("line 2: 应有 6 个数，实有 5 个");
    QTest::newRow("seven positions") << head + QStringLiteral("1 2 3 4 5 6 7\n")
                                     << QStringLiteral("line 2: 应有 6 个数，实有 7 个");
    QTest::newRow("position above v") << head + QStringLiteral("1 2 3 4 5 9\n")
                                      << QStringLiteral("line 2: 序数 9 超出 1 到 8");
    QTest::newRow("position zero") << head + QStringLiteral("0 2 3 4 5 6\n")
                                   << QStringLiteral("line 2: 序数 0 超出 1 到 8");
    QTest::newRow("repeated position") << head + QStringLiteral("1 2 3 3 5 6\n")
                                       << QStringLiteral("line 2: 序数 3 重复");
    QTest::newRow("not a number") << head + QStringLiteral("1 2 x 4 5 6\n") << QStringLiteral("line 2: “x” 不是数字");
    QTest::newRow("row after a good one")
        << head + QStringLiteral("1 2 3 4 5 6\n\n1 2 3 4 5 6 7 8\n") << QStringLiteral("line 4: 应有 6 个数");
    QTest::newRow("header without title")
        << QStringLiteral("formula 8 4 3\n1 2 3 4 5 6\n") << QStringLiteral("line 1: a header needs");
    QTest::newRow("header v not a number")
        << QStringLiteral("formula x 4 3 t\n") << QStringLiteral("line 1: 选 \"x\" is not a whole number");
    // Rejected as too large; the message starts with the 选 value.
    QTest::newRow("header v too large") << QStringLiteral("formula 34 4 3 t\n") << QStringLiteral("line 1: 选 34");
    // A t of 4 above an m of 3 is rejected at the header line.
    QTest::newRow("header t above m") << QStringLiteral("formula 9 3 4 t\n") << QStringLiteral("line 1: 中 3 保 4");
    QTest::newRow("unknown word") << QStringLiteral("formulas 9 3 3 t\n")
                                  << QStringLiteral("line 1: unknown word \"formulas\"");
    QTest::newRow("formula without rows") << QStringLiteral("\nformula 9 3 3 empty\nformula 9 3 3 b\n1 2 3 4 5 6\n")
                                          << QStringLiteral("line 2: formula \"empty\" has no rows");
    // The last formula is checked at the end of the text and still reported at its header line, 4.
    QTest::newRow("last formula without rows") << head + QStringLiteral("1 2 3 4 5 6\n\nformula 9 3 3 z\n")
                                               << QStringLiteral("line 4: formula \"z\" has no rows");
}

void TestSeed::malformedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        parseSeedText(text);
        QFAIL("no error");
    } catch (const WheelError &e) {
        // The expected text is a prefix, so only the start of each message, including its "line
        // N:" part, is fixed.
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
}

void TestSeed::formatReadsBack()
{
    SeedFormula a;
    a.v = 9;
    a.m = 5;
    a.t = 4;
    // The title is built from v, m, t and the row count, 3 here; the next check fixes its exact
    // form.
    a.title = seedTitle(9, 5, 4, 3);
    a.rows = { { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3, 7, 8, 9 }, { 4, 5, 6, 7, 8, 9 } };
    QCOMPARE(a.title, QStringLiteral("选9 中5保4 (3注)"));
    // Two copies are formatted after a header comment, so reading back also tests where one
    // formula ends and the next begins.
    const QList<SeedFormula> back = parseSeedText(formatSeedText({ a, a }, QStringLiteral("# x\n")));
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[1].title, a.title);
    QCOMPARE(back[1].rows, a.rows);
    // The three rows really cover 选9 中5保4, so the formatted sample is a valid formula, not just a
    // parsable one.
    QVERIFY(verifyCovering(9, a.rows, 5, 4));
}

void TestSeed::everySeededFormulaHolds()
{
    const QList<SeedFormula> formulas = readSeedFile(seedFile());
    QVERIFY(!formulas.isEmpty());
    for (const SeedFormula &f : formulas) {
        // For each shipped formula: the rows cover its cell, the title is the generated one, and
        // the row count is between the lower bound and SeedMaxRows.
        QVERIFY2(verifyCovering(f.v, f.rows, f.m, f.t), qPrintable(f.title));
        QCOMPARE(f.title, seedTitle(f.v, f.m, f.t, f.rows.size()));
        QVERIFY2(f.rows.size() <= SeedMaxRows, qPrintable(f.title));
        QVERIFY2(f.rows.size() >= wheelLowerBound(f.v, f.m, f.t), qPrintable(f.title));
    }
}

void TestSeed::seedFollowsListOrder()
{
    const QList<SeedFormula> formulas = readSeedFile(seedFile());
    const QList<SeedCell> cells = seedCells();
    // at only moves forward and is stepped past each match, so formulas must follow the cell list,
    // and no two formulas may share a cell. With cells A, B, C and formulas B, A: B matches at 1,
    // at becomes 2, and A is never found.
    qsizetype at = 0;
    for (const SeedFormula &f : formulas) {
        while (at < cells.size() && (cells[at].v != f.v || cells[at].m != f.m || cells[at].t != f.t))
            ++at;
        QVERIFY2(at < cells.size(), qPrintable(QStringLiteral("out of order or not a library cell: ") + f.title));
        ++at;
    }
}

void TestSeed::builtDatabaseShowsSeedNewestFirst()
{
    const QList<SeedFormula> formulas = readSeedFile(seedFile());
    const QString name = QStringLiteral("seedcheck");
    {
        // The connection gets its own name and is read-only; the block closes db and q before
        // removeDatabase, so no query still uses the connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(qEnvironmentVariable("WHEEL_DATA_DIR") + QStringLiteral("/Data.mdb"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Read from the highest id down, the i-th row must be the file's i-th formula, so the
        // file's first formula holds the highest id.
        QVERIFY(q.exec(QStringLiteral("select id, title, xuan, zhong, bao, zhu from tb_MathTitle order by id desc")));
        qsizetype i = 0;
        int firstId = 0;
        while (q.next()) {
            QVERIFY(i < formulas.size());
            const SeedFormula &f = formulas[i];
            QCOMPARE(q.value(1).toString(), f.title);
            QCOMPARE(q.value(2).toInt(), f.v);
            QCOMPARE(q.value(3).toInt(), f.m);
            QCOMPARE(q.value(4).toInt(), f.t);
            // zhu holds the formula's row count.
            QCOMPARE(q.value(5).toInt(), f.rows.size());
            if (i == 0)
                firstId = q.value(0).toInt();
            ++i;
        }
        // Together with the check inside the loop, this requires exactly as many headers as
        // formulas, no more and no fewer.
        QCOMPARE(i, formulas.size());
        // The rows of the top formula come back in order, as written.
        QVERIFY(q.exec(QStringLiteral("select zhu, red1, red2, red3, red4, red5, red6 from tb_MathContent "
                                      "where TitleID = %1 order by zhu asc")
                           .arg(firstId)));
        QList<WheelRow> rows;
        while (q.next()) {
            // zhu runs 1, 2, 3 with no gaps, matching the row's place in the file.
            QCOMPARE(q.value(0).toInt(), rows.size() + 1);
            WheelRow row {};
            for (int k = 0; k < 6; ++k)
                row[std::size_t(k)] = q.value(k + 1).toInt();
            rows.append(row);
        }
        QCOMPARE(rows, formulas.first().rows);
    }
    QSqlDatabase::removeDatabase(name);
}

void TestSeed::bankerFormulasParseAndReadBack()
{
    // A bankers header gives d, v, m, t and then the title, and its rows hold 6 - d positions, 4
    // here for d = 2.
    const QList<SeedFormula> f = parseSeedText(QStringLiteral("bankers 2 5 6 5 2胆5拖 中6保5 (2注)\n"
                                                              "1 2 3 4\n"
                                                              "2 3 4 5\n"
                                                              "formula 7 6 5 six\n"
                                                              "1 2 3 4 5 6\n"));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].bankers, 2);
    QCOMPARE(f[0].v, 5);
    QCOMPARE(f[0].m, 6);
    QCOMPARE(f[0].t, 5);
    QCOMPARE(f[0].title, bankerSeedTitle(2, 5, 6, 5, 2));
    QCOMPARE(f[0].rows, (QList<WheelRow> { { 1, 2, 3, 4 }, { 2, 3, 4, 5 } }));
    // A plain formula header gives bankers 0.
    QCOMPARE(f[1].bankers, 0);
    // The generated banker title is recognized as one the program makes.
    QVERIFY(isProgramTitle(f[0].title));
    // Formatting without a header comment must still read back both kinds of formula.
    const QList<SeedFormula> back = parseSeedText(formatSeedText(f));
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[0].bankers, 2);
    QCOMPARE(back[0].rows, f[0].rows);
    QCOMPARE(back[1].rows, f[1].rows);
    QCOMPARE(f[0].formula().bankers, 2);
    // formula() carries the banker count and returns the same positions.
    QCOMPARE(f[0].formula().positions(), f[0].rows);
}

void TestSeed::everyShippedBankerFormulaHolds()
{
    // The banker file is paired index by index with bankerSeedCells, so it needs the same count
    // and the same d, n, m, t in the same order.
    const QList<SeedFormula> formulas = readSeedFile(sourceFile(QStringLiteral("Data/seed/bankers.txt")));
    const QList<BankerSeedCell> cells = bankerSeedCells();
    QCOMPARE(formulas.size(), cells.size());
    for (qsizetype i = 0; i < formulas.size(); ++i) {
        const SeedFormula &f = formulas[i];
        QCOMPARE(f.bankers, cells[i].d);
        QCOMPARE(f.v, cells[i].n);
        QCOMPARE(f.m, cells[i].m);
        QCOMPARE(f.t, cells[i].t);
        QVERIFY2(seedFormulaHolds(f), qPrintable(f.title));
        QCOMPARE(f.title, bankerSeedTitle(f.bankers, f.v, f.m, f.t, f.rows.size()));
        // The lower bound is taken over rows of 6 - bankers positions with rowsM() and rowsT();
        // for d = 2 the rows have 4 positions.
        QVERIFY(f.rows.size() >= wheelLowerBound(f.v, f.rowsM(), f.rowsT(), 6 - f.bankers));
    }
    // The built library holds them, in their own table.
    const QString name = QStringLiteral("bankercheck");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(qEnvironmentVariable("WHEEL_DATA_DIR") + QStringLiteral("/Data.mdb"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The banker table's header count and the sum of its zhu must equal the file's formula
        // count and total row count.
        QVERIFY(q.exec(QStringLiteral("select count(*), sum(zhu) from tb_BankerTitle")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), formulas.size());
        qsizetype rows = 0;
        for (const SeedFormula &f : formulas)
            rows += f.rows.size();
        QCOMPARE(q.value(1).toInt(), int(rows));
    }
    QSqlDatabase::removeDatabase(name);
}

void TestSeed::makedbRefuses_data()
{
    QTest::addColumn<QByteArray>("seed");
    QTest::addColumn<QString>("message");
    // One row 1..6 against 选8 中4保4: the draw 5 6 7 8 shares only 5 and 6 with it, so four matched
    // numbers are not guaranteed.
    QTest::newRow("formula that does not hold")
        << QByteArray("formula 8 4 4 x\n1 2 3 4 5 6\n") << QStringLiteral("line 1: \"x\" does not hold 中4保4");
    // A plain row of five numbers is rejected by the parser at its own line.
    QTest::newRow("malformed row") << QByteArray("formula 8 4 4 x\n1 2 3 4 5\n") << QStringLiteral("line 2:");
    // The first formula holds; the error names the second one's header line, and the whole run
    // still leaves no file.
    QTest::newRow("second formula fails") << QByteArray("formula 7 6 5 ok\n1 2 3 4 5 6\n"
                                                        "formula 12 5 4 bad\n1 2 3 4 5 6\n7 8 9 10 11 12\n")
                                          << QStringLiteral("line 3: \"bad\" does not hold 中5保4");
    // 1 胆 + 6 拖 中6保6 needs every five of the six 拖: one row is not enough.
    QTest::newRow("胆 formula that does not hold")
        << QByteArray("bankers 1 6 6 6 d\n1 2 3 4 5\n") << QStringLiteral("line 1: \"d\" does not hold 中6保6");
    // With 1 banker a row must have 5 positions, so a row of six is rejected at its line.
    QTest::newRow("胆 row of six") << QByteArray("bankers 1 6 6 5 d\n1 2 3 4 5 6\n") << QStringLiteral("line 2:");
}

void TestSeed::makedbRefuses()
{
    QFETCH(QByteArray, seed);
    QFETCH(QString, message);
    const MakeDbRun run = runMakeDb(seed);
    // Above 0 rules out both a clean exit and the -1 of a run that was never made or did not exit
    // normally.
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // A refused seed leaves no database behind.
    QVERIFY(!run.madeFile);
}

QTEST_GUILESS_MAIN(TestSeed)
#include "tst_db_seed.moc"
