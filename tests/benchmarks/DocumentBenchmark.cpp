// The idle-time modified test and opening plus saving a large application, against the floors:
// pugixml parsing the same file, and parsing plus writing the same bytes to disk (in place, and
// as safely as a save writes them).
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/xml/TaskNumbering.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <fcntl.h>
#include <malloc.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A 20-task application with every field filled, saved as the program saves it.
struct SavedApplication {
  fs::path folder = fs::temp_directory_path() / ("wzt-bench-" + std::to_string(::getpid()));
  std::string path = (folder / "wniosek.wzt").string();
  std::string bytes;

  SavedApplication() {
    fs::create_directories(folder);
    bytes = wzt::samples::SavedLargeApplication();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  ~SavedApplication() { fs::remove_all(folder); }
};

const SavedApplication& TheApplication() {
  static const SavedApplication application;
  return application;
}

// The modified test as an idle pass runs it once a second: all fields copied into the tree and
// the checksum compared. Nothing changed since the last pass.
void IdleModifiedTest(benchmark::State& state) {
  const SavedApplication& application = TheApplication();
  wzt::HeadlessForm form;
  wzt::ManualClock clock;
  wzt::TDocument document(form, application.path, clock);
  wzt::bench::MeasureAgainstFloor(state, [&] { wzt::bench::ParseWithPugixml(application.bytes); },
                                  [&] {
                                    clock.Advance(std::chrono::seconds(2));
                                    if (document.IsModified()) state.SkipWithError("a change was seen");
                                  });
}

// The same pass after the user typed into one field of a task.
void IdleModifiedTestAfterTyping(benchmark::State& state) {
  const SavedApplication& application = TheApplication();
  wzt::HeadlessForm form;
  wzt::TDocument document(form, application.path);
  wzt::FormControl& title = *form.FindControl("B1_1_TytulZadania");
  int typed = 0;
  wzt::bench::MeasureAgainstFloor(state, [&] { wzt::bench::ParseWithPugixml(application.bytes); },
                                  [&] {
                                    title.SetText("Tytuł " + std::to_string(++typed));
                                    document.SyncAllControlsToXml();
                                    benchmark::DoNotOptimize(document.GetCRCIncremental());
                                  });
}

// Opening and saving the application, against pugixml parsing it, writing it out again and
// storing the bytes by the given floor's way.
template <typename Store>
void LoadAndSaveAgainst(benchmark::State& state, Store store) {
  const SavedApplication& application = TheApplication();
  std::string copy = (application.folder / "kopia.wzt").string();
  fs::copy_file(application.path, copy, fs::copy_options::overwrite_existing);
  std::string floorFile = (application.folder / "podloga.wzt").string();
  fs::copy_file(application.path, floorFile, fs::copy_options::overwrite_existing);
  wzt::bench::MeasureAgainstFloor(
      state,
      [&] {
        pugi::xml_document doc;
        doc.load_buffer(application.bytes.data(), application.bytes.size());
        store(floorFile, wzt::SaveXmlToString(doc));
      },
      [&] {
        wzt::HeadlessForm form;
        wzt::TDocument document(form, copy);
        document.Save();
      });
}

void FlushFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ::fsync(fd);
  ::close(fd);
}

// The floor writes the file in place and flushes it once: less than a save pays to survive a
// crash at any moment.
void LoadAndSave(benchmark::State& state) {
  LoadAndSaveAgainst(state, [](const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
    ::fsync(fd);
    ::close(fd);
  });
}

// The floor pays what a save pays for its safety, with bare system calls: a new file beside the
// old one, flushed; the old one made the backup by a second name; the folder flushed; the new
// file renamed over the old one; the folder flushed again.
void LoadAndSaveAgainstDurableWrite(benchmark::State& state) {
  LoadAndSaveAgainst(state, [](const std::string& path, const std::string& text) {
    const std::string folder = fs::path(path).parent_path().string();
    const std::string temporary = path + ".nowy", second = path + ".drugi", backup = path + ".bak";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
    ::fsync(fd);
    ::close(fd);
    ::link(path.c_str(), second.c_str());
    ::rename(second.c_str(), backup.c_str());
    FlushFolder(folder);
    ::rename(temporary.c_str(), path.c_str());
    FlushFolder(folder);
  });
}

// An application of this many tasks, written beside the large one: one saved task copied and
// renumbered, since building the sample with a lookup per task would itself take the square of the
// number of tasks.
std::string WriteTasks(int tasks) {
  namespace samples = wzt::samples;
  samples::LargeApplicationShape shape;
  shape.tasks = 1;
  shape.budgetRows = 4;
  shape.listRows = 2;
  shape.subJobsPerTask = 1;
  pugi::xml_document doc;
  wzt::LoadXmlFromBytes(doc, samples::SavedLargeApplication(shape));
  pugi::xml_node chapter = wzt::FindNodeById(doc, "B_1_Chapter");
  pugi::xml_node budget = wzt::FindNodeById(doc, "B_1_AttBudzet");
  for (int task = 2; task <= tasks; ++task) {
    wzt::RenumberTaskSubtree(chapter.parent().append_copy(chapter), task);
    wzt::RenumberTaskSubtree(budget.parent().append_copy(budget), task);
  }
  wzt::SetNodeValue(wzt::FindNodeById(doc, "Zadania_Count"), std::to_string(tasks));
  wzt::SetNodeValue(wzt::FindNodeById(doc, "crc"), wzt::GetCRC(doc));
  std::string bytes = wzt::SaveXmlToString(doc);
  std::string path = (TheApplication().folder / ("zadania-" + std::to_string(tasks) + ".wzt")).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

double CpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// An operation on an application of 2,000 tasks against the same on one of 1,000: one that costs
// the same for each task has x_floor at most 2.2, not more for every task already there. The
// operation gives its own processor seconds; pairs are timed in turn, and the median ratio of the
// pairs is reported: on a shared machine the wall clock of one run says more about the neighbours
// than about the program.
template <typename Operation>
void TwoThousandTasksAgainstOneThousand(benchmark::State& state, Operation operationOn) {
  const std::string thousand = WriteTasks(1000), twoThousand = WriteTasks(2000);
  std::vector<double> ratios;
  double floorSeconds = 0, operationSeconds = 0;
  bool floorFirst = true;
  for (auto _ : state) {
    double floor = 0, operation = 0;
    if (floorFirst) {
      floor = operationOn(thousand);
      operation = operationOn(twoThousand);
    } else {
      operation = operationOn(twoThousand);
      floor = operationOn(thousand);
    }
    floorFirst = !floorFirst;
    floorSeconds += floor;
    operationSeconds += operation;
    ratios.push_back(operation / floor);
    state.SetIterationTime(operation);
  }
  std::sort(ratios.begin(), ratios.end());
  const double runs = static_cast<double>(state.iterations());
  state.counters["ms"] = operationSeconds * 1e3 / runs;
  state.counters["floor_ms"] = floorSeconds * 1e3 / runs;
  state.counters["x_floor"] = ratios[ratios.size() / 2];
}

// Opening: loading registers every task and its attachments.
void LoadTwoThousandTasksAgainstOneThousand(benchmark::State& state) {
  TwoThousandTasksAgainstOneThousand(state, [](const std::string& path) {
    // Each load starts from a heap given back to the system, as the first load of a program does:
    // otherwise the smaller file would reuse the pages the larger one left and look cheaper.
    ::malloc_trim(0);
    double start = CpuSeconds();
    wzt::HeadlessForm form;
    wzt::TDocument document(form, path);
    benchmark::DoNotOptimize(document.JobsCount());
    return CpuSeconds() - start;
  });
}

// Removing the first task: every later task is renumbered.
void RemoveFirstOfTwoThousandTasksAgainstOneThousand(benchmark::State& state) {
  TwoThousandTasksAgainstOneThousand(state, [](const std::string& path) {
    wzt::HeadlessForm form;
    wzt::TDocument document(form, path, wzt::SystemClock(), wzt::FileLocking::None);
    double start = CpuSeconds();
    document.RemoveJob(0);
    benchmark::DoNotOptimize(document.JobsCount());
    return CpuSeconds() - start;
  });
}

BENCHMARK(IdleModifiedTest)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTwoThousandTasksAgainstOneThousand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(RemoveFirstOfTwoThousandTasksAgainstOneThousand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(IdleModifiedTestAfterTyping)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSaveAgainstDurableWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
