#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <pugixml.hpp>
#include <string_view>

namespace wzt::bench {

// Times an operation and its floor (the least work that could do the same job) in the same
// iterations, alternating which runs first, so that both see the same machine: on a shared or
// throttled machine separate benchmarks drift apart by more than the difference measured.
// Reports the operation's time, the floor's time and their ratio as counters.
template <typename Floor, typename Operation>
void MeasureAgainstFloor(benchmark::State& state, Floor floor, Operation operation) {
  using Clock = std::chrono::steady_clock;
  double floorSeconds = 0;
  double operationSeconds = 0;
  auto timed = [](auto&& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  bool floorFirst = true;
  for (auto _ : state) {
    double f = 0, o = 0;
    if (floorFirst) {
      f = timed(floor);
      o = timed(operation);
    } else {
      o = timed(operation);
      f = timed(floor);
    }
    floorFirst = !floorFirst;
    floorSeconds += f;
    operationSeconds += o;
    state.SetIterationTime(o);
  }
  auto perIteration = [&](double seconds) { return seconds * 1e3 / static_cast<double>(state.iterations()); };
  state.counters["ms"] = perIteration(operationSeconds);
  state.counters["floor_ms"] = perIteration(floorSeconds);
  state.counters["x_floor"] = operationSeconds / floorSeconds;
}

// The floor of reading XML: pugixml parsing the bytes with its default settings.
inline void ParseWithPugixml(std::string_view bytes) {
  pugi::xml_document doc;
  doc.load_buffer(bytes.data(), bytes.size());
  benchmark::DoNotOptimize(doc.first_child());
}

}  // namespace wzt::bench
