#pragma once
#include <QAction>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace wzt::app {

// While it lives, the given parts of the window take no input and the given commands are off;
// they come back as they were however the long operation ends, and so does the keyboard's place
// (a disabled control loses the focus), so that the keyboard goes on from where it was.
class WindowLock {
 public:
  WindowLock(const std::vector<QWidget*>& widgets, const QList<QAction*>& actions)
      : widgets_(widgets), actions_(actions), focused_(QApplication::focusWidget()) {
    for (QWidget* widget : widgets_) {
      widgetWasEnabled_.push_back(widget->isEnabled());
      widget->setEnabled(false);
    }
    for (QAction* action : actions_) {
      actionWasEnabled_.push_back(action->isEnabled());
      action->setEnabled(false);
    }
  }
  ~WindowLock() {
    for (int i = 0; i < actions_.size(); ++i) actions_[i]->setEnabled(actionWasEnabled_[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < widgets_.size(); ++i) widgets_[i]->setEnabled(widgetWasEnabled_[i]);
    if (focused_ && focused_->isEnabled() && focused_->isVisible()) focused_->setFocus(Qt::OtherFocusReason);
  }
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;

 private:
  std::vector<QWidget*> widgets_;
  QList<QAction*> actions_;
  std::vector<bool> widgetWasEnabled_;
  std::vector<bool> actionWasEnabled_;
  QPointer<QWidget> focused_;
};

}  // namespace wzt::app
