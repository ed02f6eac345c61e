#pragma once

// The 开奖对奖 dialog: the player types or pastes a draw as results pages
// print it; the main window checks its tickets against it and shows the
// summary here. Bad input is named on the message line and changes nothing.

#include "core/prize.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class DrawCheckDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrawCheckDialog)

public:
    explicit DrawCheckDialog(QWidget *parent = nullptr);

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

signals:
    void drawEntered(const Draw &draw);
    // A text that is no draw was entered: nothing of the previous draw may stay on screen.
    void drawRefused();
};
