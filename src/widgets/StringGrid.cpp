/*
 * A text grid built on a table view. Row 0 is the header row, and column 0 is a fixed, read-only
 * column drawn like header sections. The grid's public coordinates are (col, row), with row 0
 * meaning the header. Model stores the header separately and the data rows in one row-major flat
 * list, so grid row r is model row r - 1. GridHeader and GridDelegate ask the grid for alignment,
 * row colour and cell look through callbacks on every paint. beginUpdate and endUpdate turn a
 * block of changes into one model reset, which defers column widths and restores the current cell
 * around it.
 */
#include "StringGrid.h"

#include "core/errors.h"
#include "core/fileerrors.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringEncoder>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// The header row: asks the grid how to align each header cell.
class GridHeader final : public QHeaderView
{
public:
    // Takes each header cell's alignment from the grid's callback at row 0, which is the header
    // row in grid coordinates.
    GridHeader(StringGrid *grid)
        : QHeaderView(Qt::Horizontal, grid)
        , m_grid(grid)
    {
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->textAlignment = m_grid->cellAlignment(0, logicalIndex);
    }

private:
    StringGrid *m_grid;
};

// Data cells take their alignment from the grid; the fixed column is drawn
// like a header section and never shows the selection.
class GridDelegate final : public QStyledItemDelegate
{
public:
    GridDelegate(StringGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    // Data columns paint as ordinary items. Column 0 is painted with the style's header control in
    // the header's bold font. Its state is set here rather than taken from the item, so it never
    // shows a selected look.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionHeader header;
        header.initFrom(m_grid->horizontalHeader());
        header.rect = option.rect;
        header.state = QStyle::State_Enabled | QStyle::State_Raised;
        header.orientation = Qt::Vertical;
        header.position = QStyleOptionHeader::Middle;
        // Section numbers count from grid row 1, matching the grid's numbering of data rows.
        header.section = index.row() + 1;
        header.text = index.data(Qt::DisplayRole).toString();
        header.textAlignment = m_grid->cellAlignment(index.row() + 1, 0);
        // The painter is saved and restored around the font change, so the next item paints with
        // its own font.
        painter->save();
        painter->setFont(m_grid->horizontalHeader()->font());
        header.fontMetrics = painter->fontMetrics();
        m_grid->style()->drawControl(QStyle::CE_Header, &header, painter, m_grid);
        painter->restore();
    }

protected:
    // Model rows are shifted up by one for the callbacks, which number data rows from 1. A row
    // colour also makes the row bold. A cell look for the same cell overrides the background, and
    // its text colour also applies to highlighted text, so a selected row keeps the cell's colour.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = m_grid->cellAlignment(index.row() + 1, index.column());
        const QColor colour = m_grid->rowColour(index.row() + 1);
        if (colour.isValid()) {
            option->backgroundBrush = colour;
            option->font.setBold(true);
        }
        const StringGrid::CellLook look = m_grid->cellLook(index.row() + 1, index.column());
        if (look.background.isValid())
            option->backgroundBrush = look.background;
        if (look.text.isValid()) {
            option->palette.setColor(QPalette::Text, look.text);
            option->palette.setColor(QPalette::HighlightedText, look.text);
        }
        if (look.bold)
            option->font.setBold(true);
    }

private:
    StringGrid *m_grid;
};

// The wait cursor while a grid is written out, restored however it ends.
class WaitCursor final
{
public:
    // The destructor restores the cursor even if something in the enclosing scope throws.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// The texts: the header row and the data rows, one flat list of strings.
class StringGrid::Model final : public QAbstractTableModel
{
public:
    explicit Model(QObject *parent)
        : QAbstractTableModel(parent)
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_cols; }

    // Display and edit roles both read the same stored text. Alignment and colours come from the
    // delegate, not from the model.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return cell(index.row(), index.column());
    }

    // Edits from the view land here and go through setCell, so they are announced like any other
    // change.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        setCell(index.row(), index.column(), value.toString());
        return true;
    }

    // Only horizontal header text is served, since the grid hides the vertical header.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
            return {};
        if (role == Qt::DisplayRole)
            return m_header.at(section);
        return {};
    }

    // Column 0 is the fixed column: it is selectable, so whole rows can be selected, but never
    // editable.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() > 0)
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Row-major storage: cell (row, col) sits at row * m_cols + col, so with 3 columns model cell
    // (2, 1) is index 7. The product is computed in qsizetype.
    const QString &cell(int row, int col) const { return m_cells.at(qsizetype(row) * m_cols + col); }

    // Outside a quiet block each change is announced for that one cell. Inside a block, the reset
    // at its end tells the views everything at once.
    void setCell(int row, int col, const QString &text)
    {
        m_cells[qsizetype(row) * m_cols + col] = text;
        if (m_quiet == 0) {
            const QModelIndex at = index(row, col);
            emit dataChanged(at, at, { Qt::DisplayRole, Qt::EditRole });
        }
    }

    const QString &header(int col) const { return m_header.at(col); }

    void setHeader(int col, const QString &text)
    {
        m_header[col] = text;
        if (m_quiet == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
    }

    // A negative count means no data rows. Rows are added or removed only at the end, and existing
    // cells keep their places because each row is contiguous in the flat list.
    void setRows(int rows)
    {
        rows = qMax(rows, 0);
        if (m_quiet > 0) {
            // Inside a reset: the views hear of the new size when it ends.
            m_cells.resize(qsizetype(rows) * m_cols);
            m_rows = rows;
            return;
        }
        if (rows > m_rows) {
            beginInsertRows(QModelIndex(), m_rows, rows - 1);
            m_cells.resize(qsizetype(rows) * m_cols);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows(QModelIndex(), rows, m_rows - 1);
            m_cells.resize(qsizetype(rows) * m_cols);
            m_rows = rows;
            endRemoveRows();
        }
    }

    // At least one column, the fixed one, always remains. Changing the column count changes the
    // stride of the flat list, so cells are copied row by row into a new list. Growing from 2 to 3
    // columns pads each row with an empty cell; shrinking drops the rightmost cells.
    void setCols(int cols)
    {
        cols = qMax(cols, 1);
        if (cols == m_cols)
            return;
        QList<QString> cells(qsizetype(m_rows) * cols);
        const int kept = qMin(cols, m_cols);
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < kept; ++c)
                cells[qsizetype(r) * cols + c] = m_cells.at(qsizetype(r) * m_cols + c);
        }
        // Inside a reset the views hear of the new size when it ends.
        const bool announce = m_quiet == 0;
        const bool growing = cols > m_cols;
        if (announce && growing)
            beginInsertColumns(QModelIndex(), m_cols, cols - 1);
        else if (announce)
            beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
        m_cells = std::move(cells);
        // New header entries start empty; headers of removed columns are dropped.
        m_header.resize(cols);
        m_cols = cols;
        if (announce && growing)
            endInsertColumns();
        else if (announce)
            endRemoveColumns();
    }

    // A block of changes is one model reset: the views (and the
    // accessibility layer behind them, which would otherwise hear of every
    // cell and row) read the grid afresh once, when the block ends.
    void beginQuiet()
    {
        // Blocks nest through a counter, and only the outermost begin starts the reset.
        if (m_quiet++ == 0)
            beginResetModel();
    }

    void endQuiet()
    {
        // An unmatched end is ignored. Only the end that brings the count back to zero ends the
        // reset.
        if (m_quiet == 0 || --m_quiet > 0)
            return;
        endResetModel();
    }

    bool isQuiet() const { return m_quiet > 0; }

    // The view's current cell over a reset (which clears it): kept when it
    // is still inside the grid afterwards.
    struct Place
    {
        int row = -1;
        int col = -1;
        bool selected = false;
    } kept;

private:
    // Starts with one empty header, matching the single starting column.
    QList<QString> m_header { QString() };
    QList<QString> m_cells;
    int m_rows = 0;
    int m_cols = 1;
    int m_quiet = 0;
};

StringGrid::StringGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new Model(this))
{
    // The model is set first, so the header and delegate installed next work against it. The
    // vertical header is hidden because column 0 is drawn in its place.
    setModel(m_model);
    setHorizontalHeader(new GridHeader(this));
    setItemDelegate(new GridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts off; setEditable turns it on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setColCount(1);
    setDefaultRowHeight(m_rowHeight);
    // Sets the header's bold font; changeEvent repeats this whenever the grid's font changes.
    updateFixedFonts();

    // After setModel: the view's own reset runs first, then the place comes back.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Saves the current cell, and whether it was selected, before the reset clears it.
        const QModelIndex current = currentIndex();
        m_model->kept = { current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1,
            current.isValid() && selectionModel()->isSelected(current) };
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const Model::Place place = std::exchange(m_model->kept, Model::Place());
        // A saved place that is no longer inside the grid after the reset is dropped. An
        // unselected place becomes current again without being selected.
        if (place.row < 0 || place.row >= m_model->rowCount() || place.col >= m_model->columnCount())
            return;
        selectionModel()->setCurrentIndex(m_model->index(place.row, place.col),
            place.selected ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::NoUpdate);
    });
    // Clicks are reported as (column, grid row), where the grid row is the model row plus one.
    connect(this, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { emit gridClicked(index.column(), index.row() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { emit gridDoubleClicked(index.column(), index.row() + 1); });
}

StringGrid::~StringGrid() = default;

QString StringGrid::Cells(int col, int row) const
{
    // Coordinates outside the grid read as empty text.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    return row == 0 ? m_model->header(col) : m_model->cell(row - 1, col);
}

void StringGrid::setCells(int col, int row, const QString &text)
{
    // Unlike reading, writing outside the grid throws std::out_of_range, naming the coordinates.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        throw std::out_of_range(
            "StringGrid::setCells: (" + std::to_string(col) + ", " + std::to_string(row) + ") is outside the grid");
    if (row == 0)
        m_model->setHeader(col, text);
    else
        m_model->setCell(row - 1, col, text);
}

int StringGrid::RowCount() const
{
    return m_model->rowCount() + 1;
}

void StringGrid::setRowCount(int rows)
{
    // RowCount includes the header row. So setRowCount(1), or any lower value, leaves only the
    // header, and setRowCount(5) gives four data rows.
    m_model->setRows(qMax(rows, 1) - 1);
}

int StringGrid::ColCount() const
{
    return m_model->columnCount();
}

void StringGrid::setColCount(int cols)
{
    m_model->setCols(cols);
}

int StringGrid::ColWidths(int col) const
{
    if (col < 0 || col >= ColCount())
        return 0;
    // A width set during an update block is reported before it is applied. A hidden column reads
    // as width 0.
    const auto pending = m_pendingWidths.constFind(col);
    if (pending != m_pendingWidths.cend())
        return std::max(*pending, 0);
    return isColumnHidden(col) ? 0 : columnWidth(col);
}

void StringGrid::setColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    // Inside an update block the width waits in m_pendingWidths until endUpdate applies it. A
    // later width for the same column replaces an earlier one.
    if (m_model->isQuiet()) {
        m_pendingWidths.insert(col, width);
        return;
    }
    // A width of zero or less hides the column instead of sizing it; a later positive width shows
    // it again.
    if (width <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, width);
}

int StringGrid::DefaultRowHeight() const
{
    return m_rowHeight;
}

void StringGrid::setDefaultRowHeight(int height)
{
    // Heights below 1 become 1. The header row gets the same fixed height, so every grid row is
    // equally tall.
    m_rowHeight = qMax(height, 1);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    horizontalHeader()->setFixedHeight(m_rowHeight);
}

int StringGrid::Row() const
{
    // A row counts as current only while it is highlighted; the view's
    // cursor alone (set silently when the grid gets the focus by keyboard)
    // is not a choice the user made.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return 0;
    return current.row() + 1;
}

int StringGrid::Col() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return 0;
    // Returns the current cell's column while it is highlighted, and 0 otherwise; 0 is also the
    // fixed column's index.
    return current.column();
}

void StringGrid::setRow(int row)
{
    // Row 0 (the header), or a row past the last one, clears both the selection and the current
    // cell.
    if (row <= 0 || row >= RowCount()) {
        selectionModel()->clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex current = currentIndex();
    // Keeps the current column, or uses column 1 when there is none. The result is clamped to the
    // last column, so a one-column grid uses column 0.
    const int col = qBound(0, current.isValid() ? current.column() : 1, ColCount() - 1);
    selectionModel()->setCurrentIndex(
        m_model->index(row - 1, col), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void StringGrid::setCol(int col)
{
    // Does nothing when there are no data rows. With no current cell, it moves to the first data
    // row.
    if (col < 0 || col >= ColCount() || m_model->rowCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    setCurrentIndex(m_model->index(current.isValid() ? current.row() : 0, col));
}

void StringGrid::beginUpdate()
{
    m_model->beginQuiet();
}

void StringGrid::endUpdate()
{
    // Widths are applied only once the outermost block has ended, in column order, after the reset
    // has reached the view.
    m_model->endQuiet();
    if (m_model->isQuiet())
        return;
    const QMap<int, int> widths = std::exchange(m_pendingWidths, {});
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        setColWidths(it.key(), it.value());
}

void StringGrid::setAlignmentCallback(AlignmentCallback callback)
{
    m_alignment = std::move(callback);
    // Repaints both the cells and the header, since the header asks the same callback.
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

Qt::Alignment StringGrid::cellAlignment(int row, int col) const
{
    // Without a callback, every cell, header included, is left-aligned and vertically centred.
    if (m_alignment)
        return m_alignment(row, col);
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void StringGrid::setEditable(bool on)
{
    // These triggers open an editor, but edit() still refuses column 0.
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked)
                       : QAbstractItemView::NoEditTriggers);
}

void StringGrid::setColumnsResizable(bool on)
{
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// Builds a plain-text form of the grid. Each column is as wide as its longest text, and each field
// ends up one character wider than that, so columns are separated by at least one space.
QStringList StringGrid::textLines() const
{
    const int cols = ColCount();
    const int rows = RowCount();
    QList<qsizetype> width(cols, 0);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r)
            width[c] = qMax(width[c], Cells(c, r).size());
    }
    QStringList lines;
    lines.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QString line;
        for (int c = 0; c < cols; ++c) {
            QString field = Cells(c, r);
            const Qt::Alignment align = cellAlignment(r, c) & Qt::AlignHorizontal_Mask;
            const qsizetype w = width[c];
            // Centring adds a space on both sides until the field reaches the width, so it can
            // overshoot by one. With width 5, "ab" becomes "  ab  " (6 characters) and gets no
            // more padding. Right-aligned "ab" becomes "   ab" and then gets one trailing space;
            // left-aligned "ab" gets four trailing spaces.
            if (align & Qt::AlignHCenter) {
                while (field.size() < w)
                    field = u' ' + field + u' ';
            } else if (align & Qt::AlignRight) {
                while (field.size() < w)
                    field.prepend(u' ');
            }
            if (field.size() <= w)
                field += QString(w - field.size() + 1, u' ');
            line += field;
        }
        lines.append(line);
    }
    return lines;
}

void StringGrid::SaveGridAsText(const QString &fileName, bool unicode)
{
    WaitCursor wait;
    const QStringList lines = textLines();
    QString text;
    // Every line, the last included, ends in CR LF.
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");

    QByteArray bytes;
    if (unicode) {
        // With unicode set, the text is UTF-8 preceded by the UTF-8 byte order mark. Otherwise it
        // goes through the system's local encoding.
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    } else {
        QStringEncoder encoder(QStringEncoder::System);
        bytes = encoder.encode(text);
    }

    // Every failure names the file and the reason in Chinese (a full disk says so).
    saveFileWhole(fileName, bytes);
}

void StringGrid::setRowColourCallback(RowColourCallback callback)
{
    m_rowColour = std::move(callback);
    // Row colours are read on every paint, so a repaint is enough to apply them.
    refreshRows();
}

void StringGrid::setCellLookCallback(CellLookCallback callback)
{
    m_cellLook = std::move(callback);
    viewport()->update();
}

StringGrid::CellLook StringGrid::cellLook(int row, int col) const
{
    // The header row and coordinates outside the grid never reach the callback; they get the
    // default look.
    return m_cellLook && row >= 1 && row < RowCount() && col >= 0 && col < ColCount() ? m_cellLook(row, col)
                                                                                      : CellLook {};
}

QColor StringGrid::rowColour(int row) const
{
    return m_rowColour && row >= 1 && row < RowCount() ? m_rowColour(row) : QColor();
}

void StringGrid::refreshRows()
{
    viewport()->update();
}

QRect StringGrid::cellRect(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    // The header row's rectangle is in the header's own coordinates (top 0, the header's height).
    // Data cells are in the viewport's coordinates.
    if (row == 0) {
        const QHeaderView *header = horizontalHeader();
        return QRect(header->sectionViewportPosition(col), 0, header->sectionSize(col), header->height());
    }
    return visualRect(model()->index(row - 1, col));
}

bool StringGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Column 0 never opens an editor, whatever the trigger.
    if (index.isValid() && index.column() == 0)
        return false;
    return QTableView::edit(index, trigger, event);
}

bool StringGrid::isFixedColumnAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() && index.column() == 0;
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    // Presses, releases and double clicks on the fixed column are swallowed, so clicking it
    // neither selects a row nor emits gridClicked.
    if (isFixedColumnAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (isFixedColumnAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isFixedColumnAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    // Keyboard moves that change the highlighted row are reported through gridClicked, as a click
    // would be. Moves within the same row, or moves that leave no row highlighted, are not
    // reported.
    const int before = Row();
    QTableView::keyPressEvent(event);
    const int after = Row();
    if (after != before && after > 0)
        emit gridClicked(qMax(Col(), 0), after);
}

void StringGrid::changeEvent(QEvent *event)
{
    // The base class handles the change first, so font() already holds the new font.
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateFixedFonts();
}

void StringGrid::updateFixedFonts()
{
    // The header row shows the grid's font in bold, and the fixed column borrows this font when it
    // paints.
    QFont bold = font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
}
