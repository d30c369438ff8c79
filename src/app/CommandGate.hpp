#pragma once
#include <functional>

class QAction;
class QWidget;

namespace wzt::app {

// Where the window's commands meet the open application. A command that reads it (save, verify,
// print, preview, export, the commands that replace it, and choosing another task, which takes
// the per-task fields) runs only after the cell being edited in any grid of the window was
// committed, as leaving the cell would: a toolbar button, a menu or the navigator takes no focus,
// so the editor would otherwise never learn that its value is wanted. A cell that refuses its
// value stops the command, and its balloon says why.
class CommandGate {
 public:
  explicit CommandGate(QWidget& window) : window_(window) {}

  // Commits the cell being edited; false when a refused value keeps its editor open.
  bool CommitEditing() const;
  // Runs command once the cell being edited is committed; what it throws is shown, not passed on.
  void Run(const std::function<void()>& command) const;
  // Every trigger of action runs command through the gate.
  void Connect(QAction& action, std::function<void()> command) const;

 private:
  QWidget& window_;
};

}  // namespace wzt::app
