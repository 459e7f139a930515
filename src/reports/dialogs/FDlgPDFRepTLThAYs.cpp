/*
 * Adds a "Seaded" tab with two check lists and a time format combo to the month and contract
 * filter dialog, and moves the choices between the controls, the user's saved setup and the
 * report. The constructor gives the lists their defaults, loading replaces them with the saved
 * choices, and assigning copies the ticked items into the report. Loading, saving and assigning
 * call the base version first, so the filter page is handled before this tab. OK depends on the
 * first list, so its state is recomputed on ticks and after loading.
 */
#include "reports/dialogs/FDlgPDFRepTLThAYs.h"

#include "reports/cRepPDFTLYksustes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace {

const TColumnsTootaja DefaultTLColumns{ctkEesnimi, ctkPerenimi, ctkKood, ctkAllyksus};


}  // namespace

TFDlgPDFRepTLThAYsWnd::TFDlgPDFRepTLThAYsWnd(QWidget* parent) : TFBasePDFRepKuuFilterDlgWnd(parent)
{
    TabSSeaded = new QWidget(PCMain);
    TabSSeaded->setObjectName(QStringLiteral("TabSSeaded"));
    PCMain->insertTab(PCMain->indexOf(TabSFilter) + 1, TabSSeaded, QStringLiteral("Seaded"));
    m_seaded = std::make_unique<TFieldBinder>(TabSSeaded);
    CLBTootaja = AddCheckList(*m_seaded, TabSSeaded, QStringLiteral("CLBTootaja"), QStringLiteral("&Töötaja"));
    CLBSummaItms = AddCheckList(*m_seaded, TabSSeaded, QStringLiteral("CLBSummaItms"), QStringLiteral("&Summad"));
    CBAjaFormaat = m_seaded->Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &formaat"), {}, {});
    InitTLepAndmedCheckList(CLBTootaja, {}, DefaultTLColumns);
    // The report class supplies the set given to AllSumsBut, so the choice of sums is kept there
    // and needs no second copy here.
    InitTLKuuSumCheckList(CLBSummaItms, AllSumsBut(TPDFReportLepinguteTHYksustes::PakutudSummad()), {lsiTooH});
    SetupTimeFormatCombo(CBAjaFormaat);
    // Connected after the list is filled, so the initial ticks do not run the check; later ticks
    // do.
    connect(CLBTootaja, &QListWidget::itemChanged, this, [this] { ActBtnOKUpdate(ActBtnOK()); });
}

void TFDlgPDFRepTLThAYsWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(!GetCheckedTLDataCols(CLBTootaja).empty());
}

void TFDlgPDFRepTLThAYsWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoLoadReportSetup(s);
    LoadTimeFormatSetup(s, CBAjaFormaat);
    LoadTLInfoColumnsSetup(s, CLBTootaja, DefaultTLColumns);
    LoadTLSumsColumnsSetup(s, CLBSummaItms);
    // itemChanged comes only from items that really change, so the button is also refreshed once
    // explicitly.
    ActBtnOKUpdate(ActBtnOK());
}

void TFDlgPDFRepTLThAYsWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSaveReportSetup(s);
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    SaveTLInfoColumnsSetup(s, CLBTootaja);
    SaveTLSumsColumnsSetup(s, CLBSummaItms);
}

void TFDlgPDFRepTLThAYsWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFReportLepinguteTHYksustes*>(&report);
    if (!r)
        return;
    r->Aasta = static_cast<quint16>(GetAasta());
    r->Kuu = static_cast<quint16>(GetKuu());
    // The row number is cast straight to the enum, so the combo's rows must keep the order of
    // TTimeStrKind; no selection (-1) becomes 0.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    r->TLAndmed = GetCheckedTLDataCols(CLBTootaja);
    r->SumColumns = GetCheckedSumColumns(CLBSummaItms);
}

void TFDlgPDFRepTLThAYsWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    PCMain->setTabText(PCMain->indexOf(TabSSeaded), QStringLiteral("Setup"));
    SetLabelTexts({{"LabCLBTootaja", QStringLiteral("&Employee")},
                   {"LabCLBSummaItms", QStringLiteral("&Sums")},
                   {"LabCBAjaFormaat", QStringLiteral("&Time format")}});
}
