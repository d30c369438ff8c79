#pragma once
#include "core/verification/VerificationEntry.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace wzt::app {

class FileCommands;
class QtFormHost;
class UserDialogs;
class VerificationPage;

// The full verification run from the window: the page shows its progress and entries while the
// rest of the window takes no input, and a verification without errors offers to save.
class VerificationCommand : public QObject {
  Q_OBJECT
 public:
  struct Parts {
    QWidget& window;
    VerificationPage& page;
    UserDialogs& dialogs;
    FileCommands& files;
    QtFormHost& host;
    // What takes no input while the verification runs (the navigator, the toolbar, the menu).
    std::vector<QWidget*> locked;
    QList<QAction*> actions;
  };
  explicit VerificationCommand(Parts parts) : parts_(std::move(parts)) {}

  void Run();
  bool Running() const;

 signals:
  // The save that a verification without errors offers succeeded: the final print follows.
  void SavedForPrinting();

 private:
  VerificationStatus Verify();
  void Offer(VerificationStatus status);

  Parts parts_;
};

}  // namespace wzt::app
