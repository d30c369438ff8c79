#pragma once
#include "app/MessageBoxes.hpp"
#include "core/form/FormControl.hpp"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QStackedWidget;
class QTimer;
class QWheelEvent;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzt {
struct AttachmentLinkSpec;
class ConditionalFields;
class TDocument;
struct NavigatorNode;
}

namespace wzt::app {

class QtFormHost;
class BalloonTip;
class NotificationBar;
class StatusPanels;

// Questions and file dialogs of the window, replaceable so that tests can answer them.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  virtual Answer AskYesNoCancel(QWidget* parent, const QString& question);
  virtual bool AskYesNo(QWidget* parent, const QString& question);
  virtual std::optional<QString> OpenFileName(QWidget* parent);
  virtual std::optional<QString> SaveFileName(QWidget* parent);
  virtual void Show(QWidget* parent, MessageKind kind, const QString& text);
  virtual std::optional<QDate> PickDate(QWidget* button, QDate preset);
};

// The program's one window.
class TMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMain(std::unique_ptr<UserDialogs> dialogs = nullptr);
  ~TMain() override;

  // Opens a file as "Otwórz wniosek" does once the file is chosen.
  void OpenFile(const QString& path);

  TDocument* Document() const { return document_.get(); }
  QtFormHost& Host() const { return *host_; }
  QAction* Action(const QString& name) const;
  QStackedWidget& MainNotebook() const { return *mainNotebook_; }
  QTreeWidget& NavigatorTree() const { return *navigatorTree_; }
  // One idle pass: title, commands, field colours.
  void RefreshNow();
  BalloonTip& Balloon() const { return *balloon_; }
  NotificationBar& Notifications() const { return *notifications_; }
  // Brings a field into view on its page (showing the task first) and gives it the focus.
  void GoToControl(QWidget* control, int task);

 public slots:
  void NewWniosekExecute();
  void OpenWniosekExecute();
  bool SaveWniosekExecute();
  void SaveWnisekAsExecute();
  void ExitApplicationExecute();
  void EditNieDotyczyExecute();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenusAndToolbar();
  QWidget* CreateEditPage();
  bool FinishEditing();
  bool SaveChangesFirst(const QString& question);
  void CloseDocument();
  void CreateDocument(const std::string& fileName);
  void ReportFailure(const std::exception& failure);
  // "Zapisz wniosek jako...": asks for a name and saves there; false when cancelled or failed.
  bool SaveUnderChosenName();
  void MirrorNavigator();
  void NavigatorSelectionChanged();
  void ShowNavigatorNode(const NavigatorNode& node);
  void ScheduleRefresh();
  void ScheduleLayoutStep();
  void OpenAttachmentLink(const AttachmentLinkSpec& link);
  void ScrollShownPage(const std::string& header);
  bool WheelOverPage(QWheelEvent& wheel);

  std::unique_ptr<UserDialogs> dialogs_;
  std::map<QString, QAction*> actions_;
  QStackedWidget* printPreviewNotebook_ = nullptr;
  QStackedWidget* mainNotebook_ = nullptr;
  QTreeWidget* navigatorTree_ = nullptr;
  std::unique_ptr<StatusPanels> statusPanels_;
  QTimer* navigatorDelay_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  QTimer* layoutStep_ = nullptr;
  const QWheelEvent* lastWheel_ = nullptr;
  quint64 lastWheelTime_ = 0;
  BalloonTip* balloon_ = nullptr;
  NotificationBar* notifications_ = nullptr;
  std::unique_ptr<QtFormHost> host_;
  std::unique_ptr<TDocument> document_;
  std::unique_ptr<ConditionalFields> conditionalFields_;
  std::map<QTreeWidgetItem*, const NavigatorNode*> nodesByItem_;
  bool mirroring_ = false;
  bool refreshPending_ = false;
};

}  // namespace wzt::app
