// 缩水 from the main window: the filter window is opened on the computed
// tickets, and the tickets the player takes there (the kept tickets or
// 条件旋转's) become the window's tickets for export, print and 开奖对奖. The
// promise line then speaks of those tickets only: what they guarantee over
// all draws, and what they guarantee when the draw passes every condition.
// A 胆拖's kept tickets stay a 胆拖 (each holds the 胆): their 拖 rows are
// played again, with both promises measured on them. 条件旋转 picks among all
// the numbers, so it is not offered for a 胆拖.
#include "ufrmMain.h"

#include "FilterWindow.h"
#include "core/bankerplay.h"
#include "db/DrawHistory.h"
#include "widgets/LabelText.h"
#include "widgets/MessageBoxes.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

bool sameTickets(const QList<Ticket> &a, const QList<Ticket> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
        [](const Ticket &x, const Ticket &y) { return x.zhu == y.zhu && x.reds == y.reds && x.blue == y.blue; });
}

QList<int> ascending(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A 胆拖's tickets as the filter window takes them: its rows of six (the 胆
// first, then the 拖) as positions among all its numbers in ascending order.
// Its 中 and 保, if any, hold only when every 胆 is drawn: none is stated here,
// and what the rows hold is measured.
FilterSource bankerFilterSource(const BankerPlay &play, const QList<int> &blues)
{
    FilterSource source;
    source.title = play.formula.title.isEmpty() ? bankerPlayTitle(int(play.bankers.size()), int(play.legs.size()))
                                                : play.formula.title;
    source.favourites = ascending(play.bankers + play.legs);
    source.v = int(source.favourites.size());
    source.blues = ascending(blues);
    source.bankers = play.bankers;
    const QList<int> played = play.bankers + play.legs; // the number at play position p is played[p - 1]
    for (WheelRow row : play.formula.positions()) {
        for (int &position : row)
            position = int(source.favourites.indexOf(played.at(position - 1))) + 1;
        row.sort();
        source.rows.append(row);
    }
    return source;
}

// The 拖 rows of chosen 胆拖 tickets: each row without its 胆, as positions
// among the 拖 (ascending, as the favourites are).
QList<QList<int>> legRowsOfChoice(const FilterChoice &choice)
{
    const FilterSource &source = choice.source;
    const QList<int> legs = legsOf(source.favourites, source.bankers);
    QList<QList<int>> legRows;
    for (const WheelRow &row : choice.rows) {
        QList<int> legRow;
        for (const int position : row) {
            const int number = source.favourites.at(position - 1);
            if (!source.bankers.contains(number))
                legRow.append(int(legs.indexOf(number)) + 1);
        }
        legRows.append(legRow);
    }
    return legRows;
}

} // namespace

void TfrmMain::createFilterMenu()
{
    mnuFilter = mm1->addMenu(QStringLiteral("缩水"));
    mnuFilter->setObjectName(QStringLiteral("mnuFilter"));
    mniFilter = mnuFilter->addAction(QStringLiteral("缩水过滤…"));
    mniFilter->setObjectName(QStringLiteral("mniFilter"));
    mniFilter->setToolTip(QStringLiteral("按条件缩水计算出的注单，并核对缩水后还保证什么"));
    connect(mniFilter, &QAction::triggered, this, [this] { guarded([&] { btnFilterClick(); }); });
}

FilterSource TfrmMain::filterSource() const
{
    if (!FBankerPlay.isEmpty())
        return ticketsFiltered() ? m_filterChoice->source : bankerFilterSource(FBankerPlay, FTicketBlues);
    FilterSource source;
    source.title = FFormula.title;
    source.v = FFormula.v;
    source.m = FFormula.m;
    source.t = FFormula.t;
    source.favourites = ascending(FTicketReds);
    source.blues = ascending(FTicketBlues);
    source.rows = FFormula.positions();
    return source;
}

void TfrmMain::btnFilterClick()
{
    if (!ticketsComputed()) {
        setLabelText(lblMsg, QStringLiteral("请先执行 开始计算，再缩水"));
        return;
    }
    if (picksChanged()) {
        setLabelText(lblMsg, QStringLiteral("号码已改动，请重新计算，再缩水"));
        return;
    }
    if (!frmFilter) {
        frmFilter = new FilterWindow(this);
        connect(frmFilter, &FilterWindow::ticketsChosen, this,
            [this](const FilterChoice &choice) { guarded([&] { takeFilterChoice(choice); }); });
    }
    // Always the formula's own tickets: filtering kept tickets again would
    // measure them against a promise they no longer have.
    frmFilter->setSource(filterSource());
    // A library whose history cannot be read leaves 重号 to a typed draw.
    guarded([&] { frmFilter->setHistory(DrawHistory::readAll()); });
    frmFilter->show();
    frmFilter->raise();
    frmFilter->activateWindow();
}

void TfrmMain::takeFilterChoice(const FilterChoice &choice)
{
    if (!ticketsComputed() || picksChanged() || !(choice.source == filterSource())) {
        if (frmFilter)
            frmFilter->showMessage(
                QStringLiteral("主窗口的注单已不是缩水时的那些：请在主窗口重新计算，再打开缩水过滤"));
        return;
    }
    if (!choice.source.bankers.isEmpty()) {
        // The kept rows are played as the 胆拖 they came from: every one holds the 胆.
        const QList<QList<int>> legRows = legRowsOfChoice(choice);
        if (!playBankers(legRows, choice.source.title + QStringLiteral("（%1）").arg(choice.name()))) {
            if (frmFilter)
                frmFilter->showMessage(labelText(lblMsg));
            return;
        }
    } else {
        const Formula kept = formulaOfRows(FFormula.title, FFormula.v, FFormula.m, FFormula.t, choice.rows);
        Expansion expansion = expandFormula(kept, FTicketReds, FTicketBlues);
        if (!expansion.ok()) {
            if (frmFilter)
                frmFilter->showMessage(expansion.message);
            return;
        }
        FTickets = std::move(expansion.tickets);
        showTickets();
    }
    m_filterChoice = std::make_shared<FilterChoice>(choice);
    m_filterTickets = FTickets;
    pgResult->setCurrentWidget(stbshtResult);
    const qsizetype blues = FTicketBlues.size();
    setLabelText(
        lblMsg, QStringLiteral("已采用%1的注单").arg(choice.name()) + u'\r' + totalsText(choice.rows.size(), blues));
    showGuaranteedPrize();
    if (frmFilter)
        frmFilter->showMessage(QStringLiteral("主窗口的注单已换成%1的 %2 注").arg(choice.name()).arg(FTickets.size()));
}

bool TfrmMain::ticketsFiltered() const
{
    // The same tickets from another formula (a saved play of them, opened) are that formula's.
    if (!m_filterChoice || !ticketsComputed() || !sameTickets(FTickets, m_filterTickets))
        return false;
    const FilterSource &source = m_filterChoice->source;
    if (!FBankerPlay.isEmpty())
        return source.bankers == FBankerPlay.bankers
            && source.favourites == ascending(FBankerPlay.bankers + FBankerPlay.legs);
    return source.bankers.isEmpty() && source == filterSource();
}

const GuaranteeReport &TfrmMain::promisedReport() const
{
    return ticketsFiltered() ? m_filterChoice->report : m_guaranteeReport;
}

QStringList TfrmMain::promiseTextLines() const
{
    const QStringList promise = promiseLines(computedPromise());
    if (!ticketsFiltered() || promise.isEmpty())
        return promise;
    const FilterChoice &choice = *m_filterChoice;
    QStringList lines { choice.caption() + QStringLiteral("：以下是这些注实测的保证") };
    lines += promise;
    lines.append(filteredDrawsLine(choice, FFormula.m));
    return lines;
}

Formula TfrmMain::playedFormula() const
{
    if (!ticketsFiltered())
        return FFormula;
    // The kept rows as a formula of their own: reopened, it gives these
    // tickets, and its 保 is what they guarantee over all draws.
    const FilterChoice &choice = *m_filterChoice;
    const int m = FFormula.m;
    const int t = m >= 1 && m <= choice.report.maxM ? choice.report.bestT[m] : 0;
    return formulaOfRows(FFormula.title + QStringLiteral("（%1）").arg(choice.name()), FFormula.v, m, t, choice.rows);
}
