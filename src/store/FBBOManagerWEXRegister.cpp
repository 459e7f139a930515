/*
 * Binds the mapper to the register kind and registers its four sets of actions.
 */
#include "store/FBBOManagerWEXRegister.h"

TFBBOManagerWEXRegister::TFBBOManagerWEXRegister(IOPFInternalService* dataManager)
    : TFBBOManagerWEX(dataManager, WEXMapper::Register)
{
    registerAnalActions();
    registerLepingActions();
    registerRutiinActions();
    registerStdImportActions();
}
