// wheeltool generate v m t [--seconds N] [--seed S] [--threads N] [--steps N]
// Searches for a small formula of 选v 中m保t and prints its rows, one a line,
// in the text form the editor and "check" read. Progress goes to stderr.

#include "core/errors.h"
#include "core/generator.h"
#include "core/wheelseed.h"

#include <QStringList>

#include <cstdio>

namespace {

int usage(const QString &message)
{
    std::fprintf(stderr, "generate: %s\nusage: generate v m t [--seconds N] [--seed S] [--threads N] [--steps N]\n",
                 qPrintable(message));
    return 2;
}

} // namespace

int runGenerate(const QStringList &args)
{
    GeneratorOptions options;
    options.seconds = 10;
    QList<int> numbers;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        bool ok = true;
        if (a == QStringLiteral("--seconds")) {
            options.seconds = value().toDouble(&ok);
        } else if (a == QStringLiteral("--seed")) {
            options.seed = value().toULongLong(&ok);
        } else if (a == QStringLiteral("--threads")) {
            options.threads = value().toInt(&ok);
        } else if (a == QStringLiteral("--steps")) {
            options.maxSteps = value().toLongLong(&ok);
        } else if (a.startsWith(QStringLiteral("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            numbers.append(a.toInt(&ok));
        }
        if (!ok)
            return usage(QStringLiteral("\"%1\" needs a number").arg(a));
    }
    if (numbers.size() != 3)
        return usage(QStringLiteral("v, m and t are needed"));
    options.v = numbers[0];
    options.m = numbers[1];
    options.t = numbers[2];
    options.targetRows = wheelLowerBound(options.v, options.m, options.t);
    options.progress = [](const GeneratorProgress &p) {
        std::fprintf(stderr, "\r%6.1fs  best %d  trying %d  holes %d  steps %lld   ", p.seconds, p.bestRows,
                     p.workingRows, p.uncovered, static_cast<long long>(p.steps));
    };
    try {
        const GeneratorResult result = generateWheel(options);
        std::fprintf(stderr, "\n选%d 中%d保%d: %lld rows (greedy %d), verified, %.1fs\n", options.v, options.m,
                     options.t, static_cast<long long>(result.rows.size()), result.greedyRows, result.seconds);
        for (const WheelRow &row : result.rows)
            std::printf("%s\n", qPrintable(formatRow(row)));
        return 0;
    } catch (const WheelError &e) {
        return usage(e.message());
    }
}
