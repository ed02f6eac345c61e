#pragma once

#include <QFont>
#include <QImage>

// The balls of the board, drawn: the build tool writes them as the picture
// files, and the board draws a ball itself when its picture is missing.
namespace BallImage {

// The side of a ball picture in pixels.
constexpr int kSize = 38;

// Chosen: glossy red with a white number; ChosenBlue: the same in blue (a
// picked blue ball); Free: glossy white with a dark number.
enum class Kind { Chosen, ChosenBlue, Free };

// A bold sans face for the numbers; the first installed family wins.
QFont numberFont();

// Ball `number` (shown with two digits) on a transparent kSize x kSize image.
QImage draw(int number, Kind kind, const QFont &font = numberFont());

// The program's icon: a chosen ball without a number, size x size pixels.
QImage drawIcon(int size);

} // namespace BallImage
