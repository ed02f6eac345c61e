// The formula list's commands: add, modify, delete one, delete all.
#include "ufrmEditMath.h"
#include "ufrmMain.h"

#include "core/errors.h"
#include "db/FormulaLibrary.h"
#include "widgets/MessageBoxes.h"
#include "widgets/NumberEdit.h"
#include "widgets/StringGrid.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kDeleteFailed = QStringLiteral("删除没有完成，公式库保持原样。");
// What 清空所有公式 really loses: the player's own formulas; the shipped ones can be brought back.
const QString kClearAllQuestion
    = QStringLiteral("此操作将删除公式库中的所有公式！\r\r您自己增加或修改的公式删除后无法恢复；"
                     "内置公式可以用【恢复内置公式】找回。\r\r选【是】执行删除\r\r选【否】取消操作");

void showEditor(TfrmEditMath *editor)
{
    editor->show();
    editor->raise();
    editor->activateWindow();
}

} // namespace

void TfrmMain::mniAddMathClick()
{
    guarded([&] {
        if (!frmEditMath) // only while the program starts or ends
            return;
        frmEditMath->setWindowTitle(QStringLiteral("增加旋转矩阵公式"));
        frmEditMath->btnUpdate->setEnabled(false);
        showEditor(frmEditMath);
    });
}

void TfrmMain::mniUpdateMathClick()
{
    guarded([&] {
        if (!frmEditMath || sgMathTitle->Row() <= 0)
            return;
        // Until a formula has been taken there is nothing to modify; the
        // editor keeps what it holds.
        if (FXuan <= 0 || FMathId.isEmpty()) {
            ShowNotice(QStringLiteral("请执行 第一步: 选择旋转矩阵公式"));
            return;
        }
        // Every value is converted before the editor is touched, so a value
        // that is not a number leaves the editor as it was.
        const int zhong = toIntStrict(FZhong);
        const int bao = toIntStrict(FBao);
        const int zhu = toIntStrict(FZhu);

        TfrmEditMath *editor = frmEditMath;
        editor->btnUpdate->setEnabled(true);
        editor->FMathId = FMathId;
        editor->setReplacedCell(FXuan, zhong, bao);
        editor->edtTitle->setText(FMathTitle);
        editor->edtXuan->setText(QString::number(FXuan));
        editor->edtZhong->setText(FZhong);
        editor->edtBao->setText(FBao);
        editor->edtZhu->setText(FZhu);
        editor->udXuan->setPosition(FXuan);
        editor->udZhong->setPosition(zhong);
        editor->udBao->setPosition(bao);
        editor->udZhu->setPosition(zhu);

        StringGrid *target = editor->sgMathContent;
        {
            const StringGrid::UpdateBlock block(target);
            target->setRowCount(sgMathContent->RowCount());
            for (int c = 0; c < sgMathContent->ColCount(); ++c) {
                for (int r = 1; r < sgMathContent->RowCount(); ++r)
                    target->setCells(c, r, sgMathContent->Cells(c, r));
            }
        }
        editor->setWindowTitle(QStringLiteral("修改旋转矩阵公式"));
        showEditor(editor);
    });
}

void TfrmMain::mniDeleteMathClick()
{
    guarded([&] {
        if (!AskConfirm(
                QStringLiteral("此操作将删除选择的公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作")))
            return;
        if (sgMathTitle->Row() <= 0)
            return;
        FMathId = sgMathTitle->Cells(6, sgMathTitle->Row());
        // Header and rows go together or not at all (one transaction).
        if (!FormulaLibrary::remove(toIntStrict(FMathId)))
            ShowNotice(kDeleteFailed);
        LoadMathTitles();
    });
}

void TfrmMain::mniClearAllClick()
{
    guarded([&] {
        // Enter must not empty the library: the default answer is No.
        if (!AskConfirmDefaultNo(kClearAllQuestion))
            return;
        if (!FormulaLibrary::removeAll())
            ShowNotice(kDeleteFailed);
        LoadMathTitles();
    });
}
