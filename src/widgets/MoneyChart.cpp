#include "MoneyChart.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor kPaidColour(200, 60, 40);
const QColor kWonColour(30, 90, 200);

} // namespace

MoneyChart::MoneyChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chtBacktest"));
    setAccessibleName(QStringLiteral("投入与奖金走势图"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void MoneyChart::setPoints(const QList<Point> &points)
{
    m_points = points;
    update();
}

QSize MoneyChart::sizeHint() const
{
    return { 560, 240 };
}

QSize MoneyChart::minimumSizeHint() const
{
    return { 240, 140 };
}

void MoneyChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    if (m_points.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("回测后在此显示累计投入与累计奖金"));
        return;
    }
    qint64 top = 1;
    for (const Point &point : std::as_const(m_points))
        top = std::max({ top, point.paid, point.won });
    const QString topText = QStringLiteral("%1 元").arg(QLocale(QLocale::Chinese).toString(top));
    const int left = metrics.horizontalAdvance(topText) + 10;
    const QRect plot(left, line + 8, std::max(10, width() - left - 16), std::max(10, height() - 3 * line - 16));

    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawText(QRect(0, plot.top() - line / 2, left - 6, line), Qt::AlignRight | Qt::AlignVCenter, topText);
    painter.drawText(
        QRect(0, plot.bottom() - line / 2, left - 6, line), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    const int labelsTop = plot.bottom() + 4;
    painter.drawText(QRect(plot.left(), labelsTop, plot.width(), line), Qt::AlignLeft, m_points.first().label);
    if (m_points.size() > 1)
        painter.drawText(QRect(plot.left(), labelsTop, plot.width(), line), Qt::AlignRight, m_points.last().label);

    const auto at = [&](qsizetype i, qint64 value) {
        const double x = m_points.size() == 1
            ? plot.center().x()
            : plot.left() + double(plot.width()) * double(i) / double(m_points.size() - 1);
        const double y = plot.bottom() - double(plot.height()) * double(value) / double(top);
        return QPointF(x, y);
    };
    const auto drawSeries = [&](const QColor &colour, auto value) {
        QPainterPath path(at(0, value(m_points.first())));
        for (qsizetype i = 1; i < m_points.size(); ++i)
            path.lineTo(at(i, value(m_points.at(i))));
        painter.setPen(QPen(colour, 2));
        painter.drawPath(path);
        if (m_points.size() == 1)
            painter.drawEllipse(at(0, value(m_points.first())), 3, 3);
    };
    drawSeries(kPaidColour, [](const Point &p) { return p.paid; });
    drawSeries(kWonColour, [](const Point &p) { return p.won; });

    // The legend, top right.
    const QString paid = QStringLiteral("累计投入");
    const QString won = QStringLiteral("累计固定奖金");
    int x = plot.right() - metrics.horizontalAdvance(paid) - metrics.horizontalAdvance(won) - 60;
    const int y = 4 + line / 2;
    for (const auto &[text, colour] : { std::pair { paid, kPaidColour }, std::pair { won, kWonColour } }) {
        painter.setPen(QPen(colour, 3));
        painter.drawLine(x, y, x + 16, y);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(x + 20, 4, metrics.horizontalAdvance(text) + 4, line), Qt::AlignLeft, text);
        x += 20 + metrics.horizontalAdvance(text) + 14;
    }
}
