#pragma once
#include <QAbstractItemModel>

namespace wzt {
class NavigatorModel;
struct NavigatorNode;
}

namespace wzt::app {

// The core's navigator tree as Qt's views see it: an index points at its node, one column of
// captions. The model resets itself around each batch of changes of the core tree.
class NavigatorItemModel : public QAbstractItemModel {
 public:
  explicit NavigatorItemModel(NavigatorModel& navigator, QObject* parent = nullptr);
  ~NavigatorItemModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The node of an index; null for an invalid one.
  NavigatorNode* NodeOf(const QModelIndex& index) const;
  // The index of a node; invalid for the root and for null.
  QModelIndex IndexOf(const NavigatorNode* node) const;

 private:
  const NavigatorNode& NodeOrRoot(const QModelIndex& index) const;

  NavigatorModel& navigator_;
};

}  // namespace wzt::app
