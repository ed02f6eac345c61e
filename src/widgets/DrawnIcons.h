#pragma once

#include <QIcon>

#include <functional>

class QPainter;

// Small icons drawn with QPainter, so the program ships no icon files. Each
// is drawn crisp at 16, 24, 32 and 48 pixels.
namespace DrawnIcons {
// Runs draw on a 24 x 24 antialiased canvas scaled to each size; the icon
// holds the four pixmaps.
QIcon drawn(const std::function<void(QPainter &)> &draw);

QIcon compute(); // a calculator
QIcon print(); // a printer with a sheet
QIcon exportText(); // a text page with an arrow leaving it
QIcon add(); // a green plus
QIcon edit(); // a pencil over a page
QIcon remove(); // a red minus
QIcon clearAll(); // a waste bin
} // namespace DrawnIcons
