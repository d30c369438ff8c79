/*
 * BlockUnit lets its filler set the rows in Prepare, then measures and paints them stacked top to
 * bottom, each at the unit's width.
 */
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

std::string BlockUnit::TextToShorten() const {
  const TextRow* tallest = nullptr;
  for (const TextRow& row : rows_)
    if (!tallest || row.Height(Width()) > tallest->Height(Width())) tallest = &row;
  const BlockCell* cell = tallest ? tallest->TallestCell(Width()) : nullptr;
  return cell ? TextToShortenLine(cell->source) : std::string();
}

}  // namespace wzt::print
