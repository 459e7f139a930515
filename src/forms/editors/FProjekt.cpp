/*
 * Two windows edit a project: a form bound to its fields, and a composite with that form on top
 * and a list of children below. The composite has no project fields of its own. It passes showing,
 * clearing, collecting, validation and error display on to the embedded form, and feeds the list
 * from the current object. The parent of a new project travels through the owner callback: the
 * opener supplies it, and the form reads it when it collects.
 */
#include "forms/editors/FProjekt.h"

#include "domain/BOProjekt.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FieldBinder.h"
#include "forms/pickers/WEXColumns.h"

#include <QAction>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The dates a project may have.
const TDateTime FirstDate = encodeDate(1990, 1, 1);
const TDateTime LastDate = encodeDate(2100, 12, 31);

// A signed sum with two decimals, 14 digits before the separator (the budget column's room).
constexpr int EelarveLength = 18;

void projectDate(TDateEdit* edit)
{
    // Applied to both date fields, so start and end share one range and one look.
    edit->SetShowButton(false);
    edit->SetRange(FirstDate, LastDate);
}

}  // namespace

// --- one project

TFProjektWnd::TFProjektWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    setWindowTitle(QStringLiteral("Projekt"));
    TFieldBinder& f = Fields();
    ENimi = f.Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name"))
                .MaxLength(TFieldBinder::NameLength)
                .Required();
    EKood = f.Text(QStringLiteral("EKood"), QStringLiteral("&Kood"), QStringLiteral("ExternalID")).MaxLength(TFieldBinder::CodeLength);
    EEelarve = f.Mask(QStringLiteral("EEelarve"), QStringLiteral("&Eelarve"), QStringLiteral("Eelarve"), TMaskEdit::mkAmount)
                   .MaxLength(EelarveLength);
    DEAlates = f.Date(QStringLiteral("DEAlates"), QStringLiteral("&Alates"), QStringLiteral("Alates")).Required();
    DEKuni = f.Date(QStringLiteral("DEKuni"), QStringLiteral("K&uni"), QStringLiteral("Kuni"));
    projectDate(DEAlates);
    projectDate(DEKuni);
    setMinimumSize(360, 165);
}

// Both windows answer with the same type, so either can edit the same object.
QUuid TFProjektWnd::GetBOGUID() const { return IBOProjekt::iid(); }

// The parent is set before the base class collects the bound fields. ID 0 marks a project not
// stored yet; with any other ID the parent is left untouched.
void TFProjektWnd::DoCollectData(IBOBase* bo)
{
    const Ref<IBOProjekt> projekt(supports<IBOProjekt>(bo));
    // A new project goes under the owner's project (none: a top-level project); a stored one keeps its place.
    if (projekt && projekt->GetID() == 0) {
        const Ref<IBOBase> owner = GetOwnerBO();
        projekt->SetProjekt(supports<IBOProjekt>(owner.get()));
    }
    TFBaseDataWnd::DoCollectData(bo);
}

// Standing alone, the form runs the base preparation; embedded, it does nothing and leaves the
// shared object to the outer window.
void TFProjektWnd::DoPrepareForEditing(IBOBase* bo)
{
    if (!m_embedded)
        TFBaseDataWnd::DoPrepareForEditing(bo);
}

// --- a project with its sub-projects

TFProjektEkrWnd::TFProjektEkrWnd(QWidget* host, const QUuid& type) : TFBaseBOChildListWnd(host, type)
{
    setWindowTitle(QStringLiteral("Projekt"));
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("PnlTop"));
    mainLayout()->insertWidget(0, top);
    m_projekt = new TFProjektWnd(top, IBOProjekt::iid());
    // Set before any object or state reaches the form, because DoPrepareForEditing depends on it.
    m_projekt->m_embedded = true;
    // The embedded form has no opener of its own, so its question about the owner is answered with
    // the composite's owner.
    m_projekt->SetOnGetOwnerBO([this](TFBaseDataWnd*, Ref<IBOBase>& bo) { bo = GetOwnerBO(); });
    SetActionTexts({QStringLiteral("Lisa Alamprojekt"), QStringLiteral("Muuda Alamprojekti"), QStringLiteral("Kustuta Alamprojekt")}, {});
    const QList<QAction*> actions = ActListChildOps();
    // Insert, F2 and Delete work in the list of sub-projects; in the project's fields they are the fields'.
    for (QAction* action : actions) {
        // A shortcut is tied to the widgets its action is added to, so the action has to leave the
        // window before the tree takes it.
        removeAction(action);
        VTList()->addAction(action);
    }
    SetColumnMap(WEXColumns().projektid);
    setMinimumSize(440, 380);
}

QUuid TFProjektEkrWnd::GetBOGUID() const { return IBOProjekt::iid(); }

void TFProjektEkrWnd::SetAknaOlek(TAknaOlek state)
{
    TFBaseBOChildListWnd::SetAknaOlek(state);
    m_projekt->SetAknaOlek(state);
}

void TFProjektEkrWnd::SetCurrentBO(const Ref<IBOBase>& bo)
{
    // The project editor has the object before the states pass on to it.
    m_projekt->SetCurrentBO(bo);
    TFBaseBOChildListWnd::SetCurrentBO(bo);
}

// The embedded form alone decides; the list has no say in whether the project can be saved.
bool TFProjektEkrWnd::CanSaveBO() const { return m_projekt->CanSaveBO(); }

Ref<IBOList> TFProjektEkrWnd::GetBOList()
{
    const Ref<IBOProjekt> projekt(supports<IBOProjekt>(GetCurrentBO().get()));
    return projekt && projekt->GetID() != 0 ? projekt->GetAlamprojektid() : Ref<IBOList>();
}

bool TFProjektEkrWnd::DoGUIValidation(IBOBase* bo) { return m_projekt->DoGUIValidation(bo); }

void TFProjektEkrWnd::DoClearControls()
{
    m_projekt->ClearControls();
    TFBaseBOChildListWnd::DoClearControls();
}

// Only the form's fields are collected, since the sub-projects are edited in their own windows.
void TFProjektEkrWnd::DoCollectData(IBOBase* bo) { m_projekt->CollectData(bo); }

void TFProjektEkrWnd::DoShowBO(IBOBase* bo)
{
    m_projekt->ShowBO(Ref<IBOBase>(bo));
    // The rows come from GetBOList, which reads the current object, so that object has to be set
    // before this runs.
    RefreshList();
}

void TFProjektEkrWnd::DoSetControlsReadOnly(bool readOnly) { m_projekt->DoSetControlsReadOnly(readOnly); }

void TFProjektEkrWnd::BOValidateError(const EBOValidateError& e) { m_projekt->BOValidateError(e); }

// A sub-project opens in this same kind of window, with its own list, so the tree can be followed
// down level by level.
TDataWndClass TFProjektEkrWnd::GetChildEditorClass() const { return dataWndClass<TFProjektEkrWnd>(IBOProjekt::iid()); }

void TFProjektEkrWnd::GetOwnerBOForChild(TFBaseDataWnd*, Ref<IBOBase>& bo) { bo = GetCurrentBO(); }

void TFProjektEkrWnd::ActAddChildExecute()
{
    // The same test as in ActAddChildUpdate, repeated here for a call that does not come through
    // the enabled action. A sub-project needs a stored parent.
    const Ref<IBOBase> projekt = GetCurrentBO();
    if (!projekt || projekt->GetID() == 0)
        return;
    Ref<IBOBase> alam;
    // The callback captures the Ref by value, so the parent stays alive and stays the same while
    // the dialog is open. The list is reloaded only when AddNewBO reports success.
    if (AddNewBO(IBOProjekt::iid(), dataWndClass<TFProjektWnd>(IBOProjekt::iid()), alam,
                 [projekt](TFBaseDataWnd*, Ref<IBOBase>& bo) { bo = projekt; }))
        RefreshList();
}

void TFProjektEkrWnd::ActAddChildUpdate(QAction* action)
{
    const Ref<IBOBase> projekt = GetCurrentBO();
    action->setEnabled(projekt && projekt->GetID() != 0);
}
