#pragma once
// The texts a page draws, read back by replaying its picture onto a device that only collects
// them: what a reader of the printed page would see, without rendering anything.
#include "print/PrintManager.hpp"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>

namespace wzt::print::testing {

class TextCollectingEngine : public QPaintEngine {
 public:
  TextCollectingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    texts.push_back(item.text());
    positions.push_back(state->transform().map(at));
  }
  // Lines, frames and holes are not text.
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  Type type() const override { return User; }
  QStringList texts;
  QList<QPointF> positions;
};

class TextCollectingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return 2000;
      case PdmHeight: return 2000;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 1000;
    }
  }
  mutable TextCollectingEngine engine;
};

struct PageTextItems {
  QStringList texts;          // in drawing order
  QList<QPointF> positions;   // where each starts, in page units
};

inline PageTextItems TextItemsOf(const TPage& page) {
  TextCollectingDevice device;
  {
    QPainter painter(&device);
    page.Play(painter, QRectF(QPointF(0, 0), QSizeF(page.Size())));
  }
  return {device.engine.texts, device.engine.positions};
}

// The page's texts in drawing order, joined by single spaces.
inline QString PageText(const TPage& page) { return TextItemsOf(page).texts.join(' '); }

}  // namespace wzt::print::testing
