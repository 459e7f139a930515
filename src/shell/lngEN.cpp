/*
 * The language chosen at login is passed on to two shared caption tables.
 */
#include "shell/lngEN.h"

#include "forms/pickers/WEXColumns.h"

void SetGUIConstantsLanguage(TUILanguage language)
{
    SetTypGrViewLanguage(language);
    SetWEXColumnsLanguage(language);
}

void SetGUIConstantsLanguage_EN() { SetGUIConstantsLanguage(uilEnglish); }
