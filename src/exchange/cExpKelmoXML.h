#pragma once
// The month working-time file of the payroll program: for each chosen contract its person, the contract
// versions valid in the month and the month's sums from the schedule engine, then the registers the contracts
// name. The payroll program reads the file byte for byte (Windows-1252 under an ISO-8859-1 declaration, no
// indentation, CR LF only in fixed places), so the layout here is fixed.

#include "opf/BOBase.h"
#include "opf/Currency.h"
#include "opf/TDateTime.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class IAnalGruppTasu;
class IBOList;
class IBOTooHMeetod;
class IBOTooleping;
class IKoodipuuItm;
class IKuuGraafikTooleping;
class ILepinguKuuLisatasud;
class IPOOSummad;
class IProgressor;
class IYHPSummad;
class QIODevice;

// A text as the file holds it: "&" and "<" as character references (the form the payroll program reads), and
// what XML cannot hold at all (control characters, "]]>") made harmless, so that every text keeps the file
// well-formed.
QString KelmoTekst(const QString& text);
// The same for an attribute value, whose quotes are written as references too.
QString KelmoAtribuut(const QString& text);
// A fixed-point value in the shortest form with "." whatever the program's decimal separator: 1, 0.5,
// 12.3456, -2.25; rounded to 15 significant digits.
QString KelmoKumnend(Currency value);
// A date as "yyyy-mm-dd".
QString KelmoKuupaev(TDateTime date);

// DEN: the day, evening and night minutes as "pah", "ohh" and "ooh".
QString POOSumToStr(IPOOSummad* summad);
// HOL: nothing for no sums or a zero total, else the element of the name holding DEN.
QString CreatePOOTag(const QString& nimi, IPOOSummad* summad);
// One absence run: the shift's ID and its first and last day.
QString CreatePerioodiTag(TBOID vahetus, TDateTime alates, TDateTime kuni);
// The extra pays of one unit by kind, "lisatasud"; nothing when no kind has money or minutes there.
QString LisatasudeSection(ILepinguKuuLisatasud* lisatasud, const Ref<IBOList>& liigid, IBOBase* allyksus);
// The business trip of the month: its days and minutes; nothing without a day of travel.
QString LahetuseSection(IYHPSummad* summad, int kuuIndex);
// The analytics code trees of one pay-type group; nothing for no group or no tree.
QString AnalyytikaSection(IAnalGruppTasu* grupp);
// One node of a code tree with its sums and its children.
QString AnalItmSection(IKoodipuuItm* item);

class TExportKelmoXML {
public:
    IProgressor* Progressor = nullptr;
    quint16 Aasta = 0;
    quint16 Kuu = 0;
    // The creation time and the program version of the file's header; the clock and the build by default.
    std::function<QDateTime()> Kell;
    QString Versioon;

    // Writes the whole file for the contracts in list order: into a temporary file beside the target, renamed
    // over it when complete. False when the progressor was cancelled: then, as after an error (raised), the
    // target is left as it was.
    bool Export(const QString& fileName, IBOList* toolepingud);
    // The same into a device; false when cancelled, with part of the file written.
    bool Export(QIODevice& stream, IBOList* toolepingud);

    // The "isik" element of one contract; collects its registers.
    void GenerToolepXML(QIODevice& stream, IBOTooleping* tooleping);
    // The body of one version's "periood" element.
    void GenerGraafikuXML(QIODevice& stream, IKuuGraafikTooleping* kuuGraafik);
    // One register section: "<section><item id=..><nimi/><kood/></item>...</section>".
    void GenerRegisterXMLSection(QIODevice& stream, const QString& section, const QString& item,
                                 const std::vector<Ref<IBORegisterExt>>& list);
    // One "leping" element of a contract version.
    void ToolepinguSection(QIODevice& stream, IBOTooleping* tooleping);

private:
    // Reads the months, units, pay types and projects of the whole list in a few statements.
    void laeKuud(IBOList* toolepingud);
    void kogu(std::vector<Ref<IBORegisterExt>>& list, IBORegisterExt* bo);
    void kogu(std::vector<Ref<IBOTooHMeetod>>& list, IBOTooHMeetod* bo);
    QString summad(IYHPSummad* s, int k, IKuuGraafikTooleping* viimane);
    QString puudumised(IYHPSummad* s, int k);
    void meetodid(QIODevice& stream);

    TDateTime m_esimenePaev = EmptyDate;
    std::vector<Ref<IBORegisterExt>> m_allyksused;
    std::vector<Ref<IBORegisterExt>> m_osakonnad;
    std::vector<Ref<IBORegisterExt>> m_ametid;
    std::vector<Ref<IBOTooHMeetod>> m_meetodid;
};
