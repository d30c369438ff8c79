// The window against its floors, in the same run: start-up until the first paint against a Qt
// program that shows an empty main window, one idle pass on a filled application against one
// full repaint of the visible page, opening a large application against the tool loading it, and
// the longest time the window keeps its event loop from the user while it is worked in.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "app/BalloonHint.hpp"
#include "app/FileCommands.hpp"
#include "app/GridWidget.hpp"
#include "app/MainWindow.hpp"
#include "app/QtFormHost.hpp"
#include "app/RecoverySession.hpp"
#include "app/VerificationPage.hpp"
#include "core/budget/BudgetGrid.hpp"
#include "core/document/Document.hpp"
#include "core/form/Page.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/validation/Amounts.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <spawn.h>
#include <time.h>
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

// Opening an application of 50 tasks in the window until its first paint, against the tool's way
// of loading the same file (the document over the headless form).
void OpenFiftyTasksAgainstTheTool(benchmark::State& state) {
  OpenedApplication& application = Opened();
  wzt::app::TMain& window = application.window;
  const QString path = application.folder.filePath("zadania-50.wzt");
  wzt::samples::LargeApplicationShape shape;
  shape.tasks = 50;
  std::ofstream(path.toStdString(), std::ios::binary) << wzt::samples::SavedLargeApplication(shape);
  wzt::bench::MeasureAgainstFloor(
      state,
      [&] {
        wzt::HeadlessForm form;
        wzt::TDocument document(form, path.toStdString(), wzt::SystemClock(), wzt::FileLocking::None);
        benchmark::DoNotOptimize(document.JobsCount());
      },
      [&] {
        window.Files().OpenFile(path);
        QApplication::processEvents();  // the first paint of the opened application
      });
  window.Files().OpenFile(application.path);
}

// The longest stretch between two beats of a fast timer: the longest time the event loop could
// not take the user's input, on the wall clock and in the window thread's own processor time (on
// a shared machine the wall clock also holds the time other programs had the processor).
// Stretches inside an excluded operation (the save) are not counted.
class BlockWatch {
 public:
  BlockWatch() {
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(kBeatMs);
    QObject::connect(&beat_, &QTimer::timeout, [this] { Beat(); });
    beat_.start();
    Restart();
  }
  // Runs an operation the watch does not count, and gives its time in milliseconds.
  double Excluded(const std::function<void()>& operation) {
    QElapsedTimer timer;
    timer.start();
    operation();
    const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    Restart();
    return milliseconds;
  }
  double LongestMs() const { return longestMs_; }
  double LongestCpuMs() const { return longestCpuMs_; }

 private:
  static constexpr int kBeatMs = 2;
  static double ThreadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }
  void Restart() {
    sinceBeat_.start();
    cpuAtBeat_ = ThreadCpuMs();
  }
  void Beat() {
    longestMs_ = std::max(longestMs_, static_cast<double>(sinceBeat_.nsecsElapsed()) / 1e6 - kBeatMs);
    longestCpuMs_ = std::max(longestCpuMs_, ThreadCpuMs() - cpuAtBeat_);
    Restart();
  }

  QTimer beat_;
  QElapsedTimer sinceBeat_;
  double cpuAtBeat_ = 0;
  double longestMs_ = 0;
  double longestCpuMs_ = 0;
};

// Work in the 20-task application as a person does it, every step an event the loop delivers:
// 200 characters typed into a memo, a letter refused there (the balloon), a budget
// amount changed, the next task shown, and a save; all the while the idle pass runs and the
// recovery copy is due every half second. Gives the longest block of the event loop but the
// save's, the save's time, and the window thread's share of one recovery copy. The watch starts
// once the opened application has settled (its layout and first idle pass done).
void StallWhileWorking(benchmark::State& state) {
  OpenedApplication& application = Opened();
  wzt::app::TMain& window = application.window;
  wzt::app::QtFormHost& host = window.Host();
  window.Recovery().SetInterval(std::chrono::milliseconds(500));
  double longest = 0, longestCpu = 0, save = 0, recovery = 0;
  int balloons = 0;
  for (auto _ : state) {
    window.Files().OpenFile(application.path);
    host.ShowPage(wzt::Page::Task);
    QApplication::processEvents();
    QWidget* memo = host.WidgetOf("B1_OpisZadania");
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 50);
    BlockWatch watch;
    QEventLoop loop;
    std::vector<std::function<void()>> steps;
    auto key = [](QWidget* target, QChar character) {
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character));
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character));
    };
    steps.push_back([memo] { memo->setFocus(); });
    for (int typed = 0; typed < 200; ++typed)
      steps.push_back([&, memo, typed] { key(memo, QChar(typed % 10 == 9 ? ' ' : u'a' + typed % 26)); });
    steps.push_back([&] {
      QElapsedTimer timer;
      timer.start();
      window.Recovery().WriteIfChanged();
      recovery = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    });
    // A letter no stored text can hold: refused with a balloon.
    steps.push_back([&, memo] { key(memo, QChar(u'ж')); });
    steps.push_back([&] { balloons += window.findChild<wzt::app::BalloonTip*>()->IsShown() ? 1 : 0; });
    steps.push_back([&] { host.ShowPage(wzt::Page::BZ5); });
    steps.push_back([&] {
      auto* costs = qobject_cast<wzt::app::GridWidget*>(host.WidgetOf("BZ5_Grid"));
      wzt::TStringGridEx& grid = costs->Grid();
      int row = grid.FixedRows();
      while (row < grid.RowCount() && wzt::ClassifyBudgetRow(grid, row) != wzt::BudgetRowKind::Item) ++row;
      grid.GetCell(wzt::kFundColumn, row).ValidateEdit(wzt::FormatCash(1234), {2025, 6, 15});
    });
    steps.push_back([&] { window.Files().Document()->SelectJob(1, true); });
    steps.push_back([&] { save = watch.Excluded([&] { window.Files().Save(); }); });
    // Steps 20 ms apart (a fast typist), then a second for the idle pass and the copy's writer.
    QTimer stepper;
    std::size_t next = 0;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
      if (next < steps.size()) return steps[next++]();
      if (next++ == steps.size() + 50) loop.quit();
    });
    stepper.start(20);
    loop.exec();
    window.Recovery().FinishWriting();
    longest = std::max(longest, watch.LongestMs());
    longestCpu = std::max(longestCpu, watch.LongestCpuMs());
    state.SetIterationTime(watch.LongestMs() / 1e3);
  }
  window.Recovery().SetInterval(std::chrono::seconds(20));
  state.counters["longest_block_ms"] = longest;
  state.counters["longest_block_cpu_ms"] = longestCpu;
  state.counters["save_ms"] = save;
  state.counters["recovery_window_ms"] = recovery;
  state.counters["balloons"] = balloons;
}

BENCHMARK(StartUpToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(IdlePassOnAFilledApplication)
    ->ArgName("page")
    ->Arg(wzt::PageIndex(wzt::Page::PartA))
    ->Arg(wzt::PageIndex(wzt::Page::Task))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(VerificationAgainstOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(OpenFiftyTasksAgainstTheTool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(StallWhileWorking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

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
