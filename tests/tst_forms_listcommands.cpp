// The formula list's commands, driven on the real main window and editor
// over the database of a temporary application folder.

#include "RealBoxAnswerer.h"
#include "TestSupport.h"

#include "db/ADOHelper.h"
#include "forms/ufrmEditMath.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/LabelText.h"
#include "widgets/NumberEdit.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The exact text the main window shows before deleting the current list row; it is compared whole,
// so any change to the wording in the form makes deleteOne fail. The "\r" pairs are part of the
// text.
const QString kDeleteOne
    = QStringLiteral("此操作将删除选择的公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作");
// The confirmation text for clearing the whole library, checked in clearAll and against what the
// real box showed in enterDoesNotClearAll.
const QString kDeleteAll
    = QStringLiteral("此操作将删除公式库中的所有公式！\r\r您自己增加或修改的公式删除后无法恢复；"
                     "内置公式可以用【恢复内置公式】找回。\r\r选【是】执行删除\r\r选【否】取消操作");
// The notice expected among the boxes captioned 提示 after a delete or clear fails, whichever
// statement failed.
const QString kDeleteFailed = QStringLiteral("删除没有完成，公式库保持原样。");

// Builds a statement the way the statement recorder receives it: every line, the last included,
// ends in "\r\n", so {"a", "b"} gives "a\r\nb\r\n".
QString crlf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Makes count rows of six numbers with (r + c) % xuan + 1, so every value lies in 1..xuan. For
// count 3 and xuan 6 the rows are 1 2 3 4 5 6, then 2 3 4 5 6 1, then 3 4 5 6 1 2.
QList<QList<int>> rowsOf(int count, int xuan)
{
    QList<QList<int>> rows;
    for (int r = 0; r < count; ++r) {
        QList<int> row;
        for (int c = 0; c < 6; ++c)
            row.append((r + c) % xuan + 1);
        rows.append(row);
    }
    return rows;
}

} // namespace

// QTest runs each private slot between init and cleanup, so every test starts on a new temporary
// folder holding the same three formulas and on new windows.
class TestFormsListCommands final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editorButtonsBearTheMenuIcons();
    void addShowsEditorUnchanged();
    void addAfterModifySwitchesModeKeepingFormula();

    void modifyBeforeTakingAFormula();
    void modifyFillsEditor_data();
    void modifyFillsEditor();
    void modifyWithMoreThanHundredTickets();
    void modifyWithoutListRowDoesNothing();
    void modifySavedReloadsListOnly();
    void addSavedReloadsListOnly();
    void modifyToAnotherCellAsks_data();
    void modifyToAnotherCellAsks();

    void deleteOne_data();
    void deleteOne();
    void deleteCurrentKeepsItsRows();
    void deleteAnotherThenModify();
    void formulaDeletedElsewhereIsNamed();
    void clearAll_data();
    void clearAll();
    void enterDoesNotClearAll();
    void failedDeleteLeavesTheLibraryAsItWas_data();
    void failedDeleteLeavesTheLibraryAsItWas();

    void rightClickActsOnTheRowUnderThePointer_data();
    void rightClickActsOnTheRowUnderThePointer();
    void rightClickOutsideAFormulaTakesNothing_data();
    void rightClickOutsideAFormulaTakesNothing();

private:
    // Inserts straight into the database with 5 and 4 for the two middle values, which the editor
    // later shows as 中 and 保; the list is not reloaded, so a caller that needs to see the formula
    // must call LoadMathTitles.
    int storeFormula(const QString &title, int xuan, const QList<QList<int>> &rows);
    // Clicks a data row of the formula list: the formula becomes the current one.
    void takeFormula(int listRow);
    // Reads column 1 from row 1 on, because row 0 is the header; with only the header left the
    // result is empty.
    QString listTitles() const;
    // Snapshots both tables as text: "id|title|xuan|zhu" per title, then " / ", then
    // "TitleID|zhu|red1|red6" per content row, each sorted. clearAll expects exactly " / " once
    // both tables are empty.
    QString tableDump() const;
    // A right-click as the window system delivers it, at a point of the list's viewport.
    void rightClickList(const QPoint &at);

    // Owns the temporary application folder and its database; it is released last in cleanup.
    std::unique_ptr<TempAppDir> m_dir;
    // Records each message box and answers it from a queue; tests queue an answer before any
    // command that asks.
    std::unique_ptr<Seam::Recorder> m_seam;
    // The windows are owned here and also published through the globals frmMain and frmEditMath,
    // which cleanup clears before destroying them.
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmEditMath> m_editor;
    // Receives each SQL text the helper runs once init has installed the recorder.
    QStringList m_statements;
    // Receives the error reports of the database helper.
    QStringList m_helperMessages;
};

int TestFormsListCommands::storeFormula(const QString &title, int xuan, const QList<QList<int>> &rows)
{
    return m_dir->insertFormula(title, xuan, 5, 4, rows);
}

void TestFormsListCommands::init()
{
    cleanup(); // a failed init is not followed by cleanup
    m_dir = std::make_unique<TempAppDir>(true);
    QVERIFY(m_dir->isValid());
    QVERIFY(ensureBallPictures(*m_dir));
    m_seam = std::make_unique<Seam::Recorder>();
    // Insertion order fixes ids 1, 2 and 3, and the list shows the highest id first, so the last
    // stored formula sits on row 1; most tests rely on these ids and rows.
    storeFormula(QStringLiteral("甲"), 6, rowsOf(3, 6)); // id 1, list row 3
    storeFormula(QStringLiteral("乙"), 8, rowsOf(12, 8)); // id 2, list row 2
    storeFormula(QStringLiteral("丙"), 7, rowsOf(2, 7)); // id 3, list row 1

    m_main = std::make_unique<TfrmMain>();
    frmMain = m_main.get();
    m_editor = std::make_unique<TfrmEditMath>();
    frmEditMath = m_editor.get();
    // Stopped so this timer cannot fire while a test is checking the editor.
    m_editor->tmrAutoClearMsg->stop();
    // Saving in the editor reloads the main list only through this connection; the "reloads list
    // only" tests depend on it.
    connect(m_editor.get(), &TfrmEditMath::mathSaved, m_main.get(), [this] { m_main->LoadMathTitles(); });
    m_main->show();
    // Clicks are sent to cell coordinates, which only land correctly once the window is exposed
    // and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    QCOMPARE(listTitles(), QStringLiteral("丙,乙,甲"));
    // Cleared, and the recorders installed only after the windows are built, so the statements of
    // loading the list at startup never reach the tests.
    m_statements.clear();
    m_helperMessages.clear();
    setStatementRecorder([this](const QString &text) { m_statements.append(text); });
    setMessageReporter([this](const QString &text) { m_helperMessages.append(text); });
}

void TestFormsListCommands::cleanup()
{
    // Recorders go first because their lambdas capture this; each global is nulled before its
    // object is destroyed, the editor before the main window.
    setStatementRecorder(nullptr);
    setMessageReporter(nullptr);
    frmEditMath = nullptr;
    m_editor.reset();
    frmMain = nullptr;
    m_main.reset();
    m_seam.reset();
    m_dir.reset();
}

void TestFormsListCommands::takeFormula(int listRow)
{
    // A QVERIFY or QCOMPARE failing in this helper returns only from the helper; the calling test
    // carries on, and its later checks report the failure too.
    StringGrid *list = m_main->sgMathTitle;
    const QRect cell = list->cellRect(1, listRow);
    QVERIFY(cell.isValid());
    // Column 1 holds the title; a click there makes the row the current formula.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(list->Row(), listRow);
    // Taking a formula must copy the clicked title into FMathTitle.
    QCOMPARE(m_main->FMathTitle, list->Cells(1, listRow));
}

void TestFormsListCommands::rightClickList(const QPoint &at)
{
    // The press is sent to the main window's QWindow at the point mapped from the viewport, so Qt
    // routes it to the widget under the point and raises the context menu, as a real right-click
    // does, rather than posting it straight to the viewport.
    QWidget *viewport = m_main->sgMathTitle->viewport();
    QTest::mouseClick(m_main->windowHandle(), Qt::RightButton, {}, viewport->mapTo(m_main.get(), at));
}

QString TestFormsListCommands::listTitles() const
{
    QStringList titles;
    for (int r = 1; r < m_main->sgMathTitle->RowCount(); ++r)
        titles.append(m_main->sgMathTitle->Cells(1, r));
    return titles.join(u',');
}

QString TestFormsListCommands::tableDump() const
{
    // Both halves go through group_concat over an ordered subquery, so the dump is one string and
    // equal dumps mean equal rows.
    return m_dir->scalar(QStringLiteral("select group_concat(v, ';') from (select id||'|'||title||'|'||xuan||'|'||zhu "
                                        "as v from tb_MathTitle order by id)"))
        + QStringLiteral(" / ")
        + m_dir->scalar(QStringLiteral("select group_concat(v, ';') from (select TitleID||'|'||zhu||'|'||red1||'|'||"
                                       "red6 as v from tb_MathContent order by TitleID, zhu)"));
}

void TestFormsListCommands::editorButtonsBearTheMenuIcons()
{
    // QIcon has no content comparison, so each icon is drawn at 24x24 and converted to one pixel
    // format; otherwise two identical pictures could still differ only in format.
    const auto image
        = [](const QIcon &icon) { return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32); };
    // Without this, two null images would compare equal and the checks below would pass with no
    // icons at all.
    QVERIFY(!image(m_main->mniAddMath->icon()).isNull());
    QCOMPARE(image(m_editor->btnAdd->icon()), image(m_main->mniAddMath->icon()));
    QCOMPARE(image(m_editor->btnUpdate->icon()), image(m_main->mniUpdateMath->icon()));
    QCOMPARE(image(m_editor->btnCleanInput->icon()), image(m_main->mniClearAll->icon()));
}

// ---- add ------------------------------------------------------------------------------

void TestFormsListCommands::addShowsEditorUnchanged()
{
    // The editor is first set up to look like an edit in progress; the add command must only
    // switch the mode and leave the title, rows and id alone.
    m_editor->edtTitle->setText(QStringLiteral("正在写"));
    m_editor->edtZhu->setText(QStringLiteral("4"));
    m_editor->FMathId = QStringLiteral("2");
    m_editor->btnUpdate->setEnabled(true);
    m_main->mniAddMathClick();
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("增加旋转矩阵公式"));
    QVERIFY(!m_editor->btnUpdate->isEnabled());
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("正在写"));
    // Four tickets from edtZhu plus the header row.
    QCOMPARE(m_editor->sgMathContent->RowCount(), 5);
    QCOMPARE(m_editor->FMathId, QStringLiteral("2"));
    // Showing the editor for adding asks nothing and runs no SQL.
    QVERIFY(m_seam->boxes.isEmpty());
    QVERIFY(m_statements.isEmpty());
}

void TestFormsListCommands::addAfterModifySwitchesModeKeepingFormula()
{
    // Row 1 is 丙 with two tickets, so the editor grid gets three rows.
    takeFormula(1); // 丙, 2 tickets
    m_main->mniUpdateMathClick();
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("修改旋转矩阵公式"));
    m_main->mniAddMathClick();
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("增加旋转矩阵公式"));
    QVERIFY(!m_editor->btnUpdate->isEnabled());
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("丙"));
    QCOMPARE(m_editor->sgMathContent->RowCount(), 3);

    // "增加" stores the shown formula as a new one, next to the old.
    QTest::mouseClick(m_editor->btnAdd, Qt::LeftButton);
    // The copy is stored under the next id, 4, and appears on top as the newest.
    QCOMPARE(listTitles(), QStringLiteral("丙,丙,乙,甲"));
    QCOMPARE(
        m_dir->scalar(QStringLiteral("select count(*) from tb_MathContent where TitleID = 4")), QStringLiteral("2"));
}

// ---- modify ------------------------------------------------------------------------------

void TestFormsListCommands::modifyBeforeTakingAFormula()
{
    // A list row is current, but no formula has been taken.
    m_main->sgMathTitle->setRow(2);
    QCOMPARE(m_main->sgMathTitle->Row(), 2);
    // FXuan 0 shows no formula has been taken; the editor is then filled with values that must
    // survive the refused command.
    QCOMPARE(m_main->FXuan, 0);
    m_editor->edtTitle->setText(QStringLiteral("别动"));
    m_editor->edtXuan->setText(QStringLiteral("9"));
    m_editor->edtZhu->setText(QStringLiteral("3"));
    m_editor->sgMathContent->setCells(2, 2, QStringLiteral("8"));
    m_editor->FMathId = QStringLiteral("1");
    const bool updateEnabled = m_editor->btnUpdate->isEnabled();

    // The command refuses with one information box and must leave the hidden editor, its mode and
    // the update button exactly as they were.
    m_main->mniUpdateMathClick();
    QCOMPARE(m_seam->boxes.size(), 1);
    QCOMPARE(m_seam->boxes.at(0).caption, QStringLiteral("提示"));
    QCOMPARE(m_seam->boxes.at(0).text, QStringLiteral("请执行 第一步: 选择旋转矩阵公式"));
    QCOMPARE(m_seam->boxes.at(0).icon, Seam::Icon::Information);
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("别动"));
    QCOMPARE(m_editor->edtXuan->text(), QStringLiteral("9"));
    QCOMPARE(m_editor->edtZhu->text(), QStringLiteral("3"));
    QCOMPARE(m_editor->sgMathContent->RowCount(), 4);
    QCOMPARE(m_editor->sgMathContent->Cells(2, 2), QStringLiteral("8"));
    QCOMPARE(m_editor->FMathId, QStringLiteral("1"));
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("增加旋转矩阵公式"));
    QCOMPARE(m_editor->btnUpdate->isEnabled(), updateEnabled);
}

void TestFormsListCommands::modifyFillsEditor_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("menu command") << false;
    QTest::newRow("double-click on the list") << true;
}

void TestFormsListCommands::modifyFillsEditor()
{
    QFETCH(bool, doubleClick);
    StringGrid *list = m_main->sgMathTitle;
    if (doubleClick) {
        // Row 1 is taken first so that the final FMathTitle proves the double-click took row 2 on
        // its own.
        takeFormula(1); // another formula first: the double-click takes its own row
        // A double-click reaches the list as a click, then the double-click.
        const QPoint at = list->cellRect(1, 2).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        takeFormula(2);
        m_main->mniUpdateMathClick();
    }
    // Both paths end in the same editor state for 乙, id 2.
    QCOMPARE(m_main->FMathTitle, QStringLiteral("乙"));
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("修改旋转矩阵公式"));
    QVERIFY(m_editor->btnUpdate->isEnabled());
    QCOMPARE(m_editor->FMathId, QStringLiteral("2"));
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("乙"));
    QCOMPARE(m_editor->edtXuan->text(), QStringLiteral("8"));
    // 5 and 4 are the fixed values storeFormula writes.
    QCOMPARE(m_editor->edtZhong->text(), QStringLiteral("5"));
    QCOMPARE(m_editor->edtBao->text(), QStringLiteral("4"));
    QCOMPARE(m_editor->edtZhu->text(), QStringLiteral("12"));
    // The spin controls track the text fields.
    QCOMPARE(m_editor->udXuan->position(), 8);
    QCOMPARE(m_editor->udZhong->position(), 5);
    QCOMPARE(m_editor->udBao->position(), 4);
    QCOMPARE(m_editor->udZhu->position(), 12);
    StringGrid *grid = m_editor->sgMathContent;
    // Twelve tickets plus the header row; column 0 numbers the rows and columns 1..6 repeat
    // rowsOf(12, 8).
    QCOMPARE(grid->RowCount(), 13);
    const QList<QList<int>> rows = rowsOf(12, 8);
    for (int r = 1; r <= 12; ++r) {
        QCOMPARE(grid->Cells(0, r), QString::number(r));
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(grid->Cells(c, r), QString::number(rows.at(r - 1).at(c - 1)));
    }
    QVERIFY(m_seam->boxes.isEmpty());
}

void TestFormsListCommands::modifyWithMoreThanHundredTickets()
{
    // With the three fixture formulas this one gets id 4; the list must be reloaded before row 1
    // can be taken.
    storeFormula(QStringLiteral("大"), 9, rowsOf(150, 9));
    m_main->LoadMathTitles();
    takeFormula(1);
    m_main->mniUpdateMathClick();
    QCOMPARE(m_editor->edtZhu->text(), QStringLiteral("150"));
    // The spin position stops at 100 while the text and the grid keep all 150 tickets.
    QCOMPARE(m_editor->udZhu->position(), 100);
    QCOMPARE(m_editor->sgMathContent->RowCount(), 151);
    // Row 150, column 6 is index 149, 5 of rowsOf: (149 + 5) % 9 + 1 = 154 % 9 + 1 = 2.
    QCOMPARE(m_editor->sgMathContent->Cells(6, 150), QString::number((149 + 5) % 9 + 1));

    // Storing it again keeps 150 tickets under a header of 150.
    QTest::mouseClick(m_editor->btnUpdate, Qt::LeftButton);
    // Updating stores the formula anew under id 5 and removes id 4 along with its rows.
    QCOMPARE(m_dir->scalar(QStringLiteral("select zhu from tb_MathTitle where id = 5")), QStringLiteral("150"));
    QCOMPARE(
        m_dir->scalar(QStringLiteral("select count(*) from tb_MathContent where TitleID = 5")), QStringLiteral("150"));
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_MathTitle where id = 4")), QStringLiteral("0"));
}

void TestFormsListCommands::modifyWithoutListRowDoesNothing()
{
    // Taking row 1 and then moving to header row 0 leaves no list row; unlike
    // modifyBeforeTakingAFormula, nothing is shown, not even a box.
    takeFormula(1);
    m_main->sgMathTitle->setRow(0);
    m_main->mniUpdateMathClick();
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_editor->edtTitle->text(), QString());
    QVERIFY(m_seam->boxes.isEmpty());
}

void TestFormsListCommands::modifySavedReloadsListOnly()
{
    // The main window's current state is saved to prove that saving in the editor changes only the
    // list.
    takeFormula(2); // 乙
    const QString mathId = m_main->FMathId;
    const int contentRows = m_main->sgMathContent->RowCount();
    const QString firstCell = m_main->sgMathContent->Cells(3, 1);
    m_main->mniUpdateMathClick();
    m_editor->edtTitle->setText(QStringLiteral("乙改"));
    // Only two tickets are kept, so 乙's twelve rows are not what gets stored.
    m_editor->edtZhu->setText(QStringLiteral("2"));
    QTest::mouseClick(m_editor->btnUpdate, Qt::LeftButton);

    QCOMPARE(m_seam->boxes.size(), 1);
    // The single box is the success notice, and updating closes the editor.
    QCOMPARE(m_seam->boxes.at(0).text, QStringLiteral("提示: 执行成功！"));
    QVERIFY(!m_editor->isVisible());
    // The old one is gone from the list, the edited one is on top.
    QCOMPARE(listTitles(), QStringLiteral("乙改,丙,甲"));
    // Column 6 of the top row reads 4, the next id, which the edited formula now has.
    QCOMPARE(m_main->sgMathTitle->Cells(6, 1), QStringLiteral("4"));
    // The current formula and its grid are untouched.
    QCOMPARE(m_main->FMathId, mathId);
    QCOMPARE(m_main->FMathTitle, QStringLiteral("乙"));
    QCOMPARE(m_main->FXuan, 8);
    QCOMPARE(m_main->sgMathContent->RowCount(), contentRows);
    QCOMPARE(m_main->sgMathContent->Cells(3, 1), firstCell);
}

void TestFormsListCommands::modifyToAnotherCellAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the formula") << false;
    QTest::newRow("Yes replaces it") << true;
}

// 修改 with another 选/中/保 than the formula taken replaces a different
// formula: the editor asks first, and No stores nothing.
void TestFormsListCommands::modifyToAnotherCellAsks()
{
    QFETCH(bool, yes);
    // The editor opens on 乙; the dump is taken before the 选 and 中 values are changed.
    takeFormula(2); // 乙: 选8 中5保4, 12 rows
    m_main->mniUpdateMathClick();
    const QString before = tableDump();
    m_editor->edtXuan->setText(QStringLiteral("9"));
    m_editor->edtZhong->setText(QStringLiteral("6"));
    // The answer must be queued before the click, because the box is shown and answered within the
    // click.
    m_seam->queueAnswer(yes ? Seam::Answer::Yes : Seam::Answer::No);
    QTest::mouseClick(m_editor->btnUpdate, Qt::LeftButton);
    QVERIFY(!m_seam->boxes.isEmpty());
    QCOMPARE(m_seam->boxes.at(0).caption, QStringLiteral("确认"));
    // No is the default answer, so dismissing the box changes nothing.
    QCOMPARE(m_seam->boxes.at(0).defaultAnswer, Seam::Answer::No);
    QCOMPARE(m_seam->boxes.at(0).text,
        QStringLiteral("要修改的公式是 选8 中5保4，现在的公式是 选9 中6保4。\r\r"
                       "选【是】用现在的公式替换原来的公式\r\r选【否】取消操作（原来的公式保持不变）"));
    if (yes) {
        // Yes replaces 乙 in place in the list with the new values in columns 2 and 3, and closes
        // the editor.
        QCOMPARE(listTitles(), QStringLiteral("乙,丙,甲"));
        QCOMPARE(m_main->sgMathTitle->Cells(2, 1), QStringLiteral("9"));
        QCOMPARE(m_main->sgMathTitle->Cells(3, 1), QStringLiteral("6"));
        QVERIFY(!m_editor->isVisible());
    } else {
        // After No there is no second box, no change to either table, and the editor stays open
        // with the edited values.
        QCOMPARE(m_seam->boxes.size(), 1);
        QCOMPARE(tableDump(), before);
        QVERIFY(m_editor->isVisible());
        QCOMPARE(m_editor->edtXuan->text(), QStringLiteral("9"));
    }
}

void TestFormsListCommands::addSavedReloadsListOnly()
{
    // 甲 is taken, so its three tickets fill the main grid (four rows with the header).
    takeFormula(3); // 甲
    m_main->mniAddMathClick();
    m_editor->edtTitle->setText(QStringLiteral("丁"));
    m_editor->edtXuan->setText(QStringLiteral("6"));
    m_editor->edtZhu->setText(QStringLiteral("2"));
    // Two tickets, each holding 1..6.
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 6; ++c)
            m_editor->sgMathContent->setCells(c, r, QString::number(c));
    }
    QTest::mouseClick(m_editor->btnAdd, Qt::LeftButton);
    QCOMPARE(listTitles(), QStringLiteral("丁,丙,乙,甲"));
    // Unlike updating, adding leaves the editor open, and the main grid keeps 甲.
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_main->FMathTitle, QStringLiteral("甲"));
    QCOMPARE(m_main->sgMathContent->RowCount(), 4);
}

// ---- delete ------------------------------------------------------------------------------

void TestFormsListCommands::deleteOne_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("titles");
    QTest::addColumn<QString>("stored");

    // "stored" is the title half of tableDump: with No all three remain, with Yes id 2 is gone.
    QTest::newRow("No") << false << "丙,乙,甲"
                        << "1|甲|6|3;2|乙|8|12;3|丙|7|2";
    QTest::newRow("Yes") << true << "丙,甲"
                         << "1|甲|6|3;3|丙|7|2";
}

void TestFormsListCommands::deleteOne()
{
    QFETCH(bool, yes);
    QFETCH(QString, titles);
    QFETCH(QString, stored);

    // Only the list row is moved; deleting acts on that row, not on a taken formula.
    m_main->sgMathTitle->setRow(2); // 乙, id 2
    m_seam->queueAnswer(yes ? Seam::Answer::Yes : Seam::Answer::No);
    m_main->mniDeleteMathClick();
    QCOMPARE(m_seam->boxes.size(), 1);
    QCOMPARE(m_seam->boxes.at(0).caption, QStringLiteral("确认"));
    QCOMPARE(m_seam->boxes.at(0).text, kDeleteOne);
    QCOMPARE(m_seam->boxes.at(0).buttons, Seam::Buttons::YesNo);
    QCOMPARE(m_seam->boxes.at(0).icon, Seam::Icon::Question);
    QCOMPARE(listTitles(), titles);
    // The title half of the dump is compared here, and the row count for id 2 below.
    QCOMPARE(tableDump().section(QStringLiteral(" / "), 0, 0), stored);
    const QString rowsOf2 = m_dir->scalar(QStringLiteral("select count(*) from tb_MathContent where TitleID = 2"));
    QCOMPARE(rowsOf2, yes ? QStringLiteral("0") : QStringLiteral("12"));
    if (yes) {
        // The title delete is recorded before the rows' delete, each as two lines with their
        // leading spaces.
        QCOMPARE(m_statements.mid(0, 2),
            (QStringList { crlf({ QStringLiteral(" delete from tb_MathTitle "), QStringLiteral(" where id = 2") }),
                crlf({ QStringLiteral(" delete from tb_MathContent "), QStringLiteral(" where TitleID = 2") }) }));
    } else {
        // Answering No runs no SQL at all.
        QVERIFY(m_statements.isEmpty());
    }
    // No formula was taken, and deleting one takes none.
    QCOMPARE(m_main->FMathId, QString());
}

void TestFormsListCommands::deleteCurrentKeepsItsRows()
{
    // Deleting the taken formula removes it from the list, but the main window keeps its title,
    // xuan and grid.
    takeFormula(1); // 丙
    m_main->mniDeleteMathClick();
    QCOMPARE(listTitles(), QStringLiteral("乙,甲"));
    QCOMPARE(m_main->FMathTitle, QStringLiteral("丙"));
    QCOMPARE(m_main->FXuan, 7);
    QCOMPARE(m_main->sgMathContent->RowCount(), 3);
    QCOMPARE(m_main->sgMathContent->Cells(1, 2), QStringLiteral("2"));
}

// Another copy of the program deleted a formula this list still shows: taking
// it says so and reads the list again; the formula taken before stays.
void TestFormsListCommands::formulaDeletedElsewhereIsNamed()
{
    // The formula is deleted behind the window's back with direct SQL, rows first and then the
    // title, while the list still shows it.
    takeFormula(1); // 丙
    QVERIFY(m_dir->exec(QStringLiteral("delete from tb_MathContent where TitleID = 2")));
    QVERIFY(m_dir->exec(QStringLiteral("delete from tb_MathTitle where id = 2")));
    StringGrid *list = m_main->sgMathTitle;
    // A plain click is used because takeFormula would require FMathTitle to become 乙, which must
    // not happen here.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 2).center()); // 乙
    // The notice goes to the message label, not to a box, and the list is read again without 乙.
    QCOMPARE(labelText(m_main->lblMsg),
        QStringLiteral("公式“乙”已不在公式库中（可能已被另一个运行中的本程序删除），公式列表已刷新"));
    QCOMPARE(listTitles(), QStringLiteral("丙,甲"));
    QCOMPARE(m_main->FMathTitle, QStringLiteral("丙"));
    // 丙 stays taken, with its id and grid.
    QCOMPARE(m_main->FMathId, QStringLiteral("3"));
    QCOMPARE(m_main->sgMathContent->RowCount(), 3);
    QVERIFY(m_seam->boxes.isEmpty());
}

void TestFormsListCommands::deleteAnotherThenModify()
{
    // 丙 is taken, then the list moves to 甲 without taking it, so the delete removes 甲.
    takeFormula(1); // 丙, id 3
    m_main->sgMathTitle->setRow(3); // 甲, id 1, without taking it
    m_main->mniDeleteMathClick();
    QCOMPARE(listTitles(), QStringLiteral("丙,乙"));
    // Deleting another formula leaves the current one whole, its id included.
    QCOMPARE(m_main->FMathId, QStringLiteral("3"));
    QCOMPARE(m_main->FMathTitle, QStringLiteral("丙"));
    QCOMPARE(m_main->sgMathContent->RowCount(), 3);

    // Back on 丙's row, modify fills the editor from the taken formula, id 3.
    m_main->sgMathTitle->setRow(1);
    m_main->mniUpdateMathClick();
    QCOMPARE(m_editor->FMathId, QStringLiteral("3"));
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("丙"));
    m_editor->edtTitle->setText(QStringLiteral("丙二"));
    QTest::mouseClick(m_editor->btnUpdate, Qt::LeftButton);
    // The edited formula replaces 丙.
    QCOMPARE(listTitles(), QStringLiteral("丙二,乙"));
    // The updated formula is stored as id 4 and id 3 is removed, leaving ids 2 and 4.
    QCOMPARE(tableDump().section(QStringLiteral(" / "), 0, 0), QStringLiteral("2|乙|8|12;4|丙二|7|2"));
}

void TestFormsListCommands::clearAll_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TestFormsListCommands::clearAll()
{
    QFETCH(bool, yes);
    // 乙 is taken so the grid's thirteen rows can be checked after the clear; the statements taking
    // it recorded are then dropped.
    takeFormula(2);
    m_statements.clear();
    m_seam->queueAnswer(yes ? Seam::Answer::Yes : Seam::Answer::No);
    m_main->mniClearAllClick();
    QCOMPARE(m_seam->boxes.size(), 1);
    QCOMPARE(m_seam->boxes.at(0).caption, QStringLiteral("确认"));
    QCOMPARE(m_seam->boxes.at(0).text, kDeleteAll);
    QCOMPARE(m_seam->boxes.at(0).defaultAnswer, Seam::Answer::No);
    if (yes) {
        // Only the header row is left, and both tables are empty.
        QCOMPARE(m_main->sgMathTitle->RowCount(), 1);
        QCOMPARE(tableDump(), QStringLiteral(" / "));
        // Both deletes run without a where clause, titles first.
        QCOMPARE(m_statements.mid(0, 2),
            (QStringList { crlf({ QStringLiteral(" delete from tb_MathTitle ") }),
                crlf({ QStringLiteral(" delete from tb_MathContent ") }) }));
    } else {
        QCOMPARE(listTitles(), QStringLiteral("丙,乙,甲"));
        QVERIFY(m_statements.isEmpty());
    }
    // The formula grid still shows the last current formula.
    QCOMPARE(m_main->FMathTitle, QStringLiteral("乙"));
    QCOMPARE(m_main->sgMathContent->RowCount(), 13);
}

// The real box, answered as a player who presses Enter: nothing is deleted.
void TestFormsListCommands::enterDoesNotClearAll()
{
    // Without the recorder a real modal box appears; RealBoxAnswerer answers it by pressing Enter.
    m_seam.reset();
    RealBoxAnswerer answerer;
    // The trigger is queued so that it runs inside the QTRY wait; a direct call would block in the
    // modal box.
    QTimer::singleShot(0, m_main.get(), [this] { m_main->mniClearAll->trigger(); });
    QTRY_COMPARE(answerer.answered.size(), 1);
    // The box must be closed before the list and statements are read.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(answerer.answered.at(0), kDeleteAll);
    QCOMPARE(listTitles(), QStringLiteral("丙,乙,甲"));
    // Enter takes the default answer, so no statement ran.
    QVERIFY(m_statements.isEmpty());
}

void TestFormsListCommands::failedDeleteLeavesTheLibraryAsItWas_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("databaseGone");
    // Each command is tried with the rows' delete refused by a trigger and with the database file
    // moved away.
    QTest::newRow("删除公式, rows refused") << false << false;
    QTest::newRow("清空所有公式, rows refused") << true << false;
    QTest::newRow("删除公式, database unreachable") << false << true;
    QTest::newRow("清空所有公式, database unreachable") << true << true;
}

// Titles and rows go together: when a statement fails (here the rows' delete,
// after the titles' went through) nothing is deleted, and the player is told.
void TestFormsListCommands::failedDeleteLeavesTheLibraryAsItWas()
{
    QFETCH(bool, all);
    QFETCH(bool, databaseGone);
    m_main->sgMathTitle->setRow(2); // 乙, id 2
    const QString before = tableDump();
    // The database is moved to this name and back again, so the folder itself is left unchanged.
    const QString parked = m_dir->databaseFile() + QStringLiteral(".parked");
    // The snapshot is taken first; then either the file is moved away, or a trigger aborts any
    // delete on tb_MathContent so that the title delete succeeds and the row delete fails.
    if (databaseGone)
        QVERIFY(QFile::rename(m_dir->databaseFile(), parked));
    else
        QVERIFY(m_dir->exec(QStringLiteral("create trigger refuse_rows before delete on tb_MathContent "
                                           "begin select raise(abort, 'rows refused'); end")));
    // Both commands ask first, so Yes is queued on every run.
    const auto run = [&] {
        m_seam->queueAnswer(Seam::Answer::Yes);
        if (all)
            m_main->mniClearAllClick();
        else
            m_main->mniDeleteMathClick();
    };
    run();
    // The file is put back before tableDump reads it.
    if (databaseGone)
        QVERIFY(QFile::rename(parked, m_dir->databaseFile()));
    // Identical dumps mean the title delete was undone along with the failed row delete.
    QCOMPARE(tableDump(), before);
    // On failure, the text of every 提示 box is printed.
    QVERIFY2(m_seam->textsCaptioned(QStringLiteral("提示")).contains(kDeleteFailed),
        qPrintable(m_seam->textsCaptioned(QStringLiteral("提示")).join(u'|')));
    // The list and helper checks below apply only to the refused rows.
    if (databaseGone)
        return;
    QCOMPARE(listTitles(), QStringLiteral("丙,乙,甲"));
    // The helper named the failing statement.
    QCOMPARE(m_helperMessages.size(), 1);
    QVERIFY(m_helperMessages.at(0).startsWith(QStringLiteral("函数名：ExecSql\r")));

    // Once the rows can go, the same command deletes titles and rows together.
    QVERIFY(m_dir->exec(QStringLiteral("drop trigger refuse_rows")));
    m_seam->clear();
    run();
    QVERIFY(m_seam->textsCaptioned(QStringLiteral("提示")).isEmpty());
    // Clearing all leaves no titles; deleting one leaves 丙 and 甲.
    QCOMPARE(listTitles(), all ? QString() : QStringLiteral("丙,甲"));
    QCOMPARE(
        m_dir->scalar(QStringLiteral("select count(*) from tb_MathContent where TitleID = 2")), QStringLiteral("0"));
}

void TestFormsListCommands::rightClickActsOnTheRowUnderThePointer_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("修改公式") << QStringLiteral("modify");
    QTest::newRow("删除公式") << QStringLiteral("delete");
    QTest::newRow("增加公式 below the rows") << QStringLiteral("add");
}

// A right-click takes nothing: the menu's 修改 and 删除 act on the row under
// the pointer, 增加 on none, and the formula taken with its computed tickets
// stays as it was.
void TestFormsListCommands::rightClickActsOnTheRowUnderThePointer()
{
    QFETCH(QString, command);
    // 甲 has xuan 6, so picking the reds 1..6 and computing gives its three tickets.
    takeFormula(3); // 甲, six positions: the six reds 1..6 give its three tickets
    for (int n = 1; n <= 6; ++n)
        QTest::mouseClick(m_main->imgRed.at(n - 1), Qt::LeftButton);
    QTest::mouseClick(m_main->btnCompute, Qt::LeftButton);
    QCOMPARE(m_main->FTickets.size(), 3);
    QVERIFY(m_main->FTickets.first().isExpanded());
    // The totals message is kept so that later checks can prove nothing recomputed or overwrote
    // it.
    const QString totals = labelText(m_main->lblMsg);
    QVERIFY(totals.startsWith(QStringLiteral("计算成功 ")));

    StringGrid *list = m_main->sgMathTitle;
    // For add, the point is 20 pixels below the last row, 甲 on row 3, where no formula lies;
    // otherwise it is 乙's title cell.
    const QPoint at = command == QStringLiteral("add")
        ? QPoint(list->cellRect(1, 3).center().x(), list->cellRect(1, 3).bottom() + 20)
        : list->cellRect(1, 2).center(); // 乙
    rightClickList(at);
    // QTRY is used because the menu pops up from the event loop after the click returns.
    QTRY_VERIFY(m_main->pmMath->isVisible());
    // Modify and delete are enabled only when the pointer was on a formula row; add is always
    // enabled.
    QCOMPARE(m_main->mniUpdateMath->isEnabled(), command != QStringLiteral("add"));
    QCOMPARE(m_main->mniDeleteMath->isEnabled(), command != QStringLiteral("add"));
    QVERIFY(m_main->mniAddMath->isEnabled());
    // The menu is hidden before its actions are triggered directly.
    m_main->pmMath->hide();
    // Checks that the taken formula, its expanded tickets, the result grid, the totals message and
    // the current result tab are unchanged.
    const auto takenStaysWhole = [&] {
        QCOMPARE(m_main->FMathTitle, QStringLiteral("甲"));
        QCOMPARE(m_main->FMathId, QStringLiteral("1"));
        QCOMPARE(m_main->sgMathContent->RowCount(), 4);
        QCOMPARE(m_main->FTickets.size(), 3);
        QVERIFY(m_main->FTickets.first().isExpanded());
        QCOMPARE(m_main->sgResult->Cells(1, 1), QStringLiteral("1"));
        QCOMPARE(labelText(m_main->lblMsg), totals);
        QCOMPARE(m_main->pgResult->currentWidget(), m_main->stbshtResult);
    };
    takenStaysWhole();

    if (command == QStringLiteral("modify")) {
        m_main->mniUpdateMath->trigger();
        QVERIFY(m_editor->isVisible());
        QCOMPARE(m_editor->windowTitle(), QStringLiteral("修改旋转矩阵公式"));
        // The editor gets 乙, id 2, the row under the pointer, while 甲 stays taken.
        QCOMPARE(m_editor->FMathId, QStringLiteral("2"));
        QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("乙"));
        QCOMPARE(m_editor->edtXuan->text(), QStringLiteral("8"));
        QCOMPARE(m_editor->sgMathContent->RowCount(), 13);
        // Row 12, column 1 is index 11, 0 of rowsOf(12, 8): (11 + 0) % 8 + 1 = 4.
        QCOMPARE(m_editor->sgMathContent->Cells(1, 12), QStringLiteral("4"));
    } else if (command == QStringLiteral("delete")) {
        // Deleting from the menu asks as well, so Yes is queued.
        m_seam->queueAnswer(Seam::Answer::Yes);
        m_main->mniDeleteMath->trigger();
        QCOMPARE(listTitles(), QStringLiteral("丙,甲"));
    } else {
        m_main->mniAddMath->trigger();
        QVERIFY(m_editor->isVisible());
        QCOMPARE(m_editor->windowTitle(), QStringLiteral("增加旋转矩阵公式"));
    }
    takenStaysWhole();
    // None of the three commands shows an information box.
    QVERIFY(m_seam->textsCaptioned(QStringLiteral("提示")).isEmpty());
}

void TestFormsListCommands::rightClickOutsideAFormulaTakesNothing_data()
{
    QTest::addColumn<bool>("fixedColumn");
    QTest::newRow("below the last row") << false;
    QTest::newRow("on the ordinal column") << true;
}

// Where a left click takes nothing, neither does a right-click; the menu opens all the same.
void TestFormsListCommands::rightClickOutsideAFormulaTakesNothing()
{
    QFETCH(bool, fixedColumn);
    takeFormula(3); // 甲
    StringGrid *list = m_main->sgMathTitle;
    // Column 0 is the ordinal column, which a left click does not take; the other point is 20
    // pixels below the last row.
    const QPoint at = fixedColumn ? list->cellRect(0, 1).center()
                                  : QPoint(list->cellRect(1, 3).center().x(), list->cellRect(1, 3).bottom() + 20);
    // The point must lie inside the viewport, or the click would hit some other widget.
    QVERIFY(list->viewport()->rect().contains(at));
    rightClickList(at);
    QTRY_VERIFY(m_main->pmMath->isVisible());
    m_main->pmMath->hide();
    // 甲 stays taken after the menu closes.
    QCOMPARE(m_main->FMathTitle, QStringLiteral("甲"));
    QCOMPARE(m_main->FMathId, QStringLiteral("1"));
    QCOMPARE(m_main->sgMathContent->RowCount(), 4);
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFormsListCommands)
#include "tst_forms_listcommands.moc"
