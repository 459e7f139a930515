#pragma once
// Messages made below the windows with their values filled in ("Rida 3: ..."), in the user's language, and the
// English forms of those that several windows show (a record's own save checks, a text the database cannot hold,
// locked months). A window family's table takes these in beside its own texts.

#include "forms/base/EnglishTexts.h"

// The message in English: line by line, a line the table holds whole, else one that fits a text of the table
// with %1..%9 in it, whose English form then takes the values; a value the table holds (a month name, a reason)
// is put in English too. A line the table does not know stays as it is.
QString EnglishMessage(const TEnglishTexts& texts, const QString& text);
// The message in the interface language: its English form for an English user.
QString MessageInUILanguage(const TEnglishTexts& texts, const QString& text);

const TEnglishTexts& EngineMessageEnglishTexts();
// The engine's message in the interface language.
QString EngineMessageText(const QString& text);
