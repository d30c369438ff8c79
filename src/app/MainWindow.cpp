#include "app/MainWindow.hpp"

#include "app/AttachmentLinks.hpp"
#include "app/BalloonHint.hpp"
#include "app/BudgetExportCommand.hpp"
#include "app/ClipboardCommands.hpp"
#include "app/FileCommands.hpp"
#include "app/GridWidget.hpp"
#include "app/NavigatorItemModel.hpp"
#include "app/Notifications.hpp"
#include "app/PageLayout.hpp"
#include "app/RecoverySession.hpp"
#include "app/PrintCommand.hpp"
#include "app/PrintPreviewPage.hpp"
#include "app/StatusPanels.hpp"
#include "app/TaskPages.hpp"
#include "app/VerificationCommand.hpp"
#include "app/VerificationPage.hpp"
#include "app/VisualBell.hpp"
#include "app/QtFormHost.hpp"
#include "app/SlotEdge.hpp"
#include "app/WelcomePage.hpp"
#include "core/text/Format.hpp"
#include "core/document/Document.hpp"
#include "core/document/ProgramVersion.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/Navigator.hpp"
#include "core/refresh/AttachmentLinkDestination.hpp"
#include "core/validation/Dates.hpp"
#include "core/validation/KeyFilters.hpp"
#include "core/validation/Messages.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace wzt::app {
namespace {

// Actions into a menu or a toolbar; a null one is a separator.
template <typename Bar>
void AddActions(Bar& bar, std::initializer_list<QAction*> actions) {
  for (QAction* action : actions) {
    if (action)
      bar.addAction(action);
    else
      bar.addSeparator();
  }
}

}  // namespace

// ---- The window ------------------------------------------------------------------------------------

TMain::TMain(std::unique_ptr<UserDialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<UserDialogs>()) {
  setWindowTitle("DORVA - Generator Wniosków WZT");
  setMinimumSize(788, 546);
  CreateMenusAndToolbar();

  printPreviewNotebook_ = new QStackedWidget(this);
  printPreviewNotebook_->addWidget(CreateEditPage());
  previewPage_ = new PrintPreviewPage(printPreviewNotebook_);
  printPreviewNotebook_->addWidget(previewPage_);
  setCentralWidget(printPreviewNotebook_);
  balloon_ = new BalloonTip(this);

  statusPanels_ = std::make_unique<StatusPanels>(
      *statusBar(), QString::fromStdString(FormatProgramVersion("Wersja Generatora Wniosków: %d.%d.%3.3d.%3.3d")));

  files_ = std::make_unique<FileCommands>(*this, *dialogs_, *host_);
  ConnectFileCommands();
  ConnectHost();
  CreateVerification();
  budgetExport_ = std::make_unique<BudgetExportCommand>(BudgetExportCommand::Parts{
      *this, *dialogs_, *host_, [this] { return Document(); }, *actions_.ExportBudget});
  gate_.Connect(*actions_.ExportBudget, [this] { budgetExport_->Run(); });
  new ClipboardCommands(*this, actions_, *dialogs_);
  new AttachmentLinks(*this, *mainNotebook_, *host_, *files_, *dialogs_);
  KeepSession();
  CreatePrinting();

  layoutStep_ = new QTimer(this);
  layoutStep_->setSingleShot(true);
  layoutStep_->setInterval(15);
  connect(layoutStep_, &QTimer::timeout, this, &TMain::RefreshFromEvent);
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setInterval(1000);  // the modified test looks again at most once a second
  connect(refreshTimer_, &QTimer::timeout, this, &TMain::RefreshFromEvent);
  refreshTimer_->start();
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && !qobject_cast<QMenuBar*>(now) && !qobject_cast<QMenu*>(now)) lastFocused_ = now;
  });

  host_->ClearControls();
  mainNotebook_->setCurrentIndex(0);
  resize(900, 700);
  RefreshNow();
}

TMain::~TMain() {
  qApp->removeEventFilter(this);
  printing_.reset();
  verification_.reset();
  recovery_.reset();  // a window that ends cleanly leaves no recovery copy
  taskPages_.reset();
  // The document empties the controls as it goes; without it, the fields that lose the focus on
  // their way out check nothing.
  files_.reset();
  delete takeCentralWidget();
}

TDocument* TMain::Document() const { return files_ ? files_->Document() : nullptr; }

bool TMain::EditingShown() const { return printPreviewNotebook_->currentIndex() == 0; }

// The file commands: each trigger through the gate, and what the window does when they end.
void TMain::ConnectFileCommands() {
  gate_.Connect(*actions_.New, [this] { files_->New(); });
  gate_.Connect(*actions_.Open, [this] { files_->Open(); });
  gate_.Connect(*actions_.Save, [this] { files_->Save(); });
  gate_.Connect(*actions_.SaveAs, [this] { files_->SaveAs(); });
  connect(actions_.Exit, &QAction::triggered, this, &TMain::close);
  files_->EditingShown = [this] { return EditingShown(); };
  // Every page at its size before the first look.
  connect(files_.get(), &FileCommands::DocumentShown, this, [this] { LayoutPass(*mainNotebook_, false); });
  connect(files_.get(), &FileCommands::Done, this, &TMain::RefreshNow);
}

// What the pages built from the form description ask of the window.
void TMain::ConnectHost() {
  connect(host_.get(), &QtFormHost::DateButtonClicked, this, [this](QLineEdit* field, QWidget* button) {
    // The field's date whenever its check takes it ("2009-1-5" too); today otherwise.
    const CalendarDate today = Today();
    const CalendarDate date = ReadDateText(field->text().toStdString(), today).value_or(today);
    std::optional<QDate> chosen = dialogs_->PickDate(button, QDate(date.year, date.month, date.day));
    if (chosen) field->setText(chosen->toString("yyyy-MM-dd"));
  });
  connect(host_.get(), &QtFormHost::PagesBuilt, this, [this] {
    taskPages_ = std::make_unique<TaskPages>(*this, *host_, *files_, *mainNotebook_, *dialogs_, *balloon_);
    connect(taskPages_.get(), &TaskPages::Changed, this, &TMain::RefreshNow);
  });
  host_->CurrentDocument = [this] { return Document(); };
  connect(host_.get(), &QtFormHost::MessageShown, this,
          [this](MessageKind kind, const QString& text) { dialogs_->Show(this, kind, text); });
  connect(host_.get(), &QtFormHost::AnswerChosen, this, [this] {
    if (taskPages_) CatchAtSlotEdge(this, [this] { taskPages_->Refresh(); });
  });
  connect(&host_->Reports, &FieldReports::Hint, balloon_, &BalloonTip::ShowFor);
  host_->Reports.HintShownAt = [this](QWidget* field) { return balloon_->Owner() == field; };
  connect(&host_->Reports, &FieldReports::CheckFailed, notifications_, [this](QWidget* field, const QString& message) {
    notifications_->Add(NotificationBar::Error, "Błąd weryfikacji!", message, field, Document()->CurrentJob());
  });
  host_->Reports.Checking = [this] { return Document() != nullptr; };
  host_->Navigator().Selected = [this](NavigatorNode* node, bool) {
    mirroring_ = true;
    navigatorTree_->clearSelection();
    if (QModelIndex index = navigatorItems_->IndexOf(node); index.isValid()) navigatorTree_->setCurrentIndex(index);
    mirroring_ = false;
  };
}

// The verification page goes into its place in the notebook when the pages are built; its status
// starts again whenever the application or its number of tasks changes.
void TMain::CreateVerification() {
  verificationPage_ = new VerificationPage(this);
  verificationPage_->hide();
  connect(host_.get(), &QtFormHost::PageBuilt, this, [this](Page page, QScrollArea* area) {
    if (page != Page::Verification) return;
    area->setWidget(verificationPage_);
    verificationPage_->show();
  });
  verification_ = std::make_unique<VerificationCommand>(VerificationCommand::Parts{
      *this, *verificationPage_, *dialogs_, *files_, *host_,
      {navigatorTree_, menuBar(), findChild<QToolBar*>("ActionToolBar")}, actions_.All()});
  connect(verificationPage_, &VerificationPage::VerifyClicked, this, [this] { gate_.Run([this] { RunVerification(); }); });
  connect(verificationPage_, &VerificationPage::StatusTextChanged, this,
          [this](const QString& text) { statusPanels_->SetStandingText(text); });
  connect(verificationPage_, &VerificationPage::GoToField, this,
          [this](const QString& field, int task, int row, int column) {
            QWidget* control = host_->WidgetOf(field.toStdString());
            GoToControl(control, task);
            // An entry about one cell puts the selection on it, so that the correction goes there.
            auto* grid = qobject_cast<GridWidget*>(control);
            if (grid && row >= 0 && column >= 0 && grid->isVisible()) grid->MoveTo({column, row});
          });
  auto reset = [this] { verificationPage_->SetStatus(VerificationStatus::NotVerified); };
  connect(files_.get(), &FileCommands::DocumentClosing, this, reset);
  connect(host_.get(), &QtFormHost::TaskCountChanged, this, reset);
  reset();
  connect(actions_.Verify, &QAction::triggered, this, &TMain::EditVerifyExecute);
}

// The print actions, the preview page and the printer.
void TMain::CreatePrinting() {
  printing_ = std::make_unique<PrintCommand>(PrintCommand::Parts{
      *this, *dialogs_, *files_, *verificationPage_, *previewPage_,
      {navigatorTree_, menuBar(), findChild<QToolBar*>("ActionToolBar"), mainNotebook_},
      actions_.LockedWhilePrinting(),
      [this] {
        EditVerifyExecute();
        RunVerification();
      },
      [this] { return !EditingShown(); }, [this](bool shown) { ShowPreviewPage(shown); },
      [this] { taskPages_->SettleForPrinting(); }});
  gate_.Connect(*actions_.Print, [this] { printing_->Print(true); });
  gate_.Connect(*actions_.TestPrint, [this] { printing_->Print(false); });
  gate_.Connect(*actions_.Preview, [this] { printing_->OpenPreview(); });
  connect(previewPage_, &PrintPreviewPage::CloseWanted, this, [this] { printing_->ClosePreview(); });
  connect(files_.get(), &FileCommands::DocumentClosing, this, [this] { printing_->ClosePreview(); });
  connect(verification_.get(), &VerificationCommand::SavedForPrinting, this,
          [this] { CatchAtSlotEdge(this, [this] { printing_->Print(true); }); });
}

void TMain::ShowPreviewPage(bool shown) {
  printPreviewNotebook_->setCurrentIndex(shown ? 1 : 0);
  RefreshNow();
}

void TMain::RunVerification() {
  verification_->Run();
  RefreshNow();
}

void TMain::EditVerifyExecute() {
  if (!Document()) return;
  printPreviewNotebook_->setCurrentIndex(0);
  host_->ShowPage(Page::Verification);
  host_->Navigator().Select(host_->Navigator().NodeLeadingTo(Page::Verification), true);
  RefreshNow();
}

void TMain::CreateMenusAndToolbar() {
  const WindowActions& a = actions_;
  QMenu* file = menuBar()->addMenu("P&lik");
  AddActions(*file, {a.New, a.Open, a.Save, a.SaveAs, nullptr, a.Preview, a.TestPrint, a.Print, nullptr, a.Exit});
  QMenu* edit = menuBar()->addMenu("&Edycja");
  AddActions(*edit, {a.Cut, a.Copy, a.Paste, a.Clear, a.SelectAll, nullptr, a.NotApplicable, nullptr, a.Verify});
  // A menu opened from the keyboard comes before any idle pass: its commands are judged now.
  for (QMenu* menu : {file, edit}) connect(menu, &QMenu::aboutToShow, this, &TMain::RefreshNow);
  QToolBar* toolbar = addToolBar("ActionToolBar");
  toolbar->setObjectName("ActionToolBar");
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  AddActions(*toolbar, {a.New, a.Open, a.Save, nullptr, a.Print, a.TestPrint, a.Preview, nullptr, a.Cut, a.Copy,
                        a.Paste, a.Clear, nullptr, a.NotApplicable, nullptr, a.Verify});
}

QWidget* TMain::CreateEditPage() {
  auto* page = new QWidget;
  page->setObjectName("Edit");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(page);
  splitter->setObjectName("MainSplitter");
  splitter->setHandleWidth(4);

  auto* notebookPanel = new QWidget(splitter);
  notebookPanel->setObjectName("MainNotebookPanel");
  auto* notebookColumn = new QVBoxLayout(notebookPanel);
  notebookColumn->setContentsMargins(0, 0, 0, 0);
  notifications_ = new NotificationBar(notebookPanel);
  connect(notifications_, &NotificationBar::GoTo, this, &TMain::GoToControl);
  notebookColumn->addWidget(notifications_);
  mainNotebook_ = new QStackedWidget(notebookPanel);
  host_ = std::make_unique<QtFormHost>(*mainNotebook_);
  mainNotebook_->setObjectName("MainNotebook");
  notebookColumn->addWidget(mainNotebook_, 1);
  auto* welcome = new WelcomePage(actions_.New, actions_.Open);
  connect(welcome, &WelcomePage::LinkActivated, this, &TMain::OpenLink);
  connect(host_.get(), &QtFormHost::LinkActivated, this, &TMain::OpenLink);
  mainNotebook_->addWidget(welcome);

  splitter->addWidget(CreateNavigator(splitter));
  splitter->addWidget(notebookPanel);
  splitter->setSizes({233, 667});
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);
  return page;
}

// The navigator: a view of the core's tree. Choosing a node shows its part of the application
// after a short delay, so that the arrow keys browse the tree without switching pages.
QWidget* TMain::CreateNavigator(QWidget* parent) {
  navigatorTree_ = new QTreeView(parent);
  navigatorTree_->setObjectName("NavigatorTreeView");
  navigatorTree_->setHeaderHidden(true);
  navigatorTree_->setFocusPolicy(Qt::NoFocus);
  navigatorTree_->setIndentation(19);
  navigatorTree_->setMinimumWidth(50);
  navigatorTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  navigatorItems_ = new NavigatorItemModel(host_->Navigator(), navigatorTree_);
  navigatorTree_->setModel(navigatorItems_);
  connect(navigatorItems_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { mirroring_ = true; });
  connect(navigatorItems_, &QAbstractItemModel::modelReset, this, [this] {
    ExpandNavigator();
    mirroring_ = false;
  });
  // The navigator is no Tab stop; F6 takes the keyboard to it, and its arrow keys browse.
  auto* toNavigator = new QShortcut(QKeySequence(Qt::Key_F6), this);
  connect(toNavigator, &QShortcut::activated, navigatorTree_, [this] { navigatorTree_->setFocus(Qt::ShortcutFocusReason); });
  navigatorTree_->setStatusTip("Klawisz F6 przenosi tutaj kursor; strzałki wybierają część wniosku.");
  navigatorDelay_ = new QTimer(this);
  navigatorDelay_->setSingleShot(true);
  navigatorDelay_->setInterval(500);
  connect(navigatorTree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!mirroring_) navigatorDelay_->start();
  });
  connect(navigatorDelay_, &QTimer::timeout, this, &TMain::ShowChosenNavigatorNode);
  return navigatorTree_;
}

// ---- Commands ----------------------------------------------------------------------------------

// A web page in the desktop's browser; a failure is told in a balloon at the clicked text.
void TMain::OpenLink(const QString& address, QWidget* source) {
  if (!QDesktopServices::openUrl(QUrl(address)))
    balloon_->ShowFor(source, {"Błąd", HintIcon::Error,
                               ("Otworzenie strony \"" + address + "\" się niepowiodło.\r\nOpis błędu:\r\n"
                                "Nie aplikacji powiązanej z rozszerzeniem nazwy danego pliku.")
                                   .toStdString()});
}

void TMain::closeEvent(QCloseEvent* event) {
  balloon_->HideTip();
  if (verification_->Running()) {  // refused with the beep and a flash of the running verification
    RefuseWithBell(*verificationPage_);
    event->ignore();
    return;
  }
  if (!gate_.CommitEditing() || !files_->MayClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

// ---- Navigator ---------------------------------------------------------------------------------

void TMain::ExpandNavigator() {
  std::function<void(const QModelIndex&)> expand = [&](const QModelIndex& parent) {
    for (int row = 0; row < navigatorItems_->rowCount(parent); ++row) {
      QModelIndex index = navigatorItems_->index(row, 0, parent);
      if (navigatorItems_->NodeOf(index)->Expanded) navigatorTree_->expand(index);
      expand(index);
    }
  };
  expand({});
}

void TMain::ShowChosenNavigatorNode() {
  const NavigatorNode* node = navigatorItems_->NodeOf(navigatorTree_->currentIndex());
  // Another task takes the per-task fields: what is being typed into a cell goes to its own first.
  if (!Document() || !node || !gate_.CommitEditing()) return;
  try {
    const NavigatorRoute* route = Document()->ShowNavigatorNode(*node);
    if (route && route->Scrolls) ScrollShownPage(*mainNotebook_, route->Header);
    if (route && route->OnlyLeft) ScrollShownPageLeft(*mainNotebook_);
  } catch (const std::exception& failure) {
    dialogs_->ReportFailure(this, failure);
  }
  RefreshNow();
}

// ---- Fields ------------------------------------------------------------------------------------

// The window filters every event of the application: input schedules the idle pass, and the wheel
// over a page scrolls the page. The fields guard themselves (FieldGuard).
bool TMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && PressesButton(watched, *static_cast<QKeyEvent*>(event))) return true;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
      ScheduleRefresh();
      break;
    default:
      break;
  }
  if (event->type() == QEvent::Wheel) return WheelOverPage(*static_cast<QWheelEvent*>(event));
  return false;
}

// Enter on a button of the window presses it, as Space does: the keyboard alone reaches every
// command of the pages.
bool TMain::PressesButton(QObject* watched, const QKeyEvent& key) {
  auto* button = qobject_cast<QPushButton*>(watched);
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  if (!button || !enter || (key.modifiers() & ~Qt::KeypadModifier) || button->window() != this) return false;
  if (button->isEnabled()) button->click();
  return true;
}

// The wheel over a page scrolls the page smoothly, also over fields and lists that would take it
// for themselves; only the focused memo or table scrolls its own content.
bool TMain::WheelOverPage(QWheelEvent& wheel) {
  // An event passed up to the parents comes by again: it was judged on its first way.
  if (&wheel == lastWheel_ && wheel.timestamp() == lastWheelTime_) return false;
  lastWheel_ = &wheel;
  lastWheelTime_ = wheel.timestamp();
  QWidget* under = QApplication::widgetAt(wheel.globalPosition().toPoint());
  if (!under || !mainNotebook_->isAncestorOf(under)) return false;
  QWidget* focused = QApplication::focusWidget();
  const bool focusedScroller = qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<GridWidget*>(focused);
  if (focusedScroller && (under == focused || focused->isAncestorOf(under))) return false;
  if (verificationPage_->List().isAncestorOf(under)) return false;  // the list scrolls itself
  QScrollArea* page = NotebookPageOf(*mainNotebook_, under);
  if (!page) return false;
  SmoothWheelScroll(*page, wheel.angleDelta().y());
  return true;
}

void TMain::GoToControl(QWidget* control, int task) {
  TDocument* document = Document();
  if (!document || !control || !gate_.CommitEditing()) return;
  try {
    if (task >= 0 && task < document->JobsCount()) document->SelectJob(task, true);
  } catch (const std::exception& failure) {
    dialogs_->ReportFailure(this, failure);
    return;
  }
  QScrollArea* area = NotebookPageOf(*mainNotebook_, control);
  if (!area) return;
  // Every tab sheet on the way to the control comes to the front.
  for (QWidget* sheet = control; sheet && sheet != area; sheet = sheet->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(sheet->parentWidget() ? sheet->parentWidget()->parentWidget() : nullptr))
      if (tabs->indexOf(sheet) >= 0) tabs->setCurrentWidget(sheet);
  mainNotebook_->setCurrentWidget(area);
  RefreshNow();
  area->horizontalScrollBar()->setValue(0);
  area->verticalScrollBar()->setValue(control->mapTo(area->widget(), QPoint(0, 0)).y() - 35);
  // A group of answers takes the focus on its first answer.
  QWidget* focusable = control;
  if (control->focusPolicy() == Qt::NoFocus)
    for (QWidget* child : control->findChildren<QWidget*>())
      if (child->focusPolicy() != Qt::NoFocus && child->isEnabled()) {
        focusable = child;
        break;
      }
  focusable->setFocus();
}

// ---- Idle refresh ------------------------------------------------------------------------------

void TMain::ScheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    RefreshNow();
  });
}

void TMain::RefreshFromEvent() {
  CatchAtSlotEdge(this, [this] { RefreshNow(); });
}

void TMain::RefreshNow() {
  // A running verification reads the fields as they stand; nothing is derived from them meanwhile.
  if (verification_ && verification_->Running()) return;
  if (printing_ && printing_->Busy()) return;
  QString title = "DORVA - Generator Wniosków WZT";
  bool modified = false;
  TDocument* document = Document();
  if (!document) {
    title += " - [brak dokumentu]";
  } else {
    QString name = QFileInfo(QString::fromStdString(document->FileName())).fileName();
    title += name.isEmpty() ? " - [Nowy Wniosek]" : " - [" + name + "]";
    // Told before anything is typed: a save there would be refused.
    if (files_->ReadOnlyThere()) title += " (tylko do odczytu)";
    modified = document->IsModified();
    if (modified) title += " *";
    if (!document->SavedCRC().empty())
      title += " :: Suma Kontrolna: [" + QString::fromStdString(document->SavedCRC()) + "]";
  }
  if (windowTitle() != title) setWindowTitle(title);

  const bool editPage = EditingShown();
  enabling_.Apply({editPage, FocusedField(), document != nullptr, modified, printing_ && printing_->PrintingAvailable()});
  if (!editPage) previewPage_->UpdateActions();
  if (editPage && host_->Built()) {
    taskPages_->Refresh();
    if (QWidget* page = mainNotebook_->currentWidget()) LayOutShownPage(*page);
  }
}

void TMain::LayOutShownPage(QWidget& page) {
  // Fields whose height is still on its way get further passes until they arrive.
  if (!resizePending_) {
    if (!LayoutPass(page, true)) ScheduleLayoutStep();
    return;
  }
  // After a resize every size is set at once and the window drawn once, also when the pass fails
  // (the next pass then tries again).
  setUpdatesEnabled(false);
  struct DrawAgain {
    TMain& window;
    ~DrawAgain() {
      window.setUpdatesEnabled(true);
      window.repaint();
    }
  } drawAgain{*this};
  LayoutPass(page, false);
  resizePending_ = false;
}

void TMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (Document()) {
    resizePending_ = true;
    ScheduleRefresh();
  }
}

// The control the user works in; while Alt holds the keyboard in the menu bar, the one it came from.
QWidget* TMain::FocusedField() const {
  QWidget* focused = QApplication::focusWidget();
  if (qobject_cast<QMenuBar*>(focused) || qobject_cast<QMenu*>(focused)) return lastFocused_;
  return focused;
}

void TMain::ScheduleLayoutStep() {
  if (!layoutStep_->isActive()) layoutStep_->start();
}

}  // namespace wzt::app
