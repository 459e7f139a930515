#include "exchange/windows/FWizDlgSaveKelmoPalk.h"

#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "exchange/cExpKelmoXML.h"
#include "forms/base/FShowProgress.h"
#include "opf/IniFile.h"
#include "forms/base/MsgDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QToolButton>
#include <QWizardPage>

#include <exception>

namespace {

const QString LastDirUsed = QStringLiteral("LastDirUsed");

// The hourglass for a scope, reset also when the scope ends by an error.
class TOotekursor {
public:
    TOotekursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TOotekursor() { QApplication::restoreOverrideCursor(); }
    TOotekursor(const TOotekursor&) = delete;
    TOotekursor& operator=(const TOotekursor&) = delete;
};

QString tooleping(int n) { return QString::number(n) + QStringLiteral(" tööleping"); }

// The save page's subtitle until the page is entered with contracts to check.
const QString SalvestaPealkiri = QStringLiteral("Palun kontrolli, et sisestatud andmed oleksid õiged. Kui soovid neid andmeid "
                                                "salvestada, siis vajuta nupule \"Salvesta\".");

}  // namespace

QString KaustaOsa(const QString& fileName) { return fileName.left(fileName.lastIndexOf(u'/') + 1); }

QString FailiNimeks(const QString& text)
{
    QString t = text;
    for (QChar& c : t)
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return t;
}

TFWizDlgSaveKelmoPalkWnd::TFWizDlgSaveKelmoPalkWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizDlgBatchJobWnd(aasta, kuu, filterBO, parent)
{
    setWindowTitle(QStringLiteral("Salvesta Kelmo Palgaprogrammi importfail"));
    WPEsileht()->setSubTitle(QStringLiteral("Palun vali milliseid andmeid soovid Kelmo palgaprogrammi importida"));
    WPSelTLeps()->setSubTitle(QStringLiteral("Vali töölepingud mille tööajaandmeid soovid eksportida"));
    WPSave()->setSubTitle(SalvestaPealkiri);

    // The labels and the file on one layer, the list of employees without a table number over them.
    m_pages = new QStackedLayout(WPSave());
    auto* andmed = new QWidget(WPSave());
    auto* form = new QFormLayout(andmed);
    m_labInfoKuu = new QLabel(andmed);
    m_labInfoKuu->setObjectName(QStringLiteral("LabInfoKuu"));
    m_labMainObj = new QLabel(QStringLiteral("Allüksus"), andmed);
    m_labMainObj->setObjectName(QStringLiteral("LabMainObj"));
    m_labYksus = new QLabel(andmed);
    m_labYksus->setObjectName(QStringLiteral("LabYksus"));
    auto* fail = new QWidget(andmed);
    auto* failRida = new QHBoxLayout(fail);
    failRida->setContentsMargins(0, 0, 0, 0);
    failRida->setSpacing(0);
    m_ceOutFile = new QLineEdit(fail);
    m_ceOutFile->setObjectName(QStringLiteral("CEOutFile"));
    m_ceOutFileButton = new QToolButton(fail);
    m_ceOutFileButton->setObjectName(QStringLiteral("CEOutFileButton"));
    m_ceOutFileButton->setText(QStringLiteral("..."));
    m_ceOutFileButton->setFocusPolicy(Qt::NoFocus);
    failRida->addWidget(m_ceOutFile);
    failRida->addWidget(m_ceOutFileButton);
    form->addRow(QStringLiteral("Kuu"), m_labInfoKuu);
    form->addRow(m_labMainObj, m_labYksus);
    auto* failiSilt = new QLabel(QStringLiteral("&Väljundfail"), andmed);
    failiSilt->setBuddy(m_ceOutFile);
    form->addRow(failiSilt, fail);
    m_pages->addWidget(andmed);

    auto* logiKiht = new QWidget(WPSave());
    auto* logiRaam = new QVBoxLayout(logiKiht);
    logiRaam->setContentsMargins(8, 8, 8, 8);
    m_mLog = new QPlainTextEdit(logiKiht);
    m_mLog->setObjectName(QStringLiteral("MLog"));
    m_mLog->setReadOnly(true);
    logiRaam->addWidget(m_mLog);
    m_pages->addWidget(logiKiht);

    connect(m_ceOutFileButton, &QToolButton::clicked, this, [this] { CEOutFileButtonClick(); });
    m_fileDialog = [this](const QString& title, const QString& filter, const QString& proposed) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    };
}

bool TFWizDlgSaveKelmoPalkWnd::MLogShown() const { return m_pages->currentWidget() == m_mLog->parentWidget(); }

void TFWizDlgSaveKelmoPalkWnd::setSaveEnabled(bool enabled)
{
    m_saveEnabled = enabled;
    SaveEnabledChanged();
}

void TFWizDlgSaveKelmoPalkWnd::UpdateOutFileName()
{
    QString alus = QStringLiteral("WEX");
    if (const Ref<IBORegisterExt> r = supports<IBORegisterExt>(GetBatchObj().get())) {
        const QString kood = r->GetExternalID();
        alus = FailiNimeks(kood.isEmpty() ? r->GetName() : kood);
    }
    m_ceOutFile->setText(KaustaOsa(m_ceOutFile->text()) + alus + QStringLiteral("_%1%2.xml").arg(GetAasta()).arg(GetKuu(), 2, 10, QLatin1Char('0')));
}

bool TFWizDlgSaveKelmoPalkWnd::OutFilenameIsOK(const QString& fileName)
{
    const QString kaust = KaustaOsa(fileName);
    if (kaust.isEmpty() || !QFileInfo(kaust).isDir()) {
        CantLeavePage(QStringLiteral("Kataloogi \"%1\" ei eksisteeri!\r\n\r\nPalun sisesta korrektne kataloogitee.").arg(kaust));
        return false;
    }
    if (QFileInfo::exists(fileName))
        return AskYesNo(QStringLiteral("Fail \"%1\" on juba olemas! Kas soovid seda üle kirjutada?").arg(fileName), this);
    return true;
}

void TFWizDlgSaveKelmoPalkWnd::CEOutFileButtonClick()
{
    const QString valitud = m_fileDialog(QStringLiteral("Vali väljundfail"), QStringLiteral("XML failid (*.xml);;Kõik failid (*)"),
                                         m_ceOutFile->text());
    if (!valitud.isEmpty() && OutFilenameIsOK(valitud))
        m_ceOutFile->setText(valitud);
}

void TFWizDlgSaveKelmoPalkWnd::DoEnterSavePage()
{
    TFBaseWizDlgBatchJobWnd::DoEnterSavePage();
    setSaveEnabled(false);
    WPSave()->setSubTitle(SalvestaPealkiri);
    m_mLog->clear();
    m_pages->setCurrentIndex(0);
    UpdateOutFileName();
    m_labInfoKuu->setText(QString::number(GetAasta()) + u' ' + LongMonthName(GetKuu()));

    m_lepingud = GetToolepingud();
    const int n = m_lepingud ? m_lepingud->GetCount() : 0;
    m_labMainObj->clear();
    const TBatchKind kind = GetBatchKind();
    if (kind == bkCustom) {
        m_labYksus->setText(QStringLiteral("Valitud ") + tooleping(n) + (n > 1 ? QStringLiteral("ut") : QString()));
    } else if (kind == bkAll) {
        m_labYksus->setText(QStringLiteral("Kõik töölepingud (kokku %1)").arg(n));
    } else {
        m_labMainObj->setText(BatchKindCaption(kind));
        const Ref<IBOBase> obj = GetBatchObj();
        m_labYksus->setText(obj ? obj->Description() + QStringLiteral(" (") + tooleping(n) + (n == 1 ? QStringLiteral(")") : QStringLiteral("ut)"))
                                : QString());
    }

    if (n == 0) {
        ShowInfoMsg(QStringLiteral("Tingimusele vastavaid töölepinguid ei ole!"), this);
        return;
    }
    QStringList puudu;
    {
        const TOotekursor kursor;
        for (int i = 0; i < n; ++i) {
            const Ref<IBOTooleping> leping = supports<IBOTooleping>(m_lepingud->GetItem(i));
            const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>();
            if (tooline && tooline->GetExternID().isEmpty())
                puudu << tooline->Description();
        }
    }
    if (puudu.isEmpty()) {
        WPSave()->setSubTitle(QStringLiteral("Palun kontrolli, kas valitud parameetrid on õiged. Kui soovid neid andmeid "
                                             "salvestada, siis vajuta nupule [Salvesta]."));
        setSaveEnabled(true);
        return;
    }
    m_mLog->setPlainText(QStringLiteral("Töötajad kellel puudub tabelinumber:\n") + puudu.join(u'\n'));
    const QString palve = QStringLiteral("Palun sisesta töötajatele, kelle nimi on ekraanil olevas nimekirjas, töötaja kaardile "
                                         "Kelmo palgaprogrammi tabelinumber.");
    WPSave()->setSubTitle(palve);
    ShowErrorMsg(QStringLiteral("Ei saa importfaili luua, kuna osadel töötajatel ei ole sisestatud Kelmo palgaprogrammi "
                                "tabelinumbrit!\r\n\r\n")
                     + palve,
                 this);
    m_pages->setCurrentIndex(1);
}

bool TFWizDlgSaveKelmoPalkWnd::CanFinish()
{
    const QString fileName = m_ceOutFile->text();
    if (!m_saveEnabled || !OutFilenameIsOK(fileName))
        return false;
    bool kirjutatud = false;
    std::exception_ptr viga;
    {
        TFDlgShowProgressWnd progress(this);
        progress.LabCaption()->setText(QStringLiteral("Salvestan tööaja andmed..."));
        progress.SetIsCancellable(true);
        // An error ends the job (a dialog that can be cancelled would wait for its button) and is shown after it.
        progress.Execute([&] {
            try {
                const TOotekursor kursor;
                TExportKelmoXML export_;
                export_.Aasta = quint16(GetAasta());
                export_.Kuu = quint16(GetKuu());
                export_.Progressor = &progress.GetProgressor();
                kirjutatud = export_.Export(fileName, m_lepingud.get());
            } catch (...) {
                viga = std::current_exception();
            }
        });
    }
    if (viga) {
        try {
            std::rethrow_exception(viga);
        } catch (const EAppError& e) {
            ShowErrorMsg(e.message(), this);
        } catch (const std::exception& e) {
            ShowErrorMsg(QString::fromLocal8Bit(e.what()), this);
        }
        return false;
    }
    // A cancelled file is not written; the page stays for another try.
    if (!kirjutatud)
        return false;
    ShowInfoMsg(QStringLiteral("Andmed on salvestatud faili\r\n") + fileName, this);
    return true;
}

void TFWizDlgSaveKelmoPalkWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseWizDlgBatchJobWnd::DoLoadFormSetup(ini, section);
    const QString kaust = ini.ReadString(section, LastDirUsed, QString());
    if (!kaust.isEmpty() && QFileInfo(kaust).isDir())
        m_ceOutFile->setText(kaust.endsWith(u'/') ? kaust : kaust + u'/');
    else
        m_ceOutFile->clear();
}

void TFWizDlgSaveKelmoPalkWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseWizDlgBatchJobWnd::DoSaveFormSetup(ini, section);
    ini.WriteString(section, LastDirUsed, KaustaOsa(m_ceOutFile->text()));
}
