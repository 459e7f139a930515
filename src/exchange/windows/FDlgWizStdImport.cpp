/*
 * Runs a ready-made import definition: the first page picks the definition and its source, the
 * save page does the import by itself and then shows the result. Picking decides whether the
 * source is a file or an ODBC data source, which sets the file edit and the page check. Entering
 * the save page clears it and queues RunImport, which reports through callbacks and two progress
 * displays at once. Only a run that reaches its result sets m_done, after which UpdateButtons
 * leaves just the closing button.
 */
#include "exchange/windows/FDlgWizStdImport.h"

#include "exchange/uImpDataCmn.h"
#include "exchange/windows/ImpSetupTexts.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/FShowProgress.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/ProgressorPrgBar.h"
#include "forms/widgets/PickerEdit.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace {

Q_LOGGING_CATEGORY(lcStdImpWiz, "wex.stdimport.wizard")

const QString EsilehtPealkiri = QStringLiteral("Palun vali impordi tüüp ja fail milles olevaid andmeid soovid importida");
const QString SavePealkiri = QStringLiteral("Andmeid imporditakse, palun oota");
const QString FailisOn = QStringLiteral("Failis on %1 kirjet");
const QString SobibKirjet = QStringLiteral("Importimiseks sobib %1 kirjet");
const QString PuuduOn = QStringLiteral("Ei leidnud kõiki vajalikke andmevälju, puudu on: ");
const QString EiImporditud = QStringLiteral("Andmeid ei imporditud!");
const QString Imporditud = QStringLiteral("Andmed on imporditud!");
const QString ValiTyyp = QStringLiteral("Palun vali impordi tüüp!");
const QString Katkesta = QStringLiteral("Katkesta");
const QString Tyhista = QStringLiteral("Tühista");
const QString Sulge = QStringLiteral("&Sulge");
const QString TulemusPealkiri = QStringLiteral("Import on lõppenud.");
const QString Salvestati = QStringLiteral("Salvestati %1 kirjet");

// The Estonian text is the key, placeholder included, so a text is translated first and filled
// afterwards: tekst(FailisOn).arg(12) looks up "Failis on %1 kirjet" and then puts in the 12. A
// text changed in one place must change here too.
const TEnglishTexts& inglise()
{
    static const TEnglishTexts texts{
        {EsilehtPealkiri, QStringLiteral("Please choose the type of import and the file whose data you want to import")},
        {SavePealkiri, QStringLiteral("Importing the data, please wait")},
        {QStringLiteral("&Sisend"), QStringLiteral("&Input")},
        {FailisOn, QStringLiteral("The file holds %1 records")},
        {SobibKirjet, QStringLiteral("%1 records can be imported")},
        {PuuduOn, QStringLiteral("Not all the data fields needed were found, missing: ")},
        {EiImporditud, QStringLiteral("The data were not imported!")},
        {Imporditud, QStringLiteral("The data have been imported!")},
        {ValiTyyp, QStringLiteral("Please choose the type of import!")},
        {Katkesta, QStringLiteral("Cancel")},
        {Tyhista, QStringLiteral("Cancel")},
        {Sulge, QStringLiteral("&Close")},
        {TulemusPealkiri, QStringLiteral("The import has ended.")},
        {Salvestati, QStringLiteral("%1 records were stored")},
        // why nothing was stored
        {QStringLiteral("Andmeid ei imporditud: "), QStringLiteral("No data were imported: ")},
        {QStringLiteral("failis ei ole ühtegi rida."), QStringLiteral("the file holds no row.")},
        {QStringLiteral("kõik %1 rida on juba andmebaasis."), QStringLiteral("all %1 rows are in the database already.")},
        {QStringLiteral("ükski rida ei sobinud importimiseks (põhjused on vahele jäetud ridade juures)."),
         QStringLiteral("no row was fit to import (the rows left out say why).")},
        // the run's steps
        {QStringLiteral("Andmete kontroll..."), QStringLiteral("Checking the data...")},
        {QStringLiteral("Andmete salvestamine..."), QStringLiteral("Saving the data...")},
    };
    return texts;
}

QString tekst(const QString& text) { return InUILanguage(inglise(), text); }

// As the run opens its source: a driver starting with "ODBC" reads a data source, no file.
bool readsDataSource(IBOStandardImport* definition)
{
    // Case and outer blanks do not matter: " odbc" counts as a data source. Without a definition
    // the answer is false.
    return definition && definition->GetDriver().trimmed().startsWith(QLatin1String("ODBC"), Qt::CaseInsensitive);
}

// The run's progress on the page and in the progress dialog at once; the dialog's "Katkesta" cancels.
class TBothProgressors : public IProgressor {
public:
    // Both are held by reference and must outlive this object.
    TBothProgressors(IProgressor& dialog, IProgressor& page) : m_dialog(dialog), m_page(page) {}
    // The dialog alone is asked, since the page's bar has no way to cancel.
    bool GetIsCancelled() const override { return m_dialog.GetIsCancelled(); }
    // The run's step in the user's language.
    void SetInfoMsg(const QString& text) override
    {
        m_page.SetInfoMsg(tekst(text));
        m_dialog.SetInfoMsg(tekst(text));
    }
    void Setup(int max) override
    {
        m_page.Setup(max);
        m_dialog.Setup(max);
    }
    void StepIt() override
    {
        m_page.StepIt();
        m_dialog.StepIt();
    }
    void JumpIt(int n) override
    {
        m_page.JumpIt(n);
        m_dialog.JumpIt(n);
    }

private:
    IProgressor& m_dialog;
    IProgressor& m_page;
};

// The buttons of every page but the save page. CustomButton3 is missing on purpose: it closes the
// wizard after a run and appears only then.
const QList<QWizard::WizardButton> AllButtons{QWizard::Stretch,      QWizard::CustomButton1, QWizard::BackButton,
                                              QWizard::NextButton,   QWizard::CustomButton2, QWizard::FinishButton,
                                              QWizard::CancelButton};

}  // namespace

TFDlgWizStdImportWnd::TFDlgWizStdImportWnd(QWidget* parent) : TFBaseImpDataWizDlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Standard import"));
    WPEsileht()->setSubTitle(EsilehtPealkiri);
    WPSave()->setSubTitle(SavePealkiri);
    SetEnglishTexts(&inglise());

    m_ceImport = new TPickerEdit(WPEsileht());
    m_ceImport->setObjectName(QStringLiteral("CEImport"));
    m_ceImport->SetPickType(IBOStandardImport::iid());
    auto* labImport = new QLabel(QStringLiteral("&Import"), WPEsileht());
    labImport->setObjectName(QStringLiteral("LabImport"));
    InsertFirstPageRow(0, labImport, m_ceImport);
    connect(m_ceImport, &TPickerEdit::userChanged, this, [this] { StdImportPicked(); });

    auto* save = new QVBoxLayout(WPSave());
    m_pBar = new QProgressBar(WPSave());
    m_pBar->setObjectName(QStringLiteral("PBar"));
    // A range of 0 to 1 shows an empty bar; 0 to 0 would show Qt's moving busy bar.
    m_pBar->setRange(0, 1);
    m_pBar->setValue(0);
    m_labProgrInfo = new QLabel(WPSave());
    m_labProgrInfo->setObjectName(QStringLiteral("LabProgrInfo"));
    // The result's why may be longer than the page is wide.
    m_labProgrInfo->setWordWrap(true);
    m_labSrcRec = new QLabel(WPSave());
    m_labSrcRec->setObjectName(QStringLiteral("LabSrcRec"));
    m_labImpRec = new QLabel(WPSave());
    m_labImpRec->setObjectName(QStringLiteral("LabImpRec"));
    m_labSaved = new QLabel(WPSave());
    m_labSaved->setObjectName(QStringLiteral("LabSaved"));
    // The rows left out and the rows to look at stay in view after the run: the counts and reasons are the
    // run's only report.
    m_mSkipped = new QPlainTextEdit(WPSave());
    m_mSkipped->setObjectName(QStringLiteral("MVahelejaetud"));
    m_mSkipped->setReadOnly(true);
    m_mSkipped->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mSkipped->hide();
    save->addWidget(m_pBar);
    save->addWidget(m_labProgrInfo);
    save->addSpacing(12);
    save->addWidget(m_labSrcRec);
    save->addWidget(m_labImpRec);
    save->addWidget(m_labSaved);
    // While hidden, the list takes no room and the stretch below keeps the labels at the top. Once
    // shown, its factor of 1 gives it the free height.
    save->addWidget(m_mSkipped, 1);
    save->addStretch();

    connect(WizardObj(), &QWizard::currentIdChanged, this, [this] { UpdateButtons(); });
    // The closing button of the result page ends the dialog as accepted.
    connect(WizardObj(), &QWizard::customButtonClicked, this, [this](int which) {
        if (which == QWizard::CustomButton3)
            accept();
    });
    resize(560, 380);
}

int TFDlgWizStdImportWnd::Execute(QWidget* parent)
{
    TFDlgWizStdImportWnd dlg(parent);
    return dlg.exec();
}

void TFDlgWizStdImportWnd::SelectStdImport(const QString& text)
{
    m_ceImport->Pick(text.trimmed());
}

void TFDlgWizStdImportWnd::StdImportPicked()
{
    // Null when the edit holds no such definition; the checks below and in ValidatePage allow for
    // that.
    m_stdImport = m_ceImport->ObjectAs<IBOStandardImport>();
    // The folder belonged to the definition picked before.
    m_startFolder.clear();
    // An ODBC definition reads the data source it names, whatever the file edit says: the edit shows it and
    // takes no file.
    const bool dataSource = readsDataSource(m_stdImport.get());
    // Going from a data source to a file, the edit still holds the data source's name, which is no
    // file. A file typed by the user stays when one file-based definition replaces another. The
    // test needs the old m_showsDataSource, so it comes before the update.
    if (m_showsDataSource && !dataSource)
        ESisendFail()->clear();
    m_showsDataSource = dataSource;
    ESisendFail()->setReadOnly(dataSource);
    BtnSisendFail()->setEnabled(!dataSource);
    if (dataSource) {
        ESisendFail()->setText(m_stdImport->GetDataDir());
        return;
    }
    // A file-based one starts the file dialog where it read last.
    if (m_stdImport && ESisendFail()->text().trimmed().isEmpty() && !m_stdImport->GetDataDir().isEmpty())
        m_startFolder = QFileInfo(m_stdImport->GetDataDir()).absolutePath();
}

// False also while no definition is picked: the base check then passes, and ValidatePage asks for
// the import type instead of the file.
bool TFDlgWizStdImportWnd::NeedsSourceFile() const { return m_stdImport && !readsDataSource(m_stdImport.get()); }

bool TFDlgWizStdImportWnd::ValidatePage(int id)
{
    if (!TFBaseImpDataWizDlgWnd::ValidatePage(id))
        return false;
    // Reached only after the base check has passed, so the user gets one message at a time.
    if (WizardObj()->page(id) == WPEsileht() && !m_stdImport) {
        CantLeavePage(tekst(ValiTyyp));
        m_ceImport->setFocus();
        return false;
    }
    return true;
}

QString TFDlgWizStdImportWnd::FileDialogFolder() const
{
    // A file named in the edit comes before the definition's last folder.
    return GetSourceFileName().isEmpty() ? m_startFolder : TFBaseImpDataWizDlgWnd::FileDialogFolder();
}

void TFDlgWizStdImportWnd::UpdateButtons()
{
    // The last page runs the import: only leaving the wizard is left to the user there.
    const bool save = WizardObj()->currentPage() == WPSave();
    if (m_done) {
        // The run is over: the result page closes.
        WizardObj()->setButtonText(QWizard::CustomButton3, tekst(Sulge));
        // No Back or Cancel remains, so a finished import cannot be started again from here.
        WizardObj()->setButtonLayout({QWizard::Stretch, QWizard::CustomButton3});
        if (auto* sulge = qobject_cast<QPushButton*>(WizardObj()->button(QWizard::CustomButton3))) {
            // Enter closes the wizard.
            sulge->setDefault(true);
            sulge->setFocus();
        }
        return;
    }
    // On the save page only Cancel is offered; going back during a run would change the definition
    // or file it was started with.
    WizardObj()->setButtonLayout(save ? QList<QWizard::WizardButton>{QWizard::Stretch, QWizard::CancelButton} : AllButtons);
    WizardObj()->setButtonText(QWizard::CancelButton, tekst(save ? Katkesta : Tyhista));
}

// Brings the page to its starting state and queues the run.
void TFDlgWizStdImportWnd::DoEnterSavePage()
{
    m_pBar->setRange(0, 1);
    m_pBar->setValue(0);
    m_labProgrInfo->clear();
    m_labSrcRec->clear();
    m_labImpRec->clear();
    m_labSaved->clear();
    m_mSkipped->clear();
    m_mSkipped->hide();
    // The page shows before the run starts.
    QTimer::singleShot(0, this, [this] {
        // The user may have left the page before the timer fires; then nothing is imported.
        if (WizardObj()->currentPage() == WPSave())
            RunImport();
    });
}

void TFDlgWizStdImportWnd::RunImport()
{
    // m_running keeps a second run from starting while the first is still working.
    if (m_running || !m_stdImport)
        return;
    m_running = true;
    const QString file = GetSourceFileName();
    qCDebug(lcStdImpWiz) << "TFDlgWizStdImportWnd.WPSavePage";
    TStdImportRun run;
    // The callbacks hold run by reference, which is fine because they are called during
    // ExecuteStandardImport, while run is still alive. Warnings about the source are shown before
    // its count is put on the page.
    run.sourceRead = [this, &run](int records) {
        if (!run.warnings.isEmpty())
            ShowWarningMsg(SourceWarningsText(run.warnings), this);
        m_labSrcRec->setText(tekst(FailisOn).arg(records));
        qCDebug(lcStdImpWiz).noquote() << run.database + QStringLiteral(" + ") + m_stdImport->GetSQL();
        qCDebug(lcStdImpWiz).noquote() << m_labSrcRec->text();
    };
    run.collected = [this, &run](int valid) {
        m_labImpRec->setText(tekst(SobibKirjet).arg(valid));
        qCDebug(lcStdImpWiz).noquote() << QStringLiteral("FImporter.InvalidBOs.Count = %1").arg(run.skipped.Arv());
    };
    // Stays failed unless the job below returns a result of its own.
    TStdImportResult result = sirFailed;
    bool cancelled = false;
    std::exception_ptr error;
    {
        // The block ends the progress dialog before any of the messages further down is shown.
        TFDlgShowProgressWnd progress(this);
        progress.LabCaption()->setText(m_stdImport->GetName());
        progress.SetIsCancellable(true);
        TProgressorJvXPPrgBar page(m_pBar, m_labProgrInfo);
        TBothProgressors both(progress.GetProgressor(), page);
        // An error ends the job (a dialog that can be cancelled would wait for its button) and is shown after it.
        progress.Execute([&] {
            try {
                // Runs inside the progress dialog's job, with each step shown both there and on
                // the page.
                result = ExecuteStandardImport(m_stdImport.get(), file, &both, run);
            } catch (const EImportKatkestatud&) {
                // Cancelling arrives as an exception of its own and is kept apart from real
                // errors, which the catch below holds for later.
                cancelled = true;
            } catch (...) {
                error = std::current_exception();
            }
        });
    }
    m_running = false;
    qCDebug(lcStdImpWiz) << "TFDlgWizStdImportWnd.WPSavePage done, result" << int(result);
    if (cancelled) {
        // m_done stays false here and in the two exits below, so the page keeps its Cancel button
        // and no result is claimed.
        m_labProgrInfo->setText(tekst(EiImporditud));
        ShowInfoMsg(tekst(EiImporditud), this);
        return;
    }
    if (error) {
        // The label still shows the step at which the run broke off.
        m_labProgrInfo->clear();
        // Rethrown inside runGuarded, so that the error is reported like others in the program.
        runGuarded([&] { std::rethrow_exception(error); });
        return;
    }
    if (result == sirMissingFields) {
        // The names are joined into one message: with A and B missing it ends in "puudu on: A, B".
        ShowErrorMsg(tekst(PuuduOn) + run.missing.join(QStringLiteral(", ")), this);
        return;
    }
    // Fills the bar even if the run took fewer steps than were set up.
    m_pBar->setValue(m_pBar->maximum());
    // A run that stored nothing says so and why (a file imported again: every row is there already).
    const QString eiImporditud = EiImporditudPohjus(run, [](const QString& t) { return tekst(t); });
    // An empty reason means that something was stored.
    const QString tulemus = eiImporditud.isEmpty() ? tekst(Imporditud) : eiImporditud;
    m_labProgrInfo->setText(tulemus);
    m_labSaved->setText(tekst(Salvestati).arg(run.stored));
    const QString skipped = run.skipped.Tekst(ImportFindingText);
    // The copy is changed, not skipped itself, which is tested for emptiness next.
    m_mSkipped->setPlainText(QString(skipped).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // With nothing to report the list stays hidden.
    m_mSkipped->setVisible(!skipped.isEmpty());
    WPSave()->setSubTitle(tekst(TulemusPealkiri));
    // Set before UpdateButtons, which chooses the closing button by it.
    m_done = true;
    UpdateButtons();
    // The message comes last, so the page behind it already shows the counts and the rows left
    // out.
    ShowInfoMsg(tulemus, this);
}
