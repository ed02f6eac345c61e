// Groups of helper calls that are stored all together or not at all.

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/Connection.h"
#include "db/SqlText.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QtTest>

namespace {

// Checks that a TransactionGroup on the stack turns the helper calls made while it lives
// (ExecInsert, ExecSql, ExecDelete, GetMaxID, GetQuery) into one unit for the "access" kind:
// stored together on commit, or undone together on failure, early end or an abandoned outer group.
// Each test builds a TempAppDir database, records helper messages and sent statement texts through
// DbWatch, and compares snapshot() before and after. The tests also check that helper connections
// are gone afterwards, that calls after a commit run alone, and that the writable and free-space
// probes fail stores only while they report trouble.
const QString accessKind = QStringLiteral("access");

// Builds the title insert exactly as it is sent, CRLF breaks included, because
// commitStoresEverything compares these texts with what DbWatch records.
QString insertTitle(const QString &title)
{
    return QStringLiteral(" insert into tb_MathTitle\r\n( title, xuan, zhong, bao, zhu ) values \r\n (")
        + QuotedStr(title) + QStringLiteral(",8\r\n,6,5,2 ) \r\n");
}

// Content insert for one title id and zhu; only these two values vary, so insertRow(2, 3) sends
// values (2,3,1,2,3,4,5,6).
QString insertRow(int id, int zhu)
{
    return QStringLiteral(" insert into tb_MathContent \r\n ( TitleID, zhu, red1, red2, red3, red4, red5, red6 ) "
                          "values \r\n (%1,%2,1,2,3,4,5,6)\r\n")
        .arg(id)
        .arg(zhu);
}

// The stored state, read beside the helpers.
QString snapshot(const TempAppDir &app)
{
    // Gives "titles/contents/title list", e.g. one title 'before' and no rows reads "1/0/before";
    // coalesce makes empty tables read "0/0/".
    return app.scalar(QStringLiteral("select (select count(*) from tb_MathTitle) || '/' || "
                                     "(select count(*) from tb_MathContent) || '/' || "
                                     "coalesce((select group_concat(title, ',') from tb_MathTitle), '')"));
}

} // namespace

// Each slot is one QtTest case; a slot ending in _data feeds rows to the case of the same name.
class TestTransaction final : public QObject
{
    Q_OBJECT

private slots:
    void commitStoresEverything();
    void failureRollsBackEverything_data();
    void failureRollsBackEverything();
    void endWithoutCommitRollsBack();
    void gateFailureRunsNothing();
    void callsAfterCommitRunAlone();
    void joiningGroup_data();
    void joiningGroup();
    void otherKindRefused();
    void readOnlyForAWhileDoesNotStick();
    void fullDiskReadsAndNamesTheCause();
};

void TestTransaction::commitStoresEverything()
{
    TempAppDir app;
    QVERIFY(app.exec(QStringLiteral("insert into tb_MathTitle (title) values ('before')")));
    DbWatch watch;
    QStringList expectedStatements;
    auto *query = new Query(this);
    {
        TransactionGroup group;
        QVERIFY(group.isOpen());
        QVERIFY(ExecInsert(insertTitle(QStringLiteral("header")), accessKind));
        // The table already holds 'before' as id 1, so the group's uncommitted header must be id
        // 2.
        const int id = GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), accessKind);
        QCOMPARE(id, 2); // the group sees its own header
        for (int zhu = 1; zhu <= 3; ++zhu)
            QVERIFY(ExecInsert(insertRow(id, zhu), accessKind));
        QVERIFY(!ExecDelete(QStringLiteral(" delete from tb_TempResult \r\n"), accessKind)); // no row: no failure
        // The query is filled inside the group but must stay readable after it ends.
        GetQuery(*query, QStringLiteral(" select * \r\n from tb_MathContent \r\n where TitleID =2\r\n"), accessKind);
        QCOMPARE(query->recordCount(), 3);

        // Nobody else sees any of it yet.
        QCOMPARE(snapshot(app), QStringLiteral("1/0/before"));
        QVERIFY(!group.failed());
        QVERIFY(group.commit());
        QVERIFY(group.commit()); // a second commit only reports
    }
    QCOMPARE(snapshot(app), QStringLiteral("2/3/before,header"));
    QCOMPARE(query->recordCount(), 3); // still readable after the group
    delete query;
    // Every helper connection used by the group is gone once the group ends and the query is
    // deleted.
    QCOMPARE(helperConnectionNames(), QStringList());
    QCOMPARE(watch.messages, QStringList());

    // The same statement texts as single calls.
    expectedStatements << insertTitle(QStringLiteral("header"))
                       << QStringLiteral("select max(id) as MaxNum  from tb_Mathtitle") << insertRow(2, 1)
                       << insertRow(2, 2) << insertRow(2, 3) << QStringLiteral(" delete from tb_TempResult \r\n")
                       << QStringLiteral(" select * \r\n from tb_MathContent \r\n where TitleID =2\r\n");
    // The group must not change the text of what is sent, including GetMaxID's generated select.
    QCOMPARE(watch.statements, expectedStatements);
}

void TestTransaction::failureRollsBackEverything_data()
{
    QTest::addColumn<int>("failAt"); // which of the six calls fails
    QTest::addColumn<QStringList>("reports");

    const QStringList execSql { QStringLiteral("ExecSql") };
    QTest::newRow("first call") << 0 << execSql;
    QTest::newRow("second call") << 1 << execSql;
    QTest::newRow("after GetMaxID") << 3 << execSql;
    QTest::newRow("last call") << 5 << execSql;
    // failAt 2 points GetMaxID at a missing table, so its inner GetQuery fails and both helpers
    // report.
    QTest::newRow("GetMaxID on a missing table")
        << 2 << QStringList { QStringLiteral("GetQuery"), QStringLiteral("GetMaxID") };
    // -2 passes a table name with a where clause; GetMaxID refuses it without sending anything,
    // which the count check below relies on.
    QTest::newRow("GetMaxID refusing a name") << -2 << QStringList { QStringLiteral("GetMaxID") };
}

void TestTransaction::failureRollsBackEverything()
{
    QFETCH(int, failAt);
    QFETCH(QStringList, reports);
    TempAppDir app;
    QVERIFY(app.exec(QStringLiteral("insert into tb_MathTitle (title) values ('kept')")));
    QVERIFY(app.exec(QStringLiteral("insert into tb_MathContent (TitleID, zhu) values (1, 1)")));
    const QString before = snapshot(app);
    DbWatch watch;
    QStringList results;
    int statementsBeforeFailure = -1;
    {
        TransactionGroup group;
        QVERIFY(group.isOpen());
        // Six calls, with call 2 always GetMaxID. For failAt 3: delete, title insert, select max,
        // then the bad insert fails; calls 4 and 5 return false unsent, so four statements are
        // recorded.
        for (int call = 0; call < 6; ++call) {
            // Counts the statements sent before the failing call, so the later check can tell
            // whether anything was sent after it.
            if (call == qAbs(failAt) || (failAt == -2 && call == 2))
                statementsBeforeFailure = int(watch.statements.size());
            if (call == 2) {
                const QString table = failAt == 2 ? QStringLiteral("tb_Nothing")
                    : failAt == -2                ? QStringLiteral("tb_MathTitle where 1")
                                                  : QStringLiteral("tb_Mathtitle");
                results << QString::number(GetMaxID(table, QStringLiteral("id"), accessKind));
                continue;
            }
            const QString statement = call == failAt ? QStringLiteral("insert into tb_Nothing values (1)")
                : call == 0                          ? QStringLiteral(" delete from tb_MathContent \r\n")
                : call == 1                          ? insertTitle(QStringLiteral("new"))
                                                     : insertRow(2, call);
            results << (ExecSql(statement, accessKind) ? QStringLiteral("true") : QStringLiteral("false"));
        }
        QVERIFY(group.failed());
        // A failed group refuses to commit and stays failed.
        QVERIFY(!group.commit());
        QVERIFY(group.failed());
    }
    QCOMPARE(snapshot(app), before);

    QStringList helpers;
    for (const QString &message : std::as_const(watch.messages))
        helpers << message.section(u'\r', 0, 0).mid(4);
    QCOMPARE(helpers, reports);
    // From the failure on, every call returns false (-1) and nothing more reaches the database.
    const int firstFailed = failAt == -2 ? 2 : failAt;
    for (int call = firstFailed; call < 6; ++call)
        QVERIFY2(results.at(call) == QStringLiteral("false") || results.at(call) == QStringLiteral("-1"),
            qPrintable(results.join(u',')));
    // The failing statement itself is sent once (+1), except a refused name, which sends nothing.
    QCOMPARE(watch.statements.size(), statementsBeforeFailure + (failAt == -2 ? 0 : 1));
    QCOMPARE(helperConnectionNames(), QStringList());
}

// A group that goes out of scope without commit undoes both inserts and reports nothing.
void TestTransaction::endWithoutCommitRollsBack()
{
    TempAppDir app;
    DbWatch watch;
    {
        TransactionGroup group;
        QVERIFY(ExecInsert(insertTitle(QStringLiteral("dropped")), accessKind));
        QVERIFY(ExecInsert(insertRow(1, 1), accessKind));
    }
    QCOMPARE(snapshot(app), QStringLiteral("0/0/"));
    QCOMPARE(watch.messages, QStringList());
    QCOMPARE(helperConnectionNames(), QStringList());
    // The helpers work on their own again.
    QVERIFY(ExecInsert(insertTitle(QStringLiteral("alone")), accessKind));
    QCOMPARE(snapshot(app), QStringLiteral("1/0/alone"));
}

void TestTransaction::gateFailureRunsNothing()
{
    TempAppDir app;
    // With the database file gone the group cannot open, and every helper call in it must fail
    // quietly.
    QVERIFY(QFile::remove(app.databaseFile()));
    DbWatch watch;
    TransactionGroup group;
    QVERIFY(!group.isOpen());
    QVERIFY(group.failed());
    QVERIFY(!ExecInsert(insertTitle(QStringLiteral("x")), accessKind));
    QCOMPARE(GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), accessKind), -1);
    Query query;
    GetQuery(query, QStringLiteral("select 1 as x"), accessKind);
    QVERIFY(!query.isActive());
    QVERIFY(!group.commit());
    QCOMPARE(watch.messages, QStringList());
    QCOMPARE(watch.statements, QStringList());
    // The failed group must not create the database file again.
    QVERIFY(!QFile::exists(app.databaseFile()));
}

void TestTransaction::callsAfterCommitRunAlone()
{
    TempAppDir app;
    DbWatch watch;
    TransactionGroup group;
    QVERIFY(ExecInsert(insertTitle(QStringLiteral("in group")), accessKind));
    QVERIFY(group.commit());
    QVERIFY(ExecInsert(insertTitle(QStringLiteral("after")), accessKind));
    // After commit the group no longer gathers calls, so this failure stands alone.
    QVERIFY(!ExecInsert(QStringLiteral("insert into tb_Nothing values (1)"), accessKind));
    // Both earlier inserts survive the later failure, and it produces exactly one message.
    QCOMPARE(snapshot(app), QStringLiteral("2/0/in group,after")); // the failure undid nothing before it
    QCOMPARE(watch.messages.size(), 1);
}

void TestTransaction::joiningGroup_data()
{
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<QString>("stored");

    QTest::newRow("both commit") << true << true << "2/0/outer,inner";
    QTest::newRow("inner abandoned") << false << true << "0/0/";
    QTest::newRow("outer abandoned") << true << false << "0/0/";
}

void TestTransaction::joiningGroup()
{
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(QString, stored);
    TempAppDir app;
    DbWatch watch;
    {
        TransactionGroup outer;
        QVERIFY(ExecInsert(insertTitle(QStringLiteral("outer")), accessKind));
        {
            // A group of the same kind opened inside another joins it and does not commit on its
            // own.
            TransactionGroup inner(accessKind);
            QVERIFY(inner.isOpen());
            QVERIFY(ExecInsert(insertTitle(QStringLiteral("inner")), accessKind));
            if (innerCommits)
                QVERIFY(inner.commit());
        }
        QCOMPARE(snapshot(app), QStringLiteral("0/0/")); // only the outer group commits
        // Abandoning the inner group marks the outer one failed, so the outer commit then returns
        // false.
        QCOMPARE(outer.failed(), !innerCommits);
        if (outerCommits)
            QCOMPARE(outer.commit(), innerCommits);
    }
    QCOMPARE(snapshot(app), stored);
    QCOMPARE(watch.messages, QStringList());
}

void TestTransaction::otherKindRefused()
{
    TempAppDir app;
    DbWatch watch;
    TransactionGroup group;
    // A group of another kind cannot open while the access group is open, and refusing it leaves
    // that group working.
    TransactionGroup other(QStringLiteral("mssql"));
    QVERIFY(!other.isOpen());
    QVERIFY(other.failed());
    QVERIFY(!other.commit());
    QVERIFY(ExecInsert(insertTitle(QStringLiteral("kept")), accessKind));
    QVERIFY(group.commit());
    QCOMPARE(snapshot(app), QStringLiteral("1/0/kept"));
    QCOMPARE(watch.messages, QStringList());
}

// A folder that cannot be written for a while (made read-only, or held by
// another program) makes stores fail while it lasts, and only while it lasts:
// once it can be written again, the next store goes through, with no restart.
void TestTransaction::readOnlyForAWhileDoesNotStick()
{
    TempAppDir app;
    // The database files are released before the probe is installed.
    releaseDatabaseFiles();
    bool folderWritable = false;
    setWritableProbe([&folderWritable](const QString &) { return folderWritable; });
    // The guard puts the default probe back even when a failed check leaves the test early.
    const auto restore = qScopeGuard([] { setWritableProbe({}); });
    DbWatch watch;
    QVERIFY(!ExecInsert(insertTitle(QStringLiteral("while read-only")), accessKind));
    QCOMPARE(watch.messages.size(), 1);
    QCOMPARE(snapshot(app), QStringLiteral("0/0/"));

    folderWritable = true;
    // Clearing the watch lets the second phase check only its own messages.
    watch.clear();
    QVERIFY(ExecInsert(insertTitle(QStringLiteral("once writable")), accessKind));
    QCOMPARE(watch.messages, QStringList());
    QCOMPARE(snapshot(app), QStringLiteral("1/0/once writable"));
}

// On a full disk reading needs no room: a query works, and a store fails
// with one message that names the cause. Once there is room, it is stored.
void TestTransaction::fullDiskReadsAndNamesTheCause()
{
    TempAppDir app;
    QVERIFY(app.exec(QStringLiteral("insert into tb_MathTitle (title) values ('before')")));
    releaseDatabaseFiles();
    qint64 room = 0;
    // room is captured by reference, so changing it later changes what every store sees.
    setFreeSpaceProbe([&room](const QString &) { return room; });
    const auto restore = qScopeGuard([] { setFreeSpaceProbe({}); });
    DbWatch watch;
    Query query;
    GetQuery(query, QStringLiteral(" select * from tb_MathTitle "), accessKind);
    QVERIFY(query.isActive());
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(watch.messages, QStringList());

    QVERIFY(!ExecInsert(insertTitle(QStringLiteral("on a full disk")), accessKind));
    QCOMPARE(watch.messages.size(), 1);
    // The message must name the cause text and must not report the folder as read-only.
    QVERIFY2(watch.messages.first().contains(QStringLiteral("磁盘已满")), qPrintable(watch.messages.first()));
    QVERIFY2(!watch.messages.first().contains(QStringLiteral("readonly")), qPrintable(watch.messages.first()));
    QCOMPARE(snapshot(app), QStringLiteral("1/0/before"));

    // 1 << 30 is 1073741824 bytes, enough room for the next store to go through.
    room = qint64(1) << 30;
    watch.clear();
    QVERIFY(ExecInsert(insertTitle(QStringLiteral("with room")), accessKind));
    QCOMPARE(watch.messages, QStringList());
    QCOMPARE(snapshot(app), QStringLiteral("2/0/before,with room"));
}

// Runs the cases under a core application with no GUI.
QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_db_transaction.moc"
