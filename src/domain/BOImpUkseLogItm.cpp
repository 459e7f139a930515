/*
 * Gives a door log line its property table, its completeness check and its empty state. IsValid
 * requires the moment, the card and the door, while RawData may stay empty. DoSetEmpty leaves a
 * state that IsValid refuses until those three are set again.
 */
#include "domain/BOImpUkseLogItm.h"

const BOClassInfo& TBOImportUkseLogItem::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOImportUkseLogItem"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::string("Kaart", &TBOImportUkseLogItem::GetKaart, &TBOImportUkseLogItem::SetKaart),
            prop::string("UkseID", &TBOImportUkseLogItem::GetUkseID, &TBOImportUkseLogItem::SetUkseID),
            prop::dateTime("Hetk", &TBOImportUkseLogItem::GetHetk, &TBOImportUkseLogItem::SetHetk),
            prop::string("RawData", &TBOImportUkseLogItem::GetRawData, &TBOImportUkseLogItem::SetRawData),
        }),
        boFactory<TBOImportUkseLogItem>()};
    return info;
}

bool TBOImportUkseLogItem::IsValid(IBOErrorList* errors)
{
    BeforeGetProperty();
    if (isEmptyDate(m_hetk))
        errors->Add(CreateErrInf(QStringLiteral("Hetk"), bekRequired));
    if (m_kaart.isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Kaart"), bekRequired));
    if (m_ukseID.isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("UkseID"), bekRequired));
    // The whole list is counted, so an error that was in it before the call also makes the result
    // false.
    return errors->GetCount() == 0;
}

void TBOImportUkseLogItem::DoSetEmpty()
{
    m_kaart.clear();
    m_ukseID.clear();
    m_rawData.clear();
    m_hetk = EmptyDate;
}
