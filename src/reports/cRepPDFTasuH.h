#pragma once
// The month's work hours per pay type (report 28): per contract a block of one line per pay type it worked
// under (and one for the hours without a pay type), the chosen day, evening, night and total parts, the
// contract's month sums beside it, and a bold total row of every pay type over the printed contracts.

#include "domain/BORegistrid.h"
#include "opf/EnumSet.h"
#include "reports/cPDFGraafikReports.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include <array>


enum TTasuTundideInfoKind : quint8 { thiKokku, thiPaeva, thiOhtu, thiOo };
using TTasuTundideItems = TEnumSet<TTasuTundideInfoKind, quint8>;
// "thiKokku" ... by the kind.
const QStringList& TasuTundideInfoKindNimed();

class TPDFReportTasuliigiTunnid : public TPDFBaseGraafikReport {
public:
    TPDFReportTasuliigiTunnid();

    TTasuTundideItems TasuOsad{thiKokku};
    // Only this layout exists; off prints the title alone.
    bool KoikLiigidYhesVeerus = true;
    // 0: the pay type's code, 1: its name.
    quint8 PealdiseLiik = 0;
    bool TasuliigitaH = true;

    struct TRepRowInfo {
        Ref<IBOTooleping> Leping;
        Ref<IKuuGraafikTooleping> Graafik;
        Ref<IBOList> Tasuliigid;
        QString Kirjeldus;
    };
    std::vector<TRepRowInfo> Read;
    // Every pay type of the rows, once, in the order first met.
    std::vector<Ref<IBOTasuliik>> Tasuliigid;

    void SaveToFile(const QString& fileName) override;
    // The rows and the pages alone; false when cancelled.
    bool LayOut();
    void InitTasuliikideList();

    // Day, evening and night minutes.
    using TMinutes = std::array<qint64, 3>;

private:

    int linesOf(const TRepRowInfo& row) const;
    QString label(IBOTasuliik* liik) const;
    std::vector<TTasuTundideInfoKind> parts() const;
    void DrawHeaderTasudYhesVeerus(TPDFPageObject& page, qint32 x, qint32 y);
    // Draws the blocks from row first that fit above the bottom margin; returns the row after the last.
    size_t DrawPageTasudYhesVeerus(TPDFPageObject& page, qint32 x, qint32& bottom, size_t first, qint32 y);
    void OutputTasuRow(TPDFPageObject& page, qint32& curX, qint32& curY, const TMinutes& hours, qint32 y, qint32 x);
    void DrawTotalRowTasudYhesVeerus(TPDFPageObject& page, qint32 x, qint32 y);
    void add(const Ref<IBOTasuliik>& liik, const TMinutes& minutes);
    static TMinutes hoursOf(const Ref<IPOOSummad>& s);
    // The minutes a chosen part column prints (day, evening, night or their sum).
    static qint64 partMinutes(TTasuTundideInfoKind part, const TMinutes& hours);

    qint32 m_h = 0;
    qint32 m_fixedWidth = 0;
    qint32 m_bottomMargin = 0;
    std::vector<std::vector<QString>> m_sumTexts;  // [column][row]
    std::vector<QString> m_sumTotals;
    std::vector<TMinutes> m_totals;  // per pay type, then the hours without one
};
