#pragma once
#include <QLabel>
#include <array>

namespace wzt::app {

// A word-wrapped label that remembers its height at the last few widths it was asked about,
// until its text, font, style or margins change. Qt's form and box layouts ask every label of a
// page again whenever any field of the page changes its size (a memo growing by a line as it is
// typed in), and laying out the labels' texts anew each time took nine tenths of that pass.
class WrappedLabel : public QLabel {
 public:
  explicit WrappedLabel(QWidget* parent = nullptr);
  explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);

  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;

 private:
  struct Measured {
    int width = -1;
    int height = 0;
  };
  void Forget() const;

  mutable QString measuredText_;
  mutable std::array<Measured, 4> measured_;
  mutable std::size_t next_ = 0;  // the place the next width takes, the oldest one's
};

}  // namespace wzt::app
