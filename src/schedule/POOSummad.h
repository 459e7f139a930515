#pragma once
// Work minutes split by time of day (day, evening and night window) with their total, as the schedule
// engine hands them around; immutable once made.

#include "opf/BOBase.h"

class IPOOSummad : public virtual RefCounted {
    WEX_INTERFACE(IPOOSummad, "{BA1C78A2-53D9-4E9B-A5FF-DB17C6503D8D}")
public:
    virtual qint32 GetKokku() = 0;
    virtual qint32 GetOhtu() = 0;
    virtual qint32 GetOised() = 0;
    virtual qint32 GetPaeva() = 0;
};

// The minutes counted for one filter object (a unit, a project, ...).
class IPOOSummadByFilter : public virtual IPOOSummad {
    WEX_INTERFACE(IPOOSummadByFilter, "{A63D133C-AA1E-4055-9680-5DF316B269C3}")
public:
    virtual Ref<IBOBase> GetFilterBO() = 0;
};

// Overtime minutes with the norm they were counted against.
class IPerYleHPOOSummad : public virtual IPOOSummad {
    WEX_INTERFACE(IPerYleHPOOSummad, "{88272ABB-69DB-4C1F-984D-FE37D99CE89D}")
public:
    // The moment from which overtime is counted; the empty date when the norm was not filled.
    virtual TDateTime GetZeroDT() = 0;
    virtual qint32 GetNorm() = 0;
    // 0 or negative: the norm still uncovered.
    virtual qint32 GetPuudu() = 0;
    // The overtime total, or the deficit when there is no overtime; never both added.
    virtual qint32 GetSaldo() = 0;
};

class TPOOSummad : public virtual IPOOSummad {
public:
    TPOOSummad(qint32 paeva, qint32 ohtu, qint32 oised) : m_paeva(paeva), m_ohtu(ohtu), m_oised(oised) {}

    qint32 GetKokku() override { return m_paeva + m_ohtu + m_oised; }
    qint32 GetOhtu() override { return m_ohtu; }
    qint32 GetOised() override { return m_oised; }
    qint32 GetPaeva() override { return m_paeva; }

private:
    const qint32 m_paeva;
    const qint32 m_ohtu;
    const qint32 m_oised;
};

class TPOOSummadByFilter : public TPOOSummad, public virtual IPOOSummadByFilter {
public:
    TPOOSummadByFilter(qint32 paeva, qint32 ohtu, qint32 oised, IBOBase* filterBO)
        : TPOOSummad(paeva, ohtu, oised), m_filterBO(filterBO)
    {
    }

    Ref<IBOBase> GetFilterBO() override { return m_filterBO; }

private:
    const Ref<IBOBase> m_filterBO;
};

class TPerYleHPOOSummad : public TPOOSummad, public virtual IPerYleHPOOSummad {
public:
    TPerYleHPOOSummad(qint32 paeva, qint32 ohtu, qint32 oised, qint32 norm, qint32 puudu, TDateTime zeroDT)
        : TPOOSummad(paeva, ohtu, oised), m_norm(norm), m_puudu(puudu), m_zeroDT(zeroDT)
    {
    }

    TDateTime GetZeroDT() override { return m_zeroDT; }
    qint32 GetNorm() override { return m_norm; }
    qint32 GetPuudu() override { return m_puudu; }
    qint32 GetSaldo() override
    {
        const qint32 kokku = GetKokku();
        return kokku != 0 ? kokku : m_puudu;
    }

private:
    const qint32 m_norm;
    const qint32 m_puudu;
    const TDateTime m_zeroDT;
};
