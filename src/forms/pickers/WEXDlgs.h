#pragma once
// The ready-made pick dialogs and register launchers the rest of the program calls, one function each.

#include "forms/pickers/FBOFilterListWnd.h"
#include "forms/base/FBaseData.h"
#include "opf/TDateTime.h"

class IBOVahetuseLiik;

// The pick dialog over the list with the given columns, match rule and add-new editor (none hides "Lisa"):
// true and the chosen object in bo, else false and none.
bool SelectFromFilterListDlg(const Ref<IBOList>& list, const QString& filterText, const QString& columnSpec,
                             Ref<IBOBase>& bo, const TDataWndClass& editorClass,
                             TFBOFilterListWnd::TBOMatchFunc matchFunc);
// The same with the columns, match rule and editor chosen by the list's type; an unknown type is refused.
bool SelectFromFilterListDlg(const Ref<IBOList>& list, const QString& filterText, bool allowAdd, Ref<IBOBase>& bo);

// One object of the type, picked from the objects the user may choose.
bool SelectObjectDlg(const QUuid& type, const QString& text, bool allowAdd, Ref<IBOBase>& bo);

// One of the user's units in use in the month, or on the day (every unit of the user for the empty date).
bool SelectAllyksus(quint16 aasta, quint16 kuu, const QString& text, Ref<IBOBase>& unit);
bool SelectAllyksus(const QString& text, Ref<IBOBase>& unit, TDateTime kuupaev);

// The typical-days list's cell text: the work minutes in the user's time format for "TooMinuteid", the
// column name for any other column.
void GetTyypPaevaColVal(IBOBase* bo, const QString& columnName, QString& text);

// A register list of every object of the type in the given order, edited through the editor class.
void DlgManageRegister(const QUuid& type, const QString& spec, const TDataWndClass& editorClass, const QString& orderBy);

// The register of a type with a name and a code (positions, departments, extra-pay kinds, analytics codes),
// by name, edited in TFRegisterExtWnd; typing finds a row by the start of its name or code.
void ShowManageRegisterExDlg(const QUuid& type);
// The register of a type with a name only (contract attributes), by name, edited in TFRegisterWnd.
void ShowManageRegisterDlg(const QUuid& type);

// The work-hours methods register, edited in TFTooHMeetodWnd.
void ShowTooHMeetodListDlg();
// The analytics groups register by name, edited in TFAnalyytikaGruppWnd.
void ShowAnalGrupidListDlg();
// The editor of an analytics group (for the activity editors' "Defineeri analüütikagrupp").
TDataWndClass AnalyytikaGruppEditor();
// Every shift of the kind, user and system shifts alike, edited in TFVahetusWnd; a new one gets the kind.
void ShowVahetusEditDlg(IBOVahetuseLiik* liik);
// The activity types that are no system types, by name, edited in TFTooLiikWnd.
void ShowTooliikEditDlg();
// The work zones by name, each edited with its doors and zone activities (TFTootsoonWnd).
void ShowTootsoonListDlg();
// The work teams by name, each edited with its leader and members (TFTeamWnd).
void ShowBrigaadidListDlg();
// The employees register: the employees the user may see, added in TFTootajaWnd (only by a user who may see
// personal codes) and opened in the employee card.
void ShowToolisedEditDlg();
// The employee card of one employee in the edit dialog; true when it was saved.
bool ShowToolineEditDlg(const Ref<IBOBase>& tooline);
// The pay types by name, edited in TFTasuliikWnd; typing finds a row by the start of its name or code.
void ShowTasuliikListDlg();
// The organisational units by name, edited in TFAllyksusWnd; typing as above.
void ShowAllyksusEditDlg();
// The top-level projects by name, each edited with its sub-projects in TFProjektEkrWnd; typing as above.
void ShowProjektidListDlg();
// The saved filters (own: the user's own ones, with the shared ones for the administrator; else only the
// shared ones): Add builds a new named filter, Edit opens the filter in its dialog, Delete is the owner's
// (and the administrator's for shared ones).
void ShowFiltridListDlg(bool own);
// The input routines of the logged-in user by name, each edited with its activities (TFSisestusRutiinWnd).
void ShowSisRutiinidListDlg();
// The shift template picker: a shift, a typical day, a regime day or its day variant, or a new day of an
// "other" shift; true and the template in mall, or false and none. Variant 0 offers every kind; any other
// value is the mask of the kinds offered (bit 1 << TMalliTyyp).
bool SelectToopaevaMall(quint8 variant, Ref<IBOBase>& mall);
// The regimes register, edited in TFTyypgraafikWnd.
void ShowReziimEditDlg();
// The typical-days register with their work time, edited in TFTyyppaevWnd.
void ShowTyypPaevadEditDlg();
