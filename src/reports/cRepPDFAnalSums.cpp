/*
 * Builds the blocks of a month's hours by combination of analytics codes. InitRepData walks the
 * contracts and takes each one's code groups from the overtime period or, without one, from its
 * own month; each non-empty group passes through SetColValsFromPOO, which returns the printable
 * line and adds its minutes to the contract's and the caption's sums. The caption sums then make
 * the closing block. CaptionColumnWidth measures the finished blocks, so it is of use only after
 * InitRepData.
 */
#include "reports/cRepPDFAnalSums.h"

#include "domain/BOTooleping.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"
#include "schedule/cTLAnalyys.h"

#include <algorithm>

TPDFTootundideAnalyytikaSummaReport::TPDFTootundideAnalyytikaSummaReport()
{
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood};
    SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH};
}

const TLepinguSummaItms& TPDFTootundideAnalyytikaSummaReport::PakutudSummad()
{
    static const TLepinguSummaItms sums{lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH};
    return sums;
}

QString TPDFTootundideAnalyytikaSummaReport::TitleText() const
{
    return QStringLiteral("Töötundide analüütika summad, ");
}

QString TPDFTootundideAnalyytikaSummaReport::PreparingText() const
{
    return QStringLiteral("Ettevalmistused...");
}

// Total time is not stored but added up from the three parts: minutes {60, 30, 0} give 60, 30, 0
// and 90 for the default columns. A column of another kind keeps the value 0.
std::vector<QString> TPDFTootundideAnalyytikaSummaReport::sumTexts(const std::array<qint32, 3>& m, bool blankIfZero) const
{
    std::vector<QString> texts;
    for (const auto column : SumColumns) {
        const auto sum = TLepinguSummaItem(column);
        qint32 value = 0;
        switch (sum) {
        case lsiPaevaH: value = m[0]; break;
        case lsiOhtuH: value = m[1]; break;
        case lsiOoH: value = m[2]; break;
        case lsiTooH: value = m[0] + m[1] + m[2]; break;
        default: break;
        }
        texts.push_back(MakeMinsToTimeStr(value, blankIfZero));
    }
    return texts;
}

TBlockLine TPDFTootundideAnalyytikaSummaReport::SetColValsFromPOO(const QString& caption, qint32 paeva, qint32 ohtu,
                                                                  qint32 oo, std::array<qint32, 3>& lepinguSumma)
{
    const std::array<qint32, 3> minutes{paeva, ohtu, oo};
    qsizetype k = Pealdised.indexOf(caption);
    if (k < 0) {
        // The two lists grow together, so the same index finds a caption and its sums.
        Pealdised << caption;
        PealdiseSummad.push_back({0, 0, 0});
        k = Pealdised.size() - 1;
    }
    for (size_t p = 0; p < 3; ++p) {
        PealdiseSummad[size_t(k)][p] += minutes[p];
        lepinguSumma[p] += minutes[p];
    }
    return {caption, sumTexts(minutes, true)};
}

void TPDFTootundideAnalyytikaSummaReport::InitRepData()
{
    // Lines add their minutes to these sums as they are made, so a second run has to start from
    // empty lists.
    Pealdised.clear();
    PealdiseSummad.clear();
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i);
        stepIt();
        if (!leping)
            continue;
        const Ref<IKuuGraafikTooleping> s = leping->GetGraafik(Aasta, Kuu);
        if (!s)
            continue;
        // The month of the overtime period; a contract keeping no period reads its own month.
        const Ref<IYHPSummad> p = s->GetYHPSummad();
        const int index = p ? p->GetKuuIndex(Aasta, Kuu) : 0;
        const Ref<ITegevusteAnalyytikaSummad> a =
            p ? p->GetKuuAnalyytikaSummad(index)
              : Ref<ITegevusteAnalyytikaSummad>(makeRef<TTegevusteAnalyytikaKomboSum>(s.get()).get());
        // A contract with no code groups is left out unless the hours without codes are wanted
        // too.
        if (!IlmaAnalyytikata && a->AnalyytikaGruppe() < 1)
            continue;
        TRowDataRec block;
        std::array<qint32, 3> lepinguSumma{0, 0, 0};
        for (int g = 0; g < a->GetCount(); ++g) {
            const Ref<IAnalGruppAnalyytikad> grupp = supports<IAnalGruppAnalyytikad>(a->GetItem(g));
            if (!grupp || grupp->GetCount() == 0)
                continue;
            QStringList koodid;
            for (int c = 0; c < grupp->GetCount(); ++c) {
                const Ref<IBOAnalyytikakood> kood = grupp->GetItem(c);
                const QString id = kood->GetExternalID();
                koodid << (KoodiNimed || id.isEmpty() ? kood->GetName() : id);
            }
            // The joined text is the key of the summary: the same codes in another order make
            // another caption, and different codes with equal texts share one.
            block.Jooned.push_back(SetColValsFromPOO(koodid.join(KoodiEraldaja), grupp->GetPaeva(), grupp->GetOhtu(),
                                                     grupp->GetOised(), lepinguSumma));
        }
        if (IlmaAnalyytikata) {
            const Ref<IPOOSummad> kuu = p ? p->GetKuuTootunnid(index) : s->GetTootunnid();
            // What is left after the coded hours: 480 day minutes of which 300 carry codes give a
            // line of 180 under the empty caption.
            const Ref<IPOOSummad> koodiga = a->GetAnalyytikagaTundideSumma();
            const qint32 paeva = kuu->GetPaeva() - koodiga->GetPaeva();
            const qint32 ohtu = kuu->GetOhtu() - koodiga->GetOhtu();
            const qint32 oo = kuu->GetOised() - koodiga->GetOised();
            if (paeva + ohtu + oo != 0)
                block.Jooned.push_back(SetColValsFromPOO(QString(), paeva, ohtu, oo, lepinguSumma));
        }
        // A block of one line is its own total.
        if (TLSummaRida && block.Jooned.size() > 1)
            block.Jooned.push_back({QStringLiteral("Kokku"), sumTexts(lepinguSumma, true)});
        // A contract with no line gets no block and so is not counted in the summary.
        if (block.Jooned.empty())
            continue;
        block.Kirjeldus = Kirjeldus(leping.get());
        Read.push_back(std::move(block));
    }
    stepIt();
    if (Read.empty() || !KoguKokku)
        return;
    TRowDataRec summary;
    // The count is taken before the summary itself joins Read.
    summary.Kirjeldus = QStringLiteral("Kokku: ") + LepinguteArv(static_cast<int>(Read.size()));
    std::array<qint32, 3> kokku{0, 0, 0};
    for (qsizetype k = 0; k < Pealdised.size(); ++k) {
        summary.Jooned.push_back({Pealdised[k], sumTexts(PealdiseSummad[size_t(k)], true)});
        for (size_t part = 0; part < 3; ++part)
            kokku[part] += PealdiseSummad[size_t(k)][part];
    }
    // Zeros are written out here, unlike in the lines above, which leave them blank.
    summary.Jooned.push_back({QStringLiteral("KOKKU"), sumTexts(kokku, false)});
    Read.push_back(std::move(summary));
}

qint32 TPDFTootundideAnalyytikaSummaReport::CaptionColumnWidth()
{
    // At least 19, and 4 to spare: a widest caption of 40 gives 44, a report of short ones 23.
    qint32 widest = 19;
    for (const TRowDataRec& block : Read)
        for (const TBlockLine& l : block.Jooned)
            widest = std::max(widest, MeasureWidth(l.Caption));
    return widest + 4;
}
