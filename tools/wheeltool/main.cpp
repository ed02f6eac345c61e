// wheeltool: lottery wheel formulas on the command line.
//   wheeltool check [file|-] [--v N] [--claim M,T] [--examples K]
//   wheeltool generate ...
//   wheeltool prize <file|-> --draw TEXT [--favourites TEXT] [--blues TEXT] [--v N]
//   wheeltool filter <file|-> [--favourites TEXT] [--sum A-B] ... [--promise M,T]
//   wheeltool history import FILE... [--db PATH] | history list [--db PATH]
//   wheeltool backtest <file|-> --history FILE|--db PATH [--from 期号] [--to 期号] ...

#include "commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iterator>

namespace {

struct Command
{
    const char *name;
    int (*run)(const QStringList &args);
    const char *summary;
};

const Command kCommands[] = {
    { "check", runCheck, "check [file|-] [--v N] [--claim M,T]   what a formula really guarantees" },
    { "generate", runGenerate, "generate ...                          make a formula" },
    { "prize", runPrize, "prize <file|-> --draw TEXT ...        check a play against a draw (对奖)" },
    { "filter", runFilter,
        "filter <file|-> --sum 90-120 ...       filter the tickets (缩水), what they still guarantee" },
    { "history", runHistory, "history import FILE... | list        the draw history in the library" },
    { "backtest", runBacktest, "backtest <file|-> --history FILE ... check a play against past draws (历史回测)" },
};

int usage(QTextStream &stream, int code)
{
    stream << "usage: wheeltool <command> [arguments]\n";
    for (const Command &command : kCommands)
        stream << "  wheeltool " << command.summary << '\n';
    stream << "  wheeltool <command> --help   the arguments of one command\n";
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wheeltool"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return usage(ToolIo::err(), 2);
    const QString name = args.takeFirst();
    if (name == u"help" || name == u"--help" || name == u"-h")
        return usage(ToolIo::out(), 0);
    for (const Command &command : kCommands) {
        if (name == QLatin1StringView(command.name)) {
            const int code = command.run(args);
            ToolIo::out().flush();
            ToolIo::err().flush();
            return code;
        }
    }
    ToolIo::err() << "wheeltool: unknown command \"" << name << "\"\n";
    return usage(ToolIo::err(), 2);
}
