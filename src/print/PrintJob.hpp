#pragma once
#include "print/PrintPage.hpp"

#include <QPainter>

class QPagedPaintDevice;

namespace wzt::print {

// A print job on a paged device (a printer or a PDF file) whose pages are begun and ended one
// by one, each in its own orientation. Using it out of turn fails with the printer's Polish
// messages (EPrintError); the job is ended, so the pages already sent come out, however the
// print ends.
class PrintJob {
 public:
  explicit PrintJob(QPagedPaintDevice& device) : device_(device) {}
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  void BeginDoc();
  void EndDoc();
  // The orientation takes effect with the next page begun.
  void SetOrientation(PageOrientation orientation);
  void BeginPage();
  void EndPage();
  // The drawing surface of the page begun.
  QPainter& Canvas();
  // The printable area of the page begun, in device pixels.
  QRect PrintableArea() const;
  bool Printing() const { return printing_; }
  int PageNumber() const { return pageNumber_; }

 private:
  void RequireNoJob() const;
  void RequireJob() const;
  void RequireNoPage() const;
  void RequirePage() const;

  QPagedPaintDevice& device_;
  QPainter painter_;
  bool printing_ = false;
  bool pageStarted_ = false;
  int pageNumber_ = 0;  // 1 when the job starts, one more per page begun
};

}  // namespace wzt::print
