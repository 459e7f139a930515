/*
 * Pairs the Estonian texts of several editors with their English forms in four tables, and looks a
 * text up in the table of its own family. A window either takes a whole table, for the captions it
 * already carries, or passes a single message through the matching text function. That function
 * hands the text and its one table to InUILanguage, so an entry in another family's table does not
 * help it. The Estonian text is the key, so the literal in a window and the one here have to stay
 * the same to the letter.
 */
#include "forms/editors/EditorTexts.h"

// Holds the routine editor's texts first, then those of a single activity, then those of the run,
// all in one table. The ampersand is part of a key: "&Tegevus" and "Tegevus" are two entries,
// giving "&Activity" and "Activity", and so are "Tingi&mus" and "Tingimus".
const TEnglishTexts& RoutineEnglishTexts()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid and later calls build nothing. A key holds the bare %1, so a message has to be looked
    // up before its value is filled in: a text that already names the hotkey would match no entry.
    // The English form has to carry the same marks, or the value would have nowhere to go.
    static const TEnglishTexts texts{
        // the routine
        {QStringLiteral("Sisestusrutiin"), QStringLiteral("Entry routine")},
        {QStringLiteral("&Kiirklahv"), QStringLiteral("&Hotkey")},
        {QStringLiteral("&Vahetus"), QStringLiteral("&Shift")},
        {QStringLiteral("Lisa Tegevus"), QStringLiteral("Add Activity")},
        {QStringLiteral("Muuda Tegevust"), QStringLiteral("Edit Activity")},
        {QStringLiteral("Kustuta Tegevus"), QStringLiteral("Delete Activity")},
        {QStringLiteral("&Nimi"), QStringLiteral("&Name")},
        {QStringLiteral("Liiguta üles"), QStringLiteral("Move up")},
        {QStringLiteral("Liiguta alla"), QStringLiteral("Move down")},
        {QStringLiteral("Tingimus"), QStringLiteral("Condition")},
        {QStringLiteral("Rutiinile ei ole valitud kiirklahvi. Kas soovid salvestada rutiini ilma kiirklahvita?"),
         QStringLiteral("The routine has no hotkey. Do you want to save it without one?")},
        {QStringLiteral("Kiirklahv \"%1\" on juba kasutusel!"), QStringLiteral("The hotkey \"%1\" is already in use!")},
        {QStringLiteral("Kas tõesti soovid rutiini tegevuse \"%1\" kustutada?"),
         QStringLiteral("Do you really want to delete the routine's activity \"%1\"?")},
        // one activity of the routine
        {QStringLiteral("Rutiini tegevus"), QStringLiteral("Routine activity")},
        {QStringLiteral("Tingi&mus"), QStringLiteral("Co&ndition")},
        {QStringLiteral("&Tegevus"), QStringLiteral("&Activity")},
        {QStringLiteral("&Algus"), QStringLiteral("&Start")},
        {QStringLiteral("&Kestus"), QStringLiteral("&Duration")},
        {QStringLiteral("<i>Küsi käivitamisel:</i>"), QStringLiteral("<i>Ask when run:</i>")},
        {QStringLiteral("<i>või kindel väärtus:</i>"), QStringLiteral("<i>or a fixed value:</i>")},
        {QStringLiteral("Tasu&liik"), QStringLiteral("Pay t&ype")},
        {QStringLiteral("Allüksu&s"), QStringLiteral("De&partment")},
        {QStringLiteral("&Jaoskond"), QStringLiteral("Sect&ion")},
        {QStringLiteral("&Projekt"), QStringLiteral("P&roject")},
        {QStringLiteral("Märgitud: küsitakse rutiini käivitamisel; märkimata: kehtib kõrval valitud väärtus"),
         QStringLiteral("Ticked: asked when the routine runs; not ticked: the value beside it holds")},
        {QStringLiteral("Lisa tegevus kui on täidetud"), QStringLiteral("Add the activity when met")},
        {QStringLiteral("Sisestatakse"), QStringLiteral("Entered when run")},
        {QStringLiteral("peale vahetuse algust"), QStringLiteral("after the shift's start")},
        {QStringLiteral("enne vahetuse lõppu"), QStringLiteral("before the shift's end")},
        {QStringLiteral("vahetuse keskel"), QStringLiteral("in the middle of the shift")},
        // running it
        {QStringLiteral("Vahetuse andmete sisestamine"), QStringLiteral("Entering the shift's data")},
        {QStringLiteral("Tegevus"), QStringLiteral("Activity")},
        {QStringLiteral("Salvesta"), QStringLiteral("Save")},
        {QStringLiteral("Tundmatu alguse tüüp!"), QStringLiteral("Unknown kind of start!")},
    };
    return texts;
}

// Pass the text just as the table has it, ampersand and %1 included, and fill in the marks on the
// result; the values then go into whichever language comes back.
QString RoutineText(const QString& text) { return InUILanguage(RoutineEnglishTexts(), text); }

// Some entries, such as "&Kestus" and "&Jaoskond", repeat those of the routine table, because each
// text function searches its own table alone. A better English word for one of them has to be put
// into both tables, or the two editors will name the same field differently.
const TEnglishTexts& ActivityEnglishTexts()
{
    // The department is keyed "Allük&sus" here, "Allüksu&s" in the routine table and "&Allüksus"
    // in the extra-pay one: the Alt letter differs between the windows, and the key has to follow
    // it. The texts about a failed save are pieces of one message. The heading ends in a colon and
    // two line breaks, which the English form keeps, and the reasons begin in lower case because
    // they continue it.
    static const TEnglishTexts texts{
        {QStringLiteral("&Tegevus"), QStringLiteral("&Activity")},
        {QStringLiteral("&Alates"), QStringLiteral("&From")},
        {QStringLiteral("Alg &intervall"), QStringLiteral("Start &interval")},
        {QStringLiteral("K&uni"), QStringLiteral("T&ill")},
        {QStringLiteral("&Kestus"), QStringLiteral("&Duration")},
        {QStringLiteral("Tasu&liik"), QStringLiteral("Pay t&ype")},
        {QStringLiteral("Allük&sus"), QStringLiteral("De&partment")},
        {QStringLiteral("&Jaoskond"), QStringLiteral("Sect&ion")},
        {QStringLiteral("&Projekt"), QStringLiteral("P&roject")},
        {QStringLiteral("A&nalüütika"), QStringLiteral("A&nalytics")},
        {QStringLiteral("Nimi"), QStringLiteral("Name")},
        {QStringLiteral("Kood"), QStringLiteral("Code")},
        {QStringLiteral("Lisa"), QStringLiteral("Add")},
        {QStringLiteral("Kustuta"), QStringLiteral("Delete")},
        {QStringLiteral("Tegevuse alguskellaaeg"), QStringLiteral("The activity's start time")},
        {QStringLiteral("Tegevuse algusaja intervall vahetuse algusest"),
         QStringLiteral("The activity's start as a time after the shift's start")},
        {QStringLiteral("Tegevuse lõppkellaaeg"), QStringLiteral("The activity's end time")},
        {QStringLiteral("Tegevuse kestus (pikkus tundides ja minutites)"),
         QStringLiteral("The activity's duration (hours and minutes)")},
        {QStringLiteral("Algintervalli tunnid"), QStringLiteral("Hours of the start interval")},
        {QStringLiteral("Algintervalli minutid"), QStringLiteral("Minutes of the start interval")},
        {QStringLiteral("Kestuse tunnid"), QStringLiteral("Hours of the duration")},
        {QStringLiteral("Kestuse minutid"), QStringLiteral("Minutes of the duration")},
        {QStringLiteral("Projekt mille raames töö teostati"), QStringLiteral("The project the work was done for")},
        {QStringLiteral("Valitud tööliik on mõeldud pühadeelse (seadusega) lühendatud tööpäeva märkimiseks. %1 ei ole "
                        "pühadeelne päev. Kas oled kindel, et valisid õige tööliigi?"),
         QStringLiteral("The chosen kind of work marks the working day shortened (by law) before a public holiday. %1 is "
                        "not such a day. Are you sure you chose the right kind of work?")},
        {QStringLiteral("Tegevuse salvestamine ei õnnestunud kuna:\r\n\r\n"),
         QStringLiteral("The activity could not be saved because:\r\n\r\n")},
        {QStringLiteral("tegevuse kestus peab olema määratud. Palun sisesta tegevuse alguse ja lõpu kellaajad"),
         QStringLiteral("the activity's duration must be set. Please enter its start and end times")},
        {QStringLiteral("tegevuse nimi peab olema määratud, palun vali see nimekirjast"),
         QStringLiteral("the activity's name must be set; please choose it from the list")},
        {QStringLiteral("peab olema määratud mis graafiku päeva alla antud tegevus kuulub"),
         QStringLiteral("the schedule day the activity belongs to must be set")},
        {QStringLiteral("tegevuse alguskellaaeg peab olema määratud"), QStringLiteral("the activity's start time must be set")},
    };
    return texts;
}

// The heading of a failed save and its reasons are separate entries, so each is looked up by
// itself and joined afterwards; the joined message is no key.
QString ActivityText(const QString& text) { return InUILanguage(ActivityEnglishTexts(), text); }

// Covers the extra-pay editor and the calculator of its amount, which mark the same words
// differently. "Tööa&eg" and "&Tööaeg" are two keys that both give "Working &time", while "&Summa"
// gives "&Amount" and the bare "Summa" gives "Amount".
const TEnglishTexts& ExtraPayEnglishTexts()
{
    // No message here has a %1, so each can be shown as it comes back. The 30 days in the date
    // warning are plain text and set no limit: if the limit tested changes, the key, its English
    // form and the literal in the editor have to change together.
    static const TEnglishTexts texts{
        {QStringLiteral("&Töötaja"), QStringLiteral("&Employee")},
        {QStringLiteral("&Allüksus"), QStringLiteral("De&partment")},
        {QStringLiteral("&Projekt"), QStringLiteral("P&roject")},
        {QStringLiteral("&Lisatasu"), QStringLiteral("&Extra pay")},
        {QStringLiteral("Tööa&eg"), QStringLiteral("Working &time")},
        {QStringLiteral("&Summa"), QStringLiteral("&Amount")},
        {QStringLiteral("&Kuupäev"), QStringLiteral("&Date")},
        {QStringLiteral("Arvuta lisatasu summa"), QStringLiteral("Calculate the extra pay's amount")},
        {QStringLiteral("Lisatasu summaks on 0 (null). Kas tõesti soovid salvestada lisatasu summaga null?"),
         QStringLiteral("The extra pay's amount is 0 (zero). Do you really want to save an extra pay of zero?")},
        {QStringLiteral("Sisestatud kuupäev erineb tänasest kuupäevast rohkem kui 30 päeva. Kas see on ikka õige kuupäev?"),
         QStringLiteral("The date entered is more than 30 days away from today. Is it the right date?")},
        {QStringLiteral("Tööleping peab lisatasu kuupäeval kehtima!"),
         QStringLiteral("The contract must be valid on the extra pay's date!")},
        // the calculator
        {QStringLiteral("&Tööaeg"), QStringLiteral("Working &time")},
        {QStringLiteral("&Protsent"), QStringLiteral("&Percent")},
        {QStringLiteral("Tariif"), QStringLiteral("Tariff")},
        {QStringLiteral("Summa"), QStringLiteral("Amount")},
    };
    return texts;
}

// Searches the extra-pay table alone: "&Projekt" would be found through the routine and activity
// functions too, but "&Lisatasu" stands only here.
QString ExtraPayText(const QString& text) { return InUILanguage(ExtraPayEnglishTexts(), text); }

// Serves the contract editor, its monthly norm hours and the employee's list of contracts.
// Capitals tell some keys apart: "Kuu normtunnid" gives "Month's norm hours" and "Kuu Normtunnid"
// gives "Month's Norm Hours", so the case of a key must not be evened out. The spaces around "
// Tööleping kehtib " belong to the key as well.
const TEnglishTexts& ContractEnglishTexts()
{
    // The marks are filled by number and not by place, so a translation may reorder them. The
    // question about default norm hours has %2 %3 in Estonian and %3 %2 in English: with 2024 as
    // %2 and May as %3 the English reads "May 2024". A long text is written as adjacent literals
    // that join with nothing between them, hence the space kept before a closing quote; without it
    // two words would run together and the key would no longer match.
    static const TEnglishTexts texts{
        // the contract
        {QStringLiteral("Tööleping"), QStringLiteral("Contract")},
        {QStringLiteral("Kaar&di nr"), QStringLiteral("Car&d no")},
        {QStringLiteral("Kun&i"), QStringLiteral("T&ill")},
        {QStringLiteral("Ajaarvestus"), QStringLiteral("Time keeping")},
        {QStringLiteral(" Tööleping kehtib "), QStringLiteral(" Contract valid ")},
        {QStringLiteral("Kuupäev millest alates antud tööleping kehtib"), QStringLiteral("The date the contract is valid from")},
        {QStringLiteral("Kuupäev milleni antud tööleping kehtib"), QStringLiteral("The date the contract is valid until")},
        {QStringLiteral("Ületundide periood"), QStringLiteral("Overtime period")},
        {QStringLiteral("Normtundide arvutamise meetod"), QStringLiteral("How the norm hours are counted")},
        {QStringLiteral("Tunnuse nimi"), QStringLiteral("Tag name")},
        {QStringLiteral("Lisa Tunnus"), QStringLiteral("Add Tag")},
        {QStringLiteral("Lisa töölepingule tunnus"), QStringLiteral("Add a tag to the contract")},
        {QStringLiteral("Kustuta Tunnus"), QStringLiteral("Delete Tag")},
        {QStringLiteral("Kustuta töölepingult tunnus"), QStringLiteral("Delete the tag from the contract")},
        {QStringLiteral("Aasta / kuu"), QStringLiteral("Year / month")},
        {QStringLiteral("Määra normtunnid"), QStringLiteral("Set Norm Hours")},
        {QStringLiteral("Määra valitud kuu normtunnid"), QStringLiteral("Set the chosen month's norm hours")},
        {QStringLiteral("Vaikimisi normtunnid"), QStringLiteral("Default Norm Hours")},
        {QStringLiteral("Taasta antud kuu normtundidena töölepingus määratud normtundide arv"),
         QStringLiteral("Give the month the contract's own norm hours again")},
        {QStringLiteral("Kuu normtunnid salvestatakse kohe (Tühista neid tagasi ei võta). Neid saab määrata salvestatud "
                        "töölepingule, mille normtundide arvutamise meetod on \"fikseeritud normkuu\"."),
         QStringLiteral("The month's norm hours are saved at once (Cancel does not take them back). They can be set on a "
                        "saved contract whose norm hours are counted by \"fixed norm month\".")},
        {QStringLiteral("Kuu normtunnid"), QStringLiteral("Month's norm hours")},
        {QStringLiteral("Normtööpäeva pikkus"), QStringLiteral("Length of the norm work day")},
        {QStringLiteral("Tunnus \"%1\" on juba nimekirjas!"), QStringLiteral("The tag \"%1\" is already in the list!")},
        {QStringLiteral("Kas soovid töölepingult tunnuse \"%1\" kustutada?"),
         QStringLiteral("Do you want to delete the tag \"%1\" from the contract?")},
        {QStringLiteral("Kuu Normtunnid"), QStringLiteral("Month's Norm Hours")},
        {QStringLiteral("Kas soovid töötaja %1 kuu %2 %3 normtundideks määrata töölepingus vaikimisi ettenäthtud %4?"),
         QStringLiteral("Do you want to give %1 for %3 %2 the contract's default norm hours %4?")},
        // the employee's contracts
        {QStringLiteral("Lisa tööleping"), QStringLiteral("Add Contract")},
        {QStringLiteral("Muuda töölepingut"), QStringLiteral("Edit Contract")},
        {QStringLiteral("Kustuta tööleping"), QStringLiteral("Delete Contract")},
        {QStringLiteral("Sisesta töötajale uus tööleping"), QStringLiteral("Enter a new contract for the employee")},
        {QStringLiteral("Muuda valtud töölepingu andmeid"), QStringLiteral("Edit the chosen contract's data")},
        {QStringLiteral("Kustuta valitud tööleping"), QStringLiteral("Delete the chosen contract")},
        {QStringLiteral("Lõpeta tööleping"), QStringLiteral("End Contract")},
        {QStringLiteral("Lisa lepingu muudatus"), QStringLiteral("Add Contract Change")},
        {QStringLiteral("Kas tõesti soovid töölepingu %1 lõpetada kuupäeval %2 ?"),
         QStringLiteral("Do you really want to end the contract %1 on %2?")},
        {QStringLiteral("\r\n\r\nTähelepanu! Töölepingu lõpetamisel kustutatakse tema graafiku see osa, mis jääb "
                        "peale antud kuupäeva!"),
         QStringLiteral("\r\n\r\nAttention! Ending the contract deletes the part of its schedule after that date!")},
        {QStringLiteral("Tähelepanu! Kui töötaja lahkub firmast, siis tuleks tema tööleping lõpetada, mitte "
                        "kustutada.\r\n\r\nKas soovid siiski töölepingut \"%1\" kustutada?"),
         QStringLiteral("Attention! When an employee leaves the company, their contract should be ended, not "
                        "deleted.\r\n\r\nDo you still want to delete the contract \"%1\"?")},
        {QStringLiteral("Töölepingu kustutamine ebaõnnestus - ilmselt on see tööleping mingite teiste andmetega "
                        "seotud.\r\n\r\nVeateade:\r\n"),
         QStringLiteral("The contract could not be deleted: it is probably linked to other data.\r\n\r\nError:\r\n")},
    };
    return texts;
}

// Some messages are put together from parts. The warning about the deleted schedule begins with
// two line breaks so that it can follow the question about ending the contract, and the text about
// a failed deletion ends with one so that the error can follow. Look up each part before joining,
// and fill in %1 and %2 of the question after the lookup.
QString ContractText(const QString& text) { return InUILanguage(ContractEnglishTexts(), text); }
