#pragma once
// The editor of a work team ("Brigaad"): its name, its leader and its members. The members are edited in
// the team's own list and reach the database when the team is saved; closing without saving drops them.

#include "domain/BOTeam.h"
#include "forms/base/FBaseBOChildListWnd.h"
#include "forms/editors/FRegister.h"

#include <optional>

class TPickerEdit;
class TFTeamMembersListWnd;

class TFTeamWnd : public TFRegisterWnd {
    Q_OBJECT
public:
    TFTeamWnd(QWidget* host, const QUuid& type);

    TPickerEdit* CEBrigadir = nullptr;
    TFTeamMembersListWnd* MembersList() const { return m_members; }

public slots:
    void ActAddMemberExecute();
    void ActAddMemberUpdate(QAction* action);
    void ActEdiMemberExecute();
    void ActDelMemberExecute();

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    bool DoGUIValidation(IBOBase* bo) override;

private:
    Ref<IBOTeam> team() const;
    void DoGetMembersList(Ref<IBOList>& list) const;

    TFTeamMembersListWnd* m_members = nullptr;
};

// The members of the edited team: surname, first name and the period, sortable by any of them (the dates
// as dates, an open end after every date); typing finds a row by the start of its text in the sort column.
// Add, edit and delete run the team window's member actions.
class TFTeamMembersListWnd : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    explicit TFTeamMembersListWnd(QWidget* host = nullptr, const QUuid& type = {});

    // What the list's add, edit and delete actions run, and when add is enabled.
    void SetMemberActions(std::function<void()> add, std::function<bool()> canAdd, std::function<void()> edit,
                          std::function<void()> del);

    // Selects the first row whose text in the sort column (the first column when unsorted) starts with the
    // text, ignoring case.
    void IncrSrcByCurColCallback(const QString& text);

public slots:
    void ActAddChildExecute();
    void ActAddChildUpdate(QAction* action);
    void ActEdiChildExecute();
    void ActDelChildExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void VTListHeaderClick(int column);
    std::optional<bool> VTListCompareNodes(const QModelIndex& left, const QModelIndex& right) const;

    std::function<void()> m_add;
    std::function<bool()> m_canAdd;
    std::function<void()> m_edit;
    std::function<void()> m_del;
};
