#pragma once
// Text columns are stored in WIN1252; these tell which text the database can hold and give its bytes.

#include <QByteArray>
#include <QString>

namespace fb {

bool isWin1252Char(char32_t c);
// The text in WIN1252 bytes; a character the code page cannot hold becomes "?".
QByteArray toWin1252(const QString& text);
// The same bytes appended to bytes.
void appendWin1252(QByteArray& bytes, const QString& text);
// The same bytes written at out, which has room for text.size() of them; returns the end of what was written.
char* writeWin1252(char* out, const QString& text);
// Text from WIN1252 bytes; the five bytes the code page leaves undefined give the control character of the
// same number (which toWin1252 does not write back).
QString fromWin1252(const QByteArray& bytes);
// The first character the code page cannot hold, or 0 when the whole text fits.
char32_t firstNonWin1252Char(const QString& text);

// Estonian message for text that the database cannot store, naming the value and the character.
QString nonWin1252Message(const QString& value, char32_t c);

}  // namespace fb
