#pragma once
// The catalogues: small named registers the rest of the domain refers to (job titles, extra-pay kinds, pay
// types, analytics codes, activity types, contract attribute kinds, shift kinds), the register base with the
// payroll product's code, and the attribute list of a contract.

#include "opf/BOBaseImp.h"
#include "opf/cBOList.h"

// A Windows colour value (0x00BBGGRR) as stored.
using TColor = int;

// Shift kinds that come with the database; the rules test them by ID.
enum TVahetuseLiigiKood : TBOID {
    vhlToopaev = 1,
    vhlPuhkus = 2,
    vhlHaigus = 3,
    vhlLahetus = 4,
    vhlTooluus = 5,
    vhlToovahetus = 7,
    vhlTegevustest = 8,
    vhlKordPaevas = 10,
    vhlVabastus = 11,
    vhlPeatamine = 12,
};

// Activity types that come with the database; the rules test them by ID.
enum TTooLiigiKood : TBOID {
    tlkPyhadeLyhendus = 1,
    tlkPealeVahetust = 3,
    tlkTooluus = 4,
    tlkTooseisak = 5,
    tlkHilinemine = 6,
    tlkVaikimisi = 8,
    tlkFTEValine = 9,
    tlkEnneVahetust = 10,
    tlkMitteToo = 11,
};

// --- interfaces (the GUID of a catalogue interface is its type GUID)

class IBOAmet : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOAmet, "{21DBC50A-E118-4FC5-BEA1-00000000000A}")
};

class IBOLisatasu : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOLisatasu, "{21DBC50A-E118-4FC5-BEA1-000000000012}")
};

class IBOTasuliik : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOTasuliik, "{21DBC50A-E118-4FC5-BEA1-00000000001A}")
public:
    virtual bool GetOnYletunnid() = 0;
    virtual void SetOnYletunnid(bool value) = 0;
};

class IBOAnalyytikakood : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOAnalyytikakood, "{21DBC50A-E118-4FC5-BEA1-00000000001D}")
};

class IBOTooLiik : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOTooLiik, "{21DBC50A-E118-4FC5-BEA1-000000000003}")
public:
    virtual bool GetSysteemne() = 0;
    virtual void SetSysteemne(bool value) = 0;
    virtual bool GetVahendabNormtunde() = 0;
    virtual void SetVahendabNormtunde(bool value) = 0;
    virtual bool GetVahendabTootunde() = 0;
    virtual void SetVahendabTootunde(bool value) = 0;
    virtual Ref<IBOTasuliik> GetTasuliik() = 0;
    virtual void SetTasuliik(IBOTasuliik* value) = 0;
};

class IBOTLTunnus : public virtual IBORegister {
    WEX_INTERFACE(IBOTLTunnus, "{21DBC50A-E118-4FC5-BEA1-000000000023}")
};

class IBOVahetuseLiik : public virtual IBORegister {
    WEX_INTERFACE(IBOVahetuseLiik, "{21DBC50A-E118-4FC5-BEA1-000000000009}")
public:
    virtual QString GetTahis() = 0;
    virtual void SetTahis(const QString& value) = 0;
    // Kinds 1, 4, 7, 8 and 10 are working days; decided by the ID alone.
    virtual bool GetOnToopaev() = 0;
    virtual TColor GetVarvus() = 0;
    virtual void SetVarvus(TColor value) = 0;
    // A new list of the kind's shifts, loaded now (lazy, system shifts first, by start time and name).
    virtual Ref<IBOList> GetVahetused() = 0;
};

// The attribute kinds of one contract.
class ITunnusteList : public virtual RefCounted {
    WEX_INTERFACE(ITunnusteList, "{93F02B00-0DCE-4E7D-9EF4-D3A9F3A0ECA0}")
public:
    virtual Ref<IBOBase> GetOwner() = 0;
    virtual Ref<IBOTLTunnus> GetTunnus(int index) = 0;
    virtual int GetCount() = 0;
    // Index of the last item with Tunnus's ID; -1 for none or no match.
    virtual int GetTunnuseItmIdx(IBOBase* tunnus) = 0;
    // The stored attributes removed since the owner was saved; nil while none was removed.
    virtual Ref<IBOList> GetKustutatudItemid() = 0;
    // Whether this very object is in the list.
    virtual bool OnNimekirjas(IBOTLTunnus* tunnus) = 0;
    virtual void KustutaTunnus(IBOTLTunnus* tunnus) = 0;
    virtual void LisaTunnus(IBOTLTunnus* tunnus) = 0;
};

// --- classes

// A register with the record's code in the payroll product (Kelmo); the code is kept as given.
class TBORegisterExt : public TBORegister, public virtual IBORegisterExt {
    WEX_BO_CLASS(TBORegisterExt)
public:
    // The payroll product's code is matched exactly on import: kept as given, not trimmed.
    WEX_FIELD(QString, ExternalID, m_externalID, SetProp)
    QString BOName() override { return QStringLiteral("Väline register"); }

protected:
    void DoSetEmpty() override;

private:
    QString m_externalID;
};

class TBOAmet : public TBORegisterExt, public virtual IBOAmet {
    WEX_BO_CLASS(TBOAmet)
public:
    QUuid GetBOGUID() override { return IBOAmet::iid(); }
    QString BOName() override { return QStringLiteral("Ametinimetus"); }
};

class TBOLisatasu : public TBORegisterExt, public virtual IBOLisatasu {
    WEX_BO_CLASS(TBOLisatasu)
public:
    QUuid GetBOGUID() override { return IBOLisatasu::iid(); }
    QString BOName() override { return QStringLiteral("Lisatasu"); }
};

class TBOTasuliik : public TBORegisterExt, public virtual IBOTasuliik {
    WEX_BO_CLASS(TBOTasuliik)
public:
    QUuid GetBOGUID() override { return IBOTasuliik::iid(); }
    QString BOName() override { return QStringLiteral("Tasuliik"); }
    WEX_FIELD(bool, OnYletunnid, m_onYletunnid, SetProp)

protected:
    void DoSetEmpty() override;

private:
    bool m_onYletunnid = false;
};

class TBOAnalyytikakood : public TBORegisterExt, public virtual IBOAnalyytikakood {
    WEX_BO_CLASS(TBOAnalyytikakood)
public:
    QUuid GetBOGUID() override { return IBOAnalyytikakood::iid(); }
    QString BOName() override { return QStringLiteral("Analüütikakood"); }
};

// An activity type. It offers ExternalID but keeps no code: its table has no such column.
class TBOTooLiik : public TBORegister, public virtual IBOTooLiik {
    WEX_BO_CLASS(TBOTooLiik)
public:
    QUuid GetBOGUID() override { return IBOTooLiik::iid(); }
    QString BOName() override { return QStringLiteral("Tegevus"); }

    QString GetExternalID() override { return QString(); }
    void SetExternalID(const QString&) override {}

    WEX_FIELD(bool, Systeemne, m_systeemne, SetProp)
    WEX_FIELD(bool, VahendabNormtunde, m_vahendabNormtunde, SetProp)
    WEX_FIELD(bool, VahendabTootunde, m_vahendabTootunde, SetProp)
    WEX_REF_FIELD(IBOTasuliik, Tasuliik, m_tasuliik)

protected:
    void DoSetEmpty() override;

private:
    Ref<IBOTasuliik> m_tasuliik;
    bool m_systeemne = false;
    bool m_vahendabNormtunde = false;
    bool m_vahendabTootunde = false;
};

class TBOTLTunnus : public TBORegister, public virtual IBOTLTunnus {
    WEX_BO_CLASS(TBOTLTunnus)
public:
    QUuid GetBOGUID() override { return IBOTLTunnus::iid(); }
    QString BOName() override { return QStringLiteral("Töölepingu tunnus"); }
};

class TBOVahetuseLiik : public TBORegister, public virtual IBOVahetuseLiik {
    WEX_BO_CLASS(TBOVahetuseLiik)
public:
    static constexpr TColor DefaultVarvus = 0xFFFFFF;  // white

    QUuid GetBOGUID() override { return IBOVahetuseLiik::iid(); }
    QString BOName() override { return QStringLiteral("Vahetuse liik"); }

    // Letters differ by case ("P" and "p" are two kinds): kept as given, not trimmed.
    WEX_FIELD(QString, Tahis, m_tahis, SetProp)
    bool GetOnToopaev() override;
    WEX_FIELD(TColor, Varvus, m_varvus, SetProp)
    Ref<IBOList> GetVahetused() override;

protected:
    void DoSetEmpty() override;
    // The register's checks first; then the letter: required and unique, case-sensitively.
    void DoValidate() override;

private:
    QString m_tahis;
    TColor m_varvus = DefaultVarvus;
};

// The attribute kinds of one contract: the kinds whose IDs stand in TAB_TLTunnused.Tunnus of the contract's
// rows. Removed stored kinds are kept until the contract's save unlinks them.
class TTLTunnusteList : public TExQueryBOList, public TOwnedList, public virtual ITunnusteList {
public:
    // The list of the owner's attributes, loaded at once (an owner with ID 0 has none).
    static Ref<TTLTunnusteList> create(TBOBase* owner);

    Ref<IBOBase> GetOwner() override;
    Ref<IBOTLTunnus> GetTunnus(int index) override;
    int GetCount() override { return TExQueryBOList::GetCount(); }
    int GetTunnuseItmIdx(IBOBase* tunnus) override;
    Ref<IBOList> GetKustutatudItemid() override;
    bool OnNimekirjas(IBOTLTunnus* tunnus) override;
    // Drops the item; a stored one is recorded for unlinking and marks the owner changed.
    void KustutaTunnus(IBOTLTunnus* tunnus) override;
    // Appends the item (EBOError when it is there already) and marks the owner changed.
    void LisaTunnus(IBOTLTunnus* tunnus) override;

private:
    explicit TTLTunnusteList(TBOBase* owner);
    int identityIndex(IBOBase* tunnus);

    Ref<TBaseBOList> m_kustutatud;
};

// Whether the database refused to change a record because schedules use it (its rules' texts hold
// "Graafikus kasutusel" and, after it, "ei saa muuta").
bool GraafikusKasutuselKeeld(const EBOMngrError& error);
// The register editor's text when the database refused to change the "reduces norm hours" or "not working
// time" flag of an activity type that schedules use; empty when the error is another one.
QString TooLiikGraafikusKasutuselTeade(const EBOMngrError& error);
