#pragma once

#include <QLabel>

// One ball of the board: shows Data/balls/<white|red>NN.png and carries its
// number and a tag (0 free, the ball number when chosen).
class BallPicture final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BallPicture)

public:
    BallPicture(const QString &name, QWidget *parent = nullptr); // name "imgRed07"
    int number() const;          // from the last two characters of the name
    QString numberText() const;  // the two characters, "07"
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Loads a picture file; raises FileError when it cannot be loaded.
    void loadPicture(const QString &file);

signals:
    void clicked(BallPicture *ball);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_tag = 0;
};
