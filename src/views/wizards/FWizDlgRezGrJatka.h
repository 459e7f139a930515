#pragma once
// "Jätka reziimi graafikuid": continues the regime schedules of the chosen contracts into the chosen month,
// with an overwrite mode and pre-holiday shortenings, in one unit of work that "Katkesta" rolls back.

#include "views/wizards/FBaseWizDlgBatchJob.h"
#include "views/wizards/FPyhadeLyhendused.h"

class QLabel;
class TFSelGrOverwriteModeWnd;

class TFWizDlgRezGrJatkaWnd : public TFBaseWizDlgBatchJobWnd {
    Q_OBJECT
public:
    TFWizDlgRezGrJatkaWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    QWizardPage* WPPyhadeLyhendused() const { return m_wpPyhad; }
    QWizardPage* WPOWMode() const { return m_wpOWMode; }
    TFPyhadeLyhendusedWnd* LyhendusedWnd() const { return m_lyhendused; }
    TFSelGrOverwriteModeWnd* OverwriteWnd() const { return m_owMode; }
    QLabel* LabInfoKuu() const { return m_labKuu; }
    QLabel* LabInfoFilter() const { return m_labFilter; }
    QLabel* LabInfoTingimus() const { return m_labTingimus; }
    TPyhadeArray& Pyhad();

protected:
    int NextPageId(int currentId) const override;
    bool ValidatePage(int id) override;
    void EnterPage(int id) override;

private:
    bool salvesta();

    QWizardPage* m_wpPyhad = nullptr;
    QWizardPage* m_wpOWMode = nullptr;
    TFPyhadeLyhendusedWnd* m_lyhendused = nullptr;
    TFSelGrOverwriteModeWnd* m_owMode = nullptr;
    QLabel* m_labKuu = nullptr;
    QLabel* m_labFilter = nullptr;
    QLabel* m_labTingimus = nullptr;
    TPyhadeArray m_pyhad;
};
