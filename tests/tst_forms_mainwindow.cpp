// The main window driven as a player drives it: the formula list, the ball
// board and "开始计算", with real clicks on the real widgets.

#include "TestSupport.h"
#include "core/apppaths.h"
#include "db/ADOHelper.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/LabelText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QAccessible>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <QSet>

#include <algorithm>
#include <memory>

namespace {

using Rows = QList<QList<int>>;

// A formula with an explicit id; rows are stored in the order given.
void addFormula(
    const TempAppDir &dir, int id, const QString &title, int xuan, const Rows &rows, const QList<int> &zhuOrder = {})
{
    // Each helper-built formula lists 6 in the 中 column and 5 in the 保 column, which is what the
    // list row and the FZhong/FBao checks later expect. A failed comparison returns only from this
    // helper: QTest marks the test failed, but the calling test keeps running.
    QCOMPARE(dir.insertFormula(title, xuan, 6, 5, rows, id, zhuOrder), id);
}

// Walks data rows from 1 upward and skips header row 0, so a grid with a header and three formula
// rows gives three strings. Cells takes the column first and the row second.
QStringList column(const StringGrid *grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid->RowCount(); ++r)
        texts.append(grid->Cells(col, r));
    return texts;
}

// Reads a whole row across every column, ordinal column 0 included. Row 0 gives the header
// captions.
QStringList rowTexts(const StringGrid *grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->ColCount(); ++c)
        texts.append(grid->Cells(c, row));
    return texts;
}

// Gives an empty string when Qt finds no accessible interface for the object, so a comparison
// fails on the name rather than crashing.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Members are built in declaration order: the directory first, then the box recorder, then the
// window. They are destroyed in reverse order, so the window closes before its data directory and
// the recorder go away.
class Fixture final
{
public:
    // The ball pictures must exist before any window opens, because the window loads them at
    // start-up and the tests check their file names.
    Fixture() { QVERIFY(ensureBallPictures(dir)); }

    // Opening is kept separate from construction so a test can fill the database first: the window
    // reads its formula list when it is created. An exposure timeout only warns, because some
    // checks still hold for a window that was never exposed.
    TfrmMain &open()
    {
        window = std::make_unique<TfrmMain>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the main window was not exposed");
        return *window;
    }

    // Only boxes captioned 提示 count here, so critical error boxes are kept apart from ordinary
    // notices.
    QStringList notices() const { return boxes.textsCaptioned(QStringLiteral("提示")); }

    // Error boxes are told apart by their critical icon, not by their caption.
    QStringList errors() const { return boxes.textsWithIcon(Seam::Icon::Critical); }

    // The row follows the grid's numbering, where header row 0 is not a model row, so grid row 3
    // is model row 2. Scrolling first puts the cell inside the viewport, so the click on its
    // centre in the 名称 column lands on it.
    void clickListRow(int row)
    {
        StringGrid *list = window->sgMathTitle;
        list->scrollTo(list->model()->index(row - 1, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, row).center());
    }

    // Balls are numbered from 1 and imgRed is indexed from 0, so ball 7 is imgRed[6].
    void clickBall(int n) { QTest::mouseClick(window->imgRed.at(n - 1), Qt::LeftButton); }

    void clickBalls(const QList<int> &numbers)
    {
        for (const int n : numbers)
            clickBall(n);
    }

    void compute() { QTest::mouseClick(window->btnCompute, Qt::LeftButton); }

    // A chosen ball carries its own number in Tag and a free one carries 0, so the board itself
    // says which balls are picked, independent of FSelectedReds.
    QList<int> chosenOnBoard() const
    {
        QList<int> chosen;
        for (const BallPicture *ball : window->imgRed) {
            if (ball->Tag() != 0)
                chosen.append(ball->number());
        }
        return chosen;
    }

    // Each test gets a fresh directory, so formulas, pictures and the database never carry over
    // between tests.
    TempAppDir dir { true };
    // Tests prove that no dialog appeared by checking that boxes.boxes is empty.
    Seam::Recorder boxes;
    std::unique_ptr<TfrmMain> window;
};

// A successful totals text reads, for example, 计算成功 14:05:09, a carriage return, then 共计 2 注|金额 4
// 元. Capture 4 is the ticket count and capture 5 the amount, which is 2 per ticket in every case
// tested here.
const QRegularExpression kTotals(
    QStringLiteral("^计算成功 (\\d\\d):(\\d\\d):(\\d\\d)\r共计 (\\d+) 注\\|金额 (\\d+) 元$"));

} // namespace

class TestMainWindow final : public QObject
{
    Q_OBJECT

private slots:
    // For the whole run, reported texts go through ShowPlainMessage, so they turn up as message
    // boxes the fixtures' recorders can count.
    void initTestCase()
    {
        setMessageReporter([](const QString &text) { ShowPlainMessage(text); });
    }

    // ---- the window as it opens ---------------------------------------------

    void opensWithItsTextsAndLayout()
    {
        // With an empty formula table, opening the window must raise no box at all.
        Fixture f;
        TfrmMain &w = f.open();
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("川木万能旋转矩阵-双色球版 V2.0"));
        QCOMPARE(w.font().families().value(0), QStringLiteral("Tahoma"));
        QCOMPARE(w.font().pixelSize(), 13);
        QCOMPARE(w.grp1->title(), QStringLiteral("第一步: 选择旋转矩阵公式(右键修改)"));
        QCOMPARE(w.grpAllBalls->title(), QStringLiteral("第二步: 选择心水号码"));
        QCOMPARE(w.grp3->title(), QStringLiteral("第三步: 计算结果"));
        QCOMPARE(w.grpAllBalls->width(), 210);
        QCOMPARE(w.spltr1->handleWidth(), 8);
        QCOMPARE(w.spltr1->widget(0), w.grp1);
        // Three steps side by side, left to right.
        QVERIFY(w.grp1->mapTo(&w, QPoint()).x() < w.grpAllBalls->mapTo(&w, QPoint()).x());
        QVERIFY(w.grpAllBalls->mapTo(&w, QPoint()).x() < w.grp3->mapTo(&w, QPoint()).x());
        // Restored, the window keeps to the screen as far as its steps can shrink
        // (the offscreen screen is small), centred on it.
        const QRect screen = w.screen()->availableGeometry();
        const QSize least = w.minimumSizeHint();
        // The window may be wider or taller than the screen only as far as its minimum size hint
        // forces it. For example, with an 800-pixel screen and a 900-pixel hint, any width up to
        // 900 passes.
        QVERIFY2(w.width() <= std::max(screen.width(), least.width())
                && w.height() <= std::max(screen.height(), least.height()),
            qPrintable(QStringLiteral("%1 x %2").arg(w.width()).arg(w.height())));
        // Centring is checked only when the window fits across the screen. The one-pixel slack
        // absorbs the rounding of an odd width difference.
        if (w.width() < screen.width())
            QVERIFY(qAbs(w.geometry().center().x() - screen.center().x()) <= 1);

        const QList<QPushButton *> buttons { w.btnCompute, w.btnPrintResult, w.btnExport };
        const QStringList captions { QStringLiteral("开始计算"), QStringLiteral("打印结果"),
            QStringLiteral("导出结果") };
        // The three step-three buttons share one size and carry an icon, and each one's accessible
        // name equals its caption.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->text(), captions[i]);
            QCOMPARE(buttons[i]->size(), QSize(110, 44));
            QVERIFY(!buttons[i]->icon().isNull());
            QCOMPARE(accessibleName(buttons[i]), captions[i]);
        }
        QVERIFY(w.btnCompute->x() < w.btnPrintResult->x() && w.btnPrintResult->x() < w.btnExport->x());
        // labelText reads the label's own text, which later tests show still holds the carriage
        // return, while QLabel::text shows a line break.
        QCOMPARE(labelText(w.lblMsg), QStringLiteral("共计 0 注，金额 0 元"));
        QVERIFY(w.lblMsg->font().bold());
        QCOMPARE(w.lblMsg->font().pixelSize(), 19);

        QCOMPARE(w.pgResult->count(), 2);
        QCOMPARE(w.pgResult->tabText(0), QStringLiteral("当前旋转矩阵公式"));
        QCOMPARE(w.pgResult->tabText(1), QStringLiteral("缩水计算结果"));
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtMathContent);
        QVERIFY(w.stbshtMathContent->isAncestorOf(w.sgMathContent));
        QVERIFY(w.stbshtResult->isAncestorOf(w.sgResult));

        // The list's tooltip holds two lines separated by a newline: the left-click action and the
        // right-click action.
        const QStringList hint = w.sgMathTitle->toolTip().split(u'\n');
        QCOMPARE(
            hint, (QStringList { QStringLiteral("单击: 选用公式"), QStringLiteral("右键: 增加、修改、删除公式") }));
        // Hovering over the list's cells shows it.
        const QPoint at = w.sgMathTitle->viewport()->rect().center();
        // A synthetic ToolTip help event at the viewport centre stands in for hovering the mouse.
        // QTRY_COMPARE waits because the tooltip appears through the event loop, and hideText
        // keeps it from lingering into later tests.
        QHelpEvent help(QEvent::ToolTip, at, w.sgMathTitle->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.sgMathTitle->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), w.sgMathTitle->toolTip());
        QToolTip::hideText();
    }

    void stepOneIs500WideWhenThereIsRoom()
    {
        // The fixture is declared before the window, so the window is destroyed first while the
        // directory and recorder still exist.
        Fixture f;
        TfrmMain w;
        w.resize(1400, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.grp1->width(), 500);
        QCOMPARE(w.grpAllBalls->width(), 210);
        // The splitter hands the user's extra width to the steps on the right.
        w.resize(1600, 800);
        // QTRY waits for the resize events and splitter layout to settle. Step one staying at 500
        // shows that the extra 200 pixels all went to the right.
        QTRY_COMPARE(w.grp3->width() > 600, true);
        QCOMPARE(w.grp1->width(), 500);
    }

    void gridsHaveTheirHeadersWidthsAndLook()
    {
        Fixture f;
        TfrmMain &w = f.open();
        QCOMPARE(rowTexts(w.sgMathTitle, 0),
            (QStringList { QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("选"), QStringLiteral("中"),
                QStringLiteral("保"), QStringLiteral("注数"), QStringLiteral("id") }));
        // The hidden id column has width 0. The list still fills it, and other tests read formula
        // ids from column 6.
        const QList<int> titleWidths { 40, 220, 50, 50, 50, 50, 0 };
        for (int c = 0; c < 7; ++c)
            QCOMPARE(w.sgMathTitle->ColWidths(c), titleWidths[c]);
        QVERIFY(w.sgMathTitle->isColumnHidden(6));
        QCOMPARE(rowTexts(w.sgMathContent, 0),
            (QStringList { QStringLiteral("注数"), QStringLiteral("序数1"), QStringLiteral("序数2"),
                QStringLiteral("序数3"), QStringLiteral("序数4"), QStringLiteral("序数5"), QStringLiteral("序数6") }));
        QCOMPARE(rowTexts(w.sgResult, 0),
            (QStringList { QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"),
                QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6") }));
        // All three grids share the same look: 28-pixel rows and header, a 16-pixel font, a bold
        // header, the same base colour and whole-row selection.
        for (StringGrid *grid : { w.sgMathTitle, w.sgMathContent, w.sgResult }) {
            QCOMPARE(grid->ColCount(), 7);
            QCOMPARE(grid->DefaultRowHeight(), 28);
            QCOMPARE(grid->horizontalHeader()->height(), 28);
            QCOMPARE(grid->font().pixelSize(), 16);
            QVERIFY(grid->horizontalHeader()->font().bold());
            QCOMPARE(grid->palette().color(QPalette::Base), QColor(238, 239, 202));
            QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
            for (int c = 0; c < 7; ++c) {
                QCOMPARE(grid->cellAlignment(0, c), Qt::Alignment(Qt::AlignCenter));
                QCOMPARE(grid->cellAlignment(5, c), Qt::Alignment(Qt::AlignCenter));
            }
        }
        // Before any formula is taken, the content and result grids hold only their header row,
        // with 70-pixel columns.
        for (StringGrid *grid : { w.sgMathContent, w.sgResult }) {
            QCOMPARE(grid->RowCount(), 1);
            for (int c = 0; c < 7; ++c)
                QCOMPARE(grid->ColWidths(c), 70);
        }
        // Only the list lets the user drag column borders.
        QCOMPARE(w.sgMathTitle->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        QCOMPARE(w.sgResult->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
        QCOMPARE(w.sgMathContent->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    }

    void menusCarryTheirEntries()
    {
        Fixture f;
        TfrmMain &w = f.open();
        QStringList top;
        // The first three bar entries open menus and the last two are plain commands. Because the
        // check runs after the append, the size counts entries 1 to 3 as the ones with a menu.
        for (QAction *a : w.menuBar()->actions()) {
            top.append(a->text());
            // The menus of plays, draws and 缩水; the two commands stand on the bar themselves.
            QCOMPARE(bool(a->menu()), top.size() <= 3);
        }
        QCOMPARE(top,
            (QStringList { QStringLiteral("方案"), QStringLiteral("开奖数据"), QStringLiteral("缩水"),
                QStringLiteral("什么是旋转矩阵"), QStringLiteral("官方网站") }));

        QStringList entries;
        // Separators are recorded as "-" so the expected list shows where they sit. Every real
        // entry must carry an icon.
        for (QAction *a : w.pmMath->actions()) {
            entries.append(a->isSeparator() ? QStringLiteral("-") : a->text());
            if (!a->isSeparator())
                QVERIFY(!a->icon().isNull());
        }
        QCOMPARE(entries,
            (QStringList { QStringLiteral("增加公式"), QStringLiteral("修改公式"), QStringLiteral("删除公式"),
                QStringLiteral("-"), QStringLiteral("清空所有公式"), QStringLiteral("恢复内置公式") }));
        // Icons in the formula pop-up are drawn at 24 pixels, as the menu's style reports for this
        // widget.
        QCOMPARE(w.pmMath->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, w.pmMath), 24);

        // A right-click on the list opens the pop-up menu.
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(2, 8));
        // The list was read when the window opened, before this formula existed, so it is reloaded
        // to give the right-click a row to land on.
        w.LoadMathTitles();
        const QPoint at = w.sgMathTitle->cellRect(1, 1).center();
        // A synthetic mouse context-menu event at row 1's title cell stands in for a right-click.
        // The menu is hidden afterwards so it does not stay open for the next test.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.sgMathTitle->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.sgMathTitle->viewport(), &event);
        QTRY_VERIFY(w.pmMath->isVisible());
        w.pmMath->hide();
    }

    void controlsCarryAccessibleNames()
    {
        Fixture f;
        TfrmMain &w = f.open();
        // Ball numbers are spoken with two digits: index 6 is ball 07 and index 32 is ball 33,
        // each marked 未选 while free.
        QCOMPARE(accessibleName(w.imgRed.at(6)), QStringLiteral("红球 07 未选"));
        QCOMPARE(accessibleName(w.imgRed.at(32)), QStringLiteral("红球 33 未选"));
        QCOMPARE(accessibleName(w.btnCleanRedSelected), QStringLiteral("清空"));
        QCOMPARE(accessibleName(w.grpAllBalls), QStringLiteral("第二步: 选择心水号码"));
        QCOMPARE(accessibleName(w.lblRedBallMsg), QStringLiteral("已选择 0 个红球"));
        QCOMPARE(accessibleName(w.lblMsg), QStringLiteral("共计 0 注，金额 0 元"));
        QCOMPARE(accessibleName(w.stbshtResult), QStringLiteral("缩水计算结果"));
        QVERIFY(!accessibleName(w.sgMathTitle).isEmpty());
    }

    // ---- step 1: the list and the current formula --------------------------------

    void emptyTableListsOnlyTheHeader()
    {
        // With an empty table the list is only its header row, so clicks on the empty viewport and
        // on the header must not pick a formula. FXuan staying 0 and no box appearing prove
        // nothing was taken.
        Fixture f;
        TfrmMain &w = f.open();
        QCOMPARE(w.sgMathTitle->RowCount(), 1);
        QTest::mouseClick(w.sgMathTitle->viewport(), Qt::LeftButton, {}, QPoint(100, 10));
        QTest::mouseClick(w.sgMathTitle->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(w.FXuan, 0);
        QCOMPARE(w.sgMathContent->RowCount(), 1);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void listShowsNewestFirstWithItsOrdinal()
    {
        Fixture f;
        // Ids are inserted as 3, 12, 7 so that insertion order differs from both ascending and
        // descending id order.
        addFormula(f.dir, 3, QStringLiteral("三号"), 7, someRows(2, 7));
        addFormula(f.dir, 12, QStringLiteral("十二号"), 9, someRows(4, 9));
        addFormula(f.dir, 7, QStringLiteral("O'Neil 七号"), 8, someRows(3, 8));
        QStringList statements;
        // The recorder lambda holds a reference to the local list. It is unset right after opening
        // so nothing later appends through that reference, and only the start-up queries are
        // captured.
        setStatementRecorder([&](const QString &text) { statements.append(text); });
        TfrmMain &w = f.open();
        setStatementRecorder(nullptr);
        // Only the first statement is checked: the start-up list query, ordered by id from highest
        // to lowest.
        QCOMPARE(statements.value(0), QStringLiteral(" select * \r\n from tb_MathTitle \r\n order by id desc \r\n"));
        QCOMPARE(w.sgMathTitle->RowCount(), 4);
        QCOMPARE(
            column(w.sgMathTitle, 0), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
        // Ids 12, 7 and 3 come out in that order, while column 0 numbers the rows 1, 2, 3
        // regardless of id.
        QCOMPARE(
            column(w.sgMathTitle, 6), (QStringList { QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("3") }));
        // Row 2 is id 7. Its title with an apostrophe comes back intact, and its 选, 中, 保 and 注数
        // columns read 8, 6, 5 and 3.
        QCOMPARE(rowTexts(w.sgMathTitle, 2),
            (QStringList { QStringLiteral("2"), QStringLiteral("O'Neil 七号"), QStringLiteral("8"), QStringLiteral("6"),
                QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("7") }));
        QVERIFY(w.sgMathTitle->isColumnHidden(6));

        // Reloading keeps the current formula.
        f.clickListRow(3);
        QCOMPARE(w.FMathId, QStringLiteral("3"));
        // After formula 3 is deleted and the list reloaded, the list has two rows. The current
        // formula keeps id 3 and its two content rows (header plus two makes 3).
        QVERIFY(f.dir.exec(QStringLiteral("DELETE FROM tb_MathTitle WHERE id = 3")));
        w.LoadMathTitles();
        QCOMPARE(w.sgMathTitle->RowCount(), 3);
        QCOMPARE(w.FMathId, QStringLiteral("3"));
        QCOMPARE(w.sgMathContent->RowCount(), 3);
    }

    void takingAFormulaFillsTheGrids()
    {
        Fixture f;
        const Rows rows = someRows(14, 10);
        // Stored out of order: the grid shows them by their ordinal.
        addFormula(f.dir, 5, QStringLiteral("十选"), 10, rows, { 9, 2, 14, 1, 5, 3, 13, 4, 6, 12, 7, 8, 11, 10 });
        TfrmMain &w = f.open();
        QStringList statements;
        // Only the click is recorded: taking a formula runs exactly one content query, filtered by
        // its id.
        setStatementRecorder([&](const QString &text) { statements.append(text); });
        f.clickListRow(1);
        setStatementRecorder(nullptr);
        QCOMPARE(statements,
            (QStringList { QStringLiteral(" select * \r\n from tb_MathContent \r\n where TitleID =5\r\n"
                                          " order by zhu asc \r\n") }));
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(w.FMathId, QStringLiteral("5"));
        QCOMPARE(w.FMathTitle, QStringLiteral("十选"));
        QCOMPARE(w.FXuan, 10);
        QCOMPARE(w.FZhong, QStringLiteral("6"));
        QCOMPARE(w.FBao, QStringLiteral("5"));
        QCOMPARE(w.FZhu, QStringLiteral("14"));
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtMathContent);
        // Fourteen rows plus the header make 15. The result grid is sized to match, with ordinals
        // filled in and the six red columns left empty until a computation runs.
        QCOMPARE(w.sgMathContent->RowCount(), 15);
        QCOMPARE(w.sgResult->RowCount(), 15);
        for (int r = 1; r <= 14; ++r) {
            QStringList expected { QString::number(r) };
            for (const int k : rows.at(r - 1))
                expected.append(QString::number(k));
            QCOMPARE(rowTexts(w.sgMathContent, r), expected);
            QCOMPARE(rowTexts(w.sgResult, r), (QStringList { QString::number(r), {}, {}, {}, {}, {}, {} }));
        }
    }

    // Tickets belong to the formula they came from: another formula starts
    // without them (export and print read this grid), the favourites stay.
    void takingAnotherFormulaClearsTicketsAndTotals()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        addFormula(f.dir, 2, QStringLiteral("B"), 6, someRows(5, 6));
        TfrmMain &w = f.open();
        // The list shows the newest formula first, so row 1 is B (id 2) and row 2 is A (id 1).
        f.clickListRow(2); // A
        f.clickBalls({ 1, 2, 3, 4, 5, 6, 7, 8 });
        f.compute();
        // Checks that the computation ran before B is taken, so the clearing shown next has
        // tickets to clear.
        QVERIFY(kTotals.match(labelText(w.lblMsg)).hasMatch());
        QVERIFY(!w.sgResult->Cells(1, 1).isEmpty());

        f.clickListRow(1); // B
        QCOMPARE(w.FXuan, 6);
        QCOMPARE(labelText(w.lblMsg), QStringLiteral("共计 0 注，金额 0 元"));
        QCOMPARE(w.lblMsg->text(), QStringLiteral("共计 0 注，金额 0 元"));
        // The favourite reds survive the formula switch: only tickets and totals are dropped.
        QCOMPARE(w.FSelectedReds, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8 }));
        // The rows and their numbers are B's; no ticket is left in them.
        QCOMPARE(w.sgResult->RowCount(), 6);
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(rowTexts(w.sgResult, r), (QStringList { QString::number(r), {}, {}, {}, {}, {}, {} }));
        QVERIFY(f.boxes.boxes.isEmpty());

        // Back to A: still nothing until it is computed again.
        f.clickListRow(2);
        QCOMPARE(w.sgResult->RowCount(), 4);
        QCOMPARE(column(w.sgResult, 1), (QStringList { {}, {}, {} }));
        QCOMPARE(labelText(w.lblMsg), QStringLiteral("共计 0 注，金额 0 元"));
    }

    // Taking the formula on screen again changes nothing: its tickets stay hers.
    void takingTheSameFormulaAgainKeepsItsTickets()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 1, 2, 3, 4, 5, 6, 7, 8 });
        f.compute();
        const QString totals = labelText(w.lblMsg);
        const QStringList ticket = rowTexts(w.sgResult, 3);
        // Clicking the current formula's row again must not wipe its computed tickets or totals.
        f.clickListRow(1);
        QCOMPARE(labelText(w.lblMsg), totals);
        QCOMPARE(rowTexts(w.sgResult, 3), ticket);
    }

    void failedRowReadKeepsThePreviousFormulaWhole_data()
    {
        // removeDatabase chooses between deleting the database file and renaming the content
        // table. reported says whether the box starting 函数名：GetQuery appears.
        QTest::addColumn<bool>("removeDatabase");
        QTest::addColumn<bool>("reported");
        QTest::newRow("rows table broken") << false << true;
        QTest::newRow("database gone") << true << false;
    }

    void failedRowReadKeepsThePreviousFormulaWhole()
    {
        QFETCH(bool, removeDatabase);
        QFETCH(bool, reported);
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        addFormula(f.dir, 2, QStringLiteral("B"), 6, someRows(5, 6));
        TfrmMain &w = f.open();
        f.clickListRow(2); // A
        const QStringList before = rowTexts(w.sgMathContent, 3);
        if (removeDatabase)
            QVERIFY(QFile::remove(f.dir.databaseFile()));
        else
            QVERIFY(f.dir.exec(QStringLiteral("ALTER TABLE tb_MathContent RENAME TO tb_Gone")));
        // Boxes from before the failure are dropped, so the counts below cover only the failing
        // click.
        f.boxes.clear();

        f.clickListRow(1); // B, whose rows cannot be read
        // Either way exactly one critical box appears, and FMathId, FMathTitle, FXuan, FZhu and
        // both grids still describe A.
        QCOMPARE(f.errors().size(), 1);
        const bool threeLines = std::any_of(f.boxes.boxes.cbegin(), f.boxes.boxes.cend(),
            [](const Seam::Box &b) { return b.text.startsWith(QStringLiteral("函数名：GetQuery\r")); });
        QCOMPARE(threeLines, reported);
        QCOMPARE(w.FMathId, QStringLiteral("1"));
        QCOMPARE(w.FMathTitle, QStringLiteral("A"));
        QCOMPARE(w.FXuan, 8);
        QCOMPARE(w.FZhu, QStringLiteral("3"));
        QCOMPARE(w.sgMathContent->RowCount(), 4);
        QCOMPARE(w.sgResult->RowCount(), 4);
        QCOMPARE(rowTexts(w.sgMathContent, 3), before);
    }

    void damagedChoiceCountChangesNothing()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        // SQLite's flexible typing accepts the text 'eight' in the xuan column, giving a row that
        // lists but whose choice count is no number.
        QVERIFY(f.dir.exec(QStringLiteral("INSERT INTO tb_MathTitle (id, title, xuan, zhong, bao, zhu) "
                                          "VALUES (2, 'broken', 'eight', 6, 5, 3)")));
        TfrmMain &w = f.open();
        f.clickListRow(2); // A
        f.clickListRow(1); // broken
        QCOMPARE(f.errors().size(), 1);
        // The error box quotes the bad value, and formula A stays current with its three rows.
        QVERIFY(f.errors().at(0).contains(QStringLiteral("eight")));
        QCOMPARE(w.FMathTitle, QStringLiteral("A"));
        QCOMPARE(w.FXuan, 8);
        QCOMPARE(w.sgMathContent->RowCount(), 4);
    }

    void startUpShowsADatabaseFailureAndOpens()
    {
        Fixture f;
        // Deleting the database file before the window opens makes the start-up list read fail.
        QVERIFY(QFile::remove(f.dir.databaseFile()));
        TfrmMain &w = f.open();
        QCOMPARE(f.errors().size(), 1);
        // The single error box names the database path in the platform's native separators. The
        // message is printed on failure to show what it said instead.
        QVERIFY2(
            f.errors().at(0).contains(QDir::toNativeSeparators(f.dir.databaseFile())), qPrintable(f.errors().at(0)));
        QVERIFY(w.isVisible());
        QCOMPARE(w.sgMathTitle->RowCount(), 1);
        // The steps before the failure did their work.
        QCOMPARE(w.sgMathTitle->Cells(1, 0), QStringLiteral("名称"));
        // Ball 1 shows white01.png, proving the board was built even though the database could not
        // be read.
        QVERIFY(w.imgRed.at(0)->pictureFile().endsWith(QStringLiteral("white01.png")));
    }

    void startUpFindsItsDataFromAnyWorkingDirectory()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        QTemporaryDir elsewhere;
        const QString previous = QDir::currentPath();
        // The window is opened from an unrelated working directory. The old one is restored right
        // after opening so later tests run where they started.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        TfrmMain &w = f.open();
        QDir::setCurrent(previous);
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(w.sgMathTitle->RowCount(), 2);
        // The picture path is rooted at the data path, not at the current directory.
        QCOMPARE(w.imgRed.at(32)->pictureFile(), f.dir.dataPath() + QStringLiteral("balls/white33.png"));
    }

    // A missing picture is drawn by the program: nothing to report, the list loads.
    void missingPictureAtStartUpIsDrawn()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        // white05.png is removed, so ball 5 (index 4) has no picture file and must be drawn
        // instead.
        QVERIFY(QFile::remove(f.dir.dataPath() + QStringLiteral("balls/white05.png")));
        TfrmMain &w = f.open();
        QVERIFY(f.boxes.boxes.isEmpty());
        QVERIFY(w.imgRed.at(4)->isDrawn());
        QCOMPARE(w.sgMathTitle->RowCount(), 2);
    }

    // ---- step 2: the ball board --------------------------------------------------

    void boardLayout()
    {
        Fixture f;
        TfrmMain &w = f.open();
        // Red ball n sits in column (n-1)%5 and row (n-1)/5 of 38-pixel cells. Ball 33 lands at
        // column 2, row 6, which is (76, 228). Row 6 holds only balls 31 to 33, leaving column 4
        // of that row for the clear button at (152, 228).
        QCOMPARE(w.imgRed.size(), 33);
        QCOMPARE(w.imgBlue.size(), 16);
        // 5 columns of 38-pixel cells in row order; the clear button in row 6, column 4.
        for (int n = 1; n <= 33; ++n) {
            BallPicture *ball = w.imgRed.at(n - 1);
            QCOMPARE(ball->objectName(), QStringLiteral("imgRed%1").arg(n, 2, 10, QLatin1Char('0')));
            QCOMPARE(ball->parentWidget(), w.gpnlRedBalls);
            QCOMPARE(ball->geometry(), QRect(((n - 1) % 5) * 38, ((n - 1) / 5) * 38, 38, 38));
            QCOMPARE(ball->Tag(), 0);
            QVERIFY(ball->pictureFile().endsWith(QStringLiteral("balls/white%1.png").arg(n, 2, 10, QLatin1Char('0'))));
            QVERIFY(!ball->pixmap().isNull());
        }
        QCOMPARE(w.btnCleanRedSelected->geometry(), QRect(4 * 38, 6 * 38, 38, 38));
        QCOMPARE(w.btnCleanRedSelected->text(), QStringLiteral("清空"));
        QCOMPARE(w.btnCleanRedSelected->toolTip(), QStringLiteral("清空所选的红球"));
        QCOMPARE(w.lblCopy1->text(), QStringLiteral("红 球"));
        QCOMPARE(w.lblCopy1->font().pixelSize(), 24);
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 0 个红球"));
        // The red-ball count label sits below the red board. Below it come the blue caption, the
        // blue board and the blue count, each lower than the one before.
        QVERIFY(w.lblRedBallMsg->y() > w.gpnlRedBalls->y());
        // The blue board under the red one: 5 columns, the clear button in row 3, column 4.
        QVERIFY(w.gpnlBlueBalls->isVisible());
        QVERIFY(w.lbl1->isVisible());
        QCOMPARE(w.lbl1->text(), QStringLiteral("蓝 球"));
        QVERIFY(w.lbl1->y() > w.lblRedBallMsg->y());
        QVERIFY(w.gpnlBlueBalls->y() > w.lbl1->y());
        QVERIFY(w.lblBlueBallMsg->y() > w.gpnlBlueBalls->y());
        QCOMPARE(w.lblBlueBallMsg->text(), QStringLiteral("已选择 0 个蓝球"));
        // Blue balls use the same 5-column grid. Ball 16 ends at column 0, row 3, and the blue
        // clear button takes column 4 of that row, at (152, 114).
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(w.imgBlue.at(n - 1)->geometry(), QRect(((n - 1) % 5) * 38, ((n - 1) / 5) * 38, 38, 38));
        QCOMPARE(w.btnCleanBlueSelected->geometry(), QRect(4 * 38, 3 * 38, 38, 38));
        QCOMPARE(w.btnCleanBlueSelected->toolTip(), QStringLiteral("清空所选的蓝球"));
        for (BallPicture *ball : w.imgBlue)
            QVERIFY(ball->pictureFile().contains(QStringLiteral("balls/white")));
    }

    void ballWaitsForAFormula()
    {
        Fixture f;
        TfrmMain &w = f.open();
        // With no formula taken, a ball click only raises the step-one notice and the ball stays
        // free.
        f.clickBall(7);
        QCOMPARE(f.notices(), QStringList { QStringLiteral("请执行 第一步: 选择旋转矩阵公式") });
        QCOMPARE(w.imgRed.at(6)->Tag(), 0);
        QVERIFY(w.FSelectedReds.isEmpty());
        // Clearing needs no formula.
        QTest::mouseClick(w.btnCleanRedSelected, Qt::LeftButton);
        QCOMPARE(f.notices().size(), 1);
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 0 个红球"));
    }

    void favouritesComeOutAscending()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        // The balls are clicked in the order 21, 7, 3 but stored ascending. A chosen ball switches
        // to its red picture, and its Tag becomes its own number.
        f.clickBalls({ 21, 7, 3 });
        QCOMPARE(w.FSelectedReds, (QList<int> { 3, 7, 21 }));
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 3 个红球"));
        QVERIFY(w.imgRed.at(20)->pictureFile().endsWith(QStringLiteral("balls/red21.png")));
        QCOMPARE(w.imgRed.at(20)->Tag(), 21);
        QCOMPARE(accessibleName(w.imgRed.at(20)), QStringLiteral("红球 21 已选"));

        // Clicking a chosen ball frees it: back to the white picture and the 未选 name. Freeing the
        // remaining two empties the selection.
        f.clickBall(7);
        QCOMPARE(w.FSelectedReds, (QList<int> { 3, 21 }));
        QVERIFY(w.imgRed.at(6)->pictureFile().endsWith(QStringLiteral("balls/white07.png")));
        QCOMPARE(accessibleName(w.imgRed.at(6)), QStringLiteral("红球 07 未选"));
        f.clickBalls({ 3, 21 });
        QVERIFY(w.FSelectedReds.isEmpty());
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 0 个红球"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // A double-click, as the window system delivers it (press, release, the
    // second press as a double-click, release), picks or frees a ball once.
    void doubleClickOnABallTogglesItOnce()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        BallPicture *ball = w.imgRed.at(6);
        // The point is mapped into window coordinates because mouseDClick here goes to the window
        // handle, and the event is routed to the ball from there.
        const QPoint at = ball->mapTo(&w, ball->rect().center());
        QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, at);
        // One double-click leaves exactly one toggle: ball 7 chosen. A second double-click frees
        // it again.
        QCOMPARE(w.FSelectedReds, QList<int> { 7 });
        QCOMPARE(ball->Tag(), 7);
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 1 个红球"));
        QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(w.FSelectedReds.isEmpty());
        QCOMPARE(ball->Tag(), 0);
        // Single clicks after it still count one each.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(w.FSelectedReds, QList<int> { 7 });
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void accessiblePressClicksABall()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        // The ball is reached through its accessible interface: role Button with a press action.
        // Pressing it picks the ball, sets the checked state and changes the name to 已选.
        QAccessibleInterface *ball = QAccessible::queryAccessibleInterface(w.imgRed.at(11));
        QVERIFY(ball && ball->actionInterface());
        QCOMPARE(ball->role(), QAccessible::Button);
        QVERIFY(ball->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QVERIFY(!ball->state().checked);
        ball->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(w.FSelectedReds, QList<int> { 12 });
        QVERIFY(ball->state().checked);
        QCOMPARE(ball->text(QAccessible::Name), QStringLiteral("红球 12 已选"));
    }

    void boardStopsAtTheFormulasCount()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("十"), 10, someRows(3, 10));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        // Ten picks fill a formula of ten, with no box.
        f.clickBalls({ 1, 3, 5, 7, 9, 11, 13, 15, 17, 19 });
        QVERIFY(f.boxes.boxes.isEmpty());
        // An eleventh pick is refused with a notice naming the formula's count. Ball 33 stays free
        // and the count stays at 10.
        f.clickBall(33);
        QCOMPARE(f.notices(), QStringList { QStringLiteral("您选择的旋转矩阵公式只需要: 10 个红球") });
        QCOMPARE(w.imgRed.at(32)->Tag(), 0);
        QCOMPARE(w.FSelectedReds.size(), 10);
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 10 个红球"));
        // A chosen ball can always be freed.
        f.clickBall(9);
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 9 个红球"));
        QCOMPARE(w.FSelectedReds, (QList<int> { 1, 3, 5, 7, 11, 13, 15, 17, 19 }));
        QCOMPARE(f.notices().size(), 1);
    }

    void switchingToASmallerFormulaKeepsTheBoard()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("十二"), 12, someRows(3, 12));
        addFormula(f.dir, 2, QStringLiteral("十"), 10, someRows(3, 10));
        TfrmMain &w = f.open();
        // Row 2 is the 12-ball formula (id 1) and row 1 the 10-ball one (id 2), since the list
        // runs newest first.
        f.clickListRow(2); // v = 12
        const QList<int> twelve { 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24 };
        f.clickBalls(twelve);
        f.clickListRow(1); // v = 10
        QCOMPARE(w.FSelectedReds, twelve);
        // The previous test refuses a pick at 10 of 10, yet here a pick at 12 of 10 is taken: the
        // stop applies only when the count equals the formula's count.
        f.clickBall(30); // 12 is not 10: a 13th is taken
        QCOMPARE(w.FSelectedReds.size(), 13);
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 13 个红球"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void clearFreesEveryBall()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 4, 15, 33 });
        QTest::mouseClick(w.btnCleanRedSelected, Qt::LeftButton);
        QVERIFY(w.FSelectedReds.isEmpty());
        // Clearing frees the board as well as the list: no ball keeps a non-zero Tag, and every
        // one shows a white picture.
        QCOMPARE(f.chosenOnBoard(), QList<int> {});
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 0 个红球"));
        for (BallPicture *ball : w.imgRed)
            QVERIFY(ball->pictureFile().contains(QStringLiteral("balls/white")));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void clearReloadsEveryWhitePicture()
    {
        Fixture f;
        TfrmMain &w = f.open();
        // Nothing is chosen, yet the free ball 20 is shown afresh: drawn, its picture being gone.
        QVERIFY(QFile::remove(f.dir.dataPath() + QStringLiteral("balls/white20.png")));
        QVERIFY(!w.imgRed.at(19)->isDrawn());
        QTest::mouseClick(w.btnCleanRedSelected, Qt::LeftButton);
        QVERIFY(f.boxes.boxes.isEmpty());
        QVERIFY(w.imgRed.at(19)->isDrawn());
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 0 个红球"));
    }

    // A picture that goes missing while the program runs: the ball is drawn and is picked as usual.
    void missingPictureIsDrawnAndPicked()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 2, 9 });
        // red07.png is removed before ball 7 is picked, so the pick must still succeed with a
        // drawn ball and no box.
        QVERIFY(QFile::remove(f.dir.dataPath() + QStringLiteral("balls/red07.png")));
        f.clickBall(7);
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(w.imgRed.at(6)->Tag(), 7);
        QVERIFY(w.imgRed.at(6)->isDrawn());
        QCOMPARE(w.FSelectedReds, (QList<int> { 2, 7, 9 }));
        QCOMPARE(w.lblRedBallMsg->text(), QStringLiteral("已选择 3 个红球"));

        // Removing white05.png before clearing checks that a missing white picture does not stop
        // the clear either.
        QVERIFY(QFile::remove(f.dir.dataPath() + QStringLiteral("balls/white05.png")));
        QTest::mouseClick(w.btnCleanRedSelected, Qt::LeftButton);
        QVERIFY(f.boxes.boxes.isEmpty());
        QVERIFY(f.chosenOnBoard().isEmpty());
        QVERIFY(w.FSelectedReds.isEmpty());
        // Ball 7's white picture still exists, so after clearing it is loaded from file and no
        // longer drawn.
        QVERIFY(!w.imgRed.at(6)->isDrawn());
    }

    // ---- step 3: the expansion ------------------------------------------------------

    void computesTheExample()
    {
        Fixture f;
        // Each formula row names ordinals into the sorted favourites. Clicked as 31, 2, 20, 5, 26,
        // 9, 17, 11, they sort to 2, 5, 9, 11, 17, 20, 26, 31. Row {1..6} then gives 2, 5, 9, 11,
        // 17, 20, and row {3..8} gives 9, 11, 17, 20, 26, 31.
        addFormula(f.dir, 1, QStringLiteral("八选"), 8, Rows { { 1, 2, 3, 4, 5, 6 }, { 3, 4, 5, 6, 7, 8 } });
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 31, 2, 20, 5, 26, 9, 17, 11 });
        f.compute();
        QVERIFY(f.boxes.boxes.isEmpty());
        // Computing switches to the results tab.
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtResult);
        QCOMPARE(rowTexts(w.sgResult, 1),
            (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("9"),
                QStringLiteral("11"), QStringLiteral("17"), QStringLiteral("20") }));
        QCOMPARE(rowTexts(w.sgResult, 2),
            (QStringList { QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("11"), QStringLiteral("17"),
                QStringLiteral("20"), QStringLiteral("26"), QStringLiteral("31") }));
        const QRegularExpressionMatch m = kTotals.match(labelText(w.lblMsg));
        QVERIFY2(m.hasMatch(), qPrintable(labelText(w.lblMsg)));
        // Two tickets at 2 each make 4.
        QCOMPARE(m.captured(4), QStringLiteral("2"));
        QCOMPARE(m.captured(5), QStringLiteral("4"));
        // The label breaks its line at the carriage return.
        QCOMPARE(w.lblMsg->text().split(u'\n').size(), 2);
        QVERIFY(w.lblMsg->text().endsWith(QStringLiteral("\n共计 2 注|金额 4 元")));

        // Again with the same input: the same tickets.
        const QStringList first = rowTexts(w.sgResult, 2);
        f.compute();
        QCOMPARE(rowTexts(w.sgResult, 2), first);
        QVERIFY(kTotals.match(labelText(w.lblMsg)).hasMatch());
    }

    void totalsCountTickets_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("second");
        QTest::newRow("one row") << 1 << QStringLiteral("共计 1 注|金额 2 元");
        QTest::newRow("fourteen rows") << 14 << QStringLiteral("共计 14 注|金额 28 元");
    }

    void totalsCountTickets()
    {
        QFETCH(int, rows);
        QFETCH(QString, second);
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 7, someRows(rows, 7));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 1, 2, 3, 4, 5, 6, 7 });
        // The time is taken before computing, to compare with the hh:mm:ss the label shows.
        const QTime before = QTime::currentTime();
        f.compute();
        const QStringList lines = labelText(w.lblMsg).split(u'\r');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1), second);
        // mid(5) skips 计算成功 and the space after it, leaving only the time.
        const QTime shown = QTime::fromString(lines.at(0).mid(5), QStringLiteral("hh:mm:ss"));
        QVERIFY2(shown.isValid(), qPrintable(lines.at(0)));
        // Up to two seconds of drift is allowed. A difference of 86398 seconds or more means the
        // clock passed midnight between the two readings, since a day has 86400 seconds.
        QVERIFY(qAbs(shown.secsTo(before)) <= 2 || qAbs(shown.secsTo(before)) >= 86398);
        // The last ticket's sixth red is filled, so every formula row was expanded.
        QVERIFY(!w.sgResult->Cells(6, rows).isEmpty());
    }

    void computingWithoutAFormulaWritesNothing()
    {
        Fixture f;
        TfrmMain &w = f.open();
        // Computing with no formula is not an error: it switches tab, shows zero totals in the
        // success format and writes no rows.
        f.compute();
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtResult);
        QCOMPARE(w.sgResult->RowCount(), 1);
        const QRegularExpressionMatch m = kTotals.match(labelText(w.lblMsg));
        QVERIFY(m.hasMatch());
        QCOMPARE(m.captured(4), QStringLiteral("0"));
        QCOMPARE(m.captured(5), QStringLiteral("0"));
    }

    void tooFewFavouritesAsksForMore()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 1, 2, 3, 4, 5 });
        f.compute();
        // Five of eight picked, so the notice asks for 3 more. The totals stay at zero, and the
        // three result rows of the formula stay empty.
        QCOMPARE(f.notices(), QStringList { QStringLiteral("请继续选择: 3 个红球") });
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtResult);
        QCOMPARE(labelText(w.lblMsg), QStringLiteral("共计 0 注，金额 0 元"));
        QCOMPARE(column(w.sgResult, 1), (QStringList { {}, {}, {} }));
    }

    void moreFavouritesThanTheFormulaUsesAreNamed_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("message");
        // Each row gives the number picked and the totals text. The count to free is the number
        // picked minus the formula's 8.
        QTest::newRow("11 for 8") << 11 << QStringLiteral("已选择 11 个红球，公式只用 8 个：请先取消 3 个");
        QTest::newRow("9 for 8") << 9 << QStringLiteral("已选择 9 个红球，公式只用 8 个：请先取消 1 个");
    }

    // Picks left over from a larger formula are never dropped without a word:
    // the totals line says how many to free, and nothing is computed.
    void moreFavouritesThanTheFormulaUsesAreNamed()
    {
        QFETCH(int, picked);
        QFETCH(QString, message);
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("十二"), 12, someRows(3, 12));
        addFormula(f.dir, 2, QStringLiteral("八"), 8, someRows(20, 8));
        TfrmMain &w = f.open();
        f.clickListRow(2); // v = 12
        // The first `picked` numbers of the list are chosen under the 12-ball formula, then the
        // 8-ball formula is taken.
        const QList<int> picks = QList<int> { 33, 4, 8, 15, 16, 23, 29, 30, 1, 12, 2 }.mid(0, picked);
        f.clickBalls(picks);
        f.clickListRow(1); // v = 8
        f.compute();
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtResult);
        // The surplus message replaces the totals, and none of the 20 result rows gets a red.
        QCOMPARE(labelText(w.lblMsg), message);
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(column(w.sgResult, c), QStringList(20, QString()));
        QCOMPARE(w.FSelectedReds.size(), picked);

        // Once the surplus is freed, the computation uses exactly the picks left.
        f.clickBalls(picks.mid(8));
        QCOMPARE(w.FSelectedReds.size(), 8);
        f.compute();
        QVERIFY(kTotals.match(labelText(w.lblMsg)).hasMatch());
        QSet<QString> used;
        for (int c = 1; c <= 6; ++c) {
            for (const QString &cell : column(w.sgResult, c))
                used.insert(cell);
        }
        QSet<QString> expected;
        for (const int n : picks.mid(0, 8))
            expected.insert(QString::number(n));
        QCOMPARE(used, expected);
    }

    void ordinalOutsideTheFavouritesIsNamed_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("shown");
        // Each case writes the given ordinal into red4 of the row with ordinal 3. Zero, a negative
        // number and 9 all fall outside 1 to 8 for eight favourites.
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("negative") << QStringLiteral("-2") << QStringLiteral("-2");
        QTest::newRow("above the favourites") << QStringLiteral("9") << QStringLiteral("9");
    }

    void ordinalOutsideTheFavouritesIsNamed()
    {
        QFETCH(QString, bad);
        QFETCH(QString, shown);
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(4, 8));
        QVERIFY(f.dir.exec(QStringLiteral("UPDATE tb_MathContent SET red4 = %1 WHERE zhu = 3").arg(bad)));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 1, 2, 3, 4, 5, 6, 7, 8 });
        f.compute();
        QCOMPARE(f.notices().size(), 1);
        const QString notice = f.notices().at(0);
        // The notice names row 3, column 4, the bad ordinal and the valid range 1 to 8. The
        // message text is printed if the check fails.
        QVERIFY2(notice.contains(QStringLiteral("第 3 行")) && notice.contains(QStringLiteral("第 4 列"))
                && notice.contains(QStringLiteral("序数 ") + shown) && notice.contains(QStringLiteral("1 到 8")),
            qPrintable(notice));
        // Found before anything was written.
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(column(w.sgResult, c), (QStringList { {}, {}, {}, {} }));
        QCOMPARE(labelText(w.lblMsg), QStringLiteral("共计 0 注，金额 0 元"));
    }

    void nonNumericOrdinalEndsInTheErrorBox()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(4, 8));
        // A text ordinal in red2 of row 2 ends in a critical error box rather than a notice. The
        // result grid and totals stay untouched.
        QVERIFY(f.dir.exec(QStringLiteral("UPDATE tb_MathContent SET red2 = 'x' WHERE zhu = 2")));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 1, 2, 3, 4, 5, 6, 7, 8 });
        f.compute();
        QCOMPARE(f.errors().size(), 1);
        QVERIFY(f.notices().isEmpty());
        QCOMPARE(column(w.sgResult, 1), (QStringList { {}, {}, {}, {} }));
        QCOMPARE(labelText(w.lblMsg), QStringLiteral("共计 0 注，金额 0 元"));
    }

    void storedOrdinalThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("stored");
        // Three kinds of non-number are written into the zhu column of the row with ordinal 2: a
        // letter, an empty string and NULL.
        QTest::newRow("a letter") << QStringLiteral("'x'");
        QTest::newRow("empty") << QStringLiteral("''");
        QTest::newRow("null") << QStringLiteral("NULL");
    }

    // The ordinal column is only shown and numbers the tickets: a stored
    // ordinal that is no number stops neither the computation nor the
    // guarantee check, and its ticket is numbered by its row.
    void storedOrdinalThatIsNoNumber()
    {
        QFETCH(QString, stored);
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(4, 8));
        QVERIFY(f.dir.exec(QStringLiteral("UPDATE tb_MathContent SET zhu = %1 WHERE zhu = 2").arg(stored)));
        TfrmMain &w = f.open();
        // The guarantee check reports through the guaranteeShown signal. QTRY waits for at least
        // one emission before the guarantee label is read.
        QSignalSpy shown(&w, &TfrmMain::guaranteeShown);
        f.clickListRow(1);
        QTRY_VERIFY(shown.count() >= 1);
        QVERIFY2(!w.lblGuarantee->text().contains(QStringLiteral("不是数字")), qPrintable(w.lblGuarantee->text()));
        f.clickBalls({ 1, 2, 3, 4, 5, 6, 7, 8 });
        f.compute();
        QVERIFY(f.boxes.boxes.isEmpty());
        // All four formula rows become tickets, the one with the broken ordinal included.
        QCOMPARE(w.FTickets.size(), 4);
        QVERIFY(w.FTickets.at(1).isExpanded());
        QCOMPARE(column(w.sgResult, 0).size(), 4);
        // No ticket is numbered 0, which is what a non-number read as a number would give.
        QVERIFY(!column(w.sgResult, 0).contains(QStringLiteral("0")));
        QVERIFY(labelText(w.lblMsg).startsWith(QStringLiteral("计算成功 ")));
    }

    // ---- blue numbers ------------------------------------------------------------

    // Every red ticket is played with every picked blue, row by row, and the
    // tickets are numbered 1, 2, 3 ...; 清空 brings back the tickets without blue.
    void bluePicksPlayEveryTicketWithEachBlue()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("八选"), 8, Rows { { 1, 2, 3, 4, 5, 6 }, { 3, 4, 5, 6, 7, 8 } });
        TfrmMain &w = f.open();
        QVERIFY(w.gpnlBlueBalls->isVisible());
        QCOMPARE(labelText(w.lblBlueBallMsg), QStringLiteral("已选择 0 个蓝球"));
        f.clickListRow(1);
        f.clickBalls({ 31, 2, 20, 5, 26, 9, 17, 11 });
        // Blues 16, 7 and 1 are clicked, then 1 again, which frees it. That leaves 7 and 16,
        // stored ascending, with blue pictures for the picked ones.
        QTest::mouseClick(w.imgBlue.at(15), Qt::LeftButton);
        QTest::mouseClick(w.imgBlue.at(6), Qt::LeftButton);
        QTest::mouseClick(w.imgBlue.at(0), Qt::LeftButton);
        QTest::mouseClick(w.imgBlue.at(0), Qt::LeftButton); // picked and freed again
        QCOMPARE(labelText(w.lblBlueBallMsg), QStringLiteral("已选择 2 个蓝球"));
        QCOMPARE(w.FSelectedBlues, (QList<int> { 7, 16 }));
        QVERIFY(w.imgBlue.at(6)->pictureFile().endsWith(QStringLiteral("balls/blue07.png")));
        QVERIFY(w.imgBlue.at(0)->pictureFile().endsWith(QStringLiteral("balls/white01.png")));
        f.compute();
        QVERIFY(f.boxes.boxes.isEmpty());

        const QStringList first { QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("11"),
            QStringLiteral("17"), QStringLiteral("20") };
        const QStringList second { QStringLiteral("9"), QStringLiteral("11"), QStringLiteral("17"),
            QStringLiteral("20"), QStringLiteral("26"), QStringLiteral("31") };
        // Each red ticket is repeated once per blue, so 2 tickets times 2 blues give 4 rows plus
        // the header. An eighth column captioned 蓝球 holds the blue.
        QCOMPARE(w.sgResult->RowCount(), 5);
        QCOMPARE(w.sgResult->ColCount(), 8);
        QCOMPARE(w.sgResult->Cells(7, 0), QStringLiteral("蓝球"));
        QCOMPARE(
            rowTexts(w.sgResult, 1), QStringList { QStringLiteral("1") } + first + QStringList { QStringLiteral("7") });
        QCOMPARE(rowTexts(w.sgResult, 2),
            QStringList { QStringLiteral("2") } + first + QStringList { QStringLiteral("16") });
        QCOMPARE(rowTexts(w.sgResult, 3),
            QStringList { QStringLiteral("3") } + second + QStringList { QStringLiteral("7") });
        QCOMPARE(rowTexts(w.sgResult, 4),
            QStringList { QStringLiteral("4") } + second + QStringList { QStringLiteral("16") });
        // The count line shows both factors: 2 tickets × 2 blues = 4, at 2 each = 8.
        QCOMPARE(labelText(w.lblMsg).section(u'\r', 1), QStringLiteral("共计 2 注 × 蓝球 2 个 = 4 注|金额 8 元"));

        // Clearing the blues and computing again drops the eighth column and returns to the two
        // plain tickets and the plain totals format.
        QTest::mouseClick(w.btnCleanBlueSelected, Qt::LeftButton);
        QCOMPARE(labelText(w.lblBlueBallMsg), QStringLiteral("已选择 0 个蓝球"));
        QVERIFY(w.FSelectedBlues.isEmpty());
        QVERIFY(w.imgBlue.at(15)->pictureFile().endsWith(QStringLiteral("balls/white16.png")));
        f.compute();
        QCOMPARE(w.sgResult->RowCount(), 3);
        QCOMPARE(w.sgResult->ColCount(), 7);
        QCOMPARE(rowTexts(w.sgResult, 2), QStringList { QStringLiteral("2") } + second);
        QVERIFY(kTotals.match(labelText(w.lblMsg)).hasMatch());
        QVERIFY(labelText(w.lblMsg).endsWith(QStringLiteral("\r共计 2 注|金额 4 元")));
    }

    void bluesMultiplyCountAndPrice_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("blues");
        QTest::addColumn<QString>("second");
        // The count is rows × blues, or rows alone when no blue is picked, and the amount is twice
        // the count. For example, 3 × 16 = 48 tickets cost 96.
        QTest::newRow("no blue") << 14 << 0 << QStringLiteral("共计 14 注|金额 28 元");
        QTest::newRow("two blues") << 14 << 2 << QStringLiteral("共计 14 注 × 蓝球 2 个 = 28 注|金额 56 元");
        QTest::newRow("every blue") << 3 << 16 << QStringLiteral("共计 3 注 × 蓝球 16 个 = 48 注|金额 96 元");
    }

    void bluesMultiplyCountAndPrice()
    {
        QFETCH(int, rows);
        QFETCH(int, blues);
        QFETCH(QString, second);
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 7, someRows(rows, 7));
        TfrmMain &w = f.open();
        f.clickListRow(1);
        f.clickBalls({ 1, 2, 3, 4, 5, 6, 7 });
        // Blues 1 up to `blues` are picked in order, so the largest picked blue equals `blues`.
        for (int b = 1; b <= blues; ++b)
            QTest::mouseClick(w.imgBlue.at(b - 1), Qt::LeftButton);
        f.compute();
        QCOMPARE(labelText(w.lblMsg).section(u'\r', 1), second);
        // With no blue, the grid still has one row per formula row: 14 rows give 15 with the
        // header.
        QCOMPARE(w.sgResult->RowCount(), 1 + rows * std::max(1, blues));
        // Numbered consecutively, whatever the formula's own ordinals.
        for (int r = 1; r < w.sgResult->RowCount(); ++r)
            QCOMPARE(w.sgResult->Cells(0, r), QString::number(r));
        // Blues run ascending within each ticket, so the last row carries the largest picked blue,
        // which equals `blues`.
        if (blues > 0)
            QCOMPARE(w.sgResult->Cells(7, w.sgResult->RowCount() - 1), QString::number(blues));
    }

    void doubleClickTakesTheRowFirst()
    {
        Fixture f;
        addFormula(f.dir, 1, QStringLiteral("A"), 8, someRows(3, 8));
        addFormula(f.dir, 2, QStringLiteral("B"), 6, someRows(5, 6));
        TfrmMain &w = f.open();
        // Grid row 2 is formula A (id 1). A single click followed by a double-click on the same
        // cell must leave A taken without an error box.
        const QPoint at = w.sgMathTitle->cellRect(1, 2).center();
        QTest::mouseClick(w.sgMathTitle->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.sgMathTitle->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w.FMathId, QStringLiteral("1"));
        QVERIFY(f.errors().isEmpty());
    }

    // Closing ends the event loop, so this runs last: an ended loop stays ended.
    void zzClosingEndsTheProgramWhateverIsOpen()
    {
        Fixture f;
        TfrmMain &w = f.open();
        // A second top-level window is left open so the test can check that closing the main
        // window also hides it.
        QWidget other;
        other.setWindowTitle(QStringLiteral("编辑"));
        other.show();
        QEventLoop loop;
        bool ended = false;
        // The close is queued with a zero delay so it runs once the local loop is running. The
        // 5-second timer exits with code 1, so a close that never ends the loop fails the test
        // instead of hanging it.
        QTimer::singleShot(0, &w, [&] { w.close(); });
        QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
        ended = loop.exec() == 0;
        QVERIFY(ended);
        QVERIFY(!other.isVisible());
        QVERIFY(f.boxes.boxes.isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order. The
// moc include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_forms_mainwindow.moc"
