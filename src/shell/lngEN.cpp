#include "shell/lngEN.h"

#include "domain/TypGrView.h"
#include "forms/pickers/WEXColumns.h"

void SetGUIConstantsLanguage_EN()
{
    SetTypGrViewLanguage(uilEnglish);
    SetWEXColumnsLanguage(uilEnglish);
}
