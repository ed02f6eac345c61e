// What the current formula really guarantees, checked off the interface thread.
#include "ufrmMain.h"

#include "GuaranteeJob.h"
#include "GuaranteeText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/StringGrid.h"

#include <QLabel>
#include <QTimer>

namespace {

// A check still running after this long shows that it is running.
constexpr int kBusyDelayMs = 150;

// A stored 中 or 保 as a number; 0 when it is not one.
int storedNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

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

        // The rows as the grid shows them; a cell that is not a number makes its row uncheckable.
        QList<WheelRow> rows;
        for (int r = 1; r < sgMathContent->RowCount(); ++r) {
            WheelRow row {};
            for (int c = 1; c <= kDrawnReds; ++c) {
                bool ok = false;
                const QString cell = sgMathContent->Cells(c, r);
                row[c - 1] = cell.trimmed().toInt(&ok);
                if (!ok) {
                    show(QStringLiteral("实测: 公式第 %1 行第 %2 列“%3”不是数字，无法检查").arg(r).arg(c).arg(cell));
                    emit guaranteeShown();
                    return;
                }
            }
            rows.append(row);
        }

        const int zhong = storedNumber(FZhong);
        const int bao = storedNumber(FBao);
        connect(m_guaranteeJob, &GuaranteeJob::finished, this, [this, show, zhong, bao](const GuaranteeReport &report) {
            guarded([&] {
                m_guaranteeReport = report;
                showGuaranteedPrize();
                show(formulaGuaranteeText(report, zhong, bao));
                emit guaranteeShown();
            });
        });
        m_guaranteeJob->start(FXuan, rows);

        const quint64 generation = m_guaranteeJob->generation();
        QTimer::singleShot(kBusyDelayMs, m_guaranteeJob, [this, show, generation] {
            if (m_guaranteeJob->isRunning() && m_guaranteeJob->generation() == generation)
                show(QStringLiteral("实测: 计算中…"));
        });
    });
}
