#pragma once
// The month schedule of one owner (a unit, a department, a project, a team): the owner's schedule items of
// one month, handed out by month, day and shift and kept until a day changes, with work-minute sums over
// them. Subclasses only say which rows of the schedule view belong to the owner.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/IScheduleOwner.h"
#include "opf/BOBase.h"
#include "opf/BOList.h"

#include <functional>
#include <map>
#include <span>
#include <vector>

class IBOGraafikuItm;
class IBOTooleping;
class TExQueryBOList;

// The items of one day read in place off a list a month keeps, without a list made for the day: valid while the
// list is held and unchanged (the month drops, never changes, a list it handed out when a day changes).
struct TPaevaItemid {
    Ref<IBOList> list;
    std::span<const Ref<IBOBase>> items;

    // A whole list (nil reads as empty).
    static TPaevaItemid Of(Ref<IBOList> list);
};

// The cached item lists of one owner or one shift: slot 0 the items dated before the month that reach into
// it, slots 1..days the items of each day, slot days + 1 the whole month. A slot may be set to nil, which
// differs from not set. The day slots are made when the first day is set: a month that only knows its items
// (or that it has none) keeps no per-day structures.
class TOKGCacheItm {
public:
    explicit TOKGCacheItm(quint16 paevi) : m_paevi(paevi) {}

    bool DayIsSet(quint16 paev) const
    {
        if (paev == m_paevi + 1)
            return m_kuuSet;
        return m_jooksud.empty() ? paev < m_set.size() && m_set[paev] : paev <= m_paevi;
    }
    Ref<IBOList> GetDay(quint16 paev) const;
    void SetDay(quint16 paev, Ref<IBOList> list);
    void ResetDay(quint16 paev);
    // Sets every day at once as a run of a list in day order: day d is items jooksud[d] .. jooksud[d + 1] - 1.
    // Such a day's list is made anew each time it is asked for and none is kept: of a large set's months
    // most are asked for a day or two, and a month's own list already holds its items. A change of a day
    // forgets the runs.
    void SetDayRuns(Ref<IBOList> list, std::vector<quint32> jooksud);
    // A set day's items (0..paevi) read in place: a run of the runs' list, or the day's own list.
    TPaevaItemid DayItems(quint16 paev) const;
    // Whether any day slot is kept (the month slot aside).
    bool HasDays() const { return !m_slots.empty() || !m_jooksud.empty(); }

private:
    quint16 m_paevi;
    bool m_kuuSet = false;
    Ref<IBOList> m_kuu;
    std::vector<Ref<IBOList>> m_slots;  // days 0..paevi, made on the first SetDay of one
    std::vector<bool> m_set;
    Ref<IBOList> m_jooksudeList;  // the list the runs are of
    std::vector<quint32> m_jooksud;
};

class TObjektiKuuGraafik : public virtual IObjektiKuuGraafik {
public:
    quint16 GetAasta() override { return m_aasta; }
    quint16 GetKuu() override { return m_kuu; }
    Ref<IBOBase> GetGrObject() override { return Ref<IBOBase>(m_grObject); }
    quint16 GetPaevi() override { return m_paevi; }

    Ref<IBOList> GetGraafik() override;
    Ref<IBOList> GetGraafik(quint16 paev) override;
    Ref<IBOList> GetGraafik(IBOVahetus* vahetus) override;
    Ref<IBOList> GetGraafik(IBOVahetus* vahetus, quint16 paev) override;
    Ref<IBOList> GetPaevaGrItemid(quint16 paev) override;
    Ref<IBOList> GetJargmiseKuuEsimesePaevaGraafik() override;
    // The items GetGraafik(paev) lists (and for paevi + 1 the next month's first day) read in place: a report
    // reading every day of many months makes no list for each.
    TPaevaItemid PaevaItemid(quint16 paev);
    qint32 GetKuuGrItemeid(IBOVahetus* vahetus, IBOBase* filter) override;
    qint32 GetKuuTootunnid(IBOVahetus* vahetus, bool kuuPiires, IBOBase* filter) override;
    qint32 GetPaevaTootunnid(quint16 paev, bool puutuvad, IBOBase* filter) override;
    qint32 GetPaevaTootunnidEx(quint16 paev, bool paevaAlgusest, bool paevaLopuni, IBOBase* filter) override;
    qint32 GetVahetusePaevaTootunnid(IBOVahetus* vahetus, quint16 paev, bool ylePaeva, IBOBase* filter) override;
    Ref<IBOList> GetVahetusedKasutusel() override;
    Ref<IBOList> GetVahetusedKasutusel(quint16 paevi, const QList<TBOID>& liigid) override;
    void GraafikMuutus(quint16 paev) override;

    // The items of this month that end in the next one (the next month's day 0); nil without an owner that
    // gives schedules.
    Ref<IBOList> GetJargmisesKuusLoppevadItemid();
    // Weekday 0 is Monday, 6 Sunday: the work minutes of every such day of the month.
    qint32 GetNadalapaevaTootunnid(quint16 nadalapaev, bool puutuvad);

    // Whether the item belongs to this month by the month condition of the item read: it starts in the
    // month, or starts before it and ends (or its activities end) after its first instant.
    bool KuuItem(IBOGraafikuItm* item);
    // Hands the month its items read elsewhere (a set load of many months), so that its own read issues no
    // statement; an empty set says the month has no items. A month that has read its items keeps them.
    void SeaKuuItemid(const std::vector<Ref<IBOBase>>& items);
    bool KuuItemidLoetud() { return m_omanikuCache.DayIsSet(m_paevi + 1); }
    // Whether the month keeps lists of its days: a month without items keeps none until an item is written
    // into it.
    bool PaevadLoetud() const { return m_omanikuCache.HasDays(); }
    // Whether the month was handed its items: its activity sums then come from them, not from statements.
    bool KuuItemidAntud() const { return m_antud; }
    // Hands the month its items around the next month's start read elsewhere (a set load that read the days
    // after the month): those dated in the week before the next month and on its first day. What runs into
    // the next month and the next month's first day (which the last day shows) come from them, not from the
    // next month read whole; a month that has its own keeps them.
    void SeaJargmiseKuuAken(const std::vector<Ref<IBOBase>>& items);

    // Whether a contract's items belong to what this month shows.
    using TLepinguTingimus = std::function<bool(IBOTooleping*)>;
    // Keeps only the items of the contracts the condition lets through in the lists of the month, its days
    // and its shifts, the next month's first day and what runs into the next month, and so in every sum over
    // them: a month made for one viewer's rights (the month an owner keeps is everybody's). Set before the
    // month reads anything; the condition is asked once a contract.
    void PiiraLepingutega(TLepinguTingimus tingimus);

    // Creates the schedule of the class and runs its owner condition; the constructor calls no virtuals.
    template <class T>
    static Ref<T> Create(quint16 aasta, quint16 kuu, IBOBase* omanik)
    {
        Ref<T> kg(new T(aasta, kuu, omanik));
        kg->InitDBParams();
        kg->DoCreated();
        return kg;
    }

protected:
    TObjektiKuuGraafik(quint16 aasta, quint16 kuu, IBOBase* omanik);

    // Sets the owner condition (and may replace the source and its ID column).
    virtual void InitDBParams() = 0;
    // Runs once the owner condition is set.
    virtual void DoCreated() {}
    virtual QString GetVahetuseFilter(quint16 paev, IBOVahetus* vahetus);
    virtual QUuid GetGrItmClassGUID();

    // A list of the item type from the source: the month's lists fill their items (and their activities and
    // references) in a fixed number of statements; shift lists only name them.
    Ref<IBOList> loeItemid(const QString& filter, const QString& order, bool taielik);
    Ref<IBOList> loeItemid(const QString& tabel, const QString& filter, const QString& order, bool distinct, bool taielik);
    Ref<IObjektiKuuGraafik> jargmiseKuuGraafik();
    Ref<IBOGraafikuItm> itemAt(IBOList* list, int index);

    quint16 m_aasta;
    quint16 m_kuu;
    quint16 m_paevi;
    IBOBase* m_grObject;  // the owner holds its schedule: no count back
    QString m_dbTable = QStringLiteral("VIEW_Graafik_Calc");
    QString m_idField = QStringLiteral("UID");
    QString m_objFilter;
    // The month's items come from a source with one row per item when the owner gives its condition over
    // that source (the condition ends in "AND"); else from DBTable by ObjFilter, one row per activity.
    QString m_itemTable;
    QString m_itemFilter;
    // The owner's condition on the tables themselves, where it has one: its contracts (over TAB_Tooleping L),
    // the other contracts (the same rows negated, NULLs among them), and the activity that takes another
    // contract's item to the owner (over TAB_GrPaevaTood T; empty: none). The month's items are then read
    // off the tables in the month condition's window of dates and the month condition checked on them
    // (KuuItem): the view would work out the moments of every item of the window in the organisation, and a
    // read of the items' activities under the view's condition would do it again.
    QString m_lepinguTingimus;
    QString m_teisedLepingud;
    QString m_tegevuseTingimus;
    // The month's condition over the views' moments.
    const QString& kuuFilter();
    qint32 m_paev0;

private:
    TOKGCacheItm& vahetuseCache(IBOVahetus* vahetus);
    // The items of the month condition's window under the owner's condition on the tables, as a derived
    // table of the item columns.
    QString tabeliItemid();
    // The month slot set from the items in start order.
    Ref<IBOList> kuuSlot(IBOList* loetud);
    // Sets the month's days as runs of its list when its items come day after day (the start order can put
    // an item before one of the day before: its shift's early work), and says whether it did.
    bool paevadJooksudena(IBOList* kuu);
    Ref<IBOList> alguseJarjekorras(IBOList* loetud);
    // KuuItem for the month from algus to jargmine.
    static bool kuuItem(IBOGraafikuItm* item, TDateTime algus, TDateTime jargmine);
    // The next month's day 0 out of the window this month read its items from (nil when it read none): the
    // hour sums need only the items that run over the month's end, not the next month read whole.
    Ref<IBOList> jargmisseAknast();
    // The next month's first day out of the read's window when the month has one (nil otherwise); the window
    // reaches a day past the month.
    Ref<IBOList> jargmiseEsimeneAknast();
    // Keeps the items of the next month's first day among the items, in start order.
    void seaJargmiseEsimene(IBOList* items);
    // Whether the item passes the contract condition (always without one).
    bool lubatud(IBOGraafikuItm* item);
    // The list without the items the contract condition keeps out (the list itself without one).
    Ref<IBOList> piiratud(const Ref<IBOList>& list);
    // Each item's minutes added up; the filter is checked by the caller.
    template <class Fn>
    static qint32 summa(IBOList* items, Fn&& minutid);
    TDateTime paevaAlgus(quint16 paev) const { return m_paev0 + paev; }
    // A unit's or project's minutes of the item in the window, or the owner's when a job title or team lets
    // the item pass on the day.
    qint32 aknaMinutid(IBOGraafikuItm* item, IBOBase* filter, TDateTime paev, TDateTime alates, TDateTime kuni);

    QString m_kuuFilter;
    TOKGCacheItm m_omanikuCache;
    bool m_antud = false;
    std::map<TBOID, TOKGCacheItm> m_vahetusteCache;
    Ref<TExQueryBOList> m_varuList;
    Ref<IBOList> m_vahetusedKasutusel;
    Ref<IBOList> m_aken;       // the items of the read's window until jargmisseAknast takes its part
    Ref<IBOList> m_jargmisse;  // jargmisseAknast's list
    // The next month's first day, kept here: asking the owner for the next month would read it whole and take
    // the place of this one among the months the owner keeps.
    Ref<IBOList> m_jargmiseEsimene;
    bool m_jargmiseEsimeneLoetud = false;
    bool m_aknaEsimeneKehtib = false;  // the window's first day of the next month has not changed since it was read
    TLepinguTingimus m_lepinguTingimusFn;
    std::map<TBOID, bool> m_lubatudLepingud;  // the condition's answers by contract
};

// A list of the item type from a view or table: a full list fills its items with their activities, and their
// contracts and shifts in one batch a type; otherwise the items are only named.
Ref<IBOList> LoeItemid(const QUuid& tyyp, const QString& tabel, const QString& idVeerg, const QString& filter,
                       const QString& order, bool distinct, bool taielik);

// "Tundmatu filtri liik" unless the filter is nil, a unit, a project, a job title or a team.
void KontrolliPaevaFilter(IBOBase* filter, bool nimega);
