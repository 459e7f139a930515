#include "views/GridStyle.h"

#include "opf/WinCodes.h"

QColor WinColorToQColor(qint32 color)
{
    // clNone and clDefault name no colour.
    if (color == 0x1FFFFFFF || color == 0x20000000)
        return {};
    quint8 red = 0, green = 0, blue = 0;
    colorToRGB(color, red, green, blue);
    return QColor(red, green, blue);
}
