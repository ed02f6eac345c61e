// The draw history: the five shapes of line players keep, per-line errors,
// duplicates, and what an import would change in the library.

#include "core/drawhistory.h"
#include "support/HistoryDrawFixture.h"

#include <QStringEncoder>
#include <QTest>

namespace {

// Issue and numbers of every draw, one text each, for comparing.
QStringList numbersOf(const QList<HistoryDraw> &draws)
{
    QStringList texts;
    for (const HistoryDraw &draw : draws)
        texts.append(issueText(draw.issue) + u' ' + drawText(draw.draw));
    return texts;
}

const QStringList kExpected {
    QStringLiteral("2024035 03 08 14 22 27 31 + 12"),
    QStringLiteral("2024036 01 05 12 19 25 33 + 07"),
};

} // namespace

class TestDrawHistory final : public QObject
{
    Q_OBJECT

private slots:
    void fiveShapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dated");

        QTest::newRow("blanks with date") << QStringLiteral("2024035 2024-03-26 03 08 14 22 27 31 12\n"
                                                            "2024036 2024-03-28 01 05 12 19 25 33 07\n")
                                          << true;
        QTest::newRow("tabs without date, reds unsorted")
            << QStringLiteral("2024036\t33\t05\t12\t19\t25\t01\t07\n2024035\t03\t08\t14\t22\t27\t31\t12\n") << false;
        QTest::newRow("csv with header and CRLF")
            << QStringLiteral("期号,开奖日期,红球1,红球2,红球3,红球4,红球5,红球6,蓝球\r\n"
                              "2024035,2024-03-26,03,08,14,22,27,31,12\r\n"
                              "2024036,2024-03-28,01,05,12,19,25,33,07\r\n")
            << true;
        QTest::newRow("csv without header") << QStringLiteral("2024035,2024-03-26,03,08,14,22,27,31,12\n"
                                                              "2024036,2024-03-28,01,05,12,19,25,33,07")
                                            << true;
        QTest::newRow("reds with plus") << QStringLiteral(
            "2024035 03,08,14,22,27,31+12\n2024036 01,05,12,19,25,33+07\n")
                                        << false;
        QTest::newRow("第…期") << QStringLiteral(
            "第2024035期：03 08 14 22 27 31 | 12\n第2024036期：01 05 12 19 25 33 | 07\n")
                               << false;
        QTest::newRow("json result list") << QStringLiteral(
            "{\"state\":0,\"result\":[\n"
            " {\"code\":\"2024036\",\"date\":\"2024-03-28(四)\",\"red\":\"01,05,12,19,25,33\",\"blue\":\"07\"},\n"
            " {\"code\":\"2024035\",\"date\":\"2024-03-26(二)\",\"red\":\"03,08,14,22,27,31\",\"blue\":\"12\"}\n"
            "]}\n") << true;
        QTest::newRow("json objects one a line") << QStringLiteral(
            "{\"code\":\"2024036\",\"date\":\"2024-03-28(四)\",\"red\":\"01,05,12,19,25,33\",\"blue\":\"07\"}\n"
            "{\"code\":\"2024035\",\"date\":\"2024-03-26(二)\",\"red\":\"03,08,14,22,27,31\",\"blue\":\"12\"}\n")
                                                 << true;
        QTest::newRow("mixed shapes, byte-order mark")
            << QStringLiteral("\uFEFF# my draws\n第2024035期：03 08 14 22 27 31 | 12\n\n"
                              "2024036,2024-03-28,01,05,12,19,25,33,07\n")
            << false;
    }

    // Every shape gives the same draws, sorted by issue, with no error.
    void fiveShapes()
    {
        QFETCH(QString, text);
        QFETCH(bool, dated);
        const DrawFileParse parse = parseDrawHistory(text);
        QVERIFY2(parse.ok(), qPrintable(parse.fileError));
        QVERIFY2(parse.errors.isEmpty(), qPrintable(parse.errors.value(0).text()));
        QCOMPARE(numbersOf(parse.draws), kExpected);
        if (dated)
            QCOMPARE(parse.draws.at(1).date, QDate(2024, 3, 28));
    }

    void badLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");

        QTest::newRow("red out of range")
            << QStringLiteral("2024037 01 05 12 19 25 34 07") << QStringLiteral("第 2 行：红球 34 超出 1 到 33");
        QTest::newRow("red twice") << QStringLiteral("2024037 01 05 05 19 25 33 07")
                                   << QStringLiteral("第 2 行：红球 5 重复");
        QTest::newRow("blue out of range")
            << QStringLiteral("2024037 01 05 12 19 25 33 17") << QStringLiteral("第 2 行：蓝球 17 超出 1 到 16");
        QTest::newRow("too few") << QStringLiteral("2024037 01 05 12 19 25 33")
                                 << QStringLiteral("第 2 行：缺少蓝球：请在 6 个红球后写上“+”和蓝球");
        QTest::newRow("no issue") << QStringLiteral("01 05 12 19 25 33 07")
                                  << QStringLiteral("第 2 行：期号“01”应为 7 位数字，如 2024036");
        QTest::newRow("bad date") << QStringLiteral("2024037 2024-02-30 01 05 12 19 25 33 07")
                                  << QStringLiteral("第 2 行：日期“2024-02-30”不存在");
        QTest::newRow("word") << QStringLiteral("2024037 01 05 x 19 25 33 07")
                              << QStringLiteral("第 2 行：“x” 不是数字");
        QTest::newRow("same issue, other numbers") << QStringLiteral("2024036 01 05 12 19 25 32 07")
                                                   << QStringLiteral("第 2 行：第 2024036 期已在第 1 行读到，号码不同");
        QTest::newRow("json without blue") << QStringLiteral("{\"code\":\"2024037\",\"red\":\"01,05,12,19,25,33\"}")
                                           << QStringLiteral("第 2 行：缺少“blue”");
    }

    // A bad line is named with its number and reason; the lines around it are read.
    void badLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        const DrawFileParse parse = parseDrawHistory(QStringLiteral("2024036 01 05 12 19 25 33 07\n") + line
            + QStringLiteral("\n2024038 02 04 06 08 10 12 14\n"));
        QVERIFY(parse.ok());
        QCOMPARE(parse.errors.size(), 1);
        QCOMPARE(parse.errors.first().text(), reason);
        QCOMPARE(parse.draws.size(), 2);
        QCOMPARE(parse.draws.last().issue, 2024038);
    }

    void duplicatesMerge()
    {
        const DrawFileParse parse = parseDrawHistory(QStringLiteral("2024036 01 05 12 19 25 33 07\n"
                                                                    "2024036,2024-03-28,33,25,19,12,05,01,07\n"));
        QVERIFY(parse.errors.isEmpty());
        QCOMPARE(parse.merged, 1);
        QCOMPARE(parse.draws.size(), 1);
        QCOMPARE(parse.draws.first().date, QDate(2024, 3, 28)); // the later line filled in the date
    }

    void wholeFileRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        QTest::newRow("empty") << QByteArray("\n\n") << QStringLiteral("文件中没有开奖号码");
        QTest::newRow("nothing readable")
            << QByteArray("hello\nworld\n") << QStringLiteral("文件中没有一行能读出开奖号码");
        QTest::newRow("json cut short") << QByteArray(
            "{\"result\":[\n{\"code\":\"2024036\",\"red\":\"01,05,12,19,25,33\",\"blue\":\"07\"},\n{\"co")
                                        << QStringLiteral("JSON 文件无法读取（第 3 行）：");
        QTest::newRow("not text") << QByteArray("\xff\xfe\x00\x32\x00\x30", 6)
                                  << QStringLiteral("文件不是 UTF-8 或 GB18030 文本");
    }

    // A file that cannot be read as a whole gives nothing, not part of itself.
    void wholeFileRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const DrawFileParse parse = parseDrawHistoryBytes(bytes);
        QVERIFY(!parse.ok());
        QVERIFY2(parse.fileError.startsWith(error), qPrintable(parse.fileError));
        QVERIFY(parse.draws.isEmpty());
    }

    void gb18030()
    {
        QStringEncoder encoder("GB18030");
        QVERIFY(encoder.isValid());
        const QByteArray bytes
            = encoder(QStringLiteral("期号,开奖日期,红球,蓝球\n第2024036期：01 05 12 19 25 33 | 07\n"));
        const DrawFileParse parse = parseDrawHistoryBytes(bytes);
        QVERIFY(parse.errors.isEmpty());
        QCOMPARE(numbersOf(parse.draws), QStringList { kExpected.last() });
    }

    void issues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("issue");
        QTest::newRow("seven digits") << QStringLiteral("2024036") << 2024036;
        QTest::newRow("five digits") << QStringLiteral("24036") << 2024036;
        QTest::newRow("before 2003") << QStringLiteral("2002001") << 0;
        QTest::newRow("number 000") << QStringLiteral("2024000") << 0;
        QTest::newRow("six digits") << QStringLiteral("202403") << 0;
        QTest::newRow("signed") << QStringLiteral("-2024036") << 0;
    }

    void issues()
    {
        QFETCH(QString, text);
        QFETCH(int, issue);
        QCOMPARE(parseIssue(text), issue);
    }

    // Hand-added draws are never overwritten silently; imported ones follow the newer file.
    void plan()
    {
        const QList<StoredDraw> stored {
            { hd(2024001, QStringLiteral("1 2 3 4 5 6 + 1")), false, QStringLiteral("a.txt") },
            { hd(2024002, QStringLiteral("1 2 3 4 5 6 + 2")), true, QStringLiteral("手工添加") },
            { hd(2024003, QStringLiteral("1 2 3 4 5 6 + 3")), false, QStringLiteral("a.txt") },
            { hd(2024004, QStringLiteral("1 2 3 4 5 6 + 4")), true, QStringLiteral("手工添加") },
            { hd(2024005, QStringLiteral("1 2 3 4 5 6 + 5")), false, QStringLiteral("a.txt") },
        };
        const QList<HistoryDraw> incoming {
            hd(2024001, QStringLiteral("1 2 3 4 5 6 + 1")), // the same
            hd(2024002, QStringLiteral("1 2 3 4 5 7 + 2")), // hand-added, other numbers
            hd(2024003, QStringLiteral("1 2 3 4 5 7 + 3")), // imported, other numbers
            hd(2024004, QStringLiteral("1 2 3 4 5 6 + 4"), QDate(2024, 1, 9)), // hand-added, only a date
            hd(2024005, QStringLiteral("1 2 3 4 5 6 + 5"), QDate(2024, 1, 11)), // imported, a date
            hd(2024006, QStringLiteral("1 2 3 4 5 6 + 6")), // new
        };
        const DrawImportPlan plan = planDrawImport(stored, incoming);
        QCOMPARE(plan.unchanged, 2);
        QCOMPARE(numbersOf(plan.handConflicts), numbersOf({ incoming.at(1) }));
        QCOMPARE(numbersOf(plan.updated), numbersOf({ incoming.at(2), incoming.at(4) }));
        QCOMPARE(numbersOf(plan.added), numbersOf({ incoming.at(5) }));
    }

    void range()
    {
        const QList<HistoryDraw> draws { hd(2024001, QStringLiteral("1 2 3 4 5 6 + 1")),
            hd(2024002, QStringLiteral("1 2 3 4 5 6 + 2")), hd(2024003, QStringLiteral("1 2 3 4 5 6 + 3")) };
        QCOMPARE(drawsInRange(draws, 2024002, 0).size(), 2);
        QCOMPARE(drawsInRange(draws, 0, 2024002).size(), 2);
        QCOMPARE(drawsInRange(draws, 2024002, 2024002).first().issue, 2024002);
        QCOMPARE(drawsInRange(draws, 0, 0).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDrawHistory)
#include "tst_core_drawhistory.moc"
