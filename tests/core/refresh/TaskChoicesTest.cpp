// Section B1's derived parts: the task type's description and sub-task boxes, the period choices
// and sheets, the caption above a task's attachments, and the lists of a new form.
#include "core/refresh/TaskChoices.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/headless/HeadlessForm.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

const std::string kType1 = "1) Prowadzenie rehabilitacji osób niepełnosprawnych";
const std::string kType5 = "5) Prowadzenie grupowych i indywidualnych zajęć, które...";

class TaskChoicesTest : public ::testing::Test {
 protected:
  HeadlessControl& C(std::string_view field) { return form.Control(FieldControlName(field, 1)); }
  void Choose(const std::string& type, bool userPicked) {
    C("B1_NazwaZadania").SetText(type);
    ShowTaskTypeDetails(form, 1, DetailsOfTaskType(ReadTaskList(), type), userPicked);
  }

  HeadlessForm form;
  TDocument document{form, ""};
};

TEST_F(TaskChoicesTest, ATypeShowsItsDescriptionAndOneBoxPerSubTask) {
  Choose(kType5, true);
  EXPECT_TRUE(C("B1_NazwaZadania_Opis").Visible());
  EXPECT_NE(C("B1_NazwaZadania_Opis").Text(), kNoDescription);
  for (const char* box : {"B1_NazwaZadania_Podzadanie1", "B1_NazwaZadania_Podzadanie2", "B1_NazwaZadania_Podzadanie3"})
    EXPECT_TRUE(C(box).Visible()) << box;
  EXPECT_EQ(C("B1_NazwaZadania_Podzadanie1").Text().rfind("a) Mają na celu", 0), 0u);

  // Ticks survive reopening the task, not a new type picked by the user.
  C("B1_NazwaZadania_Podzadanie2").SetChecked(true);
  Choose(kType5, false);
  EXPECT_TRUE(C("B1_NazwaZadania_Podzadanie2").Checked());
  Choose(kType1, true);
  EXPECT_FALSE(C("B1_NazwaZadania_Podzadanie2").Checked());
  EXPECT_FALSE(C("B1_NazwaZadania_Podzadanie1").Visible());

  // A name the list does not hold (a file of another competition) keeps nothing of the last type.
  Choose("Zadanie spoza listy", false);
  EXPECT_FALSE(C("B1_NazwaZadania_Opis").Visible());
  EXPECT_EQ(C("B1_NazwaZadania_Opis").Text(), kNoDescription);
}

TEST_F(TaskChoicesTest, TheListsOfANewFormHoldTheTypesAndThePeriodsThatMayBeChosen) {
  EXPECT_EQ(C("B1_NazwaZadania").Items().size(), 6u);
  EXPECT_EQ(C("B1_NazwaZadania").Items().front(), kType1);
  EXPECT_EQ(C("B1_IleLat").Items(),
            (std::vector<std::string>{"3 okresy, łącznie od 1 stycznia 2010 roku do 31 marca 2012 roku",
                                      "4 okresy, łącznie od 1 stycznia 2010 roku do 31 marca 2013 roku"}));
}

TEST_F(TaskChoicesTest, PeriodSheetsFollowTheChosenNumberOfPeriods) {
  TConfiguration& configuration = Configuration();
  auto shown = [&](int chosen) {
    std::vector<int> sheets;
    for (int period = 1; period <= 5; ++period)
      if (PeriodSheetShown(configuration, chosen, period)) sheets.push_back(period);
    return sheets;
  };
  EXPECT_EQ(shown(-1), (std::vector<int>{1, 2, 3})) << "nothing chosen: the shortest choice";
  EXPECT_EQ(shown(0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(shown(1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(shown(7), (std::vector<int>{1, 2, 3, 4})) << "never more sheets than periods exist";
}

TEST_F(TaskChoicesTest, TheAttachmentCaptionNamesTheTaskShown) {
  C("B1_TytulZadania").SetText("Warsztaty");
  document.SyncAllControlsToXml();
  EXPECT_EQ(AttachmentTaskCaption(document),
            "Zadanie 1: <Nazwa zadania jeszcze nie wybrana>\r\nzatytułowane: Warsztaty");
}

}  // namespace
}  // namespace wzt
