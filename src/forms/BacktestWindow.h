#pragma once

// 历史回测: the tickets on screen checked against every draw of a chosen
// stretch of the history, as if they had been bought for each. A table of
// the draws, a chart of money paid against money won, the summary lines and
// the note on what a backtest can say. The window holds a copy of the
// tickets it was given; it reads the draws from the library.

#include "core/backtest.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class MoneyChart;
class StringGrid;

class BacktestWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BacktestWindow)

public:
    explicit BacktestWindow(QWidget *parent = nullptr);

    QLabel *lblPlay = nullptr; // which tickets are tested
    QComboBox *cbFrom = nullptr; // 期号, oldest first
    QComboBox *cbTo = nullptr;
    QLabel *lblWhatIf = nullptr; // "如果从第 N 期起每期都投这组号码"
    QPushButton *btnRun = nullptr; // "开始回测"
    QLabel *lblMsg = nullptr; // the message line: "提示: …"
    QLabel *lblSummary = nullptr;
    QLabel *lblNote = nullptr;
    StringGrid *sgBacktest = nullptr;
    MoneyChart *chtBacktest = nullptr;

    // The tickets to test and how to name them; clears an earlier result.
    void setPlay(const QList<Ticket> &tickets, const QString &caption);
    // Reads the draws from the library and offers their range (all of it by default).
    void reloadDraws();
    void btnRunClick();

    const Backtest &result() const { return m_result; }
    const QList<HistoryDraw> &draws() const { return m_draws; }
    void showMessage(const QString &text);

private:
    void showWhatIf();
    void clearResult();

    QList<Ticket> m_tickets;
    QList<HistoryDraw> m_draws; // oldest first
    Backtest m_result;
};
