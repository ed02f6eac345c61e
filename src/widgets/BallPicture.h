#pragma once

#include <QLabel>

// One ball of the board: shows Data/balls/<white|red>NN.png (or, when that
// picture is missing or unreadable, the same ball drawn by the program) and
// carries its number and a tag (0 free, the ball number when chosen).
//
// A red ball can also be a 胆 (banker): chosen, and drawn with a gold ring and
// a "胆" badge over its picture. The mouse's right button and the keys D and
// the menu key ask for that (bankerClicked); the window decides.
//
// For screen readers and accessibility tools a ball is a checkable button
// named after its colour, number and state ("红球 07 未选", "红球 07 已选",
// "红球 07 胆", and "红球 07 拖" when the board plays 胆拖); its press action
// is a click, its action "胆码" asks for the 胆. Reached with Tab, a ball
// is picked or freed with the space bar or Enter; the arrows move to the
// ball beside, above or below it.
class BallPicture final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BallPicture)

public:
    BallPicture(const QString &name, QWidget *parent = nullptr); // name "imgRed07"
    int number() const; // from the last two characters of the name
    QString numberText() const; // the two characters, "07"
    bool isRed() const; // an imgRed.. ball (otherwise a blue one)
    int Tag() const { return m_tag; }
    // Tag 0 also ends a 胆.
    void setTag(int tag);
    // A 胆 (only a chosen red ball is one).
    bool isBanker() const { return m_banker; }
    void setBanker(bool banker);
    // The word a chosen ball that is no 胆 is named with: "已选", or "拖" on a 胆拖 board.
    void setChosenWord(const QString &word);
    // Loads a picture file, scaled down to fit the ball's cell when larger;
    // raises FileError naming the file when it cannot be loaded, and then
    // keeps the picture it showed.
    void loadPicture(const QString &file);
    // Shows the picture file like loadPicture; when it is missing or cannot
    // be read, shows the ball drawn as a chosen (red) or free (white) one, so
    // the board is never left empty. Never raises.
    void showPicture(const QString &file, bool chosen);
    // The file last asked for, and whether the ball is drawn in its stead.
    QString pictureFile() const { return m_pictureFile; }
    bool isDrawn() const { return m_drawn; }

    // What the mouse and the accessible press action do: emits clicked.
    void click();

signals:
    void clicked(BallPicture *ball);
    // The right button, D or the menu key: make the ball a 胆 or end it.
    void bankerClicked(BallPicture *ball);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The second press of a double-click is no further click: the first
    // press and release already toggled the ball.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateAccessibleName();

    int m_tag = 0;
    bool m_banker = false;
    QString m_chosenWord;
    bool m_pressed = false;
    bool m_rightPressed = false;
    QString m_pictureFile;
    bool m_drawn = false;
};
