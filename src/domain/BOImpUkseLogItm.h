#pragma once
// One line of a door system's log: a card passing a door at a moment. Stored into TAB_TsooniLog, whose
// trigger turns the lines into work-time events.

#include "opf/BOBaseImp.h"

class IBOImportUkseLogItem : public virtual IBOBase {
    WEX_INTERFACE(IBOImportUkseLogItem, "{21DBC50A-E118-4FC5-BEA1-000000000031}")
public:
    virtual void SetKaart(const QString& value) = 0;
    virtual QString GetKaart() = 0;
    virtual void SetUkseID(const QString& value) = 0;
    virtual QString GetUkseID() = 0;
    virtual void SetHetk(TDateTime value) = 0;
    virtual TDateTime GetHetk() = 0;
    virtual void SetRawData(const QString& value) = 0;
    virtual QString GetRawData() = 0;
};

class TBOImportUkseLogItem : public TBOBase, public virtual IBOImportUkseLogItem {
    WEX_BO_CLASS(TBOImportUkseLogItem)
public:
    QUuid GetBOGUID() override { return IBOImportUkseLogItem::iid(); }
    QString BOName() override { return QStringLiteral("Uksesüsteemi logi rida"); }
    // "Hetk", "Kaart", "UkseID", each required.
    bool IsValid(IBOErrorList* errors) override;

    // Texts are trimmed.
    WEX_FIELD(QString, Kaart, m_kaart, SetStrProp)
    WEX_FIELD(QString, UkseID, m_ukseID, SetStrProp)
    // The date with its time of day.
    WEX_FIELD(TDateTime, Hetk, m_hetk, SetProp)
    WEX_FIELD(QString, RawData, m_rawData, SetStrProp)

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    QString m_kaart;
    QString m_ukseID;
    QString m_rawData;
    TDateTime m_hetk = EmptyDate;
};
