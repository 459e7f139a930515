/*
 * Puts a settings page behind the base's date and contract filter and carries its choices into a
 * TPDFPerioodiSummadReport. The constructor builds and fills the lists first, because loading,
 * saving and handing over all work on those same widgets. In these three, and in the language
 * change, the base's part runs before the dialog's own. Both date edits drive the OK button, but
 * the start date alone gives the filter its year and month.
 */
#include "reports/dialogs/FDlgPDFRepPerSummad.h"

#include "forms/widgets/DateEdit.h"
#include "opf/TDateTime.h"
#include "reports/cRepPDFPerSum.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

TFDlgPDFRepPerSummadWnd::TFDlgPDFRepPerSummadWnd(QWidget* parent) : TFBasePDFRepKuupaevadFilterDlgWnd(parent)
{
    auto* seaded = new QWidget(PCMain);
    // DoSetFormLanguage finds the page by this name, since no member keeps it.
    seaded->setObjectName(QStringLiteral("TabSSeaded"));
    PCMain->insertTab(PCMain->indexOf(TabSFilter) + 1, seaded, QStringLiteral("Seaded"));
    m_seaded = std::make_unique<TFieldBinder>(seaded);
    CLBTootaja = AddCheckList(*m_seaded, seaded, QStringLiteral("CLBTootaja"), QStringLiteral("&Töötaja"));
    CLBSummaItms = AddCheckList(*m_seaded, seaded, QStringLiteral("CLBSummaItms"), QStringLiteral("&Summad"));
    CBAjaFormaat = m_seaded->Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &formaat"), {}, {});
    InitTLepAndmedCheckList(CLBTootaja, {}, TColumnsTootaja{ctkEesnimi, ctkPerenimi});
    // The second argument leaves sums out: the nine sums the report counts are named here and
    // AllSumsBut turns them into all the others. lsiTooH starts ticked.
    InitTLKuuSumCheckList(CLBSummaItms,
                          AllSumsBut({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiTooP, lsiHaigeP, lsiPuhkusP, lsiLahetP, lsiVabastusP}),
                          {lsiTooH});
    SetupTimeFormatCombo(CBAjaFormaat);
    for (TDateEdit* edit : {DEKuupaev, DEKuni})
        connect(edit, &TDateEdit::dateChanged, this, [this] { UpdateActions({ActBtnOK()}); });
}

void TFDlgPDFRepPerSummadWnd::ActBtnOKUpdate(QAction* action)
{
    const TDateTime alates = DEKuupaev->Date(), kuni = DEKuni->Date();
    // A single day is a valid range: 5 March to 5 March passes, 5 March to 4 March does not.
    action->setEnabled(!isEmptyDate(alates) && !isEmptyDate(kuni) && kuni >= alates);
}

int TFDlgPDFRepPerSummadWnd::FilterYear()
{
    // The end date plays no part: a range from 28 December to 3 January gives the old year, and
    // FilterMonth gives 12.
    return toQDate(DEKuupaev->Date()).year();
}

int TFDlgPDFRepPerSummadWnd::FilterMonth()
{
    return toQDate(DEKuupaev->Date()).month();
}

void TFDlgPDFRepPerSummadWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuupaevadFilterDlgWnd::DoLoadReportSetup(s);
    // The same two columns are named in the constructor; change both together.
    LoadTLInfoColumnsSetup(s, CLBTootaja, TColumnsTootaja{ctkEesnimi, ctkPerenimi});
    LoadTLSumsColumnsSetup(s, CLBSummaItms);
    LoadTimeFormatSetup(s, CBAjaFormaat);
    UpdateActions({ActBtnOK()});
}

void TFDlgPDFRepPerSummadWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuupaevadFilterDlgWnd::DoSaveReportSetup(s);
    SaveTLInfoColumnsSetup(s, CLBTootaja);
    SaveTLSumsColumnsSetup(s, CLBSummaItms);
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
}

void TFDlgPDFRepPerSummadWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepKuupaevadFilterDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFPerioodiSummadReport*>(&report);
    // A report of another class gets the base's values only.
    if (!r)
        return;
    r->Alates = DEKuupaev->Date();
    r->Kuni = DEKuni->Date();
    r->TLAndmed = GetCheckedTLDataCols(CLBTootaja);
    r->SumColumns = GetCheckedSumColumns(CLBSummaItms);
    // A combo without a choice has index -1, which becomes format 0.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
}

void TFDlgPDFRepPerSummadWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepKuupaevadFilterDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    if (QWidget* seaded = findChild<QWidget*>(QStringLiteral("TabSSeaded")))
        PCMain->setTabText(PCMain->indexOf(seaded), QStringLiteral("Setup"));
    SetLabelTexts({{"LabCLBTootaja", QStringLiteral("&Employee")},
                   {"LabCLBSummaItms", QStringLiteral("&Sums")},
                   {"LabCBAjaFormaat", QStringLiteral("Time &format")}});
}
