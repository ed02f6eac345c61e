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
    void winningTicketsStandOutAndTheSummaryCounts()
    {
        Fixture f;
        f.compute({ 31, 2, 20, 5, 26, 9, 17, 11 }, { 7, 16 });
        TfrmMain &w = *f.window;
        QCOMPARE(w.sgResult->RowCount(), 5);
        QCOMPARE(w.btnDrawCheck->text(), QStringLiteral("开奖对奖"));
        QTest::mouseClick(w.btnDrawCheck, Qt::LeftButton);
        QVERIFY(w.dlgDrawCheck);
        QVERIFY(w.dlgDrawCheck->isVisible());
        QCOMPARE(w.dlgDrawCheck->windowTitle(), QStringLiteral("开奖对奖"));

        f.enterDraw(QStringLiteral("2,5,9,11,17,33|07"));
        QCOMPARE(w.dlgDrawCheck->lblMsg->text(), QString());
        QCOMPARE(w.dlgDrawCheck->edtDraw->text(), QStringLiteral("02 05 09 11 17 33 + 07"));
        QCOMPARE(w.pgResult->currentWidget(), w.stbshtResult);
        // 5+1 三等奖, 5+0 四等奖, 3+1 五等奖, 3+0 nothing.
        const QColor third = w.sgResult->rowColour(1);
        const QColor fourth = w.sgResult->rowColour(2);
        QVERIFY(third.isValid() && fourth.isValid() && third != fourth);
        QCOMPARE(w.sgResult->rowColour(3), fourth);
        QVERIFY(!w.sgResult->rowColour(4).isValid());
        QCOMPARE(w.dlgDrawCheck->lblSummary->text().split(u'\n'),
            (QStringList { QStringLiteral("共 4 注，中奖 3 注：三等奖 1 注，四等奖 1 注，五等奖 1 注"),
                QStringLiteral("固定奖金合计 3,210 元，投入 8 元"),
                QStringLiteral("开奖红球有 5 个在您的 8 个号码中：公式保证至少一注中 3 个，实际最佳一注中 5 个") }));

        // A text that is no draw is named on the dialog's message line and changes nothing.
        const QString summary = w.dlgDrawCheck->lblSummary->text();
        f.enterDraw(QStringLiteral("01 02 03"));
        QVERIFY2(w.dlgDrawCheck->lblMsg->text().startsWith(QStringLiteral("提示: ")),
            qPrintable(w.dlgDrawCheck->lblMsg->text()));
        QCOMPARE(w.dlgDrawCheck->lblSummary->text(), summary);
        QCOMPARE(w.sgResult->rowColour(1), third);

        // New tickets carry no marks of the old check.
        QTest::mouseClick(w.btnCompute, Qt::LeftButton);
        QVERIFY(!w.sgResult->rowColour(1).isValid());
        QVERIFY(f.boxes.boxes.isEmpty());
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
        QCOMPARE(lines.value(0), QStringLiteral("共 2 注，中奖 2 注：二等奖 1 注，五等奖 1 注"));
        QVERIFY2(lines.contains(QStringLiteral("注单没有蓝球：按蓝球未中计")), qPrintable(lines.join(u'|')));
        QVERIFY(w.sgResult->rowColour(1).isValid());
    }

    void guaranteedPrizeBeforeAnyDraw_data()
    {
        QTest::addColumn<QList<int>>("blues");
        QTest::addColumn<QString>("line");
        QTest::newRow("no blue") << QList<int> {}
                                 << QStringLiteral("若 6 个开奖红球都在您的号码中：至少一注五等奖（10 元）；"
                                                   "未选蓝球，另填的蓝球若中：至少一注四等奖（200 元）");
        QTest::newRow("two blues") << QList<int> { 3, 9 }
                                   << QStringLiteral(
                                          "若 6 个开奖红球都在您的号码中且蓝球在所选之中：至少一注四等奖（200 "
                                          "元）；蓝球不中：至少一注五等奖（10 元）");
    }

    // Before any draw the totals area says what the formula guarantees, from
    // its measured guarantee (any six of the eight hold four in one row), and
    // follows the blues as they are picked.
    void guaranteedPrizeBeforeAnyDraw()
    {
        QFETCH(QList<int>, blues);
        QFETCH(QString, line);
        Fixture f;
        TfrmMain &w = *f.window;
        QVERIFY(!w.lblPrizeGuarantee->isVisible());
        f.compute({ 1, 2, 3, 4, 5, 6, 7, 8 }, blues);
        QVERIFY(w.lblPrizeGuarantee->isVisible());
        QCOMPARE(w.lblPrizeGuarantee->text(), line);
        QVERIFY(w.pnlDraw->isAncestorOf(w.lblPrizeGuarantee));
        QVERIFY(w.pnlDraw->y() >= w.spnl1->geometry().bottom());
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
