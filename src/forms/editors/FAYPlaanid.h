#pragma once
// The month plans of an organisational unit: the list of one unit's plans (TFAYPlaanidWnd, opened by
// ShowAYPlaanidDlg in a host dialog) and the editor of one plan (TFAYKuuPlaanWnd), which sets planned
// and actual clients and the planned work time against the work time and full-time equivalents the
// unit's month schedule holds, and shows the differences.

#include "domain/BOAllyksus.h"
#include "domain/BOCalcParams.h"
#include "forms/base/FBaseBOChildListWnd.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class TMaskEdit;
class TPickerEdit;

// The list of the unit's month plans in the host dialog "Allüksuse kuu plaan", starting with the unit of
// the month schedule.
void ShowAYPlaanidDlg();

class TFAYPlaanidWnd : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    explicit TFAYPlaanidWnd(QWidget* host, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    // Shows the unit and its plans; none empties the window.
    void SetAllyksus(const Ref<IBOAllyksus>& unit);
    Ref<IBOAllyksus> Allyksus() const { return m_allyksus; }
    // The shown unit's plans, newest first; none without a unit.
    Ref<IBOList> GetBOList() override;
    // The plans are read again from the database.
    void RefreshList() override;

    TPickerEdit* CEAllyksus = nullptr;

public slots:
    // A plan is added only for a shown unit.
    void ActAddChildUpdate(QAction* action);

protected:
    void DoAfterCreate() override;
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    TDataWndClass GetChildEditorClass() const override;
    void GetOwnerBOForChild(TFBaseDataWnd* sender, Ref<IBOBase>& bo) override;

private:
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOList> m_plaanid;
};

class TFAYKuuPlaanWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFAYKuuPlaanWnd(QWidget* host, const QUuid& type = {});

    QUuid GetBOGUID() const override;

    QSpinBox* EAasta = nullptr;
    QComboBox* CBKuu = nullptr;
    QLineEdit* EPKliente = nullptr;
    QLineEdit* ETKliente = nullptr;
    QLineEdit* EVKliente = nullptr;
    TMaskEdit* EPTooH = nullptr;
    QLineEdit* ETTooH = nullptr;
    QLineEdit* EVTooH = nullptr;
    QLineEdit* EPFTE = nullptr;
    QLineEdit* ETFTE = nullptr;
    QLineEdit* EVFTE = nullptr;

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoCollectData(IBOBase* bo) override;
    void DoSetupDefaultBOValues(IBOBase* bo) override;

private:
    // The year or month changed: the period's parameters, and the unit's actual figures of it.
    void HCurKuuChange();
    // The planned hours changed: planned full-time equivalent and the differences of hours and FTE.
    void EPTooHPropertiesChange();
    // Either clients field changed: their difference.
    void EKlienteValueChanged();
    // The month calculation parameters and the norm minutes of the chosen period; false without one.
    bool loadPeriod();
    QLineEdit* shownOnly(const QString& name);

    Ref<ICalcParameter> m_params;
    int m_norm = 0;
    // The actual work minutes shown.
    int m_tegelik = 0;
    bool m_showing = false;
};
