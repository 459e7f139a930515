/*
 * Runs the life of one edited object in a window: empty, viewing, adding or editing. SetAknaOlek
 * is the centre: it locks or unlocks the controls, then clears, shows or reloads the object for
 * the new state. SetCurrentBO and AddBO bring an object in, SaveBO validates, collects and stores
 * it, and DiscardChanges reads it anew. Field work goes to a binder that exists only once Fields
 * has been called, so a window without bound fields passes the checks and overrides the Do methods
 * as it needs. The action updates follow the state and the user's rights.
 */
#include "forms/base/FBaseData.h"

#include "domain/BOAllyksus.h"
#include "domain/BOTooleping.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "opf/OPFGlobal.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVariant>

// The string arguments put into a format of "%s", "%n:s" (argument n), "%-8s" / "%8s" (padded) and "%%"
// items, as the name formats write them; an item of another kind stays as it is.
QString formatStrings(const QString& format, const QStringList& args)
{
    static const QRegularExpression item(QStringLiteral("%(?:(\\d+):)?(-)?(\\d+)?s|%%"));
    QString out;
    qsizetype from = 0;
    int next = 0;
    for (auto it = item.globalMatch(format); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += format.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        if (m.captured(0) == QLatin1String("%%")) {
            out += QLatin1Char('%');
            continue;
        }
        // An item without a number takes the argument after the last one used, also after a
        // numbered item: in "%1:s %s" the second item is argument 2. A missing argument gives an
        // empty text.
        const int index = m.captured(1).isEmpty() ? next : m.captured(1).toInt();
        next = index + 1;
        const QString arg = args.value(index);
        const int width = m.captured(3).toInt();
        // Without a width the number is 0 and nothing is padded. A text longer than the width is
        // kept whole: "%-8s" turns "Mari" into "Mari" and four spaces, but never cuts.
        out += m.captured(2).isEmpty() ? arg.rightJustified(width) : arg.leftJustified(width);
    }
    return out + format.mid(from);
}

TFBaseDataWnd::TFBaseDataWnd(QWidget* host, const QUuid& type) : TFBaseChildWnd(host), m_type(type) {}

TFBaseDataWnd::~TFBaseDataWnd() = default;

TFieldBinder& TFBaseDataWnd::Fields()
{
    // Created on first use; the other methods take a null binder to mean that no fields are bound.
    if (!m_fields)
        m_fields = std::make_unique<TFieldBinder>(this);
    return *m_fields;
}

bool TFBaseDataWnd::DoGUIValidation(IBOBase*) { return !m_fields || m_fields->Check(); }

void TFBaseDataWnd::DoClearControls()
{
    if (m_fields)
        m_fields->Clear();
}

void TFBaseDataWnd::DoCollectData(IBOBase* bo)
{
    if (m_fields)
        m_fields->Collect(bo);
}

void TFBaseDataWnd::DoShowBO(IBOBase* bo)
{
    if (m_fields)
        m_fields->Show(bo);
}

void TFBaseDataWnd::DoSetControlsReadOnly(bool readOnly)
{
    if (m_fields)
        m_fields->SetReadOnly(readOnly);
}

QString TFBaseDataWnd::TooliseNimi(IBOTooleping* contract)
{
    if (!contract)
        return {};
    const Ref<IBOTooline> tooline = contract->GetTooline();
    const Ref<IBOAllyksus> unit = contract->GetAllyksys();
    const Ref<IBOAmet> amet = contract->GetAmet();
    // The positions are what a format's "%n:s" refers to, from 0 to 5, so reordering them changes
    // every stored format. A missing object leaves its places empty rather than shifting the rest.
    const QStringList args{tooline ? tooline->GetEesnimi() : QString(),   tooline ? tooline->GetPerenimi() : QString(),
                           tooline ? tooline->GetIsikukood() : QString(), tooline ? tooline->GetExternID() : QString(),
                           unit ? unit->GetName() : QString(),            amet ? amet->GetName() : QString()};
    return formatStrings(FormEmployeeNameFormat(), args);
}

void TFBaseDataWnd::withoutRepaint(const std::function<void()>& step)
{
    setUpdatesEnabled(false);
    // The guard turns painting on again even when the step throws; otherwise the window would stay
    // frozen.
    const auto again = qScopeGuard([this] {
        setUpdatesEnabled(true);
        update();
    });
    step();
}

void TFBaseDataWnd::ClearControls()
{
    withoutRepaint([this] { DoClearControls(); });
}

void TFBaseDataWnd::ShowBO(const Ref<IBOBase>& bo)
{
    // With no object the controls keep what they show; emptying them is up to ClearControls.
    withoutRepaint([&] {
        if (bo)
            DoShowBO(bo.get());
    });
}

void TFBaseDataWnd::SetAknaOlek(TAknaOlek state)
{
    // Setting the same state again does nothing, so a caller that has replaced the object within a
    // state must show it itself, as SetCurrentBO and AddBO do.
    if (state == m_olek)
        return;
    DoSetControlsReadOnly(state == aoTyhi || state == aoVaatamine);
    switch (state) {
    case aoTyhi: ClearControls(); break;
    case aoVaatamine: ShowBO(m_currentBO); break;
    case aoLisamine:
    case aoMuutmine: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // Editing rereads the stored object first, and LoadHelperData then puts the fresh values
        // into the controls. An override of LoadHelperData that shows nothing would leave the
        // earlier values on screen.
        if (state == aoLisamine)
            ClearControls();
        else
            DoPrepareForEditing(m_currentBO.get());
        LoadHelperData();
        DoFocusFirstDataControl();
        break;
    }
    }
    m_olek = state;  // only once every step went through
}

void TFBaseDataWnd::SetCurrentBO(const Ref<IBOBase>& bo)
{
    m_currentBO = bo;
    // ID 0 marks an object not yet stored, which counts as nothing to view: the window goes to the
    // empty state although the object is kept as current.
    if (bo && bo->GetID() != 0) {
        // Shown once: the change to viewing shows the object itself.
        if (m_olek == aoVaatamine)
            ShowBO(bo);
        else
            SetAknaOlek(aoVaatamine);
    } else {
        SetAknaOlek(aoTyhi);
    }
}

void TFBaseDataWnd::AddBO()
{
    // Needed when the window is already adding, since SetAknaOlek then returns at once without
    // clearing.
    ClearControls();
    m_currentBO = CreateEmptyBO(GetBOGUID());
    DoSetupDefaultBOValues(m_currentBO.get());
    SetAknaOlek(aoLisamine);
    // Shows the defaults of the new object after the state change, which has cleared the controls,
    // and also when that change was skipped.
    if (m_currentBO)
        DoShowBO(m_currentBO.get());
}

bool TFBaseDataWnd::SaveBO()
{
    if (!m_currentBO)
        throw EDataWndError(QStringLiteral("CurrentBO is nil!"));
    if (!DoGUIValidation(m_currentBO.get()))
        return false;
    // From here the object holds the typed values, whether or not the save succeeds; validation
    // therefore comes before it.
    DoCollectData(m_currentBO.get());
    // A save the database refuses passes on with the window keeping what was typed, for the user to correct
    // or to save again after reading the record anew; giving the edit up (Cancel) brings the stored values
    // back. The caller shows the error.
    try {
        m_currentBO->Save();
    } catch (const EBOValidateError& e) {
        // A validation error is reported here and the state stays as it was, so the user can go on
        // typing. Other exceptions leave this method.
        BOValidateError(e);
        return false;
    }
    SetAknaOlek(aoVaatamine);
    return true;
}

bool TFBaseDataWnd::SaveBOExplained(const std::function<QString(const EBOMngrError&)>& explain, int helpContext)
{
    try {
        // The qualified call runs this class's save even if a subclass overrides SaveBO, so an
        // override can call this method without recursing.
        return TFBaseDataWnd::SaveBO();
    } catch (const EBOMngrError& e) {
        const QString text = explain(e);
        // An empty explanation means the error is not one the caller knows, and it goes on
        // unchanged.
        if (text.isEmpty())
            throw;
        // A rule of the stored record refuses the very values typed (a shift's times while schedules use
        // it): the stored values are shown again, so that the rest of the edit can still be saved.
        if (DiscardChanges())
            ShowBO(m_currentBO);
        ShowErrorMsg(text, this, helpContext);
        return false;
    }
}

bool TFBaseDataWnd::DiscardChanges()
{
    if (!m_currentBO || m_currentBO->GetID() == 0)
        return false;
    // The editor's own reload: one that edits objects its owner keeps in memory reloads nothing.
    DoPrepareForEditing(m_currentBO.get());
    return true;
}

bool TFBaseDataWnd::CanSaveBO() const
{
    return (m_olek == aoLisamine || m_olek == aoMuutmine) && (!m_fields || m_fields->RequiredFilled());
}

Ref<IBOBase> TFBaseDataWnd::GetOwnerBO()
{
    // Stays empty when there is no handler or the handler sets nothing.
    Ref<IBOBase> owner;
    if (m_onGetOwner)
        m_onGetOwner(this, owner);
    return owner;
}

void TFBaseDataWnd::ShowValidateError(const QString& message, QWidget* control)
{
    ShowErrorMsg(message, control ? control->window() : nullptr);
    if (control && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

void TFBaseDataWnd::SetReadOnly(const QList<QWidget*>& controls, bool readOnly)
{
    // Controls without the property, such as combo boxes, are passed over; setting it on them
    // would only create a dynamic property with no effect.
    for (QWidget* w : controls)
        if (w && w->metaObject()->indexOfProperty("readOnly") >= 0)
            w->setProperty("readOnly", readOnly);
}

void TFBaseDataWnd::DoPrepareForEditing(IBOBase* bo)
{
    // An unsaved object has no record to read, and its values must survive.
    if (bo && bo->GetID() != 0)
        bo->Refresh();
}

void TFBaseDataWnd::DoFocusFirstDataControl()
{
    // The focus chain runs on past this window's own controls, so a window without any must not
    // move the focus elsewhere.
    if (QWidget* first = nextInFocusChain(); first && isAncestorOf(first))
        first->setFocus();
}

void TFBaseDataWnd::LoadHelperData()
{
    if (m_currentBO)
        DoShowBO(m_currentBO.get());
}

namespace {

// The control of the first error's property, or of "Name" first when a name error is among them.
QWidget* errorControl(TFieldBinder* fields, IBOErrorList* errors, bool nameFirst)
{
    if (!fields || !errors)
        return nullptr;
    // With errors for "Code" and then "Name", this picks the name control; without a bound name
    // control the search below takes the first error that has one.
    if (nameFirst)
        for (int i = 0; i < errors->GetCount(); ++i)
            if (errors->GetItem(i)->GetPropName().compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0)
                if (QWidget* name = fields->ControlOf(QStringLiteral("Name")))
                    return name;
    for (int i = 0; i < errors->GetCount(); ++i)
        if (QWidget* control = fields->ControlOf(errors->GetItem(i)->GetPropName()))
            return control;
    return nullptr;
}

}  // namespace

void TFBaseDataWnd::BOValidateError(const EBOValidateError& e)
{
    QWidget* control = errorControl(m_fields.get(), e.errors().get(), false);
    // The exception's own property is the fallback when none of the listed errors leads to a
    // control.
    if (!control && !e.propName().isEmpty() && m_fields)
        control = m_fields->ControlOf(e.propName());
    ShowErrorMsg(QStringLiteral("Andmete salvestamine ei õnnestunud!\r\n\r\n") + e.message(), this);
    if (control && control->isEnabled())
        control->setFocus();
}

void TFBaseDataWnd::ShowFieldErrors(const EBOValidateError& e, const QString& heading,
                                    const std::function<QString(IBOErrorInfo& error)>& line)
{
    const Ref<IBOErrorList> errors = e.errors();
    QString text = heading;
    // A null error list leaves just the heading. Without a line function each message goes on its
    // own indented line.
    for (int i = 0; errors && i < errors->GetCount(); ++i) {
        const Ref<IBOErrorInfo> error = errors->GetItem(i);
        text += line ? line(*error) : QStringLiteral("\r\n\t") + error->GetMessage();
    }
    ShowValidateError(text + QStringLiteral("\r\n"), errorControl(m_fields.get(), errors.get(), true));
}

void TFBaseDataWnd::DoAfterCreate()
{
    TFBaseChildWnd::DoAfterCreate();
    ClearControls();
    // Set directly, because SetAknaOlek would return early if the state were already empty and
    // leave the controls unlocked.
    m_olek = aoTyhi;
    DoSetControlsReadOnly(true);
    if (m_onInit)
        m_onInit(this);
}

void TFBaseDataWnd::keyPressEvent(QKeyEvent* e)
{
    // Accepting the key keeps "+" from passing on to parent widgets while an object is being
    // edited.
    if (e->text() == QLatin1String("+") && (m_olek == aoLisamine || m_olek == aoMuutmine)) {
        e->accept();
        return;
    }
    TFBaseChildWnd::keyPressEvent(e);
}

bool TFBaseDataWnd::isPermitted(quint8 operation) const
{
    // No rights service in use permits everything.
    return !OPFUserRights
           || OPFUserRights->IsPermitted(OPFRightsSubject.get(), static_cast<TRightsOperation>(operation), GetBOGUID());
}

void TFBaseDataWnd::ActDBAddExecute() { AddBO(); }
void TFBaseDataWnd::ActDBEditExecute() { SetAknaOlek(aoMuutmine); }
void TFBaseDataWnd::ActDBSaveExecute() { SaveBO(); }
// For an edited object DiscardChanges returns true and the window goes back to viewing it; for a
// new one with ID 0 it returns false and the window becomes empty.
void TFBaseDataWnd::ActDBCancelExecute()
{
    // A stored object is shown again as stored (a refused save may have written into it); a new one is
    // dropped.
    SetCurrentBO(DiscardChanges() ? m_currentBO : Ref<IBOBase>());
}

void TFBaseDataWnd::ActDBAddUpdate(QAction* action)
{
    // Adding starts only from the empty or viewing state, so an edit in progress is not replaced.
    action->setEnabled((m_olek == aoTyhi || m_olek == aoVaatamine) && isPermitted(roAdd));
}

void TFBaseDataWnd::ActDBEditUpdate(QAction* action)
{
    action->setEnabled(m_olek == aoVaatamine && isPermitted(roEdit));
}

void TFBaseDataWnd::ActDBSaveUpdate(QAction* action) { action->setEnabled(CanSaveBO()); }

void TFBaseDataWnd::ActDBCancelUpdate(QAction* action)
{
    action->setEnabled(m_olek == aoLisamine || m_olek == aoMuutmine);
}

void TFBaseDataWnd::ActDBFindUpdate(QAction* action)
{
    action->setEnabled(m_olek == aoTyhi || m_olek == aoVaatamine);
}
