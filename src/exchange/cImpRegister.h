#pragma once
// The register importers: a plain register by name, and a register with the payroll product's code
// (departments, job titles, analytics codes, extra-pay kinds).

#include "exchange/cBaseDataImporter.h"

// A register of one name field; a row whose name a former row has is left out.
class TImpordiRegister : public TImporditavStuff {
public:
    explicit TImpordiRegister(const QUuid& tyyp);

    QUuid GetBOGUID() override { return m_tyyp; }
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
    void StartCollectingData() override;

private:
    QUuid m_tyyp;
    TRegistriKordused m_kordused;
};

// A register of name and code; a row whose name (or, against the invalid rows, code) a former row has is left
// out, and a former valid row without a code takes the row's.
class TImpordiRegisterEx : public TImporditavStuff {
public:
    // The headers that name the two columns (trimmed; "nimetus" and "kood" when empty).
    TImpordiRegisterEx(const QUuid& tyyp, const QString& nimePais, const QString& koodiPais);

    QUuid GetBOGUID() override { return m_tyyp; }
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;
    void StartCollectingData() override;

private:
    QUuid m_tyyp;
    QString m_nimePais;
    QString m_koodiPais;
    TRegistriKordused m_kordused;
};
