#include "exchange/windows/FImpKelmoFail.h"

#include "exchange/ImpKelmoFail.h"
#include "exchange/KelmoFailLugeja.h"
#include "exchange/windows/ImpSetupTexts.h"
#include "forms/base/EngineMessageTexts.h"
#include "forms/base/FileDialogs.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/ProgressorPrgBar.h"
#include "opf/AppError.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

const QString TFImpKelmoFailDlgWnd::FailiFilter = QStringLiteral(
    "ZIP failid (*.zip);;Komaga eraldatud väärtused (*.csv);;Tekstifailid (*.txt);;Kõik failid (*)");

namespace {

// The dialog's texts and what the personnel file's reader and importer write into it, over the import findings.
const TEnglishTexts& KelmoFailEnglishTexts()
{
    static const TEnglishTexts texts = [] {
        TEnglishTexts t = ImportFindingsEnglishTexts();
        t.insert({
            {QStringLiteral("Impordi töötajate andmed Kelmo failist"), QStringLiteral("Import employees' data from a Kelmo file")},
            {QStringLiteral("Impordi puudumised Kelmo failist"), QStringLiteral("Import absences from a Kelmo file")},
            {QStringLiteral("&Andmefail"), QStringLiteral("&Data file")},
            {QStringLiteral("Andmefail"), QStringLiteral("Data file")},
            {QStringLiteral("Vali andmefail"), QStringLiteral("Choose the data file")},
            {TFImpKelmoFailDlgWnd::FailiFilter,
             QStringLiteral("ZIP files (*.zip);;Comma-separated values (*.csv);;Text files (*.txt);;All files (*)")},
            {QStringLiteral("Impordi"), QStringLiteral("Import")},
            {QStringLiteral("Tühista"), QStringLiteral("Cancel")},
            {QStringLiteral("Katkesta"), QStringLiteral("Cancel")},
            {QStringLiteral("Sulge"), QStringLiteral("Close")},
            {QStringLiteral("ZIP faili lugemine"), QStringLiteral("Reading the ZIP file")},
            {QStringLiteral("Palun sisesta parool"), QStringLiteral("Please enter the password")},
            {QStringLiteral("Kontrollin andmefaili..."), QStringLiteral("Checking the data file...")},
            {QStringLiteral("Impordin ametid..."), QStringLiteral("Importing positions...")},
            {QStringLiteral("Impordin osakonnad..."), QStringLiteral("Importing sections...")},
            {QStringLiteral("Impordin allüksused..."), QStringLiteral("Importing departments...")},
            {QStringLiteral("Impordin töötajaid..."), QStringLiteral("Importing employees...")},
            {QStringLiteral("Impordin töölepingud..."), QStringLiteral("Importing contracts...")},
            {QStringLiteral("Impordin puudumisi..."), QStringLiteral("Importing absences...")},
            {QStringLiteral("Salvestan..."), QStringLiteral("Saving...")},
            {QStringLiteral("Andmete värskendamine..."), QStringLiteral("Refreshing the data...")},
            {QStringLiteral("Uusi ametinimetusi: %1"), QStringLiteral("New positions: %1")},
            {QStringLiteral("Uusi osakondi: %1"), QStringLiteral("New sections: %1")},
            {QStringLiteral("Uusi allüksuseid: %1"), QStringLiteral("New departments: %1")},
            {QStringLiteral("Uusi töötajad: %1"), QStringLiteral("New employees: %1")},
            {QStringLiteral("Uusi töölepinguid: %1"), QStringLiteral("New contracts: %1")},
            {QStringLiteral("Imporditi puudumisi: %1"), QStringLiteral("Absences imported: %1")},
            {QStringLiteral("Valmis!"), QStringLiteral("Done!")},
            {QStringLiteral("Andmed on imporditud!"), QStringLiteral("The data has been imported!")},
            {QStringLiteral("amet"), QStringLiteral("position")},
            {QStringLiteral("osakond"), QStringLiteral("section")},
            {QStringLiteral("allüksus"), QStringLiteral("department")},
            {QStringLiteral("töötaja"), QStringLiteral("employee")},
            {QStringLiteral("tööleping"), QStringLiteral("contract")},
            {QStringLiteral("Failist \"%1\" ei leitud andmeid mida importida!"),
             QStringLiteral("No data to import was found in the file \"%1\"!")},
            {QStringLiteral("Failis \"%1\" puuduvad andmed mida importida!"),
             QStringLiteral("The file \"%1\" holds no data to import!")},
            {QStringLiteral("Puudub veerg \"%1\"."), QStringLiteral("The column \"%1\" is missing.")},
            {QStringLiteral("Kui fail, mida püüate importida, on tehtud KELMO Personaliga, siis tõenäoliselt on vaja "
                            "personaliprogrammist uut versiooni."),
             QStringLiteral("If the file you are importing was made with KELMO Personal, the personnel program most "
                            "likely needs a new version.")},
            {QStringLiteral("Viga ZIP faili lugemisel: %1"), QStringLiteral("Error reading the ZIP file: %1")},
        });
        return t;
    }();
    return texts;
}

QString kelmoTekst(const QString& text) { return MessageInUILanguage(KelmoFailEnglishTexts(), text); }

// The importer's steps on the dialog's bar in the user's language.
class TKelmoProgressor : public TProgressorJvXPPrgBar {
public:
    using TProgressorJvXPPrgBar::TProgressorJvXPPrgBar;
    void SetInfoMsg(const QString& text) override { TProgressorJvXPPrgBar::SetInfoMsg(kelmoTekst(text)); }
};

}  // namespace

TFImpKelmoFailDlgWnd::TFImpKelmoFailDlgWnd(TReziim reziim, QWidget* parent) : TFBaseDlgWnd(parent), m_reziim(reziim)
{
    setObjectName(QStringLiteral("FImpKelmoFailDlgWnd"));
    setWindowTitle(reziim == TReziim::Isikud ? QStringLiteral("Impordi töötajate andmed Kelmo failist")
                                             : QStringLiteral("Impordi puudumised Kelmo failist"));
    auto* root = new QVBoxLayout(this);

    auto* failiRida = new QHBoxLayout;
    m_labAndmefail = new QLabel(QStringLiteral("&Andmefail"), this);
    m_eAndmefail = new QLineEdit(this);
    m_eAndmefail->setObjectName(QStringLiteral("EAndmefail"));
    m_eAndmefail->setMinimumWidth(360);
    m_labAndmefail->setBuddy(m_eAndmefail);
    m_btnAndmefail = new QToolButton(this);
    m_btnAndmefail->setObjectName(QStringLiteral("BtnAndmefail"));
    m_btnAndmefail->setText(QStringLiteral("..."));
    m_btnAndmefail->setToolTip(QStringLiteral("Vali andmefail"));
    failiRida->addWidget(m_labAndmefail);
    failiRida->addWidget(m_eAndmefail, 1);
    failiRida->addWidget(m_btnAndmefail);
    root->addLayout(failiRida);

    auto label = [this, root](QLabel*& field, const char* name) {
        field = new QLabel(this);
        field->setObjectName(QString::fromLatin1(name));
        root->addWidget(field);
    };
    label(m_labAmetid, "LabAmetid");
    label(m_labOsakonnad, "LabOsakonnad");
    label(m_labAllyksused, "LabAllyksused");
    label(m_labIsikud, "LabIsikud");
    label(m_labLepingud, "LabLepingud");

    m_mVahelejaetud = new QPlainTextEdit(this);
    m_mVahelejaetud->setObjectName(QStringLiteral("MVahelejaetud"));
    m_mVahelejaetud->setReadOnly(true);
    m_mVahelejaetud->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mVahelejaetud->setVisible(false);
    root->addWidget(m_mVahelejaetud, 1);

    label(m_labInfo, "LabInfo");
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setTextVisible(false);
    root->addWidget(m_progressBar);
    root->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    m_btnOK = buttons->addButton(QStringLiteral("Impordi"), QDialogButtonBox::AcceptRole);
    m_btnOK->setObjectName(QStringLiteral("BtnOK"));
    m_btnCancel = buttons->addButton(QStringLiteral("Tühista"), QDialogButtonBox::RejectRole);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    root->addWidget(buttons);

    // FormCreate: nothing to import until an existing file is named.
    m_btnOK->setEnabled(false);
    m_btnOK->setDefault(true);
    m_progressBar->setValue(0);
    m_progressor = std::make_unique<TKelmoProgressor>(m_progressBar, m_labInfo);

    connect(m_eAndmefail, &QLineEdit::textChanged, this, [this] { EAndmefailChange(); });
    connect(m_btnAndmefail, &QToolButton::clicked, this, [this] { BtnAndmefailClick(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    resize(520, 300);
}

TFImpKelmoFailDlgWnd::~TFImpKelmoFailDlgWnd() = default;

void TFImpKelmoFailDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, KelmoFailEnglishTexts());
}

int TFImpKelmoFailDlgWnd::ImpordiIsikud(QWidget* parent)
{
    TFImpKelmoFailDlgWnd dlg(TReziim::Isikud, parent);
    return dlg.exec();
}

int TFImpKelmoFailDlgWnd::ImpordiPuudumised(QWidget* parent)
{
    TFImpKelmoFailDlgWnd dlg(TReziim::Puudumised, parent);
    return dlg.exec();
}

void TFImpKelmoFailDlgWnd::EAndmefailChange()
{
    const QFileInfo fail(m_eAndmefail->text());
    m_btnOK->setEnabled(!m_tootab && !m_lopetatud && m_eAndmefail->isEnabled() && fail.isFile());
}

void TFImpKelmoFailDlgWnd::BtnAndmefailClick()
{
    const QString title = kelmoTekst(QStringLiteral("Andmefail"));
    const QString filter = kelmoTekst(FailiFilter);
    const QString valitud = m_failiValik ? m_failiValik(title, filter)
                                         : AskOpenFileName(this, title, m_eAndmefail->text(), filter);
    if (!valitud.isEmpty())
        m_eAndmefail->setText(valitud);
}

std::optional<QString> TFImpKelmoFailDlgWnd::kysiParooli()
{
    if (m_parooliKysija)
        return m_parooliKysija();
    bool ok = false;
    const QString parool = QInputDialog::getText(this, kelmoTekst(QStringLiteral("ZIP faili lugemine")),
                                                 kelmoTekst(QStringLiteral("Palun sisesta parool")),
                                                 QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return parool;
}

QStringList TFImpKelmoFailDlgWnd::InitImpDlg()
{
    m_btnCancel->setText(kelmoTekst(QStringLiteral("Katkesta")));
    m_btnOK->setEnabled(false);
    m_eAndmefail->setEnabled(false);
    m_labAndmefail->setEnabled(false);
    m_btnAndmefail->setEnabled(false);
    m_labInfo->setText(kelmoTekst(QStringLiteral("Kontrollin andmefaili...")));
    repaint();
    QThread::msleep(100);
    const QStringList read = kelmofail::LoeAndmefail(
        m_eAndmefail->text(),
        m_reziim == TReziim::Isikud ? kelmofail::IsikuteVeerud() : kelmofail::PuudumisteVeerud(),
        [this] { return kysiParooli(); }, [this](const QString& tekst) { ShowErrorMsg(kelmoTekst(tekst), this); });
    m_progressBar->setRange(0, int(read.size()) + 3);
    return read;
}

void TFImpKelmoFailDlgWnd::impordi()
{
    m_progressor->SetIsCancelled(false);
    const QStringList read = InitImpDlg();
    kelmofail::TVahelejaetud vahelejaetud;
    const auto naitaVahelejaetud = [&] {
        m_mVahelejaetud->setPlainText(vahelejaetud.Tekst(kelmoTekst));
        m_mVahelejaetud->setVisible(vahelejaetud.Arv() > 0 || vahelejaetud.Markusega() > 0);
    };
    try {
        if (m_reziim == TReziim::Isikud) {
            QLabel* const sildid[kelmofail::isSammud] = {m_labAmetid, m_labOsakonnad, m_labAllyksused, m_labIsikud, m_labLepingud};
            kelmofail::TIsikuteImport run;
            run.progressor = m_progressor.get();
            run.sammAlgab = [this](kelmofail::TIsikuteSamm) { repaint(); };
            run.sammTehtud = [&sildid](kelmofail::TIsikuteSamm samm, int arv) {
                sildid[samm]->setText(kelmoTekst(kelmofail::SammuTulemus(samm, arv)));
            };
            kelmofail::ImpordiIsikud(read, run, vahelejaetud);
        } else {
            const int arv = kelmofail::ImpordiPuudumised(read, m_progressor.get(), vahelejaetud);
            m_labAmetid->setText(kelmoTekst(QStringLiteral("Imporditi puudumisi: %1")).arg(arv));
        }
    } catch (...) {
        naitaVahelejaetud();
        throw;
    }
    naitaVahelejaetud();
    m_lopetatud = true;
    m_btnCancel->setText(kelmoTekst(QStringLiteral("Sulge")));
    // Rows the importers skip take no step: the bar ends full all the same.
    m_progressBar->setValue(m_progressBar->maximum());
    m_progressor->SetInfoMsg(QStringLiteral("Valmis!"));
    ShowInfoMsg(kelmoTekst(QStringLiteral("Andmed on imporditud!")), this);
}

void TFImpKelmoFailDlgWnd::BtnOKClick()
{
    if (m_tootab || m_lopetatud || !m_btnOK->isEnabled())
        return;
    m_tootab = true;
    const bool ok = runGuarded([this] {
        try {
            impordi();
        } catch (const EImportKatkestatud&) {
            // "Katkesta" while the import ran: nothing of it is stored and the dialog closes.
            if (!m_progressor->GetIsCancelled())
                throw;
        } catch (const EAppError& e) {
            // The reader's and importer's refusals in the user's language.
            const QString shown = kelmoTekst(e.userText());
            if (shown == e.userText())
                throw;
            throw EAppError(shown);
        }
    });
    m_tootab = false;
    if (m_progressor->GetIsCancelled())
        TFBaseDlgWnd::reject();
    else if (!ok)
        m_labInfo->setText(QString());
}

void TFImpKelmoFailDlgWnd::BtnCancelClick()
{
    reject();
}

void TFImpKelmoFailDlgWnd::reject()
{
    if (m_tootab) {
        m_progressor->SetIsCancelled(true);
        return;
    }
    if (m_lopetatud)
        accept();
    else
        TFBaseDlgWnd::reject();
}

bool TFImpKelmoFailDlgWnd::FormCloseQuery()
{
    // Closing while the import runs stops it first; the dialog closes once it has rolled back.
    if (m_tootab) {
        m_progressor->SetIsCancelled(true);
        return false;
    }
    return true;
}
