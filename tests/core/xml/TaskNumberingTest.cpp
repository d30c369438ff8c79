/*
 * Checks how task numbers are put into element ids and swapped there, first one id at a time and
 * then across a whole chapter's subtree. Only ids that begin with an upper-case B and contain an
 * underscore change. The number goes in after the first underscore-separated part, and renumbering
 * replaces that inserted part.
 */
#include "core/xml/TaskNumbering.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

TEST(TaskNumbering, InsertsAndReplacesTheSecondPartOfTaskIds) {
  const struct {
    std::string id;
    std::string task3;        // inserted for task 3
    std::string renumbered;   // task-3 id moved to task 2
  } cases[] = {
      {"B1_NazwaZadania", "B1_3_NazwaZadania", "B1_2_NazwaZadania"},
      {"B3R2_1_1", "B3R2_3_1_1", "B3R2_2_1_1"},
      {"B_AZ4_SubJobs", "B_3_AZ4_SubJobs", "B_2_AZ4_SubJobs"},
      {"BZ5_Grid", "BZ5_3_Grid", "BZ5_2_Grid"},
      {"B_AttBudzet", "B_3_AttBudzet", "B_2_AttBudzet"},
      {"B_", "B_3_", "B_2_"},
      {"Bx", "Bx", "Bx"},                         // one part
      {"b1_x", "b1_x", "b1_x"},                   // lower-case b
      {"AZ2_Nazwa", "AZ2_Nazwa", "AZ2_Nazwa"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InsertTaskNumber(c.id, 3), c.task3) << c.id;
    EXPECT_EQ(ReplaceTaskNumber(c.task3, 2), c.renumbered) << c.id;
  }
  EXPECT_EQ(InsertTaskNumber("B9R3_KosztyInwest", 12), "B9R3_12_KosztyInwest");
}

TEST(TaskNumbering, NumbersAWholeChapterAndRenumbersIt) {
  pugi::xml_document doc;
  LoadXmlFromBytes(doc,
                   "<container><template id=\"ChapterB_Template\"><item id=\"B_AZ4_SubJobs\"/>"
                   "<span id=\"B1_TytulZadania\"/><div><span id=\"AZ2_Nazwa\"/></div><span/></template></container>");
  pugi::xml_node chapter = doc.document_element().first_child();
  // The chapter element's own id becomes B_3_Chapter, and its descendants get the number inserted.
  // Ids that start with another letter, and elements without an id, stay as they were.
  NumberTaskSubtree(chapter, 3);
  EXPECT_EQ(NodeToXmlText(chapter),
            "<template id=\"B_3_Chapter\"><item id=\"B_3_AZ4_SubJobs\"/><span id=\"B1_3_TytulZadania\"/>"
            "<div><span id=\"AZ2_Nazwa\"/></div><span/></template>");
  // Renumbering replaces the part inserted before, so the nested AZ2_Nazwa is still untouched
  // afterwards.
  RenumberTaskSubtree(chapter, 2);
  EXPECT_TRUE(FindNodeById(doc, "B_2_Chapter"));
  EXPECT_TRUE(FindNodeById(doc, "B_2_AZ4_SubJobs"));
  EXPECT_TRUE(FindNodeById(doc, "B1_2_TytulZadania"));
  EXPECT_TRUE(FindNodeById(doc, "AZ2_Nazwa"));
}

}  // namespace
}  // namespace wzt
