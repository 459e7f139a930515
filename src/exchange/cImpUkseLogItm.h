#pragma once
// The importer of door-system log lines: card, door and moment.

#include "exchange/cBaseDataImporter.h"

class TImpordiUkseLogItem : public TImporditavStuff {
public:
    TImpordiUkseLogItem();

    QUuid GetBOGUID() override;
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
};
