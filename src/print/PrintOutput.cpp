/*
 * Sends the prepared pages to a paged device and builds PDFs through the same path. PrintPages
 * prepares the pages if needed, opens a job and, for each page in range, sets its orientation,
 * begins the page, plays the recorded picture over the printable area and adds a watermark on a
 * test print. RenderPdf sets up a PDF writer over an in-memory buffer and feeds it to PrintPages;
 * WritePdf checks the target first and then writes the bytes.
 */
#include "print/PrintOutput.hpp"

#include "core/document/SafeFile.hpp"
#include "print/PrintFonts.hpp"
#include "print/PdfAuthor.hpp"
#include "print/PrintJob.hpp"
#include "core/document/ProgramVersion.hpp"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>

namespace wzt::print {

void PrintPages(TPrintManager& manager, QPagedPaintDevice& device, bool final, int first, int last) {
  manager.PreparePages();
  const auto [from, to] = manager.PageRange(first, last);
  PrintProgress& progress = manager.Progress();
  PrintJob job(device);
  job.BeginDoc();
  progress.Start(to - from + 1, "Drukowanie...");
  try {
    for (int p = from; p <= to; ++p) {
      const TPage& page = manager.Pages(p);
      // This must come before BeginPage, because the orientation takes effect only with the next
      // page begun.
      job.SetOrientation(page.Orientation());
      job.BeginPage();
      const QRect printable = job.PrintableArea();
      page.Play(job.Canvas(), printable);
      if (!final) PaintTestPrintWatermark(job.Canvas(), printable);
      job.EndPage();
      progress.Step();
      progress.LetEventsRun();
    }
  } catch (...) {
    // What was sent is printed: the job is ended whatever failed.
    if (job.Printing()) {
      // No page may be open at the failure; that error is ignored so EndDoc still runs.
      try {
        job.EndPage();
      } catch (const EPrintError&) {
      }
      job.EndDoc();
    }
    progress.Finish();
    throw;
  }
  job.EndDoc();
  progress.Finish();
}

QByteArray RenderPdf(TPrintManager& manager, bool final, int first, int last) {
  manager.PreparePages();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer lives only in this block, so it is gone before the buffer's bytes are taken.
    QPdfWriter writer(&buffer);
    // An archival document: PDF/A-1b, every font embedded, the application named in its metadata.
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("Generator Wniosków WZT %1").arg(QString::fromStdString(FormatProgramVersion("%d.%d.%d.%d"))));
    writer.setTitle(QString::fromStdString(manager.Info().title));
    // Zero margins make the printable area the whole sheet, matching A4PdfMetrics.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrintPages(manager, writer, final, first, last);
  }
  return WithAuthor(buffer.data(), QString::fromStdString(manager.Info().author));
}

void WritePdf(TPrintManager& manager, const std::string& path, bool final, int first, int last,
              const std::vector<std::string>& inputs) {
  // A refused target fails before any page is prepared or drawn.
  RequireOutputTarget(path, inputs);
  const QByteArray pdf = RenderPdf(manager, final, first, last);
  WriteOutputSafely(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), {.Inputs = inputs});
}

}  // namespace wzt::print
