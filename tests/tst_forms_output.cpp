// The tickets leave the program: "导出结果" writes the text file and "打印结果"
// copies the tickets into the scratch table and shows the slip, driven with
// real clicks on the real main window.

#include "RecordingPrinter.h"
#include "TestSupport.h"

#include "core/apppaths.h"
#include "db/ADOHelper.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/LabelText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using Rows = QList<QList<int>>;

// The export fixture's formula: eight favourites, twelve rows.
const QList<int> kFavourites { 2, 5, 9, 14, 21, 27, 30, 33 };
const Rows kTwelveRows { { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3, 4, 5, 7 }, { 1, 2, 3, 4, 5, 8 }, { 1, 2, 3, 4, 6, 7 },
    { 1, 2, 3, 4, 6, 8 }, { 1, 2, 3, 4, 7, 8 }, { 1, 2, 3, 5, 6, 7 }, { 1, 2, 3, 5, 6, 8 }, { 1, 2, 4, 5, 6, 7 },
    { 1, 3, 4, 5, 6, 8 }, { 2, 3, 4, 5, 6, 7 }, { 3, 4, 5, 6, 7, 8 } };

const QString kHeader = QStringLiteral("注数红球1红球2红球3红球4红球5红球6蓝球");
const QRegularExpression kHeading(QStringLiteral("^投   注   单   \\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d:\\d\\d"));

class Fixture final
{
public:
    Fixture()
    {
        ensureBallPictures(dir);
        setStatementRecorder([this](const QString &text) { statements.append(text); });
    }
    ~Fixture() { setStatementRecorder(nullptr); }
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    TfrmMain &open()
    {
        window = std::make_unique<TfrmMain>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the main window was not exposed");
        return *window;
    }

    void addFormula(int id, int xuan, const Rows &rows)
    {
        QCOMPARE(dir.insertFormula(QStringLiteral("f%1").arg(id), xuan, 6, 5, rows, id), id);
    }

    // Takes the formula in the given row of the list (newest first).
    void takeFormula(int row = 1)
    {
        StringGrid *list = window->sgMathTitle;
        list->scrollTo(list->model()->index(row - 1, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, row).center());
    }

    void compute(const QList<int> &favourites)
    {
        for (int n : favourites)
            QTest::mouseClick(window->imgRed.at(n - 1), Qt::LeftButton);
        QTest::mouseClick(window->btnCompute, Qt::LeftButton);
    }

    void exportTo(const QString &folder)
    {
        boxes.queueFolder(folder);
        QTest::mouseClick(window->btnExport, Qt::LeftButton);
    }

    void print() { QTest::mouseClick(window->btnPrintResult, Qt::LeftButton); }

    // The scratch table in id order, one "zhu,red1,...,blue" text per row.
    QStringList scratchRows() const
    {
        const QString all = dir.scalar(QStringLiteral(
            "SELECT group_concat(line, ';') FROM (SELECT zhu || ',' || red1 || ',' || red2 || ',' || red3 || ',' || "
            "red4 || ',' || red5 || ',' || red6 || ',' || blue AS line FROM tb_TempResult ORDER BY id)"));
        return all.isEmpty() ? QStringList() : all.split(u';');
    }

    // The grid's ticket rows as the scratch table should hold them.
    QStringList gridRows() const
    {
        QStringList rows;
        for (int r = 1; r < window->sgResult->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells.append(window->sgResult->Cells(c, r));
            cells.append(QString());
            rows.append(cells.join(u','));
        }
        return rows;
    }

    QStringList gridTexts() const
    {
        QStringList texts;
        for (int r = 0; r < window->sgResult->RowCount(); ++r) {
            for (int c = 0; c < window->sgResult->ColCount(); ++c)
                texts.append(window->sgResult->Cells(c, r));
        }
        return texts;
    }

    // What the last preview showed, page by page (the texts joined in drawing order).
    QStringList slipPages() const
    {
        if (!boxes.lastPreview)
            return { QStringLiteral("<no preview>") };
        RecordingPrinter printer;
        boxes.lastPreview(&printer);
        return printer.pageTexts();
    }

    QStringList errors() const { return boxes.textsWithIcon(Seam::Icon::Critical); }

    QStringList allBoxTexts() const
    {
        QStringList texts;
        for (const Seam::Box &box : boxes.boxes)
            texts.append(box.caption + u':' + box.text);
        return texts;
    }

    TempAppDir dir { true };
    Seam::Recorder boxes;
    QStringList statements;
    std::unique_ptr<TfrmMain> window;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QString insertStatement(const QString &zhu, const QStringList &quotedReds)
{
    return QStringLiteral(" insert into tb_TempResult \r\n"
                          " (zhu,red1, red2, red3, red4, red5, red6, blue) values \r\n"
                          " (%1,%2,%3,%4,\r\n"
                          "%5,%6,%7,'' )\r\n")
        .arg(zhu, quotedReds[0], quotedReds[1], quotedReds[2], quotedReds[3], quotedReds[4], quotedReds[5]);
}

const QString kDeleteStatement = QStringLiteral(" delete from tb_TempResult \r\n");
const QString kSelectStatement = QStringLiteral(" select * \r\n from tb_TempResult \r\n order by id asc \r\n");

} // namespace

class TestFormsOutput final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setMessageReporter([](const QString &text) { ShowPlainMessage(text); });
    }

    // ---- 导出结果 -----------------------------------------------------------------

    void exportWithOnlyTheHeaderRowDoesNothing()
    {
        Fixture f;
        f.open();
        QTemporaryDir out;
        f.exportTo(out.path());
        QVERIFY(f.boxes.folderCaptions.isEmpty());
        QVERIFY(f.boxes.boxes.isEmpty());
        QVERIFY(filesIn(out.path()).isEmpty());
    }

    void exportCancelledWritesNothing()
    {
        Fixture f;
        f.addFormula(1, 8, someRows(3, 8));
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        QTest::mouseClick(f.window->btnExport, Qt::LeftButton); // the dialog answers nothing: cancelled
        QCOMPARE(f.boxes.folderCaptions, QStringList { QStringLiteral("选择保存路径") });
        // The chooser starts in the player's documents folder, not the program's.
        QCOMPARE(f.boxes.folderStarts, QStringList { Seam::documentsFolder() });
        QVERIFY(Seam::documentsFolder() != QDir(AppPaths::applicationDir()).absolutePath());
        QVERIFY(QFileInfo(Seam::documentsFolder()).isDir());
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // Twelve tickets give a file named [12注] with thirteen lines, byte for byte as the rule says.
    void exportMatchesTheHandWrittenFile()
    {
        Fixture f;
        f.addFormula(1, 8, kTwelveRows);
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        QTemporaryDir out;
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        f.exportTo(out.path());
        const QDateTime after = QDateTime::currentDateTime();

        QCOMPARE(f.boxes.folderCaptions, QStringList { QStringLiteral("选择保存路径") });
        const QStringList files = filesIn(out.path());
        QCOMPARE(files.size(), 1);
        const QRegularExpressionMatch name
            = QRegularExpression(QStringLiteral("^双色球\\[12注\\](\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)\\.txt$"))
                  .match(files.first());
        QVERIFY2(name.hasMatch(), qPrintable(files.first()));
        const QDateTime stamp = QDateTime::fromString(name.captured(1), QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
        QVERIFY(stamp >= before && stamp <= after);

        const QByteArray written = readAll(QDir(out.path()).filePath(files.first()));
        const QByteArray expected = readAll(
            qEnvironmentVariable("WHEEL_SOURCE_DIR") + QStringLiteral("/tests/fixtures/export_12_tickets.txt"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(written, expected);
        QCOMPARE(written.count("\r\n"), 13);
    }

    // A formula taken but not computed has no numbers to export: no folder is
    // asked for, no file is written (it would be numbered rows with empty
    // reds), and the message line says what to do.
    void exportBeforeComputing()
    {
        Fixture f;
        f.addFormula(1, 8, someRows(3, 8));
        f.open();
        f.takeFormula();
        QTemporaryDir out;
        f.exportTo(out.path());
        QVERIFY(filesIn(out.path()).isEmpty());
        QVERIFY(f.boxes.folderCaptions.isEmpty());
        QCOMPARE(labelText(f.window->lblMsg), QStringLiteral("请先执行 开始计算，再导出结果"));
    }

    // 100 rows or more: W(0) = 3, every column-0 field four characters long.
    void exportOfAHundredTickets()
    {
        Fixture f;
        f.addFormula(1, 8, someRows(100, 8));
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        QTemporaryDir out;
        f.exportTo(out.path());
        const QStringList files = filesIn(out.path());
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QStringLiteral("双色球[100注]")));
        const QByteArray bytes = readAll(QDir(out.path()).filePath(files.first()));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith(" \r\n"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 102); // 101 lines and the empty text after the last CR LF
        QVERIFY(lines.last().isEmpty());
        QVERIFY(lines.at(0).startsWith(QStringLiteral(" 注数 红球1 ")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral(" 1   ")));
        QVERIFY(lines.at(10).startsWith(QStringLiteral(" 10  ")));
        QVERIFY(lines.at(100).startsWith(QStringLiteral("100  ")));
        for (int i = 0; i < 101; ++i)
            QCOMPARE(lines.at(i).size(), 4 + 6 * 4);
    }

    // An export replaces a file of the same name; it never adds to it.
    void exportReplacesAFileOfTheSameName()
    {
        Fixture f;
        f.addFormula(1, 8, kTwelveRows);
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        QTemporaryDir out;
        // Files named as this export (and the next ones) could be named, each longer than an export.
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray junk(4096, 'x');
        for (int s = 0; s <= 5; ++s) {
            QFile old(QDir(out.path())
                          .filePath(QStringLiteral("双色球[12注]%1.txt")
                                        .arg(now.addSecs(s).toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")))));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(junk);
        }
        f.exportTo(out.path());
        f.exportTo(out.path()); // the same second, or the next: either way a whole file each
        const QByteArray expected = readAll(
            qEnvironmentVariable("WHEEL_SOURCE_DIR") + QStringLiteral("/tests/fixtures/export_12_tickets.txt"));
        int replaced = 0;
        for (const QString &file : filesIn(out.path())) {
            const QByteArray bytes = readAll(QDir(out.path()).filePath(file));
            if (bytes != junk) {
                QCOMPARE(bytes, expected);
                ++replaced;
            }
        }
        QVERIFY(replaced == 1 || replaced == 2);
        QCOMPARE(filesIn(out.path()).size(), 6);
    }

    // A file that cannot be written: an error box naming it and the reason, no file, the grids unchanged.
    void exportFailureNamesTheFile()
    {
        Fixture f;
        f.addFormula(1, 8, kTwelveRows);
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        const QStringList before = f.gridTexts();
        QTemporaryDir out;
        const QString folder = QDir(out.path()).filePath(QStringLiteral("gone"));
        f.exportTo(folder);
        const QStringList errors = f.errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(
                     QDir::toNativeSeparators(folder) + QDir::separator() + QStringLiteral("双色球[12注]")),
            qPrintable(errors.first()));
        QCOMPARE(f.boxes.boxes.first().caption, AppPaths::applicationTitle());
        // The reason in Chinese, not the system's English.
        QVERIFY2(errors.first().contains(QStringLiteral("文件或文件夹不存在")), qPrintable(errors.first()));
        QVERIFY(!QDir(folder).exists());
        QVERIFY(filesIn(out.path()).isEmpty());
        QCOMPARE(f.gridTexts(), before);
    }

    // ---- 打印结果 -----------------------------------------------------------------

    // No formula: the scratch table is emptied, nothing inserted, the slip shows the heading and the titles.
    void printWithNoFormula()
    {
        Fixture f;
        QVERIFY(f.dir.exec(QStringLiteral("INSERT INTO tb_TempResult (zhu, red1, red2, red3, red4, red5, red6, blue) "
                                          "VALUES (7, '1', '2', '3', '4', '5', '6', '')")));
        f.open();
        f.statements.clear();
        f.print();
        QCOMPARE(f.statements, (QStringList { kDeleteStatement, kSelectStatement }));
        QVERIFY(f.scratchRows().isEmpty());
        QCOMPARE(f.boxes.previews, 1);
        // The page setup starts on the slip's own page (Print.fr3: 180 × 240 mm, upright), not on A4 or Letter.
        QCOMPARE(f.boxes.previewPageLayouts.size(), 1);
        const QPageLayout page = f.boxes.previewPageLayouts.first();
        QCOMPARE(page.orientation(), QPageLayout::Portrait);
        QCOMPARE(page.pageSize().size(QPageSize::Millimeter).toSize(), QSize(180, 240));
        QVERIFY2(f.boxes.boxes.isEmpty(), qPrintable(f.allBoxTexts().join(u'\n')));
        const QStringList pages = f.slipPages();
        QCOMPARE(pages.size(), 1);
        QVERIFY2(kHeading.match(pages.first()).hasMatch(), qPrintable(pages.first()));
        QVERIFY2(pages.first().endsWith(kHeader), qPrintable(pages.first()));
    }

    // Taken but not computed: the ordinals, and the red fields as the grid holds them (empty).
    void printBeforeComputing()
    {
        Fixture f;
        f.addFormula(1, 8, someRows(2, 8));
        f.open();
        f.takeFormula();
        f.statements.clear();
        f.print();
        const QStringList empty(6, QStringLiteral("''"));
        QCOMPARE(f.statements,
            (QStringList { kDeleteStatement, insertStatement(QStringLiteral("1"), empty),
                insertStatement(QStringLiteral("2"), empty), kSelectStatement }));
        QCOMPARE(f.scratchRows(), (QStringList { QStringLiteral("1,,,,,,,"), QStringLiteral("2,,,,,,,") }));
        const QStringList pages = f.slipPages();
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().endsWith(kHeader + QStringLiteral("12")), qPrintable(pages.first()));
    }

    // The slip lists the tickets in the grid's order, each with an empty blue number.
    void ticketsOnTheSlipInGridOrder()
    {
        Fixture f;
        f.addFormula(1, 8, kTwelveRows);
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        f.statements.clear();
        f.print();
        QCOMPARE(f.statements.size(), 1 + 12 + 1);
        QCOMPARE(f.statements.at(1),
            insertStatement(QStringLiteral("1"),
                { QStringLiteral("'2'"), QStringLiteral("'5'"), QStringLiteral("'9'"), QStringLiteral("'14'"),
                    QStringLiteral("'21'"), QStringLiteral("'27'") }));
        QCOMPARE(f.scratchRows(), f.gridRows());

        QString rows;
        for (int r = 1; r < f.window->sgResult->RowCount(); ++r) {
            for (int c = 0; c < 7; ++c)
                rows += f.window->sgResult->Cells(c, r);
        }
        const QStringList pages = f.slipPages();
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().endsWith(kHeader + rows), qPrintable(pages.first()));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // A slip of several pages: every page opens with the heading and the column titles.
    void everySlipPageCarriesTheColumnTitles()
    {
        Fixture f;
        f.addFormula(1, 10, someRows(60, 10));
        f.open();
        f.takeFormula();
        f.compute({ 1, 3, 5, 7, 9, 11, 13, 15, 17, 19 });
        f.print();
        const QStringList pages = f.slipPages();
        QCOMPARE(pages.size(), 3);
        for (const QString &page : pages) {
            const QRegularExpressionMatch heading = kHeading.match(page);
            QVERIFY2(heading.hasMatch(), qPrintable(page));
            QVERIFY2(page.mid(heading.capturedLength()).startsWith(kHeader), qPrintable(page));
        }
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // A second print starts from an empty scratch table: nothing of the first is left over.
    void secondPrintStartsEmpty()
    {
        Fixture f;
        f.addFormula(1, 8, kTwelveRows);
        f.addFormula(2, 8, someRows(2, 8));
        f.open();
        f.takeFormula(2); // the older formula, twelve rows
        f.compute(kFavourites);
        f.print();
        QCOMPARE(f.scratchRows().size(), 12);
        const int firstIds = f.dir.scalar(QStringLiteral("SELECT max(id) FROM tb_TempResult")).toInt();

        f.takeFormula(1);
        f.print();
        // The table holds exactly the new formula's two rows: numbered, and with no
        // ticket of the formula taken before (it has not been computed).
        QCOMPARE(f.scratchRows(), (QStringList { QStringLiteral("1,,,,,,,"), QStringLiteral("2,,,,,,,") }));
        QCOMPARE(f.scratchRows(), f.gridRows());
        QVERIFY(f.dir.scalar(QStringLiteral("SELECT min(id) FROM tb_TempResult")).toInt() > firstIds);
        QCOMPARE(f.boxes.previews, 2);
        QVERIFY2(f.slipPages().first().endsWith(kHeader + QStringLiteral("12")), qPrintable(f.slipPages().first()));
    }

    // Two copies of the program print at once. The other copy (its own
    // connection on the same file) refills the scratch table with its one
    // ticket whenever this copy's statements let it, without waiting; and
    // again after this print, as it would once this copy is done. This copy's
    // slip shows its own twelve tickets all the same.
    void anotherCopyPrintingMeanwhile()
    {
        Fixture f;
        f.addFormula(1, 8, kTwelveRows);
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        const QString otherName = QStringLiteral("the other copy");
        int otherPrints = 0;
        const auto otherCopyPrints = [&] {
            QSqlDatabase other = QSqlDatabase::database(otherName);
            QSqlQuery q(other);
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
                return;
            if (q.exec(QStringLiteral("DELETE FROM tb_TempResult"))
                && q.exec(QStringLiteral("INSERT INTO tb_TempResult (zhu, red1, red2, red3, red4, red5, red6, blue) "
                                         "VALUES (1, '7', '8', '10', '11', '12', '13', '')"))
                && q.exec(QStringLiteral("COMMIT")))
                ++otherPrints;
            else
                q.exec(QStringLiteral("ROLLBACK"));
        };
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherName);
            other.setDatabaseName(f.dir.databaseFile());
            other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QVERIFY(other.open());
        }
        const auto closeOther = qScopeGuard([&] {
            QSqlDatabase::database(otherName).close();
            QSqlDatabase::removeDatabase(otherName);
        });
        setStatementRecorder([&](const QString &text) {
            f.statements.append(text);
            otherCopyPrints();
        });
        f.print();
        setStatementRecorder([&f](const QString &text) { f.statements.append(text); });
        otherCopyPrints();
        QVERIFY(otherPrints >= 1);
        QCOMPARE(f.scratchRows(), QStringList { QStringLiteral("1,7,8,10,11,12,13,") });

        QString rows;
        for (int r = 1; r < f.window->sgResult->RowCount(); ++r) {
            for (int c = 0; c < 7; ++c)
                rows += f.window->sgResult->Cells(c, r);
        }
        const QStringList pages = f.slipPages();
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().endsWith(kHeader + rows), qPrintable(pages.first()));
        QVERIFY(f.errors().isEmpty());
    }

    // Blues picked: the export gets an eighth column "蓝球" under the same width rule,
    // and the slip its blue column; the tickets are numbered 1 .. rows × blues.
    void exportAndSlipCarryTheBlue()
    {
        Fixture f;
        f.addFormula(1, 8, kTwelveRows);
        f.open();
        f.takeFormula();
        QTest::mouseClick(f.window->imgBlue.at(15), Qt::LeftButton);
        QTest::mouseClick(f.window->imgBlue.at(2), Qt::LeftButton);
        f.compute(kFavourites);
        QTemporaryDir out;
        f.exportTo(out.path());
        const QStringList files = filesIn(out.path());
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().startsWith(QStringLiteral("双色球[24注]")), qPrintable(files.first()));
        const QByteArray bytes = readAll(QDir(out.path()).filePath(files.first()));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 26);
        QCOMPARE(lines.at(0), QStringLiteral("注数 红球1 红球2 红球3 红球4 红球5 红球6 蓝球 "));
        QCOMPARE(lines.at(1), QStringLiteral(" 1  2   5   9   14  21  27  3 "));
        QCOMPARE(lines.at(2), QStringLiteral(" 2  2   5   9   14  21  27 16 "));
        QCOMPARE(lines.at(24), QStringLiteral("24  9   14  21  27  30  33 16 "));
        QVERIFY(f.errors().isEmpty());

        f.print();
        const QStringList rows = f.scratchRows();
        QCOMPARE(rows.size(), 24);
        QCOMPARE(rows.at(0), QStringLiteral("1,2,5,9,14,21,27,3"));
        QCOMPARE(rows.at(23), QStringLiteral("24,9,14,21,27,30,33,16"));
        const QStringList pages = f.slipPages();
        QVERIFY2(pages.last().endsWith(QStringLiteral("24914212730331"
                                                      "6")),
            qPrintable(pages.last()));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // The slip is made from the computed tickets, not from the grid's texts:
    // a text put into a result cell (here one with a quote) reaches neither
    // the statement nor the slip; the numbers go in as quoted texts.
    void slipTakesTheTicketsNotTheGridTexts()
    {
        Fixture f;
        f.addFormula(1, 8, someRows(1, 8));
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        const QString first = f.window->sgResult->Cells(1, 1);
        QVERIFY(!first.isEmpty());
        f.window->sgResult->setCells(1, 1, QStringLiteral("O'Neil"));
        f.statements.clear();
        f.print();
        QCOMPARE(f.statements.size(), 3);
        QVERIFY2(f.statements.at(1).contains(QStringLiteral(" (1,'%1',").arg(first)), qPrintable(f.statements.at(1)));
        QVERIFY(!f.statements.at(1).contains(QStringLiteral("Neil")));
        QVERIFY(f.scratchRows().first().startsWith(QStringLiteral("1,%1,").arg(first)));
        QVERIFY(!f.slipPages().first().contains(QStringLiteral("O'Neil")));
    }

    // The copy is one group: a statement that fails leaves the scratch table as it was, and the slip
    // shows no ticket rather than those of an earlier print.
    void failedCopyChangesNothing()
    {
        Fixture f;
        f.addFormula(1, 8, someRows(3, 8));
        QVERIFY(f.dir.exec(QStringLiteral("INSERT INTO tb_TempResult (zhu, red1, red2, red3, red4, red5, red6, blue) "
                                          "VALUES (91, '1', '2', '3', '4', '5', '6', '')")));
        QVERIFY(f.dir.exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON tb_TempResult "
                                          "WHEN NEW.zhu = 2 BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        f.print();
        const QStringList texts = f.allBoxTexts();
        QCOMPARE(texts.size(), 1);
        // The database helpers' own three-line message, once: later statements of the group do nothing.
        QVERIFY2(
            texts.first().contains(QStringLiteral("函数名")) && texts.first().contains(QStringLiteral("disk is full")),
            qPrintable(texts.first()));
        QCOMPARE(f.scratchRows(), QStringList { QStringLiteral("91,1,2,3,4,5,6,") });
        QCOMPARE(f.boxes.previews, 1);
        const QStringList pages = f.slipPages();
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().endsWith(kHeader), qPrintable(pages.first()));
    }

    // A long copy shows a modal progress dialog: the window paints, and no other command can run meanwhile.
    void longCopyShowsModalProgress()
    {
        Fixture f;
        // Every insert takes a while, so the copy lasts well over the dialog's delay.
        QVERIFY(f.dir.exec(QStringLiteral(
            "CREATE TRIGGER slow_insert AFTER INSERT ON tb_TempResult BEGIN SELECT count(*) FROM (WITH RECURSIVE "
            "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) SELECT x FROM c); END")));
        // As many tickets as this machine copies in about a second and a half.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(f.dir.exec(QStringLiteral("INSERT INTO tb_TempResult (zhu) SELECT x FROM (WITH RECURSIVE c(x) AS "
                                          "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 40) SELECT x FROM c)")));
        const double perTicketMs = std::max(0.05, clock.nsecsElapsed() / 1e6 / 40);
        QVERIFY(f.dir.exec(QStringLiteral("DELETE FROM tb_TempResult")));
        const int tickets = std::clamp(int(1500 / perTicketMs), 40, 5000);
        f.addFormula(1, 8, someRows(tickets, 8));
        f.open();
        f.takeFormula();
        f.compute(kFavourites);

        QString label;
        bool applicationModal = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
                label = progress->labelText();
                applicationModal = progress->windowModality() == Qt::ApplicationModal && progress->isVisible();
            }
        });
        watch.start(20);
        f.print();
        watch.stop();
        QCOMPARE(label, QStringLiteral("正在准备投注单……"));
        QVERIFY(applicationModal);
        QCOMPARE(f.scratchRows(), f.gridRows());
        QCOMPARE(f.boxes.previews, 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Without the template there is nothing to print: an error box names the file
    // and what to do, no preview opens, and the scratch table is left alone.
    void printWithoutTheTemplate()
    {
        Fixture f;
        f.addFormula(1, 8, someRows(3, 8));
        const QString path = f.dir.dataPath() + QStringLiteral("Print.fr3");
        QVERIFY(QFile::remove(path));
        f.open();
        f.takeFormula();
        f.compute(kFavourites);
        f.print();
        const QStringList errors = f.errors();
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(QStringLiteral("找不到")), qPrintable(errors.first()));
        QCOMPARE(f.boxes.previews, 0);
        QVERIFY(f.scratchRows().isEmpty());
    }

    // A template that reads well but prints no ticket (no data band over frxDs) is refused the same way.
    void printWithATemplateWithoutTickets_data()
    {
        QTest::addColumn<QByteArray>("band");
        QTest::newRow("no data band") << QByteArray();
        QTest::newRow("another data set") << QByteArray("<masterData height=\"7\" dataset=\"other\"/>");
    }

    void printWithATemplateWithoutTickets()
    {
        QFETCH(QByteArray, band);
        Fixture f;
        const QString path = f.dir.dataPath() + QStringLiteral("Print.fr3");
        QFile slip(path);
        QVERIFY(slip.open(QIODevice::WriteOnly | QIODevice::Truncate));
        slip.write("<report version=\"1\"><font name=\"f\" families=\"Arial\" pixelHeight=\"16\"/>"
                   "<page width=\"180\" height=\"240\">"
            + band + "</page></report>");
        slip.close();
        f.open();
        f.print();
        const QStringList errors = f.errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(QStringLiteral("frxDs")), qPrintable(errors.first()));
        QCOMPARE(f.boxes.previews, 0);
    }

    // A template that is not valid: an error box naming the file, no preview, the program goes on.
    void printWithABrokenTemplate()
    {
        Fixture f;
        const QString path = f.dir.dataPath() + QStringLiteral("Print.fr3");
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("object frxReport: TfrxReport\n");
        broken.close();
        f.open();
        f.print();
        const QStringList errors = f.errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
        QCOMPARE(f.boxes.previews, 0);
        QVERIFY(f.window->isVisible());
    }
};

QTEST_MAIN(TestFormsOutput)
#include "tst_forms_output.moc"
