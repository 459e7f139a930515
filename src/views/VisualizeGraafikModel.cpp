/*
 * Serves a flat, read-only table from a snapshot of one composed month. SetGraafik turns each day
 * into ready texts and a red flag, and the view's calls read only those rows. Later changes in the
 * request therefore show only after another SetGraafik.
 */
#include "views/VisualizeGraafikModel.h"

#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "forms/base/FBaseChild.h"
#include "forms/base/FormEnv.h"
#include "opf/DateFormat.h"

#include <QBrush>

namespace {

bool punaneKuupaev(TDateTime kuupaev)
{
    // The calendar knows the public holidays; without it only weekends turn red. dayOfWeek counts
    // from Sunday, so 1 is Sunday and 7 Saturday.
    if (WorkTimeCalendar)
        return WorkTimeCalendar->OnNadalavahetus(kuupaev) || WorkTimeCalendar->OnRiigipyha(kuupaev);
    const int weekday = dayOfWeek(kuupaev);
    return weekday == 1 || weekday == 7;
}

}  // namespace

const std::vector<TColumnDef>& TVisualizeGraafikModel::Veerud()
{
    // The entries of both lists must follow the order of TVeerg, because headerData takes a
    // caption by its section number.
    static const std::vector<TColumnDef> veerud = {
        {QStringLiteral("Päev"), {}, 60, false},     {QStringLiteral("Alates"), {}, 50, false},
        {QStringLiteral("Kuni"), {}, 50, false},     {QStringLiteral("Vahetus"), {}, 90, true},
        {QStringLiteral("Tööaeg"), {}, 60, false},
    };
    static const std::vector<TColumnDef> english = {
        {QStringLiteral("Day"), {}, 60, false},      {QStringLiteral("From"), {}, 50, false},
        {QStringLiteral("Till"), {}, 50, false},     {QStringLiteral("Shift"), {}, 90, true},
        {QStringLiteral("Work time"), {}, 60, false},
    };
    // Chosen at each call, so the captions follow the current interface language.
    return FormUILanguage() == uilEnglish ? english : veerud;
}

void TVisualizeGraafikModel::SetGraafik(IBOGraafikuKoostamine* graafik)
{
    // The reset brackets the whole refill, so views drop their old indexes before the rows change.
    beginResetModel();
    m_graafik = graafik;
    m_read.clear();
    if (graafik) {
        const int aasta = graafik->GetAasta(), kuu = graafik->GetKuu();
        for (int paev = 1; paev <= daysInMonth(aasta, kuu); ++paev) {
            const TDateTime kuupaev = encodeDate(aasta, kuu, paev);
            TRida rida;
            rida.tekst[vPaev] = FormDateText(QStringLiteral("dd ddd"), kuupaev);
            rida.punane = punaneKuupaev(kuupaev);
            // A day without an entry or without a shift still gets its row, with the date alone.
            const Ref<IBOGraafikuKoostamisePaev> p = graafik->GetKuupaev(kuupaev);
            if (const Ref<IBOVahetus> vahetus = p ? p->GetVahetus() : Ref<IBOVahetus>()) {
                if (!vahetus->GetSysteemne()) {
                    rida.tekst[vAlates] = formatDateTime(QStringLiteral("hh:nn"), vahetus->GetAlgKell());
                    rida.tekst[vKuni] = formatDateTime(QStringLiteral("hh:nn"), vahetus->GetLopKell());
                }
                rida.tekst[vVahetus] = vahetus->GetName();
                // The work time comes from the day, not from the shift, and is filled for system
                // shifts too.
                rida.tekst[vTooaeg] = TFBaseChildWnd::MakeMinsToTimeStr(p->GetTooajaMinuteid());
            }
            m_read.push_back(std::move(rida));
        }
    }
    endResetModel();
}

int TVisualizeGraafikModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_read.size());
}

int TVisualizeGraafikModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : VeergudeArv; }

QVariant TVisualizeGraafikModel::data(const QModelIndex& index, int role) const
{
    // Turns away foreign or out-of-range indexes before the unchecked vector access below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TRida& rida = m_read[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return rida.tekst[static_cast<size_t>(index.column())];
    // The flag belongs to the row, so all its cells turn red together.
    case Qt::ForegroundRole: return rida.punane ? QVariant(QBrush(Qt::red)) : QVariant();
    default: return {};
    }
}

QVariant TVisualizeGraafikModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= VeergudeArv)
        return {};
    return Veerud()[static_cast<size_t>(section)].caption;
}
