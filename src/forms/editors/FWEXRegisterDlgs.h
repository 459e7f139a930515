#pragma once
// The registers with rules of their own: employees (delete only without contracts), the shifts of one
// kind (a new shift gets the kind) and saved filters (the owner or the administrator deletes).

#include "forms/base/FBOListDlg.h"

#include "domain/BORegistrid.h"

// The employees the user may see: those without a unit and those on a unit the user sees; by surname
// and first name.
Ref<IBOList> TootajateRegistriList();
// The saved filters of the register: the user's own ones (with the shared ones for the administrator),
// or only the shared ones.
Ref<IBOList> FiltriteRegistriList(bool own);

class TFTootajateRegisterDlgWnd : public TFBOListDlgWnd {
    Q_OBJECT
public:
    // edit opens the employee card (the list reloads after it); addEditor makes a new employee, for a user
    // who may see personal codes (for others Add is disabled and says why).
    TFTootajateRegisterDlgWnd(const Ref<IBOList>& list, TBOEditFunc edit, const TDataWndClass& addEditor,
                              QWidget* parent = nullptr);

public slots:
    void ActDBAddExecute();
    void ActDBAddUpdate(QAction* action);
    void ActDBDeleteExecute();
    void ActDBDeleteUpdate(QAction* action);
    void ActDBFindExecute();
    void ActDBFindUpdate(QAction* action);

private:
    TBOEditFunc m_openCard;
    TDataWndClass m_addEditor;
    QString m_addHint;  // the Add button's own hint, while another one stands in its place
};

class TFVahetusteListDlgWnd : public TFBOListDlgWnd {
    Q_OBJECT
public:
    // Every shift of the kind, user and system shifts alike.
    static TFVahetusteListDlgWnd* CreateVahetusteListDlg(IBOVahetuseLiik* liik, const TDataWndClass& editor,
                                                        QWidget* parent = nullptr);

    Ref<IBOVahetuseLiik> Liik() const { return m_liik; }

public slots:
    void ActDBAddExecute();

private:
    TFVahetusteListDlgWnd(IBOVahetuseLiik* liik, const Ref<IBOList>& list, const TDataWndClass& editor, QWidget* parent);

    Ref<IBOVahetuseLiik> m_liik;
    TDataWndClass m_editor;
};

class TFFiltriteRegListDlgWnd : public TFBOListDlgWnd {
    Q_OBJECT
public:
    // A new filter from the user, already saved, or none when given up.
    using TNewFilterFunc = std::function<Ref<IBOBase>()>;

    TFFiltriteRegListDlgWnd(const Ref<IBOList>& list, TNewFilterFunc create, TBOEditFunc edit, QWidget* parent = nullptr);

public slots:
    void ActDBAddExecute();
    void ActDBAddUpdate(QAction* action);
    void ActDBDeleteExecute();
    void ActDBDeleteUpdate(QAction* action);

private:
    // The owner deletes a filter, the administrator also a shared one.
    bool mayDelete() const;

    TNewFilterFunc m_create;
};
