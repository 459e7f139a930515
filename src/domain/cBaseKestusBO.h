#pragma once
// Timed items: anything that lies inside a shift for a number of minutes (the activities of schedule days,
// regime days, typical days and plans). Start and length are whole minutes after a reference time, the start
// clock of the shift that holds the item; clock values are derived from it, never stored.

#include "domain/BORegistrid.h"
#include "opf/BOBaseImp.h"

class IBaseKestusBO : public virtual IBOBase {
    WEX_INTERFACE(IBaseKestusBO, "{56730932-128C-4117-8A90-BAA9B6E5AAE2}")
public:
    virtual TDateTime GetAlgKell() = 0;
    // EBOError when the clock lies before the reference time; nothing changes then.
    virtual void SetAlgKell(TDateTime value) = 0;
    virtual quint16 GetKestus() = 0;
    virtual void SetKestus(quint16 value) = 0;
    // May lie on a later day than the shift start (an item running past midnight).
    virtual TDateTime GetLopKell() = 0;
    virtual int GetKestusHours() = 0;
    virtual int GetKestusMins() = 0;
    virtual int GetLopIntervall() = 0;
    // -1 while unset.
    virtual int GetAlgIntervall() = 0;
    virtual void SetAlgIntervall(int value) = 0;
    // "hh:nn..hh:nn" of start and end clock.
    virtual QString GetAjavahemikDescription() = 0;
    virtual TDateTime GetBigBangTime() = 0;
    // Half-open minute intervals: items that only touch do not overlap. Both must share the reference time.
    virtual bool Overlap(IBaseKestusBO* other) = 0;
};

// The common face of every activity object.
class IBOTegevuseKestus : public virtual IBaseKestusBO {
    WEX_INTERFACE(IBOTegevuseKestus, "{209E8AC3-2B7D-4CE9-96E3-1AB138B70A47}")
public:
    virtual Ref<IBOTooLiik> GetTooliik() = 0;
    virtual void SetTooliik(IBOTooLiik* value) = 0;
    virtual Ref<IBOTasuliik> GetTasuliik() = 0;
    virtual void SetTasuliik(IBOTasuliik* value) = 0;
};

// An object that belongs to another (an activity to its day, a link to its activity).
class IOwnedBO : public virtual RefCounted {
    WEX_INTERFACE(IOwnedBO, "{D10BFC6B-C9C9-4EF8-AF0A-57C0778769E0}")
public:
    virtual Ref<IBOBase> GetOwner() = 0;
    virtual void SetOwner(IBOBase* value) = 0;
};

class TBaseKestusBO : public TBOBase, public virtual IBaseKestusBO {
    WEX_BO_CLASS(TBaseKestusBO)
public:
    TDateTime GetAlgKell() override;
    void SetAlgKell(TDateTime value) override;
    WEX_FIELD(quint16, Kestus, m_kestus, SetProp)
    TDateTime GetLopKell() override;
    int GetKestusHours() override { return GetKestus() / 60; }
    int GetKestusMins() override { return GetKestus() % 60; }
    int GetLopIntervall() override { return GetAlgIntervall() + GetKestus(); }
    WEX_FIELD(int, AlgIntervall, m_algIntervall, SetProp)
    QString GetAjavahemikDescription() override;
    bool Overlap(IBaseKestusBO* other) override;

    // A missing start ("AlgIntervall" below 0) and a missing length are required-field findings.
    bool IsValid(IBOErrorList* errors) override;
    // From another timed item: start and length, without a change mark; other sources raise.
    void Assign(IBOBase* source) override;
    void Clone(IBOBase* source) override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override;
    // The timed fields of the source, stored without a change mark; false when it is no timed item.
    bool copyTimedFields(IBOBase* source);

private:
    int m_algIntervall = -1;
    quint16 m_kestus = 0;
};
