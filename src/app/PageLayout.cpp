#include "app/PageLayout.hpp"

#include "app/ScheduleGrid.hpp"
#include "core/view/ScrollMotion.hpp"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <cstdint>
#include <unordered_map>

namespace wzt::app {
namespace {

const QColor kFocusedColour(255, 255, 204);
const QColor kEmptyColour(255, 214, 214);

// Moves a scroll bar and shows the page at the new place at once.
ScrollSetter SetterOf(QScrollArea& page, QScrollBar& bar) {
  return [&page, &bar](int position) {
    bar.setValue(position);
    page.viewport()->repaint();
    return bar.value();
  };
}

// One step of a memo's height towards its text's; returns whether it is there.
bool FitMemo(QPlainTextEdit& memo, bool animate) {
  MemoSizing sizing = memo.lineWrapMode() == QPlainTextEdit::NoWrap ? MemoSizing::HorizontalScroll
                      : memo.property("largeMemo").toBool()                 ? MemoSizing::Large
                                                                           : MemoSizing::Ordinary;
  const int lines = static_cast<int>(memo.document()->size().height());  // wrapped lines
  const int scrollBar = memo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &memo);
  const int chrome = 2 * memo.frameWidth() + static_cast<int>(2 * memo.document()->documentMargin());
  const int target = MemoTargetHeight(sizing, lines, memo.fontMetrics().height(), scrollBar) + chrome;
  const int next = SizeStepTowards(memo.height(), target, animate);
  if (next != memo.height()) memo.setFixedHeight(next);
  return next == target;
}

QString TextOf(QWidget& field) {
  if (auto* edit = qobject_cast<QLineEdit*>(&field)) return edit->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&field)) return memo->toPlainText();
  if (auto* box = qobject_cast<QComboBox*>(&field)) return box->currentText();
  return {};
}

bool IsReadOnly(QWidget& field) {
  if (auto* edit = qobject_cast<QLineEdit*>(&field)) return edit->isReadOnly();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&field)) return memo->isReadOnly();
  return false;
}

void SetBaseColour(QWidget& field, const QColor& colour) {
  QPalette colours = field.palette();
  if (colours.color(QPalette::Base) == colour) return;
  colours.setColor(QPalette::Base, colour);
  field.setPalette(colours);
  // The desktop style draws a closed drop-down list as a button, whatever its palette says.
  if (qobject_cast<QComboBox*>(&field))
    field.setStyleSheet(
        QString("QComboBox { background-color: %1; border: 1px solid #a8a8a8; border-radius: 2px; padding: 2px 18px 2px 4px; }")
            .arg(colour.name()));
}

// Focused light yellow, empty light red, filled and the cell editor white, disabled grey.
void ColourField(QWidget& field, QWidget* focused) {
  const QPalette& system = QApplication::palette();
  const bool cellEditor = field.property("cellEditor").toBool();
  const QColor colour = !field.isEnabled() || IsReadOnly(field)              ? system.color(QPalette::Button)
                        : &field == focused || field.isAncestorOf(focused) ? kFocusedColour
                        : cellEditor || !TextOf(field).trimmed().isEmpty() ? system.color(QPalette::Base)
                                                                            : kEmptyColour;
  SetBaseColour(field, colour);
}

// Counts every widget added to or taken from a parent anywhere in the program, so that the pass
// can keep the list of a page's fields until the page's widgets change.
class WidgetTreeWatch : public QObject {
 public:
  static std::uint64_t Generation() {
    static WidgetTreeWatch* watch = Install();
    return watch->generation_;
  }

  bool eventFilter(QObject*, QEvent* event) override {
    // A child being destroyed no longer says whether it was a widget: every removal counts.
    if (event->type() == QEvent::ChildRemoved) ++generation_;
    if (event->type() == QEvent::ChildAdded)
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType()) ++generation_;
    return false;
  }

 private:
  using QObject::QObject;
  static WidgetTreeWatch* Install() {
    auto* watch = new WidgetTreeWatch(qApp);
    qApp->installEventFilter(watch);
    return watch;
  }
  std::uint64_t generation_ = 1;
};

// What a pass works on inside a container: found once, kept while no widget comes or goes.
struct PassTargets {
  std::uint64_t generation = 0;
  QList<QPlainTextEdit*> memos;
  QList<ScheduleGridWidget*> schedules;
  QList<QWidget*> fields;  // text fields and lists, not the line inside a drop-down list
  QList<QTableWidget*> tables;
  QList<QScrollArea*> pages;  // the container itself when it is a page, then those it holds
};

const PassTargets& TargetsWithin(QWidget& container) {
  static std::unordered_map<const QWidget*, PassTargets> found;
  PassTargets& targets = found[&container];
  const std::uint64_t generation = WidgetTreeWatch::Generation();
  if (targets.generation == generation) return targets;
  targets = PassTargets();
  targets.generation = generation;
  if (auto* page = qobject_cast<QScrollArea*>(&container)) targets.pages << page;
  for (QWidget* child : container.findChildren<QWidget*>()) {
    // A cell editor's text is as large as its cell, not as its text.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(child); memo && !memo->property("cellEditor").toBool()) targets.memos << memo;
    if (auto* schedule = qobject_cast<ScheduleGridWidget*>(child)) targets.schedules << schedule;
    if (auto* page = qobject_cast<QScrollArea*>(child)) targets.pages << page;
    if (IsTextField(child)) {
      if (!qobject_cast<QComboBox*>(child->parentWidget())) targets.fields << child;
    } else if (auto* table = qobject_cast<QTableWidget*>(child)) {
      targets.tables << table;
    }
  }
  return targets;
}

// Whether the memo's text or caret moved since the previous pass looked: only then is someone
// typing there, and only then does the page follow the caret (a page taken elsewhere by the
// navigator or the wheel stays where it was taken).
bool TypedSinceLastPass(QPlainTextEdit& memo) {
  const QPoint mark(memo.document()->revision(), memo.textCursor().position());
  const bool typed = memo.property("typingMark").toPoint() != mark;
  memo.setProperty("typingMark", mark);
  return typed;
}

// The line being typed stays on screen: inside the memo, and on the page when the memo has grown
// past the bottom (or top) of the view.
void KeepCaretInView(QScrollArea& page, QPlainTextEdit& memo) {
  memo.ensureCursorVisible();
  const QRect caret = memo.cursorRect().translated(memo.viewport()->mapTo(page.viewport(), QPoint(0, 0)));
  QScrollBar& bar = *page.verticalScrollBar();
  const int viewHeight = page.viewport()->height();
  if (caret.bottom() >= viewHeight)
    bar.setValue(bar.value() + caret.bottom() - viewHeight + 1);
  else if (caret.top() < 0)
    bar.setValue(bar.value() + caret.top());
}

}  // namespace

bool IsTextField(QWidget* widget) {
  return qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QComboBox*>(widget);
}

QScrollArea* NotebookPageOf(const QStackedWidget& notebook, QWidget* widget) {
  for (QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget())
    if (ancestor->parentWidget() == &notebook) return qobject_cast<QScrollArea*>(ancestor);
  return nullptr;
}

void ScrollShownPage(QStackedWidget& notebook, const std::string& header) {
  auto* area = qobject_cast<QScrollArea*>(notebook.currentWidget());
  if (!area) return;
  LayoutPass(*area, false);
  QWidget* target = header.empty() ? nullptr : area->widget()->findChild<QWidget*>(QString::fromStdString(header));
  if (target) return ScrollPanelIntoView(*area, *target);
  area->horizontalScrollBar()->setValue(0);
  area->verticalScrollBar()->setValue(0);
}

void ScrollShownPageLeft(QStackedWidget& notebook) {
  auto* area = qobject_cast<QScrollArea*>(notebook.currentWidget());
  if (!area) return;
  LayoutPass(*area, false);
  area->horizontalScrollBar()->setValue(0);
}

void ScrollPanelIntoView(QScrollArea& page, QWidget& header) {
  page.horizontalScrollBar()->setValue(0);
  QScrollBar& bar = *page.verticalScrollBar();
  const int headerTop = header.mapTo(page.viewport(), QPoint(0, 0)).y();
  ScrollHeaderIntoView(bar.value(), headerTop, SetterOf(page, bar));
}

void SmoothWheelScroll(QScrollArea& page, int wheelAmount) {
  QScrollBar& bar = *page.verticalScrollBar();
  wzt::SmoothWheelScroll(bar.value(), wheelAmount, SetterOf(page, bar));
}

bool LayoutPass(QWidget& container, bool animate) {
  QWidget* focused = QApplication::focusWidget();
  QScrollArea* focusedPage = container.isAncestorOf(focused) ? EnclosingWidget<QScrollArea>(*focused) : nullptr;
  const int focusedTop = focusedPage ? focused->mapTo(focusedPage->viewport(), QPoint(0, 0)).y() : 0;
  auto* focusedMemo = focusedPage ? qobject_cast<QPlainTextEdit*>(focused) : nullptr;
  const int memoHeight = focusedMemo ? focusedMemo->height() : 0;
  const bool typed = focusedMemo && TypedSinceLastPass(*focusedMemo);

  const PassTargets& targets = TargetsWithin(container);
  bool settled = true;
  for (QPlainTextEdit* memo : targets.memos) settled = FitMemo(*memo, animate) && settled;
  for (ScheduleGridWidget* schedule : targets.schedules) schedule->LayOut();
  for (QWidget* field : targets.fields) ColourField(*field, focused);
  const QPalette& system = QApplication::palette();
  for (QTableWidget* table : targets.tables)
    SetBaseColour(*table, system.color(table->isEnabled() ? QPalette::Base : QPalette::Button));

  // New sizes take effect when the layouts run: now, so that what follows sees the new places.
  for (QScrollArea* page : targets.pages)
    if (QWidget* content = page->widget(); content && content->layout()) content->layout()->activate();
  // The pages take their contents' new sizes, so that their scroll ranges reach the new ends.
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (focusedPage) {
    // Keep the focused field where it was on screen.
    const int moved = focused->mapTo(focusedPage->viewport(), QPoint(0, 0)).y() - focusedTop;
    if (moved != 0) focusedPage->verticalScrollBar()->setValue(focusedPage->verticalScrollBar()->value() + moved);
    if (focusedMemo && (typed || focusedMemo->height() != memoHeight)) KeepCaretInView(*focusedPage, *focusedMemo);
  }
  return settled;
}

}  // namespace wzt::app
