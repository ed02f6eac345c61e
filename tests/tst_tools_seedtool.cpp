// seedtool's bookkeeping: every search adds its processor time to the cell,
// under the kind of search it was, and the report says for every cell above
// its aim how far it is and what was tried.

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <bit>

namespace {

// Every 6-subset of 1..9: holds 中6保5 (and everything else) trivially, 84 rows.
QByteArray allRowsOfNine()
{
    QByteArray text = "formula 9 6 5 选9 中6保5 (84注)\n";
    for (int mask = 0; mask < (1 << 9); ++mask) {
        if (std::popcount(unsigned(mask)) != 6)
            continue;
        QByteArrayList row;
        for (int p = 0; p < 9; ++p)
            if (mask & (1 << p))
                row.append(QByteArray::number(p + 1));
        text += row.join(' ') + '\n';
    }
    return text;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The runs line of 选9 中6保5, split at its tabs.
QList<QByteArray> runsLine(const QString &path)
{
    for (const QByteArray &line : readFile(path).split('\n'))
        if (line.startsWith("9\t6\t5\t"))
            return line.split('\t');
    return {};
}

// A runs table as earlier sessions wrote it: no searches column.
const QByteArray legacyRuns = "v\tm\tt\trows\tgreedy\tseconds\tnote\n9\t6\t5\t84\t84\t10.0\t\n";

} // namespace

class TestSeedTool final : public QObject
{
    Q_OBJECT

private slots:
    void searchesAreToldApart();
    void reportNamesWhatWasTried();
};

void TestSeedTool::searchesAreToldApart()
{
    QTemporaryDir dir;
    const QString seed = dir.filePath(QStringLiteral("formulas.txt"));
    const QString runs = dir.filePath(QStringLiteral("runs.tsv"));
    // A "published" size below what exists: no search stops early at its target, so both run.
    const QString records = dir.filePath(QStringLiteral("records.tsv"));
    writeFile(records, "v\tk\tm\tt\tbest_known_b\tlower_bound\tsource\tour_construction_b\n9\t6\t6\t5\t1\t\ttest\t\n");
    writeFile(seed, allRowsOfNine());
    writeFile(runs, legacyRuns);

    const QStringList common { QStringLiteral("make"), QStringLiteral("--seed-file"), seed,
        QStringLiteral("--unshipped"), dir.filePath(QStringLiteral("unshipped.txt")), QStringLiteral("--runs"), runs,
        QStringLiteral("--records"), records, QStringLiteral("--cells"), QStringLiteral("9:6:5"),
        QStringLiteral("--seconds"), QStringLiteral("0.5") };
    ToolRun run = runTool(
        QStringLiteral("seedtool"), common + QStringList { QStringLiteral("--symmetry"), QStringLiteral("3") });
    QCOMPARE(run.exitCode, 0);
    QList<QByteArray> line = runsLine(runs);
    QCOMPARE(line.size(), 8);
    // The time of the earlier sessions stays theirs; the new search is listed by its kind.
    const QList<QByteArray> kinds = line[7].split(';');
    QCOMPARE(kinds.size(), 2);
    QVERIFY2(kinds[0].startsWith("cyclic order 3: "), line[7]);
    QCOMPARE(kinds[1].trimmed(), QByteArray("earlier sessions: 84 rows, 10.0 s"));
    const double afterCyclic = line[5].toDouble();
    QVERIFY(afterCyclic > 10.0);

    run = runTool(QStringLiteral("seedtool"), common);
    QCOMPARE(run.exitCode, 0);
    line = runsLine(runs);
    QCOMPARE(line.size(), 8);
    QVERIFY2(line[7].startsWith("annealing: "), line[7]);
    QCOMPARE(line[7].split(';').size(), 3);
    // The total is the sum of the kinds.
    double sum = 0;
    for (const QByteArray &kind : line[7].split(';'))
        sum += kind.split(',').last().trimmed().chopped(2).toDouble();
    QVERIFY(qAbs(sum - line[5].toDouble()) < 0.2);
    QVERIFY(line[5].toDouble() >= afterCyclic);
    // What it found is verified and kept only when smaller than the 84 rows.
    QCOMPARE(
        runTool(QStringLiteral("seedtool"), { QStringLiteral("verify"), QStringLiteral("--seed-file"), seed }).exitCode,
        0);
    QVERIFY(line[3].toInt() < 84);

    // A group search is its own kind; a group that does not fit the cell skips it and changes nothing.
    run = runTool(
        QStringLiteral("seedtool"), common + QStringList { QStringLiteral("--group"), QStringLiteral("affine:11:2") });
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("skipped")), qPrintable(run.out));
    QCOMPARE(runsLine(runs), line);
    run = runTool(QStringLiteral("seedtool"),
        common
            + QStringList { QStringLiteral("--group"), QStringLiteral("(1 2 3 4 5 6 7)"),
                QStringLiteral("--group-name"), QStringLiteral("Z7") });
    QCOMPARE(run.exitCode, 0);
    line = runsLine(runs);
    QVERIFY2(line[7].contains("group Z7: "), line[7]);
    QCOMPARE(
        runTool(QStringLiteral("seedtool"), { QStringLiteral("verify"), QStringLiteral("--seed-file"), seed }).exitCode,
        0);
}

void TestSeedTool::reportNamesWhatWasTried()
{
    QTemporaryDir dir;
    const QString seed = dir.filePath(QStringLiteral("formulas.txt"));
    const QString runs = dir.filePath(QStringLiteral("runs.tsv"));
    const QString output = dir.filePath(QStringLiteral("quality.md"));
    writeFile(seed, allRowsOfNine());
    writeFile(runs,
        "v\tm\tt\trows\tgreedy\tseconds\tnote\tsearches\n9\t6\t5\t84\t84\t40.0\t\t"
        "annealing: 84 rows, 30.0 s; earlier sessions: 84 rows, 10.0 s\n");
    const ToolRun run = runTool(QStringLiteral("seedtool"),
        { QStringLiteral("report"), QStringLiteral("--seed-file"), seed, QStringLiteral("--runs"), runs,
            QStringLiteral("--records"),
            qEnvironmentVariable("WHEEL_SOURCE_DIR") + QStringLiteral("/Data/wheel_records.tsv"),
            QStringLiteral("--bench"), dir.filePath(QStringLiteral("none.tsv")), QStringLiteral("--output"), output });
    QCOMPARE(run.exitCode, 0);
    const QString report = QString::fromUtf8(readFile(output));
    QVERIFY(report.contains(QStringLiteral("## Cells above the aim")));
    // Published 7: 84 is 77 over, 1100 %.
    QVERIFY2(report.contains(QStringLiteral("| 9 | 6/5 | 84 | 7 | 7 | +77 (1100.0 %) | annealing: 84 rows, 30.0 s; "
                                            "earlier sessions: 84 rows, 10.0 s |")),
        qPrintable(report));
}

QTEST_GUILESS_MAIN(TestSeedTool)
#include "tst_tools_seedtool.moc"
