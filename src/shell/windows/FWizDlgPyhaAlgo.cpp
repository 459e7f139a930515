/*
 * Edits a holiday's date rule in two steps: the first page picks the kind of rule, the second its
 * numbers. The second page has one set of three inputs that is laid out and filled anew for the
 * chosen kind each time the page is entered, so the day box and the last combo change meaning with
 * the kind. The rule is read when the page is entered and written in CanFinish, which also makes a
 * new one if none was given. EditPyhaAlgo runs the whole course for a caller.
 */
#include "shell/windows/FWizDlgPyhaAlgo.h"

#include "domain/BOPyhad.h"
#include "domain/SysNames.h"
#include "opf/BOBaseImp.h"
#include "opf/OPFGlobal.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace {

// Days of the month in a leap year (a rule holds for every year).
int leapDays(int month)
{
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // With no month chosen the callers pass 0 (index -1 plus 1) and get 31, so the day is not
    // limited too early.
    return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

}  // namespace

TFWizDlgPyhaAlgoWnd::TFWizDlgPyhaAlgoWnd(QWidget* parent) : TFBaseWizardDlgWnd(0, 0, {}, parent)
{
    setObjectName(QStringLiteral("FWizDlgPyhaAlgoWnd"));
    setWindowTitle(QStringLiteral("Püha kuupäeva leidmise algoritm"));
    setMinimumSize(345, 260);

    QWizardPage* first = WPEsileht();
    first->setSubTitle(QStringLiteral("Palun vali meetod kuidas leida kuupäev millele antud püha iga aasta langeb"));
    auto* col = new QVBoxLayout(first);
    for (const char* line : {"nt <b>Uusaasta</b> on igal aastal <b>1. jaanuar</b>il",
                             "nt <b>Emadepäev</b> on <b>mai 2. pühapäev</b>",
                             "nt <b>Suur reede</b> on <b>2 päeva enne munadepüha</b>"})
        col->addWidget(new QLabel(QString::fromUtf8(line), first));
    col->addSpacing(8);
    RBMDay = new QRadioButton(QStringLiteral("kindla kuu kindel päev"), first);
    RBMDay->setObjectName(QStringLiteral("RBMDay"));
    RBWDay = new QRadioButton(QStringLiteral("kindla kuu x nädala nädalapäev"), first);
    RBWDay->setObjectName(QStringLiteral("RBWDay"));
    RBEDay = new QRadioButton(QStringLiteral("x päeva enne või peale munadepüha"), first);
    RBEDay->setObjectName(QStringLiteral("RBEDay"));
    for (QRadioButton* b : {RBMDay, RBWDay, RBEDay})
        col->addWidget(b);
    col->addStretch(1);

    QWizardPage* save = WPSave();
    save->setSubTitle(QStringLiteral("Palun sisesta parameetrid mille abil püha kuupäev leida"));
    // The row starts empty. The three inputs belong to the page from the start, but
    // DoEnterSavePage decides which go into the row and in what order.
    auto* row = new QHBoxLayout(save);
    row->setContentsMargins(16, 16, 16, 16);
    CBKuu = new QComboBox(save);
    CBKuu->setObjectName(QStringLiteral("CBKuu"));
    SEPaev = new QSpinBox(save);
    SEPaev->setObjectName(QStringLiteral("SEPaev"));
    CBWDay = new QComboBox(save);
    CBWDay->setObjectName(QStringLiteral("CBWDay"));
    connect(CBKuu, &QComboBox::currentIndexChanged, this, &TFWizDlgPyhaAlgoWnd::kuuChanged);
    RBMDay->setFocus();
}

// The pointer is kept, not a copy of the rule, so CanFinish writes into the very object given
// here.
void TFWizDlgPyhaAlgoWnd::SetAlgoritm(IBOPyhaCalcAlgo* rule)
{
    m_rule = rule;
    applyRule();
}

Ref<IBOPyhaCalcAlgo> TFWizDlgPyhaAlgoWnd::GetAlgoritm() const { return m_rule; }

// Brings the buttons in line with the rule; with no rule, or one of another kind, none is left on.
// An exclusive button that is on can't be switched off by setChecked(false), so the exclusion is
// lifted while they are cleared.
void TFWizDlgPyhaAlgoWnd::applyRule()
{
    for (QRadioButton* b : {RBMDay, RBWDay, RBEDay}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    if (!m_rule)
        return;
    switch (m_rule->GetLiik()) {
    case calFixDate: RBMDay->setChecked(true); break;
    case calXthWDay: RBWDay->setChecked(true); break;
    case calEaster: RBEDay->setChecked(true); break;
    default: break;
    }
}

void TFWizDlgPyhaAlgoWnd::DoAfterShow()
{
    TFBaseWizardDlgWnd::DoAfterShow();
    // Filling an empty combo selects its first entry and would call kuuChanged. The month is then
    // set to -1, so January isn't taken as chosen by default.
    const QSignalBlocker quiet(CBKuu);
    CBKuu->clear();
    CBKuu->addItems(SysNames().LongMonthNames);
    CBKuu->setCurrentIndex(-1);
    applyRule();
}

int TFWizDlgPyhaAlgoWnd::chosenKind() const
{
    return RBMDay->isChecked() ? calFixDate : RBWDay->isChecked() ? calXthWDay : RBEDay->isChecked() ? calEaster : calUnknown;
}

void TFWizDlgPyhaAlgoWnd::DoEnterSavePage()
{
    const int kind = chosenKind();
    auto* row = static_cast<QHBoxLayout*>(WPSave()->layout());
    // This deletes the layout's items, not the widgets in them, which stay children of the page
    // and are added again below.
    while (row->count() > 0)
        delete row->takeAt(0);
    CBKuu->setVisible(kind != calEaster);
    CBWDay->setVisible(kind != calFixDate);
    SEPaev->setVisible(true);
    const QSignalBlocker quiet(CBWDay);
    CBWDay->clear();
    if (kind == calFixDate) {
        row->addWidget(SEPaev);
        row->addWidget(CBKuu, 1);
    } else if (kind == calXthWDay) {
        row->addWidget(CBKuu, 1);
        row->addWidget(SEPaev);
        row->addWidget(CBWDay, 1);
        SEPaev->setRange(1, 6);
        // Monday first, Sunday last.
        for (int day = 2; day <= 7; ++day)
            CBWDay->addItem(LongDayName(day));
        // The rule counts weekdays from Sunday as 1, the combo from Monday as index 0. Param 2 is
        // therefore index 0, 7 is index 5 and 1 is index 6; CanFinish turns this back.
        CBWDay->addItem(LongDayName(1));
        CBWDay->setCurrentIndex(-1);
        if (m_rule && m_rule->GetLiik() == calXthWDay)
            CBWDay->setCurrentIndex(m_rule->GetParam() == 1 ? 6 : m_rule->GetParam() - 2);
    } else {
        row->addWidget(SEPaev);
        row->addWidget(CBWDay, 1);
        SEPaev->setRange(0, 364);
        CBWDay->addItems({QStringLiteral("päeva enne munadepüha"), QStringLiteral("päeva peale munadepüha")});
        CBWDay->setCurrentIndex(-1);
        // The direction is kept in Param, -1 before Easter and 1 after, and the day count itself
        // is never negative. Two days before Easter is Paev 2 with Param -1.
        if (m_rule && m_rule->GetLiik() == calEaster)
            CBWDay->setCurrentIndex(m_rule->GetParam() == -1 ? 0 : m_rule->GetParam() == 1 ? 1 : -1);
    }
    row->addStretch(0);
    int paev = SEPaev->value();
    // The rule's numbers are taken over only if they were made for the chosen kind: a day of the
    // month means nothing as a week number. For another kind the inputs keep what they hold,
    // within the new range.
    if (m_rule && m_rule->GetLiik() == kind) {
        const QSignalBlocker quietKuu(CBKuu);
        CBKuu->setCurrentIndex(m_rule->GetKuu() - 1);
        paev = m_rule->GetPaev();
    }
    // This waits until the month is set, because the upper limit depends on it. A day of 31 with
    // February gives the range 1 to 29 and becomes 29.
    if (kind == calFixDate)
        SEPaev->setRange(1, leapDays(CBKuu->currentIndex() + 1));
    // Brought into the range.
    SEPaev->setValue(qBound(SEPaev->minimum(), paev, SEPaev->maximum()));
}

// Keeps the day possible for the new month: 31 with March turns into 30 when April is picked, and
// stays 30 on the way back. For the other kinds the box holds a week number or a count of days,
// which the month must not limit.
void TFWizDlgPyhaAlgoWnd::kuuChanged()
{
    if (chosenKind() != calFixDate)
        return;
    const int paev = SEPaev->value();
    SEPaev->setRange(1, leapDays(CBKuu->currentIndex() + 1));
    SEPaev->setValue(qBound(SEPaev->minimum(), paev, SEPaev->maximum()));
}

// Writes the inputs into the rule first and then lets the rule check itself. On errors the wizard
// stays open with their text, and a rule made here is kept for the next try.
bool TFWizDlgPyhaAlgoWnd::CanFinish()
{
    if (!m_rule)
        m_rule = opfService().CreateNew<IBOPyhaCalcAlgo>();
    const int kind = chosenKind();
    m_rule->SetKuu(static_cast<quint16>(CBKuu->currentIndex() + 1));
    m_rule->SetPaev(SEPaev->value());
    if (kind == calFixDate) {
        m_rule->SetLiik(calFixDate);
        m_rule->SetParam(0);
    } else if (kind == calXthWDay) {
        m_rule->SetLiik(calXthWDay);
        // Index 0 (Monday) gives 2 and index 5 gives 7. Index 6 (Sunday) gives 8, which wraps to
        // 1.
        int param = CBWDay->currentIndex() + 2;
        if (param > 7)
            param -= 7;
        m_rule->SetParam(param);
    } else if (kind == calEaster) {
        m_rule->SetLiik(calEaster);
        m_rule->SetParam(CBWDay->currentIndex() == 0 ? -1 : 1);
        // Has to come after the common SetKuu above, since the hidden month box may still hold a
        // month picked for another kind.
        m_rule->SetKuu(0);
    }
    const Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    if (m_rule->IsValid(errors.get()))
        return true;
    CantLeavePage(errors->GetMessagesAsText());
    return false;
}

bool EditPyhaAlgo(Ref<IBOPyhaCalcAlgo>& rule, QWidget* parent)
{
    TFWizDlgPyhaAlgoWnd dlg(parent);
    dlg.SetAlgoritm(rule.get());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Matters when the caller came with no rule: this hands over the one made in CanFinish, which
    // outlives the dialog through the Ref. After a cancel the caller's Ref is left as it was.
    rule = dlg.GetAlgoritm();
    return true;
}
