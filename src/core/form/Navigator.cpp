#include "core/form/Navigator.hpp"

#include <algorithm>

namespace wzt {

NavigatorNode& NavigatorNode::AddChild(std::string caption) {
  auto child = std::make_unique<NavigatorNode>();
  child->Caption = std::move(caption);
  child->Parent = this;
  Children.push_back(std::move(child));
  return *Children.back();
}

NavigatorNode* NavigatorNode::FindChild(std::string_view caption) const {
  auto found = std::find_if(Children.begin(), Children.end(), [&](const auto& child) { return child->Caption == caption; });
  return found == Children.end() ? nullptr : found->get();
}

bool NavigatorNode::IsWithin(const NavigatorNode& ancestor) const {
  for (const NavigatorNode* node = this; node; node = node->Parent)
    if (node == &ancestor) return true;
  return false;
}

std::vector<std::string> NavigatorNode::Path() const {
  std::vector<std::string> path;
  for (const NavigatorNode* node = this; node && node->Parent; node = node->Parent) path.insert(path.begin(), node->Caption);
  return path;
}

NavigatorModel::NavigatorModel() { root_.Expanded = true; }

void NavigatorModel::Clear() {
  scrolledToFirst_ = false;
  DeleteChildren(root_);
}

void NavigatorModel::DeleteChildren(NavigatorNode& node) {
  if (selected_ && selected_ != &node && selected_->IsWithin(node)) selected_ = nullptr;
  node.Children.clear();
  NotifyChanged();
}

void NavigatorModel::NotifyChanged() {
  if (updates_ > 0) {
    pendingChange_ = true;
    return;
  }
  pendingChange_ = false;
  if (Changed) Changed();
}

void NavigatorModel::EndUpdate() {
  if (updates_ > 0) --updates_;
  if (updates_ == 0 && pendingChange_) NotifyChanged();
}

void NavigatorModel::Select(NavigatorNode* node, bool silent) {
  selected_ = node;
  if (Selected) Selected(node, silent);
}

}  // namespace wzt
