/*
 * Holds the column specs of the object lists in Estonian and English, and one current set that
 * WEXColumns() hands out. An item gives the caption, the property path and the width, and some
 * items have a fourth field. Only the captions are meant for the user; the property paths are the
 * same in both languages, because the cell texts are looked up by them.
 */
#include "forms/WEXColumns.h"

#include <QStringList>

namespace {

// Every item of a spec is written in double quotes.
QString spec(std::initializer_list<const char*> items)
{
    // The quotes keep the commas inside an item apart from those between items. For nimiKood the
    // result is "Nimi,Name,100,1","Kood,ExternalID,90", which is two items; without quotes it
    // would be seven loose fields. Nothing is escaped, so an item must not contain a double quote
    // itself.
    QStringList quoted;
    for (const char* item : items)
        quoted << QLatin1Char('"') + QString::fromUtf8(item) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

TWEXColumnSpecs estonian()
{
    TWEXColumnSpecs s;
    s.nimi = spec({"Nimi,Name,100,1"});
    s.nimiKood = spec({"Nimi,Name,100,1", "Kood,ExternalID,90"});
    s.vahetused = spec({"Nimi,Name,100,1", "Tähis,Tahis,40", "Alates,AlgKell,70", "Kuni,LopKell,70",
                        "Kestus,KestusDescription,70"});
    s.tooLiigid = spec({"Nimi,Name,100,1", "Tasuliik,Tasuliik,80", "Väh.töö.h,VahendabTootunde,60",
                        "Väh.norm.h,VahendabNormtunde,70"});
    s.tasuliigid = spec({"Nimi,Name,100,1", "Kood,ExternalID,90", "Üle_h,OnYletunnid,60"});
    s.tootajad = spec({"Eesnimi,Eesnimi,100", "Perenimi,Perenimi,100,1", "Isikukood,Isikukood,100", "Tab_nr,ExternID,80"});
    s.tootajaLepingud = spec({"Allüksus,Allyksus,100", "Amet,Amet,80", "Koormus,Koormus,60", "Alates,Alates,80",
                              "Kuni,Kuni,80"});
    // The five columns of tootajaLepingud with the same widths, plus the employee in front and
    // YleHPeriood after the load. A change to a shared column usually belongs in both specs.
    s.lepingudTootajaga = spec({"Töötaja,Tooline,100", "Allüksus,Allyksus,100", "Amet,Amet,80", "Koormus,Koormus,60",
                                "ÜhP,YleHPeriood,30", "Alates,Alates,80", "Kuni,Kuni,80"});
    s.reziimid = spec({"Nimi,Name,100,1"});
    s.tyypPaevad = spec({"Nimi,Name,100,1", "Töö_h,TooMinuteid,80"});
    s.teamid = spec({"Nimi,Name,100,1", "Brigadir,Boss,200", "Liikmeid,MemberCount,55"});
    s.projektid = spec({"Nimi,Name,100,1", "Kood,ExternalID,90", "Alates,Alates,80", "Kuni,Kuni,80"});
    s.kasutajad = spec({"Kasutaja,UserName,100", "Eesnimi,Eesnimi,100", "Perenimi,Perenimi,100", "Roll,Roll,100,1"});
    s.rutiinid = spec({"Nimi,Name,100,1", "Kiirklahv,HotKey,90"});
    s.lisatasud = spec({"Tasuliik,Lisatasu,100,1", "Summa,Summa,60", "Tunnid,Minuteid,80"});
    s.standardImpordid = spec({"Nimi,Name,100,1", "Objekt,ObjektiNimi,170"});
    return s;
}

TWEXColumnSpecs english()
{
    // Starting from the Estonian set means that a spec not assigned below, such as lisatasud or
    // standardImpordid, keeps its Estonian columns instead of being empty. When a column is added
    // to a spec in estonian(), the English one needs it too, since an assignment here replaces the
    // whole spec.
    TWEXColumnSpecs s = estonian();
    s.nimi = spec({"Name,Name,100,1"});
    s.nimiKood = spec({"Name,Name,100,1", "Code,ExternalID,90"});
    s.vahetused = spec({"Name,Name,100,1", "Mark,Tahis,40", "From,AlgKell,70", "Till,LopKell,70",
                        "Duration,KestusDescription,70"});
    s.tooLiigid = spec({"Name,Name,100,1", "Tasuliik,Tasuliik,80", "Väh.töö.h,VahendabTootunde,60",
                        "Väh.norm.h,VahendabNormtunde,70"});
    s.tasuliigid = spec({"Name,Name,100,1", "Code,ExternalID,90", "Overtime,OnYletunnid,60"});
    s.tootajad = spec({"First_name,Eesnimi,100", "Last_name,Perenimi,100,1", "ID_code,Isikukood,100", "Tab_nr,ExternID,80"});
    s.tootajaLepingud = spec({"Department,Allyksus,100", "Position,Amet,80", "Load,Koormus,60", "From,Alates,80",
                              "Valid,Kuni,80"});
    s.lepingudTootajaga = spec({"Employee,Tooline,100", "Department,Allyksus,100", "Position,Amet,80", "Load,Koormus,60",
                                "O.T.period,YleHPeriood,30", "From,Alates,80", "Valid,Kuni,80"});
    s.reziimid = spec({"Name,Name,100,1"});
    s.tyypPaevad = spec({"Name,Name,100,1", "Work_hrs,TooMinuteid,80"});
    s.teamid = spec({"Name,Name,100,1", "Leader,Boss,200", "Members,MemberCount,55"});
    s.projektid = spec({"Name,Name,100,1", "Code,ExternalID,90", "From,Alates,80", "Valid,Kuni,80"});
    s.kasutajad = spec({"User,UserName,100", "First_name,Eesnimi,100", "Last_name,Perenimi,100", "Role,Roll,100,1"});
    s.rutiinid = spec({"Name,Name,100,1", "Shortcut,HotKey,90"});
    return s;
}

TWEXColumnSpecs& current()
{
    // Estonian applies until a language is set.
    static TWEXColumnSpecs specs = estonian();
    return specs;
}

}  // namespace

const TWEXColumnSpecs& WEXColumns() { return current(); }

// Every language other than uilEnglish gets the Estonian set. The assignment changes the object
// that WEXColumns() refers to, so references stay valid but their texts change. Columns already
// parsed into a model keep their old captions until they are added again.
void SetWEXColumnsLanguage(TUILanguage language) { current() = language == uilEnglish ? english() : estonian(); }
