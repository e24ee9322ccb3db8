/*
 * Checks how text moves between UTF-8 and UTF-16 through the two conversion functions and through
 * CefString, and how UTF-16 strings compare. Two helpers wrap the conversions, handing back the
 * output as a value and the verdict through a flag, so one table row can check both. Well-formed
 * rows run in both directions; malformed rows run in one, because a replacement character does not
 * turn back into the bad input it stands for. The tests share no state.
 */
#include <string>
#include <string_view>

#include "gtest/gtest.h"
#include "include/internal/cef_string.h"

namespace {

using std::string_literals::operator""s;

// A row that holds a NUL needs the s suffix: built from a plain literal, "a\0b" would stop at the
// NUL and give one unit, while "a\0b"s gives three.
struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

// Passes the size along, so embedded NULs are converted like other characters. For malformed input
// `valid` becomes false, yet the returned text is still meaningful and holds the replacements.
std::u16string Utf8ToUtf16(const std::string& utf8, bool* valid) {
  std::u16string utf16;
  *valid = cef_string_utf8_to_utf16(utf8.data(), utf8.size(), &utf16);
  return utf16;
}

std::string Utf16ToUtf8(const std::u16string& utf16, bool* valid) {
  std::string utf8;
  *valid = cef_string_utf16_to_utf8(utf16.data(), utf16.size(), &utf8);
  return utf8;
}

// The rows sit on the edges where the encoded length or the permitted byte range changes, such as
// U+FFFF (three bytes, one unit) and U+10000 (four bytes, two units). U+FFFD in the input is
// ordinary text and must not be reported as an error.
TEST(CefStringTest, WellFormedUtf8ConvertsBothWays) {
  const Utf8Case cases[] = {
      {"empty", "", u""},
      {"ascii", "Content-Id", u"Content-Id"},
      {"embedded NUL", "a\0b"s, u"a\0b"s},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"first after surrogates", "\xEE\x80\x80", u"\uE000"},
      {"replacement character itself", "\xEF\xBF\xBD", u"\uFFFD"},
      {"last of the BMP", "\xEF\xBF\xBF", u"\uFFFF"},
      {"first supplementary", "\xF0\x90\x80\x80", u"\U00010000"},
      {"emoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"non-ASCII after a word of ASCII", "abcdefgh\xC3\xA9xyz",
       u"abcdefgh\u00E9xyz"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool valid = false;
    EXPECT_EQ(Utf8ToUtf16(c.utf8, &valid), c.utf16);
    EXPECT_TRUE(valid);
    EXPECT_EQ(Utf16ToUtf8(c.utf16, &valid), c.utf8);
    EXPECT_TRUE(valid);
  }
}

TEST(CefStringTest, MalformedUtf8BecomesOneReplacementPerMaximalSubpart) {
  // A sequence that breaks off yields one U+FFFD for the bytes that were still a possible
  // beginning, so F0 9F 98 gives one. A byte that can't continue the sequence starts afresh: after
  // E0 the second byte must be A0 to BF, so E0 80 AF gives three. A good character after the break
  // must survive, as "(" does in E2 28 A1.
  const Utf8Case cases[] = {
      {"lone continuation byte", "a\x80z", u"a\uFFFDz"},
      {"bytes that never occur", "\xFE\xFF", u"\uFFFD\uFFFD"},
      {"overlong NUL", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong two-byte lead C1", "\xC1\xBF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four bytes", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded lead surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded trail surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lead F5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"five-byte form", "\xF8\x88\x80\x80\x80",
       u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at the end", "ab\xF0\x9F\x98", u"ab\uFFFD"},
      {"truncated by ASCII",
       "\xE2\x82"
       "A",
       u"\uFFFDA"},
      {"truncated by a new sequence", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
      {"truncated four by a good four", "\xF0\x9F\x98\xF0\x9F\x98\x80",
       u"\uFFFD\U0001F600"},
      {"bad second byte", "\xE2\x28\xA1", u"\uFFFD(\uFFFD"},
      {"lead at the very end", "xyz\xE2", u"xyz\uFFFD"},
      {"after a word of ASCII", "abcdefghij\x80klmnop",
       u"abcdefghij\uFFFDklmnop"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool valid = true;
    EXPECT_EQ(Utf8ToUtf16(c.utf8, &valid), c.utf16);
    EXPECT_FALSE(valid);
  }
}

TEST(CefStringTest, LoneSurrogatesBecomeReplacementCharacters) {
  const struct {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"lone lead", u"\xD800"s, "\xEF\xBF\xBD"},
      {"lone trail", u"\xDC00"s, "\xEF\xBF\xBD"},
      {"lead before ASCII",
       u"\xD800"
       u"a"s,
       "\xEF\xBF\xBD"
       "a"},
      {"lead at the end", u"a\xDBFF"s, "a\xEF\xBF\xBD"},
      {"reversed pair", u"\xDC00\xD800"s, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"lead before a pair", u"\xD800\xD800\xDC00"s,
       "\xEF\xBF\xBD\xF0\x90\x80\x80"},
      {"after a word of ASCII", u"abcdefgh\xDFFFz"s, "abcdefgh\xEF\xBF\xBDz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool valid = true;
    EXPECT_EQ(Utf16ToUtf8(c.utf16, &valid), c.utf8);
    EXPECT_FALSE(valid);
  }
}

TEST(CefStringTest, EveryScalarValueSurvivesARoundTrip) {
  // Filled in ascending order without surrogate code points, so each lead unit pushed below is
  // followed by its own trail unit.
  std::u16string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF)
      continue;
    if (c < 0x10000) {
      all.push_back(static_cast<char16_t>(c));
    } else {
      // For U+1F600 the offset is 0xF600: the upper bits give 0x3D and so 0xD83D, the lower ten
      // give 0x200 and so 0xDE00.
      all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  bool valid = false;
  const std::string utf8 = Utf16ToUtf8(all, &valid);
  EXPECT_TRUE(valid);
  // 128 one-byte, 1920 two-byte, 61440 three-byte, 1048576 four-byte.
  EXPECT_EQ(utf8.size(), 128u + 1920u * 2 + 61440u * 3 + 1048576u * 4);
  EXPECT_EQ(Utf8ToUtf16(utf8, &valid), all);
  EXPECT_TRUE(valid);
}

TEST(CefStringTest, OutputIsReplacedAndMissingInputIsEmpty) {
  std::u16string utf16 = u"left over";
  EXPECT_TRUE(cef_string_utf8_to_utf16("new", 3, &utf16));
  EXPECT_EQ(utf16, u"new");
  EXPECT_TRUE(cef_string_utf8_to_utf16(nullptr, 0, &utf16));
  EXPECT_EQ(utf16, u"");
  EXPECT_FALSE(cef_string_utf8_to_utf16(nullptr, 4, &utf16));
  EXPECT_EQ(utf16, u"");

  std::string utf8 = "left over";
  EXPECT_TRUE(cef_string_utf16_to_utf8(u"new", 3, &utf8));
  EXPECT_EQ(utf8, "new");
  // The string still holds "new" at this point, so a failed call has to clear it too.
  EXPECT_FALSE(cef_string_utf16_to_utf8(nullptr, 4, &utf8));
  EXPECT_EQ(utf8, "");
}

TEST(CefStringTest, CefStringConvertsThroughTheRuntime) {
  EXPECT_EQ(CefString("Gr\xC3\xBC\xC3\x9F"
                      "e")
                .ToString16(),
            u"Gr\u00FC\u00DFe");
  EXPECT_EQ(CefString(u"\U0001F600").ToString(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(CefString("bad\xFF").ToString16(), u"bad\uFFFD");
  // The cast selects the narrow-character constructor; a bare nullptr would not say which pointer
  // type is meant.
  EXPECT_EQ(CefString(static_cast<const char*>(nullptr)).length(), 0u);
}

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(CefStringTest, CompareIsOrdinalOverCodeUnits) {
  const struct {
    std::u16string a;
    std::u16string b;
    int expected;
  } cases[] = {
      {u"", u"", 0},
      {u"Content-Id", u"Content-Id", 0},
      {u"", u"a", -1},
      {u"a", u"b", -1},
      {u"a", u"ab", -1},
      // Upper case sorts before lower case: no case folding.
      {u"Content-Id", u"content-id", -1},
      {u"Z", u"a", -1},
      // Code units, not code points: U+10000 starts with 0xD800.
      {u"\U00010000", u"\uFFFF", -1},
      // Lengths count, NULs included.
      {u"a", u"a\0"s, -1},
      {u"\u00E9", u"f", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    EXPECT_EQ(Sign(cef_string_utf16_cmp(c.a.data(), c.a.size(), c.b.data(),
                                        c.b.size())),
              c.expected);
    // Swapping the operands must flip the sign, and equal strings must give zero both ways.
    EXPECT_EQ(Sign(cef_string_utf16_cmp(c.b.data(), c.b.size(), c.a.data(),
                                        c.a.size())),
              -c.expected);
    // CefString's own ordering has to agree with the raw compare, since sorted containers keyed by
    // it rely on that operator.
    EXPECT_EQ(CefString(c.a) < CefString(c.b), c.expected < 0);
  }
}

}  // namespace
