// The payroll file of the demo organisation's months: valid against the schema of the file, and every
// contract's norm, work and overtime minutes and its minutes by unit those of the engine's month sums, the
// units' minutes adding up to the month's work.

#include "PayrollFileSupport.h"
#include "shell/DemoRunGlobals.h"

#include "domain/BOAllyksus.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"
#include "shell/DemoBuild.h"
#include "store/cWEXQuerys.h"
#include "support/TestDatabase.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace wextest;

namespace {

class PayrollFileDemo : public DemoDbTest {
public:
    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        publishDemoRunGlobals();
    }
    static void TearDownTestSuite()
    {
        WEXQuerys.reset();
        releaseDemoRunGlobals();
        DemoDbTest::TearDownTestSuite();
    }
};

// What the file says of one contract.
struct TIsik {
    qint64 norh = -1, tooh = -1, yleh = 0;
    std::map<TBOID, std::array<qint64, 3>> yksused;  // day, evening, night by unit, of the month's sums
};

// The contracts in file order; the units of the sums only (not of a version's period).
std::vector<TIsik> loe(const QByteArray& bytes)
{
    std::vector<TIsik> isikud;
    QXmlStreamReader r(bytes);
    QStringList tee;
    TBOID yksus = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            tee << r.name().toString();
            const QString nimi = tee.last();
            if (nimi == u"isik")
                isikud.emplace_back();
            if (nimi == u"yksus" && tee.size() >= 2 && tee[tee.size() - 2] == u"summad")
                yksus = r.attributes().value(QStringLiteral("id")).toLongLong();
            const QString parent = tee.size() >= 2 ? tee[tee.size() - 2] : QString();
            if (parent == u"summad" && (nimi == u"norh" || nimi == u"tooh" || nimi == u"yleh")) {
                const qint64 v = r.readElementText().toLongLong();
                (nimi == u"norh" ? isikud.back().norh : nimi == u"tooh" ? isikud.back().tooh : isikud.back().yleh) = v;
                tee.removeLast();
            } else if (parent == u"yksus" && tee.size() >= 3 && tee[tee.size() - 3] == u"summad"
                       && (nimi == u"pah" || nimi == u"ohh" || nimi == u"ooh")) {
                const int i = nimi == u"pah" ? 0 : nimi == u"ohh" ? 1 : 2;
                isikud.back().yksused[yksus][size_t(i)] = r.readElementText().toLongLong();
                tee.removeLast();
            }
        } else if (r.isEndElement()) {
            tee.removeLast();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return isikud;
}

TEST_F(PayrollFileDemo, TheMonthsValidateAndCarryTheEnginesSums)
{
    const demo::TDemoKuud kuud = wextest::DemoTestKuud();
    for (const auto& [aasta, kuu] : {std::pair{kuud.eelmineAasta, kuud.eelmineKuu}, std::pair{kuud.aasta, kuud.kuu}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(aasta).arg(kuu).toStdString());
        const auto y = quint16(aasta), m = quint16(kuu);
        const Ref<IBOList> lepingud = EnsureWEXQuerys().GetToolepingud(y, m);
        ASSERT_GT(lepingud->GetCount(), 10);
        const QByteArray bytes = palgafailiBaidid(lepingud.get(), y, m);
        EXPECT_EQ(skeemiVead(bytes), QString());
        const std::vector<TIsik> isikud = loe(bytes);

        // The contracts the file writes, in list order: a later version whose predecessor stands before it is in
        // that one's element.
        size_t n = 0;
        int yksusi = 0;
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IBOTooleping> c = lepingud->itemAs<IBOTooleping>(i);
            const Ref<IBOTooleping> eelmine = c->GetEelmineVersioon();
            if (eelmine && c->GetAlates() > encodeDate(aasta, kuu, 1) && lepingud->IndexOf(eelmine->GetID()) >= 0
                && lepingud->IndexOf(eelmine->GetID()) < i)
                continue;
            ASSERT_LT(n, isikud.size());
            const TIsik& isik = isikud[n++];
            const Ref<IYHPSummad> s = c->GetGraafik(y, m)->GetYHPSummad();
            const int k = s->GetKuuIndex(y, m);
            EXPECT_EQ(isik.norh, s->GetKuuNormtunnid(k)) << c->Description().toStdString();
            EXPECT_EQ(isik.yleh, s->GetKuuYletunnid(k)->GetSaldo()) << c->Description().toStdString();
            // Work: the versions' months added, and every minute in one unit.
            qint64 too = 0, yksustes = 0;
            for (int v = 0; v < s->GetKuuLepinguMuudatusi(k); ++v)
                too += s->GetKuuLepinguMuudatus(k, v)->GetTootunnid()->GetKokku();
            EXPECT_EQ(isik.tooh, too) << c->Description().toStdString();
            const Ref<IBOList> tootas = s->GetTootasAllyksustes(k);
            for (int u = 0; u < tootas->GetCount(); ++u) {
                const Ref<IBOAllyksus> yksus = tootas->itemAs<IBOAllyksus>(u);
                const Ref<IPOOSummad> x = s->GetKuuTootunnid(k, yksus.get());
                const auto found = isik.yksused.find(yksus->GetID());
                ASSERT_NE(found, isik.yksused.end()) << yksus->GetName().toStdString();
                EXPECT_EQ(found->second, (std::array<qint64, 3>{x->GetPaeva(), x->GetOhtu(), x->GetOised()}));
                yksustes += x->GetKokku();
                ++yksusi;
            }
            EXPECT_EQ(yksustes, too) << c->Description().toStdString();
        }
        EXPECT_EQ(n, isikud.size());
        EXPECT_GT(yksusi, 10);
    }
}

}  // namespace
