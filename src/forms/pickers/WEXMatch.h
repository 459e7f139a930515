#pragma once
// How pick lists narrow to the typed text, and where incremental search in the registers lands.
// "Starts with" compares the typed text's length of the value, ignoring case.

#include "opf/BOBase.h"

#include <QString>

bool StartsWithText(const QString& value, const QString& text);

// Pick-list match rules.
bool DoMatchRegister(IBOBase* bo, const QString& text);
bool DoMatchRegisterExt(IBOBase* bo, const QString& text);

// Incremental-search rules: 0 for a match.
int DoIncrSrcRegisterExt(IBOBase* bo, const QString& text);
int DoIncrSrcTooline_All(IBOBase* bo, const QString& text);
int DoIncrSrcTooline_UCfg(IBOBase* bo, const QString& text);
int DoIncrSrcTooline_SortCol(IBOBase* bo, const QString& text, const QString& sortColumnProperty);
