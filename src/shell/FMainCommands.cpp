// The main window's menu and the commands that do their own work: backup, script run, schedule export,
// the version box, remote support and help.

#include "shell/FMain.h"

#include "shell/DBUpgrade.h"
#include "shell/FDlgUpgradeDBProgr.h"
#include "shell/WEXGlobal.h"

#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOStdImpDef.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "forms/editors/FAYPlaanid.h"
#include "forms/base/FBaseWizard.h"
#include "forms/base/FormEnv.h"
#include "opf/IniFile.h"
#include "forms/base/MsgDlg.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFBaseDM.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "store/DBCreate.h"
#include "store/cWEXQuerys.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamWriter>

// Builds the main window's menu bar and carries out several of its commands. buildMenu creates
// items by name and ties each to a handler; items backed by a launcher exist only when that
// launcher is set, so the launchers must be filled before the menu is built. Most handlers work
// through m_kuuGraafik, which supplies the shown year, month and main object and is told to reload
// or rebuild its menus afterwards. Commands that run a script on the database finish in
// afterScriptRun, which restores the connection. DoSetFormLanguage later finds the items again by
// the names given here and replaces their captions.
TMainMenuLaunchers& MainMenuLaunchers()
{
    // Created on the first call and shared from then on. Callers get a reference they can write
    // to, so whatever is set here shows up in each later call, including the ones made when a menu
    // item is clicked.
    static TMainMenuLaunchers launchers;
    return launchers;
}

namespace {

// Needs the application object to exist already, because Qt works the folder out from it.
QString programFolder() { return QCoreApplication::applicationDirPath(); }

// One ini section serves the gateway login, the path of the remote-support client and the web page
// item, so renaming it moves all of these settings at once.
const QString RemoteSection = QStringLiteral("Kaughooldus");
const QString VendorName = QStringLiteral("Zuvidor");

// The remote-support client's configuration: one line of XML after a byte-order mark.
void writeNetOpConfig(const QString& fileName, const QString& firma, const QString& port, const QString& addr,
                      const QString& gwUser, const QString& gwPassword, const QString& gwDomain)
{
    // The document is built in memory first, so the file is touched only once the whole text is
    // ready.
    QByteArray xml;
    QXmlStreamWriter x(&xml);
    // Formatting would add line breaks and indents between the elements, and the result has to
    // stay on a single line.
    x.setAutoFormatting(false);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    using Attrs = std::initializer_list<std::pair<const char*, QString>>;
    // Writes an element that has no children. It closes itself, so it must not be followed by its
    // own writeEndElement; such a call would close the surrounding element instead. The writer
    // escapes attribute values, so a company name with an ampersand or a quote still gives valid
    // XML.
    auto el = [&x](const char* name, Attrs attrs = {}) {
        x.writeEmptyElement(QString::fromLatin1(name));
        for (const auto& [k, v] : attrs)
            x.writeAttribute(QString::fromLatin1(k), v);
    };
    // Opens an element that stays open for children. Each call needs one writeEndElement later,
    // and the ends come in reverse order: the innermost open element is closed first.
    auto open = [&x](const char* name, Attrs attrs = {}) {
        x.writeStartElement(QString::fromLatin1(name));
        for (const auto& [k, v] : attrs)
            x.writeAttribute(QString::fromLatin1(k), v);
    };
    // The texts hold Estonian letters, so they are read as UTF-8, while element and attribute
    // names are plain ASCII and go through Latin-1.
    auto s = [](const char* text) { return QString::fromUtf8(text); };
    // The root element. It stays open through all the dialog sections and the general section and
    // is closed by the last writeEndElement before the document ends.
    open("nodrchst");
    open("dialog_message");
    open("layout_message");
    el("dialog_message_props", {{"text", s("NetOp - Teade")}});
    el("label_message");
    el("button_ok");
    // Two ends in a row close the layout and then its dialog. The elements written with el in
    // between need none.
    x.writeEndElement();
    x.writeEndElement();
    open("dialog_exit");
    open("layout_exit");
    el("dialog_exit_props", {{"width", s("240")}, {"height", s("114")}, {"text", s("NetOp - Väljumine")}});
    el("label_message", {{"x", s("10")}, {"width", s("210")}, {"height", s("16")}, {"text", s("Soovite NetOp programmist väljuda?")}});
    el("button_ok", {{"x", s("36")}});
    el("button_cancel", {{"x", s("124")}});
    x.writeEndElement();
    x.writeEndElement();
    open("chat_dialog");
    open("layout_chat");
    el("dialog_chat_props", {{"text", s("NetOp - Suhtlus")}});
    el("button_chat_send", {{"text", s("Saada")}});
    el("button_chat_end", {{"y", s("330")}, {"text", s("Lõpeta")}});
    el("edit_send_msg", {{"value_required", s("1")}, {"value_is_prompt", s("1")}, {"text", s("Sisesta saatmiseks sõnum...")}});
    el("edit_chat_his");
    x.writeEndElement();
    x.writeEndElement();
    open("main_dialog");
    open("layout_main");
    el("dialog_main_props", {{"height", s("150")}, {"text", s("NetOp")}});
    el("edit_1", {{"value_required", s("0")}, {"value_is_prompt", s("1")}, {"height", s("20")}, {"focus_action", s("fa_empty")},
                  {"y", s("44")}, {"x", s("172")}, {"width", s("50")}, {"text", s("####")}});
    el("edit_2", {{"visible", s("0")}});
    el("edit_msg", {{"value_is_prompt", s("0")}, {"x", s("12")}, {"y", s("78")}, {"height", s("20")}, {"width", s("210")},
                    {"focus_action", s("fa_none")}, {"text", s("Vajame abi Zadizovud programmiga")}});
    el("label_1", {{"x", s("14")}, {"y", s("38")}, {"width", s("150")}, {"text", s("Sisestage pileti number (saab")}});
    el("label_2", {{"x", s("14")}, {"y", s("54")}, {"width", s("150")}, {"text", VendorName + s(" tugiisikult)")}});
    el("label_hotkey");
    el("label_status");
    el("log_view", {{"y", s("200")}});
    el("button_connect", {{"x", s("12")}, {"y", s("111")}, {"height", s("22")}, {"text", s("Helista")}});
    el("button_disconnect", {{"x", s("86")}, {"y", s("111")}, {"height", s("22")}, {"text", s("Katkesta")}});
    el("button_exit", {{"x", s("160")}, {"y", s("111")}, {"height", s("22")}, {"text", s("Välju")}});
    el("check_view_screen", {{"text", s("Näha ekraani")}});
    el("check_use_kb_mouse", {{"text", s("Kasutada klaviatuuri ja hiirt")}});
    el("check_files_send", {{"text", s("Faile saata")}});
    el("check_files_retrieve", {{"text", s("Faile vastu võtta")}});
    el("check_chat", {{"text", s("Suhelda")}});
    el("combo_1");
    x.writeEndElement();
    open("behaviour_main");
    open("help_services", {{"help_service_type", s("hst_ticket")}, {"help_service_source", s("hss_edit_1")}});
    el("help_service", {{"help_service_name", VendorName}});
    x.writeEndElement();
    // The same four-character pattern stands as the prompt text of edit_1 above, so a change of
    // the ticket format has to be made in both places.
    el("tickets", {{"ticket_format", s("####")}});
    // The company name passed in by the caller becomes the fixed identity of the one asking for
    // help.
    el("helpee_id", {{"fixed_id", firma}});
    el("message");
    x.writeEndElement();
    x.writeEndElement();
    open("general");
    el("layout_general", {{"use_skin", s("skin_vshaded_rect")}, {"skin_color_1", s("FFFFFF")}, {"skin_color_2", s("99CCFF")}});
    open("behaviour_general");
    // The connection values meet here: port and address come from the caller's arguments, the
    // three gw_ values from the ini file.
    el("connect", {{"help_provider_port", port}, {"connect_at_startup", s("0")}, {"help_provider_address", addr},
                   {"gw_username", gwUser}, {"gw_password", gwPassword}, {"gw_domain", gwDomain}});
    el("encryption", {{"enc_none", s("0")}});
    el("devices");
    x.writeEndElement();
    // The %s marks are written out literally for the client; nothing in this program fills them
    // in, so they must survive any change of wording.
    el("strings", {{"not_connected", s("Ühenduseks vajuta Helista")}, {"waiting_for_connection", s("Ootame konsultanti...")},
                   {"connected", s("Ühendatud")}, {"connecting", s("Ühendus loomisel...")}, {"disconnecting", s("Katkestame...")},
                   {"str_ticket_format_error", s("Pileti formaat peab olema: %s")}, {"str_s_disconnect", s("%s = Katkesta")},
                   {"str_hr_ok", s("Abikutsung OK")}, {"str_hr_failed", s("Abikutsung ebaõnnestus")},
                   {"str_hr_cancelled", s("Abikutsung katkestatud")}, {"str_gwlogin_ok", s("Gateway login ok")},
                   {"str_gwlogin_failed", s("Gateway login failed")}, {"str_hp_found", s("Abipakkuja %s leitud")},
                   {"str_hp_not_found", s("Abipakkujat %s ei leitud")}, {"str_hp_connected", s("Ühendus loodud")},
                   {"str_hp_disconnected", s("Ühendus katkestatud")}, {"str_access_confirmed", s("Access confirmed")},
                   {"str_access_denied", s("Access denied")}, {"str_access_timed_out", s("Access timed out")},
                   {"str_user_disconnected", s("Ühendus katkestatud")}});
    x.writeEndElement();
    x.writeEndElement();
    // Qt ends the document with a newline, which the loop below takes off again.
    x.writeEndDocument();
    // The client reads one line.
    while (xml.endsWith('\n'))
        xml.chop(1);
    // QSaveFile writes to a temporary file and replaces the target only in commit. If anything
    // throws before that, an earlier configuration file stays as it was. The permissions are set
    // between opening and writing, so they are in place before the password goes in.
    QSaveFile file(fileName);
    // It holds the gateway's password in the clear: for its owner only.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EBOError(QStringLiteral("Faili \"%1\" ei saa kirjutada: %2").arg(fileName, file.errorString()));
    // The result of write is not tested here because QSaveFile remembers a write error and commit
    // then returns false. The three bytes in front are the UTF-8 byte-order mark.
    file.write("\xEF\xBB\xBF" + xml);
    if (!file.commit())
        throw EBOError(QStringLiteral("Faili \"%1\" ei saa kirjutada: %2").arg(fileName, file.errorString()));
}

}  // namespace

// Adds the gateway user, password and domain from the ini file to the caller's values. The ini
// file is read on each call, so a changed login takes effect the next time the configuration is
// written.
void CreateNetOPCfgFile(const QString& fileName, const QString& firma, const QString& port, const QString& addr)
{
    const TIniFile ini(GetIniFileName());
    writeNetOpConfig(fileName, firma, port, addr, ini.ReadString(RemoteSection, QStringLiteral("GwUsername"), QString()),
                     ini.ReadString(RemoteSection, QStringLiteral("GwPassword"), QString()),
                     ini.ReadString(RemoteSection, QStringLiteral("GwDomain"), QString()));
}

// The Act... actions must exist before this runs, since the View and Register menus only add them.
// An item's object name is its key: MenuItem finds it by that name, and the English captions
// depend on it, so a renamed item must be renamed in DoSetFormLanguage too.
void TFWEXMainWnd::buildMenu()
{
    MFMainMenu = new QMenuBar(this);
    MFMainMenu->setObjectName(QStringLiteral("MFMainMenu"));
    // The name goes on the menu and on its menuAction alike. The action is what shows the title in
    // the parent, so a search among actions by name finds submenus as well as plain items. Without
    // a parent the menu goes straight on the menu bar.
    auto menu = [this](QMenu* parent, const char* name, const QString& title) {
        QMenu* m = parent ? parent->addMenu(title) : MFMainMenu->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto sep = [](QMenu* m, const char* name = nullptr) {
        QAction* s = m->addSeparator();
        if (name)
            s->setObjectName(QString::fromLatin1(name));
    };
    // Used only to decide which items to create. The handlers call MainMenuLaunchers() again when
    // clicked, so they take the launcher that is set at that moment.
    TMainMenuLaunchers& l = MainMenuLaunchers();

    mmFail = menu(nullptr, "mmFail", QStringLiteral("Fail"));
    addItem(mmFail, QStringLiteral("miTeeVarukoopia"), QStringLiteral("Tee varukoopia..."), [this] { miTeeVarukoopiaClick(); });
    addItem(mmFail, QStringLiteral("miExecScript"), QStringLiteral("Käivita skript..."), [this] { miExecScriptClick(); });
    addItem(mmFail, QStringLiteral("miStruktuur"), QStringLiteral("Ühtlusta andmebaasi struktuur..."), [this] { miStruktuurClick(); });
    sep(mmFail);
    miEkspordiAndmed = menu(mmFail, "miEkspordiAndmed", QStringLiteral("Ekspordi andmed"));
    if (l.SaveKelmoPalk)
        addItem(miEkspordiAndmed, QStringLiteral("miSaveAsKelmoPalgaXML"), QStringLiteral("Kelmo Palga importfail"),
                [this] {
                    // Writes a file only: the grid stays as it is.
                    if (const auto dlg = MainMenuLaunchers().SaveKelmoPalk(m_kuuGraafik->GetAasta(), m_kuuGraafik->GetKuu(),
                                                                           m_kuuGraafik->CurrentPeaobjectBO(), this))
                        dlg->exec();
                });
    addItem(miEkspordiAndmed, QStringLiteral("miSalvestaGraafik"), QStringLiteral("Salvesta graafik..."),
            [this] { miSalvestaGraafikClick(); });
    addItem(miEkspordiAndmed, QStringLiteral("Jaoskondadetunnid1"), QStringLiteral("Jaoskondade tunnid"),
            [this] { Jaoskondadetunnid1Click(); });
    addItem(miEkspordiAndmed, QStringLiteral("mmiAnalyytikaTunnid"), QStringLiteral("Analüütika tunnid"),
            [this] { mmiAnalyytikaTunnidClick(); });
    addItem(miEkspordiAndmed, QStringLiteral("miExpAllyksusteTH"), QStringLiteral("Allüksuste tunnid"),
            [this] { miExpAllyksusteTHClick(); });
    // The submenu is made only when at least one import is available, and the pointer stays null
    // otherwise. The items below test the same four launchers, so none of them meets the null
    // pointer. A further import launcher has to be added to this condition as well.
    if (l.ImpordiPuudumised || l.ImpordiIsikud || l.StandardImportWiz || l.ImportWiz)
        miImpordiAndmed = menu(mmFail, "miImpordiAndmed", QStringLiteral("Impordi andmed"));
    if (l.ImpordiPuudumised)
        addItem(miImpordiAndmed, QStringLiteral("miImpordiPuudumisedKelmoFailist"), QStringLiteral("Impordi puudumised Kelmo failist"),
                [this] {
                    // The absences change schedules: the grid reads its month again whatever the dialog's end.
                    MainMenuLaunchers().ImpordiPuudumised(this);
                    RefreshGraafik();
                });
    if (l.ImpordiIsikud)
        addItem(miImpordiAndmed, QStringLiteral("miImpordiIsikudKelmoFailist"), QStringLiteral("Impordi töötajad Kelmo failist"),
                [this] {
                    // The unit list is reloaded only when the dialog was accepted; a cancelled
                    // import leaves it alone.
                    if (MainMenuLaunchers().ImpordiIsikud(this) == QDialog::Accepted)
                        ReloadAllyksused();
                });
    if (l.StandardImportWiz) {
        // The returned action is kept because its visibility is decided anew each time the submenu
        // opens. It is also the context object of that connection, so the connection ends when the
        // action is deleted.
        QAction* standard = addItem(miImpordiAndmed, QStringLiteral("miStandardImportWiz"), QStringLiteral("Standard import..."), [this] {
            // Whatever was imported may show in the month: the grid reads it again whatever the wizard's end.
            MainMenuLaunchers().StandardImportWiz(this);
            RefreshGraafik();
        });
        // Offered only while there is a definition to pick: an empty pick list helps nobody.
        connect(miImpordiAndmed, &QMenu::aboutToShow, standard, [standard] {
            try {
                // The list is made and loaded on each opening, so a definition added or removed
                // since the last time counts at once.
                const Ref<TBaseBOList> definitions = makeRef<TBaseBOList>(IBOStandardImport::iid(), false);
                definitions->Load(QString(), QString(), false);
                standard->setVisible(definitions->GetCount() > 0);
            } catch (const std::exception&) {
                // The wizard says what is wrong when it is opened.
                standard->setVisible(true);
            }
        });
    }
    if (l.ImportWiz)
        addItem(miImpordiAndmed, QStringLiteral("miImportWiz"), QStringLiteral("Impordi..."), [this] {
            // Imported absences, shifts or contracts change what the grid shows: it reads its month again.
            if (MainMenuLaunchers().ImportWiz(this) == QDialog::Accepted)
                RefreshGraafik();
        });
    sep(mmFail);
    if (l.AddReport)
        addItem(mmFail, QStringLiteral("miLisaAruanne"), QStringLiteral("Lisa aruanne..."), [this] { miLisaAruanneClick(); });
    if (l.ShowAvaLukustaKuuDlg)
        addItem(mmFail, QStringLiteral("mmiTookuuLukustamine"), QStringLiteral("Töökuu lukustamine..."), [this] {
            // A false result means there is nothing to update, so the cache, the status bar and
            // the cell menus are left as they are.
            if (!MainMenuLaunchers().ShowAvaLukustaKuuDlg(this))
                return;
            // The cached parameters are refreshed first, so that whatever the status bar and the
            // cell menus take from them afterwards is already the new state.
            if (auto* dm = supports<IOPFInternalService>(OPFService.get()))
                dm->RefreshBOCache(ICalcParameter::iid());
            refreshStatusBar();
            m_kuuGraafik->ReBuildCellMenus(0);
        });
    if (l.ShowOptionsDlg)
        addItem(mmFail, QStringLiteral("miSatingud"), QStringLiteral("Seaded..."), [this] { miSatingudClick(); });
    if (l.ShowSysUsersDlg)
        addItem(mmFail, QStringLiteral("miSysKasutajad"), QStringLiteral("Kasutajad..."),
                [this] { MainMenuLaunchers().ShowSysUsersDlg(this); });
    sep(mmFail);
    addItem(mmFail, QStringLiteral("mmiValju"), QStringLiteral("Välju"), [this] { close(); });

    mmVaade = menu(nullptr, "mmVaade", QStringLiteral("Vaade"));
    // These are shared action objects, not copies. A change of caption, check mark or enabled
    // state shows wherever the same action has been added.
    mmVaade->addAction(ActValiTookuu);
    mmVaade->addSeparator();
    mmVaade->addActions({ActSetMOYksus, ActSetMOOsakond, ActSetMOProjekt, ActSetMOTeam, ActSetMOFilter, ActSetMOTootaja});
    mmVaade->addSeparator();
    mmVaade->addActions({ActViewVahetus, ActViewTLeping, ActViewKuupaev, ActViewPlaan});
    mmVaade->addSeparator();
    miLahtriSisu = menu(mmVaade, "miLahtriSisu", QStringLiteral("Lahtri sisu"));
    // The list sets the order in the menu, while the kind is the index into ActCC. The two are
    // independent, so items can be moved here without touching the enum.
    for (int k : {int(cckVahH), int(cckPaevH), int(cckTahis), int(cckKellad), int(cckLiik), int(cckDesc), int(cckCount), int(cckLisatasu)})
        miLahtriSisu->addAction(ActCC[k]);
    // Left empty here; its entries are the task of ReBuildGroupByMenu.
    miGrupeeri = menu(mmVaade, "miGrupeeri", QStringLiteral("Grupeeri"));
    miMargistaPaevad = menu(mmVaade, "miMargistaPaevad", QStringLiteral("Märgista päevad"));
    miMargistaPaevad->addAction(ActFlagDays);
    addItem(miMargistaPaevad, QStringLiteral("miTyhistaMargistus"), QStringLiteral("Tühista märgistus"),
            [this] { m_kuuGraafik->SetMargistaFilter(nullptr); });

    mmTegevused = menu(nullptr, "mmTegevused", QStringLiteral("Tegevused"));
    if (l.RezGrJatka)
        addItem(mmTegevused, QStringLiteral("miReziimiGrJatkamine"), QStringLiteral("Reziimi graafikute jätkamine"),
                [this] { miReziimiGrJatkamineClick(); });
    if (l.ReziimiGraafik)
        addItem(mmTegevused, QStringLiteral("miLooGraafik"), QStringLiteral("Loo reziimi graafik"), [this] { miLooGraafikClick(); });
    if (l.ToolisedVahetusse)
        addItem(mmTegevused, QStringLiteral("miMaaraTooliseVahetus"), QStringLiteral("Määra töötajale vahetus"),
                [this] { LaunchWizardDlg(MainMenuLaunchers().ToolisedVahetusse); });
    // The item is created but hidden, so it can still be found by its name and shown later.
    if (l.AddTegevus)
        addItem(mmTegevused, QStringLiteral("miTegevuseLisamine"), QStringLiteral("Tegevuse lisamine graafikusse"),
                [this] { LaunchWizardDlg(MainMenuLaunchers().AddTegevus); })
            ->setVisible(false);
    sep(mmTegevused);
    if (l.LisatasuAdd) {
        addItem(mmTegevused, QStringLiteral("miLisatasudeMaaramine"), QStringLiteral("Lisatasude määramine"),
                [this] { LaunchWizardDlg(MainMenuLaunchers().LisatasuAdd); });
        // This separator has a name because it belongs to the item above it: it can be looked up
        // and taken away together with that item.
        sep(mmTegevused, "miLisatasudSep");
    }
    if (l.KinnitaGrPlaan)
        addItem(mmTegevused, QStringLiteral("miKinnitaGrPlaan"), QStringLiteral("Kinnita graafiku plaan"),
                [this] { LaunchWizardDlg(MainMenuLaunchers().KinnitaGrPlaan); });
    addItem(mmTegevused, QStringLiteral("miAllyksuseKuuPlaan"), QStringLiteral("Allüksuse kuu planeerimine"),
            [] { ShowAYPlaanidDlg(); });

    mmRegistrid = menu(nullptr, "mmRegistrid", QStringLiteral("Registrid"));
    ActRegToolised->setParent(this);
    mmRegistrid->addAction(ActRegToolised);
    // This entry is an existing action and does not come from addItem, so its handler is connected
    // here, with the command run through runGuardedCmd.
    connect(ActRegToolised, &QAction::triggered, this, [this] { runGuardedCmd([] { ShowToolisedEditDlg(); }); });
    addItem(mmRegistrid, QStringLiteral("miBrigaadid"), QStringLiteral("Brigaadid"), [this] {
        ShowBrigaadidListDlg();
        // What is reloaded depends on the main object shown. With a project, the grid matters only
        // if a team is chosen as well; with a team, the same team is first set again through
        // SetCurrentTeam and then the grid is read. For other kinds nothing is reloaded.
        const TPeaObjektKind k = m_kuuGraafik->GetPeaObjekt();
        if (k == pokProjekt && m_kuuGraafik->GetTeam()) {
            RefreshGraafik();
        } else if (k == pokTeam) {
            SetCurrentTeam(m_kuuGraafik->GetTeam());
            RefreshGraafik();
        }
    });
    addItem(mmRegistrid, QStringLiteral("miProjektid"), QStringLiteral("Projektid"), [] { ShowProjektidListDlg(); });
    sep(mmRegistrid);
    // The cell menus are rebuilt whenever the register editor returns, without asking whether
    // something was changed. The same holds for the day types, input routines, work days and
    // shifts below.
    addItem(mmRegistrid, QStringLiteral("miReziimid"), QStringLiteral("Reziimid"), [this] {
        ShowReziimEditDlg();
        m_kuuGraafik->ReBuildCellMenus(0);
    });
    addItem(mmRegistrid, QStringLiteral("miTyypPaevad"), QStringLiteral("Tüüppäevad"), [this] {
        ShowTyypPaevadEditDlg();
        m_kuuGraafik->ReBuildCellMenus(0);
    });
    addItem(mmRegistrid, QStringLiteral("miSisestusRutiinid"), QStringLiteral("Sisestus Rutiinid"), [this] {
        ShowSisRutiinidListDlg();
        m_kuuGraafik->ReBuildCellMenus(0);
    });
    if (l.ShowStdImportList)
        addItem(mmRegistrid, QStringLiteral("miStandardImport"), QStringLiteral("Standard impordid"),
                [this] { MainMenuLaunchers().ShowStdImportList(this); });
    addItem(mmRegistrid, QStringLiteral("miFiltrid"), QStringLiteral("Filtrid"), [] { ShowFiltridListDlg(true); });
    sep(mmRegistrid);
    addItem(mmRegistrid, QStringLiteral("miTooPaevad"), QStringLiteral("Tööpäevad"), [this] {
        ShowVahetusEditDlg(workDayKind());
        m_kuuGraafik->ReBuildCellMenus(1);
    });
    addItem(mmRegistrid, QStringLiteral("miTooVahetused"), QStringLiteral("Töövahetused"), [this] {
        ShowVahetusEditDlg(workShiftKind());
        m_kuuGraafik->ReBuildCellMenus(7);
    });
    addItem(mmRegistrid, QStringLiteral("miTooliigid"), QStringLiteral("Tegevused"), [] { ShowTooliikEditDlg(); });
    sep(mmRegistrid);
    addItem(mmRegistrid, QStringLiteral("miTasuliigid"), QStringLiteral("Tasuliigid"), [] { ShowTasuliikListDlg(); });
    addItem(mmRegistrid, QStringLiteral("miLisatasud"), QStringLiteral("Lisatasud"),
            [] { ShowManageRegisterExDlg(IBOLisatasu::iid()); });
    addItem(mmRegistrid, QStringLiteral("miRegAnalKoodid"), QStringLiteral("Analüütikakoodid"),
            [] { ShowManageRegisterExDlg(IBOAnalyytikakood::iid()); });
    addItem(mmRegistrid, QStringLiteral("miRegAnalGrupp"), QStringLiteral("Analüütika grupp"), [] { ShowAnalGrupidListDlg(); });
    addItem(mmRegistrid, QStringLiteral("miAllyksused"), QStringLiteral("Allüksused"), [this] {
        ShowAllyksusEditDlg();
        ReloadAllyksused();
    });
    addItem(mmRegistrid, QStringLiteral("miOsakonnad"), QStringLiteral("Jaoskonnad"),
            [] { ShowManageRegisterExDlg(IBOOsakond::iid()); });
    addItem(mmRegistrid, QStringLiteral("miAmetid"), QStringLiteral("Ametid"), [] { ShowManageRegisterExDlg(IBOAmet::iid()); });
    addItem(mmRegistrid, QStringLiteral("miTLTunnus"), QStringLiteral("Töölepingute tunnused"),
            [] { ShowManageRegisterDlg(IBOTLTunnus::iid()); });
    addItem(mmRegistrid, QStringLiteral("miTootundideMeetod"), QStringLiteral("Töötundide meetod"), [] { ShowTooHMeetodListDlg(); });
    addItem(mmRegistrid, QStringLiteral("miTootsoonid"), QStringLiteral("Töötsoonid"), [] { ShowTootsoonListDlg(); });

    // Stays empty here and is filled by ReBuildReportMenu, which also hides it when there are no
    // reports.
    mmAruanded = menu(nullptr, "mmAruanded", QStringLiteral("Aruanded"));

    mmAbi = menu(nullptr, "mmAbi", QStringLiteral("Abi"));
    QAction* indeks = addItem(mmAbi, QStringLiteral("miHelpIndeks"), QStringLiteral("Sisukord"), [this] { miHelpIndeksClick(); });
    // Setting the key lets the menu show it beside the caption. The narrow context on the next
    // line matters: two active shortcuts on the same key in one window would be ambiguous to Qt,
    // and neither would run its command.
    indeks->setShortcut(QKeySequence(Qt::Key_F1));
    indeks->setShortcutContext(Qt::WidgetShortcut);  // F1 itself is the window's shortcut
    sep(mmAbi);
    addItem(mmAbi, QStringLiteral("miKaughooldus"), QStringLiteral("Kaughooldus"), [this] { miKaughooldusClick(); });
    // The address is read from the ini file on each click, with a built-in one for when the entry
    // is absent.
    addItem(mmAbi, QStringLiteral("miKelmoWWW"), VendorName, [] {
        const TIniFile ini(GetIniFileName());
        QDesktopServices::openUrl(QUrl(ini.ReadString(RemoteSection, QStringLiteral("VendorWWW"), QStringLiteral("https://www.zuvidor.ee"))));
    });
    sep(mmAbi);
    addItem(mmAbi, QStringLiteral("miVersioon"), QStringLiteral("Versioon"), [this] { miVersioonClick(); });
}

// --- commands

void TFWEXMainWnd::LaunchWizardDlg(const TWizardFactory& wizard, int aasta, int kuu)
{
    if (!wizard)
        return;
    // Year and month are filled in separately: a call with 2025 and 0 gives the shown month in the
    // year 2025.
    if (aasta == 0)
        aasta = m_kuuGraafik->GetAasta();
    if (kuu == 0)
        kuu = m_kuuGraafik->GetKuu();
    std::unique_ptr<TFBaseWizardDlgWnd> dlg = wizard(aasta, kuu, m_kuuGraafik->CurrentPeaobjectBO(), this);
    if (!dlg)
        return;
    dlg->exec();
    // The result of exec plays no part; only the month the wizard ended on counts. If the grid
    // shows December 2024 and the wizard ends on January 2025, the grid is left alone. If the user
    // moved the wizard back to December 2024, the grid is reloaded.
    if (dlg->GetAasta() == m_kuuGraafik->GetAasta() && dlg->GetKuu() == m_kuuGraafik->GetKuu())
        m_kuuGraafik->RefreshGraafikData(nullptr);
}

void TFWEXMainWnd::miReziimiGrJatkamineClick()
{
    int y = 0, m = 0, d = 0;
    decodeDate(FormToday(), y, m, d);
    // The wizard opens for the month after today's, whatever month the grid shows. In August 2025
    // it gets 2025 and 9; in December 2025 the month becomes 13, so it turns to 1 and the year to
    // 2026.
    if (++m > 12) {
        m = 1;
        ++y;
    }
    LaunchWizardDlg(MainMenuLaunchers().RezGrJatka, y, m);
}

void TFWEXMainWnd::miLooGraafikClick()
{
    // A lambda, so that the schedules are counted again after the editor has been open. If there
    // are still none, the command ends without opening the wizard, which would have nothing to
    // work from.
    auto count = [] { return EnsureWEXQuerys().GetTyypgraafikud()->GetCount(); };
    if (count() == 0) {
        if (!AskYesNo(QStringLiteral("Hetkel ei ole ühtegi reziimi defineeritud. Kas soovid seda teha nüüd?"), this))
            return;
        ShowReziimEditDlg();
        if (count() == 0)
            return;
    }
    LaunchWizardDlg(MainMenuLaunchers().ReziimiGraafik);
}

void TFWEXMainWnd::miSatingudClick()
{
    // An unset launcher and a dialog that returns false end the command the same way, with no
    // settings applied again.
    if (!MainMenuLaunchers().ShowOptionsDlg || !MainMenuLaunchers().ShowOptionsDlg(this))
        return;
    ApplyToolbarCfg();
    ApplyIdleWatch();
    m_kuuGraafik->RefreshCfgInfo();
}

void TFWEXMainWnd::miTeeVarukoopiaClick()
{
    // Decides only the wording of the dialog title and the closing message. The path goes to the
    // backup unchanged, and for a database that is not local it names a file on the server.
    const bool server = !IsLocalDB(GetDatabaseName());
    // On 5 March 2024 the proposed name is WEX20240305.fbk.
    const QString proposed = QStringLiteral("WEX") + FormDateText(QStringLiteral("yyyymmdd"), dateOf(FormToday())) +
                             QStringLiteral(".fbk");
    QString chosenFilter;
    const QString path = m_saveDlg(server ? QStringLiteral("Salvesta varukoopia serveris...") : QStringLiteral("Salvesta varukoopia..."),
                                   QStringLiteral("Firebirdi varukoopia (*.fbk);;Firebirdi andmebaas (*.fdb);;Kõik failid (*)"),
                                   proposed, &chosenFilter);
    if (path.isEmpty())
        return;
    // The backup date is set and saved only after the backup call has returned. If that call
    // throws, the old date stays and no success message appears.
    OPFService->BackupDatabase(path);
    sysOptions().SetBackupDate(dateOf(FormToday()));
    OPFService->SaveBO(SysOptions.get());
    ShowInfoMsg((server ? QStringLiteral("Varukoopia salvestatud serveris faili \"%1\"")
                        : QStringLiteral("Varukoopia salvestatud faili \"%1\""))
                    .arg(path),
                this);
}

void TFWEXMainWnd::miLisaAruanneClick()
{
    // Names the ZIP entry although the report description stands first in the list. The text must
    // match the list entry exactly to mean the same filter.
    QString chosenFilter = QStringLiteral("ZIP failid (*.zip *.ZIP)");
    const QString path = m_openDlg(QStringLiteral("Vali aruandefail"),
                                   QStringLiteral("WEX aruande kirjeldus (*.VRK *.vrk);;ZIP failid (*.zip *.ZIP);;Kõik failid (*)"),
                                   QString(), &chosenFilter);
    if (path.isEmpty())
        return;
    // The launcher is not tested here, because the menu item exists only when it is set. Any other
    // caller has to make sure of that first. The report menu is rebuilt only when a report was
    // really added.
    if (MainMenuLaunchers().AddReport(this, path))
        ReBuildReportMenu();
}

void TFWEXMainWnd::miExecScriptClick()
{
    QString chosenFilter = QStringLiteral("ZIP failid (*.zip)");
    const QString path = m_openDlg(QStringLiteral("Vali skript"),
                                   QStringLiteral("SQL failid (*.sql);;ZIP failid (*.zip);;Kõik failid (*)"), QString(),
                                   &chosenFilter);
    if (path.isEmpty())
        return;
    // The script is read in full before the progress window is created, so a failure to read it
    // comes before anything is run on the database.
    const QByteArray stream = ReadScriptFile(path);
    {
        // The inner block destroys the progress window before afterScriptRun connects again.
        TFDlgUpgradeDBProgrWnd dlg(this);
        dlg.RunScript(stream, QFileInfo(path).fileName());
    }
    afterScriptRun();
}

void TFWEXMainWnd::miStruktuurClick()
{
    // Whatever version the database is labelled with, its structure becomes what the creation script makes:
    // a step to the version it has, which an upgrade closes with that (a copy first, as the file's owner).
    {
        TFDlgUpgradeDBProgrWnd dlg(this);
        // The script handed over is a comment line followed by the text that stores
        // RequiredDBVersion, the version this program expects.
        dlg.UpgradeDB("/* Andmebaasi struktuuri ühtlustamine */\n" + wexdb::versionStoreText(RequiredDBVersion).toUtf8());
    }
    afterScriptRun();
}

void TFWEXMainWnd::afterScriptRun()
{
    // The script run ends with the connection closed; the window works on, so it connects again as the same
    // user (the script's own "cmd:refresh" comments have refreshed what it changed).
    auto* dm = supports<IOPFInternalService>(OPFService.get());
    // Either step may give null: the service may not offer the internal interface, or the
    // connection may be of another kind. In both cases, and when the database is still attached,
    // there is nothing to restore.
    auto* fbConn = dm ? dynamic_cast<TOPFFireBirdDBConnection*>(dm->GetDBConnection()) : nullptr;
    if (!fbConn || fbConn->GetDataBase().isAttached())
        return;
    // A copy, so the values passed to Login do not depend on what the connection does with its own
    // parameters meanwhile.
    const fb::ConnectParams p = fbConn->connectParams();
    fbConn->Login(p.user, p.password, p.role);
}

void TFWEXMainWnd::miSalvestaGraafikClick()
{
    // The spreadsheet is an Excel workbook (.xlsx); a name without a suffix gets the chosen kind's.
    const QStringList filters = {QStringLiteral("Excel (*.xlsx)"), QStringLiteral("HTML (*.html)"), QStringLiteral("XML (*.xml)"),
                                 QStringLiteral("Tekst (*.txt)")};
    // Starts as the first filter, so a dialog that leaves the value untouched means the Excel
    // workbook.
    QString chosen = filters.front();
    // Year and month are padded with zeros: March 2025 gives WEX202503. There is no suffix, since
    // it depends on the kind chosen.
    const QString proposed = QString::asprintf("WEX%.4d%.2d", GetAasta(), GetKuu());
    const QString path = m_saveDlg(QStringLiteral("Salvesta graafik..."), filters.join(QStringLiteral(";;")), proposed, &chosen);
    if (path.isEmpty())
        return;
    // The position in the list is the format number SaveGraafik receives: 0 Excel, 1 HTML, 2 XML,
    // 3 text. A filter that is not in the list gives -1 and falls to 3 as well. Reordering the
    // list would therefore change which format is written.
    const int index = filters.indexOf(chosen);
    m_kuuGraafik->SaveGraafik(path, index >= 0 && index <= 2 ? index : 3);
}

QStringList TFWEXMainWnd::VersionLines()
{
    QStringList lines;
    // The DB line puts the stored database version before the one the program requires, so 41:42
    // would mean a database one version behind.
    lines << QStringLiteral("Kuupäev 14.02.2014") << QStringLiteral("WEX.exe ") + GetBuildInfoStr()
          << QStringLiteral("DB kood %1:%2").arg(sysOptions().GetDBVersion()).arg(RequiredDBVersion)
          << QStringLiteral("Exp XML 19")
          << QStringLiteral("ConStr  %1 [%2]").arg(GetDatabaseName(), DBHostAddress);
    // With a role the line reads user:role, without one only the user name. When nobody is logged
    // in an empty line is still added, so the lines after it keep their places.
    QString user = CurrentSysUser ? CurrentSysUser->GetUserName() : QString();
    if (CurrentSysUser)
        if (const Ref<ISystemRole> roll = CurrentSysUser->GetRoll())
            user += u':' + roll->GetSysName();
    lines << user;
    OPFService->GetDatabaseInfo(lines);
    return lines;
}

void TFWEXMainWnd::miVersioonClick() { ShowInfoMsg(VersionLines().join(u'\n'), this); }

void TFWEXMainWnd::miKaughooldusClick()
{
    const TIniFile ini(GetIniFileName());
    // The ini entry takes precedence; without it the client is looked for in the program's own
    // folder.
    const QString client =
        ini.ReadString(RemoteSection, QStringLiteral("Programm"), QDir(programFolder()).filePath(QStringLiteral("netoph3")));
    if (!QFileInfo::exists(client)) {
        ShowErrorMsg(QStringLiteral("Ei leia kaughoolduse programmifaili (%1)!\n\nPalun kontakteeru Zuvidor kaughoolduse "
                                    "programmi saamiseks.")
                         .arg(QFileInfo(client).absoluteFilePath()),
                     this);
        return;
    }
    const QFileInfo info(client);
    // The configuration lies beside the client and carries its name: netoph3.exe gets netoph3.xml.
    // Only the last suffix is dropped, so a name with further dots keeps them.
    const QString cfg = info.dir().filePath(info.completeBaseName() + QStringLiteral(".xml"));
    // Written afresh before each start, so changed options reach the client, and edits made to the
    // file by hand are lost.
    CreateNetOPCfgFile(cfg, sysOptions().GetFirma(), sysOptions().GetKaughooldusPort(), sysOptions().GetKaughooldusAddr());
    // The client runs detached and outlives this program. False means that it could not be started
    // at all; by then the configuration file has already been written.
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, programFolder()))
        throw EBOError(QStringLiteral("Kaughoolduse programmi \"%1\" ei saa käivitada!").arg(info.absoluteFilePath()));
}

void TFWEXMainWnd::miHelpIndeksClick()
{
    const QString index = QDir(programFolder()).filePath(QStringLiteral("help/index.html"));
    if (!QFileInfo::exists(index)) {
        ShowErrorMsg(QStringLiteral("Abifaili \"%1\" ei leitud!").arg(index), this);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(index));
}

// --- English captions

void TFWEXMainWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseFormWnd::DoSetFormLanguage(language);
    // buildMenu gives the captions in Estonian, so only English has texts to put in their place.
    if (language != uilEnglish)
        return;
    const TGUIConstants& g = GUIConstants();
    auto caption = [this](const char* name, const QString& text) {
        // An item may be absent because its launcher was not set or the user does not get it; its
        // caption is then skipped.
        if (QAction* a = MenuItem(QString::fromLatin1(name)))
            a->setText(text);
    };
    auto tootaja = [&g](int i) { return g.ColumnTootajaCaptions.value(i); };
    caption("miGrupeeri", g.GUITexts.value(gtGrupeeri));
    caption("miBrigaadid", g.GUITexts.value(gtBrigaad));
    caption("miProjektid", tootaja(ctkProjekt));
    caption("miAllyksused", tootaja(ctkAllyksus));
    caption("miOsakonnad", tootaja(ctkOsakond));
    caption("miAmetid", tootaja(ctkAmet));
    caption("miTootundideMeetod", tootaja(ctkTooHLiik));
    // The shared actions are reached through their own pointers and need no search by name. One
    // call changes the caption wherever the action is shown.
    ActSetMOYksus->setText(tootaja(ctkAllyksus));
    ActSetMOOsakond->setText(tootaja(ctkOsakond));
    ActSetMOProjekt->setText(tootaja(ctkProjekt));
    ActSetMOTeam->setText(g.GUITexts.value(gtBrigaad));
    ActSetMOTootaja->setText(g.GUITexts.value(gtTootaja));
    ActRegToolised->setText(g.GUITexts.value(gtTootaja));

    // Captions that do not come from the common GUI constants. The keys are the object names given
    // in buildMenu, and a key that matches no item is passed over silently, so a misspelt one
    // shows only as a caption left in Estonian.
    const std::pair<const char*, const char*> fixed[] = {
        {"mmFail", "File"},           {"miTeeVarukoopia", "Backup database"}, {"miExecScript", "Execute script..."},
        {"miStruktuur", "Reconcile database structure..."},
        {"miImpordiPuudumisedKelmoFailist", "Import absences from the Kelmo file"},
        {"miImpordiIsikudKelmoFailist", "Import employees from the Kelmo file"},
        {"miStandardImportWiz", "Standard import..."}, {"miImportWiz", "Import..."},
        {"miEkspordiAndmed", "Export"}, {"miImpordiAndmed", "Import"},         {"mmiTookuuLukustamine", "Lock month"},
        {"miSatingud", "Options..."},  {"miSysKasutajad", "Users..."},         {"miLisaAruanne", "Add Report"},
        {"mmiValju", "Exit"},          {"mmVaade", "View"},                    {"miMargistaPaevad", "Flag days"},
        {"miTyhistaMargistus", "Cancel markup"}, {"mmTegevused", "Wizards"},   {"mmRegistrid", "Register"},
        {"miTooVahetused", "Shifts"},  {"miTLTunnus", "Tags"},                 {"mmAruanded", "Reports"},
        {"mmAbi", "Help"},             {"miVersioon", "Version"},
    };
    for (const auto& [name, text] : fixed)
        caption(name, QString::fromLatin1(text));
    ActViewPlaan->setText(QStringLiteral("Plan of rota"));
    ActViewVahetus->setText(QStringLiteral("Shifts"));
    ActViewKuupaev->setText(QStringLiteral("Dates"));
    ActViewTLeping->setText(QStringLiteral("Employees"));
    ActValiTookuu->setText(QStringLiteral("Set current month"));
    ActFlagDays->setText(QStringLiteral("Flag days"));
}
