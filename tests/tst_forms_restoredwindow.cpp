// The main window restored (not maximised) on a screen of a known size: the
// three steps get their widths, and the totals line wraps only between words.
// The program gets its own offscreen screens of 1920 x 1080 and, beside it,
// 1366 x 768 (see main below).

#include "TestSupport.h"

#include "forms/DrawCheckDialog.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/LabelText.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"
#include "widgets/WordWrapLabel.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QSize kScreen(1920, 1080);
const QSize kSmallScreen(1366, 768);

// The phrases of a totals or promise text that must never come apart.
QStringList wholePhrases(const QString &text)
{
    static const QRegularExpression phrase(
        QStringLiteral("共计 \\d+ 注|蓝球 \\d+ 个|= \\d+ 注|金额 \\d+ 元|计算成功 [\\d:]+|蓝球|红球|号码"));
    QStringList found;
    for (auto it = phrase.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

// Every phrase that must stay whole stands whole on one of the label's lines.
void checkPhrasesStayWhole(const WordWrapLabel *label)
{
    const QStringList lines = label->shownLines();
    for (const QString &whole : wholePhrases(label->text())) {
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(whole); }),
            qPrintable(QStringLiteral("“%1” is split in: %2").arg(whole, lines.join(u'/'))));
    }
}

// Every column of the grid is in view without sideways scrolling.
bool showsEveryColumn(const StringGrid *grid)
{
    if (grid->horizontalScrollBar()->maximum() != 0)
        return false;
    for (int c = 0; c < grid->ColCount(); ++c) {
        if (grid->ColWidths(c) > 0 && !grid->viewport()->rect().contains(grid->cellRect(c, 0).adjusted(0, 0, -1, -1)))
            return false;
    }
    return true;
}

// What the totals line shows, checked against its own text: no word is
// split over two lines, and every line fits the label.
void checkNoWordIsSplit(const WordWrapLabel *label)
{
    const QStringList lines = label->shownLines();
    QCOMPARE(WordWrapLabel::words(lines.join(u'\n')), WordWrapLabel::words(label->text()));
    const QFontMetrics fm(label->font());
    for (const QString &line : lines) {
        QVERIFY2(fm.horizontalAdvance(line) <= label->contentsRect().width(),
            qPrintable(QStringLiteral("“%1” is wider than %2").arg(line).arg(label->contentsRect().width())));
    }
    // Every line is in view, once the layout has caught up with the text.
    QTRY_VERIFY2(label->height() >= int(lines.size()) * fm.lineSpacing(),
        qPrintable(QStringLiteral("%1 lines in %2 px").arg(lines.size()).arg(label->height())));
}

} // namespace

class TestRestoredWindow final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<TempAppDir>(true);
        QVERIFY(m_dir->isValid());
        QVERIFY(ensureBallPictures(*m_dir));
        // Enough formulas for the list to scroll, the first one long enough for the grids to.
        for (int id = 1; id <= 40; ++id)
            QCOMPARE(m_dir->insertFormula(QStringLiteral("公式 %1").arg(id), 8, 5, 4, someRows(3, 8), id), id);
        // Newest first: this one heads the list.
        QCOMPARE(
            m_dir->insertFormula(QStringLiteral("十选 中6保5 长的公式名称"), 10, 6, 5, someRows(200, 10), 100), 100);
        m_seam = std::make_unique<Seam::Recorder>();
    }

    void cleanup()
    {
        m_seam.reset();
        m_dir.reset();
    }

    void screenIsTheOneAskedFor() { QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), kScreen); }

    void restoredWindowShowsTheThreeStepsWhole()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowState(), Qt::WindowNoState);

        // On the screen, centred, and no smaller than it used to be.
        const QRect screen = w.screen()->availableGeometry();
        QVERIFY(screen.contains(w.geometry()));
        // The frame the platform adds once the window is shown moves the client
        // area by its margin: with an odd width or height that is two pixels off centre.
        QVERIFY(qAbs(w.geometry().center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(w.geometry().center().y() - screen.center().y()) <= 2);
        QVERIFY(w.centralWidget()->width() >= 984);
        QVERIFY(w.centralWidget()->height() >= 532);

        // Step 1: the whole list, 选/中/保/注数 included, even with its scroll bar.
        QCOMPARE(w.grp1->width(), 500);
        QVERIFY(w.sgMathTitle->verticalScrollBar()->isVisible());
        QVERIFY(showsEveryColumn(w.sgMathTitle));
        // Step 2: the board at its width, every ball inside the window.
        QCOMPARE(w.grpAllBalls->width(), 210);
        for (const BallPicture *ball : w.imgRed)
            QVERIFY(w.centralWidget()->rect().contains(ball->mapTo(w.centralWidget(), ball->rect().bottomRight())));

        // Step 3: a long formula's grids show every column beside their scroll bars.
        StringGrid *list = w.sgMathTitle;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
        QCOMPARE(w.FXuan, 10);
        QTRY_VERIFY(w.sgMathContent->verticalScrollBar()->isVisible());
        QVERIFY(showsEveryColumn(w.sgMathContent));
        for (int n = 1; n <= 10; ++n)
            QTest::mouseClick(w.imgRed.at(n * 3 - 1), Qt::LeftButton);
        QTest::mouseClick(w.btnCompute, Qt::LeftButton);
        QVERIFY(m_seam->boxes.isEmpty());
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtResult);
        QTRY_VERIFY(w.sgResult->verticalScrollBar()->isVisible());
        QVERIFY(showsEveryColumn(w.sgResult));

        // The totals: their two lines as written, under the buttons.
        auto *totals = qobject_cast<WordWrapLabel *>(w.lblMsg);
        QVERIFY(totals);
        QTRY_COMPARE(totals->shownLines(), labelText(w.lblMsg).split(u'\r'));
        QVERIFY(totals->mapTo(&w, QPoint(0, 0)).y() >= w.btnExport->mapTo(&w, QPoint(0, w.btnExport->height())).y());
        checkNoWordIsSplit(totals);
    }

    void totalsNeverBreakInsideAWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("windowWidth"); // 0: as narrow as the window goes
        const QStringList texts { QStringLiteral("共计 0 注，金额 0 元"),
            QStringLiteral("计算成功 09:05:03\r共计 12345 注|金额 24690 元"),
            QStringLiteral("已选择 11 个红球，公式只用 8 个：请先取消 3 个") };
        for (const QString &text : texts) {
            for (const int width : { 0, 984, 1280 })
                QTest::addRow("%s at %d", qPrintable(text.left(6)), width) << text << width;
        }
    }

    void totalsNeverBreakInsideAWord()
    {
        QFETCH(QString, text);
        QFETCH(int, windowWidth);
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        setLabelText(w.lblMsg, text);
        w.resize(windowWidth > 0 ? windowWidth : w.minimumSizeHint().width(), w.height());
        QTRY_COMPARE(w.width(), windowWidth > 0 ? windowWidth : w.minimumSizeHint().width());
        auto *totals = qobject_cast<WordWrapLabel *>(w.lblMsg);
        QVERIFY(totals);
        QTRY_VERIFY(totals->height() >= int(totals->shownLines().size()) * totals->fontMetrics().lineSpacing());
        checkNoWordIsSplit(totals);
        // However narrow the window gets, the label keeps room for its widest word ("金额" stays whole).
        const QFontMetrics fm(totals->font());
        for (const QString &word : WordWrapLabel::words(totals->text()))
            QVERIFY2(totals->width() >= fm.horizontalAdvance(word), qPrintable(word));
    }

    void totalsFitTwoLines_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("1920 x 1080") << 0;
        QTest::newRow("1366 x 768") << 1;
    }

    // With blues picked the totals keep to two lines, on the restored window
    // and on a small screen, breaking between whole phrases only; the promise
    // line never breaks inside a word either. The 开奖对奖 dialog stays off
    // the grid it colours.
    void totalsFitTwoLines()
    {
        QFETCH(int, screen);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QScreen *target = QGuiApplication::screens().at(screen);
        // A formula the guarantee check can measure: 20 rows of six neighbours among ten.
        QList<QList<int>> rows;
        for (int i = 0; i < 20; ++i) {
            QList<int> row;
            for (int j = 0; j < 6; ++j)
                row.append((i + j) % 10 + 1);
            std::sort(row.begin(), row.end());
            rows.append(row);
        }
        QCOMPARE(m_dir->insertFormula(QStringLiteral("十选 二十注"), 10, 6, 5, rows, 200), 200);
        TfrmMain w;
        w.setScreen(target);
        w.placeRestoredWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(target->availableGeometry().contains(w.frameGeometry()));

        StringGrid *list = w.sgMathTitle;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
        QCOMPARE(w.FXuan, 10);
        for (int n = 1; n <= 10; ++n)
            QTest::mouseClick(w.imgRed.at(n * 3 - 1), Qt::LeftButton);
        QTest::mouseClick(w.imgBlue.at(0), Qt::LeftButton);
        QTest::mouseClick(w.imgBlue.at(15), Qt::LeftButton);
        QTest::mouseClick(w.btnCompute, Qt::LeftButton);
        QVERIFY(m_seam->boxes.isEmpty());
        QVERIFY(labelText(w.lblMsg).endsWith(QStringLiteral("共计 20 注 × 蓝球 2 个 = 40 注|金额 80 元")));

        auto *totals = qobject_cast<WordWrapLabel *>(w.lblMsg);
        QVERIFY(totals);
        const auto checkTotals = [&] {
            QTRY_VERIFY(totals->shownLines().size() <= 2);
            checkNoWordIsSplit(totals);
            checkPhrasesStayWhole(totals);
        };
        checkTotals();
        // The picks changed: the same two lines with the word of it.
        QTest::mouseClick(w.imgBlue.at(7), Qt::LeftButton);
        QVERIFY(labelText(w.lblMsg).startsWith(QStringLiteral("号码已改动，请重新计算\r")));
        checkTotals();
        QTest::mouseClick(w.imgBlue.at(7), Qt::LeftButton);

        auto *promise = qobject_cast<WordWrapLabel *>(w.lblPrizeGuarantee);
        QVERIFY(promise);
        QTRY_VERIFY(promise->isVisible());
        checkNoWordIsSplit(promise);
        checkPhrasesStayWhole(promise);

        QTest::mouseClick(w.btnDrawCheck, Qt::LeftButton);
        QVERIFY(w.dlgDrawCheck && w.dlgDrawCheck->isVisible());
        QTest::keyClicks(w.dlgDrawCheck->edtDraw, QStringLiteral("03 06 09 12 15 18 + 01"));
        QTest::mouseClick(w.dlgDrawCheck->btnCheck, Qt::LeftButton);
        QVERIFY(w.sgResult->rowColour(1).isValid());
        const QRect grid(w.sgResult->mapToGlobal(QPoint(0, 0)), w.sgResult->size());
        QTRY_VERIFY2(!w.dlgDrawCheck->frameGeometry().intersects(grid),
            qPrintable(QStringLiteral("dialog %1,%2 %3x%4 over grid %5,%6 %7x%8")
                           .arg(w.dlgDrawCheck->frameGeometry().x())
                           .arg(w.dlgDrawCheck->frameGeometry().y())
                           .arg(w.dlgDrawCheck->frameGeometry().width())
                           .arg(w.dlgDrawCheck->frameGeometry().height())
                           .arg(grid.x())
                           .arg(grid.y())
                           .arg(grid.width())
                           .arg(grid.height())));
        QVERIFY(target->availableGeometry().contains(w.dlgDrawCheck->frameGeometry()));
        // The 奖级 column is in view beside the numbers.
        QTRY_VERIFY(showsEveryColumn(w.sgResult));
        w.dlgDrawCheck->close();
    }

private:
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<Seam::Recorder> m_seam;
};

int main(int argc, char **argv)
{
    // A screen of a known size, whatever the machine has.
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2, )"
                                     R"("logicalDpi": 96}, {"name": "small", "x": %1, "y": 0, "width": %3, )"
                                     R"("height": %4, "logicalDpi": 96}]})")
                          .arg(kScreen.width())
                          .arg(kScreen.height())
                          .arg(kSmallScreen.width())
                          .arg(kSmallScreen.height())
                          .toUtf8())
            < 0) {
        qCritical("cannot write %s", qPrintable(config));
        return 1;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestRestoredWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_forms_restoredwindow.moc"
