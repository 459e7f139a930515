#pragma once
// Typed queries: a list of business objects chosen by a condition tree over properties, with joins to other
// types or tables, an order and named parameters. The mapper of the list's type compiles it to SQL once
// and fills it (cQFilter.h holds the classes, the mapper base the compiler).

#include "opf/BOList.h"

#include <QVariant>

#include <functional>
#include <vector>

struct PropInfo;

enum TQFilterNodeKind : quint8 { fnkTerm, fnkNOT, fnkAND, fnkOR, fnkSQL, fnkValue };
enum TQFilterTermOperator : quint8 { ftoEq, ftoLT, ftoGT, ftoLTEq, ftoGTEq, ftoNotEq, ftoIsNULL, ftoNotNULL, ftoStarting };
// How a join meets its master: 0 inner join, 1 left join.
enum TQueryJoinKind : quint8 { jkInner = 0, jkLeft = 1 };

// The type of a term made without one and the child type of a join to a table named by text.
const QUuid& QueryNoBOType();

class IQFilterNode;
class IQFilterTerm;
class IQueryJOIN;
class IQueryBOList;

using TQFilterNodes = std::vector<Ref<IQFilterNode>>;
using TQFParameters = std::vector<Ref<IQFilterTerm>>;
using TJoinArray = std::vector<Ref<IQueryJOIN>>;

// A business object as a term value (a variant holds integers, reals, texts, Booleans, dates or objects).
QVariant BOVariant(IBOBase* bo);
// The object a value holds, or nil.
Ref<IBOBase> VariantBO(const QVariant& value);

class IQFilterNode : public virtual RefCounted {
    WEX_INTERFACE(IQFilterNode, "{06D6C625-EB81-4C36-9269-137AC3EE8697}")
public:
    virtual TQFilterNodeKind GetNodeKind() = 0;
    // A new two-operand node: this node left, node right.
    virtual Ref<IQFilterNode> _AND(IQFilterNode* node) = 0;
    virtual Ref<IQFilterNode> _OR(IQFilterNode* node) = 0;
    // The operand when this node is a NOT, else a new NOT of this node.
    virtual Ref<IQFilterNode> _NOT() = 0;
};

class IQFilterTerm : public virtual IQFilterNode {
    WEX_INTERFACE(IQFilterTerm, "{CC0AABC5-3DDD-478A-9E56-5BBB30B670EB}")
public:
    virtual TQFilterTermOperator GetOperation() = 0;
    virtual QUuid GetBOClass() = 0;
    virtual Ref<IQueryJOIN> GetJoin() = 0;
    virtual QString GetPropName() = 0;
    virtual QVariant GetValue() = 0;
    virtual QString GetParamName() = 0;
    virtual const PropInfo* GetPropInfo() = 0;  // nullptr until set
    virtual QString GetCaption() = 0;
    virtual void SetCaption(const QString& value) = 0;  // trimmed
    virtual void SetPropInfo(const PropInfo* value) = 0;
    virtual void SetValue(const QVariant& value) = 0;
};

class IQFilterNodeList : public virtual IQFilterNode {
    WEX_INTERFACE(IQFilterNodeList, "{065C3BCE-F44C-4A74-B390-9A673A8306B1}")
public:
    virtual int GetCount() = 0;
    virtual Ref<IQFilterNode> GetItem(int index) = 0;
};

class IQFilterUnaryNode : public virtual IQFilterNode {
    WEX_INTERFACE(IQFilterUnaryNode, "{6F259892-3007-4272-A4DD-AEF75C00C095}")
public:
    virtual Ref<IQFilterNode> GetExpression() = 0;
};

class IQFilterBinaryNode : public virtual IQFilterNode {
    WEX_INTERFACE(IQFilterBinaryNode, "{416CFC4B-C295-48B2-9429-72036093A8BD}")
public:
    virtual Ref<IQFilterNode> GetOperandL() = 0;
    virtual Ref<IQFilterNode> GetOperandR() = 0;
};

// Compiles an SQL node's parameter node into condition text, appending the parameters it meets.
using TQFilterSQLCompiler = std::function<QString(IQFilterTerm* paramNode, TQFParameters& params)>;

class IQFilterSQL : public virtual IQFilterNode {
    WEX_INTERFACE(IQFilterSQL, "{176B53DB-652C-490E-AC85-273A81CED705}")
public:
    // The SQL text; with a parameter node every "{params}" (any case) becomes the compiler's text for it.
    virtual QString GetSQL(TQFParameters& params, const TQFilterSQLCompiler& compiler) = 0;
    virtual Ref<IQFilterTerm> GetParam() = 0;
};

class IQueryFilter;
using TQFilterTermCallback = std::function<void(IQueryFilter* filter, IQFilterTerm* term)>;

class IQueryFilter : public virtual RefCounted {
    WEX_INTERFACE(IQueryFilter, "{B278156F-33F5-4419-B6BB-DED114C70FA6}")
public:
    // Terms (value terms and the parameter nodes of SQL nodes included) that have a parameter name.
    virtual int GetParamCount() = 0;
    virtual Ref<IQFilterNode> GetFilterRoot() = 0;
    // The named term's value (any case); EBOError "Tundmatu filtri parameeter ..." for an unknown name.
    virtual QVariant GetParamByName(const QString& name) = 0;
    virtual void SetParamByName(const QString& name, const QVariant& value) = 0;
    virtual Ref<IQFilterTerm> GetParameter(const QString& name) = 0;  // nil when none
    // A new term without join; it becomes the root when the filter has none. Combine it yourself otherwise.
    virtual Ref<IQFilterNode> _Term(const QUuid& boType, const QString& propName, const QVariant& value,
                                    TQFilterTermOperator op = ftoEq, const QString& paramName = QString()) = 0;
    // root := AND(root, node); the new root.
    virtual Ref<IQFilterNode> _AND(IQFilterNode* node) = 0;
    // root := AND(root, AND(nodes...)), or the multi-operand AND alone without a root.
    virtual Ref<IQFilterNode> _AND(const TQFilterNodes& nodes) = 0;
    virtual Ref<IQFilterNode> _OR(IQFilterNode* node) = 0;
    // root := NOT(root), also over a root that already is a NOT.
    virtual Ref<IQFilterNode> _NOT() = 0;
    virtual void _SetROOT(IQFilterNode* node) = 0;
    // Depth-first, operands in order: every term, value term and parameter node of an SQL node.
    virtual void ForEachTerm(const TQFilterTermCallback& callback) = 0;
};

class IQueryJOINs : public virtual RefCounted {
    WEX_INTERFACE(IQueryJOINs, "{6BAFDA16-09D8-41AD-9D0D-849C16F86239}")
public:
    virtual QString _DescriptionStr() = 0;  // "ChildCount: <n>"
    // The type the children join from: the list's ID-field type for the root, the child type for a join.
    virtual QUuid GetBOClass() = 0;
    virtual Ref<IQueryJOIN> GetChild(int index) = 0;  // nil outside the children
    virtual int GetChildCount() = 0;
    // The first equal join, depth-first, each join before its children (keys and table names in any case;
    // the alias is not compared); nil when none.
    virtual Ref<IQueryJOIN> IsJoined(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind,
                                     const QString& childKey, const QUuid& childType) = 0;
    virtual Ref<IQueryJOIN> IsJoined(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind,
                                     const QString& childKey, const QString& childTable) = 0;
    // A new child join from this node's type; an empty alias is generated ("J_<n>").
    virtual Ref<IQueryJOIN> JOIN(const QString& masterKey, const QUuid& childType, const QString& childKey,
                                 const QString& alias = QString()) = 0;
    virtual Ref<IQueryJOIN> LeftJOIN(const QString& masterKey, const QUuid& childType, const QString& childKey,
                                     const QString& alias = QString()) = 0;
    // A left join to a table named by text; the child key is written as given (it may carry more conditions).
    virtual Ref<IQueryJOIN> LeftJOIN(const QString& masterKey, const QString& childTable, const QString& childKey,
                                     const QString& alias = QString()) = 0;
    virtual void SetJOINs(const TJoinArray& joins) = 0;
    virtual void SetEmpty() = 0;
};

class IQueryJOIN : public virtual IQueryJOINs {
    WEX_INTERFACE(IQueryJOIN, "{7AF737C5-9838-4896-9E05-09E8D3E0FD6C}")
public:
    virtual QUuid GetMasterBOClass() = 0;
    virtual QString GetMasterKey() = 0;
    virtual QUuid GetChildBOClass() = 0;  // QueryNoBOType() for a join to a table
    virtual QString GetChildKey() = 0;
    virtual TQueryJoinKind GetJoinKind() = 0;
    virtual QString GetChildTableName() = 0;  // empty for a join to a type
    virtual QString GetAlias() = 0;
    virtual Ref<IQueryJOIN> GetMaster() = 0;  // nil for a join directly under the list
    virtual Ref<IQueryJOIN> AddChild(const QUuid& childType, const QString& childKey, TQueryJoinKind kind,
                                     const QString& masterKey, const QString& alias = QString()) = 0;
};

class IQueryOrderBy : public virtual RefCounted {
    WEX_INTERFACE(IQueryOrderBy, "{A1C76A12-AE7D-43EB-82C6-CDC3CC57C387}")
public:
    virtual QUuid GetBOClass() = 0;
    virtual bool GetIsAscending() = 0;
    virtual QString GetPropName() = 0;
    virtual Ref<IQueryOrderBy> GetNextItem() = 0;
    virtual Ref<IQueryJOIN> GetJoin() = 0;  // nil when ordered on a type
    // False exactly when other has the same flag, property (any case), type and an equal rest of the chain;
    // joins are not compared.
    virtual bool IsDifferent(IQueryOrderBy* other) = 0;
    // Appended at the end of the chain; the new item.
    virtual Ref<IQueryOrderBy> AddItem(const QUuid& boType, const QString& propName, bool ascending = true) = 0;
    virtual Ref<IQueryOrderBy> AddItem(IQueryJOIN* join, const QString& propName, bool ascending = true) = 0;
};

// Turns a query list into its statement and the compiled filter (the same root with the parameter terms
// in the order the statement names them).
using TQueryListCompiler = std::function<void(IQueryBOList* list, QString& sql, Ref<IQueryFilter>& filter)>;

// The typed query list as callers, the data manager and the mappers see it.
class IQueryBOList : public virtual IBOList {
    WEX_INTERFACE(IQueryBOList, "{F72534C1-7C31-431D-B468-09F8A23D4BCC}")
public:
    virtual QString GetIDField() = 0;
    virtual bool GetDistinct() = 0;
    virtual Ref<IQueryFilter> GetFilter() = 0;  // created empty on first call
    virtual Ref<IQueryJOINs> GetJoins() = 0;    // created empty on first call
    virtual Ref<IQueryOrderBy> GetOrderBy() = 0;  // nil = no order
    virtual QString GetSQLString() = 0;           // empty = compiled on the next load
    virtual QUuid GetIDFieldClass() = 0;
    // Load with the distinct flag (and order); a change of either recompiles. True when any item loaded.
    virtual bool Load(bool distinct) = 0;
    virtual bool Load(IQueryOrderBy* orderBy, bool distinct) = 0;
    virtual Ref<IQueryOrderBy> AddOrderBy(const QUuid& boType, const QString& propName, bool ascending = true) = 0;
    virtual Ref<IQueryOrderBy> AddOrderBy(IQueryJOIN* join, const QString& propName, bool ascending = true) = 0;
    virtual void ClearOrderBy() = 0;
    virtual void Add(IBOBase* bo) = 0;
    // Keeps the compiler's statement and takes its compiled filter.
    virtual void CompileQueryFilter(const TQueryListCompiler& compiler) = 0;
};
