#pragma once
// The month window's cell and contract operations, apart from the window: the day-cell popup with its
// shift, absence, typical-day, regime and input-routine menus, adding a shift with the overlap check,
// typical days, regime schedules, templates, editing, deleting and the item clipboard; the contract popup
// with deleting a month, its norm, reloading, copying and pasting a month and confirming its plan; and the
// grid export. The window hands in what is focused through TKuuGraafikOpsContext and shows the menus this
// returns; every action checks its guards again when it runs.

#include "domain/BOTooleping.h"
#include "domain/TypGrView.h"
#include "views/GrViewSetup.h"
#include "opf/TDateTime.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>

class IBOGraafikuItm;
class IBOSisestusRutiin;
class IBOTyypPaev;
class IBOTyypgraafik;
class IBOVahetus;
class IProgressor;
class QAbstractItemModel;
class QAction;
class QMenu;
class QWidget;
class TFGrDetailsVTWnd;
class TxcWEXBaseDataSource;

// What the month window tells its operations: the month, lock and setup come from the data source.
struct TKuuGraafikOpsContext {
    QWidget* parent = nullptr;
    // The data source the window shows.
    std::function<TxcWEXBaseDataSource*()> dataSource;
    // The focused row's contract, the focused day (EmptyDate off the days), the focused cell's items.
    std::function<Ref<IBOTooleping>()> tooleping;
    std::function<TDateTime()> kuupaev;
    std::function<Ref<IBOList>()> cellList;
    // The focus is on a day cell of the shift view (or the calendar's): double click, keys and input
    // routines act only there.
    std::function<bool()> onPaevaLahter;
    // Refreshes one contract's rows, or all with none (the window's RefreshGraafikData).
    std::function<void(IBOTooleping*)> refresh;
    // The details panel: adding activities, extra pays and lateness goes through it; none hides them.
    std::function<TFGrDetailsVTWnd*()> details;
    // "Ava töötaja kuu vaade": the window switches to the contract's month view; none hides the item.
    std::function<void(IBOTooleping*)> openTootajaKuu;
    // The grid's model and visible columns for the export (all rows, groups expanded).
    std::function<const QAbstractItemModel*()> exportModel;
    std::function<QList<int>()> exportColumns;
};

class TKuuGraafikOps : public QObject {
    Q_OBJECT
public:
    explicit TKuuGraafikOps(TKuuGraafikOpsContext context, QObject* parent = nullptr);
    ~TKuuGraafikOps() override;

    // The day-cell popup for the focused cell, its actions updated: none unless there is a contract valid
    // on the focused date in an unlocked month.
    QMenu* DayCellMenu();
    // The contract popup, its actions updated; none without a contract.
    QMenu* ContractMenu();
    QMenu* PopMPaevaOps() const { return m_popMPaevaOps; }
    QMenu* PopMTLepOps() const { return m_popMTLepOps; }
    // The actions with short-cuts (the item clipboard, activity, extra pay, input routines): the window
    // adds them to the grid so that their keys work without the menu, and calls UpdateActions when the
    // focused cell changes so that their enabled state follows it.
    QList<QAction*> ShortcutActions() const;

    // Every dynamic submenu of the cell popup again (after registers, routines or the lock changed); then the
    // grid's rows anew, unless refresh is false (a window that has just read them builds its menus).
    void RebuildVahetusedMenyy(bool refresh = true);
    // The same, put off until the day-cell popup next opens: a window that may never open it reads nothing for
    // it. The work-day and work-shift menus follow the month and its owner, and are built again at the popup
    // when either changed since. workOnly: only those two (a shift register changed).
    void InvalidateMenus(bool workOnly = false);
    // The work-day (1) or work-shift (7) menu again.
    void RebuildVahetusedMenuitem(int liik);
    // Items without actions follow the month lock; actions their own rules.
    void SyncGrContexMenuLockedState();
    void UpdateActions();

    // Operations on the focused cell.
    void AddVahetusToCurrentCell(IBOVahetus* vahetus);
    // Saves a new item, asking first when it overlaps the day's items; true when it was stored.
    bool AddGrItemCheckConflicts(IBOGraafikuItm* item);
    void AddTyypPaevToCurCell(IBOTyypPaev* paev);
    void AddReziimiGraafik(IBOTyypgraafik* reziim, int algusPaev);
    void AddGraafikuItemFromMall();
    void EditGraafikuItem(IBOGraafikuItm* item);
    void DeleteGraafikuItem(IBOGraafikuItm* item);
    void KaivitaSisestusRutiin(IBOSisestusRutiin* rutiin);
    // The quick pick at the top of the cell popup: "Lisa" and the object's name, repeating the addition.
    void SetMIKiirvalik(IBOBase* bo, std::function<void()> handler);
    // A double click on the focused cell; Enter, Space, F2, Insert and Delete, and the hot keys of the
    // user's input routines. True when handled.
    bool CellDblClick();
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

    // Contract operations.
    void ActDelKuuGraafikExecute();
    void ActSetNormHExecute();
    void ActRefreshTLGrExecute();
    void ActCBCopyGraafikExecute();
    void ActCBPasteGraafikExecute();
    void ActTLSetGrPlaanExecute();
    // Cell actions.
    void ActDelVahetusExecute();
    void ActCBCutGrItmExecute();
    void ActCBCopyGrItmExecute();
    void ActCBPasteGrItmExecute();

    // Exports the grid in the progress dialog with cancel; false when cancelled or failed.
    bool SaveGraafik(const QString& fileName, int kind);

    // The contract's items of the shown month over all its versions; none without a month schedule.
    Ref<IBOList> KuuGraafik(IBOTooleping* leping, int* kuuIndex = nullptr);

    // Cell popup entries.
    QAction* miVahetuseKiirvalik = nullptr;
    QMenu* miLisaTyyppaev = nullptr;
    QMenu* miLooReziimiGraafik = nullptr;
    QMenu* pmiSisestusRutiin = nullptr;
    QMenu* pmiLisaHaigus = nullptr;
    QMenu* pmiLisaPuhkus = nullptr;
    QMenu* pmiLisaMuuPuudumine = nullptr;
    // Each a submenu, or an item that opens the shift chooser (its menu then empty and detached).
    QAction* pmiLisaToopaev = nullptr;
    QAction* pmiLisaVahetus = nullptr;
    QAction* miAddTegevToopaev = nullptr;
    QAction* miLisa = nullptr;
    QAction* ActAddTegevus = nullptr;
    QAction* ActAddHilinemine = nullptr;
    QAction* ActAddLisatasu = nullptr;
    QAction* ActCBCutGrItm = nullptr;
    QAction* ActCBCopyGrItm = nullptr;
    QAction* ActCBPasteGrItm = nullptr;
    QAction* ActDelVahetus = nullptr;
    // Contract popup entries.
    QAction* miAvaTootajaKaart = nullptr;
    QAction* ActOpnMOTootaja = nullptr;
    QAction* ActSetNormH = nullptr;
    QAction* ActRefreshTLGr = nullptr;
    QAction* ActCBCopyGraafik = nullptr;
    QAction* ActCBPasteGraafik = nullptr;
    QAction* ActTLSetGrPlaan = nullptr;
    QAction* ActDelKuuGraafik = nullptr;

    // A menu item after the 30th of a menu goes into its "Veel..." submenu (and so on down).
    static QAction* AddMenuItem(QMenu* menu, const QString& text);
    // The menu or the "Veel..." submenu down its chain that takes the next item.
    static QMenu* MenuFor(QMenu* menu);

private:
    TxcWEXBaseDataSource* source() const;
    quint16 aasta() const;
    quint16 kuu() const;
    bool lukus() const;
    TVaadeKind vaade() const;
    Ref<IBOTooleping> tooleping() const;
    TDateTime kuupaev() const;
    Ref<IBOList> cellList() const;
    Ref<IBOGraafikuItm> singleItem() const;
    // A contract valid on the focused date, in an unlocked month.
    Ref<IBOTooleping> kehtivLeping() const;
    bool guarded(const std::function<void()>& action) const;
    void refreshLeping(IBOTooleping* leping, TDateTime kuupaev);
    void tegevustePaev(IBOGraafikuItm* item);
    void H_OnSelectVahetusMIClick();
    void addVahetusById(TBOID id);
    // The job in the progress dialog with cancel; false when cancelled or failed (the error shown).
    bool runInProgress(const std::function<void(IProgressor&)>& job);
    void rebuildWorkMenu(QAction* target, QMenu* menu, int liik, bool kindFilter);
    // The work-day and work-shift menus again, for the month and owner shown.
    void rebuildWorkMenus();
    // The owner of the month shown (unit, department, project, team or contract); none unset.
    Ref<IBOBase> menuOwner() const;
    // What the work menus' lists depend on: the month, its owner and the user's option.
    QString workMenusKey() const;
    // Builds what is out of date before the day-cell popup shows.
    void ensureMenus();

    TKuuGraafikOpsContext m_ctx;
    QPointer<QMenu> m_popMPaevaOps;
    QPointer<QMenu> m_popMTLepOps;
    QMenu* m_toopaevMenu = nullptr;
    QMenu* m_vahetusMenu = nullptr;
    QAction* m_kiirvalikSep = nullptr;
    std::function<void()> m_kiirvalik;
    bool m_toopaevChooser = false;
    bool m_vahetusChooser = false;
    bool m_menusStale = false;
    // The key the work menus were built for; empty: not built.
    QString m_workMenusKey;
};
