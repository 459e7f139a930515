/*
 * Edits a system user: names, password, role, the filter on visible contracts, access to units and
 * sections, and single rights. DoShowBO keeps the user in m_user and fills the controls, and
 * DoCollectData writes them back. The contract filter travels as a byte stream in m_filter; the
 * tree and label only display it. CBRollChange decides which rights a role may have, reading both
 * the combo and m_user, so m_user must be set before it runs. Built-in users stay locked in most
 * fields.
 */
#include "shell/windows/FSysUser.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "forms/filters/FDlgBuildUserRightsFilter.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "opf/cBOList.h"
#include "schedule/BOSystemUser.h"
#include "schedule/uFilterTyps.h"
#include "shell/windows/FSysUsrStructObjs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Adds the nodes depth first, each with its children beneath it. A null parent places them at the
// top level of the tree, as in the first call.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TFilterNode>& nodes)
{
    for (const TFilterNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent, {node.Item.Description})
                            : new QTreeWidgetItem(tree, {node.Item.Description});
        addNodes(item, tree, node.Children);
    }
}

}  // namespace

TFSysUserWnd::TFSysUserWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type.isNull() ? ISystemUser::iid() : type)
{
    setObjectName(QStringLiteral("FSysUserWnd"));
    setWindowTitle(QStringLiteral("Süsteemi kasutaja"));
    setMinimumWidth(480);
    TFieldBinder& f = Fields();
    EEesnimi = f.Text(QStringLiteral("EEesnimi"), QStringLiteral("&Eesnimi"), QStringLiteral("Eesnimi"))
                   .ReadOnlyIf([this] { return builtInShown(); });
    EPerenimi = f.Text(QStringLiteral("EPerenimi"), QStringLiteral("&Perenimi"), QStringLiteral("Perenimi"))
                    .ReadOnlyIf([this] { return builtInShown(); });
    EKasutaja = f.Text(QStringLiteral("EKasutaja"), QStringLiteral("&Kasutajanimi"), QStringLiteral("UserName"))
                    .ReadOnlyIf([this] { return GetCurrentBO() && GetCurrentBO()->GetID() != 0; })
                    .Required();
    // The password is never shown: the edit starts empty and an empty edit keeps the stored one.
    EParool = f.Text(QStringLiteral("EParool"), QStringLiteral("&Salasõna"), QString())
                  .OnShow([this](IBOBase*) { EParool->clear(); })
                  .OnCollect([this](IBOBase* bo) { supports<ISystemUser>(bo)->SetPassWord(EParool->text()); })
                  .OnClear([this] { EParool->clear(); });
    EParool->setEchoMode(QLineEdit::Password);
    CBRoll = f.Widget(new QComboBox(this), QStringLiteral("&Roll")).ReadOnlyIf([this] { return builtInShown(); });
    CBRoll->setObjectName(QStringLiteral("CBRoll"));
    // The roles by name, read once.
    loadRoles();
    // Connected after the roles are loaded, because CBRollChange uses check boxes that are created
    // only further down.
    connect(CBRoll, &QComboBox::currentIndexChanged, this, &TFSysUserWnd::CBRollChange);

    PCObjects = new QTabWidget(this);
    PCObjects->setObjectName(QStringLiteral("PCObjects"));
    f.MainLayout()->addSpacing(10);
    f.MainLayout()->addWidget(PCObjects, 1);

    auto* tabLep = new QWidget;
    tabLep->setObjectName(QStringLiteral("TabSLepingud"));
    auto* lepCol = new QVBoxLayout(tabLep);
    auto* lepBar = new QHBoxLayout;
    LabFiltriTingimus = new QLabel(tabLep);
    LabFiltriTingimus->setObjectName(QStringLiteral("LabFiltriTingimus"));
    BtnMuuda = new QPushButton(QStringLiteral("Muuda filtrit"), tabLep);
    BtnMuuda->setObjectName(QStringLiteral("BtnMuuda"));
    BtnNoFiltr = new QPushButton(QStringLiteral("Tühista filter"), tabLep);
    BtnNoFiltr->setObjectName(QStringLiteral("BtnNoFiltr"));
    lepBar->addWidget(LabFiltriTingimus, 1);
    lepBar->addWidget(BtnMuuda);
    lepBar->addWidget(BtnNoFiltr);
    lepCol->addLayout(lepBar);
    VTTLFilter = new QTreeWidget(tabLep);
    VTTLFilter->setObjectName(QStringLiteral("VTTLFilter"));
    VTTLFilter->setHeaderHidden(true);
    lepCol->addWidget(VTTLFilter, 1);
    PCObjects->addTab(tabLep, QStringLiteral("Töölepingud"));
    connect(BtnMuuda, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnMuudaClick(); }); });
    connect(BtnNoFiltr, &QPushButton::clicked, this, &TFSysUserWnd::BtnNoFiltrClick);

    auto* tabYks = new QWidget;
    tabYks->setObjectName(QStringLiteral("TabSYksused"));
    Yksused = new TFSysUsrStructObjsWnd(tabYks, IBOAllyksus::iid());
    Yksused->SetCanBeMaaramata(false);
    // The panel asks back through this handler which items are granted, so it needs no knowledge
    // of the user.
    Yksused->SetOnIsChecked([this](IBOBase* bo) { return isChecked(bo, true); });
    PCObjects->addTab(tabYks, QStringLiteral("Allüksused"));
    auto* tabOsak = new QWidget;
    tabOsak->setObjectName(QStringLiteral("TabSOsakonnad"));
    Osakonnad = new TFSysUsrStructObjsWnd(tabOsak, IBOOsakond::iid());
    Osakonnad->SetCanBeMaaramata(true);
    Osakonnad->SetOnIsChecked([this](IBOBase* bo) { return isChecked(bo, false); });
    PCObjects->addTab(tabOsak, QStringLiteral("Jaoskonnad"));

    TabSMisc = new QWidget;
    TabSMisc->setObjectName(QStringLiteral("TabSMisc"));
    auto* misc = new QVBoxLayout(TabSMisc);
    // Gives each box its object name and the tab as parent; the layouts below only settle its
    // position.
    auto box = [this](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, TabSMisc);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    ChBImport = box("ChBImport", QStringLiteral("Andmete import"));
    ChBExport = box("ChBExport", QStringLiteral("Andmete eksport"));
    misc->addWidget(ChBImport);
    misc->addWidget(ChBExport);
    auto* lisatasud = new QGroupBox(QStringLiteral(" Lisatasud "), TabSMisc);
    auto* lisCol = new QVBoxLayout(lisatasud);
    ChBLisatasud = box("ChBLisatasud", QStringLiteral("õigus määrata lisatasusid"));
    ChBLisatasuNaeb = box("ChBLisatasuNaeb", QStringLiteral("õigus näha lisatasusid"));
    lisCol->addWidget(ChBLisatasuNaeb);
    lisCol->addWidget(ChBLisatasud);
    misc->addWidget(lisatasud);
    ChBPlaaniKinnit = box("ChBPlaaniKinnit", QStringLiteral("Graafiku planeeringu kinnitamine"));
    ChBGrMuutmine = box("ChBGrMuutmine", QStringLiteral("Võib sisestatud graafikut muuta"));
    ChBNaebIK = box("ChBNaebIK", QStringLiteral("Näeb isikukoode"));
    for (QCheckBox* b : {ChBPlaaniKinnit, ChBGrMuutmine, ChBNaebIK})
        misc->addWidget(b);
    misc->addStretch(1);
    PCObjects->addTab(TabSMisc, QStringLiteral("Muud õigused"));
    // Assigning extra pays needs seeing them.
    connect(ChBLisatasuNaeb, &QCheckBox::toggled, this, [this] { CBRollChange(); });
}

// Built-in users have IDs from 1 up to, but not including, BuiltInUserLimit. An ID of 0 is a new
// user and does not count.
bool TFSysUserWnd::builtInShown() const
{
    // Asked before the user is shown too: the window's current object decides.
    const Ref<IBOBase> bo = GetCurrentBO();
    return bo && bo->GetID() != 0 && bo->GetID() < BuiltInUserLimit;
}

void TFSysUserWnd::loadRoles()
{
    Ref<TBaseBOList> roles = makeRef<TBaseBOList>(ISystemRole::iid(), false);
    // Sorted by name for the combo. The list keeps the same order, which lets roleID and
    // DoCollectData turn a combo position into a role.
    roles->Load({}, QStringLiteral("[Name]"));
    m_roles = Ref<IBOList>(roles.get());
    // Signals are held back while filling, so intermediate selections do not reach CBRollChange.
    const QSignalBlocker quiet(CBRoll);
    CBRoll->clear();
    for (int i = 0; i < m_roles->GetCount(); ++i)
        CBRoll->addItem(m_roles->itemAs<ISystemRole>(i)->GetName());
    CBRoll->setCurrentIndex(-1);
}

// Returns 0 when no role is chosen or the roles are not loaded; CBRollChange grants none of its
// role checks to 0.
TBOID TFSysUserWnd::roleID() const
{
    const int i = CBRoll->currentIndex();
    return m_roles && i >= 0 && i < m_roles->GetCount() ? m_roles->GetItem(i)->GetID() : 0;
}

// Tells whether the shown user has been granted this unit or section. The granted list counts only
// for the two list access classes; under another class, or for a new user, the answer is no.
bool TFSysUserWnd::isChecked(IBOBase* bo, bool units)
{
    if (!m_user || m_user->GetID() == 0)
        return false;
    const TLigipaasuKlass lpk = units ? m_user->GetLPKAllyksused() : m_user->GetLPKOsakonnad();
    if (lpk != lpkList && lpk != lpkListEx)
        return false;
    const Ref<IBOList> granted = units ? m_user->GetUsrYksused() : m_user->GetUsrOkonnad();
    return granted && granted->IndexOf(bo) >= 0;
}

// Matches the rights boxes to the chosen role. Roles 1 and 3 may confirm plans and import, and
// role 5 joins them only for assigning extra pays. With role 5 and the right to see extra pays
// ticked, the assigning box is enabled while the confirming and import boxes are not.
void TFSysUserWnd::CBRollChange()
{
    const TBOID id = roleID();
    const bool shown = m_user && m_user->GetID() != 0;
    const bool kinnitab = id == 1 || id == 3;
    ChBPlaaniKinnit->setEnabled(kinnitab);
    ChBPlaaniKinnit->setChecked(kinnitab && shown && m_user->GetGrPlaaniKinnitamine());
    ChBGrMuutmine->setEnabled(id == TSystemUser::SisestajaRollID);
    ChBGrMuutmine->setChecked(shown && m_user->GetGrMuutmine());
    ChBLisatasud->setEnabled((id == 1 || id == 3 || id == 5) && ChBLisatasuNaeb->isChecked());
    // A right the role does not allow is also unticked, because DoCollectData saves the tick
    // regardless of whether the box is enabled.
    if (!ChBLisatasud->isEnabled())
        ChBLisatasud->setChecked(false);
    ChBImport->setEnabled(kinnitab);
    if (!ChBImport->isEnabled())
        ChBImport->setChecked(false);
}

void TFSysUserWnd::DoClearControls()
{
    TFBaseDataWnd::DoClearControls();
    // Dropped before the role is cleared: that can run CBRollChange, which would otherwise read
    // the previous user's rights.
    m_user.reset();
    CBRoll->setCurrentIndex(-1);
    Yksused->SetLPKlass(lpkNone);
    Osakonnad->SetLPKlass(lpkNone);
    for (QCheckBox* b : {ChBImport, ChBExport, ChBLisatasud, ChBLisatasuNaeb, ChBPlaaniKinnit})
        b->setChecked(false);
    // These defaults come after the loop above, because unticking ChBLisatasuNaeb can run
    // CBRollChange, which unticks ChBGrMuutmine when there is no user.
    ChBGrMuutmine->setChecked(true);
    ChBNaebIK->setChecked(true);
    m_filter.clear();
    LabFiltriTingimus->clear();
    VTTLFilter->clear();
}

void TFSysUserWnd::DoShowBO(IBOBase* bo)
{
    // Set before the base class shows its fields, so that handlers running meanwhile find the new
    // user and not the previous one.
    m_user = supports<ISystemUser>(bo);
    TFBaseDataWnd::DoShowBO(bo);
    if (!m_user)
        return;
    {
        // The role is set silently, as CBRollChange is called once the rights below are in place.
        const QSignalBlocker quiet(CBRoll);
        const Ref<ISystemRole> roll = m_user->GetRoll();
        CBRoll->setCurrentIndex(roll && m_roles ? m_roles->IndexOf(roll.get()) : -1);
    }
    // Seeing comes before assigning: a change here runs CBRollChange, which may untick the
    // assigning box, and the next line then sets it from the user.
    ChBLisatasuNaeb->setChecked(m_user->GetLisatasuNagemine());
    ChBLisatasud->setChecked(m_user->GetLisatasuMaaramine());
    ChBImport->setChecked(m_user->GetImport());
    ChBExport->setChecked(m_user->GetExport());
    ChBNaebIK->setChecked(m_user->GetNaebIsikukoodi());
    // Brings the boxes just loaded into line with the role, dropping ticks it does not allow.
    CBRollChange();
    Yksused->SetLPKlass(m_user->GetLPKAllyksused());
    Osakonnad->SetLPKlass(m_user->GetLPKOsakonnad());
    QByteArray stream;
    // The stream is available only from the concrete class. Another implementation leaves it
    // empty, which SetTLFilter shows as no restriction.
    if (auto* user = dynamic_cast<TSystemUser*>(m_user.get()))
        stream = user->GetTLFDef();
    try {
        SetTLFilter(stream);
    } catch (const EAppError& e) {
        // The stored stream stays as it is: a save does not lose it.
        m_filter = stream;
        // The window shows its object more than once on opening: one box per stream.
        if (m_refused != stream || stream.isEmpty()) {
            // Remembered so that the same unreadable stream, shown again, does not open a second
            // box.
            m_refused = stream;
            ShowErrorMsg(e.userText(), this);
        }
    }
}

void TFSysUserWnd::DoCollectData(IBOBase* bo)
{
    TFBaseDataWnd::DoCollectData(bo);
    const Ref<ISystemUser> user = supports<ISystemUser>(bo);
    const int i = CBRoll->currentIndex();
    // Without a selected role the user gets a null role.
    user->SetRoll(i >= 0 && m_roles ? m_roles->itemAs<ISystemRole>(i).get() : nullptr);
    user->SetLPKAllyksused(Yksused->GetLPKlass());
    user->SetAllyksused(Yksused->GetCheckedItems().get());
    user->SetLPKOsakonnad(Osakonnad->GetLPKlass());
    user->SetOsakonnad(Osakonnad->GetCheckedItems().get());
    user->SetImport(ChBImport->isChecked());
    user->SetExport(ChBExport->isChecked());
    user->SetGrMuutmine(ChBGrMuutmine->isChecked());
    user->SetGrPlaaniKinnitamine(ChBPlaaniKinnit->isChecked());
    user->SetLisatasuNagemine(ChBLisatasuNaeb->isChecked());
    user->SetLisatasuMaaramine(ChBLisatasud->isChecked());
    user->SetNaebIsikukoodi(ChBNaebIK->isChecked());
    // Written only when it differs, so saving an untouched filter does not set it again.
    if (auto* u = dynamic_cast<TSystemUser*>(user.get()); u && u->GetTLFDef() != m_filter)
        u->SetTLFDef(m_filter);
}

void TFSysUserWnd::DoSetControlsReadOnly(bool readOnly)
{
    TFBaseDataWnd::DoSetControlsReadOnly(readOnly);
    // Built-in users stay locked even when the window itself is editable.
    const bool locked = readOnly || builtInShown();
    Yksused->SetReadOnly(locked);
    Osakonnad->SetReadOnly(locked);
    // Disabling the tab covers all the boxes on it, whatever CBRollChange has set for each.
    TabSMisc->setEnabled(!locked);
    BtnMuuda->setEnabled(!locked);
    BtnNoFiltr->setEnabled(!locked);
}

// Takes over a new filter and displays it. The stream is kept in m_filter before it is parsed, so
// a parse error leaves the tree empty and passes to the caller.
void TFSysUserWnd::SetTLFilter(const QByteArray& stream)
{
    VTTLFilter->clear();
    m_filter = stream;
    // An empty stream means no filter: the user sees all contracts, and there is nothing to parse.
    if (m_filter.isEmpty()) {
        LabFiltriTingimus->setText(QStringLiteral("Näeb kõiki töölepinguid"));
        return;
    }
    LoadFilterFromStream();
}

void TFSysUserWnd::LoadFilterFromStream()
{
    // Both are cleared before reading, so after a failure no conditions of an earlier filter
    // remain on screen.
    LabFiltriTingimus->clear();
    VTTLFilter->clear();
    // The version first: another one is refused by name before anything else is read.
    TFilterStreamReader reader(m_filter);
    const qint32 version = reader.ReadInt32();
    if (version != FilterStreamVersion)
        throw EFilterStreamError(QStringLiteral("Tundmatu streami formaat: %1").arg(version));
    // Reads from the start of m_filter again, independently of the reader above, which was used
    // only for the version.
    const TFilterTree tree = ReadFilterStream(m_filter);
    // An unknown operator is reported in the label, but the conditions below are still listed.
    LabFiltriTingimus->setText(tree.ListOp == foAND  ? QStringLiteral("täidetud on KÕIK järgnevad tingimused")
                               : tree.ListOp == foOR ? QStringLiteral("täidetud on vähemalt ÜKS tingimus")
                                                     : QStringLiteral("VIGA: Tundmatu operaator"));
    addNodes(nullptr, VTTLFilter, tree.Nodes);
    VTTLFilter->expandAll();
}

void TFSysUserWnd::BtnMuudaClick()
{
    // The dialog edits a copy; m_filter changes only when it is confirmed.
    QByteArray stream = m_filter;
    if (EditUserRightsFilterDlg(stream, this))
        SetTLFilter(stream);
}

// An empty stream lifts the restriction in the window only; the user object receives it when the
// data is collected.
void TFSysUserWnd::BtnNoFiltrClick() { SetTLFilter({}); }
