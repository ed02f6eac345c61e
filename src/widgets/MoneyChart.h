#pragma once

// A small line chart of money over a run of draws: what was paid, what was
// won and the balance of the two (盈亏), summed from the first draw on, over
// gridlines with their amounts, each line ending in its final value. Drawn
// with QPainter; its texts are Chinese like the rest of the window.

#include <QList>
#include <QString>
#include <QWidget>

class MoneyChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoneyChart)

public:
    explicit MoneyChart(QWidget *parent = nullptr);

    // One point a draw: the label under the axis (期号), and the sums so far.
    struct Point
    {
        QString label;
        qint64 paid = 0;
        qint64 won = 0;
    };
    void setPoints(const QList<Point> &points);
    const QList<Point> &points() const { return m_points; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Point> m_points;
};
