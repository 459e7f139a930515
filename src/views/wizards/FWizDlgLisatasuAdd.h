#pragma once
// "Lisatasude sisestamine": extra pays of one kind for chosen contracts on chosen dates, to all of them, to
// those at work on the date or where a schedule condition holds; stored together or not at all.

#include "forms/base/FBaseWizard.h"
#include "opf/Currency.h"
#include "opf/uAppUtils.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QWizardPage;
class TFSelKuupaevadWnd;
class TFSelToolepingudFilterWnd;
class TMaskEdit;
class TPickerEdit;
class IBOGrMargistus;
class IBOTooleping;

class TFWizDlgLisatasuAddWnd : public TFBaseWizardDlgWnd {
    Q_OBJECT
public:
    TFWizDlgLisatasuAddWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    // The receiver rules.
    enum TReegel { rgPole = -1, rgKoik = 0, rgTool = 1, rgTingimus = 2 };
    // Whether the rule takes the contract on the date (the contract's month already read).
    bool Vastab(TReegel reegel, IBOTooleping* leping, TDateTime kuupaev) const;
    // The number of items the last save wrote.
    int Lisatud() const { return m_lisatud; }

    TPickerEdit* CETasuliik() const { return m_tasuliik; }
    TMaskEdit* ESumma() const { return m_summa; }
    TPickerEdit* CEProjekt() const { return m_projekt; }
    TPickerEdit* CEYksus() const { return m_yksus; }
    TMaskEdit* ETooaeg() const { return m_tooaeg; }
    QCheckBox* ChBGrTooH() const { return m_grTooH; }
    TFSelKuupaevadWnd* KuupaevadWnd() const { return m_kuupaevad; }
    TFSelToolepingudFilterWnd* LepingudWnd() const { return m_lepingud; }
    QRadioButton* RBAll() const { return m_rbAll; }
    QRadioButton* RBTool() const { return m_rbTool; }
    QRadioButton* RBTingimus() const { return m_rbTingimus; }
    TPickerEdit* CETingimus() const { return m_tingimus; }
    QLabel* LabLiik() const { return m_labLiik; }
    QLabel* LabSumma() const { return m_labSumma; }
    QLabel* LabKuup() const { return m_labKuup; }
    QLabel* LabLeps() const { return m_labLeps; }
    QLabel* LabTingimus() const { return m_labTingimus; }
    QLabel* LabTooH() const { return m_labTooH; }
    QWizardPage* WPKuupaev() const { return m_wpKuupaev; }
    QWizardPage* WPTLepingud() const { return m_wpTLepingud; }
    QWizardPage* WPTingimus() const { return m_wpTingimus; }

protected:
    bool ValidatePage(int id) override;
    void EnterPage(int id) override;

private:
    TReegel reegel() const;
    Ref<IBOList> lepinguteAllikas(IBOBase* filterBO);
    bool salvesta();

    TPickerEdit* m_tasuliik = nullptr;
    TMaskEdit* m_summa = nullptr;
    TPickerEdit* m_projekt = nullptr;
    TPickerEdit* m_yksus = nullptr;
    TMaskEdit* m_tooaeg = nullptr;
    QCheckBox* m_grTooH = nullptr;
    QWizardPage* m_wpKuupaev = nullptr;
    QWizardPage* m_wpTLepingud = nullptr;
    QWizardPage* m_wpTingimus = nullptr;
    TFSelKuupaevadWnd* m_kuupaevad = nullptr;
    TFSelToolepingudFilterWnd* m_lepingud = nullptr;
    QRadioButton* m_rbAll = nullptr;
    QRadioButton* m_rbTool = nullptr;
    QRadioButton* m_rbTingimus = nullptr;
    TPickerEdit* m_tingimus = nullptr;
    QLabel* m_labLiik = nullptr;
    QLabel* m_labSumma = nullptr;
    QLabel* m_labKuup = nullptr;
    QLabel* m_labLeps = nullptr;
    QLabel* m_labTingimus = nullptr;
    QLabel* m_labTooH = nullptr;

    Ref<IBOList> m_projektid;
    Currency m_summaVaartus;
    int m_minutid = 0;
    TDateArray m_valitudKuupaevad;
    Ref<IBOList> m_valitudLepingud;
    int m_lisatud = 0;
};
