#pragma once
#include "core/spelling/Speller.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextLayout>
#include <map>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QThread;

namespace wzt {
class TCell;
struct ControlSpec;
}

namespace wzt::app {

class GridWidget;

// Spell-checking while typing: misspelt words of the memos, the text fields and the text cells of
// the tables get a red wavy underline, and the context menu of such a word offers the
// dictionary's proposals, "Ignoruj" (until the program ends) and "Dodaj do słownika" (the
// personal word list). The dictionary (Hunspell, hunspell-pl) is loaded in the background at
// start; without one the program runs as before and says so once. The toggle turns it on and
// off until the program ends. What is checked and how is the core's (core/spelling); a field is
// checked only while it is shown, and a keystroke checks its paragraph again.
class SpellChecking : public QObject {
  Q_OBJECT
 public:
  // personalListPath: the personal word list (DefaultPersonalWordListPath() in the program).
  SpellChecking(QAction& toggle, std::string personalListPath, QObject* parent = nullptr);
  ~SpellChecking() override;

  // Looks for the dictionary and loads it in the background (at once when this process loaded it
  // before).
  void Start();
  // Until the dictionary is loaded or found missing; for the tests.
  void WaitUntilStarted();
  // Whether words are being marked: a dictionary, and the toggle on.
  bool Active() const;
  // Whether the words of a watched field are marked: a cell editor's only for a text cell.
  bool Checks(QWidget* field) const;
  Speller* Checker() const { return speller_.get(); }

  // The form's controls: a field or table the core's rule checks is watched.
  void WatchControl(const ControlSpec& entry, QWidget* widget);
  // A memo or text field, or a grid (with its cell editor).
  void Watch(QWidget* widget);

  // The context menu of a watched field at a point of it (the viewport's, for a memo): the
  // standard commands, after the proposals, "Ignoruj" and "Dodaj do słownika" when the word there
  // is misspelt. The caller owns it.
  QMenu* MenuAt(QWidget* field, QPoint point);
  // The underlines of a cell's text, as the grid lays them over the cell.
  QList<QTextLayout::FormatRange> CellMarks(const TCell& cell);

  // The look of a misspelt word.
  static QTextCharFormat MisspeltLook();

 signals:
  // The dictionary, the toggle or the word lists changed: the fields mark their words again.
  void Changed();
  // Spell-checking cannot run (no dictionary); said once, in the status bar.
  void Unavailable(const QString& message);
  // Writing the personal word list failed.
  void Failed(const QString& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DictionaryLoaded(std::shared_ptr<const SpellingDictionary> dictionary, const QString& failure);
  void WatchLineEdit(QLineEdit* edit);
  void WatchMemo(QPlainTextEdit* memo);
  void WatchGrid(GridWidget* grid);
  void MarkLineEdit(QLineEdit* edit);
  void OpenCellMenu(GridWidget& grid, QPoint point);
  void AddWordCommands(QMenu& menu, const QString& word, const std::function<void(const QString&)>& replace);

  QAction& toggle_;
  std::string personalListPath_;
  std::unique_ptr<Speller> speller_;
  QPointer<QThread> loader_;
  bool started_ = false;
  std::map<QWidget*, QPointer<GridWidget>> cellEditors_;  // the field of a grid's cell editor, and its grid
};

}  // namespace wzt::app
