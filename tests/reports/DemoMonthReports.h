#pragma once
// The PDF reports of the demo month as the layout tests lay them out: each made with the month, its
// contracts, the contract columns and the sums asked for; the caller sets what its case changes.

#include "domain/BOAllyksus.h"
#include "domain/BOProjekt.h"
#include "opf/OPFGlobal.h"
#include "opf/TDateTime.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFAYTooH.h"
#include "reports/cRepPDFAnalSums.h"
#include "reports/cRepPDFGrA4.h"
#include "reports/cRepPDFGrInforead.h"
#include "reports/cRepPDFKuudeGr.h"
#include "reports/cRepPDFPaevaGr.h"
#include "reports/cRepPDFPerSum.h"
#include "reports/cRepPDFPrjSum.h"
#include "reports/cRepPDFStructKoond.h"
#include "reports/cRepPDFTLProjektides.h"
#include "reports/cRepPDFTLYksustes.h"
#include "reports/cRepPDFTasuH.h"
#include "reports/cRepPDFTooTab.h"

#include <memory>

struct DemoMonthReports {
    quint16 Aasta = 0;
    quint16 Kuu = 0;
    Ref<IBOList> Lepingud;
    TColumnsTootaja Nimed{ctkEesnimi, ctkPerenimi, ctkKood, ctkAllyksus};

    // A report of the month's contracts by their names with the sums.
    template <class R>
    std::unique_ptr<R> OfTheMonth(const TSumColumnsArray& sums) const
    {
        auto r = std::make_unique<R>();
        r->Aasta = Aasta;
        r->Kuu = Kuu;
        r->TLAndmed = Nimed;
        r->SumColumns = sums;
        r->Toolepingud = Lepingud;
        return r;
    }

    // 18 with clock times, the totals row and two signatures.
    std::unique_ptr<TPDFReportTooajatabel> Tooajatabel(const TSumColumnsArray& sums) const
    {
        auto r = OfTheMonth<TPDFReportTooajatabel>(sums);
        r->TimeFormat = tsTime;
        r->Nimetus = QStringLiteral("Tööajakava");
        r->FiltriKirjeldus = QStringLiteral("Kõik töölepingud");
        r->SumRow = true;
        r->ShowKoostas = r->ShowKinnitas = true;
        return r;
    }
    // 24 with the totals row.
    std::unique_ptr<TPDFReportTooajatabelA4> TooajatabelA4(qint32 weeks, const TSumColumnsArray& sums) const
    {
        auto r = OfTheMonth<TPDFReportTooajatabelA4>(sums);
        r->Nimetus = QStringLiteral("Tööajatabel A4");
        r->FiltriKirjeldus = QStringLiteral("Kõik töölepingud");
        r->WeeksPerRow = weeks;
        r->SumRow = true;
        return r;
    }
    // 24's extra pay and its extra column with a caption.
    static void WithExtraPay(TPDFReportTooajatabelA4& r, const Ref<IBOLisatasu>& kind)
    {
        r.Tasu1 = kind;
        r.ExtraColumn = true;
        r.ExtraColCaption = QStringLiteral("Märkused");
    }
    // 28 with the parts of the hours asked for.
    std::unique_ptr<TPDFReportTasuliigiTunnid> TasuliigiTunnid(const TTasuTundideItems& osad, bool sumRow) const
    {
        auto r = std::make_unique<TPDFReportTasuliigiTunnid>();
        r->Aasta = Aasta;
        r->Kuu = Kuu;
        r->TasuOsad = osad;
        r->SumRow = sumRow;
        r->Toolepingud = Lepingud;
        return r;
    }
    // 29 of the contract from January to the month on A3 landscape, with the totals.
    std::unique_ptr<TPDFReportTLKuudeTooajatabelid> KuudeTabelid(const Ref<IBOTooleping>& leping, quint8 dayColumns,
                                                                  const TSumColumnsArray& sums) const
    {
        auto r = std::make_unique<TPDFReportTLKuudeTooajatabelid>();
        r->Tooleping = leping;
        r->StartYear = Aasta;
        r->StartMonth = 1;
        r->EndYear = Aasta;
        r->EndMonth = Kuu;
        r->DayColumns = dayColumns;
        r->SumColumns = sums;
        r->SumRow = true;
        r->PaperSize = psA3;
        r->Orientation = poLandscape;
        return r;
    }
    // 30 on the month's 10th.
    std::unique_ptr<TPDFReportPaevaGraafikud> PaevaGraafik(const TSumColumnsArray& sums) const
    {
        auto r = std::make_unique<TPDFReportPaevaGraafikud>();
        r->Kuupaev = encodeDate(Aasta, Kuu, 10);
        r->TLAndmed = Nimed;
        r->SumColumns = sums;
        r->Toolepingud = Lepingud;
        return r;
    }
    // 31 with the totals row.
    std::unique_ptr<TPDFReportGraafikInforidadena> Inforead(const TInforead& rows, const TSumColumnsArray& sums) const
    {
        auto r = OfTheMonth<TPDFReportGraafikInforidadena>(sums);
        r->Nimetus = QStringLiteral("Graafik inforidadena");
        r->Inforead = rows;
        r->SumRow = true;
        return r;
    }
    // 32 of the first unit.
    template <class R = TPDFAllyksuseTootunnidReport>
    std::unique_ptr<R> YksuseTunnid(const TSumColumnsArray& sums) const
    {
        auto r = OfTheMonth<R>(sums);
        r->Allyksus = OPFService->Get<IBOAllyksus>(1);
        return r;
    }
    // 33.
    template <class R = TPDFReportLepinguteTHYksustes>
    std::unique_ptr<R> TunnidYksustes(const TSumColumnsArray& sums) const
    {
        return OfTheMonth<R>(sums);
    }
    // 34 with the lines without analytics and each contract's sums.
    std::unique_ptr<TPDFTootundideAnalyytikaSummaReport> Analyytika(const TSumColumnsArray& sums) const
    {
        auto r = OfTheMonth<TPDFTootundideAnalyytikaSummaReport>(sums);
        r->IlmaAnalyytikata = r->TLSummaRida = true;
        return r;
    }
    // 37 over the month.
    template <class R = TPDFPerioodiSummadReport>
    std::unique_ptr<R> PerioodiSummad(const TSumColumnsArray& sums) const
    {
        auto r = std::make_unique<R>();
        r->Alates = encodeDate(Aasta, Kuu, 1);
        r->Kuni = encodeDate(Aasta, Kuu, daysInMonth(Aasta, Kuu));
        r->TLAndmed = Nimed;
        r->SumColumns = sums;
        r->Toolepingud = Lepingud;
        return r;
    }
    // 38 of units and departments.
    std::unique_ptr<TPDFStruktuuriKoondReport> Struktuur(const TSumColumnsArray& sums) const
    {
        auto r = std::make_unique<TPDFStruktuuriKoondReport>();
        r->Aasta = Aasta;
        r->Kuu = Kuu;
        r->SumColumns = sums;
        return r;
    }
    // 20 with every block: the contracts' totals, the grand totals and the holidays' hours.
    std::unique_ptr<TPDFToolepingProjektides> Projektides() const
    {
        auto r = std::make_unique<TPDFToolepingProjektides>();
        r->Aasta = Aasta;
        r->Kuu = Kuu;
        r->SumRow = r->GrandTotal = r->PyhadeTunnid = true;
        r->Toolepingud = Lepingud;
        return r;
    }
    // 39 of every project.
    std::unique_ptr<TPDFProjektideSummad> ProjektideSummad(bool ainultPeaprojektid) const
    {
        auto r = std::make_unique<TPDFProjektideSummad>();
        r->Aasta = Aasta;
        r->Kuu = Kuu;
        r->AinultPeaprojektid = ainultPeaprojektid;
        Ref<TBaseBOList> projektid = makeRef<TBaseBOList>(IBOProjekt::iid(), true);
        projektid->Load(QString(), QString());
        r->Toolepingud = Ref<IBOList>(static_cast<IEditableBOList*>(projektid.get()));
        return r;
    }
};
