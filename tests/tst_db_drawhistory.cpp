// The draw history in the library: imports in one transaction, hand-added
// draws kept unless the caller says otherwise, and an older library without
// the table upgraded when the history is first used.

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/DrawHistory.h"
#include "support/HistoryDrawFixture.h"

#include <QtTest>

namespace {

// The stored draws, newest first: "issue date numbers source manual".
QStringList stored()
{
    QStringList texts;
    // Each row is written as the draw's text, its source and a trailing " *" when the manual flag
    // is set, so one comparison catches a changed flag, source, date or number.
    for (const StoredDraw &draw : DrawHistory::readAll())
        texts.append(
            historyDrawText(draw.draw) + u' ' + draw.source + (draw.manual ? QStringLiteral(" *") : QString()));
    return texts;
}

QString columns(const TempAppDir &app)
{
    return app.scalar(QStringLiteral("select group_concat(name || ':' || type || ':' || \"notnull\" || ':' || "
                                     "coalesce(dflt_value, '') || ':' || pk, ',') from pragma_table_info('tb_Draws')"));
}

} // namespace

// Each slot makes its own TempAppDir, so every case starts on a fresh library; DbWatch collects
// the failure messages the helpers show, and an empty list means nothing was shown.
class TestDrawHistoryDb final : public QObject
{
    Q_OBJECT

private slots:
    void importAndList()
    {
        TempAppDir app;
        DbWatch watch;
        // The empty options argument is the default: no stored or hand-added draw may be replaced.
        const DrawHistory::ImportOutcome outcome
            = DrawHistory::importDraws({ hd(2024035, QStringLiteral("3 8 14 22 27 31 + 12"), QDate(2024, 3, 26)),
                                           hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7")) },
                QStringLiteral("a.txt"), {});
        QVERIFY(outcome.stored);
        // The summary counts issues added and unchanged; nothing was stored before, so both draws
        // count as added.
        QCOMPARE(outcome.text(), QStringLiteral("新增 2 期，未变 0 期"));
        // readAll is newest first, so 2024036 leads; numbers are padded to two digits and a date
        // appears only for the draw that had one.
        QCOMPARE(stored(),
            QStringList({ QStringLiteral("2024036 01 05 12 19 25 33 + 07 a.txt"),
                QStringLiteral("2024035 2024-03-26 03 08 14 22 27 31 + 12 a.txt") }));
        // readDraws runs the other way, oldest first, so its first draw is the older issue
        // 2024035.
        QCOMPARE(DrawHistory::readDraws().first().issue, 2024035);
        QVERIFY(watch.messages.isEmpty());

        // The same file again changes nothing; a date it adds is taken.
        const DrawHistory::ImportOutcome again
            = DrawHistory::importDraws({ hd(2024035, QStringLiteral("3 8 14 22 27 31 + 12")),
                                           hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7"), QDate(2024, 3, 28)) },
                QStringLiteral("b.txt"), {});
        // 2024035 comes without a date, and the stored date stays, so it counts as unchanged;
        // 2024036 gains a date, which counts as one update.
        QCOMPARE(again.text(), QStringLiteral("新增 0 期，更新 1 期，未变 1 期"));
        // The updated row also takes the source of the import that updated it, here b.txt.
        QCOMPARE(stored().first(), QStringLiteral("2024036 2024-03-28 01 05 12 19 25 33 + 07 b.txt"));

        // remove reports true for a stored issue, which leaves only 2024035.
        QVERIFY(DrawHistory::remove(2024036));
        QCOMPARE(stored().size(), 1);
    }

    void handAdded_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("kept") << false;
        QTest::newRow("replaced when the caller says so") << true;
    }

    // Runs once keeping and once replacing a hand-added draw that the file gives other numbers
    // for.
    void handAdded()
    {
        QFETCH(bool, replace);
        TempAppDir app;
        // storeByHand marks the row as manual; its red 32 differs from the file's 33.
        QVERIFY(DrawHistory::storeByHand(hd(2024036, QStringLiteral("1 5 12 19 25 32 + 7"))));
        // The second option field decides hand-added rows; replaceStored passes its agreement in
        // the first.
        const DrawHistory::ImportOutcome outcome = DrawHistory::importDraws(
            { hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7")), hd(2024037, QStringLiteral("2 4 6 8 10 12 + 1")) },
            QStringLiteral("a.txt"), { false, replace });
        // Unlike a differing draw from an earlier import, a differing hand-added draw never
        // refuses the import: the file is stored either way.
        QVERIFY(outcome.stored);
        // Only 2024037 counts as added, even when the hand-added 2024036 is replaced.
        QCOMPARE(outcome.added, 1);
        // last() is the oldest row; a kept hand-added row keeps its own numbers, the hand-added
        // source text and the " *" flag.
        QCOMPARE(stored().last(),
            replace ? QStringLiteral("2024036 01 05 12 19 25 33 + 07 a.txt")
                    : QStringLiteral("2024036 01 05 12 19 25 32 + 07 手工添加 *"));
        // A replacement is reported as its own count, and a kept hand-added draw is named after
        // the semicolon with the reason that the file's numbers differ.
        QCOMPARE(outcome.text(),
            replace ? QStringLiteral("新增 1 期，替换手工添加的 1 期，未变 0 期")
                    : QStringLiteral("新增 1 期，未变 0 期；保留手工添加的 1 期（文件中的号码不同）"));
    }

    // Stored draws the file gives other numbers for are replaced only when
    // the caller agreed; otherwise nothing of the file is stored.
    void replaceStored_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::newRow("not agreed") << false;
        QTest::newRow("agreed") << true;
    }

    void replaceStored()
    {
        QFETCH(bool, agreed);
        TempAppDir app;
        // The first import comes from a file, so the stored 2024036 is not manual, which is the
        // case this slot tests.
        QVERIFY(DrawHistory::importDraws(
            { hd(2024036, QStringLiteral("1 5 12 19 25 32 + 7")) }, QStringLiteral("a.txt"), {})
                    .stored);
        DbWatch watch;
        const DrawHistory::ImportOutcome outcome = DrawHistory::importDraws(
            { hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7")), hd(2024037, QStringLiteral("2 4 6 8 10 12 + 1")) },
            QStringLiteral("b.txt"), { agreed, false });
        // Without agreement the whole file is refused, even the new 2024037 that clashes with
        // nothing.
        QCOMPARE(outcome.stored, agreed);
        // A refusal is an outcome, not a failure: no message is shown.
        QVERIFY(watch.messages.isEmpty());
        if (agreed) {
            // With agreement the replaced draw counts as an update, and its source becomes b.txt.
            QCOMPARE(outcome.text(), QStringLiteral("新增 1 期，更新 1 期，未变 0 期"));
            QCOMPARE(stored(),
                QStringList({ QStringLiteral("2024037 02 04 06 08 10 12 + 01 b.txt"),
                    QStringLiteral("2024036 01 05 12 19 25 33 + 07 b.txt") }));
        } else {
            // The refusal names how many issues differ from what is stored.
            QCOMPARE(outcome.refusal, QStringLiteral("文件中有 1 期与已存的号码不同，未导入"));
            QCOMPARE(stored(), QStringList { QStringLiteral("2024036 01 05 12 19 25 32 + 07 a.txt") });
        }
    }

    // Another import stores draws between this import's plan and its
    // transaction. The transaction plans again: the same numbers are simply
    // there already; other numbers, which nobody agreed to replace, stop the
    // import with a plain reason. Never a failed statement, never a loss.
    void importMeanwhile_data()
    {
        QTest::addColumn<QString>("meanwhile"); // the draw the other import stored
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("after");

        // The values are the issue, an empty date, six reds and the blue; the insert adds the
        // source other.txt and manual 0.
        QTest::newRow("same numbers") << QStringLiteral("2024037,'',2,4,6,8,10,12,1") << true
                                      << QStringLiteral("新增 1 期，未变 1 期")
                                      << QStringList { QStringLiteral("2024037 02 04 06 08 10 12 + 01 other.txt"),
                                             QStringLiteral("2024036 01 05 12 19 25 33 + 07 mine.txt") };
        // Only the red 13 differs from the planned draw, which is enough to refuse the whole
        // import and name the issue.
        QTest::newRow("other numbers")
            << QStringLiteral("2024037,'',2,4,6,8,10,13,1") << false
            << QStringLiteral("另一个导入同时改动了开奖数据，这次什么也没有导入；请再导入一次（第 2024037 期）")
            << QStringList { QStringLiteral("2024037 02 04 06 08 10 13 + 01 other.txt") };
    }

    void importMeanwhile()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, saved);
        QFETCH(QString, outcome);
        QFETCH(QStringList, after);
        TempAppDir app;
        QVERIFY(DrawHistory::ensureTable());
        // The plan is made from the library before the other import runs, so both draws count as
        // added in it.
        const DrawImportPlan plan = planDrawImport(DrawHistory::readAll(),
            { hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7")), hd(2024037, QStringLiteral("2 4 6 8 10 12 + 1")) });
        QCOMPARE(plan.added.size(), 2);
        // Writing the row straight into the table between plan and apply stands for the other
        // import.
        QVERIFY(app.exec(QStringLiteral("insert into tb_Draws (issue, drawDate, red1, red2, red3, red4, red5, red6, "
                                        "blue, source, manual) values (")
            + meanwhile + QStringLiteral(",'other.txt',0)")));
        DbWatch watch;
        // applyImport receives a plan that no longer matches the table, so whatever it stores
        // comes from planning again inside its transaction.
        const DrawHistory::ImportOutcome result = DrawHistory::applyImport(plan, QStringLiteral("mine.txt"), {});
        // The messages are joined into the failure text so that an unexpected message shows what
        // went wrong.
        QVERIFY2(watch.messages.isEmpty(), qPrintable(watch.messages.join(u'\n')));
        QCOMPARE(result.stored, saved);
        // A stored import is compared by its summary, a refused one by its refusal; in the
        // same-numbers row the planned addition of 2024037 becomes one unchanged issue, and the
        // row keeps other.txt as its source.
        QCOMPARE(saved ? result.text() : result.refusal, outcome);
        // In the other-numbers row 2024036 is missing as well: the refusal leaves only the other
        // import's row.
        QCOMPARE(stored(), after);
    }

    // Rows another program wrote with numbers that are no draw are listed
    // with their reason among the others, left out of the draws for checks
    // (and named), and can be deleted.
    void unreadableStoredDraws()
    {
        TempAppDir app;
        QVERIFY(DrawHistory::importDraws(
            { hd(2024001, QStringLiteral("1 2 3 4 5 6 + 1")), hd(2024009, QStringLiteral("1 2 3 4 5 7 + 1")) },
            QStringLiteral("a.txt"), {})
                    .stored);
        const QString insert = QStringLiteral(
            "insert into tb_Draws (issue, drawDate, red1, red2, red3, red4, red5, red6, blue, source, manual) values ");
        // Red 5 repeats.
        QVERIFY(app.exec(insert + QStringLiteral("(2024005,'',1,5,5,19,25,33,7,'other',0)")));
        // The sixth red is stored as text.
        QVERIFY(app.exec(insert + QStringLiteral("(2024006,'',1,2,3,4,5,'x',7,'other',0)")));
        // The blue 17 is beyond 16.
        QVERIFY(app.exec(insert + QStringLiteral("(2024007,'',1,2,3,4,5,6,17,'other',0)")));
        DbWatch watch;
        // readAll lists every row, readable or not, newest first; a readable row has an empty
        // problem, which is why the expected texts end in a blank.
        const QList<StoredDraw> all = DrawHistory::readAll();
        QStringList rows;
        for (const StoredDraw &draw : all)
            rows.append(issueText(draw.draw.issue) + u' ' + draw.problem);
        QCOMPARE(rows,
            QStringList({ QStringLiteral("2024009 "), QStringLiteral("2024007 蓝球 17 超出 1 到 16"),
                QStringLiteral("2024006 红球 6 存的是“x”，不是号码"), QStringLiteral("2024005 红球 5 重复"),
                QStringLiteral("2024001 ") }));
        QString note;
        // readDraws leaves the three unreadable rows out, oldest first, and names each in the
        // note, newest first, with its reason.
        const QList<HistoryDraw> draws = DrawHistory::readDraws(&note);
        QCOMPARE(draws.size(), 2);
        QCOMPARE(draws.last().issue, 2024009);
        QCOMPARE(note,
            QStringLiteral("开奖数据中有 3 期无法读取，已跳过：第 2024007 期（蓝球 17 超出 1 到 16）、"
                           "第 2024006 期（红球 6 存的是“x”，不是号码）、第 2024005 期（红球 5 重复）"));
        QVERIFY(watch.messages.isEmpty());
        // An unreadable row can still be removed by issue, leaving four rows.
        QVERIFY(DrawHistory::remove(2024005));
        QCOMPARE(DrawHistory::readAll().size(), 4);
        // An import gives a readable draw in place of one only when asked.
        const DrawHistory::ImportOutcome outcome = DrawHistory::importDraws(
            { hd(2024007, QStringLiteral("1 2 3 4 5 6 + 16")) }, QStringLiteral("b.txt"), {});
        QVERIFY(!outcome.stored);
        // With the agreement flag set, the readable draw replaces the unreadable row.
        QVERIFY(DrawHistory::importDraws(
            { hd(2024007, QStringLiteral("1 2 3 4 5 6 + 16")) }, QStringLiteral("b.txt"), { true, false })
                    .stored);
        // The readable draws are now 2024001, 2024007 and 2024009; 2024006 stays unreadable.
        QCOMPARE(readableDraws(DrawHistory::readAll()).size(), 3);
    }

    // A statement that fails part-way leaves the library as it was.
    void failureStoresNothing()
    {
        TempAppDir app;
        QVERIFY(DrawHistory::ensureTable());
        // The trigger aborts only the insert of 2024037, the second of three draws, so 2024036 has
        // already been written when the statement fails.
        QVERIFY(app.exec(QStringLiteral("create trigger refuse before insert on tb_Draws when new.issue = 2024037 "
                                        "begin select raise(abort, 'refused'); end")));
        DbWatch watch;
        const DrawHistory::ImportOutcome outcome = DrawHistory::importDraws(
            { hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7")), hd(2024037, QStringLiteral("2 4 6 8 10 12 + 1")),
                hd(2024038, QStringLiteral("2 4 6 8 10 13 + 1")) },
            QStringLiteral("a.txt"), {});
        QVERIFY(!outcome.stored);
        // The failure is shown once, carrying the trigger's own text.
        QCOMPARE(watch.messages.size(), 1);
        QVERIFY(watch.messages.first().contains(QStringLiteral("refused")));
        // A count of zero shows the earlier 2024036 was rolled back with the rest.
        QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_Draws")), QStringLiteral("0"));
    }

    // A library made before the history existed gets the table, the same as the schema's.
    void olderLibraryUpgraded()
    {
        TempAppDir app;
        const QString fresh = columns(app);
        // Each entry reads name:type:notnull:default:pk, so "issue:INTEGER:0::1" is an INTEGER
        // issue that may be null, has no default and is the first key column.
        QVERIFY(fresh.startsWith(QStringLiteral("issue:INTEGER:0::1,drawDate:TEXT:1:'':0,red1:INTEGER:1::0")));
        QVERIFY(app.exec(QStringLiteral("drop table tb_Draws")));
        QVERIFY(app.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'tb_Draws'"))
            == QStringLiteral("0"));
        // Reading from a library without the table returns nothing and creates the table, and the
        // next line checks it matches the schema's columns exactly.
        QVERIFY(DrawHistory::readAll().isEmpty());
        QCOMPARE(columns(app), fresh);
        QVERIFY(DrawHistory::storeByHand(hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7"))));
        QCOMPARE(stored().size(), 1);
    }

    // wheeltool --db: the helpers follow another database file.
    void otherDatabaseFile()
    {
        TempAppDir app;
        QTemporaryDir other;
        const QString file = other.filePath(QStringLiteral("history.db"));
        // The other file is built from the schema, so it already has tb_Draws.
        QVERIFY(makeDatabaseFromSchema(file));
        // The redirect stays in force across calls until an empty path returns the helpers to the
        // app's own file.
        setAccessDatabaseFile(file);
        QVERIFY(DrawHistory::storeByHand(hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7"))));
        setAccessDatabaseFile(QString());
        // The app's own library stays empty, so the hand-added draw went only to the other file.
        QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_Draws")), QStringLiteral("0"));
        setAccessDatabaseFile(file);
        QCOMPARE(stored().size(), 1);
        // Cleared again so that nothing after this slot reads or writes the other file.
        setAccessDatabaseFile(QString());
    }

    void statements()
    {
        // The single quote in the source is doubled, the date is written as yyyy-MM-dd, manual
        // false becomes 0, and each line starts with a blank and ends in CR LF.
        QCOMPARE(DrawHistory::insertStatement(hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7"), QDate(2024, 3, 28)),
                     QStringLiteral("it's.txt"), false),
            QStringLiteral(" insert into tb_Draws \r\n"
                           " ( issue, drawDate, red1, red2, red3, red4, red5, red6, blue, source, manual ) values \r\n"
                           " (2024036,'2024-03-28',1,5,12,19,25,33,7,'it''s.txt',0)\r\n"));
        QCOMPARE(DrawHistory::deleteStatement(2024036),
            QStringLiteral(" delete from tb_Draws \r\n where issue = 2024036\r\n"));
        // The list is ordered by issue, descending, which is the newest-first order readAll
        // returns.
        QCOMPARE(
            DrawHistory::listStatement(), QStringLiteral(" select * \r\n from tb_Draws \r\n order by issue desc \r\n"));
    }
};

QTEST_GUILESS_MAIN(TestDrawHistoryDb)
#include "tst_db_drawhistory.moc"
