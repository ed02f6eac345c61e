// The label that wraps only between whole phrases: where a line may break.

#include "widgets/WordWrapLabel.h"

#include <QApplication>
#include <QTest>

class TestWordWrapLabel final : public QObject
{
    Q_OBJECT

private slots:
    void units_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("units");
        // words splits the text into units a line may break between. A number stays joined to its
        // neighbours, a unit ends after "，" or "|", and "09:05:03" stays one unit.
        QTest::newRow("a count stays with its unit")
            << QStringLiteral("共计 20 注 × 蓝球 2 个 = 40 注|金额 80 元")
            << QStringList { QStringLiteral("共计 20 注"), QStringLiteral("× 蓝球 2 个"), QStringLiteral("= 40 注|"),
                   QStringLiteral("金额 80 元") };
        QTest::newRow("after punctuation") << QStringLiteral(
            "号码已改动，请重新计算") << QStringList { QStringLiteral("号码已改动，"), QStringLiteral("请重新计算") };
        QTest::newRow("a time stays whole")
            << QStringLiteral("计算成功 09:05:03") << QStringList { QStringLiteral("计算成功 09:05:03") };
        QTest::newRow("words between spaces")
            << QStringLiteral("红球 蓝球") << QStringList { QStringLiteral("红球"), QStringLiteral("蓝球") };
    }

    void units()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, units);
        QCOMPARE(WordWrapLabel::words(text), units);
    }

    // However narrow, "40 注" and "蓝球 2 个" never come apart.
    void narrowLinesKeepUnitsWhole()
    {
        WordWrapLabel label;
        label.setText(QStringLiteral("共计 20 注 × 蓝球 2 个 = 40 注|金额 80 元"));
        const QFontMetrics fm(label.font());
        // Widths start at the width of the unit "× 蓝球 2 个" and grow by 7 px while below 800.
        for (int width = fm.horizontalAdvance(QStringLiteral("× 蓝球 2 个")); width < 800; width += 7) {
            const QStringList lines = label.linesForWidth(width);
            // Joining the lines with newlines and splitting again must give the text's own units.
            // A break inside a unit would split it and change the list.
            QCOMPARE(WordWrapLabel::words(lines.join(u'\n')), WordWrapLabel::words(label.text()));
        }
    }
};

QTEST_MAIN(TestWordWrapLabel)
#include "tst_widgets_wordwraplabel.moc"
