/*
 * Publishes the system settings as named properties, gives them their empty values and
 * range-checks four of them. Month calculation parameters are not settings: requests for them go
 * straight to a lookup member, which is refreshed and cleared together with this object. The
 * automatic lock interval is published as 16 bits but held as a signed 32-bit number, so that -1
 * can mark it as not set.
 */
#include "domain/BOSysOpt.h"

const QStringList& NormtundideLiikNimed()
{
    // The order must follow the enum, since a value is the index of its name: nhlFixKuu is 2 and
    // stands third. Settings are stored by these texts, so changing one cuts it off from the rows
    // already saved.
    static const QStringList names = {QStringLiteral("nhlGraafik"), QStringLiteral("nhlEtoR"), QStringLiteral("nhlFixKuu"),
                                      QStringLiteral("nhlArmees"), QStringLiteral("nhlTooH"), QStringLiteral("nhlPlanTH")};
    return names;
}

// The published names are the ones the settings rows map to.
const BOClassInfo& TBOSysOptions::staticClass()
{
    using C = TBOSysOptions;
    // A published name need not match its accessor: TooHAinultAlamProjektidele is served by
    // GetTooHAinultSubPrj. The accessor can be renamed freely, the text cannot.
    static const BOClassInfo info{
        QStringLiteral("TBOSysOptions"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::date("BackupDate", &C::GetBackupDate, &C::SetBackupDate),
            prop::word("BackupInterval", &C::GetBackupInterval, &C::SetBackupInterval),
            prop::integer("DBVersion", &C::GetDBVersion, &C::SetDBVersion),
            prop::string("Firma", &C::GetFirma, &C::SetFirma),
            prop::boolean("AYNimekirjasKoikTootanud", &C::GetAYNimekKoik, &C::SetAYNimekKoik),
            prop::boolean("AllyksuseAjaarvestus", &C::GetAllyksuseAjaarvestus, &C::SetAllyksuseAjaarvestus),
            prop::word("AutoLockInterval", &C::GetAutoLockInterval, &C::SetAutoLockInterval),
            prop::make("AutoLogoutTimeout", PropKind::Integer, QStringLiteral("Cardinal"), &C::GetAutoLogoutTimeout,
                       &C::SetAutoLogoutTimeout),
            prop::boolean("Logi_Login", &C::GetLogi_Login, &C::SetLogi_Login),
            prop::boolean("Logi_Graafik", &C::GetLogi_Graafik, &C::SetLogi_Graafik),
            prop::reference("DefaultTooHLiik", &C::GetDefaultTooHLiik, &C::SetDefaultTooHLiik),
            prop::word("DefaultYleHPer", &C::GetDefaultYleHPer, &C::SetDefaultYleHPer),
            prop::word("DefaultYHPAlgKuu", &C::GetDefaultYHPAlgKuu, &C::SetDefaultYHPAlgKuu),
            prop::enumeration("DefaultNormHLiik", QStringLiteral("TNormtundideLiik"), NormtundideLiikNimed(),
                              &C::GetDefaultNormHLiik, &C::SetDefaultNormHLiik),
            prop::string("KaughooldusAddr", &C::GetKaughooldusAddr, &C::SetKaughooldusAddr),
            prop::string("KaughooldusPort", &C::GetKaughooldusPort, &C::SetKaughooldusPort),
            prop::boolean("ImpPuudumisedAinultTooP", &C::GetImpPuudumisedAinultTooP, &C::SetImpPuudumisedAinultTooP),
            prop::boolean("IsikukoodiksOnExtID", &C::GetIsikukoodiksOnExtID, &C::SetIsikukoodiksOnExtID),
            prop::boolean("UniqueVahetuseTahis", &C::GetUniqueVahetuseTahis, &C::SetUniqueVahetuseTahis),
            prop::word("VahetusTahisLen", &C::GetVahetusTahisLen, &C::SetVahetusTahisLen),
            prop::boolean("TooHAinultAlamProjektidele", &C::GetTooHAinultSubPrj, &C::SetTooHAinultSubPrj),
        }),
        boFactory<TBOSysOptions>()};
    return info;
}

// --- accessors

quint16 TBOSysOptions::GetAutoLockInterval()
{
    BeforeGetProperty();
    // The cast turns the not-set marker -1 into 65535, so callers must compare with that number
    // and not look for a negative one.
    return static_cast<quint16>(m_autoLockInterval);
}

void TBOSysOptions::SetAutoLockInterval(quint16 value)
{
    // Widening an unsigned value can never give -1, so this setter cannot bring the field back to
    // not set; DoSetEmpty does that.
    SetProp(m_autoLockInterval, static_cast<qint32>(value));
}

Ref<IBOTooHMeetod> TBOSysOptions::GetDefaultTooHLiik()
{
    BeforeGetProperty();
    return m_defaultTooHLiik;
}

void TBOSysOptions::SetDefaultTooHLiik(IBOTooHMeetod* value)
{
    // Nothing is compared between the two hooks, so assigning the method already held, or null
    // over null, still counts as a change.
    BeforeSetProperty();
    m_defaultTooHLiik = value;
    AfterSetProperty();
}

Ref<ICalcParameter> TBOSysOptions::GetKuuCalcParameetrid(quint16 aasta, quint16 kuu)
{
    return m_kuuParams.GetKuuCalcParameetrid(aasta, kuu);
}

Ref<ICalcParameter> TBOSysOptions::GetKuuCalcParameetrid(TDateTime kuupaev)
{
    return m_kuuParams.GetKuuCalcParameetrid(kuupaev);
}

// --- state

void TBOSysOptions::DoRefresh()
{
    // The lookup may hold no month, and then nothing happens. The settings' own fields are not
    // touched here.
    if (const Ref<ICalcParameter> held = m_kuuParams.held())
        held->Refresh();
}

void TBOSysOptions::DoSetEmpty()
{
    // The fields below are assigned directly, without the setters and their change hooks. Their
    // values repeat the member initialisers in the header, so a changed default has to be changed
    // in both places.
    m_kuuParams.Clear();
    m_backupDate = EmptyDate;
    m_backupInterval = DefaultBackupInterval;
    m_dbVersion = NotSet;
    m_firma.clear();
    m_ayNimekKoik = false;
    m_allyksuseAjaarvestus = false;
    m_autoLockInterval = NotSet;
    m_logiLogin = false;
    m_logiGraafik = false;
    m_defaultTooHLiik.reset();
    m_defaultYleHPer = 3;
    m_defaultYHPAlgKuu = 1;
    m_defaultNormHLiik = nhlGraafik;
    // The remote-support gateway is the maker's service; a new database names none until it is set.
    m_kaughooldusAddr.clear();
    // The one default here that differs from its member initialiser, which leaves the port empty:
    // the object has this port only after DoSetEmpty has run or the value was set.
    m_kaughooldusPort = QStringLiteral("6502");
    m_impPuudumisedAinultTooP = false;
    m_isikukoodiksOnExtID = false;
    m_uniqueVahetuseTahis = true;
    m_vahetusTahisLen = 2;
    m_tooHAinultSubPrj = false;
}

void TBOSysOptions::DoValidate()
{
    // The checks read the fields directly, so the hook that the getters would have run is called
    // once up front.
    BeforeGetProperty();
    if (m_backupInterval < 1 || m_backupInterval > 100)
        ValidationError(QStringLiteral("Varukoopia intervall peab olema vahemikus 1..100!"), bekMessage);
    // The signed field is tested, not the getter's result: a not-set interval is -1 and fails the
    // lower bound, while 0 is a valid value.
    if (m_autoLockInterval < 0 || m_autoLockInterval > 12)
        ValidationError(QStringLiteral("Graafiku automaatse lukustamise intervall peab olema vahemikus 0..12!"), bekMessage);
    if (m_defaultYleHPer < 1 || m_defaultYleHPer > 12)
        ValidationError(QStringLiteral("Ületundide periood peab olema vahemikus 1..12!"), bekMessage);
    if (m_defaultYHPAlgKuu < 1 || m_defaultYHPAlgKuu > 12)
        ValidationError(QStringLiteral("Ületundide perioodi algkuu peab olema vahemikus 1..12!"), bekMessage);
}
