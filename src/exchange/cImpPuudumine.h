#pragma once
// The importer of absences: the employee by personal or payroll code, a system shift by its ID, the first and
// last day and the operation ("L" adds, "K" removes). A row without an operation is left out; an absence with a
// day in a locked month is an invalid row, as the closed and paid months take no changes.

#include "exchange/cBaseDataImporter.h"

#include "domain/BOImpPuudumine.h"

class TImpordiPuudumine : public TImporditavStuff, public virtual IImpordiPuudumine {
public:
    TImpordiPuudumine();

    QUuid GetBOGUID() override { return IBOImportPuudumine::iid(); }
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;

    bool GetAinultToopaevadele() override { return m_ainultToopaevadele; }
    void SetAinultToopaevadele(bool value) override { m_ainultToopaevadele = value; }

private:
    Ref<IBOList> m_vahetused;
    TDateTime m_avatudKuuAlgus = EmptyDate;
    bool m_ainultToopaevadele = false;
};
