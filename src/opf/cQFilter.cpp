/*
 * Describes a query for business objects as a tree of conditions, a tree of joins and a chain of
 * order items. TQueryBOList creates filter and joins on first request, and a load hands the list
 * to the data service. CompileQueryFilter lets a callback turn the list into SQL, then keeps the
 * text and the compiled filter. Changes to the filter root, first-level joins, order or distinct
 * flag call the list's ClearSQL. Filter and joins point back to the list, so its destructor cuts
 * those links.
 */
#include "opf/cQFilter.h"

#include "opf/OPFGlobal.h"

namespace {

// Numbers the generated join aliases over the whole run, so two lists never share one.
int s_joinCounter = 0;

// Parameter names, property names, key fields and table names all compare through here, without
// regard to letter case.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Being noreturn, it can end a function that must return a value, as in
// TQFilterBinaryNode::GetItem.
[[noreturn]] void listIndexError(int index)
{
    throw EBOError(QStringLiteral("List Index out of bounds! (%1)").arg(index));
}

Ref<IQFilterNode> multiNode(const TQFilterNodes& nodes, TQFilterNodeKind kind)
{
    return Ref<IQFilterNode>(new TQFilterMultyNode(nodes, kind));
}

// Depth-first over the tree, operands in order: each term, value term and SQL parameter node.
void walkTerms(IQFilterNode* node, const std::function<void(IQFilterTerm*)>& visit)
{
    // Lets a filter without a root be walked as one without terms.
    if (!node)
        return;
    switch (node->GetNodeKind()) {
    case fnkTerm:
    case fnkValue:
        if (auto* t = supports<IQFilterTerm>(node))
            visit(t);
        return;
    case fnkSQL:
        // The parameter of an SQL node is not an operand, so it is fetched here and visited as a
        // term. An SQL node without one adds nothing to the walk.
        if (auto* s = supports<IQFilterSQL>(node))
            if (Ref<IQFilterTerm> p = s->GetParam())
                visit(p.get());
        return;
    default:
        break;
    }
    // Whatever is neither term nor SQL is entered through the list interface, so a new operator
    // node that offers it needs no change here.
    if (auto* l = supports<IQFilterNodeList>(node))
        for (int i = 0; i < l->GetCount(); ++i)
            walkTerms(l->GetItem(i).get(), visit);
}

}  // namespace

void ResetQueryJoinCounter(int value)
{
    // The next alias uses value + 1, so 0 makes it "J_1". Aliases handed out before the reset can
    // then come up again.
    s_joinCounter = value;
}

const QUuid& QueryNoBOType()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QUuid id(QStringLiteral("{FFFFFFFF-0000-0000-0000-FFFFFFFFFFFF}"));
    return id;
}

QVariant BOVariant(IBOBase* bo)
{
    // The variant holds a counted reference, so the object lives at least as long as the variant.
    return QVariant::fromValue(Ref<IBOBase>(bo));
}

Ref<IBOBase> VariantBO(const QVariant& value)
{
    // Only the exact type counts and no conversion is tried: a variant with any other content
    // gives an empty reference.
    if (value.metaType() == QMetaType::fromType<Ref<IBOBase>>())
        return value.value<Ref<IBOBase>>();
    return {};
}

// --- nodes

Ref<IQFilterNode> TQFilterBaseNode::_AND(IQFilterNode* node)
{
    // Returns a new node with this one on the left and changes nothing in place, so a caller that
    // ignores the result has added no condition.
    return Ref<IQFilterNode>(new TQFilterAND(this, node));
}

Ref<IQFilterNode> TQFilterBaseNode::_OR(IQFilterNode* node)
{
    return Ref<IQFilterNode>(new TQFilterOR(this, node));
}

Ref<IQFilterNode> TQFilterBaseNode::_NOT()
{
    // Two negations cancel: NOT applied to NOT a gives back a instead of a third node.
    if (GetNodeKind() == fnkNOT)
        if (auto* u = supports<IQFilterUnaryNode>(static_cast<IQFilterNode*>(this)))
            return u->GetExpression();
    return Ref<IQFilterNode>(new TQFilterNOT(this));
}

TQFilterTerm::TQFilterTerm(const QUuid& boType, IQueryJOIN* join, const QString& paramName, const QVariant& value,
                           TQFilterTermOperator op, const QString& propName)
    : m_paramName(paramName.trimmed()), m_op(op), m_boType(boType), m_propName(propName), m_value(value), m_join(join)
{
}

// A term given by its join alone carries QueryNoBOType as its class.
TQFilterTerm::TQFilterTerm(IQueryJOIN* join, const QString& paramName, const QVariant& value, TQFilterTermOperator op,
                           const QString& propName)
    : TQFilterTerm(QueryNoBOType(), join, paramName, value, op, propName)
{
}

TQFilterTerm::TQFilterTerm(const QUuid& boType, const QString& paramName, const QVariant& value, const QString& caption)
    : m_paramName(paramName.trimmed()), m_caption(caption.trimmed()), m_boType(boType), m_value(value)
{
}

TQFilterValueTerm::TQFilterValueTerm(const QVariant& value, const QString& paramName, const QString& caption)
    : TQFilterTerm(IBOBase::iid(), paramName, value, caption)
{
}

TQFilterSQL::TQFilterSQL(const QString& sql, IQFilterTerm* paramNode)
    : m_sql(sql.trimmed()), m_param(paramNode)
{
}

QString TQFilterSQL::GetSQL(TQFParameters& params, const TQFilterSQLCompiler& compiler)
{
    // Without a parameter node the text goes out unchanged and no compiler is needed.
    if (!m_param)
        return m_sql;
    if (!compiler)
        throw EBOError(QStringLiteral("Compiler callback isn't assigned"));
    // The callback gets params by reference along with the node, and its text replaces each
    // {params} in any letter case: with ":p1", "x IN ({Params})" becomes "x IN (:p1)".
    const QString text = compiler(m_param.get(), params);
    // Works on a copy because replace changes the string in place, and m_sql must keep its
    // placeholder for the next compilation.
    QString sql = m_sql;
    return sql.replace(QStringLiteral("{params}"), text, Qt::CaseInsensitive);
}

TQFilterUnaryNode::TQFilterUnaryNode(IQFilterNode* operand)
    : m_operand(operand)
{
}

Ref<IQFilterNode> TQFilterUnaryNode::GetItem(int index)
{
    if (index != 0)
        throw EBOError(QStringLiteral("Index out of range! (%1)").arg(index));
    return m_operand;
}

TQFilterBinaryNode::TQFilterBinaryNode(IQFilterNode* left, IQFilterNode* right)
    : m_left(left), m_right(right)
{
}

Ref<IQFilterNode> TQFilterBinaryNode::GetItem(int index)
{
    if (index == 0)
        return m_left;
    if (index == 1)
        return m_right;
    listIndexError(index);
}

TQFilterMultyNode::TQFilterMultyNode(const TQFilterNodes& operands, TQFilterNodeKind kind)
    : m_operands(operands), m_kind(kind)
{
    // The array forms of TQueryFilter::_AND and _OR build this node, so they too refuse an array
    // with fewer than two conditions.
    if (operands.size() < 2)
        throw EBOError(QStringLiteral("Operande peab olema vähemalt kaks!"));
    if (kind != fnkAND && kind != fnkOR)
        throw EBOError(QStringLiteral("Lubatud operatsioonid on AND ja OR!"));
}

Ref<IQFilterNode> TQFilterMultyNode::GetItem(int index)
{
    // Checked here too: an index past the operands must not read past the array.
    if (index < 0 || index >= GetCount())
        listIndexError(index);
    return m_operands[static_cast<size_t>(index)];
}

// --- TQueryFilter

TQueryFilter::TQueryFilter(TQueryBOList* list)
    : m_list(list)
{
}

// Takes a finished root with its parameters and does not go through setRoot, which would clear
// those parameters.
TQueryFilter::TQueryFilter(TQueryBOList* list, const TQFParameters& params, IQFilterNode* root)
    : m_list(list), m_root(root), m_params(params)
{
}

void TQueryFilter::SetMustRecompile()
{
    // The collected parameters belong to the tree as it was compiled, so they go whenever the tree
    // changes. m_list may be null, for instance after the list has been destroyed.
    m_params.clear();
    if (m_list)
        m_list->ClearSQL();
}

void TQueryFilter::adoptCompiled(const TQueryFilter& compiled)
{
    // Assigns the members directly: setRoot would clear the parameters and the list's statement
    // just when a compilation delivers them.
    m_root = compiled.m_root;
    m_params = compiled.m_params;
}

void TQueryFilter::setRoot(IQFilterNode* node)
{
    m_root = node;
    SetMustRecompile();
}

void TQueryFilter::ForEachTerm(const TQFilterTermCallback& callback)
{
    // Terms without a parameter name are visited too. The callback must not replace the root,
    // because the walk goes on through plain pointers to the old nodes.
    walkTerms(m_root.get(), [&](IQFilterTerm* t) { callback(this, t); });
}

int TQueryFilter::GetParamCount()
{
    int n = 0;
    // Counts terms, not distinct names: a name used by two terms counts twice.
    walkTerms(m_root.get(), [&](IQFilterTerm* t) {
        if (!t->GetParamName().isEmpty())
            ++n;
    });
    return n;
}

Ref<IQFilterTerm> TQueryFilter::GetParameter(const QString& name)
{
    // After a compilation the collected parameters alone decide, and a name missing from them is
    // not looked up in the tree. Before it, the tree itself is searched.
    if (!m_params.empty()) {
        for (const Ref<IQFilterTerm>& t : m_params)
            if (sameText(t->GetParamName(), name))
                return t;
        return {};
    }
    Ref<IQFilterTerm> found;
    // The walk cannot be stopped early, so the check on found keeps the first match from being
    // overwritten by later ones.
    walkTerms(m_root.get(), [&](IQFilterTerm* t) {
        if (!found && sameText(t->GetParamName(), name))
            found = t;
    });
    return found;
}

QVariant TQueryFilter::GetParamByName(const QString& name)
{
    Ref<IQFilterTerm> t = GetParameter(name);
    if (!t)
        throw EBOError(QStringLiteral("Tundmatu filtri parameeter \"%1\".").arg(name));
    return t->GetValue();
}

void TQueryFilter::SetParamByName(const QString& name, const QVariant& value)
{
    Ref<IQFilterTerm> t = GetParameter(name);
    if (!t)
        throw EBOError(QStringLiteral("Tundmatu filtri parameeter \"%1\".").arg(name));
    // Changes the value of the first matching term only and does not call SetMustRecompile, so the
    // collected parameters stay in place.
    t->SetValue(value);
}

Ref<IQFilterNode> TQueryFilter::_Term(const QUuid& boType, const QString& propName, const QVariant& value,
                                      TQFilterTermOperator op, const QString& paramName)
{
    Ref<IQFilterNode> term(new TQFilterTerm(boType, nullptr, paramName, value, op, propName));
    // Only the first term becomes the root. Later ones are returned unattached and have no effect
    // until they are joined in: _Term for a, then _AND with the _Term for b, gives a AND b.
    if (!m_root)
        setRoot(term.get());
    return term;
}

Ref<IQFilterNode> TQueryFilter::_AND(IQFilterNode* node)
{
    if (!m_root)
        throw EBOError(QStringLiteral("AND operatsiooni lisamiseks peab filtril olema juur!"));
    // The new node takes the old root as its left operand. The temporary reference lives until the
    // call ends, by which time m_root holds the node.
    setRoot(m_root->_AND(node).get());
    return m_root;
}

Ref<IQFilterNode> TQueryFilter::_AND(const TQFilterNodes& nodes)
{
    // With a root the result is root AND (n1 AND n2). Without one the group itself becomes the
    // root, so unlike the single-node form this needs no earlier term.
    Ref<IQFilterNode> all = multiNode(nodes, fnkAND);
    setRoot(m_root ? m_root->_AND(all.get()).get() : all.get());
    return m_root;
}

Ref<IQFilterNode> TQueryFilter::_OR(IQFilterNode* node)
{
    if (!m_root)
        throw EBOError(QStringLiteral("OR operatsiooni lisamiseks peab filtril olema juur!"));
    // Wraps the whole tree built so far, so the order of calls sets the grouping: a, _AND(b),
    // _OR(c) gives (a AND b) OR c.
    setRoot(m_root->_OR(node).get());
    return m_root;
}

Ref<IQFilterNode> TQueryFilter::_NOT()
{
    if (!m_root)
        throw EBOError(QStringLiteral("NOT operatsiooni lisamiseks peab filtril olema juur!"));
    // Builds the node directly instead of calling the root's own _NOT, so a second call nests a
    // second NOT rather than removing the first.
    setRoot(Ref<IQFilterNode>(new TQFilterNOT(m_root.get())).get());
    return m_root;
}

// A null node empties the filter; the single-node _AND and _OR then throw until there is a root
// again.
void TQueryFilter::_SetROOT(IQFilterNode* node)
{
    setRoot(node);
}

// --- joins

TQueryJOINs::TQueryJOINs(TQueryBOList* list)
    : m_list(list)
{
}

QString TQueryJOINs::_DescriptionStr()
{
    return QStringLiteral("ChildCount: %1").arg(GetChildCount());
}

QUuid TQueryJOINs::GetBOClass()
{
    // First-level joins take this class as their master type. Once the list has been detached it
    // is a null id.
    return m_list ? m_list->GetIDFieldClass() : QUuid();
}

Ref<IQueryJOIN> TQueryJOINs::GetChild(int index)
{
    if (index < 0 || index >= GetChildCount())
        return {};
    return m_children[static_cast<size_t>(index)];
}

Ref<IQueryJOIN> TQueryJOINs::findJoin(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind,
                                      const QString& childKey, const QUuid& childType, const QString& childTable,
                                      bool byTable)
{
    // Looks at this node first and then lets each child search its own subtree, so the first match
    // in depth-first order is returned.
    if (matches(masterType, masterKey, kind, childKey, childType, childTable, byTable))
        return Ref<IQueryJOIN>(supports<IQueryJOIN>(this));
    for (const Ref<IQueryJOIN>& c : m_children) {
        Ref<IQueryJOIN> found = byTable ? c->IsJoined(masterType, masterKey, kind, childKey, childTable)
                                        : c->IsJoined(masterType, masterKey, kind, childKey, childType);
        if (found)
            return found;
    }
    return {};
}

Ref<IQueryJOIN> TQueryJOINs::IsJoined(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind,
                                      const QString& childKey, const QUuid& childType)
{
    return findJoin(masterType, masterKey, kind, childKey, childType, QString(), false);
}

Ref<IQueryJOIN> TQueryJOINs::IsJoined(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind,
                                      const QString& childKey, const QString& childTable)
{
    // The class stays empty because byTable makes the comparison use the table name alone.
    return findJoin(masterType, masterKey, kind, childKey, QUuid(), childTable, true);
}

Ref<IQueryJOIN> TQueryJOINs::addJoin(TQueryJoinKind kind, const QString& masterKey, const QUuid& childType,
                                     const QString& childTable, const QString& childKey, const QString& alias)
{
    // An empty table name selects the join by class, any other the join by table, in which case
    // childType is not used.
    Ref<IQueryJOIN> join = childTable.isEmpty()
                             ? Ref<IQueryJOIN>(new TQueryJOIN(GetBOClass(), alias, kind, childKey, masterKey, childType))
                             : Ref<IQueryJOIN>(new TQueryJOIN(GetBOClass(), alias, kind, childKey, masterKey, childTable));
    m_children.push_back(join);
    if (m_list)
        m_list->ClearSQL();
    return join;
}

Ref<IQueryJOIN> TQueryJOINs::JOIN(const QString& masterKey, const QUuid& childType, const QString& childKey,
                                  const QString& alias)
{
    return addJoin(jkInner, masterKey, childType, QString(), childKey, alias);
}

Ref<IQueryJOIN> TQueryJOINs::LeftJOIN(const QString& masterKey, const QUuid& childType, const QString& childKey,
                                      const QString& alias)
{
    return addJoin(jkLeft, masterKey, childType, QString(), childKey, alias);
}

Ref<IQueryJOIN> TQueryJOINs::LeftJOIN(const QString& masterKey, const QString& childTable, const QString& childKey,
                                      const QString& alias)
{
    return addJoin(jkLeft, masterKey, QueryNoBOType(), childTable, childKey, alias);
}

void TQueryJOINs::SetJOINs(const TJoinArray& joins)
{
    m_children = joins;
    // Only a join node can be a master. When this is the list's own collection, the cast finds
    // nothing and the children keep the master they had.
    if (auto* self = supports<TQueryJOIN>(this))
        for (const Ref<IQueryJOIN>& c : m_children)
            if (auto* j = supports<TQueryJOIN>(c.get()))
                j->setMaster(self);
    if (m_list)
        m_list->ClearSQL();
}

void TQueryJOINs::SetEmpty()
{
    for (const Ref<IQueryJOIN>& c : m_children)
        c->SetEmpty();
}

TQueryJOIN::TQueryJOIN(const QUuid& masterType, const QString& alias, TQueryJoinKind kind, const QString& childKey,
                       const QString& masterKey, const QUuid& childType)
    : TQueryJOINs(nullptr), m_kind(kind), m_masterType(masterType), m_childType(childType),
      m_masterKey(masterKey.trimmed()), m_childKey(childKey.trimmed()), m_alias(alias.trimmed())
{
    // The counter moves only when no alias was given, so explicit aliases leave no gaps in the
    // numbers.
    if (m_alias.isEmpty())
        m_alias = QStringLiteral("J_%1").arg(++s_joinCounter);
}

TQueryJOIN::TQueryJOIN(const QUuid& masterType, const QString& alias, TQueryJoinKind kind, const QString& childKey,
                       const QString& masterKey, const QString& childTable)
    : TQueryJOIN(masterType, alias, kind, childKey, masterKey, QueryNoBOType())
{
    // A table name that is not empty is what marks the node as a join by table when matches
    // compares it.
    m_childTable = childTable.trimmed();
}

TQueryJOIN::~TQueryJOIN()
{
    // A child held elsewhere must not point at a master that is gone.
    for (const Ref<IQueryJOIN>& c : m_children)
        if (auto* j = supports<TQueryJOIN>(c.get()); j && j->m_master == this)
            j->m_master = nullptr;
}

Ref<IQueryJOIN> TQueryJOIN::addJoin(TQueryJoinKind kind, const QString& masterKey, const QUuid& childType,
                                    const QString& childTable, const QString& childKey, const QString& alias)
{
    // A join node has no link to the list: a nested join added later does not clear its statement.
    Ref<IQueryJOIN> join = TQueryJOINs::addJoin(kind, masterKey, childType, childTable, childKey, alias);
    // The base method has just created the node as a TQueryJOIN, so the cast holds. The master
    // link set here is the one the destructor clears.
    dynamic_cast<TQueryJOIN&>(*join).setMaster(this);
    return join;
}

Ref<IQueryJOIN> TQueryJOIN::AddChild(const QUuid& childType, const QString& childKey, TQueryJoinKind kind,
                                     const QString& masterKey, const QString& alias)
{
    return addJoin(kind, masterKey, childType, QString(), childKey, alias);
}

bool TQueryJOIN::matches(const QUuid& masterType, const QString& masterKey, TQueryJoinKind kind, const QString& childKey,
                         const QUuid& childType, const QString& childTable, bool byTable)
{
    // The stored keys were trimmed by the constructor, so only the arguments need it here.
    if (m_kind != kind || m_masterType != masterType || !sameText(m_masterKey, masterKey.trimmed())
        || !sameText(m_childKey, childKey.trimmed()))
        return false;
    // A join answers only to the form it was made in. Joins by table all carry QueryNoBOType as
    // child class, so comparing classes could not tell one table from another.
    return byTable ? !m_childTable.isEmpty() && sameText(m_childTable, childTable.trimmed())
                   : m_childTable.isEmpty() && m_childType == childType;
}

// --- order chain

TQueryOrderByItem::TQueryOrderByItem(const QUuid& boType, bool ascending, const QString& propName)
    : m_ascending(ascending), m_boType(boType), m_propName(propName)
{
}

// The class comes from the join's child side; a null join leaves it a null id.
TQueryOrderByItem::TQueryOrderByItem(IQueryJOIN* join, bool ascending, const QString& propName)
    : m_ascending(ascending), m_boType(join ? join->GetChildBOClass() : QUuid()), m_propName(propName), m_join(join)
{
}

bool TQueryOrderByItem::IsDifferent(IQueryOrderBy* other)
{
    if (!other || other->GetIsAscending() != m_ascending || !sameText(other->GetPropName(), m_propName)
        || other->GetBOClass() != m_boType)
        return true;
    Ref<IQueryOrderBy> theirs = other->GetNextItem();
    // Reached when at least one chain may have ended: they are equal only if both end here, so "A,
    // B" differs from "A".
    if (!m_next || !theirs)
        return m_next || theirs;
    return m_next->IsDifferent(theirs.get());
}

Ref<IQueryOrderBy> TQueryOrderByItem::append(Ref<IQueryOrderBy> item)
{
    // Starts at this item, so the call works from any place in the chain. A plain pointer is
    // enough because each item is held by the one before it.
    IQueryOrderBy* last = this;
    while (Ref<IQueryOrderBy> next = last->GetNextItem())
        last = next.get();
    dynamic_cast<TQueryOrderByItem&>(*last).m_next = item;
    // Returns the new item, not the head of the chain.
    return item;
}

Ref<IQueryOrderBy> TQueryOrderByItem::AddItem(const QUuid& boType, const QString& propName, bool ascending)
{
    return append(Ref<IQueryOrderBy>(new TQueryOrderByItem(boType, ascending, propName)));
}

Ref<IQueryOrderBy> TQueryOrderByItem::AddItem(IQueryJOIN* join, const QString& propName, bool ascending)
{
    return append(Ref<IQueryOrderBy>(new TQueryOrderByItem(join, ascending, propName)));
}

// --- TQueryBOList

TQueryBOList::TQueryBOList(const QUuid& type, bool lazyLoad)
    : TQueryBOList(type, lazyLoad, QStringLiteral("ID"), type)
{
}

TQueryBOList::TQueryBOList(const QUuid& type, bool lazyLoad, const QString& idField, const QUuid& idFieldType)
    : m_type(type), m_lazy(lazyLoad), m_idField(idField), m_idFieldType(idFieldType)
{
}

TQueryBOList::~TQueryBOList()
{
    m_items.clear();
    // Callers may still hold the filter or the joins after the list has gone. Without the
    // detaching, their next change would call ClearSQL on a destroyed list.
    if (auto* f = supports<TQueryFilter>(m_filter.get()))
        f->detachList();
    if (auto* j = supports<TQueryJOINs>(m_joins.get())) {
        j->detachList();
        j->SetEmpty();
    }
}

Ref<IBOBase> TQueryBOList::GetItem(int index)
{
    if (index < 0 || index >= GetCount())
        return {};
    return m_items[static_cast<size_t>(index)];
}

int TQueryBOList::IndexOf(IBOBase* bo)
{
    if (!bo)
        return -1;
    // Equal IDs can occur in different classes, so an object of another class is refused instead
    // of being compared by ID. Delete therefore throws for such an object too, while null just
    // gives false.
    if (bo->GetBOGUID() != m_type)
        throw EBOError(QStringLiteral("Vale BO class!"));
    return IndexOf(bo->GetID());
}

int TQueryBOList::IndexOf(TBOID id)
{
    // Searches from the end, so the last item with the ID is the one found.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_items[static_cast<size_t>(i)]->GetID() == id)
            return i;
    return -1;
}

void TQueryBOList::GetDescriptions(QStringList& strings)
{
    for (const Ref<IBOBase>& bo : m_items)
        strings << bo->Description();
}

bool TQueryBOList::Refresh()
{
    // Emptied first so that rows from an earlier load do not stay among the new ones. The result
    // tells whether there are items, so false can simply mean that no row matched.
    m_items.clear();
    opfService().LoadQueryList(this);
    return !m_items.empty();
}

bool TQueryBOList::RefreshOrdered(const QString&)
{
    // Order given as text is not taken here: this list is ordered by the chain from AddOrderBy or
    // the one passed to Load.
    throw EBOError(QStringLiteral("This method is only implemented to support IEditableBOList"));
}

bool TQueryBOList::Delete(IBOBase* bo)
{
    return DeleteAt(IndexOf(bo));
}

bool TQueryBOList::DeleteAt(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

bool TQueryBOList::Load(const QString&, const QString&, bool)
{
    throw EBOError(QStringLiteral("This method is only implemented to support IEditableBOList"));
}

void TQueryBOList::Add(IBOBase* bo)
{
    // Stops a debug build at the faulty call; where Qt assertions are switched off, the exception
    // below takes over.
    Q_ASSERT_X(bo, "TQueryBOList::Add", "BO peab olema määratud!");
    if (!bo)
        throw EBOError(QStringLiteral("BO peab olema määratud!"));
    m_items.emplace_back(bo);
}

Ref<IQueryFilter> TQueryBOList::GetFilter()
{
    // Later calls return this same filter, so conditions added from different places gather in one
    // tree.
    if (!m_filter)
        m_filter = Ref<IQueryFilter>(new TQueryFilter(this));
    return m_filter;
}

Ref<IQueryJOINs> TQueryBOList::GetJoins()
{
    if (!m_joins)
        m_joins = Ref<IQueryJOINs>(new TQueryJOINs(this));
    return m_joins;
}

bool TQueryBOList::Load(bool distinct)
{
    // Comparing the chain with itself finds no difference, so this form leaves the statement alone
    // unless distinct changes.
    return Load(m_orderBy.get(), distinct);
}

bool TQueryBOList::Load(IQueryOrderBy* orderBy, bool distinct)
{
    // ClearSQL is called only for a real difference, so repeating a load with the same settings
    // does not clear the statement.
    if (distinct != m_distinct) {
        m_distinct = distinct;
        ClearSQL();
    }
    // With no chain stored, any chain passed in counts as new. With one stored, null counts as
    // different and removes the ordering, while an equal chain leaves the stored object in place.
    if (m_orderBy ? m_orderBy->IsDifferent(orderBy) : orderBy != nullptr) {
        m_orderBy = orderBy;
        ClearSQL();
    }
    return Refresh();
}

Ref<IQueryOrderBy> TQueryBOList::AddOrderBy(const QUuid& boType, const QString& propName, bool ascending)
{
    ClearSQL();
    if (!m_orderBy) {
        m_orderBy = Ref<IQueryOrderBy>(new TQueryOrderByItem(boType, ascending, propName));
        return m_orderBy;
    }
    // Appends at the end of the chain, so the first item added stays the leading sort key.
    return m_orderBy->AddItem(boType, propName, ascending);
}

Ref<IQueryOrderBy> TQueryBOList::AddOrderBy(IQueryJOIN* join, const QString& propName, bool ascending)
{
    ClearSQL();
    if (!m_orderBy) {
        m_orderBy = Ref<IQueryOrderBy>(new TQueryOrderByItem(join, ascending, propName));
        return m_orderBy;
    }
    return m_orderBy->AddItem(join, propName, ascending);
}

void TQueryBOList::ClearOrderBy()
{
    // Without an ordering nothing changes, so the statement is left alone.
    if (!m_orderBy)
        return;
    m_orderBy.reset();
    ClearSQL();
}

void TQueryBOList::CompileQueryFilter(const TQueryListCompiler& compiler)
{
    if (!compiler)
        throw EBOError(QStringLiteral("Compiler callback isn't assigned"));
    QString sql;
    Ref<IQueryFilter> compiled;
    // The callback fills local variables, so if it throws, the assignments below are not reached.
    compiler(this, sql, compiled);
    auto* own = supports<TQueryFilter>(m_filter.get());
    auto* result = supports<TQueryFilter>(compiled.get());
    // Copies the result into the existing filter object, so that callers who got it from GetFilter
    // go on working with the list's current filter. A compiled filter replaces the object only
    // when that copy is not possible, and if none was delivered the old filter stays and only the
    // SQL is new.
    if (own && result)
        own->adoptCompiled(*result);
    else if (compiled)
        m_filter = compiled;
    m_sql = sql;
}
