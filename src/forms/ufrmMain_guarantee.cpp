// What the current formula really guarantees, checked off the interface thread.
#include "ufrmMain.h"

#include "GuaranteeJob.h"
#include "GuaranteeText.h"
#include "widgets/MessageBoxes.h"

#include <QLabel>
#include <QTimer>

namespace {

// A check still running after this long shows that it is running.
constexpr int kBusyDelayMs = 150;

} // namespace

void TfrmMain::startGuaranteeCheck()
{
    guarded([&] {
        if (!m_guaranteeJob)
            m_guaranteeJob = new GuaranteeJob(this);
        // The report of a formula taken earlier is no longer wanted.
        m_guaranteeJob->cancel();
        m_guaranteeReport = GuaranteeReport();
        showGuaranteedPrize();
        disconnect(m_guaranteeJob, nullptr, this, nullptr);

        const auto show = [this](const QString &text) {
            lblGuarantee->setText(text);
            lblGuarantee->setToolTip(text);
            lblGuarantee->show();
        };

        // The formula the window holds, as it was read when it was taken; a
        // position that is no number makes it uncheckable.
        const UnreadableValue &bad = FFormula.unreadable;
        if (!bad.isNone()) {
            show(QStringLiteral("实测: 公式第 %1 行第 %2 列“%3”不是数字，无法检查")
                     .arg(bad.row)
                     .arg(bad.column)
                     .arg(bad.text));
            emit guaranteeShown();
            return;
        }

        // Tickets opened from an export (or a play saved from one) have no formula behind them.
        if (FFormula.v == 0 && ticketsComputed()) {
            show(QStringLiteral("导出的注单，没有公式可核对"));
            emit guaranteeShown();
            return;
        }

        const int zhong = FFormula.m;
        const int bao = FFormula.t;
        connect(m_guaranteeJob, &GuaranteeJob::finished, this, [this, show, zhong, bao](const GuaranteeReport &report) {
            guarded([&] {
                m_guaranteeReport = report;
                show(formulaGuaranteeText(report, zhong, bao));
                m_guaranteeLineFiltered = false;
                showGuaranteedPrize(); // speaks of kept tickets instead, while they are played
                emit guaranteeShown();
            });
        });
        m_guaranteeJob->start(FFormula.v, FFormula.positions());

        const quint64 generation = m_guaranteeJob->generation();
        QTimer::singleShot(kBusyDelayMs, m_guaranteeJob, [this, show, generation] {
            if (m_guaranteeJob->isRunning() && m_guaranteeJob->generation() == generation)
                show(QStringLiteral("实测: 计算中…"));
        });
    });
}
