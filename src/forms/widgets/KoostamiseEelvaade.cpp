/*
 * Connects a month grid to a composed schedule by filling the grid's four event handlers. The
 * handlers that need the schedule call graafik each time and keep no result, so they follow
 * whatever request the owner holds at that moment. For a date the count handler decides whether
 * there is a bar, vahetuseRiba supplies its span and label, and the day handler only picks the
 * colour of the number. The hint handler works on its own from the point's date and fraction of
 * the day.
 */
#include "forms/widgets/KoostamiseEelvaade.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "forms/base/FBaseChild.h"
#include "forms/widgets/GraafikuEelvaade.h"
#include "forms/widgets/PaevaVarvid.h"
#include "schedule/BOTyypGr.h"

#include <QPainter>

#include <algorithm>

namespace {

// The bar of a composed day: the shift's span, or for the activities day with work the span of its activities.
bool vahetuseRiba(IBOGraafikuKoostamisePaev* paev, TGrPVItemData& riba)
{
    const Ref<IBOVahetus> vahetus = paev->GetVahetus();
    // The bar data stays as it came in, with length 0, so nothing is drawn.
    if (!vahetus)
        return false;
    riba.start = vahetus->GetAlgMinut();
    riba.length = vahetus->GetKestus();
    riba.text = vahetus->GetTahis();
    // Activity times count from the shift's start. With a shift from minute 480, a first activity
    // starting at 60 and a last one ending at 300, the bar starts at 540 and is 240 long. If
    // either activity is missing, the shift's full span stays.
    if (vahetus->GetID() == TegevustePaevaVahetusID && paev->GetTooajaMinuteid() > 0) {
        const Ref<ITegevusteList> tood = paev->GetTegevused();
        const Ref<IBOTegevuseKestus> esimene = tood->GetVaraseimTegevus();
        const Ref<IBOTegevuseKestus> viimane = tood->GetHiliseimTegevus();
        if (esimene && viimane) {
            riba.start = vahetus->GetAlgMinut() + esimene->GetAlgIntervall();
            riba.length = viimane->GetLopIntervall() - esimene->GetAlgIntervall();
        }
    }
    return true;
}

}  // namespace

void SeoKoostamiseEelvaade(TGraafikuEelvaade* eelvaade, TKoostamiseAllikas graafik, bool eelmiseOoVahetus)
{
    // A copy of the present font, so that only its size changes.
    QFont paevad = eelvaade->Weekdays().font;
    paevad.setPointSize(8);
    eelvaade->SetWeekdaysFont(paevad);
    // A weekend colour of "none" keeps the control's red.
    const QColor nadalavahetus = WinColorToQColor(sysSetup().GetDayNVColor());
    eelvaade->SetWeekendFont(paevad, nadalavahetus.isValid() ? nadalavahetus : eelvaade->Weekdays().weekendFontColor);
    QFont nadalad = eelvaade->Weeknumbers().font;
    nadalad.setPointSize(8);
    eelvaade->SetWeeknumbersFont(nadalad);

    eelvaade->OnGetItemCount = [graafik, eelmiseOoVahetus](TDateTime kuupaev, int& arv) {
        arv = 0;
        const Ref<IBOGraafikuKoostamine> k = graafik();
        if (!k)
            return;
        // A date with a day of its own has one item, and the previous date is not looked at.
        if (k->GetKuupaev(kuupaev)) {
            arv = 1;
            return;
        }
        if (!eelmiseOoVahetus)
            return;
        const Ref<IBOGraafikuKoostamisePaev> eelmine = k->GetKuupaev(kuupaev - 1);
        const Ref<IBOVahetus> vahetus = eelmine ? eelmine->GetVahetus() : Ref<IBOVahetus>();
        // Minutes become fractions of a day. A shift from 1320 lasting 600 ends at 1920 / 1440 =
        // 1.33 days after the previous midnight, so it reaches this date; one ending exactly at
        // midnight gives 1.0 and does not count.
        if (vahetus && kuupaev - 1 + (vahetus->GetAlgMinut() + vahetus->GetKestus()) / 1440.0 > kuupaev)
            arv = 1;
    };
    eelvaade->OnGetItemData = [graafik](TDateTime kuupaev, int, TGrPVItemData& riba) {
        const Ref<IBOGraafikuKoostamine> k = graafik();
        if (const Ref<IBOGraafikuKoostamisePaev> paev = k ? k->GetKuupaev(kuupaev) : Ref<IBOGraafikuKoostamisePaev>())
            vahetuseRiba(paev.get(), riba);
    };
    // Changes only the pen and leaves the done flag alone, so the grid still writes the day
    // number, in this colour. The captured pointer is the widget that holds the handler.
    eelvaade->OnCustomDrawDay = [eelvaade](TDateTime kuupaev, QPainter& painter, const QRect&, bool&) {
        const QColor varv = EelvaatePaevaVarv(kuupaev, eelvaade->Year(), eelvaade->Month());
        if (varv.isValid())
            painter.setPen(varv);
    };
    eelvaade->OnGetHint = [graafik](const TGrPVHitTest& hit, TGrPVItemHintData& vihje) {
        // Elsewhere the text stays empty, which means no hint.
        if (hit.kind != hkDayCell)
            return;
        vihje.text = FormDateText(QStringLiteral("d mmmm yyyy"), hit.date);
        if (WorkTimeCalendar && WorkTimeCalendar->OnRiigipyha(hit.date))
            vihje.text += QStringLiteral(", ") + WorkTimeCalendar->RiigipyhaNimi(hit.date);
        const Ref<IBOGraafikuKoostamine> k = graafik();
        // Without a request the date and holiday still show, and the empty span keeps the hint to
        // the cell.
        if (!k)
            return;
        TDateTime algus = EmptyDate, lopp = EmptyDate;
        Ref<IBOGraafikuKoostamisePaev> paev;
        // Date plus fraction is the moment under the pointer: the middle of a cell is about noon.
        // The call fills the span around that moment and its day.
        k->HetkePikkus(hit.date + hit.fraction, algus, lopp, paev);
        const Ref<IBOVahetus> vahetus = paev ? paev->GetVahetus() : Ref<IBOVahetus>();
        if (vahetus) {
            vihje.text += QStringLiteral("\r\n") + vahetus->Description() + QStringLiteral("\r\nTööaeg ")
                          + TFBaseChildWnd::FormatMinutes(paev->GetTooajaMinuteid());
            if (const Ref<IBOTyypgraafikuPaev> tyypPaev = paev->GetTyypPaev())
                vihje.text += QStringLiteral("\r\nReziimi %1 päev").arg(tyypPaev->GetPaevaNr());
            // A shift's span is passed on uncut, unlike free time below.
            vihje.from = algus;
            vihje.to = lopp;
        } else {
            // The free time around the pointer, within this day.
            vihje.from = isEmptyDate(algus) ? hit.date : std::max(algus, hit.date);
            vihje.to = isEmptyDate(lopp) ? hit.date + 1 : std::min(lopp, hit.date + 1);
        }
    };
}
