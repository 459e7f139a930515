#pragma once
// The editor of a door between two work zones: its name, the zone on each side and the access controller
// of each side. A new door opens from its owner zone, which is side A; a door without a name is saved
// only with the name made of its zones, on the user's Yes.

#include "forms/base/FBaseData.h"

class IBOTootsoon;
class QLineEdit;
class TPickerEdit;

class TFTsooniUksWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    TFTsooniUksWnd(QWidget* host, const QUuid& type);

    bool CanSaveBO() const override;
    void SetTsoonA(IBOTootsoon* tsoon);
    void SetTsoonB(IBOTootsoon* tsoon);

    QLineEdit* ENimi = nullptr;
    TPickerEdit* CETsoonA = nullptr;
    TPickerEdit* CETsoonB = nullptr;
    QLineEdit* EUkseIDA = nullptr;
    QLineEdit* EUkseIDB = nullptr;

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoSetupDefaultBOValues(IBOBase* bo) override;
    bool DoGUIValidation(IBOBase* bo) override;
    void BOValidateError(const EBOValidateError& e) override;

private:
    // The zones to pick from: all but the one on the other side.
    bool CESelectTsoon(TPickerEdit* edit, TPickerEdit* other, const QString& text, Ref<IBOBase>& bo);
    void EUkseIDAExit();
};
