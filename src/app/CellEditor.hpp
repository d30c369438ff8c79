#pragma once
#include "core/grid/StringGridEx.hpp"
#include "core/validation/BalloonHint.hpp"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

class QToolButton;

namespace wzt::app {

class GridWidget;
class CellEditor;

// The one-line text field of the cell editor: its keys and its leaving go to the editor first;
// a long text scrolls sideways.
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

// The text field of the cell editor for a multi-line cell: the text wraps at the cell's width
// and scrolls up and down beside a vertical scroll bar; Enter commits as in the one-line field.
// Whoever wants to mark words in it (a spelling check) finds it as CellEditor::Memo() and its
// QTextDocument; the text is the cell's, so it is never the document of a page's memo.
class CellInplaceMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  CellInplaceMemo(CellEditor& editor, QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CellEditor& editor_;
};

// The grid's one cell editor: a borderless panel laid over the edited cell's block with a text
// field (one line, or wrapped lines for a multi-line cell) and, for dates, a button that opens the
// date picker. It filters typed characters by the cell's kind and commits through the cell's
// ValidateEdit on Enter, on Tab and on leaving; a refused value stays in front of the user with the
// error balloon. Esc brings back the stored text.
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

  // The one-line field and the multi-line one; the cell being edited decides which one shows.
  QLineEdit& Field() const { return *field_; }
  CellInplaceMemo& Memo() const { return *memo_; }
  bool MultiLine() const { return multiLine_; }
  // The field that shows now, its text, and whether it has the keyboard focus.
  QWidget& ActiveField() const;
  QString Text() const;
  bool HasFocus() const { return ActiveField().hasFocus(); }
  // Puts a text into the field with the caret at a place, without reporting an edit.
  void RestoreText(const QString& text, int caret);
  int CaretPosition() const;
  bool HasSelectedText() const;

  QToolButton& DateButton() const { return *dateButton_; }
  // Lays the panel over the edited cell's block again (after scrolling or a change of sizes).
  void Place();
  // Asked to put a date into the field when the date button is clicked.
  std::function<void(QLineEdit* field, QWidget* button)> DateButtonClicked;

  // From the fields: whether the editor took the key, and a field losing the focus.
  bool KeyPressed(QKeyEvent& key);
  void FieldLeft(const QFocusEvent& event);

 signals:
  // The user changed the text (typing, pasting, deleting); never for a text the editor sets.
  void TextEdited(const QString& text);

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
  CellInplaceMemo* memo_;
  QToolButton* dateButton_;
  TCell* cell_ = nullptr;
  bool multiLine_ = false;
  bool settingText_ = false;
  QString memoText_;  // the memo's text as last set or edited
  int committing_ = 0;
  bool holding_ = false;  // the application's clicks pass through eventFilter
};

}  // namespace wzt::app
