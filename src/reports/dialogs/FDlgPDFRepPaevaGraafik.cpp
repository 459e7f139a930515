/*
 * Runs the settings page of the one-day schedule report: which contract columns and hour sums are
 * printed, the time format and the colour of the shift bars. The values start from constructor
 * defaults, can be replaced by the report's own colour, the parameter's default date and the
 * user's stored setup, and are copied into the report by AssignParametersToReport. The bar colour
 * is held as a check box plus a button, and an unticked box stands for ColorNone in the report. A
 * date is required, so the OK action follows the date edit.
 */
#include "reports/dialogs/FDlgPDFRepPaevaGraafik.h"

#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/ColourPickerButton.h"
#include "forms/widgets/DateEdit.h"
#include "opf/TDateTime.h"
#include "opf/WinCodes.h"
#include "reports/RepParams.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace {

// Used as the picker's default entry, as the first colour shown and as the fallback when a stored
// colour is read.
constexpr qint32 DefaultBarColor = 0xC0C0C0;  // clSilver

// The contract columns a day row has no room for or no meaning in.
const TColumnsTootaja NotOffered{ctkAlates, ctkKuni, ctkNormPH, ctkTariif, ctkYleHPeriood, ctkYleHPerAlgKuu,
                                ctkTLAlates, ctkTLKuni};
const TColumnsTootaja Ticked{ctkEesnimi, ctkPerenimi, ctkKood};

// The four parts of the day's hours and the day's extra pays.
const TLepinguSummaItms Offered{lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiLisatasuSum};

}  // namespace

TFDlgPDFRepPaevaGraafikWnd::TFDlgPDFRepPaevaGraafikWnd(QWidget* parent) : TFBasePDFRepKuupaevFilterDlgWnd(parent)
{
    TabSSeaded = new QWidget(PCMain);
    TabSSeaded->setObjectName(QStringLiteral("TabSSeaded"));
    PCMain->insertTab(PCMain->indexOf(TabSFilter) + 1, TabSSeaded, QStringLiteral("Seaded"));
    m_seaded = std::make_unique<TFieldBinder>(TabSSeaded);
    TFieldBinder& s = *m_seaded;
    ChLBTLAndmed = AddCheckList(s, TabSSeaded, QStringLiteral("ChLBTLAndmed"), QStringLiteral("&Tööleping"));
    ChLBKuuSummad = AddCheckList(s, TabSSeaded, QStringLiteral("ChLBKuuSummad"), QStringLiteral("&Summad"));
    ChBUseBkColor = s.Check(QStringLiteral("ChBUseBkColor"), QStringLiteral("Töövahetuse taustavärv"), {});
    BtnTooHBK = s.Widget(new TColourPickerButton(TabSSeaded), QString());
    BtnTooHBK->setObjectName(QStringLiteral("BtnTooHBK"));
    BtnTooHBK->SetCustomText(QStringLiteral("Vali värv"));
    BtnTooHBK->SetDefaultEntry(QStringLiteral("Vaikimisi"), static_cast<quint32>(DefaultBarColor));
    CBAjaFormaat = s.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &formaat"), {}, {});

    // The second argument lists the columns to leave out, the third those ticked at the start.
    InitTLepAndmedCheckList(ChLBTLAndmed, NotOffered, Ticked);
    // The list takes the sums to leave out, so the offered set is turned round with AllSumsBut.
    // The extra-pay sum is offered but starts unticked.
    InitTLKuuSumCheckList(ChLBKuuSummad, AllSumsBut(Offered), TLepinguSummaItms{lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH});
    SetupTimeFormatCombo(CBAjaFormaat);
    ChBUseBkColor->setChecked(true);
    BtnTooHBK->SetColour(static_cast<quint32>(DefaultBarColor));
    connect(ChBUseBkColor, &QCheckBox::toggled, BtnTooHBK, &QWidget::setEnabled);
    // The OK state is worked out again on each date change, so clearing the date disables the
    // action at once.
    connect(DEKuupaev, &TDateEdit::dateChanged, this, [this] { ActBtnOKUpdate(ActBtnOK()); });
}

void TFDlgPDFRepPaevaGraafikWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(!DEKuupaev->IsEmpty());
}

// Takes the bar colour from the report. For ColorNone only the box is unticked and the button
// keeps its colour, so ticking the box again brings back a usable one.
void TFDlgPDFRepPaevaGraafikWnd::InitReportParameters(TBasePDFReport& report)
{
    TFBasePDFRepKuupaevFilterDlgWnd::InitReportParameters(report);
    if (const auto* r = dynamic_cast<const TPDFReportPaevaGraafikud*>(&report)) {
        ChBUseBkColor->setChecked(r->BarColor != ColorNone);
        if (r->BarColor != ColorNone)
            BtnTooHBK->SetColour(static_cast<quint32>(r->BarColor));
    }
    // Set explicitly because toggled is not sent when the box already had this state.
    BtnTooHBK->setEnabled(ChBUseBkColor->isChecked());
}

// Puts the default of the parameter "kuupaev" into the date edit before the base takes over. The
// default is worked out relative to today's form date; a missing parameter or an invalid result
// leaves the date as it was.
int TFDlgPDFRepPaevaGraafikWnd::AskParamValues(TReportParamEng& paramEng)
{
    if (const TReportParameter* p = paramEng.GetParameterByName(QStringLiteral("kuupaev")))
        if (const QDate d = DefaultDate(p->Default, toQDate(FormToday())); d.isValid())
            DEKuupaev->SetDate(fromQDate(d));
    return TFBasePDFRepKuupaevFilterDlgWnd::AskParamValues(paramEng);
}

// Reads the keys written by DoSaveReportSetup. The colour falls back to silver, the check box to
// its current state.
void TFDlgPDFRepPaevaGraafikWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuupaevFilterDlgWnd::DoLoadReportSetup(s);
    LoadTLInfoColumnsSetup(s, ChLBTLAndmed, TColumnsTootaja{ctkEesnimi, ctkPerenimi});
    LoadTLSumsColumnsSetup(s, ChLBKuuSummad);
    BtnTooHBK->SetColour(static_cast<quint32>(
        textToColor(s.GetStringValue(QStringLiteral("BtnTooHBK"), QStringLiteral("clSilver")), DefaultBarColor)));
    ChBUseBkColor->setChecked(s.GetBooleanValue(QStringLiteral("ChBUseBkColor"), ChBUseBkColor->isChecked()));
    LoadTimeFormatSetup(s, CBAjaFormaat);
    // Follows the check box after loading, even if its state did not change and no signal was
    // sent.
    BtnTooHBK->setEnabled(ChBUseBkColor->isChecked());
}

void TFDlgPDFRepPaevaGraafikWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuupaevFilterDlgWnd::DoSaveReportSetup(s);
    SaveTLInfoColumnsSetup(s, ChLBTLAndmed);
    SaveTLSumsColumnsSetup(s, ChLBKuuSummad);
    s.SetStringValue(QStringLiteral("BtnTooHBK"), colorToText(static_cast<qint32>(BtnTooHBK->Colour())));
    s.SetBooleanValue(QStringLiteral("ChBUseBkColor"), ChBUseBkColor->isChecked());
    // The position is stored, so reordering the format entries would change the meaning of saved
    // settings.
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
}

// Reports of another class receive the base parameters alone. The heading is not typed by the user
// here but is the description of the chosen filter.
void TFDlgPDFRepPaevaGraafikWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepKuupaevFilterDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFReportPaevaGraafikud*>(&report);
    if (!r)
        return;
    r->Pealkiri = GetFilterDescription();
    r->Kuupaev = DEKuupaev->Date();
    // The position is cast to the enum, so the entries must keep the order of TTimeStrKind; -1 for
    // no selection becomes 0.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    r->SumColumns = GetCheckedSumColumns(ChLBKuuSummad);
    r->TLAndmed = GetCheckedTLDataCols(ChLBTLAndmed);
    r->BarColor = ChBUseBkColor->isChecked() ? static_cast<qint32>(BtnTooHBK->Colour()) : ColorNone;
}

// Languages other than English keep the constructor's Estonian texts for the fields added here.
void TFDlgPDFRepPaevaGraafikWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepKuupaevFilterDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    // The first text of each pair repeats a constructor caption, ampersand included. If a caption
    // changes there, its key must change here too, or the field stays untranslated. The table is
    // static, so it is built once, on the first English run.
    static const TEnglishTexts texts{
        {QStringLiteral("Seaded"), QStringLiteral("Setup")},
        {QStringLiteral("&Tööleping"), QStringLiteral("&Contract")},
        {QStringLiteral("&Summad"), QStringLiteral("&Totals")},
        {QStringLiteral("Töövahetuse taustavärv"), QStringLiteral("Shift background colour")},
        {QStringLiteral("Vali värv"), QStringLiteral("Choose colour")},
        {QStringLiteral("Vaikimisi"), QStringLiteral("Default")},
        {QStringLiteral("Aja &formaat"), QStringLiteral("&Time format")},
    };
    PutEnglishTexts(this, texts);
}
