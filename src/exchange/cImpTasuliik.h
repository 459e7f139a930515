#pragma once
// The importer of pay types: name, code and whether the pay type stays out of the period overtime. A row
// without name and code, or whose name (or, against the invalid rows, code) a former row has, is left out.

#include "exchange/cBaseDataImporter.h"

class TImpordiTasuliik : public TImporditavStuff {
public:
    TImpordiTasuliik();

    QUuid GetBOGUID() override;
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    // Reads the first three texts only.
    void AddRecord(const QStringList& values, int rida) override;
    void StartCollectingData() override;

private:
    TRegistriKordused m_kordused;
};
