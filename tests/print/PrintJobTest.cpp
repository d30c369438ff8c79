// A print job used out of turn says so in the printer's words; pages in their own orientation.
#include "print/PrintJob.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPdfWriter>
#include <functional>

namespace wzt::print {
namespace {

std::string Failure(const std::function<void()>& step) {
  try {
    step();
  } catch (const EPrintError& e) {
    return e.what();
  }
  return "";
}

TEST(PrintJob, StepsOutOfTurnFailWithThePrintersMessages) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  PrintJob job(writer);
  const std::string noPage = "Drukarka obecnie drukuje dokument, ale nie rozpoczęła drukowania strony";
  EXPECT_EQ(Failure([&] { job.BeginPage(); }), "Drukarka obecnie nie drukuje");
  EXPECT_EQ(Failure([&] { job.EndDoc(); }), "Drukarka obecnie nie drukuje");
  job.BeginDoc();
  EXPECT_EQ(job.PageNumber(), 1);
  EXPECT_EQ(Failure([&] { job.BeginDoc(); }), "Właśnie drukuje");
  EXPECT_EQ(Failure([&] { job.Canvas(); }), noPage);
  EXPECT_EQ(Failure([&] { job.EndPage(); }), noPage);
  job.BeginPage();
  EXPECT_EQ(Failure([&] { job.EndDoc(); }), "Właśnie drukuje stronę");
  EXPECT_EQ(Failure([&] { job.SetOrientation(PageOrientation::Landscape); }), "Właśnie drukuje stronę");
  const QRect portrait = job.PrintableArea();
  job.Canvas().drawText(QPoint(100, 100), "Strona 1");
  job.EndPage();
  // Turned between two pages, the next page takes the new orientation.
  job.SetOrientation(PageOrientation::Landscape);
  job.BeginPage();
  EXPECT_EQ(job.PageNumber(), 2);
  EXPECT_EQ(job.PrintableArea().size(), portrait.size().transposed());
  job.EndPage();
  job.EndDoc();
  EXPECT_FALSE(job.Printing());
  EXPECT_GT(buffer.size(), 0);
}

}  // namespace
}  // namespace wzt::print
