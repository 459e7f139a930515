/*
 * Gives a contract month its planned side: the month calculations of the base class run over items
 * read from a plan view. A flag set at creation tells whether the plan has a saved copy of its
 * own. Without one, the total working time comes from the owner's actual month, an absence always
 * counts as planned, and no planned shift is handed out. Queries by date are first turned into a
 * day number of the month. A separate record holds a contract's month norm and checks its own
 * fields.
 */
#include "schedule/ToolepinguKuuPlaan.h"

#include "domain/BORegistrid.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTyypGr.h"

// --- TBOToolepinguKuuPlaan

Ref<TBOToolepinguKuuPlaan> TBOToolepinguKuuPlaan::Loo(quint16 aasta, quint16 kuu, IBOTooleping* leping, bool salvestatud)
{
    // The flag is set once Create has returned, so nothing that runs during creation, such as an
    // initialiser, may depend on it.
    Ref<TBOToolepinguKuuPlaan> plaan = TObjektiKuuGraafik::Create<TBOToolepinguKuuPlaan>(aasta, kuu, leping);
    plaan->m_salvestatud = salvestatud;
    return plaan;
}

void TBOToolepinguKuuPlaan::InitDBParams()
{
    // The base goes first so that the view name below stands whatever table the base sets.
    TToolepinguKuuGraafik::InitDBParams();
    m_dbTable = QStringLiteral("VIEW_GrPlaan_Calc");
}

QUuid TBOToolepinguKuuPlaan::GetGrItmClassGUID()
{
    return IBOGrPlaaniItm::iid();
}

Ref<IPOOSummad> TBOToolepinguKuuPlaan::GetTootunnid()
{
    if (m_salvestatud)
        return TToolepinguKuuGraafik::GetTootunnid();
    // Without a copy of its own the plan is the actual month.
    auto* omanik = supports<IScheduleOwner>(m_grObject);
    const Ref<IObjektiKuuSummad> tegelik = supports<IObjektiKuuSummad>(omanik->GetKuuGraafik(m_aasta, m_kuu));
    return tegelik->GetTootunnid();
}

void TBOToolepinguKuuPlaan::Refresh()
{
    const Ref<IBOList> kuu = GetGraafik();
    for (int i = 0; i < kuu->GetCount(); ++i)
        kuu->GetItem(i)->Refresh();
}

Ref<IBOList> TBOToolepinguKuuPlaan::paevaItemid(TDateTime kuupaev)
{
    // m_paev0 lies one day before the first, so offsets count from 1. With m_paevi at 30, an
    // offset of 30.75 is cut to day 30, while 31 is outside and gives a null list, which callers
    // must test for.
    const double paev = kuupaev - m_paev0;
    if (paev < 1 || paev >= m_paevi + 1)
        return {};
    return GetGraafik(quint16(paev));
}

bool TBOToolepinguKuuPlaan::GetOnToopaev(quint16 paev)
{
    const Ref<IBOList> items = GetGraafik(paev);
    for (int i = (items ? items->GetCount() : 0) - 1; i >= 0; --i) {
        const Ref<IBOVahetus> v = itemAt(items, i)->GetVahetus();
        const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
        // A shift of kind vhlKordPaevas does not make the day a workday, even when its kind is
        // flagged as one.
        if (liik && liik->GetOnToopaev() && liik->GetID() != vhlKordPaevas)
            return true;
    }
    return false;
}

bool TBOToolepinguKuuPlaan::GetOnToopaev(TDateTime kuupaev)
{
    const double paev = kuupaev - m_paev0;
    // The range test must come before the cast: a negative offset does not fit quint16.
    return paev >= 1 && paev < m_paevi + 1 && GetOnToopaev(quint16(paev));
}

qint32 TBOToolepinguKuuPlaan::GetPaevaTootunnid(TDateTime kuupaev)
{
    const Ref<IBOList> items = paevaItemid(kuupaev);
    qint32 summa = 0;
    for (int i = 0; items && i < items->GetCount(); ++i)
        summa += itemAt(items, i)->TooajaMinuteid();
    return summa;
}

bool TBOToolepinguKuuPlaan::GetOnPlaneeritudPuudumine(IBOGraafikuItm* item)
{
    if (!m_salvestatud)
        return true;
    const Ref<IBOList> items = paevaItemid(item->GetKuupaev());
    const Ref<IBOVahetus> vahetus = item->GetVahetus();
    for (int i = (items ? items->GetCount() : 0) - 1; i >= 0; --i) {
        const Ref<IBOGraafikuItm> plaanis = itemAt(items, i);
        const Ref<IBOVahetus> v = plaanis->GetVahetus();
        // Either the same shift or any vhlPuhkus item on that day is enough. An item without a
        // shift can match only through the second.
        if ((v && vahetus && v->GetID() == vahetus->GetID()) || vahetuseLiik(plaanis) == vhlPuhkus)
            return true;
    }
    return false;
}

void TBOToolepinguKuuPlaan::GetPlaneeritudVahetus(quint16 paev, Ref<IBOGraafikuItm>& item)
{
    if (!m_salvestatud)
        return;
    const Ref<IBOList> items = GetGraafik(paev);
    // Walks from the end, so the last item not of kind vhlKordPaevas wins; one without a shift has
    // kind 0 and qualifies. A day without items leaves the caller's item untouched.
    for (int i = (items ? items->GetCount() : 0) - 1; i >= 0; --i) {
        item = itemAt(items, i);
        if (vahetuseLiik(item) != vhlKordPaevas)
            return;
    }
}

// --- TBOToolepinguKuuNormH

const BOClassInfo& TBOToolepinguKuuNormH::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOToolepinguKuuNormH"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Tooleping", &TBOToolepinguKuuNormH::GetTooleping, &TBOToolepinguKuuNormH::SetTooleping),
            prop::word("Aasta", &TBOToolepinguKuuNormH::GetAasta, &TBOToolepinguKuuNormH::SetAasta),
            prop::word("Kuu", &TBOToolepinguKuuNormH::GetKuu, &TBOToolepinguKuuNormH::SetKuu),
            prop::word("NormH", &TBOToolepinguKuuNormH::GetNormH, &TBOToolepinguKuuNormH::SetNormH),
        }),
        boFactory<TBOToolepinguKuuNormH>()};
    return info;
}

QString TBOToolepinguKuuNormH::Description()
{
    return QStringLiteral("%1.%2: %3").arg(GetAasta()).arg(GetKuu()).arg(GetNormH());
}

void TBOToolepinguKuuNormH::DoSetEmpty()
{
    m_tooleping.reset();
    m_aasta = 0;
    m_kuu = 0;
    m_normH = 0;
}

bool TBOToolepinguKuuNormH::IsValid(IBOErrorList* errors)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    if (!leping || leping->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Tooleping"), bekRequired));
    if (GetAasta() < 1990 || GetAasta() > 2100)
        errors->Add(CreateErrInf(QStringLiteral("Aasta"), bekRequired));
    if (GetKuu() == 0 || GetKuu() > 12)
        errors->Add(CreateErrInf(QStringLiteral("Kuu"), bekRequired));
    // Counts whatever the list already held, so pass an empty one; all failed fields are gathered
    // before returning.
    return errors->GetCount() == 0;
}
