#include "forms/editors/FTootajaLeps.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "forms/base/DataDlgs.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/editors/EditorTexts.h"
#include "forms/pickers/FDlgConfirmTLEditMode.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/pickers/FSelOrderedSet.h"
#include "forms/editors/FToolepingE.h"
#include "forms/editors/FTootaja.h"
#include "forms/base/MainWndServices.h"
#include "forms/base/EngineMessageTexts.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ObjectListView.h"
#include "opf/cBOList.h"

#include <QAction>
#include <QScopeGuard>
#include <QMenu>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int Abi = 202;

QAction* newAction(QObject* parent, const char* name, const QString& text, const QString& hint = {},
                   const QKeySequence& key = {})
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? text : hint);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

// The earlier versions of a contract's newest version, newer first.
Ref<IBOList> earlierVersions(IBOBase* bo, int depth)
{
    const Ref<IBOTooleping> newest(supports<IBOTooleping>(bo));
    if (depth != 0 || !newest)
        return {};
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    for (Ref<IBOTooleping> v = newest->GetEelmineVersioon(); v; v = v->GetEelmineVersioon())
        list->Add(v.get());
    return Ref<IBOList>(list.get());
}

}  // namespace

TFTootajaLepsWnd::TFTootajaLepsWnd(QWidget* host, const QUuid& type) : TFBaseBOChildListWnd(host, type)
{
    setWindowTitle(QStringLiteral("Töötaja"));
    SetHelpContext(Abi);
    m_pnlTootaja = new QWidget(this);
    m_pnlTootaja->setObjectName(QStringLiteral("PnlTootaja"));
    m_tootaja = new TFTootajaWnd(m_pnlTootaja);
    m_pnlTootaja->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mainLayout()->insertWidget(0, m_pnlTootaja);

    m_proxy.setSourceModel(&m_treeModel);
    m_treeModel.SetChildrenFunc(earlierVersions);
    VTList()->setUniformRowHeights(true);

    SetActionTexts({QStringLiteral("Lisa tööleping"), QStringLiteral("Muuda töölepingut"), QStringLiteral("Kustuta tööleping")},
                   {QStringLiteral("Sisesta töötajale uus tööleping"), QStringLiteral("Muuda valtud töölepingu andmeid"),
                    QStringLiteral("Kustuta valitud tööleping")});
    ActRefresh = newAction(this, "ActRefresh", QStringLiteral("Värskenda"), {}, QKeySequence(Qt::Key_F5));
    ActDBFind = newAction(this, "ActDBFind", QStringLiteral("Otsi..."), {}, QKeySequence::Find);
    ActEndLeping = newAction(this, "ActEndLeping", QStringLiteral("Lõpeta tööleping"));
    ActAddLepLisa = newAction(this, "ActAddLepLisa", QStringLiteral("Lisa lepingu muudatus"));
    miValiLepListVeerud = newAction(this, "miValiLepListVeerud", QStringLiteral("Vali veerud..."));
    // Ending a contract deletes its schedule after the end: the administrator's operation.
    ActEndLeping->setVisible(CurrentSysUser && CurrentSysUser->IsDOROROZO());
    QMenu* popup = PopMListOps();
    popup->addAction(ActAddLepLisa);
    popup->addAction(ActEndLeping);
    popup->addSeparator();
    popup->addAction(ActRefresh);
    popup->addSeparator();
    popup->addAction(miValiLepListVeerud);
    const QList<QAction*> own{ActRefresh, ActDBFind, ActEndLeping, ActAddLepLisa, miValiLepListVeerud};
    addActions(own);
    AddOwnActions(own);
    buildColumns();
    setMinimumSize(560, 420);
}

QUuid TFTootajaLepsWnd::GetBOGUID() const { return IBOTooline::iid(); }

TDataWndClass TFTootajaLepsWnd::GetChildEditorClass() const { return dataWndClass<TFToolepingEWnd>(IBOTooleping::iid()); }

void TFTootajaLepsWnd::GetOwnerBOForChild(TFBaseDataWnd*, Ref<IBOBase>& bo) { bo = GetCurrentBO(); }

Ref<IBOList> TFTootajaLepsWnd::GetBOList()
{
    if (const Ref<IBOTooline> tooline = supports<IBOTooline>(GetCurrentBO()))
        return tooline->GetToolepingud()->GetViimasedVersioonid();
    return Ref<IBOList>(makeRef<TBaseBOList>(IBOTooleping::iid(), false).get());
}

void TFTootajaLepsWnd::SetColumnMap(const QString& spec) { CreateVTVColumns(VTList(), m_treeModel, spec, &m_propNames); }

void TFTootajaLepsWnd::buildColumns()
{
    m_treeModel.ClearColumns();
    m_propNames.clear();
    SetColumnMap(BuildSelectTLepColumnListDefinitionStr(sysSetup().GetTootLepCols()));
}

void TFTootajaLepsWnd::ReloadRows()
{
    const Ref<IBOList> list = GetBOList();
    m_earlierVersions = false;
    for (int i = 0; list && i < list->GetCount() && !m_earlierVersions; ++i)
        if (const Ref<IBOTooleping> l = list->itemAs<IBOTooleping>(i))
            m_earlierVersions = static_cast<bool>(l->GetEelmineVersioon());
    m_treeModel.SetList(list);
    VTList()->setRootIsDecorated(m_earlierVersions);
    // Earlier versions sit one step to the right: the first column grows by that step, so that their text
    // is not cut (a column the user made wider stays so).
    if (m_earlierVersions && !m_treeModel.Columns().empty())
        VTList()->setColumnWidth(
            0, std::max(VTList()->columnWidth(0), m_treeModel.Columns().front().width + VTList()->indentation()));
}

Ref<IBOBase> TFTootajaLepsWnd::objectAtSource(const QModelIndex& sourceIndex) const { return m_treeModel.GetBO(sourceIndex); }

void TFTootajaLepsWnd::RefreshList()
{
    // The employee's contract list is read again with the employee.
    if (const Ref<IBOBase> tooline = GetCurrentBO(); tooline && tooline->GetID() != 0)
        tooline->Refresh();
    TFBaseBOChildListWnd::RefreshList();
}

// --- the employee's window

void TFTootajaLepsWnd::SetCurrentBO(const Ref<IBOBase>& bo)
{
    m_tootaja->SetCurrentBO(bo);
    TFBaseBOChildListWnd::SetCurrentBO(bo);
}

void TFTootajaLepsWnd::SetAknaOlek(TAknaOlek state)
{
    m_tootaja->SetAknaOlek(state);
    TFBaseBOChildListWnd::SetAknaOlek(state);
}

bool TFTootajaLepsWnd::CanSaveBO() const { return m_tootaja->CanSaveBO(); }

bool TFTootajaLepsWnd::SaveBO()
{
    m_saving = true;
    const auto done = qScopeGuard([this] { m_saving = false; });
    return TFBaseBOChildListWnd::SaveBO();
}

void TFTootajaLepsWnd::DoPrepareForEditing(IBOBase* bo)
{
    // Entering the edit, the employee's window has just read the employee; a refused save keeps the input.
    // Called otherwise while editing, the edit is given up: the shared employee drops what the card wrote
    // into it, so that the register lists do not show refused values.
    if (GetAknaOlek() == aoMuutmine && !m_saving)
        TFBaseBOChildListWnd::DoPrepareForEditing(bo);
}

void TFTootajaLepsWnd::DoClearControls()
{
    TFBaseBOChildListWnd::DoClearControls();
    m_tootaja->ClearControls();
}

void TFTootajaLepsWnd::DoShowBO(IBOBase* bo)
{
    TFBaseBOChildListWnd::DoShowBO(bo);
    m_tootaja->ShowBO(Ref<IBOBase>(bo));
    ReloadRows();
    SelectRowOf({});
}

void TFTootajaLepsWnd::DoCollectData(IBOBase* bo) { m_tootaja->CollectData(bo); }

void TFTootajaLepsWnd::DoSetControlsReadOnly(bool readOnly) { m_tootaja->DoSetControlsReadOnly(readOnly); }

bool TFTootajaLepsWnd::DoGUIValidation(IBOBase* bo)
{
    return TFBaseBOChildListWnd::DoGUIValidation(bo) && m_tootaja->DoGUIValidation(bo);
}

void TFTootajaLepsWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBOChildListWnd::DoSetFormLanguage(language);
    if (language == uilEstonian)
        return;
    if (language == uilEnglish)
        PutEnglishTexts(this, ContractEnglishTexts());
    setWindowTitle(GUIText(gtTootaja));
    ActDBFind->setText(GUIText(gtOtsi));
    miValiLepListVeerud->setText(GUIText(gtValiVeerud));
    ActRefresh->setText(GUIText(gtVarskenda));
}

// --- the contracts

Ref<IBOTooleping> TFTootajaLepsWnd::selectedLeping() const { return supports<IBOTooleping>(GetSelectedBO()); }

bool TFTootajaLepsWnd::newestSelected() const
{
    const Ref<IBOTooleping> l = selectedLeping();
    return l && !l->GetJargmineVersioon();
}

void TFTootajaLepsWnd::ActAddChildUpdate(QAction* action)
{
    const Ref<IBOBase> tooline = GetCurrentBO();
    action->setEnabled(tooline && tooline->GetID() != 0);
}

void TFTootajaLepsWnd::ActEdiChildExecute()
{
    if (!GetSelectedBO())
        return;
    TFDlgConfirmTLEditModeWnd dlg(this);
    // A choice that cannot run on the selected row is not offered.
    UpdateActions({ActAddLepLisa, ActEndLeping});
    dlg.RBLepinguLisa->setEnabled(ActAddLepLisa->isEnabled());
    dlg.RBLopetaTL->setEnabled(ActEndLeping->isVisible() && ActEndLeping->isEnabled());
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.RBLepinguLisa->isChecked())
        ActAddLepLisaExecute();
    else if (dlg.RBLopetaTL->isChecked())
        ActEndLepingExecute();
    else if (dlg.RBParandaViga->isChecked())
        TFBaseBOChildListWnd::ActEdiChildExecute();
}

void TFTootajaLepsWnd::ActDelChildExecute()
{
    const Ref<IBOBase> bo = GetSelectedBO();
    if (!bo)
        return;
    if (!AskYesNo(ContractText(QStringLiteral("Tähelepanu! Kui töötaja lahkub firmast, siis tuleks tema tööleping lõpetada, "
                                              "mitte kustutada.\r\n\r\nKas soovid siiski töölepingut \"%1\" kustutada?"))
                      .arg(bo->Description()),
                  this, Abi))
        return;
    try {
        bo->Delete();
        MainWnd().RefreshGraafik();
    } catch (const EAppError& e) {
        ShowErrorMsg(ContractText(QStringLiteral("Töölepingu kustutamine ebaõnnestus - ilmselt on see tööleping mingite "
                                                 "teiste andmetega seotud.\r\n\r\nVeateade:\r\n"))
                         + e.message(),
                     this, Abi);
    }
    RefreshList();
}

void TFTootajaLepsWnd::ActRefreshExecute()
{
    const Ref<IBOBase> tooline = GetCurrentBO();
    if (!tooline)
        return;
    tooline->Refresh();
    ShowBO(tooline);
}

void TFTootajaLepsWnd::ActRefreshUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetCurrentBO())); }

void TFTootajaLepsWnd::ActDBFindExecute()
{
    const Ref<IBOBase> leitud = FindTooline(sysSetup().GetFldOtsiTooline() + u'=');
    if (!leitud)
        return;
    // Found while editing (the card's edit dialog): the found employee is edited in its place.
    const bool editing = GetAknaOlek() == aoMuutmine;
    SetCurrentBO(leitud);
    if (editing)
        SetAknaOlek(aoMuutmine);
}

void TFTootajaLepsWnd::ActDBFindUpdate(QAction* action) { action->setEnabled(true); }

void TFTootajaLepsWnd::ActEndLepingExecute()
{
    // The action is hidden from other logins; a call from elsewhere checks the same.
    if (!CurrentSysUser || !CurrentSysUser->IsDOROROZO() || !newestSelected())
        return;
    const Ref<IBOTooleping> l = selectedLeping();
    const TDateTime kuupaev = SelectDate(MainWnd().GetAasta(), MainWnd().GetKuu());
    if (isEmptyDate(kuupaev))
        return;
    if (const QString viga = LepinguLopuViga(l.get(), kuupaev); !viga.isEmpty()) {
        ShowErrorMsg(EngineMessageText(viga), this);
        return;
    }
    QString kysimus = ContractText(QStringLiteral("Kas tõesti soovid töölepingu %1 lõpetada kuupäeval %2 ?"))
                          .arg(l->Description(), FormDateText(QStringLiteral("d mmmm yyyy"), kuupaev));
    if (GraafikuItemeidPeale(l.get(), kuupaev) > 0)
        kysimus += ContractText(QStringLiteral("\r\n\r\nTähelepanu! Töölepingu lõpetamisel kustutatakse tema graafiku see "
                                               "osa, mis jääb peale antud kuupäeva!"));
    if (!AskYesNo(kysimus, this))
        return;
    const bool ended = runGuarded([&] { LopetaTooleping(l.get(), kuupaev); });
    RefreshList();
    if (ended)
        MainWnd().RefreshGraafik();
}

void TFTootajaLepsWnd::ActEndLepingUpdate(QAction* action)
{
    action->setEnabled(CurrentSysUser && CurrentSysUser->IsDOROROZO() && newestSelected());
}

void TFTootajaLepsWnd::ActAddLepLisaExecute()
{
    const Ref<IBOTooleping> l = selectedLeping();
    if (!l || !newestSelected() || !isEmptyDate(l->GetKuni()))
        return;
    // A copy of the version that follows it from a date the user gives.
    const Ref<IBOTooleping> uus(supports<IBOTooleping>(CreateEmptyBO(IBOTooleping::iid())));
    uus->Clone(l.get());
    uus->SetAlates(EmptyDate);
    uus->SetKuni(EmptyDate);
    uus->SetEelmineVersioon(l.get());
    if (EditBO(Ref<IBOBase>(uus.get()), GetChildEditorClass(), ownerCallback()))
        RefreshList();
}

void TFTootajaLepsWnd::ActAddLepLisaUpdate(QAction* action)
{
    const Ref<IBOTooleping> l = selectedLeping();
    action->setEnabled(l && newestSelected() && isEmptyDate(l->GetKuni()));
}

void TFTootajaLepsWnd::miValiLepListVeerudExecute()
{
    TColumnsTootaja veerud = sysSetup().GetTootLepCols();
    // The employee's own columns say nothing on the employee's card.
    const TColumnsTootaja peidus{ctkUserDefined, ctkEesnimi, ctkPerenimi, ctkKood, ctkIsikukood};
    if (!SelectSetItems(veerud, peidus, GUIConstants().ColumnTootajaCaptions, false))
        return;
    sysSetup().SetTootLepCols(veerud);
    buildColumns();
    RefreshList();
}
