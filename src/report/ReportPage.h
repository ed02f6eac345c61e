#pragma once

// A prepared page: what is drawn where, in millimetres from the top-left
// corner of the sheet. The renderer draws exactly this list, so tests can
// read positions and texts instead of pixels.

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

struct ReportTextItem
{
    QRectF rect; // mm on the sheet
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment;
};

struct ReportLineItem
{
    QLineF line; // mm on the sheet
    qreal penWidth; // mm
    QColor color;
};

struct ReportPage
{
    QList<ReportLineItem> lines;
    QList<ReportTextItem> texts;
};
