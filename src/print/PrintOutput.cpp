#include "print/PrintOutput.hpp"

#include "print/PrintFonts.hpp"
#include "print/PrintJob.hpp"

#include <QFile>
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

void WritePdf(TPrintManager& manager, const QString& path, bool final, int first, int last) {
  manager.PreparePages();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw EPrintError(QStringLiteral("Nie można zapisać pliku „%1”: %2").arg(path, file.errorString()).toStdString());
  QPdfWriter writer(&file);
  writer.setResolution(1200);
  writer.setCreator(QStringLiteral("Generator Wniosków WZT"));
  writer.setTitle(QStringLiteral("Wniosek WZT"));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  PrintPages(manager, writer, final, first, last);
}

}  // namespace wzt::print
