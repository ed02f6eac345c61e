#include "StringGrid.h"

#include "core/errors.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStringEncoder>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <stdexcept>

namespace {

// The header row: asks the grid how to align each header cell.
class GridHeader final : public QHeaderView
{
public:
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
        header.section = index.row() + 1;
        header.text = index.data(Qt::DisplayRole).toString();
        header.textAlignment = m_grid->cellAlignment(index.row() + 1, 0);
        painter->save();
        painter->setFont(m_grid->horizontalHeader()->font());
        header.fontMetrics = painter->fontMetrics();
        m_grid->style()->drawControl(QStyle::CE_Header, &header, painter, m_grid);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = m_grid->cellAlignment(index.row() + 1, index.column());
    }

private:
    StringGrid *m_grid;
};

// The wait cursor while a grid is written out, restored however it ends.
class WaitCursor final
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

StringGrid::StringGrid(QWidget *parent)
    : QTableWidget(parent)
{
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
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setColCount(1);
    setDefaultRowHeight(m_rowHeight);
    updateFixedFonts();

    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) { emit gridClicked(col, row + 1); });
    connect(this, &QTableWidget::cellDoubleClicked, this,
        [this](int row, int col) { emit gridDoubleClicked(col, row + 1); });
}

StringGrid::~StringGrid() = default;

QString StringGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    const QTableWidgetItem *it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

void StringGrid::setCells(int col, int row, const QString &text)
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        throw std::out_of_range(
            "StringGrid::setCells: (" + std::to_string(col) + ", " + std::to_string(row) + ") is outside the grid");
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    if (QTableWidgetItem *it = item(row - 1, col))
        it->setText(text);
    else
        setItem(row - 1, col, new QTableWidgetItem(text));
}

int StringGrid::RowCount() const
{
    return rowCount() + 1;
}

// Rows and columns come and go with the model's signals on, also inside an
// update block: the view must hear of them.
class StringGrid::ModelSignalsOn final
{
public:
    explicit ModelSignalsOn(QAbstractItemModel *model)
        : m_model(model)
        , m_wereBlocked(model->blockSignals(false))
    {
    }
    ~ModelSignalsOn() { m_model->blockSignals(m_wereBlocked); }
    ModelSignalsOn(const ModelSignalsOn &) = delete;
    ModelSignalsOn &operator=(const ModelSignalsOn &) = delete;

private:
    QAbstractItemModel *m_model;
    bool m_wereBlocked;
};

void StringGrid::setRowCount(int rows)
{
    ModelSignalsOn on(model());
    QTableWidget::setRowCount(qMax(rows, 1) - 1);
}

int StringGrid::ColCount() const
{
    return columnCount();
}

void StringGrid::setColCount(int cols)
{
    cols = qMax(cols, 1);
    ModelSignalsOn on(model());
    QTableWidget::setColumnCount(cols);
    // Without an item of its own a header section would show its number.
    for (int c = 0; c < cols; ++c) {
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem());
    }
}

int StringGrid::ColWidths(int col) const
{
    if (col < 0 || col >= ColCount() || isColumnHidden(col))
        return 0;
    return columnWidth(col);
}

void StringGrid::setColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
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
    return current.column();
}

void StringGrid::setRow(int row)
{
    if (row <= 0 || row >= RowCount()) {
        selectionModel()->clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    const int col = qBound(0, currentColumn() < 0 ? 1 : currentColumn(), ColCount() - 1);
    setCurrentCell(row - 1, col, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void StringGrid::setCol(int col)
{
    if (col < 0 || col >= ColCount() || rowCount() == 0)
        return;
    setCurrentCell(qMax(currentRow(), 0), col);
}

void StringGrid::beginUpdate()
{
    if (m_updateDepth++ == 0)
        m_modelSignalsWereBlocked = model()->blockSignals(true);
}

void StringGrid::endUpdate()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    model()->blockSignals(m_modelSignalsWereBlocked);
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void StringGrid::setAlignmentCallback(AlignmentCallback callback)
{
    m_alignment = std::move(callback);
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

Qt::Alignment StringGrid::cellAlignment(int row, int col) const
{
    if (m_alignment)
        return m_alignment(row, col);
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void StringGrid::setEditable(bool on)
{
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked)
                       : QAbstractItemView::NoEditTriggers);
}

void StringGrid::setColumnsResizable(bool on)
{
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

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
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");

    QByteArray bytes;
    if (unicode) {
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    } else {
        QStringEncoder encoder(QStringEncoder::System);
        bytes = encoder.encode(text);
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("无法创建文件 “%1”：%2").arg(fileName, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("无法写入文件 “%1”：%2").arg(fileName, reason));
    }
    if (!file.commit())
        throw FileError(QStringLiteral("无法保存文件 “%1”：%2").arg(fileName, file.errorString()));
}

QRect StringGrid::cellRect(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    if (row == 0) {
        const QHeaderView *header = horizontalHeader();
        return QRect(header->sectionViewportPosition(col), 0, header->sectionSize(col), header->height());
    }
    return visualRect(model()->index(row - 1, col));
}

bool StringGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && index.column() == 0)
        return false;
    return QTableWidget::edit(index, trigger, event);
}

bool StringGrid::isFixedColumnAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() && index.column() == 0;
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    if (isFixedColumnAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (isFixedColumnAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isFixedColumnAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    const int before = Row();
    QTableWidget::keyPressEvent(event);
    const int after = Row();
    if (after != before && after > 0)
        emit gridClicked(qMax(Col(), 0), after);
}

void StringGrid::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateFixedFonts();
}

void StringGrid::updateFixedFonts()
{
    QFont bold = font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
}
