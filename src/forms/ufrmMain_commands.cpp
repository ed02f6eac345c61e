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
        const bool fromMenu = m_menuRow >= 0;
        const int row = commandRow();
        if (!frmEditMath || row <= 0 || row >= sgMathTitle->RowCount())
            return;
        const QString id = sgMathTitle->Cells(6, row);
        // The list's double-click edits the formula taken (its click took it);
        // the menu edits the row it was opened on. A row other than the taken
        // formula is read from the library: the taken formula, its tickets and
        // the window stay as they are.
        const bool anyTaken = FXuan > 0 && !FMathId.isEmpty();
        const bool taken = anyTaken && (!fromMenu || id == FMathId);
        if (!taken && !fromMenu) {
            // Until a formula has been taken there is nothing to modify; the
            // editor keeps what it holds.
            ShowNotice(QStringLiteral("请执行 第一步: 选择旋转矩阵公式"));
            return;
        }
        // Every value is converted, and the rows read, before the editor is
        // touched, so a value that is not a number leaves the editor as it was.
        QString title = FMathTitle;
        int xuan = FXuan;
        QString zhongText = FZhong;
        QString baoText = FBao;
        QString zhuText = FZhu;
        QList<QStringList> rows;
        if (taken) {
            for (int r = 1; r < sgMathContent->RowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < sgMathContent->ColCount(); ++c)
                    cells.append(sgMathContent->Cells(c, r));
                rows.append(cells);
            }
        } else {
            title = sgMathTitle->Cells(1, row);
            xuan = toIntStrict(sgMathTitle->Cells(2, row));
            zhongText = sgMathTitle->Cells(3, row);
            baoText = sgMathTitle->Cells(4, row);
            zhuText = sgMathTitle->Cells(5, row);
            FormulaHeader header;
            header.id = toIntStrict(id);
            header.title = title;
            header.v = xuan;
            const Formula stored = FormulaLibrary::readFormula(header);
            for (const FormulaRow &formulaRow : stored.rows) {
                QStringList cells { QString::number(formulaRow.zhu) };
                for (int position : formulaRow.positions)
                    cells.append(QString::number(position));
                rows.append(cells);
            }
        }
        const int zhong = toIntStrict(zhongText);
        const int bao = toIntStrict(baoText);
        const int zhu = toIntStrict(zhuText);

        TfrmEditMath *editor = frmEditMath;
        editor->btnUpdate->setEnabled(true);
        editor->FMathId = taken ? FMathId : id;
        editor->FMathIdBanker = false; // an id of the list, not of a 胆 formula
        editor->setReplacedCell(xuan, zhong, bao);
        // A formula of the list has six positions a row: the grid takes six columns first.
        editor->edtDan->setText(QStringLiteral("0"));
        editor->udDan->setPosition(0);
        editor->edtTitle->setText(title);
        editor->edtXuan->setText(QString::number(xuan));
        editor->edtZhong->setText(zhongText);
        editor->edtBao->setText(baoText);
        editor->edtZhu->setText(zhuText);
        editor->udXuan->setPosition(xuan);
        editor->udZhong->setPosition(zhong);
        editor->udBao->setPosition(bao);
        editor->udZhu->setPosition(zhu);

        StringGrid *target = editor->sgMathContent;
        {
            const StringGrid::UpdateBlock block(target);
            target->setRowCount(int(rows.size()) + 1);
            for (int r = 1; r <= rows.size(); ++r) {
                const QStringList &cells = rows.at(r - 1);
                for (int c = 0; c < target->ColCount() && c < cells.size(); ++c)
                    target->setCells(c, r, cells.at(c));
            }
        }
        editor->setWindowTitle(QStringLiteral("修改旋转矩阵公式"));
        showEditor(editor);
    });
}

void TfrmMain::mniDeleteMathClick()
{
    guarded([&] {
        const int row = commandRow();
        if (!AskConfirm(
                QStringLiteral("此操作将删除选择的公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作")))
            return;
        if (row <= 0 || row >= sgMathTitle->RowCount())
            return;
        // The formula taken, its tickets and its id stay as they are: deleting
        // another formula changes nothing of it.
        const QString id = sgMathTitle->Cells(6, row);
        // Header and rows go together or not at all (one transaction).
        if (!FormulaLibrary::remove(toIntStrict(id)))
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
