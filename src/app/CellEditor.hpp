#pragma once
#include "core/grid/StringGridEx.hpp"
#include "core/validation/BalloonHint.hpp"

#include <QLineEdit>
#include <QWidget>
#include <functional>

class QToolButton;

namespace wzt::app {

class GridWidget;
class CellEditor;

// The text field of the cell editor: its keys and its leaving go to the editor first.
class CellInplaceEdit : public QLineEdit {
  Q_OBJECT
 public:
  CellInplaceEdit(CellEditor& editor, QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CellEditor& editor_;
};

// The grid's one cell editor: a borderless panel laid over the edited cell's block with a text
// field and, for dates, a button that opens the date picker. It filters typed characters by the
// cell's kind and commits through the cell's ValidateEdit on Enter, on Tab and on leaving; a
// refused value stays in front of the user with the error balloon. Esc brings back the stored
// text.
class CellEditor : public QWidget, public CellEditorControl {
  Q_OBJECT
 public:
  explicit CellEditor(GridWidget& grid);

  bool IsVisible() const override { return cell_ != nullptr; }
  TCell* EditedCell() const override { return cell_; }
  void Show(TCell& cell) override;
  // Commits and closes; a refused value keeps the editor open with the error balloon.
  void EndEdit() override;
  void Hide() override;

  QLineEdit& Field() const { return *field_; }
  QToolButton& DateButton() const { return *dateButton_; }
  // Lays the panel over the edited cell's block again (after scrolling or a change of sizes).
  void Place();
  // Asked to put a date into the field when the date button is clicked.
  std::function<void(QLineEdit* field, QWidget* button)> DateButtonClicked;

  // From the field: whether the editor took the key, and the field losing the focus.
  bool KeyPressed(QKeyEvent& key);
  void FieldLeft(const QFocusEvent& event);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Stores the field's text through the cell; shows the balloon for a refused one.
  bool Commit();
  // Enter: commits and stays on the cell, showing what it stores.
  void CommitAndStay();
  // A typed character through the cell kind's key filter: whether the editor dealt with it.
  bool FilterTyped(const QKeyEvent& key);
  void SetEditText(const QString& text);
  void TakeCellSettings();
  // The field fills the panel less 2 pixels at top and bottom; the date button stands right.
  void LayOutParts();
  void ShowBalloon(const BalloonHint& hint);
  void HideBalloon();
  // While a refused value stays in front of the user, a click elsewhere in the window tries it
  // again: taken, the click goes on; refused, the click is swallowed, so no other field takes the
  // caret unseen, and the balloon shows again with a flash of the field.
  void HoldWhileRefused(bool refused);

  GridWidget& grid_;
  CellInplaceEdit* field_;
  QToolButton* dateButton_;
  TCell* cell_ = nullptr;
  int committing_ = 0;
  bool holding_ = false;  // the application's clicks pass through eventFilter
};

}  // namespace wzt::app
