/*
 * Loads the spelling dictionary in the background and marks misspelt words in the fields it is
 * asked to watch. Start runs the load on a worker thread through a cache shared by the process,
 * then hands the result back to this object's thread, where DictionaryLoaded builds the speller
 * and enables the toggle. Watch attaches a field by its kind: a memo gets a block highlighter, a
 * line edit gets input-method formats, and a grid gets a callback for its cells' underlines, with
 * its cell editor's fields watched too. The event filter attaches memo highlighters on show,
 * detaches them on hide, and replaces context menus with ones carrying the word commands.
 */
#include "app/SpellChecking.hpp"

#include "app/CellEditor.hpp"
#include "app/GridWidget.hpp"
#include "app/MessageBoxes.hpp"
#include "core/grid/Cell.hpp"
#include "core/spelling/ApplicationSpelling.hpp"
#include "core/spelling/HunspellDictionary.hpp"
#include "core/text/FileIO.hpp"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QThread>
#include <map>
#include <mutex>

namespace wzt::app {
namespace {

// A dictionary takes a second or two to load: one per process, whichever window asks.
struct LoadedDictionary {
  // Null when the load failed, with Failure holding the reason; both are stored, so a failed load
  // is not tried again for the same key.
  std::shared_ptr<const SpellingDictionary> Dictionary;
  QString Failure;
};

std::mutex& LoadedDictionariesLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, LoadedDictionary>& LoadedDictionaries() {
  static std::map<std::string, LoadedDictionary> loaded;
  return loaded;
}

// The dictionary the folders hold, loaded once per process (a second window waits for the first
// load instead of loading again); the key names the folders searched.
LoadedDictionary LoadDictionary(const std::string& key) {
  // The lock is held across the whole load, so a second caller for any key waits here and then
  // finds the first load's result in the map.
  std::lock_guard guard(LoadedDictionariesLock());
  if (auto found = LoadedDictionaries().find(key); found != LoadedDictionaries().end()) return found->second;
  std::string failure;
  LoadedDictionary loaded{OpenPolishDictionary(&failure), QString::fromStdString(failure)};
  return LoadedDictionaries().emplace(key, loaded).first->second;
}

// Each folder followed by a colon, so a different folder list gives a different cache entry.
std::string FoldersKey() {
  std::string key;
  for (const std::string& folder : DictionaryFolders()) key += folder + ":";
  return key;
}

// The marks of a memo, block by block: QSyntaxHighlighter checks again only the paragraph a
// keystroke changed.
class MisspellingHighlighter : public QSyntaxHighlighter {
 public:
  MisspellingHighlighter(SpellChecking& spelling, QPlainTextEdit* memo)
      : QSyntaxHighlighter(static_cast<QObject*>(memo)), spelling_(spelling), memo_(memo) {}

 protected:
  void highlightBlock(const QString& text) override {
    // Returning without formats leaves the block plain, so turning the toggle off and
    // rehighlighting removes the underlines.
    if (!spelling_.Checks(memo_)) return;
    const QTextCharFormat look = SpellChecking::MisspeltLook();
    const std::string utf8 = text.toStdString();
    // Checker is not null here, because Checks returned true and that needs a speller. The speller
    // reads UTF-8 but reports UTF-16 offsets, which is what setFormat counts in.
    for (const TextWord& word : spelling_.Checker()->Misspellings(utf8))
      setFormat(static_cast<int>(word.Utf16Start), static_cast<int>(word.Utf16Length), look);
  }

 private:
  SpellChecking& spelling_;
  QPlainTextEdit* memo_;
};

// The word of the text at a position (UTF-16 units): where it starts and how long it is.
std::optional<TextWord> CheckedWordAt(const QString& text, int position) {
  // The end is inclusive: a word starting at 3 with length 5 is found for every position from 3 to
  // 8, which takes in a cursor just past its last letter.
  const std::string utf8 = text.toStdString();
  for (const TextWord& word : CheckedWords(utf8))
    if (position >= static_cast<int>(word.Utf16Start) && position <= static_cast<int>(word.Utf16Start + word.Utf16Length))
      return word;
  return std::nullopt;
}

QString WordText(const QString& text, const TextWord& word) {
  return text.mid(static_cast<qsizetype>(word.Utf16Start), static_cast<qsizetype>(word.Utf16Length));
}

// A cell's text as the grid lays it out: a line break of two characters takes one place.
std::string ShownCellText(const TCell& cell) {
  std::string text = cell.GetCellText();
  // Only the carriage return is erased and the search resumes at the kept line feed, so "a\r\nb"
  // becomes "a\nb" and the speller's offsets match the grid's layout.
  for (std::size_t crlf = text.find("\r\n"); crlf != std::string::npos; crlf = text.find("\r\n", crlf)) text.erase(crlf, 1);
  return text;
}

}  // namespace

SpellChecking::SpellChecking(QAction& toggle, std::string personalListPath, QObject* parent)
    : QObject(parent), toggle_(toggle), personalListPath_(std::move(personalListPath)) {
  toggle_.setCheckable(true);
  toggle_.setChecked(true);
  toggle_.setEnabled(false);  // until the dictionary is there
  connect(&toggle_, &QAction::toggled, this, &SpellChecking::Changed);
}

SpellChecking::~SpellChecking() {
  // The loader thread calls into this object, so destruction waits for it; loader_ is a QPointer
  // and reads null once the thread has deleted itself.
  if (loader_) loader_->wait();
}

void SpellChecking::Start() {
  if (started_ || loader_) return;
  const std::string key = FoldersKey();
  // The load runs off the GUI thread; the queued call brings its result back to this object's
  // thread.
  auto* loader = QThread::create([this, key] {
    LoadedDictionary loaded = LoadDictionary(key);
    QMetaObject::invokeMethod(this, [this, loaded] { DictionaryLoaded(loaded.Dictionary, loaded.Failure); },
                              Qt::QueuedConnection);
  });
  loader_ = loader;
  connect(loader, &QThread::finished, loader, &QObject::deleteLater);
  loader->start(QThread::LowPriority);
}

void SpellChecking::WaitUntilStarted() {
  if (loader_) loader_->wait();
  // wait only ends the thread; the queued DictionaryLoaded call is still posted and is delivered
  // here.
  QCoreApplication::sendPostedEvents(this);
}

void SpellChecking::DictionaryLoaded(std::shared_ptr<const SpellingDictionary> dictionary, const QString& failure) {
  started_ = true;
  // Without a dictionary the toggle stays disabled and Changed is not sent.
  if (!dictionary) {
    emit Unavailable("Sprawdzanie pisowni jest niedostępne: " + failure + ".");
    return;
  }
  try {
    speller_ = std::make_unique<Speller>(std::move(dictionary), personalListPath_);
  } catch (const std::exception& failed) {
    // An unreadable personal list: the dictionary alone, and the list is not written over.
    speller_ = std::make_unique<Speller>(nullptr, "");
    emit Unavailable("Sprawdzanie pisowni jest niedostępne: " + FromCoreText(failed.what()));
    return;
  }
  toggle_.setEnabled(true);
  emit Changed();
}

bool SpellChecking::Active() const { return speller_ && speller_->HasDictionary() && toggle_.isChecked(); }

bool SpellChecking::Checks(QWidget* field) const {
  if (!Active()) return false;
  auto editor = cellEditors_.find(field);
  // A field that is not a cell editor's is checked whenever spell-checking is active.
  if (editor == cellEditors_.end()) return true;
  // The grid is held by a QPointer, so a destroyed grid reads as null.
  const TCell* cell = editor->second ? editor->second->Editor().EditedCell() : nullptr;
  return cell && IsSpellCheckedCell(*cell);
}

QTextCharFormat SpellChecking::MisspeltLook() {
  QTextCharFormat look;
  look.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  look.setUnderlineColor(Qt::red);
  return look;
}

void SpellChecking::WatchControl(const ControlSpec& entry, QWidget* widget) {
  if (IsSpellChecked(entry)) Watch(widget);
}

void SpellChecking::Watch(QWidget* widget) {
  if (auto* grid = qobject_cast<GridWidget*>(widget)) return WatchGrid(grid);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return WatchMemo(memo);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return WatchLineEdit(edit);
}

// A memo is marked while it is shown: the highlighter takes its text when it appears and lets it
// go when it is hidden, so that a page nobody looks at costs nothing.
void SpellChecking::WatchMemo(QPlainTextEdit* memo) {
  // The memo is the highlighter's parent, so it is deleted with the memo; the property lets the
  // event filter find it again.
  auto* highlighter = new MisspellingHighlighter(*this, memo);
  memo->setProperty("spellHighlighter", QVariant::fromValue<QObject*>(highlighter));
  // The memo gets Show and Hide, its viewport the context menu events.
  memo->installEventFilter(this);
  memo->viewport()->installEventFilter(this);
  if (memo->isVisible()) highlighter->setDocument(memo->document());
  // A detached highlighter is left alone; it checks the whole text when it is attached again.
  connect(this, &SpellChecking::Changed, highlighter, [highlighter] {
    if (highlighter->document()) highlighter->rehighlight();
  });
}

void SpellChecking::WatchLineEdit(QLineEdit* edit) {
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, [this, edit] {
    if (edit->isVisible()) MarkLineEdit(edit);
  });
  // Runs for hidden edits too, so turning the toggle off clears marks an edit already shows.
  connect(this, &SpellChecking::Changed, edit, [this, edit] { MarkLineEdit(edit); });
}

void SpellChecking::WatchGrid(GridWidget* grid) {
  grid->TextMarks = [this](const TCell& cell) { return CellMarks(cell); };
  // Right clicks on cells arrive at the viewport, whose parent is the grid; the event filter opens
  // the cell's editor for them.
  grid->viewport()->installEventFilter(this);
  connect(this, &SpellChecking::Changed, grid, [grid] { grid->viewport()->update(); });
  // The cell editor's field, whatever kind of field it is; it is marked for a text cell only.
  QList<QWidget*> fields;
  for (QLineEdit* field : grid->Editor().findChildren<QLineEdit*>()) fields << field;
  for (QPlainTextEdit* field : grid->Editor().findChildren<QPlainTextEdit*>()) fields << field;
  for (QWidget* field : fields) {
    // Registered before Watch, so Checks already knows the field belongs to a cell editor when its
    // first marks are made.
    cellEditors_[field] = grid;
    Watch(field);
  }
}

// A line edit has no document to highlight: its words are marked as an input method marks the
// text it composes, with formats over the line's layout.
void SpellChecking::MarkLineEdit(QLineEdit* edit) {
  QList<QInputMethodEvent::Attribute> marks;
  // Qt takes the attribute starts relative to the cursor: a word at 10 with the cursor at 4 gets
  // start 6.
  if (Checks(edit)) {
    const QString text = edit->text();
    const QTextCharFormat look = MisspeltLook();
    for (const TextWord& word : speller_->Misspellings(text.toStdString()))
      marks << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                            static_cast<int>(word.Utf16Start) - edit->cursorPosition(),
                                            static_cast<int>(word.Utf16Length), look);
  }
  // An edit that never had marks is not sent an empty event; one that had marks gets it, which
  // clears them.
  if (marks.isEmpty() && !edit->property("spellMarked").toBool()) return;
  edit->setProperty("spellMarked", !marks.isEmpty());
  QInputMethodEvent event(QString(), marks);
  QCoreApplication::sendEvent(edit, &event);
}

QList<QTextLayout::FormatRange> SpellChecking::CellMarks(const TCell& cell) {
  QList<QTextLayout::FormatRange> marks;
  // An empty list draws the cell plainly; the shown text is checked so offsets fit the layout.
  if (!Active() || !IsSpellCheckedCell(cell)) return marks;
  const QTextCharFormat look = MisspeltLook();
  for (const TextWord& word : speller_->Misspellings(ShownCellText(cell)))
    marks << QTextLayout::FormatRange{static_cast<int>(word.Utf16Start), static_cast<int>(word.Utf16Length), look};
  return marks;
}

void SpellChecking::AddWordCommands(QMenu& menu, const QString& word, const std::function<void(const QString&)>& replace) {
  // Every command goes before the menu's first existing action, in the order added, so the word
  // commands stand above the standard ones, divided by a separator.
  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().front();
  auto add = [&](QAction* action) { menu.insertAction(first, action); };
  const std::vector<std::string> proposals = speller_->Suggestions(word.toStdString());
  for (const std::string& proposal : proposals) {
    auto* action = new QAction(QString::fromStdString(proposal), &menu);
    QFont bold = action->font();
    bold.setBold(true);
    action->setFont(bold);
    connect(action, &QAction::triggered, this, [replace, text = action->text()] { replace(text); });
    add(action);
  }
  if (proposals.empty()) {
    auto* none = new QAction("(brak propozycji)", &menu);
    none->setEnabled(false);
    add(none);
  }
  auto* ignore = new QAction("Ignoruj", &menu);
  connect(ignore, &QAction::triggered, this, [this, word] {
    speller_->Ignore(word.toStdString());
    emit Changed();
  });
  add(ignore);
  auto* keep = new QAction("Dodaj do słownika", &menu);
  connect(keep, &QAction::triggered, this, [this, word] {
    try {
      speller_->AddToPersonalList(word.toStdString());
    } catch (const std::exception& failure) {
      // A failure to write is reported through Failed; Changed is still sent after it.
      emit Failed("Nie udało się zapisać słownika osobistego: " + FromCoreText(failure.what()));
    }
    emit Changed();
  });
  add(keep);
  if (first) menu.insertSeparator(first);
}

QMenu* SpellChecking::MenuAt(QWidget* field, QPoint point) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) {
    QMenu* menu = edit->createStandardContextMenu();
    const QString text = edit->text();
    std::optional<TextWord> word = CheckedWordAt(text, edit->cursorPositionAt(point));
    // Checks comes before the speller is used, since it is only true when a speller exists;
    // read-only edits get no word commands.
    if (Checks(edit) && word && !edit->isReadOnly() && speller_->IsMisspelt(word->In(text.toStdString())))
      AddWordCommands(*menu, WordText(text, *word), [edit, at = *word](const QString& proposal) {
        edit->setSelection(static_cast<int>(at.Utf16Start), static_cast<int>(at.Utf16Length));
        edit->insert(proposal);
      });
    return menu;
  }
  auto* memo = qobject_cast<QPlainTextEdit*>(field);
  if (!memo) memo = qobject_cast<QPlainTextEdit*>(field->parentWidget());
  if (!memo) return nullptr;
  QMenu* menu = memo->createStandardContextMenu(point);
  const QTextCursor at = memo->cursorForPosition(point);
  const QTextBlock block = at.block();
  const QString text = block.text();
  std::optional<TextWord> word = CheckedWordAt(text, at.positionInBlock());
  if (Checks(memo) && word && !memo->isReadOnly() && speller_->IsMisspelt(word->In(text.toStdString())))
    AddWordCommands(*menu, WordText(text, *word), [memo, block, found = *word](const QString& proposal) {
      // Block-relative offsets are made absolute with the block's position, taken as the block was
      // when the menu opened.
      QTextCursor replace(block);
      replace.setPosition(block.position() + static_cast<int>(found.Utf16Start));
      replace.setPosition(block.position() + static_cast<int>(found.Utf16Start + found.Utf16Length),
                          QTextCursor::KeepAnchor);
      replace.insertText(proposal);
      memo->setTextCursor(replace);
    });
  return menu;
}

// A right click on a cell opens its editor there and the editor's menu over the word.
void SpellChecking::OpenCellMenu(GridWidget& grid, QPoint point) {
  std::optional<GridPosition> position = grid.PositionAt(point);
  // MoveTo may fail, and the editor may stay hidden for a cell that is not edited; either way no
  // menu opens.
  if (!position || !grid.MoveTo(*position) || !grid.Editor().IsVisible()) return;
  QWidget* field = QApplication::focusWidget();
  if (!field || !grid.Editor().isAncestorOf(field)) return;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) field = area->viewport();
  const QPoint global = grid.viewport()->mapToGlobal(point);
  QContextMenuEvent event(QContextMenuEvent::Mouse, field->mapFromGlobal(global), global);
  QCoreApplication::sendEvent(field, &event);
}

bool SpellChecking::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
      if (auto* memo = qobject_cast<QPlainTextEdit*>(watched)) {
        auto* highlighter = qobject_cast<QSyntaxHighlighter*>(memo->property("spellHighlighter").value<QObject*>());
        const bool shown = event->type() == QEvent::Show;
        // Only a change of state attaches or detaches, so repeated Show events do not check the
        // text again.
        if (highlighter && shown != (highlighter->document() != nullptr))
          highlighter->setDocument(shown ? memo->document() : nullptr);
      } else if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && event->type() == QEvent::Show) {
        MarkLineEdit(edit);
      }
      return false;
    case QEvent::ContextMenu: {
      auto* menuEvent = static_cast<QContextMenuEvent*>(event);
      if (auto* grid = qobject_cast<GridWidget*>(widget ? widget->parentWidget() : nullptr)) {
        OpenCellMenu(*grid, menuEvent->pos());
        return true;
      }
      // MenuAt hands ownership to the caller; the unique_ptr deletes the menu after exec returns.
      std::unique_ptr<QMenu> menu(MenuAt(widget, menuEvent->pos()));
      if (!menu) return false;
      menu->exec(menuEvent->globalPos());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace wzt::app
