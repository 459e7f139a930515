#pragma once
// The English interface texts: the login switches the shared caption tables once for the run.

// Writes the English forms of the shared tables (interface words, contract, shift and sum column
// captions, the register dialogs' column specs); nothing writes the Estonian ones back during the run.
void SetGUIConstantsLanguage_EN();
