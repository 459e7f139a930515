#pragma once
// Imports against a real database: rows fed as text arrays to the importer of a kind, the lists and marks read
// back, the carrier saved; the stored employees, contracts, shifts and schedule items of the schedule fixture.

#include "domain/BOImport.h"
#include "domain/Isikukood.h"
#include "exchange/cBaseDataImporter.h"
#include "exchange/uImpDataCmn.h"
#include "opf/fb/FbDatabase.h"
#include "schedule/ItemFixture.h"
#include "store/WEXDataManager.h"
#include "store/cWEXQuerys.h"

#include <vector>

namespace wextest {

// Steps counted; the cancel set at the given step.
class TKatkestaja : public IProgressor {
public:
    explicit TKatkestaja(int samm = 0) : m_samm(samm) {}
    bool GetIsCancelled() const override { return m_katkestatud; }
    void SetInfoMsg(const QString& text) override { teated << text; }
    void Setup(int) override {}
    void StepIt() override
    {
        if (++samme == m_samm)
            m_katkestatud = true;
    }
    void JumpIt(int n) override { samme += n; }

    int samme = 0;
    QStringList teated;

private:
    int m_samm;
    bool m_katkestatud = false;
};

class ImportDb : public ItemDb {
public:
    // The settings' defaults a contract row takes: method 4, the seed records' other defaults.
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        SysOptions->SetDefaultTooHLiik(OPFService->Get<IBOTooHMeetod>(4));
    }
    static void TearDownTestSuite()
    {
        WEXQuerys.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    using Read = std::vector<QStringList>;

    // A new importer of the kind that collected the rows (numbered from 2, the first being the header).
    static Ref<IImporditavStuff> kogu(int liik, const Read& read)
    {
        const Ref<IImporditavStuff> imp = CreateImporter(liik);
        kogu(imp.get(), read);
        return imp;
    }
    static void kogu(IImporditavStuff* imp, const Read& read)
    {
        imp->StartCollectingData();
        for (size_t i = 0; i < read.size(); ++i)
            imp->AddRecord(read[i], int(i) + 2);
        imp->EndCollectingData();
    }

    // A property's text of every item of the list.
    static QStringList tekstid(IBOList* list, const QString& prop)
    {
        QStringList t;
        for (int i = 0; list && i < list->GetCount(); ++i)
            t << list->GetItem(i)->AsString(prop);
        return t;
    }

    // The carrier of the importer, saved with the progressor when one is given.
    static void salvesta(IImporditavStuff* imp, IProgressor* progressor = nullptr)
    {
        const Ref<IBOImportBOs> kandja = OPFService->CreateNew<IBOImportBOs>();
        kandja->SetProgressor(progressor);
        kandja->SetData(imp);
        kandja->Save();
    }

    // Statements the data manager's attachment has run so far.
    static quint64 lauseid()
    {
        auto* connection = supports<IFireBirdDBConnection>(dataManager().GetDBConnection());
        return connection ? connection->GetDataBase().statementsRun() : 0;
    }

    // A valid personal code of the birth digits and a serial number.
    static QString isikukood(int n)
    {
        const QString kymme = QStringLiteral("3%1").arg(800101000 + n, 9, 10, QLatin1Char('0'));
        return kymme + QString::number(IsikukoodiKontrollnumber(kymme));
    }
};

}  // namespace wextest
