/*
 * Offers three ways to go on as radio buttons, which the base class creates through AddChoice and
 * which stay reachable as public members. Nothing is decided here: the buttons carry the answer
 * back to the caller.
 */
#include "forms/pickers/FDlgConfirmTLEditMode.h"

#include "forms/base/EnglishTexts.h"

namespace {

const TEnglishTexts& editModeTexts()
{
    // The first strings repeat the constructor's literals character for character, prompt and
    // title included; edit both places together.
    static const TEnglishTexts texts{
        {QStringLiteral("Töölepingu muutmine"), QStringLiteral("Changing the contract")},
        {QStringLiteral("Palun vali, kas soovid:"), QStringLiteral("Please choose whether you want to:")},
        {QStringLiteral("lisada töölepingu muudatust"), QStringLiteral("add a change to the contract")},
        {QStringLiteral("parandada viga olemasoleva töölepingu andmetes"),
         QStringLiteral("correct a mistake in the existing contract's data")},
        {QStringLiteral("sisestada töölepingu lõpu kuupäeva"), QStringLiteral("enter the contract's end date")},
    };
    return texts;
}

}  // namespace

TFDlgConfirmTLEditModeWnd::TFDlgConfirmTLEditModeWnd(QWidget* parent)
    : TFBaseChoiceDlgWnd(QStringLiteral("Palun vali, kas soovid:"), parent)
{
    setWindowTitle(QStringLiteral("Töölepingu muutmine"));
    // The members are null until AddChoice has returned, so use them only on a constructed dialog.
    RBLepinguLisa = AddChoice("RBLepinguLisa", QStringLiteral("lisada töölepingu muudatust"));
    RBParandaViga = AddChoice("RBParandaViga", QStringLiteral("parandada viga olemasoleva töölepingu andmetes"));
    RBLopetaTL = AddChoice("RBLopetaTL", QStringLiteral("sisestada töölepingu lõpu kuupäeva"));
    setMinimumWidth(340);
}

void TFDlgConfirmTLEditModeWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseChoiceDlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, editModeTexts());
}
