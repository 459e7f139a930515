/*
 * Runs the main window around the month schedule: toolbars, menu, status bar, rights, keys and the
 * idle logout. The month window m_kuuGraafik holds the month, main object, view and cell text;
 * actions and controls change it through runGuardedCmd, and the controls are then set back from
 * it. The constructor creates it first, then the actions, then the bars and menu that use them,
 * and applies the rights near the end, when the items to remove exist. One event filter serves the
 * idle clock, the main object field and the status panels.
 */
#include "shell/FMain.h"

#include "domain/BOSysReport.h"

#include "shell/WEXGlobal.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/cEVDateServ.h"
#include "domain/TypGrView.h"
#include "forms/base/FileDialogs.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/base/FormEnv.h"
#include "forms/base/QtLanguage.h"
#include "opf/IniFile.h"
#include "forms/base/MsgDlg.h"
#include "opf/OPFBaseDM.h"
#include "opf/OPFGlobal.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QHostInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

QPointer<TFWEXMainWnd> FWEXMainWnd;

namespace {

// Ctrl+A and Ctrl+K are the main window's keys wherever the focus is inside it: a focused line edit would
// take them as "select all" and "delete to the end" before any window shortcut is tried.
class TMainKeysGuard : public QObject {
public:
    // The window is the parent, so the guard dies with it, and Qt drops a destroyed object from
    // the application's filters.
    explicit TMainKeysGuard(QWidget* wnd) : QObject(wnd), m_wnd(wnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees the events of other objects too, so other
        // event types leave at this first test.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Other windows, dialogs included, keep the usual meaning of these keys in their edit
        // fields.
        if (!widget || widget->window() != m_wnd)
            return false;
        const QKeyCombination key = static_cast<QKeyEvent*>(event)->keyCombination();
        if (key != QKeyCombination(Qt::ControlModifier, Qt::Key_A) && key != QKeyCombination(Qt::ControlModifier, Qt::Key_K))
            return false;
        // Not accepted: the shortcut is tried.
        event->ignore();
        // True keeps the event from the line edit, which would accept it and so claim the key for
        // itself.
        return true;
    }

private:
    QWidget* m_wnd;
};

// Returned by reference so that SetIdleClock can replace the function held here. Empty means that
// the real timer is used.
std::function<qint64()>& idleClock()
{
    static std::function<qint64()> clock;
    return clock;
}

// The real timer counts milliseconds from the first call. The value has no meaning alone; the idle
// watch works with differences between two readings.
qint64 idleNow()
{
    if (idleClock())
        return idleClock()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

bool isSysdba() { return CurrentSysUser && CurrentSysUser->IsSYSDBA(); }
bool isAdminUser() { return CurrentSysUser && CurrentSysUser->IsDOROROZO(); }
// Report definitions: the administrator user, and any login of the administrator role (the database lets both
// write them).
bool mayAddReports()
{
    if (isAdminUser())
        return true;
    // Without a user the role is null and the answer is no. The role name is compared without
    // regard to case, so wex_admin counts too.
    const Ref<ISystemRole> role = CurrentSysUser ? CurrentSysUser->GetRoll() : Ref<ISystemRole>();
    return role && role->GetSysName().compare(QLatin1String("WEX_ADMIN"), Qt::CaseInsensitive) == 0;
}
// Calls the given right of the current user through a member pointer; with nobody logged in the
// answer is no, whichever right is asked.
bool userRight(bool (ISystemUser::*right)()) { return CurrentSysUser && (CurrentSysUser.get()->*right)(); }

// A session over a remote desktop connection.
bool inRemoteSession() { return qEnvironmentVariableIsSet("XRDP_SESSION") || qEnvironmentVariableIsSet("SSH_CLIENT"); }

QPixmap lockPixmap()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // Qt counts angles in sixteenths of a degree, so 180 * 16 is the half circle of the shackle.
    p.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
    p.drawLine(QPointF(4, 6), QPointF(4, 8));
    p.drawLine(QPointF(12, 6), QPointF(12, 8));
    p.fillRect(QRectF(2.5, 7.5, 11, 8), QColor(200, 150, 30));
    return pm;
}

// The desktop alert of the idle watch: bottom right of the screen, fades and goes after five seconds.
class TIdleAlert : public QWidget {
public:
    TIdleAlert(const QString& header, const QString& message)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("IdleAlert"));
        // The alert has no parent and deletes itself on close, whether by the fade or by a click.
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto* layout = new QVBoxLayout(this);
        auto* h = new QLabel(header, this);
        h->setObjectName(QStringLiteral("IdleAlertHeader"));
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        auto* m = new QLabel(message, this);
        m->setObjectName(QStringLiteral("IdleAlertMessage"));
        m->setWordWrap(true);
        layout->addWidget(h);
        layout->addWidget(m);
        setFixedWidth(320);
        adjustSize();
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect r = s->availableGeometry();
            // Keeps 8 pixels from the edges of the available area, which leaves out task bars. It
            // needs the final size, so it comes after adjustSize().
            move(r.right() - width() - 8, r.bottom() - height() - 8);
        }
        // The timer and the animation have the alert as context or parent, so a click that deletes
        // it earlier cancels them.
        QTimer::singleShot(5000, this, [this] {
            auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
            fade->setDuration(400);
            fade->setEndValue(0.0);
            connect(fade, &QPropertyAnimation::finished, this, &QWidget::close);
            fade->start();
        });
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
};

// Marks the status labels with their panel number; eventFilter recognises a panel by this property
// and not by pointer.
const char* const PropPanel = "wexPanel";

}  // namespace

// An empty function brings back the real timer. m_lastInput is measured on the clock in use, so a
// swap during a running watch mixes two time lines.
void TFWEXMainWnd::SetIdleClock(std::function<qint64()> clock) { idleClock() = std::move(clock); }

TFWEXMainWnd::TFWEXMainWnd(QWidget* parent) : TFBaseFormWnd(parent)
{
    setObjectName(QStringLiteral("TFWEXMainWnd"));
    setWindowFlags(Qt::Window);
    setSizeGripEnabled(true);
    SetRemembersBounds(true);
    resize(1100, 700);
    m_saveDlg = [this](const QString& title, const QString& filter, const QString& proposed, QString* chosen) {
        return AskSaveFileName(this, title, proposed, filter, chosen);
    };
    m_openDlg = [this](const QString& title, const QString& filter, const QString&, QString* chosen) {
        return AskOpenFileName(this, title, QString(), filter, chosen);
    };

    // 1-2: the month window in the middle.
    m_kuuGraafik = CreateKuuGraafikWnd(this);
    buildActions();
    // Triggers the action instead of calling its handler, so the check mark in the group moves as
    // well. ActSetMOTootaja has to exist by the time this runs.
    m_kuuGraafik->SetOnSetMOTootaja([this] { ActSetMOTootaja->trigger(); });
    buildToolBars();
    buildMenu();
    buildStatusBar();
    installShortCuts();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MFMainMenu);
    layout->addWidget(MainControlBar);
    layout->addWidget(m_kuuGraafik->Widget(), 1);
    layout->addWidget(StatusBarMain);

    // 3: the month fields from the month window.
    {
        const QSignalBlocker b1(SEAasta);
        const QSignalBlocker b2(CBKuu);
        for (int m = 1; m <= 12; ++m)
            CBKuu->addItem(LongMonthName(m));
        // Set before the handlers below are connected, so taking over the month does not load it
        // again. January is index 0 in the combo, hence the month minus 1.
        SEAasta->setValue(m_kuuGraafik->GetAasta());
        CBKuu->setCurrentIndex(m_kuuGraafik->GetKuu() - 1);
    }
    connect(SEAasta, &QSpinBox::valueChanged, this, [this] { runGuardedCmd([this] {
                DoCurrentMonthChanged();
                m_kuuGraafik->SetFocusedWnd(0);
            }); });
    connect(CBKuu, &QComboBox::currentIndexChanged, this, [this] { runGuardedCmd([this] {
                DoCurrentMonthChanged();
                m_kuuGraafik->SetFocusedWnd(0);
            }); });

    // 4: caption and idle watch.
    ApplyIdleWatch();
    // 5-6: the main object by the access classes, then the month window's saved kind.
    const bool yksus = CurrentSysUser && CurrentSysUser->GetLPKAllyksused() != lpkNone;
    const bool osakond = CurrentSysUser && CurrentSysUser->GetLPKOsakonnad() != lpkNone;
    // A user without access to units or departments loses the matching choice; without a user both
    // go.
    ActSetMOYksus->setVisible(yksus);
    ActSetMOYksus->setEnabled(yksus);
    ActSetMOOsakond->setVisible(osakond);
    ActSetMOOsakond->setEnabled(osakond);
    CEMainObjButtons[0]->setVisible(m_kuuGraafik->GetPeaObjekt() == pokFilter);
    CEMainObjButtons[1]->setVisible(m_kuuGraafik->GetPeaObjekt() == pokFilter);
    // Registered before the first main object is set, so that code reached from there can already
    // find the main window.
    FWEXMainWnd = this;
    SetMainWnd(this);
    runGuardedCmd([this] { applyMainObjectOnStart(); });
    // 7: the month window's view.
    ActViewVahetus->setData(int(vkVahetus));
    // The view handler reads its kind from data(), so the numbers have to be in place before the
    // trigger below; without them toInt() would give 0 for each action.
    ActViewKuupaev->setData(int(vkKuupaev));
    ActViewTLeping->setData(int(vkTooline));
    ActViewPlaan->setData(int(vkToolepinguPlaan));
    {
        const int v = m_kuuGraafik->GetVaade();
        // A saved view that matches none of the others falls back to the shifts. Triggering also
        // sets the check mark and, through RefreshSetupControls, the visible cell texts.
        QAction* act = v == vkTooline ? ActViewTLeping : v == vkKuupaev ? ActViewKuupaev : v == vkToolepinguPlaan ? ActViewPlaan : ActViewVahetus;
        act->trigger();
    }
    // 8-10.
    ApplyToolbarCfg();
    ReBuildReportMenu();
    ReBuildGroupByMenu();
    // 11.
    if (QAction* www = MenuItem(QStringLiteral("miKelmoWWW")))
        www->setVisible(!inRemoteSession());
    if (QAction* backup = MenuItem(QStringLiteral("miTeeVarukoopia")))
        backup->setVisible(CurrentUserIsDOROROZO());
    // 12: the host lookup answers later.
    const QString host = GetDBServerHostName();
    // The answer comes through the event loop, so the window does not wait for it. The ID is kept
    // for the destructor to abort a pending lookup, and -1 means that none is running.
    if (!host.isEmpty())
        m_hostLookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
            m_hostLookupId = -1;
            // Stays nil when the lookup fails or gives no IPv4 address; otherwise the first IPv4
            // one counts.
            QString address = QStringLiteral("nil");
            for (const QHostAddress& a : info.addresses())
                if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                    address = a.toString();
                    break;
                }
            DBHostAddress = address;
        });
    // 13.
    applyRights();
    // 14.
    refreshStatusBar();
    // Posted to the event loop, so the box does not come up in the middle of the constructor.
    if (!(CurrentSysUser && CurrentSysUser->GetRoll()))
        QTimer::singleShot(0, this, [this] { ShowErrorMsg(NoRoleMessage(), this); });
}

TFWEXMainWnd::~TFWEXMainWnd()
{
    // The alert has no parent, so it could outlive the window. Deleting null is harmless when it
    // has already gone.
    delete m_idleAlert.data();
    if (m_idleTimer)
        m_idleTimer->stop();
    if (m_filterEvents)
        qApp->removeEventFilter(this);
    if (m_hostLookupId >= 0)
        QHostInfo::abortHostLookup(m_hostLookupId);
    // The month window writes its state to the user's preferences while the user is still logged in.
    m_kuuGraafik.reset();
    // An exception that left a destructor would end the program, so a failed logout is logged and
    // the release goes on.
    try {
        LogOutUser();
    } catch (const std::exception& e) {
        qWarning("logout failed: %s", e.what());
    }
    SetMainWnd(nullptr);
    m_kuuGraafik.reset();
    // Dropped before ReleaseLogin() takes the data manager away, so that these lists do not
    // outlive it.
    m_ametid.reset();
    m_teamid.reset();
    m_lepinguVersioonid.reset();
    // The data manager and its connection go with the window.
    ReleaseLogin();
}

// --- what other windows ask

int TFWEXMainWnd::GetAasta() { return SEAasta->value(); }
int TFWEXMainWnd::GetKuu() { return CBKuu->currentIndex() + 1; }

Ref<IBOAllyksus> TFWEXMainWnd::GetCurrentAllyksus() { return m_kuuGraafik->GetAllyksus(); }
// Null unless a project is the main object, while the unit, department and team getters pass on
// whatever the month window holds.
Ref<IBOProjekt> TFWEXMainWnd::GetCurrentProjekt()
{
    return m_kuuGraafik->GetPeaObjekt() == pokProjekt ? m_kuuGraafik->GetProjekt() : Ref<IBOProjekt>();
}
Ref<IBOOsakond> TFWEXMainWnd::GetCurrentOsakond() { return m_kuuGraafik->GetOsakond(); }
Ref<IBOTeam> TFWEXMainWnd::GetCurrentTeam() { return m_kuuGraafik->GetTeam(); }
void TFWEXMainWnd::RefreshGraafik() { m_kuuGraafik->RefreshGraafikData(nullptr); }

void TFWEXMainWnd::ReBuildReportMenu()
{
    // SYSDBA has no report menu at all.
    if (isSysdba())
        return;
    // SYSDBA has left above because applyRights deletes this menu for it; a later rebuild would
    // otherwise touch a deleted object.
    mmAruanded->clear();
    // clear() removes the actions but leaves the submenu objects, children of this menu, which
    // would pile up with each rebuild.
    for (QMenu* sub : mmAruanded->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        delete sub;
    // Without a user, a role or a report launcher the list is null, the loop does not run and the
    // menu is hidden below.
    const Ref<IBOList> reports = CurrentSysUser && CurrentSysUser->GetRoll() && MainMenuLaunchers().LaunchReport
                                     ? CurrentSysUser->GetAruanded()
                                     : Ref<IBOList>();
    for (int i = 0; reports && i < reports->GetCount(); ++i) {
        const Ref<IBOSysReportBase> report = reports->itemAs<IBOSysReportBase>(i);
        if (!report)
            continue;
        const Ref<IBOSysRepCategory> category = report->GetCategory();
        const QString categoryName = category ? category->GetName() : QString();
        QMenu* parent = mmAruanded;
        if (!categoryName.isEmpty()) {
            parent = nullptr;
            // Finds the submenu of the category by its caption. The first report of a category
            // creates it, later ones join it.
            for (QAction* a : mmAruanded->actions())
                if (a->menu() && a->text() == categoryName && !a->menu()->actions().isEmpty()) {
                    parent = a->menu();
                    break;
                }
            if (!parent) {
                parent = new QMenu(categoryName, mmAruanded);
                // Categories go in front of reports without one. Since a new submenu is put first,
                // categories met as A, B appear as B, A; on an empty menu value(0) is null and
                // insertMenu appends.
                mmAruanded->insertMenu(mmAruanded->actions().value(0), parent);
            }
        }
        QAction* item = parent->addAction(report->GetName());
        item->setData(report->GetID());
        connect(item, &QAction::triggered, this, [this, item] { H_LaunchReportBO(item); });
    }
    mmAruanded->menuAction()->setVisible(!mmAruanded->actions().isEmpty());
    mmAruanded->menuAction()->setEnabled(!mmAruanded->actions().isEmpty());
}

void TFWEXMainWnd::H_LaunchReportBO(QAction* item)
{
    const TBOID id = item->data().toInt();
    runGuardedCmd([this, id] { MainMenuLaunchers().LaunchReport(this, id); });
}

// --- building

void TFWEXMainWnd::buildActions()
{
    // The object name is the handle by which MenuItem and removeItem find an action; the hint
    // serves both the tool tip and the status tip.
    auto make = [this](const char* name, const QString& caption, const QString& hint = {}) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        return a;
    };
    ActPrevMonth = make("ActPrevMonth", QStringLiteral("Eelnime kuu"), QStringLiteral("Aktiveeri eelmine kuu"));
    ActPrevMonth->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    ActPrevMonth->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ActNextMonth = make("ActNextMonth", QStringLiteral("Järgmine kuu"), QStringLiteral("Aktiveeri järgmine kuu"));
    ActNextMonth->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ActNextMonth->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    ActValiTookuu = make("ActValiTookuu", QStringLiteral("Vali töökuu..."),
                         QStringLiteral("Vali aasta ja kuu mille graafikut soovid näha"));
    ActSelTooleping = make("ActSelTooleping", QStringLiteral("Otsi töölepingut"));
    ActSelTooleping->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ActSelTooleping->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ActRegToolised = make("ActRegToolised", QStringLiteral("Töötajad"), QStringLiteral("Ava töötajate register"));
    ActRegToolised->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (QAction* a : {ActPrevMonth, ActNextMonth, ActSelTooleping})
        a->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget; adding these to the window
    // makes the keys work throughout it.
    addActions({ActPrevMonth, ActNextMonth, ActSelTooleping});

    // An action group is exclusive by default, so checking one kind clears the others.
    auto* moGroup = new QActionGroup(this);
    auto mo = [&](const char* name, const QString& caption, TPeaObjektKind kind) {
        QAction* a = make(name, caption);
        a->setCheckable(true);
        a->setData(int(kind));
        moGroup->addAction(a);
        // triggered fires on a click or trigger() and not on setChecked(), so code can move the
        // check mark without running the command.
        connect(a, &QAction::triggered, this, [this, kind] { runGuardedCmd([this, kind] { ActSetMainObjektExecute(kind); }); });
        return a;
    };
    ActSetMOYksus = mo("ActSetMOYksus", QStringLiteral("Allüksus"), pokAllyksus);
    ActSetMOProjekt = mo("ActSetMOProjekt", QStringLiteral("Projekt"), pokProjekt);
    ActSetMOTeam = mo("ActSetMOTeam", QStringLiteral("Brigaad"), pokTeam);
    ActSetMOTootaja = mo("ActSetMOTootaja", QStringLiteral("Töötaja"), pokTooleping);
    ActSetMOOsakond = mo("ActSetMOOsakond", QStringLiteral("Jaoskond"), pokOsakond);
    ActSetMOFilter = mo("ActSetMOFilter", QStringLiteral("Filter"), pokFilter);

    auto* viewGroup = new QActionGroup(this);
    auto view = [&](const char* name, const QString& caption) {
        QAction* a = make(name, caption);
        a->setCheckable(true);
        viewGroup->addAction(a);
        // The kind is read when the action runs, as the constructor sets data() later. Then the
        // controls are refreshed, since the view decides which cell texts can be chosen.
        connect(a, &QAction::triggered, this, [this, a] {
            runGuardedCmd([this, a] {
                m_kuuGraafik->SetVaade(static_cast<TVaadeKind>(a->data().toInt()));
                RefreshSetupControls();
            });
        });
        return a;
    };
    ActViewVahetus = view("ActViewVahetus", QStringLiteral("Vahetused"));
    ActViewTLeping = view("ActViewTLeping", QStringLiteral("Töötajad"));
    ActViewKuupaev = view("ActViewKuupaev", QStringLiteral("Kuupäevad"));
    ActViewPlaan = view("ActViewPlaan", QStringLiteral("Graafiku plaan"));

    // The row number is cast to TCellTextKind and indexes ActCC, so the rows have to follow the
    // order of that enum.
    const std::pair<const char*, const char*> cc[8] = {
        {"ActCCDesc", "Vahetuse nimi"},       {"ActCCTahis", "Vahetuse tähis"}, {"ActCCLiik", "Vahetuse liik"},
        {"ActCCVahH", "Vahetuse töötunnid"}, {"ActCCPaevH", "Päeva töötunnid"}, {"ActCCCount", "Vahetusi"},
        {"ActCCLisatasu", "Lisatasud"},      {"ActCCKellad", "Kellaajad"},
    };
    for (int i = 0; i < 8; ++i) {
        QAction* a = make(cc[i].first, QString::fromUtf8(cc[i].second));
        a->setCheckable(true);
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] {
            runGuardedCmd([this, i] {
                m_kuuGraafik->SetCellText(static_cast<TCellTextKind>(i));
                // There is no action group here, so the marks are set by hand, and from what the
                // month window reports back: if it keeps another text, that one is marked.
                for (int k = 0; k < 8; ++k)
                    ActCC[k]->setChecked(k == m_kuuGraafik->GetCellText());
            });
        });
        ActCC[i] = a;
    }
    ActFlagDays = make("ActFlagDays", QStringLiteral("Märgista päevad"), QStringLiteral("Märgista tingimusele vastavad päevad"));

    connect(ActPrevMonth, &QAction::triggered, this, [this] {
        runGuardedCmd([this] {
            // January steps back into December of the year before: 2024 and 1 give month 0, so
            // 2023 and 12. Day 1 is passed on because it exists in every month.
            int y = GetAasta(), m = GetKuu() - 1;
            if (m < 1) {
                m = 12;
                --y;
            }
            SetCurrentMonth(encodeDate(y, m, 1));
        });
    });
    connect(ActNextMonth, &QAction::triggered, this, [this] {
        runGuardedCmd([this] {
            int y = GetAasta(), m = GetKuu() + 1;
            if (m > 12) {
                m = 1;
                ++y;
            }
            SetCurrentMonth(encodeDate(y, m, 1));
        });
    });
    connect(ActValiTookuu, &QAction::triggered, this, [this] {
        runGuardedCmd([this] {
            // AskKuu can change these copies in place; they are used only when it returns true, so
            // a cancel leaves the month as it was.
            quint16 y = static_cast<quint16>(GetAasta()), m = static_cast<quint16>(GetKuu());
            if (AskKuu(y, m))
                SetCurrentMonth(encodeDate(y, m, 1));
        });
    });
    connect(ActSelTooleping, &QAction::triggered, this, [this] { runGuardedCmd([this] { ActSelToolepingExecute(); }); });
    connect(ActFlagDays, &QAction::triggered, this, [this] { runGuardedCmd([this] { m_kuuGraafik->MargistaPaevad(); }); });
}

void TFWEXMainWnd::buildToolBars()
{
    MainControlBar = new QWidget(this);
    MainControlBar->setObjectName(QStringLiteral("MainControlBar"));
    auto* row = new QHBoxLayout(MainControlBar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    auto bar = [this](const char* name) {
        auto* t = new QToolBar(MainControlBar);
        t->setObjectName(QString::fromLatin1(name));
        t->setIconSize(QSize(16, 16));
        return t;
    };
    TBarKuupaev = bar("TBarKuupaev");
    ToolBtnPrevMonth = new QToolButton(TBarKuupaev);
    ToolBtnPrevMonth->setObjectName(QStringLiteral("ToolBtnPrevMonth"));
    ToolBtnPrevMonth->setDefaultAction(ActPrevMonth);
    SEAasta = new QSpinBox(TBarKuupaev);
    SEAasta->setObjectName(QStringLiteral("SEAasta"));
    // setValue() clamps to this range, so a month outside 1980 to 2300 would show the nearest
    // allowed year.
    SEAasta->setRange(1980, 2300);
    LabYandMSeparator = new QLabel(QStringLiteral(" "), TBarKuupaev);
    LabYandMSeparator->setObjectName(QStringLiteral("LabYandMSeparator"));
    CBKuu = new QComboBox(TBarKuupaev);
    CBKuu->setObjectName(QStringLiteral("CBKuu"));
    CBKuu->setMinimumContentsLength(10);
    ToolBtnNextMonth = new QToolButton(TBarKuupaev);
    ToolBtnNextMonth->setObjectName(QStringLiteral("ToolBtnNextMonth"));
    ToolBtnNextMonth->setDefaultAction(ActNextMonth);
    TBarKuupaev->addWidget(ToolBtnPrevMonth);
    TBarKuupaev->addWidget(SEAasta);
    TBarKuupaev->addWidget(LabYandMSeparator);
    TBarKuupaev->addWidget(CBKuu);
    TBarKuupaev->addWidget(ToolBtnNextMonth);

    TBarFilter = bar("TBarFilter");
    LabAllyksus = new QLabel(TBarFilter);
    LabAllyksus->setObjectName(QStringLiteral("LabAllyksus"));
    CEMainObj = new QWidget(TBarFilter);
    CEMainObj->setObjectName(QStringLiteral("CEMainObj"));
    auto* ce = new QHBoxLayout(CEMainObj);
    ce->setContentsMargins(0, 0, 0, 0);
    ce->setSpacing(0);
    CEMainObjText = new QLineEdit(CEMainObj);
    CEMainObjText->setObjectName(QStringLiteral("CEMainObjText"));
    // Read-only, because typed keys start a search instead of editing: the filter installed below
    // hands them to the DoSelect methods.
    CEMainObjText->setReadOnly(true);
    CEMainObjText->installEventFilter(this);
    ce->addWidget(CEMainObjText, 1);
    const QIcon glyphs[3] = {style()->standardIcon(QStyle::SP_FileDialogInfoView),
                             style()->standardIcon(QStyle::SP_FileDialogNewFolder), QIcon()};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(CEMainObj);
        b->setObjectName(QStringLiteral("CEMainObjBtn%1").arg(i));
        if (i == 2)
            b->setText(QStringLiteral("..."));
        else
            b->setIcon(glyphs[i]);
        // A click leaves the focus where it was, so typing in the field can go on.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { runGuardedCmd([this, i] { CEMainObjButtonClick(i); }); });
        ce->addWidget(b);
        CEMainObjButtons[i] = b;
    }
    CEMainObj->setMinimumWidth(260);
    LabAmet = new QLabel(TBarFilter);
    LabAmet->setObjectName(QStringLiteral("LabAmet"));
    CBAmet = new QComboBox(TBarFilter);
    CBAmet->setObjectName(QStringLiteral("CBAmet"));
    CBAmet->setMinimumWidth(200);
    CBAmet->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // One combo serves three lists, told apart by m_cbAmetRole: 0 for job titles, 1 for teams and
    // another value for contracts.
    connect(CBAmet, &QComboBox::currentIndexChanged, this, [this] {
        runGuardedCmd([this] {
            if (m_cbAmetRole == 0)
                CBAmetChange();
            else if (m_cbAmetRole == 1)
                CBTeamChange();
            else
                CBLepingChange();
        });
    });
    ToolBtnFindTooline = new QToolButton(TBarFilter);
    ToolBtnFindTooline->setObjectName(QStringLiteral("ToolBtnFindTooline"));
    ToolBtnFindTooline->setDefaultAction(ActSelTooleping);
    TBarFilter->addWidget(LabAllyksus);
    TBarFilter->addWidget(CEMainObj);
    TBarFilter->addWidget(LabAmet);
    TBarFilter->addWidget(CBAmet);
    TBtnFilterSep = TBarFilter->addSeparator();
    TBtnFilterSep->setObjectName(QStringLiteral("TBtnFilterSep"));
    TBarFilter->addWidget(ToolBtnFindTooline);

    TBarVaadeBtns = bar("TBarVaadeBtns");
    auto dropDown = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(TBarVaadeBtns);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setPopupMode(QToolButton::InstantPopup);
        TBarVaadeBtns->addWidget(b);
        return b;
    };
    ToolBtnMainObj = dropDown("ToolBtnMainObj", QStringLiteral("Vali mille järgi graafik on organiseeritud"),
                              QStyle::SP_DirHomeIcon);
    ToolBtnSetVaade = dropDown("ToolBtnSetVaade", QStringLiteral("Vali aktiivne vaade"), QStyle::SP_FileDialogListView);
    ToolBtnCellInfo = dropDown("ToolBtnCellInfo", QStringLiteral("Vali millist infot näidata graafiku lahtris"),
                               QStyle::SP_FileDialogDetailedView);
    auto* popMainObj = new QMenu(this);
    popMainObj->setObjectName(QStringLiteral("PopMMainObj"));
    popMainObj->addActions({ActSetMOYksus, ActSetMOOsakond, ActSetMOProjekt, ActSetMOTeam, ActSetMOFilter, ActSetMOTootaja});
    ToolBtnMainObj->setMenu(popMainObj);
    auto* popVaade = new QMenu(this);
    popVaade->setObjectName(QStringLiteral("PopMVaade"));
    popVaade->addActions({ActViewVahetus, ActViewTLeping, ActViewKuupaev, ActViewPlaan});
    ToolBtnSetVaade->setMenu(popVaade);
    auto* popCell = new QMenu(this);
    popCell->setObjectName(QStringLiteral("PopMCellContent"));
    for (int k : {int(cckVahH), int(cckPaevH), int(cckTahis), int(cckKellad), int(cckLiik), int(cckDesc), int(cckCount), int(cckLisatasu)})
        popCell->addAction(ActCC[k]);
    ToolBtnCellInfo->setMenu(popCell);

    TBarRegistrid = bar("TBarRegistrid");
    TBarRegistrid->addAction(ActRegToolised);

    row->addWidget(TBarKuupaev);
    row->addWidget(TBarFilter, 1);
    row->addWidget(TBarVaadeBtns);
    row->addWidget(TBarRegistrid);
}

void TFWEXMainWnd::buildStatusBar()
{
    StatusBarMain = new QStatusBar(this);
    StatusBarMain->setObjectName(QStringLiteral("StatusBarMain"));
    StatusBarMain->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(StatusBarMain);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setProperty(PropPanel, i);
        l->installEventFilter(this);
        StatusPanels[i] = l;
    }
    // Wide enough for the 16 pixel lock, and fixed so that the bar does not shift when the lock
    // comes and goes.
    StatusPanels[1]->setFixedWidth(19);
    StatusBarMain->addWidget(StatusPanels[0], 1);
    StatusBarMain->addPermanentWidget(StatusPanels[1]);
    StatusBarMain->addPermanentWidget(StatusPanels[2]);
}

QAction* TFWEXMainWnd::addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // An empty handler leaves the item without a connection; calling an empty function would
    // throw.
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler = std::move(handler)] { runGuardedCmd(handler); });
    return a;
}

QAction* TFWEXMainWnd::MenuItem(const QString& name) const
{
    // The search goes through the whole object tree and takes the first match. After removeItem
    // the result is null, so callers have to test it.
    const auto found = findChildren<QAction*>(name);
    return found.isEmpty() ? nullptr : found.front();
}

void TFWEXMainWnd::removeItem(const QString& name)
{
    // A removed item is gone for the run. A submenu takes its own item with it.
    for (QMenu* m : findChildren<QMenu*>(name))
        delete m;
    // Searched only after the submenus are gone: deleting a menu also deletes its own action, and
    // a list taken earlier could hold that dead pointer.
    for (QAction* a : findChildren<QAction*>(name))
        delete a;
}

// --- rights

void TFWEXMainWnd::applyRights()
{
    // Removing an item is final, so a right granted later shows up when the window is built again.
    // dororozoLogin passes the checks on plan approval, export, import and extra pay even where
    // the user record lacks the right.
    const bool dororozoLogin = CurrentUserIsDOROROZO();
    if (QAction* a = MenuItem(QStringLiteral("miTeeVarukoopia")))
        a->setVisible(dororozoLogin);
    if (!isAdminUser())
        for (const char* n : {"miExecScript", "miStruktuur", "mmiTookuuLukustamine", "miStandardImport"})
            removeItem(QString::fromLatin1(n));
    if (!mayAddReports())
        removeItem(QStringLiteral("miLisaAruanne"));
    if (QAction* a = MenuItem(QStringLiteral("miSysKasutajad")))
        a->setVisible(isSysdba() && !IsLocalDB(GetDatabaseName()));
    if (isSysdba())
        for (const char* n : {"mmTegevused", "mmRegistrid", "mmAruanded", "mmVaade"})
            removeItem(QString::fromLatin1(n));
    // Schedule changes follow the right alone: dororozoLogin makes no exception here, unlike
    // below.
    if (!userRight(&ISystemUser::GetGrMuutmine))
        for (const char* n : {"miLooGraafik", "miReziimiGrJatkamine"})
            removeItem(QString::fromLatin1(n));
    if (!userRight(&ISystemUser::GetGrPlaaniKinnitamine) && !dororozoLogin)
        removeItem(QStringLiteral("miKinnitaGrPlaan"));
    if (!userRight(&ISystemUser::GetExport) && !dororozoLogin)
        removeItem(QStringLiteral("miSaveAsKelmoPalgaXML"));
    if (!userRight(&ISystemUser::GetImport) && !dororozoLogin)
        removeItem(QStringLiteral("miImpordiAndmed"));
    // The separator goes with its items, or the menu would be left with a stray line.
    if (!userRight(&ISystemUser::GetLisatasuMaaramine) && !dororozoLogin)
        for (const char* n : {"miLisatasud", "miLisatasudeMaaramine", "miLisatasudSep"})
            removeItem(QString::fromLatin1(n));
}

void TFWEXMainWnd::ApplyToolbarCfg()
{
    IBOSysUser& s = sysSetup();
    SEAasta->setEnabled(s.GetTBarAllowMonthChange());
    CBKuu->setEnabled(s.GetTBarAllowMonthChange());
    // One button has two roles: with the month picker set it opens the picker, otherwise it steps
    // to the next month. setDefaultAction() takes over the action's icon, and the picker has none,
    // so an arrow is put on the button after it.
    ToolBtnNextMonth->setDefaultAction(s.GetTBarSelectMonthBtn() ? ActValiTookuu : ActNextMonth);
    if (s.GetTBarSelectMonthBtn())
        ToolBtnNextMonth->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    const bool monthBtns = s.GetTBarChangeMonthBtns();
    ActPrevMonth->setVisible(monthBtns);
    if (!s.GetTBarSelectMonthBtn())
        ActNextMonth->setVisible(monthBtns);
    ActPrevMonth->setEnabled(true);
    ActNextMonth->setEnabled(true);
    ToolBtnPrevMonth->setVisible(monthBtns);
    ToolBtnNextMonth->setVisible(monthBtns || s.GetTBarSelectMonthBtn());
    TBarRegistrid->setVisible(s.GetTBarToolisteRegister());
    const bool naebLisatasu = userRight(&ISystemUser::GetLisatasuNagemine);
    // Narrows what RefreshSetupControls chose by view: a hidden text stays hidden, and without the
    // right a visible one goes.
    ActCC[cckLisatasu]->setVisible(ActCC[cckLisatasu]->isVisible() && naebLisatasu);
    ActCC[cckLisatasu]->setEnabled(naebLisatasu);
    ReposFilterToolbarControls();
}

void TFWEXMainWnd::ApplyIdleWatch()
{
    setWindowTitle(QStringLiteral("WEX - ") + (SysOptions ? SysOptions->GetFirma() : QString()));
    // Zero, also when there are no options, switches the watch off. The method can be called again
    // after a change of settings: the flag and the null test keep the filter and the timer from
    // being set up twice.
    const quint32 timeout = SysOptions ? SysOptions->GetAutoLogoutTimeout() : 0;
    if (timeout != 0) {
        if (!m_filterEvents) {
            qApp->installEventFilter(this);
            m_filterEvents = true;
        }
        if (!m_idleTimer) {
            m_idleTimer = new QTimer(this);
            m_idleTimer->setObjectName(QStringLiteral("IdleTimer"));
            m_idleTimer->setInterval(IdleTickMs);
            connect(m_idleTimer, &QTimer::timeout, this, &TFWEXMainWnd::IdleTick);
        }
        // A running timer is left alone, so a repeated call does not count as user input.
        if (!m_idleTimer->isActive()) {
            m_lastInput = idleNow();
            m_idleWarned = false;
            m_idleTimer->start();
        }
    } else {
        if (m_filterEvents) {
            qApp->removeEventFilter(this);
            m_filterEvents = false;
        }
        if (m_idleTimer)
            m_idleTimer->stop();
    }
}

void TFWEXMainWnd::IdleTick()
{
    const quint32 timeout = SysOptions ? SysOptions->GetAutoLogoutTimeout() : 0;
    if (timeout == 0)
        return;
    // A job that runs in its progress dialog is work, not idleness.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && (modal->inherits("TFDlgShowProgressWnd") || modal->inherits("TFDlgUpgradeDBProgrWnd"))) {
        // The two dialogs are matched by class name, so renaming one of them would make the watch
        // count its running time as idle.
        m_lastInput = idleNow();
        m_idleWarned = false;
        return;
    }
    const qint64 idle = idleNow() - m_lastInput;
    // Both values are in milliseconds. With a timeout of 600000 a pause of exactly ten minutes is
    // still allowed; input after the warning brings the idle time below the limit and takes the
    // alert away.
    if (idle <= static_cast<qint64>(timeout)) {
        m_idleWarned = false;
        if (m_idleAlert)
            m_idleAlert->deleteLater();
        return;
    }
    // An earlier tick gave the warning and no input followed, so the window closes on this one.
    // The time left after the warning is therefore one timer interval.
    if (m_idleWarned) {
        closeForIdle();
        return;
    }
    // SysOptions needs no test below, because a timeout above zero can only have come from it.
    m_idleWarned = true;
    auto* alert = new TIdleAlert(
        QStringLiteral("Lumivere (%1)").arg(SysOptions->GetFirma()),
        QStringLiteral("Kuna programmi ei ole viimase %1 minuti jooksu kasutatud, siis sulgub see automaatselt 30 "
                       "sekundi pärast!")
            .arg(timeout / 60000));
    m_idleAlert = alert;
    alert->show();
}

void TFWEXMainWnd::closeForIdle()
{
    m_idleClosing = true;
    // Open dialogs end first (innermost last opened), then the window closes without asking.
    const QWidgetList tops = QApplication::topLevelWidgets();
    // The main window is a dialog too and is left out; rejecting lets the nested event loops of
    // the open ones return.
    for (QWidget* w : tops)
        if (auto* d = qobject_cast<QDialog*>(w); d && d != this && d->isVisible() && d->isModal())
            d->reject();
    // Posted, so the rejected dialogs can unwind their loops before the window goes.
    QTimer::singleShot(0, this, [this] { close(); });
}

// Installed on the main object field, on the panels and, while the idle watch is on, on the
// application. An event for the field or a panel then comes here twice unless the first pass
// returns true, so the branches that run a command return true and it runs once.
bool TFWEXMainWnd::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        if (m_filterEvents)
            m_lastInput = idleNow();
        break;
    default:
        break;
    }
    if (watched == CEMainObjText) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) {
                runGuardedCmd([this] { CEMainObjButtonClick(2); });
                return true;
            }
            // Backspace clears the main object in two cases: a unit in the employees' view, and a
            // department from access class lpkListEx up. Elsewhere the key is taken without
            // effect.
            if (k->key() == Qt::Key_Backspace) {
                runGuardedCmd([this] {
                    const TPeaObjektKind kind = m_kuuGraafik->GetPeaObjekt();
                    if (kind == pokAllyksus && m_kuuGraafik->GetVaade() == vkTooline)
                        SetCurrentAllyksus({});
                    else if (kind == pokOsakond && CurrentSysUser && CurrentSysUser->GetLPKOsakonnad() >= lpkListEx)
                        SetCurrentOsakond({});
                });
                return true;
            }
            const QString text = k->text();
            // A printable character starts a search with itself as the first letter; codes up to
            // 31, such as Enter (13) and Tab (9), and keys with Ctrl or Alt go on. A space is
            // trimmed, which gives an empty search.
            if (!text.isEmpty() && text.at(0).unicode() > 31 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const QString search = text.trimmed();
                runGuardedCmd([this, search] {
                    switch (m_kuuGraafik->GetPeaObjekt()) {
                    case pokAllyksus: DoSelectAllyksus(search); break;
                    case pokProjekt: DoSelectProjekt(search); break;
                    case pokTeam: DoSelectTeam(search); break;
                    case pokTooleping: DoSelectTooline(search); break;
                    case pokOsakond: DoSelectOsakond(search); break;
                    case pokFilter: DoSelectFilter(search); break;
                    }
                });
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Delayed past the focus event, as the mouse press that brought the focus would clear
            // a selection made now.
            QTimer::singleShot(0, CEMainObjText, [this] { CEMainObjText->selectAll(); });
        }
    }
    const QVariant panel = watched->property(PropPanel);
    if (panel.isValid()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const int p = panel.toInt();
            runGuardedCmd([this, p] { StatusPanelDoubleClick(p); });
            return true;
        }
        if (event->type() == QEvent::ToolTip) {
            auto* he = static_cast<QHelpEvent*>(event);
            // The hint is worked out at the moment it is shown, so it follows the month and the
            // lock.
            QToolTip::showText(he->globalPos(), StatusPanelHint(panel.toInt()), static_cast<QWidget*>(watched));
            return true;
        }
    }
    return TFBaseFormWnd::eventFilter(watched, event);
}

// --- month, views, cell texts

void TFWEXMainWnd::SetCurrentMonth(TDateTime date)
{
    int y = 0, m = 0, d = 0;
    decodeDate(date, y, m, d);
    {
        // With the signals on, a step from December 2024 to January 2025 would first load December
        // 2025 and then January 2025. Blocked, the two controls change together and the month
        // loads once.
        const QSignalBlocker b1(SEAasta);
        const QSignalBlocker b2(CBKuu);
        SEAasta->setValue(y);
        CBKuu->setCurrentIndex(m - 1);
    }
    DoCurrentMonthChanged();
}

void TFWEXMainWnd::DoCurrentMonthChanged()
{
    // Override cursors form a stack, so this one has to be taken off on both ways out; the catch
    // block does it after an error and passes the error on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_kuuGraafik->SetCurrentDate(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()));
        // The team list is dropped after the new month is set, so its next use has to fetch it
        // again.
        if (m_kuuGraafik->GetPeaObjekt() == pokTeam)
            m_teamid.reset();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    refreshStatusBar();
}

void TFWEXMainWnd::RefreshSetupControls()
{
    {
        // The month window is the source here: its month is copied to the controls without setting
        // off their handlers, which would load it again.
        const QSignalBlocker b1(SEAasta);
        const QSignalBlocker b2(CBKuu);
        SEAasta->setValue(m_kuuGraafik->GetAasta());
        CBKuu->setCurrentIndex(m_kuuGraafik->GetKuu() - 1);
    }
    const int v = m_kuuGraafik->GetVaade();
    const TPeaObjektKind k = m_kuuGraafik->GetPeaObjekt();
    for (QAction* a : {ActViewVahetus, ActViewTLeping, ActViewKuupaev, ActViewPlaan})
        a->setChecked(a->data().toInt() == v);
    // The plan view is offered only with a contract as the main object.
    ActViewPlaan->setVisible(k == pokTooleping);
    const bool notOne = k != pokTooleping;
    for (int c : {int(cckDesc), int(cckTahis), int(cckLiik), int(cckKellad)})
        ActCC[c]->setVisible(v == 0 && notOne);
    // View 0 counts shifts, 1 employees and 2 days, as the captions below say; a view outside 0 to
    // 2 offers none of the eight texts.
    ActCC[cckPaevH]->setVisible(v == 0 || v == 1);
    ActCC[cckVahH]->setVisible(v >= 0 && v <= 2);
    ActCC[cckCount]->setVisible(v >= 0 && v <= 2 && notOne);
    ActCC[cckLisatasu]->setVisible(v == 0 && notOne && userRight(&ISystemUser::GetLisatasuNagemine));
    if (v == 0)
        ActCC[cckCount]->setText(QStringLiteral("Vahetusi"));
    else if (v == 1)
        ActCC[cckCount]->setText(QStringLiteral("Töötajaid"));
    else if (v == 2)
        ActCC[cckCount]->setText(QStringLiteral("Päevi"));
    for (int c = 0; c < 8; ++c)
        ActCC[c]->setChecked(c == m_kuuGraafik->GetCellText());
    // The pointer is tested because the submenu can be missing; marking days is enabled for view 0
    // alone.
    if (miMargistaPaevad)
        miMargistaPaevad->menuAction()->setEnabled(v == 0);
    ActSelToolepingUpdate();
}

void TFWEXMainWnd::ReBuildGroupByMenu()
{
    if (!miGrupeeri)
        return;
    // clear() deletes only actions that the menu owns itself; those of the month window are merely
    // taken out and can be added again.
    miGrupeeri->clear();
    miGrupeeri->addActions(m_kuuGraafik->GetGroupByActions());
    miGrupeeri->menuAction()->setEnabled(!miGrupeeri->actions().isEmpty());
}

// --- status bar

QString TFWEXMainWnd::StatusPanelText(int panel) const { return StatusPanels[panel]->text(); }

void TFWEXMainWnd::refreshStatusBar()
{
    QString user;
    if (CurrentSysUser)
        if (const Ref<ISystemRole> roll = CurrentSysUser->GetRoll())
            user = QStringLiteral("%1 (%2)").arg(CurrentSysUser->GetUserName(), roll->GetName());
    StatusPanels[0]->setText(user);
    const Ref<ICalcParameter> p = m_kuuGraafik->GetCalcParams();
    if (p && p->GetLukus())
        StatusPanels[1]->setPixmap(lockPixmap());
    else
        StatusPanels[1]->setPixmap(QPixmap());
    StatusPanels[2]->setText(FormDateText(QStringLiteral("dd.mm.yyyy"), dateOf(FormToday())));
}

QString TFWEXMainWnd::StatusPanelHint(int panel)
{
    switch (panel) {
    case 0: return QStringLiteral("Süsteemi sisselogitud kasutaja: ") + StatusPanels[0]->text();
    // Describes the month on display and not today's; without calculation parameters it counts as
    // open.
    case 1: {
        const Ref<ICalcParameter> p = m_kuuGraafik->GetCalcParams();
        return QStringLiteral("%1 %2 on %3")
            .arg(GetAasta())
            .arg(LongMonthName(GetKuu()), p && p->GetLukus() ? QStringLiteral("lukus") : QStringLiteral("avatud"));
    }
    case 2: return QStringLiteral("Täna on ") + FormDateText(QStringLiteral("d mmmm yyyy"), dateOf(FormToday()));
    default: return {};
    }
}

void TFWEXMainWnd::StatusPanelDoubleClick(int panel)
{
    if (panel == 1) {
        // The parameters are asked for today's month, not for the one on display, and lead to the
        // month that is open.
        const Ref<ICalcParameter> p = sysOptions().GetKuuCalcParameetrid(dateOf(FormToday()));
        // With no month locked every month is open: today's is as good as any.
        const TDateTime avatud = p ? p->GetAvatudKuu() : EmptyDate;
        SetCurrentMonth(isEmptyDate(avatud) ? dateOf(FormToday()) : avatud);
    } else if (panel == 2) {
        SetCurrentMonth(dateOf(FormToday()));
    }
}

// --- keys, show, close

void TFWEXMainWnd::installShortCuts()
{
    // Ctrl with 1, 2, 3 (also on the keypad) focuses the grid, the details list and the item details.
    for (int i = 0; i < 3; ++i)
        for (const QKeyCombination key : {QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + i)),
                                          QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key(Qt::Key_1 + i))}) {
            // Qt reports a digit from the keypad with an extra modifier, which makes it a
            // different key sequence, so each digit needs two shortcuts.
            auto* sc = new QShortcut(QKeySequence(key), this);
            sc->setObjectName(QStringLiteral("ShortCutFocus%1").arg(i));
            connect(sc, &QShortcut::activated, this, [this, i] { runGuardedCmd([this, i] { m_kuuGraafik->SetFocusedWnd(i); }); });
        }
    auto* selObj = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), this);
    selObj->setObjectName(QStringLiteral("ShortCutMainObj"));
    connect(selObj, &QShortcut::activated, this, [this] { runGuardedCmd([this] { CEMainObjButtonClick(0); }); });
    auto* kuu = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    kuu->setObjectName(QStringLiteral("ShortCutKuu"));
    // A combo that the toolbar settings have disabled, or that is hidden, is left alone.
    connect(kuu, &QShortcut::activated, this, [this] {
        if (CBKuu->isEnabled() && CBKuu->isVisible())
            CBKuu->setFocus();
    });
    // The guard has to sit on the application, since the key override goes to the focused widget
    // and not to the window.
    qApp->installEventFilter(new TMainKeysGuard(this));
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { runGuardedCmd([this] { miHelpIndeksClick(); }); });
}

void TFWEXMainWnd::keyPressEvent(QKeyEvent* e)
{
    // Escape and Enter do not close the main window.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    TFBaseFormWnd::keyPressEvent(e);
}

// QDialog's own reject would hide the window. Empty, it leaves the window open for whatever calls
// it.
void TFWEXMainWnd::reject() {}

void TFWEXMainWnd::changeEvent(QEvent* e)
{
    TFBaseFormWnd::changeEvent(e);
    // A change of the system's regional settings brings back the program's month and day names.
    if (e->type() == QEvent::LocaleChange)
        SetLocalNames();
}

void TFWEXMainWnd::DoAfterShow()
{
    TFBaseFormWnd::DoAfterShow();
    for (QToolButton* b : {ToolBtnPrevMonth, ToolBtnNextMonth, ToolBtnFindTooline})
        b->setFixedHeight(22);
    ApplyToolbarCfg();
    m_kuuGraafik->SetFocusedWnd(0);
    if (m_askMainObjOnShow) {
        // Cleared before the question, so it is asked once even if the selection fails or the
        // window is shown again.
        m_askMainObjOnShow = false;
        CEMainObjButtonClick(0);
    }
}

bool TFWEXMainWnd::FormCloseQuery()
{
    // Nobody may be there to answer after an idle warning, so the question is skipped.
    if (m_idleClosing || m_idleWarned)
        return true;
    if (SysSetup && SysSetup->GetConfirmExitApp())
        // In the language of the box's buttons, Qt's own texts, which follow the language of the login: a switch
        // in the settings reaches both at the next login.
        return AskYesNo(QtLanguage() == uilEnglish ? QStringLiteral("Do you want to exit the program?")
                                                   : QStringLiteral("Kas soovid programmist väljuda?"),
                        this);
    return true;
}

void TFWEXMainWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseFormWnd::DoSaveFormSetup(ini, section);
    // The report files of the run are deleted now; a file that cannot be deleted loses its key too.
    const QString del = QStringLiteral("DeleteFile");
    for (const QString& key : ini.ReadSection(del)) {
        const QString path = ini.ReadString(del, key, QString());
        // An empty path is not passed to remove(), but its key goes as well.
        if (!path.isEmpty())
            QFile::remove(path);
        ini.DeleteKey(del, key);
    }
}

void TFWEXMainWnd::runGuardedCmd(const std::function<void()>& cmd) { runGuarded(cmd); }
