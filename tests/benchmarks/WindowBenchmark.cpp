// The window against its floors, in the same run: start-up until the first paint against a Qt
// program that shows an empty main window, and one idle pass on a filled application against one
// full repaint of the visible page.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/VerificationPage.hpp"
#include "core/form/Page.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs a program to its end; the window ends itself at its first paint when asked to.
void RunToFirstPaint(const char* program) {
  char* arguments[] = {const_cast<char*>(program), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0) std::abort();
  int status = 0;
  waitpid(child, &status, 0);
}

void StartUpToFirstPaint(benchmark::State& state) {
  wzt::bench::MeasureAgainstFloor(state, [] { RunToFirstPaint(WZT_MINIMAL_WINDOW); },
                                  [] { RunToFirstPaint(WZT_GENERATOR); });
}

// A 20-task application with every field filled, opened in the window on part A.
struct OpenedApplication {
  QTemporaryDir folder;
  wzt::app::TMain window{std::make_unique<Quiet>()};

  struct Quiet : wzt::app::UserDialogs {
    void Show(QWidget*, wzt::MessageKind, const QString&) override {}
    wzt::app::Answer AskYesNoCancel(QWidget*, const QString&) override { return wzt::app::Answer::No; }
  };

  QString path = folder.filePath("wniosek.wzt");

  OpenedApplication() {
    std::ofstream(path.toStdString(), std::ios::binary) << wzt::samples::SavedLargeApplication();
    window.resize(900, 700);
    window.show();
    window.Files().OpenFile(path);
    window.MainNotebook().setCurrentIndex(2);
    QApplication::processEvents();
  }
};

// One opened application for every benchmark of the run, closed in main while the QApplication
// still exists (a function-local static would outlive it and crash at exit).
std::unique_ptr<OpenedApplication> opened;

OpenedApplication& Opened() {
  if (!opened) opened = std::make_unique<OpenedApplication>();
  return *opened;
}

// The page shown is the argument: part A, or part B of the task shown.
void IdlePassOnAFilledApplication(benchmark::State& state) {
  OpenedApplication& application = Opened();
  application.window.MainNotebook().setCurrentIndex(static_cast<int>(state.range(0)));
  QApplication::processEvents();
  application.window.RefreshNow();
  QWidget* page = application.window.MainNotebook().currentWidget();
  wzt::bench::MeasureAgainstFloor(state, [&] { page->repaint(); }, [&] { application.window.RefreshNow(); });
}

// The full verification of the 20-task application in the window, its page shown, against
// opening the same file in the window.
void VerificationAgainstOpening(benchmark::State& state) {
  OpenedApplication& application = Opened();
  wzt::app::TMain& window = application.window;
  int entries = 0;
  wzt::bench::MeasureAgainstFloor(
      state, [&] { window.Files().OpenFile(application.path); },
      [&] {
        window.EditVerifyExecute();
        window.RunVerification();
        entries = window.VerificationView().Entries().rowCount();
      });
  state.counters["entries"] = entries;
}

BENCHMARK(StartUpToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(IdlePassOnAFilledApplication)
    ->ArgName("page")
    ->Arg(wzt::PageIndex(wzt::Page::PartA))
    ->Arg(wzt::PageIndex(wzt::Page::Task))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(VerificationAgainstOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("WZT_QUIT_AFTER_FIRST_PAINT", "1", 1);
  // The programs measured start in a home of their own: a recovery copy or recent files left in
  // the user's home would ask questions at start-up.
  char home[] = "/tmp/wzt-benchmark-home-XXXXXX";
  if (!mkdtemp(home)) std::abort();
  setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  opened.reset();
  return 0;
}
