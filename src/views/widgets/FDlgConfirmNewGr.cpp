/*
 * Asks through two radio buttons what to do with a month that already has shifts; the constructor
 * builds the dialog in Estonian and DoSetFormLanguage swaps in the English texts when that
 * language is chosen.
 */
#include "views/widgets/FDlgConfirmNewGr.h"

#include "forms/base/EnglishTexts.h"

namespace {

const TEnglishTexts& confirmNewGrTexts()
{
    // Each pair begins with the Estonian text exactly as the constructor sets it, so a wording
    // changed there has to be changed here too. Built once, on the first call.
    static const TEnglishTexts texts{
        {QStringLiteral("Palun vali..."), QStringLiteral("Please choose...")},
        {QStringLiteral("Töölepingul on juba selles kuus graafikusse vahetusi märgitud. Palun vali mida soovid teha:"),
         QStringLiteral("The contract already has shifts in this month's schedule. Please choose what to do:")},
        {QStringLiteral("Kustuta olemasolev graafik ja asenda see uuega"),
         QStringLiteral("Delete the existing schedule and replace it with the new one")},
        {QStringLiteral("Lisa uus graafik ainult siis kui see ei kattu olemasolevaga"),
         QStringLiteral("Add the new schedule only where it does not overlap the existing one")},
    };
    return texts;
}

}  // namespace

TFDlgConfirmNewGrWnd::TFDlgConfirmNewGrWnd(QWidget* parent)
    : TFBaseChoiceDlgWnd(QStringLiteral("Töölepingul on juba selles kuus graafikusse vahetusi märgitud. Palun vali mida soovid teha:"), parent)
{
    setWindowTitle(QStringLiteral("Palun vali..."));
    RBDelGraafik = AddChoice("RBDelGraafik", QStringLiteral("Kustuta olemasolev graafik ja asenda see uuega"));
    RBKeepOld = AddChoice("RBKeepOld", QStringLiteral("Lisa uus graafik ainult siis kui see ei kattu olemasolevaga"));
    setMinimumWidth(400);
}

void TFDlgConfirmNewGrWnd::DoSetFormLanguage(TUILanguage language)
{
    // The base goes first; for a language other than English nothing is replaced here.
    TFBaseChoiceDlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, confirmNewGrTexts());
}
