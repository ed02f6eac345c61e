// 缩水 from the main window: the filter window is opened on the computed
// tickets, and the tickets the player takes there (the kept tickets or
// 条件旋转's) become the window's tickets for export, print and 开奖对奖. The
// promise line then speaks of those tickets only: what they guarantee over
// all draws, and what they guarantee when the draw passes every condition.
#include "ufrmMain.h"

#include "FilterWindow.h"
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
    if (!FBankerPlay.isEmpty()) {
        setLabelText(lblMsg, QStringLiteral("胆拖的注单不能缩水：请去掉胆码，按公式计算后再缩水"));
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
    if (!ticketsComputed() || picksChanged() || !FBankerPlay.isEmpty() || !(choice.source == filterSource())) {
        if (frmFilter)
            frmFilter->showMessage(
                QStringLiteral("主窗口的注单已不是缩水时的那些：请在主窗口重新计算，再打开缩水过滤"));
        return;
    }
    const Formula kept = formulaOfRows(FFormula.title, FFormula.v, FFormula.m, FFormula.t, choice.rows);
    Expansion expansion = expandFormula(kept, FTicketReds, FTicketBlues);
    if (!expansion.ok()) {
        if (frmFilter)
            frmFilter->showMessage(expansion.message);
        return;
    }
    FTickets = std::move(expansion.tickets);
    m_filterChoice = std::make_shared<FilterChoice>(choice);
    m_filterTickets = FTickets;
    showTickets();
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
    return m_filterChoice && ticketsComputed() && FBankerPlay.isEmpty() && sameTickets(FTickets, m_filterTickets)
        && m_filterChoice->source == filterSource();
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
    QStringList lines { QStringLiteral("%1的 %2 注（原公式 %3 注）：以下是这些注实测的保证")
                            .arg(choice.name())
                            .arg(choice.rows.size())
                            .arg(choice.source.rows.size()) };
    lines += promise;
    QStringList levels;
    for (int m = choice.filtered.maxM; m >= std::max(1, std::min(3, FFormula.m > 0 ? FFormula.m : 3)); --m) {
        if (choice.filtered.draws[m] > 0)
            levels.append(filterLevelText(m, choice.filtered.bestT[m]));
    }
    lines.append(QStringLiteral("若开奖号码满足全部条件（%1 / %2 种开奖）：%3")
                     .arg(groupedNumber(choice.passingDraws), groupedNumber(kAllRedDraws),
                         levels.isEmpty() ? QStringLiteral("没有这样的开奖") : levels.join(u' ')));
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
