// "开奖对奖": the computed tickets checked against a draw typed into the
// dialog, driven with real clicks and keys on the real main window.

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "forms/DrawCheckDialog.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/LabelText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

class Fixture final
{
public:
    Fixture()
    {
        ensureBallPictures(dir);
        // Two rows over eight favourites: any five of them hold three in one row.
        QCOMPARE(dir.insertFormula(QStringLiteral("八选"), 8, 6, 5,
                     QList<QList<int>> { { 1, 2, 3, 4, 5, 6 }, { 3, 4, 5, 6, 7, 8 } }, 1),
            1);
        window = std::make_unique<TfrmMain>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the main window was not exposed");
    }

    // Takes the formula, picks the reds and blues and computes, once the guarantee check has reported.
    void compute(const QList<int> &reds, const QList<int> &blues)
    {
        QSignalSpy shown(window.get(), &TfrmMain::guaranteeShown);
        StringGrid *list = window->sgMathTitle;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
        QTRY_VERIFY(shown.count() >= 1);
        for (const int n : reds)
            QTest::mouseClick(window->imgRed.at(n - 1), Qt::LeftButton);
        for (const int n : blues)
            QTest::mouseClick(window->imgBlue.at(n - 1), Qt::LeftButton);
        QTest::mouseClick(window->btnCompute, Qt::LeftButton);
    }

    void enterDraw(const QString &text)
    {
        DrawCheckDialog *dialog = window->dlgDrawCheck;
        dialog->edtDraw->clear();
        QTest::keyClicks(dialog->edtDraw, text);
        QTest::mouseClick(dialog->btnCheck, Qt::LeftButton);
    }

    TempAppDir dir { true };
    Seam::Recorder boxes;
    std::unique_ptr<TfrmMain> window;
};

} // namespace

class TestFormsDrawCheck final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setMessageReporter([](const QString &text) { ShowPlainMessage(text); });
    }

    // Tickets 1..4: reds 2 5 9 11 17 20 and 9 11 17 20 26 31, each with blues 7 and 16.
    void everyTicketShowsItsPrize()
    {
        Fixture f;
        f.compute({ 31, 2, 20, 5, 26, 9, 17, 11 }, { 7, 16 });
        TfrmMain &w = *f.window;
        QCOMPARE(w.sgResult->RowCount(), 5);
        QCOMPARE(w.sgResult->ColCount(), 8);
        QCOMPARE(w.btnDrawCheck->text(), QStringLiteral("开奖对奖"));
        QTest::mouseClick(w.btnDrawCheck, Qt::LeftButton);
        QVERIFY(w.dlgDrawCheck);
        QVERIFY(w.dlgDrawCheck->isVisible());
        QCOMPARE(w.dlgDrawCheck->windowTitle(), QStringLiteral("开奖对奖"));

        f.enterDraw(QStringLiteral("2,5,9,11,17,33|07"));
        QCOMPARE(w.dlgDrawCheck->lblMsg->text(), QString());
        QCOMPARE(w.dlgDrawCheck->edtDraw->text(), QStringLiteral("02 05 09 11 17 33 + 07"));
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtResult);
        // Every ticket: its level and amount in the 奖级 column.
        QCOMPARE(w.sgResult->ColCount(), 9);
        QCOMPARE(w.sgResult->Cells(8, 0), QStringLiteral("奖级"));
        QCOMPARE((QStringList { w.sgResult->Cells(8, 1), w.sgResult->Cells(8, 2), w.sgResult->Cells(8, 3),
                     w.sgResult->Cells(8, 4) }),
            (QStringList { QStringLiteral("三等奖 3,000 元"), QStringLiteral("四等奖 200 元"),
                QStringLiteral("五等奖 10 元"), QStringLiteral("未中奖") }));
        // Written whole: a winning row is drawn in bold, within the cell's margins.
        QFont bold = w.sgResult->font();
        bold.setBold(true);
        const int margins
            = 2 * (w.sgResult->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w.sgResult) + 1);
        QVERIFY2(QFontMetrics(bold).horizontalAdvance(w.sgResult->Cells(8, 1)) + margins <= w.sgResult->ColWidths(8),
            qPrintable(QStringLiteral("%1 + %2 > %3")
                           .arg(QFontMetrics(bold).horizontalAdvance(w.sgResult->Cells(8, 1)))
                           .arg(margins)
                           .arg(w.sgResult->ColWidths(8))));
        // One colour per level: 5+1 三等奖, 5+0 四等奖, 3+1 五等奖, 3+0 nothing.
        const QColor third = w.sgResult->rowColour(1);
        const QColor fourth = w.sgResult->rowColour(2);
        const QColor fifth = w.sgResult->rowColour(3);
        QVERIFY(third.isValid() && fourth.isValid() && fifth.isValid());
        QVERIFY(third != fourth && fourth != fifth && third != fifth);
        QVERIFY(!w.sgResult->rowColour(4).isValid());
        // The balls that were drawn are marked: ticket 1 holds 2 5 9 11 17 of the reds and the blue 07.
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(w.sgResult->cellLook(1, c).background.isValid(), c <= 5);
        QVERIFY(w.sgResult->cellLook(1, 7).background.isValid());
        QVERIFY(!w.sgResult->cellLook(2, 7).background.isValid()); // blue 16
        QVERIFY(w.sgResult->cellLook(4, 1).background.isValid()); // 09
        QVERIFY(!w.sgResult->cellLook(4, 4).background.isValid()); // 20
        // The summary names its draw and says what the promise came to.
        QCOMPARE(w.dlgDrawCheck->lblSummary->text().split(u'\n'),
            (QStringList { QStringLiteral("开奖号码 02 05 09 11 17 33 + 07 的对奖结果："),
                QStringLiteral("共 4 注，中奖 3 注：三等奖 1 注，四等奖 1 注，五等奖 1 注"),
                QStringLiteral("固定奖金合计 3,210 元，投入 8 元"),
                QStringLiteral("开奖红球有 5 个在您的 8 个号码中：公式保证至少一注中 3 个，实际最佳一注中 5 个"),
                QStringLiteral("公式保证的五等奖已兑现，实际最高三等奖") }));

        // A text that is no draw is named on the dialog's message line, and
        // nothing of the previous draw stays on screen.
        f.enterDraw(QStringLiteral("01 02 03"));
        QVERIFY2(w.dlgDrawCheck->lblMsg->text().startsWith(QStringLiteral("提示: ")),
            qPrintable(w.dlgDrawCheck->lblMsg->text()));
        QCOMPARE(w.dlgDrawCheck->lblSummary->text(), QString());
        QVERIFY(!w.sgResult->rowColour(1).isValid());
        QVERIFY(!w.sgResult->cellLook(1, 1).background.isValid());
        QCOMPARE(w.sgResult->ColCount(), 8);
        QCOMPARE(w.FTickets.size(), 4); // the tickets themselves stay

        // New tickets carry no marks of an old check.
        f.enterDraw(QStringLiteral("2,5,9,11,17,33|07"));
        QVERIFY(w.sgResult->rowColour(1).isValid());
        QTest::mouseClick(w.btnCompute, Qt::LeftButton);
        QVERIFY(!w.sgResult->rowColour(1).isValid());
        QCOMPARE(w.sgResult->ColCount(), 8);
        QCOMPARE(w.dlgDrawCheck->lblSummary->text(), QString());
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // When the premise holds the summary says whether the promised prize came.
    void promisedPrizeCame()
    {
        Fixture f;
        f.compute({ 31, 2, 20, 5, 26, 9, 17, 11 }, { 7, 16 });
        TfrmMain &w = *f.window;
        QTest::mouseClick(w.btnDrawCheck, Qt::LeftButton);
        // All six drawn reds among the eight, blue 07 played: each row holds four, 4+1.
        f.enterDraw(QStringLiteral("02 05 09 20 26 31 + 07"));
        const QStringList lines = w.dlgDrawCheck->lblSummary->text().split(u'\n');
        QCOMPARE(lines.value(1), QStringLiteral("共 4 注，中奖 4 注：四等奖 2 注，五等奖 2 注"));
        QCOMPARE(lines.last(), QStringLiteral("公式保证的四等奖已兑现"));
    }

    // Tickets without blue count as blue not drawn; the summary says so.
    void ticketsWithoutBlue()
    {
        Fixture f;
        f.compute({ 31, 2, 20, 5, 26, 9, 17, 11 }, {});
        TfrmMain &w = *f.window;
        QTest::mouseClick(w.btnDrawCheck, Qt::LeftButton);
        f.enterDraw(QStringLiteral("02 05 09 11 17 20 + 07"));
        const QStringList lines = w.dlgDrawCheck->lblSummary->text().split(u'\n');
        QCOMPARE(lines.value(1), QStringLiteral("共 2 注，中奖 2 注：二等奖 1 注，五等奖 1 注"));
        QVERIFY2(lines.contains(QStringLiteral("注单没有蓝球：按蓝球未中计")), qPrintable(lines.join(u'|')));
        QVERIFY(w.sgResult->rowColour(1).isValid());
        QCOMPARE(w.sgResult->Cells(7, 1), QStringLiteral("二等奖 浮动"));
    }

    void promiseBeforeAnyDraw_data()
    {
        QTest::addColumn<QList<int>>("blues");
        QTest::addColumn<QString>("line");
        // Any six of the eight hold four in one row.
        QTest::newRow("no blue") << QList<int> {}
                                 << QStringLiteral("中6（开奖的 6 个红球都在您的 8 个号码中，0.0025 % 的开奖）："
                                                   "至少一注五等奖（10 元）\n"
                                                   "注单没有蓝球：以上按蓝球不中计");
        // Below the formula's 中6 too: five drawn bring a prize with the blue.
        QTest::newRow("two blues") << QList<int> { 3, 9 }
                                   << QStringLiteral("中5（开奖红球至少 5 个在您的 8 个号码中，0.13 % 的开奖）："
                                                     "蓝球不中时不保证中奖；蓝球若中：至少一注五等奖（10 元）\n"
                                                     "中6（开奖的 6 个红球都在您的 8 个号码中，0.0025 % 的开奖）："
                                                     "至少一注五等奖（10 元）；蓝球若中：至少一注四等奖（200 元）\n"
                                                     "蓝球若中（2/16 的开奖）：每行至少一注六等奖，合计至少 10 元");
    }

    // Once the tickets are computed the row under the totals says what they
    // promise, from the measured guarantee of their formula.
    void promiseBeforeAnyDraw()
    {
        QFETCH(QList<int>, blues);
        QFETCH(QString, line);
        Fixture f;
        TfrmMain &w = *f.window;
        QVERIFY(!w.lblPrizeGuarantee->isVisible());
        f.compute({ 1, 2, 3, 4, 5, 6, 7, 8 }, blues);
        QTRY_VERIFY(w.lblPrizeGuarantee->isVisible());
        QCOMPARE(w.lblPrizeGuarantee->text(), line);
        QVERIFY(w.pnlDraw->isAncestorOf(w.lblPrizeGuarantee));
        QVERIFY(w.pnlDraw->y() >= w.spnl1->geometry().bottom());
    }

    void picksChangedAfterComputing_data()
    {
        QTest::addColumn<QList<int>>("computedBlues");
        QTest::addColumn<QList<int>>("clickedAfter"); // blue balls clicked after computing
        QTest::addColumn<int>("redClickedAfter"); // a red ball clicked twice more (0: none)
        QTest::addColumn<QString>("totals");
        QTest::addColumn<QString>("firstSummaryLine");
        QTest::newRow("a blue picked after computing without")
            << QList<int> {} << QList<int> { 7 } << 0 << QStringLiteral("共计 2 注|金额 4 元")
            << QStringLiteral("共 2 注，中奖 1 注：五等奖 1 注");
        QTest::newRow("the blues freed after computing with them")
            << QList<int> { 7, 16 } << QList<int> { 7, 16 } << 0
            << QStringLiteral("共计 2 注 × 蓝球 2 个 = 4 注|金额 8 元")
            << QStringLiteral("共 4 注，中奖 3 注：四等奖 1 注，五等奖 2 注");
        QTest::newRow("a red changed after computing")
            << QList<int> {} << QList<int> {} << 31 << QStringLiteral("共计 2 注|金额 4 元")
            << QStringLiteral("共 2 注，中奖 1 注：五等奖 1 注");
    }

    // The totals, the promise line and 开奖对奖 describe the computed tickets:
    // once the picks differ from theirs the window says so at once and the
    // promise line no longer speaks of picks that were never computed.
    void picksChangedAfterComputing()
    {
        QFETCH(QList<int>, computedBlues);
        QFETCH(QList<int>, clickedAfter);
        QFETCH(int, redClickedAfter);
        QFETCH(QString, totals);
        QFETCH(QString, firstSummaryLine);
        Fixture f;
        f.compute({ 31, 2, 20, 5, 26, 9, 17, 11 }, computedBlues);
        TfrmMain &w = *f.window;
        QTRY_VERIFY(w.lblPrizeGuarantee->isVisible());
        const QString promise = w.lblPrizeGuarantee->text();
        QVERIFY(labelText(w.lblMsg).startsWith(QStringLiteral("计算成功 ")));
        const QList<Ticket> tickets = w.FTickets;

        for (const int n : clickedAfter)
            QTest::mouseClick(w.imgBlue.at(n - 1), Qt::LeftButton);
        if (redClickedAfter > 0) {
            QTest::mouseClick(w.imgRed.at(redClickedAfter - 1), Qt::LeftButton); // freed
            QTest::mouseClick(w.imgRed.at(32), Qt::LeftButton); // 33 instead
        }
        QCOMPARE(labelText(w.lblMsg), QStringLiteral("号码已改动，请重新计算\r") + totals);
        QVERIFY(!w.lblPrizeGuarantee->isVisible());
        QCOMPARE(w.FTickets.size(), tickets.size());

        // 开奖对奖 checks the computed tickets, and says the board differs.
        QTest::mouseClick(w.btnDrawCheck, Qt::LeftButton);
        f.enterDraw(QStringLiteral("01 05 12 19 25 33 + 07"));
        QStringList lines = w.dlgDrawCheck->lblSummary->text().split(u'\n');
        QCOMPARE(lines.value(1), QStringLiteral("号码已改动：对奖按上次计算的注单"));
        f.enterDraw(QStringLiteral("02 05 09 11 26 33 + 07"));
        lines = w.dlgDrawCheck->lblSummary->text().split(u'\n');
        QCOMPARE(lines.value(2), firstSummaryLine);

        // The picks back as computed: the totals and the promise are those of the tickets again.
        for (const int n : clickedAfter)
            QTest::mouseClick(w.imgBlue.at(n - 1), Qt::LeftButton);
        if (redClickedAfter > 0) {
            QTest::mouseClick(w.imgRed.at(32), Qt::LeftButton);
            QTest::mouseClick(w.imgRed.at(redClickedAfter - 1), Qt::LeftButton);
        }
        QVERIFY(labelText(w.lblMsg).startsWith(QStringLiteral("计算成功 ")));
        QVERIFY(labelText(w.lblMsg).endsWith(totals));
        QVERIFY(w.lblPrizeGuarantee->isVisible());
        QCOMPARE(w.lblPrizeGuarantee->text(), promise);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // The blue column looks blue: its numbers are drawn in blue.
    void blueColumnIsBlue()
    {
        Fixture f;
        f.compute({ 31, 2, 20, 5, 26, 9, 17, 11 }, { 7 });
        TfrmMain &w = *f.window;
        QCOMPARE(w.sgResult->Cells(7, 0), QStringLiteral("蓝球"));
        QTRY_VERIFY(w.sgResult->isVisible());
        w.sgResult->clearSelection();
        const auto bluePixels = [&](int col) {
            w.sgResult->scrollTo(w.sgResult->model()->index(0, col));
            const QImage image = w.sgResult->viewport()->grab(w.sgResult->cellRect(col, 1)).toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    count += c.blue() > 150 && c.red() < 100 && c.green() < 140 ? 1 : 0;
                }
            }
            return count;
        };
        QVERIFY(bluePixels(7) > 0);
        QCOMPARE(bluePixels(6), 0);
    }

    // Before any ticket is computed the command asks for the computation and opens nothing.
    void beforeComputingAsksForTheTickets()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        QTest::mouseClick(w.btnDrawCheck, Qt::LeftButton);
        QCOMPARE(f.boxes.textsCaptioned(QStringLiteral("提示")),
            QStringList { QStringLiteral("请先执行 开始计算，再开奖对奖") });
        QVERIFY(!w.dlgDrawCheck || !w.dlgDrawCheck->isVisible());
    }
};

QTEST_MAIN(TestFormsDrawCheck)
#include "tst_forms_drawcheck.moc"
