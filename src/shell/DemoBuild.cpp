#include "shell/DemoBuild.h"

#include "reports/RepPackage.h"

#include "shell/DemoData.h"

#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "domain/BOCalcParams.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTeam.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "domain/BOTsoon.h"
#include "domain/BOVahetus.h"
#include "domain/IScheduleOwner.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFBaseDM.h"
#include "opf/OPFGlobal.h"
#include "opf/Progressor.h"
#include "opf/uBOUtils.h"
#include "opf/fb/FbDatabase.h"
#include "schedule/BOGrMargistus.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOSisestusRutiin.h"
#include "schedule/BOSystemUser.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"
#include "schedule/BOVaadeFilter.h"
#include "schedule/PyhadeLyhendused.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/uFilterTyps.h"
#include "store/WEXDataManager.h"
#include "views/GrViewSetup.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace demo {

const char* const Firma = "Näidis OÜ";
const char* const DemoKasutaja = "DEMO";
const char* const VaatlejaKasutaja = "VAATLEJA";
const char* const VaateFilter = "Öövahetustega töötajad";
const char* const SisestusRutiin = "Seisak öövahetuse lõpus";

const QStringList& DemoSammud()
{
    static const QStringList sammud = {
        QStringLiteral("Seaded"),
        QStringLiteral("Registrid"),
        QStringLiteral("Organisatsioon"),
        QStringLiteral("Vahetused ja tüüppäev"),
        QStringLiteral("Reziimid"),
        QStringLiteral("Töötajad ja lepingud"),
        QStringLiteral("Lepingute muudatused"),
        QStringLiteral("Brigaadid"),
        QStringLiteral("Eelmise kuu graafik"),
        QStringLiteral("Selle kuu graafik"),
        QStringLiteral("Järgmise kuu graafik"),
        QStringLiteral("Indeksite statistika"),
        QStringLiteral("Puudumised"),
        QStringLiteral("Hilinemised ja koolituspäevad"),
        QStringLiteral("Kuud normi järgi"),
        QStringLiteral("Lisatasud"),
        QStringLiteral("Plaan ja lukustus"),
        QStringLiteral("Kasutajad"),
        QStringLiteral("Filter ja märgistus"),
        QStringLiteral("Aruanded"),
    };
    return sammud;
}

TDemoKuud DemoKuud(const TDemoValikud& valikud)
{
    TDemoKuud k;
    if (valikud.aasta > 0) {
        k.aasta = valikud.aasta;
        k.kuu = valikud.kuu;
    } else {
        const QDate tana = QDate::currentDate();
        k.aasta = tana.year();
        k.kuu = tana.month();
    }
    k.eelmineAasta = k.kuu == 1 ? k.aasta - 1 : k.aasta;
    k.eelmineKuu = k.kuu == 1 ? 12 : k.kuu - 1;
    k.jargmineAasta = k.kuu == 12 ? k.aasta + 1 : k.aasta;
    k.jargmineKuu = k.kuu == 12 ? 1 : k.kuu + 1;
    return k;
}

namespace {

// The system shifts of absences and of a suspended contract (they come with the database).
constexpr TBOID PohipuhkuseVahetus = 1;
constexpr TBOID HaiguseVahetus = 7;
constexpr TBOID LahetuseVahetus = 11;
constexpr TBOID PeatamiseVahetus = 21;

QString tekst(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The run's globals for the build: the caller's values come back at the end.
class TDemoKeskkond {
public:
    explicit TDemoKeskkond(TWEXDataManager& dm)
        : m_opf(OPFService), m_filterBuilder(OPFFilterBuilder), m_rights(OPFUserRights), m_sysOptions(SysOptions),
          m_calendar(WorkTimeCalendar), m_user(CurrentSysUser), m_setup(SysSetup), m_hilinemine(LatenessActivityKind)
    {
        OPFService = &dm;
        OPFFilterBuilder = dm.GetFilterBuilder();
        if (!OPFUserRights)
            OPFUserRights = makeRef<TOPFUserRightsServiceNOP>().get();
        SysOptions = dm.Get<IBOSysOptions>(1);
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
        // The database's administrator: every unit, every right, personal codes.
        CurrentSysUser = dm.Get<ISystemUser>(TSystemUser::SysdbaID);
        SysSetup.reset();
        LatenessActivityKind.reset();
    }
    ~TDemoKeskkond()
    {
        OPFService = m_opf;
        OPFFilterBuilder = m_filterBuilder;
        OPFUserRights = m_rights;
        SysOptions = m_sysOptions;
        WorkTimeCalendar = m_calendar;
        CurrentSysUser = m_user;
        SysSetup = m_setup;
        LatenessActivityKind = m_hilinemine;
    }
    TDemoKeskkond(const TDemoKeskkond&) = delete;
    TDemoKeskkond& operator=(const TDemoKeskkond&) = delete;

private:
    Ref<IOPF> m_opf;
    Ref<IOPFFilterBuilder> m_filterBuilder;
    Ref<IUserRightsService> m_rights;
    Ref<IBOSysOptions> m_sysOptions;
    Ref<IWorkTimeCalendar> m_calendar;
    Ref<ISystemUser> m_user;
    Ref<IBOSysUser> m_setup;
    Ref<IBOTooLiik> m_hilinemine;
};

// A sink that is never cancelled, for a build without one.
class TVaikneProgress : public TBaseProgressor {
public:
    void Setup(int) override {}
    void StepIt() override {}
    void JumpIt(int) override {}
};

struct TTootaja {
    TTootajaKirjeldus kirjeldus;
    Ref<IBOTooline> tooline;
    std::vector<Ref<IBOTooleping>> versioonid;  // the main contract's versions, oldest first
    Ref<IBOTooleping> teineLeping;              // the concurrent contract
};

class TDemoEhitaja {
public:
    TDemoEhitaja(TWEXDataManager& dm, const TDemoValikud& valikud, IProgressor& progress,
                 const std::function<void(const TDemoSamm&)>& valmis)
        : m_dm(dm), m_valikud(valikud), m_kuud(DemoKuud(valikud)), m_progress(progress), m_valmis(valmis),
          m_juhus(valikud.seeme)
    {
        auto* yhendus = supports<IFireBirdDBConnection>(dm.GetDBConnection());
        m_db = yhendus ? &yhendus->GetDataBase() : nullptr;
        m_algus = kuuAlgus(quint16(m_kuud.eelmineAasta), quint16(m_kuud.eelmineKuu));
    }

    void ehita()
    {
        // Each step in its unit of work, but the statistics, which is a script in a transaction of its own.
        struct Samm {
            std::function<void()> too;
            bool yksTehing = true;
        };
        const std::vector<Samm> sammud = {
            {[this] { seaded(); }},
            {[this] { registrid(); }},
            {[this] { organisatsioon(); }},
            {[this] { vahetused(); }},
            {[this] { reziimid(); }},
            {[this] { tootajad(); }},
            {[this] { lepinguteMuudatused(); }},
            {[this] { brigaadid(); }},
            {[this] { kuuGraafik(m_kuud.eelmineAasta, m_kuud.eelmineKuu); }},
            {[this] { kuuGraafik(m_kuud.aasta, m_kuud.kuu); }},
            {[this] { kuuGraafik(m_kuud.jargmineAasta, m_kuud.jargmineKuu); }},
            {[this] { indeksiteStatistika(); }, false},
            {[this] { puudumised(); }},
            {[this] { hilinemisedJaKoolitused(); }},
            {[this] { kuudNormiJargi(); }},
            {[this] { lisatasud(); }},
            {[this] { plaanJaLukustus(); }},
            {[this] { kasutajad(); }},
            {[this] { filterJaMargistus(); }},
            {[this] { aruanded(); }},
        };
        const QStringList& nimed = DemoSammud();
        for (size_t i = 0; i < sammud.size(); ++i)
            samm(nimed[int(i)], sammud[i].too, sammud[i].yksTehing);
        // The notes of the rows just written serve no reload (no one held a month before them), where they
        // would make every first reload read them all; the count clears their deleted rows now, not the first
        // planner's load.
        m_dm.ExecuteScript(QStringLiteral("DELETE FROM TAB_GrMuutus;\nCOMMIT WORK;\nSET TERM ^ ;\n"
                                          "EXECUTE BLOCK AS DECLARE n INTEGER; BEGIN SELECT COUNT(*) FROM TAB_GrMuutus INTO :n; END^\n"
                                          "SET TERM ; ^\nCOMMIT WORK;\n"));
    }

private:
    // The program's own report packages, so that the report menu of the demo's users is filled.
    void aruanded()
    {
        const TZipImportResult tulemus =
            RegReportsFromZIP(TZipArchive::FromBytes(ProgramReportPackages(), QStringLiteral("WEXAruanded.zip")));
        if (!tulemus.errors.isEmpty())
            throw EBOError(tulemus.errors.join(QStringLiteral("\r\n")));
    }

    // One step in one unit of work: all of it is stored, or (on an error or a cancel) none of it. A step that
    // runs a script of the database's own has the script's transaction instead.
    void samm(const QString& nimi, const std::function<void()>& too, bool yksTehing)
    {
        QElapsedTimer aeg;
        aeg.start();
        const quint64 enne = lauseid();
        m_progress.SetInfoMsg(nimi);
        m_progress.Setup(0);
        if (yksTehing) {
            const std::unique_ptr<IOPFWork> work = m_dm.BeginWork();
            too();
            kontrolliKatkestust();
            work->commit();
        } else {
            too();
        }
        if (m_valmis)
            m_valmis(TDemoSamm{nimi, aeg.elapsed(), lauseid() - enne});
    }

    quint64 lauseid() const { return m_db ? m_db->statementsRun() : 0; }

    void kontrolliKatkestust()
    {
        if (m_progress.GetIsCancelled())
            throw EBOError(QStringLiteral("Näidisandmete loomine katkestati!"));
    }

    void edasi()
    {
        kontrolliKatkestust();
        m_progress.StepIt();
    }

    template <class I>
    Ref<I> uus()
    {
        return m_dm.CreateNew<I>();
    }

    template <class I>
    Ref<I> nimega(const char* nimi)
    {
        Ref<I> bo = uus<I>();
        bo->SetName(tekst(nimi));
        return bo;
    }

    TDateTime paev(int aasta, int kuu, int paev) const { return encodeDate(aasta, kuu, paev); }
    TDateTime sellesKuus(int p) const { return paev(m_kuud.aasta, m_kuud.kuu, p); }

    // --- settings

    void seaded()
    {
        IBOSysOptions& s = *SysOptions;
        s.SetFirma(tekst(Firma));
        s.Save();
    }

    // --- catalogues

    void registrid()
    {
        for (const TTasuliigiKirjeldus& k : Tasuliigid()) {
            Ref<IBOTasuliik> t = nimega<IBOTasuliik>(k.nimi);
            t->SetExternalID(tekst(k.kood));
            t->SetOnYletunnid(k.yletunnid);
            t->Save();
            m_tasuliigid.insert(tekst(k.nimi), t);
        }
        for (const TTooliigiKirjeldus& k : Tooliigid()) {
            Ref<IBOTooLiik> t = nimega<IBOTooLiik>(k.nimi);
            t->SetVahendabNormtunde(k.vahendabNormtunde);
            t->SetVahendabTootunde(k.vahendabTootunde);
            if (k.tasuliik)
                t->SetTasuliik(m_tasuliigid.value(tekst(k.tasuliik)));
            t->Save();
            m_tooliigid.insert(tekst(k.nimi), t);
        }
        for (const TNimiKood& k : Lisatasuliigid()) {
            Ref<IBOLisatasu> l = nimega<IBOLisatasu>(k.nimi);
            l->SetExternalID(tekst(k.kood));
            l->Save();
            m_lisatasuliigid.insert(tekst(k.nimi), l);
        }
        for (const TNimiKood& k : Analyytikakoodid()) {
            Ref<IBOAnalyytikakood> a = nimega<IBOAnalyytikakood>(k.nimi);
            a->SetExternalID(tekst(k.kood));
            a->Save();
            m_koodid.push_back(a);
        }
        for (const TGrupiKirjeldus& k : AnalyytikaGrupid()) {
            Ref<IBOAnalGrupp> g = nimega<IBOAnalGrupp>(k.nimi);
            for (int i : k.koodid)
                g->GetAnalyytikad()->LisaKood(m_koodid[size_t(i)]);
            g->Save();
        }
        const TMeetodiKirjeldus& k = OmaMeetod();
        const Ref<IBOTooHMeetod> meetod = nimega<IBOTooHMeetod>(k.nimi);
        meetod->SetTooajaKuuluvus(vtkTapneKuu);
        meetod->SetPaevAlgus(quint16(k.paevAlgus));
        meetod->SetPaevKestus(quint16(k.paevKestus));
        meetod->SetOhtuAlgus(quint16(k.ohtuAlgus));
        meetod->SetOhtuKestus(quint16(k.ohtuKestus));
        meetod->SetOineAlgus(quint16(k.ooAlgus));
        meetod->SetOineKestus(quint16(k.ooKestus));
        meetod->SetPyhadeLyhendus(quint16(k.pyhadeLyhendus));
        meetod->SetPyhadeTHTapne(true);
        meetod->SetLyhKaPyhTootajatel(true);
        meetod->Save();
        m_omaMeetod = meetod;
        for (const TYksuseKirjeldus& y : Yksused())
            for (const char* nimi : y.ametid) {
                Ref<IBOAmet> a = nimega<IBOAmet>(nimi);
                a->Save();
                m_ametid.insert(tekst(nimi), a);
            }
    }

    // --- units, departments, the project, work zones

    void organisatsioon()
    {
        for (const TYksuseKirjeldus& y : Yksused()) {
            Ref<IBOAllyksus> a = nimega<IBOAllyksus>(y.nimi);
            a->SetExternalID(tekst(y.kood));
            a->SetAlates(paev(2010, 1, 1));
            a->Save();
            m_yksused.push_back(a);
            for (int i = 0; i < 2; ++i) {
                Ref<IBOOsakond> o = nimega<IBOOsakond>(y.osakonnad[i]);
                o->SetExternalID(QStringLiteral("%1-%2").arg(tekst(y.kood)).arg(i + 1));
                o->Save();
                m_osakonnad.push_back(o);
            }
        }
        const Ref<IBOProjekt> projekt = nimega<IBOProjekt>(Projekt);
        projekt->SetExternalID(QStringLiteral("KP"));
        projekt->SetAlates(m_algus);
        projekt->SetEelarve(Currency::fromInt(25000));
        projekt->Save();
        for (int i = 0; i < 2; ++i) {
            Ref<IBOProjekt> alam = nimega<IBOProjekt>(Alamprojektid[i]);
            alam->SetExternalID(QStringLiteral("KP-%1").arg(i + 1));
            alam->SetAlates(m_algus);
            alam->SetProjekt(projekt);
            alam->Save();
            m_alamprojektid.push_back(alam);
        }
        const Ref<IBOTootsoon> valjas = m_dm.Get<IBOTootsoon>(1);
        for (const TTsooniKirjeldus& k : Tsoonid()) {
            Ref<IBOTootsoon> tsoon = nimega<IBOTootsoon>(k.nimi);
            tsoon->Save();
            Ref<IBOTsooniUks> uks = nimega<IBOTsooniUks>(k.uks);
            uks->SetTsoonA(valjas);
            uks->SetTsoonB(tsoon);
            uks->SetKontrollerA(tekst(k.sisse));
            uks->SetKontrollerB(tekst(k.valja));
            uks->Save();
        }
    }

    // --- shifts and the typical day

    void vahetused()
    {
        for (int v = 0; v < DemoVahetusi; ++v) {
            const TVahetuseKirjeldus& k = Vahetus(TDemoVahetus(v));
            Ref<IBOVahetus> s = nimega<IBOVahetus>(k.nimi);
            s->SetTahis(tekst(k.tahis));
            s->SetLiik(m_dm.Get<IBOVahetuseLiik>(k.liik));
            s->SetAlgMinut(quint16(k.algMinut));
            s->SetKestus(quint16(k.kestus));
            s->Save();
            m_vahetused[v] = s;
        }

        const Ref<IBOTyypPaev> tyypPaev = nimega<IBOTyypPaev>(TyypPaev);
        tyypPaev->SetVahetus(m_vahetused[dvKoolitus]);
        const Ref<ITegevusteList> tood = tyypPaev->GetTegevused();
        const Ref<IBOTyypPaevaTegevus> koolitus = supports<IBOTyypPaevaTegevus>(tood->LooUusTegevuseObj());
        const Ref<IBOTooLiik> liik = m_tooliigid.value(tekst(KoolitusTooliik));
        koolitus->SetTooliik(liik);
        koolitus->SetTasuliik(liik->GetTasuliik());
        koolitus->SetAlgIntervall(0);
        koolitus->SetKestus(quint16(Vahetus(dvKoolitus).kestus));
        tood->LisaTegevus(koolitus);
        koolitus->GetAnalyytika()->LisaKood(m_koodid[4]);
        const Ref<IBOTyyppaevaLisatasu> tasu = uus<IBOTyyppaevaLisatasu>();
        tasu->SetTyypPaev(tyypPaev);
        tasu->SetLisatasu(m_lisatasuliigid.value(tekst(TyypPaevaLisatasu)));
        tasu->SetSumma(Currency::fromRaw(qint64(TyypPaevaLisatasuSentides) * 100));
        tasu->SetProjekt(m_alamprojektid[0]);
        tyypPaev->GetLisatasud()->AddItem(tasu);
        tyypPaev->Save();
        m_tyypPaev = tyypPaev;
    }

    // --- regimes

    void reziimid()
    {
        const Ref<IBOTooLiik> too = m_tooliigid.value(tekst(TooTooliik));
        const Ref<IBOTooLiik> paus = m_dm.Get<IBOTooLiik>(7);  // the system's break: no work time
        for (int r = 0; r < DemoReziime; ++r)
            for (int w = 0; w < DemoKoormusi; ++w)
                m_reziimid[r][w] = reziim(Reziim(TDemoReziim(r), DemoKoormused[w]), too, paus);
    }

    // One regime with its cycle of days, each day's shift with the shift's activities.
    Ref<IBOTyypgraafik> reziim(const TReziimiKirjeldus& k, IBOTooLiik* too, IBOTooLiik* paus)
    {
        Ref<IBOTyypgraafik> g = nimega<IBOTyypgraafik>(k.nimi);
        g->SetMonday(true);
        g->SetTuesday(true);
        g->SetWednesday(true);
        g->SetThursday(true);
        g->SetFriday(true);
        g->SetSaturday(k.koikPaevad);
        g->SetSunday(k.koikPaevad);
        g->SetPyhadel(k.koikPaevad);
        for (int v : k.paevad) {
            Ref<IBOTyypgraafikuPaev> p = uus<IBOTyypgraafikuPaev>();
            p->SetGraafik(g);
            const Ref<IVahetusToodega> variant = p->GetPaevaObj(0);
            if (v >= 0) {
                variant->SetVahetus(m_vahetused[v]);
                const Ref<ITegevusteList> list = variant->GetTegevused();
                for (const TTegevuseKirjeldus& t : Vahetus(TDemoVahetus(v)).tegevused) {
                    const Ref<IBOTegevuseKestus> tegevus = list->LooUusTegevuseObj();
                    tegevus->SetTooliik(t.paus ? paus : too);
                    if (!t.paus)
                        tegevus->SetTasuliik(too->GetTasuliik());
                    tegevus->SetAlgIntervall(t.alg);
                    tegevus->SetKestus(quint16(t.kestus));
                    list->LisaTegevus(tegevus);
                }
            }
            g->GetTyypPaevad()->LisaPaev(p);
        }
        g->Save();
        return g;
    }

    // --- employees and their contracts

    QString isikukood(bool mees)
    {
        for (;;) {
            const int aasta = 1962 + m_juhus.alla(43);
            const int kuu = 1 + m_juhus.alla(12);
            const int p = 1 + m_juhus.alla(daysInMonth(aasta, kuu));
            const QString kood = Isikukood(mees, aasta, kuu, p, 1 + m_juhus.alla(999));
            if (!m_koodid11.contains(kood)) {
                m_koodid11.insert(kood);
                return kood;
            }
        }
    }

    // A contract version of the employee as the contract editor fills one.
    Ref<IBOTooleping> leping(IBOTooline* tooline, const TTootajaKirjeldus& k, int yksus, int osakond, const QString& amet,
                             TDateTime alates, int jarjekord)
    {
        Ref<IBOTooleping> l = uus<IBOTooleping>();
        l->SetTooline(tooline);
        l->SetAllyksus(m_yksused[size_t(yksus)]);
        l->SetOsakond(m_osakonnad[size_t(yksus * 2 + osakond)]);
        l->SetAmet(m_ametid.value(amet));
        l->SetTooHMeetod(k.tooHMeetod == 0 ? m_omaMeetod : m_dm.Get<IBOTooHMeetod>(k.tooHMeetod));
        l->SetKoormus(Currency::fromRaw(qint64(k.koormusProtsent) * 100));
        const TNormtundideLiik norm = static_cast<TNormtundideLiik>(k.norm);
        l->SetNormHLiik(norm);
        // The full-time day (a fixed month norm: the full-time month), which the workload scales.
        l->SetNormpaevaH(norm == nhlFixKuu ? 168 * 60 : 480);
        // The overtime periods of three months begin with last month, so that the composed months form one.
        const quint16 periood = k.reziim == drViisKaks ? 1 : 3;
        l->SetYleHPeriood(periood);
        l->SetYleHPerAlgKuu(ValiYHPAlgkuu(periood, quint16(m_kuud.eelmineKuu), alates));
        l->SetAlates(alates);
        l->SetTariif(Currency::fromRaw((k.amet == 0 ? 1250 : 800 + 25 * (jarjekord % 5)) * 100));
        l->SetLepinguNr(QStringLiteral("TL-%1").arg(jarjekord, 5, 10, QChar(u'0')));
        if (k.alamprojekt >= 0)
            l->SetProjekt(m_alamprojektid[size_t(k.alamprojekt)]);
        return l;
    }

    void tootajad()
    {
        const int n = m_valikud.suurus;
        m_progress.Setup(n);
        // Work started at least a year before the composed months.
        const int algusePaevi = int(m_algus - 400 - paev(2012, 1, 1));
        for (int i = 0; i < n; ++i) {
            TTootaja t;
            t.kirjeldus = Tootaja(i, n);
            const TTootajaKirjeldus& k = t.kirjeldus;
            const QStringList& eesnimed = k.mees ? MeesteEesnimed() : NaisteEesnimed();
            const Ref<IBOTooline> tooline = uus<IBOTooline>();
            tooline->SetEesnimi(eesnimed[m_juhus.alla(int(eesnimed.size()))]);
            tooline->SetPerenimi(Perenimed()[m_juhus.alla(int(Perenimed().size()))]);
            tooline->SetIsikukood(isikukood(k.mees));
            tooline->SetExternID(QString::number(10001 + i));
            tooline->Save();
            t.tooline = tooline;

            const TYksuseKirjeldus& y = yksus(k.yksus);
            const TDateTime alates = paev(2012, 1, 1) + m_juhus.alla(algusePaevi);
            const Ref<IBOTooleping> l = leping(tooline, k, k.yksus, k.osakond, tekst(y.ametid[k.amet]), alates, i + 1);
            l->Save();
            t.versioonid.push_back(l);
            m_tootajad.push_back(std::move(t));
            edasi();
        }
    }

    static const TYksuseKirjeldus& yksus(int i) { return Yksused()[size_t(i)]; }

    // --- new versions from mid-year, contracts ending this month, the concurrent contract

    // The 1st of July of the latest year whose July began before this month.
    TDateTime keskaasta() const { return paev(m_kuud.kuu > 7 ? m_kuud.aasta : m_kuud.aasta - 1, 7, 1); }

    void lepinguteMuudatused()
    {
        m_progress.Setup(int(m_tootajad.size()));
        for (size_t i = 0; i < m_tootajad.size(); ++i) {
            TTootaja& t = m_tootajad[i];
            const TTootajaKirjeldus& k = t.kirjeldus;
            if (k.versioon) {
                // From mid-year on: another job title of the unit, at the same workload.
                const Ref<IBOTooleping> eelmine = t.versioonid.back();
                const int amet = k.amet == 1 ? 2 : 1;
                const Ref<IBOTooleping> l =
                    leping(t.tooline, k, k.yksus, k.osakond, tekst(yksus(k.yksus).ametid[amet]), keskaasta(), int(i) + 1);
                l->SetEelmineVersioon(eelmine);
                l->Save();
                // The database ended the version before: read it again.
                t.tooline->Refresh();
                t.versioonid.push_back(l);
            }
            if (k.lopebKuuKeskel) {
                const Ref<IBOTooleping> viimane = t.versioonid.back();
                viimane->SetKuni(sellesKuus(15));
                viimane->Save();
            }
            if (k.kaksLepingut) {
                // Weekends at the customer service, half time, norm equal to the hours worked.
                TTootajaKirjeldus teine = k;
                teine.norm = dnTooH;
                teine.koormusProtsent = 50;
                teine.alamprojekt = -1;
                const Ref<IBOTooleping> l =
                    leping(t.tooline, teine, 2, 1, tekst(yksus(2).ametid[1]), m_algus - 90, 90000 + int(i) + 1);
                l->Save();
                t.tooline->Refresh();
                t.teineLeping = l;
            }
            edasi();
        }
    }

    // --- teams

    // The versions of the employee valid in the month (its concurrent contract apart).
    std::vector<Ref<IBOTooleping>> kehtivad(const TTootaja& t, int aasta, int kuu) const
    {
        std::vector<Ref<IBOTooleping>> v;
        for (const Ref<IBOTooleping>& l : t.versioonid)
            if (l->LepingKehtib(quint16(aasta), quint16(kuu)))
                v.push_back(l);
        return v;
    }

    void brigaadid()
    {
        for (int b = 0; b < 2; ++b) {
            const Ref<IBOTeam> team = nimega<IBOTeam>(Brigaadid[b]);
            for (const TTootaja& t : m_tootajad) {
                const TTootajaKirjeldus& k = t.kirjeldus;
                const bool liige = b == 0 ? k.reziim == drNeliNadalat : (k.yksus == 1 && k.reziim == drViisKaks);
                if (!liige || k.peatatud)
                    continue;
                for (const Ref<IBOTooleping>& l : kehtivad(t, m_kuud.aasta, m_kuud.kuu)) {
                    if (!team->GetBoss())
                        team->SetBoss(l);
                    const Ref<IBOTeamMember> m = uus<IBOTeamMember>();
                    m->SetTooleping(l);
                    m->SetTeam(team);
                    m->SetAlates(std::max(m_algus, l->GetAlates()));
                    m->SetKuni(l->GetKuni());
                    team->GetTeamMembers()->AddTeamMember(m);
                }
            }
            team->Save();
        }
    }

    // --- the months composed from the regimes

    // Saves a request: cancelled through the sink, it rolls back with the step.
    void salvesta(IBOGraafikuKoostamine* k)
    {
        k->SetOnProgressCB([this](const QString&, int, bool& stop) { stop = m_progress.GetIsCancelled(); });
        k->Save();
        edasi();
    }

    // A request of the month with the shift on the dates that pass (own shifts, no regime).
    Ref<IBOGraafikuKoostamine> omaVahetusega(int aasta, int kuu, IBOVahetus* vahetus,
                                              const std::function<bool(TDateTime)>& kuupaevaks)
    {
        const Ref<TBOGraafikuKoostamine> k = TBOGraafikuKoostamine::Create(kuuAlgus(quint16(aasta), quint16(kuu)),
                                                                          kuuLopp(quint16(aasta), quint16(kuu)));
        for (int n = 1; n <= k->GetKuuPaevadeArv(); ++n) {
            const TDateTime d = paev(aasta, kuu, n);
            if (!kuupaevaks(d))
                continue;
            const Ref<TBOGraafikuKoostamisePaev> p = newBO<TBOGraafikuKoostamisePaev>();
            p->SetKuupaev(d);
            p->SetVahetus(vahetus);
            k->SetKuupaev(d, p.get());
        }
        return Ref<IBOGraafikuKoostamine>(k.get());
    }

    void kuuGraafik(int aasta, int kuu)
    {
        const TDateTime alates = kuuAlgus(quint16(aasta), quint16(kuu));
        const TDateTime kuni = kuuLopp(quint16(aasta), quint16(kuu));
        // One request per regime (by workload) and cycle position with all its contracts, as the composition
        // wizard makes, with the shortened pre-holiday days as the wizard gives them.
        const TPyhadeArray pyhad = GetPyhad(alates, kuni);
        std::map<std::tuple<int, int, int>, std::vector<Ref<IBOTooleping>>> grupid;
        std::vector<Ref<IBOTooleping>> peatatud, nadalavahetus;
        for (const TTootaja& t : m_tootajad) {
            const TTootajaKirjeldus& k = t.kirjeldus;
            const std::vector<Ref<IBOTooleping>> lepingud = kehtivad(t, aasta, kuu);
            if (k.peatatud) {
                peatatud.insert(peatatud.end(), lepingud.begin(), lepingud.end());
                continue;
            }
            for (const Ref<IBOTooleping>& l : lepingud) {
                const int koormus = KoormuseIndeks(int(l->GetKoormus().raw / 100));
                const int pikkus = int(Reziim(k.reziim, DemoKoormused[koormus]).paevad.size());
                const int alku = (int(alates - m_algus) + k.faas) % pikkus + 1;
                grupid[{int(k.reziim), koormus, alku}].push_back(l);
            }
            if (t.teineLeping && t.teineLeping->LepingKehtib(quint16(aasta), quint16(kuu)))
                nadalavahetus.push_back(t.teineLeping);
        }
        m_progress.Setup(int(grupid.size()) + 2);
        for (const auto& [voti, lepingud] : grupid) {
            const auto& [r, koormus, alku] = voti;
            const Ref<IBOGraafikuKoostamine> k = m_reziimid[r][koormus]->KoostaGraafik(alku, alates, kuni);
            LyhendaPyhadeeelsedPaevad(k.get(), pyhad);
            for (const Ref<IBOTooleping>& l : lepingud)
                k->LisaTooline(l);
            salvesta(k);
        }
        // The concurrent contract works Saturdays and Sundays at the customer service.
        if (!nadalavahetus.empty()) {
            const Ref<IBOGraafikuKoostamine> k = omaVahetusega(aasta, kuu, m_vahetused[dvNadalavahetus], [](TDateTime d) {
                const int p = dayOfWeek(d);
                return p == 1 || p == 7;
            });
            LyhendaPyhadeeelsedPaevad(k.get(), pyhad);
            for (const Ref<IBOTooleping>& l : nadalavahetus)
                k->LisaTooline(l);
            salvesta(k);
        }
        // A suspended contract has the suspension every day.
        if (!peatatud.empty()) {
            const Ref<IBOGraafikuKoostamine> k = omaVahetusega(aasta, kuu, m_dm.Get<IBOVahetus>(PeatamiseVahetus),
                                                                [](TDateTime) { return true; });
            for (const Ref<IBOTooleping>& l : peatatud)
                k->LisaTooline(l);
            salvesta(k);
        }
    }

    // --- the index statistics

    // A bulk load leaves the statistics the indexes got on empty tables, and the optimiser would read a
    // contract's month by date over every contract: they are worked out anew, as an administrator does after
    // loading data.
    void indeksiteStatistika()
    {
        m_dm.ExecuteScript(QStringLiteral(
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS\n"
            "DECLARE VARIABLE Indeks VARCHAR(63);\n"
            "BEGIN\n"
            "  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :Indeks DO\n"
            "    EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || REPLACE(Indeks, '\"', '\"\"') || '\"';\n"
            "END^\n"
            "SET TERM ; ^\n"
            "COMMIT WORK;\n"));
        edasi();
    }

    // --- absences: the day's items give way to the absence

    // The version of the main contract valid on the date, none when none is.
    static Ref<IBOTooleping> paevaLeping(const TTootaja& t, TDateTime d) { return t.versioonid.front()->GetKehtivLeping(d); }

    Ref<IBOList> paevaItemid(IBOTooleping* l, TDateTime d)
    {
        int aasta = 0, kuu = 0, p = 0;
        decodeDate(d, aasta, kuu, p);
        return l->GetGraafik(quint16(aasta), quint16(kuu))->GetGraafik(quint16(p));
    }

    // Replaces the contract's items of the date by a new item of the shift (or the typical day).
    Ref<IBOGraafikuItm> asenda(const TTootaja& t, TDateTime d, IBOBase* mall)
    {
        const Ref<IBOTooleping> l = paevaLeping(t, d);
        if (!l)
            return {};
        const Ref<IBOList> items = paevaItemid(l, d);
        for (int i = items->GetCount() - 1; i >= 0; --i)
            items->GetItem(i)->Delete();
        const Ref<IBOGraafikuItm> item = uus<IBOGraafikuItm>();
        item->SetTooleping(l);
        item->SetKuupaev(d);
        item->Assign(mall);
        item->Save();
        return item;
    }

    void puudumine(const TTootaja& t, int aasta, int kuu, int alates, int paevi, TBOID vahetus)
    {
        const Ref<IBOVahetus> v = m_dm.Get<IBOVahetus>(vahetus);
        for (int p = alates; p < alates + paevi && p <= daysInMonth(aasta, kuu); ++p)
            asenda(t, paev(aasta, kuu, p), v);
    }

    // The first day from the given one on that starts two ordinary working days in a row (a trip does not
    // begin on a weekend, a holiday or the shortened day before one); the given day when the month has none.
    int lahetuseAlgus(int alates) const
    {
        IWorkTimeCalendar& kalender = workTimeCalendar();
        const int paevi = daysInMonth(m_kuud.aasta, m_kuud.kuu);
        for (int p = alates; p < paevi; ++p)
            if (kalender.PaevaTyyp(sellesKuus(p)) == ptTavaline && kalender.PaevaTyyp(sellesKuus(p + 1)) == ptTavaline)
                return p;
        return alates;
    }

    void puudumised()
    {
        m_progress.Setup(int(m_tootajad.size()));
        for (const TTootaja& t : m_tootajad) {
            const TTootajaKirjeldus& k = t.kirjeldus;
            if (k.haigusPaevi > 0)
                puudumine(t, m_kuud.aasta, m_kuud.kuu, k.haigusAlates, k.haigusPaevi, HaiguseVahetus);
            if (k.lahetusAlates > 0)
                puudumine(t, m_kuud.aasta, m_kuud.kuu, lahetuseAlgus(k.lahetusAlates), 2, LahetuseVahetus);
            if (k.puhkusPaevi > 0)
                puudumine(t, m_kuud.eelmineAasta, m_kuud.eelmineKuu, k.puhkusAlates, k.puhkusPaevi, PohipuhkuseVahetus);
            edasi();
        }
    }

    // --- lateness and training days

    // The first work item (a working-day shift of a regime) of the contract in this month from the day on.
    Ref<IBOGraafikuItm> tooItem(const TTootaja& t, int alates)
    {
        for (int p = alates; p <= daysInMonth(m_kuud.aasta, m_kuud.kuu); ++p) {
            const TDateTime d = sellesKuus(p);
            const Ref<IBOTooleping> l = paevaLeping(t, d);
            if (!l)
                continue;
            const Ref<IBOList> items = paevaItemid(l, d);
            for (int i = 0; i < items->GetCount(); ++i) {
                const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
                const Ref<IBOVahetus> v = item->GetVahetus();
                if (v && !v->GetSysteemne() && v->GetLiik()->GetOnToopaev())
                    return item;
            }
        }
        return {};
    }

    void hilinemisedJaKoolitused()
    {
        m_progress.Setup(int(m_tootajad.size()));
        for (const TTootaja& t : m_tootajad) {
            const TTootajaKirjeldus& k = t.kirjeldus;
            if (k.hilineb)
                if (const Ref<IBOGraafikuItm> item = tooItem(t, 5)) {
                    LisaHilinemine(item, 15);
                    item->Save();
                }
            if (k.koolitus)
                if (const Ref<IBOGraafikuItm> item = tooItem(t, 12)) {
                    const TDateTime d = item->GetKuupaev();
                    const Ref<IBOGraafikuItm> uusItem = asenda(t, d, m_tyypPaev);
                    // The typical day's extra pays go with it, as the month window adds them.
                    const Ref<ITyyppaevaLisatasud> tasud = m_tyypPaev->GetLisatasud();
                    for (int i = 0; i < tasud->GetCount(); ++i) {
                        const Ref<IBOLisatasuItm> tasu = uus<IBOLisatasuItm>();
                        tasu->Assign(tasud->GetItem(i));
                        tasu->SetTooleping(uusItem->GetTooleping());
                        tasu->SetKuupaev(d);
                        tasu->Save();
                    }
                }
            edasi();
        }
    }

    // --- months evened out to their norms

    // A cycle that runs over every day of the week lays a different number of shifts into each month, while
    // the month's norm follows its working days (a December with three holidays holds more than a day fewer),
    // and a fixed month norm meets months of 18 to 23 working days: as a planner does after composing, a month
    // more than MonthMargin over its norm loses its last shifts, one under it gets day shifts on its last free
    // working days. The engine tells how far the month is off.
    static constexpr int MonthMargin = 20 * 60;

    void kuudNormiJargi()
    {
        m_progress.Setup(int(m_tootajad.size()));
        const std::pair<int, int> kuud[] = {{m_kuud.eelmineAasta, m_kuud.eelmineKuu},
                                            {m_kuud.aasta, m_kuud.kuu},
                                            {m_kuud.jargmineAasta, m_kuud.jargmineKuu}};
        for (const TTootaja& t : m_tootajad) {
            if (!t.kirjeldus.peatatud)
                for (const auto& [aasta, kuu] : kuud)
                    for (const Ref<IBOTooleping>& l : kehtivad(t, aasta, kuu))
                        normiJargi(l, aasta, kuu);
            edasi();
        }
    }

    void normiJargi(IBOTooleping* l, int aasta, int kuu)
    {
        // Each round moves the month by a shift: a few rounds reach the margin from any cycle. A deleted item
        // reads its contract again, which then hands out a new month schedule.
        for (int voor = 0; voor < 6; ++voor) {
            const Ref<IKuuGraafikTooleping> g = l->GetGraafik(quint16(aasta), quint16(kuu));
            const int saldo = g->GetKuuYletunnid()->GetSaldo();
            if (saldo > MonthMargin ? !eemaldaViimane(l, g, aasta, kuu) : saldo < -MonthMargin ? !lisaPaev(l, aasta, kuu) : true)
                return;
        }
    }

    // Deletes the month's last composed work item; false when it has none.
    bool eemaldaViimane(IBOTooleping* l, IKuuGraafikTooleping* g, int aasta, int kuu)
    {
        for (int p = daysInMonth(aasta, kuu); p >= 1; --p) {
            const Ref<IBOList> items = g->GetGraafik(quint16(p));
            for (int i = items ? items->GetCount() - 1 : -1; i >= 0; --i) {
                const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
                const Ref<IBOVahetus> v = item ? item->GetVahetus() : Ref<IBOVahetus>();
                // Not the training day, which brings its extra pay.
                if (item && v && !v->GetSysteemne() && v->GetLiik()->GetOnToopaev() && v.get() != m_vahetused[dvKoolitus].get()
                    && idOf(item->GetTooleping().get()) == l->GetID()) {
                    item->Delete();
                    return true;
                }
            }
        }
        return false;
    }

    // Adds the five-day week's day (its shift with its activities) on the month's last ordinary working day
    // that the contract holds and has free, else on its last free Saturday or Sunday (a five-day week has no
    // free working day); false when there is none.
    bool lisaPaev(IBOTooleping* l, int aasta, int kuu)
    {
        IWorkTimeCalendar& kalender = workTimeCalendar();
        const Ref<IBOTyypgraafikuPaev> mall = m_reziimid[drViisKaks][0]->GetTyypPaevad()->GetPaev(0);
        for (const TPaevaTyyp tyyp : {ptTavaline, ptNadalavahetus})
            for (int p = daysInMonth(aasta, kuu); p >= 1; --p) {
                const TDateTime d = paev(aasta, kuu, p);
                if (kalender.PaevaTyyp(d) != tyyp || !l->LepingKehtib(d) || paevaItemid(l, d)->GetCount() > 0)
                    continue;
                const Ref<IBOGraafikuItm> item = uus<IBOGraafikuItm>();
                item->SetTooleping(l);
                item->SetKuupaev(d);
                item->Assign(mall);
                try {
                    item->Save();
                    return true;
                } catch (const EBOValidateError&) {
                    // Met a neighbour day's shift: an earlier day then.
                }
            }
        return false;
    }

    // --- extra pays

    void lisatasu(IBOTooleping* l, TDateTime d, const char* liik, int eurot, int minuteid = 0, IBOAllyksus* yksus = nullptr)
    {
        const Ref<IBOLisatasuItm> tasu = uus<IBOLisatasuItm>();
        tasu->SetTooleping(l);
        tasu->SetKuupaev(d);
        tasu->SetLisatasu(m_lisatasuliigid.value(tekst(liik)));
        tasu->SetSumma(Currency::fromInt(eurot));
        tasu->SetMinuteid(minuteid);
        tasu->SetAllyksus(yksus);
        tasu->Save();
    }

    void lisatasud()
    {
        m_progress.Setup(int(m_tootajad.size()));
        const TDateTime eelmiseLopp = m_algus + daysInMonth(m_kuud.eelmineAasta, m_kuud.eelmineKuu) - 1;
        for (const TTootaja& t : m_tootajad) {
            const TTootajaKirjeldus& k = t.kirjeldus;
            if (k.preemia)
                if (const Ref<IBOTooleping> l = paevaLeping(t, eelmiseLopp))
                    lisatasu(l, eelmiseLopp, "Preemia", 100 + 10 * (k.yksus + 1));
            if (k.asendus)
                if (const Ref<IBOTooleping> l = paevaLeping(t, sellesKuus(10)))
                    lisatasu(l, sellesKuus(10), "Asendustasu", 30, 240, m_yksused[size_t((k.yksus + 1) % 4)]);
            // Night work of this month: a night bonus on each night shift's date.
            if (k.reziim == drNeliNadalat && !k.peatatud)
                for (int p = 1; p <= daysInMonth(m_kuud.aasta, m_kuud.kuu); ++p) {
                    const TDateTime d = sellesKuus(p);
                    const Ref<IBOTooleping> l = paevaLeping(t, d);
                    if (!l)
                        continue;
                    const Ref<IBOList> items = paevaItemid(l, d);
                    for (int i = 0; i < items->GetCount(); ++i)
                        if (items->itemAs<IBOGraafikuItm>(i)->GetVahetus().get() == m_vahetused[dvOo].get())
                            lisatasu(l, d, "Öötöö lisa", 5);
                }
            edasi();
        }
    }

    // --- the approved plan and the lock of last month

    void plaanJaLukustus()
    {
        m_progress.Setup(int(m_tootajad.size()));
        for (const TTootaja& t : m_tootajad) {
            std::vector<Ref<IBOTooleping>> lepingud = kehtivad(t, m_kuud.eelmineAasta, m_kuud.eelmineKuu);
            if (t.teineLeping && t.teineLeping->LepingKehtib(quint16(m_kuud.eelmineAasta), quint16(m_kuud.eelmineKuu)))
                lepingud.push_back(t.teineLeping);
            for (const Ref<IBOTooleping>& l : lepingud)
                l->GetGraafik(quint16(m_kuud.eelmineAasta), quint16(m_kuud.eelmineKuu))->SetGraafikuPlaneeringuOlek(true);
            edasi();
        }
        SetKuuLukusOlek(quint16(m_kuud.eelmineAasta), quint16(m_kuud.eelmineKuu), true);
    }

    // --- users

    QString parool() const
    {
        if (!m_valikud.parool.isEmpty())
            return m_valikud.parool;
        if (m_db && !m_db->isEmbedded())
            throw EBOError(QStringLiteral("Serveris loodavatele näidiskasutajatele %1 ja %2 on vaja parooli!")
                               .arg(tekst(DemoKasutaja), tekst(VaatlejaKasutaja)));
        // An embedded database keeps no logins: the password only passes the new user's check and is not stored.
        return QString::number(QRandomGenerator::system()->generate64(), 36);
    }

    void kasutajad()
    {
        const Ref<ISystemUser> demo = uus<ISystemUser>();
        demo->SetUserName(tekst(DemoKasutaja));
        demo->SetPassWord(parool());
        demo->SetEesnimi(QStringLiteral("Demo"));
        demo->SetPerenimi(QStringLiteral("Planeerija"));
        demo->SetRoll(m_dm.Get<ISystemRole>(3));
        demo->SetLPKAllyksused(lpkAll);
        demo->SetLPKOsakonnad(lpkAll);
        demo->SetExport(true);
        demo->SetImport(true);
        demo->SetGrMuutmine(true);
        demo->SetLisatasuNagemine(true);
        demo->SetLisatasuMaaramine(true);
        demo->SetGrPlaaniKinnitamine(true);
        demo->SetNaebIsikukoodi(true);
        demo->Save();
        // The planner's first start opens on the production unit's month, not on an empty grid.
        const Ref<IBOSysUser> eelistused = demo->GetSysSetup();
        const Ref<TGrViewSetup> vaade = LoadGrViewSetup(eelistused.get(), pokAllyksus);
        vaade->SetAllyksus(m_yksused[0].get());
        StoreGrViewSetup(eelistused.get(), vaade.get());
        eelistused->Save();

        // The viewer sees the customer service only, without personal codes.
        const Ref<ISystemUser> vaatleja = uus<ISystemUser>();
        vaatleja->SetUserName(tekst(VaatlejaKasutaja));
        vaatleja->SetPassWord(parool());
        vaatleja->SetEesnimi(QStringLiteral("Vaatleja"));
        vaatleja->SetPerenimi(tekst(Yksused()[2].nimi));
        vaatleja->SetRoll(m_dm.Get<ISystemRole>(2));
        vaatleja->SetLPKAllyksused(lpkList);
        vaatleja->SetLPKOsakonnad(lpkNone);
        const Ref<TBaseBOList> yksused = makeRef<TBaseBOList>(IBOAllyksus::iid(), true);
        yksused->Add(m_yksused[2].get());
        vaatleja->SetAllyksused(yksused);
        vaatleja->SetNaebIsikukoodi(false);
        vaatleja->SetLisatasuMaaramine(false);
        vaatleja->SetGrMuutmine(false);
        vaatleja->Save();
    }

    // --- the saved view filter and the marking

    static TFilterItemInfo tingimus(TFilterItemObj obj, TQFIProperty prop, TQFIOperation op, IBOBase* bo)
    {
        TFilterItemInfo c;
        c.Obj = obj;
        c.Prop = prop;
        c.Op = op;
        c.Value = Ref<IBOBase>(bo);
        return c;
    }

    static QByteArray voog(TFilterItemInfo c)
    {
        TFilterTree puu;
        puu.ListOp = foAND;
        puu.Nodes.push_back(TFilterNode{std::move(c), {}});
        return WriteFilterTree(puu);
    }

    void filterJaMargistus()
    {
        // Everyone's filter of the contracts that work a night in the month.
        const Ref<IBOFilter> filter = nimega<IBOFilter>(VaateFilter);
        filter->SetQuery(voog(tingimus(fioVahetus, fipVahetus, foEqual, m_vahetused[dvOo])));
        filter->SetKasutajaID(0);
        filter->Save();

        // A marking is kept by the system only as the condition of an input routine's activity: downtime
        // in the last hour of a night shift, entered with Ctrl+S on the marked items.
        const Ref<IBOSisestusRutiin> rutiin = nimega<IBOSisestusRutiin>(SisestusRutiin);
        rutiin->SetHotKey(quint16(0x4000 + 'S'));
        const Ref<IRutiiniTegevused> tood = rutiin->GetTegevused();
        const Ref<IBORutiiniTegevus> t = supports<IBORutiiniTegevus>(tood->LooUusTegevuseObj());
        t->SetTooliik(m_tooliigid.value(QStringLiteral("Seisak")));
        t->SetAlguseTyyp(tatVahLopp);
        t->SetAlgIntervall(0);
        t->SetKestus(60);
        const Ref<TBOGrMargistus> margistus = newBO<TBOGrMargistus>();
        margistus->SetName(QStringLiteral("Öövahetus"));
        margistus->SetQuery(voog(tingimus(fioVahetus, fipVahetus, foEqual, m_vahetused[dvOo])));
        t->SetTingimus(margistus->GetQuery());
        tood->LisaTegevus(t);
        rutiin->Save();
    }

    TWEXDataManager& m_dm;
    const TDemoValikud& m_valikud;
    const TDemoKuud m_kuud;
    IProgressor& m_progress;
    std::function<void(const TDemoSamm&)> m_valmis;
    TJuhus m_juhus;
    fb::Database* m_db = nullptr;
    TDateTime m_algus = 0;  // the first day of last month, where the composed period starts

    QHash<QString, Ref<IBOTasuliik>> m_tasuliigid;
    QHash<QString, Ref<IBOTooLiik>> m_tooliigid;
    QHash<QString, Ref<IBOLisatasu>> m_lisatasuliigid;
    QHash<QString, Ref<IBOAmet>> m_ametid;
    std::vector<Ref<IBOAnalyytikakood>> m_koodid;
    Ref<IBOTooHMeetod> m_omaMeetod;
    std::vector<Ref<IBOAllyksus>> m_yksused;
    std::vector<Ref<IBOOsakond>> m_osakonnad;  // two a unit
    std::vector<Ref<IBOProjekt>> m_alamprojektid;
    Ref<IBOVahetus> m_vahetused[DemoVahetusi];
    Ref<IBOTyypPaev> m_tyypPaev;
    Ref<IBOTyypgraafik> m_reziimid[DemoReziime][DemoKoormusi];
    std::vector<TTootaja> m_tootajad;
    QSet<QString> m_koodid11;  // personal codes given
};

}  // namespace

void LooDemo(TWEXDataManager& dm, const TDemoValikud& valikud, IProgressor* progress,
             const std::function<void(const TDemoSamm&)>& valmis)
{
    if (valikud.suurus < MinSize || valikud.suurus > MaxSize)
        throw EBOError(QStringLiteral("Töötajate arv peab olema vahemikus %1..%2 (on %3)!")
                           .arg(MinSize)
                           .arg(MaxSize)
                           .arg(valikud.suurus));
    if (valikud.aasta > 0 && (valikud.aasta < 2000 || valikud.aasta > 2090 || valikud.kuu < 1 || valikud.kuu > 12))
        throw EBOError(QStringLiteral("Vigane kuu: %1.%2!").arg(valikud.kuu).arg(valikud.aasta));
    TVaikneProgress vaikne;
    const TDemoKeskkond keskkond(dm);
    TDemoEhitaja(dm, valikud, progress ? *progress : vaikne, valmis).ehita();
}

}  // namespace demo
