// The formula list's command "恢复内置公式": adds back the shipped formulas
// the library lacks (after 清空所有公式, say) and reloads the list.
#include "ufrmMain.h"

#include "db/ShippedFormulas.h"
#include "widgets/MessageBoxes.h"

void TfrmMain::mniRestoreShippedClick()
{
    guarded([&] {
        const RestoreOutcome outcome = restoreShippedFormulas(QStringLiteral("access"));
        // A failure has been reported by the database layer, and nothing was stored.
        if (!outcome.ok)
            return;
        if (outcome.added == 0) {
            ShowNotice(QStringLiteral("内置公式都在公式库中，没有需要恢复的公式"));
            return;
        }
        LoadMathTitles();
        ShowDone(QStringLiteral("已恢复 %1 个内置公式").arg(outcome.added));
    });
}
