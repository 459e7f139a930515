#pragma once
// The query model: query lists, their condition trees with parameters, joins with generated aliases and
// the order chain. A list starts with no statement; its first load has the mapper compile one, and later
// loads reuse it until something that changes the statement clears it.
//
// Building a query:
//   auto list = makeRef<TQueryBOList>(IBOTooleping::iid(), true);
//   Ref<IQueryJOIN> tootaja = list->GetJoins()->JOIN("Tooline", IBOTooline::iid(), "ID");
//   Ref<IQueryFilter> f = list->GetFilter();
//   f->_Term(IBOTooleping::iid(), "Alates", date, ftoLTEq, "Kuni");   // the first term becomes the root
//   f->_AND(f->_Term(IBOTooleping::iid(), "Projekt", BOVariant(projekt)));
//   list->AddOrderBy(tootaja, "Perenimi");
//   list->Load(false);                  // compiles, binds :Kuni, fills the list
//   f->SetParamByName("Kuni", other);   // values change without recompiling
//   list->Refresh();

#include "opf/QueryIntf.h"

// The process-wide counter behind generated join aliases; tests set it to get known aliases.
void ResetQueryJoinCounter(int value = 0);

class TQueryBOList;

class TQFilterBaseNode : public virtual IQFilterNode {
public:
    Ref<IQFilterNode> _AND(IQFilterNode* node) override;
    Ref<IQFilterNode> _OR(IQFilterNode* node) override;
    Ref<IQFilterNode> _NOT() override;
};

class TQFilterTerm : public TQFilterBaseNode, public virtual IQFilterTerm {
public:
    TQFilterTerm(const QUuid& boType, IQueryJOIN* join, const QString& paramName, const QVariant& value,
                 TQFilterTermOperator op, const QString& propName);
    // A term without a business-object type (a column of a joined table).
    TQFilterTerm(IQueryJOIN* join, const QString& paramName, const QVariant& value, TQFilterTermOperator op,
                 const QString& propName);

    TQFilterNodeKind GetNodeKind() override { return fnkTerm; }
    TQFilterTermOperator GetOperation() override { return m_op; }
    QUuid GetBOClass() override { return m_boType; }
    Ref<IQueryJOIN> GetJoin() override { return m_join; }
    QString GetPropName() override { return m_propName; }
    QVariant GetValue() override { return m_value; }
    QString GetParamName() override { return m_paramName; }
    const PropInfo* GetPropInfo() override { return m_propInfo; }
    QString GetCaption() override { return m_caption; }
    void SetCaption(const QString& value) override { m_caption = value.trimmed(); }
    void SetPropInfo(const PropInfo* value) override { m_propInfo = value; }
    void SetValue(const QVariant& value) override { m_value = value; }

protected:
    TQFilterTerm(const QUuid& boType, const QString& paramName, const QVariant& value, const QString& caption);

private:
    QString m_paramName;
    QString m_caption;
    TQFilterTermOperator m_op = ftoEq;
    QUuid m_boType;
    QString m_propName;
    QVariant m_value;
    const PropInfo* m_propInfo = nullptr;
    Ref<IQueryJOIN> m_join;
};

// A bare parameter marker (":Name") for SQL nodes; its property information tells how to bind it.
class TQFilterValueTerm : public TQFilterTerm {
public:
    TQFilterValueTerm(const QVariant& value, const QString& paramName, const QString& caption);
    TQFilterNodeKind GetNodeKind() override { return fnkValue; }
};

class TQFilterSQL : public TQFilterBaseNode, public virtual IQFilterSQL {
public:
    TQFilterSQL(const QString& sql, IQFilterTerm* paramNode);
    TQFilterNodeKind GetNodeKind() override { return fnkSQL; }
    QString GetSQL(TQFParameters& params, const TQFilterSQLCompiler& compiler) override;
    Ref<IQFilterTerm> GetParam() override { return m_param; }

private:
    QString m_sql;
    Ref<IQFilterTerm> m_param;
};

class TQFilterUnaryNode : public TQFilterBaseNode, public virtual IQFilterUnaryNode, public virtual IQFilterNodeList {
public:
    explicit TQFilterUnaryNode(IQFilterNode* operand);
    Ref<IQFilterNode> GetExpression() override { return m_operand; }
    int GetCount() override { return 1; }
    Ref<IQFilterNode> GetItem(int index) override;

private:
    Ref<IQFilterNode> m_operand;
};

class TQFilterNOT : public TQFilterUnaryNode {
public:
    using TQFilterUnaryNode::TQFilterUnaryNode;
    TQFilterNodeKind GetNodeKind() override { return fnkNOT; }
};

class TQFilterBinaryNode : public TQFilterBaseNode, public virtual IQFilterBinaryNode, public virtual IQFilterNodeList {
public:
    TQFilterBinaryNode(IQFilterNode* left, IQFilterNode* right);
    Ref<IQFilterNode> GetOperandL() override { return m_left; }
    Ref<IQFilterNode> GetOperandR() override { return m_right; }
    int GetCount() override { return 2; }
    Ref<IQFilterNode> GetItem(int index) override;

private:
    Ref<IQFilterNode> m_left;
    Ref<IQFilterNode> m_right;
};

class TQFilterAND : public TQFilterBinaryNode {
public:
    using TQFilterBinaryNode::TQFilterBinaryNode;
    TQFilterNodeKind GetNodeKind() override { return fnkAND; }
};

class TQFilterOR : public TQFilterBinaryNode {
public:
    using TQFilterBinaryNode::TQFilterBinaryNode;
    TQFilterNodeKind GetNodeKind() override { return fnkOR; }
};

// Two or more operands joined by one AND or OR.
class TQFilterMultyNode : public TQFilterBaseNode, public virtual IQFilterNodeList {
public:
    TQFilterMultyNode(const TQFilterNodes& operands, TQFilterNodeKind kind);
    TQFilterNodeKind GetNodeKind() override { return m_kind; }
    int GetCount() override { return static_cast<int>(m_operands.size()); }
    Ref<IQFilterNode> GetItem(int index) override;

private:
    TQFilterNodes m_operands;
    TQFilterNodeKind m_kind;
};

class TQueryFilter : public virtual IQueryFilter {
public:
    explicit TQueryFilter(TQueryBOList* list);
    // The compiler's result: the parameter terms in the order the statement names them.
    TQueryFilter(TQueryBOList* list, const TQFParameters& params, IQFilterNode* root);

    int GetParamCount() override;
    Ref<IQFilterNode> GetFilterRoot() override { return m_root; }
    QVariant GetParamByName(const QString& name) override;
    void SetParamByName(const QString& name, const QVariant& value) override;
    Ref<IQFilterTerm> GetParameter(const QString& name) override;
    Ref<IQFilterNode> _Term(const QUuid& boType, const QString& propName, const QVariant& value,
                            TQFilterTermOperator op = ftoEq, const QString& paramName = QString()) override;
    Ref<IQFilterNode> _AND(IQFilterNode* node) override;
    Ref<IQFilterNode> _AND(const TQFilterNodes& nodes) override;
    Ref<IQFilterNode> _OR(IQFilterNode* node) override;
    Ref<IQFilterNode> _NOT() override;
    void _SetROOT(IQFilterNode* node) override;
    void ForEachTerm(const TQFilterTermCallback& callback) override;

    const TQFParameters& compiledParams() const { return m_params; }
    // The statement no longer matches the filter: the list compiles again, the parameter array is dropped.
    void SetMustRecompile();
    // Takes root and parameters of a compiled filter, so handles to this filter stay the list's filter.
    void adoptCompiled(const TQueryFilter& compiled);
    void detachList() { m_list = nullptr; }

private:
    void setRoot(IQFilterNode* node);

    TQueryBOList* m_list;  // the owning list; not counted
    Ref<IQFilterNode> m_root;
    TQFParameters m_params;
};

class TQueryJOINs : public virtual IQueryJOINs {
public:
    explicit TQueryJOINs(TQueryBOList* list);

    QString _DescriptionStr() override;
    QUuid GetBOClass() override;
    Ref<IQueryJOIN> GetChild(int index) override;
    int GetChildCount() override { return static_cast<int>(m_children.size()); }
    Ref<IQueryJOIN> IsJoined(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind,
                             const QString& childKey, const QUuid& childType) override;
    Ref<IQueryJOIN> IsJoined(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind,
                             const QString& childKey, const QString& childTable) override;
    Ref<IQueryJOIN> JOIN(const QString& masterKey, const QUuid& childType, const QString& childKey,
                         const QString& alias = QString()) override;
    Ref<IQueryJOIN> LeftJOIN(const QString& masterKey, const QUuid& childType, const QString& childKey,
                             const QString& alias = QString()) override;
    Ref<IQueryJOIN> LeftJOIN(const QString& masterKey, const QString& childTable, const QString& childKey,
                             const QString& alias = QString()) override;
    void SetJOINs(const TJoinArray& joins) override;
    void SetEmpty() override;

    void detachList() { m_list = nullptr; }

protected:
    // Appends a join made under this node (master join = this node when it is a join).
    virtual Ref<IQueryJOIN> addJoin(TQueryJoinKind kind, const QString& masterKey, const QUuid& childType,
                                    const QString& childTable, const QString& childKey, const QString& alias);
    // Whether this node itself is the join looked for (the root never is).
    virtual bool matches(const QUuid&, const QString&, TQueryJoinKind, const QString&, const QUuid&, const QString&, bool)
    {
        return false;
    }
    // This node when it matches, else the first match among the children (each before its own children).
    Ref<IQueryJOIN> findJoin(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind,
                             const QString& childKey, const QUuid& childType, const QString& childTable, bool byTable);

    TJoinArray m_children;

private:
    TQueryBOList* m_list;  // the owning list for the root, nullptr for a join; not counted
};

class TQueryJOIN : public TQueryJOINs, public virtual IQueryJOIN {
public:
    // A join to a business-object type.
    TQueryJOIN(const QUuid& masterType, const QString& alias, TQueryJoinKind kind, const QString& childKey,
               const QString& masterKey, const QUuid& childType);
    // A join to a table named by text.
    TQueryJOIN(const QUuid& masterType, const QString& alias, TQueryJoinKind kind, const QString& childKey,
               const QString& masterKey, const QString& childTable);
    ~TQueryJOIN() override;

    QUuid GetBOClass() override { return m_childType; }
    QUuid GetMasterBOClass() override { return m_masterType; }
    QString GetMasterKey() override { return m_masterKey; }
    QUuid GetChildBOClass() override { return m_childType; }
    QString GetChildKey() override { return m_childKey; }
    TQueryJoinKind GetJoinKind() override { return m_kind; }
    QString GetChildTableName() override { return m_childTable; }
    QString GetAlias() override { return m_alias; }
    Ref<IQueryJOIN> GetMaster() override { return m_master; }
    Ref<IQueryJOIN> AddChild(const QUuid& childType, const QString& childKey, TQueryJoinKind kind,
                             const QString& masterKey, const QString& alias = QString()) override;

    // Set by the master that holds this join (not counted: the master holds the child).
    void setMaster(TQueryJOIN* master) { m_master = master; }

protected:
    Ref<IQueryJOIN> addJoin(TQueryJoinKind kind, const QString& masterKey, const QUuid& childType,
                            const QString& childTable, const QString& childKey, const QString& alias) override;
    bool matches(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind, const QString& childKey,
                 const QUuid& childType, const QString& childTable, bool byTable) override;

private:
    TQueryJoinKind m_kind;
    QUuid m_masterType;
    QUuid m_childType;
    QString m_masterKey;
    QString m_childKey;
    QString m_childTable;
    QString m_alias;
    TQueryJOIN* m_master = nullptr;
};

class TQueryOrderByItem : public virtual IQueryOrderBy {
public:
    TQueryOrderByItem(const QUuid& boType, bool ascending, const QString& propName);
    TQueryOrderByItem(IQueryJOIN* join, bool ascending, const QString& propName);

    QUuid GetBOClass() override { return m_boType; }
    bool GetIsAscending() override { return m_ascending; }
    QString GetPropName() override { return m_propName; }
    Ref<IQueryOrderBy> GetNextItem() override { return m_next; }
    Ref<IQueryJOIN> GetJoin() override { return m_join; }
    bool IsDifferent(IQueryOrderBy* other) override;
    Ref<IQueryOrderBy> AddItem(const QUuid& boType, const QString& propName, bool ascending = true) override;
    Ref<IQueryOrderBy> AddItem(IQueryJOIN* join, const QString& propName, bool ascending = true) override;

private:
    Ref<IQueryOrderBy> append(Ref<IQueryOrderBy> item);

    bool m_ascending;
    QUuid m_boType;
    QString m_propName;
    Ref<IQueryJOIN> m_join;
    Ref<IQueryOrderBy> m_next;
};

class TQueryBOList : public virtual IEditableBOList, public virtual IQueryBOList {
public:
    // The listed type is also the type whose key is selected ("ID").
    TQueryBOList(const QUuid& type, bool lazyLoad);
    // Selects the key property idField of idFieldType's table instead.
    TQueryBOList(const QUuid& type, bool lazyLoad, const QString& idField, const QUuid& idFieldType);
    ~TQueryBOList() override;

    // IBOList
    QUuid GetBOGUID() override { return m_type; }
    bool IsListOf(const QUuid& type) override { return m_type == type; }
    Ref<IBOBase> GetItem(int index) override;
    int GetCount() override { return static_cast<int>(m_items.size()); }
    int IndexOf(IBOBase* bo) override;  // EBOError "Vale BO class!" for an object of another type
    int IndexOf(TBOID id) override;
    IOPFFilterBuilder* GetFilterBuilder() override { return nullptr; }
    bool GetLazyLoad() override { return m_lazy; }
    void SetLazyLoad(bool value) override { m_lazy = value; }
    void GetDescriptions(QStringList& strings) override;
    // Empties the list and has the data manager load it (compiling first when there is no statement).
    bool Refresh() override;
    // A query list takes its order as items (AddOrderBy), not as text: raises.
    bool RefreshOrdered(const QString& orderBy) override;

    // IEditableBOList
    bool Delete(IBOBase* bo) override;
    bool DeleteAt(int index) override;
    // Text filters are not for query lists: raises.
    bool Load(const QString& filter, const QString& orderBy, bool distinct = false) override;
    void Add(IBOBase* bo) override;

    // IQueryBOList
    QString GetIDField() override { return m_idField; }
    bool GetDistinct() override { return m_distinct; }
    Ref<IQueryFilter> GetFilter() override;
    Ref<IQueryJOINs> GetJoins() override;
    Ref<IQueryOrderBy> GetOrderBy() override { return m_orderBy; }
    QString GetSQLString() override { return m_sql; }
    QUuid GetIDFieldClass() override { return m_idFieldType; }
    bool Load(bool distinct) override;
    bool Load(IQueryOrderBy* orderBy, bool distinct) override;
    Ref<IQueryOrderBy> AddOrderBy(const QUuid& boType, const QString& propName, bool ascending = true) override;
    Ref<IQueryOrderBy> AddOrderBy(IQueryJOIN* join, const QString& propName, bool ascending = true) override;
    void ClearOrderBy() override;
    void CompileQueryFilter(const TQueryListCompiler& compiler) override;

    // The statement must be compiled again before the next load.
    void ClearSQL() { m_sql.clear(); }

private:
    QUuid m_type;
    bool m_lazy;
    bool m_distinct = false;
    Ref<IQueryOrderBy> m_orderBy;
    Ref<IQueryFilter> m_filter;
    Ref<IQueryJOINs> m_joins;
    QString m_idField;
    QUuid m_idFieldType;
    QString m_sql;
    std::vector<Ref<IBOBase>> m_items;
};
