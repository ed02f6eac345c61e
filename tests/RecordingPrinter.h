#pragma once

// A printer that puts nothing on paper and remembers, page by page, the
// texts and lines it was asked to draw (in device pixels at 1200 dpi, from
// the corner of the printable area). It keeps the page layout it is given,
// so tests can see what a paint function set and what it drew.

#include <QHash>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QVariant>

#include <climits>

class RecordingPrinter final : public QPrinter
{
public:
    struct Text
    {
        QPointF at; // the start of the baseline
        QString text;
    };
    struct Page
    {
        QList<Text> texts;
        QList<QLineF> lines;
    };
    static constexpr int kDpi = 1200;

    RecordingPrinter()
        : QPrinter(QPrinter::HighResolution)
    {
        setEngines(&m_engine, &m_engine);
    }

    // Empty until something was painted.
    const QList<Page> &pages() const { return m_engine.pages; }

    // The texts of each page joined in the order they were drawn.
    QStringList pageTexts() const
    {
        QStringList result;
        for (const Page &page : m_engine.pages) {
            QString joined;
            for (const Text &t : page.texts)
                joined += t.text;
            result.append(joined);
        }
        return result;
    }

private:
    class Engine final : public QPaintEngine, public QPrintEngine
    {
    public:
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }

        // ---- painting ----
        bool begin(QPaintDevice *) override
        {
            pages = { Page {} };
            return true;
        }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            pages.last().texts.append(Text { p, item.text() });
        }
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                pages.last().lines.append(lines[i]);
        }
        Type type() const override { return User; }

        // ---- printing ----
        bool newPage() override
        {
            pages.append(Page {});
            return true;
        }
        bool abort() override { return false; }
        QPrinter::PrinterState printerState() const override { return isActive() ? QPrinter::Active : QPrinter::Idle; }
        void setProperty(PrintEnginePropertyKey key, const QVariant &value) override { properties.insert(key, value); }
        QVariant property(PrintEnginePropertyKey key) const override
        {
            if (key == PPK_QPageLayout)
                return QVariant::fromValue(layout());
            if (key == PPK_Resolution)
                return kDpi;
            return properties.value(key);
        }
        int metric(QPaintDevice::PaintDeviceMetric metric) const override
        {
            const QRectF inches = layout().paintRect(QPageLayout::Inch);
            const QRectF mm = layout().paintRect(QPageLayout::Millimeter);
            switch (metric) {
            case QPaintDevice::PdmWidth:
                return qRound(inches.width() * kDpi);
            case QPaintDevice::PdmHeight:
                return qRound(inches.height() * kDpi);
            case QPaintDevice::PdmWidthMM:
                return qRound(mm.width());
            case QPaintDevice::PdmHeightMM:
                return qRound(mm.height());
            case QPaintDevice::PdmDpiX:
            case QPaintDevice::PdmDpiY:
            case QPaintDevice::PdmPhysicalDpiX:
            case QPaintDevice::PdmPhysicalDpiY:
                return kDpi;
            case QPaintDevice::PdmNumColors:
                return INT_MAX;
            case QPaintDevice::PdmDepth:
                return 32;
            case QPaintDevice::PdmDevicePixelRatio:
                return 1;
            case QPaintDevice::PdmDevicePixelRatioScaled:
                return int(QPaintDevice::devicePixelRatioFScale());
            }
            return 0;
        }

        QPageLayout layout() const
        {
            const QVariant v = properties.value(PPK_QPageLayout);
            return v.isValid() ? v.value<QPageLayout>()
                               : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        }

        QHash<int, QVariant> properties;
        QList<Page> pages;
    };

    Engine m_engine;
};
