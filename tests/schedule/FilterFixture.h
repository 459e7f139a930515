#pragma once
// Filter conditions and flat filters built in one line, for the tests of the stream and its evaluators.

#include "opf/BOBaseImp.h"
#include "schedule/uFilterTyps.h"

namespace wextest {

inline TFilterItemInfo cond(TFilterItemObj obj, TQFIProperty prop, TQFIOperation op, TFilterValue value = {},
                            const QString& param = QString())
{
    TFilterItemInfo item;
    item.Obj = obj;
    item.Prop = prop;
    item.Op = op;
    item.Value = std::move(value);
    item.ParamName = param;
    return item;
}

inline TFilterItemInfo onActivities(TFilterItemObj obj, TQFIProperty prop, TFilterItemInfo sub)
{
    TFilterItemInfo item = cond(obj, prop, foUnknown);
    item.SubItem = std::make_unique<TFilterItemInfo>(std::move(sub));
    return item;
}

inline TFilterTree flat(TQFIOperation op, std::vector<TFilterItemInfo> items)
{
    TFilterTree tree;
    tree.ListOp = op;
    for (TFilterItemInfo& item : items)
        tree.Nodes.push_back(TFilterNode{std::move(item), {}});
    return tree;
}

// A new evaluator (a marking, a contract filter) over the stream of the conditions.
template <class T>
Ref<T> withConditions(TQFIOperation op, std::vector<TFilterItemInfo> items)
{
    Ref<T> evaluator = newBO<T>();
    evaluator->SetQuery(WriteFilterTree(flat(op, std::move(items))));
    return evaluator;
}

template <class T>
Ref<T> withCondition(TFilterItemInfo item)
{
    std::vector<TFilterItemInfo> items;
    items.push_back(std::move(item));
    return withConditions<T>(foAND, std::move(items));
}

}  // namespace wextest
