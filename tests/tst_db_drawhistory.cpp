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

class TestDrawHistoryDb final : public QObject
{
    Q_OBJECT

private slots:
    void importAndList()
    {
        TempAppDir app;
        DbWatch watch;
        const DrawHistory::ImportOutcome outcome
            = DrawHistory::importDraws({ hd(2024035, QStringLiteral("3 8 14 22 27 31 + 12"), QDate(2024, 3, 26)),
                                           hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7")) },
                QStringLiteral("a.txt"), false);
        QVERIFY(outcome.stored);
        QCOMPARE(outcome.text(), QStringLiteral("新增 2 期，未变 0 期"));
        QCOMPARE(stored(),
            QStringList({ QStringLiteral("2024036 01 05 12 19 25 33 + 07 a.txt"),
                QStringLiteral("2024035 2024-03-26 03 08 14 22 27 31 + 12 a.txt") }));
        QCOMPARE(DrawHistory::readDraws().first().issue, 2024035);
        QVERIFY(watch.messages.isEmpty());

        // The same file again changes nothing; a date it adds is taken.
        const DrawHistory::ImportOutcome again
            = DrawHistory::importDraws({ hd(2024035, QStringLiteral("3 8 14 22 27 31 + 12")),
                                           hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7"), QDate(2024, 3, 28)) },
                QStringLiteral("b.txt"), false);
        QCOMPARE(again.text(), QStringLiteral("新增 0 期，更新 1 期，未变 1 期"));
        QCOMPARE(stored().first(), QStringLiteral("2024036 2024-03-28 01 05 12 19 25 33 + 07 b.txt"));

        QVERIFY(DrawHistory::remove(2024036));
        QCOMPARE(stored().size(), 1);
    }

    void handAdded_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("kept") << false;
        QTest::newRow("replaced when the caller says so") << true;
    }

    void handAdded()
    {
        QFETCH(bool, replace);
        TempAppDir app;
        QVERIFY(DrawHistory::storeByHand(hd(2024036, QStringLiteral("1 5 12 19 25 32 + 7"))));
        const DrawHistory::ImportOutcome outcome = DrawHistory::importDraws(
            { hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7")), hd(2024037, QStringLiteral("2 4 6 8 10 12 + 1")) },
            QStringLiteral("a.txt"), replace);
        QVERIFY(outcome.stored);
        QCOMPARE(outcome.added, 1);
        QCOMPARE(stored().last(),
            replace ? QStringLiteral("2024036 01 05 12 19 25 33 + 07 a.txt")
                    : QStringLiteral("2024036 01 05 12 19 25 32 + 07 手工添加 *"));
        QCOMPARE(outcome.text(),
            replace ? QStringLiteral("新增 1 期，替换手工添加的 1 期，未变 0 期")
                    : QStringLiteral("新增 1 期，未变 0 期；保留手工添加的 1 期（文件中的号码不同）"));
    }

    // A statement that fails part-way leaves the library as it was.
    void failureStoresNothing()
    {
        TempAppDir app;
        QVERIFY(DrawHistory::ensureTable());
        QVERIFY(app.exec(QStringLiteral("create trigger refuse before insert on tb_Draws when new.issue = 2024037 "
                                        "begin select raise(abort, 'refused'); end")));
        DbWatch watch;
        const DrawHistory::ImportOutcome outcome = DrawHistory::importDraws(
            { hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7")), hd(2024037, QStringLiteral("2 4 6 8 10 12 + 1")),
                hd(2024038, QStringLiteral("2 4 6 8 10 13 + 1")) },
            QStringLiteral("a.txt"), false);
        QVERIFY(!outcome.stored);
        QCOMPARE(watch.messages.size(), 1);
        QVERIFY(watch.messages.first().contains(QStringLiteral("refused")));
        QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_Draws")), QStringLiteral("0"));
    }

    // A library made before the history existed gets the table, the same as the schema's.
    void olderLibraryUpgraded()
    {
        TempAppDir app;
        const QString fresh = columns(app);
        QVERIFY(fresh.startsWith(QStringLiteral("issue:INTEGER:0::1,drawDate:TEXT:1:'':0,red1:INTEGER:1::0")));
        QVERIFY(app.exec(QStringLiteral("drop table tb_Draws")));
        QVERIFY(app.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'tb_Draws'"))
            == QStringLiteral("0"));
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
        QVERIFY(makeDatabaseFromSchema(file));
        setAccessDatabaseFile(file);
        QVERIFY(DrawHistory::storeByHand(hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7"))));
        setAccessDatabaseFile(QString());
        QCOMPARE(app.scalar(QStringLiteral("select count(*) from tb_Draws")), QStringLiteral("0"));
        setAccessDatabaseFile(file);
        QCOMPARE(stored().size(), 1);
        setAccessDatabaseFile(QString());
    }

    void statements()
    {
        QCOMPARE(DrawHistory::insertStatement(hd(2024036, QStringLiteral("1 5 12 19 25 33 + 7"), QDate(2024, 3, 28)),
                     QStringLiteral("it's.txt"), false),
            QStringLiteral(" insert into tb_Draws \r\n"
                           " ( issue, drawDate, red1, red2, red3, red4, red5, red6, blue, source, manual ) values \r\n"
                           " (2024036,'2024-03-28',1,5,12,19,25,33,7,'it''s.txt',0)\r\n"));
        QCOMPARE(DrawHistory::deleteStatement(2024036),
            QStringLiteral(" delete from tb_Draws \r\n where issue = 2024036\r\n"));
        QCOMPARE(
            DrawHistory::listStatement(), QStringLiteral(" select * \r\n from tb_Draws \r\n order by issue desc \r\n"));
    }
};

QTEST_GUILESS_MAIN(TestDrawHistoryDb)
#include "tst_db_drawhistory.moc"
