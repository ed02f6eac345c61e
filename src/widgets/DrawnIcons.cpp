/*
 * Draws the program's icons in code. Each public function hands a painting routine to drawn, which
 * runs it once per size on a transparent pixmap scaled so that the routine always works in a 24 x
 * 24 space. page and roundBadge draw the folded sheet and the shaded disc that several icons
 * share; everything else is plain shapes in fixed colours.
 */
#include "DrawnIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace DrawnIcons {

// Every icon is drawn on a 24 x 24 canvas and scaled to each size.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    // Each size is painted afresh rather than shrunk from one bitmap. At 16 pixels the scale is 16
    // / 24 ≈ 0.667, so a 1-unit pen is about 0.67 pixels wide.
    for (const int size : { 16, 24, 32, 48 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 24.0, size / 24.0);
        draw(p);
        // The painter is ended before the pixmap goes to the icon, so every stroke is in it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

namespace {

// Round joins and caps stop thin outlines from showing sharp points at corners and line ends once
// scaled down.
QPen outline(const QColor &colour, qreal width = 1.0)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Draws a sheet in r with its top-right corner cut off by fold units, then the folded-over
// triangle in a darker grey on top of it.
void page(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    const qreal fold = 5;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(outline(QColor(110, 120, 135)));
    p.setBrush(Qt::white);
    p.drawPath(path);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(220, 225, 232));
    p.drawPath(corner);
}

// The disc fills 2..22 of the canvas. It looks lit from the upper left because the gradient's
// centre (9, 8) lies above and left of the disc's centre (12, 12). The rim is a darker shade of
// dark.
void roundBadge(QPainter &p, const QColor &light, const QColor &dark)
{
    QRadialGradient g(QPointF(9, 8), 14);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(outline(dark.darker(130)));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 20, 20));
}

} // namespace

QIcon compute()
{
    return drawn([](QPainter &p) {
        QLinearGradient body(0, 2, 0, 22);
        body.setColorAt(0, QColor(88, 126, 184));
        body.setColorAt(1, QColor(46, 78, 128));
        p.setPen(outline(QColor(36, 58, 96)));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(4, 1.5, 16, 21), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 236, 200));
        p.drawRoundedRect(QRectF(6.5, 4, 11, 4.5), 1, 1);
        // Nine keys in a 3 x 3 grid, 3.9 units apart across and 3.8 down; only the bottom-right
        // one (row 2, col 2) is orange.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const bool equals = row == 2 && col == 2;
                p.setBrush(equals ? QColor(240, 150, 40) : QColor(236, 240, 246));
                p.drawRoundedRect(QRectF(6.5 + col * 3.9, 10.5 + row * 3.8, 3, 2.8), 0.6, 0.6);
            }
        }
    });
}

QIcon print()
{
    return drawn([](QPainter &p) {
        // The sheet going in at the top.
        p.setPen(outline(QColor(110, 120, 135)));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2.5, 10, 8));
        // The body.
        QLinearGradient body(0, 8, 0, 18);
        body.setColorAt(0, QColor(160, 168, 180));
        body.setColorAt(1, QColor(98, 106, 120));
        p.setPen(outline(QColor(70, 76, 88)));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 200, 90));
        p.drawEllipse(QRectF(17.5, 10.5, 2, 2));
        // The printed sheet coming out.
        p.setPen(outline(QColor(110, 120, 135)));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        p.setPen(outline(QColor(200, 60, 60), 1.2));
        p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
        p.setPen(outline(QColor(120, 130, 145), 1.0));
        p.drawLine(QPointF(8.5, 19.3), QPointF(13.5, 19.3));
    });
}

QIcon exportText()
{
    return drawn([](QPainter &p) {
        page(p, QRectF(3, 1.5, 14, 19));
        p.setPen(outline(QColor(90, 130, 200), 1.2));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(5.5, 8 + i * 3), QPointF(i == 3 ? 10.5 : 13.5, 8 + i * 3));
        // The arrow leaving the page.
        QPainterPath arrow;
        // The arrow is drawn after the lines. It starts inside the page at x 11 and crosses the
        // page's right edge at 17 to reach its point at 22.5.
        arrow.moveTo(11, 14);
        arrow.lineTo(17, 14);
        arrow.lineTo(17, 11);
        arrow.lineTo(22.5, 16.5);
        arrow.lineTo(17, 22);
        arrow.lineTo(17, 19);
        arrow.lineTo(11, 19);
        arrow.closeSubpath();
        p.setPen(outline(QColor(30, 120, 50)));
        p.setBrush(QColor(60, 175, 80));
        p.drawPath(arrow);
    });
}

QIcon add()
{
    return drawn([](QPainter &p) {
        roundBadge(p, QColor(120, 210, 120), QColor(40, 140, 50));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Both bars are 3 by 11 and centred on (12, 12), so they cross at the disc's centre.
        p.drawRoundedRect(QRectF(10.5, 6.5, 3, 11), 1, 1);
        p.drawRoundedRect(QRectF(6.5, 10.5, 11, 3), 1, 1);
    });
}

QIcon edit()
{
    return drawn([](QPainter &p) {
        page(p, QRectF(2.5, 2.5, 14, 18));
        p.setPen(outline(QColor(150, 160, 175), 1.0));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(5, 8 + i * 3), QPointF(12, 8 + i * 3));
        // A pencil lying across the page, tip down to the left.
        p.save();
        // The pencil is laid out along the x axis around a new origin at (14.5, 14.5), then
        // turned; restore undoes the move and turn.
        p.translate(14.5, 14.5);
        p.rotate(-45);
        p.setPen(outline(QColor(120, 90, 20)));
        p.setBrush(QColor(250, 200, 60));
        p.drawRect(QRectF(-6, -2, 11, 4));
        p.setBrush(QColor(235, 130, 140));
        p.drawRect(QRectF(5, -2, 3, 4));
        QPainterPath tip;
        tip.moveTo(-6, -2);
        tip.lineTo(-10, 0);
        tip.lineTo(-6, 2);
        tip.closeSubpath();
        p.setBrush(QColor(245, 225, 185));
        p.drawPath(tip);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        // The graphite point sits at -9.2, just inside the tip, which ends at -10.
        p.drawEllipse(QPointF(-9.2, 0), 0.9, 0.9);
        p.restore();
    });
}

QIcon remove()
{
    return drawn([](QPainter &p) {
        roundBadge(p, QColor(240, 120, 110), QColor(180, 40, 35));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Only the horizontal bar of add's plus, here on a red disc.
        p.drawRoundedRect(QRectF(6.5, 10.5, 11, 3), 1, 1);
    });
}

QIcon clearAll()
{
    return drawn([](QPainter &p) {
        // Lid and handle.
        p.setPen(outline(QColor(80, 86, 96)));
        p.setBrush(QColor(150, 158, 170));
        p.drawRoundedRect(QRectF(9.5, 2, 5, 2.5), 0.8, 0.8);
        p.drawRoundedRect(QRectF(4, 4.5, 16, 3), 1, 1);
        // The bin.
        QPainterPath bin;
        bin.moveTo(5.5, 8);
        bin.lineTo(18.5, 8);
        bin.lineTo(17, 22);
        bin.lineTo(7, 22);
        bin.closeSubpath();
        QLinearGradient g(5, 0, 19, 0);
        g.setColorAt(0, QColor(200, 206, 214));
        g.setColorAt(1, QColor(140, 148, 160));
        p.setBrush(g);
        p.drawPath(bin);
        p.setPen(outline(QColor(90, 96, 108), 1.1));
        // Three ribs on the bin's front, 2.5 units apart.
        for (const qreal x : { 9.5, 12.0, 14.5 })
            p.drawLine(QPointF(x, 10.5), QPointF(x, 19.5));
    });
}

} // namespace DrawnIcons
