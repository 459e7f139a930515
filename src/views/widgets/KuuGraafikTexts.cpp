/*
 * Holds the Estonian-to-English dictionary of the month window and looks single texts up in it. A
 * caller passes the Estonian text it would show anyway; KuuGraafikText hands it, with the table,
 * to InUILanguage, which gives the form for the interface language. The table is built once and
 * shared by all lookups, so nothing has to be set up before the first call. Texts with %1-style
 * markers go through the lookup as bare patterns, and the caller fills in the values afterwards.
 */
#include "views/widgets/KuuGraafikTexts.h"

// The table lives in a function-local static, so it is built on the first call and not at program
// start; that keeps it independent of the order in which other global objects are initialised. C++
// guarantees that this first initialisation happens once even when two threads arrive together.
// Later calls only return the finished table.
const TEnglishTexts& KuuGraafikEnglishTexts()
{
    // A key has to repeat the Estonian text of the calling code character for character, including
    // leading and trailing spaces, quotes, dots and \r\n; a changed wording there needs the same
    // change here. The outer spaces of pieces such as " vahetuse " separate them from the text
    // they are joined to, so the English form keeps them. Markers are matched by number, not by
    // position, so a translation may reorder them: with 2024 as %1 and May as %2, "into %2 %1"
    // reads "into May 2024". Dropping a marker would shift the values of chained arg() calls.
    static const TEnglishTexts texts{
        // the cell menu
        {QStringLiteral("Lisa Tüüppäev"), QStringLiteral("Add Typical Day")},
        {QStringLiteral("Loo Reziimi graafik"), QStringLiteral("Create Regime Schedule")},
        {QStringLiteral("Käivita sisestus rutiin"), QStringLiteral("Run Entry Routine")},
        {QStringLiteral("Lisa Haigus"), QStringLiteral("Add Sickness")},
        {QStringLiteral("Lisa Puhkus"), QStringLiteral("Add Vacation")},
        {QStringLiteral("Lisa muu puudumine"), QStringLiteral("Add Other Absence")},
        {QStringLiteral("Lisa tööpäev"), QStringLiteral("Add Work Day")},
        {QStringLiteral("Lisa töövahetus"), QStringLiteral("Add Shift")},
        {QStringLiteral("Lisa tööpäev või vahetus"), QStringLiteral("Add Work Day or Shift")},
        {QStringLiteral("Muu tööpäev või vahetus..."), QStringLiteral("Other Work Day or Shift...")},
        {QStringLiteral("Lisa Tegevuste tööpäev"), QStringLiteral("Add Activities Day")},
        {QStringLiteral("Lisa..."), QStringLiteral("Add...")},
        {QStringLiteral("Lisa \"%1\""), QStringLiteral("Add \"%1\"")},
        {QStringLiteral("Veel..."), QStringLiteral("More...")},
        {QStringLiteral("Lisa Tegevus"), QStringLiteral("Add Activity")},
        {QStringLiteral("Lisa Hilinemine"), QStringLiteral("Add Lateness")},
        {QStringLiteral("Lisa Lisatasu"), QStringLiteral("Add Extra Pay")},
        {QStringLiteral("Lõika vahetus"), QStringLiteral("Cut Shift")},
        {QStringLiteral("Kopeeri vahetus"), QStringLiteral("Copy Shift")},
        {QStringLiteral("Kleebi vahetus"), QStringLiteral("Paste Shift")},
        {QStringLiteral("Kustuta"), QStringLiteral("Delete")},
        // the contract menu
        {QStringLiteral("Ava töötaja kaart"), QStringLiteral("Open Employee Card")},
        {QStringLiteral("Ava töötaja kuu vaade"), QStringLiteral("Open Employee's Month View")},
        {QStringLiteral("Määra kuu normtunnid"), QStringLiteral("Set Month's Norm Hours")},
        {QStringLiteral("Sisesta töölepingu kuu normtunnid"), QStringLiteral("Enter the contract's norm hours of the month")},
        {QStringLiteral("Värskenda töölepingu graafikut"), QStringLiteral("Refresh Contract's Schedule")},
        {QStringLiteral("Kopeeri kuu graafik"), QStringLiteral("Copy Month Schedule")},
        {QStringLiteral("Kleebi kuu graafik"), QStringLiteral("Paste Month Schedule")},
        {QStringLiteral("Kinnita graafiku planeering"), QStringLiteral("Confirm Schedule Plan")},
        {QStringLiteral("Tühista graafiku planeering"), QStringLiteral("Cancel Schedule Plan")},
        {QStringLiteral("Kustuta kuu graafik"), QStringLiteral("Delete Month Schedule")},
        // the grid's group rows
        {QStringLiteral(" määramata"), QStringLiteral(" not set")},
        {QStringLiteral("{määramata}"), QStringLiteral("{not set}")},
        // questions and messages
        {QStringLiteral("Antud vahetuse liik on implementeerimata!"), QStringLiteral("This kind of shift is not implemented!")},
        {QStringLiteral(" vahetuse "), QStringLiteral(" shift ")},
        {QStringLiteral(" vahetused "), QStringLiteral(" shifts ")},
        {QStringLiteral(" (tööaega %1)"), QStringLiteral(" (working time %1)")},
        {QStringLiteral("Ei saa vahetust lisada kuna see kattub juba olemasoleva vahetusega."),
         QStringLiteral("Cannot add the shift: it overlaps a shift already in the schedule.")},
        {QStringLiteral("Kas soovid töötaja %1 (tabnr: %2; amet: %3)%4\r\n kuupäeval %5 asendada \"%6\"-ga?"),
         QStringLiteral("Do you want to replace employee %1's (no.: %2; job: %3)%4\r\n on %5 with \"%6\"?")},
        {QStringLiteral("%1 %2 kuusse ei saa vahetust kleepida, kuna see kuu on lukus!"),
         QStringLiteral("The shift cannot be pasted into %2 %1: the month is locked!")},
        {QStringLiteral("Tööleping ei kehti kuupäeval %1, vahetust ei saa sinna kleepida!"),
         QStringLiteral("The contract is not valid on %1: the shift cannot be pasted there!")},
        {QStringLiteral("Normtunnid"), QStringLiteral("Norm hours")},
        {QStringLiteral("Ei saa kuu normtunde määrata kuna normtunnid peavad olema suuremad kui 0."),
         QStringLiteral("Cannot set the month's norm hours: they must be greater than 0.")},
        {QStringLiteral("Töölepingu \"%1\" graafiku planeeritud töötundide arv erineb normtundidest (%2). Kas soovid "
                        "siiski selle plaani kinnitada?"),
         QStringLiteral("The planned working hours of the schedule of contract \"%1\" differ from its norm hours (%2). "
                        "Do you still want to confirm this plan?")},
        {QStringLiteral("Töölepingu \"%1\" graafiku planeering on kinnitatud."),
         QStringLiteral("The schedule plan of contract \"%1\" is confirmed.")},
        {QStringLiteral("Kas tõesti soovid töölepingu\r\n\r\n\t%1\r\n\r\n%2 %3 graafiku planeeringut tühistada?"),
         QStringLiteral("Do you really want to cancel the schedule plan of %2 %3 of the contract\r\n\r\n\t%1?")},
        {QStringLiteral("Graafiku planeering on tühistatud."), QStringLiteral("The schedule plan is cancelled.")},
        {QStringLiteral("Palun oota..."), QStringLiteral("Please wait...")},
        // the details panel
        {QStringLiteral("Kas tõesti soovid töötajalt %1 kustutada vahetuse \"%2\" kuupäeval %3 ?"),
         QStringLiteral("Do you really want to delete the shift \"%2\" of %1 on %3?")},
        {QStringLiteral("Hilinemise pikkus"), QStringLiteral("Length of lateness")},
        {QStringLiteral("Kuu summad"), QStringLiteral("Month's totals")},
        {QStringLiteral("Tööpäeva andmed"), QStringLiteral("Work day's data")},
        {QStringLiteral("Töölepingu andmed"), QStringLiteral("Contract's data")},
        {QStringLiteral("Konverteeri tööluusiks"), QStringLiteral("Convert to Downtime")},
        {QStringLiteral("Vali..."), QStringLiteral("Choose...")},
        {QStringLiteral("kinnitatud"), QStringLiteral("confirmed")},
        {QStringLiteral("puudub"), QStringLiteral("none")},
    };
    // The reference stays valid until the program ends, because the table is static and const.
    // Callers may keep it or its address without owning anything.
    return texts;
}

// Call this with the pattern before arg() fills it. For example "Lisa \"%1\"" is a key, but the
// same text with a shift's name already in place of %1 is not, so it has no English form here.
QString KuuGraafikText(const QString& text) { return InUILanguage(KuuGraafikEnglishTexts(), text); }
