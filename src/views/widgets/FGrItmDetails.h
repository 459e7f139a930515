#pragma once
// Below the details panel's list: the activities of the focused schedule item ("Tegevused") and the extra
// pays of the current contract on the current date ("Lisatasud"), two caption panels that minimise and
// maximise, each list adding, changing and deleting its rows through the activity and extra-pay editors.

#include "forms/base/FBaseChild.h"
#include "domain/BOTooleping.h"

#include <functional>

class IBOGraafikuItm;
class IBOLisatasuItm;
class IBOTegevus;
class QFrame;
class QLabel;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QMenu;
class TActionList;
class TFBaseDataWnd;

// After a change of its items or extra pays: the contract's month schedules, extra pays and period sums are
// read again.
void RefreshGrLeping(IBOTooleping* leping, TDateTime kuupaev);

// The providers the item-details windows ask.
struct TGrItmProviders {
    std::function<Ref<IBOBase>()> OnGetProjekt;
    std::function<Ref<IBOGraafikuItm>()> OnGetGrItm;
    std::function<TDateTime()> OnGetKuupaev;
    std::function<Ref<IBOTooleping>()> OnGetTooleping;
    std::function<Ref<IBOList>()> OnTasudeList;
    std::function<Ref<IBOList>()> OnToodeList;
    std::function<void()> OnIitemChanged;
};

// The abstract item-details container of the details panel.
class TFBaseGrItmDetailsWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFBaseGrItmDetailsWnd(QWidget* host = nullptr) : TFBaseChildWnd(host) {}

    const TGrItmProviders& Providers() const { return m_providers; }
    virtual void SetProviders(const TGrItmProviders& providers) { m_providers = providers; }
    virtual void RealignChildWnds() {}
    virtual void RefreshDetailLists() = 0;
    virtual void AddLisatasu(IBOTooleping* leping, TDateTime kuupaev) = 0;
    virtual void AddTegevus(IBOGraafikuItm* item, IBOBase* projekt, IBOTegevus* tegevus) = 0;

protected:
    void DoAfterShow() override;
    TGrItmProviders m_providers;
};

// The activities of the current item.
class TFGrItemToodWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFGrItemToodWnd(QWidget* host = nullptr);

    TGrItmProviders Providers;

    void RefreshToodeList();
    // Nothing without an item (given or current); a new activity starts where the latest one ends.
    void AddTegevus(IBOGraafikuItm* item = nullptr, IBOBase* projekt = nullptr, IBOTegevus* tegevus = nullptr);
    // Asks the lateness length and adds it to the current item.
    void AddHilinemine();
    Ref<IBOGraafikuItm> GetGraafikuItem() const;
    Ref<IBOBase> GetProjekt() const;
    Ref<IBOList> GetToodeList() const;
    Ref<IBOTegevus> GetSelectedTegevus() const;
    void ItemChanged();
    // Each of the host's actions named like one of this window's own runs that action's handler (when the
    // own action is enabled) in place of its own.
    void HookHostActions(const QList<QAction*>& actions);
    int Count() const;
    // Bit = column tag.
    quint16 VisibleColumns() const { return m_columns; }
    void SetVisibleColumns(quint16 columns);

    QTreeWidget* VTTood = nullptr;
    QMenu* PopMToodAct = nullptr;
    QMenu* PopMHeader = nullptr;
    QAction* ActAddTegevus = nullptr;
    QAction* ActAddHilinemine = nullptr;
    QAction* ActEdiTegevus = nullptr;
    QAction* ActDelTegevus = nullptr;

public slots:
    void ActAddTegevusExecute();
    void ActAddTegevusUpdate(QAction* action);
    void ActAddHilinemineExecute();
    void ActAddHilinemineUpdate(QAction* action);
    void ActEdiTegevusExecute();
    void ActEdiTegevusUpdate(QAction* action);
    void ActDelTegevusExecute();
    void ActDelTegevusUpdate(QAction* action);

protected:
    void DoAfterShow() override;

private:
    bool canAdd(std::initializer_list<int> kinds) const;
    void refreshItem(IBOGraafikuItm* item);
    quint16 m_columns = 0;
    QList<QAction*> m_columnItems;
    TActionList* m_actions = nullptr;
};

// The extra pays of the current contract on the current date.
class TFGrItemTasudWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFGrItemTasudWnd(QWidget* host = nullptr);

    TGrItmProviders Providers;

    void RefreshTasudeList();
    // The given contract or the provider's, the given date or the provider's, the current project.
    void AddLisatasu(IBOTooleping* leping = nullptr, TDateTime kuupaev = EmptyDate);
    Ref<IBOTooleping> GetTooleping() const;
    TDateTime GetKuupaev() const;
    Ref<IBOBase> GetProjekt() const;
    Ref<IBOList> GetTasudeList() const;
    Ref<IBOLisatasuItm> GetSelectedItem() const;
    int Count() const;
    // Bit = column tag; an empty set shows "Lisatasu".
    quint8 VisibleColumns() const { return m_columns; }
    void SetVisibleColumns(quint8 columns);

    // The collect dialog's check of an extra pay: its own rules with the user's texts, else the editor's.
    static void DoValidateTasu(TFBaseDataWnd* editor, IBOBase* bo, QString& message, bool& ok);

    QTreeWidget* VTTasud = nullptr;
    QMenu* PopMTasuOps = nullptr;
    QMenu* PopMHeader = nullptr;
    QAction* ActAddTasu = nullptr;
    QAction* ActEdiTasu = nullptr;
    QAction* ActDelTasu = nullptr;

public slots:
    void ActAddTasuExecute();
    void ActAddTasuUpdate(QAction* action);
    void ActEdiTasuExecute();
    void ActEdiTasuUpdate(QAction* action);
    void ActDelTasuExecute();
    void ActDelTasuUpdate(QAction* action);

protected:
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;

private:
    bool mayChange() const;
    quint8 m_columns = 0;
    QList<QAction*> m_columnItems;
    TActionList* m_actions = nullptr;
};

// A caption panel: a caption with a minimise/maximise button above its body.
class TCaptionPanel : public QWidget {
    Q_OBJECT
public:
    TCaptionPanel(const QString& name, const QString& caption, QWidget* parent);
    QWidget* Body() const { return m_body; }
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Minimised() const { return m_minimised; }
    void SetButtonsVisible(bool visible);
    int CaptionHeight() const;
    int Tag = 0;  // the expanded height while minimised
    QToolButton* Button() const { return m_button; }

signals:
    void ButtonClicked();

private:
    friend class TFGrItmDetailsCPWnd;
    void setMinimised(bool value);
    QLabel* m_caption = nullptr;
    QToolButton* m_button = nullptr;
    QWidget* m_body = nullptr;
    bool m_minimised = false;
};

// The container of the two panels.
class TFGrItmDetailsCPWnd : public TFBaseGrItmDetailsWnd {
    Q_OBJECT
public:
    explicit TFGrItmDetailsCPWnd(QWidget* host = nullptr);

    void SetProviders(const TGrItmProviders& providers) override;
    void RealignChildWnds() override;
    void RefreshDetailLists() override;
    void AddLisatasu(IBOTooleping* leping, TDateTime kuupaev) override;
    void AddTegevus(IBOGraafikuItm* item, IBOBase* projekt, IBOTegevus* tegevus) override;
    void SetOperationHandler(TCanPerformHandler handler);
    // The user's login name and the class name, wherever the container sits.
    QString GetIniSectionName() const override;
    // The host's actions named like the activities window's run that window's handlers ("Lisa Tegevus"
    // of the host's menu adds an activity to the panel's item).
    void HookActions(const QList<QAction*>& actions);

    // Minimises or maximises the panel as its caption button does.
    void PnlToodButtonClick(TCaptionPanel* panel);

    TCaptionPanel* PnlTood = nullptr;
    TCaptionPanel* PnlTasud = nullptr;
    QSplitter* SplitterHor = nullptr;
    TFGrItemToodWnd* Tood = nullptr;
    TFGrItemTasudWnd* Tasud = nullptr;
    int Tag = 0;  // the container's height while both panels are minimised

protected:
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void minimise(TCaptionPanel* panel);
    void maximise(TCaptionPanel* panel);
    void updateSplitter();
    bool m_tasudNahtav = true;
    int m_parentMinH = 0;  // the parent's own minimum height while both panels hold it at theirs
};
