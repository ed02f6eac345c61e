// The saved play: written and read back the same, the file's text line for
// line, and every kind of damage refused with its line and reason.

#include "core/bankerplay.h"
#include "core/errors.h"
#include "core/playfile.h"
#include "core/tickettable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 7 rows over v = 7 (every six of seven), favourites and two blues, one draw checked.
SavedPlay smallPlay()
{
    SavedPlay play;
    play.formula.title = QStringLiteral("7选6中6保6");
    play.formula.v = 7;
    play.formula.m = 6;
    play.formula.t = 6;
    for (int skip = 7; skip >= 1; --skip) {
        FormulaRow row;
        row.zhu = 8 - skip;
        int at = 0;
        for (int p = 1; p <= 7; ++p) {
            if (p != skip)
                row.positions[at++] = p;
        }
        play.formula.rows.append(row);
    }
    play.favourites = { 1, 5, 12, 19, 25, 30, 33 };
    play.blues = { 3, 9 };
    play.tickets = expandFormula(play.formula, play.favourites, play.blues).tickets;
    HistoryDraw draw;
    draw.issue = 2024036;
    draw.date = QDate(2024, 3, 28);
    draw.draw = parseDraw(QStringLiteral("01 05 12 19 25 33 + 07")).draw;
    play.draws.append(draw);
    play.made = QDateTime(QDate(2026, 12, 13), QTime(20, 40));
    return play;
}

// 2 胆 (19, 5) and 6 拖, the full 复式 of C(6, 4) = 15 rows, one blue.
SavedPlay bankerPlay()
{
    SavedPlay play;
    play.bankers = { 5, 19 };
    const QList<int> legs { 1, 12, 25, 30, 31, 33 };
    const BankerPlayExpansion expansion
        = expandBankerPlay(play.bankers, legs, allLegRows(2, 6), { 9 }, bankerPlayTitle(2, 6));
    play.formula = expansion.formula;
    play.tickets = expansion.tickets;
    play.favourites = { 1, 5, 12, 19, 25, 30, 31, 33 };
    play.blues = { 9 };
    play.made = QDateTime(QDate(2026, 12, 13), QTime(20, 40));
    return play;
}

QStringList ticketTexts(const QList<Ticket> &tickets)
{
    QStringList texts;
    for (const Ticket &ticket : tickets)
        texts.append(ticketCells(ticket, true).join(u' '));
    return texts;
}

void compareplays(const SavedPlay &got, const SavedPlay &expected)
{
    QCOMPARE(got.formula.title, expected.formula.title);
    QCOMPARE(got.formula.v, expected.formula.v);
    QCOMPARE(got.formula.m, expected.formula.m);
    QCOMPARE(got.formula.t, expected.formula.t);
    QCOMPARE(got.formula.positions(), expected.formula.positions());
    QCOMPARE(got.favourites, expected.favourites);
    QCOMPARE(got.blues, expected.blues);
    QCOMPARE(got.bankers, expected.bankers);
    QCOMPARE(ticketTexts(got.tickets), ticketTexts(expected.tickets));
    QCOMPARE(got.draws.size(), expected.draws.size());
    for (qsizetype i = 0; i < got.draws.size(); ++i)
        QCOMPARE(historyDrawText(got.draws.at(i)), historyDrawText(expected.draws.at(i)));
    QCOMPARE(got.made, expected.made);
}

} // namespace

class TestPlayFile final : public QObject
{
    Q_OBJECT

private slots:
    void text()
    {
        SavedPlay play = smallPlay();
        play.formula.rows = play.formula.rows.mid(0, 1);
        play.favourites = { 1, 5, 12, 19, 25, 30, 33 };
        play.blues = { 3 };
        play.tickets = expandFormula(play.formula, play.favourites, play.blues).tickets;
        QCOMPARE(QString::fromUtf8(playFileBytes(play)),
            QStringLiteral("ssqwheel-play 1\n"
                           "title 7选6中6保6\n"
                           "xuan 7\nzhong 6\nbao 6\n"
                           "made 2026-12-13T20:40:00\n"
                           "rows 1\n1 1 2 3 4 5 6\n"
                           "reds 1 5 12 19 25 30 33\n"
                           "blues 3\n"
                           "tickets 1\n1 1 5 12 19 25 30 3\n"
                           "draws 1\n2024036 2024-03-28 1 5 12 19 25 33 7\n"
                           "end\n"));
    }

    // A play with 胆 is version 2 with its "bankers" line; one without stays version 1 (above).
    void bankerText()
    {
        const QString text = QString::fromUtf8(playFileBytes(bankerPlay()));
        QVERIFY(text.startsWith(QStringLiteral("ssqwheel-play 2\ntitle 胆拖复式 2胆6拖\nxuan 8\nzhong 0\nbao 0\n")));
        QVERIFY(text.contains(QStringLiteral("rows 15\n1 1 2 3 4 5 6\n2 1 2 3 4 5 7\n")));
        QVERIFY(text.contains(QStringLiteral("\nreds 1 5 12 19 25 30 31 33\nbankers 5 19\nblues 9\ntickets 15\n"
                                             "1 1 5 12 19 25 30 9\n")));
        QVERIFY(text.endsWith(QStringLiteral("\n15 5 19 25 30 31 33 9\ndraws 0\nend\n")));
        const PlayFileParse parse = parsePlayFile(text.toUtf8());
        QVERIFY2(parse.ok(), qPrintable(parse.error));
        compareplays(parse.play, bankerPlay());
    }

    // A file written before 胆 existed (version 1, no "bankers" line) reads as before, with no 胆.
    void versionOneHasNoBankers()
    {
        const QByteArray old = "ssqwheel-play 1\ntitle 7选6中6保6\nxuan 7\nzhong 6\nbao 6\n"
                               "made 2026-12-13T20:40:00\nrows 1\n1 1 2 3 4 5 6\nreds 1 5 12 19 25 30 33\n"
                               "blues\ntickets 1\n1 1 5 12 19 25 30 0\ndraws 0\nend\n";
        const PlayFileParse parse = parsePlayFile(old);
        QVERIFY2(parse.ok(), qPrintable(parse.error));
        QVERIFY(parse.play.bankers.isEmpty());
        QCOMPARE(parse.play.tickets.size(), 1);
        QCOMPARE(parse.play.favourites.size(), 7);
    }

    void bankerDamage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");
        QTest::newRow("banker not a red") << QStringLiteral("bankers 5 19") << QStringLiteral("bankers 5 20")
                                          << QStringLiteral("第 24 行：胆码 20 不在红球中");
        QTest::newRow("six bankers") << QStringLiteral("bankers 5 19") << QStringLiteral("bankers 1 5 12 19 25 30")
                                     << QStringLiteral("第 24 行：胆码有 6 个，最多 5 个");
        QTest::newRow("another banker") << QStringLiteral("bankers 5 19") << QStringLiteral("bankers 5 12")
                                        << QStringLiteral("第 33 行：第 7 注 01 05 19 25 30 31 + 09 应为 01 05 12 "
                                                          "25 30 31 + 09（由胆码、拖码得出）");
        QTest::newRow("row without the bankers")
            << QStringLiteral("\n1 1 2 3 4 5 6\n") << QStringLiteral("\n1 1 3 4 5 6 7\n")
            << QStringLiteral("第 26 行：胆拖方案的公式行有误：第 1 行不含全部 2 个胆码位置（1 到 2）");
        QTest::newRow("ticket changed by hand")
            << QStringLiteral("\n1 1 5 12 19 25 30 9\n") << QStringLiteral("\n1 1 5 12 19 25 31 9\n")
            << QStringLiteral(
                   "第 27 行：第 1 注 01 05 12 19 25 31 + 09 应为 01 05 12 19 25 30 + 09（由胆码、拖码得出）");
    }

    void bankerDamage()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, error);
        QString text = QString::fromUtf8(playFileBytes(bankerPlay()));
        QVERIFY2(text.contains(from), qPrintable(from));
        text.replace(text.indexOf(from), from.size(), to);
        QCOMPARE(parsePlayFile(text.toUtf8()).error, error);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("computed with blues and a draw") << 0;
        QTest::newRow("not yet computed") << 1;
        QTest::newRow("tickets without formula") << 2;
        QTest::newRow("empty title, no blues") << 3;
        QTest::newRow("tickets without formula, with the reds they use") << 4;
    }

    void roundTrip()
    {
        QFETCH(int, variant);
        SavedPlay play = smallPlay();
        if (variant == 1) {
            play.favourites = { 2, 4 };
            play.tickets.clear();
            play.draws.clear();
        } else if (variant == 2) {
            play.formula = Formula();
            play.favourites.clear();
        } else if (variant == 4) {
            play.formula = Formula();
        } else if (variant == 3) {
            play.formula.title.clear();
            play.blues.clear();
            play.tickets = expandFormula(play.formula, play.favourites).tickets;
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("方案.ssq"));
        savePlayFile(file, play);
        const PlayFileParse parse = readPlayFile(file);
        QVERIFY2(parse.ok(), qPrintable(parse.error));
        QVERIFY(!parse.ticketsOnly);
        compareplays(parse.play, play);
    }

    void damage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");

        QTest::newRow("cut short") << QStringLiteral("end\n") << QString()
                                   << QStringLiteral("第 33 行：文件在此行后中断，缺少结尾的“end”");
        QTest::newRow("cut in the tickets") << QStringLiteral("7 1 5 12 25 30 33 3\n") << QStringLiteral("7 1 5\n")
                                            << QStringLiteral("第 24 行：应有 8 个数，实有 3 个");
        QTest::newRow("not a play") << QStringLiteral("ssqwheel-play 1") << QStringLiteral("hello")
                                    << QStringLiteral("第 1 行：这不是旋转矩阵方案文件");
        QTest::newRow("newer version") << QStringLiteral("ssqwheel-play 1") << QStringLiteral("ssqwheel-play 3")
                                       << QStringLiteral("第 1 行：方案文件的版本 3 比本程序新，请用新版程序打开");
        QTest::newRow("key missing") << QStringLiteral("zhong 6\n") << QString()
                                     << QStringLiteral("第 4 行：应为“zhong”，却是“bao 6”");
        QTest::newRow("position beyond v") << QStringLiteral("\n1 1 2 3 4 5 6\n") << QStringLiteral("\n1 1 2 3 4 5 8\n")
                                           << QStringLiteral("第 8 行：位置 8 超出 1 到 7");
        QTest::newRow("red twice") << QStringLiteral("reds 1 5 12") << QStringLiteral("reds 1 5 5")
                                   << QStringLiteral("第 15 行：reds 应从小到大且不重复");
        QTest::newRow("blue out of range") << QStringLiteral("blues 3 9") << QStringLiteral("blues 3 19")
                                           << QStringLiteral("第 16 行：blues 19 超出 1 到 16");
        QTest::newRow("ticket changed by hand")
            << QStringLiteral("\n1 1 5 12 19 25 30 3\n") << QStringLiteral("\n1 1 5 12 19 25 31 3\n")
            << QStringLiteral(
                   "第 18 行：第 1 注 01 05 12 19 25 31 + 03 应为 01 05 12 19 25 30 + 03（由公式和号码得出）");
        QTest::newRow("fewer reds than the formula")
            << QStringLiteral("reds 1 5 12 19 25 30 33") << QStringLiteral("reds 1 5 12 19 25 30")
            << QStringLiteral("第 15 行：红球有 6 个，公式 选7 需要 7 个");
        QTest::newRow("row count too large") << QStringLiteral("rows 7") << QStringLiteral("rows 8")
                                             << QStringLiteral("第 15 行：应有 7 个数，实有 8 个");
        QTest::newRow("signed number") << QStringLiteral("xuan 7") << QStringLiteral("xuan -7")
                                       << QStringLiteral("第 3 行：xuan“-7”不是整数");
        QTest::newRow("bad draw") << QStringLiteral("2024036 2024-03-28 1 5 12 19 25 33 7")
                                  << QStringLiteral("2024036 2024-03-28 1 5 12 19 25 25 7")
                                  << QStringLiteral("第 33 行：红球 25 重复");
        QTest::newRow("text after end") << QStringLiteral("end\n") << QStringLiteral("end\nmore\n")
                                        << QStringLiteral("第 35 行：“end”之后不应再有内容");
    }

    // A damaged file is refused whole, naming the line and the reason.
    void damage()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, error);
        QString text = QString::fromUtf8(playFileBytes(smallPlay()));
        QVERIFY2(text.contains(from), qPrintable(from));
        text.replace(text.indexOf(from), from.size(), to);
        const PlayFileParse parse = parsePlayFile(text.toUtf8());
        QCOMPARE(parse.error, error);
        QVERIFY(parse.play.tickets.isEmpty());
    }

    // 打开方案 also opens what the export wrote: its tickets, no formula.
    void exportedTickets()
    {
        const SavedPlay play = smallPlay();
        const PlayFileParse parse = parsePlayFile(ticketFileBytes(play.tickets));
        QVERIFY2(parse.ok(), qPrintable(parse.error));
        QVERIFY(parse.ticketsOnly);
        QVERIFY(!parse.play.hasFormula());
        QCOMPARE(ticketTexts(parse.play.tickets), ticketTexts(play.tickets));
        QCOMPARE(parse.play.blues, play.blues);
    }

    // Tickets opened from an export and saved again: no formula (选 0), the
    // reds the tickets use. Such a file opens as exactly those tickets; one
    // with neither formula nor tickets holds no play.
    void ticketsWithoutFormula()
    {
        const QByteArray saved = "ssqwheel-play 1\ntitle \nxuan 0\nzhong 0\nbao 0\nmade 2026-12-13T20:40:00\nrows 0\n"
                                 "reds 1 2 3 4 5 6 7 8 9 10\nblues 7 8\ntickets 3\n"
                                 "1 1 2 3 4 5 6 7\n2 1 2 3 4 5 6 8\n3 5 6 7 8 9 10 7\ndraws 0\nend\n";
        const PlayFileParse parse = parsePlayFile(saved);
        QVERIFY2(parse.ok(), qPrintable(parse.error));
        QVERIFY(!parse.play.hasFormula());
        QCOMPARE(parse.play.favourites, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
        QCOMPARE(ticketTexts(parse.play.tickets),
            (QStringList { QStringLiteral("1 1 2 3 4 5 6 7"), QStringLiteral("2 1 2 3 4 5 6 8"),
                QStringLiteral("3 5 6 7 8 9 10 7") }));
        QCOMPARE(playFileBytes(parse.play), saved);

        QByteArray empty = saved;
        empty.replace("tickets 3\n1 1 2 3 4 5 6 7\n2 1 2 3 4 5 6 8\n3 5 6 7 8 9 10 7\n", "tickets 0\n");
        QCOMPARE(parsePlayFile(empty).error, QStringLiteral("第 10 行：方案中既没有公式也没有注单"));
    }

    // A file past the size of any play is refused before it is read.
    void tooLargeFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("huge.ssq"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(playFileBytes(smallPlay())) > 0);
        QVERIFY(file.resize(kMaxPlayFileBytes + 1)); // sparse: nothing written past the play
        file.close();
        QCOMPARE(readPlayFile(name).error,
            QStringLiteral("文件有 65 MB，超过方案文件的上限 64 MB：本程序保存的方案和导出的注单都没有这么大"));
    }

    void unreadableFile()
    {
        const PlayFileParse missing = readPlayFile(QStringLiteral("/nonexistent/方案.ssq"));
        QVERIFY(missing.error.startsWith(QStringLiteral("无法打开文件 “/nonexistent/方案.ssq”：")));
        QCOMPARE(parsePlayFile(QByteArray("\xff\xfe")).error, QStringLiteral("文件不是 UTF-8 文本"));
    }

    // A save that cannot be made raises, naming the file; nothing is left behind.
    void failedSave()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("missing/p.ssq"));
        try {
            savePlayFile(file, smallPlay());
            QFAIL("the save did not fail");
        } catch (const FileError &e) {
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_GUILESS_MAIN(TestPlayFile)
#include "tst_core_playfile.moc"
