// wheeltool generate v m t [--seconds N] [--seed S] [--threads N] [--steps N] [--symmetry G]
// Searches for a small formula of 选v 中m保t and prints its rows, one a line,
// in the text form that "check" and the editor read. Progress goes to the
// standard error. Exit 0 with a verified formula, 2 on bad usage.

#include "commands.h"

#include "core/errors.h"
#include "core/formulatext.h"
#include "core/generator.h"

#include <QTextStream>

namespace {

int usage(const QString &message)
{
    ToolIo::err()
        << "wheeltool generate: " << message << "\n"
        << "usage: wheeltool generate v m t [--seconds N] [--seed S] [--threads N] [--steps N] [--symmetry G]\n";
    ToolIo::err().flush();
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
            ok = ok && options.seconds > 0;
        } else if (a == QStringLiteral("--seed")) {
            options.seed = value().toULongLong(&ok);
        } else if (a == QStringLiteral("--threads")) {
            options.threads = value().toInt(&ok);
            ok = ok && options.threads >= 1;
        } else if (a == QStringLiteral("--steps")) {
            options.maxSteps = value().toLongLong(&ok);
            ok = ok && options.maxSteps >= 0;
        } else if (a == QStringLiteral("--symmetry")) {
            options.symmetry = value().toInt(&ok);
            ok = ok && options.symmetry >= 1;
        } else if (a.startsWith(QStringLiteral("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            numbers.append(a.toInt(&ok));
        }
        if (!ok)
            return usage(QStringLiteral("\"%1\" needs a positive number").arg(a));
    }
    if (numbers.size() != 3)
        return usage(QStringLiteral("v, m and t are needed"));
    options.v = numbers[0];
    options.m = numbers[1];
    options.t = numbers[2];
    QTextStream &err = ToolIo::err();
    options.progress = [&err](const GeneratorProgress &p) {
        err << QStringLiteral("\r%1s  best %2  trying %3  holes %4  steps %5   ")
                   .arg(p.seconds, 6, 'f', 1)
                   .arg(p.bestRows)
                   .arg(p.workingRows)
                   .arg(p.uncovered)
                   .arg(p.steps);
        err.flush();
    };
    try {
        options.targetRows = wheelLowerBound(options.v, options.m, options.t);
        const GeneratorResult result = generateWheel(options);
        err << QStringLiteral("\n选%1 中%2保%3: %4 rows (greedy %5), verified, %6s\n")
                   .arg(options.v)
                   .arg(options.m)
                   .arg(options.t)
                   .arg(result.rows.size())
                   .arg(result.greedyRows)
                   .arg(result.seconds, 0, 'f', 1);
        err.flush();
        ToolIo::out() << formatFormulaRows(result.rows);
        ToolIo::out().flush();
        return 0;
    } catch (const WheelError &e) {
        return usage(e.message());
    }
}
