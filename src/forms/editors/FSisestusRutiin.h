#pragma once
// The editor of an input routine: its name, hot key, shift and the ordered list of its activities. The
// activities are edited in TFRutiiniTooWnd through the collect dialog; additions, changes, deletions and
// moves stay in the routine's list until the routine itself is saved.

#include "forms/base/FBaseBOChildListWnd.h"
#include "forms/editors/FRegister.h"
#include "schedule/BOSisestusRutiin.h"

class QAction;
class THotKeyEdit;
class TOrderedMoves;
class TPickerEdit;
class TFRutiiniTegevusteListWnd;

class TFSisestusRutiinWnd : public TFRegisterWnd {
    Q_OBJECT
public:
    TFSisestusRutiinWnd(QWidget* host, const QUuid& type);

    QUuid GetBOGUID() const override { return IBOSisestusRutiin::iid(); }
    // Adding or editing, with a name and a shift.
    bool CanSaveBO() const override;

    THotKeyEdit* EHotKey = nullptr;
    TPickerEdit* CEVahetus = nullptr;
    TFRutiiniTegevusteListWnd* TegevusteList() const { return m_list; }

    // The shifts of the kinds 1, 7 and 8 by name, offered with the search text; true when one was picked.
    bool SelectVahetus(const QString& text, Ref<IBOBase>& vahetus);
    void SetVahetus(IBOVahetus* vahetus);
    // The first of Ctrl+Alt+1 .. Ctrl+Alt+9 that no routine has; 0 when all nine are taken.
    static quint16 VabaKiirklahv();

public slots:
    void ActAddChildExecute();
    void ActEdiChildExecute();
    void ActDelChildExecute();
    // Moves the selected activity one place up or down in the list.
    void ActChangeZOrderExecute(bool up);

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    bool DoGUIValidation(IBOBase* bo) override;
    void BOValidateError(const EBOValidateError& e) override;
    void DoSetupDefaultBOValues(IBOBase* bo) override;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    friend class TFRutiiniTegevusteListWnd;
    Ref<IBOSisestusRutiin> rutiin() const;
    Ref<IRutiiniTegevused> tegevused() const;
    // The activities may change: the routine is being added or edited.
    bool editable() const;

    TFRutiiniTegevusteListWnd* m_list = nullptr;
};

// The activities of the edited routine in list order: "No", "Tegevus", "Tingimus". Add, edit, delete and
// the two moves run the routine window's handlers.
class TFRutiiniTegevusteListWnd : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    TFRutiiniTegevusteListWnd(TFSisestusRutiinWnd* rutiin, QWidget* host);

    QAction* ActMoveUp() const;
    QAction* ActMoveDown() const;
    // The rows come again from the list; the object stays selected (by identity: new ones have no ID).
    void ShowRows(const Ref<IBOBase>& select);
    int SelectedRow() const;

    static QString VTListGetText(IBORutiiniTegevus* tegevus, const QString& column);

public slots:
    void ActAddChildExecute() override;
    void ActAddChildUpdate(QAction* action) override;
    void ActEdiChildExecute() override;
    void ActEdiChildUpdate(QAction* action) override;
    void ActDelChildExecute() override;
    void ActDelChildUpdate(QAction* action) override;
    void ActMoveUpUpdate(QAction* action);
    void ActMoveDownUpdate(QAction* action);

private:
    TFSisestusRutiinWnd* m_rutiin;
    TOrderedMoves* m_moves = nullptr;
};
