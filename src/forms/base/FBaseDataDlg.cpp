/*
 * Puts a data window to work inside two dialogs: one with a toolbar of database operations, one
 * that edits a single object with Salvesta and Tühista. The constructors create the window through
 * the class factory they are given and take their minimum size from it; objects reach it only
 * after the dialog is shown. In the edit dialog, m_bo has to be set through PrepareEdit before the
 * show, and m_collecting decides whether Save stores the object or only copies the controls into
 * it. Both close queries ask about unsaved changes only while the window is adding or editing.
 */
#include "forms/base/FBaseDataDlg.h"

#include "forms/base/FieldBinder.h"

#include "forms/base/BOSnapshot.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/WexIcons.h"
#include "forms/widgets/ActionList.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString SaveChangesQuestion = QStringLiteral("Kas soovid tehtud muutusi salvestada?");

bool editing(TFBaseDataWnd* wnd) { return wnd->GetAknaOlek() == aoLisamine || wnd->GetAknaOlek() == aoMuutmine; }

}  // namespace

// --- data dialog

namespace {

// The hints of the toolbar's database operations for an English user.
const struct {
    // Has to equal an action's object name, by which DoSetFormLanguage looks the action up.
    const char* name;
    const char* hint;
} DataOpsEN[] = {
    {"ActDBGoToFirst", "Go to the first"}, {"ActDBGoToPrev", "Go to the previous"}, {"ActDBGoToNext", "Go to the next"},
    {"ActDBGoToLast", "Go to the last"},   {"ActDBAdd", "Add new"},                 {"ActDBEdit", "Edit"},
    {"ActDBDelete", "Delete"},             {"ActDBRefresh", "Refresh"},             {"ActDBFind", "Find a record"},
};

}  // namespace

TFBaseDataDlgWnd::TFBaseDataDlgWnd(const TDataWndClass& dataWndClass, const Ref<IBOBase>& firstBO, QWidget* parent)
    : TFBaseDlgWnd(parent), m_firstBO(firstBO)
{
    SetRemembersBounds(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("TBarDBOps"));
    layout->addWidget(m_toolbar);
    // The row order is the toolbar order. With separators after ActDBGoToLast, ActDBDelete and
    // ActDBRefresh, the nine actions stand in groups of 4, 3, 1 and 1.
    const struct {
        const char* name;
        const char* hint;
        TWexIcon icon;
        QKeySequence key;
        bool separatorAfter;
    } rows[] = {
        {"ActDBGoToFirst", "Mine nimekirja algusesse", TWexIcon::First, {}, false},
        {"ActDBGoToPrev", "Mine eelmisele", TWexIcon::Previous, {}, false},
        {"ActDBGoToNext", "Mine järgmisele", TWexIcon::Next, {}, false},
        {"ActDBGoToLast", "Mine nimekirja lõppu", TWexIcon::Last, {}, true},
        {"ActDBAdd", "Lisa uus", TWexIcon::Add, QKeySequence(Qt::Key_Insert), false},
        {"ActDBEdit", "Muuda", TWexIcon::Edit, QKeySequence(Qt::Key_F2), false},
        {"ActDBDelete", "Kustuta", TWexIcon::Delete, QKeySequence(QKeySequence::Delete), true},
        {"ActDBRefresh", "Värskenda andmeid", TWexIcon::Refresh, QKeySequence(Qt::Key_F5), true},
        {"ActDBFind", "Otsi tingimusele vastavat kirjet", TWexIcon::Find, QKeySequence::Find, false},
    };
    for (const auto& row : rows) {
        auto* action = new QAction(WexIcon(row.icon), QString::fromUtf8(row.hint), this);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setShortcut(row.key);
        // The toolbar shows icons only: the tooltip names the operation and its key.
        SetActionToolTip(action, QString::fromUtf8(row.hint));
        // Stays disabled until an update of the actions enables it, so an operation the editor has
        // no handler for is not offered.
        action->setEnabled(false);
        m_toolbar->addAction(action);
        m_actions << action;
        if (row.separatorAfter)
            m_toolbar->addSeparator();
    }
    m_host = new QWidget(this);
    layout->addWidget(m_host, 1);
    if (!dataWndClass)
        return;
    // From here on m_dataWnd is set; without a factory it stays null, which is why the methods
    // below test it.
    m_dataWnd = dataWndClass(m_host);
    setWindowTitle(m_dataWnd->windowTitle());
    SetSizeAccordingTo(m_dataWnd);
    // The toolbar runs the data window's handlers of the same names; an editor offers only some of them.
    m_dataWnd->HookActions(m_actions, TUnbound::Allowed);
}

QAction* TFBaseDataDlgWnd::Action(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Each data window class gets its own subsection: a base section "X" around a TFBaseDataWnd gives
// "X\TFBaseDataWnd". Without a data window the base section is used as it is.
QString TFBaseDataDlgWnd::GetIniSectionName() const
{
    const QString section = TFBaseDlgWnd::GetIniSectionName();
    return m_dataWnd ? section + QLatin1Char('\\') + QString::fromLatin1(m_dataWnd->metaObject()->className()) : section;
}

void TFBaseDataDlgWnd::DoAfterShow()
{
    TFBaseDlgWnd::DoAfterShow();
    if (!m_dataWnd)
        return;
    if (m_firstBO)
        m_dataWnd->SetCurrentBO(m_firstBO);
    // Comes after the object is set, so that the enabled states are worked out for the object on
    // show.
    m_dataWnd->UpdateActions(m_actions);
}

bool TFBaseDataDlgWnd::FormCloseQuery()
{
    if (!m_dataWnd || !editing(m_dataWnd))
        return true;
    if (AskYesNo(SaveChangesQuestion, this)) {
        // Yes with an object that cannot be saved yet keeps the dialog open, and the input with
        // it.
        if (!m_dataWnd->CanSaveBO())
            return false;
        // A refused save has shown why; the dialog stays open with what was typed.
        bool saved = false;
        runGuarded([&] { saved = m_dataWnd->SaveBO(); });
        return saved;
    }
    // The answer is ignored: a new object has no stored values to go back to, and the dialog
    // closes either way.
    m_dataWnd->DiscardChanges();
    return true;
}

// --- edit dialog

TFBaseEditBODlgWnd::TFBaseEditBODlgWnd(const TDataWndClass& editorClass, TFBaseDataWnd::TDataWndEvent afterShow,
                                       TFBaseDataWnd::TGetBOEvent ownerCallback, QWidget* parent)
    : TFBaseBtnDlgWnd(parent), m_afterShow(std::move(afterShow))
{
    SetRemembersBounds(true);
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    m_actSave = new QAction(QStringLiteral("Salvesta"), this);
    // Set before the button is made, because actionButton derives the button's name from it:
    // "ActBtnSave" gives "BtnSave".
    m_actSave->setObjectName(QStringLiteral("ActBtnSave"));
    QPushButton* save = AddPanelButton(m_actSave);
    save->setDefault(true);
    // Otherwise Tühista would become the default button on taking the focus, and Enter would
    // cancel instead of saving.
    BtnClose()->setAutoDefault(false);
    AddOwnActions({m_actSave});

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = editorClass(ClientArea());
    if (ownerCallback)
        m_editor->SetOnGetOwnerBO(std::move(ownerCallback));
    SetSizeAccordingTo(m_editor);
}

void TFBaseEditBODlgWnd::PrepareEdit(const Ref<IBOBase>& bo)
{
    // Checked before anything changes, so a null object leaves the title and m_bo as they were.
    if (!bo)
        throw EDataWndError(QStringLiteral("BO must be assigned!"));
    setWindowTitle(bo->BOName());
    m_bo = bo;
}

bool TFBaseEditBODlgWnd::EditBO(const Ref<IBOBase>& bo)
{
    PrepareEdit(bo);
    // The same dialog may have run CollectData before; without the reset Save would only collect.
    m_collecting = false;
    if (exec() == QDialog::Accepted)
        return true;
    // The object is shared: a refused save must not leave its values for the other holders to show.
    m_editor->DiscardChanges();
    return false;
}

bool TFBaseEditBODlgWnd::CollectData(const Ref<IBOBase>& bo, TCollectHandler handler)
{
    PrepareEdit(bo);
    m_collecting = true;
    // Kept as a member because it runs on every Save, which can happen several times before the
    // dialog ends.
    m_collectHandler = std::move(handler);
    // A refused OK has copied the controls into the object already: a cancel gives them up.
    TBOSnapshot before(bo.get());
    if (exec() == QDialog::Accepted)
        return true;
    before.Restore();
    return false;
}

QString TFBaseEditBODlgWnd::GetIniSectionName() const
{
    // One geometry per register editor for every user of the workstation.
    return QStringLiteral("TFBaseEditBODlgWnd\\") + QString::fromLatin1(m_editor->metaObject()->className());
}

void TFBaseEditBODlgWnd::DoAfterShow()
{
    TFBaseBtnDlgWnd::DoAfterShow();
    if (!m_bo)
        return;
    m_editor->SetCurrentBO(m_bo);
    m_editor->SetAknaOlek(aoMuutmine);  // also for a new object; reloads and shows it
    // Runs last, so the callback finds the editor filled and in edit state, and showing the object
    // does not overwrite what it sets.
    if (m_afterShow)
        m_afterShow(m_editor);
    UpdateActions();
}

void TFBaseEditBODlgWnd::ActBtnSaveExecute()
{
    if (m_collecting) {
        collect();
        return;
    }
    if (m_editor->SaveBO()) {
        // Set before accept(), so that a close query raised by it answers true without asking
        // about changes just saved.
        SetClosedByButton(true);
        accept();
    }
}

void TFBaseEditBODlgWnd::collect()
{
    m_editor->CollectData(m_bo.get());
    QString errorText;
    // Acceptance is the default: without a handler, or with one that leaves the flag alone, Save
    // ends the dialog. A refusal with an empty text keeps the dialog open without a message.
    bool acceptIt = true;
    if (m_collectHandler)
        m_collectHandler(m_editor, m_bo.get(), errorText, acceptIt);
    if (acceptIt) {
        SetClosedByButton(true);
        accept();
    } else if (!errorText.isEmpty()) {
        ShowErrorMsg(errorText, this);
    }
}

void TFBaseEditBODlgWnd::ActBtnSaveUpdate(QAction* action)
{
    const bool can = m_editor->CanSaveBO();
    action->setEnabled(can);
    // A disabled Salvesta says which required field is still empty.
    const QString missing = can ? QString() : m_editor->Fields().Missing();
    // With "Nimi" missing the tooltip reads: Täida enne salvestamist väli "Nimi". An empty one
    // makes QAction answer its own text, which actionButton then leaves off the button.
    action->setToolTip(missing.isEmpty() ? QString() : QStringLiteral("Täida enne salvestamist väli \"%1\"").arg(missing));
}

void TFBaseDataDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    for (const auto& row : DataOpsEN)
        if (QAction* action = Action(QString::fromLatin1(row.name))) {
            action->setText(QString::fromLatin1(row.hint));
            SetActionToolTip(action, QString::fromLatin1(row.hint));
        }
}

void TFBaseEditBODlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtnDlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish) {
        ActBtnClose()->setText(QStringLiteral("Cancel"));
        // The button follows by itself: actionButton copies the text whenever the action changes.
        m_actSave->setText(QStringLiteral("Save"));
    }
}

bool TFBaseEditBODlgWnd::FormCloseQuery()
{
    // The question stands last, so it is asked only when the other tests have not settled the
    // matter. After a No the dialog closes unaccepted, and EditBO or CollectData then gives up the
    // changes.
    if (ClosedByButton() || m_closing || !editing(m_editor) || !AskYesNo(SaveChangesQuestion, this))
        return true;
    // Brings the enabled state up to date with the controls before it is read on the next line.
    UpdateActions({m_actSave});
    if (!m_actSave->isEnabled())
        return false;
    // A save that goes through ends the dialog with OK; a refused one has shown why and the dialog stays
    // open with what was typed.
    bool saved = false;
    runGuarded([&] {
        if (m_collecting) {
            collect();
            // collect() returns nothing; whether the handler accepted shows only in the dialog
            // result that accept() has set.
            saved = result() == QDialog::Accepted;
        } else {
            saved = m_editor->SaveBO();
        }
    });
    if (!saved)
        return false;
    // While done() runs, a further close query returns true at once instead of asking and saving
    // again.
    m_closing = true;
    done(QDialog::Accepted);
    m_closing = false;
    return false;  // done() has ended the dialog already
}
