// Where the navigator's nodes lead: the page, the section header and the task, as the document
// builds them, and what following a node does to the form.
#include "core/document/Document.hpp"
#include "core/form/Navigator.hpp"
#include "support/RecordingForm.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace wzt {
namespace {

class NavigatorRoutes : public ::testing::Test {
 protected:
  // The node reached by captions from the top; fails the test when one is missing.
  const NavigatorNode& Node(std::initializer_list<const char*> path) {
    const NavigatorNode* node = &form.Navigator().Root();
    for (const char* caption : path) {
      node = node->FindChild(caption);
      if (!node) throw std::runtime_error(std::string("no navigator node ") + caption);
    }
    return *node;
  }

  RecordingForm form;
  TDocument document{form, ""};
};

struct RouteCase {
  std::initializer_list<const char*> path;
  Page page;
  const char* header;
  int task;
  bool scrolls;
  bool onlyLeft;
};

TEST_F(NavigatorRoutes, EveryKindOfNodeLeadsToItsPageHeaderAndTask) {
  document.AddJob();
  // "Wniosek" shows its page where it was; the part A, tasks and task nodes only scroll fully left.
  const RouteCase cases[] = {
      {{"Wniosek"}, Page::Introduction, "", -1, false, false},
      {{"Wniosek", "Wstęp"}, Page::Introduction, "W_Chapter0", -1, true, false},
      {{"Wniosek", "Wstęp", "Pouczenie"}, Page::Introduction, "W_Chapter1", -1, true, false},
      {{"Wniosek", "Dane i informacje o Wnioskodawcy"}, Page::PartA, "", -1, false, true},
      {{"Wniosek", "Dane i informacje o Wnioskodawcy", "Nazwa i adres Wnioskodawcy"}, Page::PartA, "A_Chapter1", -1, true, false},
      {{"Wniosek", "Dane i informacje o Wnioskodawcy", "Załączniki wymagane do wniosku"}, Page::PartA, "A_Chapter10", -1, true, false},
      {{"Wniosek", "Informacje dotyczące zadań"}, Page::Tasks, "", -1, false, true},
      {{"Wniosek", "Informacje dotyczące zadań", "Zadanie 2"}, Page::Task, "", 1, false, true},
      {{"Wniosek", "Informacje dotyczące zadań", "Zadanie 2", "Opis zadania"}, Page::Task, "B_Chapter1", 1, true, false},
      {{"Wniosek", "Informacje dotyczące zadań", "Zadanie 1", "Oświadczenie"}, Page::Task, "B_Chapter12", 0, true, false},
      {{"Załączniki", "Oświadczenie o posiadaniu rachunku bankowego"}, Page::AZ3, "", -1, true, false},
      {{"Załączniki", "Zadanie 2: Budżet zadania"}, Page::BZ5, "", 1, true, false},
      {{"Weryfikacja Wniosku"}, Page::Verification, "", -1, false, false},
  };
  for (const RouteCase& c : cases) {
    const NavigatorNode& node = Node(c.path);
    SCOPED_TRACE(node.Caption);
    ASSERT_TRUE(node.Route.has_value());
    EXPECT_EQ(node.Route->Target, c.page);
    EXPECT_EQ(node.Route->Header, c.header);
    EXPECT_EQ(node.Route->Task, c.task);
    EXPECT_EQ(node.Route->Scrolls, c.scrolls);
    EXPECT_EQ(node.Route->OnlyLeft, c.onlyLeft);
  }
  EXPECT_FALSE(Node({"Załączniki"}).Route.has_value());  // a heading only
}

TEST_F(NavigatorRoutes, FollowingANodeChoosesItsTaskAndShowsItsPage) {
  document.AddJob();
  ASSERT_EQ(document.CurrentJob(), 0);
  const NavigatorRoute* route = document.ShowNavigatorNode(Node({"Załączniki", "Zadanie 2: Budżet zadania"}));
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(form.currentPage, Page::BZ5);
  EXPECT_EQ(document.CurrentJob(), 1);

  // A page of the whole application leaves the chosen task as it is.
  document.ShowNavigatorNode(Node({"Wniosek", "Wstęp", "Pouczenie"}));
  EXPECT_EQ(form.currentPage, Page::Introduction);
  EXPECT_EQ(document.CurrentJob(), 1);

  document.ShowNavigatorNode(Node({"Wniosek", "Informacje dotyczące zadań", "Zadanie 1", "Budżet zadania"}));
  EXPECT_EQ(form.currentPage, Page::Task);
  EXPECT_EQ(document.CurrentJob(), 0);

  EXPECT_EQ(document.ShowNavigatorNode(Node({"Załączniki"})), nullptr);
  EXPECT_EQ(form.currentPage, Page::Task);  // nothing changes
}

TEST_F(NavigatorRoutes, ThePageOfAnAttachmentIsFoundByItsRoute) {
  document.AddJob();
  NavigatorModel& navigator = form.Navigator();
  EXPECT_EQ(navigator.NodeLeadingTo(Page::AZ3), &Node({"Załączniki", "Oświadczenie o posiadaniu rachunku bankowego"}));
  EXPECT_EQ(navigator.NodeLeadingTo(Page::BZ5, 1), &Node({"Załączniki", "Zadanie 2: Budżet zadania"}));
  EXPECT_EQ(navigator.NodeLeadingTo(Page::BZ5), nullptr);  // every budget belongs to a task
}

TEST_F(NavigatorRoutes, TheVerificationDropsTheNavigatorsChoice) {
  NavigatorModel& navigator = form.Navigator();
  navigator.Select(navigator.Root().Children.front().get(), true);
  document.ShowNavigatorNode(Node({"Weryfikacja Wniosku"}));
  EXPECT_EQ(form.currentPage, Page::Verification);
  EXPECT_EQ(navigator.SelectedNode(), nullptr);
}

TEST_F(NavigatorRoutes, RoutesFollowTheTasksWhenOneIsRemoved) {
  document.AddJob();
  document.AddJob();
  document.RemoveJob(0);
  EXPECT_EQ(Node({"Załączniki", "Zadanie 2: Budżet zadania"}).Route->Task, 1);
  EXPECT_EQ(Node({"Wniosek", "Informacje dotyczące zadań", "Zadanie 2", "Opis zadania"}).Route->Task, 1);
  EXPECT_EQ(Node({"Załączniki"}).FindChild("Zadanie 3: Budżet zadania"), nullptr);
}

// A view holds nodes by address: it hears of every change before a node can go, and again when
// the tree is whole.
TEST(NavigatorModelTest, ChangesAreAnnouncedBeforeAndAfterEachOutermostBatch) {
  NavigatorModel navigator;
  std::vector<std::string> heard;
  navigator.AboutToChange = [&] { heard.push_back("before:" + std::to_string(navigator.Root().Children.size())); };
  navigator.Changed = [&] { heard.push_back("after:" + std::to_string(navigator.Root().Children.size())); };
  navigator.BeginUpdate();
  navigator.Root().AddChild("Wniosek").AddChild("Wstęp");
  navigator.Root().AddChild("Załączniki");
  navigator.DeleteChildren(*navigator.Root().Children.front());  // inside the batch: no word of its own
  navigator.EndUpdate();
  navigator.Clear();
  EXPECT_EQ(heard, (std::vector<std::string>{"before:0", "after:2", "before:2", "after:0"}));
  navigator.EndUpdate();  // an unmatched end is ignored
  EXPECT_EQ(heard.size(), 4u);
}

}  // namespace
}  // namespace wzt
