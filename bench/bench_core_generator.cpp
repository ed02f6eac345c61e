// Generator benchmark: sizes and times on cells with a best known size.
//   bench_core_generator [--quick] [--out docs/bench_generator.tsv] [--threads N]
// Prints a table; exits 1 when a cell misses its target (the record where
// it is known to be reachable quickly, a stated slack over it otherwise).
// A search stops early only at a La Jolla record or at the lower bound, so
// the sizes show what the budget buys, not just whether the target was met.

#include "core/generator.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

struct Cell
{
    int v, m, t;
    int best; // best known size (records table)
    int target; // what we must reach
    double seconds; // wall-clock budget
    bool quick; // part of the --quick run
    bool record; // a La Jolla record: not worth searching below
};

// Peak resident memory in MiB, where the platform tells it.
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    const qsizetype outAt = args.indexOf(QStringLiteral("--out"));
    const QString out = outAt > 0 && outAt + 1 < args.size() ? args[outAt + 1] : QString();
    const qsizetype threadsAt = args.indexOf(QStringLiteral("--threads"));
    const int threads = threadsAt > 0 && threadsAt + 1 < args.size() ? args[threadsAt + 1].toInt() : 2;

    const Cell cells[] = {
        { 10, 4, 4, 20, 20, 10, true, true }, // La Jolla, optimal
        { 13, 3, 3, 21, 21, 10, true, true }, // La Jolla, optimal
        { 10, 5, 4, 7, 7, 10, true, false }, // public wheel, optimal
        { 9, 6, 4, 3, 3, 10, true, false }, // public wheel
        { 12, 6, 4, 6, 6, 10, true, false }, // public wheel
        { 16, 6, 3, 6, 6, 10, true, false }, // public wheel
        { 10, 6, 5, 14, 14, 10, true, false }, // public wheel table
        { 12, 6, 5, 42, 42, 20, true, false }, // public wheel table
        { 11, 5, 5, 100, 100, 20, true, true }, // La Jolla
        { 12, 4, 4, 41, 41, 20, true, true }, // La Jolla
        { 16, 3, 3, 38, 40, 20, true, true }, // La Jolla; 5% slack
        { 14, 4, 4, 80, 88, 30, false, true }, // La Jolla; 10% slack
        { 14, 5, 5, 371, 408, 30, false, true }, // La Jolla; 10% slack
        { 20, 3, 3, 71, 78, 30, false, true }, // La Jolla; 10% slack
        { 20, 4, 4, 382, 440, 40, false, true }, // La Jolla; 15% slack
        { 27, 4, 3, 86, 95, 30, false, false }, // public wheel file; 10% slack
        { 33, 6, 3, 79, 79, 30, false, false }, // construction bound
        { 33, 3, 3, 333, 370, 40, false, true }, // La Jolla; 11% slack
        { 33, 4, 4, 3310, 3800, 60, false, true }, // La Jolla; 15% slack
    };

    QString tsv = QStringLiteral("v\tm\tt\tours\tbest\ttarget\tbudget\ttime\tresult\n");
    std::printf("%3s %5s %6s %6s %6s %7s %7s  %s\n", "v", "m/t", "ours", "best", "target", "budget", "time", "result");
    int missed = 0;
    for (const Cell &c : cells) {
        if (c.seconds <= 0 || (quick && !c.quick))
            continue;
        GeneratorOptions o;
        o.v = c.v;
        o.m = c.m;
        o.t = c.t;
        o.seconds = c.seconds;
        o.threads = threads;
        o.seed = 1;
        o.targetRows = c.record ? c.best : wheelLowerBound(c.v, c.m, c.t);
        const GeneratorResult r = generateWheel(o);
        const int ours = int(r.rows.size());
        const bool ok = ours <= c.target;
        missed += ok ? 0 : 1;
        const QString result = ok ? QStringLiteral("ok") : QStringLiteral("MISSED");
        std::printf("%3d %3d/%d %6d %6d %6d %6.0fs %6.1fs  %s\n", c.v, c.m, c.t, ours, c.best, c.target, c.seconds,
            r.seconds, qPrintable(result));
        std::fflush(stdout);
        tsv += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\n")
                   .arg(c.v)
                   .arg(c.m)
                   .arg(c.t)
                   .arg(ours)
                   .arg(c.best)
                   .arg(c.target)
                   .arg(c.seconds, 0, 'f', 0)
                   .arg(r.seconds, 0, 'f', 1)
                   .arg(result);
    }
    std::printf("peak memory %.0f MiB, %d threads\n", peakMemoryMiB(), threads);
    if (!out.isEmpty()) {
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(tsv.toUtf8()) < 0 || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 2;
        }
    }
    if (missed > 0) {
        std::fprintf(stderr, "FAILED: %d cells missed their target\n", missed);
        return 1;
    }
    return 0;
}
