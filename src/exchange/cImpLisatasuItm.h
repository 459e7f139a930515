#pragma once
// The importer of extra pays: a contract found by table number and contract number on the pay's date, an
// extra-pay kind by name or code, a sum, minutes, a unit and a project. A pay dated in a locked month is an
// invalid row: a closed and paid month takes no new pays.

#include "exchange/cBaseDataImporter.h"

#include "domain/BOProjekt.h"

class TImpordiLisatasud : public TImporditavStuff {
public:
    TImpordiLisatasud();

    QUuid GetBOGUID() override;
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    void AddRecord(const QStringList& values, int rida) override;

    // The extra-pay kind of that name, else of that code (without regard to case), from the last of the kinds
    // to the first.
    Ref<IBOLisatasu> StrToLisatasu(const QString& text);
    // The one project whose code or name is the text (exactly) and, with a date, that is valid on it.
    Ref<IBOProjekt> StrToProjekt(const QString& text, TDateTime kuupaev);

private:
    TDateTime m_avatudKuuAlgus = EmptyDate;
    Ref<IBOList> m_liigid;
    TKorduvadVotmed m_liigiNimi, m_liigiKood;
    Ref<TBaseBOList> m_projektid;
    QHash<QString, std::vector<int>> m_projektiNimiVoiKood;
};
