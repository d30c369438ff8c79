#include "core/view/ProgressCounter.hpp"

#include "core/text/Format.hpp"

#include <cmath>

namespace wzt {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

constexpr auto kCounterInterval = 3ms;  // faster steps move the bar but not the counter
constexpr auto kEstimateAfter = 2s;     // too early a pace is a guess

}  // namespace

ProgressCounter::ProgressCounter(const Clock& clock, int maximum) : clock_(clock), maximum_(maximum) {
  Refresh();
}

void ProgressCounter::Step() {
  ++position_;
  Refresh();
}

void ProgressCounter::Refresh() {
  if (maximum_ == 0) {
    counterText_ = "0 / ?? (0%)";
    return;
  }
  const Clock::TimePoint now = clock_.Now();
  if (!start_) start_ = now;
  const bool finished = position_ == maximum_;
  if (finished || now > nextCounterUpdate_) {
    counterText_ = FormatText("%d / %d (%d%%)", {position_, maximum_, static_cast<std::int64_t>(position_) * 100 / maximum_});
    nextCounterUpdate_ = now + kCounterInterval;
  }
  if (finished || (position_ > 0 && now - *start_ > kEstimateAfter))
    timeText_ = "Przewidywany czas do zakończenia: " + RemainingTimeText(now);
}

std::string ProgressCounter::RemainingTimeText(Clock::TimePoint now) const {
  // The pace so far, in steps per second; the tiny addition keeps a zero time from dividing.
  const double elapsed = std::chrono::duration_cast<Seconds>(now - *start_).count() + 1e-6;
  const double rate = position_ / elapsed;
  const auto remaining = static_cast<std::int64_t>(std::nearbyint((maximum_ - position_) / rate));
  return FormatRemainingTime(remaining);
}

std::string FormatRemainingTime(std::int64_t seconds) {
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds % 3600 / 60;
  std::string text;
  if (hours > 0) text += FormatText("%d Std. ", {hours});
  if (minutes > 0) text += FormatText("%d Min. ", {minutes});
  return text + FormatText("%d Sek.", {seconds % 3600 % 60});
}

}  // namespace wzt
