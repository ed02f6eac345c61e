/*
 * Reads a slip template from XML into a ReportTemplate. It checks elements and attributes as it
 * reads, and on the first problem it raises FileError with the file, the reader's current line and
 * a reason. fromFile reads the bytes and hands them to fromXml, which runs one TemplateParser.
 * parse walks the root, parseFont records named fonts in m_fonts, and parsePage fills the page
 * size, margins, page objects and the three bands, with each band built by parseBand from memos
 * and lines. A font must be read before any memo that uses it, because parseMemo looks it up in
 * m_fonts when the memo is read. Memo text is split by parseExpression into literal, date, time
 * and field parts, so the renderer does not parse it again.
 */
#include "ReportTemplate.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// One pixel at 96 dpi: the width of a line unless the template says otherwise.
constexpr qreal kDefaultPenWidthMm = 25.4 / 96.0;

// A font defined by <font>, together with the colour taken by every memo that uses it; stored by
// name in m_fonts.
struct FontEntry
{
    QFont font;
    QColor color;
};

// Single-use parser over one XML text. Every helper reads the attributes of whatever element the
// reader stands on when it is called, so the order of calls inside each parse method matters.
class TemplateParser
{
public:
    TemplateParser(const QByteArray &xml, const QString &fileName)
        : m_xml(xml)
        , m_fileName(fileName)
    {
    }

    ReportTemplate parse();

private:
    // Never returns, because it throws FileError, so code after a failed check may assume the
    // check passed.
    [[noreturn]] void fail(const QString &reason) const;
    // Rejects any attribute of the current element not named in allowed, so a misspelt attribute
    // fails instead of being ignored.
    void expectOnly(const QStringList &allowed) const;
    QString required(QLatin1StringView name) const;
    // Without a fallback the attribute is required.
    qreal number(QLatin1StringView name, std::optional<qreal> fallback = std::nullopt) const;
    bool flag(QLatin1StringView name, bool fallback) const;
    QColor color(QLatin1StringView name) const;
    QString elementText();
    void skipToEnd();

    void parseFont();
    void parsePage(ReportTemplate &result);
    ReportBandObject parseBand(bool isData);
    ReportLineObject parseLine();
    ReportMemoObject parseMemo(const QString &dataset);
    QList<ReportExpressionPart> parseExpression(const QString &text, const QString &dataset) const;

    // Reader over the whole template; fail also takes its current line number for the message.
    QXmlStreamReader m_xml;
    QString m_fileName;
    // Fonts by name, filled by parseFont and read by parseMemo; each name may be defined only
    // once.
    QHash<QString, FontEntry> m_fonts;
};

void TemplateParser::fail(const QString &reason) const
{
    // The line number is wherever the reader has got to, which is the element being checked when
    // the failure comes from an attribute.
    throw FileError(QStringLiteral("报表模板“%1”无效：第 %2 行：%3")
                        .arg(QDir::toNativeSeparators(m_fileName))
                        .arg(m_xml.lineNumber())
                        .arg(reason));
}

void TemplateParser::expectOnly(const QStringList &allowed) const
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    for (const QXmlStreamAttribute &a : attributes) {
        if (!allowed.contains(a.name().toString()))
            fail(QStringLiteral("<%1> 不认识属性 %2").arg(m_xml.name().toString(), a.name().toString()));
    }
}

QString TemplateParser::required(QLatin1StringView name) const
{
    // Presence is checked separately because value() gives an empty view both for a missing
    // attribute and for an empty one, and an empty attribute counts as given.
    if (!m_xml.attributes().hasAttribute(name))
        fail(QStringLiteral("<%1> 缺少属性 %2").arg(m_xml.name().toString(), QString(name)));
    return m_xml.attributes().value(name).toString();
}

qreal TemplateParser::number(QLatin1StringView name, std::optional<qreal> fallback) const
{
    // A fallback only stands in for an absent attribute; a present but empty or malformed value
    // still fails, so width="" fails even where width defaults to 0.
    if (fallback && !m_xml.attributes().hasAttribute(name))
        return *fallback;
    const QString text = required(name);
    bool ok = false;
    const qreal value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        fail(QStringLiteral("属性 %1 的值“%2”不是数").arg(QString(name), text));
    return value;
}

bool TemplateParser::flag(QLatin1StringView name, bool fallback) const
{
    if (!m_xml.attributes().hasAttribute(name))
        return fallback;
    const QString text = m_xml.attributes().value(name).toString();
    // Only the exact lower-case words are accepted; "True" or "1" fail.
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    fail(QStringLiteral("属性 %1 的值“%2”应为 true 或 false").arg(QString(name), text));
}

QColor TemplateParser::color(QLatin1StringView name) const
{
    // An absent colour is black.
    if (!m_xml.attributes().hasAttribute(name))
        return QColor(Qt::black);
    const QString text = m_xml.attributes().value(name).toString();
    // Any string QColor understands is accepted, such as #rrggbb or a named colour.
    const QColor c(text);
    if (!c.isValid())
        fail(QStringLiteral("属性 %1 的值“%2”不是颜色").arg(QString(name), text));
    return c;
}

// The text content of a memo, exactly as written (spaces kept).
QString TemplateParser::elementText()
{
    // ErrorOnUnexpectedElement makes a child element inside a memo an error instead of dropping it
    // silently; the read also consumes the memo's end tag.
    const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return text;
}

void TemplateParser::skipToEnd()
{
    // Used for elements that must stay empty: any child start element fails, otherwise the loop
    // stops at the element's end tag.
    while (m_xml.readNextStartElement())
        fail(QStringLiteral("<%1> 不能出现在这里").arg(m_xml.name().toString()));
    if (m_xml.hasError())
        fail(m_xml.errorString());
}

ReportTemplate TemplateParser::parse()
{
    ReportTemplate result;
    result.fileName = m_fileName;
    // False here means no start element was found, so the XML is either malformed or holds no
    // elements at all.
    if (!m_xml.readNextStartElement()) {
        if (m_xml.hasError())
            fail(m_xml.errorString());
        fail(QStringLiteral("文件中没有报表"));
    }
    if (m_xml.name() != u"report")
        fail(QStringLiteral("根元素应为 <report>，而不是 <%1>").arg(m_xml.name().toString()));
    expectOnly({ QStringLiteral("name"), QStringLiteral("version") });
    // version is optional, but when given it must be exactly "1".
    if (m_xml.attributes().hasAttribute("version"_L1) && m_xml.attributes().value("version"_L1) != u"1")
        fail(QStringLiteral("不支持的版本 %1").arg(m_xml.attributes().value("version"_L1).toString()));

    bool havePage = false;
    // Fonts and the single page may come in any order, but a memo can only use fonts read before
    // it.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"font") {
            parseFont();
        } else if (m_xml.name() == u"page") {
            if (havePage)
                fail(QStringLiteral("报表只能有一页 <page>"));
            parsePage(result);
            havePage = true;
        } else {
            fail(QStringLiteral("<%1> 不能出现在 <report> 中").arg(m_xml.name().toString()));
        }
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    // Nothing may follow the report element but comments and blanks.
    while (!m_xml.atEnd()) {
        // A second root element or other trailing junk shows up as a reader error, which hasError
        // catches.
        m_xml.readNext();
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }
    // Checked only after the whole text is read, so a syntax error after the root is reported
    // before a missing page.
    if (!havePage)
        fail(QStringLiteral("报表缺少 <page>"));
    return result;
}

void TemplateParser::parseFont()
{
    expectOnly({ QStringLiteral("name"), QStringLiteral("families"), QStringLiteral("pixelHeight"),
        QStringLiteral("bold"), QStringLiteral("color") });
    const QString name = required("name"_L1);
    QStringList families;
    // Blank entries are dropped: "Arial, , Noto Sans" gives two families, and "," gives none and
    // fails.
    const QStringList listed = required("families"_L1).split(u',');
    for (const QString &f : listed) {
        if (!f.trimmed().isEmpty())
            families.append(f.trimmed());
    }
    if (families.isEmpty())
        fail(QStringLiteral("字体 %1 没有字体族").arg(name));
    const qreal pixels = number("pixelHeight"_L1);
    // The limits keep the point size that reportFont derives positive and bounded.
    if (pixels <= 0 || pixels > 1000)
        fail(QStringLiteral("字体 %1 的大小 %2 不合理").arg(name).arg(pixels));
    if (m_fonts.contains(name))
        fail(QStringLiteral("字体 %1 重复定义").arg(name));
    // flag and color are read while the reader still stands on <font>, before skipToEnd moves it
    // past the element.
    m_fonts.insert(name, FontEntry { reportFont(families, pixels, flag("bold"_L1, false)), color("color"_L1) });
    skipToEnd();
}

void TemplateParser::parsePage(ReportTemplate &result)
{
    expectOnly({ QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("orientation"),
        QStringLiteral("leftMargin"), QStringLiteral("topMargin"), QStringLiteral("rightMargin"),
        QStringLiteral("bottomMargin") });
    // Both sizes are required and are taken as the sheet is printed; orientation does not swap
    // them here.
    result.pageSize = QSizeF(number("width"_L1), number("height"_L1));
    const QString orientation = m_xml.attributes().hasAttribute("orientation"_L1)
        ? m_xml.attributes().value("orientation"_L1).toString()
        : QStringLiteral("portrait");
    if (orientation == u"portrait")
        result.orientation = QPageLayout::Portrait;
    else if (orientation == u"landscape")
        result.orientation = QPageLayout::Landscape;
    else
        fail(QStringLiteral("页面方向“%1”应为 portrait 或 landscape").arg(orientation));
    // Each margin defaults to 0 when absent.
    result.margins = QMarginsF(number("leftMargin"_L1, 0), number("topMargin"_L1, 0), number("rightMargin"_L1, 0),
        number("bottomMargin"_L1, 0));
    if (result.pageSize.width() <= 0 || result.pageSize.height() <= 0 || result.pageSize.width() > 10000
        || result.pageSize.height() > 10000)
        fail(QStringLiteral("页面大小不合理"));
    if (result.margins.left() < 0 || result.margins.top() < 0 || result.margins.right() < 0
        || result.margins.bottom() < 0)
        fail(QStringLiteral("页边距不能为负"));
    // printableSize subtracts the margins: a 180 × 240 page with 10 mm margins gives 160 × 220,
    // while left and right margins of 90 on a 180-wide page give 0 and fail.
    const QSizeF printable = result.printableSize();
    if (printable.width() <= 0 || printable.height() <= 0)
        fail(QStringLiteral("页边距占满了整页"));

    // Page objects and bands may be interleaved in any order; each band kind is allowed once,
    // which is enforced by checking whether its optional is already set.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"memo") {
            // Page memos get an empty dataset, so any field expression in them fails in
            // parseExpression.
            result.pageMemos.append(parseMemo(QString()));
        } else if (m_xml.name() == u"line") {
            result.pageLines.append(parseLine());
        } else if (m_xml.name() == u"reportTitle") {
            if (result.reportTitle)
                fail(QStringLiteral("报表只能有一个 <reportTitle>"));
            result.reportTitle = parseBand(false);
        } else if (m_xml.name() == u"columnHeader") {
            if (result.columnHeader)
                fail(QStringLiteral("报表只能有一个 <columnHeader>"));
            result.columnHeader = parseBand(false);
        } else if (m_xml.name() == u"masterData") {
            if (result.masterData)
                fail(QStringLiteral("报表只能有一个 <masterData>"));
            result.masterData = parseBand(true);
        } else {
            fail(QStringLiteral("<%1> 不能出现在 <page> 中").arg(m_xml.name().toString()));
        }
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    // A band must fit on a page below the page objects, or the slip could never be laid out.
    qreal reserved = 0;
    // reserved ends as the lowest point of any page memo or line, measured from the top of the
    // printable area; a memo at top 0 with height 8 gives 8.
    for (const ReportMemoObject &m : std::as_const(result.pageMemos))
        reserved = std::max(reserved, m.rect.bottom());
    for (const ReportLineObject &l : std::as_const(result.pageLines))
        reserved = std::max(reserved, std::max(l.line.y1(), l.line.y2()));
    // The title band is checked against the full printable height, without taking reserved off.
    if (result.reportTitle && result.reportTitle->height > printable.height())
        fail(QStringLiteral("报表标题带比页面可打印区域还高"));
    // Every page holds the column header and at least one data band below the page objects.
    const qreal columnHeader = result.columnHeader ? result.columnHeader->height : 0;
    if (columnHeader > printable.height() - reserved)
        fail(QStringLiteral("栏头带放不进一页"));
    // With printable height 220, reserved 8 and a 10 mm column header, the master data band may be
    // at most 202 mm high.
    if (result.masterData && columnHeader + result.masterData->height > printable.height() - reserved)
        fail(QStringLiteral("数据带放不进一页"));
}

ReportBandObject TemplateParser::parseBand(bool isData)
{
    if (isData)
        expectOnly({ QStringLiteral("name"), QStringLiteral("height"), QStringLiteral("dataset") });
    else
        expectOnly({ QStringLiteral("name"), QStringLiteral("height") });
    ReportBandObject band;
    // name is optional and may be empty.
    band.name = m_xml.attributes().value("name"_L1).toString();
    band.height = number("height"_L1);
    if (band.height <= 0)
        fail(QStringLiteral("带的高度必须大于 0"));
    if (isData) {
        // Blanks around the dataset name are dropped, and a blank name fails.
        band.dataset = required("dataset"_L1).trimmed();
        if (band.dataset.isEmpty())
            fail(QStringLiteral("数据带没有指定数据集"));
    }
    // Memos receive the band's dataset, so only the master data band's memos may hold field
    // expressions.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"memo")
            band.memos.append(parseMemo(band.dataset));
        else if (m_xml.name() == u"line")
            band.lines.append(parseLine());
        else
            fail(QStringLiteral("<%1> 不能出现在带中").arg(m_xml.name().toString()));
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return band;
}

ReportLineObject TemplateParser::parseLine()
{
    expectOnly({ QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width"), QStringLiteral("height"),
        QStringLiteral("penWidth"), QStringLiteral("color") });
    // Every position and extent defaults to 0, so a bare <line/> is a zero-length line at the band
    // or page origin.
    const qreal left = number("left"_L1, 0);
    const qreal top = number("top"_L1, 0);
    ReportLineObject line;
    // width and height are offsets from the start point, so left=10 top=5 width=-4 gives a line
    // from (10,5) to (6,5).
    line.line = QLineF(left, top, left + number("width"_L1, 0), top + number("height"_L1, 0));
    line.penWidth = number("penWidth"_L1, kDefaultPenWidthMm);
    if (line.penWidth <= 0)
        fail(QStringLiteral("线宽必须大于 0"));
    line.color = color("color"_L1);
    // Comes last because skipToEnd moves the reader off <line>, after which the attributes no
    // longer belong to this element.
    skipToEnd();
    return line;
}

ReportMemoObject TemplateParser::parseMemo(const QString &dataset)
{
    expectOnly({ QStringLiteral("name"), QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width"),
        QStringLiteral("height"), QStringLiteral("autoWidth"), QStringLiteral("centerOnPage"), QStringLiteral("font"),
        QStringLiteral("hAlign"), QStringLiteral("vAlign") });
    ReportMemoObject memo;
    memo.name = m_xml.attributes().value("name"_L1).toString();
    memo.autoWidth = flag("autoWidth"_L1, false);
    memo.centerOnPage = flag("centerOnPage"_L1, false);
    // Only an auto-width memo may leave out width, and it then takes 0; every other memo must give
    // it.
    const qreal width = memo.autoWidth ? number("width"_L1, 0) : number("width"_L1);
    memo.rect = QRectF(number("left"_L1, 0), number("top"_L1, 0), width, number("height"_L1));
    // A width of 0 passes so that auto-width memos work, but the height must be positive.
    if (memo.rect.width() < 0 || memo.rect.height() <= 0)
        fail(QStringLiteral("文本框的大小不合理"));

    const QString fontName = required("font"_L1);
    const auto font = m_fonts.constFind(fontName);
    if (font == m_fonts.constEnd())
        fail(QStringLiteral("字体 %1 没有定义（字体须在 <page> 之前定义）").arg(fontName));
    memo.font = font->font;
    memo.color = font->color;

    Qt::Alignment h = Qt::AlignLeft;
    // value() is empty for an absent attribute, so an absent hAlign and an empty one both mean
    // left.
    const QString hAlign = m_xml.attributes().value("hAlign"_L1).toString();
    if (hAlign == u"center")
        h = Qt::AlignHCenter;
    else if (hAlign == u"right")
        h = Qt::AlignRight;
    else if (!hAlign.isEmpty() && hAlign != u"left")
        fail(QStringLiteral("水平对齐“%1”应为 left、center 或 right").arg(hAlign));
    Qt::Alignment v = Qt::AlignTop;
    const QString vAlign = m_xml.attributes().value("vAlign"_L1).toString();
    if (vAlign == u"center")
        v = Qt::AlignVCenter;
    else if (vAlign == u"bottom")
        v = Qt::AlignBottom;
    else if (!vAlign.isEmpty() && vAlign != u"top")
        fail(QStringLiteral("垂直对齐“%1”应为 top、center 或 bottom").arg(vAlign));
    // One horizontal flag and one vertical flag combined, e.g. hAlign="center" vAlign="bottom"
    // gives AlignHCenter | AlignBottom.
    memo.alignment = h | v;

    // Read after every attribute, because readElementText moves the reader to the end tag and the
    // attributes are gone after that.
    memo.text = elementText();
    memo.parts = parseExpression(memo.text, dataset);
    return memo;
}

// Trims blanks and then one pair of enclosing double quotes, so ' "zhu" ' becomes zhu, while a
// lone " is kept because it is shorter than two characters.
QString unquoted(QString text)
{
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    return text;
}

// Scans left to right, collecting characters into a literal until a '[' and then taking everything
// up to the next ']' as one expression. "Sum: [frxDs."zhu"] yuan" gives Text "Sum: ", then Field
// zhu of frxDs, then Text " yuan".
QList<ReportExpressionPart> TemplateParser::parseExpression(const QString &text, const QString &dataset) const
{
    using Kind = ReportExpressionPart::Kind;
    QList<ReportExpressionPart> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != u'[') {
            literal += text.at(i++);
            continue;
        }
        // There is no escape for '[': every '[' opens an expression and needs a later ']'.
        const qsizetype close = text.indexOf(u']', i + 1);
        if (close < 0)
            fail(QStringLiteral("表达式缺少“]”：%1").arg(text.mid(i)));
        const QString inner = text.mid(i + 1, close - i - 1).trimmed();
        i = close + 1;
        // Pending literal text is flushed before the expression's part so the parts keep the order
        // of the text.
        if (!literal.isEmpty())
            parts.append({ Kind::Text, literal, QString() });
        literal.clear();
        // Date and Time match in any letter case, so [date] also works.
        if (inner.compare(u"Date", Qt::CaseInsensitive) == 0) {
            parts.append({ Kind::Date, QString(), QString() });
            continue;
        }
        if (inner.compare(u"Time", Qt::CaseInsensitive) == 0) {
            parts.append({ Kind::Time, QString(), QString() });
            continue;
        }
        // Splits at the first dot, so [a.b.c] names set a and field b.c.
        const qsizetype dot = inner.indexOf(u'.');
        const QString set = dot < 0 ? QString() : unquoted(inner.left(dot));
        const QString field = dot < 0 ? QString() : unquoted(inner.mid(dot + 1));
        if (set.isEmpty() || field.isEmpty())
            fail(QStringLiteral("无法识别的表达式 [%1]").arg(inner));
        // The set must match the band's dataset ignoring case; outside a data band the dataset is
        // empty and every field fails.
        if (dataset.isEmpty() || set.compare(dataset, Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("表达式 [%1] 只能用在绑定数据集“%2”的数据带中").arg(inner, set));
        // Keeps the set name as written in the expression, not the band's spelling of it.
        parts.append({ Kind::Field, field, set });
    }
    if (!literal.isEmpty())
        parts.append({ Kind::Text, literal, QString() });
    return parts;
}

} // namespace

QFont reportFont(const QStringList &families, qreal pixelHeight, bool bold)
{
    QFont font;
#ifdef Q_OS_WIN
    // The Chinese faces every Chinese Windows has, after the template's own.
    QStringList withWindows = families;
    for (const QString &face : { QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun") })
        if (!withWindows.contains(face))
            withWindows.append(face);
    font.setFamilies(withWindows);
#else
    font.setFamilies(families);
#endif
    // Points are pixels at 96 dpi times 72/96, so 16 px gives 12 pt.
    font.setPointSizeF(pixelHeight * 72.0 / 96.0);
    font.setBold(bold);
    // The hint lets font matching prefer a sans-serif face when none of the listed families is
    // installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QSizeF ReportTemplate::printableSize() const
{
    return QSizeF(
        pageSize.width() - margins.left() - margins.right(), pageSize.height() - margins.top() - margins.bottom());
}

QPageLayout ReportTemplate::pageLayout() const
{
    // A page size is named upright; a landscape sheet is the upright size turned.
    const QSizeF upright = orientation == QPageLayout::Landscape ? pageSize.transposed() : pageSize;
    // ExactMatch keeps the custom size instead of letting it snap to a nearby standard paper size.
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, orientation, margins, QPageLayout::Millimeter, QMarginsF());
}

ReportTemplate ReportTemplate::fromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("无法读取报表模板“%1”：%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray xml = file.readAll();
    // A read failure during readAll only shows in error(), so it is checked after the read as well
    // as after open.
    if (file.error() != QFileDevice::NoError)
        throw FileError(
            QStringLiteral("无法读取报表模板“%1”：%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return fromXml(xml, fileName);
}

ReportTemplate ReportTemplate::fromXml(const QByteArray &xml, const QString &fileName)
{
    // A new parser for each call, so fonts defined in one template never carry over to another.
    return TemplateParser(xml, fileName).parse();
}
