#pragma once
// One imported absence: an employee, an absence shift and the days to enter into or remove from the
// employee's schedules. The carrier's save hands it to the database procedure that writes the schedules.

#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"

enum TImportPuudumineAction : quint8 { ipoUnknown = 0, ipoLisa = 1, ipoKustuta = 2 };

class IBOImportPuudumine : public virtual IBOBase {
    WEX_INTERFACE(IBOImportPuudumine, "{21DBC50A-E118-4FC5-BEA1-000000000011}")
public:
    virtual Ref<IBOTooline> GetTooline() = 0;
    virtual void SetTooline(IBOTooline* value) = 0;
    virtual void SetPuudumine(IBOVahetus* value) = 0;
    virtual Ref<IBOVahetus> GetPuudumine() = 0;
    virtual void SetAlates(TDateTime value) = 0;
    virtual TDateTime GetAlates() = 0;
    virtual qint32 GetPaevi() = 0;
    virtual void SetPaevi(qint32 value) = 0;
    // The last day: Alates + Paevi - 1.
    virtual TDateTime GetKuni() = 0;
    virtual TImportPuudumineAction GetAction() = 0;
    virtual void SetAction(TImportPuudumineAction value) = 0;
};

class TBOImportPuudumine : public TBOBase, public virtual IBOImportPuudumine {
    WEX_BO_CLASS(TBOImportPuudumine)
public:
    QUuid GetBOGUID() override { return IBOImportPuudumine::iid(); }
    QString BOName() override { return QStringLiteral("Imporditud Puudumine"); }
    // "Tooline", "Vahetus", "Alates", "Paevi", "Action", each required.
    bool IsValid(IBOErrorList* errors) override;

    WEX_REF_FIELD(IBOTooline, Tooline, m_tooline)
    WEX_REF_FIELD(IBOVahetus, Puudumine, m_puudumine)
    WEX_FIELD(TDateTime, Alates, m_alates, SetDateProp)
    WEX_FIELD(qint32, Paevi, m_paevi, SetProp)
    TDateTime GetKuni() override;
    WEX_FIELD(TImportPuudumineAction, Action, m_action, SetProp)

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    Ref<IBOTooline> m_tooline;
    Ref<IBOVahetus> m_puudumine;
    TDateTime m_alates = EmptyDate;
    qint32 m_paevi = -1;
    TImportPuudumineAction m_action = ipoUnknown;
};
