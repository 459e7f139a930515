/*
 * Extends the month and contract filter dialog with a "Seaded" tab holding the time format, the
 * contract columns and five switches for the project hours report. The constructor sets the
 * defaults, which then serve as fallbacks when the saved setup has no value for a control. The
 * switches are loaded and saved in one loop over checks(), while assigning to the report and
 * translating handle them one by one. The join margin of the base dialog is kept hidden
 * throughout.
 */
#include "reports/dialogs/FDlgPDFRepTLTooHPrj.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "reports/cRepPDFTLProjektides.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace {

const TColumnsTootaja DefaultTootaja{ctkEesnimi, ctkPerenimi, ctkKood, ctkAllyksus};

}  // namespace

TFDlgPDFRepTLThPrjWnd::TFDlgPDFRepTLThPrjWnd(QWidget* parent) : TFBasePDFRepKuuFilterDlgWnd(parent)
{
    TabSSeaded = new QWidget(PCMain);
    TabSSeaded->setObjectName(QStringLiteral("TabSSeaded"));
    PCMain->insertTab(PCMain->indexOf(TabSFilter) + 1, TabSSeaded, QStringLiteral("Seaded"));
    m_seaded = std::make_unique<TFieldBinder>(TabSSeaded);
    TFieldBinder& s = *m_seaded;
    CBAjaFormaat = s.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja Formaat"), {}, {});
    CLBTootaja = AddCheckList(s, TabSSeaded, QStringLiteral("CLBTootaja"), QStringLiteral("&Töötaja"));
    ChBSumRow = s.Check(QStringLiteral("ChBSumRow"), QStringLiteral("Trüki iga töölepingu summade rida"), {});
    ChBNoNulls = s.Check(QStringLiteral("ChBNoNulls"), QStringLiteral("Jäta lahter tühjaks kui töötunde ei ole"), {});
    ChBPrintSubPrj = s.Check(QStringLiteral("ChBPrintSubPrj"), QStringLiteral("Trüki ka alamprojektid"), {});
    ChBGrTotal = s.Check(QStringLiteral("ChBGrTotal"), QStringLiteral("Trüki aruande lõpus kõikide projektide summad"), {});
    ChBPyhadeTunnid = s.Check(QStringLiteral("ChBPyhadeTunnid"), QStringLiteral("Pühade tunnid eraldi veerus"), {});

    // The combo is created without items, so it has to be filled before an index can be selected
    // in it.
    SetupTimeFormatCombo(CBAjaFormaat);
    // The system setup decides the starting format: tsFloat gives row 0, any other format row 1.
    // Without a system setup the result is row 1 too.
    CBAjaFormaat->setCurrentIndex(SysSetup && SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1);
    InitTLepAndmedCheckList(CLBTootaja, {}, DefaultTootaja);
    ChBNoNulls->setChecked(true);
    ChBPrintSubPrj->setChecked(true);
    hideJoinMargin();
}

// Hides the spin box together with its label, which is found by name; a label that is not found is
// skipped. The constructor and InitReportParameters both call this.
void TFDlgPDFRepTLThPrjWnd::hideJoinMargin()
{
    // The report prints one sheet wide: there is nothing to join.
    SEMrgMnt->setVisible(false);
    if (auto* label = findChild<QLabel*>(QStringLiteral("LabSEMrgMnt")))
        label->setVisible(false);
}

// The switches that are kept per user. Loading and saving both walk this list and use the object
// name as the key, so a switch added here is stored without more code, and renaming a box loses
// its saved value.
std::vector<QCheckBox*> TFDlgPDFRepTLThPrjWnd::checks() const
{
    return {ChBSumRow, ChBNoNulls, ChBPrintSubPrj, ChBGrTotal, ChBPyhadeTunnid};
}

void TFDlgPDFRepTLThPrjWnd::InitReportParameters(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::InitReportParameters(report);
    // Repeated after the base call so that the field ends up hidden whatever the base does with
    // the margins for this report.
    hideJoinMargin();
}

void TFDlgPDFRepTLThPrjWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoLoadReportSetup(s);
    const int format = s.GetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    // A saved index outside the present rows is ignored and the default from the constructor
    // stays. With two rows, a saved 2 or -1 changes nothing.
    if (format >= 0 && format < CBAjaFormaat->count())
        CBAjaFormaat->setCurrentIndex(format);
    LoadTLInfoColumnsSetup(s, CLBTootaja, DefaultTootaja);
    // The box's present state is the fallback, so a user without a saved value keeps the
    // constructor's defaults.
    for (QCheckBox* box : checks())
        box->setChecked(s.GetBooleanValue(box->objectName(), box->isChecked()));
}

void TFDlgPDFRepTLThPrjWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSaveReportSetup(s);
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    SaveTLInfoColumnsSetup(s, CLBTootaja);
    for (QCheckBox* box : checks())
        s.SetBooleanValue(box->objectName(), box->isChecked());
}

void TFDlgPDFRepTLThPrjWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::AssignParametersToReport(report);
    // For a report of another type only the base parameters are assigned.
    auto* r = dynamic_cast<TPDFToolepingProjektides*>(&report);
    if (!r)
        return;
    r->Aasta = static_cast<quint16>(GetAasta());
    r->Kuu = static_cast<quint16>(GetKuu());
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    r->TLAndmed = GetCheckedTLDataCols(CLBTootaja);
    r->SumRow = ChBSumRow->isChecked();
    r->EmptyCells = ChBNoNulls->isChecked();
    // The switch is inverted: the box asks for sub-projects, the report field asks for main
    // projects only. A ticked box therefore gives false.
    r->AinultPeaprojektid = !ChBPrintSubPrj->isChecked();
    r->GrandTotal = ChBGrTotal->isChecked();
    r->PyhadeTunnid = ChBPyhadeTunnid->isChecked();
    r->FiltriKirjeldus = GetFilterDescription();
}

void TFDlgPDFRepTLThPrjWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    // Sets a label by its object name and does nothing when there is no such label.
    const auto label = [this](const char* name, const QString& text) {
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(text);
    };
    PCMain->setTabText(PCMain->indexOf(TabSSeaded), QStringLiteral("Setup"));
    label("LabCBAjaFormaat", QStringLiteral("Time format"));
    // The ampersand in front makes the first letter of the shared text the label's shortcut key.
    label("LabCLBTootaja", u'&' + GUIText(gtTootaja));
    ChBSumRow->setText(QStringLiteral("Print the total row of every contract"));
    ChBNoNulls->setText(QStringLiteral("Leave the cell empty when there are no hours"));
    ChBPrintSubPrj->setText(QStringLiteral("Print sub-projects as well"));
    ChBGrTotal->setText(QStringLiteral("Print the sums of all projects at the end"));
    ChBPyhadeTunnid->setText(QStringLiteral("Holiday hours in columns of their own"));
}

void TFDlgPDFRepTLThPrjWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(true);
}
