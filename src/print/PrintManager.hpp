#pragma once
#include "print/PrintPage.hpp"
#include "print/PrintUnit.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wzt::print {

// What a printer tells about its paper in one orientation, in its own pixels.
struct PrinterMetrics {
  int printableWidth = 0;   // the printable area
  int printableHeight = 0;
  int dpiX = 96;
  int dpiY = 96;
  int physicalOffsetX = 0;  // from the paper's left edge to the printable area
  int physicalHeight = 0;   // the whole sheet
  int heightMm = 297;
  bool duplexLongEdge = false;  // even pages are bound on the right
};

// The metrics of a printer in the given orientation; it fails (EPrintError) when the printer
// cannot give A4 paper in that orientation.
using MetricsSource = std::function<PrinterMetrics(PageOrientation)>;

// The resolution PDF files are written in.
inline constexpr int kPdfResolution = 1200;

// A4 as a PDF file has it: the whole sheet printable, at the given resolution. Every PDF, the
// tool's and the window's, and the preview of a print to a file have this page geometry.
PrinterMetrics A4PdfMetrics(PageOrientation orientation, int dpi = kPdfResolution);

// What a PDF of the pages says about itself.
struct DocumentInfo {
  std::string title;
  std::string author;
};

// The progress of a long step, shown by the window; the tool shows nothing.
class PrintProgress {
 public:
  virtual ~PrintProgress() = default;
  virtual void Start(int /*steps*/, const std::string& /*text*/) {}
  virtual void Step() {}
  virtual void Finish() {}
  // Lets the window repaint while pages are prepared.
  virtual void LetEventsRun() {}
};

// Turns the units of the print forms into A4 pages: units flow down the pages in order, a unit
// that does not fit the rest of a page starts the next one, and every page gets its header,
// footer and binding marks once all pages are known. Lengths are page units (96 per inch).
class TPrintManager : private PrintContext {
 public:
  explicit TPrintManager(MetricsSource metrics = {}, PrintProgress* progress = nullptr);
  ~TPrintManager() override;

  void AddPrintUnit(std::unique_ptr<PrintUnit> unit);
  void SetHeader(std::unique_ptr<PrintUnit> header) { header_ = std::move(header); }
  void SetFooter(std::unique_ptr<PrintUnit> footer) { footer_ = std::move(footer); }
  void SetPageTitle(const std::string& title) override { pageTitle_ = title; }
  void SetDocumentInfo(DocumentInfo info) { documentInfo_ = std::move(info); }
  const DocumentInfo& Info() const { return documentInfo_; }

  // Lays every unit out; nothing when already prepared.
  void PreparePages();
  bool Prepared() const { return prepared_; }

  int PageCount() const override { return static_cast<int>(pages_.size()); }
  const TPage& Pages(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
  int UnitCount() const { return static_cast<int>(units_.size()); }
  const PrintUnit& Units(int index) const { return *units_.at(static_cast<std::size_t>(index)); }

  // The 0-based page range a print of (first, last) takes, clamped to the pages; last < 0 means
  // the last page. EPrintError "Brak stron do wydruku." without pages.
  std::pair<int, int> PageRange(int first, int last) const;

  void SetCompatibleRendering(bool compatible) { compatibleRendering_ = compatible; }
  bool CompatibleRendering() const override { return compatibleRendering_; }

  PrintProgress& Progress() { return *progress_; }
  void SetProgress(PrintProgress* progress);

  // Page geometry as the last page set-up left it.
  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }
  int Gutter() const { return gutter_; }
  int ContentWidth() const override { return contentWidth_; }
  int ContentHeight() const override { return contentHeight_; }
  int RemainingHeight() const override { return remainingHeight_; }

  static constexpr int kMargin = 10;
  static constexpr int kScreenDpi = 96;

 private:
  PageOrientation CurrentOrientation() const override;
  void StartNewPage(PageOrientation orientation) override;
  int PageNumber() const override { return pageNumber_; }
  const std::string& PageTitle() const override { return pageTitle_; }

  void SetupPage(PageOrientation orientation);
  void FitAndPrepare(PrintUnit& unit, bool& repeat);
  int PreparedHeight(PrintUnit* unit);
  void NewPage(PageOrientation orientation);
  void FinishPage();
  int LeftOfContent() const;
  void PlaceUnits();
  void DecoratePage(int index);
  void DrawBindingMarks(QPainter& canvas) const;

  MetricsSource metrics_;
  PrintProgress defaultProgress_;
  PrintProgress* progress_;
  std::vector<std::unique_ptr<PrintUnit>> units_;
  std::vector<std::unique_ptr<TPage>> pages_;
  std::unique_ptr<TPage> currentPage_;
  std::unique_ptr<PrintUnit> header_;
  std::unique_ptr<PrintUnit> footer_;
  std::string pageTitle_;
  DocumentInfo documentInfo_;
  bool prepared_ = false;
  bool compatibleRendering_ = false;
  bool duplexLongEdge_ = false;
  int pageWidth_ = -1;
  int pageHeight_ = -1;
  int headerHeight_ = -1;
  int footerHeight_ = -1;
  int contentWidth_ = 0;
  int contentHeight_ = 0;
  int remainingHeight_ = 0;
  int gutter_ = 0;
  int physicalLeftOffset_ = 0;
  int holeDistance_ = 0;
  int currentX_ = 0;
  int currentY_ = -1;
  int pageNumber_ = 0;
};

}  // namespace wzt::print
