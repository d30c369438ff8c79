// Preparing the pages of a 20-task application (every unit filled, measured, laid out and drawn
// into its page's picture, then every page decorated) against the floor of drawing the same
// texts on the same number of pages straight into pictures, without any layout. Also the size
// of the PDF per page.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"
#include "print/PageTexts.hpp"

#include "print/PrintFonts.hpp"
#include "print/PrintForms.hpp"
#include "print/PrintOutput.hpp"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPicture>
#include <QTemporaryDir>

namespace {

using namespace wzt;

struct Application {
  pugi::xml_document doc;
  samples::LargeApplicationShape shape;
  Application() { samples::BuildLargeApplication(doc, shape); }
};

const Application& Large() {
  static const Application application;
  return application;
}

std::unique_ptr<print::TPrintManager> Prepared(const print::PrintDocument& printed) {
  auto manager = std::make_unique<print::TPrintManager>();
  print::BuildPrintForms(*manager, printed);
  manager->PreparePages();
  return manager;
}

// Every page's texts, as the floor draws them.
std::vector<QStringList> TextsOfPages(const print::TPrintManager& manager) {
  std::vector<QStringList> pages;
  for (int i = 0; i < manager.PageCount(); ++i) {
    print::testing::TextCollectingDevice device;
    {
      QPainter painter(&device);
      manager.Pages(i).Play(painter, QRectF(QPointF(0, 0), QSizeF(manager.Pages(i).Size())));
    }
    pages.push_back(device.engine.texts);
  }
  return pages;
}

void DrawTextsIntoPictures(const std::vector<QStringList>& pages) {
  const QFont font = print::PrintFont(print::kBodyFamily, print::kBodyPixelSize);
  for (const QStringList& texts : pages) {
    QPicture picture;
    QPainter painter(&picture);
    painter.setFont(font);
    int y = 20;
    for (const QString& text : texts) {
      painter.drawText(QPointF(65, y), text);
      y = y > 1100 ? 20 : y + 17;
    }
    painter.end();
    benchmark::DoNotOptimize(picture.size());
  }
}

void PreparingPagesAgainstDrawingTheirTexts(benchmark::State& state) {
  const print::PrintDocument printed(Large().doc, Large().shape.tasks, "2025-06-15", "--------");
  const std::unique_ptr<print::TPrintManager> once = Prepared(printed);
  const std::vector<QStringList> texts = TextsOfPages(*once);
  wzt::bench::MeasureAgainstFloor(state, [&] { DrawTextsIntoPictures(texts); },
                                  [&] { benchmark::DoNotOptimize(Prepared(printed)->PageCount()); });
  state.counters["pages"] = once->PageCount();
  qsizetype characters = 0;
  for (const QStringList& page : texts)
    for (const QString& text : page) characters += text.size();
  state.counters["characters"] = static_cast<double>(characters);

  QTemporaryDir folder;
  const QString pdf = folder.filePath("wniosek.pdf");
  print::WritePdf(*once, pdf.toStdString(), true);
  state.counters["pdf_kb_per_page"] = static_cast<double>(QFileInfo(pdf).size()) / 1024.0 / once->PageCount();
}

BENCHMARK(PreparingPagesAgainstDrawingTheirTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
