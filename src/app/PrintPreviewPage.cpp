/*
 * Shows prepared print pages one at a time in a scrolling view with zoom and page navigation.
 * PrintPreviewPage owns the print manager given to Open and hands its PrintPreviewView a pointer
 * to the current page, which the view paints on every repaint. Each paint places the page with
 * PlacePage, using the view's sizes, zoom and scroll positions, then resets the scroll ranges from
 * that placement. The zoom list's current index is the shared zoom state, and SetZoomIndex and
 * UpdateActions keep the combo box, the view and the zoom actions in step with it. Ctrl with the
 * wheel in the view emits ZoomStepWanted, which the page turns into ZoomIn or ZoomOut.
 */
#include "app/PrintPreviewPage.hpp"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace wzt::app {
namespace {

// An entry's position in this list is the zoom index that the combo box reports and that the view
// passes to ZoomOfIndex.
const char* const kZoomTexts[] = {"Dopasuj do szerokości", "Cala strona",         "Powiększenie   25 %",
                                  "Powiększenie   50 %",   "Powiększenie   75 %", "Powiększenie 100 %",
                                  "Powiększenie 125 %",    "Powiększenie 150 %",  "Powiększenie 175 %",
                                  "Powiększenie 200 %",    "Powiększenie 250 %",  "Powiększenie 300 %",
                                  "Powiększenie 400 %"};

// Takes a weighted average of each channel, with integer division, so the weights must not sum to
// zero. For example, black with weight 5 and a workspace grey of 120 with weight 1 gives (0*5 +
// 120*1) / 6 = 20 in each channel.
QColor Blend(const QColor& a, int weightA, const QColor& b, int weightB) {
  const int total = weightA + weightB;
  return QColor((a.red() * weightA + b.red() * weightB) / total, (a.green() * weightA + b.green() * weightB) / total,
                (a.blue() * weightA + b.blue() * weightB) / total);
}

}  // namespace

PrintPreviewView::PrintPreviewView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("PrintPreviewViewPort");
  setToolTip("Kółko myszki przewija stronę, a z klawiszem Ctrl - zmienia powiększenie.");
  // The paint event fills the whole viewport itself, so Qt need not clear it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void PrintPreviewView::SetPage(const print::TPage* page) {
  page_ = page;
  viewport()->update();
}

void PrintPreviewView::SetZoomIndex(int index) {
  zoomIndex_ = index;
  viewport()->update();
}

PreviewGeometry PrintPreviewView::Geometry() const {
  PreviewGeometry geometry;
  geometry.clientWidth = viewport()->width();
  geometry.clientHeight = viewport()->height();
  geometry.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (page_) {
    geometry.pageWidth = page_->Size().width();
    geometry.pageHeight = page_->Size().height();
  }
  return geometry;
}

void PrintPreviewView::UpdateScrollRanges(const PagePlacement& placement) {
  // A maximum is the placed range less the visible size, floored at 0. A range of 1500 in a
  // 1000-pixel viewport allows scrolling by 500, and a range of 800 allows none.
  const int horizontal = std::max(0, placement.horizontalRange - viewport()->width());
  const int vertical = std::max(0, placement.verticalRange - viewport()->height());
  // This runs during every paint, so a range is only reset when it differs.
  if (horizontalScrollBar()->maximum() != horizontal) horizontalScrollBar()->setRange(0, horizontal);
  if (verticalScrollBar()->maximum() != vertical) verticalScrollBar()->setRange(0, vertical);
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
}

void PrintPreviewView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QColor workspace = palette().color(QPalette::Dark);
  painter.fillRect(viewport()->rect(), workspace);
  if (!page_) return;
  // The placement is recomputed from the current scroll values on every paint, so scrolling,
  // zooming and resizing only need a repaint.
  const PagePlacement placed =
      PlacePage(Geometry(), Zoom(), horizontalScrollBar()->value(), verticalScrollBar()->value());
  UpdateScrollRanges(placed);
  const QRect pageRect(placed.left, placed.top, placed.width, placed.height);
  painter.fillRect(pageRect, Qt::white);
  painter.setPen(Qt::black);
  // The frame sits one pixel outside the white page on its left and top.
  painter.drawRect(pageRect.adjusted(-1, -1, 0, 0));
  // Draws a shadow of five lines to the right of and below the page, each one pixel further out.
  // They fade from 5:1 black-to-workspace at i = 1 to 1:5 at i = 5.
  for (int i = 1; i <= 5; ++i) {
    painter.setPen(Blend(Qt::black, 6 - i, workspace, i));
    const QRect shadow = pageRect.adjusted(-1 + i, -1 + i, i, i);
    painter.drawLine(shadow.topRight(), shadow.bottomRight());
    painter.drawLine(shadow.bottomLeft(), shadow.bottomRight());
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The page draws itself into the placed rectangle, so its content scales with the zoom.
  page_->Play(painter, pageRect);
}

void PrintPreviewView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // With Ctrl held, only the direction of the wheel counts, and one zoom step is asked per event.
  if (event->modifiers() & Qt::ControlModifier) {
    emit ZoomStepWanted(delta > 0);
  } else {
    // One notch (120) away from the user scrolls up by 120 pixels; setValue keeps the value within
    // the range.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta);
  }
  event->accept();
}

void PrintPreviewView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Repainting recomputes the placement and the scroll ranges for the new size.
  viewport()->update();
}

PrintPreviewPage::PrintPreviewPage(QWidget* parent) : QWidget(parent) {
  setObjectName("PrintPreview");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName("PrintPreviewToolBar");
  layout->addWidget(toolbar);
  view_ = new PrintPreviewView(this);
  view_->setAccessibleName("Podgląd wydruku");
  layout->addWidget(view_, 1);
  CreateActions();
  toolbar->addAction(actions_.Close);
  toolbar->addSeparator();
  toolbar->addActions({actions_.FirstPage, actions_.PrevPage, actions_.NextPage, actions_.LastPage});
  info_ = new QLabel(toolbar);
  info_->setObjectName("PrinPreviewInfoLabel");
  info_->setMinimumWidth(110);
  info_->setAlignment(Qt::AlignCenter);
  toolbar->addWidget(info_);
  toolbar->addSeparator();
  toolbar->addActions({actions_.ZoomMinus, actions_.ZoomPlus});
  zoom_ = new QComboBox(toolbar);
  zoom_->setObjectName("PrintPreviewZoomCombo");
  zoom_->setAccessibleName("Powiększenie");
  zoom_->view()->setAccessibleName("Powiększenie");
  for (const char* text : kZoomTexts) zoom_->addItem(QString::fromUtf8(text));
  zoom_->setCurrentIndex(kHundredPercentIndex);
  toolbar->addWidget(zoom_);
  toolbar->addActions({actions_.ZoomWidth, actions_.ZoomPage, actions_.Zoom100});
  // This is connected after the initial index is set, so building the list does not fire it; the
  // view already starts at the 100 % index.
  connect(zoom_, &QComboBox::currentIndexChanged, this, [this](int index) {
    view_->SetZoomIndex(index);
    UpdateActions();
  });
  connect(view_, &PrintPreviewView::ZoomStepWanted, this, [this](bool in) { in ? ZoomIn() : ZoomOut(); });
  UpdateActions();
}

PrintPreviewPage::~PrintPreviewPage() = default;

// Each table row binds a command to its PreviewActions field through a pointer to member, so a new
// command needs only a field and a row.
void PrintPreviewPage::CreateActions() {
  struct Entry {
    QAction* PreviewActions::*member;
    const char* name;
    const char* caption;
    const char* icon;
  };
  static constexpr Entry kEntries[] = {
      {&PreviewActions::Close, "ClosePrintPreview", "Zamknij podgląd", "window-close"},
      {&PreviewActions::FirstPage, "PreviewFirstPage", "Pierwsza strona", "go-first"},
      {&PreviewActions::PrevPage, "PreviewPrevPage", "Poprzednia strona", "go-previous"},
      {&PreviewActions::NextPage, "PreviewNextPage", "Następna strona", "go-next"},
      {&PreviewActions::LastPage, "PreviewLastPage", "Ostatnia strona", "go-last"},
      {&PreviewActions::ZoomPlus, "PreviewZoomPlus", "Powiększ", "zoom-in"},
      {&PreviewActions::ZoomMinus, "PreviewZoomMinus", "Pomniejsz", "zoom-out"},
      {&PreviewActions::ZoomWidth, "PreviewZoomWidth", "Dostosuj do szerokości strony", "zoom-fit-width"},
      {&PreviewActions::ZoomPage, "PreviewZoomPage", "Pokaż całą stronę", "zoom-fit-best"},
      {&PreviewActions::Zoom100, "PreviewZoom100", "Powiększenie 100%", "zoom-original"},
  };
  for (const Entry& entry : kEntries) {
    auto* action = new QAction(QIcon::fromTheme(entry.icon), QString::fromUtf8(entry.caption), this);
    action->setObjectName(entry.name);
    action->setToolTip(QString::fromUtf8(entry.caption));
    actions_.*entry.member = action;
  }
  // Closing only emits CloseWanted; releasing the pages is left to whoever handles the signal.
  connect(actions_.Close, &QAction::triggered, this, &PrintPreviewPage::CloseWanted);
  connect(actions_.FirstPage, &QAction::triggered, this, [this] { ShowPage(0); });
  // These handlers check their bounds themselves, even though UpdateActions also disables them at
  // the ends.
  connect(actions_.PrevPage, &QAction::triggered, this, [this] {
    if (currentPage_ > 0) ShowPage(currentPage_ - 1);
  });
  connect(actions_.NextPage, &QAction::triggered, this, [this] {
    if (manager_ && currentPage_ < manager_->PageCount() - 1) ShowPage(currentPage_ + 1);
  });
  connect(actions_.LastPage, &QAction::triggered, this, [this] {
    if (manager_) ShowPage(manager_->PageCount() - 1);
  });
  connect(actions_.ZoomPlus, &QAction::triggered, this, &PrintPreviewPage::ZoomIn);
  connect(actions_.ZoomMinus, &QAction::triggered, this, &PrintPreviewPage::ZoomOut);
  // The three mode actions are checkable, so a click toggles their check mark. SetZoomIndex then
  // resets every check from the index through UpdateActions.
  const std::pair<QAction*, int> modes[] = {
      {actions_.ZoomWidth, kFitWidthIndex}, {actions_.ZoomPage, kWholePageIndex}, {actions_.Zoom100, kHundredPercentIndex}};
  for (const auto& [action, index] : modes) {
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, index] { SetZoomIndex(index); });
  }
}

// Resets both scroll positions and the zoom before showing the first page.
void PrintPreviewPage::Open(std::unique_ptr<print::TPrintManager> manager) {
  manager_ = std::move(manager);
  view_->horizontalScrollBar()->setValue(0);
  view_->verticalScrollBar()->setValue(0);
  SetZoomIndex(kHundredPercentIndex);
  ShowPage(0);
}

void PrintPreviewPage::Close() {
  // The page pointer is cleared before the manager that owns the page is released.
  view_->SetPage(nullptr);
  manager_.reset();
  currentPage_ = 0;
  UpdateActions();
}

void PrintPreviewPage::ShowPage(int page) {
  if (!manager_ || manager_->PageCount() == 0) return;
  // Out-of-range requests are clamped: page 7 of 5 shows index 4 ("Strona 5 z 5"), and -1 shows
  // index 0. With no pages, nothing changes and the label keeps its old text.
  currentPage_ = std::clamp(page, 0, manager_->PageCount() - 1);
  info_->setText(QString("Strona %1 z %2").arg(currentPage_ + 1).arg(manager_->PageCount()));
  view_->SetPage(&manager_->Pages(currentPage_));
  UpdateActions();
}

int PrintPreviewPage::ZoomIndex() const { return zoom_->currentIndex(); }

void PrintPreviewPage::SetZoomIndex(int index) {
  zoom_->setCurrentIndex(index);
  view_->SetZoomIndex(index);
  UpdateActions();
}

void PrintPreviewPage::ZoomIn() {
  // The next step depends on the geometry as well as on the current index; with no pages open,
  // nothing happens.
  if (manager_) SetZoomIndex(ZoomInIndex(ZoomIndex(), view_->Geometry()));
}

void PrintPreviewPage::ZoomOut() {
  if (manager_) SetZoomIndex(ZoomOutIndex(ZoomIndex(), view_->Geometry()));
}

QString PrintPreviewPage::InfoText() const { return info_->text(); }

void PrintPreviewPage::UpdateActions() {
  // With no manager, pages is 0, so every navigation and zoom-step command is disabled. With one
  // page at index 0, all four navigation commands are disabled too.
  const bool shown = manager_ != nullptr;
  const int index = ZoomIndex();
  const int pages = shown ? manager_->PageCount() : 0;
  actions_.ZoomPlus->setEnabled(shown && index < kLastStepIndex);
  actions_.ZoomMinus->setEnabled(shown && index != kFirstStepIndex);
  actions_.ZoomWidth->setChecked(index == kFitWidthIndex);
  actions_.ZoomPage->setChecked(index == kWholePageIndex);
  actions_.Zoom100->setChecked(index == kHundredPercentIndex);
  actions_.FirstPage->setEnabled(shown && currentPage_ > 0);
  actions_.PrevPage->setEnabled(shown && currentPage_ > 0);
  actions_.NextPage->setEnabled(shown && currentPage_ < pages - 1);
  actions_.LastPage->setEnabled(shown && currentPage_ < pages - 1);
}

}  // namespace wzt::app
