#include "promise.h"

#include <algorithm>
#include <cmath>

namespace {

// "开奖红球至少 5 个在您的 8 个号码中", or with six "开奖的 6 个红球都在…".
QString premiseText(int v, int m)
{
    if (m >= kDrawnReds)
        return QStringLiteral("开奖的 6 个红球都在您的 %1 个号码中").arg(v);
    return QStringLiteral("开奖红球至少 %1 个在您的 %2 个号码中").arg(m).arg(v);
}

bool allBlues(int blues)
{
    return blues >= kBlueBalls;
}

} // namespace

quint64 redDrawsWithExactly(int v, int m)
{
    if (v < 0 || v > kRedBalls || m < 0 || m > kDrawnReds)
        return 0;
    return binomial(v, m) * binomial(kRedBalls - v, kDrawnReds - m);
}

quint64 redDrawsWithAtLeast(int v, int m)
{
    if (v < 0 || v > kRedBalls)
        return 0;
    quint64 draws = 0;
    for (int j = std::max(0, m); j <= std::min(kDrawnReds, v); ++j)
        draws += redDrawsWithExactly(v, j);
    return draws;
}

quint64 allRedDraws()
{
    return binomial(kRedBalls, kDrawnReds);
}

QString percentText(double probability)
{
    const double percent = probability * 100.0;
    if (percent <= 0.0)
        return QStringLiteral("0");
    if (percent >= 100.0)
        return QStringLiteral("100");
    if (percent >= 10.0)
        return QString::number(percent, 'f', 1);
    if (percent >= 1.0)
        return QString::number(percent, 'f', 2);
    const int decimals = int(std::ceil(-std::log10(percent))) + 1;
    return QString::number(percent, 'f', decimals);
}

PlayPromise playPromise(const GuaranteeReport &report, qsizetype rows, int blues)
{
    PlayPromise promise;
    promise.v = report.v;
    promise.rows = rows;
    promise.blues = std::clamp(blues, 0, kBlueBalls);
    promise.leastReturnBlueHit = promise.blues > 0 ? qint64(rows) * fixedPrize(kPrizeLevels) : 0;
    if (!report.isValid() || !report.badRows.isEmpty() || report.checkedRows == 0 || report.maxM < 1 || rows <= 0)
        return promise;
    promise.measured = true;
    int lastMissed = 0;
    int lastHit = 0;
    for (int m = 1; m <= report.maxM; ++m) {
        PremisePrize premise;
        premise.m = m;
        premise.t = report.bestT[m];
        premise.levelBlueMissed = allBlues(promise.blues) ? 0 : prizeLevel(premise.t, false);
        premise.levelBlueHit = promise.blues > 0 ? prizeLevel(premise.t, true) : 0;
        premise.draws = redDrawsWithAtLeast(report.v, m);
        const bool bringsSomething
            = premise.levelBlueMissed > 0 || (premise.levelBlueHit > 0 && premise.levelBlueHit < kPrizeLevels);
        if (!bringsSomething || (premise.levelBlueMissed == lastMissed && premise.levelBlueHit == lastHit))
            continue;
        lastMissed = premise.levelBlueMissed;
        lastHit = premise.levelBlueHit;
        promise.premises.append(premise);
    }
    return promise;
}

QStringList promiseLines(const PlayPromise &promise)
{
    QStringList lines;
    if (!promise.measured)
        return lines;
    const double all = double(allRedDraws());
    for (const PremisePrize &premise : promise.premises) {
        QString line = QStringLiteral("中%1（%2，%3 % 的开奖）：")
                           .arg(premise.m)
                           .arg(premiseText(promise.v, premise.m), percentText(double(premise.draws) / all));
        if (promise.blues == 0) {
            line += leastPrizeText(premise.levelBlueMissed);
        } else if (allBlues(promise.blues)) {
            line += leastPrizeText(premise.levelBlueHit);
        } else {
            line += premise.levelBlueMissed > 0 ? leastPrizeText(premise.levelBlueMissed)
                                                : QStringLiteral("蓝球不中时不保证中奖");
            line += QStringLiteral("；蓝球若中：") + leastPrizeText(premise.levelBlueHit);
        }
        lines.append(line);
    }
    if (promise.premises.isEmpty())
        lines.append(QStringLiteral("公式不保证红球中奖"));
    if (promise.blues == 0) {
        lines.append(QStringLiteral("注单没有蓝球：以上按蓝球不中计"));
    } else if (allBlues(promise.blues)) {
        lines.append(QStringLiteral("蓝球全选，必中一个：每行至少一注六等奖，合计至少 %1")
                         .arg(yuanText(promise.leastReturnBlueHit)));
    } else {
        lines.append(QStringLiteral("蓝球若中（%1/16 的开奖）：每行至少一注六等奖，合计至少 %2")
                         .arg(promise.blues)
                         .arg(yuanText(promise.leastReturnBlueHit)));
    }
    return lines;
}

QString promiseVerdict(const PlayPromise &promise, const QList<Ticket> &tickets, const QList<int> &favourites,
    const Draw &draw, const PrizeSummary &summary)
{
    if (!promise.measured)
        return {};
    int among = 0;
    for (const int red : draw.reds)
        among += favourites.contains(red) ? 1 : 0;
    const bool blueHit = std::any_of(
        tickets.cbegin(), tickets.cend(), [&](const Ticket &t) { return t.hasBlue() && t.blue == draw.blue; });
    int best = 0;
    for (int level = 1; level <= kPrizeLevels && best == 0; ++level) {
        if (summary.perLevel[level] > 0)
            best = level;
    }
    if (promise.premises.isEmpty())
        return QStringLiteral("公式不保证红球中奖");
    const PremisePrize *held = nullptr;
    for (const PremisePrize &premise : promise.premises) {
        if (premise.m <= among)
            held = &premise;
    }
    if (!held)
        return QStringLiteral("开奖红球只有 %1 个在您的 %2 个号码中，未满足中%3 的前提：公式不保证奖级")
            .arg(among)
            .arg(favourites.size())
            .arg(promise.premises.first().m);
    const int promised = blueHit ? held->levelBlueHit : held->levelBlueMissed;
    if (promised == 0)
        return QStringLiteral("满足中%1 的前提，但蓝球未中：公式在蓝球不中时不保证奖级").arg(held->m);
    if (best != 0 && best <= promised) {
        QString line = QStringLiteral("公式保证的") + prizeName(promised) + QStringLiteral("已兑现");
        if (best < promised)
            line += QStringLiteral("，实际最高") + prizeName(best);
        return line;
    }
    return QStringLiteral("公式保证的") + prizeName(promised) + QStringLiteral("没有兑现：实际")
        + (best == 0 ? QStringLiteral("未中奖") : QStringLiteral("最高") + prizeName(best));
}
