// Tool for the shipped formula library.
//   seedtool make    [--seed-file F] [--records R] [--runs T] [--seconds N] [--fresh] [--cells v:m:t,...]
//                    searches every library cell (or the ones named), starting from the formula already in
//                    the file unless --fresh, and keeps the smaller; rewrites the file after every cell.
//   seedtool verify  [--seed-file F]        checks every formula against its 中 and 保; exit 1 on a failure.
//   seedtool report  [--seed-file F] [--records R] [--runs T] [--bench B] [--output docs/wheel_quality.md]
// Paths default to the repository layout, relative to the working directory.

#include "core/errors.h"
#include "core/generator.h"
#include "core/wheelrecords.h"
#include "core/wheelseed.h"

#include "ToolArgs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

using Key = std::tuple<int, int, int>;

struct Run
{
    int rows = 0;
    int greedy = 0;
    double seconds = 0;
    QString note;
};

struct Args
{
    QString seedFile = QStringLiteral("Data/seed/formulas.txt");
    QString records = QStringLiteral("Data/wheel_records.tsv");
    QString runs = QStringLiteral("docs/seed_runs.tsv");
    QString bench = QStringLiteral("docs/bench_generator.tsv");
    QString output = QStringLiteral("docs/wheel_quality.md");
    double seconds = 12;
    bool fresh = false;
    QList<Key> cells;
};

void writeText(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw FileError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

const QString seedPreamble
    = QStringLiteral("# The formula library shipped with the program. Made by scripts/make_seed.sh\n"
                     "# (tools/seedtool); the build turns it into rows of Data.mdb and re-verifies\n"
                     "# every formula. Header: formula v m t title; then six positions a row.\n"
                     "# Listed in the order the formula list shows them, top first.\n\n");

// Reads the table of seed runs: v m t rows greedy seconds note.
QMap<Key, Run> readRuns(const QString &path)
{
    QMap<Key, Run> runs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return runs;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 6 || line.startsWith(u'#') || f[0] == QStringLiteral("v"))
            continue;
        Run r;
        r.rows = f[3].toInt();
        r.greedy = f[4].toInt();
        r.seconds = f[5].toDouble();
        r.note = f.size() > 6 ? f[6] : QString();
        runs.insert({ f[0].toInt(), f[1].toInt(), f[2].toInt() }, r);
    }
    return runs;
}

void writeRuns(const QString &path, const QMap<Key, Run> &runs)
{
    QString text = QStringLiteral("v\tm\tt\trows\tgreedy\tseconds\tnote\n");
    for (auto it = runs.begin(); it != runs.end(); ++it) {
        const auto [v, m, t] = it.key();
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                    .arg(v)
                    .arg(m)
                    .arg(t)
                    .arg(it->rows)
                    .arg(it->greedy)
                    .arg(it->seconds, 0, 'f', 1)
                    .arg(it->note);
    }
    writeText(path, text);
}

int targetFor(const QList<WheelRecord> &records, int v, int m, int t)
{
    int target = wheelLowerBound(v, m, t);
    for (const WheelRecord &r : records) {
        if (r.v != v || r.m != m || r.t != t)
            continue;
        target = std::max(target, r.lower);
        if (r.isCoveringRecord())
            target = std::max(target, r.best);
    }
    return target;
}

int make(const Args &a)
{
    const QList<WheelRecord> records = readWheelRecords(a.records);
    QMap<Key, SeedFormula> library;
    if (!a.fresh && QFile::exists(a.seedFile))
        for (const SeedFormula &f : readSeedFile(a.seedFile))
            library.insert({ f.v, f.m, f.t }, f);
    QMap<Key, Run> runs = readRuns(a.runs);

    auto save = [&] {
        QList<SeedFormula> ordered;
        for (const SeedCell &c : seedCells())
            if (library.contains({ c.v, c.m, c.t }))
                ordered.append(library.value({ c.v, c.m, c.t }));
        writeText(a.seedFile, formatSeedText(ordered, seedPreamble));
        writeRuns(a.runs, runs);
    };

    for (const SeedCell &c : seedCells()) {
        const Key key { c.v, c.m, c.t };
        if (!a.cells.isEmpty() && !a.cells.contains(key))
            continue;
        GeneratorOptions o;
        o.v = c.v;
        o.m = c.m;
        o.t = c.t;
        o.threads = 1;
        o.seed = quint64(c.v * 100 + c.m * 10 + c.t);
        o.targetRows = targetFor(records, c.v, c.m, c.t);
        // Big cells get more time: their annealing steps are slower and more are needed.
        o.seconds = a.seconds * (o.targetRows >= 200 ? 3 : 1);
        const bool had = library.contains(key);
        if (had && verifyCovering(c.v, library[key].rows, c.m, c.t))
            o.startRows = library[key].rows;
        if (had && library[key].rows.size() <= o.targetRows) {
            std::printf("%2d %d/%d: %lld rows already at the target\n", c.v, c.m, c.t,
                static_cast<long long>(library[key].rows.size()));
            continue;
        }
        const GeneratorResult result = generateWheel(o);
        const qsizetype size = result.rows.size();
        const bool better = !had || size < library[key].rows.size();
        std::printf("%2d %d/%d: %lld rows (start %d, target %d) in %.1fs%s\n", c.v, c.m, c.t,
            static_cast<long long>(size), result.greedyRows, o.targetRows, result.seconds,
            size > SeedMaxRows ? " - too large, not shipped" : "");
        std::fflush(stdout);
        Run &run = runs[key];
        if (better || run.rows == 0) {
            run.rows = int(size);
            run.greedy = had ? run.greedy : result.greedyRows;
        }
        run.seconds += result.seconds;
        if (better && size <= SeedMaxRows) {
            SeedFormula f;
            f.v = c.v;
            f.m = c.m;
            f.t = c.t;
            f.rows = result.rows;
            f.title = seedTitle(c.v, c.m, c.t, size);
            library.insert(key, f);
        }
        run.note = size > SeedMaxRows ? QStringLiteral("over 3000, not shipped") : QString();
        save();
    }
    save();
    return 0;
}

int verify(const Args &a)
{
    const QList<SeedFormula> formulas = readSeedFile(a.seedFile);
    int failed = 0;
    for (const SeedFormula &f : formulas) {
        if (!verifyCovering(f.v, f.rows, f.m, f.t)) {
            std::fprintf(stderr, "line %d: \"%s\" does not hold 中%d保%d\n", f.line, qPrintable(f.title), f.m, f.t);
            ++failed;
        }
    }
    std::printf("%lld formulas, %d failed\n", static_cast<long long>(formulas.size()), failed);
    return failed == 0 ? 0 : 1;
}

QString sizeCell(int value)
{
    return value > 0 ? QString::number(value) : QStringLiteral("–");
}

int report(const Args &a)
{
    const QList<WheelRecord> records = readWheelRecords(a.records);
    const QList<SeedFormula> formulas = readSeedFile(a.seedFile);
    const QMap<Key, Run> runs = readRuns(a.runs);
    QMap<Key, SeedFormula> library;
    for (const SeedFormula &f : formulas)
        library.insert({ f.v, f.m, f.t }, f);

    QString out;
    out += QStringLiteral(
        "# Quality of the shipped formulas\n\n"
        "Generated by `scripts/make_seed.sh report` (tools/seedtool) from `Data/seed/formulas.txt`,\n"
        "`Data/wheel_records.tsv`, `docs/seed_runs.tsv` and `docs/bench_generator.tsv`; do not edit.\n\n"
        "Every shipped formula is verified by the build. *Best known* is the smallest size in the\n"
        "records table (La Jolla covering records for 中 = 保, a few public lotto-design sizes and\n"
        "construction bounds otherwise); *lower bound* is the records' bound or the Schönheim/counting\n"
        "bound. *Seed time* is the total search time spent on the cell, one core.\n\n");
    int shipped = 0, atBest = 0, belowBest = 0, aboveBest = 0, missing = 0;
    double totalSeconds = 0;
    QStringList farOff;
    QString table = QStringLiteral("| 选 | 中/保 | shipped | best known | lower bound | seed time | note |\n"
                                   "|---:|:---:|---:|---:|---:|---:|---|\n");
    for (const SeedCell &c : seedCells()) {
        const Key key { c.v, c.m, c.t };
        const WheelRecord *rec = bestRecord(records, c.v, c.m, c.t);
        const int lower = std::max(wheelLowerBound(c.v, c.m, c.t), rec ? rec->lower : 0);
        const Run run = runs.value(key);
        totalSeconds += run.seconds;
        QString note;
        int ours = 0;
        if (library.contains(key)) {
            ours = int(library[key].rows.size());
            ++shipped;
            if (rec) {
                if (ours < rec->best) {
                    ++belowBest;
                    note = QStringLiteral("smaller than the table's %1 (%2)").arg(rec->best).arg(rec->source);
                } else if (ours == rec->best) {
                    ++atBest;
                    note = QStringLiteral("equals best known");
                } else {
                    ++aboveBest;
                    note = QStringLiteral("+%1 over best known").arg(ours - rec->best);
                    if (ours > rec->best * 1.1)
                        farOff.append(QStringLiteral("选%1 中%2保%3 (%4 vs %5)")
                                          .arg(c.v)
                                          .arg(c.m)
                                          .arg(c.t)
                                          .arg(ours)
                                          .arg(rec->best));
                }
            }
            if (ours == lower)
                note += note.isEmpty() ? QStringLiteral("optimal (meets the lower bound)")
                                       : QStringLiteral("; optimal (meets the lower bound)");
        } else {
            ++missing;
            note = run.rows > 0 ? QStringLiteral("not shipped: our best is %1 rows, over 3000").arg(run.rows)
                                : QStringLiteral("not shipped: not generated");
        }
        table += QStringLiteral("| %1 | %2/%3 | %4 | %5 | %6 | %7 | %8 |\n")
                     .arg(c.v)
                     .arg(c.m)
                     .arg(c.t)
                     .arg(sizeCell(ours), rec ? QString::number(rec->best) : QStringLiteral("–"))
                     .arg(lower)
                     .arg(runs.contains(key) ? QStringLiteral("%1 s").arg(run.seconds, 0, 'f', 1) : QStringLiteral("–"),
                         note);
    }
    out += QStringLiteral("## Summary\n\n%1 of %2 cells shipped; of those with a best known size, %3 equal it, %4 are "
                          "smaller and %5 are larger; not shipped: %6.\n\n")
               .arg(shipped)
               .arg(seedCells().size())
               .arg(atBest)
               .arg(belowBest)
               .arg(aboveBest)
               .arg(missing);
    out += QStringLiteral("Search time for the seed: %1 minutes on one core in all.\n\n")
               .arg(totalSeconds / 60.0, 0, 'f', 1);
    if (!farOff.isEmpty())
        out += QStringLiteral("More than 10% over the best known size: %1.\n\n")
                   .arg(farOff.join(QStringLiteral(", ")));
    out += QStringLiteral("## Shipped formulas\n\n") + table;

    QFile bench(a.bench);
    if (bench.open(QIODevice::ReadOnly)) {
        out += QStringLiteral("\n## Generator benchmark on record cells\n\n"
                              "From `build/bench/bench_core_generator` (2 threads, budget per cell as listed).\n\n"
                              "| 选 | 中/保 | ours | best known | target | budget | time | result |\n"
                              "|---:|:---:|---:|---:|---:|---:|---:|---|\n");
        const QStringList lines = QString::fromUtf8(bench.readAll()).split(u'\n');
        for (const QString &line : lines) {
            const QStringList f = line.split(u'\t');
            if (f.size() < 9 || f[0] == QStringLiteral("v"))
                continue;
            out += QStringLiteral("| %1 | %2/%3 | %4 | %5 | %6 | %7 s | %8 s | %9 |\n")
                       .arg(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
        }
    }
    writeText(a.output, out);
    std::printf("wrote %s\n", qPrintable(a.output));
    return 0;
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "seedtool: %s\n", qUtf8Printable(message));
    return 2;
}

// --cells v:m:t,v:m:t,...: each one a cell of the library, none twice.
bool readCells(const QString &text, QList<Key> *cells, QString *error)
{
    const QList<SeedCell> library = seedCells();
    for (const QString &cell : text.split(u',')) {
        const QStringList p = cell.split(u':');
        if (p.size() != 3) {
            *error = QStringLiteral("--cells 的每一项写成 v:m:t（如 14:5:5），而不是 “%1”").arg(cell);
            return false;
        }
        int v = 0, m = 0, t = 0;
        if (!ToolArgs::readInteger(QStringLiteral("--cells 的 v"), p[0], 1, 33, &v, error)
            || !ToolArgs::readInteger(QStringLiteral("--cells 的 m"), p[1], 1, 6, &m, error)
            || !ToolArgs::readInteger(QStringLiteral("--cells 的 t"), p[2], 1, 6, &t, error))
            return false;
        const auto inLibrary = [&](const SeedCell &c) { return c.v == v && c.m == m && c.t == t; };
        if (std::none_of(library.cbegin(), library.cend(), inLibrary)) {
            *error = QStringLiteral("--cells：%1 不是公式库里的一格").arg(cell);
            return false;
        }
        if (cells->contains({ v, m, t })) {
            *error = QStringLiteral("--cells：%1 重复").arg(cell);
            return false;
        }
        cells->append({ v, m, t });
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: seedtool make|verify|report ...\n");
        return 2;
    }
    const QString command = args.takeFirst();
    Args a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &s = args[i];
        if (s == QStringLiteral("--fresh")) {
            a.fresh = true;
            continue;
        }
        if (!s.startsWith(QStringLiteral("--")))
            return usageError(QStringLiteral("多余的参数 “%1”").arg(s));
        QString value;
        QString error;
        if (!ToolArgs::takeValue(args, i, &value, &error))
            return usageError(error);
        if (s == QStringLiteral("--seed-file"))
            a.seedFile = value;
        else if (s == QStringLiteral("--records"))
            a.records = value;
        else if (s == QStringLiteral("--runs"))
            a.runs = value;
        else if (s == QStringLiteral("--bench"))
            a.bench = value;
        else if (s == QStringLiteral("--output"))
            a.output = value;
        else if (s == QStringLiteral("--seconds")) {
            if (!ToolArgs::readSeconds(s, value, &a.seconds, &error))
                return usageError(error);
        } else if (s == QStringLiteral("--cells")) {
            if (!readCells(value, &a.cells, &error))
                return usageError(error);
        } else {
            return usageError(QStringLiteral("未知选项 %1").arg(s));
        }
    }
    try {
        if (command == QStringLiteral("make"))
            return make(a);
        if (command == QStringLiteral("verify"))
            return verify(a);
        if (command == QStringLiteral("report"))
            return report(a);
    } catch (const WheelError &e) {
        std::fprintf(stderr, "seedtool: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(stderr, "seedtool: unknown command %s\n", qPrintable(command));
    return 2;
}
