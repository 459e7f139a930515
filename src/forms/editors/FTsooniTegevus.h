#pragma once
// The editor of a zone activity: the staff it is for (none, or one position, unit, department, contract or
// employee), the activity type, pay type, unit and department the time in the zone is booked to, and its
// analytics codes. The owner zone is the activity's zone.

#include "forms/base/FBaseData.h"

class QComboBox;
class TAnalyticsCodesEdit;
class TPickerEdit;

class TFTsooniTegevusWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    // The filter kinds, as the combo lists them.
    enum TFilterKind { fkPuudub, fkAmet, fkAllyksus, fkOsakond, fkTooleping, fkTooline };

    TFTsooniTegevusWnd(QWidget* host, const QUuid& type);

    // Shows the object as the filter, with the kind of its type (none: no filter).
    void SetFilter(const Ref<IBOBase>& bo);
    Ref<IBOBase> Filter() const;
    // The type picked for a filter kind (none for fkPuudub).
    static QUuid FilterType(int kind);

    QComboBox* CBFilterKind = nullptr;
    TPickerEdit* CEFilter = nullptr;
    TPickerEdit* CETegevus = nullptr;
    TPickerEdit* CETasuliik = nullptr;
    TPickerEdit* CEAYksus = nullptr;
    TPickerEdit* CEOsakond = nullptr;
    TAnalyticsCodesEdit* AnalyytikaEdit = nullptr;

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoCollectData(IBOBase* bo) override;
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;

private:
    void CBFilterKindChange();
    bool SelectFilter(const QString& text, Ref<IBOBase>& bo);
    bool SelectTegevus(const QString& text, Ref<IBOBase>& bo);
};
