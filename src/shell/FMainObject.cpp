// The main window's filter tool bar: which object the month grid shows and how it is narrowed.

#include "shell/FMain.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "domain/WEXUtils.h"
#include "forms/filters/FDlgBuildQueryFilter.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "store/cWEXQuerys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace {

// Switches the month grid between kinds of main object (unit, department, project, team, contract,
// filter) and keeps the tool bar in step with it. A change of kind goes through
// ActSetMainObjektExecute, which stores the kind in m_kuuGraafik, runs the matching SetCurrent
// method with the object the grid already holds, and then relabels the bar. The DoSelect dialogs
// end in the same SetCurrent methods, which write the choice to the grid. CBAmet is shared: it
// lists positions, teams or contract versions, and each kind of list has its own Change method to
// turn the index back into an object. Refills block the combo's signals, so code that needs the
// grid updated afterwards does it explicitly.
const QString KoikAmetid = QStringLiteral("< kõik ametid >");
const QString KoikOsalejad = QStringLiteral("< kõik projektis osalejad >");

QString tootajaCaption(int index) { return GUIConstants().ColumnTootajaCaptions.value(index); }

bool isSysdbaUser() { return CurrentSysUser && CurrentSysUser->IsSYSDBA(); }

// Scoped wait cursor: Qt keeps override cursors on a stack, so the destructor takes off exactly
// the one pushed here, on early exits and exceptions too.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A contract version as CBAmet lists it.
QString lepinguRida(IBOTooleping* l)
{
    const Ref<IBOAllyksus> y = l->GetAllyksys();
    const Ref<IBOAmet> a = l->GetAmet();
    // The four-string arg() replaces the markers in one pass, so a "%2" inside a unit's name is
    // not taken for a marker. The bracket opened here is closed at the return: "(alates
    // 01.02.2024)" for an open-ended contract, "(alates 01.02.2024 kuni 31.12.2024)" for one with
    // an end date.
    QString text = QStringLiteral("%1, %2, Koormus: %3 (alates %4")
                       .arg(y ? y->Description() : QString(), a ? a->Description() : QString(),
                            l->GetKoormus().twoDecimalText(),
                            FormDateText(QStringLiteral("dd.mm.yyyy"), l->GetAlates()));
    if (!isEmptyDate(l->GetKuni()))
        text += QStringLiteral(" kuni ") + FormDateText(QStringLiteral("dd.mm.yyyy"), l->GetKuni());
    return text + u')';
}

}  // namespace

// Picks the action for the kind the grid already has and runs it without asking. Unit and
// department stand in for each other when one action is disabled, and the employee action is the
// last resort. With the kind pokOsakond and only ActSetMOYksus enabled, for instance, the window
// starts on units. The action's data holds the kind, so a fallback changes the kind as well.
void TFWEXMainWnd::applyMainObjectOnStart()
{
    QAction* act = ActSetMOTootaja;
    switch (m_kuuGraafik->GetPeaObjekt()) {
    case pokAllyksus:
        act = ActSetMOYksus->isEnabled() ? ActSetMOYksus : ActSetMOOsakond->isEnabled() ? ActSetMOOsakond : ActSetMOTootaja;
        break;
    case pokOsakond:
        act = ActSetMOOsakond->isEnabled() ? ActSetMOOsakond : ActSetMOYksus->isEnabled() ? ActSetMOYksus : ActSetMOTootaja;
        break;
    case pokProjekt: act = ActSetMOProjekt; break;
    case pokTeam: act = ActSetMOTeam; break;
    case pokTooleping: act = ActSetMOTootaja; break;
    case pokFilter: act = ActSetMOFilter; break;
    }
    // The window shows first; a selection the kind needs opens over it.
    ActSetMainObjektExecute(static_cast<TPeaObjektKind>(act->data().toInt()), false);
}

// With ask false a missing selection is only noted in m_askMainObjOnShow; with ask true the
// selection dialog opens at once.
void TFWEXMainWnd::ActSetMainObjektExecute(TPeaObjektKind kind, bool ask)
{
    {
        TWaitCursor wait;
        const TPeaObjektKind old = m_kuuGraafik->GetPeaObjekt();
        // The two filter buttons change only when filter mode is entered or left. This has to come
        // before SetCurrentFilter, which then hides button 0 again for a filter without
        // parameters.
        if (old == pokFilter || kind == pokFilter) {
            CEMainObjButtons[0]->setVisible(kind == pokFilter);
            CEMainObjButtons[1]->setVisible(kind == pokFilter);
        }
        // The kind must be stored before the switch below: CEMainObjButtonClick and
        // ReposFilterToolbarControls both read it back from the grid to decide what to do.
        m_kuuGraafik->SetPeaObjekt(kind);
        // Drops a request left over from an earlier kind; askSelection sets it again if this kind
        // needs one.
        m_askMainObjOnShow = false;
        auto askSelection = [this, ask] {
            if (ask)
                CEMainObjButtonClick(0);
            else
                m_askMainObjOnShow = true;
        };
        switch (kind) {
        case pokAllyksus:
            SetCurrentAllyksus(m_kuuGraafik->GetAllyksus());
            // A unit is asked for only when a user other than SYSDBA is logged in and has at least
            // one unit to pick from. Projects, teams and contracts are asked for whenever none is
            // set, while departments and filters are not asked for here.
            if (!m_kuuGraafik->GetAllyksus() && CurrentSysUser && !isSysdbaUser() &&
                CurrentSysUser->GetAllyksused()->GetCount() > 0)
                askSelection();
            break;
        case pokProjekt:
            SetCurrentProjekt(m_kuuGraafik->GetProjekt());
            if (!m_kuuGraafik->GetProjekt())
                askSelection();
            break;
        case pokTeam:
            // The cached team list belongs to one year and month, so it is dropped here and
            // teamsList() queries again on next use.
            m_teamid.reset();
            SetCurrentTeam(m_kuuGraafik->GetTeam());
            if (!m_kuuGraafik->GetTeam())
                askSelection();
            break;
        case pokTooleping:
            SetCurrentTooleping(m_kuuGraafik->GetTooleping());
            if (!m_kuuGraafik->GetTooleping())
                askSelection();
            break;
        case pokOsakond: SetCurrentOsakond(m_kuuGraafik->GetOsakond()); break;
        case pokFilter: SetCurrentFilter(m_kuuGraafik->GetFilter()); break;
        }
        ReposFilterToolbarControls();
        for (QAction* a : {ActSetMOYksus, ActSetMOProjekt, ActSetMOTeam, ActSetMOTootaja, ActSetMOOsakond, ActSetMOFilter})
            a->setChecked(a->data().toInt() == kind);
        ActViewKuupaev->setVisible(kind != pokTooleping);
        ActViewTLeping->setVisible(kind != pokTooleping);
        ActViewPlaan->setVisible(kind == pokTooleping);
        ReBuildGroupByMenu();
    }
    RefreshSetupControls();
}

// Sets captions, tooltips and visibility from the grid's current kind alone, so it can be called
// again at any time after the kind is stored.
void TFWEXMainWnd::ReposFilterToolbarControls()
{
    const TPeaObjektKind kind = m_kuuGraafik->GetPeaObjekt();
    const QString blank = QStringLiteral(" ");
    // Default for the kinds where the combo lists positions; the project and contract cases
    // override it below.
    LabAmet->setToolTip(QStringLiteral("Vali amet mille graafikut soovid vaadata"));
    switch (kind) {
    case pokAllyksus:
        LabAllyksus->setText(tootajaCaption(ctkAllyksus) + blank);
        LabAmet->setText(blank + tootajaCaption(ctkAmet) + blank);
        CEMainObj->setToolTip(QStringLiteral("Vali allüksus mille graafikut soovid vaadata"));
        break;
    case pokProjekt:
        LabAllyksus->setText(tootajaCaption(ctkProjekt) + blank);
        LabAmet->setText(blank + GUIText(gtBrigaad) + blank);
        CEMainObj->setToolTip(QStringLiteral("Vali projekt mille graafikut soovid vaadata"));
        LabAmet->setToolTip(QStringLiteral("Vali brigaad mille graafikut soovid vaadata"));
        break;
    case pokTeam:
        LabAllyksus->setText(GUIText(gtBrigaad) + blank);
        LabAmet->setText(blank + tootajaCaption(ctkAmet) + blank);
        CEMainObj->setToolTip(QStringLiteral("Vali brigaad mille graafikut soovid vaadata"));
        break;
    case pokTooleping:
        LabAllyksus->setText(GUIText(gtTootaja) + blank);
        LabAmet->setText(blank + GUIText(gtLeping) + blank);
        CEMainObj->setToolTip(QStringLiteral("Vali töötaja kelle graafikut soovid vaadata"));
        LabAmet->setToolTip(QStringLiteral("Vali tööleping mille graafikut soovid vaadata"));
        break;
    case pokOsakond:
        LabAllyksus->setText(tootajaCaption(ctkOsakond) + blank);
        LabAmet->setText(blank + tootajaCaption(ctkAmet) + blank);
        CEMainObj->setToolTip(QStringLiteral("Vali jaoskond mille graafikut soovid vaadata"));
        break;
    case pokFilter:
        LabAllyksus->setText(QStringLiteral("Filter "));
        CEMainObj->setToolTip(QStringLiteral("Vali filter mille vastavaid töölepinguid soovid vaadata"));
        break;
    }
    CEMainObjText->setToolTip(CEMainObj->toolTip());
    const bool labels = sysSetup().GetTBarFilterLabels();
    // A widget placed in a QToolBar is shown or hidden through the action that wraps it, because
    // the tool bar's layout follows the action and not the widget's own flag. The lambda therefore
    // looks up that action first.
    auto setVisible = [this](QWidget* w, bool visible) {
        for (QAction* a : TBarFilter->actions())
            if (TBarFilter->widgetForAction(a) == w)
                a->setVisible(visible);
    };
    setVisible(LabAllyksus, labels);
    setVisible(CBAmet, kind != pokFilter);
    setVisible(LabAmet, kind != pokFilter && labels);
    const bool find = kind == pokAllyksus || kind == pokTooleping || kind == pokOsakond;
    TBtnFilterSep->setVisible(find);
    setVisible(ToolBtnFindTooline, find);
}

// Fills CBAmet with the positions found in the contracts, followed by the "all" entry, which is
// always last. Row i of the combo is item i of m_ametid: three positions take rows 0 to 2 and
// "all" is row 3. With none or one position m_ametid is released and "all" is the sole row. The
// signals stay blocked, so the caller must bring the grid's position into line itself.
void TFWEXMainWnd::fillAmetid(const Ref<IBOList>& lepingud, bool selectCurrent)
{
    m_ametid = lepingud ? GetToolepinguteAmetid(lepingud.get()) : Ref<IBOList>();
    const QSignalBlocker block(CBAmet);
    CBAmet->clear();
    // One position is no choice: only "all" is offered.
    if (m_ametid && m_ametid->GetCount() > 1)
        for (int i = 0; i < m_ametid->GetCount(); ++i)
            CBAmet->addItem(m_ametid->GetItem(i)->Description());
    else
        m_ametid.reset();
    CBAmet->addItem(KoikAmetid);
    int index = CBAmet->count() - 1;
    if (selectCurrent && m_ametid)
        if (const Ref<IBOAmet> amet = m_kuuGraafik->GetAmet(); amet && amet->GetID() != 0) {
            // The grid's position may not occur in this list; the index then stays on "all".
            const int i = m_ametid->IndexOf(amet->GetID());
            if (i >= 0)
                index = i;
        }
    CBAmet->setCurrentIndex(index);
    // Role of the combo's rows: 0 for positions, 1 for teams (SetCurrentProjekt), 2 for contract
    // versions (SetCurrentTooleping).
    m_cbAmetRole = 0;
}

void TFWEXMainWnd::SetCurrentAllyksus(const Ref<IBOAllyksus>& value)
{
    if (value && value->GetID() != 0) {
        CEMainObjText->setText(value->Description());
        // Reads the grid's position to preselect it, so it has to run before CBAmetChange writes
        // the combo's choice back over that position.
        fillAmetid(value->GetToolepingud(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()), nullptr), true);
    } else {
        CEMainObjText->clear();
        const QSignalBlocker block(CBAmet);
        CBAmet->clear();
        m_ametid.reset();
    }
    m_kuuGraafik->SetAllyksus(value.get());
    CBAmetChange();
}

void TFWEXMainWnd::SetCurrentOsakond(const Ref<IBOOsakond>& value)
{
    // For a user whose department right is lpkNone or lpkList a null department is refused, and
    // the grid is left as it was. Otherwise null goes through and is shown as "{määramata}", as is
    // a department with ID 0.
    if (!value && CurrentSysUser &&
        (CurrentSysUser->GetLPKOsakonnad() == lpkNone || CurrentSysUser->GetLPKOsakonnad() == lpkList))
        return;
    const Ref<IBOList> lepingud = EnsureWEXQuerys().GetOsakonnaToolepingud(
        static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()), value.get(), m_kuuGraafik->GetAmet().get());
    CEMainObjText->setText(value && value->GetID() != 0 ? value->Description() : QStringLiteral("{määramata}"));
    fillAmetid(lepingud, true);
    m_kuuGraafik->SetOsakond(value.get());
    CBAmetChange();
}

void TFWEXMainWnd::SetCurrentTeam(const Ref<IBOTeam>& value)
{
    if (value) {
        CEMainObjText->setText(value->Description());
        fillAmetid(value->GetToolepingud(static_cast<quint16>(SEAasta->value()), static_cast<quint16>(CBKuu->currentIndex() + 1), nullptr),
                   false);
    } else {
        CEMainObjText->clear();
        const QSignalBlocker block(CBAmet);
        CBAmet->clear();
        m_ametid.reset();
    }
    m_kuuGraafik->SetTeam(value.get());
    // Matches the combo, which fillAmetid left on "all" because it was told not to preselect.
    m_kuuGraafik->SetAmet(nullptr);
}

// Queries the active teams of the shown month once and keeps them. Code that needs a fresh list,
// such as after a change of month, must reset m_teamid first.
Ref<IBOList> TFWEXMainWnd::teamsList()
{
    if (!m_teamid)
        m_teamid = EnsureWEXQuerys().GetAktiivsedTeamid(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()));
    return m_teamid;
}

void TFWEXMainWnd::SetCurrentProjekt(const Ref<IBOProjekt>& value)
{
    if (value) {
        CEMainObjText->setText(value->Description());
        // Reset so that the combo rows and m_teamid come from the same fresh query; CBTeamChange
        // maps a row straight to an item of m_teamid.
        m_teamid.reset();
        const Ref<IBOList> teams = teamsList();
        {
            const QSignalBlocker block(CBAmet);
            CBAmet->clear();
            for (int i = 0; i < teams->GetCount(); ++i)
                CBAmet->addItem(teams->GetItem(i)->Description());
            CBAmet->addItem(KoikOsalejad);
            const Ref<IBOTeam> team = m_kuuGraafik->GetTeam();
            // With no team set the index is -1, so no row is selected; CBTeamChange treats that
            // like the last row and clears the team.
            CBAmet->setCurrentIndex(team ? teams->IndexOf(team->GetID()) : -1);
        }
        m_cbAmetRole = 1;
        m_kuuGraafik->SetProjekt(value.get());
        // Called by hand because the refill above was silent; it gives the grid the team that the
        // combo now shows.
        CBTeamChange();
        return;
    }
    CEMainObjText->clear();
    {
        const QSignalBlocker block(CBAmet);
        CBAmet->clear();
    }
    m_kuuGraafik->SetProjekt(nullptr);
}

// Shows the employee in the text field and all versions of that employee's contract list in the
// combo, with the given one selected by ID. Unlike the other lists there is no "all" row here, so
// each row is a contract.
void TFWEXMainWnd::SetCurrentTooleping(const Ref<IBOTooleping>& value)
{
    m_kuuGraafik->SetTooleping(value.get());
    const Ref<IBOTooline> tooline = value ? value->GetTooline() : Ref<IBOTooline>();
    if (!tooline) {
        CEMainObjText->clear();
        const QSignalBlocker block(CBAmet);
        CBAmet->clear();
        m_lepinguVersioonid.reset();
        return;
    }
    CEMainObjText->setText(tooline->Description());
    const Ref<IToolepingud> versioonid = tooline->GetToolepingud();
    const QSignalBlocker block(CBAmet);
    CBAmet->clear();
    int selected = -1;
    for (int i = 0; i < versioonid->GetCount(); ++i) {
        const Ref<IBOTooleping> l = versioonid->GetLeping(i);
        CBAmet->addItem(lepinguRida(l.get()));
        if (l->GetID() == value->GetID())
            selected = i;
    }
    CBAmet->setCurrentIndex(selected);
    m_cbAmetRole = 2;
}

void TFWEXMainWnd::SetCurrentFilter(const Ref<IBOFilter>& value)
{
    // The old filter is cleared first, so a null value leaves the grid without one.
    m_kuuGraafik->SetFilter(nullptr);
    if (value) {
        CEMainObjText->setText(value->Description());
        m_kuuGraafik->SetFilter(value.get());
        // Button 0 edits the filter's parameters, so it is offered only if there are some.
        CEMainObjButtons[0]->setVisible(value->GetParamCount() > 0);
    } else {
        CEMainObjText->clear();
        CEMainObjButtons[0]->setVisible(false);
    }
}

// Turns the combo row into a position. No row, the last row ("all") or a missing list means no
// narrowing: with three positions row 1 gives item 1, row 3 gives null.
void TFWEXMainWnd::CBAmetChange()
{
    const int i = CBAmet->currentIndex();
    if (i < 0 || i == CBAmet->count() - 1 || !m_ametid)
        m_kuuGraafik->SetAmet(nullptr);
    else
        m_kuuGraafik->SetAmet(m_ametid->itemAs<IBOAmet>(i).get());
}

void TFWEXMainWnd::CBTeamChange()
{
    const int i = CBAmet->currentIndex();
    if (i < 0 || i == CBAmet->count() - 1 || !m_teamid)
        m_kuuGraafik->SetTeam(nullptr);
    else
        m_kuuGraafik->SetTeam(m_teamid->itemAs<IBOTeam>(i).get());
}

void TFWEXMainWnd::CBLepingChange()
{
    const Ref<IBOTooleping> l = m_kuuGraafik->GetTooleping();
    const Ref<IBOTooline> t = l ? l->GetTooline() : Ref<IBOTooline>();
    if (!t)
        return;
    // The versions are read again from the employee of the current contract, in the order used to
    // fill the combo. SetCurrentTooleping then refills that combo with its signals blocked, so
    // this does not call itself again.
    const Ref<IToolepingud> versioonid = t->GetToolepingud();
    const int i = CBAmet->currentIndex();
    if (i >= 0 && i < versioonid->GetCount())
        SetCurrentTooleping(versioonid->GetLeping(i));
}

// --- selection dialogs

void TFWEXMainWnd::DoSelectAllyksus(const QString& text)
{
    // The pick list opens on the unit shown.
    Ref<IBOBase> bo(m_kuuGraafik->GetAllyksus().get());
    if (SelectAllyksus(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()), text, bo))
        SetCurrentAllyksus(supports<IBOAllyksus>(bo));
    else if (!m_kuuGraafik->GetAllyksus())
        SetCurrentAllyksus({});
}

void TFWEXMainWnd::DoSelectProjekt(const QString& text)
{
    Ref<IBOBase> bo;
    const Ref<IBOList> list = EnsureWEXQuerys().GetAktiivsedProjektid(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()));
    if (SelectFromFilterListDlg(list, text, false, bo))
        SetCurrentProjekt(supports<IBOProjekt>(bo));
    else if (!m_kuuGraafik->GetProjekt())
        SetCurrentProjekt({});
}

void TFWEXMainWnd::DoSelectTeam(const QString& text)
{
    Ref<IBOBase> bo;
    if (SelectFromFilterListDlg(teamsList(), text, false, bo))
        SetCurrentTeam(supports<IBOTeam>(bo));
    else if (!m_kuuGraafik->GetTeam())
        SetCurrentTeam({});
}

void TFWEXMainWnd::DoSelectTooline(const QString& text)
{
    // The search argument has the form field=text, with the field name taken from the setup. An
    // empty text leaves just "field=". If no contract comes back, the current one stays.
    const Ref<IBOBase> bo = FindTooleping(sysSetup().GetFldOtsiTooline() + u'=' + text);
    if (const Ref<IBOTooleping> l = supports<IBOTooleping>(bo))
        SetCurrentTooleping(l);
}

void TFWEXMainWnd::DoSelectOsakond(const QString& text)
{
    if (!CurrentSysUser)
        return;
    Ref<IBOBase> bo;
    if (SelectFromFilterListDlg(CurrentSysUser->GetOsakonnad(), text.trimmed(), false, bo))
        SetCurrentOsakond(supports<IBOOsakond>(bo));
    else if (!m_kuuGraafik->GetOsakond())
        SetCurrentOsakond({});
}

void TFWEXMainWnd::DoSelectFilter(const QString& text)
{
    Ref<IBOBase> bo;
    if (SelectObjectDlg(IBOFilter::iid(), text, false, bo))
        SetCurrentFilter(supports<IBOFilter>(bo));
}

// The button number matters only in filter mode: 0 edits the parameters, 1 builds a new filter and
// any other number opens the list of filters. For the other kinds every button opens the selection
// dialog.
void TFWEXMainWnd::CEMainObjButtonClick(int button)
{
    switch (m_kuuGraafik->GetPeaObjekt()) {
    case pokAllyksus: DoSelectAllyksus({}); return;
    case pokProjekt: DoSelectProjekt({}); return;
    case pokTeam: DoSelectTeam({}); return;
    case pokTooleping: DoSelectTooline({}); return;
    case pokOsakond: DoSelectOsakond({}); return;
    case pokFilter: break;
    }
    if (button == 0) {
        const Ref<IBOFilter> filter = m_kuuGraafik->GetFilter();
        if (!filter)
            return;
        // The dialog works on this array, and it is handed to the grid only when confirmed. The
        // description is read again afterwards so the text field follows the new values.
        TFilterItemInfoArray values = filter->GetUserParameters();
        if (AskFilterParamValues(values)) {
            m_kuuGraafik->SetFilterParameters(values);
            CEMainObjText->setText(filter->Description());
        }
    } else if (button == 1) {
        if (const Ref<IBOFilter> filter = CreateNewQueryFilterDlg(true))
            SetCurrentFilter(filter);
    } else {
        DoSelectFilter({});
    }
}

void TFWEXMainWnd::ReloadAllyksused()
{
    if (!CurrentSysUser)
        return;
    if (IBOList* list = CurrentSysUser->GetAllyksused().get())
        list->Refresh();
}

// --- finding a contract

void TFWEXMainWnd::ActSelToolepingExecute()
{
    const Ref<IBOTooleping> leping = supports<IBOTooleping>(FindTooleping(sysSetup().GetFldOtsiTooline() + u'='));
    if (!leping)
        return;
    const quint16 aasta = m_kuuGraafik->GetAasta();
    const quint16 kuu = m_kuuGraafik->GetKuu();
    // The right is checked for the year and month on show, before anything in the grid changes.
    // With no user logged in the contract is refused too, and the message has an empty name.
    if (!CurrentSysUser || !CurrentSysUser->VoibNahaToolepingut(leping.get(), aasta, kuu)) {
        ShowInfoMsg(QStringLiteral("Kasutajal \"%1\" ei ole õigust töölepingu \"%2\" graafikuga töötamiseks!")
                        .arg(CurrentSysUser ? CurrentSysUser->Description() : QString(), leping->Description()),
                    this);
        return;
    }
    const TPeaObjektKind kind = m_kuuGraafik->GetPeaObjekt();
    if (kind == pokTooleping) {
        SetCurrentTooleping(leping);
    } else {
        // Outside contract mode the kind stays: the grid is told to show the contract, and the
        // unit or department it then reports is passed through SetCurrentAllyksus or
        // SetCurrentOsakond to refresh the text and the positions.
        m_kuuGraafik->ShowTooleping(leping.get());
        if (kind == pokAllyksus)
            SetCurrentAllyksus(m_kuuGraafik->GetAllyksus());
        else if (kind == pokOsakond)
            SetCurrentOsakond(m_kuuGraafik->GetOsakond());
    }
    // The year and month controls are copied back from the grid, blocked so that this does not
    // count as a change by the user. The month combo counts from zero: month 1 is index 0, month
    // 12 is index 11.
    const QSignalBlocker b1(SEAasta);
    const QSignalBlocker b2(CBKuu);
    SEAasta->setValue(m_kuuGraafik->GetAasta());
    CBKuu->setCurrentIndex(m_kuuGraafik->GetKuu() - 1);
    refreshStatusBar();
}

// Finding a contract is possible in contract mode always, and in unit and department mode unless
// the view is vkTooline. For projects, teams and filters it is disabled.
void TFWEXMainWnd::ActSelToolepingUpdate()
{
    const TPeaObjektKind kind = m_kuuGraafik->GetPeaObjekt();
    ActSelTooleping->setEnabled(kind == pokTooleping ||
                                ((kind == pokAllyksus || kind == pokOsakond) && m_kuuGraafik->GetVaade() != vkTooline));
}
