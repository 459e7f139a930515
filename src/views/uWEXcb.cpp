/*
 * Copies schedule items through the clipboard by turning business objects into plain records and
 * records back into objects. Outgoing, the Kirje helpers and GrItemRecord build a record, the
 * Write functions put it on a TWEXcbStream, and the bytes become clipboard data under a private
 * format. Incoming, the Read functions give complete records first, and only then do the Objekt
 * helpers look up stored objects or create new ones. Keeping the two stages apart means a failed
 * read leaves no half-built objects behind. The writing and reading halves must agree on record
 * layout and on the one-byte type code.
 */
#include "views/uWEXcb.h"

#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "schedule/IGraafik.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The last byte of the object's type GUID.
qint32 tyybiKood(IBOBase* bo)
{
    // This code goes into a register's record, and LoadRegisterExtFromStream derives the code it
    // expects from the QUuid overload, so both overloads must take the same byte.
    return bo->GetBOGUID().data4[7];
}

qint32 tyybiKood(const QUuid& type)
{
    return type.data4[7];
}

// Case ignored by the letters' own rules ("õ" and "Õ" are one).
bool samaNimi(const QString& a, const QString& b)
{
    // Used for names, where the rule is looser than samaKood, which treats "õ" and "Õ" as
    // different.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Case of the letters A to Z ignored, every other character as it is.
bool samaKood(const QString& a, const QString& b)
{
    // The size test also keeps b[i] in range in the loop below, which counts by the length of a
    // only.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        // Capitals lie 32 below their small letters: "A" is 65 and becomes 97, "a". So "ab1"
        // equals "AB1".
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

template <class I>
Ref<I> laetud(qint32 id)
{
    // An ID of 0 or below stands for nothing stored, so no load is tried and the reference is
    // empty. Callers that compare fields must test the result first.
    return id > 0 ? supports<I>(LoadBOByID(I::iid(), id)) : Ref<I>();
}

// --- objects to records

std::optional<TCbRegister> registerKirje(IBORegisterExt* bo)
{
    // A null object becomes an absent record, so the converters can be nested on optional
    // references without a test at each call.
    if (!bo)
        return std::nullopt;
    // The values go in by position, so their order must follow the declaration of TCbRegister; the
    // same holds for the other brace lists below.
    return TCbRegister{tyybiKood(bo), bo->GetID(), bo->GetName(), bo->GetExternalID()};
}

std::optional<TCbTasuliik> tasuliigiKirje(IBOTasuliik* bo)
{
    if (!bo)
        return std::nullopt;
    return TCbTasuliik{bo->GetID(), bo->GetOnYletunnid(), bo->GetName(), bo->GetExternalID()};
}

std::optional<TCbTooLiik> tooliigiKirje(IBOTooLiik* bo)
{
    if (!bo)
        return std::nullopt;
    // The pay type is stored whole inside the work kind, not as a bare ID, so that it can be
    // rebuilt if the stored one no longer matches.
    return TCbTooLiik{bo->GetID(),   bo->GetSysteemne(),       bo->GetVahendabNormtunde(), bo->GetVahendabTootunde(),
                      bo->GetName(), bo->GetExternalID(), tasuliigiKirje(bo->GetTasuliik())};
}

std::optional<TCbVahetuseLiik> vahetuseLiigiKirje(IBOVahetuseLiik* bo)
{
    if (!bo)
        return std::nullopt;
    return TCbVahetuseLiik{bo->GetID(), bo->GetName(), bo->GetTahis(), bo->GetVarvus()};
}

std::optional<TCbVahetus> vahetuseKirje(IBOVahetus* bo)
{
    if (!bo)
        return std::nullopt;
    return TCbVahetus{bo->GetID(),     bo->GetName(),     bo->GetTahis(), bo->GetAlgMinut(),
                      bo->GetKestus(), bo->GetSysteemne(), vahetuseLiigiKirje(bo->GetLiik())};
}

// Needs an object, since a plain record has no form for null. GrItemRecord tests each list entry
// before calling this.
TCbTegevus tegevuseKirje(IBOTegevus* bo)
{
    TCbTegevus t;
    t.id = bo->GetID();
    t.algIntervall = bo->GetAlgIntervall();
    t.kestus = bo->GetKestus();
    t.tooliik = tooliigiKirje(bo->GetTooliik());
    t.tasuliik = tasuliigiKirje(bo->GetTasuliik());
    t.allyksus = registerKirje(bo->GetAllyksus());
    t.osakond = registerKirje(bo->GetOsakond());
    t.projekt = registerKirje(bo->GetProjekt());
    // The analytic codes keep their order. Null codes are left out, so the record can hold fewer
    // entries than the object's list counts.
    if (const Ref<ITegevuseAnalyytikad> koodid = bo->GetAnalyytika())
        for (int i = 0; i < koodid->GetCount(); ++i)
            if (const std::optional<TCbRegister> kood = registerKirje(koodid->GetKoodid(i)))
                t.analyytikad.push_back(*kood);
    return t;
}

// --- records to objects

Ref<IBORegisterExt> registerObjekt(const std::optional<TCbRegister>& r, const QUuid& type)
{
    if (!r)
        return {};
    // An ID alone is not enough, because it may by now belong to something else. With "Ladu" and
    // "L1" stored under ID 7, a record of 7, "LADU", "l1" gives the stored object, while 7, "Ladu
    // 2", "L1" falls through to a new one.
    if (const Ref<IBORegisterExt> bo = supports<IBORegisterExt>(r->id > 0 ? LoadBOByID(type, r->id) : Ref<IBOBase>());
        bo && samaNimi(bo->GetName(), r->nimi) && samaKood(bo->GetExternalID(), r->kood))
        return bo;
    // The new object gets the name and code but not the record's ID, so it cannot be mistaken for
    // the stored one that failed to match.
    Ref<IBORegisterExt> uus = supports<IBORegisterExt>(opfService().CreateNewBO(type));
    uus->SetName(r->nimi);
    uus->SetExternalID(r->kood);
    return uus;
}

Ref<IBOTasuliik> tasuliigiObjekt(const std::optional<TCbTasuliik>& t)
{
    if (!t)
        return {};
    // The overtime flag must match as well as name and code; a stored pay type whose flag has
    // changed since the copy is not reused.
    if (const Ref<IBOTasuliik> bo = laetud<IBOTasuliik>(t->id);
        bo && bo->GetOnYletunnid() == t->yletunnid && samaNimi(bo->GetName(), t->nimi) && samaKood(bo->GetExternalID(), t->kood))
        return bo;
    Ref<IBOTasuliik> uus = opfService().CreateNew<IBOTasuliik>();
    uus->SetOnYletunnid(t->yletunnid);
    uus->SetName(t->nimi);
    uus->SetExternalID(t->kood);
    return uus;
}

Ref<IBOTooLiik> tooliigiObjekt(const std::optional<TCbTooLiik>& t)
{
    if (!t)
        return {};
    // The nested pay type is resolved by its own rules, so a new work kind may still point to a
    // stored pay type.
    const Ref<IBOTasuliik> tasuliik = tasuliigiObjekt(t->tasuliik);
    if (const Ref<IBOTooLiik> bo = laetud<IBOTooLiik>(t->id);
        bo && bo->GetSysteemne() == t->systeemne && bo->GetVahendabNormtunde() == t->vahendabNormtunde
        && bo->GetVahendabTootunde() == t->vahendabTootunde && bo->GetName() == t->nimi && bo->GetExternalID() == t->kood)
        return bo;
    Ref<IBOTooLiik> uus = opfService().CreateNew<IBOTooLiik>();
    uus->SetSysteemne(t->systeemne);
    uus->SetVahendabNormtunde(t->vahendabNormtunde);
    uus->SetVahendabTootunde(t->vahendabTootunde);
    uus->SetName(t->nimi);
    uus->SetExternalID(t->kood);
    uus->SetTasuliik(tasuliik);
    return uus;
}

Ref<IBOVahetuseLiik> vahetuseLiigiObjekt(const std::optional<TCbVahetuseLiik>& l)
{
    // A shift kind is found by ID alone: the record's name, sign and colour are not compared, and
    // no new kind is created from them.
    return l ? laetud<IBOVahetuseLiik>(l->id) : Ref<IBOVahetuseLiik>();
}

Ref<IBOVahetus> vahetuseObjekt(const std::optional<TCbVahetus>& v)
{
    if (!v)
        return {};
    // The kind is resolved separately from the shift, and is set only on a newly created shift; a
    // reused shift keeps its own.
    const Ref<IBOVahetuseLiik> liik = vahetuseLiigiObjekt(v->liik);
    if (const Ref<IBOVahetus> bo = laetud<IBOVahetus>(v->id);
        bo && bo->GetName() == v->nimi && bo->GetAlgMinut() == v->algMinut && bo->GetKestus() == v->kestus)
        return bo;
    Ref<IBOVahetus> uus = opfService().CreateNew<IBOVahetus>();
    uus->SetName(v->nimi);
    uus->SetTahis(v->tahis);
    // Start and duration are cast to 16 bits; values from 0 to 65535 pass unchanged.
    uus->SetAlgMinut(quint16(v->algMinut));
    uus->SetKestus(quint16(v->kestus));
    uus->SetSysteemne(v->systeemne);
    uus->SetLiik(liik);
    return uus;
}

// A new activity of the item's list with the record's values; the stored ID is not used.
Ref<IBOTegevus> tegevuseObjekt(const TCbTegevus& t, IBOGraafikuItm* item)
{
    // With an item, its own activity list makes the object; without one, the general service does.
    // Putting the activity into the list is left to GrItemFromRecord.
    Ref<IBOTegevus> uus = item ? supports<IBOTegevus>(item->GetTegevused()->LooUusTegevuseObj())
                               : opfService().CreateNew<IBOTegevus>();
    uus->SetAlgIntervall(t.algIntervall);
    uus->SetKestus(quint16(t.kestus));
    uus->SetTooliik(tooliigiObjekt(t.tooliik));
    uus->SetTasuliik(tasuliigiObjekt(t.tasuliik));
    // The register helper returns the general interface, so each result is converted to the one
    // its setter takes. The iid passed in must name that same type, as it decides what is loaded
    // or created.
    uus->SetAllyksus(supports<IBOAllyksus>(registerObjekt(t.allyksus, IBOAllyksus::iid())));
    uus->SetOsakond(supports<IBOOsakond>(registerObjekt(t.osakond, IBOOsakond::iid())));
    uus->SetProjekt(supports<IBOProjekt>(registerObjekt(t.projekt, IBOProjekt::iid())));
    // The codes are added to the list that the new activity itself hands out, in the record's
    // order.
    const Ref<ITegevuseAnalyytikad> koodid = uus->GetAnalyytika();
    for (const TCbRegister& kood : t.analyytikad)
        koodid->LisaKood(supports<IBOAnalyytikakood>(registerObjekt(kood, IBOAnalyytikakood::iid())));
    return uus;
}

QMimeData* mimeData(const char* format, const QByteArray& bytes)
{
    // Created without a parent. The callers pass it to QClipboard::setMimeData, which takes
    // ownership, so it must not be deleted here or after that call.
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(format), bytes);
    return data;
}

QByteArray clipboardBytes(const char* format)
{
    // This object belongs to the clipboard and may be null or replaced later, so the bytes are
    // fetched at once and the pointer is not kept.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QString::fromLatin1(format)))
        return {};
    return data->data(QString::fromLatin1(format));
}

}  // namespace

// --- writers

void SaveRegisterExtToStream(TWEXcbStream& s, IBORegisterExt* bo)
{
    WriteRegister(s, registerKirje(bo));
}

void SaveTasuliikToStream(TWEXcbStream& s, IBOTasuliik* bo)
{
    WriteTasuliik(s, tasuliigiKirje(bo));
}

void SaveTooLiikToStream(TWEXcbStream& s, IBOTooLiik* bo)
{
    WriteTooLiik(s, tooliigiKirje(bo));
}

void SaveTegevusToStream(TWEXcbStream& s, IBOTegevus* bo)
{
    WriteTegevus(s, tegevuseKirje(bo));
}

void SaveVahetuseLiikToStream(TWEXcbStream& s, IBOVahetuseLiik* bo)
{
    WriteVahetuseLiik(s, vahetuseLiigiKirje(bo));
}

void SaveVahetusToStream(TWEXcbStream& s, IBOVahetus* bo)
{
    WriteVahetus(s, vahetuseKirje(bo));
}

// Takes a snapshot: the shift, activities and their references are copied by value, so the record
// no longer depends on the item. The item must not be null.
TCbGrItem GrItemRecord(IBOGraafikuItm* item)
{
    TCbGrItem r;
    r.tyyp = tyybiKood(item);
    r.id = item->GetID();
    r.kuupaev = item->GetKuupaev();
    r.vahetus = vahetuseKirje(item->GetVahetus());
    const Ref<ITegevusteList> tood = item->GetTegevused();
    // Entries that do not give an IBOTegevus are skipped; the rest keep their order.
    for (int i = 0; i < tood->GetCount(); ++i)
        if (const Ref<IBOTegevus> t = tood->itemAs<IBOTegevus>(i))
            r.tegevused.push_back(tegevuseKirje(t));
    return r;
}

void SaveGrItemToStream(TWEXcbStream& s, IBOGraafikuItm* item)
{
    WriteGrItem(s, GrItemRecord(item));
}

void SaveGraafikToStream(TWEXcbStream& s, IBOList* items)
{
    std::vector<TCbGrItem> kirjed;
    // A null list is allowed here and writes a month record with no items, which differs from
    // writing nothing.
    for (int i = 0; items && i < items->GetCount(); ++i)
        if (const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i))
            kirjed.push_back(GrItemRecord(item));
    WriteGraafik(s, kirjed);
}

// --- readers

Ref<IBORegisterExt> LoadRegisterExtFromStream(TWEXcbStream& s, const QUuid& type)
{
    // The type serves twice: its last byte is handed to the reader, and the full GUID then selects
    // what to load or create.
    return registerObjekt(ReadRegister(s, tyybiKood(type)), type);
}

Ref<IBOTasuliik> LoadTasuliikFromStream(TWEXcbStream& s)
{
    return tasuliigiObjekt(ReadTasuliik(s));
}

Ref<IBOTooLiik> LoadTooliikFromStream(TWEXcbStream& s)
{
    return tooliigiObjekt(ReadTooLiik(s));
}

Ref<IBOTegevus> LoadTegevusFromStream(TWEXcbStream& s)
{
    // No item is at hand, so the activity is created on its own and belongs to no list yet.
    return tegevuseObjekt(ReadTegevus(s), nullptr);
}

Ref<IBOVahetuseLiik> LoadVahetuseLiikFromStream(TWEXcbStream& s)
{
    return vahetuseLiigiObjekt(ReadVahetuseLiik(s));
}

Ref<IBOVahetus> LoadVahetusFromStream(TWEXcbStream& s)
{
    return vahetuseObjekt(ReadVahetus(s));
}

Ref<IBOGraafikuItm> GrItemFromRecord(const TCbGrItem& record)
{
    // The record's ID is not carried over, so pasting yields a separate item even if the copied
    // one still exists.
    Ref<IBOGraafikuItm> item = opfService().CreateNew<IBOGraafikuItm>();
    item->SetKuupaev(record.kuupaev);
    item->SetVahetus(vahetuseObjekt(record.vahetus));
    const Ref<ITegevusteList> tood = item->GetTegevused();
    for (const TCbTegevus& t : record.tegevused) {
        // The order matters: the activity is made by this item's list, filled from the record,
        // tied to the item and added last, so the list receives it complete.
        const Ref<IBOTegevus> tegevus = tegevuseObjekt(t, item);
        tegevus->SetGraafik(item);
        tood->LisaTegevus(tegevus);
    }
    return item;
}

Ref<IBOGraafikuItm> LoadGrItemFromStream(TWEXcbStream& s)
{
    return GrItemFromRecord(ReadGrItem(s));
}

namespace {

// Every record was read before the first object is made: a month that cannot be read adds nothing.
void lisaItemid(const std::vector<TCbGrItem>& kirjed, IEditableBOList* list)
{
    // All objects are built in this local vector before the first Add, so an exception while
    // building one leaves the target list as it was.
    std::vector<Ref<IBOGraafikuItm>> items;
    for (const TCbGrItem& kirje : kirjed)
        items.push_back(GrItemFromRecord(kirje));
    if (list)
        for (const Ref<IBOGraafikuItm>& item : items)
            list->Add(item);
}

}  // namespace

void LoadGraafikFromStream(TWEXcbStream& s, IEditableBOList* list)
{
    lisaItemid(ReadGraafik(s), list);
}

// --- the clipboard

QByteArray CreateClipboardData(IBOGraafikuItm* item)
{
    TWEXcbStream s;
    // No item gives empty bytes, whereas the overload for lists writes a record even for a null
    // list.
    if (item)
        SaveGrItemToStream(s, item);
    return s.bytes();
}

QByteArray CreateClipboardData(IBOList* items)
{
    TWEXcbStream s;
    SaveGraafikToStream(s, items);
    return s.bytes();
}

QString GrItmToClipboardText(IBOGraafikuItm* item)
{
    if (!item)
        return {};
    // An empty time gives empty text, so a shift without times reads ".. " followed by its name.
    const auto kell = [](TDateTime t) { return isEmptyDate(t) ? QString() : formatDateTime(QStringLiteral("hh:nn"), t); };
    QStringList read;
    read << formatDateTime(QStringLiteral("dd.mm.yyyy"), item->GetKuupaev());
    // The contract, employee and position may each be missing. The line is still written, with
    // blanks in their places and a default workload.
    const Ref<IBOTooleping> leping = item->GetTooleping();
    const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>();
    const Ref<IBOAmet> amet = leping ? leping->GetAmet() : Ref<IBOAmet>();
    read << (tooline ? tooline->GetTaisNimi() : QString()) + QStringLiteral(" (") + (amet ? amet->GetName() : QString())
                + QStringLiteral("; koormus ") + (leping ? leping->GetKoormus() : Currency()).twoDecimalText() + u')';
    // A missing shift still yields an empty line, so the activities start on the fourth line in
    // either case.
    if (const Ref<IBOVahetus> v = item->GetVahetus())
        read << kell(v->GetAlgKell()) + QStringLiteral("..") + kell(v->GetLopKell()) + u' ' + v->GetName();
    else
        read << QString();
    const Ref<ITegevusteList> tood = item->GetTegevused();
    for (int i = 0; i < tood->GetCount(); ++i) {
        const Ref<IBOTegevuseKestus> t = tood->GetTegevus(i);
        const Ref<IBOTooLiik> liik = t ? t->GetTooliik() : Ref<IBOTooLiik>();
        if (t)
            read << kell(t->GetAlgKell()) + QStringLiteral("..") + kell(t->GetLopKell()) + u' '
                        + (liik ? liik->GetName() : QString());
    }
    return read.join(QStringLiteral("\r\n"));
}

void PlaceGrItmToClipboard(IBOGraafikuItm* item)
{
    if (!item)
        return;
    // Record and text go into one QMimeData because each setMimeData call replaces the whole
    // clipboard; placed one after the other, the second would remove the first.
    QMimeData* data = mimeData(ClipFmtGraafikuElement, CreateClipboardData(item));
    data->setText(GrItmToClipboardText(item));
    QGuiApplication::clipboard()->setMimeData(data);
}

void PlaceGraafikToClipboard(IBOList* items)
{
    if (!items)
        return;
    // The month is offered in its private format only, without a text form.
    QGuiApplication::clipboard()->setMimeData(mimeData(ClipFmtGraafik, CreateClipboardData(items)));
}

bool ClipboardHasGrItem()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(ClipFmtGraafikuElement));
}

bool ClipboardHasGraafik()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(ClipFmtGraafik));
}

Ref<IBOGraafikuItm> CreateGrItemFromClipboard()
{
    // Checked first so that an absent format gives null and the reader is not handed empty bytes.
    if (!ClipboardHasGrItem())
        return {};
    return GrItemFromRecord(ReadGrItemData(clipboardBytes(ClipFmtGraafikuElement)));
}

Ref<IBOGraafikuItm> GetValidatedGrItemFromClipboard()
{
    return CreateGrItemFromClipboard();
}

void GetGraafikFromClipboard(IEditableBOList* list)
{
    if (!ClipboardHasGraafik())
        return;
    // The whole month is read before lisaItemid starts, so a read error leaves the list untouched.
    lisaItemid(ReadGraafikData(clipboardBytes(ClipFmtGraafik)), list);
}
