#pragma once
#include <QList>

class QAction;
class QObject;

namespace wzt::app {

// The window's commands, each held by a member of its own, so that a misspelt command does not
// compile. Each action keeps its command's name as its object name (the toolbar's pictures are
// named after it).
struct WindowActions {
  // The actions, with their captions, shortcuts, hints and pictures, owned by owner.
  explicit WindowActions(QObject& owner);

  QAction* New = nullptr;
  QAction* NewFromEarlier = nullptr;
  QAction* Open = nullptr;
  QAction* Save = nullptr;
  QAction* SaveAs = nullptr;
  QAction* Preview = nullptr;
  QAction* TestPrint = nullptr;
  QAction* Print = nullptr;
  QAction* Exit = nullptr;
  QAction* Cut = nullptr;
  QAction* Copy = nullptr;
  QAction* Paste = nullptr;
  QAction* Clear = nullptr;
  QAction* SelectAll = nullptr;
  QAction* NotApplicable = nullptr;
  QAction* SpellCheck = nullptr;
  QAction* Verify = nullptr;
  QAction* ExportBudget = nullptr;

  // Every command in the order of the table above.
  QList<QAction*> All() const;
  // The commands that take no input while pages are prepared or printed.
  QList<QAction*> LockedWhilePrinting() const;
};

}  // namespace wzt::app
