/*
 * Shows one year's holidays in a tree, narrowed to a chosen kind, and adds, changes or deletes
 * them directly in the database. RebuildList fills the tree and m_rows side by side; every row
 * stores its index into m_rows, which is how SelectedPyha gets from a row back to its object. The
 * three Execute methods collect or confirm, run the database call through runRecognised and then
 * rebuild the list, so rows and indices are renewed together. The kinds in m_liigid are loaded
 * once in the constructor, and their positions must stay equal to those in CBFilter.
 */
#include "shell/windows/FOptPyhad.h"

#include "shell/windows/SettingsTexts.h"

#include "domain/BOPyhad.h"
#include "domain/RunGlobals.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "opf/BOBase.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "shell/windows/FPyha.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int HelpPyhad = 1215;

// A wildcard pattern ("*text*") as the server's error texts are matched.
bool matchesWildcard(const QString& text, const QString& pattern)
{
    // Without anchors the pattern may match anywhere inside the text. The options ignore case and
    // let a dot run across line breaks, as error texts can span several lines.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

}  // namespace

TFOptPyhadWnd::TFOptPyhadWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptPyhadWnd"));
    auto* top = new QHBoxLayout;
    PageLayout()->addLayout(top);
    SEAasta = new QSpinBox(this);
    SEAasta->setObjectName(QStringLiteral("SEAasta"));
    SEAasta->setRange(1990, 2100);
    // The current year is set before the signals are connected, so this does not yet load a list.
    SEAasta->setValue(toQDate(FormToday()).year());
    auto* labAasta = new QLabel(SettingsText(QStringLiteral("&Aasta")), this);
    labAasta->setBuddy(SEAasta);
    CBFilter = new QComboBox(this);
    CBFilter->setObjectName(QStringLiteral("CBFilter"));
    auto* labFilter = new QLabel(SettingsText(QStringLiteral("&Filter")), this);
    labFilter->setBuddy(CBFilter);
    top->addWidget(labAasta);
    top->addWidget(SEAasta);
    top->addSpacing(12);
    top->addWidget(labFilter);
    top->addWidget(CBFilter, 1);

    VTPyhad = new QTreeWidget(this);
    VTPyhad->setObjectName(QStringLiteral("VTPyhad"));
    VTPyhad->setRootIsDecorated(false);
    VTPyhad->setHeaderLabels({SettingsText(QStringLiteral("Kuupäev")), SettingsText(QStringLiteral("Püha"))});
    VTPyhad->header()->resizeSection(0, 80);
    VTPyhad->header()->setStretchLastSection(true);
    TActionList* pyhad = Fields().Unplaced().List(VTPyhad);
    ActLisa = pyhad->Add(QStringLiteral("ActLisa"), SettingsText(QStringLiteral("Lisa uus püha")), {}, QKeySequence(Qt::Key_Insert));
    pyhad->AddSeparator(TActionList::InMenu);
    ActMuuda = pyhad->Add(QStringLiteral("ActMuuda"), SettingsText(QStringLiteral("Muuda püha andmeid")), {}, QKeySequence(Qt::Key_F2));
    pyhad->AddSeparator(TActionList::InMenu);
    ActKustuta = pyhad->Add(QStringLiteral("ActKustuta"), SettingsText(QStringLiteral("Kustuta valitud püha")), {}, QKeySequence(Qt::Key_Delete));
    pyhad->SetEditAction(ActMuuda);
    PopMPyhad = pyhad->Menu();
    PopMPyhad->setObjectName(QStringLiteral("PopMPyhad"));
    // The buttons under the list.
    static_cast<QBoxLayout*>(pyhad->Part()->layout())->addWidget(pyhad->ButtonRow());
    PageLayout()->addWidget(pyhad->Part(), 1);
    AddOwnActions(pyhad->Actions());

    // The order by UID fixes the positions that the combo takes over below and that chosenKind
    // reads back.
    Ref<TBaseBOList> liigid = makeRef<TBaseBOList>(IBOPyhaLiik::iid(), false);
    liigid->Load({}, QStringLiteral("UID"));
    m_liigid = Ref<IBOList>(liigid.get());
    QStringList names;
    m_liigid->GetDescriptions(names);
    CBFilter->addItems(names);
    // The entry for all holidays goes after the kinds, so its index equals m_liigid->GetCount().
    // With three kinds, 0 to 2 are kinds and 3 means no filter; an entry put in front would shift
    // every kind by one.
    CBFilter->addItem(SettingsText(QStringLiteral("Kõik pühad")));
    CBFilter->setCurrentIndex(CBFilter->count() - 1);

    // Connected last, so filling the combo and choosing its last entry above do not start a
    // rebuild.
    connect(SEAasta, &QSpinBox::valueChanged, this, [this] { runGuarded([this] { RebuildList(); }); });
    connect(CBFilter, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { RebuildList(); }); });
}

// Nothing is taken from the user or the options; being shown is just the cue to load the list.
void TFOptPyhadWnd::SetCfgInfo(IBOSysUser&, IBOSysOptions&) { RebuildList(); }

// Returns the ID of the kind in the filter, or 0 for no filter. Both an index of -1 and the last
// entry, which lies past the end of m_liigid, give 0.
TBOID TFOptPyhadWnd::chosenKind() const
{
    const int i = CBFilter->currentIndex();
    if (i < 0 || i >= m_liigid->GetCount())
        return 0;
    return m_liigid->GetItem(i)->GetID();
}

void TFOptPyhadWnd::RebuildList()
{
    // The tree and m_rows are emptied together, because an old row would point into the new
    // vector.
    VTPyhad->clear();
    m_rows.clear();
    const int aasta = SEAasta->value();
    const Ref<IBOSysAastaPyhad> year = opfService().Get<IBOSysAastaPyhad>(aasta);
    // Refreshed before its holidays are read, since this method also runs straight after a save or
    // a delete.
    year->Refresh();
    const TAastaPyhad kuud = year->GetAastaPyhad();
    const TBOID liik = chosenKind();
    // The months are indexed from 1, as QDate counts them; kuud[0] is not read.
    for (int kuu = 1; kuu <= 12; ++kuu)
        for (const TPyhaRec& rec : kuud[kuu]) {
            // An entry without a holiday object has no name or kind to show, so it gets no row.
            if (!rec.Pyha)
                continue;
            auto* row = new QTreeWidgetItem(VTPyhad);
            const TDateTime date = fromQDate(QDate(aasta, kuu, rec.Paev));
            row->setText(0, FormDateText(QStringLiteral("ddd d mmm"), date));
            row->setText(1, rec.Pyha->GetName());
            // The index is taken before push_back: the first row stores 0 and its object then
            // lands in m_rows[0]. Appending first would make every row point one too far.
            row->setData(0, Qt::UserRole, static_cast<int>(m_rows.size()));
            // Other kinds are hidden rather than left out, so m_rows covers the whole year.
            // SelectedPyha must therefore refuse hidden rows.
            row->setHidden(liik != 0 && !PyhaOnLiiki(rec.Pyha.get(), liik));
            m_rows.push_back(rec.Pyha);
        }
}

Ref<IBOPyha> TFOptPyhadWnd::SelectedPyha() const
{
    const QList<QTreeWidgetItem*> selected = VTPyhad->selectedItems();
    // Without a selection the current row is used, so an action also works on a row that merely
    // has the focus.
    QTreeWidgetItem* row = selected.isEmpty() ? VTPyhad->currentItem() : selected.first();
    if (!row || row->isHidden())
        return {};
    const size_t i = static_cast<size_t>(row->data(0, Qt::UserRole).toInt());
    // An index outside the vector yields an empty reference, which callers treat as nothing
    // selected.
    return i < m_rows.size() ? m_rows[i] : Ref<IBOPyha>();
}

// Ends in one of three ways: true when the change went through, false when the refusal was
// recognised and its message shown, or the original exception. Callers that hold a changed object
// must look at the result.
bool TFOptPyhadWnd::runRecognised(const std::function<void()>& change, const QString& pattern, const QString& message)
{
    try {
        change();
        return true;
    } catch (const EBOValidateError&) {
        // Validation errors pass on before any text is compared, so they keep their own wording.
        throw;
    } catch (const EAppError& e) {
        // The data layer already puts the database's refusals in these words; a raw server text is matched
        // by its pattern.
        if (e.message() != message && !matchesWildcard(e.message(), pattern))
            throw;
        ShowErrorMsg(message, this, HelpPyhad);
        return false;
    }
}

// The three update handlers look only at the user, not at the selection; change and delete return
// quietly when no holiday is selected.
void TFOptPyhadWnd::ActLisaUpdate(QAction* action) { action->setEnabled(CurrentUserIsDOROROZO()); }
void TFOptPyhadWnd::ActMuudaUpdate(QAction* action) { action->setEnabled(CurrentUserIsDOROROZO()); }
void TFOptPyhadWnd::ActKustutaUpdate(QAction* action) { action->setEnabled(CurrentUserIsDOROROZO()); }

void TFOptPyhadWnd::ActLisaExecute()
{
    const Ref<IBOPyha> pyha = opfService().CreateNew<IBOPyha>();
    // The year on screen is the suggested first year. The spin box range of 1990 to 2100 fits into
    // quint16.
    pyha->SetAlgAasta(static_cast<quint16>(SEAasta->value()));
    const TBOID liik = chosenKind();
    // The filtered kind is preset too; with all holidays shown it is null and left to the dialog.
    pyha->SetLiik(liik ? opfService().Get<IBOPyhaLiik>(liik).get() : nullptr);
    if (!CollectDataDlg(Ref<IBOBase>(pyha.get()), dataWndClass<TFPyhaWnd>()))
        return;
    runRecognised([&] { pyha->Save(); }, QStringLiteral("*kuu andmeid ei saa enam muuta*"),
                  SettingsText(QStringLiteral("Püha ei saa lisada antud algaastaga kuna see mõjutaks kuud mille andmed on lukus.")));
    RebuildList();
}

void TFOptPyhadWnd::ActMuudaExecute()
{
    const Ref<IBOPyha> pyha = SelectedPyha();
    if (!pyha)
        return;
    if (!CollectDataDlg(Ref<IBOBase>(pyha.get()), dataWndClass<TFPyhaWnd>())) {
        // Drops whatever the cancelled dialog may have put into the object, which m_rows also
        // holds. Nothing was saved, so the list stays as it is.
        pyha->Refresh();
        return;
    }
    // Here the outcome matters, unlike when adding: after a recognised refusal the object still
    // carries the values the database did not take.
    const bool saved = runRecognised([&] { pyha->Save(); }, QStringLiteral("*ei saa tagantjargi muuta*"),
                                     SettingsText(QStringLiteral("Püha andmeid (va nimi ja lõppaasta) ei saa tagantjärgi muuta. Kui püha "
                                                    "andmed on valed, siis tuleb see kustutada ja sisestada uus, "
                                                    "korrektsete andmetega püha.")));
    // The refused values must not stay in the shared object.
    if (!saved)
        pyha->Refresh();
    RebuildList();
}

void TFOptPyhadWnd::ActKustutaExecute()
{
    const Ref<IBOPyha> pyha = SelectedPyha();
    if (!pyha)
        return;
    const QString question =
        QStringLiteral("Kui antud püha enam kalendrisse ei kuulu, siis tuleks kustutamise asemel panna paika selle "
                       "lõppaasta. Kustutada tuleks vaid püha mille andmed on valesti sisestatud.\r\nKas soovid püha \"")
        + pyha->Description() + QStringLiteral("\" kustutada?");
    // Asked before the delete because it goes straight to the database; the question also suggests
    // setting a last year instead.
    if (!AskYesNo(question, this, HelpPyhad))
        return;
    // The result is not needed: the rebuild reads the year again, so a refused holiday simply
    // reappears.
    runRecognised([&] { pyha->Delete(); }, QStringLiteral("*kuu andmeid ei saa enam muuta*"),
                  SettingsText(QStringLiteral("Antud püha ei saa kustutada kuna see mõjutaks kuud mille andmed on lukus.")));
    RebuildList();
}
