/*
 * Empties a test business object and describes its class through a table of named properties. Each
 * entry pairs a property name with a getter and setter, and DoSetEmpty resets the fields behind
 * those same properties.
 */
#include "support/TestAllKinds.h"

namespace wextest {

// Assigns the fields directly, not through the setters, and restores the values the header's
// member initialisers give; a field added there needs its reset here too.
void TTestKoik::DoSetEmpty()
{
    m_name.clear();
    m_aktiivne = false;
    m_liik = tlA;
    m_kogus = m_tunnused = 0;
    m_arv = 0;
    m_alates = m_lopp = m_hetk = EmptyDate;
    // The time of day goes back to 0, not to EmptyDate as the three dates above do.
    m_kell = 0;
    m_summa = {};
    m_andmed.clear();
    m_amet.reset();
    m_omanik.reset();
    m_tooline.reset();
}

const BOClassInfo& TTestKoik::staticClass()
{
    using C = TTestKoik;
    // Built on the first call and kept for the process, so the returned reference stays valid; the
    // parent's property table is linked by address.
    static const BOClassInfo info{
        QStringLiteral("TTestKoik"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties,
                      {
                          prop::string("Name", &C::GetName, &C::SetName),
                          prop::reference("Amet", &C::GetAmet, &C::SetAmet),
                          prop::reference("Omanik", &C::GetOmanik, &C::SetOmanik),
                          prop::reference("Tooline", &C::GetTooline, &C::SetTooline),
                          prop::boolean("Aktiivne", &C::GetAktiivne, &C::SetAktiivne),
                          prop::enumeration("Liik", QStringLiteral("TTestLiik"), {"tlA", "tlB", "tlC"}, &C::GetLiik, &C::SetLiik),
                          prop::integer("Kogus", &C::GetKogus, &C::SetKogus),
                          prop::word("Arv", &C::GetArv, &C::SetArv),
                          prop::date("Alates", &C::GetAlates, &C::SetAlates),
                          prop::date("Lopp", &C::GetLopp, &C::SetLopp),
                          prop::dateTime("Hetk", &C::GetHetk, &C::SetHetk),
                          prop::time("Kell", &C::GetKell, &C::SetKell),
                          prop::currency("Summa", &C::GetSumma, &C::SetSumma),
                          prop::set("Tunnused", QStringLiteral("TTestTunnusteHulk"), {"tuA", "tuB", "tuC"}, &C::GetTunnused,
                                    &C::SetTunnused),
                          prop::stream("Andmed", &C::GetAndmed, &C::SetAndmed),
                      }),
        boFactory<C>()};
    return info;
}

}  // namespace wextest
