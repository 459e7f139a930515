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
    // Writes a child's row in its owner's action: the child's generic statement with the owner's ID in the
    // parameter ownerParam, then what bind sets; returns the child's ID (a new one for a new child).
    TBOID SaveChildRow(MapperAction& action, TBOBase& child, TBOOPFInfo& info, const QString& ownerParam,
                       TBOID ownerId, const std::function<void(fb::Statement&)>& bind = {});

private:
    WEXMapper m_which;
};
