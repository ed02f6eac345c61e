#include "UiFont.h"

#include <QStringList>

QFont uiFont(int pixelSize, bool bold, const QString &family)
{
    QFont font;
#ifdef Q_OS_WIN
    // Every Chinese Windows has these two; the free faces follow for a system that has them.
    font.setFamilies({ family, QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC") });
#else
    font.setFamilies({ family, QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei") });
#endif
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
