#pragma once
#include "core/grid/StringGridEx.hpp"
#include "print/PrintUnit.hpp"
#include "print/GridPainter.hpp"

#include <functional>
#include <memory>

namespace wzt::print {

// An extended grid printed in its print look, as many whole rows per placement as fit the rest
// of the page under its repeated header rows. Each placement after the first starts a new page
// in the orientation the grid is printed in; the grid is shrunk to the page's width if wider.
// Every text that does not fit its cell on one line wraps, and the rows grow to their texts; a
// row taller than a whole page is printed in bands, page after page, cut between lines.
class GridUnit : public PrintUnit {
 public:
  // load fills the grid right before its first placement.
  GridUnit(std::string name, std::function<void(TStringGridEx&)> load, PageOrientation orientation,
           bool newPageWhenNotWhole, TextSource source = {});

  void Prepare(PrintContext& context, bool& repeat) override;
  int Height() const override { return height_; }
  void Paint(QPainter& painter, QPoint at) const override;
  std::string TextToShorten() const override;

 private:
  // The rows of one placement: [first, end), the first one from headOffset on, and, when it is
  // cut, only up to tailCut (then it is the only row).
  struct Chunk {
    int first = 0;
    int end = 0;
    int headOffset = 0;
    int tailCut = -1;
  };

  void Load();
  void FitToPrintFont();
  double Scale() const;
  int PrintedRowHeight(const Chunk& chunk, int row) const;
  int UnscaledHeight(const Chunk& chunk) const;
  int ScaledLength(int unscaled) const;
  int ScaledHeight(const Chunk& chunk) const;
  int RowsThatFit(int height) const;
  int UnscaledRoomForRow(int height) const;
  void TightenTallRow(int row);
  int CutBetweenLines(int row, int from, int limit) const;
  void PlanChunk(PrintContext& context);
  void PaintRows(QPainter& painter, const Chunk& chunk, int top) const;
  void PaintGrid(QPainter& painter) const;

  std::function<void(TStringGridEx&)> load_;
  PageOrientation orientation_;
  bool newPageWhenNotWhole_;
  TextSource source_;
  std::unique_ptr<PrintTextMeasure> measure_;
  std::unique_ptr<TStringGridEx> grid_;
  bool continuing_ = false;
  int nextRow_ = -1;
  int nextOffset_ = 0;
  Chunk chunk_;
  int height_ = 0;
  bool asPicture_ = false;
};

}  // namespace wzt::print
