#pragma once
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"

#include <QObject>
#include <QPointer>
#include <QTabWidget>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

namespace wzt {
class TDocument;
}

namespace wzt::app {

class BalloonTip;
class FileCommands;
class QtFormHost;
class UserDialogs;

// The window's side of the tasks: the task list of page 3 with its buttons, the type and period
// choices of section B1, the per-period sheets of B3 and B9, and what the idle pass derives for
// the task shown. Built once the pages exist.
class TaskPages : public QObject {
  Q_OBJECT
 public:
  TaskPages(QWidget& window, QtFormHost& host, FileCommands& files, QStackedWidget& notebook, UserDialogs& dialogs,
            BalloonTip& balloon);

  // The idle pass for part B: the task list, the sheets shown, the conditional fields, the type's
  // details, the sums and the attachment captions. Sets only what differs.
  void Refresh();
  // Before a print or the preview: every task settled as if shown and taken into the document.
  void SettleForPrinting();
  // Makes a task current and shows its section B1, its node chosen in the navigator.
  void OpenTask(int index);
  void AddTask();
  void RemoveTask();

  QTableWidget& TaskList() const { return *taskList_; }

 signals:
  // A task was added, removed or opened: the window refreshes.
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTaskListPage(QStackedWidget& notebook);
  void SetUpPeriods();
  void ConnectTypeAndTitle();
  void WatchBeneficiaryPayments();
  void RefreshTaskList(const TDocument& document);
  void RefreshPeriodSheets(int taskNumber);
  QTabWidget* PeriodTabs(const char* section);
  // The name or title left its field: the document takes them, so the list and navigator see them.
  void TakeNameOrTitle();
  bool ConfirmRemoval(int index, const QString& name, const QString& title);

  QWidget& window_;
  // The open application, or null.
  TDocument* Document() const;

  QtFormHost& host_;
  FileCommands& files_;
  UserDialogs& dialogs_;
  BalloonTip& balloon_;
  std::vector<TTaskListEntry> taskTypes_;
  ConditionalFields conditionalFields_;
  QTableWidget* taskList_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QLabel* count_ = nullptr;
  std::map<std::string, QPointer<QTabWidget>, std::less<>> periodTabs_;
  // Every period sheet of a section in the order of the periods, on the bar or off it.
  std::map<std::string, std::vector<QPointer<QWidget>>, std::less<>> periodSheets_;
};

}  // namespace wzt::app
