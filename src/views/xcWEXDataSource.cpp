/*
 * Feeds the month schedule grid through Qt's table model: the base source keeps the month, the
 * setup and the shared styles, and TDataSourceVahetus lays out rows and columns by the chosen
 * view. SetViewSetup decides whether a new setup needs nothing, a repaint or a model reset with
 * ReloadData, which reads the contracts, the month and the shifts. A cell is worked out when the
 * grid first asks for it and then kept in m_cellCache, from which value, text and colour are all
 * taken. Changes must therefore come in through SetViewSetup, ReloadData or RefreshData, which
 * clear that cache. initialise has to run first, as it creates the setup copy that later ones are
 * compared with.
 */
#include "views/xcWEXDataSource.h"

#include "domain/BOAllyksus.h"
#include "domain/BOCalcParams.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/base/FBaseData.h"
#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"
#include "schedule/BOFilterTL.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOVaadeFilter.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/OmanikeKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/cWEXQuerys.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcDataSource, "wex.views.datasource")

constexpr int TootajaVeerge = ColumnTootajaCount;  // 22
constexpr int VahetuseVeerge = ColumnVahetusCount;  // 10

// The style is a function-local static, built on first use and shared by all data sources, so
// setting it for one grid sets it for the others. While it is null, ValiLahtricxStyle goes on to
// its weekend check.
TGridStyleRef& tlEiKehtiStyle()
{
    static TGridStyleRef style;
    return style;
}

TGridStyleRef& nadalavahetuseStyle()
{
    static TGridStyleRef style;
    return style;
}

// Styles of the system shifts 1 to 49, by ID - 1.
std::array<TGridStyleRef, 49>& vahetusteStyles()
{
    static std::array<TGridStyleRef, 49> styles;
    return styles;
}

// Gives 0 for a missing shift as well as for a shift without a kind, so callers can compare kinds
// without null checks.
TBOID liigiID(IBOVahetus* vahetus)
{
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik ? liik->GetID() : 0;
}

bool onSysteemne(IBOVahetus* vahetus)
{
    return vahetus && vahetus->GetSysteemne();
}

Ref<IBOGraafikuItm> itemAt(IBOList* list, int i)
{
    return list ? list->itemAs<IBOGraafikuItm>(i) : Ref<IBOGraafikuItm>();
}

int itemeid(IBOList* list)
{
    return list ? list->GetCount() : 0;
}

void lisa(QString& tekst, const QString& osa)
{
    TxcWEXBaseDataSource::LisaTekst(tekst, osa);
}

bool yksuseAjaarvestus()
{
    return SysOptions && SysOptions->GetAllyksuseAjaarvestus();
}

// A system shift other than the activities day.
bool systeemneMitteTegevustePaev(IBOVahetus* vahetus)
{
    return onSysteemne(vahetus) && vahetus->GetID() != TegevustePaevaVahetusID;
}

// An amount in thousandths as the grid shows a floating value: no trailing zeros, the program's separator.
QString tuhandikud(qint32 number)
{
    // Three fixed decimals guarantee a point in the text, so the loop stops there and cannot eat
    // zeros of the whole part: 1500 gives 1.500 and then 1.5, while 10000 gives 10.000 and ends as
    // 10. The separator is swapped in last because the trimming looks for a point.
    QString t = QString::number(number / 1000.0, 'f', 3);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', DecimalSeparator());
}

// The common refusal of the record editing calls below: rows mirror contracts and shifts, so
// nothing is added, removed or set through the model.
[[noreturn]] void poleEtteNahtud()
{
    throw EBOError(QStringLiteral("Pole ette nähtud!"));
}

}  // namespace

// --- TxcWEXBaseDataSource

TxcWEXBaseDataSource::TxcWEXBaseDataSource() = default;

void TxcWEXBaseDataSource::initialise(quint16 aasta, quint16 kuu, IGraafikViewSetup* setup)
{
    if (!setup)
        throw EBOError(QStringLiteral("aSource peab olema <> nil"));
    // m_setup is a separate object, filled by Assign. The caller may go on changing its own setup,
    // and IsDifferent can still tell it from what the grid shows.
    m_setup = TGrViewSetup::Create(setup->GetPeaObjekt());
    // The private copy differs from no setup: the first hand-over always loads.
    m_aasta = 0;
    SetViewSetup(aasta, kuu, setup);
    // Asking for the downtime shift's style now fills its slot in the shared table before the
    // first cell needs it, provided its ID is from 1 to 49.
    GetVahetuseStyle(downtimeShift());
}

// Resets may nest: SetViewSetup opens one, and SetCurrentMonth and ReloadData open their own
// inside it. The depth counter lets only the outermost scope tell the views, since Qt expects one
// begin and one end around the whole change.
TxcWEXBaseDataSource::ResetScope::ResetScope(TxcWEXBaseDataSource* source) : m_source(source)
{
    if (m_source->m_resetDepth++ == 0)
        m_source->beginResetModel();
}

TxcWEXBaseDataSource::ResetScope::~ResetScope()
{
    // Being in a destructor, the end of the reset is also sent when a read throws halfway, so the
    // views are not left waiting in an open reset.
    if (--m_source->m_resetDepth == 0)
        m_source->endResetModel();
}

void TxcWEXBaseDataSource::SetCurrentMonth(quint16 aasta, quint16 kuu)
{
    // Sets the month's own fields only and reads no schedules; the callers follow it with
    // ReloadData or a cleared cache. The reset is needed because the number of days decides the
    // number of columns.
    if (aasta == m_aasta && kuu == m_kuu)
        return;
    ResetScope reset(this);
    m_aasta = aasta;
    m_kuu = kuu;
    m_paevi = quint16(daysInMonth(aasta, kuu));
    m_esimenePaev = kuuAlgus(aasta, kuu);
    m_viimanePaev = kuuLopp(aasta, kuu);
    m_kuuParameetrid = SysOptions ? SysOptions->GetKuuCalcParameetrid(aasta, kuu) : Ref<ICalcParameter>();
}

Ref<IBOList> TxcWEXBaseDataSource::GetCellDataList(int, int)
{
    return {};
}

Ref<IBOList> TxcWEXBaseDataSource::GetGridCellDataList(int, int)
{
    return {};
}

TGridStyleRef TxcWEXBaseDataSource::GetCellcxStyle(int, int)
{
    return {};
}

void TxcWEXBaseDataSource::SetViewSetup(quint16 aasta, quint16 kuu, IGraafikViewSetup* setup)
{
    if (!setup)
        throw EBOError(QStringLiteral("aSource peab olema <> nil"));
    // Handing over the same month and an equal setup costs nothing, so callers need not check for
    // a change themselves.
    if (aasta == m_aasta && kuu == m_kuu && !m_setup->IsDifferent(setup))
        return;
    ResetScope reset(this);
    m_setup->Assign(setup);
    // The month has to be set before ReloadData, which reads by m_aasta and m_kuu.
    SetCurrentMonth(aasta, kuu);
    ReloadData();
}

void TxcWEXBaseDataSource::AppendRecord()
{
    poleEtteNahtud();
}

void TxcWEXBaseDataSource::InsertRecord(int)
{
    poleEtteNahtud();
}

void TxcWEXBaseDataSource::DeleteRecord(int)
{
    poleEtteNahtud();
}

void TxcWEXBaseDataSource::SetValue(int, int, const QVariant&)
{
    poleEtteNahtud();
}

void TxcWEXBaseDataSource::SetcxStyleTLEiKehti(TGridStyleRef style)
{
    tlEiKehtiStyle() = std::move(style);
}

void TxcWEXBaseDataSource::SetcxStyleNadalavahetus(TGridStyleRef style)
{
    nadalavahetuseStyle() = std::move(style);
}

TGridStyleRef TxcWEXBaseDataSource::GetVahetuseStyle(IBOVahetus* vahetus)
{
    const TBOID id = idOf(vahetus);
    // Only IDs 1 to 49 have a slot, ID 1 in slot 0 and ID 49 in slot 48. Any other shift gets a
    // null style, which lets ValiLahtricxStyle fall back to the weekend.
    if (id < 1 || id > TBOID(vahetusteStyles().size()))
        return {};
    TGridStyleRef& style = vahetusteStyles()[id - 1];
    // The colour is read from the shift's kind once and then kept for all grids. A shift without a
    // kind gets a style with an invalid colour, which styleData turns into no colour at all.
    if (!style) {
        const Ref<IBOVahetuseLiik> liik = vahetus->GetLiik();
        style = MakeGridStyle(liik ? WinColorToQColor(liik->GetVarvus()) : QColor());
    }
    return style;
}

TGridStyleRef TxcWEXBaseDataSource::ValiLahtricxStyle(IBOTooleping* leping, IBOList* items, TDateTime kuupaev)
{
    // The order of the steps is the precedence. The first system shift that has a style wins,
    // repeated ones (vhlKordPaevas) aside, then the first item's shift. Only a day without items
    // can take the style for a contract not in force, which also covers the norm kind nhlArmees.
    // Days 1 and 7 of the week take the weekend style when nothing else gave one.
    TGridStyleRef style;
    if (itemeid(items) > 0) {
        for (int i = 0; i < items->GetCount() && !style; ++i) {
            const Ref<IBOVahetus> v = itemAt(items, i)->GetVahetus();
            if (onSysteemne(v) && liigiID(v) != vhlKordPaevas)
                style = GetVahetuseStyle(v);
        }
        if (!style)
            style = GetVahetuseStyle(itemAt(items, 0)->GetVahetus());
    } else if (!leping || !leping->LepingKehtib(kuupaev) || leping->GetNormHLiik() == nhlArmees) {
        style = tlEiKehtiStyle();
    }
    if (!style && !isEmptyDate(kuupaev)) {
        const int paev = dayOfWeek(kuupaev);
        if (paev == 1 || paev == 7)
            style = nadalavahetuseStyle();
    }
    return style;
}

void TxcWEXBaseDataSource::LisaTekst(QString& tekst, const QString& osa)
{
    // The separator depends only on what is already in the text: a first part gets none, and an
    // empty part after a filled text still brings one.
    if (!tekst.isEmpty())
        tekst += sysSetup().GetGrItmSeparator();
    tekst += osa;
}

QString TxcWEXBaseDataSource::MakeMinsToTimeStr(int minutes)
{
    return MinsToTimeStr(minutes, tooajaFormaat());
}

QString TxcWEXBaseDataSource::PaevaPealkiri(int paev) const
{
    // Days count from 1, so day 1 is m_esimenePaev itself; adding whole numbers to a TDateTime
    // moves it by days.
    const TDateTime kuupaev = m_esimenePaev + paev - 1;
    return QString::number(paev) + u' ' + ShortDayName(dayOfWeek(kuupaev));
}

Qt::Alignment TxcWEXBaseDataSource::GetAlignment(int)
{
    return Qt::AlignLeft | Qt::AlignVCenter;
}

int TxcWEXBaseDataSource::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no rows. The const_cast is needed because
    // GetRecordCount is not const.
    return parent.isValid() ? 0 : const_cast<TxcWEXBaseDataSource*>(this)->GetRecordCount();
}

QVariant TxcWEXBaseDataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The cells are worked out on first request and kept: reading them changes only the cache.
    auto* self = const_cast<TxcWEXBaseDataSource*>(this);
    // The grid asks while it paints, where no error can pass: a cell that cannot be read stays empty.
    try {
        return self->celliAndmed(index, role);
    } catch (const EAppError& e) {
        qCWarning(lcDataSource) << "cell" << index.row() << index.column() << e.message();
        return {};
    }
}

void TxcWEXBaseDataSource::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        for (QModelRoleData& d : roleDataSpan)
            d.clearData();
        return;
    }
    auto* self = const_cast<TxcWEXBaseDataSource*>(this);
    // The optional tells "not asked yet" from a null style, so a cell's background and text colour
    // cost one GetCellcxStyle call between them. Errors are caught for each role, and one that
    // fails leaves the other roles of the cell filled.
    std::optional<TGridStyleRef> style;
    for (QModelRoleData& d : roleDataSpan) {
        const int role = d.role();
        try {
            if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
                if (!style)
                    style = self->GetCellcxStyle(index.row(), index.column());
                d.setData(styleData(*style, role));
            } else {
                d.setData(self->celliAndmed(index, role));
            }
        } catch (const EAppError& e) {
            qCWarning(lcDataSource) << "cell" << index.row() << index.column() << e.message();
            d.clearData();
        }
    }
}

QVariant TxcWEXBaseDataSource::styleData(const TGridStyleRef& style, int role)
{
    // A missing style or an invalid colour gives an empty QVariant, which leaves the view to its
    // own default colour.
    if (!style)
        return {};
    const QColor& colour = role == Qt::BackgroundRole ? style->background : style->text;
    return colour.isValid() ? QVariant(colour) : QVariant();
}

QVariant TxcWEXBaseDataSource::celliAndmed(const QModelIndex& index, int role)
{
    auto* self = this;
    switch (role) {
    case Qt::DisplayRole: return self->GetDisplayText(index.row(), index.column());
    case int(Role::Value): return self->GetValue(index.row(), index.column());
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: return styleData(self->GetCellcxStyle(index.row(), index.column()), role);
    case Qt::TextAlignmentRole: return QVariant::fromValue(self->GetAlignment(index.column()));
    case Qt::ToolTipRole: {
        const QString hint = self->CellHint(index.row(), index.column());
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    default: return {};
    }
}

QString TxcWEXBaseDataSource::CellHint(int record, int column)
{
    // Builds one line for each shift with its times, and below it an indented line for each
    // activity, for example a shift from 08:00 to 16:00 followed by the activities within it. An
    // item without a shift still lists its activities.
    const Ref<IBOList> items = GetGridCellDataList(record, column);
    QStringList lines;
    const auto kellad = [](TDateTime alg, TDateTime lop) {
        return isEmptyDate(alg) ? QString()
                                : formatDateTime(QStringLiteral("hh:nn"), alg) + QStringLiteral("–")
                                      + formatDateTime(QStringLiteral("hh:nn"), lop);
    };
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IVahetusToodega> item = items->itemAs<IVahetusToodega>(i);
        if (!item)
            continue;
        const Ref<IBOVahetus> vahetus = item->GetVahetus();
        if (vahetus) {
            const QString ajad = kellad(vahetus->GetAlgKell(), vahetus->GetLopKell());
            lines << (ajad.isEmpty() ? vahetus->GetName() : vahetus->GetName() + QStringLiteral("  ") + ajad);
        }
        // The activities follow their own shift because both are added in the same pass over the
        // items.
        const Ref<ITegevusteList> tegevused = LoetavadTegevused(item.get());
        for (int t = 0; tegevused && t < tegevused->GetCount(); ++t)
            if (const Ref<IBOTegevuseKestus> tegevus = tegevused->GetTegevus(t)) {
                const Ref<IBOTooLiik> liik = tegevus->GetTooliik();
                lines << QStringLiteral("    ") + (liik ? liik->GetName() : QString()) + QStringLiteral("  ")
                             + kellad(tegevus->GetAlgKell(), tegevus->GetLopKell());
            }
    }
    if (!lines.isEmpty())
        return lines.join(u'\n');
    // With no items to tell of, as with the base GetGridCellDataList, the hint repeats the cell's
    // text, which helps where a narrow column cuts it off.
    return GetDisplayText(record, column).trimmed();
}

QVariant TxcWEXBaseDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections outside the columns go to Qt's own implementation, so GetHeader may
    // count on a valid column.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return const_cast<TxcWEXBaseDataSource*>(this)->GetHeader(section, role);
}

Qt::ItemFlags TxcWEXBaseDataSource::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    // Cells can be selected but not edited, in keeping with SetValue, which throws.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// --- TDataSourceVahetus

IBOAmet* TDataSourceVahetus::amet() const
{
    // An object with ID 0 counts as no choice, so callers see either a real filter or null.
    IBOAmet* a = m_setup->GetAmet().get();
    return a && a->GetID() != 0 ? a : nullptr;
}

IBOBase* TDataSourceVahetus::vahetuseFilter() const
{
    // A project's shifts are narrowed by the team, those of the other main objects by GetAmet.
    // Null means no narrowing.
    if (GetPeaObjekt() == pokProjekt)
        return m_team.get();
    return amet();
}

void TDataSourceVahetus::clearCache()
{
    m_cellCache.clear();
}

void TDataSourceVahetus::SetViewSetup(quint16 aasta, quint16 kuu, IGraafikViewSetup* setup)
{
    if (!setup)
        throw EBOError(QStringLiteral("aSource peab olema <> nil"));
    // There are three outcomes: an unchanged setup returns at once, a change in what the cells
    // show repaints them, and a change of view, month or main object resets the model. Only a
    // change of month or source data reads again. Going from vkVahetus to vkKuupaev for the same
    // unit, for instance, keeps the contracts and just lays out new columns.
    const bool kuuMuutus = aasta != m_aasta || kuu != m_kuu;
    if (!kuuMuutus && !m_setup->IsDifferent(setup))
        return;
    bool laadida = kuuMuutus || setup->GetPeaObjekt() != m_setup->GetPeaObjekt();
    if (!laadida) {
        const auto erineb = [](IBOBase* a, IBOBase* b) { return OnErinevadVaartused(a, b); };
        // Each kind compares just the objects its rows are read from; a difference in any other
        // field of the setup must not cost a reload.
        switch (setup->GetPeaObjekt()) {
        case pokAllyksus:
            laadida = erineb(m_setup->GetAllyksus(), setup->GetAllyksus()) || erineb(m_setup->GetAmet(), setup->GetAmet())
                      // Without a unit only the employee view has a month schedule: its rows come with it.
                      || (!setup->GetAllyksus() && (m_setup->GetVaade() == vkTooline) != (setup->GetVaade() == vkTooline));
            break;
        case pokProjekt:
            laadida = erineb(m_setup->GetProjekt(), setup->GetProjekt()) || erineb(m_setup->GetTeam(), setup->GetTeam());
            break;
        case pokTeam:
            laadida = erineb(m_setup->GetTeam(), setup->GetTeam()) || erineb(m_setup->GetAmet(), setup->GetAmet());
            break;
        // A setup of this kind that differs in anything is read anew, without comparing its parts.
        case pokTooleping: laadida = true; break;
        case pokOsakond:
            laadida = erineb(m_setup->GetOsakond(), setup->GetOsakond()) || erineb(m_setup->GetAmet(), setup->GetAmet());
            break;
        case pokFilter: laadida = erineb(m_setup->GetFilter(), setup->GetFilter()); break;
        default: throw EBOError(QStringLiteral("Tundmatu PeaObjekt"));
        }
    }
    if (!laadida && setup->GetVaade() == m_vaade) {
        // Only what the cells show changed: the rows and columns stay.
        m_setup->Assign(setup);
        m_cellText = m_setup->GetCellText();
        // The cached texts were made for the old m_cellText, so they have to go before dataChanged
        // makes the grid ask again.
        clearCache();
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // The view and the month decide the columns: the grid takes everything anew.
    ResetScope reset(this);
    // The members are copied before the month is set and the data read, because ReloadData works
    // from m_vaade, m_allyksus, m_projekt and m_team, not from the setup passed in.
    m_setup->Assign(setup);
    m_vaade = m_setup->GetVaade();
    m_cellText = m_setup->GetCellText();
    m_allyksus = m_setup->GetAllyksus();
    m_projekt = m_setup->GetProjekt();
    m_team = m_setup->GetTeam();
    SetCurrentMonth(aasta, kuu);
    // When just the view changed, the contracts and shifts stay, but the cache has to go: its
    // indexes mean days in one view and shifts in another.
    if (laadida)
        ReloadData();
    else
        clearCache();
}

void TDataSourceVahetus::ReloadData()
{
    // Everything read for the former setup is dropped first, so a branch below that reads nothing
    // leaves an empty grid and not the old rows. Clearing m_versioonidLoetud makes the contract
    // period columns read again as well.
    ResetScope reset(this);
    clearCache();
    m_kuuGraafik.reset();
    m_lepingud.reset();
    m_versioonidLoetud = false;
    m_vahetused.reset();
    const quint16 y = m_aasta, m = m_kuu;
    // The user's rights: a unit, department or saved filter the user may not see (a stored view can still
    // name one) shows nothing, and every kind's contracts are cut to those the user may see in the month.
    const Ref<ISystemUser> kasutaja = CurrentSysUser;
    if (kasutaja && !KasutajaNaebPeaObjekti(m_setup.get(), y, m)) {
        qCInfo(lcDataSource) << "the user may not see the main object of kind" << int(GetPeaObjekt());
        // With m_lepingud left null the contract views have no rows. The vkTooline view still
        // lists the shifts, but without a month their cells and sums stay empty.
        m_vahetused = EnsureWEXQuerys().GetVahetused(true, false, 0);
        return;
    }
    // Where the rights cut the contracts, the month the shifts view reads is the user's own copy, which holds
    // only the contracts the user may see; the owner's month is everybody's.
    const bool piirata = kasutaja && !kasutaja->NaebKoikiToolepinguid();
    // Puts the user's rights on a month as a test for each contract. User, year and month are
    // captured by value, so the test does not lean on the locals of this function.
    const auto oma = [&](Ref<TObjektiKuuGraafik> kg) {
        kg->PiiraLepingutega([kasutaja, y, m](IBOTooleping* leping) { return kasutaja->VoibNahaToolepingut(leping, y, m); });
        return Ref<IObjektiKuuGraafik>(kg.get());
    };
    // Chooses between the two months: under restricted rights the factory makes a fresh copy to
    // cut down, otherwise the owner's shared month is used. The factory is not called in the
    // second case. An owner that is no IScheduleOwner gives null, which the code below treats as
    // no month.
    const auto omanikuGraafik = [&](auto* omanik, auto uusKoopia) {
        if (piirata)
            return oma(uusKoopia(omanik));
        const Ref<IScheduleOwner> o(supports<IScheduleOwner>(omanik));
        return o ? o->GetKuuGraafik(y, m) : Ref<IObjektiKuuGraafik>();
    };
    // std::type_identity carries the month's class as an ordinary argument, from which the lambda
    // takes T. The result is the factory omanikuGraafik calls when it needs a copy.
    const auto koopia = [&](auto tyyp) {
        using T = typename decltype(tyyp)::type;
        return [y, m](IBOBase* omanik) { return Ref<TObjektiKuuGraafik>(TObjektiKuuGraafik::Create<T>(y, m, omanik).get()); };
    };
    switch (GetPeaObjekt()) {
    case pokAllyksus:
        // Without a unit m_lepingud stays null, so the contract views are empty, and only
        // vkTooline gets a month, made with no owner.
        if (m_allyksus) {
            m_lepingud = SysOptions && SysOptions->GetAYNimekKoik() ? m_allyksus->GetToolKainud(y, m, amet())
                                                                     : m_allyksus->GetToolepingud(y, m, amet());
            m_kuuGraafik = omanikuGraafik(m_allyksus.get(), koopia(std::type_identity<TAllyksuseKuuGraafik>()));
        } else if (m_vaade == vkTooline) {
            const Ref<TObjektiKuuGraafik> koik(TObjektiKuuGraafik::Create<TAllyksuseKuuGraafik>(y, m, nullptr).get());
            m_kuuGraafik = piirata ? oma(koik) : Ref<IObjektiKuuGraafik>(koik.get());
        }
        break;
    case pokProjekt:
        if (m_projekt) {
            // A team narrows the list of contracts, but the month below is still the whole
            // project's. The shift view gets its narrowing through vahetuseFilter, which hands
            // over the team.
            if (m_team) {
                m_team->Refresh();
                m_lepingud = m_team->GetToolepingud(y, m, nullptr);
            } else {
                m_lepingud = m_projekt->GetToolepingud(y, m, nullptr);
            }
            m_kuuGraafik = omanikuGraafik(m_projekt.get(), koopia(std::type_identity<TProjektiKuuGraafik>()));
        }
        break;
    case pokTeam:
        if (m_team) {
            m_lepingud = m_team->GetToolepingud(y, m, amet());
            m_kuuGraafik = omanikuGraafik(m_team.get(), koopia(std::type_identity<TTeamiKuuGraafik>()));
        }
        break;
    case pokOsakond: {
        const Ref<IBOOsakond> osakond = m_setup->GetOsakond();
        // The contracts are read even when no department is chosen, unlike for a unit; the month
        // is then built with no owner.
        m_lepingud = EnsureWEXQuerys().GetOsakonnaToolepingud(y, m, osakond, amet());
        if (osakond) {
            m_kuuGraafik = omanikuGraafik(osakond.get(), koopia(std::type_identity<TOsakonnaKuuGraafik>()));
        } else {
            const Ref<TObjektiKuuGraafik> koik(TObjektiKuuGraafik::Create<TOsakonnaKuuGraafik>(y, m, nullptr).get());
            m_kuuGraafik = piirata ? oma(koik) : Ref<IObjektiKuuGraafik>(koik.get());
        }
        break;
    }
    case pokFilter:
        // A filter brings its shifts directly and no month. In vkTooline the rows are therefore
        // there while cells and sums stay empty, since both need m_kuuGraafik.
        if (const Ref<IBOFilter> filter = m_setup->GetFilter()) {
            m_lepingud = filter->GetToolepingud(y, m);
            m_vahetused = filter->GetVahetusedKasutusel(y, m);
        }
        break;
    default: break;
    }
    // What the user may not see goes: the units and departments, then the user's contract filter; the
    // months of the rest are read as one set.
    if (m_lepingud) {
        // The cut comes before the months are read, so no month is loaded for a contract that is
        // about to leave the list.
        if (piirata)
            kasutaja->RemoveNonMatchingItems(m_lepingud, y, m);
        // A reload shows what other workstations saved since the months were read; the owner's month,
        // read over the same items, then reads itself again too.
        if (LaeLepinguteKuuGraafikudUuesti(m_lepingud, y, m) && m_kuuGraafik)
            m_kuuGraafik->GraafikMuutus(quint16(m_kuuGraafik->GetPaevi() + 1));
    }
    // Reached when nothing was chosen that has a month or shifts of its own. The general shift
    // list then still gives vkKuupaev its columns and vkTooline its rows.
    if (!m_kuuGraafik && !m_vahetused)
        m_vahetused = EnsureWEXQuerys().GetVahetused(true, false, 0);
}

Ref<IBOList> TDataSourceVahetus::vahetused() const
{
    // Read on first use and kept until ReloadData, because both row and column counts come here
    // often. The result is null when there is neither a list nor a month, so callers check it.
    if (!m_vahetused && m_kuuGraafik)
        m_vahetused = m_kuuGraafik->GetVahetusedKasutusel();
    return m_vahetused;
}

void TDataSourceVahetus::RefreshData(IBOTooleping* leping)
{
    // A row of the shift view adds up many contracts, so one changed contract may touch any of
    // them and everything is read again.
    if (m_vaade == vkTooline || !leping) {
        ReloadData();
        return;
    }
    // The rows of the employee's contracts: told by the employee each row names, without reading the
    // employee's contract list.
    const TBOID tooline = idOf(leping->GetTooline());
    const int read = GetRecordCount();
    for (int r = 0; r < read; ++r) {
        const Ref<IBOTooleping> rida = m_lepingud->itemAs<IBOTooleping>(r);
        // An employee's other contracts are refreshed too. With no employee (ID 0) only the
        // contract itself matches; without that test, all rows lacking an employee would count as
        // the same one.
        if (!rida || (rida->GetID() != leping->GetID() && (tooline == 0 || idOf(rida->GetTooline()) != tooline)))
            continue;
        // The cache is sized on the first cell request and may still be empty here. An emptied row
        // is sized and filled again by cellInfo.
        if (r < int(m_cellCache.size()))
            m_cellCache[r].clear();
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
}

int TDataSourceVahetus::GetRecordCount()
{
    // Rows are contracts in two of the views and shifts in vkTooline; GetTooleping and GetVahetus
    // return null in the view where the row is the other kind.
    switch (m_vaade) {
    case vkVahetus:
    case vkKuupaev: return m_lepingud ? m_lepingud->GetCount() : 0;
    case vkTooline: {
        const Ref<IBOList> list = vahetused();
        return list ? list->GetCount() : 0;
    }
    default: return 0;
    }
}

int TDataSourceVahetus::valueColumnCount() const
{
    // Counts the columns whose cells go through the cache, days or shifts, without the descriptive
    // columns before them and the sums after. cellInfo sizes each cached row by this number, so
    // the shift list must not change without clearCache.
    switch (m_vaade) {
    case vkVahetus:
    case vkTooline: return m_paevi;
    case vkKuupaev: {
        const Ref<IBOList> list = vahetused();
        return list ? list->GetCount() : 0;
    }
    default: return 0;
    }
}

int TDataSourceVahetus::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // In a month of 31 days vkTooline has 10 + 31 + 1 = 42 columns, the last being its single sum.
    // vkVahetus has 22 + 31 and then the sums, and vkKuupaev has 22 and one for each shift.
    switch (m_vaade) {
    case vkVahetus: return TootajaVeerge + m_paevi + ColumnSummadCount;
    case vkTooline: return VahetuseVeerge + m_paevi + 1;
    case vkKuupaev: return TootajaVeerge + valueColumnCount();
    default: return 0;
    }
}

TColumnBandKind TDataSourceVahetus::GetColumnBandKind(int column)
{
    // In a month of 31 days vkVahetus has columns 0 to 21 for the employee, 22 to 52 for the days
    // and the sums from 53. In vkTooline the days are 10 to 40 and the sum is 41.
    switch (m_vaade) {
    case vkVahetus:
        return column < TootajaVeerge ? cbkTootaja : column < TootajaVeerge + m_paevi ? cbkKuupaev : cbkSummad;
    case vkTooline:
        return column < VahetuseVeerge ? cbkVahetus : column < VahetuseVeerge + m_paevi ? cbkKuupaev : cbkSummad;
    case vkKuupaev: return column < TootajaVeerge ? cbkTootaja : cbkVahetus;
    default: throw EBOError(QStringLiteral("Tundmatu vaate liik"));
    }
}

int TDataSourceVahetus::GetColumnKuuPaev(int column)
{
    // Column 22 is day 1 in vkVahetus, as is column 10 in vkTooline. The answer 0 means the column
    // is no day.
    switch (m_vaade) {
    case vkVahetus: return GetColumnBandKind(column) == cbkKuupaev ? column - (TootajaVeerge - 1) : 0;
    case vkTooline: return GetColumnBandKind(column) == cbkKuupaev ? column - (VahetuseVeerge - 1) : 0;
    default: return 0;
    }
}

TColumnSummadKind TDataSourceVahetus::GetColumnSummad(int column)
{
    if (m_vaade != vkVahetus)
        throw EBOError(QStringLiteral("ei saa arvutada summa veeru liiki"));
    // Meant for sum columns only: with 31 days, column 53 gives the first kind, 0, while a column
    // before the sums would give a negative number. Ask GetColumnBandKind first.
    return static_cast<TColumnSummadKind>(column - m_paevi - TootajaVeerge);
}

Ref<IBOTooleping> TDataSourceVahetus::GetTooleping(int record)
{
    if (m_vaade == vkTooline || !m_lepingud)
        return {};
    return m_lepingud->itemAs<IBOTooleping>(record);
}

Ref<IBOVahetus> TDataSourceVahetus::GetVahetus(int record)
{
    const Ref<IBOList> list = m_vaade == vkTooline ? vahetused() : Ref<IBOList>();
    return list ? list->itemAs<IBOVahetus>(record) : Ref<IBOVahetus>();
}

Ref<IBOVahetus> TDataSourceVahetus::GetColumnVahetusObj(int column)
{
    // Column 22 is the first shift of the list. Columns of the employee band and the other views
    // give null.
    const Ref<IBOList> list = m_vaade == vkKuupaev && column >= TootajaVeerge ? vahetused() : Ref<IBOList>();
    return list ? list->itemAs<IBOVahetus>(column - TootajaVeerge) : Ref<IBOVahetus>();
}

Ref<IBOList> TDataSourceVahetus::GetCellDataList(int record, int dataIndex)
{
    // dataIndex counts from 0 at the first value column and is not the grid's column: index 0 is
    // day 1 in the day views and the first shift in vkKuupaev.
    switch (m_vaade) {
    case vkVahetus: {
        const Ref<IBOTooleping> leping = GetTooleping(record);
        if (!leping || dataIndex < 0 || dataIndex >= m_paevi)
            return {};
        return leping->GetGraafik(m_aasta, m_kuu)->GetGraafik(quint16(dataIndex + 1));
    }
    case vkTooline: {
        const Ref<IBOVahetus> vahetus = GetVahetus(record);
        if (!vahetus || !m_kuuGraafik || dataIndex < 0 || dataIndex >= m_paevi)
            return {};
        return m_kuuGraafik->GetGraafik(vahetus, quint16(dataIndex + 1));
    }
    case vkKuupaev: {
        const Ref<IBOTooleping> leping = GetTooleping(record);
        const Ref<IBOVahetus> vahetus = GetColumnVahetusObj(dataIndex + TootajaVeerge);
        if (!leping || !vahetus)
            return {};
        // The month's items of the shift, from the month already read rather than a statement a shift.
        const Ref<IBOList> kuu = leping->GetGraafik(m_aasta, m_kuu)->GetGraafik();
        // A new list is filled for each call, so the month's own list is left as it was. The date
        // test keeps out items dated beyond the month's first and last day.
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), true);
        for (int i = 0; i < itemeid(kuu); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
            const TDateTime kp = item->GetKuupaev();
            if (idOf(item->GetVahetus()) == vahetus->GetID() && kp >= m_esimenePaev && kp <= m_viimanePaev)
                list->Add(item);
        }
        return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
    }
    default: return {};
    }
}

const TCellInfo* TDataSourceVahetus::GetCellInfoVahetus(int record, int column)
{
    // Null outside the day cells of vkVahetus. GetCellcxStyle relies on this, so no other cells
    // are coloured.
    if (m_vaade != vkVahetus || column < TootajaVeerge || column >= TootajaVeerge + m_paevi)
        return nullptr;
    return cellInfo(record, column - TootajaVeerge);
}

const TCellInfo* TDataSourceVahetus::cellInfo(int record, int index)
{
    // Null for any place outside the grid. The pointer returned otherwise points into the cache
    // and must not be kept past clearCache or RefreshData.
    if (record < 0 || record >= GetRecordCount() || index < 0 || index >= valueColumnCount())
        return nullptr;
    // The cache grows in steps: all rows as empty vectors on the first request, then the cells of
    // a row when one of them is asked for. Rows never scrolled to cost next to nothing.
    if (int(m_cellCache.size()) <= record)
        m_cellCache.resize(GetRecordCount());
    auto& rida = m_cellCache[record];
    if (rida.empty())
        rida.resize(valueColumnCount());
    std::optional<TCellInfo>& cell = rida[index];
    // The cell is set only once its text is made, so one whose reading threw stays unset and is
    // tried again at the next request.
    if (!cell) {
        switch (m_vaade) {
        case vkVahetus: cell = CreateCellTextVahetus(GetTooleping(record), index + 1); break;
        case vkTooline: cell = GetCellInfoTootaja(GetVahetus(record), index + 1); break;
        case vkKuupaev: cell = GetCellInfoKuupaev(GetCellDataList(record, index)); break;
        default: cell = TCellInfo(); break;
        }
    }
    return &*cell;
}

TCellInfo TDataSourceVahetus::CreateCellTextVahetus(IBOTooleping* leping, int paev)
{
    TCellInfo info;
    if (!leping || paev < 1 || paev > m_paevi)
        return info;
    // Fills either number or text, depending on m_cellText: GetValue and GetDisplayText read the
    // number for hours, counts and extra pays, and take the text where the number is 0 or the kind
    // has none.
    const Ref<IKuuGraafikTooleping> kg = leping->GetGraafik(m_aasta, m_kuu);
    const TDateTime kuupaev = m_esimenePaev + paev - 1;
    const Ref<IBOList> items = kg->GetGraafik(quint16(paev));
    // The unit matters only while unit accounting is on; with it off yksus is null, and all items
    // are shown and counted whole.
    IBOAllyksus* yksus = yksuseAjaarvestus() ? m_allyksus.get() : nullptr;
    // The items a text shows: with unit accounting those with work in the unit, and system shifts.
    const auto naidatav = [&](IBOGraafikuItm* item) {
        return !yksus || item->AllyksuseTooaeg(yksus) != 0 || systeemneMitteTegevustePaev(item->GetVahetus());
    };
    // Goes from the last item to the first, so the day's last item stands first in the cell.
    const auto liida = [&](auto&& osa) {
        for (int i = itemeid(items) - 1; i >= 0; --i)
            if (const Ref<IBOGraafikuItm> item = itemAt(items, i); naidatav(item))
                lisa(info.text, osa(item.get()));
    };
    switch (m_cellText) {
    case cckDesc: liida([](IBOGraafikuItm* item) { return item->GetVahetus() ? item->GetVahetus()->Description() : QString(); }); break;
    case cckTahis: liida([](IBOGraafikuItm* item) { return item->GetVahetus() ? item->GetVahetus()->GetTahis() : QString(); }); break;
    case cckLiik:
        liida([](IBOGraafikuItm* item) {
            const Ref<IBOVahetus> v = item->GetVahetus();
            const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
            return liik ? liik->GetTahis() : QString();
        });
        break;
    case cckVahH:
    case cckPaevH: {
        // A project limits the hours to its own, and a unit does so under unit accounting; for
        // other main objects null asks for all hours of the day.
        IBOBase* filter = GetPeaObjekt() == pokProjekt ? static_cast<IBOBase*>(m_projekt.get())
                          : GetPeaObjekt() == pokAllyksus ? static_cast<IBOBase*>(yksus)
                                                          : nullptr;
        info.number = kg->GetPaevaTootunnid(quint16(paev), m_cellText == cckPaevH, filter);
        // A day with no hours to show names its shifts instead, so a day of leave or sickness is
        // not mistaken for an empty one.
        if (info.number == 0) {
            for (int i = 0; i < itemeid(items); ++i) {
                const Ref<IBOGraafikuItm> item = itemAt(items, i);
                const Ref<IBOVahetus> v = item->GetVahetus();
                lisa(info.text, v ? v->GetTahis() : QString());
                // An activity of kind tlkTooluus in an ordinary shift gives the cell the downtime
                // style. As it is set here, it goes before what ValiLahtricxStyle would choose
                // below.
                if (v && !v->GetSysteemne()) {
                    const Ref<ITegevusteList> tood = LoetavadTegevused(item.get());
                    for (int k = 0; tood && k < tood->GetCount() && !info.style; ++k)
                        if (const Ref<IBOTegevuseKestus> t = tood->GetTegevus(k); t && idOf(t->GetTooliik()) == tlkTooluus)
                            info.style = GetVahetuseStyle(downtimeShift());
                }
            }
        }
        break;
    }
    case cckCount:
        // Without a unit all items count except repeated shifts (vhlKordPaevas). With one, an item
        // needs work time in the unit, but a system shift other than the activities day counts
        // even without it.
        for (int i = 0; i < itemeid(items); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(items, i);
            const Ref<IBOVahetus> v = item->GetVahetus();
            const bool kordPaevas = liigiID(v) == vhlKordPaevas;
            if (!yksus ? !kordPaevas
                       : (item->AllyksuseTooaeg(yksus) != 0 && !kordPaevas) || systeemneMitteTegevustePaev(v))
                ++info.number;
        }
        break;
    case cckLisatasu: {
        const Ref<ILepinguKuuLisatasud> lisatasud = leping->GetKuuLisatasud(m_aasta, m_kuu);
        IBOBase* filter = GetPeaObjekt() == pokProjekt ? m_projekt.get() : nullptr;
        if (lisatasud) {
            // Dividing raw by 10 gives the thousandths that GetValue and tuhandikud expect: raw
            // 125000 becomes 12500 and is shown as 12.5. The division drops the rest, so raw 9
            // becomes 0, and a day that has extra pays then shows "0" and not an empty cell.
            info.number = qint32(lisatasud->PaevaSumma(filter, kuupaev).raw / 10);
            if (info.number == 0 && itemeid(lisatasud->GetPaevaLisatasud(paev)) > 0)
                info.text = QStringLiteral("0");
        }
        // Without extra pays the day's first item still says what the day was (a sick day, a holiday).
        if (info.number == 0 && info.text.isEmpty() && itemeid(items) > 0)
            if (const Ref<IBOVahetus> v = itemAt(items, 0)->GetVahetus(); systeemneMitteTegevustePaev(v))
                info.text = v->GetTahis();
        break;
    }
    case cckKellad: info.text = kellaajad(leping, paev); break;
    default: info.text = QStringLiteral("?"); break;
    }
    // Only a cell without a style so far is given one by the day's items, the contract's validity
    // or the weekend.
    if (!info.style)
        info.style = ValiLahtricxStyle(leping, items, kuupaev);
    return info;
}

QString TDataSourceVahetus::kellaajad(IBOTooleping* leping, int paev)
{
    const Ref<IKuuGraafikTooleping> kg = leping->GetGraafik(m_aasta, m_kuu);
    // With unit accounting only items with work in the unit are shown, and TooAlgus and TooLopp
    // are asked for that unit's times; a null unit asks for the whole item's.
    IBOAllyksus* yksus = yksuseAjaarvestus() ? m_allyksus.get() : nullptr;
    const auto kuulub = [&](IBOGraafikuItm* item) { return !yksus || item->AllyksuseTooaeg(yksus) != 0; };
    // A system shift without activities, or a repeated shift without work, shows its symbol.
    const auto sumbol = [](IBOGraafikuItm* item) {
        const Ref<IBOVahetus> v = item->GetVahetus();
        if (!v)
            return true;
        return (v->GetSysteemne() && TegevusteArv(item) == 0)
               || (liigiID(v) == vhlKordPaevas && item->TooajaMinuteid() == 0);
    };
    const auto aeg = [](TDateTime hetk) { return FormatTimeMin(hetk); };
    const Ref<IBOList> items = kg->GetGraafik(quint16(paev));
    QString tekst;
    IBOSysUser& seaded = sysSetup();
    const QString eraldaja = seaded.GetVK_Eraldaja();
    // With this setting a shift stands whole on the day it starts: 22:00 to 06:00 is one entry
    // there and the next day shows nothing of it. Otherwise the code below splits it at midnight.
    if (seaded.GetVahLoppAlgusePaeval()) {
        for (int i = 0; i < itemeid(items); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(items, i);
            if (!kuulub(item))
                continue;
            lisa(tekst, sumbol(item) ? item->GetVahetus() ? item->GetVahetus()->GetTahis() : QString()
                                      : aeg(item->TooAlgus(yksus)) + eraldaja + aeg(item->TooLopp(yksus)));
        }
        return tekst;
    }
    // Bounds of the day for the split: a shift from 22:00 on the 5th to 06:00 on the 6th shows
    // 22:00 with the suffix on the 5th, and the prefix with 06:00 on the 6th. One ending exactly
    // at midnight is not split, as both tests ask for a later end.
    const TDateTime algus = m_esimenePaev + paev - 1;
    const TDateTime lopp = algus + 1;
    // Work running over from the day before.
    const Ref<IBOList> eile = kg->GetGraafik(quint16(paev - 1));
    // Searches from the end and stops at the first hit, so one item at most is shown as carried
    // over. It is assigned, not added, because it opens the text.
    for (int i = itemeid(eile) - 1; i >= 0; --i) {
        const Ref<IBOGraafikuItm> item = itemAt(eile, i);
        if (kuulub(item) && item->GetGrItmLoppHetk() > algus) {
            tekst = seaded.GetVK_Prefix() + aeg(item->TooLopp(yksus));
            break;
        }
    }
    // The day's own items go in list order, after the carried one: a symbol where there are no
    // times to tell, the start alone when work runs past midnight, else both times.
    for (int i = 0; i < itemeid(items); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(items, i);
        if (!kuulub(item))
            continue;
        if (sumbol(item))
            lisa(tekst, item->GetVahetus() ? item->GetVahetus()->GetTahis() : QString());
        else if (item->GetGrItmLoppHetk() > lopp)
            lisa(tekst, aeg(item->TooAlgus(yksus)) + seaded.GetVK_Sufix());
        else
            lisa(tekst, aeg(item->TooAlgus(yksus)) + eraldaja + aeg(item->TooLopp(yksus)));
    }
    // Work of the next day that starts before this one ends.
    const Ref<IBOList> homme = paev < m_paevi ? kg->GetGraafik(quint16(paev + 1)) : kg->GetJargmiseKuuEsimesePaevaGraafik();
    // An item may belong to the next day and yet begin before midnight; its start is then shown
    // here with the suffix. Again one such item at most is taken.
    for (int i = itemeid(homme) - 1; i >= 0; --i) {
        const Ref<IBOGraafikuItm> item = itemAt(homme, i);
        if (kuulub(item) && item->GetGrItmAlgHetk() < lopp) {
            lisa(tekst, aeg(item->TooAlgus(yksus)) + seaded.GetVK_Sufix());
            break;
        }
    }
    return tekst;
}

TCellInfo TDataSourceVahetus::GetCellInfoTootaja(IBOVahetus* vahetus, int paev)
{
    TCellInfo info;
    if (!vahetus || !m_kuuGraafik)
        return info;
    // Kinds other than hours and counts leave the number 0, which GetDisplayText shows as an empty
    // cell.
    switch (m_cellText) {
    case cckVahH:
    case cckPaevH:
        info.number = m_kuuGraafik->GetVahetusePaevaTootunnid(vahetus, quint16(paev), m_cellText == cckPaevH, vahetuseFilter());
        break;
    case cckCount: {
        const Ref<IBOList> items = m_kuuGraafik->GetGraafik(vahetus, quint16(paev));
        // With a chosen GetAmet only items whose contract has the same one count, and an item
        // without a contract is left out; with none chosen all items count.
        IBOAmet* a = amet();
        for (int i = 0; i < itemeid(items); ++i) {
            const Ref<IBOTooleping> l = a ? itemAt(items, i)->GetTooleping() : Ref<IBOTooleping>();
            if (!a || (l && idOf(l->GetAmet()) == a->GetID()))
                ++info.number;
        }
        break;
    }
    default: break;
    }
    return info;
}

TCellInfo TDataSourceVahetus::GetCellInfoKuupaev(IBOList* items)
{
    TCellInfo info;
    // The items are those of one contract and one shift over the whole month, so the cell is a
    // monthly total and not a day's. For a project only the time spent on it is added.
    switch (m_cellText) {
    case cckVahH:
        for (int i = 0; i < itemeid(items); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(items, i);
            info.number += GetPeaObjekt() == pokProjekt ? item->ProjektiTooaeg(m_projekt) : item->TooajaMinuteid();
        }
        break;
    case cckCount: info.number = itemeid(items); break;
    default: break;
    }
    return info;
}

void TDataSourceVahetus::loeToolisteVersioonid()
{
    if (m_versioonidLoetud || !m_lepingud)
        return;
    // Set before the reading, so the many cells of these columns cause one read for the whole
    // list. If it fails, it is not tried again for each cell but only after the next ReloadData.
    m_versioonidLoetud = true;
    std::vector<Ref<IBOTooline>> toolised;
    std::vector<Ref<IBOBase>> read;
    toolised.reserve(size_t(m_lepingud->GetCount()));
    for (int i = 0; i < m_lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> leping = m_lepingud->itemAs<IBOTooleping>(i))
            if (Ref<IBOTooline> tooline = leping->GetTooline()) {
                // The employee has to go into this list first, as the move on the next line
                // empties the reference.
                read.push_back(Ref<IBOBase>(tooline.get()));
                toolised.push_back(std::move(tooline));
            }
    // An employee read after its versions were handed to it starts empty again and would read them alone:
    // the employees' own rows come first (the month's read has them already, as the names' cells need them).
    opfService().PrefetchBOs(read, false);
    LaeToolisteToolepingud(toolised, false);
}

QVariant TDataSourceVahetus::tootajaVaartus(int record, TColumnTootajaKind kind)
{
    const Ref<IBOTooleping> leping = GetTooleping(record);
    if (!leping || leping->GetID() == 0)
        return QString();
    // Numbers and dates are returned as such, so that Role::Value carries something comparable;
    // the formatted text for the same columns comes from GetDisplayText.
    switch (kind) {
    case ctkUserDefined: return TFBaseDataWnd::TooliseNimi(leping);
    case ctkKoormus: return leping->GetKoormus().toDouble();
    case ctkTariif: return leping->GetTariif().toDouble();
    case ctkAlates: return leping->GetAlates();
    case ctkKuni: return leping->GetKuni();
    case ctkNormPH: return leping->GetNormpaevaH();
    case ctkYleHPeriood: return leping->GetYleHPeriood();
    case ctkTLAlates:
        // The contract's whole period depends on its other versions, so they are read for all rows
        // before the first such cell is answered.
        loeToolisteVersioonid();
        return leping->GetLepingAlates();
    case ctkTLKuni:
        loeToolisteVersioonid();
        return leping->GetLepingKuni();
    default: return GetTLColValue(leping, kind, tooajaFormaat());
    }
}

QVariant TDataSourceVahetus::vahetuseVaartus(IBOVahetus* vahetus, TColumnVahetusKind kind)
{
    if (!vahetus)
        return QString();
    const auto kell = [](TDateTime t) { return isEmptyDate(t) ? QString() : formatDateTime(QStringLiteral("hh:nn"), t); };
    // The number picks the sort of hours, 0 for the total and 1 to 3 for its parts as in the cases
    // below. No minutes give an empty text, unlike the duration, which is formatted even when it
    // is 0.
    const auto minutid = [&](quint8 liik) {
        const Ref<IBOTooHMeetod> meetod = SysOptions ? SysOptions->GetDefaultTooHLiik() : Ref<IBOTooHMeetod>();
        const int m = vahetus->VoimalikkeTootunde(liik, meetod);
        return m == 0 ? QString() : MakeMinsToTimeStr(m);
    };
    switch (kind) {
    case cvkNimi: return vahetus->GetName();
    case cvkAlgKell: return kell(vahetus->GetAlgKell());
    case cvkLopKell: return kell(vahetus->GetLopKell());
    case cvkKestus: return MakeMinsToTimeStr(vahetus->GetKestus());
    case cvkTahis: return vahetus->GetTahis();
    case cvkLiik: {
        const Ref<IBOVahetuseLiik> liik = vahetus->GetLiik();
        return liik ? liik->GetName() : QString();
    }
    case cvkTooH: return minutid(0);
    case cvkPaH: return minutid(1);
    case cvkOhH: return minutid(2);
    case cvkOoH: return minutid(3);
    }
    return QString();
}

qint32 TDataSourceVahetus::summa(int record, int column)
{
    // This view has a single sum column, so the column is not looked at and m_cellText alone
    // decides what is added up.
    if (m_vaade == vkTooline) {
        const Ref<IBOVahetus> vahetus = GetVahetus(record);
        if (!vahetus || !m_kuuGraafik)
            return 0;
        switch (m_cellText) {
        case cckVahH: return m_kuuGraafik->GetKuuTootunnid(vahetus, false, vahetuseFilter());
        case cckPaevH: return m_kuuGraafik->GetKuuTootunnid(vahetus, true, vahetuseFilter());
        case cckCount: return m_kuuGraafik->GetKuuGrItemeid(vahetus, vahetuseFilter());
        default: return 0;
        }
    }
    const Ref<IBOTooleping> leping = GetTooleping(record);
    if (!leping)
        return 0;
    const Ref<IKuuGraafikTooleping> kg = leping->GetGraafik(m_aasta, m_kuu);
    // For a project only cskTooH is limited to it; the other sums are those of the contract's
    // whole month. Hours come back in minutes, and the kinds from cskTooP on as numbers of days.
    switch (GetColumnSummad(column)) {
    case cskNormH: return kg->GetKuuNormtooaeg();
    case cskTooH:
        return GetPeaObjekt() == pokProjekt ? kg->GetTootunnid(m_projekt.get())->GetKokku() : kg->GetTootunnid()->GetKokku();
    case cskYleH: return kg->GetKuuYletunnid()->GetSaldo();
    case cskPaH: return kg->GetTootunnid()->GetPaeva();
    case cskOhH: return kg->GetTootunnid()->GetOhtu();
    case cskOoH: return kg->GetTootunnid()->GetOised();
    case cskNVH: return kg->GetNadalavahetuseTooaeg();
    case cskPyhaH: return kg->GetPyhadeTooajaSumma()->GetKokku();
    case cskTooP: return kg->GetPaeviTool();
    case cskHaigeP: return kg->GetPaeviHaige();
    case cskPuhkeP: return kg->GetPaeviPuhkusel();
    }
    return 0;
}

QVariant TDataSourceVahetus::GetValue(int record, int column)
{
    // This check also covers the pointers below: a record and column inside the grid, in a day or
    // shift band, give a cell that is not null.
    if (record < 0 || record >= GetRecordCount() || column < 0 || column >= columnCount())
        return {};
    switch (m_vaade) {
    case vkVahetus:
        switch (GetColumnBandKind(column)) {
        case cbkTootaja: return tootajaVaartus(record, GetColumnTootaja(column));
        case cbkKuupaev: {
            const TCellInfo* info = GetCellInfoVahetus(record, column);
            switch (m_cellText) {
            case cckVahH:
            case cckPaevH:
            case cckCount: return info->number;
            // The cell keeps thousandths as a whole number, so 12500 is handed out as 12.5.
            case cckLisatasu: return info->number / 1000.0;
            default: return info->text;
            }
        }
        default: return summa(record, column);
        }
    case vkTooline:
        switch (GetColumnBandKind(column)) {
        case cbkVahetus: return vahetuseVaartus(GetVahetus(record), GetColumnVahetus(column));
        case cbkKuupaev: return cellInfo(record, column - VahetuseVeerge)->number;
        default: return summa(record, column);
        }
    case vkKuupaev:
        if (GetColumnBandKind(column) == cbkTootaja)
            return tootajaVaartus(record, GetColumnTootaja(column));
        return cellInfo(record, column - TootajaVeerge)->number;
    default: return {};
    }
}

TGridStyleRef TDataSourceVahetus::GetCellcxStyle(int record, int column)
{
    if (const TCellInfo* info = GetCellInfoVahetus(record, column))
        return info->style;
    return {};
}

QString TDataSourceVahetus::GetDisplayText(int record, int column)
{
    if (record < 0 || record >= GetRecordCount() || column < 0 || column >= columnCount())
        return {};
    // The helpers leave a zero blank, so that days and shifts with nothing in them do not fill the
    // grid with zeros.
    const auto aegVoiTyhi = [](qint32 m) { return m == 0 ? QString() : MakeMinsToTimeStr(m); };
    const auto arvVoiTyhi = [](qint32 n) { return n == 0 ? QString() : QString::number(n); };
    const TColumnBandKind band = GetColumnBandKind(column);
    if (band == cbkTootaja) {
        const Ref<IBOTooleping> leping = GetTooleping(record);
        if (!leping || leping->GetID() == 0)
            return {};
        const TColumnTootajaKind kind = GetColumnTootaja(column);
        // The texts of these two columns need the versions as well, and the grid may ask for the
        // text without ever asking for the value.
        if (kind == ctkTLAlates || kind == ctkTLKuni)
            loeToolisteVersioonid();
        return kind == ctkUserDefined ? TFBaseDataWnd::TooliseNimi(leping) : GetTLColValue(leping, kind, tooajaFormaat());
    }
    switch (m_vaade) {
    case vkVahetus:
        if (band == cbkKuupaev) {
            const TCellInfo* info = GetCellInfoVahetus(record, column);
            switch (m_cellText) {
            case cckVahH:
            // A zero falls back to the text, where CreateCellTextVahetus has put the shifts'
            // symbols.
            case cckPaevH: return info->number != 0 ? MakeMinsToTimeStr(info->number) : info->text;
            case cckCount: return arvVoiTyhi(info->number);
            case cckLisatasu: return info->number != 0 ? tuhandikud(info->number) : info->text;
            default: return info->text;
            }
        } else {
            const TColumnSummadKind kind = GetColumnSummad(column);
            const qint32 v = summa(record, column);
            // Relies on the order of the enum: kinds from cskTooP on are day counts, and those
            // before it are minutes. A new hour kind has to be placed before cskTooP.
            return kind >= cskTooP ? QString::number(v) : MakeMinsToTimeStr(v);
        }
    case vkTooline:
        if (band == cbkVahetus)
            return GetValue(record, column).toString();
        if (band == cbkKuupaev) {
            const qint32 n = cellInfo(record, column - VahetuseVeerge)->number;
            return m_cellText == cckCount ? arvVoiTyhi(n) : aegVoiTyhi(n);
        }
        return m_cellText == cckCount ? arvVoiTyhi(summa(record, column)) : aegVoiTyhi(summa(record, column));
    case vkKuupaev: {
        const qint32 n = cellInfo(record, column - TootajaVeerge)->number;
        return m_cellText == cckCount ? arvVoiTyhi(n) : aegVoiTyhi(n);
    }
    default: return {};
    }
}

Qt::Alignment TDataSourceVahetus::GetAlignment(int column)
{
    const TColumnBandKind band = GetColumnBandKind(column);
    // Figures go to the right. The shift band is on the right only in vkKuupaev, where it holds
    // hours and counts; in vkTooline it holds the shift's own description.
    const bool paremal = band == cbkKuupaev || band == cbkSummad || (m_vaade == vkKuupaev && band == cbkVahetus);
    return (paremal ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant TDataSourceVahetus::GetHeader(int column, int role)
{
    const TColumnBandKind band = GetColumnBandKind(column);
    const TGUIConstants& c = GUIConstants();
    if (role == int(Role::BandKind))
        return int(band);
    // Gives what the column stands for in place of its position: the day's number, the kind of
    // sum, or the shift's ID in vkKuupaev, where the position changes with the list of shifts.
    // Other columns are fixed and give their own number.
    if (role == int(Role::ColumnTag)) {
        switch (band) {
        case cbkKuupaev: return GetColumnKuuPaev(column);
        case cbkSummad: return m_vaade == vkVahetus ? int(GetColumnSummad(column)) : 0;
        case cbkVahetus: return m_vaade == vkKuupaev ? idOf(GetColumnVahetusObj(column)) : column;
        default: return column;
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (band) {
    case cbkTootaja: return c.ColumnTootajaCaptions.value(column);
    case cbkKuupaev: return PaevaPealkiri(GetColumnKuuPaev(column));
    case cbkSummad: return m_vaade == vkVahetus ? c.ColumnSummadCaptions.value(GetColumnSummad(column)) : QStringLiteral("Summa");
    case cbkVahetus:
        // In this view each shift is a column and its name the caption; in vkTooline the band has
        // fixed captions.
        if (m_vaade == vkKuupaev) {
            const Ref<IBOVahetus> v = GetColumnVahetusObj(column);
            return v ? v->GetName() : QString();
        }
        return c.ColumnVahetusCaptions.value(column);
    default: return {};
    }
}
