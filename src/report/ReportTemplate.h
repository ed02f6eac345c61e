#pragma once

// The slip template: our own small XML format (Data/Print.fr3). A template
// describes one page (size, orientation, margins), objects that stand on
// every page, a report title band printed once at the start, a column header
// band printed at the top of every page's bands (the column titles and the
// rule above the first row, so every page can be read on its own) and a
// master data band printed once per record of a data set. Lengths are millimetres;
// positions inside a band are taken from the band's top-left corner, those of
// page objects from the top-left corner of the printable area.
//
//   <report version="1">
//     <font name="f" families="Arial, Noto Sans CJK SC" pixelHeight="16" bold="true" color="#000000"/>
//     <page width="180" height="240" orientation="portrait"
//           leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10">
//       <memo top="0" height="8" autoWidth="true" centerOnPage="true" font="f"
//             hAlign="center" vAlign="center">Heading [Date] [Time]</memo>
//       <reportTitle height="18"> <line left="0" top="8.2" width="160" height="0"/> <memo .../> </reportTitle>
//       <columnHeader height="10"> <line .../> <memo ...>注数</memo> </columnHeader>
//       <masterData height="7" dataset="frxDs"> <memo ...>[frxDs."zhu"]</memo> </masterData>
//     </page>
//   </report>
//
// Fonts give their size as the character height in pixels at 96 dpi (19 px
// is 14.25 pt) and a list of families, the first installed one winning; the
// others also serve as fallbacks for characters the first one lacks. A memo's
// text may hold [Date], [Time] (the time the report is prepared) and, inside
// the data band, fields of its data set as [dataset."field"].

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// A straight line from (left, top) to (left + width, top + height).
struct ReportLineObject
{
    QLineF line;
    qreal penWidth = 0; // mm
    QColor color;
};

// One piece of a memo's text: literal text, the date or time of preparation, or a data set field.
struct ReportExpressionPart
{
    enum class Kind { Text, Date, Time, Field };
    Kind kind = Kind::Text;
    QString text; // the literal text, or the field name
    QString dataset; // for fields
};

struct ReportMemoObject
{
    QString name;
    QRectF rect; // mm; the width is computed from the text when autoWidth
    bool autoWidth = false; // the width follows the text
    bool centerOnPage = false; // centred across the printable width, whatever left says
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QString text; // as written in the template
    QList<ReportExpressionPart> parts;
};

struct ReportBandObject
{
    QString name;
    qreal height = 0; // mm
    QString dataset; // the master data band's data set
    QList<ReportLineObject> lines;
    QList<ReportMemoObject> memos;
};

struct ReportTemplate
{
    QString fileName;
    QSizeF pageSize; // mm, as the sheet is printed (width across)
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; // mm
    QList<ReportLineObject> pageLines;
    QList<ReportMemoObject> pageMemos;
    std::optional<ReportBandObject> reportTitle;
    std::optional<ReportBandObject> columnHeader;
    std::optional<ReportBandObject> masterData;

    QSizeF printableSize() const;
    // The page a printer is set to: a custom paper size with these margins.
    QPageLayout pageLayout() const;

    // Reads a template. Raises FileError naming the file when it cannot be
    // read or is not a valid template (with the line and the reason).
    static ReportTemplate fromFile(const QString &fileName);
    // The same from a text in memory; fileName only names it in messages.
    static ReportTemplate fromXml(const QByteArray &xml, const QString &fileName);
};

// A font of the template: families in order of preference and the character
// height in pixels at 96 dpi, turned into points so that printers scale it.
QFont reportFont(const QStringList &families, qreal pixelHeight, bool bold);
