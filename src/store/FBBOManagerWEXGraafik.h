#pragma once
// The schedule mapper: shifts, schedule items and their activities, regimes, typical days, plans.

#include "store/FBBOManagerWEX.h"

class TFBBOManagerWEXGraafik : public TFBBOManagerWEX {
public:
    explicit TFBBOManagerWEXGraafik(IOPFInternalService* dataManager);
};
