#include "core/document/DocumentCaches.hpp"

#include "core/xml/XmlHelpers.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

// The index finds what the walk of FindNodeById finds: every element of the tree, nested in
// ordinary elements too, the first in document order; ignoring case it finds the first of any case.
TEST(ElementIndex, FindsWhatTheWalkFinds) {
  pugi::xml_document doc;
  LoadXmlFromBytes(doc,
                   "<wniosek><div><span id=\"Pole\">1</span><p><b id=\"gleboko\"/></p></div>"
                   "<span id=\"pole\">2</span><span id=\"Pole\">3</span><container id=\"c\"><template id=\"t\">"
                   "<span id=\"w\"/></template></container></wniosek>");
  ElementIndex index;
  for (const char* id : {"Pole", "pole", "gleboko", "c", "t", "w"})
    EXPECT_EQ(index.Find(doc, id), FindNodeById(doc, id)) << id;
  EXPECT_FALSE(index.Find(doc, "POLE"));
  EXPECT_FALSE(index.Find(doc, "brak"));
  EXPECT_STREQ(index.FindIgnoringCase(doc, "POLE").child_value(), "1");
  EXPECT_EQ(index.FindIgnoringCase(doc, "GLEBOKO"), FindNodeById(doc, "gleboko"));

  // An added subtree joins the index; one whose id was known makes the order count again.
  pugi::xml_node root = doc.document_element();
  pugi::xml_node added = root.append_child("attachment");
  added.append_attribute("id") = "nowy";
  index.Added(added);
  EXPECT_EQ(index.Find(doc, "nowy"), added);
  pugi::xml_node container = FindNodeById(doc, "c");
  pugi::xml_node earlier = container.prepend_child("span");
  earlier.append_attribute("id") = "w";
  index.Added(earlier);
  EXPECT_EQ(index.Find(doc, "w"), earlier);

  // Thousands of ids, as in an application of many tasks.
  pugi::xml_node many = root.append_child("div");
  for (int i = 0; i < 20000; ++i) many.append_child("span").append_attribute("id") = ("Id_" + std::to_string(i)).c_str();
  index.Invalidate();
  for (int i = 0; i < 20000; i += 997) EXPECT_TRUE(index.Find(doc, "Id_" + std::to_string(i))) << i;
  EXPECT_TRUE(index.FindIgnoringCase(doc, "id_19999"));
}

// An element with an id inside a value is the first one in document order whose nearest
// ancestor with an id is no holder (the root's own id does not count); a subtree added after the
// index was built is looked at too.
TEST(ElementIndex, FindsTheFirstIdInsideAValue) {
  const struct {
    const char* xml;
    const char* inner;  // null: none
  } cases[] = {
      {"<wniosek id=\"w\"><span id=\"a\">1</span><container id=\"c\"><template id=\"t\"><div><span "
       "id=\"b\"/></div></template></container></wniosek>",
       nullptr},
      {"<wniosek><div id=\"grid\"><table><tr><td><span id=\"w1\"/><span id=\"w2\"/></td></tr></table></div></wniosek>",
       "w1"},
      {"<wniosek><p><span id=\"a\"><b><i id=\"w\"/></b></span></p><span id=\"x\"><i id=\"later\"/></span></wniosek>",
       "w"},
      {"<wniosek><attachment id=\"z\"><span id=\"a\"><i id=\"w\"/></span></attachment></wniosek>", "w"},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    LoadXmlFromBytes(doc, c.xml);
    ElementIndex index;
    pugi::xml_node inner = index.FirstIdInsideValue(doc);
    EXPECT_EQ(inner, c.inner ? FindNodeById(doc, c.inner) : pugi::xml_node()) << c.xml;
  }

  pugi::xml_document doc;
  LoadXmlFromBytes(doc, "<wniosek><span id=\"a\">1</span></wniosek>");
  ElementIndex index;
  EXPECT_FALSE(index.FirstIdInsideValue(doc));
  pugi::xml_node added = doc.document_element().append_child("span");
  added.append_attribute("id") = "b";
  added.append_child("i").append_attribute("id") = "wewnatrz";
  index.Added(added);
  EXPECT_EQ(index.FirstIdInsideValue(doc), FindNodeById(doc, "wewnatrz"));
}

}  // namespace
}  // namespace wzt
