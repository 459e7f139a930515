#pragma once
// How the PDF writer spells numbers, dates and strings in the file. Every real number has a point, whatever
// the process locale or the program's decimal separator says.

#include <QByteArray>
#include <QDateTime>

// Millimetres to points.
inline constexpr double PointsPerMillimetre = 72.0 / 25.4;

// An integer as plain decimal digits, "-" in front when negative.
QByteArray PDFInt(qint64 value);
// A real number with the given decimals and a point, rounded half away from zero ("%f" writes two,
// colour components three); a value that rounds to zero has no sign.
QByteArray PDFFloat(double value, int decimals = 2);
// A straight line's path from (x1, y1) to (x2, y2): "x1 y1 m x2 y2 l"; the caller strokes.
QByteArray PDFLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// The same appended to out: a grid draws a line for every row.
void AppendPDFLine(QByteArray& out, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// Nearest integer, halves to the even neighbour (the rounding of widths and margins in points).
int RoundHalfEven(double value);

// The creation date "(D:yyyymmddhhnnss" + zone + ")" of a local time; the zone is "+hh'mm'" east of UTC,
// "-hh'mm'" west of it and nothing at all on UTC.
QByteArray MakePDFDate(const QDateTime& localTime);

// Shown text inside the parentheses of a show operator: "(" and ")" escaped, and backslashes too, so that
// a name ending with one cannot swallow the closing parenthesis.
QByteArray EscapePDFText(const QByteArray& text);
// The same of a text's WIN1252 bytes appended to out, and an integer as PDFInt spells it: what a page's
// content takes for every cell, without a string made for each part.
void AppendPDFText(QByteArray& out, const QString& text);
void AppendPDFInt(QByteArray& out, qint64 value);
// The same written at out, which has room for PDFTextRoom(text) (or PDFIntRoom) bytes; each returns the end of
// what it wrote. A page's content grows once for a shown text and its position this way.
constexpr qsizetype PDFIntRoom = 20;
inline qsizetype PDFTextRoom(const QString& text)
{
    return 2 * text.size();
}
char* WritePDFText(char* out, const QString& text);
char* WritePDFInt(char* out, qint64 value);
// An information text: written unchanged while it reads as one complete PDF string (so "\n" stays a line
// break); otherwise every backslash and parenthesis is escaped and the text shows as typed.
QByteArray PDFInfoText(const QByteArray& text);
// An information string with its delimiters. Readers take a literal string's bytes as PDFDocEncoding, which
// agrees with WIN1252 only on ASCII and on the Latin-1 range from 0xA1: such a text is written as its
// WIN1252 bytes in parentheses (PDFInfoText), any other (š, ž, Š, Ž, €) as UTF-16BE with its byte-order mark
// in a hex string, holding what the literal form would have read (escapes such as "\n" resolved).
QByteArray PDFInfoString(const QString& text);
