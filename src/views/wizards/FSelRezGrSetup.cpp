/*
 * Collects a regime, the day of its cycle to begin with and a date range. SetReziim fills the day
 * list from the regime's days, whether the user or the program chose it. AlatesMuutus and
 * KuniMuutus keep the two dates in step and show their weekdays beside them. The getters read
 * straight from the fields, so an unfinished page gives an empty regime, a day index of -1 or
 * empty dates.
 */
#include "views/wizards/FSelRezGrSetup.h"

#include "domain/SysNames.h"
#include "forms/widgets/DateEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/uAppUtils.h"
#include "schedule/BOTyypGr.h"
#include "views/wizards/WizardTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TFSelRezGrSetupWnd::TFSelRezGrSetupWnd(QWidget* host) : TFBaseChildWnd(host)
{
    setObjectName(QStringLiteral("FSelRezGrSetupWnd"));
    auto* grid = new QGridLayout(this);
    m_reziim = new TPickerEdit(this);
    m_reziim->setObjectName(QStringLiteral("CBReziim"));
    m_reziim->SetPickType(IBOTyypgraafik::iid());
    m_paev = new QComboBox(this);
    m_paev->setObjectName(QStringLiteral("CBPaev"));
    m_alates = new TDateEdit(this);
    m_alates->setObjectName(QStringLiteral("DEAlates"));
    m_alates->SetShowButton(false);
    m_kuni = new TDateEdit(this);
    m_kuni->setObjectName(QStringLiteral("DEKuni"));
    m_kuni->SetShowButton(false);
    m_algInfo = new QLabel(this);
    m_algInfo->setObjectName(QStringLiteral("LabAlgInfo"));
    m_lopInfo = new QLabel(this);
    m_lopInfo->setObjectName(QStringLiteral("LabLopInfo"));
    int row = 0;
    // Both loops share the row counter, so the dates follow below the pickers. The buddy makes the
    // caption's & shortcut move to the field.
    for (auto [caption, field] : {std::pair<const char*, QWidget*>{"&Reziim", m_reziim}, {"&Esimene päev", m_paev}}) {
        auto* label = new QLabel(WizardText(QString::fromUtf8(caption)), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    }
    for (auto [caption, field, info] : {std::tuple{"&Alates", m_alates, m_algInfo}, std::tuple{"&Kuni", m_kuni, m_lopInfo}}) {
        auto* label = new QLabel(WizardText(QString::fromUtf8(caption)), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(info, row++, 2);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    // The picker already holds the new regime; passing it through SetReziim refills the day list,
    // which would otherwise still show the previous cycle.
    connect(m_reziim, &TPickerEdit::userChanged, this,
            [this] { SetReziim(m_reziim->ObjectAs<IBOTyypgraafik>()); });
    connect(m_alates, &TDateEdit::dateChanged, this, &TFSelRezGrSetupWnd::AlatesMuutus);
    connect(m_kuni, &TDateEdit::dateChanged, this, &TFSelRezGrSetupWnd::KuniMuutus);
    setMinimumSize(420, 180);
}

void TFSelRezGrSetupWnd::showEvent(QShowEvent* e)
{
    TFBaseChildWnd::showEvent(e);
    if (m_naidatud)
        return;
    m_naidatud = true;
    // The first showing starts without a regime, so one set before it is dropped; call SetReziim
    // after the page has been shown. Later showings keep what was chosen.
    SetReziim({});
    if (!m_alates->IsEmpty())
        AlatesMuutus();
}

void TFSelRezGrSetupWnd::SetAlgKuu(int aasta, int kuu)
{
    m_alates->SetDate(encodeDate(aasta, kuu, 1));
    AlatesMuutus();
}

void TFSelRezGrSetupWnd::SetReziim(const Ref<IBOTyypgraafik>& reziim)
{
    {
        // Keeps setting the object from coming back here through the picker's own signal.
        const QSignalBlocker block(m_reziim);
        m_reziim->SetObject(Ref<IBOBase>(reziim.get()));
    }
    m_paev->clear();
    if (!reziim)
        return;
    const Ref<ITyypgraafikuPaevad> paevad = reziim->GetTyypPaevad();
    // Items are added in the order of the cycle, so the combo's index is also the day's index in
    // GetFirstDay.
    for (int i = 0; i < paevad->GetCount(); ++i)
        m_paev->addItem(paevad->GetItem(i)->Description());
    // A cycle of one day leaves nothing to choose; for a longer one the user must pick the day.
    m_paev->setCurrentIndex(paevad->GetCount() == 1 ? 0 : -1);
}

Ref<IBOTyypgraafik> TFSelRezGrSetupWnd::GetSelectedGraafik() const { return m_reziim->ObjectAs<IBOTyypgraafik>(); }

int TFSelRezGrSetupWnd::GetFirstDayIndex() const { return m_paev->currentIndex(); }

Ref<IBOTyypgraafikuPaev> TFSelRezGrSetupWnd::GetFirstDay() const
{
    const Ref<IBOTyypgraafik> reziim = GetSelectedGraafik();
    if (!reziim || GetFirstDayIndex() < 0)
        return {};
    return reziim->GetTyypPaevad()->itemAs<IBOTyypgraafikuPaev>(GetFirstDayIndex());
}

TDateTime TFSelRezGrSetupWnd::GetAlates() const { return m_alates->Date(); }
TDateTime TFSelRezGrSetupWnd::GetKuni() const { return m_kuni->Date(); }

void TFSelRezGrSetupWnd::AlatesMuutus()
{
    const TDateTime alates = m_alates->Date();
    if (isEmptyDate(alates)) {
        m_algInfo->clear();
        return;
    }
    // A start after the end pulls the end to the close of the start's month: with the end on 28
    // February, a start of 10 March gives 31 March. An empty end stays empty.
    if (!m_kuni->IsEmpty() && alates > m_kuni->Date())
        m_kuni->SetDate(MakeEOMDate(alates));
    m_algInfo->setText(LongDayName(dayOfWeek(alates)));
}

void TFSelRezGrSetupWnd::KuniMuutus()
{
    const TDateTime kuni = m_kuni->Date();
    const TDateTime alates = m_alates->Date();
    if (isEmptyDate(kuni)) {
        m_lopInfo->clear();
        return;
    }
    // Once there is a start, the range stays within its month and cannot run backwards; an end
    // outside that span is replaced by the month's last day.
    if (!isEmptyDate(alates) && (kuni > MakeEOMDate(alates) || kuni < alates))
        m_kuni->SetDate(MakeEOMDate(alates));
    // The date is read again, because the line above may have replaced the one in kuni.
    m_lopInfo->setText(LongDayName(dayOfWeek(m_kuni->Date())));
}
