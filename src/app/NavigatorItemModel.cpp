/*
 * Shows the core navigator tree to Qt views by storing each node's address in its index's internal
 * pointer, with the invalid index standing for the root. There are no per-row signals: the core's
 * AboutToChange and Changed callbacks bracket each batch of changes with a model reset, so views
 * drop their indexes before the old node pointers can go stale.
 */
#include "app/NavigatorItemModel.hpp"

#include "core/form/Navigator.hpp"

namespace wzt::app {

NavigatorItemModel::NavigatorItemModel(NavigatorModel& navigator, QObject* parent)
    : QAbstractItemModel(parent), navigator_(navigator) {
  navigator_.AboutToChange = [this] { beginResetModel(); };
  navigator_.Changed = [this] { endResetModel(); };
}

NavigatorItemModel::~NavigatorItemModel() {
  // Unhooks the callbacks, so the core never calls into a destroyed model.
  navigator_.AboutToChange = nullptr;
  navigator_.Changed = nullptr;
}

const NavigatorNode& NavigatorItemModel::NodeOrRoot(const QModelIndex& index) const {
  return index.isValid() ? *static_cast<const NavigatorNode*>(index.internalPointer()) : navigator_.Root();
}

NavigatorNode* NavigatorItemModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<NavigatorNode*>(index.internalPointer()) : nullptr;
}

QModelIndex NavigatorItemModel::IndexOf(const NavigatorNode* node) const {
  // The root has no Parent and no index of its own; Row gives a node's place among its parent's
  // children.
  if (!node || !node->Parent) return {};
  return createIndex(node->Row(), 0, node);
}

QModelIndex NavigatorItemModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  // hasIndex has already checked row against rowCount, so the vector access stays in range.
  return createIndex(row, column, NodeOrRoot(parent).Children[static_cast<std::size_t>(row)].get());
}

QModelIndex NavigatorItemModel::parent(const QModelIndex& child) const {
  const NavigatorNode* node = NodeOf(child);
  return node ? IndexOf(node->Parent) : QModelIndex();
}

int NavigatorItemModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(NodeOrRoot(parent).Children.size());
}

int NavigatorItemModel::columnCount(const QModelIndex&) const { return 1; }

QVariant NavigatorItemModel::data(const QModelIndex& index, int role) const {
  // The caption in full also as a tool tip: a narrow navigator elides it.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  return QString::fromStdString(NodeOf(index)->Caption);
}

}  // namespace wzt::app
