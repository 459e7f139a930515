/*
 * Decides whether a business object fits the text typed into a pick list or an incremental search.
 * Each function asks the object for the interface it needs; an object without it is no match,
 * which is false from the match functions and 1 from the search ones. Tests of a value's start go
 * through compareStart. The employee searches fall back in steps: the sort column, then the field
 * set in SysSetup, then all four fields.
 */
#include "forms/pickers/WEXMatch.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"

namespace {

// Zero means a match: "Mets" against "me" compares "ME" with "ME". An empty text gives 0 for any
// value.
int compareStart(const QString& value, const QString& text)
{
    return QString::compare(value.left(text.size()).toUpper(), text.toUpper());
}

// The employee's field chosen by its name's place in the list of searchable fields; none for any other.
enum class TFld { None, Eesnimi, Perenimi, Kood, Isikukood };

TFld fieldByName(const QString& name)
{
    if (name.isEmpty())
        return TFld::None;
    // indexOf gives -1 for an unknown name, which + 1 turns into 0. Perenimi starts at offset 9,
    // hence case 10; renaming or reordering the names shifts these numbers.
    switch (QStringLiteral(";Eesnimi;Perenimi;Kood;Isikukood;").indexOf(name) + 1) {
    case 2: return TFld::Eesnimi;
    case 10: return TFld::Perenimi;
    case 19: return TFld::Kood;
    case 24: return TFld::Isikukood;
    default: return TFld::None;
    }
}

int searchField(IBOBase* bo, const QString& text, TFld field)
{
    const Ref<IBOTooline> t = supports<IBOTooline>(bo);
    if (!t)
        return 1;
    switch (field) {
    case TFld::Eesnimi: return compareStart(t->GetEesnimi(), text);
    case TFld::Perenimi: return compareStart(t->GetPerenimi(), text);
    case TFld::Kood: return compareStart(t->GetExternID(), text);
    case TFld::Isikukood: return compareStart(t->GetIsikukood(), text);
    case TFld::None: break;
    }
    return DoIncrSrcTooline_All(bo, text);
}

}  // namespace

bool StartsWithText(const QString& value, const QString& text) { return compareStart(value, text) == 0; }

bool DoMatchRegister(IBOBase* bo, const QString& text)
{
    const Ref<IBORegister> r = supports<IBORegister>(bo);
    return r && StartsWithText(r->GetName(), text);
}

bool DoMatchRegisterExt(IBOBase* bo, const QString& text)
{
    const Ref<IBORegisterExt> r = supports<IBORegisterExt>(bo);
    if (!r)
        return false;
    // The name may hold the text anywhere, the external ID must begin with it.
    return r->GetName().toLower().contains(text.toLower()) || StartsWithText(r->GetExternalID(), text);
}

int DoIncrSrcRegisterExt(IBOBase* bo, const QString& text)
{
    const Ref<IBORegisterExt> r = supports<IBORegisterExt>(bo);
    if (!r)
        return 1;
    // When neither fits, the result is the external ID's comparison, so it can be negative as well
    // as positive.
    return StartsWithText(r->GetName(), text) ? 0 : compareStart(r->GetExternalID(), text);
}

int DoIncrSrcTooline_All(IBOBase* bo, const QString& text)
{
    const Ref<IBOTooline> t = supports<IBOTooline>(bo);
    if (!t)
        return 1;
    for (const QString& value : {t->GetPerenimi(), t->GetEesnimi(), t->GetIsikukood(), t->GetExternID()})
        if (StartsWithText(value, text))
            return 0;
    return 1;
}

int DoIncrSrcTooline_UCfg(IBOBase* bo, const QString& text)
{
    return searchField(bo, text, SysSetup ? fieldByName(SysSetup->GetFldOtsiTooline()) : TFld::None);
}

int DoIncrSrcTooline_SortCol(IBOBase* bo, const QString& text, const QString& sortColumnProperty)
{
    const TFld field = fieldByName(sortColumnProperty);
    return field == TFld::None ? DoIncrSrcTooline_UCfg(bo, text) : searchField(bo, text, field);
}
