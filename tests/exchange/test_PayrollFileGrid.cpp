// The payroll file of the demo organisation's units against the month window's sum columns for the same
// contracts: norm, work and overtime minutes, holiday work and the days at work, sick and on leave. The window
// shows a row per contract version; the file one element per contract with every version of the month in it.

#include "PayrollFileSupport.h"

#include "FormsTestSupport.h"
#include "domain/BOAllyksus.h"
#include "domain/BOTooleping.h"
#include "domain/TypGrView.h"
#include "shell/DemoBuild.h"
#include "store/cWEXQuerys.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "views/GrViewSetup.h"
#include "views/xcWEXDataSource.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace wextest;

namespace {

class PayrollFileGrid : public DemoWindowsTest {
public:
    static void TearDownTestSuite()
    {
        WEXQuerys.reset();
        DemoWindowsTest::TearDownTestSuite();
    }
};

// The figures of one contract as the file gives them, or as the window's rows of its versions add up.
struct TSummad {
    qint64 norh = 0, tooh = 0, yleh = 0, pyhh = 0, ptool = 0, phaige = 0, ppuhkus = 0;
    friend bool operator==(const TSummad&, const TSummad&) = default;
};

std::ostream& operator<<(std::ostream& os, const TSummad& s)
{
    return os << "norh " << s.norh << ", tooh " << s.tooh << ", yleh " << s.yleh << ", pyhh " << s.pyhh << ", ptool " << s.ptool
              << ", phaige " << s.phaige << ", ppuhkus " << s.ppuhkus;
}

// Each "isik" of the file by the IDs of its "leping" versions: the month's sums (the holiday work of the whole
// month, not of a unit or a pay type).
struct TFail {
    std::vector<TSummad> isikud;
    std::map<TBOID, size_t> versioonid;  // contract version -> its "isik"
};

TFail loe(const QByteArray& bytes)
{
    TFail f;
    QXmlStreamReader r(bytes);
    QStringList tee;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) {
            tee.removeLast();
            continue;
        }
        if (!r.isStartElement())
            continue;
        const QString nimi = r.name().toString();
        const QString vanem = tee.value(tee.size() - 1);
        tee << nimi;
        if (nimi == u"isik")
            f.isikud.emplace_back();
        else if (nimi == u"leping" && vanem == u"tooleping")
            f.versioonid[r.attributes().value(QStringLiteral("id")).toLongLong()] = f.isikud.size() - 1;
        else if (vanem == u"summad" || (vanem == u"pyhh" && tee.value(tee.size() - 3) == u"summad")) {
            TSummad& s = f.isikud.back();
            qint64* v = nimi == u"norh"      ? &s.norh
                      : nimi == u"tooh"      ? &s.tooh
                      : nimi == u"yleh"      ? &s.yleh
                      : nimi == u"ptool"     ? &s.ptool
                      : nimi == u"phaige"    ? &s.phaige
                      : nimi == u"ppuhkus"   ? &s.ppuhkus
                      : vanem == u"pyhh"     ? &s.pyhh
                                             : nullptr;
            if (v) {
                *v += r.readElementText().toLongLong();
                tee.removeLast();
            }
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return f;
}

TEST_F(PayrollFileGrid, EachContractCarriesTheSumsOfItsRowsInTheMonthWindow)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    CurrentSysUser->SetLPKAllyksused(lpkAll);
    const demo::TDemoKuud kuud = DemoTestKuud();
    const TColumnsSummad koik{cskNormH, cskTooH, cskYleH, cskPaH, cskOhH, cskOoH, cskNVH, cskPyhaH, cskTooP, cskHaigeP, cskPuhkeP};
    // A contract of the biggest unit gets a new version from the 15th of this month, as the contract editor
    // makes one: the file then has an element of two versions, the window a row for each.
    const Ref<IBOTooleping> vana = OPFService->Get<IBOTooleping>(
        value(QStringLiteral("SELECT FIRST 1 l.UID FROM TAB_Tooleping l WHERE l.Alates < '%1-%2-01' AND l.Kuni IS NULL AND l.Allyksus = "
                             "(SELECT FIRST 1 Allyksus FROM TAB_Tooleping WHERE Kuni IS NULL GROUP BY Allyksus ORDER BY COUNT(*) DESC) "
                             "AND EXISTS (SELECT 1 FROM TAB_Graafik g WHERE g.Tooleping = l.UID AND g.Kuupaev >= '%1-%2-15') ORDER BY l.UID")
                  .arg(kuud.aasta)
                  .arg(kuud.kuu))
            .toLongLong());
    ASSERT_TRUE(vana);
    const Ref<IBOTooleping> uus = OPFService->CreateNew<IBOTooleping>();
    uus->Clone(vana.get());
    uus->SetAlates(encodeDate(kuud.aasta, kuud.kuu, 15));
    uus->SetKuni(EmptyDate);
    uus->SetYleHPerAlgKuu(ValiYHPAlgkuu(vana->GetYleHPeriood(), vana->GetYleHPerAlgKuu(), uus->GetAlates()));
    uus->SetKoormus(Currency::fromRaw(vana->GetKoormus().raw / 2));
    uus->SetEelmineVersioon(vana.get());
    uus->Save();
    vana->Refresh();
    vana->GetTooline()->Refresh();

    int ridu = 0, mitmeVersiooniga = 0;
    for (const auto& [aasta, kuu] : {std::pair{kuud.eelmineAasta, kuud.eelmineKuu}, std::pair{kuud.aasta, kuud.kuu}}) {
        const auto y = quint16(aasta), m = quint16(kuu);
        const Ref<IBOList> yksused = EnsureWEXQuerys().GetAllyksused();
        for (int u = 0; u < yksused->GetCount(); ++u) {
            const Ref<IBOAllyksus> yksus = yksused->itemAs<IBOAllyksus>(u);
            SCOPED_TRACE(QStringLiteral("%1-%2 %3").arg(aasta).arg(kuu).arg(yksus->GetName()).toStdString());
            const Ref<TGrViewSetup> setup = TGrViewSetup::Create(pokAllyksus);
            setup->SetAllyksus(yksus.get());
            setup->SetVaade(vkVahetus);
            setup->SetSummadCols(koik);
            const auto aken = TxcWEXBaseDataSource::Create<TDataSourceVahetus>(y, m, setup.get());
            const Ref<IBOList> lepingud = aken->GetToolepingud();
            if (!lepingud || lepingud->GetCount() == 0)
                continue;

            // The window's rows added up by the contract element of the file that holds their version.
            const TFail fail = loe(palgafailiBaidid(lepingud.get(), y, m));
            std::vector<TSummad> aknas(fail.isikud.size());
            std::map<size_t, int> versioone;
            for (int rida = 0; rida < aken->rowCount(); ++rida) {
                const Ref<IBOTooleping> leping = aken->GetTooleping(rida);
                const auto isik = fail.versioonid.find(leping->GetID());
                ASSERT_NE(isik, fail.versioonid.end()) << leping->Description().toStdString();
                ++versioone[isik->second];
                TSummad& s = aknas[isik->second];
                for (int c = 0; c < aken->columnCount(); ++c) {
                    if (aken->GetColumnBandKind(c) != cbkSummad)
                        continue;
                    const qint64 v = aken->GetValue(rida, c).toLongLong();
                    switch (aken->GetColumnSummad(c)) {
                    case cskNormH: s.norh += v; break;
                    case cskTooH: s.tooh += v; break;
                    case cskYleH: s.yleh += v; break;
                    case cskPyhaH: s.pyhh += v; break;
                    case cskTooP: s.ptool += v; break;
                    case cskHaigeP: s.phaige += v; break;
                    case cskPuhkeP: s.ppuhkus += v; break;
                    default: break;
                    }
                }
                ++ridu;
            }
            for (size_t i = 0; i < fail.isikud.size(); ++i) {
                EXPECT_EQ(fail.isikud[i], aknas[i]) << "contract " << i << " of the file";
                mitmeVersiooniga += versioone[i] > 1;
            }
        }
    }
    EXPECT_GT(ridu, 20);
    EXPECT_GT(mitmeVersiooniga, 0);
}

}  // namespace
