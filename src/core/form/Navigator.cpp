/*
 * Holds the navigator tree: each node owns its children through unique_ptr and points back to its
 * parent. The model owns the root and one selected node, wraps structural changes in a nesting
 * counter so listeners hear one AboutToChange/Changed pair per outermost batch, and announces
 * selections through Selected.
 */
#include "core/form/Navigator.hpp"

#include <algorithm>

namespace wzt {

NavigatorNode& NavigatorNode::AddChild(std::string caption, std::optional<NavigatorRoute> route) {
  auto child = std::make_unique<NavigatorNode>();
  child->Caption = std::move(caption);
  child->Route = std::move(route);
  // Children live behind unique_ptr, so node addresses and Parent links stay valid as the vector
  // grows.
  child->Parent = this;
  Children.push_back(std::move(child));
  return *Children.back();
}

NavigatorNode* NavigatorNode::FindChild(std::string_view caption) const {
  auto found = std::find_if(Children.begin(), Children.end(), [&](const auto& child) { return child->Caption == caption; });
  return found == Children.end() ? nullptr : found->get();
}

int NavigatorNode::Row() const {
  if (!Parent) return 0;
  const auto& siblings = Parent->Children;
  auto found = std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == this; });
  return static_cast<int>(found - siblings.begin());
}

bool NavigatorNode::IsWithin(const NavigatorNode& ancestor) const {
  for (const NavigatorNode* node = this; node; node = node->Parent)
    if (node == &ancestor) return true;
  return false;
}

NavigatorModel::NavigatorModel() { root_.Expanded = true; }

void NavigatorModel::Clear() {
  scrolledToFirst_ = false;
  DeleteChildren(root_);
}

void NavigatorModel::DeleteChildren(NavigatorNode& node) {
  BeginUpdate();
  // Only a selection strictly below the node is dropped; the node itself stays selected.
  if (selected_ && selected_ != &node && selected_->IsWithin(node)) selected_ = nullptr;
  node.Children.clear();
  EndUpdate();
}

void NavigatorModel::BeginUpdate() {
  if (updates_++ == 0 && AboutToChange) AboutToChange();
}

void NavigatorModel::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the counter never goes negative and Changed is not sent
  // twice.
  if (updates_ == 0) return;
  if (--updates_ == 0 && Changed) Changed();
}

NavigatorNode* NavigatorModel::NodeLeadingTo(Page page, int task) {
  // std::function lets the lambda call itself. The search is preorder, so a parent wins over its
  // descendants, and the root itself is tested too.
  std::function<NavigatorNode*(NavigatorNode&)> search = [&](NavigatorNode& node) -> NavigatorNode* {
    if (node.Route && node.Route->Target == page && node.Route->Task == task) return &node;
    for (const auto& child : node.Children)
      if (NavigatorNode* found = search(*child)) return found;
    return nullptr;
  };
  return search(root_);
}

void NavigatorModel::Select(NavigatorNode* node, bool silent) {
  // Stored before notifying, so a listener calling SelectedNode already sees the new node.
  selected_ = node;
  if (Selected) Selected(node, silent);
}

}  // namespace wzt
