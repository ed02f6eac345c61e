#include "GuaranteeText.h"

#include "core/banker.h"
#include "core/numbertext.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString positionsText(const QList<int> &positions)
{
    QStringList parts;
    for (const int p : positions)
        parts.append(QString::number(p));
    return parts.join(u' ');
}

// 中m保t with the values as numbers.
QString levelText(int m, int t)
{
    return QStringLiteral("中%1保%2").arg(m).arg(t);
}

bool checkable(const GuaranteeReport &report, int m, int t)
{
    return m >= 1 && m <= report.maxM && t >= 1 && t <= m;
}

// "中6 的前提（开奖的 6 个红球全在 12 个心水号码中）的概率约 0.083 %，约 1,199 期一次"
QString premiseText(int v, int m)
{
    const double p = premiseProbability(v, m);
    const QString which = m >= kDrawnReds
        ? QStringLiteral("开奖的 6 个红球全在 %1 个心水号码中").arg(v)
        : QStringLiteral("开奖的 6 个红球至少有 %1 个在 %2 个心水号码中").arg(m).arg(v);
    QString text = QStringLiteral("中%1 的前提（%2）的概率约 %3 %").arg(m).arg(which, percentText(p));
    if (p > 0.0 && p < 0.5)
        text += QStringLiteral("，约 %1 期一次").arg(groupedNumber(std::llround(1.0 / p)));
    return text;
}

} // namespace

QString badRowsText(const GuaranteeReport &report, const QList<int> &rowNumbers)
{
    if (report.badRows.isEmpty())
        return {};
    const BadRow &first = report.badRows.first();
    const int row = first.index < rowNumbers.size() ? rowNumbers.at(first.index) : first.index + 1;
    QString text = QStringLiteral("第 %1 行：%2").arg(row).arg(first.reason);
    if (report.badRows.size() > 1)
        text += QStringLiteral("（共 %1 行有误）").arg(report.badRows.size());
    return text;
}

QString formulaGuaranteeText(const GuaranteeReport &report, int zhong, int bao)
{
    if (!report.isValid())
        return QStringLiteral("实测: ") + report.error;
    if (!report.badRows.isEmpty())
        return QStringLiteral("实测: 公式") + badRowsText(report) + QStringLiteral("，无法检查");
    if (report.checkedRows == 0)
        return QStringLiteral("实测: 公式没有行，无法检查");

    QStringList lines;
    const bool storedCheckable = checkable(report, zhong, bao);
    if (storedCheckable) {
        const quint64 holes = report.holes(zhong, bao);
        if (holes > 0) {
            const int worst = report.bestT[zhong];
            QString line = QStringLiteral("公式标注 %1，实测有 %2/%3 种开奖")
                               .arg(levelText(zhong, bao))
                               .arg(holes)
                               .arg(report.total[zhong]);
            line += worst == bao - 1 ? QStringLiteral("只保%1").arg(worst)
                                     : QStringLiteral("未保%1（最少只保%2）").arg(bao).arg(worst);
            const QList<QList<int>> examples = report.holeExamples(zhong, bao);
            if (!examples.isEmpty())
                line += QStringLiteral("，例如序数 ") + positionsText(examples.first());
            lines.append(line);
        }
    } else if (zhong != 0 || bao != 0) {
        lines.append(QStringLiteral("公式标注 %1 无法核对：中应在 1 到 %2，保在 1 到中之间")
                         .arg(levelText(zhong, bao))
                         .arg(report.maxM));
    }

    // From the largest 中 down to 中3, or to the stored 中 when it is smaller.
    const int lowest = std::max(1, std::min(3, storedCheckable ? zhong : 3));
    QStringList levels;
    for (int m = report.maxM; m >= lowest; --m) {
        const int t = report.bestT[m];
        levels.append(t > 0 ? levelText(m, t) + QStringLiteral(" ✔") : QStringLiteral("中%1无保证").arg(m));
    }
    lines.append(QStringLiteral("实测: ") + levels.join(QStringLiteral("  ")));

    lines.append(premiseText(report.v, storedCheckable ? zhong : report.maxM));
    lines.append(QStringLiteral("旋转矩阵只改变中奖的分布，不改变每注的平均价值。"));
    return lines.join(u'\n');
}

namespace {

// The editor's line when no level can be measured yet: a failed check, rows
// that are no formula's, or no complete row. Nothing when there are rows to measure.
std::optional<QString> editorEarlyText(const GuaranteeReport &report, int incompleteRows, const QList<int> &rowNumbers)
{
    if (!report.isValid())
        return QStringLiteral("实测: ") + report.error;
    if (!report.badRows.isEmpty())
        return QStringLiteral("实测: ") + badRowsText(report, rowNumbers);
    if (report.checkedRows == 0)
        return incompleteRows > 0 ? QStringLiteral("实测: 尚无填完的行") : QString();
    return std::nullopt;
}

QString incompleteNote(int incompleteRows)
{
    return incompleteRows > 0 ? QStringLiteral("（%1 行未填完，未计入）").arg(incompleteRows) : QString();
}

} // namespace

QString editorGuaranteeText(
    const GuaranteeReport &report, int zhong, int bao, int incompleteRows, const QList<int> &rowNumbers)
{
    if (const std::optional<QString> early = editorEarlyText(report, incompleteRows, rowNumbers))
        return *early;
    const QString left = incompleteNote(incompleteRows);
    if (!checkable(report, zhong, bao))
        return QStringLiteral("实测: %1 无法检查：中应在 1 到 %2，保在 1 到中之间")
            .arg(levelText(zhong, bao))
            .arg(report.maxM);
    const quint64 holes = report.holes(zhong, bao);
    if (holes == 0)
        return QStringLiteral("实测: ") + levelText(zhong, bao) + QStringLiteral(" ✔") + left;
    return QStringLiteral("实测: %1：%2/%3 种开奖未达到（实保%4）")
               .arg(levelText(zhong, bao))
               .arg(holes)
               .arg(report.total[zhong])
               .arg(report.bestT[zhong])
        + left;
}

QString editorBankerGuaranteeText(
    const GuaranteeReport &report, int d, int zhong, int bao, int incompleteRows, const QList<int> &rowNumbers)
{
    if (const std::optional<QString> early = editorEarlyText(report, incompleteRows, rowNumbers))
        return *early;
    const QString left = incompleteNote(incompleteRows);
    // What the 拖 rows are to hold of the drawn 拖.
    const int legsDrawn = zhong - d;
    const int legsHeld = bao - d;
    if (zhong > kDrawnReds || !checkable(report, legsDrawn, legsHeld))
        return QStringLiteral("实测: %1 无法检查：%2 个胆码时中应在 %3 到 %4，保在 %3 到中之间")
            .arg(levelText(zhong, bao))
            .arg(d)
            .arg(d + 1)
            .arg(std::min(kDrawnReds, d + report.maxM));
    const QString promise = bankerPromiseLine(d, zhong, bao);
    const quint64 holes = report.holes(legsDrawn, legsHeld);
    if (holes == 0)
        return QStringLiteral("实测: ") + promise + QStringLiteral(" ✔") + left;
    return QStringLiteral("实测: %1：%2/%3 种拖码开奖未达到（实保%4）")
               .arg(promise)
               .arg(holes)
               .arg(report.total[legsDrawn])
               .arg(d + report.bestT[legsDrawn])
        + left;
}
