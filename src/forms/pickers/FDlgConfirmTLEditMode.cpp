#include "forms/pickers/FDlgConfirmTLEditMode.h"

TFDlgConfirmTLEditModeWnd::TFDlgConfirmTLEditModeWnd(QWidget* parent)
    : TFBaseChoiceDlgWnd(QStringLiteral("Palun vali, kas soovid:"), parent)
{
    setWindowTitle(QStringLiteral("Töölepingu muutmine"));
    RBLepinguLisa = AddChoice("RBLepinguLisa", QStringLiteral("lisada töölepingu muudatust"));
    RBParandaViga = AddChoice("RBParandaViga", QStringLiteral("parandada viga olemasoleva töölepingu andmetes"));
    RBLopetaTL = AddChoice("RBLopetaTL", QStringLiteral("sisestada töölepingu lõpu kuupäeva"));
    setMinimumWidth(340);
}
