#pragma once
// The editor of one activity of an input routine: the condition under which the run adds it, the activity
// type, how its start is found, its length, and the pay type, unit, department and project it carries
// or asks for when the routine runs. Used only through the collect dialog: nothing is saved here.

#include "forms/base/FBaseData.h"
#include "schedule/BOSisestusRutiin.h"

class QCheckBox;
class QComboBox;
class TMaskEdit;
class TPickerEdit;

class TFRutiiniTooWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    TFRutiiniTooWnd(QWidget* host, const QUuid& type);

    QUuid GetBOGUID() const override { return IBORutiiniTegevus::iid(); }

    TPickerEdit* CETingimus = nullptr;
    TPickerEdit* CETegevus = nullptr;
    TMaskEdit* EAlates = nullptr;
    QComboBox* CBAlates = nullptr;
    TMaskEdit* EKestus = nullptr;
    QCheckBox* ChBTasuliik = nullptr;
    TPickerEdit* CETasuliik = nullptr;
    QCheckBox* ChBYksus = nullptr;
    TPickerEdit* CEAllyksus = nullptr;
    QCheckBox* ChBOsakond = nullptr;
    TPickerEdit* CEOsakond = nullptr;
    QCheckBox* ChBProjekt = nullptr;
    TPickerEdit* CEProjekt = nullptr;

    // The condition being edited as a filter stream (empty: none).
    QByteArray Tingimus() const;
    void SetTingimus(const QByteArray& stream);
    // The marking-condition builder without colour, loaded with the condition; true when one was built.
    bool SelectTingimus(Ref<IBOBase>& tingimus);
    // The allowed activity types of the owner's or the routine's shift, else every activity type.
    bool SelectTooliik(const QString& text, Ref<IBOBase>& tooliik);
    int GetAlguseTyyp() const;
    void SetAlguseTyyp(int value);

protected:
    void DoPrepareForEditing(IBOBase*) override {}
    // The window lives only in the collect dialog: it is always editable.
    void DoSetControlsReadOnly(bool) override { TFBaseDataWnd::DoSetControlsReadOnly(false); }
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void ChBOptionalPropChange();
    void CBAlatesChange();
    // The list the activity type is picked from; none: any activity type.
    Ref<IBOList> lubatudTooliigid() const;
};
