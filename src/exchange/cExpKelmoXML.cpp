/*
 * Writes one month's contracts with their hour sums, pays and absences as an XML document, a piece
 * at a time to a stream. Export by file name wraps Export to a stream, which loads the month,
 * writes the header, then one element per contract, then the registers. While a contract is
 * written, its unit, department, job and hours method are gathered in member lists, so the
 * registers can only follow the contracts. The free functions build text and mostly return an
 * empty string when there is nothing to show; only kirjuta writes, and it raises on failure. The
 * month comes from Aasta and Kuu, which must be set before the call.
 */
#include "exchange/cExpKelmoXML.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/AppError.h"
#include "opf/BOList.h"
#include "opf/FileReplace.h"
#include "opf/OPFGlobal.h"
#include "opf/Progressor.h"
#include "opf/fb/Win1252.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/TootasRegistrites.h"
#include "schedule/YHPSummad.h"
#include "schedule/cTLAnalyys.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The content goes in as it is, since it is often nested markup; free text has to pass through
// KelmoTekst before it comes here.
QString el(const QString& nimi, const QString& sisu) { return u'<' + nimi + u'>' + sisu + QStringLiteral("</") + nimi + u'>'; }
// For whole numbers only; an amount with decimals is made into text by KelmoKumnend and takes the
// overload above.
QString el(const QString& nimi, qint64 arv) { return el(nimi, QString::number(arv)); }

// An element opened with its id and code attributes.
QString idKood(const QString& nimi, IBOBase* bo, const QString& kood)
{
    // The element is left open: whoever calls this appends the content and the matching closing
    // tag.
    return u'<' + nimi + QStringLiteral(" id=\"") + QString::number(bo->GetID()) + QStringLiteral("\" kood=\"")
         + KelmoAtribuut(kood) + QStringLiteral("\">");
}

QString registriKood(IBOBase* bo)
{
    // An object that is no register entry gives an empty code instead of an error; the units that
    // come from the extra pays are known only as IBOBase and need this check.
    const Ref<IBORegisterExt> r = supports<IBORegisterExt>(bo);
    return r ? r->GetExternalID() : QString();
}

// A write that failed, with the system's reason; the file's writer names the file.
class EKirjutamine : public EAppError {
public:
    // Pohjus keeps the bare reason beside the full message, so that the export by file name can
    // build a message of its own without repeating the prefix.
    explicit EKirjutamine(const QString& pohjus) : EAppError(QStringLiteral("Faili ei saa kirjutada: ") + pohjus), Pohjus(pohjus) {}
    QString Pohjus;
};

void kirjuta(QIODevice& stream, const QString& tykk)
{
    // The result of the write is compared with the length of the converted bytes, not of the text,
    // so a partly written piece counts as a failure too.
    const QByteArray baidid = fb::toWin1252(tykk);
    // Cleared first, or a value left by some earlier call could be reported as the reason of this
    // write.
    errno = 0;
    if (stream.write(baidid) != baidid.size()) {
        // Saved at once, because the calls that follow may change errno.
        const int viga = errno;
        QString pohjus = stream.errorString();
        // The stream's own reason is preferred; the system's text steps in only when the stream
        // has none or just "Unknown error", and only when errno was set.
        if ((pohjus.isEmpty() || pohjus == QStringLiteral("Unknown error")) && viga != 0)
            pohjus = QString::fromLocal8Bit(std::strerror(viga));
        throw EKirjutamine(pohjus);
    }
}

// What a valid contract version always has; a missing one is refused with the version named, not followed.
template <class T>
Ref<T> olemas(Ref<T> bo, IBOTooleping* leping, const QString& mis)
{
    // Returns the reference it was given, so a call can be wrapped around a getter and used
    // straight on, as in olemas(...)->GetID(). The contract is used only for the message.
    if (!bo)
        throw EBOError(QStringLiteral("Töölepingul puudub %1: %2").arg(mis, leping->Description()));
    return bo;
}

bool onListis(IBOList* list, TBOID id)
{
    // Compares ids, not pointers, so another object of the same record counts as a match. A null
    // list holds nothing.
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (list->GetItem(i)->GetID() == id)
            return true;
    return false;
}

// Two filter objects of a sum. The work sums match both whatever their order; the holiday sums count the first
// one's work in the items of the second one's scope (a pay type's holiday work in a unit: the pay type first).
std::vector<Ref<IBOBase>> filtrid(IBOBase* a, IBOBase* b) { return {Ref<IBOBase>(a), Ref<IBOBase>(b)}; }

}  // namespace

// --- texts and values

QString KelmoTekst(const QString& text)
{
    // One pass over the source, so the ampersand of a reference just written is not escaped again:
    // "a<b & c" becomes "a&#060;b &#038; c". Tab, line feed and carriage return pass unchanged.
    QString t;
    t.reserve(text.size());
    // The test for ">" looks at the text already built, which works because "]" is copied
    // unchanged: "]]>" becomes "]]&#062;", while the ">" in "a>b" stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&')
            t += QStringLiteral("&#038;");
        else if (c == u'<')
            t += QStringLiteral("&#060;");
        else if (c == u'>' && t.endsWith(QStringLiteral("]]")))
            t += QStringLiteral("&#062;");  // "]]>" may not stand in character data
        else if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            t += u'?';  // no XML 1.0 file can hold it, not even as a reference
        else
            t += c;
    }
    return t;
}

// The quote is replaced after KelmoTekst has run; the other way round the ampersand of "&#034;"
// would itself be escaped. The attributes are written in double quotes, so an apostrophe needs no
// reference.
QString KelmoAtribuut(const QString& text) { return KelmoTekst(text).replace(u'"', QStringLiteral("&#034;")); }

QString KelmoKumnend(Currency value)
{
    // The magnitude is taken in unsigned arithmetic, because the lowest signed 64-bit value has no
    // positive counterpart and negating it as signed would overflow.
    quint64 abs = value.raw < 0 ? quint64(0) - quint64(value.raw) : quint64(value.raw);
    // At most 15 significant digits, rounded half away from zero.
    const int numbrid = int(QString::number(abs).size());
    if (numbrid > 15) {
        // The power of ten that covers the digits beyond the fifteenth. A raw 1234567890123456 has
        // 16 digits, so aste is 10.
        quint64 aste = 1;
        for (int k = 15; k < numbrid; ++k)
            aste *= 10;
        // Adding half the step and dividing rounds the magnitude, then multiplying restores its
        // size: 1234567890123456 + 5 gives 1234567890123461, which ends as 1234567890123460. As
        // the sign is put back later, negative values round away from zero too.
        abs = (abs + aste / 2) / aste * aste;
    }
    QString t = QString::number(abs / quint64(Currency::Scale));
    // A whole amount is written without a decimal point.
    if (const quint64 murd = abs % quint64(Currency::Scale); murd != 0) {
        // Padded to four digits so that the leading zeros of the fraction survive. With a scale of
        // 10000 a raw 10500 leaves 500, which becomes "0500", is trimmed to "05" and gives "1.05";
        // without the padding it would read "1.5".
        QString m = QStringLiteral("%1").arg(murd, 4, 10, QLatin1Char('0'));
        // Ends before the text is empty, because the fraction is not zero here and so has some
        // other digit.
        while (m.endsWith(u'0'))
            m.chop(1);
        t += u'.' + m;
    }
    // The sign is taken from the raw value, not from the whole part, which may be zero: a raw
    // -5000 at a scale of 10000 gives "-0.5".
    return value.raw < 0 && abs != 0 ? u'-' + t : t;
}

QString KelmoKuupaev(TDateTime date)
{
    // Built from the date's parts and not through a locale, so the form is the same on every
    // workstation: 7 March 2024 is "2024-03-07".
    int y = 0, m = 0, d = 0;
    decodeDate(date, y, m, d);
    return QStringLiteral("%1-%2-%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
}

// --- pieces

QString POOSumToStr(IPOOSummad* summad)
{
    // Writes all three parts even when they are zero, and three zeros for a missing sum, so an
    // element that must carry hours has the same shape each time.
    return el(QStringLiteral("pah"), summad ? summad->GetPaeva() : 0) + el(QStringLiteral("ohh"), summad ? summad->GetOhtu() : 0)
         + el(QStringLiteral("ooh"), summad ? summad->GetOised() : 0);
}

QString CreatePOOTag(const QString& nimi, IPOOSummad* summad)
{
    // The optional counterpart of a bare POOSumToStr: a missing sum or a zero total leaves out the
    // whole element, so callers can append the result without a test.
    if (!summad || summad->GetKokku() == 0)
        return {};
    return el(nimi, POOSumToStr(summad));
}

QString CreatePerioodiTag(TBOID vahetus, TDateTime alates, TDateTime kuni)
{
    // Both dates belong to the absence; a single day has the same date in alates and kuni.
    return QStringLiteral("<puudumine id=\"") + QString::number(vahetus) + QStringLiteral("\">")
         + el(QStringLiteral("alates"), KelmoKuupaev(alates)) + el(QStringLiteral("kuni"), KelmoKuupaev(kuni))
         + QStringLiteral("</puudumine>");
}

QString LisatasudeSection(ILepinguKuuLisatasud* lisatasud, const Ref<IBOList>& liigid, IBOBase* allyksus)
{
    // Gathers the pays first and adds the lisatasud wrapper only if one was written. Missing lists
    // give an empty text.
    QString t;
    for (int i = 0; lisatasud && liigid && i < liigid->GetCount(); ++i) {
        const Ref<IBOLisatasu> liik = supports<IBOLisatasu>(liigid->GetItem(i));
        if (!liik)
            continue;
        // Declared inside the loop, so each kind of pay starts from fresh sums and takes nothing
        // over from the kind before it.
        TLisatasuSummad r;
        lisatasud->LisatasuSummad(liik.get(), allyksus, r);
        // Left out only when both the amount and the time are zero: a pay with minutes but no
        // money, or money but no minutes, is still written.
        if (r.Summa.raw == 0 && r.Minuteid == 0)
            continue;
        t += idKood(QStringLiteral("tasu"), liik.get(), liik->GetExternalID()) + el(QStringLiteral("sum"), KelmoKumnend(r.Summa))
           + el(QStringLiteral("aeg"), r.Minuteid) + QStringLiteral("</tasu>");
    }
    return t.isEmpty() ? t : el(QStringLiteral("lisatasud"), t);
}

QString LahetuseSection(IYHPSummad* summad, int kuuIndex)
{
    // The number of travel days decides: without at least one the section is left out, and its
    // hours are not even asked for.
    const qint32 paevi = summad->GetPaeviLahetuses(kuuIndex);
    if (paevi < 1)
        return {};
    return el(QStringLiteral("lahetus"), el(QStringLiteral("paevi"), paevi) + POOSumToStr(summad->GetKuuLahetuseTunnid(kuuIndex).get()));
}

QString AnalItmSection(IKoodipuuItm* item)
{
    // Writes one code of the tree and calls itself for the codes below it. Unlike POOSumToStr it
    // leaves out each part that is zero, so a code that only groups others may carry no hours of
    // its own.
    const Ref<IBOAnalyytikakood> kood = item->GetKood();
    QString t = idKood(QStringLiteral("kood"), kood.get(), kood ? kood->GetExternalID() : QString());
    if (const Ref<IPOOSummad> s = item->GetSummad()) {
        if (s->GetPaeva() != 0)
            t += el(QStringLiteral("pah"), s->GetPaeva());
        if (s->GetOhtu() != 0)
            t += el(QStringLiteral("ohh"), s->GetOhtu());
        if (s->GetOised() != 0)
            t += el(QStringLiteral("ooh"), s->GetOised());
    }
    // The children go in before the closing tag, so the nesting of the elements repeats the
    // nesting of the codes.
    for (int i = 0; i < item->GetChildCount(); ++i)
        t += AnalItmSection(item->GetChild(i).get());
    return t + QStringLiteral("</kood>");
}

QString AnalyytikaSection(IAnalGruppTasu* grupp)
{
    if (!grupp)
        return {};
    // The trees are fetched once and tested before the wrapper is made, so a group without codes
    // leaves no empty analyytika element. A missing group is accepted as well, which lets callers
    // pass on what GetGroup returned.
    const TKoodiPuud puud = grupp->GetKoodipuud();
    if (puud.empty())
        return {};
    QString t;
    for (const Ref<IKoodipuuItm>& puu : puud)
        t += AnalItmSection(puu.get());
    return el(QStringLiteral("analyytika"), t);
}

// --- the file

bool TExportKelmoXML::Export(const QString& fileName, IBOList* toolepingud)
{
    // Written beside the target and put in its place when complete: a cancel or an error leaves an older file
    // as it was, and the payroll program never meets half a file.
    return ReplaceFileWith(fileName, [&](const QString& path) {
        // The bytes go to the path handed in, but the messages name fileName, the file the user
        // asked for.
        QFile file(path);
        // Unbuffered, so that a full disk or a lost drive shows in the very kirjuta call that met
        // it, where it is raised, and not in a later flush whose result nobody looks at.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw EAppError(QStringLiteral("Faili \"%1\" ei saa kirjutada: %2").arg(fileName, file.errorString()));
        try {
            // False means the user cancelled. It is passed on as it is, so that the target is not
            // replaced by the unfinished text.
            if (!Export(file, toolepingud))
                return false;
        } catch (const EKirjutamine& e) {
            // Only write failures are reworded with the file's name; other errors, such as a
            // contract without its unit, pass through with their own message.
            throw EAppError(QStringLiteral("Faili \"%1\" ei saa kirjutada: %2").arg(fileName, e.Pohjus));
        }
        return true;
    });
}

bool TExportKelmoXML::Export(QIODevice& stream, IBOList* toolepingud)
{
    // A missing list counts as an empty one: the document is still written whole, with no
    // contracts and empty registers. On a cancel the function returns false with part of the text
    // already in the stream, and the caller has to discard it.
    const int n = toolepingud ? toolepingud->GetCount() : 0;
    m_esimenePaev = encodeDate(Aasta, Kuu, 1);
    // The registers of an earlier export by the same object must not reach this file, so the four
    // lists start empty.
    m_allyksused.clear();
    m_osakonnad.clear();
    m_ametid.clear();
    m_meetodid.clear();
    if (Progressor) {
        Progressor->Setup(n + 3);
        Progressor->SetInfoMsg(QStringLiteral("XML header"));
    }
    // Before the contracts are walked, so that the loop below works on objects loaded together
    // instead of fetching them one at a time.
    laeKuud(toolepingud);

    // Kell and Versioon, when set, replace the clock and the build text. These two values change
    // between runs on the same data, so setting both makes the header repeatable.
    const QDateTime loodud = Kell ? Kell() : QDateTime::currentDateTime();
    const QString versioon = Versioon.isEmpty() ? GetBuildInfoStr() : Versioon;
    kirjuta(stream, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>") + CRLF + QStringLiteral("<wex>") + CRLF
                        + QStringLiteral("<info>") + el(QStringLiteral("versioon"), 19)
                        + el(QStringLiteral("periood"), el(QStringLiteral("aasta"), Aasta) + el(QStringLiteral("kuu"), Kuu)
                                                            + el(QStringLiteral("ayarvestus"), sysOptions().GetAllyksuseAjaarvestus() ? 1 : 0)
                                                            + el(QStringLiteral("normh"), workTimeCalendar().NormTooaegMinutites(Aasta, Kuu)))
                        + el(QStringLiteral("autor"), KelmoTekst(QStringLiteral("WEX ") + versioon))
                        + el(QStringLiteral("loodud"), loodud.toString(QStringLiteral("yyyy-MM-dd HH:mm"))) + QStringLiteral("</info>")
                        + CRLF);
    if (Progressor)
        Progressor->StepIt();
    kirjuta(stream, CRLF + QStringLiteral("<kaader>") + CRLF);

    for (int i = 0; i < n; ++i) {
        // Asked before each contract, so a cancel takes effect between two contracts and never
        // inside an element.
        if (Progressor && Progressor->GetIsCancelled())
            return false;
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(toolepingud->GetItem(i));
        if (!leping)
            continue;
        if (Progressor)
            Progressor->SetInfoMsg(leping->Description());
        // A later version of a contract whose earlier version stands before it in the list is already in that
        // version's element: every version valid in the month is.
        bool varem = false;
        // Only a version that starts after the first of the month is looked up. For March, with A
        // from 1 January, B from 10 March and C from 20 March in that order, A is written, B is
        // skipped because A stands before it, and C because B does, although B itself was not
        // written.
        if (leping->GetAlates() > m_esimenePaev)
            if (const Ref<IBOTooleping> eelmine = leping->GetEelmineVersioon())
                for (int j = i - 1; j >= 0 && !varem; --j)
                    varem = toolepingud->GetItem(j)->GetID() == eelmine->GetID();
        if (!varem)
            GenerToolepXML(stream, leping.get());
        if (Progressor)
            Progressor->StepIt();
    }
    // Asked once more after the loop, since a cancel during the last contract would otherwise go
    // unseen and the file would be completed.
    if (Progressor && Progressor->GetIsCancelled())
        return false;

    kirjuta(stream, QStringLiteral("</kaader>") + CRLF + QStringLiteral("<registrid>"));
    // The lists are complete only now that the last contract has been written; moved before the
    // loop, these sections would come out empty.
    GenerRegisterXMLSection(stream, QStringLiteral("allyksused"), QStringLiteral("yksus"), m_allyksused);
    GenerRegisterXMLSection(stream, QStringLiteral("jaoskonnad"), QStringLiteral("jaosk"), m_osakonnad);
    GenerRegisterXMLSection(stream, QStringLiteral("ametid"), QStringLiteral("amet"), m_ametid);
    meetodid(stream);
    kirjuta(stream, CRLF + QStringLiteral("</registrid>") + CRLF + QStringLiteral("</wex>"));
    if (Progressor)
        Progressor->SetInfoMsg(QStringLiteral("Valmis!"));
    return true;
}

void TExportKelmoXML::laeKuud(IBOList* toolepingud)
{
    if (!toolepingud || toolepingud->GetCount() == 0)
        return;
    // The contracts with their employees and registers, then the versions of the employees whose contract
    // changes around the month, which the month's sums walk.
    std::vector<Ref<IBOBase>> objektid;
    // Collected into one vector so that a single PrefetchBOs call can take them all. An empty
    // selection has already returned above and loads nothing.
    for (int i = 0; i < toolepingud->GetCount(); ++i)
        objektid.push_back(toolepingud->GetItem(i));
    opfService().PrefetchBOs(objektid);
    LaeLepinguteVersioonid(toolepingud, false);
    // Months the program holds already (the month window's) show what other workstations saved since.
    LaeLepinguteKuuGraafikudUuesti(toolepingud, Aasta, Kuu);
    LaeTootasRegistrites(toolepingud, Aasta, Kuu, true);
}

void TExportKelmoXML::kogu(std::vector<Ref<IBORegisterExt>>& list, IBORegisterExt* bo)
{
    // Files an object once by its id, so contracts that share a unit or a job give one register
    // entry. Entries keep the order in which they were first met, and a null object is ignored.
    if (bo && std::none_of(list.begin(), list.end(), [bo](const Ref<IBORegisterExt>& r) { return r->GetID() == bo->GetID(); }))
        list.emplace_back(bo);
}

void TExportKelmoXML::kogu(std::vector<Ref<IBOTooHMeetod>>& list, IBOTooHMeetod* bo)
{
    // The same rule for the hours methods, which have their own list because meetodid writes more
    // than a name and a code for them.
    if (bo && std::none_of(list.begin(), list.end(), [bo](const Ref<IBOTooHMeetod>& r) { return r->GetID() == bo->GetID(); }))
        list.emplace_back(bo);
}

void TExportKelmoXML::GenerToolepXML(QIODevice& stream, IBOTooleping* c)
{
    // The unit, the job and the method are required and a missing one stops the export with an
    // error; the department is optional and is simply left out.
    kogu(m_allyksused, olemas(c->GetAllyksys(), c, QStringLiteral("allüksus")).get());
    if (const Ref<IBOOsakond> osakond = c->GetOsakond())
        kogu(m_osakonnad, osakond.get());
    kogu(m_ametid, olemas(c->GetAmet(), c, QStringLiteral("amet")).get());
    kogu(m_meetodid, olemas(c->GetTooHMeetod(), c, QStringLiteral("töötundide meetod")).get());

    const Ref<IKuuGraafikTooleping> g = olemas(c->GetGraafik(Aasta, Kuu), c, QStringLiteral("kuu graafik"));
    const Ref<IYHPSummad> s = olemas(g->GetYHPSummad(), c, QStringLiteral("ületundide perioodi summad"));
    // The sums object spans a whole overtime period, which can be several months. k is the place
    // of the exported month in it, and the monthly sums below are all asked with this index.
    const int k = s->GetKuuIndex(Aasta, Kuu);
    std::vector<Ref<IKuuGraafikTooleping>> v;
    for (int i = 0; i < s->GetKuuLepinguMuudatusi(k); ++i)
        v.push_back(s->GetKuuLepinguMuudatus(k, i));
    // The last of the month's versions, or the contract's own month when no versions are listed.
    // It is the one summad asks whether the overtime period ends in this month.
    const Ref<IKuuGraafikTooleping> l = v.empty() ? g : v.back();

    const Ref<IBOTooline> isik = olemas(c->GetTooline(), c, QStringLiteral("töötaja"));
    // The person's element is opened for each contract written, so an employee with two separate
    // contracts appears twice, each time with one tooleping inside.
    kirjuta(stream, QStringLiteral("<isik id=\"") + QString::number(isik->GetID()) + QStringLiteral("\">")
                        + el(QStringLiteral("isikukood"), KelmoTekst(isik->GetIsikukood()))
                        + el(QStringLiteral("tabnr"), KelmoTekst(isik->GetExternID()))
                        + el(QStringLiteral("eesnimi"), KelmoTekst(isik->GetEesnimi()))
                        + el(QStringLiteral("perenimi"), KelmoTekst(isik->GetPerenimi())));
    kirjuta(stream, QStringLiteral("<tooleping kood=\"") + KelmoAtribuut(c->GetLepinguNr()) + QStringLiteral("\">")
                        + el(QStringLiteral("yhp"), c->GetYleHPeriood()));
    // One leping element for each version in the month, in the order of the list;
    // ToolepinguSection writes the terms that may differ between them.
    for (const Ref<IKuuGraafikTooleping>& versioon : v)
        ToolepinguSection(stream, olemas(versioon->GetTooleping(), c, QStringLiteral("versioon")).get());
    kirjuta(stream, QStringLiteral("<graafik aasta=\"%1\" kuu=\"%2\">").arg(Aasta).arg(Kuu));
    // The split by version is written only when the month has more than one. With a single version
    // the sums that follow already describe the same days.
    if (v.size() > 1)
        for (const Ref<IKuuGraafikTooleping>& versioon : v) {
            kirjuta(stream, QStringLiteral("<periood alates=\"") + KelmoKuupaev(versioon->GetAlates()) + QStringLiteral("\" kuni=\"")
                                + KelmoKuupaev(versioon->GetKuni()) + QStringLiteral("\">"));
            GenerGraafikuXML(stream, versioon.get());
            kirjuta(stream, QStringLiteral("</periood>"));
        }
    // summad leaves its element open. What is written from here on belongs inside it, up to the
    // closing tag that goes out together with the absences.
    kirjuta(stream, summad(s.get(), k, l.get()));
    // Tail: holidays, travel, downtime, on-call and the day counts.
    kirjuta(stream, CreatePOOTag(QStringLiteral("pyhh"), s->GetKuuPyhadeTunnid(k, {}).get()) + LahetuseSection(s.get(), k) + CRLF
                        + el(QStringLiteral("luush"), s->GetKuuTooluusiTunnid(k)) + CRLF
                        + el(QStringLiteral("valveh"), s->GetKuuValveajaTunnid(k)) + CRLF
                        + el(QStringLiteral("phaige"), s->GetPaeviHaige(k)) + CRLF
                        + el(QStringLiteral("ppuhkus"), s->GetPaeviPuhkusel(k)) + CRLF + el(QStringLiteral("ptool"), s->GetPaeviTool(k)));
    kirjuta(stream, puudumised(s.get(), k) + QStringLiteral("</summad>") + CRLF);
    // The plan stands outside summad but still inside graafik, and carries only the total. A month
    // without a plan has no such element.
    if (const Ref<IPOOSummad> plaan = s->GetKuuPlaneeritudTootunnid(k))
        kirjuta(stream, QStringLiteral("<plaan>") + el(QStringLiteral("tooh"), plaan->GetKokku()) + QStringLiteral("</plaan>") + CRLF);
    // Closes in the reverse order of opening; the graafik, tooleping and isik elements were opened
    // by separate writes above.
    kirjuta(stream, QStringLiteral("</graafik>") + CRLF + QStringLiteral("</tooleping>") + CRLF + QStringLiteral("</isik>") + CRLF);
}

QString TExportKelmoXML::summad(IYHPSummad* s, int k, IKuuGraafikTooleping* viimane)
{
    const Ref<IPerYleHPOOSummad> yletunnid = s->GetKuuYletunnid(k);
    const Ref<IPOOSummad> tootunnid = s->GetKuuTootunnid(k);
    // Opens summad without closing it, since GenerToolepXML adds more to the same element. Missing
    // sums count as zero, so these four values are always there.
    QString t = QStringLiteral("<summad>") + el(QStringLiteral("norh"), s->GetKuuNormtunnid(k))
              + el(QStringLiteral("penl"), s->GetKuuPyhadeelneLyhendus(k))
              + el(QStringLiteral("yleh"), yletunnid ? yletunnid->GetSaldo() : 0)
              + el(QStringLiteral("tooh"), tootunnid ? tootunnid->GetKokku() : 0);
    // The period's result in its last month: its overtime split by time of day, else its balance.
    if (viimane->GetOnYleHPerioodiLoppkuu()) {
        // Three outcomes: no period sums give an empty yhp, a total other than zero gives the
        // split, and a zero total gives the balance. A total of 0 with a balance of -120 is
        // written as a vahem of -120 inside yhp.
        const Ref<IPerYleHPOOSummad> p = s->GetPerioodiYletunnid();
        t += el(QStringLiteral("yhp"), !p                    ? QString()
                                       : p->GetKokku() != 0 ? POOSumToStr(p.get())
                                                            : el(QStringLiteral("vahem"), p->GetSaldo()));
    }

    // A contract may have no extra pays object at all; liigid then stays null, and both uses of it
    // below write nothing.
    const Ref<ILepinguKuuLisatasud> e = s->GetKuuLisatasud(k);
    const Ref<IBOList> liigid = e ? e->GetTasuliigid() : Ref<IBOList>();
    const bool lisatasudega = liigid && liigid->GetCount() > 0;
    const Ref<IBOList> tasuliigid = s->GetTasuliigid(k);
    const Ref<IBOList> projektid = s->GetTootasProjektides(k);
    const Ref<ITegevusteAnalyytikaYksustes> analyytika = s->GetKuuAnalyytika(k);
    const Ref<IBOList> yksused = s->GetTootasAllyksustes(k);
    for (int u = 0; yksused && u < yksused->GetCount(); ++u) {
        const Ref<IBOAllyksus> yksus = supports<IBOAllyksus>(yksused->GetItem(u));
        if (!yksus)
            continue;
        // The unit's hours are written even when they are zero, its holiday hours only when there
        // are some. The unit is given as both filters of the holiday sum: its own work within its
        // own scope.
        t += idKood(QStringLiteral("yksus"), yksus.get(), yksus->GetExternalID()) + POOSumToStr(s->GetKuuTootunnid(k, yksus.get()).get())
           + CreatePOOTag(QStringLiteral("pyhh"), s->GetKuuPyhadeTunnid(k, filtrid(yksus.get(), yksus.get())).get());
        const Ref<IAnalGruppYksus> a = analyytika ? analyytika->GetGroup(yksus.get()) : Ref<IAnalGruppYksus>();
        for (int i = 0; tasuliigid && i < tasuliigid->GetCount(); ++i) {
            const Ref<IBOTasuliik> tasuliik = supports<IBOTasuliik>(tasuliigid->GetItem(i));
            const Ref<IPOOSummad> x = tasuliik ? s->GetKuuTootunnid(k, filtrid(yksus.get(), tasuliik.get())) : Ref<IPOOSummad>();
            // The pay types are listed for the whole month, not for this unit, so those without
            // hours here have to be skipped.
            if (!x || x->GetKokku() == 0)
                continue;
            t += idKood(QStringLiteral("tasu"), tasuliik.get(), tasuliik->GetExternalID()) + POOSumToStr(x.get())
               + CreatePOOTag(QStringLiteral("pyhh"), s->GetKuuPyhadeTunnid(k, filtrid(tasuliik.get(), yksus.get())).get())
               + (a ? AnalyytikaSection(a->GetGroup(tasuliik.get()).get()) : QString()) + QStringLiteral("</tasu>");
        }
        // The group asked for without a pay type is written straight under the unit, beside the
        // tasu elements and not within one.
        if (a)
            t += AnalyytikaSection(a->GetGroup(nullptr).get());
        // Projects follow the same pattern as pay types, but carry only their hours, without
        // holidays or analytics.
        for (int i = 0; projektid && i < projektid->GetCount(); ++i) {
            const Ref<IBOProjekt> projekt = supports<IBOProjekt>(projektid->GetItem(i));
            const Ref<IPOOSummad> x = projekt ? s->GetKuuTootunnid(k, filtrid(yksus.get(), projekt.get())) : Ref<IPOOSummad>();
            if (!x || x->GetKokku() == 0)
                continue;
            t += idKood(QStringLiteral("prj"), projekt.get(), projekt->GetExternalID()) + POOSumToStr(x.get()) + QStringLiteral("</prj>");
        }
        if (lisatasudega)
            t += LisatasudeSection(e.get(), liigid, yksus.get());
        t += QStringLiteral("</yksus>");
    }
    // Units where the contract only had extra pays.
    const Ref<IBOList> lisaYksused = e ? e->GetAllyksused() : Ref<IBOList>();
    for (int u = 0; lisaYksused && u < lisaYksused->GetCount(); ++u) {
        const Ref<IBOBase> yksus = lisaYksused->GetItem(u);
        // Units with hours had their extra pays written in the loop above; without this test such
        // a unit would appear a second time and its pays would count twice.
        if (!yksus || onListis(yksused.get(), yksus->GetID()))
            continue;
        // Such a unit's element holds only its pays: there are no hour parts, not even zeros.
        t += idKood(QStringLiteral("yksus"), yksus.get(), registriKood(yksus.get())) + LisatasudeSection(e.get(), liigid, yksus.get())
           + QStringLiteral("</yksus>");
    }
    return t;
}

QString TExportKelmoXML::puudumised(IYHPSummad* s, int k)
{
    // Runs of days with one absence shift, leave before sickness; a gap or another shift starts a new run.
    QString t;
    // Whether the puudumised wrapper has been opened. It is opened by the first run found in
    // either list, so both lists share one wrapper and a month without absences returns an empty
    // text.
    bool avatud = false;
    auto perioodiTag = [&](TBOID vahetus, TDateTime alates, TDateTime kuni) {
        if (!avatud)
            t += CRLF + QStringLiteral("<puudumised>");
        avatud = true;
        t += CreatePerioodiTag(vahetus, alates, kuni);
    };
    for (const Ref<IBOList>& items : {s->GetKuuPuhkusteGraafik(k), s->GetKuuHaigusteGraafik(k)}) {
        if (!items || items->GetCount() == 0)
            continue;
        // Started anew for each list, so a sickness that begins the day after a leave never
        // continues the leave's run.
        TBOID vahetus = 0;
        TDateTime algus = EmptyDate, lopp = EmptyDate;
        // Relies on the items standing in date order: a run grows only when the next item falls on
        // the day right after its last one.
        for (int i = 0; i < items->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(i));
            if (!item)
                continue;
            const TDateTime d = dateOf(item->GetKuupaev());
            const Ref<IBOVahetus> v = item->GetVahetus();
            const TBOID id = v ? v->GetID() : 0;
            // With shift 7 on days 3, 4, 5 and 8, the first three join into one run; day 8 is not
            // 5 + 1, so 3 to 5 is written and a new run starts, which ends as 8 to 8.
            if (id == vahetus && d == lopp + 1) {
                lopp = d;
                continue;
            }
            // A zero here means that no run has begun yet, as at the first item of the list.
            if (vahetus != 0)
                perioodiTag(vahetus, algus, lopp);
            algus = lopp = d;
            vahetus = id;
        }
        // The loop writes a run only when the next one begins, so the last run is still waiting
        // when it ends.
        perioodiTag(vahetus, algus, lopp);
    }
    if (avatud)
        t += QStringLiteral("</puudumised>") + CRLF;
    return t;
}

void TExportKelmoXML::ToolepinguSection(QIODevice& stream, IBOTooleping* t)
{
    // The terms of one version. Its unit, job, department and method are given by id alone,
    // without their names or codes.
    QString x = QStringLiteral("<leping id=\"") + QString::number(t->GetID()) + QStringLiteral("\">")
              + el(QStringLiteral("alates"), KelmoKuupaev(t->GetAlates()));
    // A version without an end date has no kuni element, rather than one with an empty or invented
    // date.
    if (!isEmptyDate(t->GetKuni()))
        x += el(QStringLiteral("kuni"), KelmoKuupaev(t->GetKuni()));
    x += el(QStringLiteral("yksus"), olemas(t->GetAllyksys(), t, QStringLiteral("allüksus"))->GetID())
       + el(QStringLiteral("amet"), olemas(t->GetAmet(), t, QStringLiteral("amet"))->GetID());
    if (const Ref<IBOOsakond> osakond = t->GetOsakond())
        x += el(QStringLiteral("jaosk"), osakond->GetID());
    // The rate and the workload are decimal amounts and go through KelmoKumnend; the kind of norm
    // hours is written as the number of its enumeration value, so renumbering that enumeration
    // would change the file.
    x += el(QStringLiteral("tariif"), KelmoKumnend(t->GetTariif()))
       + el(QStringLiteral("tooh"), olemas(t->GetTooHMeetod(), t, QStringLiteral("töötundide meetod"))->GetID())
       + el(QStringLiteral("nhl"), int(t->GetNormHLiik())) + el(QStringLiteral("nph"), t->GetNormpaevaH())
       + el(QStringLiteral("koormus"), KelmoKumnend(t->GetKoormus())) + el(QStringLiteral("yhpalgkuu"), t->GetYleHPerAlgKuu())
       + QStringLiteral("</leping>");
    kirjuta(stream, x);
}

void TExportKelmoXML::GenerGraafikuXML(QIODevice& stream, IKuuGraafikTooleping* v)
{
    const Ref<IBOTooleping> t = v->GetTooleping();
    const Ref<IBOTooHMeetod> h = olemas(t->GetTooHMeetod(), t.get(), QStringLiteral("töötundide meetod"));
    // The overtime belongs to the version, not to a unit. It goes out ahead of the first unit and
    // is then emptied, or every unit would repeat it.
    QString y1 = CreatePOOTag(QStringLiteral("yleh"), v->GetKuuYletunnid().get());
    const Ref<ITegevusteAnalyytikaYksustes> analyytika = v->GetAnalyytika();
    const Ref<IBOList> tasuliigid = v->GetTasuliigid();
    const Ref<IBOList> yksused = v->GetTootasAllyksustes();
    for (int u = 0; yksused && u < yksused->GetCount(); ++u) {
        const Ref<IBOAllyksus> yksus = supports<IBOAllyksus>(yksused->GetItem(u));
        if (!yksus)
            continue;
        // Day, night, evening; the evening stays evening whatever the method and the date.
        QString x = y1 + idKood(QStringLiteral("yksus"), yksus.get(), yksus->GetExternalID())
                  + el(QStringLiteral("pah"), v->GetTooaegKellaajaVahemikus(yksus.get(), h->GetPaevAlgKell(), h->GetPaevLopKell()))
                  + el(QStringLiteral("ooh"), v->GetTooaegKellaajaVahemikus(yksus.get(), h->GetOineAlgKell(), h->GetOineLopKell()));
        y1.clear();
        // A method with no evening writes no ohh at all, whereas the day and the night are written
        // even at zero.
        if (h->GetOhtuKestus() != 0)
            x += el(QStringLiteral("ohh"), v->GetTooaegKellaajaVahemikus(yksus.get(), h->GetOhtuAlgKell(), h->GetOhtuLopKell()));
        x += CreatePOOTag(QStringLiteral("pyhh"), v->GetPyhadeTootunnid(filtrid(yksus.get(), yksus.get())).get());
        // From here the unit is built as in summad, but from this version's sums, and without
        // projects and extra pays.
        const Ref<IAnalGruppYksus> a = analyytika ? analyytika->GetGroup(yksus.get()) : Ref<IAnalGruppYksus>();
        for (int i = 0; tasuliigid && i < tasuliigid->GetCount(); ++i) {
            const Ref<IBOTasuliik> tasuliik = supports<IBOTasuliik>(tasuliigid->GetItem(i));
            const Ref<IPOOSummad> s = tasuliik ? v->GetTootunnid(filtrid(yksus.get(), tasuliik.get())) : Ref<IPOOSummad>();
            if (!s || s->GetKokku() == 0)
                continue;
            x += idKood(QStringLiteral("tasu"), tasuliik.get(), tasuliik->GetExternalID()) + POOSumToStr(s.get())
               + CreatePOOTag(QStringLiteral("pyhh"), v->GetPyhadeTootunnid(filtrid(tasuliik.get(), yksus.get())).get())
               + (a ? AnalyytikaSection(a->GetGroup(tasuliik.get()).get()) : QString()) + QStringLiteral("</tasu>");
        }
        if (a)
            x += AnalyytikaSection(a->GetGroup(nullptr).get());
        // Each unit is written as soon as it is complete, so the text held in memory does not grow
        // with the number of units.
        kirjuta(stream, x + QStringLiteral("</yksus>"));
    }
}

void TExportKelmoXML::GenerRegisterXMLSection(QIODevice& stream, const QString& section, const QString& item,
                                              const std::vector<Ref<IBORegisterExt>>& list)
{
    // The ids are those that the contract elements refer to. An empty list still gives its
    // section, opened and closed with nothing between.
    QString t = u'<' + section + u'>';
    for (const Ref<IBORegisterExt>& r : list)
        t += u'<' + item + QStringLiteral(" id=\"") + QString::number(r->GetID()) + QStringLiteral("\">")
           + el(QStringLiteral("nimi"), KelmoTekst(r->GetName())) + el(QStringLiteral("kood"), KelmoTekst(r->GetExternalID()))
           + QStringLiteral("</") + item + u'>';
    kirjuta(stream, t + QStringLiteral("</") + section + u'>');
}

void TExportKelmoXML::meetodid(QIODevice& stream)
{
    // The methods have no code element but their parts of the day instead, each as a start and a
    // length. As in the other registers, the element stays when the list is empty.
    QString t = QStringLiteral("<toohmeetod>");
    for (const Ref<IBOTooHMeetod>& m : m_meetodid)
        t += QStringLiteral("<meetod id=\"") + QString::number(m->GetID()) + QStringLiteral("\">")
           + el(QStringLiteral("nimi"), KelmoTekst(m->GetName())) + el(QStringLiteral("toohkuu"), int(m->GetTooajaKuuluvus()))
           + el(QStringLiteral("paalg"), m->GetPaevAlgus()) + el(QStringLiteral("pakestus"), m->GetPaevKestus())
           + el(QStringLiteral("ohalg"), m->GetOhtuAlgus()) + el(QStringLiteral("ohkestus"), m->GetOhtuKestus())
           + el(QStringLiteral("ooalg"), m->GetOineAlgus()) + el(QStringLiteral("ookestus"), m->GetOineKestus())
           + QStringLiteral("</meetod>");
    kirjuta(stream, t + QStringLiteral("</toohmeetod>"));
}
