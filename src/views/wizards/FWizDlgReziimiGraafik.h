#pragma once
// "Reziimi graafiku loomine": the schedule of a range inside one month from a regime, starting on a chosen day
// of its cycle, for chosen contracts without a schedule in that range.

#include "views/wizards/FBaseWizDlgGraafik.h"

class TFSelRezGrSetupWnd;
class TFSelToolepingudFilterWnd;
class IBOTyypgraafik;

class TFWizDlgReziimiGraafikWnd : public TFBaseWizDlgGraafikWnd {
    Q_OBJECT
public:
    TFWizDlgReziimiGraafikWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    Ref<IBOGraafikuKoostamisePaev> CalcGraafikPaev(int) override { return {}; }
    Ref<IBOGraafikuKoostamine> CreateGraafik() override;
    Ref<IBOList> GetGraafikuToolepingud() override { return ValitudLepingud(); }
    int GetPyhadeLyhendusePgIdx() const override { return 1; }

    TFSelRezGrSetupWnd* SetupWnd() const { return m_setup; }

protected:
    bool ValidatePage(int id) override;
    void EnterPage(int id) override;

private:
    Ref<IBOList> lepinguteAllikas(IBOBase* filterBO);

    Ref<IBOTyypgraafik> m_reziim;
    int m_esimene = -1;
    TFSelRezGrSetupWnd* m_setup = nullptr;
};
