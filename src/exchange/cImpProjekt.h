#pragma once
// The importer of projects: name, code, parent project, budget and period. The parent is a stored project or
// one of the run's former rows, by name, else by code; a row whose parent is not found is left out.

#include "exchange/cBaseDataImporter.h"

#include "domain/BOProjekt.h"

class TImpordiProjekt : public TImporditavStuff {
public:
    TImpordiProjekt();

    QUuid GetBOGUID() override { return IBOProjekt::iid(); }
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
    void StartCollectingData() override;

private:
    // The stored project, else the run's valid row, of that name, else of that code; none when no match.
    Ref<IBOProjekt> leiaYlem(const QString& text);

    Ref<TBaseBOList> m_projektid;
    TKorduvadVotmed m_nimi, m_kood;
    TKorduvadVotmed m_uusNimi, m_uusKood;
};
