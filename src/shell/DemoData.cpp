/*
 * Supplies the raw values of the demo organisation: a seeded random source, personal codes,
 * constant tables of names, registers, shifts and regimes, and a rule that spreads cases over the
 * employees. The tables are function-local statics handed out by const reference. They refer to
 * each other by position or by exact name, so moving a row or changing a text in one also affects
 * those that point at it. Tootaja uses no random values, and its fields are indexes and enum
 * values for the other tables.
 */
#include "shell/DemoData.h"

#include "domain/Isikukood.h"

namespace demo {

// The state moves on by a fixed step before it is mixed, and unsigned arithmetic wraps at 64 bits
// by definition, so the sequence does not depend on the platform. Changing a constant or a shift
// width changes the rows that a seed gives.
quint64 TJuhus::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Takes the remainder, so a raw value of 1234567 with n = 100 gives 67. A zero n divides by zero
// and a negative one becomes a huge unsigned divisor, which is why n has to be positive.
int TJuhus::alla(int n)
{
    return static_cast<int>(next() % static_cast<quint64>(n));
}

// The sex is added to the century digit: a woman born in 1985 gets 3 + 1 = 4, a man born in 2001
// gets 5 + 0 = 5. Years outside 1900 to 2099 have no digit of their own here.
QString Isikukood(bool mees, int aasta, int kuu, int paev, int jarjekord)
{
    // 3 and 4 for the 1900s, 5 and 6 for the 2000s; the odd digit is a man.
    const int sajand = aasta < 2000 ? 3 : 5;
    // The widths are minimums padded with zeros: a woman born on 5 March 1985 with serial 12 gives
    // 4, 85, 03, 05 and 012, so 4850305012. A serial above 999 would take four places and make the
    // code too long.
    const QString kood = QStringLiteral("%1%2%3%4%5")
                             .arg(sajand + (mees ? 0 : 1))
                             .arg(aasta % 100, 2, 10, QChar(u'0'))
                             .arg(kuu, 2, 10, QChar(u'0'))
                             .arg(paev, 2, 10, QChar(u'0'))
                             .arg(jarjekord, 3, 10, QChar(u'0'));
    return kood + QString::number(IsikukoodiKontrollnumber(kood));
}

const QStringList& MeesteEesnimed()
{
    // Built once on the first call and kept to the end of the run, so the returned reference stays
    // valid. Inserting a name shifts the positions of those after it.
    static const QStringList nimed = {
        QStringLiteral("Aivar"), QStringLiteral("Andres"), QStringLiteral("Ants"), QStringLiteral("Priit"),
        QStringLiteral("Jüri"), QStringLiteral("Tõnu"), QStringLiteral("Tõnis"), QStringLiteral("Märt"),
        QStringLiteral("Mihkel"), QStringLiteral("Jaan"), QStringLiteral("Toomas"), QStringLiteral("Rein"),
        QStringLiteral("Urmas"), QStringLiteral("Kalev"), QStringLiteral("Ülo"), QStringLiteral("Sulev"),
        QStringLiteral("Margus"), QStringLiteral("Indrek"), QStringLiteral("Raivo"), QStringLiteral("Meelis"),
        QStringLiteral("Rasmus"), QStringLiteral("Karl"), QStringLiteral("Oskar"), QStringLiteral("Kristjan"),
        QStringLiteral("Siim"), QStringLiteral("Sander"), QStringLiteral("Martin"), QStringLiteral("Oleg"),
        QStringLiteral("Dmitri"), QStringLiteral("Jevgeni"),
    };
    return nimed;
}

const QStringList& NaisteEesnimed()
{
    static const QStringList nimed = {
        QStringLiteral("Mari"), QStringLiteral("Kadri"), QStringLiteral("Tiiu"), QStringLiteral("Ülle"),
        QStringLiteral("Mälle"), QStringLiteral("Sirje"), QStringLiteral("Tiina"), QStringLiteral("Kärt"),
        QStringLiteral("Liis"), QStringLiteral("Triin"), QStringLiteral("Õie"), QStringLiteral("Külli"),
        QStringLiteral("Ene"), QStringLiteral("Reet"), QStringLiteral("Anu"), QStringLiteral("Maarja"),
        QStringLiteral("Piret"), QStringLiteral("Kätlin"), QStringLiteral("Helen"), QStringLiteral("Kristiina"),
        QStringLiteral("Laura"), QStringLiteral("Grete"), QStringLiteral("Merike"), QStringLiteral("Pille"),
        QStringLiteral("Signe"), QStringLiteral("Eveli"), QStringLiteral("Nataša"), QStringLiteral("Žanna"),
        QStringLiteral("Ljudmila"), QStringLiteral("Jelena"),
    };
    return nimed;
}

const QStringList& Perenimed()
{
    static const QStringList nimed = {
        QStringLiteral("Tamm"), QStringLiteral("Saar"), QStringLiteral("Sepp"), QStringLiteral("Mägi"),
        QStringLiteral("Kask"), QStringLiteral("Kukk"), QStringLiteral("Rebane"), QStringLiteral("Ilves"),
        QStringLiteral("Pärn"), QStringLiteral("Koppel"), QStringLiteral("Lepik"), QStringLiteral("Kõiv"),
        QStringLiteral("Lõhmus"), QStringLiteral("Õunapuu"), QStringLiteral("Männik"), QStringLiteral("Järv"),
        QStringLiteral("Põder"), QStringLiteral("Jõgi"), QStringLiteral("Kärner"), QStringLiteral("Sööt"),
        QStringLiteral("Kuusk"), QStringLiteral("Raudsepp"), QStringLiteral("Vaher"), QStringLiteral("Luik"),
        QStringLiteral("Kütt"), QStringLiteral("Müür"), QStringLiteral("Võsu"), QStringLiteral("Käär"),
        QStringLiteral("Rüütel"), QStringLiteral("Vähi"), QStringLiteral("Šmigun"), QStringLiteral("Ševtšenko"),
        QStringLiteral("Žuk"), QStringLiteral("Tšernõh"), QStringLiteral("Sedõh"), QStringLiteral("Kallas"),
        QStringLiteral("Org"), QStringLiteral("Valk"), QStringLiteral("Lill"), QStringLiteral("Paju"),
    };
    return nimed;
}

const std::vector<TYksuseKirjeldus>& Yksused()
{
    // Tootaja picks a row with i % 4, a department with 0 or 1 and a job title with 0 to 2, so a
    // fifth unit would need a change there too.
    static const std::vector<TYksuseKirjeldus> yksused = {
        {"Tootmine", "TOO", {"Koosteliin", "Pakendamine"}, {"Tootmisjuht", "Operaator", "Liinitööline"}},
        {"Ladu", "LAD", {"Vastuvõtt", "Komplekteerimine"}, {"Laojuhataja", "Laotööline", "Komplekteerija"}},
        {"Klienditeenindus", "KLT", {"Kassad", "Infolaud"}, {"Teeninduse juht", "Klienditeenindaja", "Kassapidaja"}},
        {"Turvateenistus", "TUR", {"Valvepost", "Patrull"}, {"Turvajuht", "Turvatöötaja", "Valvur"}},
    };
    return yksused;
}

const std::vector<TTasuliigiKirjeldus>& Tasuliigid()
{
    static const std::vector<TTasuliigiKirjeldus> liigid = {
        {"Põhipalk", "PP", false},        {"Ületunnitasu", "ÜT", true},    {"Öötöö tasu", "ÖT", false},
        {"Puhkusetasu", "PT", false},     {"Haigushüvitis", "HH", false}, {"Lähetustasu", "LT", false},
        {"Koolitustasu", "KT", false},
    };
    return liigid;
}

const char* const TooTooliik = "Põhitöö";
const char* const KoolitusTooliik = "Täienduskoolitus";

const std::vector<TTooliigiKirjeldus>& Tooliigid()
{
    // The second text has to match a name in Tasuliigid(). The flags are independent: Haigestumine
    // and Puhkus lower both norm hours and work hours, Seisak the work hours alone, and the other
    // rows neither.
    static const std::vector<TTooliigiKirjeldus> liigid = {
        {TooTooliik, "Põhipalk", false, false},
        {"Haigestumine", nullptr, true, true},
        {"Puhkus", nullptr, true, true},
        {"Lähetuses", "Lähetustasu", false, false},
        {"Seisak", nullptr, false, true},
        {KoolitusTooliik, "Koolitustasu", false, false},
    };
    return liigid;
}

const std::vector<TNimiKood>& Lisatasuliigid()
{
    // TyypPaevaLisatasu repeats the name Koolituse lisatasu, so the two texts have to change
    // together.
    static const std::vector<TNimiKood> liigid = {
        {"Preemia", "PR"}, {"Asendustasu", "AS"}, {"Koolituse lisatasu", "KL"}, {"Öötöö lisa", "ÖL"}};
    return liigid;
}

const char* const TyypPaev = "Koolituspäev";
const char* const TyypPaevaLisatasu = "Koolituse lisatasu";

const std::vector<TNimiKood>& Analyytikakoodid()
{
    // AnalyytikaGrupid() points in here by index, so new codes belong at the end: a row inserted
    // before Sisekoolitus would push it from 4 to 5 and out of step with its group.
    static const std::vector<TNimiKood> koodid = {
        {"Tootmiskulu", "A100"}, {"Laokulu", "A200"}, {"Müügikulu", "A300"}, {"Turvakulu", "A400"},
        {"Sisekoolitus", "K010"}, {"Väliskoolitus", "K020"},
    };
    return koodid;
}

const std::vector<TGrupiKirjeldus>& AnalyytikaGrupid()
{
    static const std::vector<TGrupiKirjeldus> grupid = {{"Kulukohad", {0, 1, 2, 3}}, {"Koolitused", {4, 5}}};
    return grupid;
}

const char* const Projekt = "Kvaliteedi parendamine";
const char* const Alamprojektid[2] = {"Töötajate koolitus", "Siseaudit"};
const char* const Brigaadid[2] = {"Öövahetuse brigaad", "Laadijad"};

const std::vector<TTsooniKirjeldus>& Tsoonid()
{
    static const std::vector<TTsooniKirjeldus> tsoonid = {
        {"Laohoone", "Laovärav", "LADU-SISSE", "LADU-VALJA"},
        {"Kontor", "Kontori uks", "KONTOR-SISSE", "KONTOR-VALJA"},
    };
    return tsoonid;
}

const TMeetodiKirjeldus& OmaMeetod()
{
    // The three spans are starts and lengths in minutes and cover the 1440 minutes of a day
    // without a gap: 360 + 720 = 1080 (18:00), 1080 + 240 = 1320 (22:00), and 1320 + 480 runs over
    // midnight to 6:00.
    static const TMeetodiKirjeldus meetod = {"Kollektiivleping, õhtutöö 18-22", 360, 720, 1080, 240, 1320, 480, 180};
    return meetod;
}

// Looks the shift up by enum value, so the rows have to stand in the order of TDemoVahetus. Where
// a shift has activities, they fill its length exactly: in dvPaev 240 + 30 + 240 = 510 minutes, of
// which 480 are work.
const TVahetuseKirjeldus& Vahetus(TDemoVahetus v)
{
    // Kind 1 is a working day inside one calendar day; shifts over midnight or longer than a day are work
    // shifts (kind 7). A regime day's shift carries work with a half-hour break (an hour in long ones, two
    // two-hour rests in a watch, whose 20 hours of work make its week one of 40 hours).
    static const TVahetuseKirjeldus vahetused[DemoVahetusi] = {
        {"Päev", "PÄ", 8 * 60, 510, 1, {{0, 240, false}, {240, 30, true}, {270, 240, false}}},
        {"Õhtu", "ÕH", 14 * 60, 510, 1, {{0, 240, false}, {240, 30, true}, {270, 240, false}}},
        {"Öö", "ÖÖ", 22 * 60, 510, 7, {{0, 240, false}, {240, 30, true}, {270, 240, false}}},
        {"Päev 12 h", "12", 8 * 60, 720, 7, {{0, 300, false}, {300, 60, true}, {360, 360, false}}},
        {"Valve 24 h", "24", 8 * 60, 1440, 7,
         {{0, 300, false}, {300, 120, true}, {420, 600, false}, {1020, 120, true}, {1140, 300, false}}},
        {"Nädalavahetus", "NV", 10 * 60, 480, 1, {}},
        {"Päev 9-17", "P9", 9 * 60, 480, 1, {}},
        {"Päev 6 h", "P6", 8 * 60, 390, 1, {{0, 180, false}, {180, 30, true}, {210, 180, false}}},
        {"Päev 4 h", "P4", 8 * 60, 240, 1, {{0, 240, false}}},
    };
    return vahetused[v];
}

int KoormuseIndeks(int koormusProtsent)
{
    for (int i = 0; i < DemoKoormusi; ++i)
        if (DemoKoormused[i] == koormusProtsent)
            return i;
    return 0;
}

// Picks the row by kind and the column by workload. A one-entry cycle repeats the same shift on
// its working days. The hours follow from the entries: the 1/3 cycle has 7 shifts of 11 hours in
// 28 days, 77 hours, half of what the 2/2 cycle gives.
const TReziimiKirjeldus& Reziim(TDemoReziim r, int koormusProtsent)
{
    // Per kind: full time, three quarters, half. Four weeks of each shift regime hold 160 hours at full time
    // (the 12-hour one 154: its 11 hours of work a shift), the part-time forms their share of it.
    static const TReziimiKirjeldus reziimid[DemoReziime][DemoKoormusi] = {
        {{"5/2 päevatöö", false, {dvPaev}},
         {"5/2 päevatöö, 6 h", false, {dvPaev6}},
         {"5/2 päevatöö, 4 h", false, {dvPaev4}}},
        {{"2/2 kaksteist tundi", true, {dvPaev12, dvPaev12, -1, -1}},
         {"3/5 kaksteist tundi", true, {dvPaev12, dvPaev12, -1, -1, dvPaev12, -1, -1, -1}},
         {"1/3 kaksteist tundi", true, {dvPaev12, -1, -1, -1}}},
        {{"Neljanädalane vahetustöö", true,
          {dvPaev, dvPaev, dvPaev, dvPaev, dvPaev, -1, -1,         // week 1: days
           dvOhtu, dvOhtu, dvOhtu, dvOhtu, dvOhtu, -1, -1,         // week 2: evenings
           dvOo, dvOo, dvOo, dvOo, dvOo, -1, -1,                   // week 3: nights
           dvValve24, -1, -1, -1, dvValve24, -1, -1}},             // week 4: two 24-hour watches
         {"Neljanädalane vahetustöö, 3/4", true,
          {dvPaev, dvPaev, dvPaev, dvPaev, -1, -1, -1,
           dvOhtu, dvOhtu, dvOhtu, dvOhtu, -1, -1, -1,
           dvOo, dvOo, dvOo, dvOo, -1, -1, -1,
           dvValve24, -1, -1, -1, -1, -1, -1}},
         {"Neljanädalane vahetustöö, 1/2", true,
          {dvPaev, -1, dvPaev, -1, dvPaev, -1, -1,
           dvOhtu, -1, dvOhtu, -1, dvOhtu, -1, -1,
           dvOo, -1, dvOo, -1, dvOo, -1, -1,
           dvPaev, -1, -1, -1, -1, -1, -1}}},
    };
    return reziimid[r][KoormuseIndeks(koormusProtsent)];
}

// The cases hang on remainders of i, so the same i and n give the same employee. For i = 9: a man
// (9 % 3 = 0), unit 1 (9 % 4), department 0 (9 / 4 = 2, even), title 2 (1 + 9 / 8 % 2), five-day
// week (9 % 5 = 4).
TTootajaKirjeldus Tootaja(int i, int n)
{
    TTootajaKirjeldus t;
    t.mees = i % 3 != 1;
    t.yksus = i % 4;
    t.osakond = (i / 4) % 2;
    t.amet = i < 4 ? 0 : 1 + (i / 8) % 2;
    // Phases spread the workers over the cycle: the 2/2 regime starts on day 0 to 3, the four-week
    // one at the start of a week. For i = 13, 13 / 5 = 2 gives day 14, the first of the night
    // week.
    switch (i % 5) {
    case 2:
        t.reziim = drKaksKaks;
        t.faas = (i / 5) % 4;
        break;
    case 3:
        t.reziim = drNeliNadalat;
        t.faas = ((i / 5) % 4) * 7;
        break;
    default:
        t.reziim = drViisKaks;
    }
    t.koormusProtsent = i % 7 == 3 ? 75 : i % 7 == 5 ? 50 : 100;
    // Day workers get every system method over i; the 12-hour and half the rotation workers the
    // organisation's own, which counts their evenings.
    static const int meetodid[5] = {4, 1, 5, 2, 3};
    t.tooHMeetod = meetodid[(i / 5) % 5];
    if (t.reziim == drKaksKaks || (t.reziim == drNeliNadalat && (i / 5) % 2 == 0))
        t.tooHMeetod = 0;
    t.norm = t.reziim == drViisKaks ? dnEtoR : dnGraafik;
    // A fixed month norm is lowered by holiday work: only the five-day week, free on holidays, has one.
    if ((i % 12 == 5 || i % 12 == 6) && t.reziim == drViisKaks)
        t.norm = dnFixKuu;
    else if (i % 12 == 9)
        t.norm = dnTooH;
    else if (i % 12 == 3)
        t.norm = dnPlanTH;
    t.versioon = i % 6 == 1;
    t.lopebKuuKeskel = i % 12 == 10;
    t.kaksLepingut = i == 5;
    t.peatatud = i == n - 1;
    // Has to follow the norm and version rules, because it overrides what they gave. With n = 14
    // the last employee is 13, which i % 6 == 1 would otherwise give a second version.
    if (t.peatatud) {
        t.norm = dnArmees;
        t.versioon = false;
        t.lopebKuuKeskel = false;
    }
    t.alamprojekt = i % 8 == 6 ? (i / 8) % 2 : -1;
    t.preemia = i % 10 == 0;
    t.asendus = i % 12 == 8;
    // Absences and edits on days of the day regimes only, for contracts that run the whole month.
    const bool paevatoo = t.reziim != drNeliNadalat && !t.kaksLepingut && !t.peatatud && !t.lopebKuuKeskel;
    if (!paevatoo)
        return t;
    // For i = 4 the sickness starts on day 3 + 4 = 7 and lasts 3 + 1 = 4 days, so it ends on day
    // 10, before the typical day looked for from day 12 and the trip from day 20.
    if (i % 9 == 4) {
        t.haigusAlates = 3 + i % 5;
        t.haigusPaevi = 3 + i % 3;
    }
    if (i % 13 == 0)
        t.lahetusAlates = 20;
    if (i % 11 == 7) {
        t.puhkusAlates = 10;
        t.puhkusPaevi = 7;
    }
    t.hilineb = i % 10 == 9;
    t.koolitus = i % 11 == 1;
    return t;
}

}  // namespace demo
