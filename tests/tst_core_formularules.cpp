// What makes a formula valid, and how a typed or stored number is read: the
// editor's rules, one table of cases each.

#include "core/formularules.h"
#include "core/numbertext.h"
#include "core/wheelseed.h"

#include <QTest>

#include <algorithm>
#include <climits>

namespace {

// A formula of v positions whose rows are given as text: "1 2 3 4 5 6;2 3 4 5 6 7",
// each cell read as the editor reads its grid (an empty cell is "_").
Formula formulaOf(
    int v, int m, int t, const QString &rows, const QString &title = QStringLiteral("公式"), int bankers = 0)
{
    QList<QStringList> texts;
    const QStringList lines = rows.split(u';', Qt::SkipEmptyParts);
    for (qsizetype r = 0; r < lines.size(); ++r) {
        QStringList cells { QString::number(r + 1) };
        for (const QString &cell : lines.at(r).split(u' '))
            cells.append(cell == QStringLiteral("_") ? QString() : cell);
        texts.append(cells);
    }
    return formulaFromTexts(title, v, QString::number(m), QString::number(t), texts, bankers);
}

} // namespace

Q_DECLARE_METATYPE(Formula)

class TestFormulaRules final : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<Formula>("formula");
        QTest::addColumn<qint64>("declaredRows"); // -1: none given
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");

        const QString two = QStringLiteral("1 2 3 4 5 6;2 3 4 5 6 7");
        QTest::newRow("valid") << formulaOf(7, 6, 5, two) << qint64(2) << QString() << 0 << 0;
        QTest::newRow("valid, no 注数 given") << formulaOf(7, 6, 5, two) << qint64(-1) << QString() << 0 << 0;
        QTest::newRow("valid at the bounds")
            << formulaOf(33, 1, 1, QStringLiteral("28 29 30 31 32 33")) << qint64(1) << QString() << 0 << 0;
        QTest::newRow("empty cell before anything")
            << formulaOf(0, 9, 9, QStringLiteral("1 2 3 4 5 6;1 2 _ 4 5 6")) << qint64(2)
            << QStringLiteral("第 2 行， 第 3 列的序数没有填写！") << 2 << 3;
        QTest::newRow("NUL in the title") << formulaOf(7, 6, 5, two, QStringLiteral("a") + QChar(u'\0')) << qint64(2)
                                          << QStringLiteral("【公式名称】含有空字符（NUL），请删去后再保存") << 0 << 0;
        QTest::newRow("选 0") << formulaOf(0, 6, 5, two) << qint64(2)
                              << QStringLiteral("【选】的心水红球号码数量不能为 0") << 0 << 0;
        QTest::newRow("选 below 6") << formulaOf(5, 5, 5, two) << qint64(2)
                                    << QStringLiteral("【选】只能是 6 到 33（双色球有 33 个红球，一注要 6 个）") << 0
                                    << 0;
        QTest::newRow("选 above 33") << formulaOf(34, 6, 5, two) << qint64(2)
                                     << QStringLiteral("【选】只能是 6 到 33（双色球有 33 个红球，一注要 6 个）") << 0
                                     << 0;
        QTest::newRow("no rows") << formulaOf(7, 6, 5, QString()) << qint64(-1) << QStringLiteral("【注数】不能为 0")
                                 << 0 << 0;
        QTest::newRow("注数 0") << formulaOf(7, 6, 5, QString()) << qint64(0) << QStringLiteral("【注数】不能为 0") << 0
                                << 0;
        QTest::newRow("中 above 选") << formulaOf(7, 8, 5, two) << qint64(2) << QStringLiteral("【中】不能大于【选】")
                                     << 0 << 0;
        QTest::newRow("中 0") << formulaOf(7, 0, 0, two) << qint64(2)
                              << QStringLiteral("【中】只能是 1 到 6（每期开出 6 个红球）") << 0 << 0;
        QTest::newRow("中 7") << formulaOf(9, 7, 5, two) << qint64(2)
                              << QStringLiteral("【中】只能是 1 到 6（每期开出 6 个红球）") << 0 << 0;
        QTest::newRow("保 above 中") << formulaOf(7, 4, 5, two) << qint64(2) << QStringLiteral("【保】不能大于【中】")
                                     << 0 << 0;
        QTest::newRow("保 0") << formulaOf(7, 4, 0, two) << qint64(2) << QStringLiteral("【保】不能为 0") << 0 << 0;
        QTest::newRow("注数 against rows")
            << formulaOf(7, 6, 5, two) << qint64(3) << QStringLiteral("【注数】是 3，公式却有 2 行") << 0 << 0;
        QTest::newRow("ordinal 0") << formulaOf(7, 6, 5, QStringLiteral("1 2 3 4 5 6;2 3 0 5 6 7")) << qint64(2)
                                   << QStringLiteral("第 2 行， 第 3 列的序数只能是 1 到 7（【选】）") << 2 << 3;
        QTest::newRow("ordinal above 选") << formulaOf(7, 6, 5, QStringLiteral("1 2 3 4 5 8")) << qint64(1)
                                          << QStringLiteral("第 1 行， 第 6 列的序数只能是 1 到 7（【选】）") << 1 << 6;
        QTest::newRow("stored ordinal no number")
            << formulaOf(7, 6, 5, QStringLiteral("1 2 3 4 5 6;1 x 3 4 5 6")) << qint64(2)
            << QStringLiteral("第 2 行， 第 2 列的序数只能是 1 到 7（【选】）") << 2 << 2;
        QTest::newRow("ordinal twice") << formulaOf(7, 6, 5, QStringLiteral("1 2 3 4 5 6;2 3 4 5 3 7")) << qint64(2)
                                       << QStringLiteral("第 2 行的序数 3 出现了两次：一注里同一个红球不能有两个") << 2
                                       << 5;
        QTest::newRow("first problem in row order")
            << formulaOf(7, 6, 5, QStringLiteral("1 1 3 4 5 6;9 3 4 5 6 7")) << qint64(2)
            << QStringLiteral("第 1 行的序数 1 出现了两次：一注里同一个红球不能有两个") << 1 << 2;
        // 胆 formulas: v counts the 拖, rows hold 6 - d of them, 中 and 保 are as played.
        const QString legs = QStringLiteral("1 2 3 4;5 6 7 8;1 2 9 10");
        const QString t = QStringLiteral("胆");
        QTest::newRow("胆 valid") << formulaOf(10, 6, 4, legs, t, 2) << qint64(3) << QString() << 0 << 0;
        QTest::newRow("胆 rows of one") << formulaOf(3, 6, 6, QStringLiteral("1;2;3"), t, 5) << qint64(3) << QString()
                                        << 0 << 0;
        QTest::newRow("胆 six") << formulaOf(10, 6, 4, legs, t, 6) << qint64(3)
                                << QStringLiteral("【胆码】只能是 0 到 5 个") << 0 << 0;
        QTest::newRow("胆 拖 too few") << formulaOf(3, 6, 4, QStringLiteral("1 2 3 4"), t, 2) << qint64(1)
                                       << QStringLiteral("【拖码】只能是 4 到 31（2 个胆码，一注要 4 个拖码）") << 0
                                       << 0;
        QTest::newRow("胆 中 not above 胆")
            << formulaOf(10, 2, 2, legs, t, 2) << qint64(3)
            << QStringLiteral("【中】只能是 3 到 6（胆码全中，拖码至少中 1 个）") << 0 << 0;
        QTest::newRow("胆 保 not above 胆")
            << formulaOf(10, 6, 2, legs, t, 2) << qint64(3) << QStringLiteral("【保】应大于胆码个数 2") << 0 << 0;
        QTest::newRow("胆 ordinal above 拖")
            << formulaOf(10, 6, 4, QStringLiteral("1 2 3 11"), t, 2) << qint64(1)
            << QStringLiteral("第 1 行， 第 4 列的序数只能是 1 到 10（【拖码】）") << 1 << 4;
        QTest::newRow("胆 row too short") << formulaOf(10, 6, 4, QStringLiteral("1 2 3"), t, 2) << qint64(1)
                                          << QStringLiteral("第 1 行， 第 4 列的序数没有填写！") << 1 << 4;
    }

    void rules()
    {
        QFETCH(Formula, formula);
        QFETCH(qint64, declaredRows);
        QFETCH(QString, message);
        QFETCH(int, row);
        QFETCH(int, column);
        const FormulaProblem found
            = validateFormula(formula, declaredRows < 0 ? std::nullopt : std::optional<qint64>(declaredRows));
        QCOMPARE(found.message, message);
        QCOMPARE(found.ok(), message.isEmpty());
        QCOMPARE(found.row, row);
        QCOMPARE(found.column, column);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << QStringLiteral("12") << true << qint64(12);
        QTest::newRow("blanks around") << QStringLiteral(" 7\t") << true << qint64(7);
        QTest::newRow("leading zeros") << QStringLiteral("007") << true << qint64(7);
        QTest::newRow("negative") << QStringLiteral("-3") << true << qint64(-3);
        QTest::newRow("full-width") << QStringLiteral("１２") << true << qint64(12);
        QTest::newRow("too long") << QStringLiteral("99999999999999999999999") << true << kHugeNumber;
        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("blank") << QStringLiteral("  ") << false << qint64(0);
        QTest::newRow("sign only") << QStringLiteral("-") << false << qint64(0);
        QTest::newRow("plus") << QStringLiteral("+5") << false << qint64(0);
        QTest::newRow("decimal") << QStringLiteral("6.0") << false << qint64(0);
        QTest::newRow("inner blank") << QStringLiteral("1 2") << false << qint64(0);
        QTest::newRow("word") << QStringLiteral("五") << false << qint64(0);
        QTest::newRow("hex") << QStringLiteral("0x10") << false << qint64(0);
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(qint64, value);
        const std::optional<qint64> read = readNumberText(text);
        QCOMPARE(read.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*read, value);
        const std::optional<int> small = readIntText(text);
        QCOMPARE(small.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(qint64(*small), std::clamp<qint64>(value, INT_MIN, INT_MAX));
    }

    void programTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("made");
        QTest::newRow("shipped") << seedTitle(10, 6, 5, 14) << true;
        QTest::newRow("generated") << QStringLiteral("选22 中5保4 (277注)") << true;
        QTest::newRow("player's own") << QStringLiteral("我的十码") << false;
        QTest::newRow("player's own, about a cell") << QStringLiteral("选10 中6保5 好用") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void programTitles()
    {
        QFETCH(QString, title);
        QFETCH(bool, made);
        QCOMPARE(isProgramTitle(title), made);
    }
};

QTEST_GUILESS_MAIN(TestFormulaRules)
#include "tst_core_formularules.moc"
