// wheeltool generate v m t [--seconds N] [--seed S] [--threads N] [--steps N] [--symmetry G]
//                    [--group GROUP]
// Searches for a small formula of 选v 中m保t and prints its rows, one a line,
// in the text form that "check" and the editor read. Progress goes to the
// standard error. Exit 0 with a verified formula, 2 on bad usage.

#include "commands.h"

#include "core/errors.h"
#include "core/formulatext.h"
#include "core/generator.h"
#include "core/guarantee.h"
#include "core/wheelgroup.h"

#include "ToolArgs.h"

#include <QTextStream>

#include <limits>

namespace {

// As many searches as the generator runs side by side at most.
constexpr int kMaxThreads = 64;

int usage(const QString &message)
{
    ToolIo::err() << "wheeltool generate: " << message << "\n"
                  << "usage: wheeltool generate v m t [--seconds N] [--seed S] [--threads N] [--steps N] [--symmetry "
                     "G] [--group GROUP]\n";
    ToolIo::err().flush();
    return 2;
}

} // namespace

int runGenerate(const QStringList &args)
{
    GeneratorOptions options;
    options.seconds = 10;
    QStringList numbers;
    QString groupText;
    QString error;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        QString value;
        bool ok = true;
        if (a == QStringLiteral("--seconds")) {
            ok = ToolArgs::takeValue(args, i, &value, &error)
                && ToolArgs::readSeconds(a, value, &options.seconds, &error);
        } else if (a == QStringLiteral("--seed")) {
            qint64 seed = 0;
            ok = ToolArgs::takeValue(args, i, &value, &error)
                && ToolArgs::readInteger(a, value, 0, std::numeric_limits<qint64>::max(), &seed, &error);
            options.seed = quint64(seed);
        } else if (a == QStringLiteral("--threads")) {
            ok = ToolArgs::takeValue(args, i, &value, &error)
                && ToolArgs::readInteger(a, value, 1, kMaxThreads, &options.threads, &error);
        } else if (a == QStringLiteral("--steps")) {
            qint64 steps = 0;
            ok = ToolArgs::takeValue(args, i, &value, &error)
                && ToolArgs::readInteger(a, value, 0, std::numeric_limits<qint64>::max(), &steps, &error);
            options.maxSteps = steps;
        } else if (a == QStringLiteral("--symmetry")) {
            ok = ToolArgs::takeValue(args, i, &value, &error)
                && ToolArgs::readInteger(a, value, 1, kMaxWheelPositions, &options.symmetry, &error);
        } else if (a == QStringLiteral("--group")) {
            // Read once v is known: the group depends on it.
            ok = ToolArgs::takeValue(args, i, &groupText, &error);
        } else if (a.startsWith(QStringLiteral("--"))) {
            return usage(QStringLiteral("未知选项 %1").arg(a));
        } else {
            numbers.append(a);
        }
        if (!ok)
            return usage(error);
    }
    if (numbers.size() != 3)
        return usage(QStringLiteral("需要 v、m、t 三个数（选、中、保），而不是 %1 个").arg(numbers.size()));
    const struct
    {
        const char *name;
        int max;
        int *value;
    } positional[]
        = { { "v", kMaxWheelPositions, &options.v }, { "m", kDrawnReds, &options.m }, { "t", kDrawnReds, &options.t } };
    for (qsizetype k = 0; k < 3; ++k) {
        if (!ToolArgs::readInteger(
                QLatin1StringView(positional[k].name), numbers[k], 1, positional[k].max, positional[k].value, &error))
            return usage(error);
    }
    if (!groupText.isEmpty()) {
        options.group = groupFromText(groupText, options.v, &error);
        if (options.group.isEmpty())
            return usage(error);
    }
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
