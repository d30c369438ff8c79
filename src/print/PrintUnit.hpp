#pragma once
#include "print/PrintPage.hpp"
#include "print/TextBlocks.hpp"

#include <QPoint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace wzt::print {

// What a unit may ask of the page flow while it is filled.
class PrintContext {
 public:
  virtual ~PrintContext() = default;
  virtual int ContentWidth() const = 0;
  virtual int ContentHeight() const = 0;
  virtual int RemainingHeight() const = 0;
  virtual PageOrientation CurrentOrientation() const = 0;
  // Finishes the current page and starts a new one.
  virtual void StartNewPage(PageOrientation orientation) = 0;
  virtual void SetPageTitle(const std::string& title) = 0;
  // While the header and footer are filled: the page decorated, from 1, and the page count.
  virtual int PageNumber() const = 0;
  virtual int PageCount() const = 0;
  virtual const std::string& PageTitle() const = 0;
  // Grids drawn as a picture at three times the resolution, for printers that draw them wrongly
  // the fast way.
  virtual bool CompatibleRendering() const = 0;
};

// A block of the printed application placed as a whole: filled right before it is measured and
// placed, it may ask to be placed again (the next piece of a long text, the next table row).
class PrintUnit {
 public:
  explicit PrintUnit(std::string name) : name_(std::move(name)) {}
  virtual ~PrintUnit() = default;

  const std::string& Name() const { return name_; }
  void FitWidth(int width) { width_ = width; }
  int Width() const { return width_; }

  virtual void Prepare(PrintContext& context, bool& repeat) = 0;
  virtual int Height() const = 0;
  virtual void Paint(QPainter& painter, QPoint at) const = 0;
  // Once the unit came out taller than a page: the line that says which field's text to shorten
  // (TextToShortenLine), or nothing when no field can be named.
  virtual std::string TextToShorten() const { return {}; }

 private:
  std::string name_;
  int width_ = 0;
};

// A unit made of rows of measured texts; its filler sets the rows.
class BlockUnit : public PrintUnit {
 public:
  using Filler = std::function<void(BlockUnit& unit, PrintContext& context, bool& repeat)>;
  BlockUnit(std::string name, Filler fill) : PrintUnit(std::move(name)), fill_(std::move(fill)) {}

  std::vector<TextRow>& Rows() { return rows_; }
  const std::vector<TextRow>& Rows() const { return rows_; }

  void Prepare(PrintContext& context, bool& repeat) override;
  int Height() const override;
  void Paint(QPainter& painter, QPoint at) const override;
  std::string TextToShorten() const override;

 private:
  Filler fill_;
  std::vector<TextRow> rows_;
};

}  // namespace wzt::print
