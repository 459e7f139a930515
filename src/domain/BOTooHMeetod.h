#pragma once
// Work-hours methods: the day, evening and night clock windows that split working time, the pre-holiday
// shortening and the month to which a shift crossing a month boundary belongs.

#include "opf/BOBaseImp.h"

#include <QStringList>

// To which month the time of a shift that crosses a month boundary belongs.
enum TVahetuseTooajaKuuluvus : quint8 { vtkTapneKuu = 0, vtkAlgKuu = 1, vtkLoppKuu = 2 };

// Captions of TVahetuseTooajaKuuluvus, indexed by its value.
const QStringList& VahetuseTooajaKuuluvusNimed();

class IBOTooHMeetod : public virtual IBORegister {
    WEX_INTERFACE(IBOTooHMeetod, "{21DBC50A-E118-4FC5-BEA1-00000000002C}")
public:
    virtual quint16 GetPyhadeLyhendus() = 0;
    virtual void SetPyhadeLyhendus(quint16 value) = 0;
    virtual bool GetPyhadeTHTapne() = 0;
    virtual void SetPyhadeTHTapne(bool value) = 0;
    virtual quint16 GetPaevAlgus() = 0;
    virtual quint16 GetPaevKestus() = 0;
    virtual void SetPaevAlgus(quint16 value) = 0;
    virtual void SetPaevKestus(quint16 value) = 0;
    virtual quint16 GetOhtuAlgus() = 0;
    virtual quint16 GetOhtuKestus() = 0;
    virtual void SetOhtuAlgus(quint16 value) = 0;
    virtual void SetOhtuKestus(quint16 value) = 0;
    virtual quint16 GetOineAlgus() = 0;
    virtual quint16 GetOineKestus() = 0;
    virtual void SetOineAlgus(quint16 value) = 0;
    virtual void SetOineKestus(quint16 value) = 0;
    // Window clocks as day fractions; an end above 1.0 reaches into the next day.
    virtual TDateTime GetPaevAlgKell() = 0;
    virtual TDateTime GetPaevLopKell() = 0;
    virtual TDateTime GetOhtuAlgKell() = 0;
    virtual TDateTime GetOhtuLopKell() = 0;
    virtual TDateTime GetOineAlgKell() = 0;
    virtual TDateTime GetOineLopKell() = 0;
    virtual bool GetLyhKaPyhTootajatel() = 0;
    virtual void SetLyhKaPyhTootajatel(bool value) = 0;
    virtual TVahetuseTooajaKuuluvus GetTooajaKuuluvus() = 0;
    virtual void SetTooajaKuuluvus(TVahetuseTooajaKuuluvus value) = 0;
    // The July 2009 rule: evening hours count as day hours for the older methods (ID below 4) from
    // 1 July 2009 on.
    virtual bool FixTLS2009juuli(TDateTime kuupaev) = 0;
};

class TBOTooHMeetod : public TBORegister, public virtual IBOTooHMeetod {
    WEX_BO_CLASS(TBOTooHMeetod)
public:
    // The longest pre-holiday shortening, minutes.
    static constexpr quint16 MaxPyhadeLyhendus = 480;

    QUuid GetBOGUID() override { return IBOTooHMeetod::iid(); }
    QString BOName() override { return QStringLiteral("Töötundide meetod"); }
    bool IsValid(IBOErrorList* errors) override;

    WEX_FIELD(quint16, PyhadeLyhendus, m_pyhadeLyhendus, SetProp)
    WEX_FIELD(bool, PyhadeTHTapne, m_pyhadeTHTapne, SetProp)
    quint16 GetPaevAlgus() override;
    void SetPaevAlgus(quint16 value) override;
    WEX_FIELD(quint16, PaevKestus, m_paevKestus, SetProp)
    WEX_FIELD(quint16, OhtuAlgus, m_ohtuAlgus, SetProp)
    WEX_FIELD(quint16, OhtuKestus, m_ohtuKestus, SetProp)
    WEX_FIELD(quint16, OineAlgus, m_oineAlgus, SetProp)
    WEX_FIELD(quint16, OineKestus, m_oineKestus, SetProp)
    TDateTime GetPaevAlgKell() override;
    TDateTime GetPaevLopKell() override;
    TDateTime GetOhtuAlgKell() override;
    TDateTime GetOhtuLopKell() override;
    TDateTime GetOineAlgKell() override;
    TDateTime GetOineLopKell() override;
    WEX_FIELD(bool, LyhKaPyhTootajatel, m_lyhKaPyhTootajatel, SetProp)
    WEX_FIELD(TVahetuseTooajaKuuluvus, TooajaKuuluvus, m_tooajaKuuluvus, SetProp)
    bool FixTLS2009juuli(TDateTime kuupaev) override;

    // The enumeration's ordinal for the mapper: no load, no change mark.
    int GetTHK_Ord() { return m_tooajaKuuluvus; }
    void SetTHK_Ord(int value) { m_tooajaKuuluvus = static_cast<TVahetuseTooajaKuuluvus>(value); }

protected:
    void DoSetEmpty() override;

private:
    quint16 m_pyhadeLyhendus = 0;
    quint16 m_paevAlgus = 0;
    quint16 m_paevKestus = 0;
    quint16 m_ohtuAlgus = 0;
    quint16 m_ohtuKestus = 0;
    quint16 m_oineAlgus = 0;
    quint16 m_oineKestus = 0;
    TVahetuseTooajaKuuluvus m_tooajaKuuluvus = vtkTapneKuu;
    bool m_pyhadeTHTapne = true;
    bool m_lyhKaPyhTootajatel = true;
};
