// The shipped formulas compiled into the program, and restoring the ones the
// library lacks: nothing duplicated, the player's formulas untouched, all or nothing.

#include "TestSupport.h"

#include "core/wheelseed.h"
#include "db/ADOHelper.h"
#include "db/ShippedFormulas.h"

#include <QtTest>

namespace {

// Copies each fixed-size WheelRow into a plain list of ints, keeping row order, because
// insertFormula in this file takes rows in that form.
QList<QList<int>> asLists(const QList<WheelRow> &rows)
{
    QList<QList<int>> out;
    for (const WheelRow &r : rows)
        out.append(QList<int>(r.begin(), r.end()));
    return out;
}

} // namespace

// Each test gets a fresh temporary app folder from init(), and cleanup() drops it, so one test's
// restore never sees another test's formulas.
class TestRestore final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resourceMatchesSeedFile();
    void emptyLibraryGetsEveryFormulaInListOrder();
    void onlyMissingOnesAreAdded();
    void secondRestoreChangesNothing();
    void failureStoresNothing();

private:
    // Every header and row, in id order: title|xuan|zhong|bao|zhu, then TitleID|zhu|reds.
    QString dump() const;

    // Made anew in init() and released in cleanup(), once for every test.
    std::unique_ptr<TempAppDir> m_dir;
    // The compiled-in list, read again for each test; tests index into it at 10, 20, 30 and at its
    // middle.
    QList<SeedFormula> m_shipped;
};

void TestRestore::init()
{
    m_dir = std::make_unique<TempAppDir>();
    QVERIFY(m_dir->isValid());
    m_shipped = shippedFormulas();
    // More than 100 entries keeps the fixed indices 10, 20, 30 and size()/2 used by the tests in
    // range.
    QVERIFY(m_shipped.size() > 100);
}

void TestRestore::cleanup()
{
    m_dir.reset();
}

QString TestRestore::dump() const
{
    // Headers and rows are joined with ';' and the two halves are separated by " / ";
    // onlyMissingOnesAreAdded splits on that marker to compare headers alone.
    return m_dir->scalar(QStringLiteral("select group_concat(v, ';') from (select id||'|'||title||'|'||xuan||'|'||"
                                        "zhong||'|'||bao||'|'||zhu as v from tb_MathTitle order by id)"))
        + QStringLiteral(" / ")
        + m_dir->scalar(QStringLiteral("select group_concat(v, ';') from (select TitleID||'|'||zhu||'|'||red1||'|'||"
                                       "red2||'|'||red3||'|'||red4||'|'||red5||'|'||red6 as v from tb_MathContent "
                                       "order by TitleID, zhu)"));
}

void TestRestore::resourceMatchesSeedFile()
{
    // The same text file is read from the source tree when the test runs, so WHEEL_SOURCE_DIR must
    // point at it.
    const QList<SeedFormula> file
        = readSeedFile(qEnvironmentVariable("WHEEL_SOURCE_DIR") + QStringLiteral("/Data/seed/formulas.txt"));
    // The counts are compared first, so the index loop below cannot run past the end of either
    // list.
    QCOMPARE(m_shipped.size(), file.size());
    for (qsizetype i = 0; i < file.size(); ++i) {
        QCOMPARE(m_shipped[i].title, file[i].title);
        QCOMPARE(m_shipped[i].rows, file[i].rows);
    }
}

void TestRestore::emptyLibraryGetsEveryFormulaInListOrder()
{
    DbWatch watch;
    // With an empty library no shipped formula can match, so every one is added and none is
    // counted as present.
    const RestoreOutcome outcome = restoreShippedFormulas();
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.added, int(m_shipped.size()));
    QCOMPARE(outcome.present, 0);
    QVERIFY(watch.messages.isEmpty());
    // Newest first is the shipped order.
    QStringList expected;
    for (const SeedFormula &f : m_shipped)
        expected.append(f.title);
    // The first shipped formula is stored last and so gets the highest id. With shipped A, B, C
    // the ids are C=1, B=2, A=3, and reading by id descending gives A|B|C, the list order.
    QCOMPARE(m_dir->scalar(QStringLiteral(
                 "select group_concat(title, '|') from (select title from tb_MathTitle order by id desc)")),
        expected.join(u'|'));
    // Rows and header of one formula, as shipped.
    const SeedFormula &f = m_shipped[m_shipped.size() / 2];
    const QString id = m_dir->scalar(QStringLiteral("select id from tb_MathTitle where title = '%1'").arg(f.title));
    // xuan, zhong and bao hold v, m and t, and zhu holds the row count. A 选9 中5保4 formula of 5
    // rows must read "9/5/4/5".
    QCOMPARE(m_dir->scalar(
                 QStringLiteral("select xuan||'/'||zhong||'/'||bao||'/'||zhu from tb_MathTitle where id = %1").arg(id)),
        QStringLiteral("%1/%2/%3/%4").arg(f.v).arg(f.m).arg(f.t).arg(f.rows.size()));
    // The stored rows, read in zhu order, must give the shipped rows in their shipped order, six
    // positions each.
    QStringList rows;
    for (const WheelRow &r : f.rows)
        rows.append(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]).arg(r[4]).arg(r[5]));
    QCOMPARE(m_dir->scalar(QStringLiteral("select group_concat(v, ',') from (select red1||' '||red2||' '||red3||' '||"
                                          "red4||' '||red5||' '||red6 as v from tb_MathContent where TitleID = %1 "
                                          "order by zhu)")
                               .arg(id)),
        rows.join(u','));
}

void TestRestore::onlyMissingOnesAreAdded()
{
    // The player's own formula; a shipped one kept under another title with its rows in another order;
    // a shipped title over rows of the player's own.
    const SeedFormula &kept = m_shipped[10];
    // Same rows as a shipped formula, but reversed and under another title. Restore still counts
    // it as present, so matching does not depend on the title or the row order.
    const SeedFormula &renamed = m_shipped[20];
    QList<QList<int>> reversed = asLists(renamed.rows);
    std::reverse(reversed.begin(), reversed.end());
    QVERIFY(m_dir->insertFormula(QStringLiteral("我的公式"), 9, 5, 4, { { 1, 2, 3, 4, 5, 6 }, { 4, 5, 6, 7, 8, 9 } }));
    QVERIFY(m_dir->insertFormula(kept.title, kept.v, kept.m, kept.t, asLists(kept.rows)));
    QVERIFY(m_dir->insertFormula(QStringLiteral("改过名字"), renamed.v, renamed.m, renamed.t, reversed));
    // Shipped title, but its first row is dropped and a foreign row is appended. The row count is
    // unchanged but the content differs, so restore adds the shipped formula beside it.
    const SeedFormula &lookalike = m_shipped[30];
    QVERIFY(m_dir->insertFormula(lookalike.title, lookalike.v, lookalike.m, lookalike.t,
        asLists(lookalike.rows.mid(1)) + QList<QList<int>> { { 1, 2, 3, 4, 5, 6 } }));
    // Snapshot taken before restoring, used to check that the four existing formulas are
    // untouched.
    const QString before = dump();

    const RestoreOutcome outcome = restoreShippedFormulas();
    QVERIFY(outcome.ok);
    // Only kept and renamed count as present. The player's formula matches nothing shipped, and
    // lookalike's rows differ from its namesake.
    QCOMPARE(outcome.present, 2);
    QCOMPARE(outcome.added, int(m_shipped.size()) - 2);
    // The four formulas there before are exactly as they were (ids 1..4 come first in the dump).
    const QString after = dump();
    // New headers get ids above 4 and sort after the old ones, so the old header text followed by
    // ';' must be a prefix. Rows are checked by count below.
    const QString headersBefore = before.section(QStringLiteral(" / "), 0, 0);
    QVERIFY(after.startsWith(headersBefore + u';'));
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_MathTitle where title = '%1'").arg(kept.title)),
        QStringLiteral("1"));
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_MathTitle where title = '%1'").arg(lookalike.title)),
        QStringLiteral("2"));
    // Each of the four formulas keeps its row count: 2 for the player's, kept's and renamed's
    // shipped counts, and lookalike's count, since mid(1) plus one row leaves it unchanged.
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_MathContent where TitleID <= 4")),
        QString::number(2 + kept.rows.size() + renamed.rows.size() + lookalike.rows.size()));
}

void TestRestore::secondRestoreChangesNothing()
{
    // The first restore fills the empty library, so the second one finds every formula present.
    QVERIFY(restoreShippedFormulas().ok);
    const QString once = dump();
    const RestoreOutcome again = restoreShippedFormulas();
    QVERIFY(again.ok);
    QCOMPARE(again.added, 0);
    QCOMPARE(again.present, int(m_shipped.size()));
    // An identical dump shows that no row was added, changed or renumbered.
    QCOMPARE(dump(), once);
}

void TestRestore::failureStoresNothing()
{
    // A formula of the player's own, so the undone restore has something it must leave in place.
    QVERIFY(m_dir->insertFormula(QStringLiteral("我的公式"), 9, 5, 4, { { 1, 2, 3, 4, 5, 6 } }));
    // The database refuses a row once some fifty formulas are in: the failure comes mid-way.
    QVERIFY(m_dir->exec(QStringLiteral("create trigger full_up before insert on tb_MathContent when "
                                       "(select count(*) from tb_MathTitle) > 50 begin select raise(abort, "
                                       "'disk full'); end")));
    const QString before = dump();
    DbWatch watch;
    const RestoreOutcome outcome = restoreShippedFormulas();
    QVERIFY(!outcome.ok);
    // Some formulas were inserted before the trigger fired, yet added is 0: the restore is
    // reported as wholly undone.
    QCOMPARE(outcome.added, 0);
    // Exactly one message is reported, and it carries the database's own text.
    QCOMPARE(watch.messages.size(), 1);
    QVERIFY(watch.messages.first().contains(QStringLiteral("disk full")));
    // The dump is unchanged, so the formulas stored before the failure were taken back and the
    // player's formula survives.
    QCOMPARE(dump(), before);
}

QTEST_MAIN(TestRestore)
#include "tst_db_restore.moc"
