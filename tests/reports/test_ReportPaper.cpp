// Every table report of the demo month with every sum its dialog offers ticked, laid out over names with
// marks on their capitals: no text (turned captions included, with their real extents) leaves the printable
// area, runs over a frame line, under a fill painted after it or into another text; a table too wide for
// its paper refuses with what it needs and what there is.
#include "domain/BOTooleping.h"
#include "opf/AppError.h"
#include "opf/cBOList.h"
#include "reports/dialogs/FDlgPDFRepAnalSums.h"
#include "reports/dialogs/FDlgPDFRepGrInforead.h"
#include "reports/dialogs/FDlgPDFRepGraafik.h"
#include "reports/dialogs/FDlgPDFRepPaevaGraafik.h"
#include "reports/dialogs/FDlgPDFRepPerSummad.h"
#include "reports/dialogs/FDlgPDFRepStructKoond.h"
#include "reports/dialogs/FDlgPDFRepTLGraafikud.h"
#include "reports/dialogs/FDlgPDFRepTLThAYs.h"
#include "reports/dialogs/FDlgPDFRepTasuHDlg.h"
#include "reports/dialogs/FDlgPDFRepYksuseTooH.h"
#include "schedule/BOLisatasu.h"

#include "DemoMonthReports.h"
#include "FormsTestSupport.h"
#include "PdfLayoutCheck.h"
#include "PdfTestTools.h"
#include "ReportDialogSupport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace wextest;

namespace {

// Names whose capitals carry marks, and one with a descender under them.
const QStringList MarkedFirstNames{QStringLiteral("Õie"), QStringLiteral("Žanna"), QStringLiteral("Šarlota"),
                                   QStringLiteral("Ülle"), QStringLiteral("Ägne")};
// Names are paired by index with MarkedFirstNames, so Õie becomes Õie Õunapuu. The set-up fetches
// as many workers as there are first names and indexes both lists with the same counter, so this
// list must be at least as long as the other.
const QStringList MarkedLastNames{QStringLiteral("Õunapuu"), QStringLiteral("Ševtšenko"), QStringLiteral("Žuk"),
                                  QStringLiteral("Öövel"), QStringLiteral("Jõgi")};

// The fixture prepares the demo data and supplies the extremes for the test: marked names written
// straight to the database, every sum a dialog offers, and the largest fonts. The helpers return
// or change report objects without laying them out, so a case can combine them before the report
// is saved.
class ReportsOnPaper : public DemoPlannerTest<> {
protected:
    static void SetUpTestSuite()
    {
        // The base set-up goes first because the statements below need the demo database. Grouping
        // by worker gives a person with several contracts only one of the marked names.
        DemoWindowsTest::SetUpTestSuite();
        // The first employees of the first unit take the marked names, so that every list shows them.
        const QStringList ids = column(QStringLiteral("SELECT FIRST %1 L.Tooline FROM TAB_Tooleping L WHERE L.Allyksus = 1 "
                                                      "GROUP BY L.Tooline ORDER BY L.Tooline")
                                           .arg(MarkedFirstNames.size()));
        // The loop follows the rows actually returned, so a unit with fewer than five workers
        // simply leaves the last names unused.
        for (qsizetype i = 0; i < ids.size(); ++i)
            exec(QStringLiteral("UPDATE TAB_Tootaja SET Eesnimi = '%1', Perenimi = '%2' WHERE UID = %3")
                     .arg(MarkedFirstNames[i], MarkedLastNames[i], ids[i]));
        // A project too.
        exec(QStringLiteral("UPDATE TAB_Projekt SET Nimi = 'Õunaaia Šokolaad' WHERE UID = (SELECT MIN(UID) FROM TAB_Projekt)"));
    }

    // Every sum the dialog's list offers, in its order.
    template <class D>
    static TSumColumnsArray everySum(QListWidget* D::*list)
    {
        // The dialog is constructed but not shown, and its list is read directly. The pointer to
        // member lets one template serve dialogs whose lists have different names. Each item's
        // user data holds the number of its sum, and the row order becomes the column order.
        D dialog;
        TSumColumnsArray sums;
        for (int i = 0; i < (dialog.*list)->count(); ++i)
            sums.push_back(quint8((dialog.*list)->item(i)->data(Qt::UserRole).toInt()));
        return sums;
    }

    // The largest font sizes the report's dialog offers.
    template <class R>
    static std::unique_ptr<TBasePDFReport> largest(std::unique_ptr<R> r)
    {
        // The extra font fields exist only in some report classes, so the constexpr branches keep
        // the template compiling for the rest. The choice depends on the static type R: a report
        // already held as TBasePDFReport would get the main size alone. Apply this helper while
        // the concrete type is still known, and landscape(), which returns the base type, after
        // it.
        r->MainFontSize = 20;
        if constexpr (std::is_base_of_v<TPDFReportTooajatabel, R> || std::is_base_of_v<TPDFReportTooajatabelA4, R>)
            r->TLFontSize = r->SumFontSize = 20;
        // This test is for the exact class, unlike the one above, which also accepts derived
        // classes. Report 29 ends up with 20 for the main text, 16 for the sums and 12 for the
        // days.
        if constexpr (std::is_same_v<R, TPDFReportTLKuudeTooajatabelid>) {
            r->SumFontSize = 16;
            r->DayFontSize = 12;
        }
        return r;
    }

    static std::unique_ptr<TBasePDFReport> landscape(std::unique_ptr<TBasePDFReport> r)
    {
        r->Orientation = poLandscape;
        return r;
    }

    ModalWatchdog watchdog;
};

// A title longer than the paper is wide.
const QString LongTitle = QStringLiteral("Tööajakava kõigile üksustele, osakondadele ja projektidele koos puhkuste, "
                                         "haiguspäevade, lähetuste ja ületundidega ning kõigi summadega");

// The sum reports under that title, as a unit's long name gives report 32.
template <class R>
struct UnderLongTitle : R {
    // The long title replaces the one the report would build itself. Reports 18, 24 and 31 need no
    // such subclass where titled() can set Nimetus.
    QString Title() const override { return LongTitle; }
};
template <class R>
struct BlocksUnderLongTitle : R {
    // Report 33 takes its long text through TitleText() instead of Title(), with a separator at
    // its end.
    QString TitleText() const override { return LongTitle + QStringLiteral(", "); }
};

// A table of cases pairs a report with the expected outcome. Each report is built, saved to a
// temporary PDF and then either must have refused with a plausible width message or must pass the
// layout checks. Failures are recorded without stopping the loop, so one run shows the state of
// every case.
TEST_F(ReportsOnPaper, EveryTableReportWithEverySumStaysOnThePaperOrRefuses)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const quint16 aasta = DemoTestYear, kuu = DemoTestMonth;
    // The month is padded to two digits, so year 2010 and month 3 would give 2010-03-01, the form
    // the SQL date literals below use.
    const QString first = QStringLiteral("%1-%2-01").arg(aasta).arg(kuu, 2, 10, QLatin1Char('0'));
    Ref<TBaseBOList> month = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    // A contract counts when it overlaps the month at all. For March the upper bound is 1 March
    // plus one month less one day, 31 March. A contract ending on the 1st still counts, and one
    // without an end date is open.
    month->Load(QStringLiteral("Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND "
                               "(Kuni IS NULL OR Kuni >= DATE '%1')").arg(first),
                QString());
    // At least 21 contracts are needed, so the fourfold list below has no fewer than 84 entries.
    ASSERT_GT(month->GetCount(), 20);
    Ref<IBOTooleping> oie;
    int marked = 0;
    for (int i = 0; i < month->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = month->itemAs<IBOTooleping>(i);
        // The set-up changed the names by direct SQL, so each worker is reloaded before the name
        // is read or printed.
        leping->GetTooline()->Refresh();
        // The count is of contracts, not people: a worker with two contracts adds two.
        marked += MarkedFirstNames.contains(leping->GetTooline()->GetEesnimi());
        if (!oie && leping->GetTooline()->GetEesnimi() == MarkedFirstNames[0])
            oie = leping;
    }
    ASSERT_GE(marked, 3);
    ASSERT_TRUE(oie);
    // The month's contracts four times over: every list runs onto further pages, where the captions stand
    // again under the top margin.
    Ref<TBaseBOList> long4 = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    // The index wraps round, so with 21 contracts entry 21 is the first contract again. The same
    // objects are repeated in the list, not copied.
    for (int i = 0; i < 4 * month->GetCount(); ++i)
        long4->Add(month->GetItem(i % month->GetCount()).get());
    const auto listOf = [](const Ref<TBaseBOList>& l) { return Ref<IBOList>(static_cast<IEditableBOList*>(l.get())); };
    const Ref<IBOList> lepingud = listOf(long4);

    // The sums come from the dialogs themselves, so a sum added to a dialog enters these cases
    // without a change here.
    const TSumColumnsArray graafik = everySum(&TFDlgPDFRepGraafikWnd::CLBSummaItms);
    const TSumColumnsArray tasuH = everySum(&TFDlgPDFRepTasuHDlgWnd::ChLBTLSummad);
    const TSumColumnsArray kuude = everySum(&TFDlgPDFRepTLGraafikudWnd::ChLBKuuSummad);
    const TSumColumnsArray paeva = everySum(&TFDlgPDFRepPaevaGraafikWnd::ChLBKuuSummad);
    const TSumColumnsArray inforead = everySum(&TFDlgPDFRepGrInforeadWnd::CLBSummaItms);
    const TSumColumnsArray yksus = everySum(&TFDlgPDFRepYksuseTooHWnd::CLBSummaItms);
    const TSumColumnsArray yksustes = everySum(&TFDlgPDFRepTLThAYsWnd::CLBSummaItms);
    const TSumColumnsArray anal = everySum(&TFDlgPDFRepAnalSumsWnd::CLBSummaItms);
    const TSumColumnsArray perioodi = everySum(&TFDlgPDFRepPerSummadWnd::CLBSummaItms);
    const TSumColumnsArray struktuur = everySum(&TFDlgPDFRepStructKoondWnd::ChLBSummad);
    // Reports 18 and 24 both use this set, and their expected fits and refusals depend on how many
    // columns it has. A changed count stops the test here, before those outcomes become
    // misleading.
    ASSERT_EQ(graafik.size(), 20u);
    // The extra pay with the most entries from the first of the month onwards is taken, so that
    // report 24 has as much of it as possible to show.
    const Ref<IBOLisatasu> lisatasu = OPFService->Get<IBOLisatasu>(
        scalar(QStringLiteral("SELECT FIRST 1 Lisatasu FROM TAB_GrLisatasu WHERE Kuupaev >= DATE '%1' GROUP BY Lisatasu "
                              "ORDER BY COUNT(*) DESC").arg(first)).toInt());
    ASSERT_TRUE(lisatasu);
    const DemoMonthReports m{aasta, kuu, lepingud};

    // Clearing FiltriKirjeldus removes the description from the heading, which gives the case with
    // a title of one line.
    const auto tootab = [&](TPDFPaperOrientation orientation, bool twoLines, bool title = true) {
        auto r = m.Tooajatabel(graafik);
        r->Orientation = orientation;
        r->SetTLAndmedKahelReal(twoLines);
        if (!title)
            r->FiltriKirjeldus.clear();
        return r;
    };
    // With fit set, the page may grow to the table's width. Without it, the table has to fit the
    // given paper or refuse, so the same content can be tried both ways.
    const auto a4 = [&](TPDFPaperSize paper, qint32 weeks, bool fit, TCellTextKind cells = cckKellad) {
        auto r = m.TooajatabelA4(weeks, graafik);
        r->PaperSize = paper;
        r->FitPageSize = fit;
        r->CellContent = cells;
        DemoMonthReports::WithExtraPay(*r, lisatasu);
        return r;
    };
    // The generic lambda hands back the type it was given. largest() can therefore still recognise
    // the report's class when it is applied to the result.
    const auto titled = [](auto r, const QString& title) {
        r->Nimetus = title;
        return r;
    };
    const auto tasu = [&](TPDFPaperOrientation orientation, const TSumColumnsArray& sums) {
        auto r = m.TasuliigiTunnid(TTasuTundideItems{thiKokku, thiPaeva, thiOhtu, thiOo}, true);
        r->Orientation = orientation;
        r->SumColumns = sums;
        r->TLAndmed = m.Nimed;
        return std::unique_ptr<TBasePDFReport>(std::move(r));
    };
    // Running up to InforeaCount includes every information row, also one added later.
    TInforead everyRow;
    for (int i = 0; i < InforeaCount; ++i)
        everyRow.include(TInforeaItem(i));
    // The report is built only when its case is reached, so a failure while building falls under
    // that case's trace. A case that leaves out fits must print, and accepted names the overlaps
    // tolerated for it alone.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TBasePDFReport>()> make;
        bool fits = true;
        pdflayout::Accepted accepted = {};
    };
    // Each name begins with the report number followed by a space, because the picture files take
    // their name from that first word. Several layouts appear in pairs around the limit: report 24
    // with all sums and one week a line refuses on A4 landscape and prints on A3. The builders
    // capture local variables by reference, so they must not outlive this test.
    const std::vector<Case> cases{
        {"18 on A4 landscape", [&] { return tootab(poLandscape, false); }},
        {"18 on A4 portrait, two lines a contract", [&] { return tootab(poPortrait, true); }},
        {"18 on A4 landscape under a title of one line", [&] { return tootab(poLandscape, false, false); }},
        {"24 a week a line on A4 landscape: the sums do not fit", [&] { return a4(psA4, 1, false); }, false},
        {"24 a week a line on A3 landscape", [&] { return a4(psA3, 1, false); }},
        {"24 a week a line on A3 landscape, the shifts' codes", [&] { return a4(psA3, 1, false, cckTahis); }},
        {"24 three weeks a line on A4, the page widened", [&] { return a4(psA4, 3, true); }},
        {"28 on A4 portrait: the sums do not fit", [&] { return tasu(poPortrait, tasuH); }, false},
        {"28 with three sums on A4 portrait", [&] { return tasu(poPortrait, {lsiYHPSaldoBOM, lsiVabastusP, lsiLahetP}); }},
        {"28 with three sums on A4 landscape", [&] { return tasu(poLandscape, {lsiTooH, lsiNormH, lsiYleH}); }},
        {"29 a column per day on A3 landscape", [&] { return m.KuudeTabelid(oie, 1, kuude); }},
        {"30 on the 10th", [&] { return m.PaevaGraafik(paeva); }, true, pdflayout::hourLineUnderABar},
        {"31 with every information row", [&] { return m.Inforead(everyRow, inforead); }},
        {"32 of the first unit", [&] { return m.YksuseTunnid(yksus); }},
        {"33 by unit", [&] { return m.TunnidYksustes(yksustes); }},
        {"34 with every line", [&] { return m.Analyytika(anal); }},
        {"37 over the month", [&] { return m.PerioodiSummad(perioodi); }},
        {"38 of units and departments", [&] { return m.Struktuur(struktuur); }},
        {"20 with every block", [&] { return m.Projektides(); }},
        {"39 of every project", [&] { return m.ProjektideSummad(true); }},
        // The largest fonts, long titles over the turned captions, pages widened to the table.
        {"18 at the largest fonts under a long title", [&] { return largest(titled(tootab(poLandscape, false), LongTitle)); }},
        {"18 at the largest fonts, two lines a contract", [&] { return largest(tootab(poPortrait, true)); }},
        {"18 with the shifts' codes under a long title, the captions under it", [&] {
             // The variable keeps the concrete report type, which gives access to CellContent
             // after the title has been set.
             auto r = titled(tootab(poLandscape, false), LongTitle);
             r->CellContent = cckTahis;
             return r;
         }},
        {"31 with two information rows under a long title", [&] { return titled(m.Inforead(TInforead{iriVahNimi, iriTooH}, inforead), LongTitle); }},
        {"24 a week a line at the largest fonts, the page widened", [&] { return largest(a4(psA4, 1, true)); }},
        {"24 a week a line on A3 at the largest fonts, the page widened", [&] { return largest(a4(psA3, 1, true)); }},
        {"24 a week a line at the largest fonts, the codes, the page widened", [&] { return largest(a4(psA4, 1, true, cckTahis)); }},
        {"29 a column per day at the largest fonts", [&] { return largest(m.KuudeTabelid(oie, 1, kuude)); }},
        {"29 without day columns at the largest fonts", [&] { return largest(m.KuudeTabelid(oie, 0, kuude)); }},
        {"29 without day columns on A4 portrait", [&] {
             // Two sums are used here instead of the dialog's full set, since the sheet is
             // narrowed to A4 portrait.
             auto r = m.KuudeTabelid(oie, 0, {lsiTooH, lsiNormH});
             r->PaperSize = psA4;
             r->Orientation = poPortrait;
             return r;
         }},
        {"31 at the largest font under a long title", [&] { return largest(titled(m.Inforead(everyRow, inforead), LongTitle)); }},
        {"32 at the largest font", [&] { return largest(m.YksuseTunnid(yksus)); }},
        {"32 at the largest font under a long title", [&] { return largest(m.YksuseTunnid<UnderLongTitle<TPDFAllyksuseTootunnidReport>>(yksus)); }},
        // On A4 portrait at the largest font every sum leaves the names too little room to read: the choice
        // refuses; on A4 landscape it prints.
        {"33 at the largest font on A4 portrait: the names do not fit", [&] { return largest(m.TunnidYksustes(yksustes)); }, false},
        {"33 at the largest font", [&] { return landscape(largest(m.TunnidYksustes(yksustes))); }},
        {"33 at the largest font under a long title", [&] {
             // The derived class is passed as the template argument, so the same builder fills a
             // report that differs only in its title.
             return landscape(largest(m.TunnidYksustes<BlocksUnderLongTitle<TPDFReportLepinguteTHYksustes>>(yksustes)));
         }},
        {"34 at the largest font on A4 portrait: the names do not fit", [&] { return largest(m.Analyytika(anal)); }, false},
        {"34 at the largest font", [&] { return landscape(largest(m.Analyytika(anal))); }},
        {"37 at the largest font on A4 portrait: the names do not fit", [&] { return largest(m.PerioodiSummad(perioodi)); }, false},
        {"37 at the largest font", [&] { return landscape(largest(m.PerioodiSummad(perioodi))); }},
        {"37 at the largest font under a long title", [&] {
             return landscape(largest(m.PerioodiSummad<UnderLongTitle<TPDFPerioodiSummadReport>>(perioodi)));
         }},
        {"38 at the largest font on A4 portrait: the names do not fit", [&] { return largest(m.Struktuur(struktuur)); }, false},
        {"38 at the largest font", [&] { return landscape(largest(m.Struktuur(struktuur))); }},
        {"20 at the largest font: the hours do not fit", [&] { return largest(m.Projektides()); }, false},
        {"20 at the largest font on A3 landscape", [&] {
             // Paper size and orientation belong to the base report, so they can still be changed
             // after largest() has returned the base type. The case above, with the same content
             // and fonts, must refuse on its default paper.
             auto r = largest(m.Projektides());
             r->PaperSize = psA3;
             r->Orientation = poLandscape;
             return r;
         }},
        {"39 at the largest font", [&] { return largest(m.ProjektideSummad(true)); }},
        {"39 at the largest font on A4 portrait", [&] {
             auto r = largest(m.ProjektideSummad(true));
             r->Orientation = poPortrait;
             return r;
         }},
    };
    // The first group is the width needed and the second the room available, both in points. Cases
    // that must refuse depend on this wording.
    static const QRegularExpression refusal(QStringLiteral("ei mahu lehele: vaja on (\\d+) punkti, ruumi on (\\d+) punkti"));
    // Without the variable the string is empty and no pictures are written.
    const QString pictures = qEnvironmentVariable("WEX_PDF_PNG_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TBasePDFReport> r = c.make();
        // The printer's margins of a workstation as the dialogs start them.
        r->SetNonPrintableMargins(4, 4, 4, 4);
        // The directory disappears at the end of each pass, so the copying and the rendering of
        // the file have to happen inside the loop.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("r.pdf"));
        QString refused;
        // Only an EAppError counts as a refusal, and its text is kept. An empty text afterwards
        // means that the file was saved.
        try {
            r->SaveToFile(file);
        } catch (const EAppError& e) {
            refused = e.message();
        }
        if (!c.fits) {
            const QRegularExpressionMatch room = refusal.match(refused);
            EXPECT_TRUE(room.hasMatch()) << "no refusal: " << refused.toStdString();
            // The figures must agree with the refusal: needing 900 points with 800 available
            // passes, the reverse does not. When nothing matched, both captures convert to 0 and
            // this check fails as well.
            EXPECT_GT(room.captured(1).toInt(), room.captured(2).toInt()) << refused.toStdString();
            continue;
        }
        EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
        // A case that refused unexpectedly has already failed, and its layout is not examined.
        if (!refused.isEmpty())
            continue;
        // A report without pages would have no overlaps and nothing outside the paper, so the
        // checks below would pass without proving anything.
        EXPECT_GT(r->Pages().GetCount(), 0);
        // A figure at its column's line reads as touching it: half a point clear at least.
        const QStringList found = pdflayout::overlaps(*r, 0.05, c.accepted, 0.5);
        // The message gives the full number of findings but lists no more than the first 20.
        EXPECT_TRUE(found.isEmpty()) << found.size() << " findings:\n" << found.mid(0, 20).join(u'\n').toStdString();
        const QStringList outside = pdflayout::outsideCropBox(*r);
        EXPECT_TRUE(outside.isEmpty()) << outside.size() << " findings:\n" << outside.mid(0, 20).join(u'\n').toStdString();
        if (r->FitPageSize) {
            // A widened page is as wide as its texts need, with the right margin: no wider than the paper when
            // they fit on it.
            const double needed = pdflayout::contentRight(*r) + std::max(r->Margins.Right, r->NPMargins.Right) * PointsPerMillimetre;
            // Suppose the paper is 842 points wide and the right margin 10 mm, about 28 points.
            // Texts ending at 900 allow a page of about 932 points, including the 4 points of
            // tolerance. Texts ending at 600 need only about 628, so the paper's own 842 is the
            // limit.
            EXPECT_LE(r->CustomPageWidth, std::max(double(TBasePDFReport::GetPageWidth(r->PaperSize, r->Orientation)), needed + 4));
        }
        if (!pictures.isEmpty()) {
            // The report's number and the case's place in the table name the file and its pictures.
            QDir().mkpath(pictures);
            // The first case becomes paper-18-0. The index keeps cases of the same report apart,
            // and it is found from the element's address, so c has to stay a reference into the
            // vector.
            const QString name = QStringLiteral("paper-%1-%2").arg(QString::fromUtf8(c.what).section(u' ', 0, 0)).arg(&c - cases.data());
            QFile::copy(file, QDir(pictures).filePath(name + QStringLiteral(".pdf")));
            // Only the first three pages are rendered, at 60 dots per inch, which keeps the
            // pictures small: a page 842 points wide comes out at about 702 pixels.
            pdftest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                          QStringLiteral("-l"), QStringLiteral("3"), file,
                                                          QDir(pictures).filePath(name)});
        }
    }
}

}  // namespace
