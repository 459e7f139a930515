#pragma once
// The working-time calendar: the kind of a date (weekend, public holiday, pre-holiday day), the length of
// a working day and the norm minutes of a month or a range of dates. Only holidays of kind 1 (public
// holidays) count here.

#include "domain/BOPyhad.h"
#include "opf/RefCounted.h"
#include "opf/TDateTime.h"
#include "opf/uAppUtils.h"

#include <initializer_list>

// The type of a day, by precedence: a weekend day is 1 even when it is a holiday.
enum TPaevaTyyp : quint8 {
    ptTavaline = 0,       // ordinary working day
    ptNadalavahetus = 1,  // Saturday or Sunday
    ptPyhadeEelne = 2,    // the next day is a public holiday that shortens the working day
    ptRiigipyha = 3,      // public holiday
};

// A set of day types (values 0..7).
class TPaevaTyybid {
public:
    constexpr TPaevaTyybid() = default;
    constexpr TPaevaTyybid(std::initializer_list<TPaevaTyyp> tyybid)
    {
        for (TPaevaTyyp t : tyybid)
            m_bits = static_cast<quint8>(m_bits | (1u << t));
    }
    constexpr bool contains(TPaevaTyyp t) const { return (m_bits >> t) & 1u; }
    constexpr quint8 bits() const { return m_bits; }

private:
    quint8 m_bits = 0;
};

class IWorkTimeCalendar : public virtual RefCounted {
    WEX_INTERFACE(IWorkTimeCalendar, "{AC28E37F-A4A5-4B5A-9990-816636AD5956}")
public:
    virtual bool OnNadalavahetus(TDateTime kuupaev) = 0;
    virtual bool OnRiigipyha(TDateTime kuupaev) = 0;
    // The names of the date's public holidays, one a line (CR LF between), no trailing line break.
    virtual QString RiigipyhaNimi(TDateTime kuupaev) = 0;
    // Public-holiday dates in the range (both ends included); 0 when an end is the empty date.
    virtual qint32 PyhadeArv(TDateTime alates, TDateTime kuni) = 0;
    // Norm minutes of the month, with the month's own parameters.
    virtual quint16 NormTooaegMinutites(quint16 aasta, quint16 kuu) = 0;
    // Norm minutes of the range; a day length of 0 takes day length and shortening from the month
    // parameters of the first date (for the whole range).
    virtual quint16 NormTooaegMinutites(quint16 paevaPikkus, quint16 lyhendus, TDateTime alates, TDateTime kuni) = 0;
    // Shortening minutes of the range's pre-holiday days; a shortening of 0 takes the first date's month's.
    virtual quint16 PyhadeLyhendusMinutites(quint16 lyhendus, TDateTime alates, TDateTime kuni) = 0;
    virtual bool OnPyhadeeelnePaev(TDateTime kuupaev) = 0;
    // Working minutes of the date from its month's parameters.
    virtual quint16 ToopaevaPikkus(TDateTime kuupaev) = 0;
    virtual TPaevaTyyp PaevaTyyp(TDateTime kuupaev) = 0;
    virtual qint32 PaeviTyybist(TPaevaTyybid tyybid, TDateTime alates, TDateTime kuni) = 0;
    virtual qint32 PaeviTyybist(quint16 aasta, quint16 kuu, TPaevaTyyp tyyp) = 0;
    // Day numbers of the month's shortened pre-holiday days, in the order the holidays give them.
    virtual TIntegerArray PyhadeeelsedLyhendatudPaevad(quint16 aasta, quint16 kuu) = 0;
    virtual TDateArray RiigipyhadeKuupaevad(quint16 aasta, quint16 kuu) = 0;
};

class ICalcParameter;

// The calendar published in WorkTimeCalendar. It holds two years' holidays; month parameters come from
// the settings object's lookup.
class TDBEVTooajaDateServise : public IWorkTimeCalendar {
public:
    bool OnNadalavahetus(TDateTime kuupaev) override;
    bool OnRiigipyha(TDateTime kuupaev) override;
    QString RiigipyhaNimi(TDateTime kuupaev) override;
    qint32 PyhadeArv(TDateTime alates, TDateTime kuni) override;
    quint16 NormTooaegMinutites(quint16 aasta, quint16 kuu) override;
    quint16 NormTooaegMinutites(quint16 paevaPikkus, quint16 lyhendus, TDateTime alates, TDateTime kuni) override;
    quint16 PyhadeLyhendusMinutites(quint16 lyhendus, TDateTime alates, TDateTime kuni) override;
    bool OnPyhadeeelnePaev(TDateTime kuupaev) override;
    quint16 ToopaevaPikkus(TDateTime kuupaev) override;
    TPaevaTyyp PaevaTyyp(TDateTime kuupaev) override;
    qint32 PaeviTyybist(TPaevaTyybid tyybid, TDateTime alates, TDateTime kuni) override;
    qint32 PaeviTyybist(quint16 aasta, quint16 kuu, TPaevaTyyp tyyp) override;
    TIntegerArray PyhadeeelsedLyhendatudPaevad(quint16 aasta, quint16 kuu) override;
    TDateArray RiigipyhadeKuupaevad(quint16 aasta, quint16 kuu) override;

private:
    // The holidays of the year, from the cache or the data manager (the last two years asked are held).
    Ref<IBOSysAastaPyhad> GetAastaDS(int aasta);
    TPyhadeMassiiv riigipyhad(TDateTime kuupaev);
    // The kinds of the days alates..kuni (both included) in order, as PaevaTyyp gives each, for f.
    template <class F>
    void paevaTyybid(TDateTime alates, TDateTime kuni, F&& f);
    // The kinds of the days from..to of a month into tyybid (by day).
    void kuuPaevaTyybid(int aasta, int kuu, int from, int to, TPaevaTyyp* tyybid);
    static Ref<ICalcParameter> kuuParams(TDateTime kuupaev);

    Ref<IBOSysAastaPyhad> m_aasta;
    Ref<IBOSysAastaPyhad> m_eelmine;  // the year held before
};

// A working day shortened before a holiday; never below 0 when the shortening exceeds the day.
inline quint16 LyhendatudPaev(quint16 paevaPikkus, quint16 lyhendus)
{
    return paevaPikkus > lyhendus ? static_cast<quint16>(paevaPikkus - lyhendus) : quint16(0);
}
