#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace wzt::bench {

// Console reporter that, after the usual table, prints each measured operation as a ratio of
// its floor: a benchmark named "Floor_<name>" is the floor of the benchmark named "<name>".
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        nanosPerIteration_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios against the floor measured in this run:\n");
    for (const auto& [name, time] : nanosPerIteration_) {
      if (name.rfind("Floor_", 0) == 0) continue;
      auto floor = nanosPerIteration_.find("Floor_" + name);
      if (floor == nanosPerIteration_.end() || floor->second <= 0) continue;
      std::printf("  %-40s %8.3f x floor\n", name.c_str(), time / floor->second);
    }
  }

 private:
  std::map<std::string, double> nanosPerIteration_;
};

}  // namespace wzt::bench

// A main that uses the ratio reporter.
#define WZT_BENCHMARK_MAIN_WITH_RATIOS()                          \
  int main(int argc, char** argv) {                               \
    benchmark::Initialize(&argc, argv);                           \
    wzt::bench::RatioReporter reporter;                           \
    benchmark::RunSpecifiedBenchmarks(&reporter);                 \
    benchmark::Shutdown();                                        \
    return 0;                                                     \
  }
