/*
 * Lays the print units out onto recorded pages in two passes. PlaceUnits fills each unit, measures
 * it and paints it at a running cursor, and starts a new page when the remaining height runs
 * short. DecoratePage then revisits every page to paint the header, footer and binding marks,
 * because only then is the page count known. SetupPage converts the printer's metrics from device
 * pixels to page units each time a page is begun or decorated, and it refills the header and
 * footer so that their heights come off the content height. Units read the shared cursor, page
 * number and title through PrintContext while they are filled.
 */
#include "print/PrintManager.hpp"

#include "print/ShapedText.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wzt::print {
namespace {

constexpr int kBindingSpace = 55;  // the gutter, less the printer's own unprintable edge
constexpr int kHoleSize = 20;
// Measured from the paper's edge; DrawBindingMarks subtracts the printer's unprintable offset.
constexpr int kHoleLeft = 26;
constexpr int kHoleDistanceMm = 80;
const QColor kBindingColor(0xCC, 0xCC, 0xCC);

// Computes value * numerator / denominator in double and rounds to the nearest integer, e.g.
// MulDiv(100, 96, 1200) = 8.
int MulDiv(long long value, long long numerator, long long denominator) {
  return static_cast<int>(std::llround(static_cast<double>(value) * numerator / denominator));
}

// The system's message, and on a line of its own which text to shorten where the unit knows it.
std::string TooTallMessage(const PrintUnit& unit) {
  std::string message =
      "Wysokość jednostki drukowania jest większa niż dostępna wysokiość strony! Opracja została przerwana.";
  const std::string shorten = unit.TextToShorten();
  // The second line is added only when the unit can name a text.
  return shorten.empty() ? message : message + "\n" + shorten;
}

}  // namespace

// Converts millimetres to pixels and rounds: at 1200 dpi, 210 mm gives 9921 and 297 mm gives
// 14031. The offset stays 0 and the physical height equals the printable one, so the whole sheet
// is printable.
PrinterMetrics A4PdfMetrics(PageOrientation orientation, int dpi) {
  const int shortSide = static_cast<int>(std::lround(210.0 / 25.4 * dpi));
  const int longSide = static_cast<int>(std::lround(297.0 / 25.4 * dpi));
  const bool landscape = orientation == PageOrientation::Landscape;
  PrinterMetrics metrics;
  metrics.printableWidth = landscape ? longSide : shortSide;
  metrics.printableHeight = landscape ? shortSide : longSide;
  metrics.dpiX = metrics.dpiY = dpi;
  metrics.physicalHeight = metrics.printableHeight;
  metrics.heightMm = landscape ? 210 : 297;
  return metrics;
}

// An empty metrics source falls back to A4 PDF metrics, and a null progress falls back to
// defaultProgress_, whose hooks do nothing, so progress_ is never null.
TPrintManager::TPrintManager(MetricsSource metrics, PrintProgress* progress)
    : metrics_(metrics ? std::move(metrics) : MetricsSource([](PageOrientation o) { return A4PdfMetrics(o); })),
      progress_(progress ? progress : &defaultProgress_) {}

TPrintManager::~TPrintManager() = default;

void TPrintManager::SetProgress(PrintProgress* progress) { progress_ = progress ? progress : &defaultProgress_; }

void TPrintManager::AddPrintUnit(std::unique_ptr<PrintUnit> unit) { units_.push_back(std::move(unit)); }

PageOrientation TPrintManager::CurrentOrientation() const {
  return currentPage_ ? currentPage_->Orientation() : PageOrientation::Portrait;
}

// Worked for A4 PDF portrait: floor(9921 * 96 / 1200) = 793 wide and 1122 high, gutter 55 - 0 =
// 55, content width 793 - 55 - 20 = 718. The hole distance is MulDiv(14031, 80, 297) = 3779, then
// MulDiv(3779, 96, 1200) = 302.
void TPrintManager::SetupPage(PageOrientation orientation) {
  const PrinterMetrics printer = metrics_(orientation);
  pageWidth_ = static_cast<int>(std::floor(static_cast<double>(printer.printableWidth) * kScreenDpi / printer.dpiX));
  pageHeight_ = static_cast<int>(std::floor(static_cast<double>(printer.printableHeight) * kScreenDpi / printer.dpiY));
  physicalLeftOffset_ = MulDiv(printer.physicalOffsetX, kScreenDpi, printer.dpiX);
  // The holes are 80 mm apart along the sheet's height; the horizontal resolution converts it,
  // as the punch marks always have been placed.
  holeDistance_ = MulDiv(MulDiv(printer.physicalHeight, kHoleDistanceMm, printer.heightMm), kScreenDpi, printer.dpiX);
  duplexLongEdge_ = printer.duplexLongEdge;
  gutter_ = kBindingSpace - physicalLeftOffset_;
  contentWidth_ = pageWidth_ - gutter_ - 2 * kMargin;
  contentHeight_ = pageHeight_ - 2 * kMargin;
  // The header and footer are filled again on every set-up, so their height and text follow the
  // current page number and title.
  headerHeight_ = PreparedHeight(header_.get());
  footerHeight_ = PreparedHeight(footer_.get());
  contentHeight_ -= headerHeight_ + footerHeight_;
}

void TPrintManager::FitAndPrepare(PrintUnit& unit, bool& repeat) {
  // The width is set first, so the filler measures against this page's content width.
  unit.FitWidth(contentWidth_);
  unit.Prepare(*this, repeat);
}

int TPrintManager::PreparedHeight(PrintUnit* unit) {
  if (!unit) return 0;
  bool ignoredRepeat = false;
  FitAndPrepare(*unit, ignoredRepeat);
  return unit->Height();
}

// With long-edge duplex, even pages have the gutter on the right and content starts at the margin;
// otherwise it starts at 10 + gutter, e.g. 65.
int TPrintManager::LeftOfContent() const {
  const bool boundOnTheRight = duplexLongEdge_ && pageNumber_ % 2 == 0;
  return kMargin + (boundOnTheRight ? 0 : gutter_);
}

void TPrintManager::NewPage(PageOrientation orientation) {
  SetupPage(orientation);
  remainingHeight_ = contentHeight_;
  currentY_ = headerHeight_ + kMargin + 1;
  // The title in effect now is kept with the page. The picture is one unit larger than the page
  // each way.
  currentPage_ = std::make_unique<TPage>(pageWidth_ + 1, orientation, pageTitle_, pageHeight_ + 1);
  // Incremented before LeftOfContent, so the gutter side follows the new page's number.
  ++pageNumber_;
  currentX_ = LeftOfContent();
}

void TPrintManager::FinishPage() {
  // Does nothing when no page is in progress, so ending twice never stores a page twice.
  if (currentPage_) pages_.push_back(std::move(currentPage_));
}

void TPrintManager::StartNewPage(PageOrientation orientation) {
  FinishPage();
  NewPage(orientation);
}

void TPrintManager::PlaceUnits() {
  currentPage_.reset();
  // Reset to 0, so the first NewPage makes it 1.
  pageNumber_ = 0;
  NewPage(PageOrientation::Portrait);
  progress_->Start(UnitCount(), "Przygotowywanie danych...");
  for (std::size_t i = 0; i < units_.size();) {
    PrintUnit& unit = *units_[i];
    bool repeat = false;
    FitAndPrepare(unit, repeat);
    const int height = unit.Height();
    // A unit with no height is neither placed nor allowed to break a page, but it still counts as
    // a step.
    if (height > 0) {
      progress_->LetEventsRun();
      // This is checked before breaking the page, because a unit taller than an empty page would
      // break pages forever.
      if (contentHeight_ < height) throw EPrintError(TooTallMessage(unit));
      // The new page keeps the current page's orientation, which the unit's filler may have
      // changed through StartNewPage.
      if (remainingHeight_ < height) StartNewPage(currentPage_->Orientation());
      unit.Paint(currentPage_->GetCanvas(), QPoint(currentX_, currentY_));
      currentY_ += height;
      remainingHeight_ -= height;
    }
    // A repeating unit stays at the same index and is filled again for its next piece.
    if (!repeat) {
      progress_->Step();
      ++i;
    }
  }
  // Stores the last page, which no break has stored yet.
  FinishPage();
}

void TPrintManager::PreparePages() {
  if (prepared_) return;
  if (units_.empty()) throw EPrintError("Brak danych do wydruku.");
  // Captions and values repeat for every task: each text is shaped once per preparation.
  const ShapedTextScope shapedTexts;
  try {
    PlaceUnits();
    // Decoration runs after placement, so headers and footers see the final PageCount.
    for (int i = 0; i < PageCount(); ++i) DecoratePage(i);
  } catch (...) {
    currentPage_.reset();
    progress_->Finish();
    throw;
  }
  progress_->Finish();
  prepared_ = true;
}

void TPrintManager::DecoratePage(int index) {
  TPage& page = *pages_[static_cast<std::size_t>(index)];
  // Number and title are set before SetupPage, so the header and footer fillers read this page's
  // values.
  pageNumber_ = index + 1;
  pageTitle_ = page.Title();
  SetupPage(page.Orientation());
  currentX_ = LeftOfContent();
  QPainter& canvas = page.GetCanvas();
  // The header and footer were filled for this page by the set-up; they know the page count.
  if (header_) header_->Paint(canvas, QPoint(currentX_, kMargin));
  if (footer_) footer_->Paint(canvas, QPoint(currentX_, pageHeight_ - footerHeight_ - kMargin));
  progress_->LetEventsRun();
  DrawBindingMarks(canvas);
  page.Finalize();
}

// The save and restore keep the pen and brush from leaking into later drawing.
void TPrintManager::DrawBindingMarks(QPainter& canvas) const {
  canvas.save();
  canvas.setPen(QPen(kBindingColor, 1, Qt::SolidLine));
  canvas.setBrush(Qt::NoBrush);
  if (duplexLongEdge_ && pageNumber_ % 2 == 0) {
    const int x = pageWidth_ - gutter_ + 3;
    canvas.drawLine(x, 10, x, pageHeight_ - 10);
  } else {
    canvas.drawLine(gutter_ - 3, 10, gutter_ - 3, pageHeight_ - 10);
    const int left = kHoleLeft - physicalLeftOffset_;
    // Centres the two holes holeDistance_ apart. For A4 PDF (height 1122, distance 302, size 20)
    // the tops are at 400 and 702.
    canvas.drawEllipse(left, (pageHeight_ - holeDistance_ - kHoleSize) / 2, kHoleSize, kHoleSize);
    canvas.drawEllipse(left, (pageHeight_ + holeDistance_ - kHoleSize) / 2, kHoleSize, kHoleSize);
  }
  canvas.restore();
}

// With 5 pages: (3, -1) gives (3, 4), and (7, 1) clamps first to 4 and then swaps to (1, 4).
std::pair<int, int> TPrintManager::PageRange(int first, int last) const {
  if (pages_.empty()) throw EPrintError("Brak stron do wydruku.");
  const int lastPage = PageCount() - 1;
  if (last < 0) last = lastPage;
  first = std::min(std::max(first, 0), lastPage);
  last = std::min(std::max(last, 0), lastPage);
  if (last < first) std::swap(first, last);
  return {first, last};
}

}  // namespace wzt::print
