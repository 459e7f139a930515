/*
 * Gives three registers their own rules for adding, finding and deleting on top of a common list
 * dialog, and loads the lists of employees and of saved filters. Adding follows one pattern: the
 * object is made and saved, RefreshList reloads the rows, and SetActiveBOID selects the new one by
 * the ID it got. For employees and filters the condition for deleting is tested twice, when the
 * action is enabled and again when it runs.
 */
#include "forms/editors/FWEXRegisterDlgs.h"

#include "domain/BORegistrid.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "forms/base/DataDlgs.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/base/MsgDlg.h"
#include "forms/pickers/WEXColumns.h"
#include "forms/pickers/WEXMatch.h"
#include "opf/cBOList.h"
#include "schedule/BOVaadeFilter.h"
#include "store/cWEXQuerys.h"

#include <QAction>

Ref<IBOList> TootajateRegistriList()
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooline::iid(), false);
    // EXISTS yields an employee once however many contract rows match, where a join would repeat
    // the row. One matching row is enough, and an employee with no row in VIEW_Tootaja_Lepingud is
    // left out.
    list->Load(QStringLiteral("EXISTS(SELECT 1 FROM VIEW_Tootaja_Lepingud VTL WHERE(VTL.Tooline=TAB_Tootaja.UID)AND"
                              "((VTL.Allyksus IS NULL)OR(EXISTS(SELECT 1 FROM VIEW_Usr_Allyksus VUA "
                              "WHERE(VUA.UID=VTL.Allyksus)))))"),
               QStringLiteral("[Perenimi],[Eesnimi]"));
    return Ref<IBOList>(list.get());
}

Ref<IBOList> FiltriteRegistriList(bool own)
{
    // The first argument asks for shared filters, the second for the user's own: own = true gives
    // (false, true) for an ordinary user and (true, true) for the administrator, own = false gives
    // (true, false) for both.
    return CurrentSysUser->GetFiltrid(!own || CurrentSysUser->IsDOROROZO(), own);
}

// --- employees

TFTootajateRegisterDlgWnd::TFTootajateRegisterDlgWnd(const Ref<IBOList>& list, TBOEditFunc edit,
                                                     const TDataWndClass& addEditor, QWidget* parent)
    : TFBOListDlgWnd(list, edit ? TBOEditFunc([edit](IBOBase* bo) {
                                      // An empty edit is passed on as an empty function, because
                                      // this wrapper around it would still look callable. The
                                      // wrapper holds its own copy, made before edit is moved into
                                      // m_openCard.
                                      edit(bo);
                                      return true;  // the card may have changed anything: reload
                                  })
                                : TBOEditFunc(),
                     WEXColumns().tootajad, parent),
      m_openCard(std::move(edit)),
      m_addEditor(addEditor)
{
    SetIncrSearchExFunc(DoIncrSrcTooline_SortCol);
}

void TFTootajateRegisterDlgWnd::ActDBAddExecute()
{
    // A new employee needs a personal code, which only a user who may see codes can give.
    if (!naebIsikukoodi())
        return;
    Ref<IBOBase> bo;
    if (!AddNewBO(IBOTooline::iid(), m_addEditor, bo))
        return;
    // The new employee is not in the rows loaded earlier, so the reload must come before the
    // selection.
    RefreshList();
    SetActiveBOID(bo->GetID());
}

void TFTootajateRegisterDlgWnd::ActDBAddUpdate(QAction* action)
{
    const bool naeb = naebIsikukoodi();
    action->setEnabled(m_addEditor && naeb);
    // The button's own hint is saved the first time the right is missing and put back when the
    // right returns. Saving it once keeps the refusal text from being stored as the original;
    // until then the tooltip is not touched.
    if (!m_addHint.isEmpty() || !naeb) {
        if (m_addHint.isEmpty())
            m_addHint = action->toolTip();
        action->setToolTip(naeb ? m_addHint : QStringLiteral("Uue töötaja lisamiseks on vaja õigust isikukoode näha"));
    }
}

void TFTootajateRegisterDlgWnd::ActDBDeleteExecute()
{
    const Ref<IBOTooline> tooline = supports<IBOTooline>(GetCurrentBO());
    if (!tooline || tooline->GetToolepingud()->GetCount() != 0)
        return;
    if (!AskYesNo(QStringLiteral("Kas tõesti soovid töölise \"") + tooline->Description() + QStringLiteral("\" andmed kustutada?"),
                  this))
        return;
    tooline->Delete();
    RefreshList();
}

void TFTootajateRegisterDlgWnd::ActDBDeleteUpdate(QAction* action)
{
    const Ref<IBOTooline> tooline = supports<IBOTooline>(GetCurrentBO());
    action->setEnabled(tooline && tooline->GetToolepingud()->GetCount() == 0);
}

// The find dialog opens on the user's search field; a found employee goes to the card.
void TFTootajateRegisterDlgWnd::ActDBFindExecute()
{
    const Ref<IBOBase> leitud = FindTooline();
    if (!leitud)
        return;
    // Needs m_openCard to be set, which ActDBFindUpdate ensures by disabling the action otherwise.
    // This is the bare function without the reloading wrapper, so the list is reloaded here.
    m_openCard(leitud.get());
    RefreshList();
    SetActiveBOID(leitud->GetID());
}

void TFTootajateRegisterDlgWnd::ActDBFindUpdate(QAction* action) { action->setEnabled(static_cast<bool>(m_openCard)); }

// --- shifts of one kind

TFVahetusteListDlgWnd* TFVahetusteListDlgWnd::CreateVahetusteListDlg(IBOVahetuseLiik* liik, const TDataWndClass& editor,
                                                                    QWidget* parent)
{
    return new TFVahetusteListDlgWnd(liik, EnsureWEXQuerys().GetVahetused(true, true, liik ? liik->GetID() : 0), editor,
                                     parent);
}

TFVahetusteListDlgWnd::TFVahetusteListDlgWnd(IBOVahetuseLiik* liik, const Ref<IBOList>& list, const TDataWndClass& editor,
                                             QWidget* parent)
    : TFBOListDlgWnd(list, editor, WEXColumns().vahetused, parent), m_liik(liik), m_editor(editor)
{
}

void TFVahetusteListDlgWnd::ActDBAddExecute()
{
    const Ref<IBOVahetus> vahetus = supports<IBOVahetus>(CreateEmptyBO(IBOVahetus::iid()));
    // The kind is set before the editor opens, so the shift has it while it is edited and when it
    // is saved.
    vahetus->SetLiik(m_liik.get());
    if (!EditBO(vahetus, m_editor))
        return;
    RefreshList();
    SetActiveBOID(vahetus->GetID());
}

// --- saved filters

TFFiltriteRegListDlgWnd::TFFiltriteRegListDlgWnd(const Ref<IBOList>& list, TNewFilterFunc create, TBOEditFunc edit,
                                                 QWidget* parent)
    : TFBOListDlgWnd(list, std::move(edit), WEXColumns().nimi, parent), m_create(std::move(create))
{
    setWindowTitle(QStringLiteral("Filtrid"));
}

// The dialog saves a named filter inside its OK, so that a refused save keeps what the user built.
void TFFiltriteRegListDlgWnd::ActDBAddExecute()
{
    const Ref<IBOFilter> filter = supports<IBOFilter>(m_create());
    // ID 0 means that the filter was not stored, so there is no new row to load or select.
    if (!filter || filter->GetID() == 0)
        return;
    RefreshList();
    SetActiveBOID(filter->GetID());
}

void TFFiltriteRegListDlgWnd::ActDBAddUpdate(QAction* action) { action->setEnabled(static_cast<bool>(m_create)); }

bool TFFiltriteRegListDlgWnd::mayDelete() const
{
    const Ref<IBOFilter> filter = supports<IBOFilter>(GetCurrentBO());
    // Owner ID 0 marks a shared filter. For user 5, a filter of owner 5 may be deleted, one of
    // owner 0 only if the user is the administrator, and one of owner 7 not even then.
    const bool own = filter && filter->GetKasutajaID() == CurrentSysUser->GetID();
    const bool shared = filter && filter->GetKasutajaID() == 0 && CurrentSysUser->IsDOROROZO();
    return own || shared;
}

void TFFiltriteRegListDlgWnd::ActDBDeleteExecute()
{
    if (mayDelete())
        TFBOListDlgWnd::ActDBDeleteExecute();
}

void TFFiltriteRegListDlgWnd::ActDBDeleteUpdate(QAction* action) { action->setEnabled(mayDelete()); }
