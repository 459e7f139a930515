#include "domain/IScheduleOwner.h"

TDateTime kuuAlgus(quint16 aasta, quint16 kuu)
{
    return encodeDate(aasta, kuu, 1);
}

TDateTime kuuLopp(quint16 aasta, quint16 kuu)
{
    return encodeDate(aasta, kuu, daysInMonth(aasta, kuu));
}

bool perioodidKattuvad(TDateTime alates, TDateTime kuni, TDateTime algus, TDateTime lopp)
{
    return (isEmptyDate(lopp) || alates <= lopp) && (isEmptyDate(kuni) || algus <= kuni);
}

void IScheduleOwner::GraafikMuutus(TDateTime kuupaev)
{
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(kuupaev, aasta, kuu, paev);
    GraafikMuutus(quint16(aasta), quint16(kuu), quint16(paev));
}

void TScheduleOwnerMarks::GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev)
{
    // The marks are kept by month number: month 13 would mark January of the next year.
    checkYearMonth(aasta, kuu);
    if (paev < 64)
        m_muutused[aasta * 12 + kuu] |= quint64(1) << paev;
    if (!m_kuuGraafik)
        return;
    const quint16 kAasta = m_kuuGraafik->GetAasta(), kKuu = m_kuuGraafik->GetKuu();
    if (kAasta == aasta && kKuu == kuu) {
        m_kuuGraafik->GraafikMuutus(paev);
        return;
    }
    // Items of a month's last day can run into day 1 of the next month.
    const bool jargmine = kuu == 12 ? (kAasta == aasta + 1 && kKuu == 1) : (kAasta == aasta && kKuu == kuu + 1);
    if (jargmine && paev == daysInMonth(aasta, kuu))
        m_kuuGraafik->GraafikMuutus(1);
    // The month before shows the first day's work on its last day.
    if (paev == 1 && kAasta * 12 + kKuu == aasta * 12 + kuu - 1)
        m_kuuGraafik->GraafikMuutus(quint16(m_kuuGraafik->GetPaevi() + 2));
}

Ref<IObjektiKuuGraafik> TScheduleOwnerMarks::hoitudKuuGraafik(quint16 aasta, quint16 kuu,
                                                               const std::function<Ref<IObjektiKuuGraafik>()>& looUus)
{
    if (!m_kuuGraafik || m_kuuGraafik->GetAasta() != aasta || m_kuuGraafik->GetKuu() != kuu)
        m_kuuGraafik = looUus();
    return m_kuuGraafik;
}

quint64 TScheduleOwnerMarks::GetMuutunudPaevad(quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    return m_muutused.value(aasta * 12 + kuu);
}

quint64 TScheduleOwnerMarks::VotaMuutunudPaevad(quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    return m_muutused.take(aasta * 12 + kuu);
}
