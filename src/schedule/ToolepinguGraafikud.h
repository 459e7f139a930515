#pragma once
// A contract version's month schedules and overtime-period sums. The window holds the previous overtime
// period and the period of the first month asked for, one schedule object per month, plus one spare slot
// for any month outside it; the period sums keep the period last asked for.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/IToolepinguGraafikud.h"

#include <array>
#include <vector>

class TToolepinguGraafikud : public virtual IToolepinguGraafikud {
public:
    explicit TToolepinguGraafikud(IBOTooleping* tooleping) : m_tooleping(tooleping) {}

    Ref<IKuuGraafikTooleping> GetGraafik(quint16 aasta, quint16 kuu) override;
    Ref<IObjektiKuuGraafik> GetObjektiGraafik(quint16 aasta, quint16 kuu) override;
    const std::vector<Ref<IKuuGraafikTooleping>>& TehtudKuud() const override { return m_kuud; }
    void HoiaKuud(quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu) override;
    void GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev) override;
    Ref<IYHPSummad> GetYHPSummad(TDateTime kuupaev) override;
    void ResetYHPSummad(TDateTime kuupaev) override;
    qint32 GetPaeviHaige(quint16 aasta, quint16 kuu) override;
    qint32 GetPaeviPuhkusel(quint16 aasta, quint16 kuu) override;
    qint32 GetPaeviTool(quint16 aasta, quint16 kuu) override;
    void KustutaKuuGraafik(quint16 aasta, quint16 kuu) override;
    void Tyhjenda() override;
    void UnustaKuu(quint16 aasta, quint16 kuu) override;

private:
    // The first window: the previous overtime period and the period that holds the month.
    void alusta(quint16 aasta, quint16 kuu);

    IBOTooleping* m_tooleping;  // the contract holds this object: no count back
    std::vector<Ref<IKuuGraafikTooleping>> m_kuud;  // the window's months, then the spare
    int m_baas = 0;  // month number (year * 12 + month) of slot 0
    std::array<Ref<IYHPSummad>, 3> m_yhp;
};
