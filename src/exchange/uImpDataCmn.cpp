#include "exchange/uImpDataCmn.h"

#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BORegistrid.h"
#include "exchange/cImpAllyksus.h"
#include "exchange/cImpLisatasuItm.h"
#include "exchange/cImpProjekt.h"
#include "exchange/cImpPuudumine.h"
#include "exchange/cImpRegister.h"
#include "exchange/cImpTasuliik.h"
#include "exchange/cImpTooline.h"
#include "exchange/cImpTooliik.h"
#include "exchange/cImpToolepingud.h"
#include "exchange/cImpUkseLogItm.h"
#include "exchange/cImpVahetus.h"

Ref<IImporditavStuff> CreateImporter(int liik)
{
    switch (liik) {
    case ilAllyksus: return makeRef<TImpordiAllyksused>();
    case ilOsakond: return makeRef<TImpordiRegisterEx>(IBOOsakond::iid(), QStringLiteral("jaoskond"), QStringLiteral("jaosk_id"));
    case ilAmet: return makeRef<TImpordiRegisterEx>(IBOAmet::iid(), QStringLiteral("amet"), QStringLiteral("amet_id"));
    case ilTootaja: return makeRef<TImpordiToolised>();
    case ilTooleping: return makeRef<TImpordiToolepingud>();
    case ilTooliik: return makeRef<TImpordiTooliik>();
    case ilVahetus: return makeRef<TImpordiVahetus>();
    case ilAnalKood:
        return makeRef<TImpordiRegisterEx>(IBOAnalyytikakood::iid(), QStringLiteral("analyytika"), QStringLiteral("anal_kood"));
    case ilLisaTLiik:
        return makeRef<TImpordiRegisterEx>(IBOLisatasu::iid(), QStringLiteral("lisatasu"), QStringLiteral("lisatasu_kood"));
    case ilTasuliik: return makeRef<TImpordiTasuliik>();
    case ilLisatasu: return makeRef<TImpordiLisatasud>();
    case ilPuudumine: return makeRef<TImpordiPuudumine>();
    case ilProjekt: return makeRef<TImpordiProjekt>();
    case ilUkseSLogi: return makeRef<TImpordiUkseLogItem>();
    default: return {};
    }
}

int GetImportItems(std::vector<TImpordiLiigiRida>& items)
{
    for (int liik = ilAllyksus; liik <= ilUkseSLogi; ++liik)
        items.push_back({ImpordiLiigiKuvanimi(TImpordiLiik(liik)), TImpordiLiik(liik)});
    return static_cast<int>(items.size());
}
