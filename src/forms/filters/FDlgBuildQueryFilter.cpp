/*
 * Builds a contract filter with an optional name and an owner, and stores it when asked to. The
 * dialog works in three ways: it edits an existing filter given by EditFilter, saves a new one, or
 * only collects conditions that the caller fetches with GetQueryFilter. Owner 0 stands for a
 * filter of everyone, which only an administrator may make or change. canConfirm holds the
 * conditions for OK and serves both the button state and the OK handler.
 */
#include "forms/filters/FDlgBuildQueryFilter.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/base/MsgDlg.h"
#include "opf/OPFGlobal.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

bool isAdministrator() { return CurrentSysUser && CurrentSysUser->IsDOROROZO(); }
qint32 userID() { return CurrentSysUser ? CurrentSysUser->GetID() : 0; }

// The owner, or the administrator a filter of everyone.
bool mayChange(IBOFilter* filter)
{
    // Without a current user userID() is 0, the same number as the owner of a shared filter. The
    // owner != 0 test keeps those two from matching, so a shared filter is left to the
    // administrator.
    const qint32 owner = filter->GetKasutajaID();
    return (owner != 0 && owner == userID()) || (owner == 0 && isAdministrator());
}

}  // namespace

TFDlgBuildQueryFilterWnd::TFDlgBuildQueryFilterWnd(QWidget* parent) : TFDlgBuildFilterBaseWnd(parent)
{
    setWindowTitle(QStringLiteral("Filter..."));
    // A widget of its own around the label and the field lets SetNamedFilter hide both in one
    // call.
    m_nameRow = new QWidget(ClientArea());
    auto* row = new QHBoxLayout(m_nameRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("&Nimi"), m_nameRow);
    label->setObjectName(QStringLiteral("LabNimi"));
    label->setToolTip(QStringLiteral("Mis mine all filter salvestada"));
    m_name = new QLineEdit(m_nameRow);
    m_name->setObjectName(QStringLiteral("EName"));
    m_name->setMaxLength(100);
    m_name->setToolTip(label->toolTip());
    label->setBuddy(m_name);
    row->addWidget(label);
    row->addWidget(m_name, 1);
    ChoiceHeaderLayout()->addWidget(m_nameRow);
    m_allUsers = new QCheckBox(QStringLiteral("Filter on nähtav kõikidele kasutajatele"), ClientArea());
    m_allUsers->setObjectName(QStringLiteral("ChBAllUsers"));
    ChoiceHeaderLayout()->addWidget(m_allUsers);
    auto* question = new QLabel(QStringLiteral("Töölepingud mille puhul on täidetud"), ClientArea());
    question->setObjectName(QStringLiteral("LabMainQ"));
    ChoiceHeaderLayout()->addWidget(question);
    ActDelItem()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The base constructor could not reach this class's override, so it is called again now that
    // the name field and the check box exist.
    DoSetEmpty();
    m_allUsers->setChecked(false);
}

void TFDlgBuildQueryFilterWnd::DoSetEmpty()
{
    TFDlgBuildFilterBaseWnd::DoSetEmpty();
    m_name->clear();
    // Only an administrator sees the choice to share. The check mark itself is not changed here.
    m_allUsers->setVisible(isAdministrator());
}

void TFDlgBuildQueryFilterWnd::SetNamedFilter(bool named)
{
    // Besides showing the row, this makes a non-blank name a condition for OK in canConfirm.
    m_named = named;
    m_nameRow->setVisible(named);
}

qint32 TFDlgBuildQueryFilterWnd::ownerID() const
{
    // The check mark alone is not enough: EditFilter also sets it for a user who does not see the
    // box, and the owner is then the user's own ID.
    return m_allUsers->isChecked() && isAdministrator() ? 0 : userID();
}

Ref<IBOFilter> TFDlgBuildQueryFilterWnd::GetQueryFilter() const
{
    if (!HasNodes())
        return {};
    // Each call makes a new object and does not save it.
    const Ref<IBOFilter> filter = supports<IBOFilter>(CreateEmptyBO(IBOFilter::iid()));
    filter->SetName(m_name->text().trimmed());
    filter->SetQuery(SaveFilterToStream());
    filter->SetKasutajaID(ownerID());
    return filter;
}

void TFDlgBuildQueryFilterWnd::EditFilter(const Ref<IBOFilter>& filter)
{
    // Loaded first, so a refused stream leaves the dialog without an edited filter and its fields
    // unchanged.
    LoadFilterFromStream(filter->GetQuery());
    m_edited = filter;
    m_name->setText(filter->GetName());
    m_allUsers->setChecked(filter->GetKasutajaID() == 0);
}

// A new filter has no owner to ask about, so it is always permitted.
bool TFDlgBuildQueryFilterWnd::EditPermission() const { return !m_edited || mayChange(m_edited.get()); }

bool TFDlgBuildQueryFilterWnd::canConfirm() const
{
    return EditPermission() && HasNodes() && OperationChosen() && (!m_named || !m_name->text().trimmed().isEmpty());
}

void TFDlgBuildQueryFilterWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(canConfirm()); }

bool TFDlgBuildQueryFilterWnd::saveFilter(const Ref<IBOFilter>& filter)
{
    // Runs on both failure paths, because the caller holds the same object and would otherwise see
    // the unsaved changes. A filter with ID 0 is not refreshed.
    const auto restore = [&filter] {
        // The shared object goes back to what is stored; what the user built stays in the dialog.
        if (filter->GetID() != 0)
            filter->Refresh();
    };
    try {
        filter->Save();
        return true;
    } catch (const EBOValidateError& e) {
        restore();
        const Ref<IBOErrorList> errors = e.errors();
        // Only the first error decides the message. A missing or empty list gives a null reference
        // and leads to the general text.
        const Ref<IBOErrorInfo> first = errors && errors->GetCount() > 0 ? errors->GetItem(0) : Ref<IBOErrorInfo>();
        if (first && first->GetErrorKind() == bekDuplicate
            && first->GetPropName().compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) {
            ShowErrorMsg(QStringLiteral("Nimetus \"%1\" on juba olemas!").arg(m_name->text().trimmed()), this);
            // The dialog stays open after a duplicate name, with the cursor where the user has to
            // correct it.
            m_name->setFocus();
        } else {
            ShowErrorMsg(QStringLiteral("Andmete salvestamine ei õnnestunud!\r\n\r\n") + e.message(), this);
        }
    } catch (const EAppError& e) {
        restore();
        ShowErrorMsg(e.userText(), this);
    }
    return false;
}

void TFDlgBuildQueryFilterWnd::ActBtnOKExecute()
{
    // The rule again: a disabled button is no guard against a caller that triggers OK.
    if (!canConfirm())
        return;
    if (m_edited) {
        // The caller's own object is changed in place; saveFilter refreshes it if the save fails.
        m_edited->SetName(m_name->text().trimmed());
        m_edited->SetQuery(SaveFilterToStream());
        m_edited->SetKasutajaID(ownerID());
        if (!saveFilter(m_edited))
            return;
    } else if (m_saveNew) {
        const Ref<IBOFilter> filter = GetQueryFilter();
        if (!saveFilter(filter))
            return;
        // Set only after a successful save. With neither an edited filter nor m_saveNew nothing is
        // stored, and the caller takes the conditions from GetQueryFilter.
        m_saved = filter;
    }
    TFDlgBuildFilterBaseWnd::ActBtnOKExecute();
}

Ref<IBOFilter> CreateNewQueryFilterDlg(bool named)
{
    TFDlgBuildQueryFilterWnd dlg;
    dlg.SetNamedFilter(named);
    dlg.SetAllowSubexpressions(true);
    dlg.SetSaveNewFilter(named);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    // A named filter comes back as the object already saved. An unnamed one is built from the
    // closed dialog and has not been stored.
    return named ? dlg.SavedFilter() : dlg.GetQueryFilter();
}

bool EditQueryFilterDlg(const Ref<IBOFilter>& filter, bool named)
{
    if (!filter)
        return false;
    TFDlgBuildQueryFilterWnd dlg;
    dlg.SetNamedFilter(named);
    dlg.EditFilter(filter);
    // A failed save returns from the OK handler before it reaches the base, so the dialog stays
    // open and the user can correct the entries or cancel.
    return dlg.exec() == QDialog::Accepted;
}
