#include "print/PrintPage.hpp"

namespace wzt::print {

TPage::TPage(int width, PageOrientation orientation, std::string title, int height)
    : size_(width, height), orientation_(orientation), title_(std::move(title)) {
  picture_.setBoundingRect(QRect(QPoint(0, 0), size_));
  canvas_ = std::make_unique<QPainter>(&picture_);
  canvas_->setRenderHint(QPainter::TextAntialiasing);
}

TPage::~TPage() {
  if (canvas_) canvas_->end();
}

QPainter& TPage::GetCanvas() {
  if (finalized_) throw EPrintError("TPage.GetCanvas() >> Page already finalized!");
  return *canvas_;
}

void TPage::Finalize() {
  if (finalized_) return;
  canvas_->end();
  canvas_.reset();
  picture_.setBoundingRect(QRect(QPoint(0, 0), size_));
  finalized_ = true;
}

void TPage::Play(QPainter& painter, const QRectF& target) const {
  painter.save();
  // The picture records only what changed from a fresh painter's state; it starts from that here.
  painter.setPen(QPen());
  painter.setBrush(Qt::NoBrush);
  painter.setFont(QFont());
  painter.translate(target.topLeft());
  // Playing a picture scales it from its own resolution to the device's already.
  const QPaintDevice* device = painter.device();
  const double deviceScaleX = static_cast<double>(device->logicalDpiX()) / picture_.logicalDpiX();
  const double deviceScaleY = static_cast<double>(device->logicalDpiY()) / picture_.logicalDpiY();
  painter.scale(target.width() / size_.width() / deviceScaleX, target.height() / size_.height() / deviceScaleY);
  painter.drawPicture(0, 0, picture_);
  painter.restore();
}

}  // namespace wzt::print
