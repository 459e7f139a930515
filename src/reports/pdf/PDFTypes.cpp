/*
 * Maps paper sizes and orientations to fixed names; the switches have no default branch, so a
 * compiler can warn when an enumerator is added without a name.
 */
#include "reports/pdf/PDFTypes.h"

QString PaperSizeName(TPDFPaperSize size)
{
    switch (size) {
    case psA4:
        return QStringLiteral("A4");
    case psA3:
        return QStringLiteral("A3");
    case psLetter:
        return QStringLiteral("Letter");
    }
    return {};
}

QString PaperOrientationName(TPDFPaperOrientation orientation)
{
    switch (orientation) {
    case poPortrait:
        return QStringLiteral("Portrait");
    case poLandscape:
        return QStringLiteral("Landscape");
    }
    return {};
}
