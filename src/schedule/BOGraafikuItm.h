#pragma once
// The schedule item: one shift of one contract on one date with the activities worked inside it; every month
// schedule, sum and report is computed from these. Its time frame, validation against the contract and the
// employee's other items, the owners' change notes on save and delete, and the item operations of the
// schedule windows (lateness, downtime, copying). The work-minute breakdowns are in BOGraafikuItmTooaeg.cpp.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOTegevus.h"
#include "domain/BOTooleping.h"
#include "schedule/POOSummad.h"
#include "schedule/cVahetusTegevustega.h"

#include <functional>
#include <optional>

class IBOGraafikuItm : public virtual IVahetusToodega {
    WEX_INTERFACE(IBOGraafikuItm, "{21DBC50A-E118-4FC5-BEA1-000000000002}")
public:
    virtual TDateTime GetKuupaev() = 0;
    virtual void SetKuupaev(TDateTime value) = 0;
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual void SetTooleping(IBOTooleping* value) = 0;
    virtual Ref<IBOList> GetTegevusedSBOL() = 0;
    virtual quint16 GetAllyksuseTooaeg(IBOAllyksus* allyksus, TDateTime from, TDateTime to) = 0;
    virtual quint16 GetProjektiTooaeg(IBOProjekt* projekt, TDateTime from, TDateTime to) = 0;
    virtual quint16 GetTooajaMinuteid(TDateTime from, TDateTime to) = 0;
    virtual quint16 TooaegVahemikus(TDateTime algKell, TDateTime lopKell, TDateTime alates, TDateTime kuni) = 0;
    virtual quint16 TooaegVahemikusEx(IBOBase* filter, TDateTime algKell, TDateTime lopKell, TDateTime alates,
                                      TDateTime kuni) = 0;
    virtual Ref<IPOOSummad> GetPOOSummad(IBOTooHMeetod* meetod) = 0;
    virtual quint16 TooajaMinuteid() = 0;
    virtual quint16 AllyksuseTooaeg(IBOAllyksus* allyksus) = 0;
    virtual quint16 ProjektiTooaeg(IBOProjekt* projekt) = 0;
    virtual TDateTime GetGrItmAlgHetk() = 0;
    virtual TDateTime GetGrItmLoppHetk() = 0;
    virtual TDateTime GetVahetuseAlgus() = 0;
    virtual TDateTime GetVahetuseLopp() = 0;
    virtual TDateTime TooAlgus(IBOAllyksus* allyksus) = 0;
    virtual TDateTime TooLopp(IBOAllyksus* allyksus) = 0;
    virtual bool Overlap(IBOGraafikuItm* other) = 0;
    virtual bool Overlap(TDateTime from, TDateTime to) = 0;
    virtual bool IsAssociatedWith(IBOBase* filter) = 0;
};

// A planned item of an approved month plan: asked for by interface to tell it from an actual item.
class IBOGrPlaaniItm : public virtual IBOGraafikuItm {
    WEX_INTERFACE(IBOGrPlaaniItm, "{21DBC50A-E118-4FC5-BEA1-00000000002D}")
};

// The activities of one schedule item: a lazy list of the activity type, owned by the item.
class TGraafikuItmTood : public TBaseTegevusteList {
public:
    // EBOError "Graafiku tööde omanik peab olema määratud!" without an item; loads the item's stored
    // activities when asked to.
    TGraafikuItmTood(TBOBase* item, bool load, const QUuid& type = IBOTegevus::iid());
};

class TBOGraafikuItm : public TVahetusTegevustega, public virtual IBOGraafikuItm {
    WEX_BO_CLASS(TBOGraafikuItm)
private:
    struct Hetked {
        TDateTime algus, lopp;
        // The work's start and end in the contract's own unit, worked out when first asked under the hold.
        std::optional<TDateTime> tooAlgus, tooLopp;
    };

public:
    // While one is held the item's start and end moments (and its work's, TooAlgus and TooLopp without a unit)
    // are worked out once, for every range count that asks for them: each count holds one, and a caller running
    // several counts over an unchanged item may hold one around them all. A caller that asks for the work's
    // start and end too (a timesheet's cell) holds one with tooKa: all four come from one pass over the
    // activities. Nothing happens for an item of another class.
    class HetkedKinni {
    public:
        explicit HetkedKinni(TBOGraafikuItm* item, bool tooKa = false);
        explicit HetkedKinni(IBOGraafikuItm* item, bool tooKa = false) : HetkedKinni(supports<TBOGraafikuItm>(item), tooKa) {}
        ~HetkedKinni();
        HetkedKinni(const HetkedKinni&) = delete;
        HetkedKinni& operator=(const HetkedKinni&) = delete;

    private:
        TBOGraafikuItm* m_item;
        bool m_oma;
        Hetked m_hetked{};
    };

    // The list load's constructor: an item reported without activities is known to have none.
    template <class T = TBOGraafikuItm>
    static Ref<T> CreateLoaded(TBOID id, IBOTooleping* leping, IBOVahetus* vahetus, TDateTime kuupaev, int tegevusi)
    {
        Ref<T> item(new T());
        item->LoadFromRow(id, leping, vahetus, kuupaev, tegevusi);
        return item;
    }
    // Fills an object that is not loaded yet from the values of a list row, without change marks, and
    // leaves it boData.
    void LoadFromRow(TBOID id, IBOTooleping* leping, IBOVahetus* vahetus, TDateTime kuupaev, int tegevusi);
    // The business-object type of the item's activities.
    virtual QUuid TegevusteTyyp() const { return IBOTegevus::iid(); }
    // Whether the item's activities still wait to be read.
    bool TegevusedLugemata() const { return !tegevusedIfMade() && !tegevustetaTeada(); }
    // The stored activities a set load read for the item, in their order.
    void SetLoetudTegevused(const std::vector<Ref<IBOBase>>& tegevused);
    // The row version of the activities' summary (TAB_GrItmKokku, which the activity trigger rewrites on every
    // write to them; 0 without one) read with the item's row, before its activities; -1 when not known. A
    // reload tells by it, with the item's own row version, whether another workstation wrote the item or its
    // activities since.
    qint64 TegevusteVersioon() const { return m_tegevusteVersioon; }
    void SeaTegevusteVersioon(qint64 versioon) { m_tegevusteVersioon = versioon; }

    QUuid GetBOGUID() override { return IBOGraafikuItm::iid(); }
    QString BOName() override { return QStringLiteral("Töögraafiku element"); }
    QString Description() override;

    TDateTime GetKuupaev() override;
    void SetKuupaev(TDateTime value) override;
    Ref<IBOTooleping> GetTooleping() override;
    void SetTooleping(IBOTooleping* value) override;
    Ref<ITegevusteList> GetTegevused() override;
    Ref<IBOList> GetTegevusedSBOL() override;
    Ref<IBOList> LubatudTooliigid() override;

    TDateTime GetVahetuseAlgus() override;
    TDateTime GetVahetuseLopp() override;
    TDateTime GetGrItmAlgHetk() override;
    TDateTime GetGrItmLoppHetk() override;
    TDateTime TooAlgus(IBOAllyksus* allyksus) override;
    TDateTime TooLopp(IBOAllyksus* allyksus) override;
    bool Overlap(IBOGraafikuItm* other) override;
    bool Overlap(TDateTime from, TDateTime to) override;
    bool IsAssociatedWith(IBOBase* filter) override;

    void Assign(IBOBase* source) override;
    void Save() override;
    void Delete() override;

    // --- work minutes (BOGraafikuItmTooaeg.cpp)
    using TVahetusTegevustega::GetTooajaMinuteid;
    quint16 CalcTooMins(IBOList* tegevused, bool vahendab, TDateTime from, TDateTime to);
    quint16 GetTooajaMinuteid(TDateTime from, TDateTime to) override;
    quint16 GetAllyksuseTooaeg(IBOAllyksus* allyksus, TDateTime from, TDateTime to) override;
    quint16 GetOsakonnaTooaeg(IBOOsakond* osakond, TDateTime from, TDateTime to);
    quint16 GetProjektiTooaeg(IBOProjekt* projekt, TDateTime from, TDateTime to) override;
    quint16 GetTegevusteTooaeg(IBOList* tegevused, TDateTime from, TDateTime to);
    quint16 TooajaMinuteid() override;
    quint16 AllyksuseTooaeg(IBOAllyksus* allyksus) override;
    quint16 ProjektiTooaeg(IBOProjekt* projekt) override;
    quint16 CalcKellakeeramiseTooH(IBOBase* filter, TDateTime from, TDateTime to);
    quint16 TooaegVahemikus(TDateTime algKell, TDateTime lopKell, TDateTime alates, TDateTime kuni) override;
    quint16 TooaegVahemikusEx(IBOBase* filter, TDateTime algKell, TDateTime lopKell, TDateTime alates,
                              TDateTime kuni) override;
    Ref<IPOOSummad> GetPOOSummad(IBOTooHMeetod* meetod) override;

    Ref<IBOList> GetAllyksuseTegevused(IBOAllyksus* allyksus, bool flag);
    Ref<IBOList> GetOsakonnaTegevused(IBOOsakond* osakond, bool flag);
    Ref<IBOList> GetProjektiTegevused(IBOProjekt* projekt, bool flag);
    Ref<IBOList> GetTasuliigiTegevused(IBOTasuliik* tasuliik);
    Ref<IBOList> GetTooliigiTegevused(IBOTooLiik* tooliik);
    Ref<IBOList> GetAnalyytikaTegevused(IBOAnalyytikakood* kood);

protected:
    void DoSetEmpty() override;
    void DoValidate() override;
    // The stored activities of the item, as a list of this item's activity type.
    virtual Ref<ITegevusteList> makeTegevused(bool load);

private:
    qint64 m_tegevusteVersioon = -1;

    TBOID vahetuseLiik();
    TDateTime yksuseAeg(IBOAllyksus* allyksus, bool algus);
    void validateKuuLukk();
    void validateKattuvus();
    // Tells each owner that offers a month schedule that the item's day changed.
    static void teataMuutus(TDateTime kuupaev, const std::vector<Ref<IBOBase>>& omanikud);
    std::vector<Ref<IBOBase>> tegevusteOmanikud();
    int tooaegMeetod(TDateTime from, TDateTime to);
    // The work minutes of one method-table branch for an already gated range.
    quint16 meetodiMinutid(int meetod, TDateTime from, TDateTime to);
    quint16 normPaev(TDateTime from, TDateTime to);
    quint16 dimensiooniTooaeg(IBOBase* x, IBOBase* kodu, bool onKodu, bool yksus,
                              const std::function<Ref<IBOList>(IBOBase*, bool)>& valik, TDateTime from, TDateTime to);
    template <class Fn>
    quint16 vahemikudKaupa(TDateTime algKell, TDateTime lopKell, TDateTime alates, TDateTime kuni, Fn&& minutid);

    Hetked hetked();
    // hetked() with the work's start and end, each activity read once.
    Hetked hetkedTooga();
    TDateTime tooAlgus(IBOAllyksus* allyksus);
    TDateTime tooLopp(IBOAllyksus* allyksus);
    // The moments a HetkedKinni holds for the item (its own copy), nil when none is held: a pointer, not the
    // values, in each of a large set's items.
    Hetked* m_hetked = nullptr;

    Ref<IBOTooleping> m_tooleping;
    TDateTime m_kuupaev = EmptyDate;
};

// The filter slot of an object: nil 0, unit 1, department 2, project 3, pay type 4, activity type 5, analytics
// code 6, contract 7, team 8, job title 9; any other object raises "Tundmatu filter BO tyyp: " + its BOName.
quint8 GetFilterBOType(IBOBase* bo);

// Lateness of the minutes at the start of the item's shift: the work activities under it are cut or removed.
void LisaHilinemine(IBOGraafikuItm* item, quint16 minutid);
// A new unsaved item that turns the day into downtime, or nil when the day's kind does not allow it.
Ref<IBOGraafikuItm> ConvertToTooluus(IBOGraafikuItm* item);
// Appends a copy of each source activity to the target list.
void KlooniTood(ITegevusteList* allikas, ITegevusteList* siht);
