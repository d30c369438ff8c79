#pragma once
#include <QPainter>
#include <QPicture>
#include <QSize>
#include <memory>
#include <stdexcept>
#include <string>

namespace wzt::print {

enum class PageOrientation { Portrait = 0, Landscape = 1 };

// A failure of preparing or printing pages; the message is shown to the user as it stands.
class EPrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One prepared page: drawn once into a picture in page units, then replayed onto the printer, a
// PDF file or the preview, stretched into whatever rectangle they give it.
class TPage {
 public:
  TPage(int width, PageOrientation orientation, std::string title, int height);
  ~TPage();
  TPage(const TPage&) = delete;
  TPage& operator=(const TPage&) = delete;

  // The drawing surface until the page is finalised; afterwards EPrintError.
  QPainter& GetCanvas();
  void Finalize();
  bool Finalized() const { return finalized_; }

  QSize Size() const { return size_; }
  PageOrientation Orientation() const { return orientation_; }
  const std::string& Title() const { return title_; }

  // Draws the finalised page stretched into the target rectangle of the painter's device.
  void Play(QPainter& painter, const QRectF& target) const;

 private:
  QSize size_;
  PageOrientation orientation_;
  std::string title_;
  QPicture picture_;
  std::unique_ptr<QPainter> canvas_;
  bool finalized_ = false;
};

}  // namespace wzt::print
