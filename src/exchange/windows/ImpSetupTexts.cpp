/*
 * Puts the import pages' Estonian texts into the interface language, with the Estonian text itself
 * as the key. One table serves fixed captions and messages through ImpSetupText. A second, built
 * from the first and from the engine's messages, serves the findings about rows through
 * ImportFindingText. Source warnings take their own path and are translated one by one. Both
 * tables are made on first use and then shared.
 */
#include "exchange/windows/ImpSetupTexts.h"

#include "domain/BOImport.h"
#include "exchange/sources/TextTable.h"
#include "forms/base/EngineMessageTexts.h"
#include "forms/base/FormEnv.h"

// Each key is the text just as the code passes it, ampersands and line breaks included. Some keys
// are pieces to which a name is joined, so "Palun sisesta " and "Kõik andmed tabelist " end in a
// blank in both languages; without it the name would run into the word before it.
const TEnglishTexts& ImpSetupEnglishTexts()
{
    // Built once, on the first call, even when threads arrive together, and alive until the
    // program ends, so the returned reference stays valid.
    static const TEnglishTexts texts{
        // the kinds of data to import
        {QStringLiteral("Allüksused"), QStringLiteral("Departments")},
        {QStringLiteral("Jaoskonnad"), QStringLiteral("Sections")},
        {QStringLiteral("Ametid"), QStringLiteral("Positions")},
        {QStringLiteral("Töölised"), QStringLiteral("Employees")},
        {QStringLiteral("Töölepingud"), QStringLiteral("Contracts")},
        {QStringLiteral("Tööliigid"), QStringLiteral("Activity types")},
        {QStringLiteral("Vahetused"), QStringLiteral("Shifts")},
        {QStringLiteral("Analüütikakoodid"), QStringLiteral("Analytics codes")},
        {QStringLiteral("Lisatasu liigid"), QStringLiteral("Extra pay kinds")},
        {QStringLiteral("Tasuliigid"), QStringLiteral("Pay types")},
        {QStringLiteral("Lisatasud"), QStringLiteral("Extra pays")},
        {QStringLiteral("Puudumised"), QStringLiteral("Absences")},
        {QStringLiteral("Projektid"), QStringLiteral("Projects")},
        {QStringLiteral("Uksesüsteemi logi"), QStringLiteral("Door system log")},
        // the CSV page
        {QStringLiteral("Impordi &alates"), QStringLiteral("Import &from")},
        {QStringLiteral("&reast"), QStringLiteral("&row on")},
        {QStringLiteral("Välju &eraldab"), QStringLiteral("Fields &separated by")},
        {QStringLiteral("Veeru &sisu"), QStringLiteral("Column &content")},
        {QStringLiteral(", (koma)"), QStringLiteral(", (comma)")},
        {QStringLiteral("; (semikoolon)"), QStringLiteral("; (semicolon)")},
        {QStringLiteral("TAB (tabulaator)"), QStringLiteral("TAB (tab)")},
        {QStringLiteral("[ ] (tühik)"), QStringLiteral("[ ] (blank)")},
        {QStringLiteral("Ignoreeri seda veergu"), QStringLiteral("Ignore this column")},
        {QStringLiteral("Sisesta veeru väärtus..."), QStringLiteral("Enter the column's value...")},
        {QStringLiteral("Taasta veeru originaalväärtused"), QStringLiteral("Restore the column's original values")},
        {QStringLiteral("Palun sisesta "), QStringLiteral("Please enter ")},
        {QStringLiteral("Väärtus"), QStringLiteral("Value")},
        {QStringLiteral("Palun määra millistes veergudes andmed on!"),
         QStringLiteral("Please choose the columns that hold the data!")},
        // both pages' collection
        {QStringLiteral("Andmete kontroll, palun oota..."), QStringLiteral("Checking the data, please wait...")},
        {QStringLiteral("Andmete import katkestati!"), QStringLiteral("The import of the data was cancelled!")},
        // the database-file page
        {QStringLiteral("&Päring"), QStringLiteral("&Query")},
        {QStringLiteral("Päring millega imporditavad andmed Accessi andmebaasist loetakse"),
         QStringLiteral("The query that reads the data to import from the database")},
        {QStringLiteral("Tabelid"), QStringLiteral("Tables")},
        {QStringLiteral("Muuda päringut"), QStringLiteral("Edit the query")},
        {QStringLiteral("Muuda päringut..."), QStringLiteral("Edit the query...")},
        {QStringLiteral("Kõik andmed tabelist "), QStringLiteral("All data of the table ")},
        {QStringLiteral("Palun sisesta päring"), QStringLiteral("Please enter a query")},
        {QStringLiteral("Lubatud on kasutada ainult SELECT lauset!"), QStringLiteral("Only a SELECT statement is allowed!")},
        {QStringLiteral("Päringu käivitamine ebaõnnestus - palun kontrolli kas päring on korrektne.\r\n\r\n"),
         QStringLiteral("The query failed - please check that it is correct.\r\n\r\n")},
        {QStringLiteral("Välja %1 andmeveeruks on juba valitud veerg %2. Kas soovid selle asendada veeruga %3?"),
         QStringLiteral("Column %2 has already been chosen for the field %1. Do you want to replace it with column %3?")},
        {QStringLiteral("Palun sisesta päring mille alusel soovid andmeid importida."),
         QStringLiteral("Please enter the query that reads the data to import.")},
        {QStringLiteral("Välja "), QStringLiteral("The data column of the field ")},
        {QStringLiteral("Väljade "), QStringLiteral("The data columns of the fields ")},
        {QStringLiteral(" andmeveerg on määramata!\r\nPalun määra kõikide väljade andmeveerud."),
         QStringLiteral(" not chosen!\r\nPlease choose the data columns of all fields.")},
        // the query dialog
        {QStringLiteral("&Tabel"), QStringLiteral("&Table")},
        {QStringLiteral("&Väljad"), QStringLiteral("&Fields")},
        {QStringLiteral("Tühista"), QStringLiteral("Cancel")},
    };
    return texts;
}

QString ImpSetupText(const QString& text) { return InUILanguage(ImpSetupEnglishTexts(), text); }

// Outside English the warnings pass through as they came. A blank line parts them: A and B become
// "A\n\nB", a single warning gets no separator, and an empty list gives an empty string.
QString SourceWarningsText(const QStringList& warnings)
{
    QStringList shown;
    for (const QString& w : warnings)
        shown << (FormUILanguage() == uilEnglish ? sources::warningInEnglish(w) : w);
    return shown.join(QStringLiteral("\n\n"));
}

const TEnglishTexts& ImportFindingsEnglishTexts()
{
    // A lambda fills the table because its rows come from three places, one of them a loop, which
    // an initializer list cannot hold.
    static const TEnglishTexts texts = [] {
        // A copy, so the rows added below stay out of the engine's own table.
        TEnglishTexts t = EngineMessageEnglishTexts();
        // Counts in int because an enum has no ++ of its own. Both ends are included; a kind
        // numbered outside them gets no row here.
        for (int liik = ilAllyksus; liik <= ilUkseSLogi; ++liik) {
            // The key is the name the program displays for the kind, and its English is taken from
            // the captions table, so the two tables cannot differ. A kind displayed as "Ametid"
            // adds the row "Ametid", "Positions".
            const QString nimi = ImpordiLiigiKuvanimi(TImpordiLiik(liik));
            t.insert(nimi, EnglishText(ImpSetupEnglishTexts(), nimi));
        }
        // The numbered places keep their meaning when the word order changes. A field "Kogus"
        // holding "abc" gives: Välja "Kogus" väärtus "abc" ei ole arv! In English it reads: The
        // value "abc" of the field "Kogus" is not a number! The endings that fill %3 are rows of
        // their own, so a new ending needs a row too.
        t.insert(TEnglishTexts{
            // where a finding belongs
            {QStringLiteral("Rida %1"), QStringLiteral("Row %1")},
            {QStringLiteral("Rida %1: %2"), QStringLiteral("Row %1: %2")},
            {QStringLiteral("Rida %1 (%2): %3"), QStringLiteral("Row %1 (%2): %3")},
            // the lists of skipped rows and of rows to look at
            {QStringLiteral("Vahele jäeti %1 rida:"), QStringLiteral("%1 rows were left out:")},
            {QStringLiteral("%1 rida on juba andmebaasis (%2)."), QStringLiteral("%1 rows are in the database already (%2).")},
            {QStringLiteral("... ja veel %1 rida"), QStringLiteral("... and %1 more rows")},
            {QStringLiteral("Kontrolli %1 imporditud rida:"), QStringLiteral("Check %1 imported rows:")},
            // a field's text that is not what the field takes
            {QStringLiteral("Välja \"%1\" väärtus \"%2\" %3"), QStringLiteral("The value \"%2\" of the field \"%1\" %3")},
            {QStringLiteral("ei ole kuupäev (aaaa-kk-pp)!"), QStringLiteral("is not a date (yyyy-mm-dd)!")},
            {QStringLiteral("ei ole kuupäev ja kellaaeg (aaaa-kk-pp hh:mm)!"),
             QStringLiteral("is not a date and time (yyyy-mm-dd hh:mm)!")},
            {QStringLiteral("ei ole arv!"), QStringLiteral("is not a number!")},
            {QStringLiteral("ei ole täisarv!"), QStringLiteral("is not a whole number!")},
            {QStringLiteral("on liiga suur!"), QStringLiteral("is too large!")},
            {QStringLiteral("ei ole kellaaeg (tt:mm)!"), QStringLiteral("is not a clock time (hh:mm)!")},
            {QStringLiteral("ei ole kestus (tt:mm või tunnid, kuni %1 tundi)!"),
             QStringLiteral("is not a duration (hh:mm or hours, up to %1 hours)!")},
        });
        return t;
    }();
    return texts;
}

// A finding such as "Rida 5: ..." already has its values filled in and equals no key as it stands,
// hence MessageInUILanguage here and InUILanguage for the fixed captions.
QString ImportFindingText(const QString& text) { return MessageInUILanguage(ImportFindingsEnglishTexts(), text); }
