#include "exchange/ImpKelmoFail.h"

#include "domain/BOImpPuudumine.h"
#include "domain/BOOsakond.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "exchange/ImportTextFile.h"
#include "exchange/KelmoFailLugeja.h"
#include "exchange/uImpDataCmn.h"
#include "opf/OPFGlobal.h"
#include "opf/uAppUtils.h"

#include <memory>

namespace kelmofail {

namespace {

// Line breaks inside a record (quoted values over several lines): CR LF, LF and CR each count once.
int reavahetusi(const QString& kirje)
{
    int arv = 0;
    for (qsizetype i = 0; i < kirje.size(); ++i)
        if (kirje[i] == u'\n' || (kirje[i] == u'\r' && !(i + 1 < kirje.size() && kirje[i + 1] == u'\n')))
            ++arv;
    return arv;
}

void kasKatkestatud(IProgressor* progressor)
{
    if (progressor && progressor->GetIsCancelled())
        throw EImportKatkestatud();
}

}  // namespace

int Impordi(IImporditavStuff* importer, const QStringList& lines, const QStringList& columns, IProgressor* progressor,
            TVahelejaetud& vahelejaetud, const QString& objektid)
{
    // Each column of the table feeds the importer's field of its name, with the value standing where the
    // header names it (files whose columns come in another order read the same).
    const std::vector<int> kohad = VeergudeKohad(lines.value(0), columns);
    std::vector<int> valjad;
    for (const QString& veerg : columns)
        valjad.push_back(importer->IsHeaderElement(veerg));
    const int valju = importer->GetFieldCount();
    importer->StartCollectingData();
    try {
        // The file's line the record begins on: records may run over several lines.
        int reaNr = 1;
        for (qsizetype l = 1; l < lines.size(); ++l) {
            reaNr += 1 + reavahetusi(lines[l - 1]);
            kasKatkestatud(progressor);
            const QStringList vaartused = importtext::splitCsv(lines[l], u',', QString()).value(0).fields;
            QStringList rida(valju);
            for (size_t i = 0; i < valjad.size(); ++i) {
                // The later of two columns for one field wins.
                if (valjad[i] >= 0 && valjad[i] < valju)
                    rida[valjad[i]] = kohad[i] >= 0 ? vaartused.value(kohad[i]).trimmed() : QString();
            }
            importer->AddRecord(rida, reaNr);
            if (progressor)
                progressor->StepIt();
        }
    } catch (...) {
        importer->EndCollectingData();
        throw;
    }
    importer->EndCollectingData();

    JataVigasedVahele(importer, objektid, vahelejaetud);
    const int kehtivaid = importer->GetValidBOs()->GetCount();

    kasKatkestatud(progressor);
    if (progressor)
        progressor->SetInfoMsg(QStringLiteral("Salvestan..."));
    const Ref<IBOImportBOs> kandja = opfService().CreateNew<IBOImportBOs>();
    kandja->SetData(importer);
    kandja->SetProgressor(progressor);
    kandja->Save();
    return kehtivaid;
}

QString SammuTekst(TIsikuteSamm samm)
{
    switch (samm) {
    case isAmetid: return QStringLiteral("Impordin ametid...");
    case isOsakonnad: return QStringLiteral("Impordin osakonnad...");
    case isAllyksused: return QStringLiteral("Impordin allüksused...");
    case isToolised: return QStringLiteral("Impordin töötajaid...");
    case isLepingud: return QStringLiteral("Impordin töölepingud...");
    case isSammud: break;
    }
    return {};
}

QString SammuTulemus(TIsikuteSamm samm, int arv)
{
    static const char* const tekstid[] = {"Uusi ametinimetusi: ", "Uusi osakondi: ", "Uusi allüksuseid: ",
                                          "Uusi töötajad: ", "Uusi töölepinguid: "};
    return QString::fromUtf8(tekstid[samm]) + QString::number(arv);
}

void ImpordiIsikud(const QStringList& lines, const TIsikuteImport& run, TVahelejaetud& vahelejaetud)
{
    static const TImpordiLiik liigid[isSammud] = {ilAmet, ilOsakond, ilAllyksus, ilTootaja, ilTooleping};
    static const char* const objektid[isSammud] = {"amet", "osakond", "allüksus", "töötaja", "tööleping"};
    IProgressor* progressor = run.progressor;
    if (progressor)
        progressor->Setup((int(lines.size()) + 3) * 6);

    int lepinguid = 0;
    {
        // The later steps' lookups read the rows the earlier ones wrote, in the same transaction; the contract
        // versions meet the items planners committed meanwhile.
        const std::unique_ptr<IOPFWork> work = opfService().BeginCommittedWork();
        try {
            for (int s = isAmetid; s < isSammud; ++s) {
                const auto samm = TIsikuteSamm(s);
                if (run.sammAlgab)
                    run.sammAlgab(samm);
                if (progressor)
                    progressor->SetInfoMsg(SammuTekst(samm));
                const Ref<IImporditavStuff> importer = CreateImporter(liigid[s]);
                const int arv = Impordi(importer.get(), lines, IsikuteVeerud(), progressor, vahelejaetud,
                                        QString::fromUtf8(objektid[s]));
                if (samm == isLepingud)
                    lepinguid = arv;
                if (run.sammTehtud)
                    run.sammTehtud(samm, arv);
            }
            kasKatkestatud(progressor);
            work->commit();
        } catch (...) {
            // Objects the steps handed out stand for rows that are gone: the cached ones read their rows again.
            auto* dm = supports<IOPFInternalService>(&opfService());
            for (const QUuid& tyyp : {IBOAmet::iid(), IBOOsakond::iid(), IBOAllyksus::iid(), IBOTooline::iid(), IBOTooleping::iid()})
                if (dm)
                    dm->RefreshBOCache(tyyp);
            throw;
        }
    }
    // The contracts' save has read their employees again already.
    if (progressor) {
        progressor->SetInfoMsg(QStringLiteral("Andmete värskendamine..."));
        progressor->JumpIt(int(lines.size()) - lepinguid);
    }
}

int ImpordiPuudumised(const QStringList& lines, IProgressor* progressor, TVahelejaetud& vahelejaetud)
{
    if (progressor) {
        progressor->Setup(int(lines.size()) + 3 + 1);
        progressor->SetInfoMsg(QStringLiteral("Impordin puudumisi..."));
    }
    const Ref<IImporditavStuff> importer = CreateImporter(ilPuudumine);
    if (const Ref<IImpordiPuudumine> p = supports<IImpordiPuudumine>(importer))
        p->SetAinultToopaevadele(sysOptions().GetImpPuudumisedAinultTooP());
    // The absences' save reads their employees again.
    return Impordi(importer.get(), lines, PuudumisteVeerud(), progressor, vahelejaetud, QStringLiteral("puudumine"));
}

}  // namespace kelmofail
