#pragma once
// The application mappers: each registers its share of the schema map and publishes the hand-written
// actions for what is not one row of one table.

#include "opf/OPFBaseFBMngr.h"
#include "store/WEXSchemaMap.h"

class TFBBOManagerWEX : public TOPFBaseFBBOManager {
public:
    // Registers, in map order, every type of this mapper whose class is part of the program.
    void RegisterSupportedBOs(IBOTypeMap* typeMap) override;

protected:
    TFBBOManagerWEX(IOPFInternalService* dataManager, WEXMapper which);
    // Deletes the rows of the removed stored objects (from the last to the first; unsaved ones have none).
    static void DeleteRemoved(MapperAction& action, const QString& table, IBOList* removed);

private:
    WEXMapper m_which;
};
