#pragma once
#include "core/form/Page.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wzt {

// What choosing a navigator node shows: a page, for a task, scrolled to a section header.
struct NavigatorRoute {
  Page Target = Page::Welcome;
  std::string Header;           // the section header brought to the top; empty: the page's top
  int Task = -1;                // the task shown first (0-based); -1: the page shows no task
  bool Scrolls = true;          // false: the page keeps where it was scrolled to
  bool OnlyLeft = false;        // the page is scrolled fully left and keeps its height
  bool DropsSelection = false;  // the navigator keeps no node chosen afterwards
};

// One node of the navigator: a caption, where it leads, and its children.
struct NavigatorNode {
  std::string Caption;
  std::optional<NavigatorRoute> Route;  // none: choosing the node shows nothing new
  bool Expanded = false;
  NavigatorNode* Parent = nullptr;
  std::vector<std::unique_ptr<NavigatorNode>> Children;

  NavigatorNode& AddChild(std::string caption, std::optional<NavigatorRoute> route = std::nullopt);
  // Its place among its parent's children; 0 for the root.
  int Row() const;
  // The child with exactly this caption, or null.
  NavigatorNode* FindChild(std::string_view caption) const;
  bool IsWithin(const NavigatorNode& ancestor) const;
};

// The navigator tree of section captions. The document builds it; the window shows it in its
// tree view, listening to AboutToChange and Changed (sent around each batch of changes, so that a
// view never holds a node that is gone) and to Selected.
class NavigatorModel {
 public:
  NavigatorModel();

  NavigatorNode& Root() { return root_; }
  const NavigatorNode& Root() const { return root_; }
  void Clear();
  // Deletes the children of a node; a selection among them is dropped.
  void DeleteChildren(NavigatorNode& node);

  // Nodes change only between BeginUpdate and EndUpdate: the outermost pair announces
  // AboutToChange at its start and Changed at its end.
  void BeginUpdate();
  void EndUpdate();

  // Selects a node. A silent selection does not run the window's own reaction to a selection
  // change (showing the section); the window only moves its highlight.
  void Select(NavigatorNode* node, bool silent);
  NavigatorNode* SelectedNode() const { return selected_; }
  // The first node, depth first, that leads to the page for the task (-1: for no task); null
  // when none does.
  NavigatorNode* NodeLeadingTo(Page page, int task = -1);
  void ScrollToFirst() { scrolledToFirst_ = true; }
  bool ScrolledToFirst() const { return scrolledToFirst_; }

  std::function<void()> AboutToChange;
  std::function<void()> Changed;
  std::function<void(NavigatorNode* node, bool silent)> Selected;

 private:
  NavigatorNode root_;
  NavigatorNode* selected_ = nullptr;
  int updates_ = 0;
  bool scrolledToFirst_ = false;
};

}  // namespace wzt
