#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wzt {

// One node of the navigator: a caption and its children.
struct NavigatorNode {
  std::string Caption;
  bool Expanded = false;
  NavigatorNode* Parent = nullptr;
  std::vector<std::unique_ptr<NavigatorNode>> Children;

  NavigatorNode& AddChild(std::string caption);
  // The child with exactly this caption, or null.
  NavigatorNode* FindChild(std::string_view caption) const;
  bool IsWithin(const NavigatorNode& ancestor) const;
  // Captions from the top-level node down to this one.
  std::vector<std::string> Path() const;
};

// The navigator tree of section captions. The document builds it; the window mirrors it into
// its tree view, listening to Changed (sent once per batch of changes) and Selected.
class NavigatorModel {
 public:
  NavigatorModel();

  NavigatorNode& Root() { return root_; }
  const NavigatorNode& Root() const { return root_; }
  void Clear();
  // Deletes the children of a node; a selection among them is dropped.
  void DeleteChildren(NavigatorNode& node);

  // Changes between BeginUpdate and EndUpdate are announced once, at the end.
  void BeginUpdate() { ++updates_; }
  void EndUpdate();
  void NotifyChanged();

  // Selects a node. A silent selection does not run the window's own reaction to a selection
  // change (showing the section); the window only moves its highlight.
  void Select(NavigatorNode* node, bool silent);
  NavigatorNode* SelectedNode() const { return selected_; }
  void ScrollToFirst() { scrolledToFirst_ = true; }
  bool ScrolledToFirst() const { return scrolledToFirst_; }

  std::function<void()> Changed;
  std::function<void(NavigatorNode* node, bool silent)> Selected;

 private:
  NavigatorNode root_;
  NavigatorNode* selected_ = nullptr;
  int updates_ = 0;
  bool pendingChange_ = false;
  bool scrolledToFirst_ = false;
};

}  // namespace wzt
