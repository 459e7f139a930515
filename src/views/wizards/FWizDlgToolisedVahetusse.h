#pragma once
// "Töötaja(te)le vahetuse määramine": one shift with its activities on chosen dates of a month for chosen
// contracts whose employees are free at those times.

#include "views/wizards/FBaseWizDlgGraafik.h"

class TFSelKuupaevadWnd;
class TFSelToolepingudFilterWnd;
class TFVahetuseTegevusedWnd;

class TFWizDlgToolisedVahetusseWnd : public TFBaseWizDlgGraafikWnd {
    Q_OBJECT
public:
    TFWizDlgToolisedVahetusseWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    Ref<IBOGraafikuKoostamisePaev> CalcGraafikPaev(int paev) override;
    Ref<IBOList> GetGraafikuToolepingud() override { return ValitudLepingud(); }
    TPyhadeArray& GetPyhadeeelsedPaevad() override;
    int GetPyhadeLyhendusePgIdx() const override;

    // Drops from the list the contracts whose employees are not free on the chosen dates (or, for a shift
    // repeated within a day, who are on leave or in such a shift), and those valid on none of the dates.
    void KontrolliVabadust(IBOList* lepingud, IProgressor& progressor);
    // The chosen dates (the date page's Next sets them).
    void SetKuupaevad(const TDateArray& kuupaevad) { m_kuupaevad_ = kuupaevad; }

    Ref<IBOGraafikuKoostamisePaev> Mall() const { return m_mall; }
    TFVahetuseTegevusedWnd* VahetusWnd() const { return m_vahetus; }
    TFSelKuupaevadWnd* KuupaevadWnd() const { return m_kuupaevad; }
    QWizardPage* WPKuupaevad() const { return m_wpKuupaevad; }

protected:
    bool ValidatePage(int id) override;
    void EnterPage(int id) override;

private:
    Ref<IBOList> lepinguteAllikas(IBOBase* filterBO);

    Ref<IBOGraafikuKoostamisePaev> m_mall;
    TDateArray m_kuupaevad_;
    QWizardPage* m_wpKuupaevad = nullptr;
    TFVahetuseTegevusedWnd* m_vahetus = nullptr;
    TFSelKuupaevadWnd* m_kuupaevad = nullptr;
};
