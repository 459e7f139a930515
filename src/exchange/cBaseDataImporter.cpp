/*
 * Collects imported rows as business objects, sorts them into a valid and an invalid list, and
 * supplies the converters and lookups that importers fill the objects with. StartCollectingData
 * opens a run; for each row AlustaRida resets the row's state, the converters note what they
 * refuse in m_reaVead, and Lisa has KontrolliRida judge the object before filing it.
 * EndCollectingData fits the ignore marks to the lists, and GetImporditavadBOd then gathers what
 * is not ignored. Lists, info vectors and marks share one index, so objects must enter the lists
 * through LisaKehtivate or LisaVigaste. Employees and contract versions are read from the database
 * when first needed and remembered until the next run.
 */
#include "exchange/cBaseDataImporter.h"

#include "exchange/ImportTexts.h"

#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFIntf.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbSqlText.h"
#include "opf/fb/Win1252.h"
#include "opf/uAppUtils.h"
#include "opf/uBOUtils.h"
#include "opf/PropCodec.h"
#include "store/cWEXQuerys.h"

#include <cmath>
#include <limits>


// --- TKorduvadVotmed

int TKorduvadVotmed::Esimene(const QString& key) const
{
    const auto it = m_votmed.constFind(key);
    return it == m_votmed.constEnd() ? -1 : it->first;
}

int TKorduvadVotmed::Viimane(const QString& key) const
{
    const auto it = m_votmed.constFind(key);
    return it == m_votmed.constEnd() ? -1 : it->second;
}

// Keeps only the first and the latest index of a key: added at 0, 3 and 5, it answers 0 to Esimene
// and 5 to Viimane. Keys are compared exactly, so callers fold them first.
void TKorduvadVotmed::Lisa(const QString& key, int index)
{
    // Empty keys are not stored, so rows without a name or code do not count as repeats of each
    // other.
    if (key.isEmpty())
        return;
    const auto it = m_votmed.find(key);
    if (it == m_votmed.end())
        m_votmed.insert(key, {index, index});
    else
        it->second = index;
}

// --- TRegistriKordused

void TRegistriKordused::Clear()
{
    // The indices point into one run's lists and mean nothing once those lists are made anew.
    m_kehtivNimi.Clear();
    m_viganeNimi.Clear();
    m_viganeKood.Clear();
}

bool TRegistriKordused::NimiOlemas(const QString& nimi) const
{
    const QString n = SuurteTahtedega(nimi);
    return !n.isEmpty() && (m_kehtivNimi.Esimene(n) >= 0 || m_viganeNimi.Esimene(n) >= 0);
}

// More than a question: with votaKood, a valid object of the same name that has no external code
// yet is given this one. The indices came from Kehtiv, so kehtivad must be the list those objects
// were added to. Codes are looked up among the invalid rows only; valid rows are found by name.
bool TRegistriKordused::NimiVoiKoodOlemas(IBOList* kehtivad, const QString& nimi, const QString& kood, bool votaKood)
{
    const QString n = SuurteTahtedega(nimi);
    const QString k = SuurteTahtedega(kood);
    if (const int i = n.isEmpty() ? -1 : m_kehtivNimi.Esimene(n); i >= 0) {
        const Ref<IBORegisterExt> olemas = kehtivad->itemAs<IBORegisterExt>(i);
        if (votaKood && olemas && olemas->GetExternalID().isEmpty() && !kood.isEmpty())
            olemas->SetExternalID(kood);
        return true;
    }
    return (!n.isEmpty() && m_viganeNimi.Esimene(n) >= 0) || (!k.isEmpty() && m_viganeKood.Esimene(k) >= 0);
}

void TRegistriKordused::Kehtiv(int index, const QString& nimi)
{
    m_kehtivNimi.Lisa(SuurteTahtedega(nimi), index);
}

void TRegistriKordused::Vigane(int index, const QString& nimi, const QString& kood)
{
    m_viganeNimi.Lisa(SuurteTahtedega(nimi), index);
    m_viganeKood.Lisa(SuurteTahtedega(kood), index);
}

// --- TImporditavStuff: lists and marks

TImporditavStuff::TImporditavStuff() : m_vead(makeRef<TBOErrorList>()) {}

TImporditavStuff::~TImporditavStuff() = default;

void TImporditavStuff::SetFieldNames(const QString& commaText)
{
    // A name's position is its field number; the messages take their captions from here.
    m_fieldNames = CSVParse(commaText);
}

Ref<IPersistentBOList> TImporditavStuff::GetInvalidBOs()
{
    return Ref<IPersistentBOList>(m_invalid.get());
}

Ref<IPersistentBOList> TImporditavStuff::GetValidBOs()
{
    return Ref<IPersistentBOList>(m_valid.get());
}

bool TImporditavStuff::loeMark(const std::vector<bool>& marks, int index)
{
    // Reading beyond the marks is an error, whereas seaMark extends them.
    if (index < 0 || static_cast<size_t>(index) >= marks.size())
        throw EBOError(QStringLiteral("Rea märke indeks %1 on väljaspool lubatud vahemikku (0..%2)!")
                           .arg(index)
                           .arg(static_cast<int>(marks.size()) - 1));
    return marks[static_cast<size_t>(index)];
}

namespace {

void seaMark(std::vector<bool>& marks, int index, bool value)
{
    if (index < 0)
        throw EBOError(QStringLiteral("Rea märke indeks %1 on väljaspool lubatud vahemikku!").arg(index));
    // Setting index 5 when there are two marks makes six; 2 to 4 become false.
    if (static_cast<size_t>(index) >= marks.size())
        marks.resize(static_cast<size_t>(index) + 1, false);
    marks[static_cast<size_t>(index)] = value;
}

// A mark the caller never read or set counts as not ignored.
bool margitud(const std::vector<bool>& marks, int index)
{
    return static_cast<size_t>(index) < marks.size() && marks[static_cast<size_t>(index)];
}

}  // namespace

bool TImporditavStuff::GetIgnoreInvItm(int index)
{
    return loeMark(m_ignoreInv, index);
}

void TImporditavStuff::SetIgnoreInvItm(int index, bool value)
{
    seaMark(m_ignoreInv, index, value);
}

bool TImporditavStuff::GetIgnoreValItm(int index)
{
    return loeMark(m_ignoreVal, index);
}

void TImporditavStuff::SetIgnoreValItm(int index, bool value)
{
    seaMark(m_ignoreVal, index, value);
}

Ref<IPersistentBOList> TImporditavStuff::GetImporditavadBOd()
{
    // Valid objects come first, then the invalid ones. An invalid object is included too unless
    // its mark says ignore, so leaving it out takes an explicit mark.
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetBOGUID(), false);
    for (int i = 0; m_valid && i < m_valid->GetCount(); ++i)
        if (!margitud(m_ignoreVal, i))
            list->Add(m_valid->GetItem(i).get());
    for (int i = 0; m_invalid && i < m_invalid->GetCount(); ++i)
        if (!margitud(m_ignoreInv, i))
            list->Add(m_invalid->GetItem(i).get());
    return Ref<IPersistentBOList>(list.get());
}

void TImporditavStuff::StartCollectingData()
{
    m_valid = makeRef<TBaseBOList>(GetBOGUID(), false);
    m_invalid = makeRef<TBaseBOList>(GetBOGUID(), false);
    m_invalidInfo.clear();
    m_validInfo.clear();
    // Row 0 stands for no row: findings of the previous run's last row must not reach this one.
    AlustaRida(0, QString(), {});
    // The employee indexes and the set of employees whose versions were read are dropped together.
    // If the set stayed, loeVersioonid would pass over the newly loaded employees as already read.
    m_toolisedLoetud = false;
    m_isikukoodiga.clear();
    m_koodiga.clear();
    m_numbriga.clear();
    m_versioonidLoetud.clear();
}

void TImporditavStuff::EndCollectingData()
{
    // Gives every listed object a mark, so the getters, which throw beyond the end, can be asked
    // about each of them.
    m_ignoreInv.resize(m_invalid ? static_cast<size_t>(m_invalid->GetCount()) : 0, false);
    m_ignoreVal.resize(m_valid ? static_cast<size_t>(m_valid->GetCount()) : 0, false);
}

QString TImporditavStuff::GetInvalidItmVead(int index)
{
    return GetInvalidItmInfo(index).vead;
}

// An index out of range gives an empty info here, not an exception as with the marks.
TImpordiReaInfo TImporditavStuff::GetInvalidItmInfo(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_invalidInfo.size())
        return {};
    return m_invalidInfo[static_cast<size_t>(index)];
}

TImpordiReaInfo TImporditavStuff::GetValidItmInfo(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_validInfo.size())
        return {};
    return m_validInfo[static_cast<size_t>(index)];
}

// --- rows

QString TImporditavStuff::Tekst(const QStringList& values, int index)
{
    // A row shorter than the header reads as empty in its missing fields, and so does field -1,
    // which LeiaVali returns for an unknown header.
    return index >= 0 && index < values.size() ? values[index] : QString();
}

bool TImporditavStuff::TyhiRida(const QStringList& values)
{
    // A value of blanks counts as content; a row without any fields is empty.
    for (const QString& v : values)
        if (!v.isEmpty())
            return false;
    return true;
}

// The first matching alias decides. Several aliases may lead to the same field number, which is
// how one field accepts different captions.
int TImporditavStuff::LeiaVali(const QString& header, std::initializer_list<std::pair<const char*, int>> aliases)
{
    const QString h = SuurteTahtedega(header.trimmed());
    for (const auto& [alias, field] : aliases)
        if (h == SuurteTahtedega(QString::fromUtf8(alias)))
            return field;
    return -1;
}

QString TImporditavStuff::ReaTeade(int rida, const QString& message)
{
    return rida > 0 ? QStringLiteral("Rida %1: %2").arg(rida).arg(message) : message;
}

// Must run before the row's converters: findings and remarks pile up until the next call. The
// values are kept so that liigaPikad can trace a stored text back to its column.
void TImporditavStuff::AlustaRida(int rida, const QString& kes, const QStringList& values)
{
    m_rida = rida;
    // A name of millions of characters is told by its start and length, as a refused value is: the lists of
    // rows and standard error get a line, not the value.
    m_kes = fb::shortValue(kes);
    m_tekstid = values;
    m_reaVead.clear();
    m_markused.clear();
}

// Noted, not thrown, so one pass over a row can report every field that did not convert.
void TImporditavStuff::lisaVaartuseViga(int field, const QString& text, const QString& what)
{
    m_reaVead << QStringLiteral("Välja \"%1\" väärtus \"%2\" %3").arg(m_fieldNames.value(field), fb::shortValue(text, 40), what);
}

TDateTime TImporditavStuff::Kuupaev(const QStringList& values, int field)
{
    const QString text = Tekst(values, field);
    const TDateTime d = StrToKuupaev(text);
    // An empty field is simply no date. Both cases return the empty date, so only the finding
    // tells a bad text from a missing one.
    if (!text.isEmpty() && isEmptyDate(d))
        lisaVaartuseViga(field, text, QStringLiteral("ei ole kuupäev (aaaa-kk-pp)!"));
    return d;
}

TDateTime TImporditavStuff::Hetk(const QStringList& values, int field)
{
    const QString text = Tekst(values, field);
    const TDateTime d = StrToDateTime(text);
    // A date without a time, such as "2024-05-01", converts to the empty date and is therefore
    // reported.
    if (!text.isEmpty() && isEmptyDate(d))
        lisaVaartuseViga(field, text, QStringLiteral("ei ole kuupäev ja kellaaeg (aaaa-kk-pp hh:mm)!"));
    return d;
}

double TImporditavStuff::Arv(const QStringList& values, int field, double def)
{
    const QString text = Tekst(values, field);
    if (text.isEmpty())
        return def;
    // NaN serves as the failure value because every ordinary number, 0 included, is a possible
    // input.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double v = StrToExtended(text, nan);
    if (std::isnan(v) || std::isinf(v)) {
        lisaVaartuseViga(field, text, QStringLiteral("ei ole arv!"));
        return def;
    }
    return v;
}

int TImporditavStuff::Taisarv(const QStringList& values, int field, int def)
{
    const QString text = Tekst(values, field);
    if (text.isEmpty())
        return def;
    bool ok = false;
    // Only whole numbers within int pass: " 12 " gives 12, while "7.5", "99999999999" and a field
    // of blanks are reported and give def.
    const int v = text.trimmed().toInt(&ok);
    if (!ok) {
        lisaVaartuseViga(field, text, QStringLiteral("ei ole täisarv!"));
        return def;
    }
    return v;
}

Currency TImporditavStuff::Summa(const QStringList& values, int field)
{
    // A text that is no number has been reported by Arv and arrives here as 0, so the handler
    // below adds a finding only for a number too large for Currency.
    const double v = Arv(values, field, 0);
    try {
        return Currency::fromDouble(v);
    } catch (const EAppError&) {
        lisaVaartuseViga(field, Tekst(values, field), QStringLiteral("on liiga suur!"));
        return Currency();
    }
}

bool TImporditavStuff::Kontrolli(IBOBase* bo, IBOErrorList* errors)
{
    return bo->IsValid(errors);
}

// An empty result means the row is valid. Also sets m_ainultOlemas, which LisaVigaste stores with
// the row, so the two must be called for the same row in this order.
QStringList TImporditavStuff::KontrolliRida(IBOBase* bo, const QStringList& reaVead)
{
    m_vead->Clear();
    Kontrolli(bo, m_vead.get());
    // The texts that did not convert first: they say why a value the rules want is missing.
    QStringList vead = m_reaVead;
    // Stays true only when the rules found something and every finding is a duplicate.
    bool olemas = m_vead->GetCount() > 0;
    for (int i = 0; i < m_vead->GetCount(); ++i) {
        vead << m_vead->GetItem(i)->GetMessage();
        olemas = olemas && m_vead->GetItem(i)->GetErrorKind() == bekDuplicate;
    }
    vead << reaVead;
    // Remembers the count before the database checks, so that anything they add can be told apart
    // below.
    const qsizetype omad = vead.size();
    // Text the database cannot hold would fail the whole save at its end: the row is refused here.
    if (auto* p = supports<IBOPersistent>(bo)) {
        TBOBase& obj = *p->BOObject();
        for (const PropInfo* info : obj.BOClass().properties.all()) {
            if (info->valueKind != ValueKind::String || !info->get)
                continue;
            const PropValue v = info->get(obj);
            if (!std::holds_alternative<QString>(v))
                continue;
            const QString& text = std::get<QString>(v);
            // One message a property, for the first character that does not fit.
            if (const char32_t c = fb::firstNonWin1252Char(text))
                vead << fb::nonWin1252Message(text, c);
        }
        vead << liigaPikad(obj);
    }
    // One duplicate error alone gives true. If a text is also too long, vead grows from 1 to 2
    // while omad stays 1, and the row no longer counts as merely existing.
    m_ainultOlemas = olemas && vead.size() == omad && m_reaVead.isEmpty() && reaVead.isEmpty();
    return vead;
}

QStringList TImporditavStuff::KontrolliObjekt(IBOBase* bo)
{
    // The row's texts and their findings are the collection's: a mended object is checked as it is now.
    AlustaRida(0, QString(), {});
    // With the row's values gone, a text that is too long is named by its property, not by a
    // column caption. A call between AlustaRida and Lisa would lose the current row's number and
    // findings.
    return KontrolliRida(bo);
}

QStringList TImporditavStuff::liigaPikad(TBOBase& obj)
{
    auto* dm = supports<IOPFInternalService>(&opfService());
    TBOOPFInfo* info = dm ? dm->GetBOOPFInfo(GetBOGUID()) : nullptr;
    auto* room = info ? supports<IBOTextRoom>(info->mapper.get()) : nullptr;
    // Without a mapper that knows the room for texts, the length check is left out; the row is not
    // refused for it.
    if (!room)
        return {};
    QStringList vead;
    for (const IBOTextRoom::TooLong& t : room->TooLongTexts(obj, *info)) {
        // The row's field the text came from, by its caption; the property's name when no field gave it.
        QString field = t.property;
        if (const PropInfo* p = obj.BOClass().properties.find(t.property); p && p->get) {
            const QString value = codec::textOf(p->get(obj));
            // The column is found by its content: the first field whose trimmed text equals the
            // stored value lends its caption. A value changed on its way into the object matches
            // none and keeps the property's name.
            for (int f = 0; f < m_tekstid.size(); ++f)
                if (!value.isEmpty() && m_tekstid[f].trimmed() == value.trimmed()) {
                    field = m_fieldNames.value(f, field);
                    break;
                }
        }
        vead << fb::tooLongMessage(field, t.room, t.length);
    }
    return vead;
}

TBaseBOList& TImporditavStuff::Kehtivad()
{
    if (!m_valid)
        throw EBOError(QStringLiteral("Andmete kogumist ei ole alustatud!"));
    return *m_valid;
}

TBaseBOList& TImporditavStuff::Vigased()
{
    if (!m_invalid)
        throw EBOError(QStringLiteral("Andmete kogumist ei ole alustatud!"));
    return *m_invalid;
}

// List and info grow in the same step, which keeps their indices equal. Remarks are stored for
// valid rows too.
void TImporditavStuff::LisaKehtivate(IBOBase* bo)
{
    Kehtivad().Add(bo);
    m_validInfo.push_back({m_rida, m_kes, m_markused.join(QStringLiteral("\r\n")), false});
}

void TImporditavStuff::LisaVigaste(IBOBase* bo, const QStringList& vead)
{
    Vigased().Add(bo);
    m_invalidInfo.push_back({m_rida, m_kes, (vead + m_markused).join(QStringLiteral("\r\n")), m_ainultOlemas});
}

bool TImporditavStuff::Lisa(IBOBase* bo, const QStringList& reaVead)
{
    const QStringList vead = KontrolliRida(bo, reaVead);
    if (vead.isEmpty()) {
        LisaKehtivate(bo);
        return true;
    }
    LisaVigaste(bo, vead);
    return false;
}

void TImporditavStuff::LisaRegistrisse(IBOBase* bo, TRegistriKordused& kordused, const QString& nimi, const QString& kood)
{
    // The counts are taken before Lisa because they are the index the object is about to get: with
    // four valid objects the next one stands at 4.
    const int kehtivaid = Kehtivad().GetCount();
    const int vigaseid = Vigased().GetCount();
    if (Lisa(bo))
        kordused.Kehtiv(kehtivaid, nimi);
    else
        kordused.Vigane(vigaseid, nimi, kood);
}

// --- converters

bool TImporditavStuff::StrToBoolean(const QString& text)
{
    return ImpTekstBooleanks(text);
}

TDateTime TImporditavStuff::StrToKuupaev(const QString& text)
{
    return ImpTekstKuupaevaks(text);
}

TDateTime TImporditavStuff::StrToDateTime(const QString& text)
{
    return ImpTekstHetkeks(text);
}

double TImporditavStuff::StrToExtended(const QString& text, double def)
{
    return StrToExtendedDef(text, def);
}

// --- lookups

Ref<IBOAllyksus> TImporditavStuff::StrToAllyksus(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Read at the first text that needs it and kept for later runs as well; StartCollectingData
    // does not drop it.
    if (!m_allyksused) {
        m_allyksused = EnsureWEXQuerys().GetAllyksused();
        for (int i = 0; i < m_allyksused->GetCount(); ++i)
            if (const Ref<IBOAllyksus> a = m_allyksused->itemAs<IBOAllyksus>(i)) {
                m_allyksusNimi.Lisa(SuurteTahtedega(a->GetName()), i);
                m_allyksusKood.Lisa(SuurteTahtedega(a->GetExternalID()), i);
            }
    }
    const QString key = SuurteTahtedega(text);
    // A name match goes before a code match, and among equal names or codes the last one loaded
    // wins.
    int i = m_allyksusNimi.Viimane(key);
    if (i < 0)
        i = m_allyksusKood.Viimane(key);
    return i < 0 ? Ref<IBOAllyksus>() : m_allyksused->itemAs<IBOAllyksus>(i);
}

// Both the index of employees and the comparison in StrToTooleping get the code through here, so
// they work with the same value. No employee gives an empty code.
QString TImporditavStuff::Isikukood(IBOTooline* tooline)
{
    if (auto* t = supports<TBOTooline>(tooline))
        return t->GetOPFIsikukood();
    return tooline ? tooline->GetIsikukood() : QString();
}

void TImporditavStuff::laeToolised()
{
    if (m_toolisedLoetud)
        return;
    const Ref<TBaseBOList> koik = makeRef<TBaseBOList>(IBOTooline::iid(), false);
    koik->Load(QString(), QString(), false);
    for (int i = 0; i < koik->GetCount(); ++i)
        if (const Ref<IBOTooline> t = koik->itemAs<IBOTooline>(i)) {
            // Several employees may share a code, so each key holds a list and the callers decide
            // what an ambiguous code means.
            if (const QString k = SuurteTahtedega(Isikukood(t.get())); !k.isEmpty())
                m_isikukoodiga[k].push_back(t);
            if (const QString k = SuurteTahtedega(t->GetExternID()); !k.isEmpty())
                m_koodiga[k].push_back(t);
        }
    // Set last, so a load that throws is tried again at the next lookup.
    m_toolisedLoetud = true;
}

// The reference points into the index, or to a shared empty list, and is good only until
// StartCollectingData clears the index.
const std::vector<Ref<IBOTooline>>& TImporditavStuff::ToolisedIsikukoodiga(const QString& isikukood)
{
    static const std::vector<Ref<IBOTooline>> none;
    laeToolised();
    const auto it = m_isikukoodiga.constFind(SuurteTahtedega(isikukood));
    return it == m_isikukoodiga.constEnd() ? none : *it;
}

const std::vector<Ref<IBOTooline>>& TImporditavStuff::ToolisedKoodiga(const QString& externId)
{
    static const std::vector<Ref<IBOTooline>> none;
    laeToolised();
    const auto it = m_koodiga.constFind(SuurteTahtedega(externId));
    return it == m_koodiga.constEnd() ? none : *it;
}

Ref<IBOTooline> TImporditavStuff::StrToTooline(const QString& isikukood, const QString& externId)
{
    // The system option picks the one code that identifies an employee; the other is not consulted
    // even when the chosen one is empty.
    const bool koodiga = sysOptions().GetIsikukoodiksOnExtID();
    const QString& kood = koodiga ? externId : isikukood;
    if (kood.isEmpty())
        return {};
    const std::vector<Ref<IBOTooline>>& leitud = koodiga ? ToolisedKoodiga(kood) : ToolisedIsikukoodiga(kood);
    // A code shared by two employees gives no one: the row is not tied to a guess.
    return leitud.size() == 1 ? leitud.front() : Ref<IBOTooline>();
}

// A contract number leads, and the codes only settle a choice between several versions. Without a
// number the employee is found by the codes, and LeiaSobivLeping picks the contract. An ambiguous
// result is empty in both ways.
Ref<IBOTooleping> TImporditavStuff::StrToTooleping(const QString& isikukood, const QString& externId,
                                                   const QString& lepinguNr, TDateTime kuupaev)
{
    const bool kuupaevaga = kuupaev != 0 && !isEmptyDate(kuupaev);
    if (!lepinguNr.isEmpty()) {
        // A number with no versions is remembered too, as an empty list, so repeated rows do not
        // query for it again.
        auto it = m_numbriga.find(lepinguNr);
        if (it == m_numbriga.end()) {
            // Every version of the number once per run, compared with regard to case; by start.
            const Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
            list->Load(opfService().GetFilterBuilder()->EqualStrings(QStringLiteral("[LepinguNr]"), lepinguNr, true),
                       QStringLiteral("[Alates] ASC"), false);
            std::vector<Ref<IBOTooleping>> versioonid;
            for (int i = 0; i < list->GetCount(); ++i)
                if (const Ref<IBOTooleping> v = list->itemAs<IBOTooleping>(i))
                    versioonid.push_back(v);
            it = m_numbriga.insert(lepinguNr, std::move(versioonid));
        }
        std::vector<Ref<IBOTooleping>> kehtivad;
        for (const Ref<IBOTooleping>& v : *it)
            if (!kuupaevaga || v->LepingKehtib(kuupaev))
                kehtivad.push_back(v);
        if (kehtivad.empty())
            return {};
        // A single remaining version is taken without comparing the codes.
        if (kehtivad.size() == 1)
            return kehtivad.front();
        // Several: those the codes leave, and they must all be versions of one contract; the latest-starting
        // one wins. The chains are walked over their employees' versions as stored.
        std::vector<Ref<IBOTooline>> toolised;
        for (const Ref<IBOTooleping>& v : kehtivad)
            toolised.push_back(v->GetTooline());
        loeVersioonid(toolised);
        const QString ik = SuurteTahtedega(isikukood);
        const QString ek = SuurteTahtedega(externId);
        Ref<IBOTooleping> kandidaat;
        for (const Ref<IBOTooleping>& v : kehtivad) {
            const Ref<IBOTooline> t = v->GetTooline();
            if (!ik.isEmpty() && SuurteTahtedega(Isikukood(t.get())) != ik)
                continue;
            if (!ek.isEmpty() && (!t || SuurteTahtedega(t->GetExternID()) != ek))
                continue;
            // Versions starting in January, March and June of one contract give the June one, as
            // the list is ordered by start. If the March one belongs to another contract, the
            // answer is empty.
            if (kandidaat && !kandidaat->GetOnSamaLepinguMuudatused(v.get()))
                return {};
            kandidaat = v;
        }
        return kandidaat;
    }
    if (isikukood.isEmpty() && externId.isEmpty())
        return {};
    std::vector<Ref<IBOTooline>> toolised;
    // The personal code selects, and a given external code narrows the selection; the external
    // code alone is used only when there is no personal code.
    if (!isikukood.isEmpty()) {
        const QString ek = SuurteTahtedega(externId);
        for (const Ref<IBOTooline>& t : ToolisedIsikukoodiga(isikukood))
            if (externId.isEmpty() || SuurteTahtedega(t->GetExternID()) == ek)
                toolised.push_back(t);
    } else {
        toolised = ToolisedKoodiga(externId);
    }
    loeVersioonid(toolised);
    return LeiaSobivLeping(toolised, kuupaev);
}

void TImporditavStuff::loeVersioonid(const std::vector<Ref<IBOTooline>>& toolised)
{
    std::vector<Ref<IBOTooline>> lugemata;
    for (const Ref<IBOTooline>& t : toolised)
        if (t && !m_versioonidLoetud.contains(t->GetID())) {
            // Marked inside the loop, so an employee listed several times, as happens with several
            // versions of one number, is read once.
            m_versioonidLoetud.insert(t->GetID());
            lugemata.push_back(t);
        }
    LaeToolisteToolepingud(lugemata, true);
}

Ref<IBOTooleping> TImporditavStuff::LeiaSobivLeping(const std::vector<Ref<IBOTooline>>& toolised, TDateTime kuupaev)
{
    const bool kuuga = kuupaev != 0 && !isEmptyDate(kuupaev);
    int aasta = 0, kuu = 0, paev = 0;
    if (kuuga)
        decodeDate(kuupaev, aasta, kuu, paev);
    auto kandidaadid = [&](IBOTooline* t) {
        const Ref<IToolepingud> lepingud = t->GetToolepingud();
        // With a date, the contracts valid in its month count and the day is ignored: 2024-05-17
        // asks for 2024 and 5. Without one, the latest versions count.
        return kuuga ? lepingud->GetKehtivadLepingud(quint16(aasta), quint16(kuu)) : lepingud->GetViimasedVersioonid();
    };
    if (toolised.size() == 1) {
        const Ref<IBOList> k = kandidaadid(toolised.front().get());
        return k->GetCount() == 1 ? k->itemAs<IBOTooleping>(0) : Ref<IBOTooleping>();
    }
    Ref<IBOTooleping> leitud;
    for (const Ref<IBOTooline>& t : toolised) {
        const Ref<IBOList> k = kandidaadid(t.get());
        if (k->GetCount() == 0)
            continue;
        // Exactly one contract must be left over all the employees: counts of 0, 1, 0 give that
        // contract, while 1, 1 or a single 2 give none.
        if (k->GetCount() > 1 || leitud)
            return {};
        leitud = k->itemAs<IBOTooleping>(0);
    }
    return leitud;
}
