#pragma once
#include "app/CommandEnabling.hpp"
#include "app/CommandGate.hpp"
#include "app/UserDialogs.hpp"
#include "app/WindowActions.hpp"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QStackedWidget;
class QTimer;
class QTreeView;
class QKeyEvent;
class QWheelEvent;

namespace wzt {
class TDocument;
}

namespace wzt::app {

class QtFormHost;
class BalloonTip;
class BudgetExportCommand;
class FileCommands;
class NavigatorItemModel;
class NotificationBar;
class RecentFiles;
class RecoverySession;
class PrintCommand;
class PrintPreviewPage;
class StatusPanels;
class TaskPages;
class VerificationCommand;
class VerificationPage;

// The program's one window: it assembles the actions, the navigator, the pages and the commands
// (each in a class of its own), and runs the idle refresh.
class TMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMain(std::unique_ptr<UserDialogs> dialogs = nullptr);
  ~TMain() override;

  FileCommands& Files() const { return *files_; }
  TDocument* Document() const;
  QtFormHost& Host() const { return *host_; }
  const WindowActions& Actions() const { return actions_; }
  QStackedWidget& MainNotebook() const { return *mainNotebook_; }
  QTreeView& NavigatorTree() const { return *navigatorTree_; }
  NavigatorItemModel& NavigatorItems() const { return *navigatorItems_; }
  // One idle pass: title, commands, field colours.
  void RefreshNow();
  BalloonTip& Balloon() const { return *balloon_; }
  NotificationBar& Notifications() const { return *notifications_; }
  TaskPages& Tasks() const { return *taskPages_; }
  // Brings a field into view on its page (showing the task first) and gives it the focus.
  void GoToControl(QWidget* control, int task);
  VerificationPage& VerificationView() const { return *verificationPage_; }
  PrintPreviewPage& Preview() const { return *previewPage_; }
  PrintCommand& Printing() const { return *printing_; }
  StatusPanels& Panels() const { return *statusPanels_; }
  BudgetExportCommand& BudgetExport() const { return *budgetExport_; }
  RecentFiles& Recent() const { return *recent_; }
  RecoverySession& Recovery() const { return *recovery_; }

 public slots:
  // The full verification of the open application, from the verification page.
  void RunVerification();
  // Shows the verification page.
  void EditVerifyExecute();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenLink(const QString& address, QWidget* source);
  void ConnectFileCommands();
  void CreateMenusAndToolbar();
  QWidget* CreateEditPage();
  QWidget* CreateNavigator(QWidget* parent);
  void ConnectHost();
  void CreateVerification();
  // The recent files in the menu and on the welcome page, and the recovery copy (WindowSession.cpp).
  void KeepSession();
  void CreatePrinting();
  void ShowPreviewPage(bool shown);
  bool EditingShown() const;
  void ExpandNavigator();
  void ShowChosenNavigatorNode();
  void ScheduleRefresh();
  void ScheduleLayoutStep();
  // The layout pass of the shown page: a step per pass, or every size at once after a resize.
  void LayOutShownPage(QWidget& page);
  QWidget* FocusedField() const;
  // The idle pass from a timer or an event: what it throws is shown, not passed to Qt.
  void RefreshFromEvent();
  bool WheelOverPage(QWheelEvent& wheel);
  bool PressesButton(QObject* watched, const QKeyEvent& key);

  std::unique_ptr<UserDialogs> dialogs_;
  WindowActions actions_{*this};
  CommandEnabling enabling_{actions_};
  CommandGate gate_{*this};  // every command that reads the application goes through it
  QStackedWidget* printPreviewNotebook_ = nullptr;
  QStackedWidget* mainNotebook_ = nullptr;
  QTreeView* navigatorTree_ = nullptr;
  NavigatorItemModel* navigatorItems_ = nullptr;
  std::unique_ptr<StatusPanels> statusPanels_;
  QTimer* navigatorDelay_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  QTimer* layoutStep_ = nullptr;
  const QWheelEvent* lastWheel_ = nullptr;
  quint64 lastWheelTime_ = 0;
  BalloonTip* balloon_ = nullptr;
  NotificationBar* notifications_ = nullptr;
  VerificationPage* verificationPage_ = nullptr;
  std::unique_ptr<VerificationCommand> verification_;
  std::unique_ptr<BudgetExportCommand> budgetExport_;
  PrintPreviewPage* previewPage_ = nullptr;
  std::unique_ptr<PrintCommand> printing_;
  std::unique_ptr<QtFormHost> host_;
  std::unique_ptr<FileCommands> files_;
  std::unique_ptr<TaskPages> taskPages_;
  RecentFiles* recent_ = nullptr;
  std::unique_ptr<RecoverySession> recovery_;
  bool mirroring_ = false;  // the window itself moves the navigator's selection
  bool refreshPending_ = false;
  bool resizePending_ = false;  // the window was resized while an application was open
  QPointer<QWidget> lastFocused_;  // the last control with the focus outside the menus
};

}  // namespace wzt::app
