// wheeltool prize: checks a play against a draw. The play is a formula with
// its favourites (and blues), or the ticket file of an export; it prints the
// summary the main window's 开奖对奖 shows, then the winning tickets.

#include "commands.h"

#include "core/formulatext.h"
#include "core/prize.h"
#include "core/tickettable.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

const char kUsage[]
    = "usage: wheeltool prize <file|-> --draw \"01 05 12 19 25 33 + 07\" [--favourites \"...\"] [--blues \"...\"] "
      "[--v N]";

const char kHelp[] = "\n"
                     "Checks a play against a draw (对奖) and prints the summary: the tickets won per\n"
                     "prize level, the fixed prizes against the price paid, and what the formula\n"
                     "promised for the draw; then every winning ticket.\n"
                     "\n"
                     "The file is either a formula, one row of six 1-based positions a line (as\n"
                     "wheeltool check reads it), or the ticket file an export wrote (its first line\n"
                     "begins with 注数).\n"
                     "\n"
                     "  --draw TEXT        six reds and the blue: \"01 05 12 19 25 33 + 07\",\n"
                     "                     \"01,05,12,19,25,33|07\", leading zeros optional; a leading\n"
                     "                     issue number or date and the words 红球/蓝球 are taken:\n"
                     "                     \"第2024036期：红球：01 05 12 19 25 33 蓝球：07\"\n"
                     "  --favourites TEXT  the favourite reds (1 to 33, each once); a formula needs\n"
                     "                     exactly v of them,\n"
                     "                     a ticket file defaults to the reds its tickets use\n"
                     "  --blues TEXT       the blues each formula row is played with (none: no blue)\n"
                     "  --v N              the formula's 选; default: the largest position seen\n"
                     "\n"
                     "Exit: 0 checked, 1 bad input (formula, tickets, draw or numbers), 2 bad usage\n"
                     "or unreadable file.\n";

int usageError(const QString &message)
{
    ToolIo::err() << "wheeltool prize: " << message << '\n' << kUsage << "  (--help for more)\n";
    return kExitUsage;
}

int badInput(const QString &message)
{
    ToolIo::err() << "wheeltool prize: " << message << '\n';
    return kExitBadInput;
}

QString ticketLine(const Ticket &ticket)
{
    QString text = QStringLiteral("第 %1 注 ").arg(ticket.zhu);
    for (const quint8 red : ticket.reds)
        text += QStringLiteral("%1 ").arg(red, 2, 10, QLatin1Char('0'));
    if (ticket.hasBlue())
        text += QStringLiteral("+ %1 ").arg(ticket.blue, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace

int runPrize(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption drawOption(QStringLiteral("draw"), QString(), QStringLiteral("TEXT"));
    const ToolPlay::PlayOptions playOptions;
    const QCommandLineOption helpOption(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ drawOption, helpOption });
    playOptions.addTo(parser);
    parser.addPositionalArgument(QStringLiteral("file"), QString());
    if (!parser.parse(QStringList { QStringLiteral("wheeltool prize") } + args))
        return usageError(ToolIo::parserError(parser));
    if (parser.isSet(helpOption)) {
        ToolIo::out() << kUsage << '\n' << kHelp;
        return kExitDone;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(QStringLiteral("只能给一个文件"));
    if (!parser.isSet(drawOption))
        return usageError(QStringLiteral("缺少 --draw：开奖号码"));
    ToolPlay::PlayInput input;
    QString error;
    const ToolPlay::Read optionsRead = playOptions.read(parser, input, error);
    if (optionsRead == ToolPlay::Read::Usage)
        return usageError(error);

    const DrawParse draw = parseDraw(parser.value(drawOption));
    if (!draw.ok())
        return badInput(QStringLiteral("开奖号码：") + draw.error);
    if (optionsRead == ToolPlay::Read::BadInput)
        return badInput(error);

    QString text;
    QString readError;
    if (!ToolIo::readText(files.value(0), text, readError)) {
        ToolIo::err() << "wheeltool prize: " << readError << '\n';
        return kExitUsage;
    }

    PlayTickets play;
    QString playError;
    switch (ToolPlay::readTickets(text, input, play, playError)) {
    case ToolPlay::Read::Usage:
        return usageError(playError);
    case ToolPlay::Read::BadInput:
        return badInput(playError);
    case ToolPlay::Read::Done:
        break;
    }
    const QList<Ticket> &tickets = play.tickets;
    const QList<WheelRow> &rows = play.rows;
    const GuaranteeReport report = checkGuarantee(play.v, rows, 0);
    const PrizeCheck check = checkPlay(tickets, draw.draw, play.favourites, report);
    QTextStream &out = ToolIo::out();
    out << QStringLiteral("开奖号码 ") << drawText(draw.draw) << '\n';
    for (const QString &line : check.lines)
        out << line << '\n';
    if (check.summary.winning > 0) {
        out << QStringLiteral("中奖注单：\n");
        for (qsizetype i = 0; i < tickets.size(); ++i) {
            const TicketPrize &prize = check.prizes.at(i);
            if (prize.level == 0)
                continue;
            out << "  " << ticketLine(tickets.at(i)) << ' ' << hitsText(tickets.at(i), prize) << "  "
                << prizeName(prize.level) << ' ' << prizeAmountText(prize.level) << '\n';
        }
    }
    return kExitDone;
}
