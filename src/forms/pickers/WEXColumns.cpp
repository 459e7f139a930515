/*
 * Builds the column specs from a table of captions in two languages and keeps one current set for
 * the whole program. Each table row is tied to a member of TWEXColumnSpecs by a pointer to member,
 * so a single loop fills the struct. The set is built in Estonian on first use, and a language
 * switch builds a complete new set and assigns it over the same object. A reference from
 * WEXColumns() therefore stays valid and shows the new texts, while a string copied out earlier
 * keeps the old ones.
 */
#include "forms/pickers/WEXColumns.h"

#include <QStringList>

namespace {

using Items = std::initializer_list<const char*>;

// One column spec in both languages; a row without English items keeps its Estonian columns.
struct TSpecRow {
    // The member this row fills; a member without a row in the table stays an empty string.
    QString TWEXColumnSpecs::*spec;
    // An initializer_list only points at its array. The arrays live as long as Rows because the
    // braces initialise these members directly in a namespace-scope aggregate; giving the struct a
    // constructor that takes the lists would leave them dangling.
    Items estonian;
    Items english;
};

// The first part of an item is the header, the second names the column's data. Both languages must
// keep the same names in the same order, since only headers are translated: "Kood,ExternalID,90"
// and "Code,ExternalID,90" show the same data.
const TSpecRow Rows[] = {
    {&TWEXColumnSpecs::nimi, {"Nimi,Name,100,1"}, {"Name,Name,100,1"}},
    {&TWEXColumnSpecs::nimiKood, {"Nimi,Name,100,1", "Kood,ExternalID,90"}, {"Name,Name,100,1", "Code,ExternalID,90"}},
    {&TWEXColumnSpecs::vahetused,
     {"Nimi,Name,100,1", "Tähis,Tahis,40", "Alates,AlgKell,70", "Kuni,LopKell,70", "Kestus,KestusDescription,70"},
     {"Name,Name,100,1", "Mark,Tahis,40", "From,AlgKell,70", "Till,LopKell,70", "Duration,KestusDescription,70"}},
    {&TWEXColumnSpecs::tooLiigid,
     {"Nimi,Name,100,1", "Tasuliik,Tasuliik,80", "Väh.töö.h,VahendabTootunde,60", "Väh.norm.h,VahendabNormtunde,70"},
     {"Name,Name,100,1", "Tasuliik,Tasuliik,80", "Väh.töö.h,VahendabTootunde,60", "Väh.norm.h,VahendabNormtunde,70"}},
    {&TWEXColumnSpecs::tasuliigid, {"Nimi,Name,100,1", "Kood,ExternalID,90", "Üle_h,OnYletunnid,60"},
     {"Name,Name,100,1", "Code,ExternalID,90", "Overtime,OnYletunnid,60"}},
    {&TWEXColumnSpecs::tootajad,
     {"Eesnimi,Eesnimi,100", "Perenimi,Perenimi,100,1", "Isikukood,Isikukood,100", "Tab_nr,ExternID,80"},
     {"First_name,Eesnimi,100", "Last_name,Perenimi,100,1", "ID_code,Isikukood,100", "Tab_nr,ExternID,80"}},
    {&TWEXColumnSpecs::tootajaLepingud,
     {"Allüksus,Allyksus,100", "Amet,Amet,80", "Koormus,Koormus,60", "Alates,Alates,80", "Kuni,Kuni,80"},
     {"Department,Allyksus,100", "Position,Amet,80", "Load,Koormus,60", "From,Alates,80", "Valid,Kuni,80"}},
    {&TWEXColumnSpecs::lepingudTootajaga,
     {"Töötaja,Tooline,100", "Allüksus,Allyksus,100", "Amet,Amet,80", "Koormus,Koormus,60", "ÜhP,YleHPeriood,30",
      "Alates,Alates,80", "Kuni,Kuni,80"},
     {"Employee,Tooline,100", "Department,Allyksus,100", "Position,Amet,80", "Load,Koormus,60",
      "O.T.period,YleHPeriood,30", "From,Alates,80", "Valid,Kuni,80"}},
    {&TWEXColumnSpecs::reziimid, {"Nimi,Name,100,1"}, {"Name,Name,100,1"}},
    {&TWEXColumnSpecs::tyypPaevad, {"Nimi,Name,100,1", "Töö_h,TooMinuteid,80"}, {"Name,Name,100,1", "Work_hrs,TooMinuteid,80"}},
    {&TWEXColumnSpecs::teamid, {"Nimi,Name,100,1", "Brigadir,Boss,200", "Liikmeid,MemberCount,55"},
     {"Name,Name,100,1", "Leader,Boss,200", "Members,MemberCount,55"}},
    {&TWEXColumnSpecs::projektid, {"Nimi,Name,100,1", "Kood,ExternalID,90", "Alates,Alates,80", "Kuni,Kuni,80"},
     {"Name,Name,100,1", "Code,ExternalID,90", "From,Alates,80", "Valid,Kuni,80"}},
    {&TWEXColumnSpecs::kasutajad, {"Kasutaja,UserName,100", "Eesnimi,Eesnimi,100", "Perenimi,Perenimi,100", "Roll,Roll,100,1"},
     {"User,UserName,100", "First_name,Eesnimi,100", "Last_name,Perenimi,100", "Role,Roll,100,1"}},
    {&TWEXColumnSpecs::rutiinid, {"Nimi,Name,100,1", "Kiirklahv,HotKey,90"}, {"Name,Name,100,1", "Shortcut,HotKey,90"}},
    {&TWEXColumnSpecs::lisatasud, {"Tasuliik,Lisatasu,100,1", "Summa,Summa,60", "Tunnid,Minuteid,80"}, {}},
    {&TWEXColumnSpecs::standardImpordid, {"Nimi,Name,100,1", "Objekt,ObjektiNimi,170"}, {}},
};

// Every item of a spec is written in double quotes.
QString spec(Items items)
{
    // The quotes keep the commas inside an item apart from those between items: nimiKood becomes
    // "Nimi,Name,100,1","Kood,ExternalID,90". Nothing is escaped, so an item must not contain a
    // double quote.
    QStringList quoted;
    for (const char* item : items)
        quoted << QLatin1Char('"') + QString::fromUtf8(item) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

TWEXColumnSpecs specsIn(TUILanguage language)
{
    TWEXColumnSpecs s;
    for (const TSpecRow& row : Rows)
        s.*row.spec = spec(language == uilEnglish && row.english.size() != 0 ? row.english : row.estonian);
    return s;
}

// The local static is built at the first call, after which the same object is handed out for
// reading and for replacing.
TWEXColumnSpecs& current()
{
    static TWEXColumnSpecs specs = specsIn(uilEstonian);
    return specs;
}

}  // namespace

const TWEXColumnSpecs& WEXColumns() { return current(); }

void SetWEXColumnsLanguage(TUILanguage language) { current() = specsIn(language); }
