#pragma once

// 开奖数据: the draws kept in the library, newest first. The player imports
// the files he keeps (导入开奖数据), adds one draw by hand (手工添加一期) and
// deletes one. Every handler reads its controls, calls one DrawHistory
// function and shows the result; input errors go to the message line.

#include "core/drawhistory.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

class DrawHistoryWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrawHistoryWindow)

public:
    explicit DrawHistoryWindow(QWidget *parent = nullptr);

    StringGrid *sgDraws = nullptr; // 期号, 开奖日期, 红球, 蓝球, 来源
    QPushButton *btnImport = nullptr; // "导入开奖数据"
    QPushButton *btnDelete = nullptr; // "删除此期"
    QLineEdit *edtIssue = nullptr;
    QLineEdit *edtDate = nullptr;
    QLineEdit *edtNumbers = nullptr;
    QPushButton *btnAddDraw = nullptr; // "添加"
    QLabel *lblCount = nullptr; // "共 N 期"
    QLabel *lblMsg = nullptr; // the message line: "提示: …"

    // The draws as the list shows them, newest first.
    const QList<StoredDraw> &draws() const { return m_draws; }

    // Reads the library again and fills the list.
    void reload();
    void btnImportClick();
    void btnAddDrawClick();
    void btnDeleteClick();
    // Puts the cursor into the fields of 手工添加一期.
    void focusAddDraw();
    void showMessage(const QString &text);

    // The day draws are checked against (none drawn after it); the clock's
    // date unless set, which tests do.
    void setToday(const QDate &today) { m_today = today; }
    QDate today() const;

signals:
    // The library's draws changed (imported, added or deleted).
    void historyChanged();

private:
    void importFile(const QString &fileName, QStringList &lines);

    QList<StoredDraw> m_draws;
    QDate m_today;
};
