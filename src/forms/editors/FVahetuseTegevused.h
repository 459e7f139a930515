#pragma once
// The editor of a shift with the activities inside it (a schedule item, a typical day, a regime day's
// variant, a routine's day): the shift, picked or taken with its activities from a template, and the
// list of activities, each added, changed and deleted through the activity editor. A schedule item of a
// locked month takes no change: every handler asks again, since the database does not.

#include "forms/base/FBaseData.h"

class IBOTegevuseKestus;
class IBOVahetus;
class IVahetusToodega;
class QTreeView;
class TFTegevusWnd;
class TPickerEdit;
class TTegevusteModel;

class TFVahetuseTegevusedWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFVahetuseTegevusedWnd(QWidget* host = nullptr, const QUuid& type = {});
    ~TFVahetuseTegevusedWnd() override;

    // Shows the "Projekt" column for the activities of a schedule item only.
    void SetCurrentBO(const Ref<IBOBase>& bo) override;
    // Also a chosen shift, and for a schedule item an open month.
    bool CanSaveBO() const override;
    // Nothing is saved in a locked month, whatever pressed Save.
    bool SaveBO() override;

    // Keeps the shift; the activities can be edited only on a working day.
    void DoSetVahetus(IBOVahetus* vahetus);
    // The template picker: a shift, or a source whose shift and activities replace the object's.
    void DoSelectVahetus();
    Ref<IBOVahetus> GetVahetus() const;
    // The activity of the first selected row, or none.
    Ref<IBOTegevuseKestus> GetSelectedToo() const;

    // The check of the activity dialog: the activity's rules (a regime-day activity only lacking its
    // unsaved day passes), for a schedule activity the activity editor's check.
    static void DoValidateTegevus(TFBaseDataWnd* editor, IBOBase* tegevus, QString& message, bool& ok);

    TPickerEdit* CEVahetus = nullptr;
    QTreeView* VTTood = nullptr;
    QAction* ActAddToo = nullptr;
    QAction* ActEditToo = nullptr;
    QAction* ActDelToo = nullptr;

public slots:
    void ActAddTooExecute();
    void ActAddTooUpdate(QAction* action);
    void ActEditTooExecute();
    void ActEditTooUpdate(QAction* action);
    void ActDelTooExecute();
    void ActDelTooUpdate(QAction* action);

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoCollectData(IBOBase* bo) override;
    // Never read-only: the hosts decide what may change.
    void DoSetControlsReadOnly(bool) override {}
    void DoPrepareForEditing(IBOBase* bo) override;

private:
    IVahetusToodega* current() const;
    // Whether the object's month lets its activities change (only a schedule item's month can be locked).
    bool avatud() const;
    bool toopaev() const;
    void refreshRows();
    // Runs the activity editor on the activity; true on OK.
    bool editTegevus(IBOTegevuseKestus* tegevus);

    TTegevusteModel* m_model = nullptr;
};
