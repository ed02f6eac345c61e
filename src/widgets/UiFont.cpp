#include "UiFont.h"

#include <QStringList>

QFont uiFont(int pixelSize, bool bold, const QString &family)
{
    QFont font;
    font.setFamilies({ family, QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei") });
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
