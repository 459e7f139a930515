#pragma once
// The analytics codes of an object (an activity, a zone activity): the list of codes with the columns
// "Nimi" and "Kood", "Lisa" that adds a whole analytics group (Ctrl+G) or one code (Ctrl+K) and repeats
// the mode chosen last (the owner keeps it in its window setup), "Kustuta" for the selected code, and
// optionally "Defineeri analüütikagrupp", which makes a new group of the codes. A code already listed is
// refused with a message. Read-only, nothing changes.

#include "domain/BOAnalyytika.h"
#include "forms/base/FBaseData.h"

#include <QWidget>

class QAbstractTableModel;
class QAction;
class QMenu;
class QToolButton;
class TActionList;
class QTreeView;
class TIniFile;

// Picks an analytics code and adds it to the list; a code listed already is refused with a message. True
// when one was added.
bool AddAnalyticsCode(IAnalyytikaList* list, QWidget* parent);

class TAnalyticsCodesEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ IsReadOnly WRITE SetReadOnly)
public:
    explicit TAnalyticsCodesEdit(QWidget* parent = nullptr);
    ~TAnalyticsCodesEdit() override;

    // The codes shown and changed (none: an empty list).
    void SetList(const Ref<IAnalyytikaList>& list);
    Ref<IAnalyytikaList> List() const { return m_list; }
    // The rows are read again from the list.
    void Refresh();

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);

    // Whether "Lisa" adds groups (else single codes).
    bool AddGroupChecked() const;
    void SetAddGroupChecked(bool value);
    // The mode under the key "AddGroupChecked" of the owner's ini section.
    void LoadSetup(const TIniFile& ini, const QString& section);
    void SaveSetup(TIniFile& ini, const QString& section) const;

    // The editor of analytics groups that "Defineeri analüütikagrupp" opens; without one the entry is hidden.
    void SetDefineGroupEditor(TDataWndClass editor);

    // The operations, as the buttons and keys run them.
    void AddGroup();
    void AddCode();
    void DeleteSelected();
    void DefineGroup();

    QTreeView* VTAnalyytika() const { return m_tree; }
    QAction* ActAddAnal() const { return m_actAdd; }
    QAction* ActAddGroup() const { return m_actAddGroup; }
    QAction* ActAddCode() const { return m_actAddCode; }
    QAction* ActDelAnal() const { return m_actDel; }
    QAction* ActDefGroup() const { return m_actDefGroup; }
    // The code of the selected row, or none.
    Ref<IBOAnalyytikakood> SelectedCode() const;

signals:
    // A code was added or removed by the user.
    void changed();

private:
    void updateActions();
    void listChanged();

    Ref<IAnalyytikaList> m_list;
    QAbstractTableModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QToolButton* m_btnAdd = nullptr;
    QToolButton* m_btnDel = nullptr;
    TActionList* m_actions = nullptr;
    QAction* m_actAdd = nullptr;
    QAction* m_actAddGroup = nullptr;
    QAction* m_actAddCode = nullptr;
    QAction* m_actDel = nullptr;
    QAction* m_actDefGroup = nullptr;
    QAction* m_defSeparator = nullptr;
    TDataWndClass m_groupEditor;
    bool m_readOnly = false;
};
