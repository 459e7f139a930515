#pragma once
// The contract filter of a system user: a stored filter stream that says which contract versions the user
// may see in a month, compiled on first use into match terms over contracts, their employees and their
// month schedules. The user object makes it directly; it is no stored type of its own.

#include "opf/BOBaseImp.h"

#include <QByteArray>

class IBOGraafikuItm;
class IBOList;
class IBOTooleping;
class IBOTooline;

// A contract list about to be matched: the terms read what they ask of all its contracts at once.
struct TLepinguteHulk {
    IBOList* lepingud = nullptr;
    bool kuud = false;  // some term asks for the contracts' month schedules
};

// One compiled condition, asked of a contract version in a month or of one schedule item.
class IToolepinguFilterTerm : public virtual RefCounted {
    WEX_INTERFACE(IToolepinguFilterTerm, "{4CC6FF42-FBC4-467B-BFEB-81351309CB3D}")
public:
    virtual bool Matches(IBOTooleping* leping, quint16 aasta, quint16 kuu) = 0;
    virtual bool Matches(IBOGraafikuItm* item) = 0;
    // Reads for the whole list what Matches asks of each contract, or says what the list should read;
    // UnustaHulk drops it, so that a contract asked on its own later is read afresh.
    virtual void LaeHulk(TLepinguteHulk&) {}
    virtual void UnustaHulk() {}
};

class IBOToolepinguteFilter : public virtual IBOBase {
    WEX_INTERFACE(IBOToolepinguteFilter, "{5962BBE1-2012-4692-B05F-C633C9B7FDAA}")
public:
    virtual QByteArray GetQuery() = 0;
    // A copy of the stream (empty: every contract passes); compiled again on the next match.
    virtual void SetQuery(const QByteArray& stream) = 0;
    // Some contract version of the employee passes.
    virtual bool Matches(IBOTooline* tooline, quint16 aasta, quint16 kuu) = 0;
    virtual bool Matches(IBOTooleping* leping, quint16 aasta, quint16 kuu) = 0;
    // Deletes from a contract list the contracts that do not pass, what the conditions ask of the contracts
    // read for the whole list at once; other lists stay as they are.
    virtual void RemoveNonMatchingItems(IBOList* list, quint16 aasta, quint16 kuu) = 0;
};

class TBOToolepinguteFilter : public TBOBase, public virtual IBOToolepinguteFilter {
    WEX_BO_CLASS(TBOToolepinguteFilter)
public:
    QUuid GetBOGUID() override { return IBOToolepinguteFilter::iid(); }

    QByteArray GetQuery() override { return m_query; }
    void SetQuery(const QByteArray& stream) override;
    bool Matches(IBOTooline* tooline, quint16 aasta, quint16 kuu) override;
    bool Matches(IBOTooleping* leping, quint16 aasta, quint16 kuu) override;
    void RemoveNonMatchingItems(IBOList* list, quint16 aasta, quint16 kuu) override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override {}

private:
    // The root term, compiled when there is none; a failed compile is tried again on the next match.
    IToolepinguFilterTerm* term();

    QByteArray m_query;
    Ref<IToolepinguFilterTerm> m_term;
};
