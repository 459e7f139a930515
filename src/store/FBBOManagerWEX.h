#pragma once
// The application mappers: each registers its share of the schema map and publishes the hand-written
// actions for what is not one row of one table.

#include "opf/OPFBaseFBMngr.h"
#include "store/WEXSchemaMap.h"

class IAnalyytikaList;

class TFBBOManagerWEX : public TOPFBaseFBBOManager {
public:
    // Registers, in map order, every type of this mapper whose class is part of the program.
    void RegisterSupportedBOs(IBOTypeMap* typeMap) override;

protected:
    TFBBOManagerWEX(IOPFInternalService* dataManager, WEXMapper which);
    // Deletes the rows of the removed stored objects (from the last to the first; unsaved ones have none);
    // nothing for no list or an empty one.
    static void DeleteRemoved(MapperAction& action, const QString& table, IBOList* removed);
    // Writes an owner's analytics-code links: the removed links' rows go, each new or changed link is
    // inserted as a row of the owner's ID in ownerColumn and the code's ID (or NULL) in codeColumn. The
    // links are not handed IDs: their list is read again once the owner has its ID.
    static void SaveAnalyytikaLingid(MapperAction& action, IAnalyytikaList* list, const QString& table,
                                     const QString& ownerColumn, const QString& codeColumn, TBOID ownerId);
    // Writes a child's row in its owner's action: the child's generic statement with the owner's ID in the
    // parameter ownerParam, then what bind sets; returns the child's ID (a new one for a new child).
    TBOID SaveChildRow(MapperAction& action, TBOBase& child, TBOOPFInfo& info, const QString& ownerParam,
                       TBOID ownerId, const std::function<void(fb::Statement&)>& bind = {});

private:
    WEXMapper m_which;
};
