#pragma once
// Saved view filters: a named condition tree (the filter stream) with which a user picks the contracts a
// month view, report or pick dialog shows. For a month the tree compiles into a query list of contracts:
// conditions on the contract and employee become terms, conditions on the month's schedule items, shifts
// and activities joins, and "no item / some activity / plan approved" conditions EXISTS sub-selects.

#include "opf/BOBaseImp.h"
#include "opf/QueryIntf.h"
#include "schedule/uFilterTyps.h"

#include <functional>

class IBOFilter : public virtual IBORegister {
    WEX_INTERFACE(IBOFilter, "{21DBC50A-E118-4FC5-BEA1-000000000029}")
public:
    virtual qint32 GetUsedCnt() = 0;
    virtual void SetUsedCnt(qint32 value) = 0;
    virtual TDateTime GetLastUsed() = 0;
    virtual void SetLastUsed(TDateTime value) = 0;
    virtual QByteArray GetQuery() = 0;
    // Replaces the stream (an empty one empties it); the compiled list and the found parameters go, the
    // object is marked changed even for the same content.
    virtual void SetQuery(const QByteArray& value) = 0;
    // Parameter terms of the compiled filter, the two month limits not counted.
    virtual int GetParamCount() = 0;
    // The owning user; 0 = a filter for all users.
    virtual qint32 GetKasutajaID() = 0;
    virtual void SetKasutajaID(qint32 value) = 0;
    // The contracts that pass in the month, narrowed by the logged-in user's contract filter.
    virtual Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu) = 0;
    // The shifts those contracts use in the month, in first-seen order.
    virtual Ref<IBOList> GetVahetusedKasutusel(quint16 aasta, quint16 kuu) = 0;
    virtual QString GetParamValueAsText(const QString& name, const QString& defaultText) = 0;
    // The conditions with a parameter name; the caller's changes to them become the filter's own values.
    virtual TFilterItemInfoArray& GetUserParameters() = 0;
    virtual void SetUserParameters(const TFilterItemInfoArray& values) = 0;
    virtual void SetQueryDateParam(quint16 aasta, quint16 kuu) = 0;
};

// "Tundmatu operaator: <name>" for an operation without a query operator.
TQFilterTermOperator FilterOpToQueryOp(TQFIOperation op);
// "Ei saa tõlkida operatsiooni: <name>" for anything but foAND and foOR.
TQFilterNodeKind QFIOpToQFNK(TQFIOperation op);

class TBOFilter : public TBORegister, public virtual IBOFilter {
    WEX_BO_CLASS(TBOFilter)
public:
    ~TBOFilter() override;

    QUuid GetBOGUID() override { return IBOFilter::iid(); }
    QString BOName() override { return QStringLiteral("Filter"); }
    // The name (with the values of the parameters), or for an unnamed filter its conditions.
    QString Description() override;

    WEX_FIELD(qint32, UsedCnt, m_usedCnt, SetProp)
    WEX_FIELD(TDateTime, LastUsed, m_lastUsed, SetProp)
    QByteArray GetQuery() override;
    void SetQuery(const QByteArray& value) override;
    int GetParamCount() override;
    WEX_FIELD(qint32, KasutajaID, m_kasutajaID, SetProp)
    Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu) override;
    Ref<IBOList> GetVahetusedKasutusel(quint16 aasta, quint16 kuu) override;
    QString GetParamValueAsText(const QString& name, const QString& defaultText) override;
    TFilterItemInfoArray& GetUserParameters() override;
    void SetUserParameters(const TFilterItemInfoArray& values) override;
    void SetQueryDateParam(quint16 aasta, quint16 kuu) override;

    // The compiled query list of contracts (compiled for the month set when there is none).
    Ref<IQueryBOList> GetTLQueryList();
    // "(A)JA(B)", one condition alone, "<tühi filter>" for none.
    QString CompileFilterDescription();

protected:
    void DoSetEmpty() override;

private:
    // Compiles the stream into the list for the month set.
    void CompileQueryFilter(IQueryBOList* list);
    // The named conditions in stream order (a sub-list's before its own, an activity condition's before its
    // contract condition).
    void collectUserParams(const std::vector<TFilterNode>& nodes);
    Ref<IQFilterNode> CompileFilterItem(const TFilterItemInfo& c, TQFIOperation e);
    Ref<IQFilterNode> contractCondition(const TFilterItemInfo& c, TQFIOperation e);
    Ref<IQFilterNode> scheduleItemCondition(const TFilterItemInfo& c, TQFIOperation e);
    Ref<IQFilterNode> activityCondition(const TFilterItemInfo& c, TQFIOperation e);
    Ref<IQFilterNode> attributeCondition(const TFilterItemInfo& c, TQFIOperation e);
    Ref<IQFilterNode> scheduleActivityCondition(const TFilterItemInfo& c);
    Ref<IQFilterNode> planCondition(const TFilterItemInfo& c);
    Ref<IQFilterNode> monthLimit();

    // A term of the condition: its value, generated parameter name and caption.
    Ref<IQFilterTerm> term(const QUuid& type, const QString& prop, const TFilterItemInfo& c, IQueryJOIN* join,
                           TQFilterTermOperator op);
    Ref<IQFilterTerm> term(const QUuid& type, const QString& prop, const TFilterItemInfo& c, IQueryJOIN* join = nullptr);
    // The first join of this compile (or child of one) that find gives, else make's join, kept for the list.
    Ref<IQueryJOIN> keptJoin(const std::function<Ref<IQueryJOIN>(IQueryJOIN*)>& find,
                             const std::function<Ref<IQueryJOIN>()>& make);
    // A join from the contract: an equal one of this compile, else a new one kept for the list.
    Ref<IQueryJOIN> addJoin(const QString& masterKey, const QUuid& childType, const QString& childKey,
                            TQueryJoinKind kind, const QString& alias);
    Ref<IQueryJOIN> addJoin(const QString& masterKey, const QString& childTable, const QString& childKey,
                            TQueryJoinKind kind, const QString& alias);
    // The join of the month's schedule items under the enclosing operation.
    Ref<IQueryJOIN> itemJoin(TQFIOperation e);
    // An equal child of the join, else a new one.
    static Ref<IQueryJOIN> childJoin(IQueryJOIN* master, const QString& masterKey, const QUuid& childType,
                                     const QString& childKey, TQueryJoinKind kind, const QString& alias = QString());
    QString GenerateParamName(const QString& name);
    [[noreturn]] static void unknownProperty(const TFilterItemInfo& c);
    void applyUserValues();

    Ref<IQueryBOList> m_queryList;
    QByteArray m_query;
    TJoinArray m_joins;
    TFilterItemInfoArray m_userValues;
    TFilterItemInfoArray m_userParams;
    QString m_perAlgSQL, m_perLopSQL;
    TDateTime m_lastUsed = EmptyDate;
    TDateTime m_perAlg = EmptyDate;
    TDateTime m_perLop = EmptyDate;
    qint32 m_usedCnt = 0;
    qint32 m_paramCounter = 0;
    qint32 m_valueCounter = 0;
    qint32 m_kasutajaID = 0;
    qint16 m_aasta = -1;
    quint16 m_kuu = 0;
    bool m_kuuPiirang = false;
};
