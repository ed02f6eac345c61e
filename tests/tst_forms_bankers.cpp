// 胆拖 in the main window, driven on the real ball board: a ball made a 胆 by
// right-click, key or accessible action and back, the names screen readers
// hear, the sixth 胆 refused, the 复式 of 2 胆 + 6 拖 with its totals, both
// promises, export and 开奖对奖, bad input that changes nothing, and a saved
// 胆拖 play reopened the same while older play files still open.

#include "RealBoxAnswerer.h"
#include "TestSupport.h"
#include "core/bankerplay.h"
#include "core/playfile.h"
#include "core/promise.h"
#include "core/tickettable.h"
#include "db/ADOHelper.h"
#include "db/FormulaLibrary.h"
#include "db/ShippedFormulas.h"
#include "forms/DrawCheckDialog.h"
#include "forms/ufrmMain.h"
#include "widgets/BallPicture.h"
#include "widgets/LabelText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QList<int> kBankers { 19, 5 };
const QList<int> kLegs { 1, 12, 25, 30, 31, 33 };

QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QStringList ticketTexts(const QList<Ticket> &tickets)
{
    QStringList texts;
    for (const Ticket &ticket : tickets)
        texts.append(ticketCells(ticket, true).join(u' '));
    return texts;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Fixture final
{
public:
    Fixture()
    {
        ensureBallPictures(dir);
        dir.insertFormula(
            QStringLiteral("八选"), 8, 6, 5, QList<QList<int>> { { 1, 2, 3, 4, 5, 6 }, { 3, 4, 5, 6, 7, 8 } }, 1);
        open();
    }

    void open()
    {
        window = std::make_unique<TfrmMain>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the main window was not exposed");
    }

    BallPicture *ball(int n) const { return window->imgRed.at(n - 1); }
    void click(int n) { QTest::mouseClick(ball(n), Qt::LeftButton); }
    void rightClick(int n) { QTest::mouseClick(ball(n), Qt::RightButton); }
    QString message() const { return labelText(window->lblMsg); }

    // Right-clicks the 胆, clicks the 拖 and the blues, and computes.
    void computeBankers(const QList<int> &blues = {})
    {
        for (const int n : kBankers)
            rightClick(n);
        for (const int n : kLegs)
            click(n);
        for (const int n : blues)
            QTest::mouseClick(window->imgBlue.at(n - 1), Qt::LeftButton);
        QTest::mouseClick(window->btnCompute, Qt::LeftButton);
    }

    TempAppDir dir { true };
    QTemporaryDir files;
    Seam::Recorder boxes;
    std::unique_ptr<TfrmMain> window;
};

} // namespace

class TestFormsBankers final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setMessageReporter([](const QString &text) { ShowPlainMessage(text); });
    }

    // Right-click makes a ball a 胆 (no formula needed), again makes it a 拖,
    // a left click frees it; the names follow: 胆, 拖, and 已选 once no 胆 is left.
    void bankerByMouseAndBack()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        QCOMPARE(w.lblBankerMsg->text(), QStringLiteral("右键单击红球（或按 D 键）设为胆码，玩胆拖"));
        f.rightClick(7);
        QVERIFY(f.ball(7)->isBanker());
        const QImage banker = f.ball(7)->grab().toImage();
        QCOMPARE(f.ball(7)->Tag(), 7);
        QCOMPARE(w.FSelectedBankers, QList<int> { 7 });
        QCOMPARE(w.FSelectedReds, QList<int> { 7 });
        QCOMPARE(accessibleName(f.ball(7)), QStringLiteral("红球 07 胆"));
        QCOMPARE(accessibleName(f.ball(8)), QStringLiteral("红球 08 未选"));
        QCOMPARE(w.lblBankerMsg->text(), QStringLiteral("胆 1 个，拖 0 个：还差 5 个拖码"));

        // With a 胆 on the board a left click picks a 拖, formula or not.
        f.click(12);
        QCOMPARE(w.FSelectedReds, (QList<int> { 7, 12 }));
        QCOMPARE(accessibleName(f.ball(12)), QStringLiteral("红球 12 拖"));
        QVERIFY(!f.ball(12)->isBanker());

        f.rightClick(7);
        QVERIFY(!f.ball(7)->isBanker());
        QCOMPARE(f.ball(7)->Tag(), 7);
        QVERIFY(f.ball(7)->grab().toImage() != banker); // the 胆 is drawn with its ring and badge
        QVERIFY(w.FSelectedBankers.isEmpty());
        QCOMPARE(accessibleName(f.ball(7)), QStringLiteral("红球 07 已选"));
        QCOMPARE(accessibleName(f.ball(12)), QStringLiteral("红球 12 已选"));

        f.rightClick(12);
        f.click(12); // a left click frees a 胆 at once
        QCOMPARE(f.ball(12)->Tag(), 0);
        QVERIFY(!f.ball(12)->isBanker());
        QCOMPARE(accessibleName(f.ball(12)), QStringLiteral("红球 12 未选"));
        QCOMPARE(w.FSelectedReds, QList<int> { 7 });
        QVERIFY(f.ball(7)->accessibleDescription().contains(QStringLiteral("右键或 D 键：设为胆码或改回拖码")));
        QVERIFY(f.boxes.boxes.isEmpty());

        // No formula is taken: a 胆 turned back leaves picks, and a click still frees each of them.
        f.click(7);
        QCOMPARE(f.ball(7)->Tag(), 0);
        QVERIFY(w.FSelectedReds.isEmpty());
        QVERIFY(f.boxes.boxes.isEmpty());
        f.click(7); // picking with no formula and no 胆 still asks for a formula first
        QCOMPARE(f.ball(7)->Tag(), 0);
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(f.boxes.boxes.first().text, QStringLiteral("请执行 第一步: 选择旋转矩阵公式"));
        f.boxes.clear();

        // 清空 ends every 胆 too.
        f.rightClick(3);
        QTest::mouseClick(w.btnCleanRedSelected, Qt::LeftButton);
        QVERIFY(!f.ball(3)->isBanker());
        QVERIFY(w.FSelectedBankers.isEmpty());
    }

    // Tab reaches a ball; D (or the menu key) makes it a 胆 and back, the space bar frees it.
    void bankerByKeyboardAndAccessibleAction()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        QVERIFY(f.ball(9)->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(f.ball(9), Qt::Key_D);
        QCOMPARE(w.FSelectedBankers, QList<int> { 9 });
        QTest::keyClick(f.ball(9), Qt::Key_D);
        QVERIFY(w.FSelectedBankers.isEmpty());
        QCOMPARE(f.ball(9)->Tag(), 9);
        QTest::keyClick(f.ball(9), Qt::Key_Menu);
        QCOMPARE(w.FSelectedBankers, QList<int> { 9 });
        QTest::keyClick(f.ball(9), Qt::Key_Space);
        QCOMPARE(f.ball(9)->Tag(), 0);
        QVERIFY(w.FSelectedBankers.isEmpty());

        // The arrows walk the board: keys go where the focus is, as a player's do.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.ball(9)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), f.ball(9));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTRY_COMPARE(QApplication::focusWidget(), f.ball(15));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D);
        QCOMPARE(w.FSelectedBankers, QList<int> { 15 });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(w.FSelectedReds.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.ball(5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // off the board: the focus stays
        QCOMPARE(QApplication::focusWidget(), f.ball(5));

        QAccessibleInterface *ball = QAccessible::queryAccessibleInterface(f.ball(20));
        QVERIFY(ball && ball->actionInterface());
        QVERIFY(ball->actionInterface()->actionNames().contains(QStringLiteral("胆码")));
        ball->actionInterface()->doAction(QStringLiteral("胆码"));
        QCOMPARE(w.FSelectedBankers, QList<int> { 20 });
        QVERIFY(ball->state().checked);
        QCOMPARE(ball->text(QAccessible::Name), QStringLiteral("红球 20 胆"));
        // Blue balls have no 胆.
        QAccessibleInterface *blue = QAccessible::queryAccessibleInterface(w.imgBlue.at(0));
        QVERIFY(!blue->actionInterface()->actionNames().contains(QStringLiteral("胆码")));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // The space bar on a ball before any formula is taken opens the real
    // notice; answered, the board goes on taking keys, and D (no box) makes a 胆.
    void realNoticeFromABallKey()
    {
        TempAppDir dir(true);
        QVERIFY(ensureBallPictures(dir));
        RealBoxAnswerer answer;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        BallPicture *seven = w.imgRed.at(6);
        QTest::keyClick(seven, Qt::Key_Space);
        QCOMPARE(answer.answered, QStringList { QStringLiteral("请执行 第一步: 选择旋转矩阵公式") });
        QCOMPARE(seven->Tag(), 0);
        QTest::keyClick(seven, Qt::Key_D);
        QCOMPARE(w.FSelectedBankers, QList<int> { 7 });
        QTest::keyClick(w.imgRed.at(7), Qt::Key_Space);
        QCOMPARE(w.FSelectedReds, (QList<int> { 7, 8 }));
        QCOMPARE(answer.answered.size(), 1);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void sixthBankerRefused()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        for (int n = 1; n <= 5; ++n)
            f.rightClick(n);
        QCOMPARE(w.FSelectedBankers, (QList<int> { 1, 2, 3, 4, 5 }));
        f.rightClick(6);
        QCOMPARE(f.message(), QStringLiteral("胆码最多 5 个：红球 06 不能再设为胆码（右键单击一个胆码可改回拖码）"));
        QCOMPARE(f.ball(6)->Tag(), 0);
        QVERIFY(!f.ball(6)->isBanker());
        QCOMPARE(w.FSelectedBankers.size(), 5);
        QCOMPARE(w.FSelectedReds.size(), 5);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // 2 胆 + 6 拖: C(6, 4) = 15 tickets, each with both 胆; totals, both
    // promises, the export and 开奖对奖 describe those tickets.
    void computeTwoBankersSixLegs()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        f.computeBankers({ 9 });
        QCOMPARE(w.FTickets.size(), 15);
        QStringList seen;
        for (const Ticket &ticket : std::as_const(w.FTickets)) {
            const QList<int> reds(ticket.reds.cbegin(), ticket.reds.cend());
            QVERIFY(reds.contains(5) && reds.contains(19));
            QCOMPARE(int(ticket.blue), 9);
            QVERIFY(std::is_sorted(reds.cbegin(), reds.cend()));
            seen.append(ticketCells(ticket, false).mid(1).join(u' '));
        }
        seen.removeDuplicates();
        QCOMPARE(seen.size(), 15);
        QCOMPARE(
            ticketTexts(w.FTickets), ticketTexts(expandBankerPlay({ 5, 19 }, kLegs, allLegRows(2, 6), { 9 }).tickets));
        QCOMPARE(w.sgResult->RowCount(), 16);
        QCOMPARE(w.sgResult->Cells(1, 1), QStringLiteral("1"));
        QCOMPARE(w.sgResult->Cells(2, 1), QStringLiteral("5"));
        QCOMPARE(f.message().section(u'\r', 1), QStringLiteral("共计 15 注 × 蓝球 1 个 = 15 注|金额 30 元"));
        QVERIFY(f.message().startsWith(QStringLiteral("计算成功 ")));
        QCOMPARE(w.lblBankerMsg->text(), QStringLiteral("胆 2 个，拖 6 个：胆拖复式 15 注"));

        QTRY_VERIFY(w.FBankerPlay.measured);
        const QString promise = labelText(w.lblPrizeGuarantee);
        QVERIFY(w.lblPrizeGuarantee->isVisible());
        QVERIFY2(
            promise.startsWith(QStringLiteral("胆拖复式 2胆6拖：胆码 05 19，拖码 01 12 25 30 31 33\n胆码全中时：\n")),
            qPrintable(promise));
        QVERIFY(promise.contains(QStringLiteral("若 2 个胆码全中，且拖码中 3 个，中5保5：至少一注四等奖（200 元）")));
        QVERIFY(promise.contains(QStringLiteral("若 2 个胆码全中，且拖码中 4 个，中6保6：至少一注二等奖（浮动）")));
        // The unconditional promise is the guarantee check's over all eight numbers.
        const GuaranteeReport report = checkGuarantee(8, bankerRows(2, 6, allLegRows(2, 6)));
        QCOMPARE(report.bestT[6], 4); // six drawn without a 胆 still leave four 拖 on one ticket
        const QString measured = QStringLiteral("不论胆码是否开出（实测全部 8 个号码）：\n")
            + promiseLines(playPromise(report, 15, 1)).join(u'\n');
        QVERIFY2(promise.endsWith(measured), qPrintable(promise));

        // The export writes those tickets.
        f.boxes.queueFolder(f.files.path());
        QTest::mouseClick(w.btnExport, Qt::LeftButton);
        const QStringList exported = QDir(f.files.path()).entryList({ QStringLiteral("*.txt") });
        QCOMPARE(exported.size(), 1);
        QVERIFY(exported.first().startsWith(QStringLiteral("双色球[15注]")));
        const PlayFileParse back = parsePlayFile(readFile(f.files.filePath(exported.first())));
        QVERIFY2(back.ok() && back.ticketsOnly, qPrintable(back.error));
        QCOMPARE(ticketTexts(back.play.tickets), ticketTexts(w.FTickets));

        // The slip is filled with them too.
        QTest::mouseClick(w.btnPrintResult, Qt::LeftButton);
        QCOMPARE(f.boxes.previews, 1);
        QCOMPARE(f.dir.scalar(QStringLiteral("SELECT count(*) FROM tb_TempResult")), QStringLiteral("15"));
        QCOMPARE(f.dir.scalar(QStringLiteral("SELECT zhu || ' ' || red1 || ' ' || red2 || ' ' || red3 || ' ' || red4 "
                                             "|| ' ' || red5 || ' ' || red6 || ' ' || blue FROM tb_TempResult "
                                             "ORDER BY id DESC LIMIT 1")),
            ticketTexts(w.FTickets).last());

        // 开奖对奖 names the conditional promise.
        QTest::mouseClick(w.btnDrawCheck, Qt::LeftButton);
        w.dlgDrawCheck->edtDraw->clear();
        QTest::keyClicks(w.dlgDrawCheck->edtDraw, QStringLiteral("05 19 12 25 30 02 + 9"));
        QTest::mouseClick(w.dlgDrawCheck->btnCheck, Qt::LeftButton);
        QVERIFY2(
            labelText(w.dlgDrawCheck->lblSummary)
                .contains(QStringLiteral("胆码 2 个全中，拖码中 3 个：胆拖保证至少一注中 5 个，实际最佳一注中 5 个")),
            qPrintable(labelText(w.dlgDrawCheck->lblSummary)));
        QCOMPARE(w.FPrizes.size(), 15);
        w.dlgDrawCheck->close();

        // A 胆 turned 拖 after computing: the totals say so and the promise goes, until it is back.
        f.rightClick(19);
        QVERIFY(f.message().startsWith(QStringLiteral("号码已改动，请重新计算")));
        QVERIFY(!w.lblPrizeGuarantee->isVisible());
        f.rightClick(19);
        QVERIFY(f.message().startsWith(QStringLiteral("计算成功 ")));
        QCOMPARE(labelText(w.lblPrizeGuarantee), promise);

        // Taking a formula from the list starts afresh: 胆拖 tickets are no formula's.
        StringGrid *list = w.sgMathTitle;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
        QVERIFY(w.FBankerPlay.isEmpty());
        QCOMPARE(w.FTickets.size(), 2);
        QVERIFY(!w.FTickets.first().isExpanded());
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // A 胆 formula of the library for the board's 胆 and 拖 is offered beside
    // the 复式 and played with its own promise.
    // Two 胆 and four 拖 are six numbers: one ticket, played and named as a 单式.
    void sixNumbersAreOneTicket()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        for (const int n : { 5, 19 })
            f.rightClick(n);
        for (const int n : { 1, 12, 25, 30 })
            f.click(n);
        QCOMPARE(w.lblBankerMsg->text(), QStringLiteral("胆 2 个，拖 4 个：单式 1 注"));
        QCOMPARE(w.cbBankerWay->itemText(0), QStringLiteral("单式（1 注）"));
        QTest::mouseClick(w.btnCompute, Qt::LeftButton);
        QCOMPARE(w.FTickets.size(), 1);
        QCOMPARE(f.message().section(u'\r', 1), QStringLiteral("共计 1 注|金额 2 元"));
        QTRY_VERIFY(w.FBankerPlay.measured);
        QVERIFY2(labelText(w.lblPrizeGuarantee).startsWith(QStringLiteral("单式 2胆4拖：")),
            qPrintable(labelText(w.lblPrizeGuarantee)));
    }

    void bankerFormulaFromTheLibrary()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        SeedFormula seed;
        for (const SeedFormula &shipped : shippedBankerFormulas()) {
            if (shipped.bankers == 1 && shipped.v == 9 && shipped.m == 6 && shipped.t == 5)
                seed = shipped;
        }
        QVERIFY(!seed.rows.isEmpty());
        Formula formula = formulaOfRows(seed.title, seed.v, seed.m, seed.t, seed.rows);
        formula.bankers = 1;
        int id = 0;
        QVERIFY(FormulaLibrary::store(formula, id));

        f.rightClick(19);
        const QList<int> legs { 1, 2, 3, 4, 6, 7, 8, 9, 10 };
        for (const int n : legs)
            f.click(n);
        QVERIFY(w.cbBankerWay->isVisible());
        QCOMPARE(w.cbBankerWay->count(), 2);
        QCOMPARE(w.cbBankerWay->itemText(0), QStringLiteral("胆拖复式（126 注）"));
        QCOMPARE(w.cbBankerWay->itemText(1), QStringLiteral("胆拖公式 ") + seed.title);
        w.cbBankerWay->setCurrentIndex(1);
        QTest::mouseClick(w.btnCompute, Qt::LeftButton);
        QCOMPARE(w.FTickets.size(), seed.rows.size());
        for (const Ticket &ticket : std::as_const(w.FTickets)) {
            const QList<int> reds(ticket.reds.cbegin(), ticket.reds.cend());
            QVERIFY(reds.contains(19));
        }
        QTRY_VERIFY(w.FBankerPlay.measured);
        QCOMPARE(w.FBankerPlay.conditional.bestT[6], 5);
        QVERIFY2(labelText(w.lblPrizeGuarantee).contains(QStringLiteral("中6保5")),
            qPrintable(labelText(w.lblPrizeGuarantee)));

        // Saved and opened again: the formula's tickets, not the 复式.
        const QStringList tickets = ticketTexts(w.FTickets);
        const QString file = f.files.filePath(QStringLiteral("胆拖公式.ssq"));
        f.boxes.queueFiles({ file });
        w.mniSavePlay->trigger();
        f.window.reset();
        f.open();
        f.window->mnuRecentPlays->actions().first()->trigger();
        QCOMPARE(ticketTexts(f.window->FTickets), tickets);

        // One 拖 fewer: the formula does not fit, only the 复式 is left.
        f.click(10);
        QCOMPARE(f.window->cbBankerWay->count(), 1);
        QVERIFY(!f.window->cbBankerWay->isVisible());
    }

    // 恢复内置公式 brings back the shipped 胆拖 formulas this library lacks, says
    // so, and the board's 胆拖 line offers them at once.
    void restoreBringsBackTheBankerFormulas()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        f.rightClick(19);
        for (const int n : { 1, 2, 3, 4, 6, 7, 8, 9, 10 })
            f.click(n);
        QCOMPARE(w.cbBankerWay->count(), 1);
        int oneOfNine = 0;
        for (const SeedFormula &shipped : shippedBankerFormulas())
            oneOfNine += shipped.bankers == 1 && shipped.v == 9 ? 1 : 0;
        QVERIFY(oneOfNine > 0);

        w.mniRestoreShipped->trigger();
        QCOMPARE(f.boxes.boxes.size(), 1);
        QVERIFY2(
            f.boxes.boxes.first().text.endsWith(QStringLiteral("和 %1 个胆拖公式").arg(shippedBankerFormulas().size())),
            qPrintable(f.boxes.boxes.first().text));
        QCOMPARE(w.cbBankerWay->count(), 1 + oneOfNine);
        QVERIFY(w.cbBankerWay->isVisible());

        f.boxes.clear();
        w.mniRestoreShipped->trigger();
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(f.boxes.boxes.first().text, QStringLiteral("内置公式都在公式库中，没有需要恢复的公式"));
    }

    void badInputChangesNothing_data()
    {
        QTest::addColumn<QList<int>>("bankers");
        QTest::addColumn<QList<int>>("legs");
        QTest::addColumn<QString>("message");
        QTest::newRow("too few 拖") << QList<int> { 5, 19 } << QList<int> { 1, 12, 25 }
                                    << QStringLiteral("2 个胆码至少要配 4 个拖码，现在只有 3 个");
        QTest::newRow("no 拖") << QList<int> { 5 } << QList<int> {}
                               << QStringLiteral("1 个胆码至少要配 5 个拖码，现在只有 0 个");
        QList<int> many;
        for (int n = 2; n <= 30; ++n)
            many.append(n);
        QTest::newRow("over the limit") << QList<int> { 1 } << many
                                        << QStringLiteral("1 个胆码配 29 个拖码共 118,755 注，"
                                                          "超过一次计算的上限 100,000 注：请减少拖码或增加胆码");
    }

    void badInputChangesNothing()
    {
        QFETCH(QList<int>, bankers);
        QFETCH(QList<int>, legs);
        QFETCH(QString, message);
        Fixture f;
        TfrmMain &w = *f.window;
        f.computeBankers();
        QCOMPARE(w.FTickets.size(), 15);
        const QStringList before = ticketTexts(w.FTickets);
        QTest::mouseClick(w.btnCleanRedSelected, Qt::LeftButton);
        for (const int n : bankers)
            f.rightClick(n);
        for (const int n : legs)
            f.click(n);
        QTest::mouseClick(w.btnCompute, Qt::LeftButton);
        QCOMPARE(f.message(), message);
        QCOMPARE(ticketTexts(w.FTickets), before);
        QCOMPARE(w.FBankerPlay.bankers, (QList<int> { 5, 19 }));
        QCOMPARE(w.sgResult->RowCount(), 16);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // Saved, the window closed, a new one opened: the same 胆 and 拖, tickets, totals and promises.
    void savedBankerPlayReopensTheSame()
    {
        Fixture f;
        f.computeBankers({ 9, 16 });
        TfrmMain *w = f.window.get();
        QTRY_VERIFY(w->FBankerPlay.measured);
        const QStringList tickets = ticketTexts(w->FTickets);
        QCOMPARE(tickets.size(), 30);
        const QString totals = f.message().section(u'\r', 1);
        const QString promise = labelText(w->lblPrizeGuarantee);
        const QString file = f.files.filePath(QStringLiteral("胆拖.ssq"));
        f.boxes.queueFiles({ file });
        w->mniSavePlay->trigger();
        QVERIFY(readFile(file).startsWith("ssqwheel-play 2\ntitle 胆拖复式 2胆6拖\n"));
        QVERIFY(readFile(file).contains("\nreds 1 5 12 19 25 30 31 33\nbankers 5 19\nblues 9 16\n"));

        f.window.reset();
        f.open();
        w = f.window.get();
        w->mnuRecentPlays->actions().first()->trigger();
        QCOMPARE(ticketTexts(w->FTickets), tickets);
        QCOMPARE(w->FSelectedBankers, (QList<int> { 5, 19 }));
        QCOMPARE(w->FSelectedReds, (QList<int> { 1, 5, 12, 19, 25, 30, 31, 33 }));
        QCOMPARE(w->FSelectedBlues, (QList<int> { 9, 16 }));
        QVERIFY(f.ball(5)->isBanker() && f.ball(19)->isBanker() && !f.ball(12)->isBanker());
        QCOMPARE(accessibleName(f.ball(19)), QStringLiteral("红球 19 胆"));
        QCOMPARE(accessibleName(f.ball(12)), QStringLiteral("红球 12 拖"));
        QCOMPARE(f.message().section(u'\r', 1), totals);
        QTRY_COMPARE(labelText(w->lblPrizeGuarantee), promise);
        QCOMPARE(f.boxes.boxes.size(), 0);
    }

    // A play file written before 胆 existed opens as before, with no 胆 anywhere.
    void olderPlayFileStillOpens()
    {
        Fixture f;
        TfrmMain &w = *f.window;
        f.rightClick(3); // a 胆 on the board goes with the board
        const QString file = f.files.filePath(QStringLiteral("旧方案.ssq"));
        QVERIFY(writeFile(file,
            "ssqwheel-play 1\ntitle 八选\nxuan 8\nzhong 6\nbao 5\nmade 2026-12-13T20:40:00\n"
            "rows 2\n1 1 2 3 4 5 6\n2 3 4 5 6 7 8\nreds 2 5 9 11 17 20 26 31\nblues\n"
            "tickets 2\n1 2 5 9 11 17 20 0\n2 9 11 17 20 26 31 0\ndraws 0\nend\n"));
        f.boxes.queueFiles({ file });
        w.mniOpenPlay->trigger();
        QCOMPARE(w.FTickets.size(), 2);
        QCOMPARE(ticketCells(w.FTickets.at(1), false).join(u' '), QStringLiteral("2 9 11 17 20 26 31"));
        QVERIFY(w.FSelectedBankers.isEmpty());
        QVERIFY(w.FBankerPlay.isEmpty());
        QVERIFY(!f.ball(3)->isBanker());
        QCOMPARE(accessibleName(f.ball(2)), QStringLiteral("红球 02 已选"));
        QCOMPARE(f.message().section(u'\r', 1), QStringLiteral("共计 2 注|金额 4 元"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }
};

QTEST_MAIN(TestFormsBankers)
#include "tst_forms_bankers.moc"
