// 胆 formulas in the library: stored and read back with their 胆 count and
// rows of 6 - d, kept out of the formula list, a library made before their
// tables existed, and the shipped ones restored and holding their promise.

#include "TestSupport.h"

#include "core/banker.h"
#include "core/errors.h"
#include "db/FormulaLibrary.h"
#include "db/ShippedFormulas.h"

#include <QTest>

#include <memory>

namespace {

// 2 胆 + 10 拖 中6保4: rows of four 拖 holding 中4保2 over the ten.
Formula twoBankersTenLegs()
{
    // Passed to formulaOfRows as title, n = 10, m = 6, t = 4, three rows and d = 2, the order
    // storedAndReadBack uses. Each row holds 6 - 2 = 4 positions, and replacedByIdOfItsOwnKind
    // counts these three rows under TitleID 1.
    return formulaOfRows(
        QStringLiteral("我的 2胆10拖"), 10, 6, 4, { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 1, 2, 9, 10 } }, 2);
}

// Two formulas are equal when title, v, m, t, the 胆 count and the positions of every row match.
// Rows are compared only through positions(), and a formula whose unreadable is not none never
// counts as equal, not even to itself.
bool sameFormula(const Formula &a, const Formula &b)
{
    return a.title == b.title && a.v == b.v && a.m == b.m && a.t == b.t && a.bankers == b.bankers
        && a.positions() == b.positions() && a.unreadable.isNone() && b.unreadable.isNone();
}

} // namespace

// Each slot runs against a fresh TempAppDir made in init and dropped in cleanup, so no test sees
// formulas stored by another. FormulaLibrary is called without naming the directory, while m_dir
// reads the same tables back through scalar and exec.
class TestBankerFormulas final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storedAndReadBack_data();
    void storedAndReadBack();
    void keptOutOfTheFormulaList();
    void libraryWithoutTheTables();
    void replacedWholeOrNotAtAll();
    void replacedByIdOfItsOwnKind_data();
    void replacedByIdOfItsOwnKind();
    void rowOfAnotherSizeIsRefused();
    void shippedOnesAreRestoredAndHold();

private:
    // Held by pointer so that init can build a new directory for every test function and cleanup
    // can destroy it, even after a failed check.
    std::unique_ptr<TempAppDir> m_dir;
};

void TestBankerFormulas::init()
{
    // Made before each test function; the check stops the test before any formula is stored when
    // the directory could not be set up.
    m_dir = std::make_unique<TempAppDir>();
    QVERIFY(m_dir->isValid());
}

void TestBankerFormulas::cleanup()
{
    m_dir.reset();
}

void TestBankerFormulas::storedAndReadBack_data()
{
    // Each data row gives the 胆 count d, then n, m, t and the rows; every row holds 6 - d
    // positions.
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("t");
    QTest::addColumn<QList<WheelRow>>("rows");
    // d = 1 and n = 9 give rows of five. The row (9, 1, 3, 5, 7) is not ascending, so the ordered
    // list comparison in sameFormula also shows that positions keep their stored order.
    QTest::newRow("1胆 rows of five") << 1 << 9 << 6 << 5
                                      << QList<WheelRow> { { 1, 2, 3, 4, 5 }, { 5, 6, 7, 8, 9 }, { 9, 1, 3, 5, 7 } };
    QTest::newRow("2胆 rows of four") << 2 << 10 << 6 << 4 << twoBankersTenLegs().positions();
    // d = 5 leaves one position per row, the smallest row shape used here, and t equals m = 6.
    QTest::newRow("5胆 rows of one") << 5 << 3 << 6 << 6 << QList<WheelRow> { { 1 }, { 2 }, { 3 } };
}

void TestBankerFormulas::storedAndReadBack()
{
    QFETCH(int, d);
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(int, t);
    QFETCH(QList<WheelRow>, rows);
    // The title holds single quotes, so the round trip also covers such text in the stored title.
    const Formula formula = formulaOfRows(QStringLiteral("胆拖 '试'"), n, m, t, rows, d);
    // DbWatch collects the database messages reported while it lives; a clean store leaves none.
    DbWatch watch;
    int id = 0;
    QVERIFY(FormulaLibrary::store(formula, id));
    QVERIFY(id > 0);
    QVERIFY(watch.messages.isEmpty());

    // The filter uses the 胆 count and n together. The same d with n + 1 finds nothing, and the
    // call without arguments lists every 胆 formula, here just one.
    const QList<FormulaHeader> listed = FormulaLibrary::readBankerTitles(d, n);
    QCOMPARE(listed.size(), 1);
    const FormulaHeader &header = listed.first();
    QCOMPARE(header.id, id);
    QCOMPARE(header.bankers, d);
    QCOMPARE(header.v, n);
    QCOMPARE(header.m, m);
    QCOMPARE(header.t, t);
    // zhu in the header is the number of rows, three in every data row.
    QCOMPARE(header.zhu, int(rows.size()));
    QVERIFY(FormulaLibrary::readBankerTitles(d, n + 1).isEmpty());
    QCOMPARE(FormulaLibrary::readBankerTitles().size(), 1);

    const Formula read = FormulaLibrary::readFormula(header);
    QVERIFY(sameFormula(read, formula));
    // Each row read back holds exactly 6 - d positions. The column check below reads red5 for d =
    // 1 and d = 2, and red2 for d = 5 (qMin(5, 7 - d)). It expects rows of five to fill red5, so
    // all three rows count for d = 1, while rows of four and rows of one leave that column empty
    // and count 0.
    for (const FormulaRow &row : read.rows)
        QCOMPARE(row.positions.size(), 6 - d);
    // The columns after the row's positions stay empty.
    QCOMPARE(m_dir->scalar(
                 QStringLiteral("select count(*) from tb_BankerContent where red%1 is not null").arg(qMin(5, 7 - d))),
        d == 1 ? QString::number(rows.size()) : QStringLiteral("0"));
}

// An ordinary formula and a 胆 formula sit side by side, yet readTitles lists only the ordinary
// one, with a 胆 count of 0.
void TestBankerFormulas::keptOutOfTheFormulaList()
{
    // insertFormula writes an ordinary formula straight into the tables and returns its id.
    QVERIFY(m_dir->insertFormula(QStringLiteral("选7 中6保5 (1注)"), 7, 6, 5, { { 1, 2, 3, 4, 5, 6 } }) > 0);
    int id = 0;
    QVERIFY(FormulaLibrary::store(twoBankersTenLegs(), id));
    const QList<FormulaHeader> list = FormulaLibrary::readTitles();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().title, QStringLiteral("选7 中6保5 (1注)"));
    QCOMPARE(list.first().bankers, 0);
    // Deleting every formula of the list leaves the 胆 formulas; they go one by one.
    QVERIFY(FormulaLibrary::removeAll());
    // removeAll cleared only the ordinary list; the 胆 formula is still listed.
    QCOMPARE(FormulaLibrary::readBankerTitles().size(), 1);
    // removeBankerFormula takes the id that store handed back. Afterwards the title list is empty
    // and tb_BankerContent holds no rows, so the rows go together with their title.
    QVERIFY(FormulaLibrary::removeBankerFormula(id));
    QVERIFY(FormulaLibrary::readBankerTitles().isEmpty());
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_BankerContent")), QStringLiteral("0"));
}

void TestBankerFormulas::libraryWithoutTheTables()
{
    // A library made before the 胆 formulas: its formulas read exactly as before, and the
    // tables are made the first time 胆 formulas are asked for.
    QVERIFY(m_dir->exec(QStringLiteral("drop table tb_BankerContent")));
    QVERIFY(m_dir->exec(QStringLiteral("drop table tb_BankerTitle")));
    // Rows of six positions, the shape of an ordinary formula.
    const int six
        = m_dir->insertFormula(QStringLiteral("旧公式"), 8, 5, 4, { { 1, 2, 3, 4, 5, 6 }, { 3, 4, 5, 6, 7, 8 } });
    QVERIFY(six > 0);
    const QList<FormulaHeader> list = FormulaLibrary::readTitles();
    QCOMPARE(list.size(), 1);
    const Formula old = FormulaLibrary::readFormula(list.first());
    QCOMPARE(old.bankers, 0);
    QCOMPARE(old.positions(), (QList<WheelRow> { { 1, 2, 3, 4, 5, 6 }, { 3, 4, 5, 6, 7, 8 } }));
    QCOMPARE(old.rows.first().positions.size(), 6);
    // Reading the ordinary list and one of its formulas does not create the 胆 tables.
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from sqlite_master where name = 'tb_BankerTitle'")),
        QStringLiteral("0"));

    // Asking for 胆 titles in such a library gives an empty list with no reported message, and
    // tb_BankerTitle exists afterwards.
    DbWatch watch;
    QVERIFY(FormulaLibrary::readBankerTitles().isEmpty());
    QVERIFY(watch.messages.isEmpty());
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from sqlite_master where name = 'tb_BankerTitle'")),
        QStringLiteral("1"));
    // The newly made tables take a store and give the same formula back, and the ordinary list
    // still holds only the old formula.
    int id = 0;
    QVERIFY(FormulaLibrary::store(twoBankersTenLegs(), id));
    QVERIFY(sameFormula(FormulaLibrary::readFormula(FormulaLibrary::readBankerTitles().first()), twoBankersTenLegs()));
    QCOMPARE(FormulaLibrary::readTitles().size(), 1);
}

// Storing with a third argument replaces the formula of that id. The changed title and its two
// remaining rows come back under the new id, and only one 胆 formula is listed.
void TestBankerFormulas::replacedWholeOrNotAtAll()
{
    int id = 0;
    QVERIFY(FormulaLibrary::store(twoBankersTenLegs(), id));
    Formula changed = twoBankersTenLegs();
    changed.title = QStringLiteral("改过");
    changed.rows.removeLast();
    int newId = 0;
    QVERIFY(FormulaLibrary::store(changed, newId, id));
    QList<FormulaHeader> listed = FormulaLibrary::readBankerTitles();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().id, newId);
    QVERIFY(sameFormula(FormulaLibrary::readFormula(listed.first()), changed));

    // A row the database refuses: the stored formula stays as it was.
    QVERIFY(m_dir->exec(QStringLiteral("create trigger refuse before insert on tb_BankerContent when new.zhu = 2 "
                                       "begin select raise(abort, 'disk full'); end")));
    // The trigger aborts any tb_BankerContent insert whose zhu is 2, and the replacement is
    // expected to fail on it. store returns false with exactly one reported message, and the
    // changed formula is still the one listed, with both of its rows.
    DbWatch watch;
    int failedId = 0;
    QVERIFY(!FormulaLibrary::store(twoBankersTenLegs(), failedId, newId));
    QCOMPARE(watch.messages.size(), 1);
    listed = FormulaLibrary::readBankerTitles();
    QCOMPARE(listed.size(), 1);
    QVERIFY(sameFormula(FormulaLibrary::readFormula(listed.first()), changed));
}

// Every pairing of the new formula's kind with the kind of the formula it replaces.
void TestBankerFormulas::replacedByIdOfItsOwnKind_data()
{
    QTest::addColumn<bool>("newIsBanker");
    QTest::addColumn<bool>("replacedIsBanker");
    QTest::newRow("胆 replaces 胆") << true << true;
    QTest::newRow("ordinary replaces ordinary") << false << false;
    QTest::newRow("胆 replaces ordinary") << true << false;
    QTest::newRow("ordinary replaces 胆") << false << true;
}

// Both kinds hold a formula of id 1: the one of the kind named goes, whatever the new formula is.
void TestBankerFormulas::replacedByIdOfItsOwnKind()
{
    QFETCH(bool, newIsBanker);
    QFETCH(bool, replacedIsBanker);
    // Ids count separately per kind: the ordinary formula written first gets id 1, and the first 胆
    // formula stored also gets 1.
    QCOMPARE(m_dir->insertFormula(QStringLiteral("普通"), 7, 6, 5, { { 1, 2, 3, 4, 5, 6 } }), 1);
    int id = 0;
    QVERIFY(FormulaLibrary::store(twoBankersTenLegs(), id));
    QCOMPARE(id, 1);

    // The new formula is either a 胆 one with a single row of four or an ordinary one with a single
    // row of six.
    const Formula next = newIsBanker ? formulaOfRows(QStringLiteral("新胆"), 10, 6, 4, { { 1, 2, 3, 4 } }, 2)
                                     : formulaOfRows(QStringLiteral("新普通"), 8, 5, 4, { { 1, 2, 3, 4, 5, 8 } });
    int newId = 0;
    // The fourth argument picks which kind's id 1 is replaced, whatever the kind of the new
    // formula; in every case the new formula receives id 2.
    QVERIFY(FormulaLibrary::store(next, newId, 1, replacedIsBanker));
    QCOMPARE(newId, 2);

    // Each list is reduced to "id title" strings so that both kinds compare in one step.
    QStringList ordinary;
    for (const FormulaHeader &header : FormulaLibrary::readTitles())
        ordinary.append(QStringLiteral("%1 %2").arg(header.id).arg(header.title));
    QStringList bankers;
    for (const FormulaHeader &header : FormulaLibrary::readBankerTitles())
        bankers.append(QStringLiteral("%1 %2").arg(header.id).arg(header.title));
    // Start from both id-1 formulas, empty the list of the replaced kind and put the new formula
    // first in its own kind's list. For 胆 replacing ordinary, the ordinary list ends empty and the
    // 胆 list is "2 新胆" then "1 我的 2胆10拖", with the newer id listed first.
    QStringList expectedOrdinary { QStringLiteral("1 普通") };
    QStringList expectedBankers { QStringLiteral("1 我的 2胆10拖") };
    (replacedIsBanker ? expectedBankers : expectedOrdinary).clear();
    (newIsBanker ? expectedBankers : expectedOrdinary).prepend(QStringLiteral("2 ") + next.title);
    QCOMPARE(ordinary, expectedOrdinary);
    QCOMPARE(bankers, expectedBankers);
    // The replaced formula's rows went with its header; the other kind's rows stay.
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_MathContent where TitleID = 1")),
        replacedIsBanker ? QStringLiteral("1") : QStringLiteral("0"));
    // For TitleID 1, one ordinary row stays when the 胆 formula was replaced and none otherwise;
    // the three rows of twoBankersTenLegs stay when the ordinary one was replaced.
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_BankerContent where TitleID = 1")),
        replacedIsBanker ? QStringLiteral("0") : QStringLiteral("3"));
}

// rowStatements refuses a row whose size is not 6 - d. A second row of five in a 2 胆 formula,
// where four are expected, throws SqlValueError.
void TestBankerFormulas::rowOfAnotherSizeIsRefused()
{
    Formula formula = twoBankersTenLegs();
    formula.rows[1].positions = WheelRow { 1, 2, 3, 4, 5 };
    QVERIFY_THROWS_EXCEPTION(SqlValueError, FormulaLibrary::rowStatements(formula, 1));
    // A formula of six with a short row is refused the same way, never padded.
    Formula six = formulaOfRows(QStringLiteral("六"), 8, 5, 4, { { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3 } });
    // A row of three in a formula with no 胆 count throws the same way.
    QVERIFY_THROWS_EXCEPTION(SqlValueError, FormulaLibrary::rowStatements(six, 1));
    int id = 0;
    // store lets the exception through instead of returning false, and no title is left behind in
    // tb_MathTitle.
    QVERIFY_THROWS_EXCEPTION(SqlValueError, FormulaLibrary::store(six, id));
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_MathTitle")), QStringLiteral("0"));
}

void TestBankerFormulas::shippedOnesAreRestoredAndHold()
{
    // The test expects at least six shipped 胆 formulas.
    const QList<SeedFormula> shipped = shippedBankerFormulas();
    QVERIFY(shipped.size() >= 6);
    // On a fresh library every shipped 胆 formula is added and none were present before.
    const RestoreOutcome outcome = restoreShippedFormulas();
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.bankersAdded, int(shipped.size()));
    QCOMPARE(outcome.bankersPresent, 0);
    const QList<FormulaHeader> listed = FormulaLibrary::readBankerTitles();
    QCOMPARE(listed.size(), shipped.size());
    // Each restored formula is read back and its promise is checked as played.
    for (const FormulaHeader &header : listed) {
        const Formula formula = FormulaLibrary::readFormula(header);
        QCOMPARE(formula.bankers, header.bankers);
        // As played: the conditional promise is the label's, and equals that of the 拖 part.
        const QList<WheelRow> rows = bankerFormulaRows(formula);
        // bankerFormulaRows gives one played row for each stored row.
        QCOMPARE(rows.size(), formula.rows.size());
        const BankerGuarantee held = checkBankerGuarantee(formula.bankers, formula.v, rows);
        // The best t for m hits must reach the label's t; the title names the formula that fails.
        QVERIFY2(held.bestT[formula.m] >= formula.t, qPrintable(formula.title));
        const GuaranteeReport legs = checkGuarantee(formula.v, formula.positions());
        // The played promise equals the 胆 count plus the best that the 拖 positions alone give for
        // m - d hits. For a 2 胆 + 10 拖 中6保4 formula whose 拖 rows hold 中4保2, that is 2 + bestT[4] =
        // 2 + 2 = 4, which meets t = 4.
        QCOMPARE(held.bestT[formula.m], formula.bankers + legs.bestT[formula.m - formula.bankers]);
    }
    // The 2 胆 + 10 拖 cells are there to be listed for the window.
    QCOMPARE(FormulaLibrary::readBankerTitles(2, 10).size(), 3);
    // A second restore adds nothing and finds every shipped formula already present.
    const RestoreOutcome again = restoreShippedFormulas();
    QVERIFY(again.ok);
    QCOMPARE(again.bankersAdded, 0);
    QCOMPARE(again.bankersPresent, int(shipped.size()));
}

QTEST_MAIN(TestBankerFormulas)
#include "tst_db_bankerformulas.moc"
