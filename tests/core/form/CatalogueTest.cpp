// The form description is the one catalogue of controls: every name that another table of the
// program uses must stand in it, every stored control must have its element in the application
// template, and every element that the document binds must have its control.
#include "core/Resources.hpp"
#include "core/budget/PeriodSums.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/ListTables.hpp"
#include "core/form/PeriodFields.hpp"
#include "core/verification/VerificationItems.hpp"
#include "print/PrintFormDescription.hpp"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>
#include <string>

namespace wzt {
namespace {

// Every name the window may look up: controls, their radio buttons and calendar buttons, the
// section headers, the scroll boxes and the link rows.
std::set<std::string, std::less<>> KnownNames() {
  // Every name the window may look up goes into one set. Only membership is checked later, so a
  // name listed twice costs nothing.
  std::set<std::string, std::less<>> names;
  for (const ControlSpec& entry : FormControls()) {
    names.insert(entry.Name);
    for (const RadioButtonSpec& button : entry.RadioButtons) names.insert(button.Name);
    // A control with a date picker also owns a calendar button named after it plus "_Btn".
    if (entry.DatePicker) names.insert(entry.Name + "_Btn");
  }
  for (const SectionSpec& section : FormSections()) names.insert(section.Name);
  // Pages without a scroll box are skipped, so "" never becomes a known name.
  for (const PageSpec& page : FormPages())
    if (!page.ScrollBox.empty()) names.insert(page.ScrollBox);
  for (const AttachmentLinkSpec& link : AttachmentLinks()) names.insert(link.Name);
  for (const std::string& panel : WindowPanels()) names.insert(panel);
  return names;
}

// Rules refer to one answer of a question, so only radio-button names count as conditions.
std::set<std::string, std::less<>> RadioButtonNames() {
  std::set<std::string, std::less<>> names;
  for (const ControlSpec& entry : FormControls())
    for (const RadioButtonSpec& button : entry.RadioButtons) names.insert(button.Name);
  return names;
}

// The ids of the template's elements, per-task ones under their base names.
std::set<std::string, std::less<>> TemplateIds(bool boundOnly) {
  pugi::xml_document doc;
  const std::string_view text = GetResource("XMLTEMPLATE");
  // A non-fatal check: if the template fails to parse, the set comes back empty and the callers'
  // count and lookup checks fail instead.
  EXPECT_TRUE(doc.load_buffer(text.data(), text.size()));
  std::set<std::string, std::less<>> ids;
  for (const pugi::xpath_node& found : doc.select_nodes("//*[@id]")) {
    pugi::xml_node element = found.node();
    const std::string classes = element.attribute("class").value();
    // An element counts as bound when it has a "crc" attribute or its class list contains one of
    // the two grid classes. A substring match lets other classes stand beside them.
    const bool bound = element.attribute("crc") || classes.find("TStringGridEx") != std::string::npos ||
                       classes.find("TEMPL_grid") != std::string::npos;
    if (!boundOnly || bound) ids.insert(element.attribute("id").value());
  }
  return ids;
}

TEST(Catalogue, NamesUsedByTheRulesOfTheFormAreInTheDescription) {
  const auto known = KnownNames();
  const auto answers = RadioButtonNames();
  for (const ControlSpec& entry : FormControls()) {
    SCOPED_TRACE(entry.Name);
    // AppliesWhen, AnswerableWhen, EnabledWhen, BlocksWhileFilled and AlwaysTicked must each name
    // a radio button, not a control.
    if (!entry.AppliesWhen.empty()) {
      EXPECT_TRUE(answers.count(entry.AppliesWhen)) << entry.AppliesWhen;
    }
    if (!entry.AnswerableWhen.empty()) {
      EXPECT_TRUE(answers.count(entry.AnswerableWhen)) << entry.AnswerableWhen;
      // ASSERT stops this entry before `back()` could be called on an empty list.
      ASSERT_GE(entry.RadioButtons.size(), 2u);
      EXPECT_EQ(entry.RadioButtons.back().Caption, "Nie dotyczy");
    }
    for (const std::string* answer : {&entry.EnabledWhen, &entry.BlocksWhileFilled}) {
      if (!answer->empty()) {
        EXPECT_TRUE(answers.count(*answer)) << *answer;
      }
    }
    if (!entry.EnabledUnless.empty()) {
      // EnabledUnless is the one condition that names a check box rather than an answer.
      const ControlSpec* box = FindControlSpec(entry.EnabledUnless);
      EXPECT_TRUE(box && box->Kind == ControlKind::CheckBox) << entry.EnabledUnless;
    }
    if (!entry.AlwaysTicked.empty()) {
      EXPECT_TRUE(answers.count(entry.AlwaysTicked)) << entry.AlwaysTicked;
    }
    if (!entry.ListColumns.empty()) {
      EXPECT_EQ(entry.Kind, ControlKind::ExtendedGrid);
    }
    EXPECT_TRUE(known.count(entry.Container)) << entry.Container;
    if (!entry.Section.empty()) {
      EXPECT_TRUE(known.count(entry.Section)) << entry.Section;
    }
  }
  for (const AttachmentLinkSpec& link : AttachmentLinks()) {
    const ControlSpec* row = FindControlSpec(link.Row);
    // A link row must be a radio panel captioned with the link's RowLabel, and its target page
    // must give an attachment caption.
    EXPECT_TRUE(row && row->Kind == ControlKind::RadioPanel && row->Caption == link.RowLabel) << link.Row;
    EXPECT_FALSE(PageOf(link.Target).Attachment.Caption.empty()) << link.Name;
  }
  for (const std::string& name : TaskContainerNames()) EXPECT_TRUE(known.count(name)) << name;
  for (std::string_view name : {kPastGrantsGrid, kPastGrantsGrantedField, kPastGrantsSettledField})
    EXPECT_TRUE(known.count(name)) << name;
}

TEST(Catalogue, FieldsThePeriodSumsReadAndWriteAreInTheDescription) {
  const auto known = KnownNames();
  std::set<std::string, std::less<>> used;
  // The reader records each field the sums ask for and answers "1", so every calculation has a
  // number to work with.
  const FieldReader read = [&](std::string_view field) {
    used.emplace(field);
    return std::string("1");
  };
  for (int period = 1; period <= kPeriodSheets; ++period) {
    for (const FieldText& written : B3PeriodSums(period, read)) used.insert(written.Field);
    // Totals are checked only from period 2 on, while sums are checked for every period.
    if (period > 1)
      for (const FieldText& written : B9PeriodTotals(period, read)) used.insert(written.Field);
  }
  // A lower bound keeps the name check from passing when no field is read at all.
  EXPECT_GT(used.size(), 50u);
  for (const std::string& name : used) EXPECT_TRUE(known.count(name)) << name;
}

TEST(Catalogue, EveryNameTheVerificationReadsIsInTheDescription) {
  const auto known = KnownNames();
  std::vector<VerificationItem> items = ApplicationItems();
  items.insert(items.end(), TaskItems().begin(), TaskItems().end());
  for (int period = 2; period <= kPeriodSheets; ++period) {
    const auto later = FurtherYearItems(period);
    items.insert(items.end(), later.begin(), later.end());
  }
  for (const VerificationItem& item : items) {
    if (item.Kind == ItemKind::FurtherYears) continue;
    EXPECT_TRUE(known.count(item.Field)) << item.Field;
    // An item with no caption of its own, and not marked SameCaption, is reported under its
    // control's VerificationCaption, so that caption must exist.
    if (item.Caption.empty() && !item.SameCaption) {
      const ControlSpec* entry = FindControlSpec(item.Field);
      EXPECT_TRUE(entry && !entry->VerificationCaption.empty()) << item.Field << " has no caption to report under";
    }
  }
}

// The print forms read the elements of the controls they name; a control the window alone has
// lends them only its caption.
TEST(Catalogue, EveryControlThePrintFormsNameIsInTheDescriptionAndTheTemplate) {
  const auto known = KnownNames();
  const auto ids = TemplateIds(false);
  const std::vector<std::string> printed = print::PrintedControlNames();
  // The count guard keeps an empty list from passing the loop.
  EXPECT_GT(printed.size(), 150u);
  for (const std::string& name : printed) {
    const ControlSpec* entry = FindControlSpec(name);
    // ASSERT ends the test here because `entry` is dereferenced next.
    ASSERT_TRUE(entry) << name << " is printed but the form has no such control";
    // Window-only controls lend the print forms their caption alone, so they need no template
    // element.
    if (!entry->WindowOnly) {
      EXPECT_TRUE(ids.count(name)) << name << " is printed but has no element in the template";
    }
  }
}

TEST(Catalogue, StoredControlsAndTemplateElementsMatchBothWays) {
  const auto allIds = TemplateIds(false);
  // First direction: every stored control has an element among all template ids.
  for (const ControlSpec& entry : FormControls())
    if (!entry.WindowOnly) {
      EXPECT_TRUE(allIds.count(entry.Name)) << entry.Name << " has no element in the template";
    }

  const auto boundIds = TemplateIds(true);
  EXPECT_GT(boundIds.size(), 200u);
  // Second direction: every bound element has a stored control.
  for (const std::string& id : boundIds) {
    const ControlSpec* entry = FindControlSpec(id);
    EXPECT_TRUE(entry && !entry->WindowOnly) << id << " is bound but the form has no control for it";
  }
}

TEST(Catalogue, StatementFieldsSayOnScreenWhatTheVerificationListCallsThemShortly) {
  for (const char* name : {"AZ2_DataOsw", "AZ2_Data", "AZ3_DataOsw", "AZ3_Data"}) {
    const ControlSpec& entry = *FindControlSpec(name);
    EXPECT_EQ(entry.VerificationCaption, "Oświadczenie: Data") << name;
  }
  EXPECT_EQ(FindControlSpec("AZ2_DataOsw")->Caption, "Data sporządzenia oświadczenia");
  EXPECT_EQ(FindControlSpec("AZ2_Data")->Caption, "Oświadczam, iż na dzień");
  // The trailing space belongs to the expected caption.
  EXPECT_EQ(FindControlSpec("AZ3_Miejscowosc")->VerificationCaption, "Oświadczenie: Miejscowość ");
  // Elsewhere the screen says what the list says.
  EXPECT_EQ(FindControlSpec("A1_PelnaNazwa")->VerificationCaption, FindControlSpec("A1_PelnaNazwa")->Caption);
}

TEST(Catalogue, LookupIsExactAndFindsEveryEntry) {
  // Lookup returns the address of the entry inside FormControls itself. It matches names exactly,
  // so case differences and extra letters both give null.
  for (const ControlSpec& entry : FormControls()) EXPECT_EQ(FindControlSpec(entry.Name), &entry);
  EXPECT_EQ(FindControlSpec("a1_pelnanazwa"), nullptr);
  EXPECT_EQ(FindControlSpec("A1_PelnaNazwaX"), nullptr);
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

// The fields the program fills in, as the tool refuses them: the competition data, part A's two
// totals, the six sums of each period's beneficiaries, period 1's nine amounts from the budget and
// the four totals of every later period.
TEST(Catalogue, ComputedFieldsNameWhatFillsThemIn) {
  int computed = 0;
  for (const ControlSpec& entry : FormControls()) computed += !entry.ComputedBy.empty();
  // 2 competition fields, 2 part A totals, 6 sums in each of 5 periods, 9 period 1 amounts and 4
  // totals in each of 4 later periods make 59.
  EXPECT_EQ(computed, 2 + 2 + 6 * 5 + 9 + 4 * 4);
  for (const char* name : {"W_NumerKonkursu", "A9_TotalRozliczona", "B3_3_5", "B3R5_1_5", "B9_KosztyInwest",
                           "B9R2_LaczneKoszty", "B9R5_WartWkladuNiefinans"})
    EXPECT_FALSE(FindControlSpec(name)->ComputedBy.empty()) << name;
  for (const char* name : {"B9_WysSrotFinansBenefi", "B9R2_KosztyBiezace", "B3_1_1", "A1_PelnaNazwa"})
    EXPECT_TRUE(FindControlSpec(name)->ComputedBy.empty()) << name;
}

}  // namespace
}  // namespace wzt
