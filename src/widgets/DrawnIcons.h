#pragma once

#include <QIcon>

// Small icons drawn with QPainter, so the program ships no icon files. Each
// is drawn crisp at 16, 24, 32 and 48 pixels.
namespace DrawnIcons {
QIcon compute(); // a calculator
QIcon print(); // a printer with a sheet
QIcon exportText(); // a text page with an arrow leaving it
QIcon add(); // a green plus
QIcon edit(); // a pencil over a page
QIcon remove(); // a red minus
QIcon clearAll(); // a waste bin
} // namespace DrawnIcons
