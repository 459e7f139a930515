#include "exchange/windows/FImpKelmoFail.h"

#include "exchange/ImpKelmoFail.h"
#include "exchange/KelmoFailLugeja.h"
#include "forms/base/FileDialogs.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/ProgressorPrgBar.h"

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
    m_progressor = std::make_unique<TProgressorJvXPPrgBar>(m_progressBar, m_labInfo);

    connect(m_eAndmefail, &QLineEdit::textChanged, this, [this] { EAndmefailChange(); });
    connect(m_btnAndmefail, &QToolButton::clicked, this, [this] { BtnAndmefailClick(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    resize(520, 300);
}

TFImpKelmoFailDlgWnd::~TFImpKelmoFailDlgWnd() = default;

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
    const QString title = QStringLiteral("Andmefail");
    const QString valitud = m_failiValik ? m_failiValik(title, FailiFilter)
                                         : AskOpenFileName(this, title, m_eAndmefail->text(), FailiFilter);
    if (!valitud.isEmpty())
        m_eAndmefail->setText(valitud);
}

std::optional<QString> TFImpKelmoFailDlgWnd::kysiParooli()
{
    if (m_parooliKysija)
        return m_parooliKysija();
    bool ok = false;
    const QString parool = QInputDialog::getText(this, QStringLiteral("ZIP faili lugemine"), QStringLiteral("Palun sisesta parool"),
                                                 QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return parool;
}

QStringList TFImpKelmoFailDlgWnd::InitImpDlg()
{
    m_btnCancel->setText(QStringLiteral("Katkesta"));
    m_btnOK->setEnabled(false);
    m_eAndmefail->setEnabled(false);
    m_labAndmefail->setEnabled(false);
    m_btnAndmefail->setEnabled(false);
    m_labInfo->setText(QStringLiteral("Kontrollin andmefaili..."));
    repaint();
    QThread::msleep(100);
    const QStringList read = kelmofail::LoeAndmefail(
        m_eAndmefail->text(),
        m_reziim == TReziim::Isikud ? kelmofail::IsikuteVeerud() : kelmofail::PuudumisteVeerud(),
        [this] { return kysiParooli(); }, [this](const QString& tekst) { ShowErrorMsg(tekst, this); });
    m_progressBar->setRange(0, int(read.size()) + 3);
    return read;
}

void TFImpKelmoFailDlgWnd::impordi()
{
    m_progressor->SetIsCancelled(false);
    const QStringList read = InitImpDlg();
    kelmofail::TVahelejaetud vahelejaetud;
    const auto naitaVahelejaetud = [&] {
        m_mVahelejaetud->setPlainText(vahelejaetud.Tekst());
        m_mVahelejaetud->setVisible(vahelejaetud.Arv() > 0 || vahelejaetud.Markusega() > 0);
    };
    try {
        if (m_reziim == TReziim::Isikud) {
            QLabel* const sildid[kelmofail::isSammud] = {m_labAmetid, m_labOsakonnad, m_labAllyksused, m_labIsikud, m_labLepingud};
            kelmofail::TIsikuteImport run;
            run.progressor = m_progressor.get();
            run.sammAlgab = [this](kelmofail::TIsikuteSamm) { repaint(); };
            run.sammTehtud = [&sildid](kelmofail::TIsikuteSamm samm, int arv) {
                sildid[samm]->setText(kelmofail::SammuTulemus(samm, arv));
            };
            kelmofail::ImpordiIsikud(read, run, vahelejaetud);
        } else {
            const int arv = kelmofail::ImpordiPuudumised(read, m_progressor.get(), vahelejaetud);
            m_labAmetid->setText(QStringLiteral("Imporditi puudumisi: %1").arg(arv));
        }
    } catch (...) {
        naitaVahelejaetud();
        throw;
    }
    naitaVahelejaetud();
    m_lopetatud = true;
    m_btnCancel->setText(QStringLiteral("Sulge"));
    // Rows the importers skip take no step: the bar ends full all the same.
    m_progressBar->setValue(m_progressBar->maximum());
    m_progressor->SetInfoMsg(QStringLiteral("Valmis!"));
    ShowInfoMsg(QStringLiteral("Andmed on imporditud!"), this);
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
