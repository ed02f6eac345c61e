#pragma once

#include <QFont>
#include <QString>

// The window fonts. The family named first (Tahoma) is rarely installed on
// Linux; the families after it give Chinese glyphs of the simplified shapes
// (on Windows Microsoft YaHei and SimSun first), and Qt falls back further on
// its own when none of them is there.
QFont uiFont(int pixelSize, bool bold = false, const QString &family = QStringLiteral("Tahoma"));
