// The editor's "生成公式" and the formula list's "恢复内置公式", driven on the
// real windows over the database of a temporary application folder.

#include "TestSupport.h"

#include "core/generator.h"
#include "db/ShippedFormulas.h"
#include "forms/GenerateFormula.h"
#include "forms/ufrmEditMath.h"
#include "forms/ufrmMain.h"
#include "widgets/NumberEdit.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

class TestFormsGenerate final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void generateFillsGridWithVerifiedFormula();
    void stopKeepsBestSoFar();
    void escapeWhileSearchingStopsAndKeeps();
    void badInputStartsNothing_data();
    void badInputStartsNothing();
    void smallerFormulaInLibraryIsNamed();
    void dialogStartsAtTheEditorsCellInTheProgramsFont();
    void dialogNamesThePublishedSizeAndTheCost();
    void secondRunContinuesFromTheGrid();
    void gridFormulaAsSmallIsKept();
    void programTitleFollowsTheFormula();

    void restoreMenuEntrySitsUnderClearAll();
    void restoreAfterClearAll();
    void restoreKeepsPlayersFormulas();
    void restoreWithNothingMissing();

private:
    // Clicks the editor's 生成公式 and returns the dialog it opened.
    TfrmGenerate *openGenerate();
    void fill(TfrmGenerate *dialog, const QString &v, const QString &m, const QString &t, const QString &seconds);
    // The editor's grid rows as formula rows (empty when a cell is not a number).
    QList<WheelRow> editorRows() const;
    // Runs a search of this many seconds and waits until it has ended; the dialog stays open.
    void runSearch(TfrmGenerate *dialog, const QString &v, const QString &m, const QString &t, const QString &seconds);
    // Puts formula rows into the editor's grid as a player would have them there.
    void putRows(int v, int m, int t, const QList<WheelRow> &rows);
    QString listTitles() const;

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<Seam::Recorder> m_seam;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmEditMath> m_editor;
};

void TestFormsGenerate::init()
{
    cleanup();
    m_dir = std::make_unique<TempAppDir>(true);
    QVERIFY(m_dir->isValid());
    // The main window needs the ball pictures in the folder to open its formula list, so the test
    // stops here if they cannot be provided.
    QVERIFY(ensureBallPictures(*m_dir));
    // The recorder collects the message boxes the windows show; the tests read them through boxes
    // and answer them with queueAnswer.
    m_seam = std::make_unique<Seam::Recorder>();
    m_main = std::make_unique<TfrmMain>();
    // The program code reaches both windows through the globals frmMain and frmEditMath, so they
    // are pointed at this test's windows; cleanup() clears them before the windows are destroyed.
    frmMain = m_main.get();
    m_editor = std::make_unique<TfrmEditMath>();
    frmEditMath = m_editor.get();
    // The automatic clearing of the editor's message is stopped so that messages stay while a test
    // reads them; tests that need the countdown call tmrAutoClearMsgTimer() themselves, one tick
    // per call.
    m_editor->tmrAutoClearMsg->stop();
    // Saving with 增加 reloads the main window's formula list, as the program's own wiring would.
    connect(m_editor.get(), &TfrmEditMath::mathSaved, m_main.get(), [this] { m_main->LoadMathTitles(); });
    m_main->show();
    // Mouse clicks and key presses only reach a window once it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

// Runs after every test and again at the start of init(): the globals are cleared first, the
// editor goes before the main window, and both go before the recorder and the folder whose
// database they use.
void TestFormsGenerate::cleanup()
{
    frmEditMath = nullptr;
    m_editor.reset();
    frmMain = nullptr;
    m_main.reset();
    m_seam.reset();
    m_dir.reset();
}

// Returns nullptr on every failure (editor not exposed, button missing or hidden, dialog not found
// or not visible), so each caller only needs QVERIFY on the result.
TfrmGenerate *TestFormsGenerate::openGenerate()
{
    m_editor->show();
    if (!QTest::qWaitForWindowExposed(m_editor.get()))
        return nullptr;
    auto *button = m_editor->findChild<QPushButton *>(QStringLiteral("btnGenerate"));
    if (!button || !button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    // The dialog is looked up by its object name among the editor's children; it is returned only
    // if the click left it visible.
    auto *dialog = m_editor->findChild<TfrmGenerate *>(QStringLiteral("frmGenerate"));
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Types each value with real key presses, so the fields react as they do for a player. For
// example, lblRecord changes after fill() in dialogNamesThePublishedSizeAndTheCost. Select-all and
// Delete first remove the text the dialog proposed.
void TestFormsGenerate::fill(
    TfrmGenerate *dialog, const QString &v, const QString &m, const QString &t, const QString &seconds)
{
    const auto type = [](QLineEdit *edit, const QString &text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    };
    type(dialog->edtXuan, v);
    type(dialog->edtZhong, m);
    type(dialog->edtBao, t);
    type(dialog->edtSeconds, seconds);
}

// Row 0 is the header and column 0 holds row numbers, so data starts at row 1, column 1. Example:
// a grid of 21 rows yields 20 WheelRows. A single cell that is not a number makes the whole result
// empty, so a half-filled grid compares as empty.
QList<WheelRow> TestFormsGenerate::editorRows() const
{
    QList<WheelRow> rows;
    const StringGrid *grid = m_editor->sgMathContent;
    for (int r = 1; r < grid->RowCount(); ++r) {
        WheelRow row {};
        for (int c = 1; c <= 6; ++c) {
            bool ok = false;
            row[std::size_t(c - 1)] = grid->Cells(c, r).toInt(&ok);
            if (!ok)
                return {};
        }
        rows.append(row);
    }
    return rows;
}

// A failed QVERIFY inside this helper marks the test failed but only returns from the helper; the
// caller's later checks still run.
void TestFormsGenerate::runSearch(
    TfrmGenerate *dialog, const QString &v, const QString &m, const QString &t, const QString &seconds)
{
    fill(dialog, v, m, t, seconds);
    QTest::mouseClick(dialog->btnStart, Qt::LeftButton);
    QVERIFY(dialog->isSearching());
    // 60 seconds is a ceiling for slow machines, not the budget; the search itself stops after the
    // given seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isSearching(), 60000);
    // The start button can come back a moment after isSearching() turns false, so this check
    // waits.
    QTRY_VERIFY(dialog->btnStart->isEnabled());
}

// 注 (edtZhu) is set before the cells because the grid's row count follows that field. Cells
// written first could fall outside the grid. With an empty list only the fields change.
void TestFormsGenerate::putRows(int v, int m, int t, const QList<WheelRow> &rows)
{
    m_editor->edtXuan->setText(QString::number(v));
    m_editor->edtZhong->setText(QString::number(m));
    m_editor->edtBao->setText(QString::number(t));
    m_editor->edtZhu->setText(QString::number(rows.size()));
    for (int r = 1; r <= rows.size(); ++r) {
        for (int c = 1; c <= 6; ++c)
            m_editor->sgMathContent->setCells(c, r, QString::number(rows.at(r - 1)[std::size_t(c - 1)]));
    }
}

// Gives the titles in column 1 of the main list, top to bottom, joined by commas. Comparing the
// whole string checks order as well as content.
QString TestFormsGenerate::listTitles() const
{
    QStringList titles;
    for (int r = 1; r < m_main->sgMathTitle->RowCount(); ++r)
        titles.append(m_main->sgMathTitle->Cells(1, r));
    return titles.join(u',');
}

// ---- 生成公式 ------------------------------------------------------------------------------

void TestFormsGenerate::generateFillsGridWithVerifiedFormula()
{
    // The editor's fields are set directly; the dialog must copy them when it opens.
    m_editor->edtXuan->setText(QStringLiteral("10"));
    m_editor->edtZhong->setText(QStringLiteral("4"));
    m_editor->edtBao->setText(QStringLiteral("4"));
    for (int tick = 0; tick < TfrmEditMath::AutoClearMsgDelay; ++tick) // the countdown is nearly spent
        m_editor->tmrAutoClearMsgTimer();
    // A QPointer becomes null when the dialog is deleted, which is how the test sees that closing
    // really destroyed it.
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    // 选/中/保 come from the editor, the budget is 30 s.
    QCOMPARE(dialog->edtXuan->text(), QStringLiteral("10"));
    QCOMPARE(dialog->edtZhong->text(), QStringLiteral("4"));
    QCOMPARE(dialog->edtBao->text(), QStringLiteral("4"));
    QCOMPARE(dialog->edtSeconds->text(), QStringLiteral("30"));
    // A 2-second budget keeps the test short.
    fill(dialog, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("2"));
    QTest::mouseClick(dialog->btnStart, Qt::LeftButton);
    QVERIFY(dialog->isSearching());
    // The search starts from the shipped 20 rows (C(10,6,4) = 20) and ends with its budget.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isSearching(), 30000);
    // The result stays on screen until the player closes the dialog.
    QVERIFY(dialog->isVisible());
    // 40 元 is 20 rows at 2 元 each, the same rate as 14 注（28 元） in
    // dialogNamesThePublishedSizeAndTheCost.
    QCOMPARE(dialog->lblMsg->text(), QStringLiteral("提示: 已生成 20 注的公式（40 元），已填入表格"));
    QCOMPARE(dialog->btnClose->text(), QStringLiteral("关闭"));
    QVERIFY(dialog->btnStart->isEnabled());
    QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
    // The dialog is destroyed on close, and only then is the editor's grid read.
    QTRY_VERIFY(!dialog);
    const QList<WheelRow> rows = editorRows();
    QCOMPARE(rows.size(), 20);
    // verifyCovering checks the grid's rows against 选10 中4保4 independently of the generator.
    QVERIFY(verifyCovering(10, rows, 4, 4));
    QCOMPARE(m_editor->edtZhu->text(), QStringLiteral("20"));
    // With no title typed, the program writes one with the new row count.
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("选10 中4保4 (20注)"));
    QCOMPARE(m_editor->lblMsg->text(), QStringLiteral("提示: 已生成 20 注的公式，核对后点【增加】保存"));
    // The message gets the whole countdown, whatever the countdown stood at.
    for (int tick = 0; tick < TfrmEditMath::AutoClearMsgDelay - 1; ++tick)
        m_editor->tmrAutoClearMsgTimer();
    // The loop ran one tick short of AutoClearMsgDelay, so the message must still be there. If the
    // countdown had kept its nearly spent value, the message would already be cleared.
    QVERIFY(m_editor->lblMsg->text().contains(QStringLiteral("20 注")));
    // Storing is left to 增加.
    QCOMPARE(m_dir->scalar(QStringLiteral("select count(*) from tb_MathTitle")), QStringLiteral("0"));
    // Generating shows no message box in this case.
    QVERIFY(m_seam->boxes.isEmpty());
    QTest::mouseClick(m_editor->btnAdd, Qt::LeftButton);
    // After 增加 the one stored title records 20 rows.
    QCOMPARE(m_dir->scalar(QStringLiteral("select zhu from tb_MathTitle")), QStringLiteral("20"));
}

// A 600-second budget means only the stop button can end this search within the test.
void TestFormsGenerate::stopKeepsBestSoFar()
{
    m_editor->edtTitle->setText(QStringLiteral("我起的名字"));
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    fill(dialog, QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("600"));
    QTest::mouseClick(dialog->btnStart, Qt::LeftButton);
    // While the search runs, start is disabled and stop enabled.
    QVERIFY(!dialog->btnStart->isEnabled());
    QVERIFY(dialog->btnStop->isEnabled());
    // The current size shows while it searches.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->lblProgress->text().contains(QStringLiteral(" 注")), 20000);
    const QString shown = dialog->lblProgress->text();
    // Takes the number after "当前最好: " up to the next blank. For example, "当前最好: 57 注…" gives 57.
    // Text without the marker gives 0, which the next check rejects.
    const int seen = shown.section(QStringLiteral("当前最好: "), 1).section(u' ', 0, 0).toInt();
    QVERIFY2(seen > 0, qPrintable(shown));
    QTest::mouseClick(dialog->btnStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isSearching(), 20000);
    QVERIFY(dialog->lblMsg->text().contains(QStringLiteral("已填入表格")));
    dialog->close();
    QTRY_VERIFY(!dialog);
    const QList<WheelRow> rows = editorRows();
    QVERIFY(!rows.isEmpty());
    // The formula kept after stopping has no more rows than the size shown before the click.
    QVERIFY(rows.size() <= seen);
    QVERIFY(verifyCovering(20, rows, 5, 5));
    QCOMPARE(m_editor->edtXuan->text(), QStringLiteral("20"));
    QCOMPARE(m_editor->edtZhu->text(), QString::number(rows.size()));
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("我起的名字")); // a title typed by the player stays
}

// 600 seconds again, so only Escape can end this search.
void TestFormsGenerate::escapeWhileSearchingStopsAndKeeps()
{
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    fill(dialog, QStringLiteral("18"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("600"));
    QTest::mouseClick(dialog->btnStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->lblProgress->text().contains(QStringLiteral(" 注")), 20000);
    // Escape stops the search and keeps its formula; a second Escape closes the dialog.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isSearching(), 20000);
    // The first Escape only ends the search; the dialog is still open with the result.
    QVERIFY(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    const QList<WheelRow> rows = editorRows();
    QVERIFY(!rows.isEmpty());
    QVERIFY(verifyCovering(18, rows, 4, 4));
}

// The ranges checked are 选 7–33, 中 1–6, 保 1–中 and time 1–3600 seconds. Each row expects the
// dialog's message word for word.
void TestFormsGenerate::badInputStartsNothing_data()
{
    QTest::addColumn<QString>("v");
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("t");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("message");
    QTest::newRow("选 too small") << "6"
                                  << "4"
                                  << "4"
                                  << "30"
                                  << "提示: 【选】须在 7 到 33 之间";
    QTest::newRow("选 too large") << "34"
                                  << "4"
                                  << "4"
                                  << "30"
                                  << "提示: 【选】须在 7 到 33 之间";
    QTest::newRow("选 empty") << ""
                              << "4"
                              << "4"
                              << "30"
                              << "提示: 【选】须在 7 到 33 之间";
    QTest::newRow("中 7") << "10"
                          << "7"
                          << "4"
                          << "30"
                          << "提示: 【中】须在 1 到 6 之间";
    QTest::newRow("保 above 中") << "10"
                                 << "4"
                                 << "5"
                                 << "30"
                                 << "提示: 【保】须在 1 到【中】之间";
    QTest::newRow("保 0") << "10"
                          << "4"
                          << "0"
                          << "30"
                          << "提示: 【保】须在 1 到【中】之间";
    QTest::newRow("time 0") << "10"
                            << "4"
                            << "4"
                            << "0"
                            << "提示: 【时间】须在 1 到 3600 秒之间";
    // Every one of the 1,107,568 tickets: more than the editor holds, so no search starts.
    QTest::newRow("more rows than the editor holds")
        << "33"
        << "6"
        << "6"
        << "30"
        << "提示: 选33中6保6 的公式至少要 1,107,568 注，多于公式编辑器能容纳的 100,000 注，无法生成";
}

// For each bad input the dialog shows the message, starts no search, keeps start enabled and stop
// disabled, and leaves the editor's grid alone.
void TestFormsGenerate::badInputStartsNothing()
{
    QFETCH(QString, v);
    QFETCH(QString, m);
    QFETCH(QString, t);
    QFETCH(QString, seconds);
    QFETCH(QString, message);
    // 注 2 gives the editor 3 grid rows (header plus two), the count checked after the dialog
    // closes.
    m_editor->edtZhu->setText(QStringLiteral("2"));
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    fill(dialog, v, m, t, seconds);
    QTest::mouseClick(dialog->btnStart, Qt::LeftButton);
    QCOMPARE(dialog->lblMsg->text(), message);
    QVERIFY(!dialog->isSearching());
    QVERIFY(dialog->btnStart->isEnabled());
    QVERIFY(!dialog->btnStop->isEnabled());
    QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_editor->sgMathContent->RowCount(), 3); // the editor is untouched
    // Bad input is reported in the dialog's own message line, never in a message box.
    QVERIFY(m_seam->boxes.isEmpty());
}

// The search still ends at its own 20 rows; the 3-row formula is only named in a message box.
void TestFormsGenerate::smallerFormulaInLibraryIsNamed()
{
    // A 选10 中4保4 formula of 3 rows in the library (it does not hold, but it is smaller).
    QVERIFY(m_dir->insertFormula(QStringLiteral("小的"), 10, 4, 4, someRows(3, 10)));
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    runSearch(dialog, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("2"));
    QCOMPARE(editorRows().size(), 20);
    // Exactly one box: the one naming the smaller library formula.
    QCOMPARE(m_seam->boxes.size(), 1);
    QCOMPARE(m_seam->boxes.first().text, QStringLiteral("公式库中已有更小的公式：小的（3注），本次生成的公式为 20 注"));
}

// A fresh editor (1/1/1) offers a cell worth searching; otherwise the editor's
// own 选/中/保. The dialog speaks in the program's font.
void TestFormsGenerate::dialogStartsAtTheEditorsCellInTheProgramsFont()
{
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    QCOMPARE(dialog->edtXuan->text(), QStringLiteral("10"));
    QCOMPARE(dialog->edtZhong->text(), QStringLiteral("6"));
    QCOMPARE(dialog->edtBao->text(), QStringLiteral("5"));
    // The font is compared by family and pixel size, both for the dialog and for a label inside
    // it.
    QCOMPARE(dialog->font().family(), m_editor->font().family());
    QCOMPARE(dialog->font().pixelSize(), m_editor->font().pixelSize());
    QCOMPARE(dialog->lblMsg->font().family(), m_editor->font().family());
    dialog->close();
    QTRY_VERIFY(!dialog);

    // Only 选/中/保 matter here; the empty list sets 注 to 0 and writes no cells.
    putRows(22, 5, 4, {});
    dialog = openGenerate();
    QVERIFY(dialog);
    QCOMPARE(dialog->edtXuan->text(), QStringLiteral("22"));
    QCOMPARE(dialog->edtZhong->text(), QStringLiteral("5"));
    QCOMPARE(dialog->edtBao->text(), QStringLiteral("4"));
    dialog->close();
    QTRY_VERIFY(!dialog);
}

// The best published size of the cell and what it costs, following the fields; the progress says the cost too.
void TestFormsGenerate::dialogNamesThePublishedSizeAndTheCost()
{
    // The fresh editor's cell is 选10 中6保5 (see the comment above the previous test), whose
    // published best is 14 rows.
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    QCOMPARE(dialog->lblRecord->text(), QStringLiteral("已发表的最好公式: 14 注（28 元）"));
    // The tooltip names the published entry in the notation L(v,k,p,t).
    QVERIFY(dialog->lblRecord->toolTip().contains(QStringLiteral("L(10,6,6,5)")));
    fill(dialog, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("2"));
    QCOMPARE(dialog->lblRecord->text(), QStringLiteral("已发表的最好公式: 20 注（40 元）"));
    fill(dialog, QStringLiteral("40"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("2"));
    // 选40 is above 33, so no published size is shown.
    QCOMPARE(dialog->lblRecord->text(), QString());
    // A 1-second run at 选10 中6保5; the progress line must name the size reached together with its
    // cost.
    runSearch(dialog, QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("1"));
    QVERIFY2(
        dialog->lblProgress->text().contains(QStringLiteral("14 注（28 元")), qPrintable(dialog->lblProgress->text()));
    dialog->close();
    QTRY_VERIFY(!dialog);
}

// A second run goes on from the formula the first one left in the grid (a
// cell the program ships nothing for), and never ends behind it.
void TestFormsGenerate::secondRunContinuesFromTheGrid()
{
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    // 选16 中4保2 with a 1-second budget.
    runSearch(dialog, QStringLiteral("16"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1"));
    const QList<WheelRow> first = editorRows();
    QVERIFY(!first.isEmpty());
    QVERIFY(verifyCovering(16, first, 4, 2));
    // The same values again; the grid now holds the first run's rows.
    fill(dialog, QStringLiteral("16"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1"));
    QTest::mouseClick(dialog->btnStart, Qt::LeftButton);
    // Right after the click, the message names the size of the formula the run starts from, which
    // is the first run's size.
    QCOMPARE(dialog->lblMsg->text(),
        QStringLiteral("提示: 从 %1 注的公式开始生成，可随时停止（保留已找到的最好公式）").arg(first.size()));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isSearching(), 30000);
    const QList<WheelRow> second = editorRows();
    // The second run's result has no more rows than the first's.
    QVERIFY(second.size() <= first.size());
    QVERIFY(verifyCovering(16, second, 4, 2));
    dialog->close();
    QTRY_VERIFY(!dialog);
}

// The grid already holds a valid formula as small as anything the search can
// find (the lower bound): it is kept as the player put it, and the dialog says so.
void TestFormsGenerate::gridFormulaAsSmallIsKept()
{
    // Takes the shipped 选10 中4保4 formula; if several matched, the last one would win.
    QList<WheelRow> shipped;
    for (const SeedFormula &f : shippedFormulas()) {
        if (f.v == 10 && f.m == 4 && f.t == 4)
            shipped = f.rows;
    }
    QCOMPARE(shipped.size(), 20);
    std::reverse(shipped.begin(), shipped.end()); // an order the search would not give back
    // The reversed shipped rows are put into the editor as a player would have them.
    putRows(10, 4, 4, shipped);
    m_editor->edtTitle->setText(QStringLiteral("我的二十注"));
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    runSearch(dialog, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("1"));
    // The search found no smaller formula, so the grid keeps the player's order, which the next
    // comparison checks row by row, along with the player's title.
    QCOMPARE(dialog->lblMsg->text(), QStringLiteral("提示: 本次找到的公式也是 20 注，表格中的公式保持不变"));
    QCOMPARE(editorRows(), shipped);
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("我的二十注"));
    dialog->close();
    QTRY_VERIFY(!dialog);
}

// A title the program made names the formula now in the grid, also after a
// second run; stored under it, the title says how many rows it has.
void TestFormsGenerate::programTitleFollowsTheFormula()
{
    // A title in the program's own format but with a wrong count, 999, is treated as the program's
    // and rewritten.
    m_editor->edtTitle->setText(QStringLiteral("选16 中4保2 (999注)"));
    QPointer<TfrmGenerate> dialog = openGenerate();
    QVERIFY(dialog);
    runSearch(dialog, QStringLiteral("16"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1"));
    dialog->close();
    QTRY_VERIFY(!dialog);
    const qsizetype rows = editorRows().size();
    // The title now carries the real row count of the grid.
    QCOMPARE(m_editor->edtTitle->text(), QStringLiteral("选16 中4保2 (%1注)").arg(rows));
    QTest::mouseClick(m_editor->btnAdd, Qt::LeftButton);
    // SQLite's || joins title and zhu, so one scalar checks both the stored title and the stored
    // row count.
    QCOMPARE(m_dir->scalar(QStringLiteral("select title || '|' || zhu from tb_MathTitle")),
        QStringLiteral("选16 中4保2 (%1注)|%1").arg(rows));
}

// ---- 恢复内置公式 ------------------------------------------------------------------------------

void TestFormsGenerate::restoreMenuEntrySitsUnderClearAll()
{
    // The entry's place is checked by position in the popup menu: it must be the action right
    // after 清空全部 (mniClearAll).
    const QList<QAction *> actions = m_main->pmMath->actions();
    const qsizetype clearAll = actions.indexOf(m_main->mniClearAll);
    QVERIFY(clearAll >= 0 && clearAll + 1 < actions.size());
    QCOMPARE(actions.at(clearAll + 1), m_main->mniRestoreShipped);
    QCOMPARE(m_main->mniRestoreShipped->text(), QStringLiteral("恢复内置公式"));
}

void TestFormsGenerate::restoreAfterClearAll()
{
    const QList<SeedFormula> shipped = shippedFormulas();
    // One player formula, so clearing has something to remove.
    QVERIFY(m_dir->insertFormula(QStringLiteral("甲"), 8, 5, 4, someRows(3, 8)));
    m_main->LoadMathTitles();
    // Answers the clear-all confirmation with Yes before it is asked; without it the clear would
    // not go ahead.
    m_seam->queueAnswer(Seam::Answer::Yes);
    m_main->mniClearAllClick();
    // Only the header row is left after clearing.
    QCOMPARE(m_main->sgMathTitle->RowCount(), 1);
    // Boxes from the clearing are dropped, so only the restore's box is counted below.
    m_seam->clear();

    m_main->mniRestoreShipped->trigger();
    QStringList titles;
    for (const SeedFormula &f : shipped)
        titles.append(f.title);
    // The restored formulas appear in the order shippedFormulas() gives them.
    QCOMPARE(listTitles(), titles.join(u','));
    QCOMPARE(m_seam->boxes.size(), 1);
    // The library of this fixture was made without the shipped 胆拖 formulas: they come back too.
    QCOMPARE(m_seam->boxes.first().text,
        QStringLiteral("已恢复 %1 个内置公式和 %2 个胆拖公式").arg(shipped.size()).arg(shippedBankerFormulas().size()));
    // A restored formula is taken like any other.
    StringGrid *list = m_main->sgMathTitle;
    // Clicks the first list row at the centre of its cell, as a player takes a formula.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
    QCOMPARE(m_main->FMathTitle, shipped.first().title);
    // The content grid has one row per formula row plus its header.
    QCOMPARE(m_main->sgMathContent->RowCount(), shipped.first().rows.size() + 1);
}

// The player's formula 甲 must survive a restore untouched.
void TestFormsGenerate::restoreKeepsPlayersFormulas()
{
    const QList<SeedFormula> shipped = shippedFormulas();
    QVERIFY(m_dir->insertFormula(QStringLiteral("甲"), 8, 5, 4, someRows(3, 8)));
    m_main->LoadMathTitles();
    m_main->mniRestoreShipped->trigger();
    // Header, every shipped formula and 甲 make shipped.size() + 2 rows. 甲 is listed last.
    QCOMPARE(m_main->sgMathTitle->RowCount(), shipped.size() + 2);
    QCOMPARE(m_main->sgMathTitle->Cells(1, m_main->sgMathTitle->RowCount() - 1), QStringLiteral("甲"));
    // 甲 is the only formula stored before the restore, and the query takes its id to be 1; its 3
    // rows are still in tb_MathContent.
    QCOMPARE(
        m_dir->scalar(QStringLiteral("select count(*) from tb_MathContent where TitleID = 1")), QStringLiteral("3"));
}

// The first trigger restores everything, so the second finds nothing missing, changes no title and
// says so in one box.
void TestFormsGenerate::restoreWithNothingMissing()
{
    m_main->mniRestoreShipped->trigger();
    m_seam->clear();
    const QString before = listTitles();
    m_main->mniRestoreShipped->trigger();
    QCOMPARE(listTitles(), before);
    QCOMPARE(m_seam->boxes.size(), 1);
    QCOMPARE(m_seam->boxes.first().text, QStringLiteral("内置公式都在公式库中，没有需要恢复的公式"));
}

QTEST_MAIN(TestFormsGenerate)
#include "tst_forms_generate.moc"
