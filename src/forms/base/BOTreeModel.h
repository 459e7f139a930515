#pragma once
// The objects of a list as a tree: an object that is a tree node (IBOTreeNode) has its sub-objects as
// children, or whatever the children function gives, read when the view first asks for them. Columns
// and cell texts as in the list model.

#include "forms/base/BOColumns.h"
#include "opf/BOList.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

class TBOTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The children of an object of the given depth (0: a row of the list); none for no children.
    using TChildrenFunc = std::function<Ref<IBOList>(IBOBase* bo, int depth)>;

    explicit TBOTreeModel(QObject* parent = nullptr);
    ~TBOTreeModel() override;

    // Replaces the sub-objects of tree nodes; takes effect with the next SetList.
    void SetChildrenFunc(TChildrenFunc children) { m_children = std::move(children); }

    void SetList(const Ref<IBOList>& list);
    void AddColumns(const QString& spec, QStringList* propNames = nullptr);
    void ClearColumns();
    const std::vector<TColumnDef>& Columns() const { return m_columns.Columns(); }
    Ref<IBOBase> GetBO(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    // The node's children, read from its object's sub-object list on first use.
    std::vector<std::unique_ptr<Node>>& childrenOf(Node* node) const;

    Ref<IBOList> m_list;
    TChildrenFunc m_children;
    std::unique_ptr<Node> m_root;
    TBOColumns m_columns{TBOColumns::TextKind::Display};
};
