#pragma once
// Windows codes that stored data keeps: keyboard short-cuts (virtual key + modifier bits) and colours
// (0x00BBGGRR). Converted in this one place.

#include <QString>
#include <QtGlobal>
#include <qnamespace.h>

// "Ctrl+Shift+F5"; empty for 0.
QString shortCutToText(int shortCut);
// The reverse of shortCutToText; 0 for an empty or unknown text.
int textToShortCut(const QString& text);
// A key pressed in Qt (Qt::Key, with its modifiers) as a short-cut: the Windows key code in the low byte,
// plus $2000 Shift, $4000 Ctrl, $8000 Alt. 0 for a key short-cuts cannot name (a modifier alone, a
// character key without a Windows code).
int shortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers);

// A stored colour as red, green and blue: 0x00BBGGRR, or a system colour (0x80000000 + index) resolved to
// the Windows default of that index (there is no Windows theme to ask); an unknown index gives black.
void colorToRGB(qint32 color, quint8& red, quint8& green, quint8& blue);
// Red, green and blue as a stored colour (0x00BBGGRR).
qint32 rgbToColor(quint8 red, quint8 green, quint8 blue);

// No colour, and the control's own colour.
inline constexpr qint32 ColorNone = 0x1FFFFFFF;
inline constexpr qint32 ColorDefault = 0x20000000;
// A colour as saved settings write it: its name when it has one ("clSilver", "clNone", "clBtnFace"), else
// "$" and eight upper-case hexadecimal digits ("$00C0C1C2").
QString colorToText(qint32 color);
// The reverse: a name in any letter case, "$" or "0x" hexadecimal, or a decimal number; false for any other
// text (color unchanged).
bool tryTextToColor(const QString& text, qint32& color);
// The same with a default for a text that names no colour.
qint32 textToColor(const QString& text, qint32 def);
