#pragma once
// The English forms of the texts of the routine, activity and contract editors, each family in a table
// of its own: the windows put them in place over their captions and ask them for their messages.

#include "forms/base/EnglishTexts.h"

// The entry routine, its activities and the dialogs that run it.
const TEnglishTexts& RoutineEnglishTexts();
QString RoutineText(const QString& text);
// The activity editor, opened from the month window and from a routine's run.
const TEnglishTexts& ActivityEnglishTexts();
QString ActivityText(const QString& text);
// The extra-pay editor and its amount calculator.
const TEnglishTexts& ExtraPayEnglishTexts();
QString ExtraPayText(const QString& text);
// The contract editor and the employee's list of contracts.
const TEnglishTexts& ContractEnglishTexts();
QString ContractText(const QString& text);
