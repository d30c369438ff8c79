// The tool's full verification of the 20-task application against parsing its file.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "cli/Commands.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Writes the saved 20-task application to a temporary file and times the command-line verification
// of it against pugixml parsing the same bytes.
void ToolVerificationAgainstParsing(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "wzt-verification-benchmark.wzt").string();
  const std::string bytes = wzt::samples::SavedLargeApplication();
  // The file is written once, before timing, so only the verification run is measured.
  std::ofstream(path, std::ios::binary) << bytes;
  std::size_t lines = 0;
  wzt::bench::MeasureAgainstFloor(
      state, [&] { wzt::bench::ParseWithPugixml(bytes); },
      [&] {
        std::ostringstream out, err;
        wzt::cli::RunWzt({"weryfikuj", path}, out, err);
        const std::string printed = out.str();
        // Holds the line count of the last run's output, reported below as a counter.
        lines = static_cast<std::size_t>(std::count(printed.begin(), printed.end(), '\n'));
      });
  state.counters["lines"] = static_cast<double>(lines);
  std::filesystem::remove(path);
}

BENCHMARK(ToolVerificationAgainstParsing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
