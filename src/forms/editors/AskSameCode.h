#pragma once
// The questions before an object is saved with a code other objects of its type already have (units,
// employees): one question per such object, "Andmebaasis on juba <what> koodiga "<code>" - <description>.
// Kas soovid lisada uue <whose> sama koodiga?".

#include "opf/BOBase.h"

#include <QString>

class QWidget;

// Asks about every other stored object of the type whose code property (e.g. "[ExternalID]") equals the
// code, in list order; the first No gives false, and then nothing more is asked. An empty code asks
// nothing. what: "allüksus", whose: "allüksuse" (the new object's kind in the genitive).
bool AskSameCodeOthers(const QUuid& type, const QString& codeProperty, const QString& code, IBOBase* edited,
                       const QString& what, const QString& whose, QWidget* parent = nullptr);
