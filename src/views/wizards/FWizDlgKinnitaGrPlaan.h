#pragma once
// "Kinnita graafiku plaan": marks the month schedules of the chosen contracts as the approved plan, after the
// planner confirms which approved plans stored as separate copies are to be replaced; all contracts or none.

#include "views/wizards/FBaseWizDlgBatchJob.h"

class QLabel;
class TFSelToolepingudWnd;

class TFWizDlgKinnitaGrPlaanWnd : public TFBaseWizDlgBatchJobWnd {
    Q_OBJECT
public:
    TFWizDlgKinnitaGrPlaanWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    QWizardPage* WPConfirmResetPlaan() const { return m_wpConfirm; }
    TFSelToolepingudWnd* KandidaadidWnd() const { return m_kandidaadidWnd; }
    Ref<IBOList> Lepingud() const { return m_lepingud; }
    Ref<IBOList> Kandidaadid() const { return m_kandidaadid; }
    QLabel* LabInfoKuu() const { return m_labKuu; }
    QLabel* LabInfoFilter() const { return m_labFilter; }
    QLabel* LabInfoTLeps() const { return m_labTLeps; }

protected:
    int NextPageId(int currentId) const override;
    bool ValidatePage(int id) override;
    void EnterPage(int id) override;

private:
    // The check before the candidate page: false when cancelled or failed (the page stays).
    bool kontrolli();
    bool salvesta();

    QWizardPage* m_wpConfirm = nullptr;
    TFSelToolepingudWnd* m_kandidaadidWnd = nullptr;
    Ref<IEditableBOList> m_lepingud;
    Ref<IBOList> m_kandidaadid;
    QLabel* m_labKuu = nullptr;
    QLabel* m_labFilter = nullptr;
    QLabel* m_labTLeps = nullptr;
};
