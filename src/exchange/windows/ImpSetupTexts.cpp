#include "exchange/windows/ImpSetupTexts.h"

const TEnglishTexts& ImpSetupEnglishTexts()
{
    static const TEnglishTexts texts{
        // the query dialog
        {QStringLiteral("&Tabel"), QStringLiteral("&Table")},
        {QStringLiteral("&Väljad"), QStringLiteral("&Fields")},
        {QStringLiteral("&Päring"), QStringLiteral("&Query")},
        {QStringLiteral("Tühista"), QStringLiteral("Cancel")},
    };
    return texts;
}

QString ImpSetupText(const QString& text) { return InUILanguage(ImpSetupEnglishTexts(), text); }
