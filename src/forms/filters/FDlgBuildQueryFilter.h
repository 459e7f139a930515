#pragma once
// The saved-filter dialog "Filter...": a user's saved contract filter with a name, the choice of being
// visible to all users (the administrator's only) and the edit permission. A named filter is saved inside
// OK, so a refused save keeps the dialog and its conditions.

#include "forms/filters/FDlgBaseBuildList.h"

#include "schedule/BOVaadeFilter.h"

class QCheckBox;
class QLineEdit;

class TFDlgBuildQueryFilterWnd : public TFDlgBuildFilterBaseWnd {
    Q_OBJECT
public:
    explicit TFDlgBuildQueryFilterWnd(QWidget* parent = nullptr);

    void DoSetEmpty() override;
    bool GetAllowNamedParameters() const override { return true; }
    const TFilterTable& FilterTable() const override { return SavedFilterTable(); }

    // Shows and asks for the name only when named.
    void SetNamedFilter(bool named);
    bool NamedFilter() const { return m_named; }
    // A new filter of the dialog's conditions, name and owner; none when there is no condition.
    Ref<IBOFilter> GetQueryFilter() const;

    // Shows a stored filter; OK then writes the dialog into it and saves it. The stream is read before
    // anything is shown: a refused stream raises and the dialog stays as it was.
    void EditFilter(const Ref<IBOFilter>& filter);
    // A new named filter is saved by OK; the saved filter afterwards.
    void SetSaveNewFilter(bool save) { m_saveNew = save; }
    Ref<IBOFilter> SavedFilter() const { return m_saved; }
    // Whether the user may change what the dialog shows: the owner, or the administrator a shared filter.
    bool EditPermission() const;

    QLineEdit* EName() const { return m_name; }
    QCheckBox* ChBAllUsers() const { return m_allUsers; }

public slots:
    void ActBtnOKExecute() override;
    void ActBtnOKUpdate(QAction* action) override;

private:
    bool canConfirm() const;
    // The owner the dialog gives a filter: none for everyone's (the administrator's choice), else the user.
    qint32 ownerID() const;
    // Saves; false after the refusal has been shown (the filter back to what is stored).
    bool saveFilter(const Ref<IBOFilter>& filter);

    bool m_named = true;
    bool m_saveNew = false;
    Ref<IBOFilter> m_edited;
    Ref<IBOFilter> m_saved;
    QWidget* m_nameRow = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_allUsers = nullptr;
};

// A new saved filter from the user, or none when cancelled. A named filter has been saved by OK; an unnamed
// one is not saved.
Ref<IBOFilter> CreateNewQueryFilterDlg(bool named);
// Edits a stored filter; true when the user confirmed and the filter was saved. A refused stored stream
// raises before any dialog shows; Cancel leaves the filter as stored.
bool EditQueryFilterDlg(const Ref<IBOFilter>& filter, bool named);
