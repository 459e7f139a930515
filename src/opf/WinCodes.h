#pragma once
// Windows codes that stored data keeps: keyboard short-cuts (virtual key + modifier bits) and colours
// (0x00BBGGRR). Converted in this one place.

#include <QString>
#include <QtGlobal>

// "Ctrl+Shift+F5"; empty for 0.
QString shortCutToText(int shortCut);
// The reverse of shortCutToText; 0 for an empty or unknown text.
int textToShortCut(const QString& text);

// A stored colour as red, green and blue: 0x00BBGGRR, or a system colour (0x80000000 + index) resolved to
// the Windows default of that index (there is no Windows theme to ask); an unknown index gives black.
void colorToRGB(qint32 color, quint8& red, quint8& green, quint8& blue);
// Red, green and blue as a stored colour (0x00BBGGRR).
qint32 rgbToColor(quint8 red, quint8 green, quint8 blue);
