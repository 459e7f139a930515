#pragma once
// Windows codes that stored data keeps: keyboard short-cuts (virtual key + modifier bits) and colours
// (0x00BBGGRR). Converted in this one place.

#include <QString>

// "Ctrl+Shift+F5"; empty for 0.
QString shortCutToText(int shortCut);
// The reverse of shortCutToText; 0 for an empty or unknown text.
int textToShortCut(const QString& text);
