#pragma once
#include <string_view>

namespace wzt {

// How a long export reports its way: Start once with the text and the number of steps, Step after
// each, Finish at the end whether it went well or not (the window shows and closes its progress
// dialog accordingly).
class ExportProgress {
 public:
  virtual ~ExportProgress() = default;
  virtual void Start(std::string_view text, int steps) = 0;
  virtual void Step() = 0;
  virtual void Finish() = 0;
};

// For an export nobody watches.
class NoExportProgress final : public ExportProgress {
 public:
  void Start(std::string_view, int) override {}
  void Step() override {}
  void Finish() override {}
};

}  // namespace wzt
