#pragma once
// Hour analytics of a contract month: the day, evening and night minutes of the month's activities grouped
// by unit, then by pay type, then by the combination of analytics codes, with the sum of the hours that
// carry codes and, per pay type, code trees that order the combinations by how often each code occurs.
// Built once from a month schedule; payroll export and the analytics reports read them.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BORegistrid.h"
#include "schedule/POOSummad.h"

#include <vector>

class IBOAllyksus;
class IBOTegevus;
class IObjektiKuuGraafik;

// The month an activity's minutes are counted in: [From, To).
struct TAnalyysiKuu {
    TDateTime From;
    TDateTime To;
};

// The activities of one combination of analytics codes, with their minutes.
class IAnalGruppAnalyytikad : public virtual IPOOSummad {
    WEX_INTERFACE(IAnalGruppAnalyytikad, "{8C278331-570F-47B1-AC39-A23FD1575924}")
public:
    // The codes of the combination.
    virtual int GetCount() = 0;
    virtual Ref<IBOAnalyytikakood> GetItem(int index) = 0;
    // Takes the activity when it carries exactly the group's codes, and adds its minutes of the month.
    virtual bool AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu) = 0;
    // Whether the combination holds a code with that ID.
    virtual bool SisaldabKoodi(IBOAnalyytikakood* kood) = 0;
};

// A node of a code tree: a code, the sums of the combination whose path ends here, and the next codes.
class IKoodipuuItm : public virtual RefCounted {
    WEX_INTERFACE(IKoodipuuItm, "{A32F490B-0CCE-42A4-8417-812488CC2CA6}")
public:
    virtual Ref<IBOAnalyytikakood> GetKood() = 0;
    virtual Ref<IKoodipuuItm> GetChild(int index) = 0;
    virtual int GetChildCount() = 0;
    // Nil until a combination ends on the node.
    virtual Ref<IPOOSummad> GetSummad() = 0;
    // The child with the code's ID, made and appended when missing.
    virtual Ref<IKoodipuuItm> AddChild(IBOAnalyytikakood* kood) = 0;
    // EBOError "Ei saa kaks korda summat panna!" on a node that has its sums.
    virtual void SetSummad(IPOOSummad* summad) = 0;
};

using TKoodiPuud = std::vector<Ref<IKoodipuuItm>>;

// The activities of one pay type (or of none) in one unit, by code combination.
class IAnalGruppTasu : public virtual RefCounted {
    WEX_INTERFACE(IAnalGruppTasu, "{A5C13086-F4C0-4CC8-9BEE-EBE15957E109}")
public:
    // Nil for the activities without a pay type.
    virtual Ref<IBOTasuliik> GetTasuliik() = 0;
    virtual bool AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu) = 0;
    // The code trees of the group, built anew on each call.
    virtual TKoodiPuud GetKoodipuud() = 0;
    // The code-combination groups, in the order they were made.
    virtual int GetCount() = 0;
    virtual Ref<IAnalGruppAnalyytikad> GetItem(int index) = 0;
};

// The activities of one unit, by pay type.
class IAnalGruppYksus : public virtual RefCounted {
    WEX_INTERFACE(IAnalGruppYksus, "{92F8008A-5E7E-4F3F-8FF7-985E571C0D37}")
public:
    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual bool AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu) = 0;
    // The group of the pay type's ID; with nil the group without a pay type; nil when there is none.
    virtual Ref<IAnalGruppTasu> GetGroup(IBOTasuliik* tasuliik) = 0;
    virtual int GetCount() = 0;
    virtual Ref<IAnalGruppTasu> GetItem(int index) = 0;
};

// The groups of a month's analytics: unit groups (IAnalGruppYksus) or code-combination groups
// (IAnalGruppAnalyytikad), by the object.
class ITegevusteAnalyytika : public virtual RefCounted {
    WEX_INTERFACE(ITegevusteAnalyytika, "{D7F3DC66-4436-4CEB-90A5-1165D659E0A4}")
public:
    virtual int GetCount() = 0;
    virtual Ref<RefCounted> GetItem(int index) = 0;
};

class ITegevusteAnalyytikaYksustes : public virtual ITegevusteAnalyytika {
    WEX_INTERFACE(ITegevusteAnalyytikaYksustes, "{8D4ADFC8-B5A7-49E7-9108-EF606DA5369A}")
public:
    // The group of the unit's ID, or nil.
    virtual Ref<IAnalGruppYksus> GetGroup(IBOAllyksus* allyksus) = 0;
};

class ITegevusteAnalyytikaSummad : public virtual ITegevusteAnalyytika {
    WEX_INTERFACE(ITegevusteAnalyytikaSummad, "{DD3C6292-C34E-4B2D-AF5B-7709ED2AD530}")
public:
    // The groups with at least one code.
    virtual int AnalyytikaGruppe() = 0;
    // A new sum of the minutes of those groups.
    virtual Ref<IPOOSummad> GetAnalyytikagaTundideSumma() = 0;
};

class TAnalGrAnalGr : public virtual IAnalGruppAnalyytikad {
public:
    // The group of the activity's codes; the activity itself is not added.
    explicit TAnalGrAnalGr(IBOTegevus* tegevus);

    qint32 GetKokku() override { return m_paeva + m_ohtu + m_oised; }
    qint32 GetOhtu() override { return m_ohtu; }
    qint32 GetOised() override { return m_oised; }
    qint32 GetPaeva() override { return m_paeva; }
    int GetCount() override { return static_cast<int>(m_koodid.size()); }
    Ref<IBOAnalyytikakood> GetItem(int index) override;
    bool AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu) override;
    bool SisaldabKoodi(IBOAnalyytikakood* kood) override;

private:
    void lisaMinutid(IBOTegevus* tegevus, const TAnalyysiKuu& kuu);

    qint32 m_paeva = 0;
    qint32 m_ohtu = 0;
    qint32 m_oised = 0;
    std::vector<Ref<IBOAnalyytikakood>> m_koodid;
};

class TKoodipuuItm : public virtual IKoodipuuItm {
public:
    explicit TKoodipuuItm(IBOAnalyytikakood* kood) : m_kood(kood) {}

    Ref<IBOAnalyytikakood> GetKood() override { return m_kood; }
    Ref<IKoodipuuItm> GetChild(int index) override;
    int GetChildCount() override { return static_cast<int>(m_lapsed.size()); }
    Ref<IPOOSummad> GetSummad() override { return m_summad; }
    Ref<IKoodipuuItm> AddChild(IBOAnalyytikakood* kood) override;
    void SetSummad(IPOOSummad* summad) override;

private:
    Ref<IBOAnalyytikakood> m_kood;
    Ref<IPOOSummad> m_summad;
    std::vector<Ref<IKoodipuuItm>> m_lapsed;
};

// One row of a pay-type group's code frequencies: the code, how many combinations hold it (lowered as the
// trees place them), which ones, and the tree node made for it.
struct TKoodiSagedus {
    Ref<IBOAnalyytikakood> Kood;
    int Count = 0;
    std::vector<int> Indexes;
    Ref<IKoodipuuItm> Node;
};
using TSagedusTabel = std::vector<TKoodiSagedus>;

class TAnalGrTasu : public virtual IAnalGruppTasu {
public:
    // The group of the activity's pay type; the activity itself is not added.
    explicit TAnalGrTasu(IBOTegevus* tegevus);

    Ref<IBOTasuliik> GetTasuliik() override { return m_tasuliik; }
    bool AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu) override;
    TKoodiPuud GetKoodipuud() override;
    int GetCount() override { return static_cast<int>(m_grupid.size()); }
    Ref<IAnalGruppAnalyytikad> GetItem(int index) override;

    // The codes by the number of combinations holding them, most first; equal counts keep the order in
    // which the codes first appear.
    TSagedusTabel SagedusTabel();

private:
    Ref<IBOTasuliik> m_tasuliik;
    std::vector<Ref<IAnalGruppAnalyytikad>> m_grupid;
};

class TAnalGrYksus : public virtual IAnalGruppYksus {
public:
    // The group of the activity's unit (its own, else its contract's); the activity itself is not added.
    explicit TAnalGrYksus(IBOTegevus* tegevus);

    Ref<IBOAllyksus> GetAllyksus() override { return m_allyksus; }
    bool AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu) override;
    Ref<IAnalGruppTasu> GetGroup(IBOTasuliik* tasuliik) override;
    int GetCount() override { return static_cast<int>(m_grupid.size()); }
    Ref<IAnalGruppTasu> GetItem(int index) override;

private:
    Ref<IBOAllyksus> m_allyksus;
    std::vector<Ref<IAnalGruppTasu>> m_grupid;
};

// The groups of one month's activities: each activity is offered to the groups in order and makes a new
// group (GImpl) when none takes it. Made for the two month analytics below.
template <class I, class G, class GImpl>
class TKuuAnalyytika : public virtual I {
public:
    int GetCount() override { return static_cast<int>(m_grupid.size()); }
    Ref<RefCounted> GetItem(int index) override;
    // One more activity of the same month (another contract version's month schedule).
    void Add(IBOTegevus* tegevus);
    // Every activity of another schedule of the same month, in list order.
    void AddGraafik(IObjektiKuuGraafik* kuuGraafik);

    TDateTime GetFrom() const { return m_kuu.From; }
    TDateTime GetTo() const { return m_kuu.To; }

protected:
    // Every activity of every item of the month schedule, in list order.
    explicit TKuuAnalyytika(IObjektiKuuGraafik* kuuGraafik);

    TAnalyysiKuu m_kuu;
    std::vector<Ref<G>> m_grupid;
};

// The month's analytics by unit.
class TTegevusteAnalyytikaYksustes
    : public TKuuAnalyytika<ITegevusteAnalyytikaYksustes, IAnalGruppYksus, TAnalGrYksus> {
public:
    explicit TTegevusteAnalyytikaYksustes(IObjektiKuuGraafik* kuuGraafik) : TKuuAnalyytika(kuuGraafik) {}

    Ref<IAnalGruppYksus> GetGroup(IBOAllyksus* allyksus) override;
};

// The month's analytics by code combination alone.
class TTegevusteAnalyytikaKomboSum
    : public TKuuAnalyytika<ITegevusteAnalyytikaSummad, IAnalGruppAnalyytikad, TAnalGrAnalGr> {
public:
    explicit TTegevusteAnalyytikaKomboSum(IObjektiKuuGraafik* kuuGraafik) : TKuuAnalyytika(kuuGraafik) {}

    int AnalyytikaGruppe() override;
    Ref<IPOOSummad> GetAnalyytikagaTundideSumma() override;
};
