/*
 * Opens the windows for choosing an object or maintaining a register, by putting together a list,
 * a column spec and an editor class for a shared dialog. Most picks take one path: a function
 * prepares the list, pickKind supplies what depends on the type, and the longest
 * SelectFromFilterListDlg runs the dialog. Employees, contracts and shift templates have search
 * dialogs of their own. Column specs are read from WEXColumns() at each call, so a window opens in
 * the language current at that moment. Whatever reads lists from CurrentSysUser needs it set
 * beforehand.
 */
#include "forms/pickers/WEXDlgs.h"

#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTeam.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "domain/BOTsoon.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "forms/base/DataDlgs.h"
#include "forms/editors/FAllyksus.h"
#include "forms/filters/FDlgBuildQueryFilter.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/pickers/FDlgSelToopaevaMall.h"
#include "forms/base/FBOListDlg.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/editors/FProjekt.h"
#include "forms/editors/FRegister.h"
#include "forms/editors/FAnalyytikaGrupp.h"
#include "forms/editors/FTooHMeetod.h"
#include "forms/editors/FTooLiik.h"
#include "forms/editors/FVahetus.h"
#include "forms/editors/FWEXRegisterDlgs.h"
#include "forms/editors/FSisestusRutiin.h"
#include "forms/editors/FTeam.h"
#include "forms/editors/FTootsoon.h"
#include "forms/editors/FTootaja.h"
#include "forms/editors/FTootajaLeps.h"
#include "forms/editors/FTasuliik.h"
#include "forms/editors/FTyypgraafik.h"
#include "forms/editors/FTyyppaev.h"
#include "forms/base/FormEnv.h"
#include "forms/pickers/WEXColumns.h"
#include "forms/pickers/WEXMatch.h"
#include "opf/AppError.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/cBOList.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"
#include "schedule/BOVaadeFilter.h"

#include <algorithm>


namespace {

// The part of a pick dialog that depends on the type of its objects. The spec is a copy, so a
// later language switch does not change it.
struct TPickKind {
    QString spec;
    TFBOFilterListWnd::TBOMatchFunc match;
    // The editor that adds a new object from the pick list; none until the type has one.
    TDataWndClass addNew;
};

// The standard imports, a type whose interface lives above the windows.
const QUuid StandardImportType = boTypeGuid(false, 0x32);

bool typeIn(const QUuid& type, std::initializer_list<QUuid> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Chooses columns, match rule and add editor by type. A type without a branch ends in the
// exception, so a new type needs one here before it can be picked. An empty editor means that
// nothing can be added from the dialog, even when the caller allows adding.
TPickKind pickKind(const QUuid& type)
{
    const TWEXColumnSpecs& c = WEXColumns();
    // The types in this and the next two branches have a code: their specs show ExternalID, and
    // they take DoMatchRegisterExt instead of DoMatchRegister.
    if (typeIn(type, {IBOAllyksus::iid(), IBOLisatasu::iid(), IBOOsakond::iid(), IBOAnalyytikakood::iid(), IBOAmet::iid(),
                      IBOTootsoon::iid()}))
        return {c.nimiKood, DoMatchRegisterExt, dataWndClass<TFRegisterExtWnd>(type)};
    if (type == IBOTasuliik::iid())
        return {c.tasuliigid, DoMatchRegisterExt, dataWndClass<TFTasuliikWnd>(type)};
    if (type == IBOProjekt::iid())
        return {c.projektid, DoMatchRegisterExt, dataWndClass<TFProjektEkrWnd>(type)};
    if (type == IBOTeam::iid())
        return {c.teamid, DoMatchRegister, {}};
    // A method needs its windows as well as its name to be saved: its own editor, a name editor with more.
    if (type == IBOTooHMeetod::iid())
        return {c.nimi, DoMatchRegister, dataWndClass<TFTooHMeetodWnd>(type)};
    if (typeIn(type, {IBOVahetuseLiik::iid(), IBOTLTunnus::iid()}))
        return {c.nimi, DoMatchRegister, dataWndClass<TFRegisterWnd>(type)};
    if (type == IBOTooLiik::iid())
        return {c.tooLiigid, DoMatchRegister, {}};
    if (typeIn(type, {IBOTyypgraafik::iid(), IBOTyypPaev::iid()}))
        return {c.nimi, DoMatchRegister, {}};
    if (type == IBOVahetus::iid())
        return {c.vahetused, DoMatchRegister, {}};
    if (typeIn(type, {IBOAnalGrupp::iid(), IBOFilter::iid()}))
        return {c.nimi, DoMatchRegister, {}};
    // System users have no Name column in their spec and get no match function; the empty one is
    // passed on to the dialog as it is.
    if (type == ISystemUser::iid())
        return {c.kasutajad, {}, {}};
    if (type == StandardImportType)
        return {c.standardImpordid, DoMatchRegister, {}};
    throw EAppError(QStringLiteral("SelectFromFilterListDlg(") + guidToString(type) + QStringLiteral(") on nõutu - tundmatu objekt!"));
}

// The returned Ref is taken on the same object before the local one goes out of scope, which keeps
// the loaded list alive for the caller.
Ref<IBOList> loadedList(const QUuid& type, const QString& filter, const QString& orderBy)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
    list->Load(filter, orderBy, true);
    return Ref<IBOList>(list.get());
}

// The user's units that pass the test, in the user's order.
Ref<IBOList> usersUnits(const std::function<bool(IBOAllyksus*)>& inUse)
{
    // The matches go into a new list, so the user's own list keeps all its units.
    Ref<TBaseBOList> result = makeRef<TBaseBOList>(IBOAllyksus::iid(), false);
    const Ref<IBOList> all = CurrentSysUser->GetAllyksused();
    for (int i = 0; i < all->GetCount(); ++i)
        if (const Ref<IBOAllyksus> unit = all->itemAs<IBOAllyksus>(i); unit && inUse(unit.get()))
            result->Add(unit.get());
    return Ref<IBOList>(result.get());
}

}  // namespace

bool SelectFromFilterListDlg(const Ref<IBOList>& list, const QString& filterText, const QString& columnSpec,
                             Ref<IBOBase>& bo, const TDataWndClass& editorClass, TFBOFilterListWnd::TBOMatchFunc matchFunc)
{
    TFDlgSelFromFilterListWnd dlg;
    return dlg.Select(list, filterText, bo, editorClass, std::move(matchFunc), columnSpec);
}

bool SelectFromFilterListDlg(const Ref<IBOList>& list, const QString& filterText, bool allowAdd, Ref<IBOBase>& bo)
{
    // The list must not be null, as its type is read here. The lookup runs before any dialog is
    // made, so an unknown type throws instead of returning false. With allowAdd false the type's
    // editor is replaced by an empty one.
    TPickKind kind = pickKind(list->GetBOGUID());
    return SelectFromFilterListDlg(list, filterText, kind.spec, bo, allowAdd ? kind.addNew : TDataWndClass(), kind.match);
}

bool SelectObjectDlg(const QUuid& type, const QString& text, bool allowAdd, Ref<IBOBase>& bo)
{
    // Employees and contracts are found through their own dialogs, where allowAdd plays no part.
    // Here bo is written only on success; after a cancel it keeps what the caller had.
    if (type == IBOTooline::iid() || type == IBOTooleping::iid()) {
        const Ref<IBOBase> leitud = type == IBOTooline::iid() ? FindTooline(text) : FindTooleping(text);
        if (leitud)
            bo = leitud;
        return static_cast<bool>(leitud);
    }
    Ref<IBOList> list;
    // Units, departments and filters come from the user's own lists, so the choice is limited to
    // those. Projects are loaded without sub-projects, by name. Any other type is loaded without
    // filter or order, and an unknown one is refused only afterwards, in pickKind.
    if (type == IBOAllyksus::iid())
        list = CurrentSysUser->GetAllyksused();
    else if (type == IBOOsakond::iid())
        list = CurrentSysUser->GetOsakonnad();
    else if (type == IBOFilter::iid())
        list = CurrentSysUser->GetFiltrid(true, true);
    else if (type == IBOProjekt::iid())
        list = loadedList(type, QStringLiteral("([Projekt] IS NULL)"), QStringLiteral("[Name]"));
    else
        list = loadedList(type, {}, {});
    return SelectFromFilterListDlg(list, text, allowAdd, bo);
}

bool SelectAllyksus(quint16 aasta, quint16 kuu, const QString& text, Ref<IBOBase>& unit)
{
    // The lambda holds the month by reference, which is enough because usersUnits finishes with it
    // before returning.
    const Ref<IBOList> units = usersUnits([&](IBOAllyksus* u) { return u->OnKasutuses(aasta, kuu); });
    return SelectFromFilterListDlg(units, text, false, unit);
}

bool SelectAllyksus(const QString& text, Ref<IBOBase>& unit, TDateTime kuupaev)
{
    // Without a date there is no day to test, so the units are offered unfiltered through
    // SelectObjectDlg.
    if (isEmptyDate(kuupaev))
        return SelectObjectDlg(IBOAllyksus::iid(), text, false, unit);
    const Ref<IBOList> units = usersUnits([&](IBOAllyksus* u) { return u->OnKasutuses(kuupaev); });
    return SelectFromFilterListDlg(units, text, false, unit);
}

void GetTyypPaevaColVal(IBOBase* bo, const QString& columnName, QString& text)
{
    // Both conditions must hold: an object that is no typical day gets the column name even for
    // "TooMinuteid". The comparison ignores case, so "toominuteid" also gives the time.
    const Ref<IBOTyypPaev> paev = supports<IBOTyypPaev>(bo);
    if (paev && columnName.compare(QStringLiteral("TooMinuteid"), Qt::CaseInsensitive) == 0)
        text = MinsToTimeStr(paev->GetTooajaMinuteid(), FormTimeFormat());
    else
        text = columnName;
}

void DlgManageRegister(const QUuid& type, const QString& spec, const TDataWndClass& editorClass, const QString& orderBy)
{
    // The empty fourth argument is the place where ShowTyypPaevadEditDlg passes its cell text
    // function; registers opened from here have none.
    ShowBOListDlg(type, spec, editorClass, {}, orderBy);
}

void ShowManageRegisterExDlg(const QUuid& type)
{
    // The window is built here instead of through ShowBOListDlg because the search function has to
    // be set before exec() starts.
    TFBOListDlgWnd dlg(type, dataWndClass<TFRegisterExtWnd>(type), WEXColumns().nimiKood, QStringLiteral("[Name]"));
    dlg.SetIncrSearchFunc(DoIncrSrcRegisterExt);
    dlg.exec();
}

void ShowManageRegisterDlg(const QUuid& type)
{
    ShowBOListDlg(type, WEXColumns().nimi, dataWndClass<TFRegisterWnd>(type), {}, QStringLiteral("[Name]"));
}

void ShowTooHMeetodListDlg()
{
    ShowBOListDlg(IBOTooHMeetod::iid(), WEXColumns().nimi, dataWndClass<TFTooHMeetodWnd>(IBOTooHMeetod::iid()));
}

TDataWndClass AnalyytikaGruppEditor() { return dataWndClass<TFAnalyytikaGruppWnd>(IBOAnalGrupp::iid()); }

void ShowAnalGrupidListDlg()
{
    DlgManageRegister(IBOAnalGrupp::iid(), WEXColumns().nimi, AnalyytikaGruppEditor(), QStringLiteral("[Name]"));
}

void ShowVahetusEditDlg(IBOVahetuseLiik* liik)
{
    // The factory's window is owned here, so it is destroyed when exec() returns or throws.
    const std::unique_ptr<TFVahetusteListDlgWnd> dlg(
        TFVahetusteListDlgWnd::CreateVahetusteListDlg(liik, dataWndClass<TFVahetusWnd>(IBOVahetus::iid())));
    dlg->exec();
}

void ShowTooliikEditDlg()
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooLiik::iid(), false);
    // The condition is built by the list's own filter builder, which spares this code from writing
    // a boolean literal into the filter text. It must be ready before the load, as the dialog
    // receives the finished list.
    list->Load(list->GetFilterBuilder()->BoolExp(QStringLiteral("[Systeemne]"), false), QStringLiteral("[Name]"), false);
    ShowEditBOListDlg(Ref<IBOList>(list.get()), WEXColumns().tooLiigid, dataWndClass<TFTooLiikWnd>(IBOTooLiik::iid()));
}

void ShowTootsoonListDlg()
{
    Ref<TBaseBOList> tsoonid = makeRef<TBaseBOList>(IBOTootsoon::iid(), false);
    tsoonid->Load({}, QStringLiteral("[Name]"));
    ShowEditBOListDlg(Ref<IBOList>(tsoonid.get()), WEXColumns().nimiKood, dataWndClass<TFTootsoonWnd>(IBOTootsoon::iid()));
}

void ShowBrigaadidListDlg()
{
    ShowBOListDlg(IBOTeam::iid(), WEXColumns().teamid, dataWndClass<TFTeamWnd>(IBOTeam::iid()), {}, QStringLiteral("[Name]"));
}

void ShowToolisedEditDlg()
{
    // Two windows are involved: the callback opens an existing employee through
    // ShowToolineEditDlg, in TFTootajaLepsWnd, while the editor class given last is the smaller
    // TFTootajaWnd for adding one.
    TFTootajateRegisterDlgWnd dlg(TootajateRegistriList(), [](IBOBase* bo) { return ShowToolineEditDlg(Ref<IBOBase>(bo)); },
                                  dataWndClass<TFTootajaWnd>(IBOTooline::iid()));
    dlg.exec();
}

bool ShowToolineEditDlg(const Ref<IBOBase>& tooline)
{
    return EditBO(tooline, dataWndClass<TFTootajaLepsWnd>(IBOTooline::iid()));
}

namespace {

// The register list of the type's objects by name (under the filter), typing finding a row by the start of
// its name or code.
void showRegisterExtList(const QUuid& type, const QString& filter, const TDataWndClass& editorClass, const QString& spec)
{
    // Shared by the pay type, unit and project registers. The list is loaded first because the
    // filter has to be applied before the window gets it; an empty filter leaves none of the
    // type's objects out.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
    list->Load(filter, QStringLiteral("[Name]"));
    TFBOListDlgWnd dlg(Ref<IBOList>(list.get()), editorClass, spec);
    dlg.SetIncrSearchFunc(DoIncrSrcRegisterExt);
    dlg.exec();
}

}  // namespace

void ShowTasuliikListDlg()
{
    showRegisterExtList(IBOTasuliik::iid(), {}, dataWndClass<TFTasuliikWnd>(IBOTasuliik::iid()), WEXColumns().tasuliigid);
}

void ShowAllyksusEditDlg()
{
    showRegisterExtList(IBOAllyksus::iid(), {}, dataWndClass<TFAllyksusWnd>(IBOAllyksus::iid()), WEXColumns().nimiKood);
}

void ShowProjektidListDlg()
{
    // The condition is the one SelectObjectDlg uses for projects, so the register and the picker
    // show the same level; change them together.
    showRegisterExtList(IBOProjekt::iid(), QStringLiteral("[Projekt] IS NULL"), dataWndClass<TFProjektEkrWnd>(IBOProjekt::iid()),
                        WEXColumns().projektid);
}

void ShowFiltridListDlg(bool own)
{
    // The callbacks convert between the IBOFilter of the filter dialogs and the IBOBase the
    // register works with. They create and edit filters through dialogs, so no editor class is
    // passed.
    TFFiltriteRegListDlgWnd dlg(
        FiltriteRegistriList(own), [] { return Ref<IBOBase>(CreateNewQueryFilterDlg(true).get()); },
        [](IBOBase* bo) { return EditQueryFilterDlg(Ref<IBOFilter>(supports<IBOFilter>(bo)), true); });
    dlg.exec();
}

void ShowSisRutiinidListDlg()
{
    // This is the user's own list rather than one loaded here, so no type, filter or order is
    // given.
    ShowEditBOListDlg(CurrentSysUser->GetRutiinid(), WEXColumns().rutiinid,
                      dataWndClass<TFSisestusRutiinWnd>(IBOSisestusRutiin::iid()));
}

bool SelectToopaevaMall(quint8 variant, Ref<IBOBase>& mall)
{
    TFDlgSelToopaevaMallWnd dlg;
    // Zero cannot serve as a mask, since it would offer no kind, so it selects the overload
    // without one. A variant of 5 has bits 0 and 2 set and offers the kinds with those values.
    // Unlike in SelectObjectDlg, a cancel overwrites mall with none.
    mall = variant == 0 ? dlg.Select() : dlg.Select(variant);
    return static_cast<bool>(mall);
}

void ShowReziimEditDlg() { ShowBOListDlg(IBOTyypgraafik::iid(), WEXColumns().reziimid, dataWndClass<TFTyypgraafikWnd>()); }

void ShowTyypPaevadEditDlg()
{
    // The callback is needed for the "TooMinuteid" column of this spec, whose value is kept in
    // minutes but shown as a time.
    ShowBOListDlg(IBOTyypPaev::iid(), WEXColumns().tyypPaevad, dataWndClass<TFTyyppaevWnd>(), GetTyypPaevaColVal);
}
