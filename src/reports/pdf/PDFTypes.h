#pragma once
// The small value types of the PDF writer: paper, orientation, margins, the standard font families and the
// kinds of external objects.

#include <QString>
#include <QtGlobal>

enum TPDFPaperSize : quint8 { psA4 = 0, psA3 = 1, psLetter = 2 };
enum TPDFPaperOrientation : quint8 { poPortrait = 0, poLandscape = 1 };
enum TPDFFontFamily : quint8 { ffCourier = 0, ffHelvetica = 1, ffTimes = 2, ffSymbol = 3, ffZapfDingbats = 4 };
enum TPDFXObjectKind : quint8 { xokImage = 0, xokForm = 1, xokPS = 2 };

// Margins of a page; millimetres or points as the holder says.
struct TPDFMargins {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;

    friend bool operator==(const TPDFMargins&, const TPDFMargins&) = default;
};

// The names the report dialogs list: "A4", "A3", "Letter"; "Portrait", "Landscape". Empty for other values.
QString PaperSizeName(TPDFPaperSize size);
QString PaperOrientationName(TPDFPaperOrientation orientation);
