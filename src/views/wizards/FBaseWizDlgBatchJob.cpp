/*
 * Runs the first page of the batch wizards, where a year, a month and a set of contracts are
 * chosen, and turns that choice into a contract list. The batch kind and its object are kept in
 * step: picking a kind clears the object and opens the picker, while setting an object selects the
 * kind that fits it. Both ways meet in SetFilterBO, which also updates the picker. Hand-picked
 * contracts take an extra page that the other kinds skip, and its selection is stored when that
 * page is left by Next. GetToolepingud then reads the list from whichever source the kind calls
 * for.
 */
#include "views/wizards/FBaseWizDlgBatchJob.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "domain/SysNames.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "schedule/BOTyypGr.h"
#include "store/cWEXQuerys.h"
#include "views/wizards/FSelToolepingud.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

QString BatchKindCaption(TBatchKind kind)
{
    switch (kind) {
    case bkAllyksus:
        return WizardText(QStringLiteral("Allüksus"));
    case bkOsakond:
        return WizardText(QStringLiteral("Jaoskond"));
    case bkTeam:
        return WizardText(QStringLiteral("Brigaad"));
    case bkReziim:
        return WizardText(QStringLiteral("Reziim"));
    case bkAmet:
        return WizardText(QStringLiteral("Amet"));
    case bkCustom:
        return WizardText(QStringLiteral("Vali töötajad"));
    case bkAll:
        return WizardText(QStringLiteral("Kõik töötajad"));
    default:
        // bkNone has no caption; ValidatePage therefore words its message for that kind
        // separately.
        return QString();
    }
}

TFBaseWizDlgBatchJobWnd::TFBaseWizDlgBatchJobWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizardDlgWnd(aasta, kuu, filterBO, parent)
{
    SetEnglishTexts(&WizardEnglishTexts());
    auto* form = new QFormLayout(WPEsileht());
    m_aasta = new QSpinBox(WPEsileht());
    m_aasta->setObjectName(QStringLiteral("SEAasta"));
    m_aasta->setRange(1990, 2100);
    // The spin box clamps the value to the range set just before, so a year such as 1980 shows as
    // 1990.
    m_aasta->setValue(aasta);
    m_kuu = new QComboBox(WPEsileht());
    m_kuu->setObjectName(QStringLiteral("CBKuu"));
    m_kuu->addItems(SysNames().LongMonthNames);
    m_kuu->setMaxVisibleItems(12);
    // The list counts from 0 and months from 1, so March (3) is row 2 and GetKuu adds the 1 back.
    // A month of 0 gives row -1, nothing selected, which GetKuu reports as 0 and ValidatePage
    // refuses.
    m_kuu->setCurrentIndex(kuu - 1);
    m_kind = new QComboBox(WPEsileht());
    m_kind->setObjectName(QStringLiteral("CBBatchKind"));
    m_cebatchObj = new TPickerEdit(WPEsileht());
    m_cebatchObj->setObjectName(QStringLiteral("CEBatchObj"));
    m_cebatchObj->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return pick(text, bo); });
    form->addRow(WizardText(QStringLiteral("&Aasta")), m_aasta);
    form->addRow(WizardText(QStringLiteral("&Kuu")), m_kuu);
    form->addRow(WizardText(QStringLiteral("Töö&lepingud")), m_kind);
    form->addRow(QString(), m_cebatchObj);
    // Qt emits activated only when the user chooses an entry, so selecting a kind from code never
    // opens the picker.
    connect(m_kind, &QComboBox::activated, this, [this] { kindChanged(); });
    connect(m_cebatchObj, &TPickerEdit::userChanged, this, [this] { SetFilterBO(m_cebatchObj->Object()); });

    m_wpSelTLeps = new QWizardPage;
    m_wpSelTLeps->setObjectName(QStringLiteral("WPSelTLeps"));
    m_wpSelTLeps->setSubTitle(WizardText(QStringLiteral("Vali töölepingud")));
    // The layout belongs to the page and must exist before EnterPage, which adds the selection
    // frame through it.
    new QVBoxLayout(m_wpSelTLeps);
    AddPage(m_wpSelTLeps);

    // 254 is binary 11111110: bits 1 to 7 allow bkAllyksus to bkAll, and bit 0, bkNone, stays out
    // of the list. The list has to be filled before the next call, which looks for the object's
    // kind in it.
    SetAllowedBatchKinds(254);
    SetFilterBO(filterBO);
    setMinimumSize(720, 480);
}

int TFBaseWizDlgBatchJobWnd::GetAasta() const { return m_aasta->value(); }
int TFBaseWizDlgBatchJobWnd::GetKuu() const { return m_kuu->currentIndex() + 1; }

QString TFBaseWizDlgBatchJobWnd::KuuNimi() const { return LongMonthName(GetKuu()); }

void TFBaseWizDlgBatchJobWnd::SetAllowedBatchKinds(quint8 kinds)
{
    m_allowed = kinds;
    // Read before the list is cleared, since the kind is stored in the list's current entry.
    const TBatchKind before = GetBatchKind();
    {
        const QSignalBlocker block(m_kind);
        m_kind->clear();
        for (int k = bkAllyksus; k <= bkAll; ++k)
            if (kinds & (1u << k))
                m_kind->addItem(BatchKindCaption(TBatchKind(k)), k);
        // Filling an empty combo box selects its first entry by itself, so the selection is always
        // set again here. When the former kind is no longer allowed, findData gives -1 and the
        // kind becomes bkNone.
        m_kind->setCurrentIndex(m_kind->findData(int(before)));
    }
    SetFilterBO(m_obj);
}

void TFBaseWizDlgBatchJobWnd::SetBatchKind(TBatchKind kind)
{
    const QSignalBlocker block(m_kind);
    m_kind->setCurrentIndex(m_kind->findData(int(kind)));
}

TBatchKind TFBaseWizDlgBatchJobWnd::GetBatchKind() const
{
    // The kind comes from the entry's data, not its row, because rows shift when some kinds are
    // not allowed.
    return m_kind->currentIndex() < 0 ? bkNone : TBatchKind(m_kind->currentData().toInt());
}

void TFBaseWizDlgBatchJobWnd::SetFilterBO(const Ref<IBOBase>& bo)
{
    m_obj = bo;
    if (bo) {
        TBatchKind kind = bkAll;
        if (supports<IBOAllyksus>(bo.get()))
            kind = bkAllyksus;
        else if (supports<IBOOsakond>(bo.get()))
            kind = bkOsakond;
        else if (supports<IBOTeam>(bo.get()))
            kind = bkTeam;
        else if (supports<IBOTyypgraafik>(bo.get()))
            kind = bkReziim;
        else if (supports<IBOAmet>(bo.get()))
            kind = bkAmet;
        // bkAll here means that none of the interfaces matched, so the object cannot serve as a
        // filter and is let go.
        if (kind == bkAll)
            m_obj.reset();
        SetBatchKind(kind);
    }
    // Without the block, a userChanged raised by setting the object would lead back into this
    // method.
    const QSignalBlocker block(m_cebatchObj);
    m_cebatchObj->SetObject(m_obj);
    const TBatchKind kind = GetBatchKind();
    // Only the kinds from bkAllyksus (1) to bkAmet (5) take an object; for none, hand-picked and
    // all contracts the picker is off.
    m_cebatchObj->setEnabled(kind >= bkAllyksus && kind <= bkAmet);
}

void TFBaseWizDlgBatchJobWnd::kindChanged()
{
    // The old object belongs to the former kind. An empty object leaves the new kind as it is and
    // switches the picker on or off for it, which the test below relies on.
    SetFilterBO({});
    const TBatchKind kind = GetBatchKind();
    if (kind == bkCustom)
        m_cebatchObj->Edit()->setText(WizardText(QStringLiteral("Töötajate valimiseks vajuta nupule [Edasi >>]")));
    if (m_cebatchObj->isEnabled())
        m_cebatchObj->Pick();
}

bool TFBaseWizDlgBatchJobWnd::pick(const QString& text, Ref<IBOBase>& bo)
{
    // The pick list opens on the object chosen before.
    bo = m_obj;
    // Only the bkAllyksus list depends on the wizard's year and month. The kinds that end in the
    // exception have their picker disabled by SetFilterBO.
    const TBatchKind kind = GetBatchKind();
    switch (kind) {
    case bkAllyksus:
        return SelectAllyksus(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()), text, bo);
    case bkOsakond:
        return SelectObjectDlg(IBOOsakond::iid(), text.trimmed(), false, bo);
    case bkTeam:
        return SelectObjectDlg(IBOTeam::iid(), text.trimmed(), false, bo);
    case bkReziim:
        return SelectObjectDlg(IBOTyypgraafik::iid(), text.trimmed(), false, bo);
    case bkAmet:
        return SelectObjectDlg(IBOAmet::iid(), text.trimmed(), false, bo);
    default:
        throw EBOError(QStringLiteral("Ei saa valida BOd indeksile %1").arg(m_kind->currentIndex()));
    }
}

int TFBaseWizDlgBatchJobWnd::NextPageId(int currentId) const
{
    int next = TFBaseWizardDlgWnd::NextPageId(currentId);
    // The hand-pick page is for hand-picked contracts only.
    if (next >= 0 && WizardObj()->page(next) == m_wpSelTLeps && GetBatchKind() != bkCustom)
        next = IdAfter(next);
    return next;
}

bool TFBaseWizDlgBatchJobWnd::ValidatePage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    if (page == WPEsileht()) {
        const TBatchKind kind = GetBatchKind();
        // An object is required except for hand-picked contracts, which are chosen on their own
        // page, and for all contracts, which need no filter.
        if (!m_obj && kind != bkCustom && kind != bkAll) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali "))
                          + (kind == bkNone ? WizardText(QStringLiteral("töölepingute filter")) : BatchKindCaption(kind)));
            return false;
        }
        if (GetKuu() < 1 || GetKuu() > 12 || GetAasta() < 1990 || GetAasta() > 2100) {
            CantLeavePage(WizardText(QStringLiteral("Palun sisesta korrektne aasta ja kuu")));
            return false;
        }
    } else if (page == m_wpSelTLeps) {
        const Ref<IBOList> valitud = m_selTLeps ? m_selTLeps->GetSelectedToolepingud() : Ref<IBOList>();
        if (!valitud || valitud->GetCount() == 0) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali töötaja(d)!")));
            return false;
        }
        // Stored only after a non-empty selection, so a refused Next leaves the earlier list in
        // place. GetToolepingud returns it for bkCustom alone, so it does no harm if the user goes
        // back and takes another kind.
        m_valitud = valitud;
    }
    return TFBaseWizardDlgWnd::ValidatePage(id);
}

void TFBaseWizDlgBatchJobWnd::EnterPage(int id)
{
    if (WizardObj()->page(id) != m_wpSelTLeps)
        return;
    // The frame is created on the first entry and reused; each later entry only resets its
    // controls to the current year, month and object.
    if (!m_selTLeps) {
        m_selTLeps = new TFSelToolepingudFilterWnd(m_wpSelTLeps);
        m_selTLeps->FYksLepingIsikult = false;
        m_selTLeps->SetOnGetToolepingud(
            [this](Ref<IBOList>& list, IBOBase* filterBO) { list = DoGetFiltriToolepingud(filterBO); });
        m_wpSelTLeps->layout()->addWidget(m_selTLeps);
    }
    // Entered by Next: from the first page.
    m_selTLeps->InitFilterCtrls(GetAasta(), GetKuu(), m_obj, true);
}

Ref<IBOList> TFBaseWizDlgBatchJobWnd::GetToolepingud()
{
    switch (GetBatchKind()) {
    case bkAllyksus:
    case bkOsakond:
    case bkTeam:
    case bkReziim:
    case bkAmet:
        return DoGetFiltriToolepingud(m_obj.get());
    case bkCustom:
        return m_valitud;
    case bkAll:
        return EnsureWEXQuerys().GetToolepingud(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()));
    default:
        // With no kind selected the result is a null list, not an empty one, so callers have to
        // test it.
        return {};
    }
}
