#include "views/widgets/FDlgConfirmNewGr.h"

TFDlgConfirmNewGrWnd::TFDlgConfirmNewGrWnd(QWidget* parent)
    : TFBaseChoiceDlgWnd(QStringLiteral("Töölepingul on juba selles kuus graafikusse vahetusi märgitud. Palun vali mida soovid teha:"), parent)
{
    setWindowTitle(QStringLiteral("Palun vali..."));
    RBDelGraafik = AddChoice("RBDelGraafik", QStringLiteral("Kustuta olemasolev graafik ja asenda see uuega"));
    RBKeepOld = AddChoice("RBKeepOld", QStringLiteral("Lisa uus graafik ainult siis kui see ei kattu olemasolevaga"));
    setMinimumWidth(400);
}
