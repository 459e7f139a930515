#pragma once
// The regime-schedule wizard's first page: the regime, the day of its cycle to start on, and the range.

#include "forms/base/FBaseChild.h"
#include "opf/TDateTime.h"

class QComboBox;
class QLabel;
class TDateEdit;
class TPickerEdit;
class IBOTyypgraafik;
class IBOTyypgraafikuPaev;

class TFSelRezGrSetupWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFSelRezGrSetupWnd(QWidget* host = nullptr);

    // The start becomes the first of the month.
    void SetAlgKuu(int aasta, int kuu);
    void SetReziim(const Ref<IBOTyypgraafik>& reziim);
    Ref<IBOTyypgraafik> GetSelectedGraafik() const;
    Ref<IBOTyypgraafikuPaev> GetFirstDay() const;
    int GetFirstDayIndex() const;
    TDateTime GetAlates() const;
    TDateTime GetKuni() const;
    // The rules of a changed start or end (also when set by the program).
    void AlatesMuutus();
    void KuniMuutus();

    TPickerEdit* CBReziim() const { return m_reziim; }
    QComboBox* CBPaev() const { return m_paev; }
    TDateEdit* DEAlates() const { return m_alates; }
    TDateEdit* DEKuni() const { return m_kuni; }
    QLabel* LabAlgInfo() const { return m_algInfo; }
    QLabel* LabLopInfo() const { return m_lopInfo; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    TPickerEdit* m_reziim = nullptr;
    QComboBox* m_paev = nullptr;
    TDateEdit* m_alates = nullptr;
    TDateEdit* m_kuni = nullptr;
    QLabel* m_algInfo = nullptr;
    QLabel* m_lopInfo = nullptr;
    bool m_naidatud = false;
};
