// The draw history: the five shapes of line players keep, per-line errors,
// duplicates, and what an import would change in the library.

#include "core/drawhistory.h"
#include "support/HistoryDrawFixture.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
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

// The day the fixtures are read on: every draw after it is impossible.
const QDate kToday(2024, 6, 30);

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
        const DrawFileParse parse = parseDrawHistory(text, kToday);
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
                                           << QStringLiteral("第 2 行：缺少蓝球（blue 等）");
    }

    // A bad line is named with its number and reason; the lines around it are read.
    void badLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        const DrawFileParse parse = parseDrawHistory(QStringLiteral("2024036 01 05 12 19 25 33 07\n") + line
                + QStringLiteral("\n2024038 02 04 06 08 10 12 14\n"),
            kToday);
        QVERIFY(parse.ok());
        QCOMPARE(parse.errors.size(), 1);
        QCOMPARE(parse.errors.first().text(), reason);
        QCOMPARE(parse.draws.size(), 2);
        QCOMPARE(parse.draws.last().issue, 2024038);
    }

    // The shapes of the history files players find, one small row each; every
    // row gives the same draw.
    void playersFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("issue");
        QTest::addColumn<QDate>("date");

        const QDate day(2024, 6, 27);
        const auto row = [](const char *name, const char *text, int issue, const QDate &date) {
            QTest::newRow(name) << QString::fromUtf8(text) << issue << date;
        };
        row("time of day after the date", "24075,2024-06-27 21:15:00,01,04,16,22,26,31,04", 2024075, day);
        row("time of day with T", "2024075 2024-06-27T21:15 01 04 16 22 26 31 04", 2024075, day);
        row("quoted reds and blue", "2024075,2024-06-27,\"01,04,16,22,26,31|04\"", 2024075, day);
        row("quoted together, lists after",
            "24075,2024-06-27 21:15:00,\"01,04,16,22,26,31|04\",\"['01', '04', '16', '22', '26', '31']\",\"['04']\"",
            2024075, day);
        row("quoted lists", "2024075,2024-06-27,\"['31', '04', '16', '22', '26', '01']\",['04']", 2024075, day);
        row("lists of integers", "2024075,2024-06-27,\"[1, 4, 16, 22, 26, 31]\",[4]", 2024075, day);
        row("row number and pandas header",
            ",期数,红球_1,红球_2,红球_3,红球_4,红球_5,红球_6,蓝球\n0,24075,01,04,16,22,26,31,04", 2024075, QDate());
        row("row number before a dated line", "17,2024075,2024-06-27,01,04,16,22,26,31,04", 2024075, day);
        row("five digits with leading zero", "03001 2003-02-23 01 04 16 22 26 31 04", 2003001, QDate(2003, 2, 23));
        row("five digits in 第…期", "第03001期：01 04 16 22 26 31 | 04", 2003001, QDate());
        row("five digits in csv", "03001,2003-02-23,01,04,16,22,26,31,04", 2003001, QDate(2003, 2, 23));
        row("Chinese header", "期号,开奖日期,红球,蓝球\n2024075,2024-06-27,\"01 04 16 22 26 31\",04", 2024075, day);
        row("English header Seq", "Seq,red_1,red_2,red_3,red_4,red_5,red_6,blue\n2024075,01,04,16,22,26,31,04", 2024075,
            QDate());
        row("English header Issue", "Issue,R1,R2,R3,R4,R5,R6,B\n24075,1,4,16,22,26,31,4", 2024075, QDate());
        row("English header term", "term,draw_time,numbers\n24075,2024-06-27 21:15:00,\"01 04 16 22 26 31 + 04\"",
            2024075, day);
        row("json list, issue and integer lists",
            "[{\"issue\":2024075,\"reds\":[1,4,16,22,26,31],\"blue\":4,\"date\":\"2024-06-27\"}]", 2024075, day);
        row("json items, issueNumber and text lists",
            "{\"items\":[{\"issueNumber\":\"2024075\",\"redBalls\":[\"01\",\"04\",\"16\",\"22\",\"26\",\"31\"],"
            "\"blueBall\":\"04\",\"drawDate\":\"2024-06-27\"}]}",
            2024075, day);
        row("json data, term and front/back",
            "{\"data\":[{\"term\":24075,\"front_numbers\":\"01,04,16,22,26,31\",\"back_numbers\":\"04\","
            "\"draw_time\":\"2024-06-27 21:15:00\"}]}",
            2024075, day);
        row("json list, qihao and draw_result",
            "{\"list\":[{\"qihao\":\"24075\",\"draw_result\":\"01,04,16,22,26,31|04\"}]}", 2024075, QDate());
        row("json Chinese names",
            "{\"result\":[{\"期号\":\"2024075\",\"红球\":\"01 04 16 22 26 "
            "31\",\"蓝球\":\"04\",\"开奖日期\":\"2024-06-27\"}]}",
            2024075, day);
        row("json nested under a status",
            "{\"code\":0,\"data\":{\"list\":[{\"code\":\"2024075\",\"front\":\"01,04,16,22,26,31\","
            "\"back\":\"04\"}]}}",
            2024075, QDate());
        row("json five digits as a number", "[{\"code\":3001,\"red\":\"01,04,16,22,26,31\",\"blue\":\"04\"}]", 2003001,
            QDate());
    }

    void playersFiles()
    {
        QFETCH(QString, text);
        QFETCH(int, issue);
        QFETCH(QDate, date);
        const DrawFileParse parse = parseDrawHistory(text, kToday);
        QVERIFY2(parse.ok(), qPrintable(parse.fileError));
        QVERIFY2(parse.errors.isEmpty(), qPrintable(parse.errors.value(0).text()));
        QCOMPARE(parse.draws.size(), 1);
        QCOMPARE(parse.draws.first().issue, issue);
        QCOMPARE(drawText(parse.draws.first().draw), QStringLiteral("01 04 16 22 26 31 + 04"));
        QCOMPARE(parse.draws.first().date, date);
    }

    // When no line can be read, the first lines' reasons say why.
    void nothingReadSaysWhy()
    {
        const DrawFileParse parse = parseDrawHistory(QStringLiteral("# draws\n"
                                                                    "2024075 01 04 16 22 26 31\n"
                                                                    "2024076;01;04;16;22;26;31;04\n"
                                                                    "2024077 01 04 16 22 26 34 04\n"
                                                                    "2024078 01 04 16 22 26 34 04\n"),
            kToday);
        QCOMPARE(parse.fileError,
            QStringLiteral("文件中没有一行能读出开奖号码：第 2 行：缺少蓝球：请在 6 个红球后写上“+”和蓝球；"
                           "第 3 行：期号“2024076;01;04;16;22;26;31;04”应为 7 位数字，如 2024036；"
                           "第 4 行：红球 34 超出 1 到 33；另有 1 行同样无法读取"));
    }

    void summary()
    {
        const DrawFileParse parse = parseDrawHistory(
            QStringLiteral("2024036 01 05 12 19 25 33 07\n2023151 01 05 12 19 25 33 07\nx\n"), kToday);
        QCOMPARE(parse.summary(), QStringLiteral("读到 2 期（2023151 至 2024036），1 行无法读取"));
    }

    void duplicatesMerge()
    {
        const DrawFileParse parse = parseDrawHistory(QStringLiteral("2024036 01 05 12 19 25 33 07\n"
                                                                    "2024036,2024-03-28,33,25,19,12,05,01,07\n"),
            kToday);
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
        const DrawFileParse parse = parseDrawHistoryBytes(bytes, kToday);
        QVERIFY(!parse.ok());
        QVERIFY2(parse.fileError.startsWith(error), qPrintable(parse.fileError));
        QVERIFY(parse.draws.isEmpty());
    }

    // A file past the size of any history is refused before it is read.
    void tooLargeFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("huge.csv")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write("2024036,2024-03-28,01,05,12,19,25,33,07\n") > 0);
        QVERIFY(file.resize(kMaxDrawFileBytes + 1)); // sparse: nothing written past the first line
        QVERIFY(file.seek(0));
        const DrawFileParse parse = parseDrawHistoryFile(file, QDate(2026, 12, 14));
        QCOMPARE(parse.fileError, QStringLiteral("文件有 33 MB，超过开奖数据文件的上限 32 MB：开奖数据没有这么大"));
        QVERIFY(parse.draws.isEmpty());
        QCOMPARE(file.pos(), 0); // not read
    }

    void gb18030()
    {
        QStringEncoder encoder("GB18030");
        QVERIFY(encoder.isValid());
        const QByteArray bytes
            = encoder(QStringLiteral("期号,开奖日期,红球,蓝球\n第2024036期：01 05 12 19 25 33 | 07\n"));
        const DrawFileParse parse = parseDrawHistoryBytes(bytes, kToday);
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
        QTest::newRow("160th of a year") << QStringLiteral("2024160") << 2024160;
        QTest::newRow("161st of a year") << QStringLiteral("2024161") << 0;
        QTest::newRow("999th of a year") << QStringLiteral("2024999") << 0;
    }

    void issues()
    {
        QFETCH(QString, text);
        QFETCH(int, issue);
        QCOMPARE(parseIssue(text), issue);
    }

    void impossibleDraws_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("reason"); // empty: the draw is read

        const QString numbers = QStringLiteral(" 01 05 12 19 25 33 07");
        const auto row = [&](const char *name, const QString &head, const QDate &today, const QString &reason) {
            QTest::newRow(name) << head + numbers << today << reason;
        };
        row("year after this year", QStringLiteral("2099001"), kToday,
            QStringLiteral("第 2 行：期号 2099001 的年份 2099 晚于今年（2024 年）"));
        row("year 9999", QStringLiteral("9999001"), kToday,
            QStringLiteral("第 2 行：期号 9999001 的年份 9999 晚于今年（2024 年）"));
        row("five digits of a later year", QStringLiteral("99001"), kToday,
            QStringLiteral("第 2 行：期号 2099001 的年份 2099 晚于今年（2024 年）"));
        row("number past any year's count", QStringLiteral("2024999"), kToday,
            QStringLiteral("第 2 行：期号“2024999”的第 999 期超出一年的期数（每年不超过 160 期）"));
        row("typo in the year of the 期号", QStringLiteral("2042036 2024-03-28"), kToday,
            QStringLiteral(
                "第 2 行：期号 2042036 的年份 2042 晚于今年（2024 年）；开奖日期是 2024-03-28，期号是否写错了？"));
        row("date after today", QStringLiteral("2024075 2024-07-02"), kToday,
            QStringLiteral("第 2 行：开奖日期 2024-07-02 晚于今天（2024-06-30）"));
        row("date before the first draw", QStringLiteral("2003001 2003-02-20"), kToday,
            QStringLiteral("第 2 行：开奖日期 2003-02-20 早于双色球第一次开奖（2003-02-23）"));
        row("date in another year", QStringLiteral("2024037 2023-03-30"), kToday,
            QStringLiteral(
                "第 2 行：开奖日期 2023-03-30 与期号 2024037 不在同一年（每年的期号从该年第一次开奖起编为 2024001）"));
        row("first draw of a year dated the old year", QStringLiteral("2024001 2023-12-31"), kToday,
            QStringLiteral(
                "第 2 行：开奖日期 2023-12-31 与期号 2024001 不在同一年（每年的期号从该年第一次开奖起编为 2024001）"));
        row("last draw of a year dated the new year", QStringLiteral("2023151 2024-01-02"), kToday,
            QStringLiteral(
                "第 2 行：开奖日期 2024-01-02 与期号 2023151 不在同一年（每年的期号从该年第一次开奖起编为 2023001）"));
        // What real draws look like is read.
        row("the first draw", QStringLiteral("2003001 2003-02-23"), kToday, QString());
        row("last draw of a year, late December", QStringLiteral("2023151 2023-12-31"), kToday, QString());
        row("first draw of a year, early January", QStringLiteral("2024001 2024-01-02"), kToday, QString());
        row("drawn today", QStringLiteral("2024075 2024-06-30"), kToday, QString());
        row("the 160th of a year", QStringLiteral("2023160"), kToday, QString());
        row("this year, no date", QStringLiteral("2024150"), kToday, QString());
        row("next year once it has come", QStringLiteral("2025001 2025-01-02"), QDate(2025, 1, 2), QString());
        row("next year before it has come", QStringLiteral("2025001"), QDate(2024, 12, 31),
            QStringLiteral("第 2 行：期号 2025001 的年份 2025 晚于今年（2024 年）"));
    }

    // A draw that cannot have been drawn by today is its line's error, in
    // every shape; the rest of the file is read.
    void impossibleDraws()
    {
        QFETCH(QString, line);
        QFETCH(QDate, today);
        QFETCH(QString, reason);
        const DrawFileParse parse
            = parseDrawHistory(QStringLiteral("2003002 01 05 12 19 25 33 07\n") + line + u'\n', today);
        QVERIFY(parse.ok());
        if (reason.isEmpty()) {
            QVERIFY2(parse.errors.isEmpty(), qPrintable(parse.errors.value(0).text()));
            QCOMPARE(parse.draws.size(), 2);
        } else {
            QCOMPARE(parse.errors.size(), 1);
            QCOMPARE(parse.errors.first().text(), reason);
            QCOMPARE(parse.draws.size(), 1);
        }
    }

    // The same checks in the other shapes: a JSON record, a 第…期 line, CSV.
    void impossibleDrawsInEveryShape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("json record") << QStringLiteral(
            "[{\"code\":\"2099001\",\"red\":\"01,05,12,19,25,33\",\"blue\":\"07\"}]")
                                     << QStringLiteral("第 1 条：期号 2099001 的年份 2099 晚于今年（2024 年）");
        QTest::newRow("第…期") << QStringLiteral("第2024999期：01 05 12 19 25 33 | 07")
                               << QStringLiteral(
                                      "第 1 行：期号“2024999”的第 999 期超出一年的期数（每年不超过 160 期）");
        QTest::newRow("csv dated in the future")
            << QStringLiteral("2024080,2024-07-11,01,05,12,19,25,33,07")
            << QStringLiteral("第 1 行：开奖日期 2024-07-11 晚于今天（2024-06-30）");
    }

    void impossibleDrawsInEveryShape()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const DrawFileParse parse = parseDrawHistory(text, kToday);
        QVERIFY(parse.draws.isEmpty());
        QCOMPARE(parse.errors.size(), 1);
        QCOMPARE(parse.errors.first().text(), reason);
    }

    // Hand-added draws are never overwritten silently; imported ones follow the newer file.
    void plan()
    {
        const QList<StoredDraw> stored {
            { hd(2024001, QStringLiteral("1 2 3 4 5 6 + 1")), false, QStringLiteral("a.txt"), {} },
            { hd(2024002, QStringLiteral("1 2 3 4 5 6 + 2")), true, QStringLiteral("手工添加"), {} },
            { hd(2024003, QStringLiteral("1 2 3 4 5 6 + 3")), false, QStringLiteral("a.txt"), {} },
            { hd(2024004, QStringLiteral("1 2 3 4 5 6 + 4")), true, QStringLiteral("手工添加"), {} },
            { hd(2024005, QStringLiteral("1 2 3 4 5 6 + 5")), false, QStringLiteral("a.txt"), {} },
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
        // Only the changed numbers are a replacement to ask about; a date
        // where none was is not.
        QCOMPARE(plan.replaced.size(), 1);
        QCOMPARE(plan.replaced.first().text(),
            QStringLiteral("第 2024003 期：01 02 03 04 05 06 + 03 → 01 02 03 04 05 07 + 03"));
        QCOMPARE(plan.incoming.size(), incoming.size());
    }

    // A date the file changes is a replacement too, shown with both dates.
    void planReplacesADate()
    {
        const QList<StoredDraw> stored {
            { hd(2024001, QStringLiteral("1 2 3 4 5 6 + 1"), QDate(2024, 1, 2)), false, QStringLiteral("a.txt"), {} },
        };
        const DrawImportPlan plan
            = planDrawImport(stored, { hd(2024001, QStringLiteral("1 2 3 4 5 6 + 1"), QDate(2024, 1, 4)) });
        QCOMPARE(plan.updated.size(), 1);
        QCOMPARE(plan.replaced.size(), 1);
        QCOMPARE(plan.replaced.first().text(),
            QStringLiteral("第 2024001 期：2024-01-02 01 02 03 04 05 06 + 01 → 2024-01-04 01 02 03 04 05 06 + 01"));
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
