// The idle-time modified test and opening plus saving a large application, against the floors:
// pugixml parsing the same file, and parsing plus writing the same bytes to disk.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/headless/HeadlessForm.hpp"

#include <cstdio>
#include <fcntl.h>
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

void LoadAndSave(benchmark::State& state) {
  const SavedApplication& application = TheApplication();
  std::string copy = (application.folder / "kopia.wzt").string();
  fs::copy_file(application.path, copy, fs::copy_options::overwrite_existing);
  std::string floorFile = (application.folder / "podloga.wzt").string();
  wzt::bench::MeasureAgainstFloor(
      state,
      [&] {
        pugi::xml_document doc;
        doc.load_buffer(application.bytes.data(), application.bytes.size());
        std::string text = wzt::SaveXmlToString(doc);
        int fd = ::open(floorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
        ::fsync(fd);
        ::close(fd);
      },
      [&] {
        wzt::HeadlessForm form;
        wzt::TDocument document(form, copy);
        document.Save();
      });
}

BENCHMARK(IdleModifiedTest)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IdleModifiedTestAfterTyping)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSave)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
