#pragma once
// What the demo organisation is made of: Estonian names and personal codes, the registers, the shifts with
// their activities and the regimes, and how the employees are spread over them. DemoBuild stores it all
// through the engine.

#include <QString>
#include <QStringList>

#include <vector>

namespace demo {

// A small random source that gives the same sequence for the same seed on every machine and library
// (SplitMix64): two runs with one seed make the same rows.
class TJuhus {
public:
    explicit TJuhus(quint64 seed) : m_state(seed) {}
    quint64 next();
    // 0 <= value < n (n > 0).
    int alla(int n);
    // True in about protsent cases of 100.
    bool voimalus(int protsent) { return alla(100) < protsent; }

private:
    quint64 m_state;
};

// A valid Estonian personal code: century and sex, birth date, serial number 1..999, check digit.
QString Isikukood(bool mees, int aasta, int kuu, int paev, int jarjekord);

const QStringList& MeesteEesnimed();
const QStringList& NaisteEesnimed();
const QStringList& Perenimed();

// --- registers

struct TNimiKood {
    const char* nimi;
    const char* kood;
};

// A unit with its two departments and its job titles (the first is its leader's).
struct TYksuseKirjeldus {
    const char* nimi;
    const char* kood;
    const char* osakonnad[2];
    const char* ametid[3];
};
const std::vector<TYksuseKirjeldus>& Yksused();

// Pay types; the flag marks the overtime pay type.
struct TTasuliigiKirjeldus {
    const char* nimi;
    const char* kood;
    bool yletunnid;
};
const std::vector<TTasuliigiKirjeldus>& Tasuliigid();

// The activity types a planner adds to the system's own (by name of the pay type they get by default).
struct TTooliigiKirjeldus {
    const char* nimi;
    const char* tasuliik;  // nullptr: none
    bool vahendabNormtunde;
    bool vahendabTootunde;
};
const std::vector<TTooliigiKirjeldus>& Tooliigid();

const std::vector<TNimiKood>& Lisatasuliigid();
const std::vector<TNimiKood>& Analyytikakoodid();
// Analytics groups: a name and the indexes of their codes in Analyytikakoodid().
struct TGrupiKirjeldus {
    const char* nimi;
    std::vector<int> koodid;
};
const std::vector<TGrupiKirjeldus>& AnalyytikaGrupid();

// The project and its two sub-projects.
extern const char* const Projekt;
extern const char* const Alamprojektid[2];
// The two teams.
extern const char* const Brigaadid[2];
// The two work zones, each with a door to the outside: name, door, entry and exit controller.
struct TTsooniKirjeldus {
    const char* nimi;
    const char* uks;
    const char* sisse;
    const char* valja;
};
const std::vector<TTsooniKirjeldus>& Tsoonid();

// The organisation's own work-hours method: its collective agreement pays evening work (18-22), which the
// system's methods since July 2009 count as day.
struct TMeetodiKirjeldus {
    const char* nimi;
    int paevAlgus, paevKestus, ohtuAlgus, ohtuKestus, ooAlgus, ooKestus;
    int pyhadeLyhendus;
};
const TMeetodiKirjeldus& OmaMeetod();

// --- shifts and regimes

// The activity types the shifts' activities use (by name of Tooliigid(), or the system type "Vaheaeg").
extern const char* const TooTooliik;
extern const char* const KoolitusTooliik;

// A timed activity of a shift: start after the shift's start and length, in minutes; a break when paus.
struct TTegevuseKirjeldus {
    int alg;
    int kestus;
    bool paus;
};

enum TDemoVahetus { dvPaev, dvOhtu, dvOo, dvPaev12, dvValve24, dvNadalavahetus, dvKoolitus, dvPaev6, dvPaev4, DemoVahetusi };

struct TVahetuseKirjeldus {
    const char* nimi;
    const char* tahis;
    int algMinut;
    int kestus;
    int liik;  // the shift kind
    std::vector<TTegevuseKirjeldus> tegevused;  // of a regime day with this shift
};
const TVahetuseKirjeldus& Vahetus(TDemoVahetus v);

// The kinds of regime an employee works; each comes in a full-time form and in two part-time ones.
enum TDemoReziim { drViisKaks, drKaksKaks, drNeliNadalat, DemoReziime };
// The workloads of the demo's contracts, in percent; the regimes' forms follow this order.
inline constexpr int DemoKoormused[] = {100, 75, 50};
inline constexpr int DemoKoormusi = 3;
// The index of a workload in DemoKoormused (a workload outside it counts as full time).
int KoormuseIndeks(int koormusProtsent);

struct TReziimiKirjeldus {
    const char* nimi;
    bool koikPaevad;  // every weekday and holiday is a working day; otherwise Monday to Friday
    std::vector<int> paevad;  // the cycle: a TDemoVahetus, or -1 for a free day
};
// The regime of the kind for the workload: part-timers work shorter day shifts (the five-day week) or
// sparser cycles of the same shifts (the two shift regimes), so that their hours follow their workload.
const TReziimiKirjeldus& Reziim(TDemoReziim r, int koormusProtsent = 100);

// The typical day: its name, shift, activity and extra pay (by name of Lisatasuliigid()) with its sum in cents.
extern const char* const TyypPaev;
extern const char* const TyypPaevaLisatasu;
inline constexpr int TyypPaevaLisatasuSentides = 2500;

// --- the employees

// The norm-hour kinds by ordinal (TNormtundideLiik) without the engine's header.
enum TDemoNorm { dnGraafik, dnEtoR, dnFixKuu, dnArmees, dnTooH, dnPlanTH };

// What the employee with index i of n gets. Every kind of case appears at every size from MinSize on.
struct TTootajaKirjeldus {
    bool mees = false;
    int yksus = 0;     // index in Yksused()
    int osakond = 0;   // 0 or 1
    int amet = 1;      // index in the unit's ametid (0: its leader)
    TDemoReziim reziim = drViisKaks;
    int faas = 0;      // the day of the regime's cycle on the first composed day, from 0
    int koormusProtsent = 100;
    int tooHMeetod = 4;  // the stored work-hours method's ID; 0 for the organisation's own (OmaMeetod)
    TDemoNorm norm = dnEtoR;  // a fixed month norm only on the five-day week, which keeps clear of holidays
    bool versioon = false;   // a second version from mid-year
    bool lopebKuuKeskel = false;  // the contract ends on the 15th of this month
    bool kaksLepingut = false;    // a second, concurrent contract for weekends in another unit
    bool peatatud = false;        // suspended for the whole period
    int alamprojekt = -1;  // the contract's sub-project, -1 none
    // Absences in this month: sickness from day haigusAlates for haigusPaevi days (0 none), a business trip
    // on the first two consecutive ordinary working days from day lahetusAlates on; leave in last month
    // from day puhkusAlates for puhkusPaevi days.
    int haigusAlates = 0, haigusPaevi = 0;
    int lahetusAlates = 0;
    int puhkusAlates = 0, puhkusPaevi = 0;
    bool hilineb = false;    // lateness on the first working day of this month from day 5
    bool koolitus = false;   // the typical day on the first working day of this month from day 12
    bool preemia = false;    // a bonus on the last day of last month
    bool asendus = false;    // a substitution pay on day 10 of this month in another unit
};
TTootajaKirjeldus Tootaja(int i, int n);

}  // namespace demo
