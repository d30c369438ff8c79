#pragma once
#include "print/PrintManager.hpp"

#include <QByteArray>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace wzt::print {

// Sends the pages first..last (0-based, clamped; last < 0: to the end) of the prepared pages to
// a paged device, a PDF writer or a printer set to A4: each page turned to its own orientation
// and stretched over the device's printable area. A test print (not final) carries the hollow
// "WYDRUK PRÓBNY" watermark over every page.
void PrintPages(TPrintManager& manager, QPagedPaintDevice& device, bool final, int first, int last);

// The same as an archival PDF (PDF/A-1b, A4 without margins, titled and authored from the
// manager's document info, made by this program in its version), for the tool and the window alike.
QByteArray RenderPdf(TPrintManager& manager, bool final, int first = 0, int last = -1);

// That PDF into a file, written as every output of the program is (WriteOutputSafely in
// core/document/SafeFile): a target that is one of the inputs (the application printed) or an
// application open in a program is refused (EOutputRefused) before the pages are drawn; a failed
// write (EFileError) leaves the previous file as it was.
void WritePdf(TPrintManager& manager, const std::string& path, bool final, int first = 0, int last = -1,
              const std::vector<std::string>& inputs = {});

// The watermark of a test print over the rectangle.
void PaintTestPrintWatermark(QPainter& painter, const QRect& area);

}  // namespace wzt::print
