/*
 * Tracks one print job on a paged device with two flags, printing_ and pageStarted_. The order is
 * BeginDoc, optionally SetOrientation, then BeginPage and EndPage for each page, with Canvas and
 * PrintableArea only inside a page. EndDoc comes last, with no page open. A call out of that order
 * throws EPrintError. The painter begins on the first page, and later pages call newPage.
 */
#include "print/PrintJob.hpp"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>

namespace wzt::print {

PrintJob::~PrintJob() {
  // Ends the painter when the job was left without EndDoc.
  if (painter_.isActive()) painter_.end();
}

void PrintJob::RequireNoJob() const {
  if (printing_) throw EPrintError("Właśnie drukuje");
}

void PrintJob::RequireJob() const {
  if (!printing_) throw EPrintError("Drukarka obecnie nie drukuje");
}

void PrintJob::RequireNoPage() const {
  if (pageStarted_) throw EPrintError("Właśnie drukuje stronę");
}

void PrintJob::RequirePage() const {
  if (!pageStarted_) throw EPrintError("Drukarka obecnie drukuje dokument, ale nie rozpoczęła drukowania strony");
}

void PrintJob::BeginDoc() {
  RequireNoJob();
  RequireNoPage();
  // Jobs use A4 paper, and page numbering restarts at 1.
  device_.setPageSize(QPageSize(QPageSize::A4));
  printing_ = true;
  pageNumber_ = 1;
}

void PrintJob::SetOrientation(PageOrientation orientation) {
  RequireNoPage();
  device_.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The device starts its first page when painting begins and every further one on newPage.
void PrintJob::BeginPage() {
  RequireJob();
  RequireNoPage();
  if (!painter_.isActive()) {
    if (!painter_.begin(&device_)) throw EPrintError("Wybrana drukarka nie jest poprawna");
  } else {
    device_.newPage();
    ++pageNumber_;
  }
  pageStarted_ = true;
}

// Only the flag changes here; the device moves on at the next BeginPage.
void PrintJob::EndPage() {
  RequireJob();
  RequirePage();
  pageStarted_ = false;
}

void PrintJob::EndDoc() {
  RequireJob();
  RequireNoPage();
  if (painter_.isActive()) painter_.end();
  printing_ = false;
  pageNumber_ = 0;
}

QPainter& PrintJob::Canvas() {
  RequireJob();
  RequirePage();
  return painter_;
}

QRect PrintJob::PrintableArea() const {
  // RequirePage is enough, because a page can only be open inside a job.
  RequirePage();
  return QRect(0, 0, device_.width(), device_.height());
}

}  // namespace wzt::print
