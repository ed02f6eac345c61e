#pragma once

// The 开奖对奖 dialog: the player types or pastes a draw as results pages
// print it; the main window checks its tickets against it and shows the
// summary here. Bad input is named on the message line and changes nothing.

#include "core/drawhistory.h"
#include "core/prize.h"

#include <QList>

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DrawCheckDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrawCheckDialog)

public:
    explicit DrawCheckDialog(QWidget *parent = nullptr);

    // The draws of the history, newest first, after "手工输入开奖号码"; the
    // latest is chosen when the dialog gets them. Choosing one writes it into
    // edtDraw; typing there goes back to the first entry.
    QComboBox *cbHistoryDraw = nullptr;
    QLabel *lblDraw = nullptr;
    QLineEdit *edtDraw = nullptr;
    QPushButton *btnCheck = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblMsg = nullptr; // the message line: "提示: …"
    QLabel *lblSummary = nullptr;

    // Reads the draw; a good one goes to drawEntered, a bad one to the message line and drawRefused.
    void btnCheckClick();
    // Shows "提示: " + text on the message line; an empty text clears it.
    void showMessage(const QString &text);
    void showSummary(const QStringList &lines);
    // Offers the history's draws (newest first) and chooses the latest.
    void setHistory(const QList<StoredDraw> &draws);
    // The draw of the history that edtDraw holds; issue 0 for a typed one.
    HistoryDraw chosenDraw() const;

signals:
    void drawEntered(const Draw &draw);
    // A text that is no draw was entered: nothing of the previous draw may stay on screen.
    void drawRefused();

private:
    void cbHistoryDrawChange();

    QList<StoredDraw> m_history;
};
