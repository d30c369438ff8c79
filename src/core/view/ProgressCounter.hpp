#pragma once
#include "core/Clock.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace wzt {

// What the progress window of a long operation says: steps done of how many, and an estimate of
// the time left once the operation has run long enough to judge its pace.
class ProgressCounter {
 public:
  ProgressCounter(const Clock& clock, int maximum);

  // Counts one more step done and brings the texts up to date.
  void Step();
  // Brings the texts up to date without a step (the window's text changed).
  void Refresh();

  int Position() const { return position_; }
  int Maximum() const { return maximum_; }
  const std::string& CounterText() const { return counterText_; }
  const std::string& TimeText() const { return timeText_; }

 private:
  std::string RemainingTimeText(Clock::TimePoint now) const;

  const Clock& clock_;
  int maximum_;
  int position_ = 0;
  std::optional<Clock::TimePoint> start_;
  Clock::TimePoint nextCounterUpdate_ = Clock::TimePoint::min();
  std::string counterText_ = "0 / 0";
  std::string timeText_ = "Przewidywany czas do zakończenia: ??";
};

// "1 Std. 2 Min. 5 Sek.": hours and minutes only when not zero, seconds always.
std::string FormatRemainingTime(std::int64_t seconds);

}  // namespace wzt
