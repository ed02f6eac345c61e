/*
 * Maps the formula menu's image indices to icons. Each call draws its icon anew and nothing is
 * cached, so a caller that needs one icon often should keep it.
 */
#include "MenuIcons.h"

#include "DrawnIcons.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

// A grey round badge with a white cross, drawn on a 24 x 24 canvas.
QIcon cancelIcon()
{
    return DrawnIcons::drawn([](QPainter &p) {
        const QColor light(190, 196, 204);
        const QColor dark(104, 112, 124);
        // The disc copies DrawnIcons' roundBadge, which is private to that file: same centre,
        // radius and rim, but in grey.
        QRadialGradient badge(QPointF(9, 8), 14);
        badge.setColorAt(0, light);
        badge.setColorAt(1, dark);
        QPen edge(dark.darker(130), 1.0);
        edge.setJoinStyle(Qt::RoundJoin);
        p.setPen(edge);
        p.setBrush(badge);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        // Round caps give the 3-unit white strokes soft ends; both arms run from 8 to 16, crossing
        // at the disc's centre.
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
    });
}

} // namespace

QIcon menuIcon(int index)
{
    switch (index) {
    case 0:
        return DrawnIcons::add();
    case 1:
        return DrawnIcons::edit();
    case 2:
        return DrawnIcons::remove();
    case 3:
        return DrawnIcons::clearAll();
    case 4:
        return cancelIcon();
    default:
        return {};
    }
}
