/*
 * Shows a verification run as a list of panels. VerificationEntries is the list model; it holds
 * each entry with its display title and text. VerificationEntryPainter lays out, measures and
 * paints each row as a rounded gradient panel with an icon. VerificationPage stacks the heading,
 * the Verify button, the status, the progress bar, the counters and the list. A running command
 * feeds it through StartProgress, StepProgress, Add, FollowEntries, FillProgress and UpdateCounts,
 * and SetStatus(NotVerified) wipes the counters and entries. Clicking an entry that names a field,
 * or pressing Enter or Space on it, emits GoToField.
 */
#include "app/VerificationPage.hpp"
#include "print/QtText.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace wzt::app {
namespace {

// The geometry of an entry panel, in pixels.
constexpr int kInnerSpacing = 4;
constexpr int kIconSize = 32;
// 4 + 32 + 3 = 39: the labels start 3 pixels to the right of the icon.
constexpr int kLabelsLeft = kInnerSpacing + kIconSize + 3;
constexpr int kLabelMargin = 1;
constexpr int kBottomMargin = 1;  // under each panel; 1 pixel on its left and right as well
constexpr int kSideMargin = 1;
constexpr int kCornerRadius = 12;
// Shared by measuring and painting, so a panel's height matches the text drawn in it.
constexpr int kWrapFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;


// The colour of one end of the gradient: each of red, green and blue scaled, rounded and capped.
QColor Scaled(QColor colour, double factor) {
  // For the error colour at 1.05: 204 * 1.05 + 0.5 = 214.7, which gives 214, and 255 * 1.05 is
  // capped at 255. At 0.85, 204 gives 173.
  auto channel = [factor](int value) { return std::min(255, static_cast<int>(value * factor + 0.5)); };
  return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

// Errors are red; every other kind is yellow.
QColor PanelColour(EntryKind kind) {
  return kind == EntryKind::Error ? QColor(255, 204, 204) : QColor(255, 255, 204);
}

// Only an entry naming a field gets a link line, a tooltip, the pointing hand and GoToField.
bool Linked(const VerificationEntry& entry) { return !entry.Field.empty(); }

QString LinkLine(EntryKind kind) {
  return ToQt(kind == EntryKind::Error ? kEntryErrorLink : kEntryOtherLink);
}

}  // namespace

// ---- The entries -------------------------------------------------------------------------------

int VerificationEntries::rowCount(const QModelIndex& parent) const {
  // The list is flat, so any valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant VerificationEntries::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Shown& shown = At(index.row());
  // Title and text are joined by a newline; an empty title leaves a leading newline.
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return shown.Title + "\n" + shown.Text;
  if (role == Qt::ToolTipRole && Linked(shown.Entry)) return LinkLine(shown.Entry.Kind);
  return {};
}

void VerificationEntries::Add(const VerificationEntry& entry) {
  const int row = rowCount();
  // Inserting one row lets the view add that row without a reset.
  beginInsertRows({}, row, row);
  const QString title = QString::fromStdString(entry.Title);
  // A whitespace-only title is stored empty, so no title line is laid out. CRLF becomes LF before
  // the text is wrapped.
  shown_.push_back({entry, title.trimmed().isEmpty() ? QString() : title,
                    QString::fromStdString(entry.Text).replace("\r\n", "\n")});
  endInsertRows();
}

void VerificationEntries::Clear() {
  beginResetModel();
  shown_.clear();
  endResetModel();
}

void VerificationEntries::KeepOnlyErrors() {
  beginResetModel();
  // This is done as one reset rather than row-by-row removals.
  std::erase_if(shown_, [](const Shown& shown) { return shown.Entry.Kind != EntryKind::Error; });
  endResetModel();
}

int VerificationEntries::Count(EntryKind kind) const {
  return static_cast<int>(
      std::count_if(shown_.begin(), shown_.end(), [kind](const Shown& shown) { return shown.Entry.Kind == kind; }));
}

// ---- Painting an entry -------------------------------------------------------------------------

VerificationEntryPainter::VerificationEntryPainter(const VerificationEntries& entries, QWidget& view)
    : QStyledItemDelegate(&view), entries_(entries), view_(view), bold_(view.font()) {
  bold_.setBold(true);
  QStyle* style = view.style();
  informationIcon_ = style->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize);
  errorIcon_ = style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kIconSize, kIconSize);
}

const QPixmap& VerificationEntryPainter::IconOf(EntryKind kind) const {
  return kind == EntryKind::Error ? errorIcon_ : informationIcon_;
}

VerificationEntryPainter::Lines VerificationEntryPainter::LayOut(const VerificationEntries::Shown& shown,
                                                                 int width) const {
  // The width is never below 1. For example, a panel 300 wide gives 300 - 39 - 4 - 1 = 256.
  const int labelWidth = std::max(1, width - kLabelsLeft - kInnerSpacing - kLabelMargin);
  const QFontMetrics plain(view_.font());
  Lines lines;
  int top = kInnerSpacing;
  // Each line starts 1 pixel below the current top, and the next top is 1 pixel below its bottom.
  // A 16-high title at top 4 spans pixels 5 to 20, and the text then starts at 23.
  auto stack = [&](int height) {
    QRect line(kLabelsLeft, top + kLabelMargin, labelWidth, height);
    top = line.bottom() + 1 + kLabelMargin;
    return line;
  };
  // Lines left out stay as default QRects, whose bottom() is -1, so the maximum taken in HeightAt
  // ignores them.
  if (!shown.Title.isEmpty()) lines.title = stack(QFontMetrics(bold_).height());
  lines.text = stack(TextHeight(shown.Text, labelWidth));
  if (Linked(shown.Entry)) lines.link = stack(plain.height());
  return lines;
}

// The entries of twenty tasks repeat the same few texts: each is wrapped once per width.
int VerificationEntryPainter::TextHeight(const QString& text, int labelWidth) const {
  // The cache is keyed by text and holds for one label width only; a new width discards every
  // entry.
  if (labelWidth != measuredLabelWidth_) {
    textHeights_.clear();
    measuredLabelWidth_ = labelWidth;
  }
  auto found = textHeights_.constFind(text);
  if (found != textHeights_.constEnd()) return *found;
  // The 2^20 tall box keeps a long text from being cut short while it is measured.
  const int height = QFontMetrics(view_.font()).boundingRect(QRect(0, 0, labelWidth, 1 << 20), kWrapFlags, text).height();
  textHeights_.insert(text, height);
  return height;
}

int VerificationEntryPainter::HeightAt(const VerificationEntries::Shown& shown, int width) const {
  // Shown keeps its height with the width it was measured at, so rows are only re-measured when
  // the width changes.
  if (shown.MeasuredWidth != width) {
    const Lines lines = LayOut(shown, width);
    const int labelsBottom = std::max({lines.title.bottom(), lines.text.bottom(), lines.link.bottom()}) + 1;
    // The panel is at least as tall as the icon. For labels ending at pixel 30: max(36, 31 + 1) +
    // 4 = 40.
    shown.Height = std::max(kInnerSpacing + kIconSize, labelsBottom + kLabelMargin) + kInnerSpacing;
    shown.MeasuredWidth = width;
  }
  return shown.Height;
}

QSize VerificationEntryPainter::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  // Every entry is as wide as the list; its height follows its wrapped text at that width.
  const int width = static_cast<QListView&>(view_).viewport()->width();
  // The height is measured at the panel's width and the bottom gap is added. The insets must match
  // the panel rectangle in paint.
  return {width, HeightAt(entries_.At(index.row()), width - 2 * kSideMargin) + kBottomMargin};
}

void VerificationEntryPainter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const VerificationEntries::Shown& shown = entries_.At(index.row());
  // The same insets as sizeHint, so LayOut at panel.width() gives the height that was measured.
  const QRect panel = option.rect.adjusted(kSideMargin, 0, -kSideMargin, -kBottomMargin);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QColor colour = PanelColour(shown.Entry.Kind);
  QLinearGradient gradient(panel.topLeft(), panel.bottomLeft());
  gradient.setColorAt(0, Scaled(colour, 1.05));
  gradient.setColorAt(1, Scaled(colour, 0.85));
  QPainterPath outline;
  outline.addRoundedRect(QRectF(panel), kCornerRadius, kCornerRadius);
  painter->fillPath(outline, gradient);

  // The translation lets LayOut's panel-relative rectangles be drawn as they are.
  painter->translate(panel.topLeft());
  painter->drawPixmap(kInnerSpacing, kInnerSpacing, IconOf(shown.Entry.Kind));
  const Lines lines = LayOut(shown, panel.width());
  painter->setPen(Qt::black);
  if (!shown.Title.isEmpty()) {
    painter->setFont(bold_);
    // The title is elided to a single line, matching the single bold line measured for it.
    painter->drawText(lines.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      QFontMetrics(bold_).elidedText(shown.Title, Qt::ElideRight, lines.title.width()));
  }
  painter->setFont(view_.font());
  painter->drawText(lines.text, kWrapFlags, shown.Text);
  if (Linked(shown.Entry)) {
    painter->setPen(option.palette.color(QPalette::Link));
    painter->drawText(lines.link, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, LinkLine(shown.Entry.Kind));
  }
  // Restored before the focus ring, so the ring is drawn without the translation.
  painter->restore();
  // The entry the keyboard is on, while the list has the focus.
  if (option.state & QStyle::State_HasFocus) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    // Inset by 1 so the 2-pixel pen stays within the panel.
    painter->drawRoundedRect(QRectF(panel).adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    painter->restore();
  }
}

// ---- The page ----------------------------------------------------------------------------------

VerificationPage::VerificationPage(QWidget* parent) : QWidget(parent), entries_(new VerificationEntries(this)) {
  setObjectName("VerificationPage");
  auto* column = new QVBoxLayout(this);
  auto* heading = new QLabel("Weryfikacja Wniosku", this);
  heading->setObjectName("WeryfikacjaNaglowek");
  QFont large = heading->font();
  large.setBold(true);
  large.setPointSizeF(large.pointSizeF() * 1.6);
  heading->setFont(large);
  column->addWidget(heading);

  verify_ = new QPushButton("Weryfikuj Wniosek", this);
  verify_->setObjectName("WeryfikujWniosek");
  verify_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(verify_, &QPushButton::clicked, this, &VerificationPage::VerifyClicked);
  column->addWidget(verify_);

  statusLabel_ = new QLabel(ToQt(VerificationStatusText(0)), this);
  statusLabel_->setObjectName("WeryfikacjaStatus");
  column->addWidget(statusLabel_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("WeryfikacjaProgress");
  progress_->setTextVisible(false);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  column->addWidget(progress_);
  column->addWidget(CreateCounters());

  list_ = new QListView(this);
  list_->setObjectName("WerifikacjaEntries");
  list_->setModel(entries_);
  // The painter is parented to the list and reads the model directly for each row.
  list_->setItemDelegate(new VerificationEntryPainter(*entries_, *list_));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  // Reached with Tab after the buttons; the arrows choose an entry and Enter or Space follows it.
  list_->setFocusPolicy(Qt::StrongFocus);
  // Enter and Space on the list are taken in eventFilter.
  list_->installEventFilter(this);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A steady width: the entries' heights depend on it, and a scroll bar coming and going would
  // make every entry measure its text again.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list re-lays out on resize, so the rows are measured again at the new width.
  list_->setResizeMode(QListView::Adjust);
  // Needed for the entered signal that drives PointAt.
  list_->setMouseTracking(true);
  connect(list_, &QAbstractItemView::clicked, this, &VerificationPage::EntryClicked);
  connect(list_, &QAbstractItemView::entered, this, &VerificationPage::PointAt);
  // Moving onto empty viewport space turns the cursor back to an arrow.
  connect(list_, &QAbstractItemView::viewportEntered, this, [this] { PointAt({}); });
  column->addWidget(list_, 1);
  // Puts the label, counters, list and button into the not-verified state.
  SetStatus(VerificationStatus::NotVerified);
}

QWidget* VerificationPage::CreateCounters() {
  auto* line = new QWidget(this);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Each counter is a caption followed by a bold count, shown as "----" until a run counts.
  auto counter = [&](const char* caption, const char* name) {
    row->addWidget(new QLabel(caption, line));
    auto* count = new QLabel("----", line);
    count->setObjectName(name);
    QFont bold = count->font();
    bold.setBold(true);
    count->setFont(bold);
    row->addWidget(count);
    return count;
  };
  errorCount_ = counter("   Błędne: ", "WerErrCount");
  correctCount_ = counter("   Poprawne: ", "WerOkCount");
  allCount_ = counter("  Łącznie: ", "WerAllCount");
  row->addStretch(1);
  onlyErrors_ = new QPushButton("Pokaż tylko błędy", line);
  onlyErrors_->setObjectName("WerShowOnlyErrors");
  onlyErrors_->setFlat(true);
  connect(onlyErrors_, &QPushButton::clicked, this, &VerificationPage::ShowOnlyErrors);
  row->addWidget(onlyErrors_);
  return line;
}

void VerificationPage::SetStatus(VerificationStatus status) {
  status_ = status;
  const QString text = ToQt(VerificationStatusText(static_cast<int>(status)));
  statusLabel_->setText(text);
  // Only NotVerified clears. Running, Passed and Failed keep the entries, so the list outlasts the
  // run.
  if (status == VerificationStatus::NotVerified) {
    progress_->setValue(0);
    for (QLabel* count : {errorCount_, correctCount_, allCount_}) count->setText("----");
    entries_->Clear();
  }
  // Showing only errors is offered after a failed run only.
  onlyErrors_->setEnabled(status == VerificationStatus::Failed);
  // Emitted on every call, even when the text is unchanged.
  emit StatusTextChanged(text);
}

void VerificationPage::SetRunning(bool running) {
  for (QWidget* part : {static_cast<QWidget*>(verify_), static_cast<QWidget*>(onlyErrors_),
                        static_cast<QWidget*>(list_)})
    part->setEnabled(!running);
  // On re-enabling, the errors-only button follows the status rule instead of simply being
  // enabled.
  if (!running) onlyErrors_->setEnabled(status_ == VerificationStatus::Failed);
}

void VerificationPage::StartProgress(int maximum) {
  // The maximum is at least 1, so a run with no steps still has a range to fill.
  progress_->setRange(0, std::max(maximum, 1));
  progress_->setValue(0);
  steps_ = 0;
}

// The bar repaints itself at once on every visible change; it takes the steps when the window
// next looks (FollowEntries).
void VerificationPage::StepProgress() { steps_ = std::min(steps_ + 1, progress_->maximum()); }

// Fills the bar completely whatever number of steps was counted.
void VerificationPage::FillProgress() { progress_->setValue(steps_ = progress_->maximum()); }

void VerificationPage::Add(const VerificationEntry& entry) { entries_->Add(entry); }

void VerificationPage::UpdateCounts() {
  errorCount_->setText(QString::number(entries_->Count(EntryKind::Error)));
  correctCount_->setText(QString::number(entries_->Count(EntryKind::Information)));
  // The total counts the rows held now. Kinds other than Error and Information appear only in it.
  allCount_->setText(QString::number(entries_->rowCount()));
}

void VerificationPage::FollowEntries() {
  // The steps counted since the last look are shown here.
  progress_->setValue(steps_);
  UpdateCounts();
  // Keeps the newest entry in view while the run adds entries.
  list_->scrollToBottom();
}

void VerificationPage::ScrollToTop() { list_->scrollToTop(); }

void VerificationPage::ShowOnlyErrors() { entries_->KeepOnlyErrors(); }

void VerificationPage::EntryClicked(const QModelIndex& index) {
  // Having no current entry does nothing.
  if (!index.isValid()) return;
  const VerificationEntry& entry = entries_->At(index.row()).Entry;
  if (Linked(entry)) emit GoToField(QString::fromStdString(entry.Field), entry.Task, entry.Row, entry.Column);
}

bool VerificationPage::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the list itself are intercepted.
  if (watched != list_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool follows = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
  // Returning false for other keys or modified ones, such as Ctrl+Enter, leaves them to the list.
  if (!follows || key->modifiers() & ~Qt::KeypadModifier) return false;
  EntryClicked(list_->currentIndex());
  // The key is consumed so the list does not also act on it.
  return true;
}

// The pointing hand over an entry that leads to a field.
void VerificationPage::PointAt(const QModelIndex& index) {
  // The invalid index from viewportEntered gives the arrow cursor.
  const bool linked = index.isValid() && Linked(entries_->At(index.row()).Entry);
  list_->viewport()->setCursor(linked ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace wzt::app
