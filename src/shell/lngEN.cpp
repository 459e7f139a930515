#include "shell/lngEN.h"

#include "domain/TypGrView.h"
#include "forms/WEXColumns.h"

void SetGUIConstantsLanguage_EN()
{
    SetTypGrViewLanguage(uilEnglish);
    SetWEXColumnsLanguage(uilEnglish);
}
