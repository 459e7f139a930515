/*
 * Edits extra pays through bound fields. The binder carries values between object and fields,
 * while time and amount have handlers of their own where empty or zero needs care. The derived
 * editor adds a contract and a date, and a new date clears a project or contract that does not
 * hold on it. Validation runs from the inherited checks to the derived ones and ends at the first
 * refusal. The calculator takes contract, date and time from the fields, not from the object, and
 * gives back only the amount.
 */
#include "forms/editors/FLisatasu.h"

#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "forms/widgets/DateEdit.h"
#include "forms/editors/EditorTexts.h"
#include "forms/editors/FCalcPrcLTasuDlg.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "schedule/BOLisatasu.h"
#include "store/cWEXQuerys.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include <cmath>

namespace {

// The amount as stored: the typed number (0 when it is none) at four decimals.
Currency summaOf(const TMaskEdit* edit)
{
    // An EAppError from reading or converting the text also ends as 0, so DoGUIValidation asks its
    // zero question instead of failing.
    try {
        return Currency::fromDouble(edit->Amount());
    } catch (const EAppError&) {
        return {};
    }
}

}  // namespace

// --- TFBaseLisatasuWnd

TFBaseLisatasuWnd::TFBaseLisatasuWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    TFieldBinder& f = Fields();
    CEAllyksus = f.Picker(QStringLiteral("CEAllyksus"), QStringLiteral("&Allüksus"), QStringLiteral("Allyksus"),
                          IBOAllyksus::iid());
    CEProjekt = f.Picker(QStringLiteral("CEProjekt"), QStringLiteral("&Projekt"), QStringLiteral("Projekt"),
                         IBOProjekt::iid());
    CBLisatasu = f.Picker(QStringLiteral("CBLisatasu"), QStringLiteral("&Lisatasu"), QStringLiteral("Lisatasu"),
                          IBOLisatasu::iid());
    ETooaeg = f.Mask(QStringLiteral("ETooaeg"), QStringLiteral("Tööa&eg"), QStringLiteral("Minuteid"),
                     TMaskEdit::mkDuration)
                  .OnShow([this](IBOBase* bo) {
                      // No minutes: an empty field, not a zero time.
                      auto* item = supports<IBaseLisatasuItem>(bo);
                      // An object without the extra pay interface is shown like one without
                      // minutes.
                      const int minutes = item ? item->GetMinuteid() : 0;
                      ETooaeg->setText(minutes != 0 ? MinsToTimeStr(minutes, FormTimeFormat()) : QString());
                  });
    ETooaeg->setAlignment(Qt::AlignRight);
    ESumma = f.Mask(QStringLiteral("ESumma"), QStringLiteral("&Summa"), QStringLiteral("Summa"), TMaskEdit::mkAmount)
                 .OnShow([this](IBOBase* bo) {
                     auto* item = supports<IBaseLisatasuItem>(bo);
                     ESumma->setText(item ? item->GetSumma().twoDecimalText() : QStringLiteral("0.00"));
                 })
                 .OnCollect([this](IBOBase* bo) {
                     // Collecting through summaOf stores the same value that the zero question was
                     // asked about.
                     if (auto* item = supports<IBaseLisatasuItem>(bo))
                         item->SetSumma(summaOf(ESumma));
                 })
                 .OnClear([this] { ESumma->setText(QStringLiteral("0")); });
    ESumma->setText(QStringLiteral("0.00"));
    for (TPickerEdit* edit : {CEAllyksus, CEProjekt, CBLisatasu})
        edit->Edit()->setMinimumWidth(220);

    // The lambda calls the virtual PickAllyksus when the picker opens, not during construction, so
    // the derived editor's narrower list is used although the picker is set up here.
    CEAllyksus->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return PickAllyksus(text, bo); });
    // Together these calls lead from unit to project, to extra pay kind, to work time.
    CEAllyksus->SetNextFocus(CEProjekt);
    CEProjekt->SetNextFocus(CBLisatasu);
    CBLisatasu->SetNextFocus(ETooaeg);
}

bool TFBaseLisatasuWnd::PickAllyksus(const QString& text, Ref<IBOBase>& bo)
{
    return SelectFromFilterListDlg(EnsureWEXQuerys().GetAllyksused(), text, false, bo);
}

void TFBaseLisatasuWnd::SetAllyksus(IBOAllyksus* allyksus) { CEAllyksus->SetObject(Ref<IBOBase>(allyksus)); }
void TFBaseLisatasuWnd::SetProjekt(IBOProjekt* projekt) { CEProjekt->SetObject(Ref<IBOBase>(projekt)); }
void TFBaseLisatasuWnd::SetTasuliik(IBOLisatasu* lisatasu) { CBLisatasu->SetObject(Ref<IBOBase>(lisatasu)); }
void TFBaseLisatasuWnd::DoSelectAllyksus(const QString& text) { CEAllyksus->Pick(text); }
void TFBaseLisatasuWnd::DoSelectProjekt(const QString& text) { CEProjekt->Pick(text); }
void TFBaseLisatasuWnd::DoSelectTasuliik(const QString& text) { CBLisatasu->Pick(text); }

void TFBaseLisatasuWnd::DoClearControls()
{
    TFBaseDataWnd::DoClearControls();
    // Runs after the inherited clearing so that the time ends up empty, as it is for an item
    // without minutes.
    ETooaeg->clear();
}

void TFBaseLisatasuWnd::DoFocusFirstDataControl() { CBLisatasu->setFocus(); }

void TFBaseLisatasuWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDataWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, ExtraPayEnglishTexts());
}

bool TFBaseLisatasuWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFBaseDataWnd::DoGUIValidation(bo))  // the inherited check and the masks of time and amount
        return false;
    // Compares the stored fixed-point value, so a text that is no number, or one too small for
    // four decimals such as 0.00001, is asked about too. Answering yes lets the zero through.
    if (summaOf(ESumma).raw == 0
        && !AskYesNo(ExtraPayText(QStringLiteral("Lisatasu summaks on 0 (null). Kas tõesti soovid salvestada lisatasu "
                                                 "summaga null?")),
                     this))
        return false;
    return true;
}

// --- TFLisatasuWnd

TFLisatasuWnd::TFLisatasuWnd(QWidget* host, const QUuid&) : TFBaseLisatasuWnd(host, IBOLisatasuItm::iid())
{
    TFieldBinder& f = Fields();
    QFormLayout* form = f.Form();
    // The base constructor has already placed its rows, so this field is made without one and
    // inserted by hand at row 0, above them.
    CETootaja = f.Unplaced()
                    .Picker(QStringLiteral("CETootaja"), QStringLiteral("&Töötaja"), QStringLiteral("Tooleping"),
                            IBOTooleping::iid());
    form->insertRow(0, f.Field(QStringLiteral("CETootaja"))->label, CETootaja);
    CETootaja->SetPicker([](const QString& text, Ref<IBOBase>& bo) {
        // The outcome is read from bo itself: an empty reference after the search means nothing
        // was picked.
        bo = FindTooleping(text.trimmed());
        return static_cast<bool>(bo);
    });
    CETootaja->SetNextFocus(CEAllyksus);
    CETootaja->Edit()->setMinimumWidth(300);
    // The field is narrow for a long name: its hint repeats it.
    connect(CETootaja, &TPickerEdit::objectChanged, this, [this] { CETootaja->setToolTip(CETootaja->Edit()->text()); });

    // Also made without a row of its own, because it shares one with the weekday label.
    EKuupaev = f.Unplaced().Date(QStringLiteral("EKuupaev"), QStringLiteral("&Kuupäev"), QStringLiteral("Kuupaev"));
    EKuupaev->SetShowButton(false);
    EKuupaev->SetRange(encodeDate(1990, 1, 1), encodeDate(2100, 12, 31));
    EKuupaev->setMaximumWidth(110);
    LabPaev = new QLabel(this);
    LabPaev->setObjectName(QStringLiteral("LabPaev"));
    auto* row = new QWidget(this);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(EKuupaev);
    box->addWidget(LabPaev, 1);
    form->addRow(f.Field(QStringLiteral("EKuupaev"))->label, row);
    // Connected after LabPaev exists, since the handler writes to that label.
    connect(EKuupaev, &TDateEdit::dateChanged, this, [this] { EKuupaevChange(); });

    // The calculator's button sits in the amount field while the window is editable.
    ActCalc = ESumma->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    ActCalc->setObjectName(QStringLiteral("ActCalc"));
    ActCalc->setToolTip(QStringLiteral("Arvuta lisatasu summa"));
    // The result read after OK can raise EAppError when it is too large for the fixed point;
    // runGuarded keeps that from escaping into Qt's event loop.
    connect(ActCalc, &QAction::triggered, this, [this] { runGuarded([this] { ESummaButtonClick(); }); });

    // Qt's default tab order follows creation, and these two fields were made after the base's, so
    // the contract has to be moved ahead of the unit explicitly.
    setTabOrder(CETootaja, CEAllyksus);
    setTabOrder(ESumma, EKuupaev);
}

QUuid TFLisatasuWnd::GetBOGUID() const { return IBOLisatasuItm::iid(); }

bool TFLisatasuWnd::PickAllyksus(const QString& text, Ref<IBOBase>& bo)
{
    // With a date: the units of the user valid on it.
    if (!EKuupaev->IsEmpty())
        return SelectAllyksus(text, bo, EKuupaev->Date());
    // With no date there is no day to test validity on, so the full list is offered.
    return TFBaseLisatasuWnd::PickAllyksus(text, bo);
}

void TFLisatasuWnd::SetTooleping(IBOTooleping* tooleping) { CETootaja->SetObject(Ref<IBOBase>(tooleping)); }
void TFLisatasuWnd::DoSelectTooleping(const QString& text) { CETootaja->Pick(text); }

void TFLisatasuWnd::showPaev()
{
    LabPaev->setText(EKuupaev->IsEmpty() ? QString() : FormDateText(QStringLiteral("dddd"), EKuupaev->Date()));
}

void TFLisatasuWnd::EKuupaevChange()
{
    // Done before the early return, so that clearing the date clears the weekday as well.
    showPaev();
    // An emptied date drops the project but keeps the contract.
    if (EKuupaev->IsEmpty()) {
        SetProjekt(nullptr);
        return;
    }
    const TDateTime kuupaev = EKuupaev->Date();
    // A project active until 31 May is dropped when the date moves to 1 June; one still active
    // stays. The contract is tested separately below, so one change can clear both.
    if (const Ref<IBOProjekt> projekt = CEProjekt->ObjectAs<IBOProjekt>(); projekt && !projekt->OnAktiivne(kuupaev))
        SetProjekt(nullptr);
    if (const Ref<IBOTooleping> leping = CETootaja->ObjectAs<IBOTooleping>(); leping && !leping->LepingKehtib(kuupaev))
        SetTooleping(nullptr);
}

void TFLisatasuWnd::DoShowBO(IBOBase* bo)
{
    TFBaseLisatasuWnd::DoShowBO(bo);  // the contract and the date with the other fields
    // The weekday label is not a bound field, so it is brought in line by hand once the date has
    // been shown.
    showPaev();
}

void TFLisatasuWnd::DoClearControls()
{
    TFBaseLisatasuWnd::DoClearControls();
    showPaev();
}

void TFLisatasuWnd::DoSetControlsReadOnly(bool readOnly)
{
    TFBaseLisatasuWnd::DoSetControlsReadOnly(readOnly);
    // A read-only window must not offer the calculator, as its result would overwrite the amount.
    ActCalc->setVisible(!readOnly);
}

void TFLisatasuWnd::DoFocusFirstDataControl()
{
    // An entry without a contract starts there; with one given, typing starts at the extra pay
    // kind.
    if (CETootaja->IsEmpty())
        CETootaja->setFocus();
    else
        TFBaseLisatasuWnd::DoFocusFirstDataControl();
}

bool TFLisatasuWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFBaseLisatasuWnd::DoGUIValidation(bo))
        return false;
    const TDateTime kuupaev = EKuupaev->Date();
    // Rounding both sides down drops the time of day, so whole days are compared, and the absolute
    // value covers past and future alike: 45000.6 against 44950 is 50 days. An empty date is not
    // asked about.
    if (!isEmptyDate(kuupaev) && std::abs(std::floor(kuupaev) - std::floor(FormToday())) >= 30
        && !AskYesNo(ExtraPayText(QStringLiteral("Sisestatud kuupäev erineb tänasest kuupäevast rohkem kui 30 päeva. Kas "
                                                 "see on ikka õige kuupäev?")),
                     this))
        return false;
    const Ref<IBOTooleping> leping = CETootaja->ObjectAs<IBOTooleping>();
    // EKuupaevChange drops an invalid contract only when the date changes; this also catches one
    // picked after the date. An empty contract field is not refused at this point.
    if (leping && !leping->LepingKehtib(kuupaev)) {
        ShowErrorMsg(ExtraPayText(QStringLiteral("Tööleping peab lisatasu kuupäeval kehtima!")), this);
        return false;
    }
    return true;
}

void TFLisatasuWnd::ESummaButtonClick()
{
    TFCalcPrcLTasuDlgWnd dlg(this);
    // Has to come before SetTooleping, which reads the contract's work time for this day at once.
    // EmptyDate makes it leave that reading out.
    dlg.SetKuupaev(EKuupaev->IsEmpty() ? EmptyDate : std::floor(EKuupaev->Date()));
    // An empty contract field passes null, and the calculator then shows no tariff and gives 0.
    dlg.SetTooleping(CETootaja->ObjectAs<IBOTooleping>().get());
    // The work time as minutes of the user's format: a decimal text ("7.5") would mean nothing to the
    // calculator's clock field. The editor's time replaces the contract's day, also when it is empty.
    if (ETooaeg->text().trimmed().isEmpty())
        dlg.ETooH->clear();
    else
        dlg.SetMinutes(ETooaeg->Minutes());
    // Cancelling leaves the amount as it was.
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The dialog object outlives exec, so its fields can still be read. The amount goes into the
    // field as two-decimal text and reaches the object only when the fields are collected.
    ESumma->setText(dlg.GetLisatasuSumma().twoDecimalText());
}
