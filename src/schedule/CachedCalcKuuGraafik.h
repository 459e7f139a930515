#pragma once
// The owner month schedule with the month's hour arithmetic: day, evening and night minutes of the month, of
// a day and of the minutes matching a set of filter objects, the items of given shift kinds with their day
// counts, and the month's activities; the results asked for most are kept until a day changes.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOTooHMeetod.h"
#include "schedule/ObjektiKuuGraafik.h"
#include "schedule/MinuteMap.h"
#include "schedule/POOSummad.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

class IBOGraafikuItm;
class IBOTegevus;

class IObjektiKuuSummad : public virtual IObjektiKuuGraafik {
    WEX_INTERFACE(IObjektiKuuSummad, "{B0698D72-A4BC-48E9-A266-3037EBEB6914}")
public:
    virtual Ref<IBOList> GetHaigusteGraafik() = 0;
    virtual Ref<IBOList> GetLahetuseGraafik() = 0;
    virtual Ref<IBOList> GetTooluusiGraafik() = 0;
    virtual Ref<IBOList> GetPuhkusteGraafik() = 0;
    virtual qint32 GetPaeviHaige() = 0;
    virtual qint32 GetPaeviLahetuses() = 0;
    virtual qint32 GetPaeviPuhkusel() = 0;
    virtual qint32 GetPaeviTool() = 0;
    virtual qint32 GetPaeviVabastatud() = 0;
    virtual Ref<IPOOSummad> GetTootunnid() = 0;
    virtual Ref<IPOOSummad> GetTootunnid(IBOBase* filter) = 0;
    virtual Ref<IPOOSummad> GetTootunnid(const std::vector<Ref<IBOBase>>& filtrid) = 0;
    virtual Ref<IPOOSummad> GetPaevaPOOtunnid(quint16 paev) = 0;
    // The items that touch a public holiday and belong to the filter object's scope (nil: all); kept per
    // filter object until a day changes.
    virtual Ref<IBOList> GetPyhadeGraafik(IBOBase* filter) = 0;
    // The minutes worked on public holidays. No filter object: all work; one: the work associated with it;
    // two: the first one's work of the items that also belong to the second one's scope.
    virtual Ref<IPOOSummad> GetPyhadeTootunnid(const std::vector<Ref<IBOBase>>& filtrid) = 0;
};

// The filter of a filtered hour count: one object a slot (unit, department, project, pay type, activity
// kind, analytics code, contract, team); an item matches on its contract, an activity on its own values.
class TGIFilterTooHBM {
public:
    // "Tundmatu filter! " + the object's name for any other kind of object.
    explicit TGIFilterTooHBM(const std::vector<Ref<IBOBase>>& filtrid);
    bool Matches(IBOGraafikuItm* item);
    bool Matches(IBOTegevus* tegevus);

private:
    std::array<Ref<IBOBase>, 10> m_slots;  // by the slot of GetFilterBOType
};

// "Not implemented: " + the value's name: a work-hours method says a shift belongs to a month in a way the
// calculations do not know.
[[noreturn]] void KuuluvusPolePakutud(TVahetuseTooajaKuuluvus v);

// Whether an item dated kuupaev spanning [alg, lopp) belongs to the month from kuuAlgus up to jargmine (the
// next month's first day): under the month of the start by its date, under the month of the end by its end
// (an end at the month's first midnight is the month before's), under the exact month when it reaches in.
bool KuulubKuusse(TVahetuseTooajaKuuluvus kuuluvus, TDateTime kuupaev, TDateTime alg, TDateTime lopp, TDateTime kuuAlgus,
                  TDateTime jargmine);
// The same for an item by its own date and end; under the exact month every item, the caller cutting its
// minutes to the month.
bool KuulubKuusse(IBOGraafikuItm* item, TVahetuseTooajaKuuluvus kuuluvus, TDateTime kuuAlgus, TDateTime jargmine);

// Counts the set minutes of [from, to) by their minute of day: night before the day start and from the
// night start, day up to the evening start, evening up to the night start. m is the minute of day of from.
void CountPOOMinutes(const MinuteMap& bits, int from, int to, int m, qint32& paeva, qint32& ohtu, qint32& oo,
                     int paevAlgus, int ohtuAlgus, int oineAlgus);

class TCachedCalcObjektiKuuGraafik : public TObjektiKuuGraafik, public virtual IObjektiKuuSummad {
public:
    Ref<IBOList> GetHaigusteGraafik() override;
    Ref<IBOList> GetLahetuseGraafik() override;
    Ref<IBOList> GetTooluusiGraafik() override;
    Ref<IBOList> GetPuhkusteGraafik() override;
    qint32 GetPaeviHaige() override;
    qint32 GetPaeviLahetuses() override;
    qint32 GetPaeviPuhkusel() override;
    qint32 GetPaeviTool() override;
    qint32 GetPaeviVabastatud() override;
    Ref<IPOOSummad> GetTootunnid() override;
    Ref<IPOOSummad> GetTootunnid(IBOBase* filter) override;
    Ref<IPOOSummad> GetTootunnid(const std::vector<Ref<IBOBase>>& filtrid) override;
    Ref<IPOOSummad> GetPaevaPOOtunnid(quint16 paev) override;
    Ref<IBOList> GetPyhadeGraafik(IBOBase* filter) override;
    Ref<IPOOSummad> GetPyhadeTootunnid(const std::vector<Ref<IBOBase>>& filtrid) override;
    void GraafikMuutus(quint16 paev) override;

    // The month's items of the shift kinds dated in [alates, kuni], in start order.
    Ref<IBOList> GetVahLiigiGraafik(const QList<TBOID>& liigid, TDateTime alates, TDateTime kuni);
    // The activities of the period; each condition 0 any, 1 the flag clear, 2 the flag set.
    Ref<IBOList> GetTegevusteGraafik(int tooTunnid, int normTunnid, TDateTime alates, TDateTime kuni);

protected:
    using TObjektiKuuGraafik::TObjektiKuuGraafik;
    void DoCreated() override { SetEmpty(); }

    virtual Ref<IPOOSummadByFilter> GetPaOhOoTootunnid(IBOList* items, IBOBase* filter);
    virtual void SetEmpty();

    // The month's minutes on maps from two days before it to two days after it, one flag a minute, and the
    // span [from, to) of them the method gives the month.
    struct TKuuMinutid {
        MinuteMap tood;
        MinuteMap kordus;  // the activities of kind-10 items: one clock minute can be worked twice; else empty
        int from = 0;
        int to = 0;
    };
    // vahetusLoeb says whether a working shift's (or plain trip's) span counts, tegevusLoeb the flag an
    // activity writes over it. Under the month of the start, items dated before the month are left out.
    TKuuMinutid kuuMinutid(IBOTooHMeetod* m, IBOList* kuu, const std::function<bool(IBOGraafikuItm*)>& vahetusLoeb,
                           const std::function<bool(IBOTegevus*)>& tegevusLoeb);

    TDateTime kuuAlgus() const { return m_paev0 + 1.0; }
    TDateTime kuuLopp() const { return m_paev0 + double(m_paevi); }
    bool kuulubKuusse(IBOGraafikuItm* item, TVahetuseTooajaKuuluvus kuuluvus) const
    {
        return KuulubKuusse(item, kuuluvus, kuuAlgus(), kuuLopp() + 1);
    }

private:
    qint32 liigiPaevi(qint32& cache, TBOID liik);
    // Whether one of the item's days, from its end back to its start, is a public holiday of the calendar.
    static bool puudutabPyha(IBOGraafikuItm* item);

    std::map<QString, Ref<IBOList>> m_pyhadeGraafikud;  // by filter object

    qint32 m_paeviTool = -1;
    qint32 m_paeviHaige = -1;
    qint32 m_paeviLahetuses = -1;
    qint32 m_paeviPuhkusel = -1;
    Ref<IPOOSummadByFilter> m_kuuSummad;
};
