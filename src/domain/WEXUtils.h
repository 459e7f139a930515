#pragma once
// What the schedule wizards and the main window read of a list of contract versions.

#include "opf/BOList.h"
#include "opf/Currency.h"

#include <QList>

using TCurrencyArray = QList<Currency>;

// The distinct workloads, largest first.
TCurrencyArray GetToolepinguteKoormused(IBOList* lepingud);
// The distinct job titles / units of the versions in order of first appearance; versions without one skipped.
Ref<IBOList> GetToolepinguteAmetid(IBOList* lepingud);
Ref<IBOList> GetToolepinguteAllyksused(IBOList* lepingud);
