#pragma once
// The demo organisation, built through the engine's objects, mappers and requests as the windows build
// theirs: registers, people and contracts, shifts and regimes, three months composed from the regimes with
// absences, extra pays, an approved and locked last month, users, a saved filter and a marking. Each step
// runs in one unit of work, so a step is stored whole or not at all.

#include <QString>

#include <functional>

class IProgressor;
class TWEXDataManager;

namespace demo {

inline constexpr quint64 DefaultSeed = 26;
inline constexpr int DefaultSize = 200;
// Below this size some kind of case would be missing; above the other the run takes too long to wait for.
inline constexpr int MinSize = 12;
inline constexpr int MaxSize = 20000;

struct TDemoValikud {
    int suurus = DefaultSize;  // employees
    quint64 seeme = DefaultSeed;
    // The month the demo calls this month (last and next month around it); 0: today's month.
    int aasta = 0;
    int kuu = 0;
    // The password of the demo's logins DEMO and VAATLEJA; a server makes the logins and needs one, an
    // embedded database keeps no logins.
    QString parool;
};

// One finished step: its name, its time and the statements it ran.
struct TDemoSamm {
    QString nimi;
    qint64 millisekundid = 0;
    quint64 lauseid = 0;
};

// What the demo calls last, this and next month.
struct TDemoKuud {
    int aasta = 0, kuu = 0;  // this month
    int eelmineAasta = 0, eelmineKuu = 0;
    int jargmineAasta = 0, jargmineKuu = 0;
};
TDemoKuud DemoKuud(const TDemoValikud& valikud);

// The names of the steps in their order (the progress lines and the tests read them).
const QStringList& DemoSammud();

// Builds the demo organisation into the new database the data manager is logged in to as SYSDBA (or the
// database's owner); after the bulk of the schedule the index statistics are worked out anew. Sets the run's globals (settings, calendar, user) for the time of the build and puts
// the caller's back afterwards. The progress sink gets the step's name, its size and a step per object,
// and may cancel; valmis gets each finished step. Raises the engine's errors (and EBOError for a cancel or
// bad options); a failed step leaves nothing of itself.
void LooDemo(TWEXDataManager& dm, const TDemoValikud& valikud, IProgressor* progress = nullptr,
             const std::function<void(const TDemoSamm&)>& valmis = {});

// The names the demo gives (for the tests and the benchmarks that look them up).
extern const char* const Firma;
extern const char* const DemoKasutaja;
extern const char* const VaatlejaKasutaja;
extern const char* const VaateFilter;
extern const char* const SisestusRutiin;

}  // namespace demo
