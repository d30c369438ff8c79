/*
 * Wraps a high-resolution QPrinter set to A4, supplies the page metrics the print layout needs for
 * each orientation, and runs the print dialog. With no printer installed, output goes to a PDF
 * file. For PDF output, Metrics reports the whole A4 sheet. Otherwise it derives the printable
 * area and offsets from a copy of the printer's page layout forced to A4, and throws EPrintError
 * when the printer lists sizes but none is A4. ExecPrintDialog writes the chosen rendering mode
 * back to the printer and the chosen range to the PrintRangeChoice.
 */
#include "app/Printer.hpp"

#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace wzt::app {
namespace {

QPageLayout::Orientation ToQt(print::PageOrientation orientation) {
  return orientation == print::PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool OffersA4(const QPrinter& printer) {
  // PDF output always counts as A4. A printer that lists no sizes is also accepted; only a
  // non-empty list without A4 is refused.
  if (printer.outputFormat() == QPrinter::PdfFormat) return true;
  const QList<QPageSize> sizes = QPrinterInfo(printer).supportedPageSizes();
  return sizes.isEmpty() || std::any_of(sizes.begin(), sizes.end(), [](const QPageSize& size) { return size.id() == QPageSize::A4; });
}

// The tab of the print dialog that chooses how grids are drawn.
QWidget* RenderingTab(bool compatible, QComboBox*& choice) {
  auto* tab = new QWidget;
  tab->setWindowTitle("Renderowanie");
  auto* layout = new QVBoxLayout(tab);
  choice = new QComboBox(tab);
  choice->setObjectName("RenderingMode");
  choice->addItems({kFastRendering, kCompatibleRendering});
  choice->setCurrentIndex(compatible ? 1 : 0);
  choice->setToolTip(kRenderingHint);
  layout->addWidget(choice);
  auto* hint = new QLabel(kRenderingHint, tab);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  layout->addStretch(1);
  return tab;
}

}  // namespace

TAdvPrinter::TAdvPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // No printer installed: the print goes to a PDF file.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setPageSize(QPageSize(QPageSize::A4));
  printer_->setDocName("Wniosek WZT");
  printer_->setCopyCount(1);
}

TAdvPrinter::~TAdvPrinter() = default;

bool TAdvPrinter::Duplex() const { return printer_->duplex() == QPrinter::DuplexLongSide; }

print::PrinterMetrics TAdvPrinter::Metrics(print::PageOrientation orientation) const {
  // A file is written as the tool writes it: the whole A4 sheet, whatever margins the dialog kept.
  if (printer_->outputFormat() == QPrinter::PdfFormat) return print::A4PdfMetrics(orientation);
  if (!OffersA4(*printer_)) throw print::EPrintError("Ta drukarka nie wspiera papieru A4!");
  // This is a copy, so the printer keeps its own page size and orientation. Only the metrics are
  // taken for A4 in the given orientation, keeping the printer's margins.
  QPageLayout layout = printer_->pageLayout();
  layout.setPageSize(QPageSize(QPageSize::A4));
  layout.setOrientation(ToQt(orientation));
  const int resolution = printer_->resolution();
  const QRect paint = layout.paintRectPixels(resolution);
  const QRect full = layout.fullRectPixels(resolution);
  print::PrinterMetrics metrics;
  metrics.printableWidth = paint.width();
  metrics.printableHeight = paint.height();
  metrics.dpiX = metrics.dpiY = resolution;
  // The distance in device pixels from the sheet's left edge to the paintable area. For example, a
  // 5 mm margin at 600 dpi gives about 118.
  metrics.physicalOffsetX = paint.left() - full.left();
  metrics.physicalHeight = full.height();
  // The sheet height is truncated to whole millimetres: 297 for A4 portrait, 210 for landscape.
  metrics.heightMm = static_cast<int>(layout.fullRect(QPageLayout::Millimeter).height());
  metrics.duplexLongEdge = Duplex();
  return metrics;
}

bool ExecPrintDialog(QWidget* parent, TAdvPrinter& printer, PrintRangeChoice& choice) {
  QPrintDialog dialog(&printer.Printer(), parent);
  dialog.setWindowTitle("Drukuj");
  // The range and current-page choices are offered only when the caller allows them, and the page
  // limits are set only then.
  QPrintDialog::PrintDialogOptions options = QPrintDialog::PrintToFile | QPrintDialog::PrintShowPageSize;
  if (choice.rangeAllowed) options |= QPrintDialog::PrintPageRange;
  if (choice.currentPageAllowed) options |= QPrintDialog::PrintCurrentPage;
  dialog.setOptions(options);
  if (choice.rangeAllowed) {
    dialog.setMinMax(choice.minPage, choice.maxPage);
    dialog.setFromTo(choice.fromPage, choice.toPage);
  }
  QComboBox* rendering = nullptr;
  dialog.setOptionTabs({RenderingTab(printer.CompatibleRendering(), rendering)});
  // On cancel, nothing is written back: the rendering mode and the choice stay as they were.
  // RenderingTab has already set the combo-box pointer before the dialog runs.
  if (dialog.exec() != QDialog::Accepted) return false;
  printer.SetCompatibleRendering(rendering->currentIndex() == 1);
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::CurrentPage:
      choice.range = PrintRangeChoice::Range::CurrentPage;
      break;
    case QAbstractPrintDialog::PageRange:
      choice.range = PrintRangeChoice::Range::PageRange;
      choice.fromPage = dialog.fromPage();
      choice.toPage = dialog.toPage();
      break;
    // Every other range the dialog reports prints all pages. The page numbers are read only for a
    // page range; otherwise the offered ones stay in the choice.
    default:
      choice.range = PrintRangeChoice::Range::AllPages;
  }
  return true;
}

}  // namespace wzt::app
