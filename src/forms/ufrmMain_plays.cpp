// 方案 and 开奖数据: saving and opening plays, the recent plays, the draw
// history window and the backtest window.
#include "ufrmMain.h"

#include "BacktestWindow.h"
#include "DrawCheckDialog.h"
#include "DrawHistoryWindow.h"
#include "core/apppaths.h"
#include "core/errors.h"
#include "core/fileerrors.h"
#include "db/DrawHistory.h"
#include "widgets/BallPicture.h"
#include "widgets/LabelText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <algorithm>

namespace {

const QString kPlayFilter = QStringLiteral("方案文件 (*.ssq);;导出的注单 (*.txt);;所有文件 (*)");
constexpr int kRecentPlays = 8;

// The recent plays live in the data folder, one path a line.
QString recentPlaysFile()
{
    return AppPaths::dataFile(QStringLiteral("RecentPlays.txt"));
}

// The blues the tickets were computed with, ascending.
QList<int> bluesOf(const QList<Ticket> &tickets)
{
    QList<int> blues;
    for (const Ticket &ticket : tickets) {
        if (ticket.hasBlue() && !blues.contains(ticket.blue))
            blues.append(ticket.blue);
    }
    std::sort(blues.begin(), blues.end());
    return blues;
}

} // namespace

void TfrmMain::createPlayMenus()
{
    const auto on = [this](auto handler) { return [this, handler] { guarded([&] { (this->*handler)(); }); }; };

    mnuPlay = mm1->addMenu(QStringLiteral("方案"));
    mnuPlay->setObjectName(QStringLiteral("mnuPlay"));
    mniSavePlay = mnuPlay->addAction(QStringLiteral("保存方案"));
    mniSavePlay->setObjectName(QStringLiteral("mniSavePlay"));
    mniSavePlay->setShortcut(QKeySequence::Save);
    mniOpenPlay = mnuPlay->addAction(QStringLiteral("打开方案"));
    mniOpenPlay->setObjectName(QStringLiteral("mniOpenPlay"));
    mniOpenPlay->setShortcut(QKeySequence::Open);
    mnuRecentPlays = mnuPlay->addMenu(QStringLiteral("最近的方案"));
    mnuRecentPlays->setObjectName(QStringLiteral("mnuRecentPlays"));
    connect(mnuRecentPlays, &QMenu::aboutToShow, this, [this] { guarded([&] { fillRecentPlays(); }); });
    fillRecentPlays();

    mnuDraws = mm1->addMenu(QStringLiteral("开奖数据"));
    mnuDraws->setObjectName(QStringLiteral("mnuDraws"));
    mniImportDraws = mnuDraws->addAction(QStringLiteral("导入开奖数据"));
    mniImportDraws->setObjectName(QStringLiteral("mniImportDraws"));
    mniAddDraw = mnuDraws->addAction(QStringLiteral("手工添加一期"));
    mniAddDraw->setObjectName(QStringLiteral("mniAddDraw"));
    mniDrawList = mnuDraws->addAction(QStringLiteral("开奖数据列表"));
    mniDrawList->setObjectName(QStringLiteral("mniDrawList"));
    mnuDraws->addSeparator();
    mniBacktest = mnuDraws->addAction(QStringLiteral("历史回测"));
    mniBacktest->setObjectName(QStringLiteral("mniBacktest"));

    connect(mniSavePlay, &QAction::triggered, this, on(&TfrmMain::mniSavePlayClick));
    connect(mniOpenPlay, &QAction::triggered, this, on(&TfrmMain::mniOpenPlayClick));
    connect(mniImportDraws, &QAction::triggered, this, on(&TfrmMain::mniImportDrawsClick));
    connect(mniAddDraw, &QAction::triggered, this, on(&TfrmMain::mniAddDrawClick));
    connect(mniDrawList, &QAction::triggered, this, on(&TfrmMain::mniDrawListClick));
    connect(mniBacktest, &QAction::triggered, this, on(&TfrmMain::mniBacktestClick));
}

// ---- plays ------------------------------------------------------------------------

SavedPlay TfrmMain::currentPlay() const
{
    SavedPlay play;
    play.formula = playedFormula();
    play.made = QDateTime::currentDateTime();
    const bool expanded = !FTickets.isEmpty() && FTickets.first().isExpanded();
    if (expanded) {
        // What the tickets were computed from, not the picks made since.
        play.tickets = FTickets;
        play.favourites = FTicketReds;
        play.blues = bluesOf(FTickets);
        play.draws = FCheckedDraws;
        if (!FBankerPlay.isEmpty()) {
            // 胆拖 tickets: their own rows, the 胆 among the favourites.
            play.formula = FBankerPlay.formula;
            play.bankers = FBankerPlay.bankers;
        }
    } else {
        play.favourites = FSelectedReds;
        play.blues = FSelectedBlues;
        play.bankers = FSelectedBankers;
    }
    std::sort(play.favourites.begin(), play.favourites.end());
    return play;
}

void TfrmMain::mniSavePlayClick()
{
    const bool expanded = !FTickets.isEmpty() && FTickets.first().isExpanded();
    if (FFormula.v == 0 && !expanded) {
        setLabelText(lblMsg, QStringLiteral("没有可保存的方案：请先选择公式"));
        return;
    }
    if (FBankerPlay.isEmpty() && !FFormula.unreadable.isNone()) {
        setLabelText(lblMsg, QStringLiteral("公式中有无法读取的数，不能保存为方案"));
        return;
    }
    const SavedPlay play = currentPlay();
    const QString title
        = play.hasFormula() && !play.formula.title.isEmpty() ? play.formula.title : QStringLiteral("方案");
    const QString suggested = title + QDateTime::currentDateTime().toString(QStringLiteral("_yyyy-MM-dd")) + u".ssq";
    QString fileName = Seam::chooseSaveFile(QStringLiteral("保存方案"), kPlayFilter, suggested);
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".ssq");
    // A failure raises FileError naming the file and the reason; the old file stays as it was.
    savePlayFile(fileName, play);
    rememberPlay(fileName);
}

void TfrmMain::mniOpenPlayClick()
{
    const QString fileName = Seam::chooseOpenFile(QStringLiteral("打开方案"), kPlayFilter);
    if (!fileName.isEmpty())
        openPlayFile(fileName);
}

void TfrmMain::openPlayFile(const QString &fileName)
{
    const PlayFileParse parse = readPlayFile(fileName);
    if (!parse.ok()) {
        // The screen stays as it was: the totals keep their line under the reason.
        setLabelText(lblMsg,
            QStringLiteral("无法打开方案 “%1”：%2").arg(QFileInfo(fileName).fileName(), parse.error) + u'\r'
                + totalsLine());
        return;
    }
    showPlay(parse.play, parse.ticketsOnly);
    rememberPlay(fileName);
}

void TfrmMain::showPlay(const SavedPlay &play, bool ticketsOnly)
{
    // The formula, as taking it from the list does, but from the file: it
    // need not be in this library.
    FFormula = play.formula;
    FMathTitle = play.formula.title;
    FXuan = play.formula.v;
    FZhong = play.hasFormula() ? QString::number(play.formula.m) : QString();
    FBao = play.hasFormula() ? QString::number(play.formula.t) : QString();
    FZhu = play.hasFormula() ? QString::number(play.formula.rows.size()) : QString();
    FMathId.clear(); // a formula from a file: taking one from the list starts afresh
    clearBankerPlay(); // the file's own 胆拖, if any, is played again below
    sgMathTitle->setRow(0);
    {
        StringGrid::UpdateBlock block(sgMathContent);
        sgMathContent->setRowCount(int(play.formula.rows.size()) + 1);
        for (int r = 1; r <= play.formula.rows.size(); ++r) {
            const FormulaRow &row = play.formula.rows.at(r - 1);
            sgMathContent->setCells(0, r, QString::number(row.zhu));
            for (int c = 0; c < kDrawnReds; ++c)
                sgMathContent->setCells(c + 1, r, QString::number(row.positions[size_t(c)]));
        }
    }

    // Tickets without a formula (an export, or a play saved from one) are the
    // whole play: shown as they are, never recomputed.
    const bool asTickets = ticketsOnly || !play.hasFormula();

    // The balls: the favourites and blues of the play.
    ResetBalls();
    const QList<int> reds = asTickets ? QList<int>() : play.favourites;
    for (BallPicture *ball : std::as_const(imgRed)) {
        if (reds.contains(ball->number())) {
            setBallPicture(ball, true);
            ball->setTag(ball->number());
            ball->setBanker(play.bankers.contains(ball->number()));
        }
    }
    for (BallPicture *ball : std::as_const(imgBlue)) {
        if (play.blues.contains(ball->number())) {
            setBallPicture(ball, true);
            ball->setTag(ball->number());
        }
    }
    syncSelectedReds();
    syncSelectedBlues();

    if (asTickets) {
        FTickets = play.tickets;
        QList<int> used;
        for (const Ticket &ticket : play.tickets) {
            for (const quint8 red : ticket.reds) {
                if (!used.contains(red))
                    used.append(red);
            }
        }
        std::sort(used.begin(), used.end());
        FTicketReds = used;
        showTickets();
        startGuaranteeCheck(); // says there is no formula to check
        pgResult->setCurrentWidget(stbshtResult);
        setLabelText(lblMsg, totalsText(play.tickets.size(), 0));
        FCheckedDraws = play.draws;
        return;
    }
    startGuaranteeCheck();
    if (!play.tickets.isEmpty() && !play.bankers.isEmpty()) {
        showBankerPlay(play); // ufrmMain_bankers.cpp
    } else if (!play.tickets.isEmpty()) {
        // The same computation as 开始计算: the file's tickets are what it gives
        // (the file was refused otherwise), and the totals and the promise
        // line follow as they do after a computation.
        btnComputeClick();
    } else {
        FTickets = unexpandedTickets(FFormula);
        FTicketReds.clear();
        showTickets();
        pgResult->setCurrentWidget(stbshtMathContent);
        setLabelText(lblMsg, QStringLiteral("共计 0 注，金额 0 元"));
    }
    FCheckedDraws = play.draws;
}

QStringList TfrmMain::recentPlays() const
{
    QFile file(recentPlaysFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !names.contains(line.trimmed()))
            names.append(line.trimmed());
    }
    return names.mid(0, kRecentPlays);
}

void TfrmMain::rememberPlay(const QString &fileName)
{
    QStringList names = recentPlays();
    const QString path = QFileInfo(fileName).absoluteFilePath();
    names.removeAll(path);
    names.prepend(path);
    try {
        saveFileWhole(recentPlaysFile(), (names.mid(0, kRecentPlays).join(u'\n') + u'\n').toUtf8());
    } catch (const FileError &) {
        // The list is a convenience: a data folder that cannot be written
        // (a read-only install) keeps the play, not its place in the menu.
    }
    fillRecentPlays();
}

void TfrmMain::fillRecentPlays()
{
    mnuRecentPlays->clear();
    const QStringList names = recentPlays();
    for (const QString &name : names) {
        QAction *action = mnuRecentPlays->addAction(QFileInfo(name).fileName());
        action->setToolTip(QDir::toNativeSeparators(name));
        action->setData(name);
        connect(action, &QAction::triggered, this, [this, name] { guarded([&] { openPlayFile(name); }); });
    }
    mnuRecentPlays->setEnabled(!names.isEmpty());
}

// ---- draws ------------------------------------------------------------------------

DrawHistoryWindow *TfrmMain::drawHistoryWindow()
{
    if (!frmDrawHistory) {
        frmDrawHistory = new DrawHistoryWindow(this);
        connect(frmDrawHistory, &DrawHistoryWindow::historyChanged, this, [this] {
            guarded([&] {
                if (frmBacktest && frmBacktest->isVisible())
                    frmBacktest->reloadDraws();
                if (dlgDrawCheck && dlgDrawCheck->isVisible())
                    dlgDrawCheck->setHistory(DrawHistory::readAll());
            });
        });
    }
    frmDrawHistory->reload();
    frmDrawHistory->show();
    frmDrawHistory->raise();
    frmDrawHistory->activateWindow();
    return frmDrawHistory;
}

void TfrmMain::mniImportDrawsClick()
{
    drawHistoryWindow()->btnImportClick();
}

void TfrmMain::mniAddDrawClick()
{
    drawHistoryWindow()->focusAddDraw();
}

void TfrmMain::mniDrawListClick()
{
    drawHistoryWindow();
}

void TfrmMain::mniBacktestClick()
{
    const bool expanded = !FTickets.isEmpty() && FTickets.first().isExpanded();
    if (!expanded) {
        setLabelText(lblMsg, QStringLiteral("请先执行 开始计算，再历史回测"));
        return;
    }
    if (!frmBacktest)
        frmBacktest = new BacktestWindow(this);
    SavedPlay play = currentPlay();
    frmBacktest->setPlay(FTickets, playCaption(play));
    frmBacktest->reloadDraws();
    frmBacktest->show();
    frmBacktest->raise();
    frmBacktest->activateWindow();
}
