#include "core/view/ProgressCounter.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

using namespace std::chrono_literals;

const std::string kTimePrefix = "Przewidywany czas do zakończenia: ";

TEST(ProgressCounter, WithoutStepsCountsNothingAndNeverEstimates) {
  ManualClock clock;
  ProgressCounter progress(clock, 0);
  EXPECT_EQ(progress.CounterText(), "0 / ?? (0%)");
  clock.Advance(5s);
  progress.Step();
  EXPECT_EQ(progress.CounterText(), "0 / ?? (0%)");
  EXPECT_EQ(progress.TimeText(), kTimePrefix + "??");
}

TEST(ProgressCounter, FastStepsMoveTheCounterOnlyEvery3MsButTheLastAlways) {
  ManualClock clock;
  ProgressCounter progress(clock, 4);
  EXPECT_EQ(progress.CounterText(), "0 / 4 (0%)");
  clock.Advance(1ms);
  progress.Step();
  EXPECT_EQ(progress.CounterText(), "0 / 4 (0%)");
  // The step at 1 ms left the text at 0. At 4 ms the second step refreshes it to 2 of 4. The third
  // step, with no time passed, moves Position() to 3 but not the text.
  clock.Advance(3ms);
  progress.Step();
  EXPECT_EQ(progress.CounterText(), "2 / 4 (50%)");
  progress.Step();
  EXPECT_EQ(progress.Position(), 3);
  EXPECT_EQ(progress.CounterText(), "2 / 4 (50%)");
  progress.Step();
  EXPECT_EQ(progress.CounterText(), "4 / 4 (100%)");
  EXPECT_EQ(progress.TimeText(), kTimePrefix + "0 Sek.");  // the last step always estimates
}

TEST(ProgressCounter, EstimatesFromThePaceAfterTwoSeconds) {
  ManualClock clock;
  ProgressCounter progress(clock, 10);
  clock.Advance(1s);
  progress.Step();
  EXPECT_EQ(progress.TimeText(), kTimePrefix + "??");  // too early to judge
  clock.Advance(2s);
  progress.Step();
  // Two steps in three seconds: eight more take twelve.
  EXPECT_EQ(progress.TimeText(), kTimePrefix + "12 Sek.");
  clock.Advance(1000s);
  progress.Step();
  // Three steps in 1003 seconds: seven more take 2340.33 seconds.
  EXPECT_EQ(progress.TimeText(), kTimePrefix + "39 Min. 0 Sek.");
}

TEST(FormatRemainingTime, HoursAndMinutesOnlyWhenNotZero) {
  EXPECT_EQ(FormatRemainingTime(3725), "1 Std. 2 Min. 5 Sek.");
  // With hours present but zero minutes, the minutes part is left out rather than written as 0.
  EXPECT_EQ(FormatRemainingTime(3600), "1 Std. 0 Sek.");
  EXPECT_EQ(FormatRemainingTime(61), "1 Min. 1 Sek.");
  EXPECT_EQ(FormatRemainingTime(0), "0 Sek.");
}

}  // namespace
}  // namespace wzt
