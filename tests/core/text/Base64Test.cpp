#include "core/text/Base64.hpp"

#include <gtest/gtest.h>

#include <random>

namespace wzt {
namespace {

struct Base64Case {
  std::string bytes;
  std::string text;
};

TEST(Base64, EncodesWithPaddingAndNoLineBreaks) {
  const Base64Case cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"Tak", "VGFr"},
      {"z\xB3", "erM="},  // "zł" in Windows-1250
      {"1 234,56 z\xB3", "MSAyMzQsNTYgerM="},
      {std::string("\0\xFF\x80", 3), "AP+A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.text;
    EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
  }
  EXPECT_EQ(Base64Encode(std::string(100, 'x')).find('\n'), std::string::npos);
}

TEST(Base64, DecoderForgivesWhatHandsAndOldProgramsWrite) {
  const Base64Case cases[] = {
      {"abc", "YW Jj\r\n"},            // spaces and line breaks skipped
      {"ab", "YWI"},                   // missing padding
      {"a", "YQ==YQ=="},               // the first '=' ends the data
      {"", "Y"},                       // a lone left-over character yields nothing
      {"\x61\x60\x23", "YW*j"},        // foreign characters count as zero
      {"abcabcab", "YWJjYWJj\r\nYWI="},  // whole groups, then a line break and padding
      {"abcab", "YWJjYW I="},           // a space inside the last group
      {"abcab", "YWJjYWI=YWJj"},        // groups after the first '=' are ignored
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
  // Tabs are not skipped: they count as zero like any foreign character.
  EXPECT_EQ(Base64Decode("Y\tWJ"), Base64Decode("YAWJ"));
}

// The forms that write into a caller's buffer: decoding replaces what the buffer held, encoding
// appends to it.
TEST(Base64, ReusedBuffers) {
  std::string decoded = "a longer value held before";
  for (const Base64Case& c : {Base64Case{"abc", "YWJj"}, Base64Case{"a", "YQ=="}, Base64Case{"", ""},
                              Base64Case{"abc", "YW Jj\r\n"}}) {
    Base64DecodeInto(decoded, c.text);
    EXPECT_EQ(decoded, c.bytes) << c.text;
  }
  std::string encoded = "prefix:";
  AppendBase64(encoded, "ab");
  AppendBase64(encoded, "");
  AppendBase64(encoded, "abc");
  EXPECT_EQ(encoded, "prefix:YWI=YWJj");
}

TEST(Base64, RoundTripsRandomBytes) {
  std::mt19937 random(7);
  for (int length = 0; length < 200; ++length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    std::string text = Base64Encode(bytes);
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(Base64Decode(text), bytes);
  }
}

}  // namespace
}  // namespace wzt
