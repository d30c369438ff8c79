#pragma once

class QWidget;

namespace wzt::app {

struct WindowActions;

// Which of the window's commands can be chosen, judged at every idle pass from what the window
// shows, the field the user works in and the open application.
class CommandEnabling {
 public:
  struct Situation {
    bool editingShown = true;  // the editing pages, not the print preview
    QWidget* field = nullptr;  // the control the user works in
    bool document = false;     // an application is open
    bool modified = false;
    bool printingAvailable = false;
  };

  // The print and export commands wait for an application.
  explicit CommandEnabling(const WindowActions& actions);

  void Apply(const Situation& now) const;

 private:
  const WindowActions& actions_;
};

}  // namespace wzt::app
