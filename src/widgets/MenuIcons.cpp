#include "MenuIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Every icon is drawn on a 24 x 24 canvas; the painter is scaled for larger sizes.
void drawAdd(QPainter &p)
{
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 1.2));
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 7), QPointF(12, 17));
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
}

void drawEdit(QPainter &p)
{
    // A pencil lying from the lower left to the upper right.
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    p.setPen(QPen(QColor(0x8d, 0x5a, 0x00), 1));
    p.setBrush(QColor(0xff, 0xb3, 0x00));
    p.drawRect(QRectF(-6, -3, 12, 6));
    p.setBrush(QColor(0xe5, 0x73, 0x73));
    p.drawRect(QRectF(6, -3, 3.5, 6));
    p.setBrush(QColor(0xff, 0xe0, 0xb2));
    QPainterPath tip;
    tip.moveTo(-6, -3);
    tip.lineTo(-11, 0);
    tip.lineTo(-6, 3);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(QColor(0x42, 0x42, 0x42));
    p.setPen(Qt::NoPen);
    QPainterPath lead;
    lead.moveTo(-9, -1.2);
    lead.lineTo(-11, 0);
    lead.lineTo(-9, 1.2);
    lead.closeSubpath();
    p.drawPath(lead);
    p.restore();
}

void drawDelete(QPainter &p)
{
    p.setPen(QPen(QColor(0xb7, 0x1c, 0x1c), 1.2));
    p.setBrush(QColor(0xe5, 0x39, 0x35));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
}

void drawClearAll(QPainter &p)
{
    // A waste bin.
    const QColor edge(0x37, 0x47, 0x4f);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(QColor(0x90, 0xa4, 0xae));
    QPainterPath bin;
    bin.moveTo(6, 7.5);
    bin.lineTo(18, 7.5);
    bin.lineTo(16.8, 21.5);
    bin.lineTo(7.2, 21.5);
    bin.closeSubpath();
    p.drawPath(bin);
    p.drawRect(QRectF(4, 5, 16, 2.5));
    p.drawRect(QRectF(9.5, 2.5, 5, 2.5));
    p.setPen(QPen(edge, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(10.4, 19));
    p.drawLine(QPointF(12, 10), QPointF(12, 19));
    p.drawLine(QPointF(14, 10), QPointF(13.6, 19));
}

void drawCancel(QPainter &p)
{
    p.setPen(QPen(QColor(0x61, 0x61, 0x61), 1.2));
    p.setBrush(QColor(0x75, 0x75, 0x75));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

QPixmap render(int index, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    switch (index) {
    case 0:
        drawAdd(p);
        break;
    case 1:
        drawEdit(p);
        break;
    case 2:
        drawDelete(p);
        break;
    case 3:
        drawClearAll(p);
        break;
    case 4:
        drawCancel(p);
        break;
    default:
        break;
    }
    return pixmap;
}

} // namespace

QIcon menuIcon(int index)
{
    if (index < 0 || index >= menuIconCount)
        return {};
    QIcon icon;
    icon.addPixmap(render(index, 24));
    icon.addPixmap(render(index, 48));
    return icon;
}
