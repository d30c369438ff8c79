/*
 * Exercises the XML layer built on pugixml. It loads bytes or a stream with strict checks and
 * Polish error messages, and saves with a fixed UTF-8 declaration. It also covers finding elements
 * by id and class, reading and writing field values stored as Base64 of Windows-1250 text, copying
 * nodes between documents, and walking or pruning a subtree with TXmlterator. Several refusal
 * tests check that a document which fails to load is left with no children. Reading and writing a
 * value depend on the element kind, so input, span, td and textarea are covered separately.
 */
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/Alongside.hpp"
#include "core/xml/XmlIterator.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace wzt {
namespace {

// Parse lets EXmlParseError escape on refused input, so it is given only text that the test means
// to be accepted.
pugi::xml_document Parse(std::string_view xml) {
  pugi::xml_document doc;
  LoadXmlFromBytes(doc, xml);
  return doc;
}

// A missing id records a test failure but still returns the null node. The test goes on, and later
// checks on that node fail too.
pugi::xml_node Node(const pugi::xml_document& doc, std::string_view id) {
  pugi::xml_node node = FindNodeById(doc, id);
  EXPECT_TRUE(node) << id;
  return node;
}

TEST(LoadXml, KeepsCommentsAndDeclarationDropsWhitespaceText) {
  auto doc = Parse(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<wniosek>\n  <!-- Sekcja A1 -->\n  <span id=\"a\"> tekst </span>\n  <span id=\"b\"><![CDATA[x<y]]></span>\n</wniosek>");
  EXPECT_EQ(doc.first_child().type(), pugi::node_declaration);
  pugi::xml_node root = doc.document_element();
  EXPECT_EQ(root.first_child().type(), pugi::node_comment);
  // The root has three children: the comment and both spans. The whitespace-only texts between
  // them are gone.
  EXPECT_EQ(std::distance(root.begin(), root.end()), 3);
  EXPECT_EQ(GetNodeValue(Node(doc, "a")), " tekst ");  // only whitespace-only text goes
  EXPECT_EQ(GetNodeValue(Node(doc, "b")), "x<y");
}

TEST(LoadXml, ByteOrderMarkIsReadLikeItsAbsence) {
  const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><wniosek><span id=\"a\">VGFr</span></wniosek>";
  auto plain = Parse(body);
  // The UTF-8 byte order mark in front is skipped both by the byte loader and by the stream
  // loader.
  auto marked = Parse("\xEF\xBB\xBF" + body);
  EXPECT_STREQ(FindNodeById(marked, "a").child_value(), "VGFr");
  std::istringstream stream("\xEF\xBB\xBF" + body);
  pugi::xml_document fromStream;
  LoadXmlFromStream(fromStream, stream);
  EXPECT_TRUE(FindNodeById(fromStream, "a"));
}

TEST(LoadXml, MalformedInputFailsWithPolishMessageAndPosition) {
  const struct {
    std::string xml;
    int line;
    std::string phrase;
  } cases[] = {
      {"", 1, "brak elementu głównego"},
      {"<wniosek>\n<span></div>\n</wniosek>", 2, "nie pasuje"},
      {"<wniosek>\n\n  <span id=\"x></span>", 3, "atrybut"},
      {std::string("\x00\x01\x02garbage", 10), 1, ""},
      {std::string(300, '<'), 1, ""},
  };
  // An empty phrase is found in any message. So the binary input and the all-'<' input check only
  // the line, the fixed header and a non-empty parser description.
  for (const auto& c : cases) {
    pugi::xml_document doc;
    try {
      LoadXmlFromBytes(doc, c.xml);
      ADD_FAILURE() << "accepted: " << c.xml;
    } catch (const EXmlParseError& e) {
      EXPECT_EQ(e.Line, c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find("Plik nie jest poprawnym dokumentem XML"), std::string::npos);
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
      EXPECT_FALSE(e.ParserDescription.empty());
    }
    // A refused load leaves the document with no children.
    EXPECT_FALSE(doc.first_child());
  }
}

TEST(LoadXml, RefusesRunawayNestingAndNeverFetchesEntities) {
  // nested(d, x) wraps x in d - 1 elements, so with a single-element innermost the deepest element
  // sits at level d. 256 levels load, and 257 are refused whether the innermost element is empty
  // or holds text.
  auto nested = [](int depth, const std::string& innermost) {
    std::string xml;
    for (int i = 1; i < depth; ++i) xml += "<a>";
    xml += innermost;
    for (int i = 1; i < depth; ++i) xml += "</a>";
    return xml;
  };
  pugi::xml_document doc;
  EXPECT_NO_THROW(LoadXmlFromBytes(doc, nested(256, "<b>tekst</b>")));
  for (const std::string& deep : {nested(257, "<b>tekst</b>"), nested(257, "<b/>"), nested(5000, "<b/>")}) {
    try {
      LoadXmlFromBytes(doc, deep);
      ADD_FAILURE() << "accepted " << deep.size() << " bytes";
    } catch (const EXmlParseError& e) {
      EXPECT_NE(std::string(e.what()).find("zbyt głęboko zagnieżdżone elementy"), std::string::npos) << e.what();
    }
  }

  auto withEntity = Parse(
      "<!DOCTYPE w [<!ENTITY ext SYSTEM \"file:///etc/passwd\">]><w><span id=\"a\">&ext;</span></w>");
  // The external entity is not expanded: its reference stays in the value as literal text.
  EXPECT_EQ(GetNodeValue(Node(withEntity, "a")), "&ext;");
}

TEST(SaveXml, WritesTheStandardDeclarationAndRoundTrips) {
  auto doc = Parse("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><wniosek><!-- Część A --><span id=\"a\"/></wniosek>");
  SetNodeValue(Node(doc, "a"), "Zażółć");
  std::string text = SaveXmlToString(doc);
  // Saving writes the UTF-8 standalone declaration even though the input declared ISO-8859-2.
  // Saving the reread text gives the same bytes again.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u) << text;
  auto again = Parse(text);
  EXPECT_EQ(GetNodeValue(Node(again, "a")), "Zażółć");
  EXPECT_EQ(SaveXmlToString(again), text);
  EXPECT_NE(text.find("<!-- Część A -->"), std::string::npos);
}

TEST(SaveXml, ProcessingInstructionsKeepTheTreeAsItWasRead) {
  // Text split by an instruction stays two texts: the element is no value before or after saving.
  auto doc = Parse("<wniosek><span id=\"a\">VGFr<?pi x?>VGFr</span></wniosek>");
  auto again = Parse(SaveXmlToString(doc));
  for (const pugi::xml_document* d : {&doc, &again}) {
    // The children are text, instruction, text. The loader keeps processing instructions and
    // saving writes them back, so the reread tree has the same three children.
    EXPECT_EQ(std::distance(Node(*d, "a").begin(), Node(*d, "a").end()), 3);
    EXPECT_FALSE(IsValueNode(Node(*d, "a")));
  }
}

TEST(FindNodeById, SearchesDocumentOrderFromTheRootItself) {
  auto doc = Parse("<w id=\"root\"><a id=\"x\"><b id=\"dup\"/></a><c id=\"dup\" n=\"2\"/><d ID=\"x2\"/></w>");
  // The search includes the node it starts from and returns the first match in document order. It
  // compares the attribute name id and its value case-sensitively, so X and the ID attribute find
  // nothing.
  EXPECT_EQ(FindNodeById(doc, "root"), doc.document_element());
  EXPECT_STREQ(FindNodeById(doc, "dup").name(), "b");
  EXPECT_FALSE(FindNodeById(doc, "X"));
  EXPECT_FALSE(FindNodeById(doc, "x2"));
  EXPECT_STREQ(FindNodeById(Node(doc, "x"), "dup").name(), "b");
}

TEST(HasClass, MatchesWholeTokensIgnoringCase) {
  auto doc = Parse("<w><a id=\"a\" class=\"TEMPL_grid Harmonogram\"/><b id=\"b\" class=\"TEMPL_repeatableX\"/>"
                   "<c id=\"c\"/><d id=\"d\" class=\"x  templ_radio\"/></w>");
  EXPECT_TRUE(HasClass(Node(doc, "a"), "harmonogram"));
  EXPECT_TRUE(HasClass(Node(doc, "a"), "TEMPL_GRID"));
  // Tokens are split on whitespace and compared whole, so a class that only begins with the wanted
  // name does not match. Runs of spaces are fine, and a null node gives false.
  EXPECT_FALSE(HasClass(Node(doc, "b"), "TEMPL_repeatable"));
  EXPECT_FALSE(HasClass(Node(doc, "c"), "x"));
  EXPECT_TRUE(HasClass(Node(doc, "d"), "TEMPL_Radio"));
  EXPECT_FALSE(HasClass(pugi::xml_node(), "x"));
}

TEST(NodeValue, ReadsByElementKindAndMark) {
  auto doc = Parse(
      "<w>"
      "<input id=\"in_plain\" value=\"VGFr\"/>"
      "<input id=\"in_b64\" value=\"VGFr\" value_encoding=\"base64\"/>"
      "<input id=\"in_none\"/>"
      "<span id=\"plain\">Tak</span>"
      "<span id=\"upper\" encoding=\"BASE64\">VGFr</span>"
      "<span id=\"b64\" encoding=\"base64\">erM=</span>"
      "<span id=\"two\">VGFr<!-- c --></span>"
      "<td id=\"nested\"><span encoding=\"base64\">VGFr</span></td>"
      "<td id=\"viainput\"><input value=\"VGFr\" value_encoding=\"base64\"/></td>"
      "<textarea id=\"ta\" encoding=\"base64\">QQ==</textarea>"
      "<span id=\"empty\"/>"
      "</w>");
  // Only a lower-case base64 mark decodes; BASE64 leaves the text as stored. A td whose only child
  // carries the value reads through that child. Text mixed with a comment, an empty span and an
  // input without a value all read as empty.
  const std::pair<std::string, std::string> cases[] = {
      {"in_plain", "VGFr"}, {"in_b64", "Tak"}, {"in_none", ""},   {"plain", "Tak"},     {"upper", "VGFr"},
      {"b64", "zł"},        {"two", ""},       {"nested", "Tak"}, {"viainput", "Tak"}, {"ta", "A"},
      {"empty", ""},
  };
  for (const auto& [id, value] : cases) EXPECT_EQ(GetNodeValue(Node(doc, id)), value) << id;
  EXPECT_TRUE(IsValueNode(Node(doc, "nested")));
  EXPECT_FALSE(IsValueNode(Node(doc, "two")));
  EXPECT_FALSE(IsValueNode(Node(doc, "empty")));
  EXPECT_FALSE(IsValueNode(Node(doc, "in_none")));
}

TEST(NodeValue, StoresBase64OfWindows1250WithItsMark) {
  auto doc = Parse(
      "<w><span id=\"s\"/><input id=\"i\"/><textarea id=\"t\">stare<!--x--></textarea>"
      "<span id=\"si\">x<input/></span><span id=\"txt\"><!--c-->old</span><td id=\"elem\"><span/></td></w>");
  // The value is converted to Windows-1250, Base64-encoded, stored as the text and marked with
  // encoding=base64. Reading it back undoes each step.
  SetNodeValue(Node(doc, "s"), "1 234,56 zł");
  EXPECT_STREQ(Node(doc, "s").child_value(), "MSAyMzQsNTYgerM=");
  EXPECT_STREQ(Node(doc, "s").attribute("encoding").value(), "base64");
  EXPECT_EQ(GetNodeValue(Node(doc, "s")), "1 234,56 zł");

  // An input instead keeps the encoded value in its value attribute and the mark in
  // value_encoding.
  SetNodeValue(Node(doc, "i"), "ffffffff");
  EXPECT_STREQ(Node(doc, "i").attribute("value").value(), "ZmZmZmZmZmY=");
  EXPECT_STREQ(Node(doc, "i").attribute("value_encoding").value(), "base64");

  SetNodeValue(Node(doc, "t"), "Wiersz 1\r\nWiersz 2");
  // The old text and the comment are replaced by a single text child, and CR LF survives the round
  // trip.
  EXPECT_EQ(std::distance(Node(doc, "t").begin(), Node(doc, "t").end()), 1);
  EXPECT_EQ(GetNodeValue(Node(doc, "t")), "Wiersz 1\r\nWiersz 2");

  SetNodeValue(Node(doc, "si"), "Tak");  // the child input takes it, the text stays
  EXPECT_STREQ(Node(doc, "si").child("input").attribute("value").value(), "VGFr");
  EXPECT_STREQ(Node(doc, "si").first_child().value(), "x");

  SetNodeValue(Node(doc, "txt"), "Tak");  // the first text child, after the comment
  EXPECT_STREQ(Node(doc, "txt").last_child().value(), "VGFr");

  // Unlike reading, writing does not go through a td's element child: the inner span gets no text
  // and the td gets no mark.
  SetNodeValue(Node(doc, "elem"), "Tak");  // only an element child: nothing stored
  EXPECT_FALSE(Node(doc, "elem").attribute("encoding"));
  EXPECT_FALSE(Node(doc, "elem").first_child().first_child());

  // An empty value clears the text but keeps the encoding mark.
  SetNodeValue(Node(doc, "s"), "");
  EXPECT_EQ(GetNodeValue(Node(doc, "s")), "");
  EXPECT_STREQ(Node(doc, "s").attribute("encoding").value(), "base64");

  SetNodeValue(Node(doc, "s"), "Ελλάδα");  // no Windows-1250 form: kept as question marks
  // Six characters go in and six question marks come out, one per character rather than one per
  // UTF-8 byte.
  EXPECT_EQ(GetNodeValue(Node(doc, "s")), "??????");
}

TEST(CopyNode, CopiesAcrossDocumentsShallowOrDeep) {
  auto source = Parse("<w><template id=\"t\" class=\"TEMPL_repeatable\"><!-- B1 --><span id=\"x\" crc=\"text\">QQ==</span>"
                      "<![CDATA[c]]></template></w>");
  auto target = Parse("<wniosek/>");
  // The deep copy is added under the target and serializes exactly like the source, comment and
  // CDATA included.
  pugi::xml_node deep = CopyNode(target.document_element(), Node(source, "t"), true);
  EXPECT_EQ(NodeToXmlText(deep), NodeToXmlText(Node(source, "t")));
  // A shallow copy takes the element with its attributes but none of its children.
  pugi::xml_node shallow = CopyNode(target.document_element(), Node(source, "t"), false);
  EXPECT_STREQ(shallow.attribute("class").value(), "TEMPL_repeatable");
  EXPECT_FALSE(shallow.first_child());
  EXPECT_EQ(std::distance(target.document_element().begin(), target.document_element().end()), 2);
}

TEST(CopyNode, RefusesNodesItCannotCopyBeforeAddingAnything) {
  auto source = Parse("<?xml version=\"1.0\"?><w><a><?pi data?></a></w>");
  auto target = Parse("<wniosek/>");
  pugi::xml_document withPi;
  withPi.load_string("<w><a><?pi data?></a></w>", pugi::parse_default | pugi::parse_pi);
  // The declaration, the whole document and an element holding a processing instruction are each
  // refused. withPi is loaded straight through pugixml with parse_pi.
  for (pugi::xml_node bad : {source.first_child(), pugi::xml_node(source), withPi.document_element()}) {
    try {
      CopyNode(target.document_element(), bad, true);
      ADD_FAILURE();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "CopyNode() >> unsupported ");
    }
  }
  // The refusal comes before anything is appended: the target still has no children after all
  // three attempts.
  EXPECT_FALSE(target.document_element().first_child());
}

std::vector<std::string> Walk(pugi::xml_node root, std::string_view text, std::string_view attribute, TXmltMode mode) {
  std::vector<std::string> seen;
  for (TXmlterator it(root, text, attribute, mode); !it.End(); it.Next()) {
    pugi::xml_node n = it.Current();
    // Elements are recorded by name and other nodes as # followed by their value, so text and
    // comments show up in the sequence.
    seen.push_back(n.type() == pugi::node_element ? std::string(n.name()) : "#" + std::string(n.value()));
  }
  return seen;
}

TEST(TXmlterator, WalksBelowRootInDocumentOrderByMode) {
  auto doc = Parse("<r id=\"r\"><a id=\"1\" crc=\"text\"><b class=\"X y\">t</b><!--k--></a><item><c crc=\"cash\"/>"
                   "<item id=\"n\"/></item></r>");
  pugi::xml_node root = doc.document_element();
  using V = std::vector<std::string>;
  // The walk starts below the root and goes in document order. itAny also yields text and
  // comments, itElement yields only elements, and itClass matches a class token ignoring case, so
  // x finds class X.
  EXPECT_EQ(Walk(root, "", "", itAny), (V{"a", "b", "#t", "#k", "item", "c", "item"}));
  EXPECT_EQ(Walk(root, "", "", itElement), (V{"a", "b", "item", "c", "item"}));
  EXPECT_EQ(Walk(root, "item", "", itNodeName), (V{"item", "item"}));
  EXPECT_EQ(Walk(root, "", "crc", itHasAttribute), (V{"a", "c"}));
  EXPECT_EQ(Walk(root, "cash", "crc", itAttributeValue), (V{"c"}));
  EXPECT_EQ(Walk(root, "x", "", itClass), (V{"b"}));
  EXPECT_EQ(Walk(root, "", "id", itHasAttribute), (V{"a", "item"}));  // never the root
  auto leaf = Parse("<r id=\"r\"/>");
  // A root with no children, or a null root, gives an iterator that is already at its end.
  EXPECT_TRUE(TXmlterator(leaf.document_element(), "", "id", itHasAttribute).End());
  EXPECT_TRUE(TXmlterator(pugi::xml_node(), "", "", itAny).End());
}

TEST(TXmlterator, CollectAndRemoveTakesOutEveryMatch) {
  auto doc = Parse("<w><container><template class=\"TEMPL_repeatable\"><tr class=\"TEMPL_repeatable\"/></template>"
                   "</container><span id=\"keep\"/><attachment class=\"a TEMPL_REPEATABLE\"/>"
                   "<table><tr class=\"TEMPL_repeatable\"/><tr class=\"TEMPL_repeatable\"/></table></w>");
  // There are four removals. The template counts once and takes its inner tr with it. The
  // attachment matches through a case-insensitive token, and the table loses both rows.
  EXPECT_EQ(RemoveMatchingNodes(doc.document_element(), "TEMPL_repeatable", "", itClass), 4u);
  EXPECT_EQ(NodeToXmlText(doc.document_element()), "<w><container/><span id=\"keep\"/><table/></w>");

  // Texts on both sides of a removed node become one, as saving and reading again would make them.
  auto mixed = Parse("<w><span id=\"s\">VG<tr class=\"TEMPL_repeatable\"/>Fr</span></w>");
  RemoveMatchingNodes(mixed.document_element(), "TEMPL_repeatable", "", itClass);
  EXPECT_TRUE(IsValueNode(Node(mixed, "s")));
  EXPECT_EQ(GetNodeValue(Node(mixed, "s")), "VGFr");
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

// pugixml accepts much that XML forbids; a file that loads must read the same in every program.
TEST(LoadXml, RefusesWhatAConformingParserRefuses) {
  const struct {
    std::string xml;
    std::string phrase;
  } cases[] = {
      {std::string("<wniosek/>\0śmieci", 18), "niedozwolony znak sterujący"},
      {"<wniosek/>śmieci", "treść po elemencie głównym"},
      {"<wniosek/><wniosek/>", "treść po elemencie głównym"},
      {"tekst<wniosek/>", "treść przed elementem głównym"},
      {"<wniosek>A & B</wniosek>", "znak „&” poza odwołaniem"},
      {"<wniosek a=\"A & B\"/>", "znak „&” poza odwołaniem"},
      {"<wniosek>&nieznana;</wniosek>", "odwołanie do nieznanej encji"},
      {"<wniosek>&#1;</wniosek>", "odwołanie do niedozwolonego znaku"},
      {"<wniosek>&#xZZ;</wniosek>", "błędne odwołanie do znaku"},
      {"<wniosek>\x1b[2J</wniosek>", "niedozwolony znak sterujący"},
      {"<wniosek a=\"\x07\"/>", "niedozwolony znak sterujący"},
      {"<wniosek a=\"<\"/>", "znak „<” w wartości atrybutu"},
      {"<wniosek a=\"1\" a=\"2\"/>", "powtórzony atrybut"},
      {"<wniosek>]]></wniosek>", "„]]>” w tekście"},
      {"<wniosek>\xC5</wniosek>", "niepoprawny znak UTF-8"},
      {"<wniosek>\xEF\xBF\xBF</wniosek>", "niedozwolony znak"},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    try {
      LoadXmlFromBytes(doc, c.xml);
      ADD_FAILURE() << "accepted: " << c.xml;
    } catch (const EXmlParseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << c.xml << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("(wiersz 1, kolumna "), std::string::npos) << e.what();
    }
    EXPECT_FALSE(doc.first_child());
  }
}

// The scan passes over plain text in long strides: a refused character is found at every place
// of a long text or attribute value (across two strides and the bytes after them), and what is
// allowed there is not refused.
TEST(LoadXml, RefusesAtEveryPlaceOfALongText) {
  const struct {
    std::string inside;
    std::string phrase;
    bool inAttributesToo;
  } cases[] = {
      {"\x01", "niedozwolony znak sterujący", true},
      {"\xC5", "niepoprawny znak UTF-8", true},
      {"&", "znak „&” poza odwołaniem", true},
      {"]]>", "„]]>” w tekście", false},
  };
  for (std::size_t before = 0; before < 40; ++before) {
    const std::string plain(before, 'x');
    for (const auto& c : cases) {
      std::vector<std::string> refused{"<w>" + plain + c.inside + plain + "</w>"};
      if (c.inAttributesToo) refused.push_back("<w a=\"" + plain + c.inside + plain + "\"/>");
      for (const std::string& xml : refused) {
        pugi::xml_document doc;
        try {
          LoadXmlFromBytes(doc, xml);
          ADD_FAILURE() << "accepted: " << xml;
        } catch (const EXmlParseError& e) {
          EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << xml << ": " << e.what();
        }
      }
    }
    pugi::xml_document doc;
    // A < inside an attribute value is refused at every offset as well. An attribute accepts the
    // other quote character, a non-ASCII letter and &amp;, and text accepts both quotes and ]]
    // without >.
    EXPECT_THROW(LoadXmlFromBytes(doc, "<w a=\"" + plain + "<" + plain + "\"/>"), EXmlParseError) << before;
    const std::string allowed = plain + "ż\"'&amp;]]" + plain;
    EXPECT_NO_THROW(LoadXmlFromBytes(doc, "<w a='" + plain + "\"ż&amp;" + plain + "'>" + allowed + "</w>")) << before;
  }
}

// A large file is checked while it is parsed: a refusal says what and where as for a small one,
// and a file the parser reads in another encoding than UTF-8 is checked in that encoding.
TEST(LoadXml, ALargeFileIsCheckedAsASmallOne) {
  std::string lines;
  // Each filler line is 63 bytes, so dividing by 60 and adding one line gives at least
  // kTwoThreadsFromBytes bytes, which the assertion confirms.
  const int fillerLines = static_cast<int>(kTwoThreadsFromBytes / 60) + 1;
  for (int i = 0; i < fillerLines; ++i) lines += "<p a=\"" + std::string(40, 'x') + "\">" + std::string(10, 'y') + "</p>\n";
  ASSERT_GE(lines.size(), kTwoThreadsFromBytes);
  const struct {
    std::string fault;
    std::string phrase;
    int column;
  } cases[] = {
      {"A & B", "znak „&” poza odwołaniem", 5},
      {"\xC5", "niepoprawny znak UTF-8", 3},
      {"<p a=\"1\" a=\"2\"/>", "powtórzony atrybut", 12},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    try {
      LoadXmlFromBytes(doc, "<w>\n" + lines + "  " + c.fault + "</w>");
      ADD_FAILURE() << "accepted: " << c.fault;
    } catch (const EXmlParseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
      // The fault sits on the line after <w> and all the filler lines. Its column counts the two
      // leading spaces, so & is column 5, the bad byte column 3 and the second a column 12.
      EXPECT_EQ(e.Line, fillerLines + 2) << e.what();
      EXPECT_NE(std::string(e.what()).find("kolumna " + std::to_string(c.column) + ")"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(doc.first_child());
  }
  pugi::xml_document doc;
  LoadXmlFromBytes(doc, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><w>" + lines + "caf\xE9</w>");
  // Under the ISO-8859-1 declaration the single trailing byte comes out as two UTF-8 bytes. The
  // newline that ends the last filler line is part of the same text node.
  EXPECT_STREQ(doc.document_element().last_child().value(), "\ncaf\xC3\xA9");
}

TEST(LoadXml, AcceptsWhatXmlAllows) {
  const std::string accepted[] = {
      "<?xml version=\"1.0\"?>\n<!-- przed -->\n<wniosek a='&amp;&lt;&gt;&quot;&apos;&#65;&#x42;'>A &amp; B<![CDATA[ & < ]]>"
      "<?pi & ?><!-- & --></wniosek>\n<!-- po --><?pi po?>\n",
      "<!DOCTYPE wniosek [<!ENTITY e \"x\"> <!ATTLIST wniosek a CDATA '>'>]><wniosek>&e;</wniosek>",
      "<wniosek a=\"zażółć\" b='\"'>\t\r\n</wniosek  >",
      "\xEF\xBB\xBF<wniosek/>",
  };
  // These inputs are accepted: all five predefined entities and character references, & and <
  // inside CDATA, an instruction and a comment inside the root, and comments and instructions
  // after the root. So are an internal DTD subset whose entity &e; resolves, whitespace before the
  // end tag's >, and a leading byte order mark.
  for (const std::string& xml : accepted) {
    pugi::xml_document doc;
    EXPECT_NO_THROW(LoadXmlFromBytes(doc, xml)) << xml;
  }
  // The same document in UTF-16 is checked as well.
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character followed by a zero byte, after the FF FE mark, is little-endian UTF-16.
  // The unescaped & is still refused in that encoding.
  for (char c : std::string("<wniosek>A & B</wniosek>")) utf16 += std::string{c, '\0'};
  pugi::xml_document doc;
  EXPECT_THROW(LoadXmlFromBytes(doc, utf16), EXmlParseError);
}

// The checksum reads stored text as Windows-1250, where "ą" is one character outside Base64's
// alphabet; the value read must be the one those same bytes give, not one with a zero per UTF-8 byte.
TEST(NodeValue, NonAsciiCharactersInBase64DecodeAsTheChecksumReadsThem) {
  auto doc = Parse("<wniosek><span id=\"a\" encoding=\"base64\">YW\xC4\x85Jj</span></wniosek>");
  EXPECT_EQ(GetNodeValue(Node(doc, "a")), "a`\t");
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

// A file is read as its declaration says, or refused: never read in the wrong code page, which
// would make it unreadable once saved in UTF-8.
TEST(LoadXml, ReadsWindows1250AndRefusesEncodingsItCannotRead) {
  pugi::xml_document doc;
  LoadXmlFromBytes(doc, "<?xml version=\"1.0\" encoding=\"windows-1250\"?><wniosek><!-- \xB9\x9C --><span "
                        "id=\"a\">\xA3\xF3\x64\x9F</span></wniosek>");
  // Both the comment and the text come out in UTF-8, and the saved output loads again.
  EXPECT_STREQ(doc.document_element().first_child().value(), " ąś ");
  EXPECT_STREQ(FindNodeById(doc, "a").child_value(), "Łódź");
  pugi::xml_document again;
  EXPECT_NO_THROW(LoadXmlFromBytes(again, SaveXmlToString(doc)));

  try {
    LoadXmlFromBytes(doc, "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><wniosek>\xB1</wniosek>");
    ADD_FAILURE() << "read in the wrong code page";
  } catch (const EXmlParseError& e) {
    EXPECT_NE(std::string(e.what()).find("nieobsługiwane kodowanie znaków „iso-8859-2”"), std::string::npos)
        << e.what();
  }
  // The same ISO-8859-2 declaration loads when the content is plain ASCII. Only the non-ASCII byte
  // made the earlier load fail.
  EXPECT_NO_THROW(LoadXmlFromBytes(doc, "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><wniosek>abc</wniosek>"));
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

// The declaration is read as the parser reads it: one that ends in "/>" made the scan look for
// "?>" further on while the parser saw several root elements (found by the fuzz target).
TEST(LoadXml, TheDeclarationIsReadAsTheParserReadsIt) {
  const std::string refused[] = {
      "<?xml version=\"1.0\"/><a id=\"x\"/><b id=\"y\"/><?pi ?>",
      "<a/><?xml version=\"1.0\"?>",
      "<?xml version=\"1.0\" x?><a/>",
      "<?" "?><a/>",
      "<?pi?x?><a/>",
  };
  // Each is refused: a declaration closed by />, a declaration after the root, an extra token in
  // the declaration, and the last two instructions.
  for (const std::string& xml : refused) {
    pugi::xml_document doc;
    EXPECT_THROW(LoadXmlFromBytes(doc, xml), EXmlParseError) << xml;
  }
  pugi::xml_document doc;
  // These are accepted: a space before ?>, an instruction whose data holds ?, < and />, and an
  // empty instruction inside the root.
  EXPECT_NO_THROW(LoadXmlFromBytes(doc, "<?xml version='1.0' encoding=\"UTF-8\" ?><?pi a?b <c/> ?><a><?pi?></a>"));
}

}  // namespace
}  // namespace wzt
