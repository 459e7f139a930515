/*
 * Shows the contracts of the chosen month and main object as a plain three-column list behind the
 * IKuuGraafikWnd interface. The setters store their value and call reload, which clears the grid,
 * fetches the contracts for the current main object kind and adds a row for each one left after
 * the user's restrictions. The factory functions here have the same names and signatures as those
 * in KuuGraafikAdapter.cpp, so a program can link only one of the two files.
 */
#include "shell/KuuGraafikStandIn.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/FormEnv.h"
#include "opf/BOBase.h"
#include "opf/OPFGlobal.h"
#include "store/cWEXQuerys.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TKuuGraafikFactory& factory()
{
    static TKuuGraafikFactory f;
    return f;
}

}  // namespace

void SetKuuGraafikFactory(TKuuGraafikFactory f) { factory() = std::move(f); }

std::unique_ptr<IKuuGraafikWnd> CreateKuuGraafikWnd(QWidget* parent)
{
    if (factory())
        return factory()(parent);
    return std::make_unique<TKuuGraafikStandIn>(parent);
}

// Starts on the month of FormToday() but loads nothing: the grid stays empty until a setter or a
// refresh calls reload.
TKuuGraafikStandIn::TKuuGraafikStandIn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFKuuGraafikWnd"));
    int y = 0, m = 0, d = 0;
    decodeDate(FormToday(), y, m, d);
    m_aasta = static_cast<quint16>(y);
    m_kuu = static_cast<quint16>(m);
    m_grid = new QTreeWidget(this);
    m_grid->setObjectName(QStringLiteral("GridStandIn"));
    m_grid->setRootIsDecorated(false);
    m_grid->setHeaderLabels({QStringLiteral("Töötaja"), QStringLiteral("Amet"), QStringLiteral("Allüksus")});
    m_grid->header()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 220);
    m_grid->setColumnWidth(1, 160);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

void TKuuGraafikStandIn::SetCurrentDate(quint16 aasta, quint16 kuu)
{
    m_aasta = aasta;
    m_kuu = kuu;
    reload();
}

void TKuuGraafikStandIn::SetPeaObjekt(TPeaObjektKind kind)
{
    // Stored first, as both the view check and reload depend on the new kind. For example,
    // switching to pokTooleping while vkKuupaev is shown falls back to vkVahetus, and so does
    // leaving pokTooleping while vkToolepinguPlaan is shown.
    m_pea = kind;
    // The employees and dates views need many contracts, the plan view one.
    if ((kind == pokTooleping) ? (m_vaade == vkTooline || m_vaade == vkKuupaev) : m_vaade == vkToolepinguPlaan)
        m_vaade = vkVahetus;
    reload();
}

void TKuuGraafikStandIn::SetAllyksus(IBOAllyksus* value)
{
    m_allyksus = value;
    // The job filter does not carry over to another unit, so a caller that wants both has to call
    // SetAmet after SetAllyksus. SetOsakond does the same.
    m_amet.reset();
    reload();
}

void TKuuGraafikStandIn::SetOsakond(IBOOsakond* value)
{
    m_osakond = value;
    m_amet.reset();
    reload();
}

void TKuuGraafikStandIn::SetProjekt(IBOProjekt* value)
{
    m_projekt = value;
    reload();
}

void TKuuGraafikStandIn::SetTeam(IBOTeam* value)
{
    // Matters for two kinds: it is the main object of pokTeam and narrows the contracts of
    // pokProjekt.
    m_team = value;
    reload();
}

void TKuuGraafikStandIn::SetTooleping(IBOTooleping* value)
{
    m_tooleping = value;
    reload();
}

void TKuuGraafikStandIn::SetAmet(IBOAmet* value)
{
    // Narrows the unit, department and team lists; reload does not use it for projects, filters or
    // a single contract.
    m_amet = value;
    reload();
}

void TKuuGraafikStandIn::SetFilter(IBOFilter* value)
{
    m_filter = value;
    reload();
}

void TKuuGraafikStandIn::SetFilterParameters(const TFilterItemInfoArray& values)
{
    // The values go into the current filter object, so SetFilter has to come first; without a
    // filter they are dropped.
    if (m_filter)
        m_filter->SetUserParameters(values);
    reload();
}

// Gives the object stored for the current kind, which is empty when none has been set.
Ref<IBOBase> TKuuGraafikStandIn::CurrentPeaobjectBO()
{
    switch (m_pea) {
    case pokAllyksus: return Ref<IBOBase>(m_allyksus.get());
    case pokProjekt: return Ref<IBOBase>(m_projekt.get());
    case pokTeam: return Ref<IBOBase>(m_team.get());
    case pokTooleping: return Ref<IBOBase>(m_tooleping.get());
    case pokOsakond: return Ref<IBOBase>(m_osakond.get());
    case pokFilter: return Ref<IBOBase>(m_filter.get());
    }
    return {};
}

void TKuuGraafikStandIn::ShowTooleping(IBOTooleping* leping)
{
    if (!leping)
        return;
    const TDateTime algus = encodeDate(m_aasta, m_kuu, 1);
    const TDateTime lopp = encodeDate(m_aasta, m_kuu, daysInMonth(m_aasta, m_kuu));
    // The contract is valid when its period overlaps the shown month; an empty end date means it
    // is open-ended. For February 2024 the bounds are 1 and 29 February, so a contract starting on
    // 29 February still counts.
    const bool kehtib = leping->GetAlates() <= lopp && (isEmptyDate(leping->GetKuni()) || leping->GetKuni() >= algus);
    if (!kehtib) {
        // The month of its end when it has ended before, else the month of its start.
        int y = 0, m = 0, d = 0;
        // A contract from 10 March to 20 May 2024 moves a shown January to March and a shown July
        // to May. The end date is not empty when it is used here, since an open-ended contract
        // that has started counts as valid.
        decodeDate(leping->GetAlates() > lopp ? leping->GetAlates() : leping->GetKuni(), y, m, d);
        m_aasta = static_cast<quint16>(y);
        m_kuu = static_cast<quint16>(m);
    }
    // The members are set directly, not through the setters, so the list is loaded once, after
    // month and objects agree. The main object kind stays as it is.
    m_allyksus = leping->GetAllyksys();
    m_osakond = leping->GetOsakond();
    // A job filter left over from before could hide the contract from the list.
    m_amet.reset();
    m_tooleping = leping;
    reload();
    // Rows are found by the contract ID that reload keeps in Qt::UserRole. When the current kind's
    // list lacks the contract, no row is selected.
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i)
        if (m_grid->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == leping->GetID())
            m_grid->setCurrentItem(m_grid->topLevelItem(i));
}

void TKuuGraafikStandIn::SetFocusedWnd(int) { m_grid->setFocus(); }

// Reloads the whole list even when one contract is given.
void TKuuGraafikStandIn::RefreshGraafikData(IBOTooleping*) { reload(); }

Ref<ICalcParameter> TKuuGraafikStandIn::GetCalcParams()
{
    if (!SysOptions)
        return {};
    return SysOptions->GetKuuCalcParameetrid(m_aasta, m_kuu);
}

void TKuuGraafikStandIn::SaveGraafik(const QString&, int)
{
    throw EBOError(QStringLiteral("Kuu graafiku aken puudub, graafikut ei saa salvestada!"));
}

void TKuuGraafikStandIn::reload()
{
    m_grid->clear();
    // Counts every call, including those that return early below without loading.
    ++m_loads;
    if (!OPFService)
        return;
    Ref<IBOList> lepingud;
    switch (m_pea) {
    case pokAllyksus:
        if (m_allyksus)
            lepingud = m_allyksus->GetToolepingud(m_aasta, m_kuu, m_amet.get());
        break;
    case pokOsakond:
        // Without a chosen department the query still runs, with a null department, when the
        // user's department right is at least lpkListEx.
        if (m_osakond || (CurrentSysUser && CurrentSysUser->GetLPKOsakonnad() >= lpkListEx))
            lepingud = EnsureWEXQuerys().GetOsakonnaToolepingud(m_aasta, m_kuu, m_osakond.get(), m_amet.get());
        break;
    case pokProjekt:
        if (m_projekt)
            lepingud = m_projekt->GetToolepingud(m_aasta, m_kuu, m_team.get());
        break;
    case pokTeam:
        if (m_team)
            lepingud = m_team->GetToolepingud(m_aasta, m_kuu, m_amet.get());
        break;
    case pokFilter:
        if (m_filter)
            lepingud = m_filter->GetToolepingud(m_aasta, m_kuu);
        break;
    // Needs no list; its one row is added below.
    case pokTooleping:
        break;
    }
    auto addRow = [this](IBOTooleping* l) {
        const Ref<IBOTooline> t = l->GetTooline();
        const Ref<IBOAmet> a = l->GetAmet();
        const Ref<IBOAllyksus> y = l->GetAllyksys();
        // Constructing the item with the grid as parent appends it and gives the grid ownership. A
        // missing employee, job or unit leaves its cell empty.
        auto* row = new QTreeWidgetItem(m_grid, {t ? t->Description() : QString(), a ? a->Description() : QString(),
                                                 y ? y->Description() : QString()});
        row->setData(0, Qt::UserRole, static_cast<qlonglong>(l->GetID()));
    };
    // Returns before the user's restrictions, so a directly chosen contract is shown without that
    // filtering.
    if (m_pea == pokTooleping) {
        if (m_tooleping)
            addRow(m_tooleping.get());
        return;
    }
    // No object chosen or no list returned: the grid stays cleared.
    if (!lepingud)
        return;
    // Removes contracts from the fetched list itself, so it has to run before the rows are made.
    // Lists that come from a filter are not reduced.
    if (CurrentSysUser && m_pea != pokFilter)
        CurrentSysUser->RemoveNonMatchingItems(lepingud.get(), m_aasta, m_kuu);
    for (int i = 0; i < lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i))
            addRow(l.get());
}
