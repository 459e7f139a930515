#pragma once
// The importer of shifts: name, code, start and end clock times and duration; every row makes a user shift of
// the working-day kind.

#include "exchange/cBaseDataImporter.h"

// The shift's length in minutes: "7:30" hours and minutes, "1.5" decimal hours, else from the start (a minute of
// the day, 1440 when not set) to the end clock time across midnight; 0 when nothing tells. A duration or end with
// more than two colons raises "Rida <rida>: Üle mõistuse palju kellaajaeraldajaid!".
quint16 VahetuseKestus(const QString& kestus, quint16 algMinut, const QString& lopp, int rida);

class TImpordiVahetus : public TImporditavStuff {
public:
    TImpordiVahetus();

    QUuid GetBOGUID() override;
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
};
