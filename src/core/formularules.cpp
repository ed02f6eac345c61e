#include "formularules.h"

namespace {

FormulaProblem problem(const QString &message, int row = 0, int column = 0)
{
    return FormulaProblem { message, row, column };
}

// The first ordinal of a row that is not a number within 1..v, or repeats one before it.
FormulaProblem rowProblem(const FormulaRow &row, int r, int v)
{
    for (int c = 1; c <= kDrawnReds; ++c) {
        const int value = row.positions[std::size_t(c - 1)];
        if (value < 1 || value > v)
            return problem(
                QStringLiteral("第 %1 行， 第 %2 列的序数只能是 1 到 %3（【选】）").arg(r).arg(c).arg(v), r, c);
        for (int before = 1; before < c; ++before) {
            if (row.positions[std::size_t(before - 1)] == value)
                return problem(
                    QStringLiteral("第 %1 行的序数 %2 出现了两次：一注里同一个红球不能有两个").arg(r).arg(value), r, c);
        }
    }
    return {};
}

} // namespace

FormulaProblem validateFormula(const Formula &formula, std::optional<qint64> declaredRows)
{
    const UnreadableValue &unreadable = formula.unreadable;
    // An ordinal not filled in is named first, wherever it is.
    if (!unreadable.isNone() && unreadable.column >= 1 && unreadable.text.trimmed().isEmpty())
        return problem(QStringLiteral("第 %1 行， 第 %2 列的序数没有填写！").arg(unreadable.row).arg(unreadable.column),
            unreadable.row, unreadable.column);
    // A NUL ends the text for the database, which then refuses the statement.
    if (formula.title.contains(QChar(u'\0')))
        return problem(QStringLiteral("【公式名称】含有空字符（NUL），请删去后再保存"));
    if (formula.v <= 0)
        return problem(QStringLiteral("【选】的心水红球号码数量不能为 0"));
    if (formula.v < kDrawnReds || formula.v > kMaxWheelPositions)
        return problem(QStringLiteral("【选】只能是 %1 到 %2（双色球有 %2 个红球，一注要 %1 个）")
                           .arg(kDrawnReds)
                           .arg(kMaxWheelPositions));
    if (formula.rows.isEmpty() || (declaredRows && *declaredRows <= 0))
        return problem(QStringLiteral("【注数】不能为 0"));
    if (formula.m > formula.v)
        return problem(QStringLiteral("【中】不能大于【选】"));
    if (formula.m < 1 || formula.m > kDrawnReds)
        return problem(QStringLiteral("【中】只能是 1 到 %1（每期开出 %1 个红球）").arg(kDrawnReds));
    if (formula.t > formula.m)
        return problem(QStringLiteral("【保】不能大于【中】"));
    if (formula.t < 1)
        return problem(QStringLiteral("【保】不能为 0"));
    // Every row is stored under the header's 注数: they must agree.
    if (declaredRows && *declaredRows != formula.rows.size())
        return problem(QStringLiteral("【注数】是 %1，公式却有 %2 行").arg(*declaredRows).arg(formula.rows.size()));
    for (qsizetype r = 0; r < formula.rows.size(); ++r) {
        if (!unreadable.isNone() && unreadable.row == r + 1 && unreadable.column >= 1)
            return problem(QStringLiteral("第 %1 行， 第 %2 列的序数只能是 1 到 %3（【选】）")
                               .arg(unreadable.row)
                               .arg(unreadable.column)
                               .arg(formula.v),
                unreadable.row, unreadable.column);
        const FormulaProblem found = rowProblem(formula.rows.at(r), int(r + 1), formula.v);
        if (!found.ok())
            return found;
    }
    return {};
}
