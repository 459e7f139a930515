#pragma once
// "Tegevuse lisamine": one timed activity into the schedule items of chosen contracts on chosen dates, placed
// by clock time or relative to the shift, fitted into the shift and clashing activities resolved. The changes
// are worked out apart from the items, shown, and written on "Salvesta" in one unit of work.

#include "forms/base/FBaseWizard.h"
#include "opf/Progressor.h"
#include "opf/uAppUtils.h"
#include "schedule/BOGraafikuItm.h"

#include <vector>

class QComboBox;
class QRadioButton;
class QTreeWidget;
class QWizardPage;
class TFSelKuupaevadWnd;
class TFSelToolepingudFilterWnd;
class TMaskEdit;
class TPickerEdit;

// The activity that goes into one item, and the item's activities it replaces.
struct TTegevuseLisamine {
    Ref<IBOGraafikuItm> item;
    int algus = 0;   // minutes after the shift start
    int kestus = 0;  // minutes
    std::vector<Ref<IBOTegevuseKestus>> kustuta;
};

class TFWizDlgAddTegevusWnd : public TFBaseWizardDlgWnd {
    Q_OBJECT
public:
    TFWizDlgAddTegevusWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    // What the adding step found for the contracts on the dates; nothing changes in the items.
    std::vector<TTegevuseLisamine> LeiaLisamised(IBOList* lepingud, const TDateArray& kuupaevad, IProgressor& progressor);
    const std::vector<TTegevuseLisamine>& Lisamised() const { return m_lisamised; }

    TPickerEdit* CETegevus() const { return m_tegevus; }
    QComboBox* CBAlates() const { return m_cbAlates; }
    TMaskEdit* EAlates() const { return m_alates; }
    TMaskEdit* EKestus() const { return m_kestus; }
    TPickerEdit* CETasuliik() const { return m_tasuliik; }
    TPickerEdit* CEAllyksus() const { return m_allyksus; }
    TPickerEdit* CEOsakond() const { return m_osakond; }
    TPickerEdit* CEProjekt() const { return m_projekt; }
    TPickerEdit* CETingimus() const { return m_tingimus; }
    QRadioButton* RBVahDontAdd() const { return m_rbDontAdd; }
    QRadioButton* RBVahCutExs() const { return m_rbCutExs; }
    QRadioButton* RBVahCngTegevus() const { return m_rbCng; }
    QRadioButton* RBTooDelOld() const { return m_rbDelOld; }
    QRadioButton* RBTooDontAdd() const { return m_rbTooDontAdd; }
    TFSelKuupaevadWnd* KuupaevadWnd() const { return m_kuupaevad; }
    TFSelToolepingudFilterWnd* LepingudWnd() const { return m_lepingud; }
    QTreeWidget* GrItems() const { return m_grItems; }

protected:
    bool ValidatePage(int id) override;
    void EnterPage(int id) override;

private:
    void tegevusValitud();
    bool salvesta();

    TPickerEdit* m_tegevus = nullptr;
    QComboBox* m_cbAlates = nullptr;
    TMaskEdit* m_alates = nullptr;
    TMaskEdit* m_kestus = nullptr;
    TPickerEdit* m_tasuliik = nullptr;
    TPickerEdit* m_allyksus = nullptr;
    TPickerEdit* m_osakond = nullptr;
    TPickerEdit* m_projekt = nullptr;
    QList<QWidget*> m_tasuValjad;
    QWizardPage* m_wpVahetus = nullptr;
    QWizardPage* m_wpKonflikt = nullptr;
    QWizardPage* m_wpKuupaevad = nullptr;
    QWizardPage* m_wpToolepingud = nullptr;
    QWizardPage* m_wpGrItems = nullptr;
    TPickerEdit* m_tingimus = nullptr;
    QRadioButton* m_rbDontAdd = nullptr;
    QRadioButton* m_rbCutExs = nullptr;
    QRadioButton* m_rbCng = nullptr;
    QRadioButton* m_rbDelOld = nullptr;
    QRadioButton* m_rbTooDontAdd = nullptr;
    TFSelKuupaevadWnd* m_kuupaevad = nullptr;
    TFSelToolepingudFilterWnd* m_lepingud = nullptr;
    QTreeWidget* m_grItems = nullptr;

    int m_algusMin = 0;
    int m_kestusMin = 0;
    TDateArray m_valitudKuupaevad;
    std::vector<TTegevuseLisamine> m_lisamised;
};
