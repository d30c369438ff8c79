/*
 * Checks ReadTaskList, which parses a task list (a "zadania" root with "zadanie" entries holding
 * "nazwa", "opis" and "podzadanie" children) into TTaskListEntry values with Name, Description and
 * SubTasks. Called with no argument, it returns the built-in list. The tests pin the six built-in
 * entries and their exact texts. They also check the rules for repeated and missing elements, and
 * that malformed XML throws EXmlParseError.
 */
#include "core/document/TaskList.hpp"

#include "core/xml/XmlHelpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wzt {
namespace {

// Wraps the entries in an XML declaration and a "zadania" root, so each test gives only the
// entries.
std::vector<TTaskListEntry> ReadTasks(std::string_view body) {
  return ReadTaskList("<?xml version=\"1.0\" encoding=\"UTF-8\"?><zadania>" + std::string(body) + "</zadania>");
}

TEST(TaskListTest, BuiltInListHasTheSixTaskTypesInOrder) {
  // Names are compared exactly, so the trailing "..." of entries 5 and 6 belongs to the stored
  // name. Those two entries are also the only ones with three subtasks.
  const struct {
    const char* name;
    std::size_t subTaskCount;
  } expected[] = {
      {"1) Prowadzenie rehabilitacji osób niepełnosprawnych", 0},
      {"2) Organizowanie i prowadzenie szkoleń, kursów i warsztatów dla niepełnosprawnych", 0},
      {"3) Organizowanie i prowadzenie szkoleń, kursów i warsztatów dla członków rodzin", 0},
      {"4) Prowadzenie poradnictwa oraz udzielanie informacji", 0},
      {"5) Prowadzenie grupowych i indywidualnych zajęć, które...", 3},
      {"6) Organizowanie i prowadzenie zintegrowanych działań...", 3},
  };
  // The built-in list, read without an argument.
  const std::vector<TTaskListEntry> tasks = ReadTaskList();
  ASSERT_EQ(tasks.size(), std::size(expected));
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    // Traces the 1-based number that matches each name's prefix.
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(tasks[i].Name, expected[i].name);
    EXPECT_EQ(tasks[i].SubTasks.size(), expected[i].subTaskCount);
    // Every built-in entry has a description, even those whose text is checked only here.
    EXPECT_FALSE(tasks[i].Description.empty());
  }
}

TEST(TaskListTest, BuiltInEntriesCarryTheirExactTexts) {
  const std::vector<TTaskListEntry> tasks = ReadTaskList();
  ASSERT_EQ(tasks.size(), 6u);

  // Descriptions are compared character for character, including final punctuation: entry 1 ends
  // with a period, entry 3 does not.
  EXPECT_EQ(tasks[0].Description, "Prowadzenie rehabilitacji osób niepełnosprawnych w różnych typach placówek.");
  EXPECT_EQ(tasks[2].Description,
            "Organizowanie i prowadzenie szkoleń, kursów i warsztatów dla członków rodzin osób niepełnosprawnych, "
            "opiekunów, kadry i wolontariuszy bezpośrednio zaangażowanych w proces rehabilitacji zawodowej lub "
            "społecznej osób niepełnosprawnych, ze szczególnym uwzględnieniem zagadnień dotyczących procesu "
            "integracji osób niepełnosprawnych w najbliższym środowisku i społeczności lokalnej, zwiększania ich "
            "aktywności życiowej i zaradności osobistej oraz niezależności ekonomicznej, podnoszenia umiejętności "
            "pracy z osobami niepełnosprawnymi, w tym sprawowania nad nimi opieki i udzielania pomocy w procesie "
            "ich rehabilitacji");
  EXPECT_EQ(tasks[4].Description, "Prowadzenie grupowych i indywidualnych zajęć, które:");
  // Subtasks keep their letter prefixes and their order as stored.
  EXPECT_EQ(tasks[4].SubTasks,
            (std::vector<std::string>{
                "a) Mają na celu nabywanie, rozwijanie i podtrzymywanie umiejętności niezbędnych do samodzielnego "
                "funkcjonowania osób niepełnosprawnych.",
                "b) Rozwijają umiejętności sprawnego komunikowania się z otoczeniem osób z uszkodzeniami słuchu, mowy, "
                "z autyzmem i z niepełnosprawnością intelektualną.",
                "c) Usprawniają i wspierają funkcjonowanie osób z autyzmem i z niepełnosprawnością intelektualną w "
                "różnych rolach społecznych i w różnych środowiskach.",
            }));
  EXPECT_EQ(tasks[5].Description,
            "Organizowanie i prowadzenie zintegrowanych działań na rzecz włączania osób niepełnosprawnych w rynek "
            "pracy, w szczególności przez:");
  EXPECT_EQ(tasks[5].SubTasks,
            (std::vector<std::string>{
                "a) Doradztwo zawodowe.",
                "b) Przygotowanie i wdrożenie indywidualnego planu drogi życiowej i zawodowej.",
                "c) Prowadzenie specjalistycznego poradnictwa zawodowego i pośrednictwa pracy, mających na celu "
                "przygotowanie do aktywnego poszukiwania pracy i utrzymania w zatrudnieniu osób niepełnosprawnych.",
            }));
}

TEST(TaskListTest, TakesTheFirstNameAndDescriptionAndAtMostThreeSubTasks) {
  // Checks that the first of repeated "nazwa" and "opis" is kept and that subtasks past the third
  // are dropped. An entry inside an XML comment is ignored, and an entry without "opis" or
  // "podzadanie" still counts.
  const std::vector<TTaskListEntry> tasks = ReadTasks(R"(
    <zadanie id="1">
      <nazwa>Pierwsza</nazwa><nazwa>Druga</nazwa>
      <opis>Opis</opis><opis>Inny opis</opis>
      <podzadanie>a</podzadanie><podzadanie>b</podzadanie><podzadanie>c</podzadanie><podzadanie>d</podzadanie>
    </zadanie>
    <!-- <zadanie id="7"><nazwa>Z komentarza</nazwa></zadanie> -->
    <zadanie id="2"><nazwa>Bez opisu</nazwa></zadanie>)");
  // Two entries: the commented-out "zadanie" is not parsed.
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].Name, "Pierwsza");
  EXPECT_EQ(tasks[0].Description, "Opis");
  EXPECT_EQ(tasks[0].SubTasks, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(tasks[1].Name, "Bez opisu");
  // A missing description reads as an empty string, not as an error.
  EXPECT_EQ(tasks[1].Description, "");
  EXPECT_TRUE(tasks[1].SubTasks.empty());
}

// An unclosed "zadanie" element makes the document malformed.
TEST(TaskListTest, MalformedDocumentThrows) { EXPECT_THROW(ReadTasks("<zadanie>"), EXmlParseError); }

}  // namespace
}  // namespace wzt
