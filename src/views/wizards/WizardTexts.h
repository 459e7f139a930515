#pragma once
// The wizards' texts in English: page titles, captions, choices and messages, for the language switch.

#include "forms/base/EnglishTexts.h"

// Estonian text to its English form, for every text of the wizards and their pages.
const TEnglishTexts& WizardEnglishTexts();
// The text in the interface language.
QString WizardText(const QString& text);
