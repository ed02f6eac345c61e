// The string grid: (column, row) addressing with the header row, hidden
// columns, the current row, clicks, the alignment callback and the text table.

#include "core/errors.h"
#include "widgets/DigitCellEditor.h"
#include "widgets/StringGrid.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>
#include <utility>

// Each slot builds its own StringGrid, so nothing carries over between tests. Slots that send
// mouse or key events first show the grid and wait until it is exposed or active.
class TestStringGrid final : public QObject
{
    Q_OBJECT

private:
    // A shown 7 x (1 + rows) grid with "c:r" in every data cell.
    static void fill(StringGrid &grid, int rows)
    {
        // Row 0 is the header row, so the data rows are 1..rows and the row count is rows + 1. For
        // example, fill(grid, 3) gives 4 rows, with "H2" in Cells(2, 0) and "2:3" in Cells(2, 3).
        grid.setColCount(7);
        grid.setRowCount(rows + 1);
        for (int c = 0; c < 7; ++c) {
            grid.setCells(c, 0, QStringLiteral("H%1").arg(c));
            for (int r = 1; r <= rows; ++r)
                grid.setCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
        }
    }

    static void clickCell(StringGrid &grid, int col, int row, bool dbl = false)
    {
        // A cell without a valid rect records a failure through QVERIFY, and the helper returns
        // without clicking.
        const QRect rect = grid.cellRect(col, row);
        QVERIFY(rect.isValid());
        // Row 0 is drawn by the horizontal header, so its clicks go to the header's viewport.
        // Every other row is clicked on the table's viewport at the cell centre.
        QWidget *target = row == 0 ? grid.horizontalHeader()->viewport() : grid.viewport();
        // A double-click reaches a widget as a press and release, then the double-click.
        QTest::mouseClick(target, Qt::LeftButton, {}, rect.center());
        if (dbl)
            QTest::mouseDClick(target, Qt::LeftButton, {}, rect.center());
    }

private slots:
    // Cells and setCells take (column, row), the reverse of the model's index(row, column).
    void cellsAreAddressedByColumnThenRow()
    {
        StringGrid grid;
        fill(grid, 3);
        // Three data rows plus the header row give 4.
        QCOMPARE(grid.RowCount(), 4);
        QCOMPARE(grid.ColCount(), 7);
        QCOMPARE(grid.Cells(2, 3), QStringLiteral("2:3"));
        QCOMPARE(grid.Cells(0, 0), QStringLiteral("H0"));
        // Row 0 is what the header row shows.
        QCOMPARE(grid.model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("H5"));
        // Outside the grid reads empty; writing there is refused loudly.
        QCOMPARE(grid.Cells(7, 1), QString());
        // A 4-row grid has rows 0..3, so row 4 is one past the end, just as column 7 above is one
        // past the last of 7 columns.
        QCOMPARE(grid.Cells(1, 4), QString());
        // A row past the end and a negative column both make setCells throw std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setCells(1, 4, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setCells(-1, 1, QStringLiteral("x")));
    }

    void resizingKeepsTheHeaderAndKeptCells()
    {
        StringGrid grid;
        fill(grid, 3);
        // Shrinking to one row keeps only the header row, and its texts survive.
        grid.setRowCount(1);
        QCOMPARE(grid.RowCount(), 1);
        QCOMPARE(grid.Cells(4, 0), QStringLiteral("H4"));
        grid.setRowCount(0); // never below the header row
        QCOMPARE(grid.RowCount(), 1);
        fill(grid, 3);
        // After refilling three data rows, growing to 6 rows keeps rows 1..3 and leaves rows 4 and
        // 5 empty. Shrinking to 2 then keeps only data row 1.
        grid.setRowCount(6);
        QCOMPARE(grid.Cells(6, 3), QStringLiteral("6:3"));
        QCOMPARE(grid.Cells(6, 5), QString());
        grid.setRowCount(2);
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("1:1"));
        QCOMPARE(grid.Cells(1, 2), QString());
        // A header section never shows a number of its own.
        StringGrid fresh;
        // On a grid whose header row was never written, the header cell and the header section for
        // column 2 must both read empty.
        fresh.setColCount(3);
        QCOMPARE(fresh.Cells(2, 0), QString());
        QCOMPARE(fresh.model()->headerData(2, Qt::Horizontal).toString(), QString());
    }

    // Nested blocks act as one. Cell writes and row changes inside them emit nothing, and only the
    // end of the outermost UpdateBlock emits a single model reset.
    void updateBlockWritesQuietlyAndResizesSafely()
    {
        StringGrid grid;
        fill(grid, 2);
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The spies are attached after fill and show, so they count only what the block and the
        // later write emit.
        QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
        {
            StringGrid::UpdateBlock outer(&grid);
            {
                StringGrid::UpdateBlock inner(&grid);
                grid.setRowCount(5);
                grid.setCells(3, 4, QStringLiteral("x"));
            }
            grid.setCells(3, 2, QStringLiteral("y"));
            // The inner block has ended but the outer one is still open, so no reset has been sent
            // yet.
            QCOMPARE(resets.count(), 0);
        }
        // One reset for the whole block, nothing cell by cell or row by row:
        // the accessibility layer passes every one of these on to a screen
        // reader, one message each.
        QCOMPARE(resets.count(), 1);
        // Neither the two writes nor the three added rows reached the spies one by one.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(grid.Cells(3, 4), QStringLiteral("x"));
        QCOMPARE(grid.Cells(3, 2), QStringLiteral("y"));
        // The view heard of the new rows.
        QVERIFY(grid.cellRect(3, 4).isValid());
        // The vertical header counts model rows, which leave out grid row 0, so grid rows 0..4
        // give 4 sections.
        QCOMPARE(grid.verticalHeader()->count(), 4);
        // Outside a block a cell is reported on its own.
        grid.setCells(3, 4, QStringLiteral("z"));
        QCOMPARE(changes.count(), 1);
        // The signal carries a model index. Grid cell (column 3, row 4) is model index(row 3,
        // column 3), one row up because grid row 0 is the header.
        QCOMPARE(changes.at(0).at(0).toModelIndex(), grid.model()->index(3, 3));
    }

    // A block keeps the current row and its highlight while that row exists,
    // and the column widths and hidden columns it does not touch.
    void updateBlockKeepsThePlace_data()
    {
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("rowAfter");
        QTest::newRow("more rows") << 9 << 3;
        QTest::newRow("as many rows") << 5 << 3;
        // With 2 data rows the grid rows are 0..2, so current row 3 is gone and Row() must report
        // 0, meaning no current row.
        QTest::newRow("the current row gone") << 2 << 0;
    }

    void updateBlockKeepsThePlace()
    {
        QFETCH(int, rowsAfter);
        QFETCH(int, rowAfter);
        StringGrid grid;
        fill(grid, 5);
        // Width 0 hides column 2. The block must leave both this hidden column and column 4's
        // width of 77 as they are.
        grid.setColWidths(2, 0);
        grid.setColWidths(4, 77);
        grid.setRow(3);
        grid.setCol(5);
        {
            StringGrid::UpdateBlock block(&grid);
            // The extra row is the header row.
            grid.setRowCount(rowsAfter + 1);
            for (int r = 1; r <= rowsAfter; ++r)
                grid.setCells(1, r, QString::number(r));
        }
        QCOMPARE(grid.Row(), rowAfter);
        // The column and highlight are checked only when a current row survived the block.
        if (rowAfter > 0) {
            QCOMPARE(grid.Col(), 5);
            // isRowSelected takes model rows, one below the grid row, so grid row 3 is model row
            // 2.
            QVERIFY(grid.selectionModel()->isRowSelected(rowAfter - 1, {}));
        }
        QCOMPARE(grid.ColWidths(2), 0);
        QCOMPARE(grid.ColWidths(4), 77);
        // The last data row holds its own number, which shows the block's writes landed.
        QCOMPARE(grid.Cells(1, rowsAfter), QString::number(rowsAfter));
    }

    void columnCountKeepsTheCellsThatStay()
    {
        StringGrid grid;
        fill(grid, 2);
        // Shrinking to 3 columns keeps columns 0..2 in every row, header row included.
        grid.setColCount(3);
        QCOMPARE(grid.ColCount(), 3);
        QCOMPARE(grid.Cells(2, 2), QStringLiteral("2:2"));
        QCOMPARE(grid.Cells(2, 0), QStringLiteral("H2"));
        grid.setColCount(5);
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("1:1"));
        QCOMPARE(grid.Cells(4, 1), QString());
        // Column 4 was dropped by setColCount(3), so adding it again brings back neither "4:1" nor
        // its old header text "H4".
        QCOMPARE(grid.Cells(4, 0), QString());
        // The header view has heard of the two added columns.
        QCOMPARE(grid.horizontalHeader()->count(), 5);
    }

    void editorWritesIntoTheCell()
    {
        StringGrid grid;
        fill(grid, 2);
        grid.setEditable(true);
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The double-click on data cell (3, 2) opens an editor because setEditable(true) was
        // called.
        clickCell(grid, 3, 2, true);
        QVERIFY(grid.isEditing());
        // The open editor is a QLineEdit child of the viewport. Selecting all makes the typed "17"
        // replace "3:2".
        auto *editor = grid.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("17"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(grid.Cells(3, 2), QStringLiteral("17")); // committed after the key
    }

    // A column added inside a block gets the width set for it there, not the
    // header's default: the header hears of the column only when the block ends.
    void widthsSetInABlockHoldForNewColumns()
    {
        StringGrid grid;
        fill(grid, 1);
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int columns = grid.ColCount();
        {
            StringGrid::UpdateBlock block(&grid);
            grid.setColCount(columns + 2);
            // These widths are set before the header has any section for the new columns, yet
            // ColWidths already reads them back.
            grid.setColWidths(columns, 137);
            grid.setColWidths(columns + 1, 0);
            grid.setColWidths(0, 41);
            QCOMPARE(grid.ColWidths(columns), 137);
            QCOMPARE(grid.ColWidths(columns + 1), 0);
        }
        // Once the block ends, the header has the two new sections and applies the stored widths:
        // 137 as a column width, 0 as a hidden column, and 41 on the existing column 0.
        QCOMPARE(grid.horizontalHeader()->count(), columns + 2);
        QCOMPARE(grid.columnWidth(columns), 137);
        QCOMPARE(grid.ColWidths(columns), 137);
        QVERIFY(grid.isColumnHidden(columns + 1));
        QCOMPARE(grid.columnWidth(0), 41);
    }

    void widthZeroHidesAColumn()
    {
        StringGrid grid;
        fill(grid, 1);
        grid.setColWidths(6, 0);
        // A width of 0 is kept as hiding, and ColWidths reports 0 for a hidden column.
        QVERIFY(grid.isColumnHidden(6));
        QCOMPARE(grid.ColWidths(6), 0);
        grid.setColWidths(6, 55);
        // A non-zero width shows the column again and is reported as set.
        QVERIFY(!grid.isColumnHidden(6));
        QCOMPARE(grid.ColWidths(6), 55);
        grid.setDefaultRowHeight(28);
        // The default row height reaches both the first model row and the horizontal header, so
        // both are 28.
        QCOMPARE(grid.rowHeight(0), 28);
        QCOMPARE(grid.horizontalHeader()->height(), 28);
    }

    void clickTakesARowAndReportsGridCoordinates()
    {
        StringGrid grid;
        fill(grid, 5);
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Both signals carry (column, row) in grid coordinates, with the header row counted as row
        // 0.
        QSignalSpy clicks(&grid, &StringGrid::gridClicked);
        QSignalSpy doubles(&grid, &StringGrid::gridDoubleClicked);
        // Before any click no row is current, which Row() reports as 0.
        QCOMPARE(grid.Row(), 0);

        clickCell(grid, 2, 3);
        QCOMPARE(grid.Row(), 3);
        QCOMPARE(clicks.count(), 1);
        // The click on (2, 3) is reported as column 2, row 3, and row 3 became current.
        QCOMPARE(clicks.at(0), (QVariantList { 2, 3 }));

        // The header row and the fixed column are not choices.
        clickCell(grid, 2, 0);
        clickCell(grid, 0, 5);
        // Neither click was reported, and neither moved the current row away from 3.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(grid.Row(), 3);

        // clickCell sends a click before the double-click. Only one gridDoubleClicked is expected,
        // for column 4, row 2, which also becomes current.
        clickCell(grid, 4, 2, true);
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(doubles.at(0), (QVariantList { 4, 2 }));
        QCOMPARE(grid.Row(), 2);

        // Moving the current row by keyboard counts as a click.
        clicks.clear();
        // Key_Down moves from row 2 to row 3 and emits gridClicked for the new row.
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.Row(), 3);
        QVERIFY(!clicks.isEmpty());
        // Index 1 of a recorded (column, row) pair is the row.
        QCOMPARE(clicks.last().at(1).toInt(), 3);
    }

    void rowIsOnlyAHighlightedRow()
    {
        StringGrid grid;
        fill(grid, 4);
        // The view's cursor on a row that is not highlighted is no current row.
        grid.selectionModel()->setCurrentIndex(grid.model()->index(0, 1), QItemSelectionModel::NoUpdate);
        // The cursor sits on model row 0 (grid row 1), but nothing is selected, so Row() stays 0.
        QCOMPARE(grid.Row(), 0);
        grid.setRow(4);
        QCOMPARE(grid.Row(), 4);
        // Grid row 4 is highlighted as model row 3.
        QVERIFY(grid.selectionModel()->isRowSelected(3, {}));
        grid.setRow(0);
        // setRow(0) leaves no row current.
        QCOMPARE(grid.Row(), 0);
        // Removing the current row leaves no row current behind the grid's back.
        grid.setRow(4);
        grid.setRowCount(3);
        QVERIFY(grid.Row() < 3);
    }

    void fixedCellsAreNeverEdited()
    {
        StringGrid grid;
        fill(grid, 2);
        grid.setEditable(true);
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Column 0 is the fixed column. A double-click there opens no editor, while one on column
        // 3 in the same row does.
        clickCell(grid, 0, 1, true);
        QVERIFY(!grid.isEditing());
        clickCell(grid, 3, 1, true);
        QVERIFY(grid.isEditing());
    }

    void drawingAsksTheAlignmentOfEveryVisibleCell()
    {
        StringGrid grid;
        fill(grid, 2);
        std::set<std::pair<int, int>> asked;
        // Unlike Cells, the callback receives (row, column). Rows 0..2 include the header row, so
        // all 3 x 7 = 21 pairs must be asked.
        grid.setAlignmentCallback([&](int row, int col) {
            asked.insert({ row, col });
            return Qt::Alignment(Qt::AlignCenter);
        });
        grid.resize(800, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // grab() paints the widget at once, so the callback has run for every visible cell before
        // the checks.
        grid.grab();
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 7; ++col)
                QVERIFY2(asked.count({ row, col }), qPrintable(QStringLiteral("(%1, %2)").arg(row).arg(col)));
        }
        // cellAlignment returns what the callback returns, here AlignCenter.
        QCOMPARE(grid.cellAlignment(1, 1), Qt::Alignment(Qt::AlignCenter));
    }

    void columnBordersDragOnlyWhenResizable()
    {
        StringGrid grid;
        fill(grid, 1);
        for (int c = 0; c < 7; ++c)
            grid.setColWidths(c, 60);
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QWidget *header = grid.horizontalHeader()->viewport();
        const auto drag = [&] {
            // Column 1 is 60 wide, so this x is its last pixel. The press lands on its right
            // border and the drag moves that border 30 px to the right.
            const QPoint border(grid.horizontalHeader()->sectionViewportPosition(1) + 60 - 1, 10);
            QTest::mousePress(header, Qt::LeftButton, {}, border);
            QTest::mouseMove(header, border + QPoint(30, 0));
            QTest::mouseRelease(header, Qt::LeftButton, {}, border + QPoint(30, 0));
        };
        drag();
        // Without setColumnsResizable(true), the drag leaves the width at 60.
        QCOMPARE(grid.ColWidths(1), 60);
        grid.setColumnsResizable(true);
        drag();
        // With resizing allowed, the same drag widens column 1.
        QVERIFY(grid.ColWidths(1) > 60);
    }

    void textTableFollowsAlignment_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<QStringList>("expected");
        // Column widths: W(0) = 2 ("注数"), W(1) = 3 ("红球1").
        QTest::newRow("centred") << int(Qt::AlignCenter)
                                 << QStringList { QStringLiteral("注数 红球1 "), QStringLiteral(" 1  2  "),
                                        QStringLiteral("12  17 "), QStringLiteral("   ") + QStringLiteral("    ") };
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter)
                               << QStringList { QStringLiteral("注数 红球1 "), QStringLiteral(" 1   2 "),
                                      QStringLiteral("12  17 "), QStringLiteral("   ") + QStringLiteral("    ") };
        QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter)
                              << QStringList { QStringLiteral("注数 红球1 "), QStringLiteral("1  2   "),
                                     QStringLiteral("12 17  "), QStringLiteral("   ") + QStringLiteral("    ") };
    }

    // textLines gives one line per grid row. Each field is the column width W plus one trailing
    // space, with the text aligned inside W. For example, centred "1" in W(0) = 2 becomes " 1 ",
    // right-aligned "2" in W(1) = 3 becomes "  2 ", and left-aligned "17" becomes "17  ". The
    // empty row 3 is 3 + 4 spaces.
    void textTableFollowsAlignment()
    {
        QFETCH(int, align);
        QFETCH(QStringList, expected);
        StringGrid grid;
        grid.setColCount(2);
        grid.setRowCount(4);
        grid.setCells(0, 0, QStringLiteral("注数"));
        grid.setCells(1, 0, QStringLiteral("红球1"));
        grid.setCells(0, 1, QStringLiteral("1"));
        grid.setCells(1, 1, QStringLiteral("2"));
        grid.setCells(0, 2, QStringLiteral("12"));
        grid.setCells(1, 2, QStringLiteral("17"));
        grid.setAlignmentCallback([align](int, int) { return Qt::Alignment(align); });
        QCOMPARE(grid.textLines(), expected);
    }

    void savedTableIsUtf8WithBomAndCrLf()
    {
        StringGrid grid;
        grid.setColCount(2);
        grid.setRowCount(102);
        grid.setCells(0, 0, QStringLiteral("注数"));
        grid.setCells(1, 0, QStringLiteral("红球1"));
        for (int r = 1; r <= 101; ++r) {
            grid.setCells(0, r, QString::number(r));
            grid.setCells(1, r, QString::number(r % 33 + 1));
        }
        grid.setAlignmentCallback([](int, int) { return Qt::Alignment(Qt::AlignCenter); });
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("双色球[101注].txt"));
        // A longer file already sits at the name, and saving must replace it wholly. Leftover 'x'
        // bytes after the table would join the last split piece and fail the check that it is
        // empty.
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
        old.close();

        grid.SaveGridAsText(name, true);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file starts with the UTF-8 byte order mark, which mid(3) below skips.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // Row 0 plus 101 data rows give 102 lines. Because the last line also ends in CR LF,
        // splitting yields a 103rd, empty piece.
        QCOMPARE(lines.size(), 103); // 102 lines, each ending in CR LF
        QCOMPARE(lines.last(), QString());
        // Three-digit ordinals widen column 0 to 3: every field there is 4 long.
        QCOMPARE(lines.at(0), QStringLiteral(" 注数 红球1 "));
        QCOMPARE(lines.at(1), QStringLiteral(" 1   2  "));
        // In row 101, "101" fills W(0) = 3 plus a space. Column 1 holds 101 % 33 + 1 = 3, centred
        // in W(1) = 3 as " 3 " plus a space. W(1) stays 3 because "红球1" is longer than any
        // two-digit value.
        QCOMPARE(lines.at(101), QStringLiteral("101  3  "));
    }

    void failedSaveLeavesNoFileAndNamesIt()
    {
        StringGrid grid;
        grid.setColCount(1);
        grid.setCells(0, 0, QStringLiteral("注数"));
        QTemporaryDir dir;
        // The directory "missing" is never created inside the temporary directory, so the save
        // cannot open its file.
        const QString name = dir.filePath(QStringLiteral("missing/out.txt"));
        try {
            grid.SaveGridAsText(name, true);
            QFAIL("no error raised");
        } catch (const FileError &e) {
            // The FileError message must name the full path that failed.
            QVERIFY(e.message().contains(name));
        }
        // After a failed save, no file is left at the name.
        QVERIFY(!QFile::exists(name));
    }

    // The digit-only cell editor lives on the grid's own delegate, and either can
    // go first: the grid destroys its children in the order they were made, the
    // delegate before the cell editor. (Run under AddressSanitizer, touching the
    // gone delegate is a use after free.)
    void digitCellEditorOutlivesItsDelegate_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("grid destroyed, editing") << QStringLiteral("grid");
        QTest::newRow("delegate replaced, then grid") << QStringLiteral("delegate");
        QTest::newRow("cell editor removed first") << QStringLiteral("cells");
    }

    void digitCellEditorOutlivesItsDelegate()
    {
        QFETCH(QString, end);
        auto grid = std::make_unique<StringGrid>();
        grid->setColCount(3);
        grid->setRowCount(3);
        grid->setEditable(true);
        auto *cells = new DigitCellEditor(grid.get());
        grid->show();
        grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        grid->setRow(1);
        grid->setCol(1);
        // With cell (1, 1) current, typing '4' on the grid opens the digit editor holding that
        // digit.
        QTest::keyClick(grid.get(), '4');
        QVERIFY(cells->currentEditor());
        QTest::keyClicks(cells->currentEditor(), QStringLiteral("x2"));
        // The letter in "x2" was rejected, leaving "42".
        QCOMPARE(cells->currentEditor()->text(), QStringLiteral("42"));
        cells->commitEdit();
        // commitEdit wrote the editor's text into column 1, row 1.
        QCOMPARE(grid->Cells(1, 1), QStringLiteral("42"));

        if (end == u"delegate") {
            // QPointer reads null if the old delegate is already gone, and deleting null does
            // nothing.
            QPointer<QAbstractItemDelegate> old = grid->itemDelegate();
            grid->setItemDelegate(new QStyledItemDelegate(grid.get()));
            delete old.data();
            cells->commitEdit(); // nothing open, no delegate: nothing to do
            cells->cancelEdit();
        } else if (end == u"cells") {
            delete cells;
            QTest::keyClick(grid.get(), '7'); // the view's own editor takes over
            QTRY_VERIFY(grid->viewport()->findChild<QLineEdit *>());
        } else {
            QTest::keyClick(grid.get(), '7');
            // In this case an edit is left open, so the grid below is destroyed while the digit
            // editor is still editing.
            QVERIFY(cells->currentEditor());
        }
        // Destroys the grid, its delegate and its remaining children, in whichever of the three
        // states the branch above left them.
        grid.reset();
    }
};

QTEST_MAIN(TestStringGrid)
#include "tst_widgets_stringgrid.moc"
