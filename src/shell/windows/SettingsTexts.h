#pragma once
// The settings pages' texts in English, for the language switch.

#include "forms/base/EnglishTexts.h"

// Estonian text to its English form, for every text of the settings pages.
const TEnglishTexts& SettingsEnglishTexts();
// The text in the interface language.
QString SettingsText(const QString& text);
