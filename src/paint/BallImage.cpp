#include "BallImage.h"

#include <QColor>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace BallImage {
namespace {

struct BallColours
{
    QColor centre; // the lit side of the ball
    QColor body; // the ball's own colour
    QColor shade; // the side turned away from the light
    QColor edge; // the very edge
    QColor rim; // the thin outline
    QColor number;
    QColor numberShadow;
};

const BallColours kRed {
    .centre = QColor(255, 150, 135),
    .body = QColor(236, 38, 34),
    .shade = QColor(190, 12, 18),
    .edge = QColor(118, 4, 8),
    .rim = QColor(100, 0, 0, 190),
    .number = QColor(255, 255, 255),
    .numberShadow = QColor(90, 0, 0, 150),
};

const BallColours kBlue {
    .centre = QColor(150, 190, 255),
    .body = QColor(30, 90, 220),
    .shade = QColor(14, 56, 170),
    .edge = QColor(6, 28, 110),
    .rim = QColor(0, 10, 90, 190),
    .number = QColor(255, 255, 255),
    .numberShadow = QColor(0, 0, 80, 150),
};

const BallColours kWhite {
    .centre = QColor(255, 255, 255),
    .body = QColor(246, 246, 246),
    .shade = QColor(214, 214, 218),
    .edge = QColor(160, 160, 168),
    .rim = QColor(120, 120, 128, 200),
    .number = QColor(40, 40, 44),
    .numberShadow = QColor(255, 255, 255, 0),
};

// A bold sans face every Debian desktop has; the CJK face installed for the
// program's texts also carries good Latin digits.
QFont makeNumberFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Arial") });
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(16);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QImage drawBall(int number, const BallColours &colours, const QFont &font, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    // Drawn on kSize units; other sizes (the program's icon) scale the same drawing.
    if (size != kSize)
        p.scale(qreal(size) / kSize, qreal(size) / kSize);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);

    const QPointF centre(kSize / 2.0, kSize / 2.0 - 0.5);
    const qreal radius = kSize / 2.0 - 1.5;

    // A soft shadow under the ball, a little to the lower right.
    {
        const QPointF at = centre + QPointF(0.6, 1.2);
        QRadialGradient shadow(at, radius + 1.4);
        shadow.setColorAt(0.0, QColor(0, 0, 0, 70));
        shadow.setColorAt(0.86, QColor(0, 0, 0, 60));
        shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setBrush(shadow);
        p.drawEllipse(at, radius + 1.4, radius + 1.4);
    }

    // The body, lit from the upper left.
    {
        QRadialGradient body(centre, radius, centre + QPointF(-radius * 0.38, -radius * 0.45));
        body.setColorAt(0.0, colours.centre);
        body.setColorAt(0.35, colours.body);
        body.setColorAt(0.78, colours.shade);
        body.setColorAt(1.0, colours.edge);
        p.setBrush(body);
        p.setPen(QPen(colours.rim, 0.8));
        p.drawEllipse(centre, radius, radius);
        p.setPen(Qt::NoPen);
    }

    // Light thrown back from below: a faint glow along the lower edge.
    {
        const QPointF at = centre + QPointF(0, radius * 0.62);
        QRadialGradient glow(at, radius * 0.7);
        glow.setColorAt(0.0, QColor(255, 255, 255, 60));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        QPainterPath ball;
        ball.addEllipse(centre, radius - 0.6, radius - 0.6);
        p.setClipPath(ball);
        p.setBrush(glow);
        p.drawEllipse(at, radius * 0.7, radius * 0.45);
        p.setClipping(false);
    }

    // The gloss: a bright window reflection across the top.
    {
        const QRectF gloss(centre.x() - radius * 0.56, centre.y() - radius * 0.94, radius * 1.12, radius * 0.5);
        QLinearGradient shine(gloss.topLeft(), gloss.bottomLeft());
        shine.setColorAt(0.0, QColor(255, 255, 255, 230));
        shine.setColorAt(0.25, QColor(255, 255, 255, 170));
        shine.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(shine);
        p.drawEllipse(gloss);
    }

    if (number == 0)
        return image;

    // The number, centred on its ink rather than on the font's line box.
    const QString text = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    p.setFont(font);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    const QPointF origin(qRound(centre.x() - ink.center().x()), qRound(centre.y() + 0.8 - ink.center().y()));
    if (colours.numberShadow.alpha() > 0) {
        p.setPen(colours.numberShadow);
        p.drawText(origin + QPointF(0.7, 0.9), text);
    }
    p.setPen(colours.number);
    p.drawText(origin, text);
    p.end();
    return image;
}

} // namespace

QFont numberFont()
{
    return makeNumberFont();
}

QImage draw(int number, Kind kind, const QFont &font)
{
    const BallColours &colours = kind == Kind::Chosen ? kRed : kind == Kind::ChosenBlue ? kBlue : kWhite;
    return drawBall(number, colours, font, kSize);
}

QImage drawIcon(int size)
{
    return drawBall(0, kRed, QFont(), size);
}

} // namespace BallImage
