/*
 * Hosts a QWizard inside a dialog and routes its page flow, checks and page entry back to the
 * dialog's own methods, which subclasses can adapt. The page order is the ascending order of the
 * wizard's page ids, and AddPage, MovePage and setVisible keep the save page under the highest
 * one. The first page is entered only when the dialog is shown, after construction is complete.
 * The year, month and filter object given at construction serve the date and contract lookups.
 */
#include "forms/base/FBaseWizard.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "domain/IScheduleOwner.h"
#include "forms/base/MsgDlg.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOVaadeFilter.h"
#include "store/cWEXQuerys.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWizard>

#include <algorithm>
#include <cmath>

// The wizard control that asks its dialog for the page flow.
class TWizardCtrl : public QWizard {
public:
    explicit TWizardCtrl(TFBaseWizardDlgWnd* owner) : QWizard(owner), m_owner(owner) {}

    int nextId() const override { return m_owner->NextPageId(currentId()); }
    // Names the base class explicitly: going through the virtual nextId() would lead back to
    // NextPageId and recurse without end.
    int defaultNextId() const { return QWizard::nextId(); }
    bool validateCurrentPage() override
    {
        // The dialog's check comes first, and when it refuses, the page's own validatePage() is
        // not run.
        return m_owner->ValidatePage(currentId()) && QWizard::validateCurrentPage();
    }

protected:
    void initializePage(int id) override
    {
        // The page prepares itself first, so EnterPage finds it initialised; for the save page,
        // DoEnterSavePage has therefore already run.
        QWizard::initializePage(id);
        m_owner->EnterPage(id);
    }

private:
    TFBaseWizardDlgWnd* m_owner;
};

namespace {

// The save page asks its wizard before the wizard may finish, and tells it when it is entered.
class TWizardSavePage : public QWizardPage {
public:
    explicit TWizardSavePage(TFBaseWizardDlgWnd* owner) : m_owner(owner) {}
    bool validatePage() override { return m_owner->CanFinish(); }
    void initializePage() override { m_owner->DoEnterSavePage(); }
    // QWizard reads this to enable the finish button, and rereads it only on completeChanged,
    // which SaveEnabledChanged emits.
    bool isComplete() const override { return QWizardPage::isComplete() && m_owner->SaveEnabled(); }

private:
    TFBaseWizardDlgWnd* m_owner;
};

}  // namespace

TFBaseWizardDlgWnd::TFBaseWizardDlgWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseDlgWnd(parent), m_aasta(aasta), m_kuu(kuu), m_filterBO(filterBO)
{
    SetRemembersBounds(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_wizard = new TWizardCtrl(this);
    // A QDialog makes itself a window whatever flags it is given: made a plain widget again, its pages
    // show inside this dialog.
    m_wizard->setWindowFlags(Qt::Widget);
    m_wizard->setObjectName(QStringLiteral("WizardObj"));
    m_wizard->setWizardStyle(QWizard::ClassicStyle);
    m_wizard->setOption(QWizard::HaveHelpButton, true);
    // The custom buttons and the help button must be switched on here before the button layout can
    // place them.
    m_wizard->setOption(QWizard::HaveCustomButton1, true);
    m_wizard->setOption(QWizard::HaveCustomButton2, true);
    m_wizard->setButtonText(QWizard::CustomButton1, QStringLiteral("Alg&usesse"));
    m_wizard->setButtonText(QWizard::BackButton, QStringLiteral("< &Tagasi"));
    m_wizard->setButtonText(QWizard::NextButton, QStringLiteral("&Edasi >"));
    m_wizard->setButtonText(QWizard::CustomButton2, QStringLiteral("&Viimane samm"));
    m_wizard->setButtonText(QWizard::FinishButton, QStringLiteral("&Salvesta"));
    m_wizard->setButtonText(QWizard::CancelButton, QStringLiteral("Tühista"));
    m_wizard->setButtonText(QWizard::HelpButton, QStringLiteral("&Abi"));
    // Hidden for now; setVisible decides again once the subclass has had the chance to set its
    // help context.
    setHelpButton(false);
    layout->addWidget(m_wizard);

    m_wpEsileht = new QWizardPage;
    m_wpEsileht->setObjectName(QStringLiteral("WPEsileht"));
    // The front page gets id 0 and the save page id 1; later pages push the save page further up.
    m_wizard->addPage(m_wpEsileht);
    m_wpSave = new TWizardSavePage(this);
    m_wpSave->setObjectName(QStringLiteral("WPSave"));
    // Offers the finish button on this page even if a subclass's NextPageId names a page to follow
    // it.
    m_wpSave->setFinalPage(true);
    m_wizard->addPage(m_wpSave);

    connect(m_wizard, &QWizard::customButtonClicked, this, [this](int which) {
        if (which == QWizard::CustomButton1)
            m_wizard->restart();
        else if (which == QWizard::CustomButton2)
            toLastStep();
    });
    connect(m_wizard, &QWizard::helpRequested, this, [this] { ShowHelp(HelpContext()); });
    // Runs after the entered page has been initialised, so captions it set on entry are put into
    // English too.
    connect(m_wizard, &QWizard::currentIdChanged, this, [this] {
        // On the first page there is no start to go back to.
        m_wizard->button(QWizard::CustomButton1)->setEnabled(m_wizard->currentId() != m_wizard->startId());
        if (m_inEnglish && m_english)
            PutEnglishTexts(this, *m_english);
    });
    // The inner wizard ends only itself; these connections pass its outcome on to the dialog
    // around it.
    connect(m_wizard, &QWizard::accepted, this, &QDialog::accept);
    connect(m_wizard, &QWizard::rejected, this, &QDialog::reject);
}

void TFBaseWizardDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    // Remembered so that later page changes repeat the translation.
    m_inEnglish = true;
    // The keys repeat the constructor's captions letter for letter, ampersands included, so a
    // caption changed there must be changed here as well.
    static const TEnglishTexts buttons{
        {QStringLiteral("Alg&usesse"), QStringLiteral("&First step")}, {QStringLiteral("< &Tagasi"), QStringLiteral("< &Back")},
        {QStringLiteral("&Edasi >"), QStringLiteral("&Next >")},       {QStringLiteral("&Viimane samm"), QStringLiteral("&Last step")},
        {QStringLiteral("&Salvesta"), QStringLiteral("&Save")},        {QStringLiteral("Tühista"), QStringLiteral("Cancel")},
        {QStringLiteral("&Abi"), QStringLiteral("&Help")}};
    PutEnglishTexts(this, buttons);
    if (m_english)
        PutEnglishTexts(this, *m_english);
}

void TFBaseWizardDlgWnd::toLastStep()
{
    // Page by page, each with its own checks (the wizard's and the page's): a page that refuses has said why
    // and stays current, so the run stops at the first step that does not move.
    while (m_wizard->currentPage() != m_wpSave && m_wizard->currentPage()->isComplete() && m_wizard->nextId() >= 0) {
        // next() returns nothing, so comparing ids is the only sign of a refusal; without it a
        // refusing page would keep this loop running forever.
        const int before = m_wizard->currentId();
        m_wizard->next();
        if (m_wizard->currentId() == before)
            return;
    }
}

void TFBaseWizardDlgWnd::setHelpButton(bool shown)
{
    QList<QWizard::WizardButton> layout{QWizard::Stretch,      QWizard::CustomButton1, QWizard::BackButton,
                                        QWizard::NextButton,   QWizard::CustomButton2, QWizard::FinishButton,
                                        QWizard::CancelButton};
    if (shown)
        layout.prepend(QWizard::HelpButton);
    m_wizard->setButtonLayout(layout);
    m_wizard->button(QWizard::HelpButton)->setVisible(shown);
}

// By default the pages follow in id order; an override can skip or branch, and returns -1 to end
// the flow.
int TFBaseWizardDlgWnd::NextPageId(int) const { return DefaultNextId(); }

int TFBaseWizardDlgWnd::DefaultNextId() const { return static_cast<TWizardCtrl*>(m_wizard)->defaultNextId(); }

// With ids 0 and 1 in place, the new page gets 2 and the save page moves from 1 to 3; the next
// call gives 4 and 5. Ids thus have gaps, and the returned one holds only until MovePage renumbers
// the pages.
int TFBaseWizardDlgWnd::AddPage(QWizardPage* page)
{
    const int id = m_wizard->addPage(page);
    moveSavePageLast();
    return id;
}

int TFBaseWizardDlgWnd::IdOf(const QWizardPage* page) const
{
    for (int id : m_wizard->pageIds())
        if (m_wizard->page(id) == page)
            return id;
    return -1;
}

// Looks up the position instead of adding one, because ids have gaps: with 0, 2 and 3, the page
// after 0 is 2. The last id and an unknown id give -1, which QWizard takes as no next page.
int TFBaseWizardDlgWnd::IdAfter(int id) const
{
    const QList<int> ids = m_wizard->pageIds();
    const qsizetype i = ids.indexOf(id);
    return i >= 0 && i + 1 < ids.size() ? ids[i + 1] : -1;
}

// The index counts the pages without the moved one and the save page, and is clamped to that
// range. From front, A, B, save, moving B to 0 gives B, front, A, save with ids 0 to 3; an index
// of 9 puts it just before the save page. Ids fetched earlier are no longer valid, so look them up
// again with IdOf. A page not in the wizard changes nothing.
void TFBaseWizardDlgWnd::MovePage(QWizardPage* page, int index)
{
    QList<QWizardPage*> pages;
    for (int id : m_wizard->pageIds())
        pages << m_wizard->page(id);
    if (!pages.removeOne(page))
        return;
    pages.removeOne(m_wpSave);
    pages.insert(std::clamp<qsizetype>(index, 0, pages.size()), page);
    pages << m_wpSave;
    // The ids are the order: every page takes its place anew.
    for (int id : m_wizard->pageIds())
        m_wizard->removePage(id);
    for (int i = 0; i < pages.size(); ++i)
        m_wizard->setPage(i, pages[i]);
}

void TFBaseWizardDlgWnd::moveSavePageLast()
{
    // Does nothing when the save page is already last, so it can be called repeatedly without
    // raising the ids.
    const QList<int> ids = m_wizard->pageIds();
    if (ids.isEmpty() || m_wizard->page(ids.last()) == m_wpSave)
        return;
    for (int id : ids)
        if (m_wizard->page(id) == m_wpSave) {
            // removePage leaves the page to us; it comes back under the highest ID, so it is the last.
            m_wizard->removePage(id);
            m_wizard->setPage(ids.last() + 1, m_wpSave);
            return;
        }
}

void TFBaseWizardDlgWnd::setVisible(bool visible)
{
    // Pages a subclass put in by other means are ordered before the save page before the first page shows.
    if (visible) {
        // Must precede the start below, since the first page entered is the one with the lowest
        // id.
        moveSavePageLast();
        // An embedded wizard is shown with its parent, which skips its own start on the first page.
        if (m_wizard->currentId() == -1)
            m_wizard->restart();
        // "Abi" only where it leads somewhere.
        setHelpButton(HasHelp() && HelpContext() != 0);
    }
    // Comes last, so the dialog appears with its first page entered and its buttons settled.
    TFBaseDlgWnd::setVisible(visible);
}

TDateTime TFBaseWizardDlgWnd::GetBOMDate() const
{
    return kuuAlgus(static_cast<quint16>(m_aasta), static_cast<quint16>(m_kuu));
}

// The first interface the object supports decides which lookup is used, so the order of the tests
// matters for an object with several of them. An object of none of these kinds gives an empty
// reference, which callers must expect.
Ref<IBOList> TFBaseWizardDlgWnd::DoGetFiltriToolepingud(IBOBase* filterBO) const
{
    const auto aasta = static_cast<quint16>(GetAasta());
    const auto kuu = static_cast<quint16>(GetKuu());
    if (const Ref<IBOAllyksus> unit = supports<IBOAllyksus>(filterBO))
        return EnsureWEXQuerys().GetToolepingud(aasta, kuu, unit.get(), nullptr);
    if (const Ref<IBOOsakond> osakond = supports<IBOOsakond>(filterBO))
        return osakond->GetToolepingud(aasta, kuu, nullptr);
    if (const Ref<IBOTeam> team = supports<IBOTeam>(filterBO))
        return team->GetToolepingud(aasta, kuu, nullptr);
    if (const Ref<IBOAmet> amet = supports<IBOAmet>(filterBO))
        return EnsureWEXQuerys().GetToolepingud(aasta, kuu, nullptr, amet.get());
    if (const Ref<IBOProjekt> projekt = supports<IBOProjekt>(filterBO))
        return projekt->GetProjektiToolepingud(aasta, kuu);
    // This lookup takes a span of dates instead of a year and month: from GetBOMDate() - 30 up to
    // GetBOMDate().
    if (const Ref<IBOTyypgraafik> reziim = supports<IBOTyypgraafik>(filterBO))
        return EnsureWEXQuerys().GetTyypgraafikuLepingud(reziim.get(), GetBOMDate() - 30, GetBOMDate());
    if (const Ref<IBOFilter> filter = supports<IBOFilter>(filterBO))
        return filter->GetToolepingud(aasta, kuu);
    return {};
}

TDateTime TFBaseWizardDlgWnd::GetEOMDate() const
{
    return kuuLopp(static_cast<quint16>(m_aasta), static_cast<quint16>(m_kuu));
}

// Call this whenever the answer of SaveEnabled may have changed; otherwise the finish button keeps
// its old state.
void TFBaseWizardDlgWnd::SaveEnabledChanged() { emit m_wpSave->completeChanged(); }

// Only shows the reason; what keeps the page current is the false returned by the check.
void TFBaseWizardDlgWnd::CantLeavePage(const QString& message) { ShowInfoMsg(message, this); }

// Outside tsTime the digits after the separator are minutes, not a fraction of an hour: 1.30 gives
// 1 * 60 + 30 = 90, and 1.5 gives 110. Text that is no number counts as 0.
int TFBaseWizardDlgWnd::GetTimeAsMinutesFromCXE(const QLineEdit* edit)
{
    const QString text = edit->text();
    if (FormTimeFormat() == tsTime)
        return Str2Minutes(tsTime, text);
    const double value = StrToExtendedDef(text, 0);
    // Truncating keeps the sign on both parts, so -1.30 gives -90. The rounding below is needed
    // because 1.15 - 1 can come out slightly under 0.15, and cutting it off would lose a minute.
    const double hours = std::trunc(value);
    return static_cast<int>(std::lround(hours * 60 + (value - hours) * 100));
}
