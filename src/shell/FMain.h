#pragma once
// The program's main window: the month schedule window in the middle, the main menu, the tool bars of the
// month, the main object and the views, the status bar, who may reach which command, the idle logout and
// the work done when the program closes.

#include "shell/KuuGraafikHost.h"
#include "shell/MainMenuLaunchers.h"

#include "forms/base/FBaseForm.h"
#include "forms/base/MainWndServices.h"

#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TFBaseWizardDlgWnd;

class TFWEXMainWnd : public TFBaseFormWnd, public TMainWndServices {
    Q_OBJECT
public:
    explicit TFWEXMainWnd(QWidget* parent = nullptr);
    ~TFWEXMainWnd() override;

    // --- what other windows ask of the main window
    int GetAasta() override;
    int GetKuu() override;
    Ref<IBOAllyksus> GetCurrentAllyksus() override;
    Ref<IBOProjekt> GetCurrentProjekt() override;
    Ref<IBOOsakond> GetCurrentOsakond() override;
    Ref<IBOTeam> GetCurrentTeam() override;
    void RefreshGraafik() override;
    IKuuGraafikWnd& KuuGraafik() { return *m_kuuGraafik; }

    // The reports of the user's role under "Aruanded": category submenus first (a new one goes to the top),
    // then the reports without a category, by name; the menu is hidden when it has none.
    void ReBuildReportMenu();
    // A report item's command: its report by the ID the item carries.
    void H_LaunchReportBO(QAction* item);
    // "Lisa aruanne...".
    void miLisaAruanneClick();
    void ApplyToolbarCfg();
    void ApplyIdleWatch();

    // --- working month, views, cell texts
    void SetCurrentMonth(TDateTime date);
    void DoCurrentMonthChanged();
    void RefreshSetupControls();
    void ReBuildGroupByMenu();
    // One tick of the idle watch (the timer runs it every 30 s).
    void IdleTick();
    // The clock of the idle watch in milliseconds (tests put in their own).
    static void SetIdleClock(std::function<qint64()> clock);
    static constexpr int IdleTickMs = 30000;

    // --- main object (filter tool bar)
    // Switches the main object kind; with ask, an empty object opens its selection dialog.
    void ActSetMainObjektExecute(TPeaObjektKind kind, bool ask = true);
    void SetCurrentAllyksus(const Ref<IBOAllyksus>& value);
    void SetCurrentProjekt(const Ref<IBOProjekt>& value);
    void SetCurrentTeam(const Ref<IBOTeam>& value);
    void SetCurrentTooleping(const Ref<IBOTooleping>& value);
    void SetCurrentOsakond(const Ref<IBOOsakond>& value);
    void SetCurrentFilter(const Ref<IBOFilter>& value);
    void DoSelectAllyksus(const QString& text);
    void DoSelectProjekt(const QString& text);
    void DoSelectTeam(const QString& text);
    void DoSelectTooline(const QString& text);
    void DoSelectOsakond(const QString& text);
    void DoSelectFilter(const QString& text);
    void CEMainObjButtonClick(int button);
    void ReposFilterToolbarControls();
    void ReloadAllyksused();
    void ActSelToolepingExecute();
    void ActSelToolepingUpdate();

    // --- menu commands
    // Opens a wizard for the year and month (0: the shown ones) and reloads the grid when it ends on the
    // shown month.
    void LaunchWizardDlg(const TWizardFactory& wizard, int aasta = 0, int kuu = 0);
    void miTeeVarukoopiaClick();
    void miExecScriptClick();
    void miStruktuurClick();
    void miSalvestaGraafikClick();
    void miVersioonClick();
    void miKaughooldusClick();
    void miHelpIndeksClick();
    void miSatingudClick();
    void miReziimiGrJatkamineClick();
    void miLooGraafikClick();
    // The hour exports of "Ekspordi andmed" (FMainExports.cpp).
    void Jaoskondadetunnid1Click();
    void mmiAnalyytikaTunnidClick();
    void miExpAllyksusteTHClick();
    // The lines of the version box.
    QStringList VersionLines();

    // The file dialogs of the commands; tests answer them (an empty answer is Cancel).
    using TFileDialog = std::function<QString(const QString& title, const QString& filter, const QString& proposed,
                                              QString* chosenFilter)>;
    void SetSaveFileDialog(TFileDialog dialog) { m_saveDlg = std::move(dialog); }
    void SetOpenFileDialog(TFileDialog dialog) { m_openDlg = std::move(dialog); }

    // Status bar texts and the hint of a panel.
    QString StatusPanelText(int panel) const;
    QString StatusPanelHint(int panel);
    void StatusPanelDoubleClick(int panel);

    // Controls and actions by the names the program's layout gives them.
    QMenuBar* MFMainMenu;
    QMenu* mmFail;
    QMenu* mmVaade;
    QMenu* mmTegevused;
    QMenu* mmRegistrid;
    QMenu* mmAruanded;
    QMenu* mmAbi;
    QMenu* miEkspordiAndmed;
    QMenu* miImpordiAndmed = nullptr;
    QMenu* miLahtriSisu;
    QMenu* miGrupeeri;
    QMenu* miMargistaPaevad;
    QWidget* MainControlBar;
    QToolBar* TBarKuupaev;
    QToolBar* TBarFilter;
    QToolBar* TBarVaadeBtns;
    QToolBar* TBarRegistrid;
    QToolButton* ToolBtnPrevMonth;
    QSpinBox* SEAasta;
    QLabel* LabYandMSeparator;
    QComboBox* CBKuu;
    QToolButton* ToolBtnNextMonth;
    QLabel* LabAllyksus;
    QWidget* CEMainObj;
    QLineEdit* CEMainObjText;
    QToolButton* CEMainObjButtons[3];
    QLabel* LabAmet;
    QComboBox* CBAmet;
    QAction* TBtnFilterSep;
    QToolButton* ToolBtnFindTooline;
    QToolButton* ToolBtnMainObj;
    QToolButton* ToolBtnSetVaade;
    QToolButton* ToolBtnCellInfo;
    QStatusBar* StatusBarMain;
    QLabel* StatusPanels[3];

    QAction* ActPrevMonth;
    QAction* ActNextMonth;
    QAction* ActValiTookuu;
    QAction* ActSelTooleping;
    QAction* ActRegToolised;
    QAction* ActSetMOYksus;
    QAction* ActSetMOProjekt;
    QAction* ActSetMOTeam;
    QAction* ActSetMOTootaja;
    QAction* ActSetMOOsakond;
    QAction* ActSetMOFilter;
    QAction* ActViewVahetus;
    QAction* ActViewTLeping;
    QAction* ActViewKuupaev;
    QAction* ActViewPlaan;
    QAction* ActCC[8];  // by TCellTextKind
    QAction* ActFlagDays;

    // The menu item of that name (objectName), or none when the user does not get it.
    QAction* MenuItem(const QString& name) const;

protected:
    void DoAfterShow() override;
    void DoSetFormLanguage(TUILanguage language) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void changeEvent(QEvent* e) override;

private:
    void buildActions();
    void buildMenu();
    void buildToolBars();
    void buildStatusBar();
    void applyRights();
    void applyMainObjectOnStart();
    void refreshStatusBar();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler);
    void removeItem(const QString& name);
    void installShortCuts();
    void closeForIdle();
    void fillAmetid(const Ref<IBOList>& lepingud, bool selectCurrent);
    void setCBAmetRole(int role);
    void CBAmetChange();
    void CBTeamChange();
    void CBLepingChange();
    Ref<IBOList> teamsList();
    void runGuardedCmd(const std::function<void()>& cmd);
    void afterScriptRun();

    std::unique_ptr<IKuuGraafikWnd> m_kuuGraafik;
    Ref<IBOList> m_ametid;           // positions shown in CBAmet
    Ref<IBOList> m_teamid;           // teams active in the shown month
    Ref<IBOList> m_lepinguVersioonid;  // contract versions shown in CBAmet
    int m_cbAmetRole = 0;            // 0 positions, 1 teams, 2 contract versions
    QTimer* m_idleTimer = nullptr;
    qint64 m_lastInput = 0;
    bool m_idleWarned = false;
    // The warning on screen: it goes when the user is back or the window ends.
    QPointer<QWidget> m_idleAlert;
    bool m_askMainObjOnShow = false;  // the start's kind had no object: its dialog opens once shown
    bool m_idleClosing = false;
    bool m_filterEvents = false;
    int m_hostLookupId = -1;
    TFileDialog m_saveDlg;
    TFileDialog m_openDlg;
};

// Writes the remote-support client's configuration file (the gateway login from the ini section "Kaughooldus").
void CreateNetOPCfgFile(const QString& fileName, const QString& firma, const QString& port, const QString& addr);

// A text of the main window's commands (their file dialogs' titles and filters, what they report) in the
// interface language.
QString MainWndText(const QString& text);

// The main window while it exists.
extern QPointer<TFWEXMainWnd> FWEXMainWnd;
