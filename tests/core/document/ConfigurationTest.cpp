/*
 * Tests TConfiguration, which parses a configuration XML text into items found by id, and
 * TConfigurationItem, whose Value text is read as a boolean, float, integer or date. A
 * configuration reports bad items to the callback given to its constructor and skips them, while a
 * malformed document throws. GetItem creates and keeps an empty item for an unknown id, so HasItem
 * changes after the first lookup. The built-in CONFIG resource and the global ConfigItem,
 * ConfigValue and Configuration accessors are checked against fixed values, and RegisterBoolWord
 * changes word lists that AsBoolean consults for the rest of the process.
 */
#include "core/document/Configuration.hpp"

#include "core/Resources.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wzt {
namespace {

// Only Value is set; every other field keeps its default, so the typed readings depend on the text
// alone.
TConfigurationItem ItemWithValue(std::string value) {
  TConfigurationItem item;
  item.Value = std::move(value);
  return item;
}

std::string ConfigurationXml(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><configuration>" + std::string(body) + "</configuration>";
}

// A configuration loaded from the given body, with the reported errors collected.
struct LoadedConfiguration {
  explicit LoadedConfiguration(std::string_view body)
      : configuration(ConfigurationXml(body), [this](const std::string& message) { errors.push_back(message); }) {}
  // errors is declared before configuration, so it is constructed first: the lambda pushes into it
  // while the TConfiguration constructor is still parsing.
  std::vector<std::string> errors;
  TConfiguration configuration;
};

// ---- Typed readings ----

TEST(ConfigurationItemTest, BooleanReadsNonZeroNumbersAndTrueWordsIgnoringCase) {
  // Traced: blanks are trimmed, true words match as whole words in any case (Tak, TRUE, but not
  // Takk), and any number written with a decimal comma is true unless zero (-2, 0,5). 7.5 is no
  // number under the decimal comma, so it is false like any other text.
  const struct {
    const char* value;
    bool expected;
  } cases[] = {
      {"Tak", true},  {"tak", true},   {"TRUE", true},  {"1", true},   {"-2", true},     {"0,5", true},
      {" tak ", true}, {"Nie", false}, {"nie", false},  {"0", false},  {"0,0", false},   {"x", false},
      {"", false},    {"False", false}, {"Takk", false}, {"7.5", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemWithValue(c.value).AsBoolean(), c.expected) << '"' << c.value << '"';
}

TEST(ConfigurationItemTest, NumbersUseTheDecimalComma) {
  // IsFloat accepts a sign, surrounding blanks and a comma at either end, and rejects a dot, an
  // exponent, an inner blank, letters, a second comma, a lone sign or comma, and the empty text;
  // AsFloat then reads 0. AsInteger reads 0 for any fractional form and for 2147483648, one past
  // the int maximum, which itself is kept.
  const struct {
    const char* value;
    bool isFloat;
    double asFloat;
    int asInteger;
  } cases[] = {
      {"5", true, 5, 5},
      {"7,5", true, 7.5, 0},
      {"7.5", false, 0, 0},
      {"-2", true, -2, -2},
      {"+3", true, 3, 3},
      {" 12 ", true, 12, 12},
      {",5", true, 0.5, 0},
      {"5,", true, 5, 0},
      {"2147483647", true, 2147483647.0, 2147483647},
      {"2147483648", true, 2147483648.0, 0},
      {"", false, 0, 0},
      {",", false, 0, 0},
      {"-", false, 0, 0},
      {"1 000", false, 0, 0},
      {"1e3", false, 0, 0},
      {"12a", false, 0, 0},
      {"7,5,1", false, 0, 0},
  };
  for (const auto& c : cases) {
    const TConfigurationItem item = ItemWithValue(c.value);
    EXPECT_EQ(item.IsFloat(), c.isFloat) << '"' << c.value << '"';
    EXPECT_DOUBLE_EQ(item.AsFloat(), c.asFloat) << '"' << c.value << '"';
    EXPECT_EQ(item.AsInteger(), c.asInteger) << '"' << c.value << '"';
  }
}

TEST(ConfigurationItemTest, DateIsYearMonthDayOfARealDay) {
  // IsDate needs four-digit year, two-digit month and two-digit day joined by hyphens, blanks
  // trimmed, and a real calendar day: February 29 only in a leap year, no 31st in a 30-day month,
  // no month 0 or 13, and no year 0000.
  const struct {
    const char* value;
    bool expected;
  } cases[] = {
      {"2009-08-31", true},  {" 2009-08-31 ", true}, {"2008-02-29", true},  {"2009-02-29", false},
      {"2009-02-30", false}, {"2009-13-01", false},  {"2009-00-10", false}, {"2009-04-31", false},
      {"0000-01-01", false}, {"31.08.2009", false},  {"2009/08/31", false}, {"2009-8-31", false},
      {"2009-08-31-", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemWithValue(c.value).IsDate(), c.expected) << '"' << c.value << '"';
}

TEST(ConfigurationItemTest, RegisteredBoolWordsCountIgnoringCaseAndOnlyOnce) {
  // A word already registered, in any case, is not added again, so the list size stays the same.
  const std::size_t trueWordCount = BoolWords(true).size();
  RegisterBoolWord("TAK", true);
  EXPECT_EQ(BoolWords(true).size(), trueWordCount);

  RegisterBoolWord("Prawdziwość", true);
  // Case folding covers accented letters, but an unaccented spelling is a different word.
  EXPECT_TRUE(ItemWithValue("PRAWDZIWOŚĆ").AsBoolean());
  EXPECT_FALSE(ItemWithValue("PRAWDZIWOSC").AsBoolean());

  RegisterBoolWord("Nieprawda", false);
  EXPECT_FALSE(ItemWithValue("Nieprawda").AsBoolean());
  // A new word goes to the end of its list; registrations stay for every later test in the
  // process.
  EXPECT_EQ(BoolWords(false).back(), "Nieprawda");
}

// ---- Loading ----

TEST(ConfigurationLoadTest, ReadsTheFieldsOfAnItem) {
  // Item A's readonly TRUE sets ReadOnly and item B's yes does not. Items take the id of their
  // group, an item outside any group has none, and a value found inside another child element
  // still counts.
  LoadedConfiguration loaded(R"(
    <group id="G" name="Grupa">
      <item id="A" readonly="TRUE">
        <name>Nazwa</name><value> 7,5 </value><description>Opis</description>
      </item>
      <item id="B" readonly="yes"><value>x</value></item>
    </group>
    <item id="Outside"><extra><value>nested</value></extra></item>)");
  TConfiguration& configuration = loaded.configuration;

  const TConfigurationItem& a = configuration.GetItem("A");
  EXPECT_EQ(a.Id, "A");
  EXPECT_EQ(a.Name, "Nazwa");
  EXPECT_EQ(a.Value, " 7,5 ");  // kept as written; only the readings ignore the blanks
  EXPECT_EQ(a.Description, "Opis");
  EXPECT_TRUE(a.ReadOnly);
  EXPECT_EQ(a.Group, "G");

  const TConfigurationItem& b = configuration.GetItem("B");
  EXPECT_FALSE(b.ReadOnly);
  EXPECT_EQ(b.Name, "");
  EXPECT_EQ(b.Description, "");

  const TConfigurationItem& outside = configuration.GetItem("Outside");
  EXPECT_EQ(outside.Value, "nested");
  EXPECT_EQ(outside.Group, "");
  EXPECT_TRUE(loaded.errors.empty());
}

// An item gets a group only when its parent is the group element: one inside a section has none,
// the uppercase GROUP element still counts, and a nested item takes the innermost group id.
TEST(ConfigurationLoadTest, ItemInsideAnotherElementOfAGroupHasNoGroup) {
  LoadedConfiguration loaded(R"(<group id="G"><section><item id="Deep"><value>1</value></item></section></group>
                                <group id="Outer"><GROUP id="Inner"><item id="Nested"/></GROUP></group>)");
  EXPECT_EQ(loaded.configuration.GetItem("Deep").Value, "1");
  EXPECT_EQ(loaded.configuration.GetItem("Deep").Group, "");
  EXPECT_EQ(loaded.configuration.GetItem("Nested").Group, "Inner");
}

TEST(ConfigurationLoadTest, BadItemsAreReportedAndSkipped) {
  // An item with no id and an item in a group with no id each report their fixed message and are
  // left out, while the good item after them still loads.
  LoadedConfiguration loaded(R"(
    <item><value>no id</value></item>
    <group name="no id"><item id="InNamelessGroup"/></group>
    <group id="G"><item id="Good"><value>ok</value></item></group>)");
  EXPECT_EQ(loaded.errors, (std::vector<std::string>{
                               "TConfigurationItem.Create() >> passed node have no ID!",
                               "TConfigurationItem.Create() >> passed node parent group have no ID!",
                           }));
  EXPECT_FALSE(loaded.configuration.HasItem("InNamelessGroup"));
  EXPECT_EQ(loaded.configuration.GetItem("Good").Value, "ok");
}

// A repeated id keeps the first item and reports nothing; ids compare with case, so the lowercase
// spelling is a separate item.
TEST(ConfigurationLoadTest, FirstItemWithAnIdWinsAndIdsAreCaseSensitive) {
  LoadedConfiguration loaded(R"(
    <item id="NumerKonkursu"><value>4</value></item>
    <item id="numerkonkursu"><value>lower</value></item>
    <item id="NumerKonkursu"><value>99</value></item>)");
  EXPECT_EQ(loaded.configuration.GetItem("NumerKonkursu").Value, "4");
  EXPECT_EQ(loaded.configuration.GetItem("numerkonkursu").Value, "lower");
  EXPECT_TRUE(loaded.errors.empty());
}

TEST(ConfigurationLoadTest, UnknownIdGivesAnEmptyItemThatIsKept) {
  LoadedConfiguration loaded("<item id=\"A\" readonly=\"true\"><value>1</value></item>");
  TConfiguration& configuration = loaded.configuration;
  EXPECT_FALSE(configuration.HasItem("Nowy"));

  // The created item has the asked id, an empty value, no ReadOnly, and every reading gives false
  // or zero; a second GetItem returns the same object.
  const TConfigurationItem& created = configuration.GetItem("Nowy");
  EXPECT_EQ(created.Id, "Nowy");
  EXPECT_EQ(created.Value, "");
  EXPECT_FALSE(created.ReadOnly);
  EXPECT_FALSE(created.AsBoolean());
  EXPECT_EQ(created.AsInteger(), 0);
  EXPECT_FALSE(created.IsFloat());
  EXPECT_FALSE(created.IsDate());

  EXPECT_TRUE(configuration.HasItem("Nowy"));
  EXPECT_EQ(&configuration.GetItem("Nowy"), &created);
  EXPECT_EQ(configuration.GetItem("A").Value, "1");
}

TEST(ConfigurationLoadTest, MalformedDocumentThrows) {
  // The unclosed element makes the constructor throw before any item is read.
  EXPECT_THROW(LoadedConfiguration("<item id=\"A\">"), EXmlParseError);
}

// ---- The built-in configuration ----

TEST(BuiltInConfigurationTest, HoldsEveryItemWithItsValueGroupAndReadOnlyFlag) {
  const struct {
    const char* group;
    const char* id;
    const char* value;
  } items[] = {
      {"ConfigItemTemplate", "CIT", ""},
      {"Konkurs", "NumerKonkursu", "4"},
      {"Konkurs", "DataKonkursu", "2009-08-31"},
      {"Attachments", "UseBZ4", "Nie"},
      {"Attachments", "UseAZ4", "Tak"},
      {"Periodes", "NumberOfPeriodes", "4"},
      {"Periodes", "SkipPeriodesCount", "2"},
      {"Periodes", "PeriodesSelectorPeriod1", "1 okres, od 1 stycznia do 30 czerwca 2010 roku"},
      {"Periodes", "PeriodesSelectorPeriod2", "2 okresy, łącznie od 1 stycznia 2010 roku do 31 marca 2011 roku"},
      {"Periodes", "PeriodesSelectorPeriod3", "3 okresy, łącznie od 1 stycznia 2010 roku do 31 marca 2012 roku"},
      {"Periodes", "PeriodesSelectorPeriod4", "4 okresy, łącznie od 1 stycznia 2010 roku do 31 marca 2013 roku"},
      {"Periodes", "PeriodesSelectorPeriod5", "?"},
      {"Periodes", "Period1TabName", "Okres od 1 stycznia 2010 roku do 30 czerwca 2010 roku"},
      {"Periodes", "Period2TabName", "Okres od 1 lipca 2010 do 31 marca 2011 roku"},
      {"Periodes", "Period3TabName", "Okres od 1 kwietnia 2011 roku do 31 marca 2012 roku"},
      {"Periodes", "Period4TabName", "Okres od 1 kwietnia 2012 roku do 31 marca 2013 roku"},
      {"Periodes", "Period5TabName", "? Rok pierwszy ?"},
      {"Periodes", "Print_B3_Period1", "okresie od 1 stycznia 2010 roku do 30 czerwca 2010 roku"},
      {"Periodes", "Print_B3_Period2", "okresie od 1 lipca 2010 do 31 marca 2011 roku"},
      {"Periodes", "Print_B3_Period3", "okresie od 1 kwietnia 2011 roku do 31 marca 2012 roku"},
      {"Periodes", "Print_B3_Period4", "okresie od 1 kwietnia 2012 roku do 31 marca 2013 roku"},
      {"Periodes", "Print_B3_Period5", "? ???? ?"},
      {"Periodes", "AZ4_Description", "Harmonogram dla okresu od 1 stycznia 2010 roku do 31 marca 2011 roku."},
      {"Periodes", "AZ4_PierwszyRok", "2010"},
      {"Periodes", "AZ4_Rok1_Miesiace", "I,II,III,IV,V,VI,VII,VIII,IX,X,XI,XII"},
      {"Periodes", "AZ4_Rok2_Miesiace", "I,II,III"},
      {"Periodes", "BZ5_Description", "Budżet dla okresu od 1 stycznia 2010 roku do 30 czerwca 2010 roku."},
      {"Periodes", "BZ5_Periode1", "okresie od 2010-01-01 do 2010-06-30"},
      {"BudzetLimits", "BZ5_Section1.Percentage", "10"},
      {"BudzetLimits", "BZ5_Section4.Percentage", "10"},
      {"BudzetLimits", "BZ5_Section5.Percentage", "10"},
      {"BudzetLimits", "BZ5_Section6.Percentage", "5"},
  };
  std::vector<std::string> errors;
  // The built-in resource must parse with no reported error.
  TConfiguration configuration(GetResource("CONFIG"), [&](const std::string& message) { errors.push_back(message); });
  EXPECT_TRUE(errors.empty());
  for (const auto& expected : items) {
    SCOPED_TRACE(expected.id);
    ASSERT_TRUE(configuration.HasItem(expected.id));
    const TConfigurationItem& item = configuration.GetItem(expected.id);
    EXPECT_EQ(item.Value, expected.value);
    EXPECT_EQ(item.Group, expected.group);
    // Every listed item is read-only except CIT of the ConfigItemTemplate group.
    EXPECT_EQ(item.ReadOnly, std::string_view(expected.group) != "ConfigItemTemplate");
  }
}

TEST(BuiltInConfigurationTest, PeriodSelectorDescriptionIsTheExactText) {
  // The comparison includes the line breaks and the blanks before some of them, so the resource
  // text must keep them exactly.
  EXPECT_EQ(ConfigValue("PeriodesSelectorDescription"),
            "Zadanie może obejmować od trzech do czterech okresów, o przedziałach czasowych:\n"
            "    1) od dnia 1 stycznia 2010 roku do dnia 30 czerwca 2010 roku,\n"
            "    2) od dnia 1 lipca 2010 do dnia 31 marca 2011 roku,\n"
            "    3) od dnia 1 kwietnia 2011 roku do dnia 31 marca 2012 roku,\n"
            "    4) od dnia 1 kwietnia 2012 roku do dnia 31 marca 2013 roku.\n"
            "\n"
            "Złożenie wniosku w ramach czwartego konkursu jest równoznaczne z ubieganiem się o zawarcie\n"
            "umowy dwuletniej lub trzyletniej (obejmującej maksymalnie okres od dnia 1 stycznia 2010 roku \n"
            "do dnia 31 marca 2013 roku). \n"
            "Nie jest dopuszczalne ubieganie się o zawarcie umowy obejmującej wyłącznie jeden rok realizacji projektu.\n"
            "\n"
            "Na ile okresów to zadanie zostało zaplanowane:");
}

TEST(BuiltInConfigurationTest, GlobalAccessorsReadTheBuiltInValues) {
  // The global accessors read the built-in items; ConfigValue finds no item for a lowercase id,
  // and ConfigItem returns the very item held by Configuration().
  EXPECT_TRUE(ConfigItem("UseAZ4").AsBoolean());
  EXPECT_FALSE(ConfigItem("UseBZ4").AsBoolean());
  EXPECT_EQ(ConfigItem("NumberOfPeriodes").AsInteger(), 4);
  EXPECT_DOUBLE_EQ(ConfigItem("BZ5_Section6.Percentage").AsFloat(), 5);
  EXPECT_TRUE(ConfigItem("DataKonkursu").IsDate());
  EXPECT_EQ(ConfigValue("useaz4"), "");
  EXPECT_EQ(&ConfigItem("UseAZ4"), &Configuration().GetItem("UseAZ4"));
}

TEST(BuiltInConfigurationTest, UnknownIdJoinsTheGlobalConfiguration) {
  // Looking up an unknown id through ConfigItem adds it to the global configuration for the rest
  // of the process, so this holds only if nothing earlier looked up Nowy.
  EXPECT_FALSE(Configuration().HasItem("Nowy"));
  EXPECT_EQ(ConfigItem("Nowy").Value, "");
  EXPECT_TRUE(Configuration().HasItem("Nowy"));
}

}  // namespace
}  // namespace wzt
