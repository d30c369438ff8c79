/*
 * Gives the whole program one real clock: SystemClock returns a single function-local SteadyClock
 * by reference, so every caller reads the same monotonic steady_clock.
 */
#include "core/Clock.hpp"

namespace wzt {
namespace {

class SteadyClock : public Clock {
 public:
  TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace

const Clock& SystemClock() {
  static const SteadyClock clock;
  return clock;
}

}  // namespace wzt
