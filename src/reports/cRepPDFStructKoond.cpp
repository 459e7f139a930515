/*
 * Fills a sum table with one line per schedule owner. LoadData settles the objects and fetches
 * each one's month schedule into a second vector; the row methods index both by the same row
 * number, so it has to run before them. RowSum turns a row's month into figures and keeps the
 * hours of the last row asked for. InTotals and TotalsLabel both go by the kind of the first
 * object, so the label counts the same rows that are added up.
 */
#include "reports/cRepPDFStructKoond.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOTeam.h"
#include "domain/BOSysUserIntf.h"
#include "domain/IScheduleOwner.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/AppError.h"
#include "opf/cBOList.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/POOSummad.h"

namespace {

// The register's objects by name that the user may see.
template <class F>
std::vector<Ref<IBOBase>> registriObjektid(const QUuid& type, F naeb)
{
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
    list->Load({}, QStringLiteral("[Name]"), false);
    std::vector<Ref<IBOBase>> objektid;
    for (int i = 0; i < list->GetCount(); ++i)
        if (const Ref<IBOBase> bo = list->GetItem(i); bo && naeb(bo.get()))
            objektid.push_back(bo);
    return objektid;
}

// Which of the four owner kinds the object is (0 none).
int omanikuLiik(IBOBase* bo)
{
    // The tests run in this order, so an object that supports several of the interfaces takes the
    // first number. InTotals compares the numbers, and TotalsLabel picks its wording by 1 and 2.
    if (supports<IBOAllyksus>(bo))
        return 1;
    if (supports<IBOOsakond>(bo))
        return 2;
    if (supports<IBOProjekt>(bo))
        return 3;
    return supports<IBOTeam>(bo) ? 4 : 0;
}

}  // namespace

TPDFStruktuuriKoondReport::TPDFStruktuuriKoondReport()
{
    SumColumns = {lsiTooH};
}

void TPDFStruktuuriKoondReport::LoadData()
{
    // A repeated run must not append to the old rows, and -1 matches no row, so hours kept from an
    // earlier run are not reused.
    m_objektid.clear();
    m_kuud.clear();
    m_tunnidRow = -1;
    // A list with contents is printed as it stands, in its own order. A null or empty one falls
    // through to the registers.
    if (Toolepingud && Toolepingud->GetCount() > 0) {
        for (int i = 0; i < Toolepingud->GetCount(); ++i)
            m_objektid.push_back(Toolepingud->GetItem(i));
    } else {
        const auto yksused = registriObjektid(IBOAllyksus::iid(), [](IBOBase* bo) {
            return !CurrentSysUser || CurrentSysUser->VoibNahaAllyksust(supports<IBOAllyksus>(bo));
        });
        std::vector<Ref<IBOBase>> osakonnad;
        // With "A" the vector stays empty and its insert below adds nothing. The choice is
        // compared in upper case, and a value other than "A" or "JA" gives units first, then
        // departments.
        if (Struktuur.toUpper() != QStringLiteral("A"))
            osakonnad = registriObjektid(IBOOsakond::iid(), [](IBOBase* bo) {
                return !CurrentSysUser || CurrentSysUser->VoibNahaOsakonda(supports<IBOOsakond>(bo));
            });
        const bool osakonnadEnne = Struktuur.toUpper() == QStringLiteral("JA");
        const std::vector<Ref<IBOBase>>& esimesed = osakonnadEnne ? osakonnad : yksused;
        const std::vector<Ref<IBOBase>>& teised = osakonnadEnne ? yksused : osakonnad;
        m_objektid.insert(m_objektid.end(), esimesed.begin(), esimesed.end());
        m_objektid.insert(m_objektid.end(), teised.begin(), teised.end());
    }
    // Every object must be an organisational owner with a month schedule of its own (a contract has one too,
    // but its sums are another report's): say which one is not before anything is printed.
    for (const Ref<IBOBase>& bo : m_objektid) {
        const Ref<IScheduleOwner> omanik = supports<IScheduleOwner>(bo);
        if (!omanik || !(supports<IBOAllyksus>(bo) || supports<IBOOsakond>(bo) || supports<IBOProjekt>(bo) || supports<IBOTeam>(bo)))
            throw EAppError(QStringLiteral("Struktuuri koondaruandesse sobivad ainult allüksused, jaoskonnad, projektid ja "
                                           "brigaadid, \"%1\" ei ole neist ükski!")
                                .arg(bo ? bo->Description() : QString()));
        const Ref<IObjektiKuuGraafik> kuu = omanik->GetKuuGraafik(Aasta, Kuu);
        // A month the owner kept (the month window's) reads its items again: what other workstations saved since
        // it was read is printed too.
        if (kuu)
            kuu->GraafikMuutus(quint16(kuu->GetPaevi() + 1));
        // Pushed once for each object, so that both vectors stay in step. A null entry stops the
        // report just below, which is why RowSum uses the pointer unchecked.
        m_kuud.push_back(supports<IObjektiKuuSummad>(kuu));
        if (!m_kuud.back())
            throw EAppError(QStringLiteral("Objekti \"%1\" kuugraafikul pole summasid!").arg(bo->Description()));
    }
}

QString TPDFStruktuuriKoondReport::RowText(int row)
{
    return m_objektid[size_t(row)]->Description();
}

qint64 TPDFStruktuuriKoondReport::RowSum(int row, TLepinguSummaItem sum)
{
    IObjektiKuuSummad* kuu = m_kuud[size_t(row)].get();
    // Called only from the hour kinds, so a table of day counts alone never asks for the hours.
    // One row is kept: going back to an earlier row works it out again.
    const auto tunnid = [&] {
        // Worked out once a row, whatever number of their kinds is printed.
        if (m_tunnidRow != row) {
            m_tunnid = kuu->GetTootunnid(m_objektid[size_t(row)].get());
            m_tunnidRow = row;
        }
        return m_tunnid.get();
    };
    switch (sum) {
    // Hours and day counts are scaled alike: 90 gives 900000. The cast comes before the
    // multiplication because 214749 * 10000 would already overflow 32 bits.
    case lsiPaevaH: return qint64(tunnid()->GetPaeva()) * 10000;
    case lsiOhtuH: return qint64(tunnid()->GetOhtu()) * 10000;
    case lsiOoH: return qint64(tunnid()->GetOised()) * 10000;
    case lsiTooH: return qint64(tunnid()->GetKokku()) * 10000;
    case lsiPyhaH: return qint64(kuu->GetPyhadeTootunnid({m_objektid[size_t(row)]})->GetKokku()) * 10000;
    case lsiTooP: return qint64(kuu->GetPaeviTool()) * 10000;
    case lsiHaigeP: return qint64(kuu->GetPaeviHaige()) * 10000;
    case lsiPuhkusP: return qint64(kuu->GetPaeviPuhkusel()) * 10000;
    case lsiLahetP: return qint64(kuu->GetPaeviLahetuses()) * 10000;
    default: return 0;
    }
}

QString TPDFStruktuuriKoondReport::Title() const
{
    return QStringLiteral("Struktuuriüksuste summad %1 %2").arg(Aasta).arg(LongMonthName(Kuu));
}

QString TPDFStruktuuriKoondReport::EmptyText() const
{
    return QStringLiteral("Tingimusele vastavad üksuses puuduvad");
}

bool TPDFStruktuuriKoondReport::InTotals(int row) const
{
    return omanikuLiik(m_objektid[size_t(row)].get()) == omanikuLiik(m_objektid.front().get());
}

int TPDFStruktuuriKoondReport::firstLevelRows() const
{
    int n = 0;
    for (int row = 0; row < RowCount(); ++row)
        n += InTotals(row) ? 1 : 0;
    return n;
}

QString TPDFStruktuuriKoondReport::TotalsLabel(int rows) const
{
    // The totals say which rows they add up when the list holds more than one kind.
    const int n = firstLevelRows();
    // An empty list ends here too, 0 rows against 0, before front() is touched. With 5 units
    // followed by 3 departments, rows is 8 and n is 5, so the label reads "Kokku 5 allüksust".
    if (n == rows)
        return QStringLiteral("Kokku %1 üksust").arg(rows);
    if (omanikuLiik(m_objektid.front().get()) == 1)
        return QStringLiteral("Kokku %1 allüksust").arg(n);
    if (omanikuLiik(m_objektid.front().get()) == 2)
        return QStringLiteral("Kokku %1 jaoskonda").arg(n);
    return QStringLiteral("Kokku %1 üksust").arg(n);
}
