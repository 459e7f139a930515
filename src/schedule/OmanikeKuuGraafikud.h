#pragma once
// The month schedules of the organisational owners: each says which rows of the schedule view belong to
// its owner (a unit, a department, a project, a work team).

#include "schedule/CachedCalcKuuGraafik.h"

class TAllyksuseKuuGraafik : public TCachedCalcObjektiKuuGraafik {
public:
    using TObjektiKuuGraafik::GetVahetusedKasutusel;
    // The shifts used in the unit: the database's own list, which also knows the unit's plans.
    Ref<IBOList> GetVahetusedKasutusel() override;
    Ref<IBOList> GetVahetusedKasutusel(quint16 paevi, const QList<TBOID>& liigid) override;

protected:
    friend class TObjektiKuuGraafik;
    using TCachedCalcObjektiKuuGraafik::TCachedCalcObjektiKuuGraafik;
    void InitDBParams() override;
    void GraafikMuutus(quint16 paev) override;

private:
    Ref<IBOList> m_kasutusel;
    // The shifts of every kind used in the last days, read once for the cell menus (which ask kind by kind)
    // and kept until the schedule changes.
    Ref<IBOList> m_hiljuti;
    quint16 m_hiljutiPaevi = 0;
};

class TOsakonnaKuuGraafik : public TCachedCalcObjektiKuuGraafik {
protected:
    friend class TObjektiKuuGraafik;
    using TCachedCalcObjektiKuuGraafik::TCachedCalcObjektiKuuGraafik;
    void InitDBParams() override;
};

class TProjektiKuuGraafik : public TObjektiKuuGraafik {
protected:
    friend class TObjektiKuuGraafik;
    using TObjektiKuuGraafik::TObjektiKuuGraafik;
    void InitDBParams() override;
};

class TTeamiKuuGraafik : public TObjektiKuuGraafik {
public:
    using TObjektiKuuGraafik::GetVahetusedKasutusel;
    // The shifts of the items that lie in the month; read on every call.
    Ref<IBOList> GetVahetusedKasutusel() override;

protected:
    friend class TObjektiKuuGraafik;
    using TObjektiKuuGraafik::TObjektiKuuGraafik;
    void InitDBParams() override;
};
