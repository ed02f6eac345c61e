#pragma once

// A string grid: cell texts addressed by (column, row) with row 0 the header
// row and column 0 the fixed column, both always shown. Column width 0 hides
// a column. Every cell asks an alignment callback how to align its text.
// Built on QTableWidget (click and double-click are its cellClicked and
// cellDoubleClicked); the header row and fixed column are ordinary rows and
// columns drawn as fixed cells.

#include <QTableWidget>

#include <functional>

class StringGrid : public QTableWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StringGrid)

public:
    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    QString Cells(int col, int row) const;
    void setCells(int col, int row, const QString &text);

    int RowCount() const;              // the header row included
    void setRowCount(int rows);        // at least 1; kept cells keep their texts
    int ColCount() const;
    void setColCount(int cols);

    int ColWidths(int col) const;
    void setColWidths(int col, int width); // 0 hides the column
    void setDefaultRowHeight(int height);

    int Row() const;                   // current row
    int Col() const;                   // current column
    void setRow(int row);
    void setCol(int col);

    // Asked for every cell when it is drawn and when the grid is saved as text.
    using AlignmentCallback = std::function<Qt::Alignment(int row, int col)>;
    void setAlignmentCallback(AlignmentCallback callback);
    Qt::Alignment cellAlignment(int row, int col) const;

    // Whether data cells can be edited (the fixed row and column never can).
    void setEditable(bool on);

    // Writes the grid as a fixed-width table (UTF-8 with BOM when unicode),
    // see the implementation for the format. Raises FileError on failure and
    // leaves no partial file.
    void SaveGridAsText(const QString &fileName, bool unicode);
};
