/*
 * Edits a grid cell in place, in a panel over the grid's viewport. The panel holds a one-line
 * field and a wrapping memo, of which the cell's Multiline setting shows one, plus a date button
 * for date cells. Show opens a cell after committing any other. Commit validates through the cell,
 * shows a refusal balloon and, while refused, installs an application-wide filter that eats
 * focus-taking clicks with a bell. KeyPressed routes navigation to the grid and filters typed
 * characters by cell kind. Leaving the field ends the edit after the focus has settled.
 */
#include "app/CellEditor.hpp"
#include "print/QtText.hpp"

#include "app/BalloonHint.hpp"
#include "app/GridWidget.hpp"
#include "app/TypedKeys.hpp"
#include "app/VisualBell.hpp"
#include "print/GridPainter.hpp"
#include "core/grid/CellKeyFilter.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

namespace wzt::app {
namespace {

// The field is inset 2 pixels at top and bottom, so its height is the cell's height minus 4.
constexpr int kFieldInset = 2;

// Counts a commit in progress for its lifetime: the grid's row operations then leave the editor
// alone.
class CommitGuard {
 public:
  // A counter rather than a flag, restored on unwinding too, so a throwing validation does not
  // leave the editor marked as committing.
  explicit CommitGuard(int& count) : count_(count) { ++count_; }
  ~CommitGuard() { --count_; }
  CommitGuard(const CommitGuard&) = delete;
  CommitGuard& operator=(const CommitGuard&) = delete;

 private:
  int& count_;
};


// Gives the text as it stands before a typed character replaces the selection: "12345" with "34"
// selected gives "125".
QString TextTypedInto(const QPlainTextEdit& memo) {
  QString text = memo.toPlainText();
  const QTextCursor cursor = memo.textCursor();
  if (cursor.hasSelection()) text.remove(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
  return text;
}

// Tab and Shift+Tab move between cells instead of between controls.
bool TabToEditor(CellEditor& editor, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // True only when the editor took the key, which skips the widget's own focus-chain move; an
  // Alt+Tab the editor declines goes on to the base handling.
  return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && editor.KeyPressed(*key);
}

// The balloon of the window the widget lies in, if the window has one.
BalloonTip* WindowBalloon(const QWidget& widget) {
  // Looks only at the window's direct children.
  return widget.window()->findChild<BalloonTip*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

CellInplaceEdit::CellInplaceEdit(CellEditor& editor, QWidget* parent) : QLineEdit(parent), editor_(editor) {
  setFrame(false);
  setFocusPolicy(Qt::ClickFocus);  // not a tab stop: the grid opens it
}

bool CellInplaceEdit::event(QEvent* event) { return TabToEditor(editor_, event) || QLineEdit::event(event); }

void CellInplaceEdit::keyPressEvent(QKeyEvent* event) {
  if (editor_.KeyPressed(*event))
    event->accept();
  else
    QLineEdit::keyPressEvent(event);
}

void CellInplaceEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  editor_.FieldLeft(*event);
}

CellInplaceMemo::CellInplaceMemo(CellEditor& editor, QWidget* parent) : QPlainTextEdit(parent), editor_(editor) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::ClickFocus);  // not a tab stop: the grid opens it
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Words without spaces still break at any point.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Always shown: Place widens the panel by the bar's width, so the wrap width never changes when
  // the text grows.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(1);
}

bool CellInplaceMemo::event(QEvent* event) { return TabToEditor(editor_, event) || QPlainTextEdit::event(event); }

void CellInplaceMemo::keyPressEvent(QKeyEvent* event) {
  if (editor_.KeyPressed(*event))
    event->accept();
  else
    QPlainTextEdit::keyPressEvent(event);
}

void CellInplaceMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  editor_.FieldLeft(*event);
}

CellEditor::CellEditor(GridWidget& grid)
    : QWidget(grid.viewport()),
      grid_(grid),
      field_(new CellInplaceEdit(*this, this)),
      memo_(new CellInplaceMemo(*this, this)),
      dateButton_(new QToolButton(this)) {
  setObjectName("CellEditor");
  memo_->setObjectName("CellInplaceMemo");
  memo_->hide();
  for (QWidget* text : {static_cast<QWidget*>(field_), static_cast<QWidget*>(memo_)})
    text->setProperty("cellEditor", true);  // never tinted as an empty field, never sized as a page's memo
  connect(field_, &QLineEdit::textEdited, this, &CellEditor::TextEdited);
  // The memo says "changed" for new looks too (the spelling marks): only a new text is an edit.
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    QString text = memo_->toPlainText();
    // settingText_ silences RestoreText's own changes, and the comparison with memoText_ drops
    // changes of look only.
    if (settingText_ || text == memoText_) return;
    memoText_ = std::move(text);
    emit TextEdited(memoText_);
  });
  setAutoFillBackground(true);
  QPalette colours = palette();
  // The panel's background takes the field's base colour, so the inset strips look like part of
  // the field.
  colours.setColor(QPalette::Window, field_->palette().color(QPalette::Base));
  setPalette(colours);
  dateButton_->setText("...");
  dateButton_->setToolTip("Wybierz datę z kalendarza");
  dateButton_->setFocusPolicy(Qt::NoFocus);
  connect(dateButton_, &QToolButton::clicked, this, [this] {
    // The callback is optional; without one the button does nothing but return the focus.
    if (DateButtonClicked) DateButtonClicked(field_, dateButton_);
    ActiveField().setFocus();
  });
  hide();
}

void CellEditor::Show(TCell& cell) {
  // Opening another cell commits this one first; if it is refused, cell_ still holds the old cell
  // and the new one is not opened.
  if (cell_ && cell_ != &cell) {
    EndEdit();
    if (cell_) return;  // the refused value stays in front of the user
  }
  cell_ = &cell;
  TakeCellSettings();
  Place();
  // Set after TakeCellSettings so it goes into the field that is shown, and all of it is selected.
  SetEditText(ToQt(cell.GetCellText()));
  show();
  raise();
  ActiveField().setFocus(Qt::OtherFocusReason);
}

void CellEditor::EndEdit() {
  // Calls that come during validation are ignored, since a commit is already deciding the editor's
  // fate.
  if (committing_) return;
  // A refused commit keeps the editor up with the focus in it.
  if (!cell_ || Commit()) {
    Hide();
    return;
  }
  raise();
  ActiveField().setFocus(Qt::OtherFocusReason);
}

void CellEditor::Hide() {
  HoldWhileRefused(false);
  // The focus returns to the grid only if the editor held it, so a control the user clicked keeps
  // it.
  const bool hadFocus = HasFocus();
  cell_ = nullptr;
  if (hadFocus) grid_.setFocus(Qt::OtherFocusReason);
  hide();
}

bool CellEditor::Commit() {
  TCell& cell = *cell_;
  bool accepted = false;
  {
    CommitGuard guard(committing_);
    // The cell receives the text as a UTF-8 std::string.
    accepted = cell.ValidateEdit(Text().toStdString());
  }
  // A refused value changed nothing, so the cell is still there; a taken one may have gone with
  // its row.
  if (accepted)
    HideBalloon();
  else
    ShowBalloon({"Błąd weryfikacji!", HintIcon::Error, std::string(cell.RefusalMessage())});
  HoldWhileRefused(!accepted);
  return accepted;
}

void CellEditor::CommitAndStay() {
  const bool accepted = Commit();
  if (!cell_) {  // the emptied row went
    grid_.OpenEditorAtCurrent();
    return;
  }
  // An accepted value is shown as the cell now stores it; a refused one stays as typed.
  if (accepted) SetEditText(ToQt(cell_->GetCellText()));
  TakeCellSettings();
  Place();
  raise();
  ActiveField().setFocus(Qt::OtherFocusReason);
}

bool CellEditor::KeyPressed(QKeyEvent& key) {
  // Returns true when the editor consumed the key; with no cell open, every key goes to the field.
  if (!cell_) return false;
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // The grid's answer decides whether the key is consumed.
      return grid_.MoveByKey(key.key());
    case Qt::Key_Escape:
      SetEditText(ToQt(cell_->GetCellText()));
      HideBalloon();
      HoldWhileRefused(false);  // the stored value is back
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      // Alt with Tab is left to the field's own handling.
      if (modifiers & Qt::AltModifier) return false;
      const bool backwards = key.key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
      // Ctrl+Tab leaves the grid; Shift or Backtab reverses the direction.
      if (modifiers & Qt::ControlModifier)
        grid_.LeaveGrid(backwards);
      else
        grid_.MoveByTab(backwards);
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      CommitAndStay();
      return true;
    case Qt::Key_F2:
      // Re-sets the same text with the caret at its end, which clears the select-all made on
      // opening.
      RestoreText(Text(), static_cast<int>(Text().size()));
      return true;
    case Qt::Key_Insert:
      // Bare Insert is eaten; Shift or Ctrl with Insert reaches the field. Delete is eaten only
      // with Ctrl.
      return modifiers == Qt::NoModifier;
    case Qt::Key_Delete:
      return (modifiers & Qt::ControlModifier) != 0;
    default:
      return FilterTyped(key);
  }
}

bool CellEditor::FilterTyped(const QKeyEvent& key) {
  // Keys that type no character go on to the field untouched.
  const std::optional<char32_t> typed = TypedCharacter(key);
  if (!typed) return false;
  const QString text = multiLine_ ? TextTypedInto(*memo_) : TextTypedInto(*field_);
  auto judge = [&](char32_t character) { return CellEditorKeyPress(cell_->Kind(), text.toStdString(), character); };
  // Cash cells are judged through JudgeAmountKey, which is given the ordinary judge; other kinds
  // are judged directly on the typed character.
  const KeyPressResult result = cell_->Kind() == CellKind::Cash ? JudgeAmountKey(*typed, text, judge) : judge(*typed);
  const auto show = [this](const BalloonHint& hint) { ShowBalloon(hint); };
  if (multiLine_) return ApplyKeyPressResult(*memo_, result, show);
  return ApplyKeyPressResult(*field_, result, show);
}

void CellEditor::FieldLeft(const QFocusEvent& event) {
  if (!cell_ || committing_) return;
  // Popups and switches to another window keep the edit open.
  if (event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason) return;
  // Moves inside the grid commit through the grid's selection; the date button keeps the field.
  QWidget* next = QApplication::focusWidget();
  if (next == &grid_ || (next && isAncestorOf(next))) return;
  // Deferred until the focus has settled; the check runs again because the edit may have ended or
  // regained focus meanwhile.
  QTimer::singleShot(0, this, [this] {
    if (cell_ && !HasFocus()) EndEdit();
  });
}

void CellEditor::HoldWhileRefused(bool refused) {
  // The held state pairs each install with one removal.
  if (refused == holding_) return;
  holding_ = refused;
  if (refused)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only presses count; releases and moves pass.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  // Clicks in other windows, such as dialogs, pass.
  if (!cell_ || !target || target->window() != window()) return false;
  // The widget the click would give the focus to, as Qt finds it.
  QWidget* taker = target;
  while (taker && !taker->isWindow() && !(taker->focusPolicy() & Qt::ClickFocus)) taker = taker->parentWidget();
  // Clicks that would move no focus, or that land in the editor, pass.
  if (!taker || !(taker->focusPolicy() & Qt::ClickFocus) || taker == this || isAncestorOf(taker)) return false;
  // The commit is retried with the current text; if it is accepted now, the editor is gone and the
  // click proceeds.
  EndEdit();
  if (!cell_) return false;  // taken: the click goes on
  // Still refused: the bell sounds and the click is eaten.
  RefuseWithBell(ActiveField());
  return true;
}

// A multi-line cell's panel is wider to the right by a scroll bar, so that the bar covers no text.
void CellEditor::Place() {
  if (!cell_) return;
  QRect block = grid_.CellRect(*cell_);
  // A cell 100 pixels wide with a 16-pixel scroll bar gives a panel of 118.
  if (multiLine_) block.setWidth(block.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo_) + 2);
  setGeometry(block);
}

void CellEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutParts();
}

void CellEditor::LayOutParts() {
  // A square button as high as the panel but no wider than half of it: 80 × 20 gives 20, 30 × 20
  // gives 15.
  const int buttonWidth = dateButton_->isVisibleTo(this) ? std::min(height(), width() / 2) : 0;
  // Clamped at 0 for cells shorter than the two insets.
  ActiveField().setGeometry(0, kFieldInset, width() - buttonWidth, std::max(height() - 2 * kFieldInset, 0));
  dateButton_->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}

void CellEditor::SetEditText(const QString& text) {
  RestoreText(text, 0);
  if (multiLine_)
    memo_->selectAll();
  else
    field_->selectAll();
}

QWidget& CellEditor::ActiveField() const {
  return multiLine_ ? static_cast<QWidget&>(*memo_) : static_cast<QWidget&>(*field_);
}

QString CellEditor::Text() const { return multiLine_ ? memo_->toPlainText() : field_->text(); }

void CellEditor::RestoreText(const QString& text, int caret) {
  if (!multiLine_) {
    field_->setText(text);
    field_->setCursorPosition(caret);
    return;
  }
  settingText_ = true;
  // The memo's whole document is replaced only when its text differs.
  if (memo_->toPlainText() != text) memo_->setPlainText(text);
  // Keeps memoText_ in step, so the textChanged handler does not later report this text as an
  // edit.
  memoText_ = text;
  settingText_ = false;
  QTextCursor cursor = memo_->textCursor();
  // A caret past the end is clamped: text "abc" with caret 10 puts it at 3.
  cursor.setPosition(std::clamp(caret, 0, static_cast<int>(text.size())));
  memo_->setTextCursor(cursor);
}

int CellEditor::CaretPosition() const {
  return multiLine_ ? memo_->textCursor().position() : field_->cursorPosition();
}

bool CellEditor::HasSelectedText() const {
  return multiLine_ ? memo_->textCursor().hasSelection() : field_->hasSelectedText();
}

// One line or wrapped lines as the cell has it: the other field hides, keeping nothing of it.
void CellEditor::TakeCellSettings() {
  const bool multiLine = cell_->Multiline();
  if (multiLine != multiLine_) {
    // The text is carried into the newly shown field with the caret at its end, and the focus
    // follows if the editor had it.
    const QString text = Text();
    const bool focused = HasFocus();
    ActiveField().hide();
    multiLine_ = multiLine;
    RestoreText(text, static_cast<int>(text.size()));
    ActiveField().show();
    if (focused) ActiveField().setFocus(Qt::OtherFocusReason);
  }
  const Qt::Alignment horizontal = print::HorizontalAlignment(cell_->Alignment());
  field_->setAlignment(horizontal | Qt::AlignVCenter);
  QTextOption wrapped = memo_->document()->defaultTextOption();
  wrapped.setAlignment(horizontal);
  memo_->document()->setDefaultTextOption(wrapped);
  // Shown only for date cells; the layout that follows then narrows the field by the button.
  dateButton_->setVisible(cell_->Kind() == CellKind::Date);
  LayOutParts();
}

void CellEditor::ShowBalloon(const BalloonHint& hint) {
  // With no balloon in the window, no message is shown.
  if (BalloonTip* balloon = WindowBalloon(*this)) balloon->ShowFor(this, hint);
}

void CellEditor::HideBalloon() {
  if (BalloonTip* balloon = WindowBalloon(*this)) balloon->HideTip();
}

}  // namespace wzt::app
