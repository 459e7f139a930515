/*
 * Shows an object's analytics codes in a two-column tree and lets the user add, remove or regroup
 * them. The widget and its TCodesModel refer to the same IAnalyytikaList, and the model reads rows
 * straight from it. Every operation therefore changes the list first and then calls listChanged,
 * which resets the model, updates the actions and emits changed. The checked one of two exclusive
 * actions is the only record of the add mode. Errors are turned into messages where the actions
 * are connected, not in the operations themselves.
 */
#include "forms/widgets/AnalyticsCodesEdit.h"

#include "forms/base/DataDlgs.h"
#include "forms/base/EnglishTexts.h"
#include "opf/IniFile.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ActionList.h"
#include "forms/widgets/ObjectListView.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString AddGroupKey = QStringLiteral("AddGroupChecked");

// The codes of the list: name and code.
class TCodesModel : public QAbstractTableModel {
public:
    explicit TCodesModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The reset brackets tell the view to forget its rows, as the new list may have another number
    // of them.
    void SetList(const Ref<IAnalyytikaList>& list)
    {
        beginResetModel();
        m_list = list;
        endResetModel();
    }
    // Has to follow each change made to the list directly, as the model has no other way to learn
    // of it and the view would keep the old row count.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    // An empty Ref comes back for a missing list or a row outside 0 to GetCount() - 1, so callers
    // test the result and not the row.
    Ref<IBOAnalyytikakood> Code(int row) const
    {
        return m_list && row >= 0 && row < m_list->GetCount() ? m_list->GetKoodid(row) : Ref<IBOAnalyytikakood>();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A valid parent has no rows, which keeps the tree flat.
        return parent.isValid() || !m_list ? 0 : m_list->GetCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const Ref<IBOAnalyytikakood> code = Code(index.row());
        if (!code)
            return {};
        return index.column() == 0 ? code->GetName() : code->GetExternalID();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Asked as the list paints: a later login's language shows at once.
        static const TEnglishTexts english{{QStringLiteral("Nimi"), QStringLiteral("Name")},
                                           {QStringLiteral("Kood"), QStringLiteral("Code")}};
        return InUILanguage(english, section == 0 ? QStringLiteral("Nimi") : QStringLiteral("Kood"));
    }

private:
    Ref<IAnalyytikaList> m_list;
};

// The cast holds because the constructor sets m_model to a TCodesModel and nothing replaces it.
// The header knows just the base class, as this one is local to the file.
TCodesModel* codesOf(QAbstractTableModel* model) { return static_cast<TCodesModel*>(model); }

}  // namespace

TAnalyticsCodesEdit::TAnalyticsCodesEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = NewObjectListView(this);
    m_tree->setObjectName(QStringLiteral("VTAnalyytika"));
    m_model = new TCodesModel(this);
    m_tree->setModel(m_model);
    m_tree->setColumnWidth(0, 134);
    m_tree->setColumnWidth(1, 100);

    // The whole widget is the key scope, so the keys also work while one of the buttons has the
    // focus.
    m_actions = new TActionList(m_tree, this, Qt::Vertical);
    // The list of actions passed in is ignored: updateActions sets the state of all of them
    // together.
    m_actions->SetUpdater([this](const QList<QAction*>&) { updateActions(); });
    m_actions->Menu()->setObjectName(QStringLiteral("PopMAnalOps"));
    m_actAdd = m_actions->Add(QStringLiteral("ActAddAnal"), QStringLiteral("Lisa"), QStringLiteral("Lisa analüütikakood"),
                              QKeySequence(Qt::CTRL | Qt::Key_Insert), TActionList::InRow);
    m_actAddGroup = m_actions->Add(QStringLiteral("ActAddGroup"), QStringLiteral("Lisa Analüütikagrupp"), {},
                                   QKeySequence(Qt::CTRL | Qt::Key_G), TActionList::InMenu);
    m_actAddCode = m_actions->Add(QStringLiteral("ActAddCode"), QStringLiteral("Lisa Analüütikakood"), {},
                                  QKeySequence(Qt::CTRL | Qt::Key_K), TActionList::InMenu);
    // The group is exclusive by default, so checking one mode clears the other.
    auto* mode = new QActionGroup(this);
    for (QAction* a : {m_actAddGroup, m_actAddCode}) {
        a->setCheckable(true);
        mode->addAction(a);
    }
    m_actAddCode->setChecked(true);
    m_actions->AddSeparator(TActionList::InMenu);
    m_actDel = m_actions->Add(QStringLiteral("ActDelAnal"), QStringLiteral("Kustuta analüütikakood"),
                              QStringLiteral("Kustuta analüütikakood"));
    // A tool button shows the icon text, so the button has the short word while the menu keeps the
    // full caption.
    m_actDel->setIconText(QStringLiteral("Kustuta"));
    m_defSeparator = m_actions->AddSeparator(TActionList::InMenu);
    m_defSeparator->setVisible(false);
    m_actDefGroup = m_actions->Add(QStringLiteral("ActDefGroup"), QStringLiteral("Defineeri analüütikagrupp"),
                                   QStringLiteral("Lisa antud analüütikakoodid analüütikagruppide registrisse"), {},
                                   TActionList::InMenu);
    m_actDefGroup->setVisible(false);
    // Both lookups find a button because these two actions were added with a place in the row.
    m_btnAdd = m_actions->ButtonOf(m_actAdd);
    // The main part of the button adds in the current mode; its arrow opens the menu of the two
    // modes.
    m_btnAdd->setPopupMode(QToolButton::MenuButtonPopup);
    auto* addMenu = new QMenu(m_btnAdd);
    addMenu->setObjectName(QStringLiteral("PopMAddAnal"));
    addMenu->addActions({m_actAddGroup, m_actAddCode});
    m_btnAdd->setMenu(addMenu);
    m_btnDel = m_actions->ButtonOf(m_actDel);
    for (QToolButton* b : {m_btnAdd, m_btnDel})
        b->setMinimumWidth(75);
    layout->addWidget(m_actions->Part(), 1);

    // Wraps an operation for a signal: an EAppError thrown inside is shown to the user and goes no
    // further. Code that calls the public operations directly gets the exception itself.
    auto guarded = [this](void (TAnalyticsCodesEdit::*op)()) {
        return [this, op] {
            try {
                (this->*op)();
            } catch (const EAppError& e) {
                ShowErrorMsg(e.userText(), window());
            }
        };
    };
    connect(m_actAdd, &QAction::triggered, this, [this, guarded] {
        // The mode chosen last.
        guarded(AddGroupChecked() ? &TAnalyticsCodesEdit::AddGroup : &TAnalyticsCodesEdit::AddCode)();
    });
    connect(m_actAddGroup, &QAction::triggered, this, guarded(&TAnalyticsCodesEdit::AddGroup));
    connect(m_actAddCode, &QAction::triggered, this, guarded(&TAnalyticsCodesEdit::AddCode));
    connect(m_actDel, &QAction::triggered, this, guarded(&TAnalyticsCodesEdit::DeleteSelected));
    connect(m_actDefGroup, &QAction::triggered, this, guarded(&TAnalyticsCodesEdit::DefineGroup));
    // Connected after setModel, which gives the view a new selection model; a connection to an
    // earlier one would miss the changes.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TAnalyticsCodesEdit::updateActions);
    updateActions();
}

TAnalyticsCodesEdit::~TAnalyticsCodesEdit() = default;

void TAnalyticsCodesEdit::SetList(const Ref<IAnalyytikaList>& list)
{
    m_list = list;
    codesOf(m_model)->SetList(list);
    // A model reset clears the selection without emitting selectionChanged, so the actions have to
    // be updated by hand.
    updateActions();
}

// Does not emit changed, so an owner may call it after changing the list itself without being told
// of a user's edit.
void TAnalyticsCodesEdit::Refresh()
{
    codesOf(m_model)->Reset();
    updateActions();
}

void TAnalyticsCodesEdit::SetReadOnly(bool value)
{
    m_readOnly = value;
    updateActions();
}

bool TAnalyticsCodesEdit::AddGroupChecked() const { return m_actAddGroup->isChecked(); }

// setChecked does not emit triggered, so setting the mode from code opens no dialog.
void TAnalyticsCodesEdit::SetAddGroupChecked(bool value) { (value ? m_actAddGroup : m_actAddCode)->setChecked(true); }

void TAnalyticsCodesEdit::LoadSetup(const TIniFile& ini, const QString& section)
{
    // With no stored value the mode is adding single codes, the same as the constructor sets.
    SetAddGroupChecked(ini.ReadBool(section, AddGroupKey, false));
}

void TAnalyticsCodesEdit::SaveSetup(TIniFile& ini, const QString& section) const
{
    ini.WriteBool(section, AddGroupKey, AddGroupChecked());
}

void TAnalyticsCodesEdit::SetDefineGroupEditor(TDataWndClass editor)
{
    m_groupEditor = std::move(editor);
    m_actDefGroup->setVisible(static_cast<bool>(m_groupEditor));
    m_defSeparator->setVisible(static_cast<bool>(m_groupEditor));
    updateActions();
}

// If several rows are selected, the first one reported counts.
Ref<IBOAnalyytikakood> TAnalyticsCodesEdit::SelectedCode() const
{
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    return rows.isEmpty() ? Ref<IBOAnalyytikakood>() : codesOf(m_model)->Code(rows.first().row());
}

void TAnalyticsCodesEdit::updateActions()
{
    const bool editable = !m_readOnly && m_list;
    for (QAction* a : {m_actAdd, m_actAddGroup, m_actAddCode})
        a->setEnabled(editable);
    m_actDel->setEnabled(editable && SelectedCode());
    // Read-only mode does not matter here, as defining a group leaves this list unchanged. It
    // takes at least two codes, the same limit that DefineGroup checks.
    m_actDefGroup->setEnabled(m_groupEditor && m_list && m_list->GetCount() > 1);
}

void TAnalyticsCodesEdit::listChanged()
{
    Refresh();
    emit changed();
}

// The mode is set before anything can end the call, so it is remembered even if the dialog is
// cancelled. The read-only test is repeated here because the method can also be called without the
// action.
void TAnalyticsCodesEdit::AddGroup()
{
    m_actAddGroup->setChecked(true);
    if (m_readOnly || !m_list)
        return;
    Ref<IBOBase> picked;
    if (!SelectObjectDlg(IBOAnalGrupp::iid(), {}, false, picked))
        return;
    if (const Ref<IBOAnalGrupp> group = supports<IBOAnalGrupp>(picked)) {
        // The codes of the picked group are handed over in one call, and changed is emitted once
        // for the whole group.
        m_list->LisaKoodid(group->GetAnalyytikad().get());
        listChanged();
    }
}

// Returns before the dialog opens when there is no list. False also covers a cancelled choice and
// a refused duplicate, so the caller refreshes just when something was added.
bool AddAnalyticsCode(IAnalyytikaList* list, QWidget* parent)
{
    Ref<IBOBase> picked;
    if (!list || !SelectObjectDlg(IBOAnalyytikakood::iid(), {}, true, picked))
        return false;
    const Ref<IBOAnalyytikakood> code = supports<IBOAnalyytikakood>(picked);
    if (!code)
        return false;
    if (list->OnNimekirjas(code.get())) {
        ShowErrorMsg(QStringLiteral("Analüütikakood \"%1\" on juba nimekirjas!").arg(code->Description()), parent);
        return false;
    }
    list->LisaKood(code.get());
    return true;
}

void TAnalyticsCodesEdit::AddCode()
{
    m_actAddCode->setChecked(true);
    if (!m_readOnly && AddAnalyticsCode(m_list.get(), window()))
        listChanged();
}

void TAnalyticsCodesEdit::DeleteSelected()
{
    // Looked up before the removal, since afterwards the row may be gone or stand for another
    // code.
    const Ref<IBOAnalyytikakood> code = SelectedCode();
    if (m_readOnly || !m_list || !code)
        return;
    m_list->KustutaKood(code.get());
    listChanged();
}

void TAnalyticsCodesEdit::DefineGroup()
{
    if (!m_groupEditor || !m_list || m_list->GetCount() < 2)
        return;
    // A new group of these codes; the object's own codes stay as they are.
    const Ref<IBOAnalGrupp> group = supports<IBOAnalGrupp>(opfService().CreateNewBO(IBOAnalGrupp::iid()));
    // Filled before the editor opens, so that the user starts from the codes listed here.
    group->GetAnalyytikad()->LisaKoodid(m_list.get());
    EditBO(Ref<IBOBase>(group.get()), m_groupEditor);
}
