#pragma once
// The activity of a schedule item: a timed piece of work inside the item's shift, booked to a unit,
// department, project and pay type, with analytics codes.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOTegevus.h"
#include "schedule/cBaseTegevuseKestus.h"

class TBOTegevus : public TBaseTegevuseKestus, public virtual IBOTegevus, public virtual IAnalyticsOwner {
    WEX_BO_CLASS(TBOTegevus)
public:
    // The loading constructor of list loads: the values without change marks, the ID, state boData.
    template <class T = TBOTegevus>
    static Ref<T> CreateLoaded(TBOID id, IBOGraafikuItm* graafik, IBOTooLiik* tooliik, IBOAllyksus* allyksus,
                               IBOOsakond* osakond, IBOProjekt* projekt, IBOTasuliik* tasuliik, int algIntervall,
                               quint16 kestus)
    {
        Ref<T> t(new T());
        t->fillLoaded(id, graafik, tooliik, allyksus, osakond, projekt, tasuliik, algIntervall, kestus);
        return t;
    }

    // Fills an activity that is only a reference from the values of a list row, without change marks, and
    // leaves it boData.
    void LoadFromRow(TBOID id, IBOGraafikuItm* graafik, IBOTooLiik* tooliik, IBOAllyksus* allyksus, IBOOsakond* osakond,
                     IBOProjekt* projekt, IBOTasuliik* tasuliik, int algIntervall, quint16 kestus)
    {
        SetIDState(id, boLoading);
        fillLoaded(id, graafik, tooliik, allyksus, osakond, projekt, tasuliik, algIntervall, kestus);
    }

    QUuid GetBOGUID() override { return IBOTegevus::iid(); }
    QString BOName() override { return QStringLiteral("Vahetuse tegevus"); }

    Ref<IBOGraafikuItm> GetGraafik() override;
    void SetGraafik(IBOGraafikuItm* value) override;
    WEX_REF_FIELD(IBOProjekt, Projekt, m_projekt)
    WEX_REF_FIELD(IBOAllyksus, Allyksus, m_allyksus)
    WEX_REF_FIELD(IBOOsakond, Osakond, m_osakond)
    Ref<ITegevuseAnalyytikad> GetAnalyytika() override;
    Ref<IAnalyytikaList> GetAnalyytika_IAO() override;
    // Whether the analytics links still wait to be read.
    bool AnalyytikaLugemata() const { return !m_analyytika && !m_analyytikaTuhi; }
    // The stored analytics links a set load read for the activity.
    void SetLoetudAnalyytika(const std::vector<Ref<IBOBase>>& links);
    bool Overlap(TDateTime rangeStart, TDateTime rangeEnd) override;
    bool Overlap(IBaseKestusBO* other) override { return TBaseKestusBO::Overlap(other); }

    bool IsValid(IBOErrorList* errors) override;
    void Assign(IBOBase* source) override;
    void Clone(IBOBase* source) override;
    // Saved or deleted on its own (its item saves it with itself): refused in a locked month like the item.
    void Save() override;
    void Delete() override;

protected:
    void DoRefresh() override;
    void DoSetEmpty() override;
    void DoValidate() override;
    // The analytics list of this activity's type, made on first use.
    virtual Ref<ITegevuseAnalyytikad> makeAnalyytika();
    // With the shift's length and the activity's placement in it.
    QString valjaspoolVahetust(IBOVahetus* vahetus) override;

private:
    void fillLoaded(TBOID id, IBOGraafikuItm* graafik, IBOTooLiik* tooliik, IBOAllyksus* allyksus, IBOOsakond* osakond,
                    IBOProjekt* projekt, IBOTasuliik* tasuliik, int algIntervall, quint16 kestus);
    void validateTegevustest(IBOErrorList* errors, ITegevusteList* tegevused);
    void validateKonteiner(IBOErrorList* errors, IBOTegevuseKestus* w);
    void validateProjekt(IBOErrorList* errors, IBOGraafikuItm* graafik);

    Ref<IBOProjekt> m_projekt;
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOOsakond> m_osakond;
    Ref<ITegevuseAnalyytikad> m_analyytika;
    bool m_analyytikaTuhi = false;  // read and found none: the empty list is made on first use
};
