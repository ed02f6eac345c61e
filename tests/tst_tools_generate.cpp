// wheeltool generate, run as players run it: its rows go straight into
// "wheeltool check", which must confirm the guarantee.

#include "TestSupport.h"

#include "core/banker.h"
#include "core/formulatext.h"

#include <QTest>

namespace {

using Run = ToolRun;

// wheeltool, given two minutes: generate searches for up to 30 s.
Run wheeltool(const QStringList &args, const QByteArray &input = {})
{
    return runTool(QStringLiteral("wheeltool"), args, input, 120000);
}

} // namespace

class TestGenerateTool final : public QObject
{
    Q_OBJECT

private slots:
    void generatedRowsPassCheck_data();
    void generatedRowsPassCheck();
    void sameSeedSameRows();
    void bankerRowsHoldTheirPromise_data();
    void bankerRowsHoldTheirPromise();
    void usageErrors_data();
    void usageErrors();
};

void TestGenerateTool::generatedRowsPassCheck_data()
{
    QTest::addColumn<QString>("v");
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("t");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("10 中5保4") << QStringLiteral("10") << QStringLiteral("5") << QStringLiteral("4") << 7
                               << QStringList();
    QTest::newRow("9 中3保3") << QStringLiteral("9") << QStringLiteral("3") << QStringLiteral("3") << 7
                              << QStringList();
    // Two cycles of 10 hold the published size.
    QTest::newRow("20 中6保3, a group") << QStringLiteral("20") << QStringLiteral("6") << QStringLiteral("3") << 10
                                        << QStringList { QStringLiteral("--group"), QStringLiteral("cyclic:10") };
    // Rows of four: the Steiner system S(3,4,10), 30 rows, read back by check as rows of four.
    QTest::newRow("10 中3保3, rows of four") << QStringLiteral("10") << QStringLiteral("3") << QStringLiteral("3") << 30
                                             << QStringList { QStringLiteral("--row-size"), QStringLiteral("4") };
}

void TestGenerateTool::generatedRowsPassCheck()
{
    QFETCH(QString, v);
    QFETCH(QString, m);
    QFETCH(QString, t);
    QFETCH(int, rows);
    QFETCH(QStringList, extra);
    const Run gen = wheeltool(
        QStringList { QStringLiteral("generate"), v, m, t, QStringLiteral("--seconds"), QStringLiteral("30"),
            QStringLiteral("--steps"), QStringLiteral("300000"), QStringLiteral("--seed"), QStringLiteral("5") }
        + extra);
    QCOMPARE(gen.exitCode, 0);
    const QStringList lines = gen.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), rows);
    const qsizetype rowSize = extra.indexOf(QStringLiteral("--row-size"));
    const Run check = wheeltool(QStringList { QStringLiteral("check"), QStringLiteral("-"), QStringLiteral("--v"), v,
                                    QStringLiteral("--claim"), QStringLiteral("中%1保%2").arg(m, t) }
            + (rowSize >= 0 ? extra.mid(rowSize, 2) : QStringList()),
        gen.out.toUtf8());
    QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
}

void TestGenerateTool::sameSeedSameRows()
{
    const QStringList args { QStringLiteral("generate"), QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("4"),
        QStringLiteral("--steps"), QStringLiteral("100000"), QStringLiteral("--seconds"), QStringLiteral("60"),
        QStringLiteral("--seed"), QStringLiteral("9") };
    const Run a = wheeltool(args);
    const Run b = wheeltool(args);
    QCOMPARE(a.exitCode, 0);
    QVERIFY(!a.out.isEmpty());
    QCOMPARE(a.out, b.out);
}

void TestGenerateTool::bankerRowsHoldTheirPromise_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("d");
    QTest::newRow("10 中6保5, 1 胆") << 10 << 6 << 5 << 1;
    QTest::newRow("12 中6保4, 2 胆") << 12 << 6 << 4 << 2;
    QTest::newRow("14 中5保4, 2 胆") << 14 << 5 << 4 << 2;
    QTest::newRow("9 中4保4, 3 胆") << 9 << 4 << 4 << 3;
}

void TestGenerateTool::bankerRowsHoldTheirPromise()
{
    QFETCH(int, v);
    QFETCH(int, m);
    QFETCH(int, t);
    QFETCH(int, d);
    const Run gen = wheeltool({ QStringLiteral("generate"), QString::number(v), QString::number(m), QString::number(t),
        QStringLiteral("--bankers"), QString::number(d), QStringLiteral("--steps"), QStringLiteral("100000"),
        QStringLiteral("--seconds"), QStringLiteral("60"), QStringLiteral("--seed"), QStringLiteral("3") });
    QVERIFY2(gen.exitCode == 0, qPrintable(gen.err));
    const FormulaParse printed = parseFormulaText(gen.out, v);
    QVERIFY(printed.isClean());
    QVERIFY(!printed.rows.isEmpty());
    // Rows of six with positions 1..d in every one, the rest among d + 1 .. v.
    QList<WheelRow> legs;
    for (const WheelRow &row : printed.rows) {
        QCOMPARE(row.size(), 6);
        QVERIFY(std::is_sorted(row.begin(), row.end()));
        WheelRow leg = WheelRow::ofSize(6 - d);
        for (int i = 0; i < 6; ++i) {
            if (i < d)
                QCOMPARE(row[i], i + 1);
            else
                leg[i - d] = row[i] - d;
        }
        legs.append(leg);
    }
    // Every draw of m that holds all d meets some row in t: the conditional promise, which is
    // exactly that of the 拖 part as rows of 6 - d over v - d.
    const BankerGuarantee held = checkBankerGuarantee(d, v - d, printed.rows);
    QVERIFY(held.isValid());
    QVERIFY(held.bestT[m] >= t);
    const GuaranteeReport legReport = checkGuarantee(v - d, legs);
    for (int j = d + 1; j <= std::min(6, v); ++j)
        QCOMPARE(held.bestT[j], d + legReport.bestT[j - d]);
    QCOMPARE(bankerRows(d, v - d, legs), printed.rows);
}

void TestGenerateTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says"); // besides the usage line
    const QString generate = QStringLiteral("generate");
    QTest::newRow("missing t") << QStringList { generate, QStringLiteral("10"), QStringLiteral("5") } << QString();
    QTest::newRow("v too large") << QStringList { generate, QStringLiteral("34"), QStringLiteral("5"),
        QStringLiteral("4") } << QString();
    QTest::newRow("t above m") << QStringList { generate, QStringLiteral("10"), QStringLiteral("3"),
        QStringLiteral("4") } << QString();
    QTest::newRow("seconds not a number") << QStringList { generate, QStringLiteral("10"), QStringLiteral("5"),
        QStringLiteral("4"), QStringLiteral("--seconds"), QStringLiteral("x") }
                                          << QString();
    QTest::newRow("unknown option") << QStringList { generate, QStringLiteral("10"), QStringLiteral("5"),
        QStringLiteral("4"), QStringLiteral("--fast") }
                                    << QString();
    QTest::newRow("no such group") << QStringList { generate, QStringLiteral("20"), QStringLiteral("5"),
        QStringLiteral("5"), QStringLiteral("--group"), QStringLiteral("affine:20:3") }
                                   << QString();
    QTest::newRow("empty group") << QStringList { generate, QStringLiteral("20"), QStringLiteral("5"),
        QStringLiteral("5"), QStringLiteral("--group"), QString() }
                                 << QStringLiteral("--group 后面没有群");
    QTest::newRow("position past an int") << QStringList { generate, QStringLiteral("20"), QStringLiteral("5"),
        QStringLiteral("5"), QStringLiteral("--group"), QStringLiteral("(1 99999999999)") }
                                          << QStringLiteral("position 99999999999 is outside 1 to 20");
    QTest::newRow("six bankers") << QStringList { generate, QStringLiteral("12"), QStringLiteral("6"),
        QStringLiteral("6"), QStringLiteral("--bankers"), QStringLiteral("6") }
                                 << QString();
    QTest::newRow("保 not above the bankers") << QStringList { generate, QStringLiteral("12"), QStringLiteral("6"),
        QStringLiteral("2"), QStringLiteral("--bankers"), QStringLiteral("2") }
                                              << QString();
    QTest::newRow("bankers and row size") << QStringList { generate, QStringLiteral("12"), QStringLiteral("6"),
        QStringLiteral("5"), QStringLiteral("--bankers"), QStringLiteral("1"), QStringLiteral("--row-size"),
        QStringLiteral("4") } << QString();
}

void TestGenerateTool::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    const Run run = wheeltool(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(QStringLiteral("usage: wheeltool generate")));
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestGenerateTool)
#include "tst_tools_generate.moc"
