#pragma once
#include "print/PrintManager.hpp"

#include <QPrinter>
#include <QString>
#include <memory>

namespace wzt::app {

// The page range the print dialog offers and what the user chose in it.
struct PrintRangeChoice {
  enum class Range { AllPages, CurrentPage, PageRange };
  // Offered:
  bool rangeAllowed = false;
  bool currentPageAllowed = false;
  int minPage = 0;  // 0 and 0: the whole application only
  int maxPage = 0;
  // Chosen (pages from 1):
  Range range = Range::AllPages;
  int fromPage = 0;
  int toPage = 0;
};

// The one printer of the program: a CUPS printer or a PDF file, always on A4 paper. Where no
// printer is installed, printing goes to a PDF file, so printing is available wherever Qt can
// write PDF.
class TAdvPrinter {
 public:
  TAdvPrinter();
  ~TAdvPrinter();

  QPrinter& Printer() { return *printer_; }
  // The printer's paper in one orientation, for the page set-up; EPrintError
  // "Ta drukarka nie wspiera papieru A4!" when the chosen printer has no A4.
  print::PrinterMetrics Metrics(print::PageOrientation orientation) const;
  bool Duplex() const;
  // Grids drawn into a picture at three times the resolution rather than straight onto the page,
  // for printers that draw the fast way wrongly.
  bool CompatibleRendering() const { return compatibleRendering_; }
  void SetCompatibleRendering(bool compatible) { compatibleRendering_ = compatible; }

 private:
  std::unique_ptr<QPrinter> printer_;
  bool compatibleRendering_ = false;
};

inline constexpr const char* kFastRendering = "Renderuj w trybie szybkim";
inline constexpr const char* kCompatibleRendering = "Renderuj w trybie zgodnym";
inline constexpr const char* kRenderingHint =
    "W przypadku niektórych starszych modeli drukarek mogą wystąpić błędy przy drukowaniu w trybie szybkim.\n"
    "W takim wypadku zaleca się użycie trybu zgodnego.";

// The print dialog: printer, copies and, where offered, the page range or the current page, with
// the rendering mode on a tab of its own. False when the user cancels.
bool ExecPrintDialog(QWidget* parent, TAdvPrinter& printer, PrintRangeChoice& choice);

}  // namespace wzt::app
