// What a formula really guarantees, as the windows show it: the line under
// the main window's formula grid after a formula is taken, the editor's line
// while rows are typed, and a block of rows pasted into the editor's grid.

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "forms/GuaranteeText.h"
#include "forms/ufrmEditMath.h"
#include "forms/ufrmMain.h"
#include "widgets/MessageBoxes.h"
#include "widgets/NumberEdit.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Rows = QList<QList<int>>;

// A table passed around as 选10 中6保5: 8 of its 210 draws of six meet no row in five positions.
const Rows kSharedTen = { { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3, 7, 8, 9 }, { 1, 2, 4, 7, 9, 10 }, { 1, 2, 5, 8, 9, 10 },
    { 1, 3, 4, 6, 7, 9 }, { 1, 3, 5, 6, 8, 10 }, { 1, 4, 5, 6, 7, 8 }, { 1, 4, 6, 8, 9, 10 }, { 1, 5, 7, 8, 9, 10 },
    { 2, 3, 4, 5, 7, 10 }, { 2, 3, 4, 6, 8, 10 }, { 2, 3, 5, 6, 7, 8 }, { 2, 4, 5, 6, 9, 10 }, { 2, 6, 7, 8, 9, 10 },
    { 3, 4, 5, 7, 9, 10 }, { 3, 4, 6, 7, 8, 9 } };

const QString kNote = QStringLiteral("旋转矩阵只改变中奖的分布，不改变每注的平均价值。");

// Cell texts from a line of blank-separated words.
QStringList cells(const char *line)
{
    // Splits on single blanks only, so "1  2" would give an empty cell between the two numbers.
    return QString::fromLatin1(line).split(u' ');
}

// One row per line, numbers separated by one blank, each line ending in a newline. This is the
// clipboard text the paste tests use.
QString rowsText(const Rows &rows)
{
    QString text;
    for (const QList<int> &row : rows) {
        QStringList numbers;
        for (const int n : row)
            numbers.append(QString::number(n));
        text += numbers.join(u' ') + u'\n';
    }
    return text;
}

// Members are built in order (folder, recorder, window) and destroyed in reverse, so the window
// goes before the database it reads.
class MainFixture final
{
public:
    // The main window opens its list only when the ball pictures are there.
    MainFixture() { QVERIFY(ensureBallPictures(dir)); }

    // A formula with an explicit id, its cells as texts (so that a damaged cell can be stored).
    void addFormula(int id, int xuan, const QString &zhong, const QString &bao, const QList<QStringList> &rows)
    {
        // Builds the SQL text by formatting. zhong and bao are quoted, so any text, including a
        // label that cannot be checked, can be stored. The title is "F" followed by the id.
        QVERIFY(dir.exec(QStringLiteral("INSERT INTO tb_MathTitle (id, title, xuan, zhong, bao, zhu) "
                                        "VALUES (%1, 'F%1', %2, '%3', '%4', %5)")
                             .arg(id)
                             .arg(xuan)
                             .arg(zhong, bao)
                             .arg(rows.size())));
        QStringList values;
        for (int i = 0; i < rows.size(); ++i) {
            QStringList quoted;
            for (const QString &cell : rows.at(i))
                quoted.append(u'\'' + cell + u'\'');
            // zhu in tb_MathContent is the 1-based position of the row within its formula.
            values.append(QStringLiteral("(%1, %2, %3)").arg(id).arg(i + 1).arg(quoted.join(u',')));
        }
        // All rows go in with a single multi-row INSERT.
        QVERIFY(dir.exec(QStringLiteral("INSERT INTO tb_MathContent (TitleID, zhu, red1, red2, red3, red4, red5, red6) "
                                        "VALUES ")
            + values.join(u',')));
    }

    // Converts whole-number rows to texts for the overload above.
    void addFormula(int id, int xuan, int zhong, int bao, const Rows &rows)
    {
        QList<QStringList> cells;
        for (const QList<int> &row : rows) {
            QStringList texts;
            for (const int n : row)
                texts.append(QString::number(n));
            cells.append(texts);
        }
        addFormula(id, xuan, QString::number(zhong), QString::number(bao), cells);
    }

    // Every test here stores its formulas before calling open().
    TfrmMain &open()
    {
        window = std::make_unique<TfrmMain>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the main window was not exposed");
        return *window;
    }

    // The list shows the newest (largest id) first.
    void clickListRow(int row)
    {
        // The model has no header row, so list row N is model row N − 1. Scrolling first puts the
        // cell on screen before its rectangle is clicked.
        StringGrid *list = window->sgMathTitle;
        list->scrollTo(list->model()->index(row - 1, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, row).center());
    }

    // Takes a list row and waits for the guarantee line to say its last word.
    QString take(int row)
    {
        // The spy exists before the click, so a guaranteeShown sent during the click itself is not
        // missed. The wait runs only if none arrived yet.
        QSignalSpy shown(window.get(), &TfrmMain::guaranteeShown);
        clickListRow(row);
        if (shown.isEmpty() && !shown.wait(5000))
            return QStringLiteral("<no guarantee line>");
        return window->lblGuarantee->text();
    }

    TempAppDir dir { true };
    Seam::Recorder boxes;
    std::unique_ptr<TfrmMain> window;
};

} // namespace

class TestFormsGuarantee final : public QObject
{
    Q_OBJECT

private slots:
    // Reports from the code under test go to ShowPlainMessage; the tests then check that no box
    // was recorded.
    void initTestCase()
    {
        setMessageReporter([](const QString &text) { ShowPlainMessage(text); });
    }

    // ---- the main window ----------------------------------------------------------

    void takingAFormulaShowsWhatItGuarantees_data()
    {
        QTest::addColumn<int>("xuan");
        QTest::addColumn<int>("zhong");
        QTest::addColumn<int>("bao");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("expected");

        // 210 = C(10,6) draws. 210 / 1,107,568 ≈ 0.00019, i.e. 0.019 %, and 1,107,568 / 210 ≈
        // 5,274 periods.
        QTest::newRow("shared 选10 labelled 中6保5 has 8 holes")
            << 10 << 6 << 5 << kSharedTen
            << QStringLiteral("公式标注 中6保5，实测有 8/210 种开奖只保4，例如序数 1 2 3 6 7 10\n"
                              "实测: 中6保4 ✔  中5保4 ✔  中4保3 ✔  中3保3 ✔\n"
                              "中6 的前提（开奖的 6 个红球全在 10 个心水号码中）的概率约 0.019 %，约 5,274 期一次\n")
                + kNote;
        // With 选7 there are C(7,6) = 7 draws of six: 7 / 1,107,568 ≈ 0.00063 %, and 1,107,568 / 7
        // = 158,224 periods.
        QTest::newRow("one row of 选7 does guarantee 中6保5")
            << 7 << 6 << 5 << Rows { { 1, 2, 3, 4, 5, 6 } }
            << QStringLiteral("实测: 中6保5 ✔  中5保4 ✔  中4保3 ✔  中3保2 ✔\n"
                              "中6 的前提（开奖的 6 个红球全在 7 个心水号码中）的概率约 0.00063 %，约 158,224 期一次\n")
                + kNote;
        // Draws with at least five of six among 12: C(12,6) + C(12,5)·21 = 924 + 16,632 = 17,556.
        // That gives 17,556 / 1,107,568 ≈ 1.59 %, about once in 63 periods. The 792 are the
        // C(12,5) choices of five.
        QTest::newRow("中5 premise counts at least five of the six")
            << 12 << 5 << 5 << Rows { { 1, 2, 3, 4, 5, 6 }, { 7, 8, 9, 10, 11, 12 } }
            << QStringLiteral(
                   "公式标注 中5保5，实测有 780/792 种开奖未保5（最少只保3），例如序数 1 2 3 4 7\n"
                   "实测: 中6保3 ✔  中5保3 ✔  中4保2 ✔  中3保2 ✔\n"
                   "中5 的前提（开奖的 6 个红球至少有 5 个在 12 个心水号码中）的概率约 1.59 %，约 63 期一次\n")
                + kNote;
    }

    // The line is hidden until a formula is taken. Taking one also switches the result tabs to the
    // formula's content sheet.
    void takingAFormulaShowsWhatItGuarantees()
    {
        QFETCH(int, xuan);
        QFETCH(int, zhong);
        QFETCH(int, bao);
        QFETCH(Rows, rows);
        QFETCH(QString, expected);

        MainFixture f;
        f.addFormula(1, xuan, zhong, bao, rows);
        TfrmMain &w = f.open();
        QVERIFY(w.lblGuarantee->isHidden());
        QCOMPARE(f.take(1), expected);
        QVERIFY(w.lblGuarantee->isVisible());
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtMathContent);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void badStoredRowsAreNamedNotChecked_data()
    {
        QTest::addColumn<QStringList>("secondRow");
        QTest::addColumn<QString>("expected");

        QTest::newRow("position above 选")
            << cells("1 2 3 4 5 12") << QStringLiteral("实测: 公式第 2 行：序数 12 超出 1 到 10，无法检查");
        QTest::newRow("repeated position")
            << cells("1 2 3 3 5 6") << QStringLiteral("实测: 公式第 2 行：序数 3 重复，无法检查");
        QTest::newRow("not a number") << cells("1 x 3 4 5 6")
                                      << QStringLiteral("实测: 公式第 2 行第 2 列“x”不是数字，无法检查");
    }

    // The damaged row is the second of three, so the message must name row 2 rather than the first
    // row read.
    void badStoredRowsAreNamedNotChecked()
    {
        QFETCH(QStringList, secondRow);
        QFETCH(QString, expected);

        MainFixture f;
        f.addFormula(1, 10, QStringLiteral("6"), QStringLiteral("5"),
            { cells("1 2 3 4 5 6"), secondRow, cells("5 6 7 8 9 10") });
        f.open();
        QCOMPARE(f.take(1), expected);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // 保7 is above 中6, so the label cannot be checked; the measured result still follows on the
    // next line.
    void storedLabelThatCannotBeCheckedIsSaidSo()
    {
        MainFixture f;
        f.addFormula(1, 7, 6, 7, { { 1, 2, 3, 4, 5, 6 } });
        f.open();
        const QString text = f.take(1);
        QVERIFY2(text.startsWith(QStringLiteral("公式标注 中6保7 无法核对：中应在 1 到 6，保在 1 到中之间\n"
                                                "实测: 中6保5 ✔")),
            qPrintable(text));
    }

    // The 400-row 选33 formula, id 2, is row 1 of the list. It is taken first and the one-row
    // formula right after it. The 300 ms wait gives a late result from the first check time to
    // arrive. Only the second formula's line may be shown, and FXuan must be 7.
    void onlyTheFormulaTakenLastIsShown()
    {
        MainFixture f;
        Rows big;
        for (int i = 0; i < 400; ++i)
            big.append({ i % 28 + 1, i % 28 + 2, i % 28 + 3, i % 27 + 5, i % 25 + 9, 33 - i % 3 });
        f.addFormula(1, 7, 6, 5, { { 1, 2, 3, 4, 5, 6 } });
        f.addFormula(2, 33, 6, 5, big); // listed first
        TfrmMain &w = f.open();
        QSignalSpy shown(&w, &TfrmMain::guaranteeShown);
        // Both taken before either check can report.
        f.clickListRow(1);
        f.clickListRow(2);
        QTRY_VERIFY(!shown.isEmpty());
        QTest::qWait(300);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(w.lblGuarantee->text().startsWith(QStringLiteral("实测: 中6保5 ✔  中5保4 ✔")),
            qPrintable(w.lblGuarantee->text()));
        QCOMPARE(w.FXuan, 7);
    }

    // The window is destroyed right after a 2,000-row 选33 formula is taken, while its check is
    // still running.
    void closingWhileACheckRunsIsSafe()
    {
        MainFixture f;
        Rows big;
        for (int i = 0; i < 2000; ++i)
            big.append({ i % 27 + 1, i % 27 + 2, i % 26 + 4, i % 25 + 6, i % 23 + 8, i % 21 + 13 });
        f.addFormula(1, 33, 6, 5, big);
        f.open();
        f.clickListRow(1);
        f.window.reset();
        // Whatever the worker still delivers finds nobody to show it to.
        QTest::qWait(300);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void percentages_data()
    {
        QTest::addColumn<double>("probability");
        QTest::addColumn<QString>("expected");
        // 924 = C(12,6); 924 / 1,107,568 ≈ 0.000834, i.e. about 0.0834 %, shown as "0.083".
        QTest::newRow("all six among 12") << 924.0 / 1107568.0 << QStringLiteral("0.083");
        // 0.0234567 is 2.34567 %, shown as "2.35"; likewise 0.4537 is shown as "45.4".
        QTest::newRow("a few percent") << 0.0234567 << QStringLiteral("2.35");
        QTest::newRow("tens of percent") << 0.4537 << QStringLiteral("45.4");
        QTest::newRow("certain") << 1.0 << QStringLiteral("100");
        QTest::newRow("impossible") << 0.0 << QStringLiteral("0");
    }

    void percentages()
    {
        QFETCH(double, probability);
        QFETCH(QString, expected);
        QCOMPARE(percentText(probability), expected);
    }

    // ---- the editor ---------------------------------------------------------------

    void editorLineFollowsTheTypedRows()
    {
        // 注 2 gives two data rows; only the first is typed here.
        Editor e;
        TfrmEditMath &w = *e.w;
        w.edtXuan->setText(QStringLiteral("7"));
        w.edtZhong->setText(QStringLiteral("6"));
        w.edtBao->setText(QStringLiteral("5"));
        w.edtZhu->setText(QStringLiteral("2"));
        const QString message = w.lblMsg->text();

        for (int c = 1; c <= 5; ++c)
            e.typeCell(1, c, QString::number(c));
        // Five of six cells typed: no row is complete yet.
        QTRY_COMPARE(w.guaranteeText(), QStringLiteral("实测: 尚无填完的行"));
        e.typeCell(1, 6, QStringLiteral("6"));
        // Row 1 is 1–6 among 选7. Row 2 is still empty and is left out of the count.
        QTRY_COMPARE(w.guaranteeText(), QStringLiteral("实测: 中6保5 ✔（1 行未填完，未计入）"));

        // Against the fields as they change.
        w.edtBao->setText(QStringLiteral("6"));
        // Of the C(7,6) = 7 draws, only 1–6 itself meets the row in all six positions. The other 6
        // meet it in five, hence 6/7 and 实保5.
        QTRY_COMPARE(
            w.guaranteeText(), QStringLiteral("实测: 中6保6：6/7 种开奖未达到（实保5）（1 行未填完，未计入）"));
        w.edtZhu->setText(QStringLiteral("1"));
        // 注 1 drops the unfilled row, and its remark goes.
        QTRY_COMPARE(w.guaranteeText(), QStringLiteral("实测: 中6保6：6/7 种开奖未达到（实保5）"));
        QVERIFY(w.lblGuarantee->isVisible());
        QCOMPARE(w.lblGuarantee->toolTip(), w.guaranteeText());

        // A repeated position is named with its row.
        w.edtZhu->setText(QStringLiteral("2"));
        for (int c = 1; c <= 6; ++c)
            e.typeCell(2, c, QString::number(c == 6 ? 1 : c));
        QTRY_COMPARE(w.guaranteeText(), QStringLiteral("实测: 第 2 行：序数 1 重复"));

        // The line never writes the message line.
        QCOMPARE(w.lblMsg->text(), message);
    }

    // The shared table holds for 中6保4 only, yet 增加 stores it as labelled.
    void editorLineNeverBlocksASave()
    {
        Editor e;
        TfrmEditMath &w = *e.w;
        w.edtTitle->setText(QStringLiteral("共享表"));
        w.edtXuan->setText(QStringLiteral("10"));
        w.edtZhong->setText(QStringLiteral("6"));
        w.edtBao->setText(QStringLiteral("5"));
        QGuiApplication::clipboard()->setText(rowsText(kSharedTen));
        e.pasteOnGrid();
        QTRY_COMPARE(w.guaranteeText(), QStringLiteral("实测: 中6保5：8/210 种开奖未达到（实保4）"));
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        QCOMPARE(e.dir.scalar(QStringLiteral("select count(*) from tb_MathContent")), QStringLiteral("16"));
        // The concatenated "6516" is 中 6, 保 5 and 16 rows, stored as labelled.
        QCOMPARE(e.dir.scalar(QStringLiteral("select zhong || bao || zhu from tb_MathTitle")), QStringLiteral("6516"));
    }

    void pastedBlockFillsTheGrid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("the shared table") << rowsText(kSharedTen) << kSharedTen;
        // Enumeration commas, full-width commas, tabs, leading zeros, blank lines, CRLF and
        // surrounding blanks are all accepted as separators.
        QTest::newRow("as tables on the web write it")
            << QStringLiteral("01、02、03、04、05、06\r\n\r\n07，08，09，10，01，02\r\n  3\t4\t5\t6\t7\t8  \r\n")
            << Rows { { 1, 2, 3, 4, 5, 6 }, { 7, 8, 9, 10, 1, 2 }, { 3, 4, 5, 6, 7, 8 } };
    }

    void pastedBlockFillsTheGrid()
    {
        QFETCH(QString, text);
        QFETCH(Rows, rows);

        Editor e;
        TfrmEditMath &w = *e.w;
        w.edtXuan->setText(QStringLiteral("10"));
        // 注 40 with a stray value in row 30: after the paste the grid has exactly the pasted rows,
        // so that row is gone.
        w.edtZhu->setText(QStringLiteral("40"));
        w.sgMathContent->setCells(3, 30, QStringLiteral("9"));
        QGuiApplication::clipboard()->setText(text);
        e.pasteOnGrid();

        QCOMPARE(w.edtZhu->text(), QString::number(rows.size()));
        QCOMPARE(w.sgMathContent->RowCount(), rows.size() + 1);
        for (int r = 1; r <= rows.size(); ++r) {
            QCOMPARE(w.sgMathContent->Cells(0, r), QString::number(r));
            for (int c = 1; c <= 6; ++c)
                QCOMPARE(w.sgMathContent->Cells(c, r), QString::number(rows.at(r - 1).at(c - 1)));
        }
        // A good paste leaves the message line empty apart from its prefix.
        QVERIFY2(w.lblMsg->text() == QStringLiteral("提示:"), qPrintable(w.lblMsg->text()));
    }

    void malformedBlockChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        QTest::newRow("short line") << QStringLiteral("1 2 3 4 5 6\n2 3 4 5 6 7\n1 2 3 4 5\n")
                                    << QStringLiteral("提示: 第 3 行：应有 6 个数，实有 5 个");
        // Two lines are out of range; the message names the first and counts both.
        QTest::newRow("above 选, twice") << QStringLiteral("1 2 3 4 5 11\n1 2 3 4 5 6\n1 2 3 4 5 12\n")
                                         << QStringLiteral("提示: 第 1 行：序数 11 超出 1 到 10（共 2 行有误）");
        QTest::newRow("no rows at all") << QStringLiteral("\n \n") << QStringLiteral("提示: 剪贴板中没有公式的行");
    }

    // The editor's 注, row count and cells must stay exactly as before the bad paste.
    void malformedBlockChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);

        Editor e;
        TfrmEditMath &w = *e.w;
        w.edtXuan->setText(QStringLiteral("10"));
        w.edtZhu->setText(QStringLiteral("2"));
        w.sgMathContent->setCells(1, 1, QStringLiteral("4"));
        QGuiApplication::clipboard()->setText(text);
        e.pasteOnGrid();
        QCOMPARE(w.lblMsg->text(), message);
        QCOMPARE(w.edtZhu->text(), QStringLiteral("2"));
        QCOMPARE(w.sgMathContent->RowCount(), 3);
        QCOMPARE(w.sgMathContent->Cells(1, 1), QStringLiteral("4"));
        QCOMPARE(w.sgMathContent->Cells(2, 1), QString());
    }

    // With 选 empty nothing is pasted, and 注 keeps the fresh editor's 1.
    void pasteNeedsXuanFirst()
    {
        Editor e;
        TfrmEditMath &w = *e.w;
        w.edtXuan->setText(QString());
        QGuiApplication::clipboard()->setText(rowsText(kSharedTen));
        e.pasteOnGrid();
        QCOMPARE(w.lblMsg->text(), QStringLiteral("提示: 请先填写【选】（心水号码数量），再粘贴公式"));
        QCOMPARE(w.edtZhu->text(), QStringLiteral("1"));
        QCOMPARE(w.sgMathContent->Cells(1, 1), QString());
    }

    void pasteInAnOpenCellStaysInTheCell()
    {
        Editor e;
        TfrmEditMath &w = *e.w;
        w.edtXuan->setText(QStringLiteral("10"));
        w.edtZhu->setText(QStringLiteral("3"));
        w.sgMathContent->setRow(1);
        w.sgMathContent->setCol(1);
        // Typing a digit on the grid opens the cell's line editor, so the Ctrl+V below goes to
        // that editor, not to the grid.
        QTest::keyClick(w.sgMathContent, '1');
        QLineEdit *editor = e.openEditor();
        QVERIFY(editor);
        QGuiApplication::clipboard()->setText(rowsText(kSharedTen));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("1")); // the cell's digit filter refuses the block
        QCOMPARE(w.edtZhu->text(), QStringLiteral("3"));
        QCOMPARE(w.sgMathContent->RowCount(), 4);
    }

private:
    // The window is released explicitly before the recorder and the folder, which are destroyed
    // after the destructor's body.
    struct Editor
    {
        Editor()
        {
            w = std::make_unique<TfrmEditMath>();
            // The message line's automatic clearing is stopped so messages stay while a test reads
            // them.
            w->tmrAutoClearMsg->stop();
            w->show();
            if (!QTest::qWaitForWindowExposed(w.get()))
                qWarning("the editor was not exposed");
        }
        ~Editor() { w.reset(); }

        // The cell editor is the visible QLineEdit inside the grid's viewport; nullptr when no
        // cell is being edited.
        QLineEdit *openEditor() const
        {
            const auto editors = w->sgMathContent->viewport()->findChildren<QLineEdit *>();
            for (QLineEdit *editor : editors) {
                if (editor->isVisible())
                    return editor;
            }
            return nullptr;
        }

        // Types a number into a data cell and ends the edit with Enter, as a player does.
        void typeCell(int row, int col, const QString &digits)
        {
            StringGrid *grid = w->sgMathContent;
            grid->setRow(row);
            grid->setCol(col);
            QTest::keyClick(grid, digits.at(0).toLatin1());
            QLineEdit *editor = openEditor();
            QVERIFY(editor);
            QTest::keyClicks(editor, digits.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!openEditor());
        }

        // Pastes with the current cell at row 1, column 1, as if the player pressed Ctrl+V on the
        // grid.
        void pasteOnGrid()
        {
            w->sgMathContent->setRow(1);
            w->sgMathContent->setCol(1);
            QTest::keyClick(w->sgMathContent, Qt::Key_V, Qt::ControlModifier);
        }

        TempAppDir dir;
        Seam::Recorder boxes;
        std::unique_ptr<TfrmEditMath> w;
    };
};

QTEST_MAIN(TestFormsGuarantee)
#include "tst_forms_guarantee.moc"
