/*
 * Keeps one set of interface texts for the whole program and derives from it the captions, cell
 * texts and column specs of the schedule views. The set starts in Estonian and
 * SetTypGrViewLanguage replaces it as a whole; the other functions read it through current().
 * Captions, widths, property paths and enumeration names are all matched by position to the
 * enumerations of the header, so a value added there needs an entry at the same place in each of
 * its tables here. Lookups beyond a table give an empty text or a width of 0 instead of failing.
 */
#include "domain/TypGrView.h"

#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "opf/DateFormat.h"

namespace {

// The literals hold letters such as "ä" and "õ" as UTF-8, so they must be decoded as UTF-8 and not
// as Latin-1.
QStringList lst(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// The index of a text is the enumeration value: "Tariif" stands at 13 because ctkTariif is 13.
// Leaving one entry out shifts the captions after it by one column.
TGUIConstants estonian()
{
    TGUIConstants c;
    c.GUITexts = lst({" nädal", "Grupeeri", "Sorteeri", "Töötaja", "Vali veerud...", "Rea indikaator", "Planeering",
                      "Kokku", "Summade rida", "Veerg on liikumatu", "Leping", "Brigaad", "Tühista", "Salvesta",
                      "Sulge", "Otsi", "Aasta", "Kuu", "Kuupäev", "Nädalavahetus", "Koostas", "Kooskõlastas",
                      "Kinnitas", "Taust", "Värskenda"});
    c.ColumnTootajaCaptions =
        lst({"Nimi", "Eesnimi", "Perenimi", "Tabnr", "Isikukood", "Amet", "Allüksus", "Jaoskond", "Projekt", "Koormus",
             "Alates", "Kuni", "Normpäev", "Tariif", "Ületundide periood", "Perioodi algkuu", "Normtundide meetod",
             "Leping alates", "Leping kuni", "Töötundide meetod", "Lepingu nr", "Ukse kaart"});
    c.ColumnVahetusCaptions =
        lst({"Nimi", "Alates", "Kuni", "Kestus", "Tähis", "Liik", "Töö h", "Pä h", "Õh h", "Öö h"});
    c.ColumnSummadCaptions =
        lst({"Norm h", "Töö h", "Üle h", "Pä h", "Õh h", "Öö h", "NV h", "Püha h", "Tööl", "Haige", "Puhkus"});
    c.LepinguSummaItemCaptions =
        lst({"Päeva tunnid", "Õhtu tunnid", "Öised tunnid", "Töötunnid", "Normtunnid", "Kuu ületunnid",
             "Perioodi üle.h.", "Tööluusi tunnid", "NV tunnid", "Pühade tunnid", "Tööpäevi", "Haigepäevi",
             "Puhkuse päevi", "Lisatasud", "Lähetuse päevi", "Reziim", "Valveaeg", "Planeeritud töötunde",
             "Üle.h. saldo kuu alguses", "Üle.h. saldo kuu lõpus", "Vabastuse päevi", "Tööseisaku tunnid",
             "Koolituse tunnid"});
    // Runs parallel to the long captions above, so both lists need an entry for each
    // TLepinguSummaItem: value 6 is "Perioodi üle.h." there and "Per.ü.h" here.
    c.LepinguSummaItemShortCaptions =
        lst({"Pä h", "Õh h", "Öö h", "Töö h", "Norm h", "Üle h", "Per.ü.h", "Luus h", "NV h", "Püh h", "TP", "HP",
             "PuhP", "LisaT", "Läh P", "Rez", "Val.h", "Plaan h", "ÜhS k.a", "ÜhS k.l", "VabP", "TS h", "Kol h"});
    c.KuupaevaColumnCaptions = lst({"Päev", "Nädalapäev", "Kalender"});
    c.POOCaptions = lst({"Päevased", "Õhtused", "Öised"});
    c.NormtundideLiikCaptions =
        lst({"graafiku tööpäevad", "tööpäevad esmaspäev..reede", "fikseeritud normkuu", "tööleping peatatud",
             "norm on võrdne töötundidega", "planeeritud töötunnid"});
    // The empty first entry keeps modes 1 to 6 at their own indexes.
    c.GrDetailModeCaptions = lst({"", "Töötaja", "Vahetused", "Töötajad", "Kuupäevad", "Summad", "Vahetus"});
    c.TLDetailsCaptions = lst({"Muudatus alates", "Muudatus kuni", "Normkuu pikkus"});
    c.TimeFormatItems = lst({"Tunnid (8.5)", "Kellaaeg (8:30)"});
    return c;
}

// The English texts of the language switch; entries without one keep their Estonian text.
TGUIConstants english()
{
    // Starting from the full Estonian set gives each list its complete length, which the single
    // replacements below rely on.
    TGUIConstants c = estonian();
    // Overwrites only the positions named in the pairs. The index operator does not grow a list,
    // so an index must already exist in the Estonian one.
    auto uus = [](QStringList& tabel, std::initializer_list<std::pair<int, const char*>> tekstid) {
        for (const auto& [i, t] : tekstid)
            tabel[i] = QString::fromUtf8(t);
    };
    // This list is replaced whole, so it needs all 25 words in TGUIText order; there is no
    // Estonian text left to fall back on.
    c.GUITexts = lst({" week", "Group by", "Order by", "Employee", "Select columns...", "Row Indicator", "Plan", "Total",
                      "Grand Total row", "Fixed column", "Contract", "Team", "Cancel", "Save", "Close", "Find", "Year",
                      "Month", "Date", "Weekend", "Compiled by", "Confirmed by", "Approved by", "Background",
                      "Refresh"});
    // No pair for 21, so ctkUkseKaart keeps "Ukse kaart".
    uus(c.ColumnTootajaCaptions,
        {{0, "Name"}, {1, "First name"}, {2, "Last name"}, {3, "Tab. No"}, {4, "ID code"}, {5, "Position"},
         {6, "Department"}, {7, "Section"}, {8, "Project"}, {9, "Working load"}, {10, "From"}, {11, "Valid"},
         {12, "Std working day"}, {13, "Tariff"}, {14, "Overtime period"}, {15, "O.time basic month"},
         {16, "Standard hour method"}, {17, "Contract from"}, {18, "Contract valid"},
         {19, "Method of working hours"}, {20, "Contract no"}});
    // Items 13, 15, 16 and 20 to 22 stay Estonian, and so do the short captions of all the sums.
    uus(c.LepinguSummaItemCaptions,
        {{0, "Daily hours"}, {1, "Evening hours"}, {2, "Night hours"}, {3, "Total working hours"},
         {4, "Standard hours"}, {5, "Overtime (month)"}, {6, "Overtime (period)"}, {7, "Absentee hours"},
         {8, "Weekend hours"}, {9, "Public holiday hours"}, {10, "Working days"}, {11, "Sick days"},
         {12, "Vacation days"}, {14, "Business trip days"}, {17, "Planned working hours"},
         {18, "Overtime at the beginning of the month"}, {19, "Overtime at the end of the month"}});
    uus(c.ColumnVahetusCaptions, {{0, "Name"}, {1, "From"}, {2, "Till"}, {3, "Duration"}, {4, "Mark"}, {5, "Kind"},
                                  {6, "TW.h"}, {7, "Da.h"}, {8, "Ev.h"}, {9, "Ni.h"}});
    // Index 6 is left out, so cskNVH keeps "NV h".
    uus(c.ColumnSummadCaptions, {{0, "Std.hrs"}, {1, "W.hrs"}, {2, "OT.hrs"}, {3, "Da.h"}, {4, "Ev.h"}, {5, "Ni.h"},
                                 {7, "HD.hrs"}, {8, "Work.d"}, {9, "Sick"}, {10, "Vac.d"}});
    uus(c.POOCaptions, {{0, "Daily"}, {1, "Evening"}, {2, "Night"}});
    c.GrDetailModeCaptions = lst({"", "Employee", "Shifts", "Employees", "Dates", "Totals", "Shift"});
    c.TLDetailsCaptions = lst({"From", "Valid", "Standard hours"});
    c.TimeFormatItems = lst({"Hours (8.5)", "Time (8:30)"});
    return c;
}

// Built on first use, so it is ready even for a caller that runs during static initialisation. The
// reference is writable for the language switch alone; the public functions hand out const access
// or copies.
TGUIConstants& current()
{
    static TGUIConstants constants = estonian();
    return constants;
}

// Path and width of a column sit in one row so that they cannot drift apart when a column is
// added.
struct TootajaVeerg {
    const char* propPath;
    int width;
};

// By TColumnTootajaKind.
constexpr TootajaVeerg TootajaVeerud[ColumnTootajaCount] = {
    {"Tooline.TaisNimi", 100}, {"Tooline.Eesnimi", 90}, {"Tooline.Perenimi", 90}, {"Tooline.ExternID", 50},
    {"Tooline.Isikukood", 70}, {"Amet.Name", 100},      {"Allyksus.Name", 100},   {"Osakond.Name", 100},
    {"Projekt.Name", 100},     {"Koormus", 55},         {"Alates", 80},           {"Kuni", 80},
    {"NormpaevaH", 50},        {"Tariif", 35},          {"YleHPeriood", 30},      {"YleHPerAlgKuu", 50},
    {"NormHLiik", 110},        {"LepingAlates", 80},    {"LepingKuni", 80},       {"TooHMeetod.Name", 100},
    {"LepinguNr", 70},         {"Parool", 70},
};

// By TColumnVahetusKind: the wide columns are the name (0) and the kind (5).
constexpr int VahetusVeergudeLaiused[ColumnVahetusCount] = {100, 45, 45, 45, 30, 100, 45, 45, 45, 45};
constexpr int KuupaevaVeergudeLaiused[3] = {30, 70, 100};

// A date that is not set shows as an empty cell.
QString kuupaev(TDateTime value)
{
    return isEmptyDate(value) ? QString() : formatDateTime(QStringLiteral("dd.mm.yyyy"), value);
}

// Accepts null for a contract without the reference. Callers pass the pointer of a temporary Ref,
// which lives until the whole expression is done, so the object is still there when its name is
// read.
QString nimi(IBORegister* bo)
{
    return bo ? bo->GetName() : QString();
}

}  // namespace

// The reference stays valid over a language switch, but the texts behind it change; a list copied
// earlier keeps the old language.
const TGUIConstants& GUIConstants()
{
    return current();
}

QString GUIText(TGUIText text)
{
    return current().GUITexts.value(text);
}

// Any value but uilEnglish selects Estonian. Each switch builds the set anew, so nothing of the
// former language is left over. Captions already copied into a window must be read again by that
// window.
void SetTypGrViewLanguage(TUILanguage keel)
{
    current() = keel == uilEnglish ? english() : estonian();
}

// These are identifiers and not captions, so they are built once and do not follow the language.
const QStringList& ColumnTootajaKindNimed()
{
    static const QStringList names =
        lst({"ctkUserDefined", "ctkEesnimi", "ctkPerenimi", "ctkKood", "ctkIsikukood", "ctkAmet", "ctkAllyksus",
             "ctkOsakond", "ctkProjekt", "ctkKoormus", "ctkAlates", "ctkKuni", "ctkNormPH", "ctkTariif",
             "ctkYleHPeriood", "ctkYleHPerAlgKuu", "ctkNormHLiik", "ctkTLAlates", "ctkTLKuni", "ctkTooHLiik",
             "ctkLepNr", "ctkUkseKaart"});
    return names;
}

const QStringList& ColumnVahetusKindNimed()
{
    static const QStringList names = lst({"cvkNimi", "cvkAlgKell", "cvkLopKell", "cvkKestus", "cvkTahis", "cvkLiik",
                                          "cvkTooH", "cvkPaH", "cvkOhH", "cvkOoH"});
    return names;
}

const QStringList& ColumnSummadKindNimed()
{
    static const QStringList names = lst({"cskNormH", "cskTooH", "cskYleH", "cskPaH", "cskOhH", "cskOoH", "cskNVH",
                                          "cskPyhaH", "cskTooP", "cskHaigeP", "cskPuhkeP"});
    return names;
}

// Position equals the enumeration value here too: "lsiReziim" is 15, as is its caption.
const QStringList& LepinguSummaItemNimed()
{
    static const QStringList names =
        lst({"lsiPaevaH", "lsiOhtuH", "lsiOoH", "lsiTooH", "lsiNormH", "lsiYleH", "lsiQYleH", "lsiLuusH", "lsiNVH",
             "lsiPyhaH", "lsiTooP", "lsiHaigeP", "lsiPuhkusP", "lsiLisatasuSum", "lsiLahetP", "lsiReziim",
             "lsiValveH", "lsiPlaanTooH", "lsiYHPSaldoBOM", "lsiYHPSaldoEOM", "lsiVabastusP", "lsiTooseisakH",
             "lsiKoolitusH"});
    return names;
}

const QStringList& NormtundideLiikCaptions()
{
    return current().NormtundideLiikCaptions;
}

// The enumeration is unsigned, so the upper bound is the only one to check; it guards the plain
// array against a cast value such as 22.
int ColumnTootajaWidth(TColumnTootajaKind kind)
{
    return kind < ColumnTootajaCount ? TootajaVeerud[kind].width : 0;
}

int ColumnVahetusWidth(TColumnVahetusKind kind)
{
    return kind < ColumnVahetusCount ? VahetusVeergudeLaiused[kind] : 0;
}

// Takes a plain int, which can be negative, so both bounds are checked.
int KuupaevaColumnWidth(int veerg)
{
    return veerg >= 0 && veerg < 3 ? KuupaevaVeergudeLaiused[veerg] : 0;
}

QString ColumnTootajaPropPath(TColumnTootajaKind kind)
{
    return kind < ColumnTootajaCount ? QString::fromLatin1(TootajaVeerud[kind].propPath) : QString();
}

// With ctkEesnimi and ctkYleHPeriood in the set and Estonian in force the result is
// "Eesnimi,Tooline.Eesnimi,90","Ületundide_periood,YleHPeriood,30". An empty set gives an empty
// text.
QString BuildSelectTLepColumnListDefinitionStr(TColumnsTootaja columns)
{
    QStringList items;
    // Walking the enumeration, not the set, fixes the column order.
    for (int i = 0; i < ColumnTootajaCount; ++i) {
        const auto kind = static_cast<TColumnTootajaKind>(i);
        if (!columns.contains(kind))
            continue;
        QString caption = current().ColumnTootajaCaptions.value(i);
        // Commas also separate the three parts inside an item, so a caption used here must not
        // contain one.
        caption.replace(u' ', u'_');
        items << u'"' + caption + u',' + ColumnTootajaPropPath(kind) + u',' + QString::number(ColumnTootajaWidth(kind))
                     + u'"';
    }
    return items.join(u',');
}

// The contract must not be null, while its employee may be missing; the five personal columns are
// then empty. Dates that are not set and references without an object give an empty text as well.
QString GetTLColValue(IBOTooleping* leping, TColumnTootajaKind kind, TTimeStrKind timeFormat)
{
    const Ref<IBOTooline> tooline = leping->GetTooline();
    switch (kind) {
    case ctkUserDefined: return tooline ? tooline->GetTaisNimi() : QString();
    case ctkEesnimi: return tooline ? tooline->GetEesnimi() : QString();
    case ctkPerenimi: return tooline ? tooline->GetPerenimi() : QString();
    case ctkKood: return tooline ? tooline->GetExternID() : QString();
    case ctkIsikukood: return tooline ? tooline->GetIsikukood() : QString();
    case ctkAmet: return nimi(leping->GetAmet().get());
    case ctkAllyksus: return nimi(leping->GetAllyksys().get());
    case ctkOsakond: return nimi(leping->GetOsakond().get());
    case ctkProjekt: return nimi(leping->GetProjekt().get());
    case ctkKoormus: return leping->GetKoormus().twoDecimalText();
    case ctkAlates: return kuupaev(leping->GetAlates());
    case ctkKuni: return kuupaev(leping->GetKuni());
    case ctkNormPH: return MinsToTimeStr(leping->GetNormpaevaH(), timeFormat);
    case ctkTariif: return leping->GetTariif().twoDecimalText();
    case ctkYleHPeriood: return QString::number(leping->GetYleHPeriood());
    // Months count from 1 and the table from 0, so month 3 reads index 2. An unset month 0 asks
    // for index -1, for which value() returns the empty text.
    case ctkYleHPerAlgKuu: return SysNames().ShortMonthNames.value(leping->GetYleHPerAlgKuu() - 1);
    case ctkNormHLiik: return NormtundideLiikCaptions().value(leping->GetNormHLiik());
    case ctkTLAlates: return kuupaev(leping->GetLepingAlates());
    case ctkTLKuni: return kuupaev(leping->GetLepingKuni());
    case ctkTooHLiik: return nimi(leping->GetTooHMeetod().get());
    case ctkLepNr: return leping->GetLepinguNr();
    case ctkUkseKaart: return leping->GetParool();
    }
    // Each named kind has returned above, so this serves cast values only: 30 has no name in the
    // list and gives "30". The switch has no default, which lets the compiler warn about a kind
    // without a case.
    return ColumnTootajaKindNimed().value(kind, QString::number(kind));
}

// Minutes are the default, so a new sum that counts days, money or text needs its own case, or it
// is shown as a time.
TLepinguSummaLiik LepinguSummaLiik(TLepinguSummaItem item)
{
    switch (item) {
    case lsiTooP:
    case lsiHaigeP:
    case lsiPuhkusP:
    case lsiLahetP:
    case lsiVabastusP: return lslPaevad;
    case lsiLisatasuSum: return lslRaha;
    case lsiReziim: return lslTekst;
    default: return lslMinutid;
    }
}

QString LepinguSummaTekst(const TLepinguSumma& summa, TTimeStrKind timeFormat, bool blankIfZero)
{
    const TLepinguSummaLiik liik = LepinguSummaLiik(summa.Item);
    // A text sum is exempt from the zero test because its content is in Tekst and its Vaartus
    // normally stays 0. For a day sum of 0 the result is "0", or empty when blankIfZero is set.
    if (!summa.Olemas || (liik != lslTekst && blankIfZero && summa.Vaartus == 0))
        return {};
    switch (liik) {
    case lslMinutid: return MinsToTimeStr(static_cast<int>(summa.Vaartus), timeFormat);
    case lslPaevad: return QString::number(summa.Vaartus);
    // The raw value is in ten-thousandths: 125000 stands for 12.5 and is shown with two decimals.
    case lslRaha: return Currency::fromRaw(summa.Vaartus).twoDecimalText();
    case lslTekst: return summa.Tekst;
    }
    return {};
}

QString GUITimeFormatItems()
{
    const QStringList& items = GUIConstants().TimeFormatItems;
    // The separator carries the inner quotes, so only the outermost pair is added here.
    return u'"' + items.join(QStringLiteral("\",\"")) + u'"';
}
