#pragma once
// The English forms of the import source pages' texts (captions, menus, messages), for the interface language.

#include "forms/base/EnglishTexts.h"

const TEnglishTexts& ImpSetupEnglishTexts();
// The text in the interface language.
QString ImpSetupText(const QString& text);
// The source's warnings (what it read as told but doubts) as one text in the interface language.
QString SourceWarningsText(const QStringList& warnings);

// The findings an import reports of its rows (made by the importers and by the records' own save checks, with
// their values), the lines of the lists of skipped rows and the kinds of data they name.
const TEnglishTexts& ImportFindingsEnglishTexts();
// A finding, or a whole list of them, in the interface language.
QString ImportFindingText(const QString& text);
