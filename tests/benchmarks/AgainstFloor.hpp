#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <pugixml.hpp>
#include <string_view>
#include <time.h>

namespace wzt::bench {

// Times an operation and its floor (the least work that could do the same job) in the same
// iterations, alternating which runs first, so that both see the same machine: on a shared or
// throttled machine separate benchmarks drift apart by more than the difference measured.
// Reports the operation's time, the floor's time and their ratio as counters; x_floor_cpu is the
// ratio of the thread's own processor time, which a machine shared with other builds disturbs
// less than the wall clock (waits for the disk are not in it); x_floor_process_cpu counts the
// processor time of every thread of the process, for operations that share their work with a
// second thread.
template <typename Floor, typename Operation>
void MeasureAgainstFloor(benchmark::State& state, Floor floor, Operation operation) {
  using Clock = std::chrono::steady_clock;
  struct Seconds {
    double wall = 0, cpu = 0, processCpu = 0;
  };
  auto cpuClock = [](clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  };
  auto timed = [&](auto&& work) {
    const auto start = Clock::now();
    const double cpuStart = cpuClock(CLOCK_THREAD_CPUTIME_ID);
    const double processCpuStart = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
    work();
    return Seconds{std::chrono::duration<double>(Clock::now() - start).count(),
                   cpuClock(CLOCK_THREAD_CPUTIME_ID) - cpuStart, cpuClock(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart};
  };
  Seconds floorSeconds, operationSeconds;
  bool floorFirst = true;
  for (auto _ : state) {
    Seconds f, o;
    if (floorFirst) {
      f = timed(floor);
      o = timed(operation);
    } else {
      o = timed(operation);
      f = timed(floor);
    }
    floorFirst = !floorFirst;
    floorSeconds.wall += f.wall;
    floorSeconds.cpu += f.cpu;
    floorSeconds.processCpu += f.processCpu;
    operationSeconds.wall += o.wall;
    operationSeconds.cpu += o.cpu;
    operationSeconds.processCpu += o.processCpu;
    state.SetIterationTime(o.wall);
  }
  auto perIteration = [&](double seconds) { return seconds * 1e3 / static_cast<double>(state.iterations()); };
  state.counters["ms"] = perIteration(operationSeconds.wall);
  state.counters["floor_ms"] = perIteration(floorSeconds.wall);
  state.counters["x_floor"] = operationSeconds.wall / floorSeconds.wall;
  state.counters["x_floor_cpu"] = operationSeconds.cpu / floorSeconds.cpu;
  state.counters["x_floor_process_cpu"] = operationSeconds.processCpu / floorSeconds.processCpu;
}

// The floor of reading XML: pugixml parsing the bytes with its default settings.
inline void ParseWithPugixml(std::string_view bytes) {
  pugi::xml_document doc;
  doc.load_buffer(bytes.data(), bytes.size());
  benchmark::DoNotOptimize(doc.first_child());
}

}  // namespace wzt::bench
