#pragma once
// The English forms of the import source pages' texts (captions, menus, messages), for the interface language.

#include "forms/base/EnglishTexts.h"

const TEnglishTexts& ImpSetupEnglishTexts();
// The text in the interface language.
QString ImpSetupText(const QString& text);
// The source's warnings (what it read as told but doubts) as one text in the interface language.
QString SourceWarningsText(const QStringList& warnings);
