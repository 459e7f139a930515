/*
 * Describes how a day is split into day, evening and night hours. Each window is stored as a start
 * and a length in minutes; IsValid requires the three lengths to fill 24 hours, and the clock
 * getters turn the minutes into fractions of a day for date arithmetic. The clock getters read
 * through the property getters, so a value is loaded before it is used.
 */
#include "domain/BOTooHMeetod.h"

namespace {

// 1 July 2009 as a day number: the day the current working-time rules began.
constexpr TDateTime TLS2009Algus = 39995;

}  // namespace

const QStringList& VahetuseTooajaKuuluvusNimed()
{
    // Keep the order vtkTapneKuu, vtkAlgKuu, vtkLoppKuu; a new enumeration value needs its caption
    // at the same position.
    static const QStringList names = {QStringLiteral("tööaeg täpselt kuu piires"),
                                      QStringLiteral("tööaeg vahetuse alguse kuus"),
                                      QStringLiteral("tööaeg vahetuse lõppkuus")};
    return names;
}

const BOClassInfo& TBOTooHMeetod::staticClass()
{
    // Value names in ordinal order 0, 1, 2. The list stands before info because info's initializer
    // uses it.
    static const QStringList kuuluvus = {QStringLiteral("vtkTapneKuu"), QStringLiteral("vtkAlgKuu"),
                                         QStringLiteral("vtkLoppKuu")};
    static const BOClassInfo info{
        QStringLiteral("TBOTooHMeetod"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::word("PyhadeLyhendus", &TBOTooHMeetod::GetPyhadeLyhendus, &TBOTooHMeetod::SetPyhadeLyhendus),
            prop::word("PaevAlgus", &TBOTooHMeetod::GetPaevAlgus, &TBOTooHMeetod::SetPaevAlgus),
            prop::word("PaevKestus", &TBOTooHMeetod::GetPaevKestus, &TBOTooHMeetod::SetPaevKestus),
            prop::word("OhtuAlgus", &TBOTooHMeetod::GetOhtuAlgus, &TBOTooHMeetod::SetOhtuAlgus),
            prop::word("OhtuKestus", &TBOTooHMeetod::GetOhtuKestus, &TBOTooHMeetod::SetOhtuKestus),
            prop::word("OineAlgus", &TBOTooHMeetod::GetOineAlgus, &TBOTooHMeetod::SetOineAlgus),
            prop::word("OineKestus", &TBOTooHMeetod::GetOineKestus, &TBOTooHMeetod::SetOineKestus),
            prop::enumeration("TooajaKuuluvus", QStringLiteral("TVahetuseTooajaKuuluvus"), kuuluvus,
                              &TBOTooHMeetod::GetTooajaKuuluvus, &TBOTooHMeetod::SetTooajaKuuluvus),
            prop::boolean("PyhadeTHTapne", &TBOTooHMeetod::GetPyhadeTHTapne, &TBOTooHMeetod::SetPyhadeTHTapne),
            prop::boolean("LyhendusPyhadelTootajatel", &TBOTooHMeetod::GetLyhKaPyhTootajatel,
                          &TBOTooHMeetod::SetLyhKaPyhTootajatel),
            prop::integer("THK_Ord", &TBOTooHMeetod::GetTHK_Ord, &TBOTooHMeetod::SetTHK_Ord),
        }),
        boFactory<TBOTooHMeetod>()};
    return info;
}

void TBOTooHMeetod::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    // With all lengths at 0 an emptied method does not pass IsValid until its windows are filled
    // in.
    m_pyhadeLyhendus = 0;
    m_paevAlgus = m_paevKestus = 0;
    m_ohtuAlgus = m_ohtuKestus = 0;
    m_oineAlgus = m_oineKestus = 0;
    m_tooajaKuuluvus = vtkTapneKuu;
    m_pyhadeTHTapne = true;
    m_lyhKaPyhTootajatel = true;
}

bool TBOTooHMeetod::IsValid(IBOErrorList* errors)
{
    TBORegister::IsValid(errors);
    if (GetPyhadeLyhendus() > MaxPyhadeLyhendus)
        errors->Add(CreateErrInf(QStringLiteral("Pühadeelne lühendus ei saa olla pikem kui 8 tundi!"), bekMessage));
    // Widened to int, so three large quint16 lengths cannot wrap round to 1440. For example 720 +
    // 240 + 480 = 1440 passes.
    const int kokku = int(GetPaevKestus()) + int(GetOhtuKestus()) + int(GetOineKestus());
    if (kokku != 1440)
        errors->Add(CreateErrInf(QStringLiteral("Päeva-, õhtu- ja öötunnid kokku peavad olema 24 tundi!"), bekMessage));
    // A start is a clock time of one day; the database's order checks do not catch every larger one.
    if (GetPaevAlgus() >= 1440 || GetOhtuAlgus() >= 1440 || GetOineAlgus() >= 1440)
        errors->Add(CreateErrInf(QStringLiteral("Päeva-, õhtu- ja öötundide algus peab olema kellaaeg 00:00 kuni 23:59!"),
                                 bekMessage));
    return errors->GetCount() == 0;
}

quint16 TBOTooHMeetod::GetPaevAlgus()
{
    // Has to come before the field is read, otherwise an object not loaded yet would give its
    // initial 0.
    BeforeGetProperty();
    return m_paevAlgus;
}

void TBOTooHMeetod::SetPaevAlgus(quint16 value)
{
    SetProp(m_paevAlgus, value);
}

TDateTime TBOTooHMeetod::GetPaevAlgKell()
{
    // The divisor must be floating point: 360 / 1440.0 is 0.25, or 06:00, while integer division
    // would give 0.
    return GetPaevAlgus() / 1440.0;
}

TDateTime TBOTooHMeetod::GetPaevLopKell()
{
    return (double(GetPaevAlgus()) + double(GetPaevKestus())) / 1440.0;
}

TDateTime TBOTooHMeetod::GetOhtuAlgKell()
{
    return GetOhtuAlgus() / 1440.0;
}

TDateTime TBOTooHMeetod::GetOhtuLopKell()
{
    return (double(GetOhtuAlgus()) + double(GetOhtuKestus())) / 1440.0;
}

TDateTime TBOTooHMeetod::GetOineAlgKell()
{
    return GetOineAlgus() / 1440.0;
}

TDateTime TBOTooHMeetod::GetOineLopKell()
{
    // A night from 1320 (22:00) lasting 480 minutes gives 1800 / 1440 = 1.25, which is 06:00 on
    // the next day. The value is not wrapped back below 1.0, so the end stays after the start.
    return (double(GetOineAlgus()) + double(GetOineKestus())) / 1440.0;
}

bool TBOTooHMeetod::FixTLS2009juuli(TDateTime kuupaev)
{
    // The first day is included: ID 3 on day 39995 gives true, ID 4 or day 39994 gives false.
    return id() < 4 && kuupaev >= TLS2009Algus;
}
