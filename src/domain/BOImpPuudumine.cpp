/*
 * Describes an imported absence to the property system, works out its last day and checks that it
 * is complete. The property table reaches the fields through their getters and setters, and
 * IsValid reads the same fields directly. DoSetEmpty puts back values that IsValid refuses, so an
 * emptied object has to be filled again before it can pass.
 */
#include "domain/BOImpPuudumine.h"

const BOClassInfo& TBOImportPuudumine::staticClass()
{
    // The names follow the enum's values: ipoLisa = 1 is at index 1 and ipoKustuta = 2 at index 2.
    static const QStringList tegevused = {QStringLiteral("ipoUnknown"), QStringLiteral("ipoLisa"),
                                          QStringLiteral("ipoKustuta")};
    static const BOClassInfo info{
        QStringLiteral("TBOImportPuudumine"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Tooline", &TBOImportPuudumine::GetTooline, &TBOImportPuudumine::SetTooline),
            prop::reference("Puudumine", &TBOImportPuudumine::GetPuudumine, &TBOImportPuudumine::SetPuudumine),
            prop::date("Alates", &TBOImportPuudumine::GetAlates, &TBOImportPuudumine::SetAlates),
            prop::integer("Paevi", &TBOImportPuudumine::GetPaevi, &TBOImportPuudumine::SetPaevi),
            prop::date("Kuni", &TBOImportPuudumine::GetKuni),
            prop::enumeration("Action", QStringLiteral("TImportPuudumineAction"), tegevused,
                              &TBOImportPuudumine::GetAction, &TBOImportPuudumine::SetAction),
        }),
        boFactory<TBOImportPuudumine>()};
    return info;
}

TDateTime TBOImportPuudumine::GetKuni()
{
    BeforeGetProperty();
    // The first day counts as well: 3 days from 10 March end on 10 + 3 - 1 = 12 March, and a
    // single day ends where it starts.
    return m_alates + m_paevi - 1;
}

bool TBOImportPuudumine::IsValid(IBOErrorList* errors)
{
    BeforeGetProperty();
    // No check returns early, so one call reports all the missing fields together.
    if (!m_tooline || m_tooline->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Tooline"), bekRequired));
    if (!m_puudumine || m_puudumine->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Vahetus"), bekRequired));
    if (isEmptyDate(m_alates))
        errors->Add(CreateErrInf(QStringLiteral("Alates"), bekRequired));
    if (m_paevi <= 0)
        errors->Add(CreateErrInf(QStringLiteral("Paevi"), bekRequired));
    if (m_action == ipoUnknown)
        errors->Add(CreateErrInf(QStringLiteral("Action"), bekRequired));
    return errors->GetCount() == 0;
}

void TBOImportPuudumine::DoSetEmpty()
{
    m_tooline.reset();
    m_puudumine.reset();
    m_alates = EmptyDate;
    m_paevi = -1;
    m_action = ipoUnknown;
}
