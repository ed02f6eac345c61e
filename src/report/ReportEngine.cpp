#include "ReportEngine.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QVarLengthArray>

namespace {

// Room left on each side of a text whose box follows its width.
constexpr qreal kAutoWidthGapMm = 1.0;
// Lengths come from decimal text; a band that ends exactly at the bottom still fits.
constexpr qreal kFitToleranceMm = 1e-6;

// Text widths in millimetres, measured at a fine resolution so that they do
// not depend on the screen.
qreal textWidthMm(const QString &text, const QFont &font)
{
    constexpr int dpi = 1200;
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        return image;
    }();
    return QFontMetricsF(font, &device).horizontalAdvance(text) * 25.4 / dpi;
}

// A memo's expression with its fields bound to the columns of a data set.
struct BoundPart
{
    ReportExpressionPart::Kind kind;
    QString text;
    int column = -1;
};

class BoundMemo
{
public:
    BoundMemo(const ReportMemoObject &memo, const ReportDataset *dataset, const QString &fileName)
        : m_memo(&memo)
    {
        for (const ReportExpressionPart &part : memo.parts) {
            BoundPart bound { part.kind, part.text, -1 };
            if (part.kind == ReportExpressionPart::Kind::Field && dataset) {
                bound.column = dataset->fieldIndex(part.text);
                if (bound.column < 0)
                    throw FileError(QStringLiteral("报表模板“%1”中的字段 [%2.\"%3\"] 在数据集中不存在")
                                        .arg(QDir::toNativeSeparators(fileName), part.dataset, part.text));
            }
            m_parts.append(bound);
        }
    }

    const ReportMemoObject &memo() const { return *m_memo; }

    QString evaluate(const QString &date, const QString &time, const ReportDataset *dataset, int row) const
    {
        // The common case, one field alone, shares the data set's text.
        if (m_parts.size() == 1 && m_parts.front().kind == ReportExpressionPart::Kind::Field)
            return value(m_parts.front(), dataset, row);
        QString result;
        for (const BoundPart &part : m_parts) {
            switch (part.kind) {
            case ReportExpressionPart::Kind::Text:
                result += part.text;
                break;
            case ReportExpressionPart::Kind::Date:
                result += date;
                break;
            case ReportExpressionPart::Kind::Time:
                result += time;
                break;
            case ReportExpressionPart::Kind::Field:
                result += value(part, dataset, row);
                break;
            }
        }
        return result;
    }

private:
    static QString value(const BoundPart &part, const ReportDataset *dataset, int row)
    {
        if (!dataset || row < 0 || part.column < 0)
            return QString();
        return dataset->value(row, part.column);
    }

    const ReportMemoObject *m_memo;
    QList<BoundPart> m_parts;
};

class PageBuilder
{
public:
    PageBuilder(const ReportTemplate &tpl, const QDateTime &at)
        : m_date(ReportEngine::dateText(at))
        , m_time(ReportEngine::timeText(at))
        , m_origin(tpl.margins.left(), tpl.margins.top())
        , m_printable(tpl.printableSize())
    {
    }

    // Places the lines and memos of a container whose top-left corner is at
    // (0, top) in the printable area.
    void place(ReportPage &page, const QList<ReportLineObject> &lines, const QList<BoundMemo> &memos, qreal top,
        const ReportDataset *dataset, int row) const
    {
        const QPointF offset = m_origin + QPointF(0, top);
        for (const ReportLineObject &l : lines)
            page.lines.append(ReportLineItem { l.line.translated(offset), l.penWidth, l.color });
        for (const BoundMemo &bound : memos) {
            const ReportMemoObject &memo = bound.memo();
            QString text = bound.evaluate(m_date, m_time, dataset, row);
            QRectF rect = memo.rect.translated(offset);
            if (memo.autoWidth)
                rect.setWidth(textWidthMm(text, memo.font) + 2 * kAutoWidthGapMm);
            if (memo.centerOnPage)
                rect.moveLeft(m_origin.x() + (m_printable.width() - rect.width()) / 2);
            page.texts.append(ReportTextItem { rect, std::move(text), memo.font, memo.color, memo.alignment });
        }
    }

private:
    QString m_date;
    QString m_time;
    QPointF m_origin;
    QSizeF m_printable;
};

QList<BoundMemo> bind(const QList<ReportMemoObject> &memos, const ReportDataset *dataset, const QString &fileName)
{
    QList<BoundMemo> bound;
    bound.reserve(memos.size());
    for (const ReportMemoObject &memo : memos)
        bound.append(BoundMemo(memo, dataset, fileName));
    return bound;
}

} // namespace

void ReportEngine::clear()
{
    m_template.reset();
    m_datasets.clear();
    m_pages.clear();
}

void ReportEngine::clearDatasets()
{
    m_datasets.clear();
}

bool ReportEngine::loadFromFile(const QString &fileName, bool exceptionIfNotFound)
{
    m_template.reset();
    m_pages.clear();
    if (!QFile::exists(fileName)) {
        if (exceptionIfNotFound)
            throw FileError(QStringLiteral("找不到报表模板“%1”").arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    m_template = ReportTemplate::fromFile(fileName);
    return true;
}

void ReportEngine::addDataset(const ReportDataset &dataset)
{
    for (ReportDataset &existing : m_datasets) {
        if (existing.name().compare(dataset.name(), Qt::CaseInsensitive) == 0) {
            existing = dataset;
            return;
        }
    }
    m_datasets.append(dataset);
}

const ReportDataset *ReportEngine::dataset(const QString &name) const
{
    for (const ReportDataset &d : m_datasets) {
        if (d.name().compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

void ReportEngine::prepare(const QDateTime &at)
{
    m_pages.clear();
    if (!m_template)
        return;
    const ReportTemplate &tpl = *m_template;
    const PageBuilder builder(tpl, at);

    // The page objects, the same on every page; the bands of later pages start below them.
    ReportPage blank;
    builder.place(blank, tpl.pageLines, bind(tpl.pageMemos, nullptr, tpl.fileName), 0, nullptr, -1);
    qreal belowPageObjects = 0;
    for (const ReportMemoObject &m : tpl.pageMemos)
        belowPageObjects = std::max(belowPageObjects, m.rect.bottom());
    for (const ReportLineObject &l : tpl.pageLines)
        belowPageObjects = std::max(belowPageObjects, std::max(l.line.y1(), l.line.y2()));

    QList<ReportPage> pages;
    pages.append(blank);
    qreal cursor = belowPageObjects;
    if (tpl.reportTitle) {
        builder.place(
            pages.back(), tpl.reportTitle->lines, bind(tpl.reportTitle->memos, nullptr, tpl.fileName), 0, nullptr, -1);
        cursor = tpl.reportTitle->height;
    }
    const QList<BoundMemo> columnTitles
        = tpl.columnHeader ? bind(tpl.columnHeader->memos, nullptr, tpl.fileName) : QList<BoundMemo>();
    const auto placeColumnHeader = [&] {
        if (!tpl.columnHeader)
            return;
        builder.place(pages.back(), tpl.columnHeader->lines, columnTitles, cursor, nullptr, -1);
        cursor += tpl.columnHeader->height;
    };
    placeColumnHeader();

    if (tpl.masterData) {
        const ReportBandObject &band = *tpl.masterData;
        const ReportDataset *data = dataset(band.dataset);
        const QList<BoundMemo> memos = bind(band.memos, data, tpl.fileName);
        const qreal bottom = tpl.printableSize().height() + kFitToleranceMm;
        const int rows = data ? data->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            if (cursor + band.height > bottom) {
                pages.append(blank);
                cursor = belowPageObjects;
                placeColumnHeader();
            }
            builder.place(pages.back(), band.lines, memos, cursor, data, row);
            cursor += band.height;
        }
    }
    m_pages = std::move(pages);
}

void ReportEngine::renderPage(QPainter *painter, const ReportPage &page, QPointF originMm) const
{
    const QPaintDevice *device = painter->device();
    const qreal sx = device->logicalDpiX() / 25.4;
    const qreal sy = device->logicalDpiY() / 25.4;
    const auto map = [&](QPointF p) { return QPointF((p.x() - originMm.x()) * sx, (p.y() - originMm.y()) * sy); };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setBrush(Qt::NoBrush);

    // Lines that share a pen go to the device in one call.
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::SquareCap); // the corners of a frame close
    bool penSet = false;
    QVarLengthArray<QLineF, 64> run;
    const auto flush = [&] {
        if (!run.isEmpty())
            painter->drawLines(run.constData(), int(run.size()));
        run.clear();
    };
    for (const ReportLineItem &item : page.lines) {
        const qreal width = item.penWidth * sx;
        if (!penSet || pen.widthF() != width || pen.color() != item.color) {
            flush();
            penSet = true;
            pen.setWidthF(width);
            pen.setColor(item.color);
            painter->setPen(pen);
        }
        run.append(QLineF(map(item.line.p1()), map(item.line.p2())));
    }
    flush();

    const QFont *currentFont = nullptr;
    QColor currentColor;
    for (const ReportTextItem &item : page.texts) {
        if (item.text.isEmpty())
            continue;
        if (!currentFont || !(*currentFont == item.font)) {
            painter->setFont(item.font);
            currentFont = &item.font;
        }
        if (currentColor != item.color || !currentColor.isValid()) {
            painter->setPen(item.color);
            currentColor = item.color;
        }
        painter->drawText(QRectF(map(item.rect.topLeft()), map(item.rect.bottomRight())),
            int(item.alignment | Qt::TextSingleLine), item.text);
    }
    painter->restore();
}

bool ReportEngine::paintPages(QPagedPaintDevice *device) const
{
    if (!m_template || m_pages.isEmpty())
        return false;
    const QPageLayout layout = m_template->pageLayout();
    if (!device->setPageLayout(layout)) {
        // Some printers refuse a layout as a whole; take what they accept of it.
        device->setPageSize(layout.pageSize());
        device->setPageOrientation(layout.orientation());
        device->setPageMargins(layout.margins(), QPageLayout::Millimeter);
    }
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // The painter's (0, 0) is the corner of the printable area the device accepted.
    const QPointF origin = device->pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (i > 0)
            device->newPage();
        renderPage(&painter, m_pages.at(i), origin);
    }
    return painter.end();
}

void ReportEngine::paint(QPrinter *printer) const
{
    if (printer)
        paintPages(printer);
}

bool ReportEngine::exportPdf(const QString &fileName) const
{
    if (!m_template || m_pages.isEmpty())
        return false;
    const QString shown = QDir::toNativeSeparators(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("无法写入文件“%1”：%2").arg(shown, file.errorString()));
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("ssqwheel"));
        painted = paintPages(&writer);
    }
    if (!painted) {
        file.cancelWriting();
        throw FileError(QStringLiteral("无法写入文件“%1”：无法生成 PDF").arg(shown));
    }
    if (!file.commit())
        throw FileError(QStringLiteral("无法写入文件“%1”：%2").arg(shown, file.errorString()));
    return true;
}

QString ReportEngine::dateText(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ReportEngine::timeText(const QDateTime &at)
{
    return at.toString(QStringLiteral("hh:mm:ss"));
}
