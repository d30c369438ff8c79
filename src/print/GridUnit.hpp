#pragma once
#include "core/grid/StringGridEx.hpp"
#include "print/PrintUnit.hpp"

#include <functional>
#include <memory>

namespace wzt::print {

// An extended grid printed in its print look, as many whole rows per placement as fit the rest
// of the page under its repeated header rows. Each placement after the first starts a new page
// in the orientation the grid is printed in; the grid is shrunk to the page's width if wider.
class GridUnit : public PrintUnit {
 public:
  // load fills the grid right before its first placement.
  GridUnit(std::string name, std::function<void(TStringGridEx&)> load, PageOrientation orientation,
           bool newPageWhenNotWhole);

  void Prepare(PrintContext& context, bool& repeat) override;
  int Height() const override { return height_; }
  void Paint(QPainter& painter, QPoint at) const override;

 private:
  double Scale() const;
  int UnscaledHeight(int firstRow, int endRow) const;
  int ScaledHeight(int firstRow, int endRow) const;
  int RowsThatFit(int height) const;
  void PaintRows(QPainter& painter, int firstRow, int endRow, int top) const;
  void PaintGrid(QPainter& painter) const;

  std::function<void(TStringGridEx&)> load_;
  PageOrientation orientation_;
  bool newPageWhenNotWhole_;
  std::unique_ptr<TStringGridEx> grid_;
  int nextRow_ = -1;
  int chunkFirst_ = 0;
  int chunkEnd_ = 0;
  int height_ = 0;
  bool asPicture_ = false;
};

}  // namespace wzt::print
