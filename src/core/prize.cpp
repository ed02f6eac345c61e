#include "prize.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

struct PrizeRow
{
    const char16_t *name;
    qint64 yuan; // 0: floating
};

// The current 双色球 table, levels 1..6.
constexpr PrizeRow kPrizes[kPrizeLevels + 1] = {
    { u"", 0 },
    { u"一等奖", 0 },
    { u"二等奖", 0 },
    { u"三等奖", 3000 },
    { u"四等奖", 200 },
    { u"五等奖", 10 },
    { u"六等奖", 5 },
};

bool validLevel(int level)
{
    return level >= 1 && level <= kPrizeLevels;
}

// Full-width digits and blanks as their ASCII forms.
QString narrowed(const QString &text)
{
    QString result = text;
    for (QChar &ch : result) {
        const char16_t u = ch.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            ch = QChar(u'0' + (u - 0xFF10));
        else if (u == 0x3000)
            ch = u' ';
    }
    return result;
}

const QRegularExpression &numberSeparators()
{
    static const QRegularExpression separators(QStringLiteral("[\\s,，、;；\\-]+"));
    return separators;
}

} // namespace

// ---- the prize table ----------------------------------------------------------

int prizeLevel(int redHits, bool blueHit)
{
    switch (redHits) {
    case 6:
        return blueHit ? 1 : 2;
    case 5:
        return blueHit ? 3 : 4;
    case 4:
        return blueHit ? 4 : 5;
    case 3:
        return blueHit ? 5 : 0;
    case 2:
    case 1:
    case 0:
        return blueHit ? 6 : 0;
    default:
        return 0;
    }
}

QString prizeName(int level)
{
    return validLevel(level) ? QString::fromUtf16(kPrizes[level].name) : QString();
}

bool isFloatingPrize(int level)
{
    return validLevel(level) && kPrizes[level].yuan == 0;
}

qint64 fixedPrize(int level)
{
    return validLevel(level) ? kPrizes[level].yuan : 0;
}

QString prizeAmountText(int level)
{
    if (!validLevel(level))
        return {};
    return isFloatingPrize(level) ? QStringLiteral("浮动") : yuanText(fixedPrize(level));
}

QString yuanText(qint64 yuan)
{
    QString digits = QString::number(yuan < 0 ? -yuan : yuan);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return (yuan < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" 元");
}

// ---- the draw -------------------------------------------------------------------

bool parseNumberList(const QString &text, QList<int> &numbers, QString &error)
{
    numbers.clear();
    const QStringList parts = narrowed(text).split(numberSeparators(), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (!ok || part.startsWith(u'+')) {
            error = QStringLiteral("“%1” 不是数字").arg(part);
            return false;
        }
        numbers.append(value);
    }
    return true;
}

DrawParse parseDraw(const QString &input)
{
    DrawParse result;
    const QString text = narrowed(input).trimmed();
    if (text.isEmpty()) {
        result.error = QStringLiteral("请输入开奖号码：6 个红球和 1 个蓝球");
        return result;
    }

    static const QRegularExpression blueMark(QStringLiteral("[+|＋｜/:：]"));
    const QStringList halves = text.split(blueMark);
    if (halves.size() > 2) {
        result.error = QStringLiteral("蓝球前的“+”或“|”只能有一个");
        return result;
    }
    QList<int> reds;
    QList<int> blues;
    QString error;
    if (!parseNumberList(halves.at(0), reds, error)
        || (halves.size() == 2 && !parseNumberList(halves.at(1), blues, error))) {
        result.error = error;
        return result;
    }
    if (halves.size() == 1) {
        // No mark before the blue: seven numbers, the last one the blue.
        if (reds.size() == kDrawnReds) {
            result.error = QStringLiteral("缺少蓝球：请在 6 个红球后写上“+”和蓝球");
            return result;
        }
        if (reds.size() != kDrawnReds + 1) {
            result.error = QStringLiteral("应有 6 个红球和 1 个蓝球，实有 %1 个数").arg(reds.size());
            return result;
        }
        blues.append(reds.takeLast());
    }
    if (reds.size() != kDrawnReds) {
        result.error = QStringLiteral("红球应有 6 个，实有 %1 个").arg(reds.size());
        return result;
    }
    if (blues.size() != 1) {
        result.error = QStringLiteral("蓝球应有 1 个，实有 %1 个").arg(blues.size());
        return result;
    }
    std::sort(reds.begin(), reds.end());
    for (qsizetype i = 0; i < reds.size(); ++i) {
        if (reds.at(i) < 1 || reds.at(i) > kRedBalls) {
            result.error = QStringLiteral("红球 %1 超出 1 到 %2").arg(reds.at(i)).arg(kRedBalls);
            return result;
        }
        if (i > 0 && reds.at(i) == reds.at(i - 1)) {
            result.error = QStringLiteral("红球 %1 重复").arg(reds.at(i));
            return result;
        }
    }
    if (blues.first() < 1 || blues.first() > kBlueBalls) {
        result.error = QStringLiteral("蓝球 %1 超出 1 到 %2").arg(blues.first()).arg(kBlueBalls);
        return result;
    }
    std::copy(reds.cbegin(), reds.cend(), result.draw.reds.begin());
    result.draw.blue = blues.first();
    return result;
}

QString drawText(const Draw &draw)
{
    QString text;
    for (const int red : draw.reds)
        text += QStringLiteral("%1 ").arg(red, 2, 10, QLatin1Char('0'));
    return text + QStringLiteral("+ %1").arg(draw.blue, 2, 10, QLatin1Char('0'));
}

// ---- the check --------------------------------------------------------------------

QList<TicketPrize> checkTickets(const QList<Ticket> &tickets, const Draw &draw)
{
    std::array<quint8, 64> drawn {};
    for (const int red : draw.reds) {
        if (red >= 0 && red < int(drawn.size()))
            drawn[red] = 1;
    }
    QList<TicketPrize> prizes;
    prizes.resize(tickets.size());
    TicketPrize *out = prizes.data();
    for (const Ticket &ticket : tickets) {
        int hits = 0;
        for (const quint8 red : ticket.reds)
            hits += drawn[red & 63];
        if (!ticket.isExpanded())
            hits = 0;
        out->redHits = quint8(hits);
        out->blueHit = ticket.hasBlue() && ticket.blue == draw.blue;
        out->level = quint8(prizeLevel(hits, out->blueHit));
        ++out;
    }
    return prizes;
}

PrizeSummary summarizePrizes(const QList<Ticket> &tickets, const QList<TicketPrize> &prizes)
{
    PrizeSummary summary;
    summary.tickets = tickets.size();
    summary.paidYuan = ticketPrice(summary.tickets);
    summary.withoutBlue = !tickets.isEmpty() && !ticketsCarryBlue(tickets);
    for (const TicketPrize &prize : prizes) {
        summary.bestRedHits = std::max(summary.bestRedHits, int(prize.redHits));
        if (prize.level == 0)
            continue;
        ++summary.perLevel[prize.level];
        ++summary.winning;
        summary.fixedYuan += fixedPrize(prize.level);
    }
    return summary;
}

QStringList prizeSummaryLines(const PrizeSummary &summary)
{
    QStringList lines;
    if (summary.winning == 0) {
        lines.append(QStringLiteral("共 %1 注，未中奖").arg(summary.tickets));
    } else {
        QStringList levels;
        for (int level = 1; level <= kPrizeLevels; ++level) {
            if (summary.perLevel[level] > 0)
                levels.append(prizeName(level) + QStringLiteral(" %1 注").arg(summary.perLevel[level]));
        }
        lines.append(QStringLiteral("共 %1 注，中奖 %2 注：").arg(summary.tickets).arg(summary.winning)
            + levels.join(QStringLiteral("，")));
    }
    QString money
        = QStringLiteral("固定奖金合计 %1，投入 %2").arg(yuanText(summary.fixedYuan), yuanText(summary.paidYuan));
    QStringList floating;
    for (int level = 1; level <= kPrizeLevels; ++level) {
        if (isFloatingPrize(level) && summary.perLevel[level] > 0)
            floating.append(prizeName(level) + QStringLiteral(" %1 注").arg(summary.perLevel[level]));
    }
    if (!floating.isEmpty())
        money += QStringLiteral("；另有") + floating.join(QStringLiteral("、")) + QStringLiteral("，奖金浮动，未计入");
    lines.append(money);
    if (summary.withoutBlue)
        lines.append(QStringLiteral("注单没有蓝球：按蓝球未中计"));
    return lines;
}

QString promiseLine(const GuaranteeReport &report, const QList<int> &favourites, const Draw &draw, int bestRedHits)
{
    int among = 0;
    for (const int red : draw.reds)
        among += favourites.contains(red) ? 1 : 0;
    const QString best = QStringLiteral("实际最佳一注中 %1 个").arg(bestRedHits);
    const QString where = among == 0
        ? QStringLiteral("开奖红球没有一个在您的 %1 个号码中：").arg(favourites.size())
        : QStringLiteral("开奖红球有 %1 个在您的 %2 个号码中：").arg(among).arg(favourites.size());
    if (!report.isValid() || !report.badRows.isEmpty() || report.checkedRows == 0)
        return where + QStringLiteral("公式无法检查，不知其保证；") + best;
    if (among == 0)
        return where + QStringLiteral("公式不作保证，") + best;
    const int promised = among <= report.maxM ? report.bestT[among] : 0;
    if (promised <= 0)
        return where + QStringLiteral("公式对此不作保证，") + best;
    QString line = where + QStringLiteral("公式保证至少一注中 %1 个，").arg(promised) + best;
    if (bestRedHits < promised)
        line += QStringLiteral("，未达到保证");
    return line;
}

PrizeCheck checkPlay(
    const QList<Ticket> &tickets, const Draw &draw, const QList<int> &favourites, const GuaranteeReport &report)
{
    PrizeCheck check;
    check.prizes = checkTickets(tickets, draw);
    check.summary = summarizePrizes(tickets, check.prizes);
    check.lines = prizeSummaryLines(check.summary);
    check.lines.append(promiseLine(report, favourites, draw, check.summary.bestRedHits));
    return check;
}

QString hitsText(const Ticket &ticket, const TicketPrize &prize)
{
    QString text = QStringLiteral("红球中 %1 个").arg(prize.redHits);
    if (ticket.hasBlue())
        text += prize.blueHit ? QStringLiteral("，蓝球 中") : QStringLiteral("，蓝球 未中");
    return text;
}
