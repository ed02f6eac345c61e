// wheeltool generate, run as players run it: its rows go straight into
// "wheeltool check", which must confirm the guarantee.

#include "TestSupport.h"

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
    const Run check = wheeltool({ QStringLiteral("check"), QStringLiteral("-"), QStringLiteral("--v"), v,
                                    QStringLiteral("--claim"), QStringLiteral("中%1保%2").arg(m, t) },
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

void TestGenerateTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("missing t") << QStringList { QStringLiteral("generate"), QStringLiteral("10"), QStringLiteral("5") };
    QTest::newRow("v too large") << QStringList { QStringLiteral("generate"), QStringLiteral("34"), QStringLiteral("5"),
        QStringLiteral("4") };
    QTest::newRow("t above m") << QStringList { QStringLiteral("generate"), QStringLiteral("10"), QStringLiteral("3"),
        QStringLiteral("4") };
    QTest::newRow("seconds not a number") << QStringList { QStringLiteral("generate"), QStringLiteral("10"),
        QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("--seconds"), QStringLiteral("x") };
    QTest::newRow("unknown option") << QStringList { QStringLiteral("generate"), QStringLiteral("10"),
        QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("--fast") };
    QTest::newRow("no such group") << QStringList { QStringLiteral("generate"), QStringLiteral("20"),
        QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("--group"), QStringLiteral("affine:20:3") };
}

void TestGenerateTool::usageErrors()
{
    QFETCH(QStringList, args);
    const Run run = wheeltool(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(QStringLiteral("usage: wheeltool generate")));
}

QTEST_GUILESS_MAIN(TestGenerateTool)
#include "tst_tools_generate.moc"
