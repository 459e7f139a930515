#pragma once
// The schedule mapper: shifts, schedule items and their activities, regimes, typical days, plans.

#include "store/FBBOManagerWEX.h"

#include <deque>

class IBOTegevus;
class TBOGraafikuItm;

class TFBBOManagerWEXGraafik : public TFBBOManagerWEX {
public:
    explicit TFBBOManagerWEXGraafik(IOPFInternalService* dataManager);

private:
    // The objects a save wrote, with the IDs they get once the transaction is committed.
    using Written = std::vector<std::pair<TBOBase*, TBOID>>;

    // The item row, the rows of its removed activities, then every activity with its analytics codes; one
    // transaction.
    void SaveTBOGraafikuItm(IBOBase* bo, TBOOPFInfo& info);
    // One activity with its analytics codes, in a transaction of its own.
    void SaveTBOTegevus(IBOBase* bo, TBOOPFInfo& info);
    // The typical day's row, its removed activities and extra pays, then every activity with its analytics
    // codes and every extra pay; one transaction.
    void SaveTBOTyypPaev(IBOBase* bo, TBOOPFInfo& info);
    // The regime's row, its removed days, then every day with the activities of its variants; one transaction.
    void SaveTBOTyypgraafik(IBOBase* bo, TBOOPFInfo& info);
    // A zone activity's row and its analytics codes; one transaction.
    void SaveTBOTsooniTegevus(IBOBase* bo, TBOOPFInfo& info);
    // One schedule item per worker and date with a shift, in one transaction; the request's progress
    // callback may stop it, which rolls everything back.
    void SaveTBOGraafikuKoostamine(IBOBase* bo, TBOOPFInfo& info);
    // The database continues the regime cycles of the request's contracts and adds the shortenings, in one
    // transaction that the progressor can stop.
    void SaveTBOGraafikuJatkamine(IBOBase* bo, TBOOPFInfo& info);

    // Takes the guard rows of the contracts' workers (TAB_GraafikuLukk) in the current transaction, in worker
    // order; EGraafikuSamaaegne when another transaction holds one or has written it since this one began.
    void LukustaToolised(IBOList* lepingud);
    // The same for the workers of these IDs.
    void LukustaToolised(std::vector<TBOID> toolised);
    // Runs a composition's body in a write action; a stop (the body calls the given function) rolls it back
    // and raises EGraafikuKoostamineKatkestatud outside the action, so that a shared transaction rolls back
    // too.
    void RunStoppable(const std::function<void(MapperAction&, const std::function<void()>& stop)>& body);
    // The items of a table or view with their activity count: an item without activities needs no read of
    // its list. A source that joins outside parentheses gives keys only; a derived table "(SELECT ...) X"
    // gives its columns, Tegevusi and Versioon among them.
    void LoadListTBOGraafikuItm(IPersistentBOList* list, TBOOPFInfo& info);
    // The contracts following the list's regime (none: any) on its date, one object a row.
    void LoadListTBOTyypgraafikugaLeping(IPersistentBOList* list, TBOOPFInfo& info);

    // The activities of items a list load filled, in a fixed number of statements whatever their number:
    // joined to the items' own condition when given (a table expression of their key UID, the list's
    // source under its filter), else to their IDs as a set.
    void LoadTegevused(const std::vector<Ref<TBOGraafikuItm>>& items, const QString& itemCondition = {});
    // The items of a set's derived table "(SELECT ...) G" read in one statement with their activities and
    // their analytics links, one row a link (NULLs where an item has none): itemRow takes a row's item
    // columns (0-5) and gives the item whose activities it reads, or none; items collects those items.
    void LoadItemidTegevustega(const QString& source, std::vector<Ref<TBOGraafikuItm>>& items,
                               const std::function<TBOGraafikuItm*(fb::Statement&)>& itemRow);
    // What both read: the activities of items under their condition or IDs, or (itemRow given) from the
    // items' own statement over source.
    void readTegevused(const std::vector<Ref<TBOGraafikuItm>>& items, const QString& itemCondition, const QString& source,
                       const std::function<TBOGraafikuItm*(fb::Statement&)>& itemRow);
    // The analytics links of the activities that have not read theirs, by the activities' IDs as a set (under
    // the items' condition LoadTegevused reads them with the activities).
    void LoadAnalyytika(const std::deque<Ref<IBOBase>>& tegevused);
    // The detail row of an owner written in the action under the owner's ID (ownerParam), kept for its ID.
    TBOID SaveDetailRow(MapperAction& action, IBOBase* bo, TBOOPFInfo& info, const QString& ownerParam, TBOID ownerId,
                        Written& written);
    // The activity row for the item, then its analytics codes; returns the activity's ID.
    TBOID SaveTegevusBO(MapperAction& action, IBOTegevus* tegevus, const TBOOPFInfo& analInfo, TBOOPFInfo& tegevusInfo,
                        TBOID itemId, Written& written);
};
