/*
 * Edits a team in one window: its name, its leader and a child list of its members. The list
 * window holds no member logic of its own: its add, edit and delete actions call functions handed
 * over by the team window, which changes the member list of the current team object, with the
 * member editor as a dialog for adding and editing. The rows are fetched from that same object
 * through a callback, so after a change the team window has the list show them again. The list
 * window adds sorting by column and a search by typed prefix.
 */
#include "forms/editors/FTeam.h"

#include "forms/base/DataDlgs.h"
#include "forms/base/FIncrementalSearch.h"
#include "forms/editors/FTeamMember.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/RightAligned.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The values are the column positions in the map string of TFTeamMembersListWnd, so the two must
// be reordered together; mcAlates (2) and mcKuni (3) pick the date delegate and the date
// comparison.
enum TMemberColumn { mcPerenimi, mcEesnimi, mcAlates, mcKuni };

}  // namespace

// --- team

TFTeamWnd::TFTeamWnd(QWidget* host, const QUuid& type) : TFRegisterWnd(host, type)
{
    setWindowTitle(QStringLiteral("Brigaad"));
    ENimi->setMaxLength(TFieldBinder::NameLength);
    CEBrigadir = Fields().Picker(QStringLiteral("CEBrigadir"), QStringLiteral("&Brigadir"), QStringLiteral("Boss"),
                                 IBOTooleping::iid()).Required();

    auto* pnlMembers = new QWidget(this);
    pnlMembers->setObjectName(QStringLiteral("PnlMembers"));
    Fields().MainLayout()->addWidget(pnlMembers, 1);
    m_members = new TFTeamMembersListWnd(pnlMembers, IBOTeamMember::iid());
    m_members->SetOnGetBOList([this](QObject*, Ref<IBOList>& list) { DoGetMembersList(list); });
    m_members->SetMemberActions([this] { ActAddMemberExecute(); }, [this] { return CanSaveBO(); },
                                [this] { ActEdiMemberExecute(); }, [this] { ActDelMemberExecute(); });
    // The member keys work anywhere in the team's window, not only in its list.
    for (QAction* action : m_members->ActListChildOps())
        action->setShortcutContext(Qt::WindowShortcut);
    setMinimumSize(460, 320);
}

Ref<IBOTeam> TFTeamWnd::team() const { return Ref<IBOTeam>(supports<IBOTeam>(GetCurrentBO().get())); }

// Without a team the caller's list stays as it was passed in.
void TFTeamWnd::DoGetMembersList(Ref<IBOList>& list) const
{
    if (const Ref<IBOTeam> t = team())
        list = t->GetTeamMembers();
}

void TFTeamWnd::DoClearControls()
{
    TFRegisterWnd::DoClearControls();
    m_members->ClearControls();
}

void TFTeamWnd::DoShowBO(IBOBase* bo)
{
    TFRegisterWnd::DoShowBO(bo);
    // The members come again from the team (a refresh of the team has dropped its list).
    m_members->ClearControls();
}

bool TFTeamWnd::DoGUIValidation(IBOBase* bo)
{
    // Name first, then leader, then the base checks: the first failure shows its message at the
    // field and ends the validation. A name of blanks counts as empty.
    if (ENimi->text().trimmed().isEmpty()) {
        ShowValidateError(QStringLiteral("Palun sisesta brigaadile nimi!"), ENimi);
        return false;
    }
    if (CEBrigadir->IsEmpty()) {
        ShowValidateError(QStringLiteral("Palun vali brigadir!"), CEBrigadir);
        return false;
    }
    return TFRegisterWnd::DoGUIValidation(bo);
}

void TFTeamWnd::ActAddMemberExecute()
{
    const Ref<IBOTeam> t = team();
    if (!t)
        return;
    const Ref<IBOTeamMember> member(supports<IBOTeamMember>(CreateEmptyBO(IBOTeamMember::iid()).get()));
    // The team as typed so far, for whatever the member's editor shows of it.
    DoCollectData(t.get());
    // The member knows its team before its editor opens, and it joins the team's list only when
    // the dialog returns true; otherwise the list stays as it was.
    member->SetTeam(t.get());
    if (CollectDataDlg(Ref<IBOBase>(member.get()), dataWndClass<TFTeamMemberWnd>(IBOTeamMember::iid())))
        t->GetTeamMembers()->AddTeamMember(member.get());
    m_members->ClearControls();
}

void TFTeamWnd::ActAddMemberUpdate(QAction* action) { action->setEnabled(CanSaveBO()); }

void TFTeamWnd::ActEdiMemberExecute()
{
    const Ref<IBOTeamMember> member(supports<IBOTeamMember>(m_members->GetSelectedBO().get()));
    const Ref<IBOTeam> t = team();
    if (!member || !t)
        return;
    if (CollectDataDlg(Ref<IBOBase>(member.get()), dataWndClass<TFTeamMemberWnd>(IBOTeamMember::iid())))
        t->GetTeamMembers()->EdiTeamMember(member.get());
    m_members->RefreshList();
}

void TFTeamWnd::ActDelMemberExecute()
{
    const Ref<IBOBase> member = m_members->GetSelectedBO();
    const Ref<IBOTeam> t = team();
    if (!member || !t)
        return;
    if (!AskYesNo(QStringLiteral("Kas tõesti soovid brigaadist liikme \"%1\" kustutada?").arg(member->Description()), this))
        return;
    t->GetTeamMembers()->DelTeamMember(supports<IBOTeamMember>(member.get()));
    m_members->RefreshList();
}

// --- member list

TFTeamMembersListWnd::TFTeamMembersListWnd(QWidget* host, const QUuid& type) : TFBaseBOChildListWnd(host, type)
{
    SetColumnMap(QStringLiteral("\"Perenimi,Tooleping.Tooline.Perenimi,120,1\",\"Eesnimi,Tooleping.Tooline.Eesnimi,110\","
                                "\"Alates,Alates,80\",\"Kuni,Kuni,80\""));
    auto* dates = new TRightAligned(VTList());
    VTList()->setItemDelegateForColumn(mcAlates, dates);
    VTList()->setItemDelegateForColumn(mcKuni, dates);
    m_proxy.SetLessThan([this](const QModelIndex& l, const QModelIndex& r) { return VTListCompareNodes(l, r); });
    QHeaderView* header = VTList()->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);  // the team's own order until a click
    connect(header, &QHeaderView::sectionClicked, this, &TFTeamMembersListWnd::VTListHeaderClick);

    SetActionTexts({QStringLiteral("Lisa Töötaja"), QStringLiteral("Muuda"), QStringLiteral("Kustuta Töötaja")},
                   {QStringLiteral("Lisa brigaadi uus liige"), QStringLiteral("Muuda aktiivse brigaadiliikme andmeid"),
                    QStringLiteral("Kustuta aktiivne liige brigaadist")});
}

// Each function may be left empty: its action then does nothing, and add stays disabled without
// canAdd. The functions are kept as long as this list lives, so what they capture must live as
// long; here that is the team window holding the list.
void TFTeamMembersListWnd::SetMemberActions(std::function<void()> add, std::function<bool()> canAdd,
                                            std::function<void()> edit, std::function<void()> del)
{
    m_add = std::move(add);
    m_canAdd = std::move(canAdd);
    m_edit = std::move(edit);
    m_del = std::move(del);
}

void TFTeamMembersListWnd::ActAddChildExecute()
{
    if (m_add)
        m_add();
}

void TFTeamMembersListWnd::ActAddChildUpdate(QAction* action) { action->setEnabled(m_canAdd && m_canAdd()); }

void TFTeamMembersListWnd::ActEdiChildExecute()
{
    if (m_edit)
        m_edit();
}

void TFTeamMembersListWnd::ActDelChildExecute()
{
    if (m_del)
        m_del();
}

// Tells whether left sorts before right, from the member objects and not from the shown texts;
// nullopt leaves the decision to the proxy.
std::optional<bool> TFTeamMembersListWnd::VTListCompareNodes(const QModelIndex& left, const QModelIndex& right) const
{
    if (left.column() != mcAlates && left.column() != mcKuni)
        return std::nullopt;  // names: by their texts, case ignored
    const Ref<IBOTeamMember> a(supports<IBOTeamMember>(objectAtSource(left).get()));
    const Ref<IBOTeamMember> b(supports<IBOTeamMember>(objectAtSource(right).get()));
    if (!a || !b)
        return std::nullopt;
    // Of an end on 31 January and an open one, the first sorts before the second: kb is empty, so
    // the result is true, and false with the sides swapped. Two equal set ends give false both
    // ways, as a strict less-than must for equal rows; only open ends go on to the start dates
    // below.
    if (left.column() == mcKuni) {
        const TDateTime ka = a->GetKuni(), kb = b->GetKuni();
        // An open end lies after every date; two open ends go by their starts.
        if (isEmptyDate(ka) != isEmptyDate(kb))
            return isEmptyDate(kb);
        if (!isEmptyDate(ka) && ka != kb)
            return ka < kb;
        if (!isEmptyDate(ka))
            return false;
    }
    return a->GetAlates() < b->GetAlates();
}

void TFTeamMembersListWnd::VTListHeaderClick(int column)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The sort column again turns the direction round; another column keeps the direction.
    const Qt::SortOrder now = m_proxy.sortOrder();
    // From an unsorted list, a click on column 2 sorts it in the proxy's present direction, a
    // second click reverses that, and a click on column 3 then keeps the reversed direction. The
    // direction comes from the proxy, and the header's indicator is set to match it.
    const Qt::SortOrder order = column == m_proxy.sortColumn()
                                    ? (now == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder)
                                    : now;
    VTList()->header()->setSortIndicator(column, order);
    m_proxy.sort(column, order);
}

void TFTeamMembersListWnd::IncrSrcByCurColCallback(const QString& text)
{
    // The sort column is -1 until the first header click; the search then uses column 0, the
    // surname.
    const int column = m_proxy.sortColumn() >= 0 ? m_proxy.sortColumn() : 0;
    const QModelIndex hit = m_proxy.FindPrefix(text, column);
    if (!hit.isValid())
        return;
    const QModelIndex row = m_proxy.index(hit.row(), 0);
    VTList()->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VTList()->setFocus();
    VTList()->scrollTo(row);
}

bool TFTeamMembersListWnd::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == VTList() && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const QString typed = key->text();
        // Takes one printable character above the space (32), so Space, Enter and the arrow keys
        // stay with the view, and Ctrl or Alt combinations stay available to shortcuts. The key
        // becomes the first text of the search box, and returning true keeps the tree view from
        // running its own keyboard search on it.
        if (typed.size() == 1 && typed[0].unicode() > 32 && typed[0].isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The search box just above the list.
            TFIncrementalSearchWnd::Create(typed, VTList()->mapToGlobal(QPoint(0, -40)),
                                           [this](const QString& text) { IncrSrcByCurColCallback(text); }, this);
            return true;
        }
    }
    return TFBaseBOChildListWnd::eventFilter(watched, e);
}
