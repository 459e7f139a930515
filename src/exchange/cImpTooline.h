#pragma once
// The importer of employees: first and last name, payroll code and personal code. A row whose identifier (the
// personal code, or the payroll code when employees are identified by it) a former row has is left out, and so
// is a namesake of a former row unless both have identifiers and they differ. Stored duplicates are found in
// the run's set of every employee, not by a statement per row.

#include "exchange/cBaseDataImporter.h"

#include <QSet>

class TImpordiToolised : public TImporditavStuff {
public:
    TImpordiToolised();

    QUuid GetBOGUID() override { return IBOTooline::iid(); }
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
    void StartCollectingData() override;

protected:
    bool Kontrolli(IBOBase* bo, IBOErrorList* errors) override;

private:
    struct TNimekaimud {
        int ilmaTunnuseta = 0;
        int tunnusega = 0;
    };
    QSet<QString> m_tunnused;
    QHash<QString, TNimekaimud> m_nimed;
};
