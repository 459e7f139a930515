#pragma once
// The editor of one timed activity of a shift (of a schedule item, a regime day, a typical day or a routine
// run): its type, start clock, start interval after the shift start, end clock and length, each typed value
// moving the others (TegevuseAjad.h), the system types placed in their shift, the pay type, and for schedule
// activities the unit, department, project and analytics codes. The time fields follow the order the user
// chose for them. Hosts run it in the collect dialog with DoValidateTegevus as its check.

#include "forms/base/FBaseData.h"
#include "forms/widgets/TegevuseAjad.h"
#include "opf/BOList.h"

#include <QList>

class IBOAllyksus;
class IBOGraafikuItm;
class IBOOsakond;
class IBOProjekt;
class IBOTasuliik;
class IBOTegevuseKestus;
class IBOTooLiik;
class QSpinBox;
class TAnalyticsCodesEdit;
class TClockEdit;
class THoursMinutesEdit;
class TPickerEdit;

using TTooInputItemArray = QList<TTooInputItem>;
// The stored integer list as time fields, element by element (a value outside them is dropped).
void IntArrToTooIItmArr(const TIntegerArray& ints, TTooInputItemArray& items);

// Whether the month of the item's date is locked (an item without a date is not).
bool OnKuuLukus(IBOGraafikuItm* item);

class TFTegevusWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFTegevusWnd(QWidget* host = nullptr, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    // Shows the unit, department, project and analytics rows the object has, then shows it.
    void SetCurrentBO(const Ref<IBOBase>& bo) override;
    // Also a length and a type, and for a schedule activity an open month.
    bool CanSaveBO() const override;

    // Keep the object and show its description; a type also brings its pay type when none is chosen.
    void SetTooliik(IBOTooLiik* tooliik);
    void SetTasuliik(IBOTasuliik* tasuliik);
    void SetAllyksus(IBOAllyksus* allyksus);
    void SetOsakond(IBOOsakond* osakond);
    void SetProjekt(IBOProjekt* projekt);
    // The pickers, as the fields' buttons and typed characters open them.
    void SelectTooliik(const QString& text = {});
    void SelectTasuliik(const QString& text = {});
    void SelectAllyksus(const QString& text = {});
    void SelectOsakond(const QString& text = {});
    void SelectProjekt(const QString& text = {});

    // The checks before the fields are taken: the inherited ones and the pre-holiday question.
    bool ValidateGUI(IBOBase* bo) { return DoGUIValidation(bo); }
    // What the time fields show.
    TTegevuseAjad Ajad() const;
    // The time fields in the user's order (empty: the form's own order).
    const TTooInputItemArray& TabOrder() const { return m_tabOrder; }
    QWidget* TimeControl(TTooInputItem item) const;

    TPickerEdit* CETegevus = nullptr;
    TClockEdit* EAlgKell = nullptr;
    THoursMinutesEdit* SEIntervall = nullptr;
    TClockEdit* ELopKell = nullptr;
    THoursMinutesEdit* SEKestus = nullptr;
    // The parts of the interval and the length (each a field of its own in the user's order).
    QSpinBox* SEHours = nullptr;
    QSpinBox* SEMins = nullptr;
    QSpinBox* SEKestusH = nullptr;
    QSpinBox* SEKestusM = nullptr;
    TPickerEdit* CETasuliik = nullptr;
    TPickerEdit* CEAllyksus = nullptr;
    TPickerEdit* CEOsakond = nullptr;
    TPickerEdit* CEProjekt = nullptr;
    TAnalyticsCodesEdit* VTAnalyytika = nullptr;

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoCollectData(IBOBase* bo) override;
    void DoSetupDefaultBOValues(IBOBase* bo) override;
    void DoPrepareForEditing(IBOBase* bo) override;
    void DoFocusFirstDataControl() override;
    void DoSetFormLanguage(TUILanguage language) override;
    void LoadHelperData() override;
    bool DoGUIValidation(IBOBase* bo) override;
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;

private:
    void applyTabOrder();
    // What the time rules know of the current object with the chosen type.
    TTegevuseRaam raam() const;
    void setAjad(const TTegevuseAjad& ajad);
    void showAjad(IBOBase* bo);
    void aegMuutus(TTooInputItem field, const QString& text);
    void kellaMuutus(TClockEdit* edit, TTooInputItem field);
    void tooliikMuutus();
    void placeTimes();
    Ref<IBOGraafikuItm> item() const;
    QWidget* afterTooliik() const;

    TTooInputItemArray m_tabOrder;
    Ref<IBOList> m_projektid;
    Ref<IBOList> m_osakonnad;
    int m_quiet = 0;
};

// The check that hosts of the collect dialog run after the fields were taken: the editor's checks (its
// pre-holiday question, an open month), then the activity's own rules; the required values with texts
// for the user. The message is what to show when ok is false (empty: nothing more to say).
void DoValidateTegevus(TFTegevusWnd* editor, IBOTegevuseKestus* tegevus, bool& ok, QString& message);
