#pragma once
#include "app/FieldGuard.hpp"
#include "app/QtControls.hpp"
#include "core/form/FormControl.hpp"
#include "core/form/Navigator.hpp"
#include "core/form/Page.hpp"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QFormLayout;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QWidget;

namespace wzt {
class TDocument;
struct AttachmentLinkSpec;
struct ControlSpec;
}

namespace wzt::app {

class BudgetPage;

// The window's pages built from the form description, and the document's view of them: every
// data control is an adapter over its widget, found by its current name ignoring case.
class QtFormHost : public QObject, public FormHost {
  Q_OBJECT
 public:
  // Pages 1 to 10 go into the notebook after page 0, which the window has added. They are built
  // when first needed (a document, or a look at a control), not at start-up, where only the
  // welcome page is shown.
  explicit QtFormHost(QStackedWidget& notebook);
  bool Built() const { return built_; }
  void EnsureBuilt();
  ~QtFormHost() override;

  FormControl* FindControl(std::string_view name) override;
  std::vector<FormControl*> Controls() override;
  std::vector<FormControl*> TaskContainers() override;
  void ClearControls() override;
  NavigatorModel& Navigator() override { return navigator_; }
  void ShowPage(Page page) override;
  void PlayNavigationSound() override {}  // the navigation sound is silent here
  void RebuildBudgetGrid() override;
  void TaskShown(int taskNumber) override;
  void MarkProjectScheduleForRebuild() override { projectScheduleMarked_ = true; }
  // Whether the project schedule was marked for a rebuild since the last call.
  bool TakeProjectScheduleMark() { return std::exchange(projectScheduleMarked_, false); }
  void ShowMessage(MessageKind kind, const std::string& text) override;
  void TasksChanged() override { emit TaskCountChanged(); }

  // The widget of a control by its base (description) name, whatever task it shows.
  QWidget* WidgetOf(const std::string& baseName);
  // What the guards of the fields report.
  FieldReports Reports;
  // The open application, for the pages that show it whole (the project schedule); null without one.
  std::function<TDocument*()> CurrentDocument;
  // The task budget page, made with its cost table (app/BudgetPage).
  BudgetPage* Budget = nullptr;

  void ControlRenamed(QtControl& control, const std::string& before, const std::string& after);

 signals:
  void MessageShown(MessageKind kind, const QString& text);
  // The calendar button beside a date field was clicked.
  void DateButtonClicked(QLineEdit* field, QWidget* button);
  // The pages were built: the window adds what is not described control by control.
  void PagesBuilt();
  // A link of part A to one of its statements was clicked.
  void AttachmentLinkClicked(const AttachmentLinkSpec& link);
  // The user ticked an answer or a check box.
  void AnswerChosen();
  // A page was built from the description; the window adds what the description does not hold.
  void PageBuilt(Page page, QScrollArea* area);
  void TaskCountChanged();
  // A text that leads to a web page was clicked.
  void LinkActivated(const QString& address, QWidget* source);

 private:
  void BuildPage(Page page, const std::string& scrollBox);
  void AddLink(QFormLayout& form, QWidget* row, const AttachmentLinkSpec& link);
  // The control and the answers of a question, found by their names.
  void Register(QtControl& control);

  QStackedWidget& notebook_;
  NavigatorModel navigator_;
  std::vector<std::unique_ptr<QtControl>> scrollBoxes_;
  std::map<std::string, QtControl*, std::less<>> byFoldedName_;
  std::map<std::string, QWidget*, std::less<>> widgetsByBaseName_;
  bool projectScheduleMarked_ = false;
  bool built_ = false;
};

}  // namespace wzt::app
