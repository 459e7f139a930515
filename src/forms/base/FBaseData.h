#pragma once
// The editor of one business object: the window state, Add / Edit / Save / Cancel as handlers that a
// hosting dialog binds by name, the rights check of Add and Edit, and the save and validation flow.

#include "forms/base/FBaseChild.h"

#include <functional>
#include <memory>

class EBOMngrError;

class IBOErrorInfo;
class IBOTooleping;
class QAction;
class TFieldBinder;

enum TAknaOlek : quint8 { aoTyhi = 0, aoLisamine = 1, aoVaatamine = 2, aoMuutmine = 3 };

// A fault of the editor's use by the program.
class EDataWndError : public EAppError {
public:
    using EAppError::EAppError;
};

// The string arguments put into a name format: "%s", "%n:s" (argument n), "%-8s" / "%8s" (padded), "%%".
QString formatStrings(const QString& format, const QStringList& args);

class TFBaseDataWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    using TDataWndEvent = std::function<void(TFBaseDataWnd* sender)>;
    using TGetBOEvent = std::function<void(TFBaseDataWnd* sender, Ref<IBOBase>& bo)>;

    explicit TFBaseDataWnd(QWidget* host = nullptr, const QUuid& type = {});
    ~TFBaseDataWnd() override;

    TAknaOlek GetAknaOlek() const { return m_olek; }
    virtual void SetAknaOlek(TAknaOlek state);
    virtual QUuid GetBOGUID() const { return m_type; }

    Ref<IBOBase> GetCurrentBO() const { return m_currentBO; }
    virtual void SetCurrentBO(const Ref<IBOBase>& bo);
    void ShowBO(const Ref<IBOBase>& bo);
    void ClearControls();
    void CollectData(IBOBase* bo) { DoCollectData(bo); }
    void AddBO();
    // True when the object was saved; a validation error is shown and gives false. A save the database
    // refuses raises, and the window keeps what was typed.
    virtual bool SaveBO();
    virtual bool CanSaveBO() const;
    // Drops what the window wrote into a stored current object, which its other holders share: it goes
    // back to its stored values. False when there is no stored object (a new one keeps its input).
    bool DiscardChanges();
    virtual QString GetFindFilter() const { return {}; }
    Ref<IBOBase> GetOwnerBO();
    // The editor's defaults for a new object (AddNewBO calls it before editing).
    void SetupDefaultBOValues(IBOBase* bo) { DoSetupDefaultBOValues(bo); }

    void SetOnInitDataWnd(TDataWndEvent handler) { m_onInit = std::move(handler); }
    void SetOnGetOwnerBO(TGetBOEvent handler) { m_onGetOwner = std::move(handler); }

    static void ShowValidateError(const QString& message, QWidget* control = nullptr);
    // The display name of a contract's employee in the user's name format.
    static QString TooliseNimi(IBOTooleping* contract);
    // Sets "readOnly" on each control that has that property; the others are left alone.
    static void SetReadOnly(const QList<QWidget*>& controls, bool readOnly);

    // The editor's declared fields (made on first use); the hooks below run over them.
    TFieldBinder& Fields();

public slots:
    void ActDBAddExecute();
    void ActDBAddUpdate(QAction* action);
    void ActDBEditExecute();
    void ActDBEditUpdate(QAction* action);
    void ActDBSaveExecute();
    void ActDBSaveUpdate(QAction* action);
    void ActDBCancelExecute();
    void ActDBCancelUpdate(QAction* action);
    void ActDBFindUpdate(QAction* action);

protected:
    // The hooks of the declared fields: the save check of masks and dates, clear, collect, show and
    // read-only. An editor that overrides one calls it to keep its declared fields working.
    virtual bool DoGUIValidation(IBOBase* bo);
    virtual void DoClearControls();
    virtual void DoCollectData(IBOBase* bo);
    virtual void DoShowBO(IBOBase* bo);
    virtual void DoSetControlsReadOnly(bool readOnly);
    virtual void DoSetupDefaultBOValues(IBOBase*) {}
    virtual void DoPrepareForEditing(IBOBase* bo);
    virtual void DoFocusFirstDataControl();
    virtual void LoadHelperData();
    // The save-failed message with the validation messages; the field of the first error takes the focus.
    virtual void BOValidateError(const EBOValidateError& e);
    // One message for the errors of a refused save: the heading (ending in "kuna:"), then one line per
    // error (by default "\r\n\t" and its message), then "\r\n". The name field takes the focus when a name
    // error is among them, else the field of the first error that has one.
    void ShowFieldErrors(const EBOValidateError& e, const QString& heading,
                         const std::function<QString(IBOErrorInfo& error)>& line = {});
    // The inherited save, where a refusal of the data manager that explain() puts in plain words (it
    // answers empty for any other error, which passes on) is shown with the help page and the stored values
    // shown again: false then.
    bool SaveBOExplained(const std::function<QString(const EBOMngrError&)>& explain, int helpContext);

    void DoAfterCreate() override;
    // Swallows "+" while adding or editing (the key the month window uses for its own step).
    void keyPressEvent(QKeyEvent* e) override;

    bool isPermitted(quint8 operation) const;

private:
    // Runs a repaint-suspended step on the window and all its children.
    void withoutRepaint(const std::function<void()>& step);

    QUuid m_type;
    std::unique_ptr<TFieldBinder> m_fields;
    TAknaOlek m_olek = aoTyhi;
    Ref<IBOBase> m_currentBO;
    TDataWndEvent m_onInit;
    TGetBOEvent m_onGetOwner;
};

// The factory of an editor class: a new editor embedded in the host.
using TDataWndClass = std::function<TFBaseDataWnd*(QWidget* host)>;

template <class W>
TDataWndClass dataWndClass(const QUuid& type = {})
{
    return [type](QWidget* host) -> TFBaseDataWnd* { return new W(host, type); };
}
