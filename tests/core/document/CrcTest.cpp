/*
 * Tests the application checksum: CrcUpdate folds text into a running value that starts at
 * kCrcStart, and FormatCrc prints it as eight lowercase hex digits. GetCRC walks the document
 * below its root and feeds each element marked with a crc attribute through CrcUpdate in document
 * order, as a canonical text chosen by the attribute's kind. An element whose value cannot be read
 * throws ECrcError with a message numbered by its kind, and GetRawNodeValue and IsCrcValueNode
 * expose the undecoded value reading.
 */
#include "core/document/Crc.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

// The body goes under a wniosek root because the root element never takes part.
std::string CrcOf(std::string_view body) {
  pugi::xml_document doc;
  LoadXmlFromBytes(doc, "<wniosek>" + std::string(body) + "</wniosek>");
  return GetCRC(doc);
}

std::string CrcOfText(std::string_view text) { return FormatCrc(CrcUpdate(kCrcStart, text)); }

TEST(Crc, ArithmeticIsTheComplementOfTheUsualCrc32) {
  // kCrcStart prints as ffffffff, which is also the result for a document with no marked element.
  EXPECT_EQ(FormatCrc(kCrcStart), "ffffffff");
  EXPECT_EQ(CrcOfText("abc"), "cadbbe3d");
  EXPECT_EQ(CrcOfText("123456789"), "340bc6d9");
  EXPECT_EQ(FormatCrc(CrcUpdate(CrcUpdate(kCrcStart, "1234"), "56789")), "340bc6d9");  // no separators
  EXPECT_EQ(CrcOf(""), "ffffffff");
  EXPECT_EQ(CrcOf("<span id=\"x\">abc</span>"), "ffffffff");  // no crc attribute, no part
}

// Each element contributes the canonical text of its kind: the checksum of the element equals
// the checksum of that text.
TEST(Crc, CanonicalTextByKind) {
  // Each kind reduces its value differently: percent keeps the number before the first other
  // character, tele and regon keep only digits, a check box gives true or not checked, and text
  // kinds give the raw content, CDATA included. The kind name compares with case, so Text falls
  // back to the generic reading, and a td takes the text of its span or its input's value.
  const struct {
    std::string element;
    std::string contributes;
  } cases[] = {
      {"<subjob crc=\"subjob\" encoding=\"base64\" m1=\"true\" m3=\"x\" m13=\"true\" m0=\"true\">QQ==</subjob>",
       "QQ==X X         "},
      {"<span crc=\"checkbox\">Podzadanie a</span>", "not checked"},
      {"<span crc=\"checkbox\" checked=\"true\">Podzadanie a</span>", "true"},
      {"<span crc=\"cash\" encoding=\"base64\">MCwwMCB6sw==</span>", "6"},             // "0,00 zł"
      {"<span crc=\"percent\">-12,5 %x</span>", "-12,5"},
      {"<span crc=\"cash\" encoding=\"base64\">MSAyMzQsNTYgerM=</span>", ""},          // "1 234,56 zł"
      {"<span crc=\"nip\" encoding=\"base64\">MTIzLTQ1Ni0zMi0xOA==</span>", "100"},   // "123-456-32-18"
      {"<span crc=\"regon\">a1b2</span>", "12"},
      {"<span crc=\"tele\">(22) 123-45-67</span>", "221234567"},
      {"<span crc=\"text\"/>", ""},
      {"<span crc=\"Text\">VGFr</span>", "VGFr"},                                    // unknown kind: generic
      {"<span crc=\"text\" encoding=\"base64\"><![CDATA[VGFr]]></span>", "VGFr"},
      {"<td crc=\"text\"><span>VGFr</span></td>", "VGFr"},
      {"<td crc=\"text\"><input value=\"abc\"/></td>", "abc"},
      {"<textarea crc=\"text\">QQ==</textarea>", "QQ=="},
      {"<span crc=\"text\">z\xC5\x82</span>", "z\xB3"},                            // unencoded text: Windows-1250 bytes
  };
  for (const auto& c : cases) EXPECT_EQ(CrcOf(c.element), CrcOfText(c.contributes)) << c.element;
}

TEST(Crc, FollowsDocumentOrderAndIgnoresUnmarkedElements) {
  std::string a = "<span crc=\"text\">YQ==</span>";
  std::string b = "<div><span crc=\"text\">Yg==</span></div>";
  EXPECT_EQ(CrcOf(a + b), CrcOfText("YQ==Yg=="));
  EXPECT_NE(CrcOf(a + b), CrcOf(b + a));
  // The crc input and the VersionMajor span carry no crc attribute, so only the marked span
  // counts.
  EXPECT_EQ(CrcOf("<input id=\"crc\" value=\"ZmZmZmZmZmY=\"/><span id=\"VersionMajor\">MQ==</span>" + a),
            CrcOfText("YQ=="));
  // The root element takes no part even with a crc attribute.
  pugi::xml_document doc;
  LoadXmlFromBytes(doc, "<wniosek crc=\"text\">x</wniosek>");
  EXPECT_EQ(GetCRC(doc), "ffffffff");
}

TEST(Crc, UnreadableElementFailsWithItsKindsMessage) {
  // Content with two child elements, a comment after text, or an input beside text cannot be read;
  // the number in the message is 1 for text, 2 for cash and percent, 3 for nip, regon and tele,
  // and 4 for subjob.
  const struct {
    std::string element;
    int number;
  } cases[] = {
      {"<span crc=\"text\"><b/><b/></span>", 1},
      {"<span crc=\"cash\">1<!--x--></span>", 2},
      {"<span crc=\"percent\"><a/><a/></span>", 2},
      {"<span crc=\"nip\"><a/><a/></span>", 3},
      {"<span crc=\"regon\"><a/><a/></span>", 3},
      {"<span crc=\"tele\"><a/><a/></span>", 3},
      {"<subjob crc=\"subjob\"><a/><a/></subjob>", 4},
      {"<td crc=\"text\"><input/>x</td>", 1},
  };
  for (const auto& c : cases) {
    try {
      CrcOf(c.element);
      ADD_FAILURE() << c.element;
    } catch (const ECrcError& e) {
      std::string expected = "TDocument.GetCRC() >> unable to rertieve node value for CRC " + std::to_string(c.number) +
                             "!\r\n";
      EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
      EXPECT_NE(std::string(e.what()).find("crc="), std::string::npos) << "names the element: " << e.what();
    }
  }
  // A check box is never unreadable: only its state counts.
  EXPECT_NO_THROW(CrcOf("<span crc=\"checkbox\"><a/><a/></span>"));
}

TEST(Crc, RawValueIsNeverDecoded) {
  // The input's value and the td's span text come back still base64-encoded. IsCrcValueNode holds
  // for an empty span and an input without value, but not for a span mixing text with an element.
  pugi::xml_document doc;
  LoadXmlFromBytes(doc, "<w><input id=\"i\" value=\"VGFr\" value_encoding=\"base64\"/><td id=\"t\"><span encoding=\"base64\">VGFr</span></td>"
                        "<span id=\"e\"/><span id=\"two\">a<b/></span><input id=\"novalue\"/></w>");
  EXPECT_EQ(GetRawNodeValue(FindNodeById(doc, "i")), "VGFr");
  EXPECT_EQ(GetRawNodeValue(FindNodeById(doc, "t")), "VGFr");
  EXPECT_EQ(GetRawNodeValue(FindNodeById(doc, "e")), "");
  EXPECT_TRUE(IsCrcValueNode(FindNodeById(doc, "e")));
  EXPECT_TRUE(IsCrcValueNode(FindNodeById(doc, "novalue")));
  EXPECT_FALSE(IsCrcValueNode(FindNodeById(doc, "two")));
}

}  // namespace
}  // namespace wzt
