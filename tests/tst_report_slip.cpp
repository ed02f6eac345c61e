// The betting slip: the template beside the executable, laid out by the
// report engine. What is drawn where is read from the prepared pages (in
// millimetres on the sheet), not from pixels.

#include "RecordingPrinter.h"
#include "TestSupport.h"

#include "core/apppaths.h"
#include "core/errors.h"
#include "report/ReportEngine.h"

#include <QFile>
#include <QFontDatabase>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The sheet: 180 x 240 mm with 10 mm margins; columns of 20 mm.
constexpr qreal kMargin = 10;
// 240 mm of sheet less the top and bottom margins leaves 220 mm; the rows per page in pageCount
// are derived from this value.
constexpr qreal kPrintableHeight = 240 - 2 * kMargin;
// The heading memo's height, starting at the top margin. Ruled lines may begin only just below it,
// from 18.2 mm on the sheet.
constexpr qreal kHeadingHeight = 8;
// The heading and the column titles' frame below it, on every page.
constexpr qreal kTitleBandHeight = 18;
// One ticket row. pageCount takes floor((220 - 18) / 7) = floor(28.86) = 28 rows per page, so 29
// tickets need two pages and 100 need four.
constexpr qreal kDataBandHeight = 7;

// The data set's columns in slip order, from left to right. Index 0 is the ordinal and index 7 the
// blue number. dataBand_data names its rows from this list, and the template's [frxDs."zhu"] field
// must be among these names.
const QStringList kFields
    = { QStringLiteral("zhu"), QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
          QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6"), QStringLiteral("blue") };
// The header texts the engine is expected to draw, in column order. They are compared index by
// index with the first eight non-heading texts of each page.
const QStringList kColumnTitles
    = { QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"), QStringLiteral("红球3"),
          QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6"), QStringLiteral("蓝球") };

// The preparation time is passed to every prepare call, so the heading text below stays fixed. A
// change here must be made in kHeading too.
const QDateTime kPrepared(QDate(2026, 12, 12), QTime(21, 5, 9));
// This is the exact heading text expected once the template's date field is filled from kPrepared.
// Heading items are found by this string alone, so any change to the spacing breaks those lookups.
const QString kHeading = QStringLiteral("投   注   单   2026-12-12  21:05:09");

// Ticket k (from 1) carries reds that differ from row to row, so that order shows.
QStringList ticket(int k)
{
    // The first field is the ordinal itself, which is why ordinals() can follow row order.
    QStringList row { QString::number(k) };
    // For k = 1 the reds come out as 8, 13, 18, 23, 28, 33. Between tickets k and k + 1 the first
    // red moves by 7 modulo 33, so neighbouring rows never match.
    for (int c = 0; c < 6; ++c)
        row.append(QString::number((k * 7 + c * 5) % 33 + 1));
    // The blue column stays empty on every ticket, and dataBand checks that it prints as an empty
    // text.
    row.append(QString());
    return row;
}

ReportDataset tickets(int count)
{
    // The name "frxDs" must match the masterData dataset attribute and the prefix of the
    // template's field expressions.
    ReportDataset data(QStringLiteral("frxDs"), kFields);
    for (int k = 1; k <= count; ++k)
        data.addRow(ticket(k));
    return data;
}

bool near(qreal a, qreal b)
{
    // The tolerance is 1e-6 mm. Positions are compared almost exactly, since the engine lays them
    // out in millimetres, not in rounded pixels.
    return std::abs(a - b) < 1e-6;
}

bool nearRect(const QRectF &a, const QRectF &b)
{
    // The rectangles match when the x, y, width and height are each equal within near's tolerance.
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) && near(a.height(), b.height());
}

bool sameLine(const QLineF &a, const QLineF &b)
{
    // Points are compared by their coordinates under the same tolerance.
    const auto eq = [](QPointF p, QPointF q) { return near(p.x(), q.x()) && near(p.y(), q.y()); };
    // The match ignores the direction in which a line was drawn, so a line from p1 to p2 equals
    // one from p2 to p1.
    return (eq(a.p1(), b.p1()) && eq(a.p2(), b.p2())) || (eq(a.p1(), b.p2()) && eq(a.p2(), b.p1()));
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every expected line is drawn, and nothing else.
void compareLines(const QList<ReportLineItem> &actual, const QList<QLineF> &expected)
{
    // Matching the count first means that every expected line being found also leaves no room for
    // an extra line.
    QCOMPARE(actual.size(), expected.size());
    for (const QLineF &e : expected) {
        const bool found
            = std::any_of(actual.cbegin(), actual.cend(), [&](const ReportLineItem &a) { return sameLine(a.line, e); });
        QVERIFY2(found,
            qPrintable(
                QStringLiteral("no line from (%1, %2) to (%3, %4)").arg(e.x1()).arg(e.y1()).arg(e.x2()).arg(e.y2())));
    }
}

QList<ReportTextItem> textsExceptHeading(const ReportPage &page)
{
    QList<ReportTextItem> result;
    // The heading is dropped and everything else keeps its page order: first the eight column
    // titles, then the fields row by row.
    for (const ReportTextItem &t : page.texts) {
        if (t.text != kHeading)
            result.append(t);
    }
    return result;
}

// The rows a page shows: the ordinal texts, top to bottom.
QList<const ReportTextItem *> ordinals(const ReportPage &page)
{
    QList<const ReportTextItem *> result;
    for (const ReportTextItem &t : page.texts) {
        // Only the ordinal field starts at 11.5 mm, that is kMargin + 1.5 in column 0. Column
        // titles start at 12.5 mm, and the centred heading does not start here either, so each
        // match is one ticket row.
        if (near(t.rect.x(), kMargin + 1.5))
            result.append(&t);
    }
    return result;
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    // The file is truncated so that a file from an earlier run cannot leave trailing bytes behind.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contents), contents.size());
}

// A minimal valid template; tests replace pieces of it.
const QByteArray kSmallTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <font name="f" families="Arial, Noto Sans CJK SC" pixelHeight="16"/>
  <page width="180" height="240" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10">
    <memo top="0" height="8" autoWidth="true" centerOnPage="true" font="f">[Date]</memo>
    <masterData height="7" dataset="frxDs">
      <memo left="0" top="1" width="17" height="5" font="f">[frxDs."zhu"]</memo>
    </masterData>
  </page>
</report>
)";

int pdfPageCount(const QByteArray &pdf)
{
    // The negative lookahead keeps "/Pages", the page tree node, out of the count. Only the
    // objects of single pages are counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int count = 0;
    // Latin-1 maps each byte to one character, so the binary streams of the PDF cannot break the
    // scan.
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

class TestReportSlip final : public QObject
{
    Q_OBJECT

private:
    // The slip as the program prepares it: the template from the Data folder beside the executable.
    void prepareSlip(ReportEngine &engine, int ticketCount)
    {
        // The engine is cleared first so that a template or data set loaded earlier does not carry
        // over into this slip.
        engine.clear();
        // The real template comes through the same data-file lookup the program uses, not from a
        // path written into the test.
        QVERIFY(engine.loadFromFile(AppPaths::dataFile(QStringLiteral("Print.fr3"))));
        engine.addDataset(tickets(ticketCount));
        // The pages are laid out here. The tests then read engine.pages() or draw them.
        engine.prepare(kPrepared);
    }

    // This owns the temporary application folder for the whole run. It is created in initTestCase
    // and deleted in cleanupTestCase.
    TempAppDir *m_app = nullptr;

private slots:
    void initTestCase()
    {
        // AppPaths::dataFile has to resolve into this folder before any test runs, because
        // prepareSlip depends on it.
        m_app = new TempAppDir(true);
        QVERIFY(m_app->isValid());
        // This fails early with a clear message if the build has not copied the template into the
        // folder.
        QVERIFY2(QFile::exists(AppPaths::dataFile(QStringLiteral("Print.fr3"))), "the build copies Print.fr3");
    }

    void cleanupTestCase() { delete m_app; }

    void noTicketsGivesHeadingAndColumnTitles()
    {
        // With zero tickets a page is still prepared, so the result is one page with only the
        // heading and the header frame.
        ReportEngine engine;
        prepareSlip(engine, 0);
        QCOMPARE(engine.pageCount(), 1);
        const ReportPage &page = engine.pages().first();

        // The heading, 8 mm high at the top of the printable area, centred across the page.
        const auto heading = std::find_if(
            page.texts.cbegin(), page.texts.cend(), [](const ReportTextItem &t) { return t.text == kHeading; });
        QVERIFY(heading != page.texts.cend());
        QVERIFY(near(heading->rect.top(), kMargin));
        QVERIFY(near(heading->rect.height(), kHeadingHeight));
        // The heading is centred on the sheet, at 180 / 2 = 90 mm, not on the printable area.
        QVERIFY(near(heading->rect.center().x(), 90));
        // The width is only bounded, because autoWidth sizes the box to its text.
        QVERIFY2(heading->rect.width() > 30 && heading->rect.width() < 160, qPrintable(describe(heading->rect)));
        QCOMPARE(heading->alignment, Qt::AlignCenter);
        QVERIFY(heading->font.bold());
        // 19 px * 72 / 96 = 14.25 pt.
        QCOMPARE(heading->font.pointSizeF(), 14.25); // 19 px at 96 dpi
        QCOMPARE(heading->color, QColor(Qt::black));

        // The frame of the header row: two rules across 160 mm and nine uprights 10 mm long.
        QList<QLineF> frame { QLineF(10, 18.2, 170, 18.2), QLineF(10, 27.8, 170, 27.8) };
        // The eight 20 mm columns need nine uprights, at x = 10, 30, ... 170. They run from 18.2
        // to 28.2 mm, which is 0.4 mm past the lower rule at 27.8.
        for (int i = 0; i <= 8; ++i)
            frame.append(QLineF(10 + 20 * i, 18.2, 10 + 20 * i, 28.2));
        compareLines(page.lines, frame);

        // Column titles and nothing else: no ticket row.
        const QList<ReportTextItem> titles = textsExceptHeading(page);
        // There are exactly eight texts besides the heading, so no ticket row was drawn.
        QCOMPARE(titles.size(), 8);
        for (int c = 0; c < 8; ++c) {
            const ReportTextItem &t = titles.at(c);
            QCOMPARE(t.text, kColumnTitles.at(c));
            // Each title box is 15 mm wide and starts 2.5 mm into its 20 mm column, which leaves
            // equal space on both sides. The top is at 10 + 11.3 = 21.3 mm.
            QVERIFY2(nearRect(t.rect, QRectF(kMargin + 20 * c + 2.5, kMargin + 11.3, 15, 5)),
                qPrintable(t.text + describe(t.rect)));
            QVERIFY(t.font.bold());
            QCOMPARE(t.font.pointSizeF(), 12.0);
            QCOMPARE(t.alignment, Qt::AlignCenter);
        }
    }

    void fontsNameArialAndFallBackToChineseGlyphs()
    {
        ReportEngine engine;
        prepareSlip(engine, 1);
        // These are the families installed here that support Simplified Chinese. The check
        // therefore needs at least one such font on the test machine.
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        for (const ReportTextItem &t : engine.pages().first().texts) {
            // Arial leads every text's family list, and some later entry must be a Chinese family
            // for the glyphs to fall back to.
            QCOMPARE(t.font.families().value(0), QStringLiteral("Arial"));
            const QStringList families = t.font.families();
            const bool hasChinese = std::any_of(
                families.cbegin(), families.cend(), [&](const QString &f) { return chinese.contains(f); });
            QVERIFY2(hasChinese, qPrintable(families.join(u',')));
        }
    }

    void dataBand_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("bold");
        for (int c = 0; c < 8; ++c)
            QTest::addRow("%s", qPrintable(kFields.at(c))) << c << (c == 0);
    }

    // One ticket: its band of 7 mm right under the title band, with its lines and eight fields.
    void dataBand()
    {
        QFETCH(int, column);
        QFETCH(bool, bold);
        ReportEngine engine;
        prepareSlip(engine, 1);
        const ReportPage &page = engine.pages().first();
        // The data band begins where the title band ends: 10 + 18 = 28 mm.
        const qreal top = kMargin + kTitleBandHeight;

        const QList<ReportTextItem> texts = textsExceptHeading(page);
        // 16 texts: eight column titles, then the single ticket's eight fields, so field c sits at
        // index 8 + c.
        QCOMPARE(texts.size(), 16);
        const ReportTextItem &field = texts.at(8 + column);
        QCOMPARE(field.text, ticket(1).at(column));
        // Field boxes are 17 mm wide, 1.5 mm into the column and 1 mm below the band top. For
        // column 0 that gives (11.5, 29, 17 x 5).
        QVERIFY2(nearRect(field.rect, QRectF(kMargin + 20 * column + 1.5, top + 1, 17, 5)),
            qPrintable(describe(field.rect)));
        QCOMPARE(field.font.bold(), bold);
        QCOMPARE(field.font.pointSizeF(), 12.0);
        QCOMPARE(field.alignment, Qt::AlignCenter);
        if (column == 7)
            QVERIFY(field.text.isEmpty()); // the blue number is never chosen

        QList<QLineF> expected { QLineF(10, 18.2, 170, 18.2), QLineF(10, 27.8, 170, 27.8) };
        for (int i = 0; i <= 8; ++i) {
            expected.append(QLineF(10 + 20 * i, 18.2, 10 + 20 * i, 28.2));
            // The data band adds nine uprights of its own, from 28 to 35 mm, alongside the header
            // frame.
            expected.append(QLineF(10 + 20 * i, top, 10 + 20 * i, top + kDataBandHeight));
        }
        // The row's bottom rule sits at 28 + 6.96 = 34.96 mm, just inside the 7 mm band.
        expected.append(QLineF(10, top + 6.96, 170, top + 6.96));
        compareLines(page.lines, expected);
    }

    void pageCount_data()
    {
        QTest::addColumn<int>("tickets");
        // The counts sit on either side of the page boundaries: 28/29 and 56/57 with 28 rows per
        // page. 1000 tickets give 36 pages.
        for (int n : { 0, 1, 28, 29, 56, 57, 100, 1000 })
            QTest::addRow("%d tickets", n) << n;
    }

    // Every page holds the same number of rows: below the heading and the column titles.
    void pageCount()
    {
        QFETCH(int, tickets);
        const int rowsPerPage = int(std::floor((kPrintableHeight - kTitleBandHeight) / kDataBandHeight));
        // Zero tickets still give one page. Otherwise it is the ceiling of tickets / 28, so 57
        // gives 3.
        const int expected = tickets <= rowsPerPage ? 1 : (tickets + rowsPerPage - 1) / rowsPerPage;

        ReportEngine engine;
        prepareSlip(engine, tickets);
        QCOMPARE(engine.pageCount(), expected);
        if (tickets == 100)
            QCOMPARE(engine.pageCount(), 4);
    }

    // The heading stands on every page and no row runs under it or past the bottom margin.
    void headingOnEveryPageAndRowsBelowIt()
    {
        ReportEngine engine;
        prepareSlip(engine, 100);
        QCOMPARE(engine.pageCount(), 4);
        for (int p = 0; p < engine.pageCount(); ++p) {
            const ReportPage &page = engine.pages().at(p);
            const int headings = int(std::count_if(
                page.texts.cbegin(), page.texts.cend(), [](const ReportTextItem &t) { return t.text == kHeading; }));
            // Exactly one heading per page, so it is neither missing nor repeated on later pages.
            QCOMPARE(headings, 1);
            const QList<const ReportTextItem *> rows = ordinals(page);
            QVERIFY(!rows.isEmpty());
            // On every page the first row starts 1 mm below the title band, at 29 mm, just as on
            // the first page.
            QVERIFY2(near(rows.first()->rect.top(), kMargin + kTitleBandHeight + 1),
                qPrintable(describe(rows.first()->rect)));
            for (const ReportLineItem &l : page.lines) {
                // 8.2 mm below the top margin is 18.2 mm, the header's upper rule. No line may
                // rise into the heading.
                QVERIFY(std::min(l.line.y1(), l.line.y2()) >= kMargin + 8.2 - 1e-6);
                // Lines may go no lower than 240 - 10 = 230 mm, the bottom margin.
                QVERIFY(std::max(l.line.y1(), l.line.y2()) <= 240 - kMargin + 1e-6);
            }
        }
    }

    // A later page reads on its own: the same column titles in the same frame as
    // the first page, and the rule right above its first row.
    void everyPageRepeatsTheColumnTitlesAndTheTopRule()
    {
        ReportEngine engine;
        prepareSlip(engine, 100);
        QCOMPARE(engine.pageCount(), 4);
        const qreal firstRowTop = kMargin + kTitleBandHeight;
        for (int p = 0; p < engine.pageCount(); ++p) {
            const ReportPage &page = engine.pages().at(p);
            const QList<ReportTextItem> texts = textsExceptHeading(page);
            QVERIFY(texts.size() > 8);
            for (int c = 0; c < 8; ++c) {
                const ReportTextItem &t = texts.at(c);
                QCOMPARE(t.text, kColumnTitles.at(c));
                QVERIFY2(nearRect(t.rect, QRectF(kMargin + 20 * c + 2.5, kMargin + 11.3, 15, 5)),
                    qPrintable(QStringLiteral("page %1 ").arg(p + 1) + t.text + describe(t.rect)));
                QVERIFY(t.font.bold());
            }
            // The frame of the titles: two rules across the width and nine uprights.
            QList<QLineF> frame { QLineF(10, 18.2, 170, 18.2), QLineF(10, 27.8, 170, 27.8) };
            for (int i = 0; i <= 8; ++i)
                frame.append(QLineF(10 + 20 * i, 18.2, 10 + 20 * i, 28.2));
            // Unlike compareLines, this only looks for the frame lines. The row lines on the page
            // are allowed too.
            for (const QLineF &e : frame) {
                QVERIFY2(std::any_of(page.lines.cbegin(), page.lines.cend(),
                             [&](const ReportLineItem &a) { return sameLine(a.line, e); }),
                    qPrintable(QStringLiteral("page %1: no line at y %2").arg(p + 1).arg(e.y1())));
            }
            // The first row starts right under the lower rule.
            const QList<const ReportTextItem *> rows = ordinals(page);
            QVERIFY(!rows.isEmpty());
            QVERIFY2(near(rows.first()->rect.top(), firstRowTop + 1), qPrintable(describe(rows.first()->rect)));
        }
    }

    // The slip lists the tickets in the order of the data set, each row with its own values.
    void ticketsInOrder()
    {
        ReportEngine engine;
        prepareSlip(engine, 100);
        int expected = 1;
        for (const ReportPage &page : engine.pages()) {
            const QList<ReportTextItem> texts = textsExceptHeading(page);
            // Every page, not only the first, opens with the eight column titles.
            const qsizetype start = 8; // every page opens with the column titles
            // What follows the titles must come in whole rows of eight fields.
            QCOMPARE((texts.size() - start) % 8, 0);
            qreal lastTop = -1;
            for (qsizetype i = start; i < texts.size(); i += 8) {
                const QStringList row = ticket(expected);
                for (int c = 0; c < 8; ++c)
                    QCOMPARE(texts.at(i + c).text, row.at(c));
                // The ordinals' tops must rise strictly down each page. lastTop is reset per page,
                // because each page starts again at the top.
                QVERIFY(texts.at(i).rect.top() > lastTop);
                lastTop = texts.at(i).rect.top();
                ++expected;
            }
        }
        // Every one of the 100 tickets appeared exactly once, in data-set order, across all pages.
        QCOMPARE(expected, 101);
    }

    // Without the template the report is empty: no page, no message, and nothing painted.
    void missingTemplateGivesNoPage()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("Print.fr3"));
        ReportEngine engine;
        // Without a second argument, a missing file only returns false. The call at the end of
        // this test passes true and expects a FileError instead.
        QCOMPARE(engine.loadFromFile(missing), false);
        QVERIFY(!engine.hasTemplate());
        engine.addDataset(tickets(3));
        engine.prepare(kPrepared);
        QCOMPARE(engine.pageCount(), 0);

        const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Painting with no prepared pages must not even create the PDF file.
        engine.paint(&printer);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(engine.exportPdf(pdf), false);
        QVERIFY(!QFile::exists(pdf));

        QVERIFY_THROWS_EXCEPTION(FileError, engine.loadFromFile(missing, true));
    }

    void invalidTemplate_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        const QByteArray good = kSmallTemplate;
        // Q_ASSERT makes sure the replaced fragment exists. Without it, a change to kSmallTemplate
        // could turn a row into an unchanged, valid template.
        const auto with = [&](const char *from, const char *to) {
            QByteArray t = good;
            Q_ASSERT(t.contains(from));
            return t.replace(from, to);
        };
        // With an empty reason, contains() always succeeds, so these rows check only that the
        // message names the file.
        QTest::addRow("empty file") << QByteArray() << QString();
        QTest::addRow("not XML") << QByteArray("object frxReport: TfrxReport\n") << QString();
        QTest::addRow("tag left open") << with("</page>", "") << QString();
        // Both the opening and the closing tags are renamed, so the XML stays well formed and only
        // the root name is wrong.
        QTest::addRow("other root") << with("<report version=\"1\">", "<rapport>").replace("</report>", "</rapport>")
                                    << QStringLiteral("<report>");
        QTest::addRow("no page") << QByteArray("<report/>") << QStringLiteral("<page>");
        QTest::addRow("unknown font") << with("font=\"f\">[Date]", "font=\"g\">[Date]") << QStringLiteral("g");
        QTest::addRow("length not a number") << with("height=\"7\"", "height=\"seven\"") << QStringLiteral("seven");
        QTest::addRow("expression left open") << with("[Date]", "[Date") << QStringLiteral("]");
        QTest::addRow("unknown expression") << with("[Date]", "[Today]") << QStringLiteral("Today");
        // The row moves a data-set field into the page-level heading memo, outside any masterData
        // band.
        QTest::addRow("field outside its band") << with("[Date]", "[frxDs.\"zhu\"]") << QStringLiteral("zhu");
        // 300 mm is more than the 220 mm printable height.
        QTest::addRow("band taller than the page") << with("height=\"7\"", "height=\"300\"") << QString();
        QTest::addRow("column header leaves no room for a row")
            << with("<masterData", "<columnHeader height=\"210\"></columnHeader><masterData") << QString();
        QTest::addRow("two column headers") << with("<masterData",
            "<columnHeader height=\"5\"></columnHeader><columnHeader height=\"5\"></columnHeader><masterData")
                                            << QStringLiteral("columnHeader");
        QTest::addRow("misspelt attribute") << with("autoWidth", "autowidth") << QStringLiteral("autowidth");
        QTest::addRow("unknown element") << with("<masterData", "<pageFooter/><masterData")
                                         << QStringLiteral("pageFooter");
    }

    // A template that is not valid raises FileError naming the file and leaves the report empty.
    void invalidTemplate()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Print.fr3"));
        writeFile(path, contents);

        ReportEngine engine;
        // The good template is loaded first, so the test can see that a failed load drops it and
        // does not keep the earlier one.
        QVERIFY(engine.loadFromFile(AppPaths::dataFile(QStringLiteral("Print.fr3"))));
        QString message;
        try {
            engine.loadFromFile(path);
        } catch (const FileError &e) {
            message = e.message();
        }
        // The message names the file with native separators.
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        // After a failed load, prepare produces no pages.
        QVERIFY(!engine.hasTemplate());
        engine.prepare(kPrepared);
        QCOMPARE(engine.pageCount(), 0);
    }

    void fieldMissingFromDataset()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Print.fr3"));
        // Renaming the field to "jiang", which is not in kFields, leaves the template valid. The
        // error can only come at prepare time, when fields are looked up in the data set.
        writeFile(path, QByteArray(kSmallTemplate).replace("\"zhu\"", "\"jiang\""));
        ReportEngine engine;
        QVERIFY(engine.loadFromFile(path));
        engine.addDataset(tickets(2));
        QString message;
        try {
            engine.prepare(kPrepared);
        } catch (const FileError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)) && message.contains(QStringLiteral("jiang")),
            qPrintable(message));
    }

    // The preview's printer is set to the slip's own sheet before anything is drawn.
    void paintSetsThePageOfTheSlip()
    {
        ReportEngine engine;
        // 30 tickets need two pages at 28 rows per page, which the page count of the PDF confirms
        // below.
        prepareSlip(engine, 30);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("slip.pdf")));
        // The printer starts on A4 landscape, so the checks below can only pass if paint replaced
        // that layout.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        engine.paint(&printer);

        const QPageLayout layout = printer.pageLayout();
        const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
        QVERIFY2(std::abs(size.width() - 180) < 0.5 && std::abs(size.height() - 240) < 0.5,
            qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        QVERIFY(near(margins.left(), 10) && near(margins.top(), 10) && near(margins.right(), 10)
            && near(margins.bottom(), 10));

        QFile pdf(dir.filePath(QStringLiteral("slip.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdfPageCount(pdf.readAll()), 2);
    }

    // The printer draws exactly the prepared pages: every text in order and every line where the list puts it.
    void paintDrawsThePreparedPages()
    {
        ReportEngine engine;
        // 40 tickets fill two pages: 28 rows, then 12.
        prepareSlip(engine, 40);
        RecordingPrinter printer;
        engine.paint(&printer);
        QCOMPARE(printer.pages().size(), engine.pageCount());
        QCOMPARE(engine.pageCount(), 2);

        // The painter's origin is the corner of the printable area, 10 mm in from the sheet's.
        const qreal dotsPerMm = RecordingPrinter::kDpi / 25.4;
        // This maps millimetres on the sheet to printer dots. The 10 mm margin is subtracted, then
        // the result is scaled by kDpi / 25.4. The point (10, 10) mm maps to (0, 0).
        const auto device = [&](QPointF mm) { return (mm - QPointF(kMargin, kMargin)) * dotsPerMm; };
        for (int p = 0; p < engine.pageCount(); ++p) {
            const ReportPage &prepared = engine.pages().at(p);
            const RecordingPrinter::Page &drawn = printer.pages().at(p);
            QString texts;
            for (const ReportTextItem &t : prepared.texts)
                texts += t.text;
            // All of a page's texts are joined in prepared order, so both the order and the
            // content must match.
            QCOMPARE(printer.pageTexts().at(p), texts);
            QCOMPARE(drawn.lines.size(), prepared.lines.size());
            for (int i = 0; i < drawn.lines.size(); ++i) {
                const QLineF expected(device(prepared.lines.at(i).line.p1()), device(prepared.lines.at(i).line.p2()));
                // Lines are compared by index with a tolerance of half a dot, so paint must keep
                // the order of the prepared list.
                QVERIFY2(std::abs(drawn.lines.at(i).x1() - expected.x1()) < 0.5
                        && std::abs(drawn.lines.at(i).y1() - expected.y1()) < 0.5
                        && std::abs(drawn.lines.at(i).x2() - expected.x2()) < 0.5
                        && std::abs(drawn.lines.at(i).y2() - expected.y2()) < 0.5,
                    qPrintable(QStringLiteral("page %1 line %2").arg(p + 1).arg(i)));
            }
            // Each text starts inside its box.
            for (const RecordingPrinter::Text &t : drawn.texts) {
                // The text's anchor point is mapped back from dots to millimetres on the sheet. It
                // only has to lie inside some prepared box, since the glyph baseline is not the
                // box corner.
                const QPointF mm = t.at / dotsPerMm + QPointF(kMargin, kMargin);
                const bool inABox = std::any_of(prepared.texts.cbegin(), prepared.texts.cend(),
                    [&](const ReportTextItem &item) { return item.rect.contains(mm); });
                QVERIFY2(inABox, qPrintable(t.text));
            }
        }
    }

    void exportPdfWritesEveryPage()
    {
        ReportEngine engine;
        prepareSlip(engine, 100);
        QTemporaryDir dir;
        // The file name is not ASCII, so writing the export also exercises a non-ASCII path.
        const QString path = dir.filePath(QStringLiteral("投注单.pdf"));
        QVERIFY(engine.exportPdf(path));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QCOMPARE(pdfPageCount(bytes), 4);
        // 180 x 240 mm in points.
        QVERIFY2(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 51\\d(\\.\\d+)? 68\\d(\\.\\d+)?\\]"))
                     .match(QString::fromLatin1(bytes))
                     .hasMatch(),
            "page size");
        // /FontFile2 is the PDF key for an embedded TrueType font program.
        QVERIFY(bytes.contains("/FontFile2")); // the glyphs travel with the file
    }

    void exportPdfFailureNamesTheFileAndLeavesNothing()
    {
        ReportEngine engine;
        prepareSlip(engine, 3);
        QTemporaryDir dir;
        // The parent folder does not exist, so the write fails before any file can be created.
        const QString path = dir.filePath(QStringLiteral("no such folder/slip.pdf"));
        QString message;
        try {
            engine.exportPdf(path);
        } catch (const FileError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        // No partial file may remain at the target path after the failure.
        QVERIFY(!QFile::exists(path));
    }

    // A second preparation starts over: pages of an earlier one are not kept.
    void preparingAgainStartsOver()
    {
        ReportEngine engine;
        prepareSlip(engine, 100);
        QCOMPARE(engine.pageCount(), 4);
        engine.addDataset(tickets(2)); // replaces the data set of the same name
        engine.prepare(kPrepared);
        // Two tickets fit on one page, and only their two ordinal rows remain.
        QCOMPARE(engine.pageCount(), 1);
        QCOMPARE(ordinals(engine.pages().first()).size(), 2);
    }
};

QTEST_MAIN(TestReportSlip)
#include "tst_report_slip.moc"
