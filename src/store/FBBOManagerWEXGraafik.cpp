#include "store/FBBOManagerWEXGraafik.h"

TFBBOManagerWEXGraafik::TFBBOManagerWEXGraafik(IOPFInternalService* dataManager)
    : TFBBOManagerWEX(dataManager, WEXMapper::Graafik)
{
}
