// 胆 formulas in the formula editor, driven as a player drives it: 胆码 typed
// into its field, the grid following with 6 - d columns, rows typed or pasted,
// the conditional promise on the guarantee line, 增加/修改 storing among the 胆
// formulas (never among the list's), bad rows refused, and the main window's
// 胆拖方式 box opening its chosen 胆 formula in the editor and deleting it.

#include "TestSupport.h"

#include "core/banker.h"
#include "db/ADOHelper.h"
#include "db/FormulaLibrary.h"
#include "forms/GenerateFormula.h"
#include "forms/ufrmEditMath.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/NumberEdit.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// The text of the 完成 box that a successful 增加 or 修改 is expected to show; tests compare it through
// the recorder's textsCaptioned rather than reading any widget.
const QString kStored = QStringLiteral("提示: 执行成功！");

// Reads the Name that the accessibility layer reports for a widget, so labels and buttons are
// checked as a screen reader sees them. It returns an empty string when the object has no
// accessible interface.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Renders rows as "1 2 3;4 5 6": numbers joined by spaces, rows joined by ';'. An empty list gives
// an empty string. Both sides of a comparison go through this, so the container types do not
// matter.
QString rowsText(const QList<QList<int>> &rows)
{
    QStringList lines;
    for (const QList<int> &row : rows) {
        QStringList cells;
        for (const int p : row)
            cells.append(QString::number(p));
        lines.append(cells.join(u' '));
    }
    return lines.join(u';');
}

// Copies each stored row's positions into a QList<int> and hands the result to the overload above.
// A formula read back from the library and the rows the test typed then print the same way.
QString rowsText(const Formula &formula)
{
    QList<QList<int>> rows;
    for (const FormulaRow &row : formula.rows)
        rows.append(QList<int>(row.positions.cbegin(), row.positions.cend()));
    return rowsText(rows);
}

// Every 拖 row of 6 - d positions over n 拖 of a 胆 formula stored directly.
Formula bankerFormula(const QString &title, int d, int n, int m, int t, const QList<QList<int>> &rows)
{
    QList<WheelRow> wheelRows;
    for (const QList<int> &row : rows) {
        // Each WheelRow takes the size of its source row, so a 2胆 row of four positions stays four
        // long. Nothing pads it to six.
        WheelRow wheelRow = WheelRow::ofSize(int(row.size()));
        for (int i = 0; i < row.size(); ++i)
            wheelRow[i] = row.at(i);
        wheelRows.append(wheelRow);
    }
    // The banker count goes last; n, m and t pass through unchanged. The result is given to
    // FormulaLibrary::store to seed the 胆 tables without driving the editor.
    return formulaOfRows(title, n, m, t, wheelRows, d);
}

} // namespace

// QtTest runs init before each slot and cleanup after it, once per data row. Each test therefore
// gets a fresh directory, message recorder and editor; only the 胆拖方式 tests also build the main
// window.
class TestFormsEditBankers final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each of its data rows.
    void init();
    // Runs after each test function; it is also called at the start of init.
    void cleanup();

    void bankerFieldStartsAtZero();
    void gridFollowsBankers_data();
    void gridFollowsBankers();
    void bankersAboveFiveRefused();

    void storesBankerFormula_data();
    void storesBankerFormula();
    void cellsCheckedAgainstLegs();
    void badBankerFormulaStoresNothing_data();
    void badBankerFormulaStoresNothing();
    void guaranteeLineShowsConditionalPromise_data();
    void guaranteeLineShowsConditionalPromise();
    void generatedFormulaIsAnOrdinaryOne();

    void modifyReplacesBankerFormulaById();
    void modifyOfOrdinaryFormulaLeavesBankerFormula();
    void changedBankersAsksBeforeReplacing();

    void comboModifiesChosenBankerFormula();
    void comboDeletesChosenBankerFormula();
    void comboMenuNeedsAFormula();

private:
    // Fills the header fields as a player types them (select all, type).
    void typeField(QLineEdit *field, const QString &text);
    // Types text into a data cell: the first key opens the cell editor.
    void typeIntoCell(int row, int col, const QString &text);
    // Returns the first visible QLineEdit under the grid's viewport, or nullptr when no cell
    // editor is open.
    QLineEdit *openEditor() const;
    // The list's tables as text, to see that they do not change.
    QString ordinaryDump() const;
    // Like ordinaryDump, but over tb_BankerTitle and tb_BankerContent, which hold dan and tuo
    // instead of xuan.
    QString bankerDump() const;

    // For the main window tests: the window, the editor wired as main.cpp wires them, a 胆 formula.
    void openMainWindow();

    // Destroyed last in cleanup, so the database directory outlives both windows.
    std::unique_ptr<TempAppDir> m_dir;
    // Captures message boxes instead of showing them, and gives back the answers queued with
    // queueAnswer.
    std::unique_ptr<Seam::Recorder> m_seam;
    // The editor under test; its raw pointer is also placed in the global frmEditMath.
    std::unique_ptr<TfrmEditMath> m_w;
    // Created only by openMainWindow; in the other tests it stays empty.
    std::unique_ptr<TfrmMain> m_main;
    // Collects every statement text reported through setStatementRecorder, so a test can prove
    // that a refused store ran none.
    QStringList m_statements;
};

// cleanup runs first, so any window or directory still held is destroyed before the new ones are
// made.
void TestFormsEditBankers::init()
{
    cleanup();
    m_dir = std::make_unique<TempAppDir>(true);
    QVERIFY(m_dir->isValid());
    // The windows load ball images from the application directory, so these must exist before any
    // window is built.
    QVERIFY(ensureBallPictures(*m_dir));
    m_seam = std::make_unique<Seam::Recorder>();
    m_statements.clear();
    // Any message that goes through the reporter fails the test at once. Expected messages must
    // therefore show up on lblMsg or in the recorder's boxes.
    setMessageReporter([](const QString &text) { QFAIL(qPrintable(text)); });
    m_w = std::make_unique<TfrmEditMath>();
    // The editor is also reached through this global, so it must point at the instance that
    // receives the clicks.
    frmEditMath = m_w.get();
    // Stopped so that its timeout cannot fire and change lblMsg while assertions are still reading
    // it.
    m_w->tmrAutoClearMsg->stop();
    m_w->show();
    // Clicks and key events are only delivered reliably once the window is mapped.
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
}

// The recorders are detached first. Each global is nulled before the object it points to is
// destroyed, so nothing reached through frmEditMath or frmMain dangles. The directory goes last.
void TestFormsEditBankers::cleanup()
{
    setStatementRecorder(nullptr);
    setMessageReporter(nullptr);
    frmEditMath = nullptr;
    m_w.reset();
    frmMain = nullptr;
    m_main.reset();
    m_seam.reset();
    m_dir.reset();
}

// Focus and select-all make the typed text replace the whole field, the way a player retypes it.
// An empty text becomes one Backspace that deletes the selection, because keyClicks with an empty
// string sends no key.
void TestFormsEditBankers::typeField(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// Only the viewport's children are searched, which is where the grid's cell editor lives.
QLineEdit *TestFormsEditBankers::openEditor() const
{
    const auto editors = m_w->sgMathContent->viewport()->findChildren<QLineEdit *>();
    for (QLineEdit *editor : editors) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Typing into a cell takes three steps. First the cell is made current, and the column is checked,
// since the grid may not accept it. Then the first character goes to the grid; toLatin1 limits it
// to ASCII digits, and that key opens the cell editor. Finally the rest goes to that editor and
// Return commits. The text must not be empty.
void TestFormsEditBankers::typeIntoCell(int row, int col, const QString &text)
{
    StringGrid *grid = m_w->sgMathContent;
    grid->setRow(row);
    grid->setCol(col);
    QCOMPARE(grid->Col(), col);
    QTest::keyClick(grid, text.at(0).toLatin1());
    QLineEdit *editor = openEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!openEditor());
}

// Each table is rendered as one string with rows ordered by id and by zhu. Two dumps are therefore
// equal exactly when the stored rows are equal. With both tables empty the result is " / ".
QString TestFormsEditBankers::ordinaryDump() const
{
    return m_dir->scalar(QStringLiteral("select group_concat(v, ';') from (select "
                                        "id||'|'||title||'|'||xuan||'|'||zhong||'|'||bao||'|'||zhu as v "
                                        "from tb_MathTitle order by id)"))
        + QStringLiteral(" / ")
        + m_dir->scalar(QStringLiteral(
            "select group_concat(v, ';') from (select TitleID||'|'||zhu||'|'||red1||'|'||red2||'|'||red3||'|'||red4"
            "||'|'||red5||'|'||red6 as v from tb_MathContent order by TitleID, zhu)"));
}

// ifnull is needed because rows shorter than five leave the last red columns empty. A 2胆 row 1 2 3
// 4 of formula 2 dumps as "2|1|1|2|3|4|".
QString TestFormsEditBankers::bankerDump() const
{
    return m_dir->scalar(QStringLiteral("select group_concat(v, ';') from (select "
                                        "id||'|'||title||'|'||dan||'|'||tuo||'|'||zhong||'|'||bao||'|'||zhu as v "
                                        "from tb_BankerTitle order by id)"))
        + QStringLiteral(" / ")
        + m_dir->scalar(QStringLiteral("select group_concat(v, ';') from (select TitleID||'|'||zhu||'|'||"
                                       "ifnull(red1,'')||'|'||ifnull(red2,'')||'|'||ifnull(red3,'')||'|'||"
                                       "ifnull(red4,'')||'|'||ifnull(red5,'') as v "
                                       "from tb_BankerContent order by TitleID, zhu)"));
}

// ---- the 胆 field and the grid ----------------------------------------------------

void TestFormsEditBankers::bankerFieldStartsAtZero()
{
    // The field and its spinner start at 0 胆, which is an ordinary formula.
    QCOMPARE(m_w->lbl6->text(), QStringLiteral("胆码:"));
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("0"));
    // The spinner is limited to 0 to 5 胆.
    QCOMPARE(m_w->udDan->minimum(), 0);
    QCOMPARE(m_w->udDan->maximum(), 5);
    QCOMPARE(accessibleName(m_w->edtDan), QStringLiteral("胆码"));
    QCOMPARE(accessibleName(m_w->udDan->upButton()), QStringLiteral("胆码 加一"));
    QCOMPARE(m_w->bankers(), 0);
    // Seven columns: the row-number column plus six positions. Each 胆 removes one position column.
    QCOMPARE(m_w->sgMathContent->ColCount(), 7);
    // The spinner steps it, the grid follows, and down again to an ordinary formula.
    QTest::mouseClick(m_w->udDan->upButton(), Qt::LeftButton);
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("1"));
    QCOMPARE(m_w->sgMathContent->ColCount(), 6);
    QTest::mouseClick(m_w->udDan->downButton(), Qt::LeftButton);
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("0"));
    QCOMPARE(m_w->sgMathContent->ColCount(), 7);
    // At the minimum of 0, the down button leaves the field unchanged.
    QTest::mouseClick(m_w->udDan->downButton(), Qt::LeftButton);
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("0"));
}

// One row for each 胆 count from 0 to 5. The label reads 选: only at 0; any 胆 turns it into 拖码:.
void TestFormsEditBankers::gridFollowsBankers_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("xuanLabel");
    for (int d = 0; d <= 5; ++d)
        QTest::addRow("%d胆", d) << d << (d == 0 ? QStringLiteral("选:") : QStringLiteral("拖码:"));
}

void TestFormsEditBankers::gridFollowsBankers()
{
    QFETCH(int, d);
    QFETCH(QString, xuanLabel);
    StringGrid *grid = m_w->sgMathContent;
    // Two 注 give the grid two data rows, so RowCount is 3 with the header.
    m_w->edtZhu->setText(QStringLiteral("2"));
    // Each position column holds its own number, which shows which columns survive the change.
    for (int c = 1; c <= 6; ++c)
        grid->setCells(c, 1, QString::number(c));

    typeField(m_w->edtDan, QString::number(d));
    QCOMPARE(m_w->bankers(), d);
    QCOMPARE(m_w->rowSize(), 6 - d);
    // For example, d = 2 gives 5 columns: the row-number column and four positions.
    QCOMPARE(grid->ColCount(), 7 - d);
    for (int c = 1; c <= 6 - d; ++c) {
        QCOMPARE(grid->Cells(c, 0), QStringLiteral("序数%1").arg(c));
        QCOMPARE(grid->Cells(c, 1), QString::number(c)); // the kept columns keep their cells
        QCOMPARE(grid->ColWidths(c), 100);
    }
    QCOMPARE(m_w->lbl2->text(), xuanLabel);
    // The relabelled text must still end left of its field.
    QVERIFY(m_w->lbl2->geometry().right() < m_w->edtXuan->x());
    // The field's accessible name follows the label, without the trailing colon.
    QCOMPARE(accessibleName(m_w->edtXuan), xuanLabel.chopped(1));
    QCOMPARE(m_w->sgMathContent->RowCount(), 3);

    // Back to 0: six columns again, the dropped ones empty.
    typeField(m_w->edtDan, QStringLiteral("0"));
    QCOMPARE(grid->ColCount(), 7);
    QCOMPARE(m_w->lbl2->text(), QStringLiteral("选:"));
    QCOMPARE(grid->Cells(6, 0), QStringLiteral("序数6"));
    // Column 6 keeps "6" only when d was 0. Any other d dropped the column, and it comes back
    // empty.
    QCOMPARE(grid->Cells(6, 1), d == 0 ? QStringLiteral("6") : QString());
    QVERIFY(m_seam->boxes.isEmpty());
}

// After 2, typing 3 at the end would make "23". The field rejects it, keeps "2", writes the range
// message, and the grid keeps its five columns.
void TestFormsEditBankers::bankersAboveFiveRefused()
{
    typeField(m_w->edtDan, QStringLiteral("2"));
    QCOMPARE(m_w->sgMathContent->ColCount(), 5);
    // Moves the cursor to the end without selecting, so the next key appends instead of replacing.
    m_w->edtDan->end(false);
    QTest::keyClick(m_w->edtDan, '3'); // "23"
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("2"));
    QCOMPARE(m_w->lblMsg->text(), QStringLiteral("提示: 【胆码】只能是 0 到 5（0：普通公式）"));
    QCOMPARE(m_w->sgMathContent->ColCount(), 5);
    // A whole value of 6 is refused the same way: the text and the grid both stay at 2 胆.
    typeField(m_w->edtDan, QStringLiteral("6"));
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("2"));
    QCOMPARE(m_w->sgMathContent->ColCount(), 5);

    // Emptied, it is asked for and the grid stays; 增加 asks for it too.
    typeField(m_w->edtDan, QString());
    QCOMPARE(m_w->lblMsg->text(), QStringLiteral("提示: 请输入 胆码"));
    QCOMPARE(m_w->sgMathContent->ColCount(), 5);
    QTest::mouseClick(m_w->btnAdd, Qt::LeftButton);
    QCOMPARE(m_w->lblMsg->text(), QStringLiteral("提示: 请输入 胆码"));
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_BankerTitle")), QStringLiteral("0"));
    QVERIFY(m_seam->boxes.isEmpty());
}

// ---- storing ------------------------------------------------------------------------

void TestFormsEditBankers::storesBankerFormula_data()
{
    // pasted chooses between clipboard paste and typing cell by cell. d, n, m and t fill the
    // header fields. rows are the 拖 positions, 6 - d per row.
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("t");
    QTest::addColumn<QList<QList<int>>>("rows");
    QTest::addColumn<QString>("title"); // typed; the stored one is the program's when empty
    QTest::addColumn<QString>("storedTitle");

    // All six ways to take five of six 拖: a full 1胆 wheel over 6 拖.
    const QList<QList<int>> fiveOfSix { { 1, 2, 3, 4, 5 }, { 1, 2, 3, 4, 6 }, { 1, 2, 3, 5, 6 }, { 1, 2, 4, 5, 6 },
        { 1, 3, 4, 5, 6 }, { 2, 3, 4, 5, 6 } };
    // Three rows of four positions over seven 拖, for a 2胆 formula.
    const QList<QList<int>> fourOfSeven { { 1, 2, 3, 4 }, { 4, 5, 6, 7 }, { 1, 3, 5, 7 } };
    QTest::newRow("1胆 typed") << false << 1 << 6 << 6 << 6 << fiveOfSix << QStringLiteral("我的一胆")
                               << QStringLiteral("我的一胆");
    // With no title typed, the stored title is built as d胆n拖 中m保t (k注). Here that is 1胆6拖 中6保6
    // (6注).
    QTest::newRow("1胆 pasted") << true << 1 << 6 << 6 << 6 << fiveOfSix << QString()
                                << QStringLiteral("1胆6拖 中6保6 (6注)");
    QTest::newRow("2胆 typed") << false << 2 << 7 << 5 << 4 << fourOfSeven << QString()
                               << QStringLiteral("2胆7拖 中5保4 (3注)");
    // A title holding quote characters is stored exactly as typed.
    QTest::newRow("2胆 pasted") << true << 2 << 7 << 5 << 4 << fourOfSeven << QStringLiteral("两胆 '七拖'")
                                << QStringLiteral("两胆 '七拖'");
}

void TestFormsEditBankers::storesBankerFormula()
{
    QFETCH(bool, pasted);
    QFETCH(int, d);
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(int, t);
    QFETCH(QList<QList<int>>, rows);
    QFETCH(QString, title);
    QFETCH(QString, storedTitle);

    // An ordinary formula with the id the 胆 formula will get: it stays as it is.
    QCOMPARE(m_dir->insertFormula(QStringLiteral("普通"), 6, 5, 4, { { 1, 2, 3, 4, 5, 6 } }), 1);
    // A snapshot of the list's tables, compared after the store to show they are untouched.
    const QString ordinary = ordinaryDump();

    m_w->edtTitle->setText(title); // keys type ASCII only
    typeField(m_w->edtDan, QString::number(d));
    typeField(m_w->edtXuan, QString::number(n));
    typeField(m_w->edtZhong, QString::number(m));
    typeField(m_w->edtBao, QString::number(t));
    // The paste path writes two-digit numbers separated by spaces, one row per CRLF line, and
    // sends Ctrl+V to the focused grid. QTRY waits until edtZhu shows the pasted row count.
    if (pasted) {
        QStringList lines;
        for (const QList<int> &row : rows) {
            QStringList cells;
            for (const int p : row)
                cells.append(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')));
            lines.append(cells.join(u' '));
        }
        QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
        m_w->sgMathContent->setFocus();
        QTest::keyClick(m_w->sgMathContent, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(m_w->edtZhu->text(), QString::number(rows.size()));
    } else {
        // On the typing path 注 is set first, so the grid has rows to type into. After that, only
        // the 6 - d position columns are filled.
        typeField(m_w->edtZhu, QString::number(rows.size()));
        for (int r = 1; r <= rows.size(); ++r) {
            for (int c = 1; c <= 6 - d; ++c)
                typeIntoCell(r, c, QString::number(rows.at(r - 1).at(c - 1)));
        }
    }
    // One header row plus one row for each 注, and the row-number column plus 6 - d positions.
    QCOMPARE(m_w->sgMathContent->RowCount(), int(rows.size()) + 1);
    QCOMPARE(m_w->sgMathContent->ColCount(), 7 - d);

    QSignalSpy listSaved(m_w.get(), &TfrmEditMath::mathSaved);
    QSignalSpy bankerSaved(m_w.get(), &TfrmEditMath::bankerMathSaved);
    QTest::mouseClick(m_w->btnAdd, Qt::LeftButton);
    // Exactly one 完成 box, and it carries the success text.
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("完成")), QStringList { kStored });

    const QList<FormulaHeader> stored = FormulaLibrary::readBankerTitles();
    QCOMPARE(stored.size(), 1);
    const FormulaHeader &header = stored.first();
    QCOMPARE(header.title, storedTitle);
    QCOMPARE(header.bankers, d);
    QCOMPARE(header.v, n);
    QCOMPARE(header.m, m);
    QCOMPARE(header.t, t);
    QCOMPARE(header.zhu, int(rows.size()));
    const Formula read = FormulaLibrary::readBankerFormula(header);
    QCOMPARE(read.bankers, d);
    // The stored rows read back position for position as they were entered.
    QCOMPARE(rowsText(read), rowsText(rows));
    // The ordinary formula shares the new id, yet its tables stay as they were.
    QCOMPARE(ordinaryDump(), ordinary);

    // Only the 胆 signal fires. Its arguments are (saved id, replaced id); for a new formula the
    // replaced id is 0.
    QCOMPARE(listSaved.size(), 0);
    QCOMPARE(bankerSaved.size(), 1);
    QCOMPARE(bankerSaved.first().at(0).toInt(), header.id);
    QCOMPARE(bankerSaved.first().at(1).toInt(), 0);
    // The editor now points at the stored formula as a 胆 one.
    QCOMPARE(m_w->FMathId, QString::number(header.id));
    QVERIFY(m_w->FMathIdBanker);
    // The input is cleared for the next formula: an ordinary one again.
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("0"));
    // After 增加 the input resets to an ordinary formula with seven columns.
    QCOMPARE(m_w->sgMathContent->ColCount(), 7);
}

// 拖码 is 6, so a 7 typed as the first key of a cell is refused with a message. The cell editor
// still opens, but empty, and a 6 typed there is accepted.
void TestFormsEditBankers::cellsCheckedAgainstLegs()
{
    typeField(m_w->edtDan, QStringLiteral("1"));
    typeField(m_w->edtXuan, QStringLiteral("6"));
    StringGrid *grid = m_w->sgMathContent;
    grid->setRow(1);
    grid->setCol(2);
    QTest::keyClick(grid, '7');
    QCOMPARE(m_w->lblMsg->text(), QStringLiteral("提示: 【序数】值不能大于【拖码】值（拖码数量）"));
    QLineEdit *editor = openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString());
    QTest::keyClick(editor, '6');
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(grid->Cells(2, 1), QStringLiteral("6"));

    // Without 拖码 the line asks for it by its name.
    typeField(m_w->edtXuan, QString());
    grid->setFocus();
    grid->setRow(1);
    grid->setCol(1);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(m_w->lblMsg->text(), QStringLiteral("提示: 请输入 拖码"));
    QTest::mouseClick(m_w->btnAdd, Qt::LeftButton);
    QCOMPARE(m_w->lblMsg->text(), QStringLiteral("提示: 请输入 拖码"));

    // Pasting rows of six into a 1胆 grid is refused line by line.
    typeField(m_w->edtXuan, QStringLiteral("6"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1 2 3 4 5 6\n1 2 3 4 5"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(m_w->lblMsg->text().startsWith(QStringLiteral("提示: 第 1 行")));
    QCOMPARE(m_w->edtZhu->text(), QStringLiteral("1"));
    QCOMPARE(grid->Cells(1, 1), QString());
    QVERIFY(m_seam->boxes.isEmpty());
}

// Each row starts from a valid 2胆 formula of 7 拖, 中5保4, and changes exactly one thing.
void TestFormsEditBankers::badBankerFormulaStoresNothing_data()
{
    // A 2胆 formula of 7 拖, 中5保4, rows of four; then one change.
    QTest::addColumn<QString>("field"); // "row2" or a field's name
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // x is the grid row and y the column that should become current, pointing at the bad cell.
    QTest::addColumn<QPoint>("cell"); // (row, column) made current, or none

    // A null point means no current-cell check for this row.
    const QPoint none;
    QTest::newRow("position above 拖码") << "row2"
                                         << "4 5 6 8"
                                         << "提示: 第 2 行， 第 4 列的序数只能是 1 到 7（【拖码】）" << QPoint(2, 4);
    // The repeated 4 is reported at column 3, where it occurs the second time.
    QTest::newRow("repeated position") << "row2"
                                       << "4 5 4 7"
                                       << "提示: 第 2 行的序数 4 出现了两次：一注里同一个红球不能有两个"
                                       << QPoint(2, 3);
    // The double space splits into four items with an empty third one, so column 3 is left
    // unfilled.
    QTest::newRow("empty cell") << "row2"
                                << "4 5  7"
                                << "提示: 第 2 行， 第 3 列的序数没有填写！" << QPoint(2, 3);
    // A 2胆 row takes four 拖 positions, so 3 拖 cannot fill one row.
    QTest::newRow("too few 拖") << "拖码"
                                << "3"
                                << "提示: 【拖码】只能是 4 到 31（2 个胆码，一注要 4 个拖码）" << none;
    // 中 must be at least the two 胆 plus one 拖, so 3 to 6.
    QTest::newRow("中 not above the 胆") << "中"
                                         << "2"
                                         << "提示: 【中】只能是 3 到 6（胆码全中，拖码至少中 1 个）" << none;
    QTest::newRow("保 not above the 胆") << "保"
                                         << "2"
                                         << "提示: 【保】应大于胆码个数 2" << none;
}

// Every refusal must leave both kinds of table byte for byte as before, run no statement, show no
// box, and keep the editor open in its 2胆 shape, for 增加 as well as 修改.
void TestFormsEditBankers::badBankerFormulaStoresNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QPoint, cell);

    int kept = 0;
    // A 胆 formula stored first; kept receives its id. The ordinary formula inserted next gets the
    // same id, so both tables hold id kept.
    QVERIFY(FormulaLibrary::store(
        bankerFormula(QStringLiteral("旧"), 2, 7, 5, 4, { { 1, 2, 3, 4 }, { 4, 5, 6, 7 } }), kept));
    QCOMPARE(m_dir->insertFormula(QStringLiteral("普通"), 6, 5, 4, { { 1, 2, 3, 4, 5, 6 } }), kept);
    const QString before = bankerDump() + ordinaryDump();

    // edtDan is typed so that the grid shrinks to five columns. The other fields are set directly.
    typeField(m_w->edtDan, QStringLiteral("2"));
    m_w->edtTitle->setText(QStringLiteral("新"));
    m_w->edtXuan->setText(QStringLiteral("7"));
    m_w->edtZhong->setText(QStringLiteral("5"));
    m_w->edtBao->setText(QStringLiteral("4"));
    m_w->edtZhu->setText(QStringLiteral("2"));
    // The first row is always valid, 1 2 3 4. The second comes from value, and an empty item in it
    // stands for an empty cell.
    const QList<QStringList> rows { QStringLiteral("1 2 3 4").split(u' '), value.split(u' ') };
    for (int r = 1; r <= 2; ++r) {
        if (r == 2 && field != u"row2")
            break;
        for (int c = 1; c <= 4; ++c)
            m_w->sgMathContent->setCells(c, r, rows.at(r - 1).at(c - 1));
    }
    // For a header-field case, row 2 gets the valid 4 5 6 7, so only the named field is wrong.
    if (field != u"row2") {
        for (int c = 1; c <= 4; ++c)
            m_w->sgMathContent->setCells(c, 2, QString::number(c + 3));
        const QHash<QString, QLineEdit *> fields { { QStringLiteral("拖码"), m_w->edtXuan },
            { QStringLiteral("中"), m_w->edtZhong }, { QStringLiteral("保"), m_w->edtBao } };
        fields.value(field)->setText(value);
    }

    // Statements are recorded only from here on, so the seeding above does not count.
    setStatementRecorder([this](const QString &text) { m_statements.append(text); });
    // Before each click, FMathId and the banker flag are reset so that 修改 targets the seeded 胆
    // formula. lblMsg is set to "x" so the message compared afterwards is one this click wrote.
    for (QPushButton *button : { m_w->btnAdd, m_w->btnUpdate }) {
        m_w->FMathId = QString::number(kept);
        m_w->FMathIdBanker = true;
        m_w->setMessage(QStringLiteral("x"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_w->lblMsg->text(), message);
        if (!cell.isNull()) {
            QCOMPARE(m_w->sgMathContent->Row(), cell.x());
            QCOMPARE(m_w->sgMathContent->Col(), cell.y());
        }
        QVERIFY(m_statements.isEmpty());
        QCOMPARE(bankerDump() + ordinaryDump(), before);
        QVERIFY(m_seam->boxes.isEmpty());
        QVERIFY(m_w->isVisible());
        QCOMPARE(m_w->sgMathContent->ColCount(), 5);
    }
}

// Each row gives a 胆 formula and the guarantee line the editor should show for it.
void TestFormsEditBankers::guaranteeLineShowsConditionalPromise_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("t");
    QTest::addColumn<QList<QList<int>>>("rows");
    QTest::addColumn<QString>("line");

    const QList<QList<int>> two { { 1, 2, 3, 4 }, { 2, 3, 4, 5 } };
    // Two rows over 5 拖. For 中6 with 2 胆, four 拖 are drawn, and there are five such draws. Each
    // draw leaves out one 拖, and one of the two rows always misses only one drawn 拖. So every draw
    // yields at least five: 2 胆 plus 3 拖.
    QTest::newRow("2胆 中6保5 holds") << 2 << 5 << 6 << 5 << two
                                      << QStringLiteral("实测: 若 2 个胆码全中，且拖码中 4 个，中6保5 ✔");
    // With the same rows, 保6 needs a row to hold all four drawn 拖. That happens only for the draws
    // {1,2,3,4} and {2,3,4,5}, so three of five fall short. Their best is 2 + 3 = 5.
    QTest::newRow("2胆 中6保6 fails")
        << 2 << 5 << 6 << 6 << two
        << QStringLiteral("实测: 若 2 个胆码全中，且拖码中 4 个，中6保6：3/5 种拖码开奖未达到（实保5）");
    // One row {1..5} over 6 拖 with 中5: four 拖 are drawn, C(6,4) = 15 ways. Only the C(5,4) = 5
    // draws without 拖 6 give 1 + 4 = 5. The other 10 give 4.
    QTest::newRow("1胆 中5保5 fails")
        << 1 << 6 << 5 << 5 << QList<QList<int>> { { 1, 2, 3, 4, 5 } }
        << QStringLiteral("实测: 若 1 个胆码全中，且拖码中 4 个，中5保5：10/15 种拖码开奖未达到（实保4）");
    // 中7 exceeds six, so the line explains the range instead of measuring.
    QTest::newRow("1胆 中7 cannot be") << 1 << 6 << 7 << 5 << QList<QList<int>> { { 1, 2, 3, 4, 5 } }
                                       << QStringLiteral(
                                              "实测: 中7保5 无法检查：1 个胆码时中应在 2 到 6，保在 2 到中之间");
}

void TestFormsEditBankers::guaranteeLineShowsConditionalPromise()
{
    QFETCH(int, d);
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(int, t);
    QFETCH(QList<QList<int>>, rows);
    QFETCH(QString, line);

    QSignalSpy shown(m_w.get(), &TfrmEditMath::guaranteeShown);
    typeField(m_w->edtDan, QString::number(d));
    m_w->edtXuan->setText(QString::number(n));
    m_w->edtZhong->setText(QString::number(m));
    m_w->edtBao->setText(QString::number(t));
    m_w->edtZhu->setText(QString::number(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            m_w->sgMathContent->setCells(c + 1, r + 1, QString::number(rows.at(r).at(c)));
    }
    // QTRY because the guarantee line may be updated only after the edits have been processed.
    QTRY_COMPARE(m_w->guaranteeText(), line);

    // What the line says the rows hold is what core's 胆 check measures over the 胆 and 拖 together.
    if (m <= 6) {
        QList<QList<int>> legRows = rows;
        // bestT[m] is compared with 保. The line ends with ✔ exactly when it reaches t; otherwise
        // it must quote that value as 实保.
        const BankerGuarantee measured = checkBankerGuarantee(d, n, bankerRows(d, n, legRows));
        QVERIFY(measured.isValid());
        const bool holds = measured.bestT[m] >= t;
        QCOMPARE(line.endsWith(QStringLiteral(" ✔")), holds);
        if (!holds)
            QVERIFY(line.contains(QStringLiteral("（实保%1）").arg(measured.bestT[m])));
    }
}

// 生成公式 searches ordinary formulas: a 胆 grid is no start for it, and its result is six a row.
void TestFormsEditBankers::generatedFormulaIsAnOrdinaryOne()
{
    // A 2胆 grid of four positions gives the generator no starting rows at all.
    typeField(m_w->edtDan, QStringLiteral("2"));
    m_w->edtXuan->setText(QStringLiteral("6"));
    m_w->edtZhong->setText(QStringLiteral("6"));
    m_w->edtBao->setText(QStringLiteral("6"));
    for (int c = 1; c <= 4; ++c)
        m_w->sgMathContent->setCells(c, 1, QString::number(c));
    QVERIFY(editorFormulaRows(m_w.get(), 6, 6, 6).isEmpty());

    // Loading a generated formula resets the editor to 0 胆 with six positions a row.
    fillEditorWithFormula(m_w.get(), 6, 6, 6, { { 1, 2, 3, 4, 5, 6 } });
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("0"));
    QCOMPARE(m_w->lbl2->text(), QStringLiteral("选:"));
    QCOMPARE(m_w->sgMathContent->ColCount(), 7);
    QCOMPARE(m_w->sgMathContent->Cells(6, 1), QStringLiteral("6"));
    QCOMPARE(editorFormulaRows(m_w.get(), 6, 6, 6).size(), 1);
}

// ---- modify -------------------------------------------------------------------------

void TestFormsEditBankers::modifyReplacesBankerFormulaById()
{
    // id 1 in both kinds of table.
    QCOMPARE(m_dir->insertFormula(QStringLiteral("普通"), 6, 5, 4, { { 1, 2, 3, 4, 5, 6 } }), 1);
    // Stored into the empty 胆 tables, so the id comes back as 1, the same as the ordinary formula.
    int id = 0;
    QVERIFY(FormulaLibrary::store(bankerFormula(QStringLiteral("旧胆"), 1, 6, 6, 5, { { 1, 2, 3, 4, 5 } }), id));
    QCOMPARE(id, 1);
    const QString ordinary = ordinaryDump();

    // This puts the editor in the state that opening the stored 胆 formula for 修改 produces.
    // setReplacedCell carries that formula's 拖, 中, 保 and 胆, matching the header used in the
    // question texts below.
    m_w->FMathId = QStringLiteral("1");
    m_w->FMathIdBanker = true;
    m_w->setReplacedCell(6, 6, 5, 1);
    m_w->btnUpdate->setEnabled(true);
    typeField(m_w->edtDan, QStringLiteral("1"));
    m_w->edtTitle->setText(QStringLiteral("新胆"));
    m_w->edtXuan->setText(QStringLiteral("6"));
    m_w->edtZhong->setText(QStringLiteral("6"));
    m_w->edtBao->setText(QStringLiteral("5"));
    m_w->edtZhu->setText(QStringLiteral("2"));
    const QList<QList<int>> rows { { 1, 2, 3, 4, 5 }, { 2, 3, 4, 5, 6 } };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            m_w->sgMathContent->setCells(c + 1, r + 1, QString::number(rows.at(r).at(c)));

    QSignalSpy listSaved(m_w.get(), &TfrmEditMath::mathSaved);
    QSignalSpy bankerSaved(m_w.get(), &TfrmEditMath::bankerMathSaved);
    QTest::mouseClick(m_w->btnUpdate, Qt::LeftButton);
    // The shape is unchanged, so no question is asked.
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("确认")), QStringList()); // same 胆, 拖, 中, 保: no question
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("完成")), QStringList { kStored });
    // The replacement is stored under a new id, 2, and the old id 1 is gone. The signal reports
    // (2, 1), and the ordinary tables are untouched.
    QCOMPARE(bankerDump(), QStringLiteral("2|新胆|1|6|6|5|2 / 2|1|1|2|3|4|5;2|2|2|3|4|5|6"));
    QCOMPARE(ordinaryDump(), ordinary);
    QCOMPARE(listSaved.size(), 0);
    QCOMPARE(bankerSaved.size(), 1);
    QCOMPARE(bankerSaved.first().at(0).toInt(), 2);
    QCOMPARE(bankerSaved.first().at(1).toInt(), 1);
    // A successful 修改 closes the editor.
    QVERIFY(!m_w->isVisible()); // 修改 closes the editor
}

// Modifying the list's formula 1 must not touch the 胆 formula that also has id 1.
void TestFormsEditBankers::modifyOfOrdinaryFormulaLeavesBankerFormula()
{
    QCOMPARE(m_dir->insertFormula(QStringLiteral("普通"), 6, 5, 4, { { 1, 2, 3, 4, 5, 6 } }), 1);
    int id = 0;
    QVERIFY(FormulaLibrary::store(bankerFormula(QStringLiteral("胆"), 1, 6, 6, 5, { { 1, 2, 3, 4, 5 } }), id));
    QCOMPARE(id, 1);
    const QString banker = bankerDump();

    // The list's modify command names an ordinary id.
    m_w->FMathId = QStringLiteral("1");
    m_w->FMathIdBanker = false;
    m_w->setReplacedCell(6, 5, 4);
    m_w->edtXuan->setText(QStringLiteral("6"));
    m_w->edtZhong->setText(QStringLiteral("5"));
    m_w->edtBao->setText(QStringLiteral("4"));
    // Fills one row as 6 5 4 3 2 1, so the dump shows the new content and order.
    for (int c = 1; c <= 6; ++c)
        m_w->sgMathContent->setCells(c, 1, QString::number(7 - c));
    QSignalSpy bankerSaved(m_w.get(), &TfrmEditMath::bankerMathSaved);
    QTest::mouseClick(m_w->btnUpdate, Qt::LeftButton);
    // The replacement gets id 2, with an empty title and the row as typed. The 胆 tables stay as
    // they were.
    QCOMPARE(ordinaryDump(), QStringLiteral("2||6|5|4|1 / 2|1|6|5|4|3|2|1"));
    QCOMPARE(bankerDump(), banker);
    QCOMPARE(bankerSaved.size(), 0);
}

// Changing the 胆 count from 1 to 2 on 修改 is confirmed first. The question's default answer is 否.
void TestFormsEditBankers::changedBankersAsksBeforeReplacing()
{
    int id = 0;
    QVERIFY(FormulaLibrary::store(bankerFormula(QStringLiteral("胆"), 1, 6, 6, 5, { { 1, 2, 3, 4, 5 } }), id));
    const QString banker = bankerDump();
    // Sets the editor to modify stored 胆 formula 1, then types a 2胆 formula of 6 拖 with one row of
    // four.
    const auto fill = [this] {
        m_w->FMathId = QStringLiteral("1");
        m_w->FMathIdBanker = true;
        m_w->setReplacedCell(6, 6, 5, 1);
        typeField(m_w->edtDan, QStringLiteral("2"));
        m_w->edtTitle->setText(QStringLiteral("两胆"));
        m_w->edtXuan->setText(QStringLiteral("6"));
        m_w->edtZhong->setText(QStringLiteral("6"));
        m_w->edtBao->setText(QStringLiteral("5"));
        m_w->edtZhu->setText(QStringLiteral("1"));
        for (int c = 1; c <= 4; ++c)
            m_w->sgMathContent->setCells(c, 1, QString::number(c));
    };
    const QString question
        = QStringLiteral("要修改的公式是 1胆6拖 中6保5，现在的公式是 2胆6拖 中6保5。\r\r"
                         "选【是】用现在的公式替换原来的公式\r\r选【否】取消操作（原来的公式保持不变）");
    fill();
    // Answered 否: no table changes and the editor stays open.
    m_seam->queueAnswer(Seam::Answer::No);
    QTest::mouseClick(m_w->btnUpdate, Qt::LeftButton);
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("确认")), QStringList { question });
    QCOMPARE(m_seam->boxes.first().defaultAnswer, Seam::Answer::No);
    QCOMPARE(bankerDump(), banker);
    QVERIFY(m_w->isVisible());

    // 是: the 1胆 formula goes, the 2胆 one takes its place.
    m_seam->clear();
    QTest::mouseClick(m_w->btnUpdate, Qt::LeftButton);
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("确认")), QStringList { question });
    // Id 2, one 2胆 row 1 2 3 4, whose fifth red column is empty.
    QCOMPARE(bankerDump(), QStringLiteral("2|两胆|2|6|6|5|1 / 2|1|1|2|3|4|"));

    // A 胆 formula made an ordinary one: asked, and moved from the 胆 tables to the list's.
    fill();
    m_w->FMathId = QStringLiteral("2");
    m_w->setReplacedCell(6, 6, 5, 2);
    typeField(m_w->edtDan, QStringLiteral("0"));
    for (int c = 1; c <= 6; ++c)
        m_w->sgMathContent->setCells(c, 1, QString::number(c));
    m_seam->clear();
    QSignalSpy listSaved(m_w.get(), &TfrmEditMath::mathSaved);
    QSignalSpy bankerSaved(m_w.get(), &TfrmEditMath::bankerMathSaved);
    QTest::mouseClick(m_w->btnUpdate, Qt::LeftButton);
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("确认")),
        QStringList { QStringLiteral("要修改的公式是 2胆6拖 中6保5，现在的公式是 选6 中6保5。\r\r"
                                     "选【是】用现在的公式替换原来的公式\r\r选【否】取消操作（原来的公式保持不变）") });
    // The 胆 tables are emptied and the formula lands in the list's tables as id 1.
    QCOMPARE(bankerDump(), QStringLiteral(" / "));
    QCOMPARE(ordinaryDump(), QStringLiteral("1|两胆|6|6|5|1 / 1|1|1|2|3|4|5|6"));
    QCOMPARE(listSaved.size(), 1);
    QCOMPARE(bankerSaved.size(), 1);
    // Both signals fire once. The 胆 signal reports saved 0 and replaced 2, since nothing was
    // stored among the 胆 formulas.
    QCOMPARE(bankerSaved.first().at(0).toInt(), 0);
    QCOMPARE(bankerSaved.first().at(1).toInt(), 2);
}

// ---- the main window's 胆拖方式 box ------------------------------------------------------

void TestFormsEditBankers::openMainWindow()
{
    // An ordinary formula and a 1胆 formula of 6 拖, both id 1.
    QCOMPARE(m_dir->insertFormula(QStringLiteral("普通"), 6, 5, 4, { { 1, 2, 3, 4, 5, 6 } }), 1);
    int id = 0;
    QVERIFY(FormulaLibrary::store(
        bankerFormula(QStringLiteral("一胆六拖"), 1, 6, 6, 5, { { 1, 2, 3, 4, 5 }, { 2, 3, 4, 5, 6 } }), id));
    QCOMPARE(id, 1);

    // The editor is hidden so that it opens only through the main window's commands.
    m_w->hide();
    m_main = std::make_unique<TfrmMain>();
    frmMain = m_main.get();
    // As main.cpp wires them.
    connect(m_w.get(), &TfrmEditMath::mathSaved, m_main.get(), [this] { m_main->LoadMathTitles(); });
    connect(m_w.get(), &TfrmEditMath::bankerMathSaved, m_main.get(),
        [this](int saved, int replaced) { m_main->bankerFormulaSaved(saved, replaced); });
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

    // 胆 19, 拖 1 2 3 4 6 7: the 1胆 formula of 6 拖 is offered.
    QTest::mouseClick(m_main->imgRed.at(18), Qt::RightButton);
    for (const int n : { 1, 2, 3, 4, 6, 7 })
        QTest::mouseClick(m_main->imgRed.at(n - 1), Qt::LeftButton);
    QComboBox *ways = m_main->cbBankerWay;
    QVERIFY(ways->isVisible());
    // Index 0 is the 复式 entry, and index 1 the stored formula.
    QCOMPARE(ways->count(), 2);
    QCOMPARE(ways->itemText(1), QStringLiteral("胆拖公式 一胆六拖"));
}

void TestFormsEditBankers::comboModifiesChosenBankerFormula()
{
    openMainWindow();
    QComboBox *ways = m_main->cbBankerWay;
    ways->setCurrentIndex(1);
    const QString ordinary = ordinaryDump();

    // The box's menu, opened as the window system delivers a right-click.
    QTest::mouseClick(m_main->windowHandle(), Qt::RightButton, {}, ways->mapTo(m_main.get(), ways->rect().center()));
    // QTRY because the menu shows only after the click has been processed.
    QTRY_VERIFY(m_main->pmBankerWay->isVisible());
    QCOMPARE(m_main->mniUpdateBankerMath->text(), QStringLiteral("修改胆拖公式"));
    QCOMPARE(m_main->mniDeleteBankerMath->text(), QStringLiteral("删除胆拖公式"));
    QVERIFY(m_main->mniUpdateBankerMath->isEnabled());
    QVERIFY(m_main->mniDeleteBankerMath->isEnabled());
    m_main->pmBankerWay->hide();

    // The action is triggered directly once the menu is hidden.
    m_main->mniUpdateBankerMath->trigger();
    QVERIFY(m_w->isVisible());
    QCOMPARE(m_w->windowTitle(), QStringLiteral("修改胆拖公式"));
    QCOMPARE(m_w->FMathId, QStringLiteral("1"));
    QVERIFY(m_w->FMathIdBanker);
    QVERIFY(m_w->btnUpdate->isEnabled());
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("1"));
    QCOMPARE(m_w->lbl2->text(), QStringLiteral("拖码:"));
    QCOMPARE(m_w->edtTitle->text(), QStringLiteral("一胆六拖"));
    QCOMPARE(m_w->edtXuan->text(), QStringLiteral("6"));
    QCOMPARE(m_w->edtZhong->text(), QStringLiteral("6"));
    QCOMPARE(m_w->edtBao->text(), QStringLiteral("5"));
    QCOMPARE(m_w->edtZhu->text(), QStringLiteral("2"));
    StringGrid *grid = m_w->sgMathContent;
    QCOMPARE(grid->ColCount(), 6);
    QCOMPARE(grid->RowCount(), 3);
    QStringList cells;
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < 6; ++c)
            cells.append(grid->Cells(c, r));
    // Column 0 of each row holds its row number, followed by the five 拖 positions.
    QCOMPARE(cells.join(u' '), QStringLiteral("1 1 2 3 4 5 2 2 3 4 5 6"));

    // One position changed and 修改: the 胆 formula is replaced, the list's formula 1 stays, and
    // the box offers (and keeps choosing) the replacement.
    typeIntoCell(2, 1, QStringLiteral("1"));
    QTest::mouseClick(m_w->btnUpdate, Qt::LeftButton);
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("完成")), QStringList { kStored });
    // Stored as new id 2 with row 2 now 1 3 4 5 6. The list still shows 普通.
    QCOMPARE(bankerDump(), QStringLiteral("2|一胆六拖|1|6|6|5|2 / 2|1|1|2|3|4|5;2|2|1|3|4|5|6"));
    QCOMPARE(ordinaryDump(), ordinary);
    QCOMPARE(m_main->sgMathTitle->Cells(1, 1), QStringLiteral("普通"));
    QCOMPARE(ways->count(), 2);
    QCOMPARE(ways->currentIndex(), 1);
    // The box keeps its selection and now carries the replacement's id.
    QCOMPARE(ways->currentData().toInt(), 2);

    // The list's modify command afterwards (on the formula taken): an ordinary id and six columns again.
    StringGrid *list = m_main->sgMathTitle;
    // Clicking the list selects the ordinary formula 1. Its modify command must open it as an
    // ordinary formula with seven columns.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
    QCOMPARE(m_main->FMathId, QStringLiteral("1"));
    m_main->mniUpdateMath->trigger();
    QVERIFY(!m_w->FMathIdBanker);
    QCOMPARE(m_w->FMathId, QStringLiteral("1"));
    QCOMPARE(m_w->edtDan->text(), QStringLiteral("0"));
    QCOMPARE(grid->ColCount(), 7);
    QCOMPARE(grid->Cells(6, 1), QStringLiteral("6"));
}

void TestFormsEditBankers::comboDeletesChosenBankerFormula()
{
    openMainWindow();
    QComboBox *ways = m_main->cbBankerWay;
    ways->setCurrentIndex(1);
    const QString ordinary = ordinaryDump();
    const QString banker = bankerDump();
    const QString question
        = QStringLiteral("此操作将删除胆拖公式“一胆六拖”，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作");

    // Answered 否: the formula and the box entry both stay.
    m_seam->queueAnswer(Seam::Answer::No);
    m_main->mniDeleteBankerMath->trigger();
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("确认")), QStringList { question });
    QCOMPARE(bankerDump(), banker);
    QCOMPARE(ways->count(), 2);

    // No answer is queued now, and the delete goes ahead.
    m_seam->clear();
    m_main->mniDeleteBankerMath->trigger();
    QCOMPARE(m_seam->textsCaptioned(QStringLiteral("确认")), QStringList { question });
    QCOMPARE(bankerDump(), QStringLiteral(" / "));
    QCOMPARE(ordinaryDump(), ordinary);
    // Only the 复式 entry is left, and the box is hidden.
    QCOMPARE(ways->count(), 1);
    QVERIFY(!ways->isVisible());
}

void TestFormsEditBankers::comboMenuNeedsAFormula()
{
    openMainWindow();
    QComboBox *ways = m_main->cbBankerWay;
    // With the 复式 chosen there is no 胆 formula to modify or delete, so both menu actions are
    // disabled.
    ways->setCurrentIndex(0); // the 复式
    m_main->popupBankerWayMenu(ways->mapToGlobal(ways->rect().center()));
    QTRY_VERIFY(m_main->pmBankerWay->isVisible());
    QVERIFY(!m_main->mniUpdateBankerMath->isEnabled());
    QVERIFY(!m_main->mniDeleteBankerMath->isEnabled());
    m_main->pmBankerWay->hide();
    // Triggered anyway (a stale shortcut), they do nothing.
    m_main->mniUpdateBankerMathClick();
    m_main->mniDeleteBankerMathClick();
    QVERIFY(!m_w->isVisible());
    QVERIFY(m_seam->boxes.isEmpty());
    QCOMPARE(ways->count(), 2);
}

// The class is declared in this .cpp with Q_OBJECT, so its moc output has to be included here.
QTEST_MAIN(TestFormsEditBankers)
#include "tst_forms_editbankers.moc"
