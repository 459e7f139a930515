#pragma once
// The importer of shifts: name, code, start and end clock times and duration; every row makes a user shift of
// the working-day kind.

#include "exchange/cBaseDataImporter.h"

class TImpordiVahetus : public TImporditavStuff {
public:
    TImpordiVahetus();

    QUuid GetBOGUID() override;
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
};
