#pragma once

// The report engine of the slip: a template, the data sets it reads, and the
// pages prepared from them. Preparing lays the bands out on pages; painting
// draws the prepared pages on any printer (the preview's, a real one, a PDF
// file), always through the same renderer.
//
// Layout: the page objects stand on every page. On the first page the report
// title band starts at the top of the printable area (it leaves room for the
// page objects itself); then one master data band per record, each on the
// current page while it fits, otherwise at the top of a new one. On every
// page after the first, and on the first when there is no title band, the
// bands start below the lowest page object, so they never run under it.
// The column header band, when there is one, opens the bands of every page
// (on the first page after the title band), so each page shows the column
// titles above its first row.

#include "report/ReportDataset.h"
#include "report/ReportPage.h"
#include "report/ReportTemplate.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

class ReportEngine final
{
public:
    // Forgets the template, the data sets and the prepared pages.
    void clear();
    void clearDatasets();

    // Loads a template. A missing file leaves the report empty and answers
    // false, or raises FileError when exceptionIfNotFound. A file that cannot
    // be read or is not a valid template raises FileError naming it; the
    // report is then empty.
    bool loadFromFile(const QString &fileName, bool exceptionIfNotFound = false);
    bool hasTemplate() const { return m_template.has_value(); }
    const ReportTemplate *reportTemplate() const { return m_template ? &*m_template : nullptr; }

    // Adds a data set, replacing one of the same name (names match without regard to case).
    void addDataset(const ReportDataset &dataset);
    const ReportDataset *dataset(const QString &name) const;

    // Lays the report out on pages, with [Date] and [Time] taken from at.
    // An empty report (no template) has no page. A field that the data set
    // lacks raises FileError naming the template.
    void prepare(const QDateTime &at = QDateTime::currentDateTime());
    const QList<ReportPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }

    // Sets the printer to the template's page (paper size, orientation,
    // margins) and draws every prepared page. With no page it draws nothing.
    // Never throws: it is called from the preview's paint signal.
    void paint(QPrinter *printer) const;

    // Draws one page with the painter; the sheet point originMm lands on
    // the painter's (0, 0). Lengths are turned into device pixels with the
    // device's resolution, so fonts given in points keep their size.
    void renderPage(QPainter *painter, const ReportPage &page, QPointF originMm = QPointF()) const;

    // Writes every prepared page into a PDF file, through the same renderer.
    // The file is replaced only when it was written completely. False (and
    // nothing written) when there is no page; FileError when it cannot be written.
    bool exportPdf(const QString &fileName) const;

    // How [Date] and [Time] read, e.g. "2026-12-12" and "21:05:09".
    static QString dateText(const QDateTime &at);
    static QString timeText(const QDateTime &at);

private:
    bool paintPages(QPagedPaintDevice *device) const;

    std::optional<ReportTemplate> m_template;
    QList<ReportDataset> m_datasets;
    QList<ReportPage> m_pages;
};
