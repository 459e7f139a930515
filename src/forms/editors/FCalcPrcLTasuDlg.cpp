/*
 * Works out an extra pay amount from a contract's tariff, a clock time and a percentage, and shows
 * it again as the inputs change. The caller gives the date, then the contract, then optionally its
 * own minutes, and after OK reads GetLisatasuSumma. No member keeps the amount: the label and the
 * caller both derive it from the field texts. That reading first completes the time text, so a
 * flag keeps the completion from starting a second one or a sum update.
 */
#include "forms/editors/FCalcPrcLTasuDlg.h"

#include "domain/BOTooleping.h"
#include "forms/editors/EditorTexts.h"
#include "forms/widgets/ClockEdit.h"
#include "opf/AppError.h"
#include "opf/uAppUtils.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

#include <cmath>

namespace {

// Pads both parts to two digits, the five-character shape GetLisatasuSumma reads for times under
// 100 hours: 450 gives 450 / 60 = 7 and 450 % 60 = 30, so "07:30".
QString aegTekst(int minutes)
{
    minutes = std::max(minutes, 0);
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

TFCalcPrcLTasuDlgWnd::TFCalcPrcLTasuDlgWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Arvuta lisatasu summa"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    // Until a date is set, SetTooleping shows the tariff but leaves the time alone.
    m_kuupaev = EmptyDate;
    auto* form = new QFormLayout(ClientArea());
    ETooH = new TClockEdit(ClientArea());
    ETooH->setObjectName(QStringLiteral("ETooH"));
    ETooH->setPlaceholderText(QStringLiteral("hh:mm"));
    ETooH->setMaximumWidth(70);
    EProtsent = new QLineEdit(QStringLiteral("0.00"), ClientArea());
    EProtsent->setObjectName(QStringLiteral("EProtsent"));
    EProtsent->setAlignment(Qt::AlignRight);
    EProtsent->setMaximumWidth(70);
    EProtsent->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*(\\.[0-9]{0,2})?")), EProtsent));
    LabTariif = new QLabel(ClientArea());
    LabTariif->setObjectName(QStringLiteral("LabTariif"));
    LabSumma = new QLabel(ClientArea());
    LabSumma->setObjectName(QStringLiteral("LabSumma"));
    auto* labAeg = new QLabel(QStringLiteral("&Tööaeg"), ClientArea());
    labAeg->setBuddy(ETooH);
    auto* labProtsent = new QLabel(QStringLiteral("&Protsent"), ClientArea());
    labProtsent->setBuddy(EProtsent);
    form->addRow(labAeg, ETooH);
    form->addRow(labProtsent, EProtsent);
    form->addRow(QStringLiteral("Tariif"), LabTariif);
    form->addRow(QStringLiteral("Summa"), LabSumma);

    // The sum follows the time once it is left (the completion rewrites the text, which must not happen
    // under the user's typing) and the percentage as it changes.
    connect(ETooH, &QLineEdit::editingFinished, this, [this] { ETooHComplete(); });
    connect(EProtsent, &QLineEdit::textChanged, this, [this] { UpdateSumma(); });
    connect(EProtsent, &QLineEdit::editingFinished, this, [this] { UpdateSumma(); });
    setMinimumWidth(260);
}

TFCalcPrcLTasuDlgWnd::~TFCalcPrcLTasuDlgWnd()
{
    // The fields lose the focus as the dialog goes: the dialog's handlers are gone by then.
    disconnect(ETooH, nullptr, this, nullptr);
    disconnect(EProtsent, nullptr, this, nullptr);
}

void TFCalcPrcLTasuDlgWnd::SetTooleping(IBOTooleping* tooleping)
{
    m_tooleping = Ref<IBOTooleping>(tooleping);
    if (!tooleping) {
        LabTariif->clear();
        UpdateSumma();
        return;
    }
    LabTariif->setText(tooleping->GetTariif().twoDecimalText());
    // The date is read only here, so a SetKuupaev made after the contract would not bring its work
    // time in.
    if (!isEmptyDate(m_kuupaev))
        ETooH->setText(aegTekst(tooleping->GetPaevaTootunnid(0, nullptr, m_kuupaev)));
    UpdateSumma();
}

void TFCalcPrcLTasuDlgWnd::SetMinutes(int minutes)
{
    ETooH->setText(aegTekst(minutes));
    // QLineEdit::setText does not emit editingFinished, so the sum has to be asked for here.
    UpdateSumma();
}

void TFCalcPrcLTasuDlgWnd::complete()
{
    if (m_completing)
        return;
    m_completing = true;
    // The guard resets the flag also when Complete throws; a flag left set would stop all later
    // sum updates.
    const auto done = qScopeGuard([this] { m_completing = false; });
    ETooH->Complete();
}

void TFCalcPrcLTasuDlgWnd::ETooHComplete()
{
    complete();
    UpdateSumma();
}

Currency TFCalcPrcLTasuDlgWnd::GetLisatasuSumma()
{
    if (!m_tooleping)
        return {};
    // Lets a caller read the amount even when the time field has not yet been left.
    complete();
    const QString aeg = ETooH->text().trimmed();
    if (aeg.size() != 5)
        return {};
    bool hOk = false;
    bool mOk = false;
    // Hours come from characters 0 and 1, minutes from 3 and 4; a part that is no number makes the
    // amount 0.
    const int h = aeg.mid(0, 2).trimmed().toInt(&hOk);
    const int m = aeg.mid(3, 2).trimmed().toInt(&mOk);
    if (!hOk || !mOk)
        return {};
    const double protsent = EProtsent->text().toDouble();
    // Dividing by 60.0 keeps the part hours: "07:30" is 7.5, so a tariff of 10.00 at 20 percent
    // gives 10 x 7.5 x 0.2 = 15.00.
    return Currency::fromDouble(m_tooleping->GetTariif().toDouble() * (h + m / 60.0) * (protsent / 100));
}

void TFCalcPrcLTasuDlgWnd::UpdateSumma()
{
    if (m_completing)
        return;  // the completion's own text change: the sum follows once it is done
    try {
        LabSumma->setText(GetLisatasuSumma().twoDecimalText());
    } catch (const EAppError&) {
        LabSumma->clear();  // an amount beyond what the fixed point holds has no text
    }
}

void TFCalcPrcLTasuDlgWnd::ActBtnOKUpdate(QAction* action)
{
    QString aeg = ETooH->text();
    aeg.remove(u' ');
    // Blanks do not count towards the length, and the time may still be unfinished, as reading the
    // amount completes it.
    action->setEnabled(aeg.size() >= 3 && EProtsent->text().toDouble() > 0);
}

void TFCalcPrcLTasuDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, ExtraPayEnglishTexts());
}
