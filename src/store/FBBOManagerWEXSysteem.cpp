/*
 * Builds the system mapper and registers its five groups of actions as it is constructed.
 */
#include "store/FBBOManagerWEXSysteem.h"

TFBBOManagerWEXSysteem::TFBBOManagerWEXSysteem(IOPFInternalService* dataManager)
    : TFBBOManagerWEX(dataManager, WEXMapper::Systeem)
{
    registerSettingsActions();
    registerCalendarActions();
    registerUserActions();
    registerImportActions();
    registerReportActions();
}
