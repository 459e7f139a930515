#pragma once
// The interface texts of the login's language: the login switches the shared caption tables for the run.

#include "domain/TypGrView.h"

// Writes the shared tables (interface words, contract, shift and sum column captions, the register
// dialogs' column specs) in the language; a later login in another language writes its own again.
void SetGUIConstantsLanguage(TUILanguage language);
// The English tables.
void SetGUIConstantsLanguage_EN();
