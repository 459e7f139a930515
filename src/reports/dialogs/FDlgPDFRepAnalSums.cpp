/*
 * Adds the analytics sums choices to the month filter dialog and moves them between the widgets,
 * the user's saved settings and the report. The constructor builds the tab and gives its lists
 * working defaults, InitReportParameters puts the report's own flags into the widgets, and
 * DoLoadReportSetup puts the saved values over whatever the widgets hold. DoSaveReportSetup and
 * AssignParametersToReport read the widgets back. These overrides call the base version first, and
 * load and save have to keep using the same keys.
 */
#include "reports/dialogs/FDlgPDFRepAnalSums.h"

#include "reports/cRepPDFAnalSums.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

// Serves both as the constructor's initial ticks and as the fallback when the saved columns are
// loaded, so the two cannot drift apart.
const TColumnsTootaja DefaultTLColumns{ctkEesnimi, ctkPerenimi, ctkKood};


}  // namespace

TFDlgPDFRepAnalSumsWnd::TFDlgPDFRepAnalSumsWnd(QWidget* parent) : TFBasePDFRepKuuFilterDlgWnd(parent)
{
    TabSSeaded = new QWidget(PCMain);
    TabSSeaded->setObjectName(QStringLiteral("TabSSeaded"));
    // The position is looked up from the filter tab: with that tab at 0 the new one goes in at 1.
    // Should indexOf give -1, the result is 0 and the tab comes first.
    PCMain->insertTab(PCMain->indexOf(TabSFilter) + 1, TabSSeaded, QStringLiteral("Seaded"));
    m_seaded = std::make_unique<TFieldBinder>(TabSSeaded);
    TFieldBinder& s = *m_seaded;
    CLBTootaja = AddCheckList(s, TabSSeaded, QStringLiteral("CLBTootaja"), QStringLiteral("&Töötaja"));
    CLBSummaItms = AddCheckList(s, TabSSeaded, QStringLiteral("CLBSummaItms"), QStringLiteral("&Summad"));
    ChBAnalyytikata = s.Check(QStringLiteral("ChBAnalyytikata"), QStringLiteral("Trüki ka ilma &analüütikata tunnid"), {});
    ChBTLepSumRow = s.Check(QStringLiteral("ChBTLepSumRow"), QStringLiteral("Trüki iga töölepingu summade &rida"), {});
    ChBTrykiGT = s.Check(QStringLiteral("ChBTrykiGT"), QStringLiteral("Trüki KÕIK KOKKU rida"), {});
    CBAnalInfo = s.Combo(QStringLiteral("CBAnalInfo"), QStringLiteral("&Analüütika info"), {},
                         {QStringLiteral("nimetus"), QStringLiteral("kood")});
    EAKEraldaja = s.Text(QStringLiteral("EAKEraldaja"), QStringLiteral("Koode &eraldab"), {});
    CBAjaFormaat = s.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &formaat"), {}, {});
    InitTLepAndmedCheckList(CLBTootaja, {}, DefaultTLColumns);
    // The list helper takes the sums to leave out, so the report's own set is inverted for that
    // argument and then passed as it is for the ticks: every sum on offer starts ticked.
    const TLepinguSummaItms& offered = TPDFTootundideAnalyytikaSummaReport::PakutudSummad();
    InitTLKuuSumCheckList(CLBSummaItms, AllSumsBut(offered), offered);
    SetupTimeFormatCombo(CBAjaFormaat);
    CBAnalInfo->setCurrentIndex(0);
}

void TFDlgPDFRepAnalSumsWnd::InitReportParameters(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::InitReportParameters(report);
    // A report of another class leaves the constructor's values in place.
    if (auto* r = dynamic_cast<TPDFTootundideAnalyytikaSummaReport*>(&report)) {
        ChBTrykiGT->setChecked(r->KoguKokku);
        ChBAnalyytikata->setChecked(r->IlmaAnalyytikata);
        ChBTLepSumRow->setChecked(r->TLSummaRida);
        EAKEraldaja->setText(r->KoodiEraldaja);
    }
}

void TFDlgPDFRepAnalSumsWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(true);
}

void TFDlgPDFRepAnalSumsWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoLoadReportSetup(s);
    const int info = s.GetIntegerValue(QStringLiteral("CBAnalInfo"), 0);
    // A saved index outside the combo falls back to the first item: with two items, 1 is kept,
    // while 2 or -1 becomes 0.
    CBAnalInfo->setCurrentIndex(info >= 0 && info < CBAnalInfo->count() ? info : 0);
    LoadTimeFormatSetup(s, CBAjaFormaat);
    // The object name doubles as the settings key, here and in DoSaveReportSetup, so renaming a
    // box loses its saved value. The current state is the default, which keeps what was set
    // earlier when nothing is saved.
    for (QCheckBox* box : {ChBAnalyytikata, ChBTLepSumRow, ChBTrykiGT})
        box->setChecked(s.GetBooleanValue(box->objectName(), box->isChecked()));
    EAKEraldaja->setText(s.GetStringValue(QStringLiteral("EAKEraldaja"), EAKEraldaja->text()));
    LoadTLInfoColumnsSetup(s, CLBTootaja, DefaultTLColumns);
    LoadTLSumsColumnsSetup(s, CLBSummaItms);
}

void TFDlgPDFRepAnalSumsWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSaveReportSetup(s);
    s.SetIntegerValue(QStringLiteral("CBAnalInfo"), CBAnalInfo->currentIndex());
    // Stored as a plain index under the key that LoadTimeFormatSetup reads, so the order of the
    // combo's items matters to settings already saved.
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    for (QCheckBox* box : {ChBAnalyytikata, ChBTLepSumRow, ChBTrykiGT})
        s.SetBooleanValue(box->objectName(), box->isChecked());
    s.SetStringValue(QStringLiteral("EAKEraldaja"), EAKEraldaja->text());
    SaveTLInfoColumnsSetup(s, CLBTootaja);
    SaveTLSumsColumnsSetup(s, CLBSummaItms);
}

void TFDlgPDFRepAnalSumsWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFTootundideAnalyytikaSummaReport*>(&report);
    if (!r)
        return;
    // The filter's year and month are narrowed to the report's 16-bit fields.
    r->Aasta = static_cast<quint16>(GetAasta());
    r->Kuu = static_cast<quint16>(GetKuu());
    r->TLAndmed = GetCheckedTLDataCols(CLBTootaja);
    r->SumColumns = GetCheckedSumColumns(CLBSummaItms);
    r->KoguKokku = ChBTrykiGT->isChecked();
    // The index is cast straight to TTimeStrKind, so the combo's items must follow the order of
    // that enum. With nothing selected the index is -1, which is raised to 0.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    r->IlmaAnalyytikata = ChBAnalyytikata->isChecked();
    r->TLSummaRida = ChBTLepSumRow->isChecked();
    // Item 0 prints names and item 1 codes; comparing with 1 makes an empty selection (-1) count
    // as names.
    r->KoodiNimed = CBAnalInfo->currentIndex() != 1;
    r->KoodiEraldaja = EAKEraldaja->text();
}

void TFDlgPDFRepAnalSumsWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSetFormLanguage(language);
    // The constructor's captions are already the Estonian ones, so only English has texts to
    // replace.
    if (language != uilEnglish)
        return;
    PCMain->setTabText(PCMain->indexOf(TabSSeaded), QStringLiteral("Setup"));
    SetLabelTexts({{"LabCLBTootaja", QStringLiteral("&Employee")},
                   {"LabCLBSummaItms", QStringLiteral("&Sums")},
                   {"LabCBAnalInfo", QStringLiteral("&Analytics info")},
                   {"LabEAKEraldaja", QStringLiteral("Code s&eparator")},
                   {"LabCBAjaFormaat", QStringLiteral("&Time format")}});
    ChBAnalyytikata->setText(QStringLiteral("Print also the hours without &analytics"));
    ChBTLepSumRow->setText(QStringLiteral("Print each contract's sum &row"));
    ChBTrykiGT->setText(QStringLiteral("Print the GRAND TOTAL row"));
    // Items are renamed in place, which keeps their indexes and with them the saved choice and the
    // test in AssignParametersToReport.
    CBAnalInfo->setItemText(0, QStringLiteral("name"));
    CBAnalInfo->setItemText(1, QStringLiteral("code"));
}
