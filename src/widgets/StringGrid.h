#pragma once

// A string grid: cell texts addressed by (column, row) with row 0 the header
// row and column 0 the fixed column, both always shown.
//
// How it sits on QTableView: the texts live in the grid's own small model,
// one flat list of strings (a cell costs no allocation of its own, so grids
// of tens of thousands of rows fill quickly).
// - row 0 is the view's horizontal header, so it stays in view while the
//   data scroll, and (with setColumnsResizable) its borders can be dragged;
//   grid row r >= 1 is model row r - 1. Prefer the grid's own functions
//   (Cells, RowCount, Row...): the model's rowCount() counts data rows only.
// - column 0 is an ordinary model column drawn as a fixed cell (bold, the
//   header colour, never highlighted, never edited); a press on it does not
//   move the current row. Grid column c is model column c.
// - a column width of 0 hides the column.
// - an edit made in a cell editor goes into the model (EditRole) like any
//   setCells; the model's dataChanged reports it.
// Every cell, header row included, asks the alignment callback how to align
// its text, when it is drawn and when the grid is saved as text.
//
// Clicks: gridClicked(col, row) when a data cell is clicked or the current
// row moves by keyboard, gridDoubleClicked(col, row) on a double-click of a
// data cell. Presses on the header row or the fixed column emit nothing.

#include <QColor>
#include <QMap>
#include <QStringList>
#include <QTableView>

#include <functional>

class StringGrid : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StringGrid)

public:
    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    // Empty text outside the grid. Writing outside the grid raises
    // std::out_of_range (a programming error, never silently dropped).
    QString Cells(int col, int row) const;
    void setCells(int col, int row, const QString &text);

    int RowCount() const; // the header row included; starts at 1
    void setRowCount(int rows); // at least 1; kept cells keep their texts
    int ColCount() const; // starts at 1
    void setColCount(int cols); // at least 1

    int ColWidths(int col) const; // 0 while hidden
    void setColWidths(int col, int width); // 0 hides the column
    int DefaultRowHeight() const;
    void setDefaultRowHeight(int height); // every row, the header row too

    int Row() const; // current row; 0 when no data row is current
    int Col() const; // current column; 0 when none
    void setRow(int row); // 0 clears the current row
    void setCol(int col);

    // Many cell and row changes in one go: the outermost beginUpdate() and
    // endUpdate() bracket one model reset, so views and the accessibility
    // layer hear of the change once, not of every cell and row. The current
    // cell (and its highlight) stays where it was when that row still
    // exists. Nests. Inside a block read the grid through Cells and
    // RowCount only: the view catches up when the block ends.
    void beginUpdate();
    void endUpdate();
    class UpdateBlock final
    {
    public:
        explicit UpdateBlock(StringGrid *grid)
            : m_grid(grid)
        {
            m_grid->beginUpdate();
        }
        ~UpdateBlock() { m_grid->endUpdate(); }
        UpdateBlock(const UpdateBlock &) = delete;
        UpdateBlock &operator=(const UpdateBlock &) = delete;

    private:
        StringGrid *m_grid;
    };

    // Asked for every cell when it is drawn and when the grid is saved as text.
    using AlignmentCallback = std::function<Qt::Alignment(int row, int col)>;
    void setAlignmentCallback(AlignmentCallback callback);
    Qt::Alignment cellAlignment(int row, int col) const; // left and centred vertically without a callback

    // Rows that stand out: the callback answers the background of a data row
    // (grid row r >= 1), whose texts are then drawn bold; an invalid colour
    // leaves the row as the grid draws it. Call refreshRows() when the
    // answers change.
    using RowColourCallback = std::function<QColor(int row)>;
    void setRowColourCallback(RowColourCallback callback);
    QColor rowColour(int row) const; // invalid without a callback
    void refreshRows();

    // Single cells that stand out: the callback answers a data cell's text
    // colour, background and boldness (invalid colours leave them as the row
    // has them). Asked after the row colour; refreshRows() redraws them too.
    struct CellLook
    {
        QColor text;
        QColor background;
        bool bold = false;
    };
    using CellLookCallback = std::function<CellLook(int row, int col)>;
    void setCellLookCallback(CellLookCallback callback);
    CellLook cellLook(int row, int col) const; // nothing special without a callback

    // Whether data cells can be edited (the fixed row and column never can).
    void setEditable(bool on);
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Whether the user may drag the column borders of the header row.
    void setColumnsResizable(bool on);

    // Writes the grid as a fixed-width table, one line per row (header row
    // first), every line ending in CR LF. Column width W(c) is the longest
    // cell text of column c; each cell is padded by its alignment (centred:
    // a space on both sides while shorter than W; right: a space before;
    // left: nothing), then, unless it overshot to W + 1, W - length + 1
    // spaces are appended. unicode: UTF-8 with byte-order mark; otherwise the
    // system's 8-bit encoding. Raises FileError naming the file and the
    // reason; a failed write leaves no file behind and an existing file as
    // it was. The wait cursor shows meanwhile.
    void SaveGridAsText(const QString &fileName, bool unicode);

    // The lines SaveGridAsText writes, without their CR LF.
    QStringList textLines() const;

    // Where a cell is drawn, in viewport coordinates (for tests and tools).
    QRect cellRect(int col, int row) const;

signals:
    void gridClicked(int col, int row);
    void gridDoubleClicked(int col, int row);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Model;
    bool isFixedColumnAt(const QPoint &pos) const;
    void updateFixedFonts();

    AlignmentCallback m_alignment;
    RowColourCallback m_rowColour;
    CellLookCallback m_cellLook;
    Model *m_model;
    int m_rowHeight = 24;
    // Widths set inside an update block: the header hears of columns added
    // there only when the block ends, and would give them its default width.
    QMap<int, int> m_pendingWidths;
};
