#pragma once
// The system settings: one object (ID 1) with the settings every user of a database shares, stored as
// name/value rows, and the lookup of month calculation parameters.

#include "domain/BOCalcParams.h"
#include "domain/BOTooHMeetod.h"
#include "opf/BOBaseImp.h"

#include <QStringList>

// How a contract version gets its norm hours; stored by value name.
enum TNormtundideLiik : quint8 { nhlGraafik = 0, nhlEtoR = 1, nhlFixKuu = 2, nhlArmees = 3, nhlTooH = 4, nhlPlanTH = 5 };

// Value names of TNormtundideLiik, indexed by its value.
const QStringList& NormtundideLiikNimed();

class IBOSysOptions : public virtual IBOBase {
    WEX_INTERFACE(IBOSysOptions, "{21DBC50A-E118-4FC5-BEA1-100000000002}")
public:
    virtual TDateTime GetBackupDate() = 0;
    virtual void SetBackupDate(TDateTime value) = 0;
    virtual quint16 GetBackupInterval() = 0;
    virtual void SetBackupInterval(quint16 value) = 0;
    virtual qint32 GetDBVersion() = 0;
    virtual void SetDBVersion(qint32 value) = 0;
    // The organisation's name: the main window's caption, report headings, the remote-support client's ID.
    virtual QString GetFirma() = 0;
    virtual void SetFirma(const QString& value) = 0;
    virtual bool GetAYNimekKoik() = 0;
    virtual void SetAYNimekKoik(bool value) = 0;
    virtual bool GetAllyksuseAjaarvestus() = 0;
    virtual void SetAllyksuseAjaarvestus(bool value) = 0;
    // 65535 while not set.
    virtual quint16 GetAutoLockInterval() = 0;
    virtual void SetAutoLockInterval(quint16 value) = 0;
    virtual bool GetLogi_Login() = 0;
    virtual void SetLogi_Login(bool value) = 0;
    // The schedule-log triggers' state (Gr_LogChange active); saving switches all four.
    virtual bool GetLogi_Graafik() = 0;
    virtual void SetLogi_Graafik(bool value) = 0;
    // Milliseconds of idle time before the program warns and closes; 0 = never.
    virtual quint32 GetAutoLogoutTimeout() = 0;
    virtual void SetAutoLogoutTimeout(quint32 value) = 0;
    virtual quint16 GetDefaultYHPAlgKuu() = 0;
    virtual void SetDefaultYHPAlgKuu(quint16 value) = 0;
    virtual quint16 GetDefaultYleHPer() = 0;
    virtual void SetDefaultYleHPer(quint16 value) = 0;
    virtual Ref<IBOTooHMeetod> GetDefaultTooHLiik() = 0;
    // Always marks the object changed.
    virtual void SetDefaultTooHLiik(IBOTooHMeetod* value) = 0;
    virtual TNormtundideLiik GetDefaultNormHLiik() = 0;
    virtual void SetDefaultNormHLiik(TNormtundideLiik value) = 0;
    virtual QString GetKaughooldusAddr() = 0;
    virtual QString GetKaughooldusPort() = 0;
    virtual void SetKaughooldusAddr(const QString& value) = 0;
    virtual void SetKaughooldusPort(const QString& value) = 0;
    virtual bool GetImpPuudumisedAinultTooP() = 0;
    virtual void SetImpPuudumisedAinultTooP(bool value) = 0;
    virtual bool GetIsikukoodiksOnExtID() = 0;
    virtual void SetIsikukoodiksOnExtID(bool value) = 0;
    virtual bool GetUniqueVahetuseTahis() = 0;
    virtual void SetUniqueVahetuseTahis(bool value) = 0;
    virtual quint16 GetVahetusTahisLen() = 0;
    virtual void SetVahetusTahisLen(quint16 value) = 0;
    virtual bool GetTooHAinultSubPrj() = 0;
    virtual void SetTooHAinultSubPrj(bool value) = 0;
    // The month's parameters; the object keeps the last one handed out. EBOError outside 1990..2100 / 1..12.
    virtual Ref<ICalcParameter> GetKuuCalcParameetrid(quint16 aasta, quint16 kuu) = 0;
    virtual Ref<ICalcParameter> GetKuuCalcParameetrid(TDateTime kuupaev) = 0;
};

class TBOSysOptions : public TBOBase, public virtual IBOSysOptions {
    WEX_BO_CLASS(TBOSysOptions)
public:
    static constexpr quint16 DefaultBackupInterval = 30;
    static constexpr qint32 NotSet = -1;

    QUuid GetBOGUID() override { return IBOSysOptions::iid(); }
    QString BOName() override { return QStringLiteral("Süsteemi parameetrid"); }

    WEX_FIELD(TDateTime, BackupDate, m_backupDate, SetDateProp)
    WEX_FIELD(quint16, BackupInterval, m_backupInterval, SetProp)
    WEX_FIELD(qint32, DBVersion, m_dbVersion, SetProp)
    WEX_FIELD(QString, Firma, m_firma, SetStrProp)
    WEX_FIELD(bool, AYNimekKoik, m_ayNimekKoik, SetProp)
    WEX_FIELD(bool, AllyksuseAjaarvestus, m_allyksuseAjaarvestus, SetProp)
    quint16 GetAutoLockInterval() override;
    void SetAutoLockInterval(quint16 value) override;
    WEX_FIELD(bool, Logi_Login, m_logiLogin, SetProp)
    WEX_FIELD(bool, Logi_Graafik, m_logiGraafik, SetProp)
    WEX_FIELD(quint32, AutoLogoutTimeout, m_autoLogoutTimeout, SetProp)
    WEX_FIELD(quint16, DefaultYHPAlgKuu, m_defaultYHPAlgKuu, SetProp)
    WEX_FIELD(quint16, DefaultYleHPer, m_defaultYleHPer, SetProp)
    Ref<IBOTooHMeetod> GetDefaultTooHLiik() override;
    void SetDefaultTooHLiik(IBOTooHMeetod* value) override;
    WEX_FIELD(TNormtundideLiik, DefaultNormHLiik, m_defaultNormHLiik, SetProp)
    WEX_FIELD(QString, KaughooldusAddr, m_kaughooldusAddr, SetStrProp)
    WEX_FIELD(QString, KaughooldusPort, m_kaughooldusPort, SetStrProp)
    WEX_FIELD(bool, ImpPuudumisedAinultTooP, m_impPuudumisedAinultTooP, SetProp)
    WEX_FIELD(bool, IsikukoodiksOnExtID, m_isikukoodiksOnExtID, SetProp)
    WEX_FIELD(bool, UniqueVahetuseTahis, m_uniqueVahetuseTahis, SetProp)
    WEX_FIELD(quint16, VahetusTahisLen, m_vahetusTahisLen, SetProp)
    WEX_FIELD(bool, TooHAinultSubPrj, m_tooHAinultSubPrj, SetProp)
    Ref<ICalcParameter> GetKuuCalcParameetrid(quint16 aasta, quint16 kuu) override;
    Ref<ICalcParameter> GetKuuCalcParameetrid(TDateTime kuupaev) override;

protected:
    // The month parameters held are refreshed too.
    void DoRefresh() override;
    // Drops the held month parameters and sets every setting but AutoLogoutTimeout to its empty value.
    void DoSetEmpty() override;
    // Stops at the first setting out of range.
    void DoValidate() override;

private:
    TKuuCalcParamsLookup m_kuuParams;
    Ref<IBOTooHMeetod> m_defaultTooHLiik;
    TDateTime m_backupDate = EmptyDate;
    qint32 m_dbVersion = NotSet;
    qint32 m_autoLockInterval = NotSet;  // 16-bit setting; -1 = not set
    quint32 m_autoLogoutTimeout = 0;
    QString m_firma;
    QString m_kaughooldusAddr;
    QString m_kaughooldusPort;
    quint16 m_backupInterval = DefaultBackupInterval;
    quint16 m_defaultYleHPer = 3;
    quint16 m_defaultYHPAlgKuu = 1;
    quint16 m_vahetusTahisLen = 2;
    TNormtundideLiik m_defaultNormHLiik = nhlGraafik;
    bool m_ayNimekKoik = false;
    bool m_allyksuseAjaarvestus = false;
    bool m_logiLogin = false;
    bool m_logiGraafik = false;
    bool m_impPuudumisedAinultTooP = false;
    bool m_isikukoodiksOnExtID = false;
    bool m_uniqueVahetuseTahis = true;
    bool m_tooHAinultSubPrj = false;
};
