/*
 * Turns business objects into serialized PHP arrays that a report template can unserialize. Each
 * converter writes fixed positions, so the order of the values is the contract with the templates,
 * and converters nest: a schedule item contains its shift, its activities and its contract, which
 * in turn contains its employee. GetBOAsPHPArrayStr and BOSerializerFor choose the converter from
 * the object's type GUID. While a TContractAttributeNames object is alive, ToolepingToStr takes
 * attribute names from its preloaded map instead of asking each contract.
 */
#include "reports/uBOToStr.h"

#include "domain/BORegistrid.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTegevus.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFIntf.h"
#include "reports/PHPSerial.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/IGraafik.h"
#include "schedule/POOSummad.h"

namespace {

QByteArray date(TDateTime d) { return php::str(formatDateTime(QStringLiteral("dd.mm.yyyy"), d)); }
// In these formats mm is the month and nn the minutes, so the two can't be swapped.
QByteArray moment(TDateTime d) { return php::str(formatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), d)); }
QByteArray clock(TDateTime d) { return php::str(formatDateTime(QStringLiteral("hh:nn"), d)); }

// The type number NN of a type GUID {21DBC50A-E118-4FC5-BEA1-XX00000000NN} of the given XX, or -1.
int typeNumber(const QUuid& type, bool extension)
{
    // Only the last byte is copied into the reference GUID, then the whole GUIDs are compared. A
    // GUID ending in 1A with the expected prefix gives 26; one that differs in any other byte
    // gives -1. Zero is a valid number, so callers must test for a negative result.
    QUuid base = boTypeGuid(extension, 0);
    base.data4[7] = type.data4[7];
    return type == base ? type.data4[7] : -1;
}

// Bridges the untyped object to a typed converter. When supports gives null, the converter's own
// null check answers with a PHP null.
template <class I>
QByteArray formOf(IBOBase* bo, QByteArray (*toStr)(I*))
{
    return toStr(supports<I>(bo));
}

}  // namespace

// A missing object becomes a PHP null instead of being left out, so a nesting array keeps its
// later values at their positions. The other converters follow the same rule.
QByteArray SysRoleToStr(ISystemRole* role)
{
    if (!role)
        return php::null();
    return php::Array{php::integer(role->GetID()), php::str(role->GetName()), php::str(role->GetSysName())}.text();
}

QByteArray SysUserToStr(ISystemUser* user)
{
    if (!user)
        return php::null();
    return php::Array{php::integer(user->GetID()), php::str(user->GetUserName()), php::str(user->GetEesnimi()),
                      php::str(user->GetPerenimi()), SysRoleToStr(user->GetRoll().get())}
        .text();
}

QByteArray RegisterExtToStr(IBORegisterExt* reg)
{
    if (!reg)
        return php::null();
    return php::Array{php::integer(reg->GetID()), php::str(reg->GetName()), php::str(reg->GetExternalID())}.text();
}

QByteArray VahetuseLiikToStr(IBOVahetuseLiik* liik)
{
    if (!liik)
        return php::null();
    return php::Array{php::integer(liik->GetID()), php::str(liik->GetName()), php::str(liik->GetTahis()),
                      php::boolean(liik->GetOnToopaev())}
        .text();
}

// Positions 4 and 5 are pairs that don't mirror each other: the first has the start as a minute
// number and a clock time, the second has the duration and the clock time of the end.
QByteArray VahetusToStr(IBOVahetus* v)
{
    if (!v)
        return php::null();
    return php::Array{php::integer(v->GetID()),
                      php::str(v->GetName()),
                      php::str(v->GetTahis()),
                      php::boolean(v->GetSysteemne()),
                      php::Array{php::integer(v->GetAlgMinut()), clock(v->GetAlgKell())}.text(),
                      php::Array{php::integer(v->GetKestus()), clock(v->GetLopKell())}.text(),
                      VahetuseLiikToStr(v->GetLiik().get())}
        .text();
}

QByteArray TooliikToStr(IBOTooLiik* t)
{
    if (!t)
        return php::null();
    return php::Array{php::integer(t->GetID()),         php::str(t->GetName()),
                      php::str(t->GetExternalID()),     php::boolean(t->GetSysteemne()),
                      php::boolean(t->GetVahendabTootunde()), php::boolean(t->GetVahendabNormtunde())}
        .text();
}

QByteArray TasuliikToStr(IBOTasuliik* t)
{
    if (!t)
        return php::null();
    return php::Array{php::integer(t->GetID()), php::str(t->GetName()), php::str(t->GetExternalID()),
                      php::boolean(t->GetOnYletunnid())}
        .text();
}

// Uses explicit keys because they have a gap: after 4 comes 9, and 5 to 8 are absent.
QByteArray TegevusToStr(IBOTegevus* t)
{
    if (!t)
        return php::null();
    const Ref<IBOGraafikuItm> item = t->GetGraafik();
    php::Array a;
    a.add(0, php::integer(t->GetID()));
    a.add(1, php::Array{php::integer(t->GetAlgIntervall()), clock(t->GetAlgKell())}.text());
    a.add(2, php::Array{php::integer(t->GetKestus()), clock(t->GetLopKell())}.text());
    a.add(3, TooliikToStr(t->GetTooliik().get()));
    a.add(4, TasuliikToStr(t->GetTasuliik().get()));
    // Only the ID of the schedule item goes in, 0 when there is none. GraafikuItmToStr serializes
    // its activities through this function, so embedding the item here would recurse without end.
    a.add(9, php::integer(item ? item->GetID() : 0));
    return a.text();
}

QByteArray ToolineToStr(IBOTooline* t)
{
    if (!t)
        return php::null();
    return php::Array{php::integer(t->GetID()), php::str(t->GetEesnimi()), php::str(t->GetPerenimi()),
                      php::str(t->GetIsikukood()), php::str(t->GetExternID())}
        .text();
}

QByteArray ToolepingToStr(IBOTooleping* l)
{
    if (!l)
        return php::null();
    php::Array tunnused;
    // The preloaded names win when the map knows this contract, even if its list is empty. A null
    // from NamesOf means the contract was not preloaded, and only then is the contract's own list
    // read.
    const TContractAttributeNames* preloaded = TContractAttributeNames::Active();
    if (const QStringList* names = preloaded ? preloaded->NamesOf(l->GetID()) : nullptr)
        for (const QString& name : *names)
            tunnused.append(php::str(name));
    else if (const Ref<ITunnusteList> list = l->GetTunnused())
        for (int i = 0; i < list->GetCount(); ++i)
            if (const Ref<IBOTLTunnus> tunnus = list->GetTunnus(i))
                tunnused.append(php::str(tunnus->GetName()));
    // An empty end date is passed on as a PHP null, so the template doesn't get a formatted date
    // for an open-ended contract.
    const TDateTime kuni = l->GetKuni();
    return php::Array{php::integer(l->GetID()),
                      date(l->GetAlates()),
                      isEmptyDate(kuni) ? php::null() : date(kuni),
                      RegisterExtToStr(l->GetAllyksys().get()),
                      RegisterExtToStr(l->GetOsakond().get()),
                      RegisterExtToStr(l->GetAmet().get()),
                      php::Array{php::money(l->GetKoormus()), php::integer(l->GetNormpaevaH()),
                                 php::integer(int(l->GetNormHLiik()))}
                          .text(),
                      php::Array{php::money(l->GetTariif()), php::money(l->GetOsalKoef())}.text(),
                      php::Array{php::integer(l->GetYleHPeriood()), php::integer(l->GetYleHPerAlgKuu()), php::integer(0)}.text(),
                      ToolineToStr(l->GetTooline().get()),
                      tunnused.text()}
        .text();
}

QByteArray GraafikuItmToStr(IBOGraafikuItm* item)
{
    if (!item)
        return php::null();
    php::Array tegevused;
    // An entry that is not an IBOTegevus still takes a place, as a PHP null, so the array is as
    // long as the list.
    if (const Ref<ITegevusteList> list = item->GetTegevused())
        for (int i = 0; i < list->GetCount(); ++i)
            tegevused.append(TegevusToStr(supports<IBOTegevus>(list->GetTegevus(i)).get()));
    const Ref<IBOTooleping> leping = item->GetTooleping();
    // The method comes from the contract and is null without one. If no sums come back, the day,
    // evening and night values are written as 0, while the working minutes come from the item
    // itself.
    const Ref<IPOOSummad> summad = item->GetPOOSummad(leping ? leping->GetTooHMeetod().get() : nullptr);
    return php::Array{php::integer(item->GetID()),
                      date(item->GetKuupaev()),
                      VahetusToStr(item->GetVahetus().get()),
                      php::Array{moment(item->GetGrItmAlgHetk()), moment(item->GetGrItmLoppHetk())}.text(),
                      php::Array{clock(item->TooAlgus(nullptr)), clock(item->TooLopp(nullptr))}.text(),
                      tegevused.text(),
                      php::Array{php::integer(item->TooajaMinuteid()), php::integer(summad ? summad->GetPaeva() : 0),
                                 php::integer(summad ? summad->GetOhtu() : 0), php::integer(summad ? summad->GetOised() : 0)}
                          .text(),
                      ToolepingToStr(leping.get())}
        .text();
}

namespace {
// One pointer for the whole process, not one per thread, shared by the constructor, the destructor
// and Active.
const TContractAttributeNames*& activeAttributeNames()
{
    static const TContractAttributeNames* active = nullptr;
    return active;
}
}  // namespace

// Remembers the map active before it, so scopes can nest. A null list is accepted: the object
// still becomes active, but knows no contract.
TContractAttributeNames::TContractAttributeNames(IBOList* contracts) : m_previous(activeAttributeNames())
{
    std::vector<TBOID> ids;
    for (int i = 0; contracts && i < contracts->GetCount(); ++i)
        if (const Ref<IBOBase> bo = contracts->GetItem(i); bo && bo->GetID() != 0) {
            ids.push_back(bo->GetID());
            // The empty entry matters: a contract for which the query returns no row is then known
            // to have no attributes, and ToolepingToStr doesn't load its list separately. Objects
            // with ID 0 get no entry and use their own list.
            m_names.insert(bo->GetID(), {});
        }
    if (!ids.empty()) {
        // The list's contracts as a set the attributes are joined to: the same statements at any size.
        const std::unique_ptr<IOPFWork> read = opfService().BeginRead();
        // Sorting by R.UID within a contract fixes the order in which its names are appended.
        for (const std::vector<QVariant>& r : opfService().SetRows(
                 IBOTooleping::iid(), QStringLiteral("SELECT R.Tooleping, L.Nimi FROM ") + opfService().IDSet(IBOTooleping::iid(), ids)
                                          + QStringLiteral(" C JOIN TAB_TLTunnused R ON R.Tooleping = C.SetID "
                                                           "JOIN TAB_TLTunnuseLiik L ON L.UID = R.Tunnus ORDER BY R.Tooleping, R.UID")))
            m_names[TBOID(r[0].toLongLong())] << r[1].toString();
    }
    // Comes last: if the query throws, the destructor of this unfinished object never runs, and
    // the previous map is still the active one.
    activeAttributeNames() = this;
}

// Nested objects must be destroyed in reverse order of creation, or the pointer would go back to a
// map that no longer exists.
TContractAttributeNames::~TContractAttributeNames() { activeAttributeNames() = m_previous; }

const QStringList* TContractAttributeNames::NamesOf(TBOID contract) const
{
    // The returned pointer leads into m_names, so it must not outlive this object.
    const auto it = m_names.constFind(contract);
    return it == m_names.constEnd() ? nullptr : &it.value();
}

const TContractAttributeNames* TContractAttributeNames::Active() { return activeAttributeNames(); }

// Returns a null serializer for a type without a form, so callers must check before calling it.
TBOSerializer BOSerializerFor(const QUuid& typeGuid)
{
    // Has to be tested separately: with false, typeNumber gives -1 for an extension GUID and the
    // switch would end in its default.
    if (typeNumber(typeGuid, true) == 0x08)
        return [](IBOBase* bo) { return formOf<ISystemUser>(bo, SysUserToStr); };
    switch (typeNumber(typeGuid, false)) {
    case 0x00: return [](IBOBase* bo) { return formOf<IBOVahetus>(bo, VahetusToStr); };
    case 0x01: return [](IBOBase* bo) { return formOf<IBOTooline>(bo, ToolineToStr); };
    case 0x02: return [](IBOBase* bo) { return formOf<IBOGraafikuItm>(bo, GraafikuItmToStr); };
    case 0x03: return [](IBOBase* bo) { return formOf<IBOTooLiik>(bo, TooliikToStr); };
    // These three types share one form, made from the ID, name and external ID of IBORegisterExt.
    case 0x04:
    case 0x0A:
    case 0x19: return [](IBOBase* bo) { return formOf<IBORegisterExt>(bo, RegisterExtToStr); };
    case 0x05: return [](IBOBase* bo) { return formOf<IBOTegevus>(bo, TegevusToStr); };
    case 0x09: return [](IBOBase* bo) { return formOf<IBOVahetuseLiik>(bo, VahetuseLiikToStr); };
    case 0x0D: return [](IBOBase* bo) { return formOf<IBOTooleping>(bo, ToolepingToStr); };
    case 0x1A: return [](IBOBase* bo) { return formOf<IBOTasuliik>(bo, TasuliikToStr); };
    default: return nullptr;
    }
}

// Has two different empty answers: no bytes at all for a null object or a type outside the core
// range, and an empty PHP array for a core type without a form. Number 6, for example, passes the
// range check, finds no case in BOSerializerFor and gives a:0:{}.
QByteArray GetBOAsPHPArrayStr(IBOBase* bo)
{
    if (!bo)
        return {};
    const QUuid type = bo->GetBOGUID();
    // Only the core types have forms here; the system user's is the lists' alone.
    if (typeNumber(type, false) < 0)
        return {};
    const TBOSerializer form = BOSerializerFor(type);
    return form ? form(bo) : QByteArrayLiteral("a:0:{}");
}
