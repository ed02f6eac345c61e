#pragma once

#include <QLabel>

// One ball of the board: shows Data/balls/<white|red>NN.png (or, when that
// picture is missing or unreadable, the same ball drawn by the program) and
// carries its number and a tag (0 free, the ball number when chosen).
//
// For screen readers and accessibility tools a ball is a checkable button
// named after its colour, number and state ("红球 07 未选", "红球 07 已选");
// its press action is a click.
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
    void setTag(int tag);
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

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The second press of a double-click is no further click: the first
    // press and release already toggled the ball.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateAccessibleName();

    int m_tag = 0;
    bool m_pressed = false;
    QString m_pictureFile;
    bool m_drawn = false;
};
