#include "app/MainWindow.hpp"

#include "app/BalloonHint.hpp"
#include "app/BudgetExportCommand.hpp"
#include "app/FileCommands.hpp"
#include "app/GridWidget.hpp"
#include "app/NavigatorItemModel.hpp"
#include "app/Notifications.hpp"
#include "app/PageLayout.hpp"
#include "app/RecoveryCopy.hpp"
#include "app/PrintCommand.hpp"
#include "app/PrintPreviewPage.hpp"
#include "app/StatusPanels.hpp"
#include "app/TaskPages.hpp"
#include "app/VerificationCommand.hpp"
#include "app/VerificationPage.hpp"
#include "app/QtFormHost.hpp"
#include "app/WelcomePage.hpp"
#include "core/text/Format.hpp"
#include "core/document/Document.hpp"
#include "core/document/ProgramVersion.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/Navigator.hpp"
#include "core/refresh/AttachmentLinkDestination.hpp"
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
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace wzt::app {
namespace {

struct ActionEntry {
  const char* name;
  const char* caption;
  const char* shortcut;
  const char* hint;
};

const ActionEntry kActions[] = {
    {"NewWniosek", "&Nowy wniosek", "", "Tworzy nowy wniosek WZT"},
    {"OpenWniosek", "&Otwórz wniosek", "Ctrl+O", "Otwiera istniejący plik wniosku WZT"},
    {"SaveWniosek", "Zapi&sz wniosek", "Ctrl+S", "Zapisuje wniosek WZT."},
    {"SaveWnisekAs", "&Zapisz wniosek jako...", "", "Zapisuje wniosek WZT w pliku o innej nazwie."},
    {"PrintPreview", "&Podgląd wydruku", "", "Wyświetla podgląd wydruku."},
    {"TestPrint", "Wydruk próbny", "",
     "Pozwala na dokonanie próbnego wydruku dokumentu, nawet jeśli nie został on jeszcze zweryfikowany."},
    {"PrintWniosek", "&Drukuj...", "Ctrl+P", "Drukuje wniosek WZT"},
    {"ExitApplication", "Za&kończ", "", "Zamyka aplikację."},
    {"EditCut", "&Wytnij", "Ctrl+X", "Wycina zaznaczenie i umieszcza je w schowku."},
    {"EditCopy", "&Kopiuj", "Ctrl+C", "Kopiuje zaznaczenie i umieszcza je w schowku."},
    {"EditPaste", "Wk&lej", "Ctrl+V", "Wstawia zawartość schowka."},
    {"EditClear", "&Usuń", "Ctrl+Del", "Kasuje zaznaczenie."},
    {"EditSelectAll", "&Zaznacz wszystko", "Ctrl+A", "Zaznacza całe pole."},
    {"EditNieDotyczy", "W&staw \"(Nie dotyczy)\"", "Ctrl+N", "Wstawia tekst \"(Nie dotyczy)\" do aktualnego pola."},
    {"EditVerify", "W&eryfikacja", "", "Weryfikuje poprawność dokumentu."},
    {"ExportBudzetToExcel", "Eksportuj Budżet do Excela", "", ""},
};

// Toolbar pictures by their standard icon names, found in the desktop's icon theme or the
// application's fallback theme; a command whose picture is missing shows its caption instead.
struct ActionIcon {
  const char* action;
  const char* themeName;
};
const ActionIcon kActionIcons[] = {
    {"NewWniosek", "document-new"},     {"OpenWniosek", "document-open"},
    {"SaveWniosek", "document-save"},   {"SaveWnisekAs", "document-save-as"},
    {"PrintWniosek", "document-print"}, {"TestPrint", "printer"},
    {"PrintPreview", "document-print-preview"},
    {"EditCut", "edit-cut"},            {"EditCopy", "edit-copy"},
    {"EditPaste", "edit-paste"},        {"EditClear", "edit-delete"},
    {"EditSelectAll", "edit-select-all"},
};

}  // namespace

// ---- The window ------------------------------------------------------------------------------------

TMain::TMain(std::unique_ptr<UserDialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<UserDialogs>()) {
  setWindowTitle("DORVA - Generator Wniosków WZT");
  setMinimumSize(788, 546);
  CreateActions();
  CreateMenusAndToolbar();

  printPreviewNotebook_ = new QStackedWidget(this);
  printPreviewNotebook_->addWidget(CreateEditPage());
  previewPage_ = new PrintPreviewPage(printPreviewNotebook_);
  printPreviewNotebook_->addWidget(previewPage_);
  setCentralWidget(printPreviewNotebook_);
  balloon_ = new BalloonTip(this);

  statusPanels_ = std::make_unique<StatusPanels>(
      *statusBar(), QString::fromStdString(FormatProgramVersion("Wersja Generatora Wniosków: %d.%d.%3.3d.%3.3d")));

  ConnectHost();
  CreateVerification();
  budgetExport_ = std::make_unique<BudgetExportCommand>(BudgetExportCommand::Parts{
      *this, *dialogs_, *host_, [this] { return Document(); }, *Action("ExportBudzetToExcel")});
  KeepSession();
  CreatePrinting();

  layoutStep_ = new QTimer(this);
  layoutStep_->setSingleShot(true);
  layoutStep_->setInterval(15);
  connect(layoutStep_, &QTimer::timeout, this, &TMain::RefreshNow);
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setInterval(1000);  // the modified test looks again at most once a second
  connect(refreshTimer_, &QTimer::timeout, this, &TMain::RefreshNow);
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
  // The fields lose the focus on their way out: nothing is checked or reported any more.
  host_->Reports = {};
  files_.reset();  // the document empties the controls as it goes
  delete takeCentralWidget();
}

TDocument* TMain::Document() const { return files_->Document(); }

bool TMain::EditingShown() const { return printPreviewNotebook_->currentIndex() == 0; }

// What the file commands and the pages built from the form description ask of the window.
void TMain::ConnectHost() {
  files_ = std::make_unique<FileCommands>(*this, *dialogs_, *host_);
  files_->EditingShown = [this] { return EditingShown(); };
  files_->DocumentShown = [this] { LayoutPass(*mainNotebook_, false); };  // every page at its size before the first look
  files_->Done = [this] { RefreshNow(); };
  host_->DateButtonClicked = [this](QLineEdit* field, QWidget* button) {
    QDate preset = QDate::fromString(field->text().trimmed(), "yyyy-MM-dd");
    std::optional<QDate> chosen = dialogs_->PickDate(button, preset.isValid() ? preset : QDate::currentDate());
    if (chosen) field->setText(chosen->toString("yyyy-MM-dd"));
  };
  host_->PagesBuilt = [this] {
    taskPages_ = std::make_unique<TaskPages>(*this, *host_, *mainNotebook_, *dialogs_, *balloon_);
    taskPages_->Document = [this] { return Document(); };
    taskPages_->Changed = [this] { RefreshNow(); };
  };
  host_->CurrentDocument = [this] { return Document(); };
  host_->AttachmentLinkClicked = [this](const AttachmentLinkSpec& link) { OpenAttachmentLink(link); };
  host_->MessageShown = [this](MessageKind kind, const QString& text) { dialogs_->Show(this, kind, text); };
  host_->AnswerChosen = [this] {
    if (taskPages_) taskPages_->Refresh();
  };
  host_->Reports.Hint = [this](QWidget* field, const BalloonHint& hint) { balloon_->ShowFor(field, hint); };
  host_->Reports.HintShownAt = [this](QWidget* field) { return balloon_->Owner() == field; };
  host_->Reports.CheckFailed = [this](QWidget* field, const QString& message) {
    notifications_->Add(NotificationBar::Error, "Błąd weryfikacji!", message, field, Document()->CurrentJob());
  };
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
  host_->PageBuilt = [this](Page page, QScrollArea& area) {
    if (page != Page::Verification) return;
    area.setWidget(verificationPage_);
    verificationPage_->show();
  };
  QList<QAction*> commands;
  for (const auto& [name, action] : actions_) commands << action;
  verification_ = std::make_unique<VerificationCommand>(VerificationCommand::Parts{
      *this, *verificationPage_, *dialogs_, *files_, *host_,
      {navigatorTree_, menuBar(), findChild<QToolBar*>("ActionToolBar")}, commands});
  connect(verificationPage_, &VerificationPage::VerifyClicked, this, &TMain::RunVerification);
  connect(verificationPage_, &VerificationPage::StatusTextChanged, this,
          [this](const QString& text) { statusPanels_->SetStandingText(text); });
  connect(verificationPage_, &VerificationPage::GoToField, this, [this](const QString& field, int task) {
    GoToControl(host_->WidgetOf(field.toStdString()), task);
  });
  auto reset = [this] { verificationPage_->SetStatus(VerificationStatus::NotVerified); };
  files_->DocumentClosing = [this, reset] {
    reset();
    if (printing_) printing_->ClosePreview();
  };
  host_->TaskCountChanged = reset;
  reset();
  connect(Action("EditVerify"), &QAction::triggered, this, &TMain::EditVerifyExecute);
}

// The print actions, the preview page and the printer.
void TMain::CreatePrinting() {
  QList<QAction*> busyActions;
  for (const char* name : {"OpenWniosek", "SaveWniosek", "SaveWnisekAs", "NewWniosek", "PrintWniosek", "EditCut",
                           "EditCopy", "EditPaste", "ExitApplication", "EditClear", "EditSelectAll", "EditNieDotyczy",
                           "EditVerify", "TestPrint", "PrintPreview"})
    busyActions << Action(name);
  printing_ = std::make_unique<PrintCommand>(PrintCommand::Parts{
      *this, *dialogs_, *files_, *verificationPage_, *previewPage_,
      {navigatorTree_, menuBar(), findChild<QToolBar*>("ActionToolBar"), mainNotebook_}, busyActions,
      [this] {
        EditVerifyExecute();
        RunVerification();
      },
      [this] { return !EditingShown(); }, [this](bool shown) { ShowPreviewPage(shown); },
      [this] { taskPages_->SettleForPrinting(); }});
  connect(Action("PrintWniosek"), &QAction::triggered, this, [this] { printing_->Print(true); });
  connect(Action("TestPrint"), &QAction::triggered, this, [this] { printing_->Print(false); });
  connect(Action("PrintPreview"), &QAction::triggered, this, [this] { printing_->OpenPreview(); });
  connect(previewPage_, &PrintPreviewPage::CloseWanted, this, [this] { printing_->ClosePreview(); });
  verification_->PrintAfterSaving = [this] { printing_->Print(true); };
}

void TMain::ShowPreviewPage(bool shown) {
  printPreviewNotebook_->setCurrentIndex(shown ? 1 : 0);
  RefreshNow();
}

void TMain::RefreshPrintCommands(TDocument* document) {
  const bool available = printing_->PrintingAvailable() && document != nullptr;
  for (const char* name : {"PrintWniosek", "TestPrint", "PrintPreview"}) Action(name)->setEnabled(available);
  if (!EditingShown()) previewPage_->UpdateActions();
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

void TMain::CreateActions() {
  for (const ActionEntry& entry : kActions) {
    auto* action = new QAction(QString::fromUtf8(entry.caption), this);
    action->setObjectName(entry.name);
    if (*entry.shortcut) action->setShortcut(QKeySequence(entry.shortcut));
    action->setStatusTip(QString::fromUtf8(entry.hint));
    action->setToolTip(QString::fromUtf8(entry.hint));
    actions_[entry.name] = action;
  }
  for (const ActionIcon& icon : kActionIcons)
    Action(icon.action)->setIcon(QIcon::fromTheme(icon.themeName));
  connect(Action("NewWniosek"), &QAction::triggered, this, [this] { files_->New(); });
  connect(Action("OpenWniosek"), &QAction::triggered, this, [this] { files_->Open(); });
  connect(Action("SaveWniosek"), &QAction::triggered, this, [this] { files_->Save(); });
  connect(Action("SaveWnisekAs"), &QAction::triggered, this, [this] { files_->SaveAs(); });
  connect(Action("ExitApplication"), &QAction::triggered, this, &TMain::close);
  connect(Action("EditNieDotyczy"), &QAction::triggered, this, &TMain::EditNieDotyczyExecute);
  auto onFocused = [this](const char* name, auto lineEdit, auto memo) {
    connect(Action(name), &QAction::triggered, this, [lineEdit, memo] {
      QWidget* focused = QApplication::focusWidget();
      if (auto* combo = qobject_cast<QComboBox*>(focused)) focused = combo->lineEdit();
      if (auto* edit = qobject_cast<QLineEdit*>(focused)) lineEdit(edit);
      if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) memo(text);
    });
  };
  onFocused("EditCut", [](QLineEdit* e) { e->cut(); }, [](QPlainTextEdit* e) { e->cut(); });
  onFocused("EditCopy", [](QLineEdit* e) { e->copy(); }, [](QPlainTextEdit* e) { e->copy(); });
  onFocused("EditPaste", [](QLineEdit* e) { e->paste(); }, [](QPlainTextEdit* e) { e->paste(); });
  onFocused("EditClear", [](QLineEdit* e) { e->del(); }, [](QPlainTextEdit* e) { e->textCursor().removeSelectedText(); });
  onFocused("EditSelectAll", [](QLineEdit* e) { e->selectAll(); }, [](QPlainTextEdit* e) { e->selectAll(); });
}

QAction* TMain::Action(const QString& name) const {
  auto found = actions_.find(name);
  return found == actions_.end() ? nullptr : found->second;
}

// Actions by name into a menu or a toolbar; an empty name is a separator.
template <typename Bar>
void AddActions(Bar* bar, const TMain& window, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (*name)
      bar->addAction(window.Action(name));
    else
      bar->addSeparator();
  }
}

void TMain::CreateMenusAndToolbar() {
  QMenu* file = menuBar()->addMenu("P&lik");
  AddActions(file, *this,
             {"NewWniosek", "OpenWniosek", "SaveWniosek", "SaveWnisekAs", "", "PrintPreview", "TestPrint",
              "PrintWniosek", "", "ExitApplication"});
  QMenu* edit = menuBar()->addMenu("&Edycja");
  AddActions(edit, *this,
             {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll", "", "EditNieDotyczy", "", "EditVerify"});
  // A menu opened from the keyboard comes before any idle pass: its commands are judged now.
  for (QMenu* menu : {file, edit}) connect(menu, &QMenu::aboutToShow, this, &TMain::RefreshNow);
  QToolBar* toolbar = addToolBar("ActionToolBar");
  toolbar->setObjectName("ActionToolBar");
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  AddActions(toolbar, *this,
             {"NewWniosek", "OpenWniosek", "SaveWniosek", "", "PrintWniosek", "TestPrint", "PrintPreview", "", "EditCut",
              "EditCopy", "EditPaste", "EditClear", "", "EditNieDotyczy", "", "EditVerify"});
  for (const char* name : {"PrintPreview", "TestPrint", "PrintWniosek", "ExportBudzetToExcel"})
    Action(name)->setEnabled(false);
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
  auto* welcome = new WelcomePage(Action("NewWniosek"), Action("OpenWniosek"));
  connect(welcome, &WelcomePage::LinkActivated, this, [this](const QString& address, QWidget* source) {
    if (!QDesktopServices::openUrl(QUrl(address)))
      balloon_->ShowFor(source, {"Błąd", HintIcon::Error,
                           ("Otworzenie strony \"" + address + "\" się niepowiodło.\r\nOpis błędu:\r\n"
                            "Nie aplikacji powiązanej z rozszerzeniem nazwy danego pliku.")
                               .toStdString()});
  });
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

void TMain::closeEvent(QCloseEvent* event) {
  balloon_->HideTip();
  if (verification_->Running() || !files_->MayClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

void TMain::EditNieDotyczyExecute() {
  QWidget* focused = QApplication::focusWidget();
  auto* edit = qobject_cast<QLineEdit*>(focused);
  auto* memo = qobject_cast<QPlainTextEdit*>(focused);
  if (!edit && !memo) return;
  std::string text = edit ? edit->text().toStdString() : memo->toPlainText().toStdString();
  if (EditNieDotyczyAsksConfirmation(text) &&
      !dialogs_->AskYesCancel(this, FromCoreText(std::string(kEditNieDotyczyQuestion))))
    return;
  const QString notApplicable = QString::fromUtf8(kNieDotyczy.data(), static_cast<qsizetype>(kNieDotyczy.size()));
  if (edit) edit->setText(notApplicable);
  if (memo) memo->setPlainText(notApplicable);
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
  if (!Document() || !node) return;
  try {
    const NavigatorRoute* route = Document()->ShowNavigatorNode(*node);
    if (route && route->Scrolls) ScrollShownPage(route->Header);
  } catch (const std::exception& failure) {
    dialogs_->ReportFailure(this, failure);
  }
  RefreshNow();
}

// The shown page at its sizes, scrolled fully left and to a section header (to its top without one).
void TMain::ScrollShownPage(const std::string& header) {
  auto* area = qobject_cast<QScrollArea*>(mainNotebook_->currentWidget());
  if (!area) return;
  LayoutPass(*area, false);
  QWidget* target = header.empty() ? nullptr : area->widget()->findChild<QWidget*>(QString::fromStdString(header));
  if (target) return ScrollPanelIntoView(*area, *target);
  area->horizontalScrollBar()->setValue(0);
  area->verticalScrollBar()->setValue(0);
}

// The link of a row of part A to its statement: after asking, the statement's page from its top,
// its node chosen in the navigator.
void TMain::OpenAttachmentLink(const AttachmentLinkSpec& link) {
  const LinkDestination destination = DestinationOf(link);
  if (!Document() || !destination.Available) return;
  const std::string question =
      FormatText("Chy chcesz teraz przejść do edycji załącznika \"%s\"?", {destination.RowLabel});
  if (!dialogs_->AskYesNo(this, QString::fromStdString(question))) return;
  host_->ShowPage(destination.Target);
  ScrollShownPage("");
  const bool taskAttachment = destination.Target == Page::BZ4 || destination.Target == Page::BZ5;
  const int task = taskAttachment ? Document()->CurrentJob() : -1;
  if (NavigatorNode* node = host_->Navigator().NodeLeadingTo(destination.Target, task))
    host_->Navigator().Select(node, true);
}

// ---- Fields ------------------------------------------------------------------------------------

// The window filters every event of the application: input schedules the idle pass, and the wheel
// over a page scrolls the page. The fields guard themselves (FieldGuard).
bool TMain::eventFilter(QObject*, QEvent* event) {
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
  if (!document || !control) return;
  try {
    if (task >= 0 && task < document->JobsCount()) document->SelectJob(task, true);
  } catch (const std::exception& failure) {
    dialogs_->ReportFailure(this, failure);
    return;
  }
  QScrollArea* area = NotebookPageOf(*mainNotebook_, control);
  if (!area) return;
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
    modified = document->IsModified();
    if (modified) title += " *";
    if (!document->SavedCRC().empty())
      title += " :: Suma Kontrolna: [" + QString::fromStdString(document->SavedCRC()) + "]";
  }
  if (windowTitle() != title) setWindowTitle(title);

  bool editPage = EditingShown();
  Action("OpenWniosek")->setEnabled(editPage);
  QWidget* focused = FocusedField();
  bool textField = IsTextField(focused) || qobject_cast<QLineEdit*>(focused);
  for (const char* name : {"EditCopy", "EditCut", "EditSelectAll", "EditNieDotyczy"})
    Action(name)->setEnabled(editPage && textField);
  Action("EditPaste")->setEnabled(editPage && textField && !QApplication::clipboard()->text().isEmpty());
  auto* edit = qobject_cast<QLineEdit*>(focused);
  auto* memo = qobject_cast<QPlainTextEdit*>(focused);
  Action("EditClear")->setEnabled(editPage && ((edit && edit->hasSelectedText()) ||
                                               (memo && memo->textCursor().hasSelection())));
  Action("SaveWniosek")->setEnabled(document && modified);
  Action("SaveWnisekAs")->setEnabled(document != nullptr);
  Action("EditVerify")->setEnabled(document != nullptr);
  Action("ExportBudzetToExcel")->setEnabled(document != nullptr);
  if (printing_) RefreshPrintCommands(document);
  if (editPage && host_->Built()) {
    taskPages_->Refresh();
    // Fields whose height is still on its way get further passes until they arrive.
    if (QWidget* page = mainNotebook_->currentWidget(); page && !LayoutPass(*page, true)) ScheduleLayoutStep();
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
