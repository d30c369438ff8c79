#pragma once
#include <QObject>

class QStackedWidget;
class QWidget;

namespace wzt {
struct AttachmentLinkSpec;
}

namespace wzt::app {

class FileCommands;
class QtFormHost;
class UserDialogs;

// The links of part A's rows to their statements: after asking, the statement's page is shown
// from its top and its node chosen in the navigator.
class AttachmentLinks : public QObject {
  Q_OBJECT
 public:
  AttachmentLinks(QWidget& window, QStackedWidget& notebook, QtFormHost& host, FileCommands& files,
                  UserDialogs& dialogs);

  void Open(const AttachmentLinkSpec& link);

 private:
  QWidget& window_;
  QStackedWidget& notebook_;
  QtFormHost& host_;
  FileCommands& files_;
  UserDialogs& dialogs_;
};

}  // namespace wzt::app
