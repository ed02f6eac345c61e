// 开奖对奖: the tickets checked against a draw the player enters.
#include "ufrmMain.h"

#include "DrawCheckDialog.h"
#include "db/DrawHistory.h"
#include "widgets/MessageBoxes.h"
#include "widgets/StringGrid.h"

#include <QColor>

#include <QLabel>
#include <QTabWidget>
#include <algorithm>

void TfrmMain::btnDrawCheckClick()
{
    const bool expanded = !FTickets.isEmpty() && FTickets.first().isExpanded();
    if (!expanded) {
        ShowNotice(QStringLiteral("请先执行 开始计算，再开奖对奖"));
        return;
    }
    if (!dlgDrawCheck) {
        dlgDrawCheck = new DrawCheckDialog(this);
        connect(dlgDrawCheck, &DrawCheckDialog::drawEntered, this,
            [this](const Draw &draw) { guarded([&] { checkDraw(draw); }); });
    }
    // The history's draws are offered, the latest chosen; a library whose
    // history cannot be read leaves the dialog to typed draws.
    guarded([&] { dlgDrawCheck->setHistory(DrawHistory::readAll()); });
    dlgDrawCheck->show();
    dlgDrawCheck->raise();
    dlgDrawCheck->activateWindow();
}

void TfrmMain::checkDraw(const Draw &draw)
{
    if (FTickets.isEmpty() || !FTickets.first().isExpanded()) {
        // The tickets went (another formula was taken) while the dialog stayed open.
        if (dlgDrawCheck)
            dlgDrawCheck->showMessage(QStringLiteral("没有可对奖的注单：请先执行 开始计算"));
        return;
    }
    const PrizeCheck check = checkPlay(FTickets, draw, FTicketReds, m_guaranteeReport);
    FPrizes = check.prizes;
    // The play keeps the draws it was checked against (a saved play stores them).
    HistoryDraw checked = dlgDrawCheck ? dlgDrawCheck->chosenDraw() : HistoryDraw();
    if (checked.issue == 0 || !(checked.draw.reds == draw.reds && checked.draw.blue == draw.blue)) {
        checked = HistoryDraw();
        checked.draw = draw;
    }
    const bool known = std::any_of(FCheckedDraws.cbegin(), FCheckedDraws.cend(),
        [&](const HistoryDraw &d) { return d.issue == checked.issue && d.sameNumbers(checked); });
    if (!known)
        FCheckedDraws.append(checked);
    pgResult->setCurrentWidget(stbshtResult);
    sgResult->refreshRows();
    if (dlgDrawCheck)
        dlgDrawCheck->showSummary(check.lines);
}

QColor TfrmMain::resultRowColour(int row) const
{
    const qsizetype i = row - 1;
    if (i < 0 || i >= FPrizes.size() || FPrizes.at(i).level == 0)
        return {};
    // The three large prizes in a strong colour, the small ones lighter.
    return FPrizes.at(i).level <= 3 ? QColor(255, 150, 120) : QColor(255, 215, 120);
}

void TfrmMain::showGuaranteedPrize()
{
    if (!lblPrizeGuarantee)
        return;
    const QString text = guaranteedPrizeLine(m_guaranteeReport, int(FSelectedBlues.size()));
    lblPrizeGuarantee->setText(text);
    lblPrizeGuarantee->setToolTip(text);
    lblPrizeGuarantee->setVisible(!text.isEmpty());
}
