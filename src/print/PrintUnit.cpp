#include "print/PrintUnit.hpp"

namespace wzt::print {

void BlockUnit::Prepare(PrintContext& context, bool& repeat) {
  if (fill_) fill_(*this, context, repeat);
}

int BlockUnit::Height() const {
  int height = 0;
  for (const TextRow& row : rows_) height += row.Height(Width());
  return height;
}

void BlockUnit::Paint(QPainter& painter, QPoint at) const {
  for (const TextRow& row : rows_) {
    row.Paint(painter, at, Width());
    at.ry() += row.Height(Width());
  }
}

}  // namespace wzt::print
