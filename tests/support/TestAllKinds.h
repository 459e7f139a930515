#pragma once
// The tests' object with one property of every kind the generic engine reads and writes; each suite maps it
// over a table of its own.

#include "domain/BORegistrid.h"
#include "opf/BOBaseImp.h"

#include <QByteArray>

namespace wextest {

enum TTestLiik { tlA, tlB, tlC };

// An employee as the tests reference it (the type the schema map places at the employee's slot).
class ITestTooline : public virtual IBOBase {
    WEX_INTERFACE(ITestTooline, "{21DBC50A-E118-4FC5-BEA1-000000000001}")
};

// Extension type 3 is free in the schema map.
class ITestKoik : public virtual IBOBase {
    WEX_INTERFACE(ITestKoik, "{21DBC50A-E118-4FC5-BEA1-100000000003}")
};

class TTestKoik : public TBOBase, public virtual ITestKoik {
    WEX_BO_CLASS(TTestKoik)
public:
    QUuid GetBOGUID() override { return ITestKoik::iid(); }

    WEX_OWN_FIELD(QString, Name, m_name, SetStrProp)
    WEX_OWN_FIELD(bool, Aktiivne, m_aktiivne, SetProp)
    WEX_OWN_FIELD(TTestLiik, Liik, m_liik, SetProp)
    WEX_OWN_FIELD(int, Kogus, m_kogus, SetProp)
    WEX_OWN_FIELD(quint16, Arv, m_arv, SetProp)
    WEX_OWN_FIELD(TDateTime, Alates, m_alates, SetDateProp)
    WEX_OWN_FIELD(TDateTime, Lopp, m_lopp, SetDateProp)
    WEX_OWN_FIELD(TDateTime, Hetk, m_hetk, SetProp)
    WEX_OWN_FIELD(TDateTime, Kell, m_kell, SetProp)
    WEX_OWN_FIELD(Currency, Summa, m_summa, SetProp)
    WEX_OWN_FIELD(int, Tunnused, m_tunnused, SetProp)
    WEX_OWN_FIELD(QByteArray, Andmed, m_andmed, SetProp)
    WEX_OWN_REF_FIELD(IBOAmet, Amet, m_amet)
    WEX_OWN_REF_FIELD(IBOAmet, Omanik, m_omanik)
    WEX_OWN_REF_FIELD(ITestTooline, Tooline, m_tooline)

protected:
    void DoSetEmpty() override;
    void DoValidate() override {}

private:
    QString m_name;
    bool m_aktiivne = false;
    TTestLiik m_liik = tlA;
    int m_kogus = 0, m_tunnused = 0;
    quint16 m_arv = 0;
    TDateTime m_alates = EmptyDate, m_lopp = EmptyDate, m_hetk = EmptyDate, m_kell = 0;
    Currency m_summa;
    QByteArray m_andmed;
    Ref<IBOAmet> m_amet, m_omanik;
    Ref<ITestTooline> m_tooline;
};

}  // namespace wextest
