#pragma once
// The importer of activity types: name and whether the type reduces norm hours and work hours. A row without a
// name, or with a name a former row has, is left out.

#include "exchange/cBaseDataImporter.h"

class TImpordiTooliik : public TImporditavStuff {
public:
    TImpordiTooliik();

    QUuid GetBOGUID() override;
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
    void StartCollectingData() override;

private:
    TRegistriKordused m_kordused;
};
