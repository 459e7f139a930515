/*
 * Asks for a month, a unit and the print options of the unit hours report. The choices reach the
 * report by two routes: the parameter engine receives the month, the unit and the two list
 * choices, while AssignParametersToReport sets month, unit, columns, sums and time format on the
 * report object itself. The unit is changed through SetAllyksus, which keeps the reference, the
 * picker field and the OK button in step. The order and print combos are created empty and get
 * their rows in AskParamValues.
 */
#include "reports/dialogs/FDlgPDFRepYksuseTooH.h"

#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "forms/pickers/WEXDlgs.h"
#include "forms/widgets/PickerEdit.h"
#include "reports/RepParams.h"
#include "reports/cRepPDFAYTooH.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QListWidget>
#include <QSpinBox>

TFDlgPDFRepYksuseTooHWnd::TFDlgPDFRepYksuseTooHWnd(QWidget* parent) : TFBasePDFRepParamsDlgWnd(parent)
{
    m_fields = std::make_unique<TFieldBinder>(TabSFilter);
    TFieldBinder& f = *m_fields;
    CBKuu = f.Combo(QStringLiteral("CBKuu"), QStringLiteral("&Kuu"), {}, {});
    SEAasta = f.Spin(QStringLiteral("SEAasta"), GUIText(gtAasta), {}, 1990, 2100);
    CEAllyksus = f.Picker(QStringLiteral("CEAllyksus"), QStringLiteral("&Allüksus"), {}, IBOAllyksus::iid());
    CBTryki = f.Combo(QStringLiteral("CBTryki"), QStringLiteral("&Trüki"), {}, {});
    CBOrderBy = f.Combo(QStringLiteral("CBOrderBy"), QStringLiteral("&Järjesta"), {}, {});
    CLBTootaja = AddCheckList(f, TabSFilter, QStringLiteral("CLBTootaja"), QStringLiteral("Töö&leping"));
    CLBSummaItms = AddCheckList(f, TabSFilter, QStringLiteral("CLBSummaItms"), QStringLiteral("&Summad"));
    CBAjaFormaat = f.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &formaat"), {}, {});

    SetupMonthCombo(CBKuu);
    // Combo rows count from 0 and months from 1: March is month 3 and row 2. Each read of the
    // combo adds the 1 back.
    CBKuu->setCurrentIndex(MainWnd().GetKuu() - 1);
    SEAasta->setValue(MainWnd().GetAasta());
    InitTLepAndmedCheckList(CLBTootaja, {}, TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood, ctkAllyksus});
    InitTLKuuSumCheckList(CLBSummaItms, AllSumsBut({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiLisatasuSum}), {lsiTooH});
    SetupTimeFormatCombo(CBAjaFormaat);
    // The callback leaves its output reference untouched and returns false; the chosen unit
    // reaches the field through SetAllyksus instead.
    CEAllyksus->SetPicker([this](const QString& text, Ref<IBOBase>&) {
        DoSelectAllyksus(text);
        return false;
    });
    // Emptying the field by hand must also drop the reference, or OK would stay enabled with the
    // previous unit behind an empty field.
    connect(CEAllyksus, &TPickerEdit::userChanged, this, [this] {
        if (CEAllyksus->IsEmpty())
            SetAllyksus({});
    });
    connect(CBTryki, &QComboBox::currentIndexChanged, this, [this] { UpdateActions({ActBtnOK()}); });
    // Comes last because it writes to the picker and refreshes the OK button, which reads CBTryki
    // as well.
    SetAllyksus(MainWnd().GetCurrentAllyksus());
}

void TFDlgPDFRepYksuseTooHWnd::ActBtnOKUpdate(QAction* action)
{
    // CBTryki has index -1 until it has rows and a selection, so a unit alone is not enough to
    // enable OK.
    action->setEnabled(Allyksus && CBTryki->currentIndex() >= 0);
}

// The selection is made for the month and year now shown in the dialog. When it returns false, the
// present unit stays as it was.
void TFDlgPDFRepYksuseTooHWnd::DoSelectAllyksus(const QString& text)
{
    Ref<IBOBase> unit;
    if (SelectAllyksus(static_cast<quint16>(SEAasta->value()), static_cast<quint16>(CBKuu->currentIndex() + 1), text, unit))
        SetAllyksus(supports<IBOAllyksus>(unit));
}

void TFDlgPDFRepYksuseTooHWnd::SetAllyksus(const Ref<IBOAllyksus>& unit)
{
    Allyksus = unit;
    CEAllyksus->SetObject(Ref<IBOBase>(unit.get()));
    UpdateActions({ActBtnOK()});
}

// Fills the two combos from the parameters' own lists before the base call. The choices are
// written back only when the base returns 1; with any other result the two parameters are left
// alone.
int TFDlgPDFRepYksuseTooHWnd::AskParamValues(TReportParamEng& paramEng)
{
    FillListParamCombo(CBOrderBy, paramEng.GetParameterByName(QStringLiteral("Jarjestus")));
    FillListParamCombo(CBTryki, paramEng.GetParameterByName(QStringLiteral("Lepingud")));
    const int result = TFBasePDFRepParamsDlgWnd::AskParamValues(paramEng);
    if (result == 1) {
        TakeListParamChoice(CBOrderBy, paramEng.GetParameterByName(QStringLiteral("Jarjestus")));
        TakeListParamChoice(CBTryki, paramEng.GetParameterByName(QStringLiteral("Lepingud")));
    }
    return result;
}

void TFDlgPDFRepYksuseTooHWnd::CollectParamValues(TReportParamEng& paramEng)
{
    TFBasePDFRepParamsDlgWnd::CollectParamValues(paramEng);
    CollectMonthParam(paramEng, SEAasta->value(), CBKuu->currentIndex() + 1);
    // The parameter takes the unit's ID as a 64-bit number, or an empty QVariant when no unit is
    // chosen. An engine without this parameter is skipped.
    if (TReportParameter* p = paramEng.GetParameterByName(QStringLiteral("allyksus")))
        p->SetValue(Allyksus ? QVariant(qlonglong(Allyksus->GetID())) : QVariant());
}

void TFDlgPDFRepYksuseTooHWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepParamsDlgWnd::DoLoadReportSetup(s);
    LoadTimeFormatSetup(s, CBAjaFormaat);
    // A saved index is applied only if the combo already has that row. While a combo is still
    // empty its count is 0 and every index is refused, so the rows must be filled before loading
    // for the saved choice to take effect.
    for (QComboBox* box : {CBTryki, CBOrderBy}) {
        const int index = s.GetIntegerValue(box->objectName(), 0);
        if (index >= 0 && index < box->count())
            box->setCurrentIndex(index);
    }
    LoadTLInfoColumnsSetup(s, CLBTootaja, TColumnsTootaja{ctkEesnimi, ctkPerenimi});
    LoadTLSumsColumnsSetup(s, CLBSummaItms);
    UpdateActions({ActBtnOK()});
}

void TFDlgPDFRepYksuseTooHWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepParamsDlgWnd::DoSaveReportSetup(s);
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    // These keys must equal the object names of the combos, because loading looks the values up by
    // objectName().
    s.SetIntegerValue(QStringLiteral("CBTryki"), CBTryki->currentIndex());
    s.SetIntegerValue(QStringLiteral("CBOrderBy"), CBOrderBy->currentIndex());
    SaveTLInfoColumnsSetup(s, CLBTootaja);
    SaveTLSumsColumnsSetup(s, CLBSummaItms);
}

void TFDlgPDFRepYksuseTooHWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepParamsDlgWnd::AssignParametersToReport(report);
    // Another report type keeps only the base parameters. The order and print choices are not set
    // here, since AskParamValues hands them to the parameter engine.
    auto* r = dynamic_cast<TPDFAllyksuseTootunnidReport*>(&report);
    if (!r)
        return;
    r->Aasta = static_cast<quint16>(SEAasta->value());
    r->Kuu = static_cast<quint16>(CBKuu->currentIndex() + 1);
    r->Allyksus = Allyksus;
    r->TLAndmed = GetCheckedTLDataCols(CLBTootaja);
    r->SumColumns = GetCheckedSumColumns(CLBSummaItms);
    // No selection (-1) is treated as row 0; the rows have to match the order of TTimeStrKind.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
}

void TFDlgPDFRepYksuseTooHWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepParamsDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    SetLabelTexts({{"LabCBKuu", u'&' + GUIText(gtKuu)},
                   {"LabCEAllyksus", u'&' + GUIConstants().ColumnTootajaCaptions.value(ctkAllyksus)},
                   {"LabCBTryki", QStringLiteral("&Print")},
                   {"LabCBOrderBy", u'&' + GUIText(gtSorteeri)},
                   {"LabCLBTootaja", QStringLiteral("Con&tract")},
                   {"LabCLBSummaItms", QStringLiteral("&Sums")},
                   {"LabCBAjaFormaat", QStringLiteral("Time &format")}});
}
