#include "app/MainWindow.hpp"

#include "app/BalloonHint.hpp"
#include "app/DatePicker.hpp"
#include "app/GridWidget.hpp"
#include "app/TypedKeys.hpp"
#include "app/Notifications.hpp"
#include "app/PageLayout.hpp"
#include "app/StatusPanels.hpp"
#include "app/QtFormHost.hpp"
#include "app/WelcomePage.hpp"
#include "core/text/Format.hpp"
#include "core/document/Document.hpp"
#include "core/document/ProgramVersion.hpp"
#include "core/document/SafeFile.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/Navigator.hpp"
#include "core/validation/Dates.hpp"
#include "core/validation/FieldChecks.hpp"
#include "core/validation/KeyFilters.hpp"
#include "core/validation/Messages.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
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
#include <QTreeWidget>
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

QString FileFilter() { return "Wniosek WZT (*.wzt)"; }

// The description entry of a widget's control, looked up by the widget's base name.
const ControlSpec* EntryOf(const QString& baseName) {
  static const std::map<QString, const ControlSpec*> entries = [] {
    std::map<QString, const ControlSpec*> byName;
    for (const ControlSpec& entry : FormControls()) byName[QString::fromStdString(entry.Name)] = &entry;
    return byName;
  }();
  auto found = entries.find(baseName);
  return found == entries.end() ? nullptr : found->second;
}

}  // namespace

// ---- Default dialogs -----------------------------------------------------------------------------

Answer UserDialogs::AskYesNoCancel(QWidget* parent, const QString& question) {
  return app::AskYesNoCancel(parent, question);
}

bool UserDialogs::AskYesNo(QWidget* parent, const QString& question) { return app::AskYesNo(parent, question); }

std::optional<QString> UserDialogs::OpenFileName(QWidget* parent) {
  QFileDialog dialog(parent, "Otwórz wniosek", QString(), FileFilter());
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("wzt");
  dialog.selectFile("Wniosek");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<QString> UserDialogs::SaveFileName(QWidget* parent) {
  QFileDialog dialog(parent, "Zapisz wniosek", QString(), FileFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("wzt");
  dialog.selectFile("Wniosek");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<QDate> UserDialogs::PickDate(QWidget* button, QDate preset) { return app::PickDate(button, preset); }

void UserDialogs::Show(QWidget* parent, MessageKind kind, const QString& text) {
  switch (kind) {
    case MessageKind::Information: return ShowInformation(parent, text);
    case MessageKind::Warning: return ShowWarning(parent, text);
    case MessageKind::Error: return ShowError(parent, text);
    case MessageKind::Plain: return ShowPlain(parent, text);
  }
}

// ---- The window ------------------------------------------------------------------------------------

TMain::TMain(std::unique_ptr<UserDialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<UserDialogs>()) {
  setWindowTitle("DORVA - Generator Wniosków WZT");
  setMinimumSize(788, 546);
  CreateActions();
  CreateMenusAndToolbar();

  printPreviewNotebook_ = new QStackedWidget(this);
  printPreviewNotebook_->addWidget(CreateEditPage());
  auto* preview = new QLabel("Podgląd wydruku", printPreviewNotebook_);
  preview->setObjectName("PrintPreview");
  printPreviewNotebook_->addWidget(preview);
  setCentralWidget(printPreviewNotebook_);
  balloon_ = new BalloonTip(this);

  statusPanels_ = std::make_unique<StatusPanels>(
      *statusBar(), QString::fromStdString(FormatProgramVersion("Wersja Generatora Wniosków: %d.%d.%3.3d.%3.3d")));

  conditionalFields_ = std::make_unique<ConditionalFields>();
  host_->DateButtonClicked = [this](QLineEdit* field, QWidget* button) {
    QDate preset = QDate::fromString(field->text().trimmed(), "yyyy-MM-dd");
    std::optional<QDate> chosen = dialogs_->PickDate(button, preset.isValid() ? preset : QDate::currentDate());
    if (chosen) field->setText(chosen->toString("yyyy-MM-dd"));
  };
  host_->AttachmentLinkClicked = [this](const AttachmentLinkSpec& link) { OpenAttachmentLink(link); };
  host_->MessageShown = [this](MessageKind kind, const QString& text) { dialogs_->Show(this, kind, text); };
  host_->Navigator().Changed = [this] { MirrorNavigator(); };
  host_->Navigator().Selected = [this](NavigatorNode* node, bool) {
    mirroring_ = true;
    navigatorTree_->clearSelection();
    for (const auto& [item, mirrored] : nodesByItem_)
      if (mirrored == node) navigatorTree_->setCurrentItem(item);
    mirroring_ = false;
  };

  layoutStep_ = new QTimer(this);
  layoutStep_->setSingleShot(true);
  layoutStep_->setInterval(15);
  connect(layoutStep_, &QTimer::timeout, this, &TMain::RefreshNow);
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setInterval(1000);  // the modified test looks again at most once a second
  connect(refreshTimer_, &QTimer::timeout, this, &TMain::RefreshNow);
  refreshTimer_->start();
  qApp->installEventFilter(this);

  host_->ClearControls();
  mainNotebook_->setCurrentIndex(0);
  resize(900, 700);
  RefreshNow();
}

TMain::~TMain() {
  qApp->removeEventFilter(this);
  document_.reset();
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
  connect(Action("NewWniosek"), &QAction::triggered, this, &TMain::NewWniosekExecute);
  connect(Action("OpenWniosek"), &QAction::triggered, this, &TMain::OpenWniosekExecute);
  connect(Action("SaveWniosek"), &QAction::triggered, this, &TMain::SaveWniosekExecute);
  connect(Action("SaveWnisekAs"), &QAction::triggered, this, &TMain::SaveWnisekAsExecute);
  connect(Action("ExitApplication"), &QAction::triggered, this, &TMain::ExitApplicationExecute);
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
  AddActions(menuBar()->addMenu("P&lik"), *this,
             {"NewWniosek", "OpenWniosek", "SaveWniosek", "SaveWnisekAs", "", "PrintPreview", "TestPrint",
              "PrintWniosek", "", "ExitApplication"});
  AddActions(menuBar()->addMenu("&Edycja"), *this,
             {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll", "", "EditNieDotyczy", "", "EditVerify"});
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

  navigatorTree_ = new QTreeWidget(splitter);
  navigatorTree_->setObjectName("NavigatorTreeView");
  navigatorTree_->setHeaderHidden(true);
  navigatorTree_->setFocusPolicy(Qt::NoFocus);
  navigatorTree_->setIndentation(19);
  navigatorTree_->setMinimumWidth(50);
  // The navigator is no Tab stop; F6 takes the keyboard to it, and its arrow keys browse.
  auto* toNavigator = new QShortcut(QKeySequence(Qt::Key_F6), this);
  connect(toNavigator, &QShortcut::activated, navigatorTree_, [this] { navigatorTree_->setFocus(Qt::ShortcutFocusReason); });
  navigatorTree_->setStatusTip("Klawisz F6 przenosi tutaj kursor; strzałki wybierają część wniosku.");
  navigatorDelay_ = new QTimer(this);
  navigatorDelay_->setSingleShot(true);
  navigatorDelay_->setInterval(500);  // arrow keys browse the tree without switching pages
  connect(navigatorTree_, &QTreeWidget::itemSelectionChanged, this, &TMain::NavigatorSelectionChanged);
  connect(navigatorDelay_, &QTimer::timeout, this, [this] {
    QTreeWidgetItem* item = navigatorTree_->currentItem();
    auto found = nodesByItem_.find(item);
    if (found != nodesByItem_.end()) ShowNavigatorNode(*found->second);
  });

  auto* notebookPanel = new QWidget(splitter);
  notebookPanel->setObjectName("MainNotebookPanel");
  auto* notebookColumn = new QVBoxLayout(notebookPanel);
  notebookColumn->setContentsMargins(0, 0, 0, 0);
  notifications_ = new NotificationBar(notebookPanel);
  connect(notifications_, &NotificationBar::GoTo, this, &TMain::GoToControl);
  notebookColumn->addWidget(notifications_);
  mainNotebook_ = new QStackedWidget(notebookPanel);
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
  host_ = std::make_unique<QtFormHost>(*mainNotebook_);

  splitter->addWidget(navigatorTree_);
  splitter->addWidget(notebookPanel);
  splitter->setSizes({233, 667});
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);
  return page;
}

// ---- File commands -----------------------------------------------------------------------------

bool TMain::FinishEditing() {
  // A cell being edited is committed first; a refused value stays open with its balloon, and
  // the command waits until it is corrected.
  return EndCellEditing(*this);
}

bool TMain::SaveChangesFirst(const QString& question) {
  if (!FinishEditing()) return false;
  if (!document_ || !document_->IsModified()) return true;
  switch (dialogs_->AskYesNoCancel(this, question)) {
    case Answer::Yes: return SaveWniosekExecute();
    case Answer::No: return true;
    case Answer::Cancel: return false;
  }
  return false;
}

void TMain::CloseDocument() {
  document_.reset();
  host_->ShowPage(Page::Welcome);
  host_->Navigator().Clear();
  host_->ClearControls();
}

void TMain::ReportFailure(const std::exception& failure) {
  dialogs_->Show(this, MessageKind::Error, FromCoreText(failure.what()));
}

void TMain::CreateDocument(const std::string& fileName) {
  try {
    document_ = std::make_unique<TDocument>(*host_, fileName);
    host_->ShowPage(Page::Introduction);
    LayoutPass(*mainNotebook_, false);  // every page at its size before the first look
  } catch (const std::exception& failure) {
    document_.reset();
    host_->ShowPage(Page::Welcome);
    ReportFailure(failure);
  }
  RefreshNow();
}

void TMain::NewWniosekExecute() {
  if (printPreviewNotebook_->currentIndex() != 0) return;
  if (!SaveChangesFirst("Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać teraz?"))
    return;
  CloseDocument();
  CreateDocument("");
}

void TMain::OpenWniosekExecute() {
  if (printPreviewNotebook_->currentIndex() != 0) return;
  if (!SaveChangesFirst(
          "Aktualny Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać teraz?"))
    return;
  CloseDocument();
  RefreshNow();
  std::optional<QString> path = dialogs_->OpenFileName(this);
  if (path) OpenFile(*path);
}

void TMain::OpenFile(const QString& path) {
  CloseDocument();
  CreateDocument(path.toStdString());
}

bool TMain::SaveWniosekExecute() {
  if (!document_ || !FinishEditing()) return false;
  try {
    if (!QString::fromStdString(document_->FileName()).trimmed().isEmpty()) {
      // Another program may have changed the file since it was opened or saved here.
      if (document_->ChangedOnDisk() &&
          !dialogs_->AskYesNo(this, FromCoreText(FormatText(
                                        "Plik „%s” został zmieniony przez inny program od czasu, gdy wniosek został "
                                        "tu wczytany lub zapisany.\r\nCzy zastąpić go wnioskiem z tego okna? "
                                        "(Zmieniony plik zostanie zachowany jako kopia .bak)",
                                        {document_->FileName()}))))
        return false;
      document_->Save();
    } else {
      std::optional<QString> path = dialogs_->SaveFileName(this);
      if (!path) return false;
      document_->SaveAs(path->toStdString());
    }
  } catch (const EFileReadOnly& refusal) {
    // A file the user may not write to: the application can still be saved under another name.
    if (!dialogs_->AskYesNo(this, FromCoreText(refusal.what()) + "\n\nCzy zapisać wniosek teraz pod inną nazwą?"))
      return false;
    return SaveUnderChosenName();
  } catch (const std::exception& failure) {
    ReportFailure(failure);
    return false;
  }
  RefreshNow();
  return true;
}

bool TMain::SaveUnderChosenName() {
  std::optional<QString> path = dialogs_->SaveFileName(this);
  if (!path) return false;
  bool saved = false;
  try {
    document_->SaveAs(path->toStdString());
    saved = true;
  } catch (const std::exception& failure) {
    ReportFailure(failure);
  }
  RefreshNow();
  return saved;
}

void TMain::SaveWnisekAsExecute() {
  if (printPreviewNotebook_->currentIndex() != 0 || !document_ || !FinishEditing()) return;
  SaveUnderChosenName();
}

void TMain::ExitApplicationExecute() { close(); }

void TMain::closeEvent(QCloseEvent* event) {
  balloon_->HideTip();
  if (!SaveChangesFirst(
          "Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać przed zamknięciem aplikacji?")) {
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
      !dialogs_->AskYesNo(this, FromCoreText(std::string(kEditNieDotyczyQuestion))))
    return;
  const QString notApplicable = QString::fromUtf8(kNieDotyczy.data(), static_cast<qsizetype>(kNieDotyczy.size()));
  if (edit) edit->setText(notApplicable);
  if (memo) memo->setPlainText(notApplicable);
}

// ---- Navigator ---------------------------------------------------------------------------------

void TMain::MirrorNavigator() {
  mirroring_ = true;
  navigatorTree_->clear();
  nodesByItem_.clear();
  std::function<void(const NavigatorNode&, QTreeWidgetItem*)> add = [&](const NavigatorNode& node,
                                                                        QTreeWidgetItem* parent) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(navigatorTree_);
    item->setText(0, QString::fromStdString(node.Caption));
    nodesByItem_[item] = &node;
    for (const auto& child : node.Children) add(*child, item);
    item->setExpanded(node.Expanded);
  };
  for (const auto& top : host_->Navigator().Root().Children) add(*top, nullptr);
  mirroring_ = false;
}

void TMain::NavigatorSelectionChanged() {
  if (mirroring_) return;
  navigatorDelay_->start();
}

void TMain::ShowNavigatorNode(const NavigatorNode& node) {
  if (!document_) return;
  std::vector<std::string> path = node.Path();
  const std::string& root = path.front();
  // A section node names its header by its place among its siblings ("A_Chapter3").
  auto headerOf = [&](const char* prefix, std::size_t sectionDepth) -> std::string {
    if (path.size() <= sectionDepth) return {};
    const auto& siblings = node.Parent->Children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == &node) return prefix + std::to_string(i + 1);
    return {};
  };
  try {
    if (root == "Weryfikacja Wniosku") {
      host_->ShowPage(Page::Verification);
      host_->Navigator().Select(nullptr, true);
    } else if (root == "Załączniki" && path.size() == 2) {
      TAttachment& attachment = document_->GetAttachmentByName(path[1]);
      if (attachment.JobNo >= 0) document_->SelectJob(attachment.JobNo, false);
      host_->ShowPage(attachment.ShownOn);
      ScrollShownPage("");
    } else if (root == "Wniosek") {
      const std::string section = path.size() > 1 ? path[1] : "Wstęp";
      if (section == "Wstęp") {
        host_->ShowPage(Page::Introduction);
        ScrollShownPage(path.size() > 2 ? "W_Chapter1" : "W_Chapter0");
      } else if (section == "Dane i informacje o Wnioskodawcy") {
        host_->ShowPage(Page::PartA);
        ScrollShownPage(headerOf("A_Chapter", 2));
      } else if (path.size() == 2) {
        host_->ShowPage(Page::Tasks);
      } else {
        int task = std::stoi(path[2].substr(std::string("Zadanie ").size()));
        document_->SelectJob(task - 1, false);
        host_->ShowPage(Page::Task);
        ScrollShownPage(headerOf("B_Chapter", 3));
      }
    }
  } catch (const std::exception& failure) {
    ReportFailure(failure);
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
  if (!document_) return;
  const std::string question = FormatText("Chy chcesz teraz przejść do edycji załącznika \"%s\"?", {link.RowLabel});
  if (!dialogs_->AskYesNo(this, QString::fromStdString(question))) return;
  host_->ShowPage(link.Target);
  ScrollShownPage("");
  NavigatorNode* attachments = host_->Navigator().Root().FindChild("Załączniki");
  if (NavigatorNode* node = attachments ? attachments->FindChild(PageOf(link.Target).Attachment.Caption) : nullptr)
    host_->Navigator().Select(node, true);
}

// ---- Fields ------------------------------------------------------------------------------------

// The window filters every event of the application: input schedules the idle pass, and the
// data fields (marked with their base name) get their key filters and checks on leaving.
bool TMain::eventFilter(QObject* watched, QEvent* event) {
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
  // Only typing into and leaving a data field concern it; every other event passes at once.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusOut) return false;
  auto* edit = qobject_cast<QLineEdit*>(watched);
  const ControlSpec* entry = edit ? EntryOf(edit->property("baseName").toString()) : nullptr;
  if (!entry || edit->isReadOnly()) return false;

  if (event->type() == QEvent::KeyPress) {
    std::optional<char32_t> typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
    if (!typed) return false;
    return ApplyKeyPressResult(*edit, FilterKeyPress(entry->Filter, edit->text().toStdString(), *typed),
                               [this, edit](const BalloonHint& hint) { balloon_->ShowFor(edit, hint); });
  }
  if (event->type() == QEvent::FocusOut && entry->ExitCheck && document_) {
    FieldExitCheck check = CheckFieldOnExit(*entry->ExitCheck, edit->text().toStdString(), Today());
    if (check.newText) edit->setText(QString::fromStdString(*check.newText));
    if (!check.valid)
      notifications_->Add(NotificationBar::Error, "Błąd weryfikacji!", FromCoreText(std::string(check.message)), edit,
                          document_->CurrentJob());
  }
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
  QScrollArea* page = NotebookPageOf(*mainNotebook_, under);
  if (!page) return false;
  SmoothWheelScroll(*page, wheel.angleDelta().y());
  return true;
}

void TMain::GoToControl(QWidget* control, int task) {
  if (!document_ || !control) return;
  try {
    if (task >= 0 && task < document_->JobsCount()) document_->SelectJob(task, true);
  } catch (const std::exception& failure) {
    ReportFailure(failure);
    return;
  }
  QScrollArea* area = NotebookPageOf(*mainNotebook_, control);
  if (!area) return;
  mainNotebook_->setCurrentWidget(area);
  RefreshNow();
  area->horizontalScrollBar()->setValue(0);
  area->verticalScrollBar()->setValue(control->mapTo(area->widget(), QPoint(0, 0)).y() - 35);
  control->setFocus();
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
  QString title = "DORVA - Generator Wniosków WZT";
  bool modified = false;
  if (!document_) {
    title += " - [brak dokumentu]";
  } else {
    QString name = QFileInfo(QString::fromStdString(document_->FileName())).fileName();
    title += name.isEmpty() ? " - [Nowy Wniosek]" : " - [" + name + "]";
    modified = document_->IsModified();
    if (modified) title += " *";
    if (!document_->SavedCRC().empty())
      title += " :: Suma Kontrolna: [" + QString::fromStdString(document_->SavedCRC()) + "]";
  }
  if (windowTitle() != title) setWindowTitle(title);

  bool editPage = printPreviewNotebook_->currentIndex() == 0;
  Action("OpenWniosek")->setEnabled(editPage);
  QWidget* focused = QApplication::focusWidget();
  bool textField = IsTextField(focused) || qobject_cast<QLineEdit*>(focused);
  for (const char* name : {"EditCopy", "EditCut", "EditSelectAll", "EditNieDotyczy"})
    Action(name)->setEnabled(editPage && textField);
  Action("EditPaste")->setEnabled(editPage && textField && !QApplication::clipboard()->text().isEmpty());
  auto* edit = qobject_cast<QLineEdit*>(focused);
  auto* memo = qobject_cast<QPlainTextEdit*>(focused);
  Action("EditClear")->setEnabled(editPage && ((edit && edit->hasSelectedText()) ||
                                               (memo && memo->textCursor().hasSelection())));
  Action("SaveWniosek")->setEnabled(document_ && modified);
  Action("SaveWnisekAs")->setEnabled(document_ != nullptr);
  Action("EditVerify")->setEnabled(document_ != nullptr);
  if (editPage && host_->Built()) {
    conditionalFields_->Apply(*host_, document_ ? document_->CurrentJob() + 1 : 0);
    // Fields whose height is still on its way get further passes until they arrive.
    if (QWidget* page = mainNotebook_->currentWidget(); page && !LayoutPass(*page, true)) ScheduleLayoutStep();
  }
}

void TMain::ScheduleLayoutStep() {
  if (!layoutStep_->isActive()) layoutStep_->start();
}

}  // namespace wzt::app
