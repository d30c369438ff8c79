#pragma once
#include <chrono>

namespace wzt {

// Time as the program sees it; tests put in a clock they can move.
class Clock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~Clock() = default;
  virtual TimePoint Now() const = 0;
};

// The real, monotonic clock.
const Clock& SystemClock();

// A clock that stands still until moved.
class ManualClock : public Clock {
 public:
  TimePoint Now() const override { return now_; }
  void Advance(std::chrono::milliseconds by) { now_ += by; }

 private:
  TimePoint now_{};
};

}  // namespace wzt
