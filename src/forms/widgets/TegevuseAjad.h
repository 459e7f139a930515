#pragma once
// The six time fields of an activity (start clock, start interval after the shift start in hours and
// minutes, end clock, length in hours and minutes) and how a value typed into one of them moves the others;
// and where the system activity types sit in their shift. The rules work on the fields' values only, so
// that the activity editor applies them and a table of cases tests them.

#include "opf/BOBase.h"
#include "opf/TDateTime.h"

#include <QString>
#include <QStringList>

class IBOVahetus;

// The shift kind of an activities day: its activities are the day's work.
inline constexpr TBOID TegevustePaevaLiik = 8;
// The ID of the shift's kind; 0 without a shift or kind.
TBOID VahetuseLiigiID(IBOVahetus* vahetus);
// The minute of the day of a clock value; -1 for the empty date.
int PaevaMinut(TDateTime t);

// The time fields; the user's tab order of the activity editor lists them by these values.
enum TTooInputItem : quint8 { tiiAlgKell, tiiAlgTund, tiiAlgMinut, tiiLopKell, tiiKestusTund, tiiKestusMinut };
// "Algkellaaeg", "Algintervall, tunnid", ... in the order of the values (the settings page shows them).
const QStringList& TooInputItemNames();

// What the fields show.
struct TTegevuseAjad {
    QString algKell;  // as typed, "hh:nn" once the rules have written it
    int algTund = 0;
    int algMinut = 0;
    QString lopKell;
    int kestusTund = 0;
    int kestusMinut = 0;

    int intervall() const { return algTund * 60 + algMinut; }
    int kestus() const { return kestusTund * 60 + kestusMinut; }
    friend bool operator==(const TTegevuseAjad&, const TTegevuseAjad&) = default;
};

// What the rules know of the activity and its shift.
struct TTegevuseRaam {
    // The minute of the day the activity's shift starts (its reference); -1 when it has no shift.
    int viide = -1;
    // The shift's length; placement needs it (0: no placement).
    int vahetuseKestus = 0;
    // A schedule activity whose item has a shift: only such activities are placed by their type.
    bool paigutatav = false;
    // The owner is a shift with activities whose shift is of kind 8 (an activities day).
    bool tegevustePaev = false;
    // The minute of the day the owner's work starts (its earliest activity on an activities day); -1 none.
    int tooAlgus = -1;
    TBOID tooliik = 0;
    // The activity type lowers the work time (is not counted as work).
    bool vahendab = false;
    // The pre-holiday shortening of the item's day, in minutes (types 1 and 2).
    int lyhendus = 0;
};

// The minutes of the day of a clock text: blanks are dropped and the trimmed text must have five
// characters; -1 when it is no clock time (23:99, "8:3", empty).
int KellaMinutid(const QString& text);
// "hh:nn" of the time of day of the minutes (negative and past-midnight values wrap).
QString KellaTekst(int minutes);

// A value typed into a field: the field takes the text (the spin edits the number of it), then the
// fields it moves follow. A clock text that is no complete clock time changes no other field.
TTegevuseAjad TegevuseAegMuutus(const TTegevuseRaam& raam, TTegevuseAjad ajad, TTooInputItem field, const QString& text);

// The length changed: the end follows the start (for type 10 the start follows the end).
TTegevuseAjad KestuseMuutus(const TTegevuseRaam& raam, TTegevuseAjad ajad);
// The interval changed: with a reference, the start follows it, then the length rule.
TTegevuseAjad IntervalliMuutus(const TTegevuseRaam& raam, TTegevuseAjad ajad);

// Which fields placement by type leaves enabled.
struct TTegevusePaigutus {
    TTegevuseAjad ajad;
    bool algusLubatud = true;     // the start label and field
    bool intervallLubatud = true;  // the interval label and fields
    bool lopLubatud = true;       // the end label and field
};
// The fields of the activity once its type is chosen: types 1 and 2 take the shortening at the end of the
// shift, 3 starts at the shift's end, 6 with the shift, 10 ends where the shift starts; any other type (and
// an activity that is not placed) keeps the fields. The start and end follow a placed interval.
TTegevusePaigutus PaigutaTyybiJargi(const TTegevuseRaam& raam, TTegevuseAjad ajad);
