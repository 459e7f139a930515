#pragma once
// The importer of organisational units: name and code; a row whose name (or, against the invalid rows, code)
// a former row has is left out, and the former row keeps its code.

#include "exchange/cBaseDataImporter.h"

class TImpordiAllyksused : public TImporditavStuff {
public:
    TImpordiAllyksused();

    QUuid GetBOGUID() override { return IBOAllyksus::iid(); }
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
    void StartCollectingData() override;

private:
    TRegistriKordused m_kordused;
};
