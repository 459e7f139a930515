/*
 * Edits the settings in a dialog with a list of pages on the left and one live page on the right.
 * Choosing a node checks the current page, collects its values into the shared settings objects,
 * and replaces it with a new page filled from them. Those objects thus hold the unsaved changes of
 * the pages already left. Saving collects the last page and stores the objects in one unit of
 * work; cancelling reloads them, which drops the changes.
 */
#include "shell/windows/FDlgOptions.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/TabOrder.h"
#include "opf/OPFGlobal.h"
#include "shell/windows/FBaseSetings.h"
#include "shell/windows/FOptGeneral.h"
#include "shell/windows/FOptGraafik.h"
#include "shell/windows/FOptKelmo.h"
#include "shell/windows/FOptParanoia.h"
#include "shell/windows/FOptPyhad.h"
#include "shell/windows/FOptRegistrid.h"
#include "shell/windows/FOptTegevus.h"
#include "shell/windows/FOptToolbar.h"
#include "shell/windows/FOptTooajad.h"
#include "shell/windows/FOptVarvid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The position is the node number. Both caption tables and the cases of CreatePage must keep the
// same order, or a caption opens another page.
const char* const nodeCaptions[TFOptionsDlgWnd::NodeCount] = {
    "Üldine", "Ajaarvestus", "Pühad", "Värvid", "Graafik", "Tegevuse dialoog", "Tööriistariba", "Paranoia",
    "Registrid", "Kelmo"};
const char* const nodeCaptionsEN[TFOptionsDlgWnd::NodeCount] = {
    "General", "Time accounting", "Holidays", "Colours", "Schedule", "Activity dialog", "Toolbar", "Paranoia",
    "Registers", "Kelmo"};

}  // namespace

TFOptionsDlgWnd::TFOptionsDlgWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setObjectName(QStringLiteral("FOptionsDlgWnd"));
    setWindowTitle(QStringLiteral("Seaded"));
    SetRemembersBounds(true);
    auto* row = new QHBoxLayout(ClientArea());
    row->setContentsMargins(4, 4, 4, 4);
    m_tree = new QTreeWidget(ClientArea());
    m_tree->setObjectName(QStringLiteral("VTCfgItms"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setFixedWidth(141);
    const bool doro = CurrentUserIsDOROROZO();
    for (int i = 0; i < NodeCount; ++i) {
        auto* item = new QTreeWidgetItem(m_tree, {QString::fromUtf8(nodeCaptions[i])});
        item->setData(0, Qt::UserRole, i);
        // Hidden, not left out: FocusNode and the translation reach items by position, which must
        // stay equal to the node number.
        item->setHidden(i == ParanoiaNode && !doro);
    }
    row->addWidget(m_tree);
    m_host = new QWidget(ClientArea());
    m_host->setObjectName(QStringLiteral("PnlCfgWnd"));
    row->addWidget(m_host, 1);

    ActBtnOK()->setText(QStringLiteral("Salvesta"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    m_btnAbi = new QPushButton(QStringLiteral("Abi"), ButtonPanel());
    m_btnAbi->setObjectName(QStringLiteral("BtnAbi"));
    m_btnAbi->setAutoDefault(false);
    ButtonBox()->addButton(m_btnAbi, QDialogButtonBox::HelpRole);
    connect(m_btnAbi, &QPushButton::clicked, this, &TFOptionsDlgWnd::BtnAbiClick);

    // A move to another node is allowed only when the current page's values can be taken over; they are
    // taken over before the page goes.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
        if (!current)
            return;
        const int node = current->data(0, Qt::UserRole).toInt();
        // Nothing to do when the node's page is already open; reloading it would lose what was
        // typed but not yet collected.
        if (node == m_node)
            return;
        if (m_checkFocus && previous) {
            bool allowed = m_page && m_page->CfgInfoIsValid();
            // A value that passes the check can still fail while being copied; that failure also
            // keeps the user on the page.
            if (allowed)
                allowed = runGuarded([this] { m_page->GetCfgInfo(sysSetup(), sysOptions()); });
            if (!allowed) {
                // Putting the selection back changes the current item again; with the signals
                // blocked this handler is not entered a second time.
                const QSignalBlocker block(m_tree);
                m_tree->setCurrentItem(previous);
                return;
            }
        }
        enterNode(node);
    });
    resize(620, 440);
}

TFBaseSetingsWnd* TFOptionsDlgWnd::CreatePage(int node, QWidget* host)
{
    switch (node) {
    case 0: return new TFGeneralOptWnd(host);
    case 1: return new TFTooajadOptWnd(host);
    case 2: return new TFOptPyhadWnd(host);
    case 3: return new TFOptVarvidWnd(host);
    case 4: return new TFOptGraafikWnd(host);
    case 5: return new TFOptTegevusWnd(host);
    case 6: return new TFOptToolbarWnd(host);
    case 7: return new TFOptParanoiaWnd(host);
    case 8: return new TFOptRegistridWnd(host);
    case 9: return new TFOptKelmoWnd(host);
    default: return nullptr;
    }
}

void TFOptionsDlgWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    // A node chosen before the dialog was shown, through FocusNode, is kept; otherwise the first
    // page opens.
    if (m_node >= 0)
        return;
    // There is no page to check yet, and the check would refuse to move when m_page is null.
    m_checkFocus = false;
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_checkFocus = true;
}

bool TFOptionsDlgWnd::FocusNode(int node)
{
    if (node < 0 || node >= NodeCount || m_tree->topLevelItem(node)->isHidden())
        return false;
    m_tree->setCurrentItem(m_tree->topLevelItem(node));
    // The selection handler has already run by now. False means that the current page could not be
    // left and the old node is still in force.
    return m_node == node;
}

void TFOptionsDlgWnd::enterNode(int node)
{
    if (m_page) {
        m_page->hide();
        // Deleted only once control is back in the event loop, as this runs inside a signal
        // handler and events for the page may still be under way.
        m_page->deleteLater();
        m_page = nullptr;
    }
    m_node = node;
    TFBaseSetingsWnd* page = CreatePage(node, m_host);
    if (!page)
        return;
    m_page = page;
    page->FinishConstruction();
    // Filled from the shared objects, so a page visited earlier shows its collected, still unsaved
    // values again.
    runGuarded([page] { page->SetCfgInfo(sysSetup(), sysOptions()); });
    SetHelpContext(page->HelpTopicID());
    page->show();
    // The new page's fields come into the keyboard path after the list of pages.
    MakeMnemonicsUnique(this);
    ArrangeTabOrder(this);
}

void TFOptionsDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    // The main menu calls it "Options...".
    setWindowTitle(QStringLiteral("Options"));
    for (int i = 0; i < NodeCount; ++i)
        m_tree->topLevelItem(i)->setText(0, QString::fromLatin1(nodeCaptionsEN[i]));
    ActBtnOK()->setText(GUIText(gtSalvesta));
    ActBtnClose()->setText(GUIText(gtTyhista));
    m_btnAbi->setText(QStringLiteral("Help"));
}

// Kept enabled whatever the fields hold, so that a click can name the field that stops the save.
void TFOptionsDlgWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(true); }

void TFOptionsDlgWnd::ActBtnOKExecute()
{
    if (!m_page || !m_page->CfgInfoIsValid())
        return;
    IBOSysUser& setup = sysSetup();
    IBOSysOptions& options = sysOptions();
    const bool doro = CurrentUserIsDOROROZO();
    // Both objects are checked before either is written, and written in one unit of work: a refusal of
    // the second leaves the first unstored too.
    const bool saved = runGuarded([&] {
        // Only the open page is left to collect; the others handed over their values when they
        // were left.
        m_page->GetCfgInfo(setup, options);
        setup.Validate();
        if (doro)
            options.Validate();
        const std::unique_ptr<IOPFWork> work = opfService().BeginWork();
        setup.Save();
        if (doro)
            options.Save();
        // An exception before this line skips the commit and makes runGuarded return false, which
        // leaves the dialog open with its values.
        work->commit();
    });
    if (!saved)
        return;
    setup.Refresh();
    options.Refresh();
    TFBaseBtn2DlgWnd::ActBtnOKExecute();
}

void TFOptionsDlgWnd::ActBtnCloseExecute()
{
    // Marked before reject(), which asks the same question for the button as for other ways of
    // cancelling.
    SetClosedByButton(true);
    reject();
}

void TFOptionsDlgWnd::reject()
{
    // Ignores another cancel while the question is open, so that a second box cannot appear over
    // the first.
    if (m_asking)
        return;
    m_asking = true;
    const bool yes = AskYesNo(FormUILanguage() == uilEnglish ? QStringLiteral("Do you really want to discard the changes?")
                                                             : QStringLiteral("Kas tõesti soovid muutusi mitte salvestada?"),
                              this);
    m_asking = false;
    if (!yes)
        return;
    // Every change of every visited page is thrown away.
    if (SysSetup)
        SysSetup->Refresh();
    if (SysOptions)
        SysOptions->Refresh();
    TFBaseBtn2DlgWnd::reject();
}

void TFOptionsDlgWnd::BtnAbiClick() { ShowHelp(m_page ? m_page->HelpTopicID() : 0); }

bool ShowOptionsDlg(QWidget* parent)
{
    TFOptionsDlgWnd dlg(parent);
    // True only after a successful save; a confirmed cancel gives false.
    return dlg.exec() == QDialog::Accepted;
}
