#pragma once
// Shifts: the named, coded blocks of time every schedule entry refers to. Activities inside a shift are
// placed by minutes after its start clock.

#include "domain/BORegistrid.h"
#include "opf/BOBaseImp.h"

class IBOTooHMeetod;

// System shifts that come with the database; the rules test them by ID.
constexpr TBOID TooluusiVahetusID = 14;        // downtime
constexpr TBOID TegevustePaevaVahetusID = 50;  // the activities day

class IBOVahetus : public virtual IBOBase {
    WEX_INTERFACE(IBOVahetus, "{21DBC50A-E118-4FC5-BEA1-000000000000}")
public:
    virtual QString GetName() = 0;
    virtual void SetName(const QString& value) = 0;
    // The start as a day fraction; the empty date while unset.
    virtual TDateTime GetAlgKell() = 0;
    // Above 1.0 for a shift that ends after midnight; the empty date while the start is unset.
    virtual TDateTime GetLopKell() = 0;
    virtual quint16 GetKestus() = 0;
    // A length above 72 hours is stored as 0 (not entered).
    virtual void SetKestus(quint16 value) = 0;
    virtual int GetKestusHours() = 0;
    virtual int GetKestusMins() = 0;
    virtual Ref<IBOVahetuseLiik> GetLiik() = 0;
    virtual void SetLiik(IBOVahetuseLiik* value) = 0;
    virtual bool GetSysteemne() = 0;
    virtual void SetSysteemne(bool value) = 0;
    virtual QString GetTahis() = 0;
    virtual void SetTahis(const QString& value) = 0;
    // Minutes after midnight, 0..1439; 1440 while unset. Setting it moves AlgKell along.
    virtual quint16 GetAlgMinut() = 0;
    virtual void SetAlgMinut(quint16 value) = 0;
    // A code made of the name's letters that no stored shift uses yet; empty when every candidate is taken.
    virtual QString GenerateNewTahis(const QString& name) = 0;
    // "1h 30m".
    virtual QString GetKestusDescription() = 0;
    // A new list of the activity types the shift's kind allows, "[Systeemne],[Name]" order.
    virtual Ref<IBOList> LubatudTooliigid() = 0;
    // The shift's minutes in a window of the method: 0 all, 1 day, 2 evening, 3 night.
    virtual quint16 VoimalikkeTootunde(quint8 liik, IBOTooHMeetod* meetod) = 0;
};

class TBOVahetus : public TBORegister, public virtual IBOVahetus {
    WEX_BO_CLASS(TBOVahetus)
public:
    // Longest shift a user may enter, and the length above which a stored value counts as not entered.
    static constexpr quint16 MaxKestus = 2160;
    static constexpr quint16 KestusPiir = 4320;
    // The AlgMinut of a shift whose start is not entered.
    static constexpr quint16 AlgMinutPuudub = 1440;

    QUuid GetBOGUID() override { return IBOVahetus::iid(); }
    // The kind's name; empty without a kind.
    QString BOName() override;
    // The name; a user shift adds " (hh:nn..hh:nn)".
    QString Description() override;
    bool IsValid(IBOErrorList* errors) override;

    QString GetName() override { return TBORegister::GetName(); }
    void SetName(const QString& value) override { TBORegister::SetName(value); }
    // Codes differ by case ("Ö" and "ö" are two shifts): kept as given.
    WEX_FIELD(QString, Tahis, m_tahis, SetProp)
    TDateTime GetAlgKell() override;
    // The start clock alone, for the mapper (the AlgKell column); SetAlgMinut keeps both in step.
    void SetAlgKell(TDateTime value);
    TDateTime GetLopKell() override;
    quint16 GetAlgMinut() override;
    void SetAlgMinut(quint16 value) override;
    quint16 GetKestus() override;
    void SetKestus(quint16 value) override;
    int GetKestusHours() override { return GetKestus() / 60; }
    int GetKestusMins() override { return GetKestus() % 60; }
    WEX_FIELD(bool, Systeemne, m_systeemne, SetProp)
    WEX_REF_FIELD(IBOVahetuseLiik, Liik, m_liik)

    QString GenerateNewTahis(const QString& name) override;
    QString GetKestusDescription() override;
    Ref<IBOList> LubatudTooliigid() override;
    quint16 VoimalikkeTootunde(quint8 liik, IBOTooHMeetod* meetod) override;

protected:
    void DoSetEmpty() override;

private:
    // Start minute and length of the shift as whole minutes after midnight of its day.
    int algusMinutites();
    bool tahisKasutusel(const QString& tahis);

    QString m_tahis;
    TDateTime m_algKell = EmptyDate;
    Ref<IBOVahetuseLiik> m_liik;
    quint16 m_algMinut = AlgMinutPuudub;
    quint16 m_kestus = 0;
    bool m_systeemne = false;
};

// The shift editor's text when the database refused a new start or length of a shift that schedules use;
// empty when the error is another one.
QString VahetusGraafikusKasutuselTeade(const EBOMngrError& error);
