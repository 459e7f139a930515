#pragma once
// The application mappers: each registers its share of the schema map and publishes the hand-written
// actions for what is not one row of one table.

#include "opf/OPFBaseFBMngr.h"
#include "store/WEXSchemaMap.h"

class IAnalyytikaList;
namespace fb {
class Error;
}  // namespace fb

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

    // Whether a database error says that another transaction holds the row or has written it since this one began.
    static bool TeineKirjutab(const fb::Error& e);
    // A write of a writer of schedule items, tried until it goes through. In a WriteCommitted transaction a
    // write that waited for a row another transaction held and then met that one's commit runs again and
    // finds the row as committed; a wait that lasted the transaction's whole bound (the other holds the row
    // still), a row met in turn by too many others, and any such meeting in a snapshot (the row was written
    // after it began) call kinni, which throws.
    static void KirjutaTeisteKorval(MapperAction& action, const std::function<void()>& kirjuta,
                                    const std::function<void()>& kinni);
    // Takes the guard rows of the workers (TAB_GraafikuLukk) in the action's transaction, in worker order, in
    // one statement; a row another transaction holds is tried as KirjutaTeisteKorval tries a write, going on
    // from that worker (kinni gets the worker whose row it could not take, and throws). Every writer of
    // schedule items takes the rows of its workers before it checks or writes their items, so that two
    // writers of one worker run one after the other and the later one sees the other's items.
    static void VotaToolisteLukud(MapperAction& action, std::vector<TBOID> toolised, const std::function<void(TBOID)>& kinni);

private:
    WEXMapper m_which;
};
