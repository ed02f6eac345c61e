/*
 * Paints the running paid, won and balance lines from setPoints' data and works out the scale anew
 * on every paint. The three series in kSeries are scanned for their extent, gridStep picks a round
 * step, and the plot is fitted between room for amounts on the left and final values on the right.
 * A point's x comes from its index, not its label, so points are evenly spaced.
 */
#include "MoneyChart.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kPaidColour(200, 60, 40);
const QColor kWonColour(30, 90, 200);
const QColor kBalanceColour(20, 140, 60);
const QColor kGridColour(220, 220, 220);

QString amountText(qint64 yuan)
{
    // The English locale groups thousands with commas whatever the system locale: 12345 gives
    // "12,345".
    return QLocale(QLocale::English).toString(yuan);
}

// A step of 1, 2 or 5 times a power of ten that splits the span into about four parts.
qint64 gridStep(qint64 span)
{
    // For a span of 4,900 the raw step is 1,225 and the power of ten is 1,000; the first factor
    // reaching 1,225 is 2, giving a step of 2,000. A span of 0 still gives 1.
    const double raw = std::max(1.0, double(span) / 4.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : { 1.0, 2.0, 5.0, 10.0 }) {
        if (factor * power >= raw)
            return std::max<qint64>(1, qint64(factor * power));
    }
    return std::max<qint64>(1, qint64(10.0 * power));
}

struct Series
{
    QString name;
    QColor colour;
    // Each series reads its value from a point through a captureless lambda, which converts to
    // this plain function pointer.
    qint64 (*value)(const MoneyChart::Point &);
};

const Series kSeries[] = {
    { QStringLiteral("累计投入"), kPaidColour, [](const MoneyChart::Point &p) { return p.paid; } },
    { QStringLiteral("累计固定奖金"), kWonColour, [](const MoneyChart::Point &p) { return p.won; } },
    { QStringLiteral("盈亏"), kBalanceColour, [](const MoneyChart::Point &p) { return p.won - p.paid; } },
};

} // namespace

MoneyChart::MoneyChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chtBacktest"));
    setAccessibleName(QStringLiteral("投入、奖金与盈亏走势图"));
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
    return { 560, 260 };
}

QSize MoneyChart::minimumSizeHint() const
{
    return { 240, 160 };
}

void MoneyChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    const QColor text = palette().color(QPalette::Text);
    if (m_points.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("回测后在此显示累计投入、累计奖金与盈亏"));
        return;
    }

    // The span of every series, 0 included, on whole grid steps.
    qint64 low = 0;
    // high starts at 1, so even when every value is 0 the span is not zero and yOf never divides
    // by zero.
    qint64 high = 1;
    for (const Point &point : std::as_const(m_points)) {
        for (const Series &series : kSeries) {
            low = std::min(low, series.value(point));
            high = std::max(high, series.value(point));
        }
    }
    const qint64 step = gridStep(high - low);
    // Both ends round outward to whole steps. With low -1,200, high 3,700 and step 2,000, low
    // becomes -2,000 and high becomes 4,000.
    low = low >= 0 ? 0 : -((-low + step - 1) / step) * step;
    high = ((high + step - 1) / step) * step;

    int labelWidth = metrics.horizontalAdvance(QStringLiteral("金额（元）"));
    for (qint64 value = low; value <= high; value += step)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(amountText(value)));
    // Room on the right for the final values at the end of the lines.
    int endWidth = 0;
    for (const Series &series : kSeries)
        endWidth = std::max(endWidth, metrics.horizontalAdvance(amountText(series.value(m_points.last()))));
    const int left = labelWidth + 12;
    const int top = 2 * line + 8;
    // However small the widget, the plot keeps at least 10 by 10 pixels.
    const QRect plot(
        left, top, std::max(10, width() - left - endWidth - 16), std::max(10, height() - top - 2 * line - 10));
    const auto yOf = [&](qint64 value) {
        return plot.bottom() - double(plot.height()) * double(value - low) / double(high - low);
    };
    const auto at = [&](qsizetype i, qint64 value) {
        // A single point has no span to spread over, so it sits mid-plot. Otherwise the first
        // point is at the left edge and the last at the right.
        const double x = m_points.size() == 1
            ? plot.center().x()
            : plot.left() + double(plot.width()) * double(i) / double(m_points.size() - 1);
        return QPointF(x, yOf(value));
    };

    // Gridlines with their amounts, the zero line darker, and the axes' names.
    for (qint64 value = low; value <= high; value += step) {
        const int y = int(std::lround(yOf(value)));
        painter.setPen(QPen(value == 0 ? text : kGridColour, 1));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(text);
        painter.drawText(QRect(0, y - line / 2, left - 6, line), Qt::AlignRight | Qt::AlignVCenter, amountText(value));
    }
    painter.setPen(text);
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawText(
        QRect(0, line + 2, left + 80, line), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("金额（元）"));
    const int labelsTop = plot.bottom() + 4;
    painter.drawText(QRect(plot.left(), labelsTop, plot.width(), line), Qt::AlignLeft, m_points.first().label);
    if (m_points.size() > 1)
        painter.drawText(QRect(plot.left(), labelsTop, plot.width(), line), Qt::AlignRight, m_points.last().label);
    painter.drawText(
        QRect(plot.left(), labelsTop + line, plot.width(), line), Qt::AlignHCenter, QStringLiteral("期号"));

    // The lines, each with its final value at its end (moved apart where they would overlap).
    QList<std::pair<double, const Series *>> ends;
    for (const Series &series : kSeries) {
        QPainterPath path(at(0, series.value(m_points.first())));
        for (qsizetype i = 1; i < m_points.size(); ++i)
            path.lineTo(at(i, series.value(m_points.at(i))));
        painter.setPen(QPen(series.colour, 2));
        painter.drawPath(path);
        // A path of one point draws nothing, so each series gets a dot instead.
        if (m_points.size() == 1)
            painter.drawEllipse(at(0, series.value(m_points.first())), 3, 3);
        ends.append({ at(m_points.size() - 1, series.value(m_points.last())).y(), &series });
    }
    // The labels are sorted top to bottom by screen y. Each is pushed down to at least one text
    // line below the one before, so they never overlap. The top label keeps its place, because
    // lastY starts far above.
    std::sort(ends.begin(), ends.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    double lastY = -1e9;
    for (auto &[y, series] : ends) {
        y = std::max(y, lastY + line);
        lastY = y;
        painter.setPen(series->colour);
        painter.drawText(QRectF(plot.right() + 6, y - line / 2.0, endWidth + 8, line), Qt::AlignLeft | Qt::AlignVCenter,
            amountText(series->value(m_points.last())));
    }

    // The legend, top right.
    int legendWidth = 0;
    for (const Series &series : kSeries)
        legendWidth += 20 + metrics.horizontalAdvance(series.name) + 14;
    // The legend is right-aligned but never starts left of the plot's left edge; if it is wider
    // than the room, it runs off the right.
    int x = std::max(left, width() - legendWidth - 8);
    const int y = 4 + line / 2;
    for (const Series &series : kSeries) {
        painter.setPen(QPen(series.colour, 3));
        painter.drawLine(x, y, x + 16, y);
        painter.setPen(text);
        painter.drawText(
            QRect(x + 20, 4, metrics.horizontalAdvance(series.name) + 4, line), Qt::AlignLeft, series.name);
        x += 20 + metrics.horizontalAdvance(series.name) + 14;
    }
}
