#pragma once
// The English forms of the month window's own texts: its cell and contract menus, the questions and messages
// they raise and the details panel's prompts. Estonian texts are the keys, so the code keeps writing them.

#include "forms/base/EnglishTexts.h"

const TEnglishTexts& KuuGraafikEnglishTexts();
// The text in the interface language.
QString KuuGraafikText(const QString& text);
