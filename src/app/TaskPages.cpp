/*
 * Runs the task pages of the window: the task list with its add and remove buttons, the period
 * sheets of sections B3 and B9, and the reactions to the task's type, title and financing fields.
 * The constructor builds the list page and takes the period sheets before any refresh can hide
 * one; Refresh reads the list only while it is visible and puts on the bar only the sheets the
 * chosen period count allows. Each user action on the tasks ends by emitting Changed.
 */
#include "app/TaskPages.hpp"
#include "print/QtText.hpp"

#include "app/BalloonHint.hpp"
#include "app/FileCommands.hpp"
#include "app/GroupedRows.hpp"
#include "app/QtFormHost.hpp"
#include "app/UserDialogs.hpp"
#include "core/budget/PeriodSums.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/form/PeriodFields.hpp"
#include "core/refresh/TaskChoices.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "core/text/Format.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wzt::app {
namespace {


// Compared in ConfirmRemoval with the list's name and title: a task whose row shows both is
// removed after one question.
constexpr std::string_view kNoName = "<Nazwa zadania jeszcze nie wybrana>";
constexpr std::string_view kNoTitle = "<Tytuł zadania jeszcze nie został wprowadzony>";

// New items are selectable but not editable; an existing item is written only when its text
// differs, so an unchanged refresh leaves the table as it is.
void SetCellText(QTableWidget& table, int row, int column, const QString& text) {
  QTableWidgetItem* item = table.item(row, column);
  if (!item) {
    item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table.setItem(row, column, item);
  } else if (item->text() != text) {
    item->setText(text);
  }
}

// CurrentJob counts from 0 and the task number from 1, so job 2 is task 3; without a document the
// number is 0.
int TaskNumberOf(const TDocument* document) { return document ? document->CurrentJob() + 1 : 0; }

}  // namespace

TaskPages::TaskPages(QWidget& window, QtFormHost& host, FileCommands& files, QStackedWidget& notebook,
                     UserDialogs& dialogs, BalloonTip& balloon)
    : window_(window), host_(host), files_(files), dialogs_(dialogs), balloon_(balloon), taskTypes_(ReadTaskList()) {
  // The list page is built first, and SetUpPeriods takes every sheet while all of them are still
  // on their bars, before any refresh removes one.
  BuildTaskListPage(notebook);
  FillTaskChoiceLists(host_, 0, taskTypes_, Configuration());
  SetUpPeriods();
  ConnectTypeAndTitle();
  WatchBeneficiaryPayments();
}

TDocument* TaskPages::Document() const { return files_.Document(); }

void TaskPages::BuildTaskListPage(QStackedWidget& notebook) {
  auto* area = qobject_cast<QScrollArea*>(notebook.widget(PageIndex(Page::Tasks)));
  auto* column = static_cast<QVBoxLayout*>(area->widget()->layout());
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton("Dodaj zadanie", panel);
  add->setObjectName("Zadania_Dodaj");
  add->setToolTip("Umożliwia dodanie nowego Zadania do Wniosku.");
  removeButton_ = new QPushButton("Usuń zadanie", panel);
  removeButton_->setObjectName("Zadania_Usun");
  removeButton_->setToolTip("Umożliwia usunięcie wybranego Zadania z Wniosku.");
  count_ = new QLabel(panel);
  count_->setObjectName("Zadania_Count");
  buttons->addWidget(add);
  buttons->addWidget(removeButton_);
  buttons->addWidget(new QLabel("Liczba zadań:", panel));
  buttons->addWidget(count_);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // Read-only, whole rows chosen, columns that can be widened.
  taskList_ = new QTableWidget(0, 3, panel);
  taskList_->setObjectName("Zadania");
  taskList_->installEventFilter(this);
  taskList_->setHorizontalHeaderLabels({"", "Nazwa zadania", "Tytuł"});
  taskList_->verticalHeader()->hide();
  taskList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  taskList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  taskList_->setSelectionMode(QAbstractItemView::SingleSelection);
  taskList_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  taskList_->horizontalHeader()->setStretchLastSection(true);  // the titles take the rest of the page
  const int widths[] = {85, 250, 250};
  for (int col = 0; col < 3; ++col) taskList_->setColumnWidth(col, widths[col]);
  taskList_->setToolTip("Kliknij podwójnie aby przejść do wybranego Zadania.");
  taskList_->setMinimumHeight(220);
  layout->addWidget(taskList_);
  // Inserted ahead of the column's last item, so whatever ends the column stays below the list.
  column->insertWidget(column->count() - 1, panel);

  connect(add, &QPushButton::clicked, this, &TaskPages::AddTask);
  connect(removeButton_, &QPushButton::clicked, this, &TaskPages::RemoveTask);
  // The column clicked is ignored: a double click anywhere on a row opens its task.
  connect(taskList_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenTask(row); });
}

// The sections whose period sheets are captioned, remembered and shown or hidden by the chosen
// number of periods.
constexpr const char* kPeriodSections[] = {"B3", "B9"};

namespace {

// A caption too long for the caption column stands over the whole width of its page, its field
// below it.
void SpanWholeRow(QLabel& caption) {
  for (QFormLayout* form : caption.parentWidget()->findChildren<QFormLayout*>()) {
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(&caption, &row, &role);
    if (row < 0 || role != QFormLayout::LabelRole) continue;
    // takeRow gives back the layout items and leaves the widgets alive; deleting the items frees
    // only the layout's wrappers.
    QFormLayout::TakeRowResult taken = form->takeRow(row);
    QWidget* field = taken.fieldItem ? taken.fieldItem->widget() : nullptr;
    delete taken.labelItem;
    delete taken.fieldItem;
    caption.setMinimumWidth(0);
    caption.setMaximumWidth(QWIDGETSIZE_MAX);
    form->insertRow(row, &caption);
    // A null label puts the field in the field column of the next row.
    if (field) form->insertRow(row + 1, static_cast<QWidget*>(nullptr), field);
    return;
  }
}

// The caption is read from the configuration key built from the period, so period 2 reads
// Period2TabName.
QString PeriodTabCaption(int period) { return ToQt(ConfigValue(FormatText("Period%dTabName", {period}))); }
}  // namespace

// The period list's description and the sheets' captions come from the competition's configuration.
void TaskPages::SetUpPeriods() {
  if (auto* caption = window_.findChild<QLabel*>("B1_IleLat_Label")) {
    caption->setText(ToQt(ConfigValue("PeriodesSelectorDescription")).replace("\r\n", "\n"));
    SpanWholeRow(*caption);
  }
  for (const char* section : kPeriodSections) {
    QTabWidget* tabs = PeriodTabs(section);
    if (!tabs) continue;
    std::vector<QPointer<QWidget>>& sheets = periodSheets_[section];
    // Sheets are remembered in tab order, sheet n at index n-1, so RefreshPeriodSheets can put
    // back one that was taken off.
    for (int period = 1; period <= tabs->count(); ++period) {
      tabs->setTabText(period - 1, PeriodTabCaption(period));
      sheets.emplace_back(tabs->widget(period - 1));
    }
  }
}

void TaskPages::ConnectTypeAndTitle() {
  auto* types = qobject_cast<QComboBox*>(host_.WidgetOf("B1_NazwaZadania"));
  // Only a type the user picks unticks the sub-tasks; one shown with its task keeps their ticks.
  connect(types, &QComboBox::activated, this, [this, types] {
    host_.MarkProjectScheduleForRebuild();
    ShowTaskTypeDetails(host_, TaskNumberOf(Document()), DetailsOfTaskType(taskTypes_, types->currentText().toStdString()),
                        true);
    TakeNameOrTitle();
  });
  auto* title = qobject_cast<QLineEdit*>(host_.WidgetOf("B1_TytulZadania"));
  // textEdited, unlike textChanged, comes only from typing, so a title loaded with a task does not
  // mark the schedule.
  connect(title, &QLineEdit::textEdited, this, [this] { host_.MarkProjectScheduleForRebuild(); });
  // The list is read again once the edit ends (Enter or focus leaving), not for every keystroke.
  connect(title, &QLineEdit::editingFinished, this, &TaskPages::TakeNameOrTitle);
}

void TaskPages::TakeNameOrTitle() {
  if (TDocument* document = Document()) {
    // The controls are synced into the document first, then the list is read from it.
    document->SyncAllControlsToXml();
    RefreshTaskList(*document);
  }
  emit Changed();
}

bool TaskPages::eventFilter(QObject* watched, QEvent* event) {
  // A list hidden during Refresh is not kept up to date, so it is read again each time it is
  // shown.
  if (watched == taskList_ && event->type() == QEvent::Show)
    if (TDocument* document = Document()) RefreshTaskList(*document);
  // Enter on a row opens its task, as a double click does.
  if (watched == taskList_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // currentRow is -1 without a current row, which OpenTask turns down.
      OpenTask(taskList_->currentRow());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// B.1 holds the beneficiaries' payments: a payment above it gets a hint at the field just changed.
void TaskPages::WatchBeneficiaryPayments() {
  for (int period = 1; period <= kPeriodSheets; ++period) {
    auto* payments = qobject_cast<QLineEdit*>(host_.WidgetOf(PeriodField("B9", period, kBeneficiaryPayments)));
    auto* financial = qobject_cast<QLineEdit*>(host_.WidgetOf(PeriodField("B9", period, kFinancialContribution)));
    if (!payments || !financial) continue;
    auto watch = [this, payments, financial](QLineEdit* changed, WatchedFinancingField which) {
      // Copies the pointers and the field kind; the last argument tells whether the balloon
      // already stands at the field changed.
      connect(changed, &QLineEdit::textChanged, this, [=, this] {
        std::optional<BalloonHint> hint = BeneficiaryPaymentsHint(which, financial->text().toStdString(),
                                                                  payments->text().toStdString(), balloon_.Owner() == changed);
        if (hint) balloon_.ShowFor(changed, *hint);
      });
    };
    watch(payments, WatchedFinancingField::BeneficiaryPayments);
    // The first period's B.1 comes from the budget alone.
    if (period > 1) watch(financial, WatchedFinancingField::FinancialContribution);
  }
}

void TaskPages::Refresh() {
  TDocument* document = Document();
  // The list reads every task's name and title: only while it can be seen (it is read again
  // whenever it is shown, and at once when a name or title is taken).
  if (document && taskList_->isVisible()) RefreshTaskList(*document);
  // The sheets and the shown task are settled whether or not the list is visible; without a
  // document the task number is 0.
  const int taskNumber = TaskNumberOf(document);
  RefreshPeriodSheets(taskNumber);
  SettleShownTask(host_, document, taskTypes_, conditionalFields_);
}

void TaskPages::SettleForPrinting() {
  if (TDocument* document = Document()) wzt::SettleForPrinting(host_, *document, taskTypes_, conditionalFields_);
}

void TaskPages::RefreshTaskList(const TDocument& document) {
  // The last task cannot be removed, so the button is enabled only with two tasks or more.
  const bool removable = document.JobsCount() > 1;
  if (removeButton_->isEnabled() != removable) removeButton_->setEnabled(removable);
  const std::vector<TaskListRow> rows = TaskListRows(document);
  // Row count and label are set only when they differ, as each refresh rewrites the same values.
  if (taskList_->rowCount() != static_cast<int>(rows.size())) taskList_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    for (int col = 0; col < 3; ++col) SetCellText(*taskList_, row, col, ToQt(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]));
  const QString count = QString::number(rows.size());
  if (count_->text() != count) count_->setText(count);
}

// The period sheets of a section, looked up once: every idle pass asks for them.
QTabWidget* TaskPages::PeriodTabs(const char* section) {
  // A reference into the map: a null pointer, never found or since destroyed, is looked up again
  // and stored.
  QPointer<QTabWidget>& tabs = periodTabs_[section];
  if (!tabs) tabs = PeriodPageControl(window_, section);
  return tabs;
}

// A choice of fewer periods only takes sheets off the bar: nothing is asked and their values stay.
// The bar holds only the sheets shown, so that its arrows scroll over exactly those tabs (a hidden
// tab left in the bar keeps them from reaching the last one).
void TaskPages::RefreshPeriodSheets(int taskNumber) {
  FormControl* periods = host_.FindControl(FieldControlName("B1_IleLat", taskNumber));
  // -1 when the period control is missing; PeriodSheetShown decides which sheets that allows.
  const int chosen = periods ? periods->ItemIndex() : -1;
  for (const char* section : kPeriodSections) {
    QTabWidget* tabs = PeriodTabs(section);
    if (!tabs) continue;
    const std::vector<QPointer<QWidget>>& sheets = periodSheets_[section];
    // For sheets 1 to 4 with only 1 and 2 allowed, place ends at 2 and sheets 3 and 4 are removed;
    // allowing 3 later inserts sheet 3 at place 2, right after sheet 2.
    int place = 0;  // where the next shown sheet stands on the bar
    for (int period = 1; period <= static_cast<int>(sheets.size()); ++period) {
      QWidget* sheet = sheets[static_cast<std::size_t>(period - 1)];
      // A sheet destroyed since it was taken is skipped without taking a place.
      if (!sheet) continue;
      const bool shown = PeriodSheetShown(Configuration(), chosen, period);
      const int index = tabs->indexOf(sheet);
      if (shown && index < 0) tabs->insertTab(place, sheet, PeriodTabCaption(period));
      if (!shown && index >= 0) tabs->removeTab(index);
      if (shown) ++place;
    }
  }
}

void TaskPages::OpenTask(int index) {
  TDocument* document = Document();
  // An index outside 0 to JobsCount-1, such as -1 from an empty selection, does nothing.
  if (!document || index < 0 || index >= document->JobsCount()) return;
  try {
    document->SelectJob(index, false);
    if (FormControl* page = host_.FindControl("B_ScrollBox")) page->ScrollToTopLeft();
    host_.ShowPage(Page::Task);
    if (NavigatorNode* node = host_.Navigator().NodeLeadingTo(Page::Task, index)) host_.Navigator().Select(node, true);
  } catch (const std::exception& failure) {
    dialogs_.ReportFailure(&window_, failure);
  }
  // Sent after a failure as well.
  emit Changed();
}

void TaskPages::AddTask() {
  TDocument* document = Document();
  if (!document) return;
  int index = -1;
  try {
    index = document->AddJob();
  } catch (const std::exception& failure) {
    return dialogs_.ReportFailure(&window_, failure);
  }
  // The list is read first so the new row exists before it is made current.
  RefreshTaskList(*document);
  taskList_->setCurrentCell(index, 1);
  OpenTask(index);
}

void TaskPages::RemoveTask() {
  TDocument* document = Document();
  const int index = taskList_->currentRow();
  // Needs a document, a current row and at least two tasks, as the button does.
  if (!document || index < 0 || document->JobsCount() < 2) return;
  const QString name = taskList_->item(index, 1) ? taskList_->item(index, 1)->text() : QString();
  const QString title = taskList_->item(index, 2) ? taskList_->item(index, 2)->text() : QString();
  if (!ConfirmRemoval(index, name, title)) return;
  try {
    document->RemoveJob(index);
  } catch (const std::exception& failure) {
    dialogs_.ReportFailure(&window_, failure);
  }
  emit Changed();
}

bool TaskPages::ConfirmRemoval(int index, const QString& name, const QString& title) {
  const std::string shownName = name.toStdString(), shownTitle = title.toStdString();
  // The task is numbered from 1 in the question, so row 0 is asked about as task 1.
  const QString first = ToQt(FormatText(
      "Czy na pewno chcesz usunąć zadanie nr. %d?\r\n\r\nNazwa Zadania: \"%s\"\r\nTytuł Zadania: \"%s\"\r\n\r\n",
      {index + 1, shownName, shownTitle}));
  if (!dialogs_.AskYesNo(&window_, QString(first).replace("\r\n", "\n"))) return false;
  // A task holding a chosen name or a typed title is asked about once more.
  if (shownName == kNoName && shownTitle == kNoTitle) return true;
  const QString second = ToQt(FormatText(
      "Czy na pewno chcesz usunąć to zadanie?\r\n\r\nNumer Zadania: %d\r\nNazwa Zadania: \"%s\"\r\nTytuł Zadania: "
      "\"%s\"\r\n\r\nPo usunięciu zadania szystkie dane z nim powiązane zostaną utracone!",
      {index + 1, shownName, shownTitle}));
  // Removal goes ahead only when the warning is answered Yes.
  return dialogs_.WarnYesCancel(&window_, QString(second).replace("\r\n", "\n"));
}

}  // namespace wzt::app
