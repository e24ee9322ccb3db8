/*
 * Checks the Base64 and URI escaping functions against fixed answers, round trips and malformed
 * input. Encode and AllByteValues supply the binary data, for the Base64 tests and for one URI
 * round trip. The tables pin down the exact output, which a round trip alone cannot do, since an
 * encoder and a decoder with the same mistake would still agree.
 */
#include "include/cef_parser.h"

#include <cstdio>
#include <string>

#include "gtest/gtest.h"

namespace {

using std::string_literals::operator""s;

// Passes the size along with the pointer, so NUL bytes inside `bytes` are counted as data.
std::u16string Encode(const std::string& bytes) {
  return CefBase64Encode(bytes.data(), bytes.size()).ToString16();
}

std::string AllByteValues() {
  std::string bytes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int i = 0; i < 256; ++i)
    bytes.push_back(static_cast<char>(i));
  return bytes;
}

TEST(CefBase64Test, KnownVectors) {
  const struct {
    // A std::string, so that a case can hold NUL bytes: the `s` suffix below keeps both, where a
    // bare literal would end at the first. For "fo", the bits 011001 100110 1111 are filled up
    // with two zeros to 25, 38 and 60, which are "Z", "m" and "8"; one "=" completes the group.
    std::string bytes;
    std::u16string base64;
  } cases[] = {
      // RFC 4648, section 10.
      {"", u""},
      {"f", u"Zg=="},
      {"fo", u"Zm8="},
      {"foo", u"Zm9v"},
      {"foob", u"Zm9vYg=="},
      {"fooba", u"Zm9vYmE="},
      {"foobar", u"Zm9vYmFy"},
      // The last two letters of the alphabet, and NUL bytes.
      {"\xFB\xEF\xBE", u"++++"},
      {"\xFF\xFF\xFF", u"////"},
      {"\xFB\xFF", u"+/8="},
      {"\0\0"s, u"AAA="},
      {AllByteValues(),
       u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEy"
       u"MzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2Rl"
       u"ZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeY"
       u"mZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrL"
       u"zM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+"
       u"/w=="},
  };
  for (const auto& c : cases) {
    // `c` refers to the array element itself, so the subtraction gives its index. The bytes may
    // not be printable, so the index names the case.
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    EXPECT_EQ(Encode(c.bytes), c.base64);
    EXPECT_EQ(CefBase64Decode(c.base64), c.bytes);
  }
}

TEST(CefBase64Test, EveryByteValueAndRemainderRoundTrips) {
  const std::string all = AllByteValues();
  // 256, 255 and 254 bytes leave one, zero and two bytes for the last group.
  for (size_t size : {all.size(), all.size() - 1, all.size() - 2}) {
    // The sizes allow one, two and three starts. Moving the start shifts a byte to another place
    // in its group of three, and so to other bits of the letters.
    for (size_t start = 0; start + size <= all.size(); ++start) {
      const std::string bytes = all.substr(start, size);
      EXPECT_EQ(CefBase64Decode(Encode(bytes)), bytes);
    }
  }
  // Descending order gives the bytes other neighbours than the runs above.
  std::string reversed(all.rbegin(), all.rend());
  EXPECT_EQ(CefBase64Decode(Encode(reversed)), reversed);
}

TEST(CefBase64Test, RejectsAllButTheCanonicalForm) {
  // In "Zh==" the "h" is 33, binary 100001. Its last four bits belong to no byte and must be zero,
  // as they are in "g", which is 32.
  const char16_t* const cases[] = {
      u"Zg",         // Padding missing.
      u"Zg=",        // Length not a multiple of four.
      u"Zg=a",       // Padding in the middle.
      u"Z===",       // Too much padding.
      u"====",       // Nothing but padding.
      u"Zm9v!A==",   // Outside the alphabet.
      u"Zm9v Zg==",  // Blanks.
      u"Zm9v\nZg==",
      u"Zh==",          // Unused bits set: would read as "f".
      u"Zm9=",          // Unused bits set: would read as "fo".
      u"Zm9\u00E9",     // Beyond ASCII.
      u"Zm9vYmFy-_==",  // The URL-safe alphabet.
  };
  for (const char16_t* text : cases) {
    SCOPED_TRACE(CefString(text).ToString());
    // A rejected text yields nothing at all, not the part before the fault: "Zm9v!A==" must not
    // come back as "foo".
    EXPECT_EQ(CefBase64Decode(text), "");
  }
}

TEST(CefURIEncodeTest, OnlyLettersDigitsAndMarksStayAsTheyAre) {
  const std::string unreserved =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
      "-_.!~*'()";
  for (int c = 1; c < 128; ++c) {
    const std::u16string text(1, static_cast<char16_t>(c));
    // Room for the percent sign, two hex digits and the terminator. Codes below 128 need no third
    // digit, and %02X pads the small ones, so a tab becomes "%09".
    char escaped[4];
    std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
    const std::string expected =
        unreserved.find(static_cast<char>(c)) != std::string::npos
            ? std::string(1, static_cast<char>(c))
            : std::string(escaped);
    EXPECT_EQ(CefURIEncode(text, false).ToString(), expected) << "code " << c;
  }
}

TEST(CefURIEncodeTest, EscapesUtf8BytesAndBase64Marks) {
  // `use_plus` changes only how a space is written. A literal plus becomes %2B either way, so a
  // decoder can tell the two apart. The accented letter, the euro sign and the emoji take two,
  // three and four escaped bytes.
  const struct {
    std::u16string text;
    bool use_plus;
    std::u16string expected;
  } cases[] = {
      {u"+/=", false, u"%2B%2F%3D"},
      {u"Zm9v+Yg==", false, u"Zm9v%2BYg%3D%3D"},
      {u"a b+c", false, u"a%20b%2Bc"},
      {u"a b+c", true, u"a+b%2Bc"},
      {u"\u00E9\u20AC\U0001F600", false, u"%C3%A9%E2%82%AC%F0%9F%98%80"},
      {u"<p>&amp;</p>", false, u"%3Cp%3E%26amp%3B%3C%2Fp%3E"},
      {u"100%", false, u"100%25"},
      {u"", false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CefString(c.text).ToString());
    EXPECT_EQ(CefURIEncode(c.text, c.use_plus).ToString16(), c.expected);
  }
}

TEST(CefURIDecodeTest, UndoesEncoding) {
  std::u16string text;
  // Covers the code points with one UTF-8 byte and many with two; the text added below brings in
  // three and four.
  for (char16_t c = 1; c < 0x300; ++c)
    text.push_back(c);
  text += u"\u20AC\U0001F600 end";
  EXPECT_EQ(
      CefURIDecode(CefURIEncode(text, false), true, UU_NORMAL).ToString16(),
      text);
  // The rule has to match the encoder's flag: spaces were written as plus signs here, and the
  // text's own plus comes back from %2B.
  EXPECT_EQ(
      CefURIDecode(CefURIEncode(text, true), true, UU_REPLACE_PLUS_WITH_SPACE)
          .ToString16(),
      text);
  // Base64 text is ASCII, so it comes back the same without the UTF-8 conversion.
  const std::u16string base64 = Encode(AllByteValues());
  EXPECT_EQ(
      CefURIDecode(CefURIEncode(base64, false), false, UU_NORMAL).ToString16(),
      base64);
}

TEST(CefURIDecodeTest, RulesAndMalformedEscapes) {
  // Text is unescaped in one pass. In "%%41" the first percent sign has no two hex digits after it
  // and stays, then %41 becomes "A"; the resulting "%A" is not read again. Likewise a plus that
  // comes out of %2B stays a plus even under the rule that turns plus signs into spaces. The `s`
  // suffix on the last case keeps its NUL, which would otherwise leave an empty expected string.
  const struct {
    std::u16string text;
    bool convert_to_utf8;
    cef_uri_unescape_rule_t rule;
    std::u16string expected;
  } cases[] = {
      {u"i%20=%203%3b", true, UU_NORMAL, u"i = 3;"},
      {u"%4a%4A", true, UU_NORMAL, u"JJ"},
      {u"%2B%2F%3D", false, UU_NORMAL, u"+/="},
      {u"a%20b", true, UU_NONE, u"a%20b"},
      {u"a+b%2B", true, UU_NORMAL, u"a+b+"},
      {u"a+b%2B", true, UU_REPLACE_PLUS_WITH_SPACE, u"a b+"},
      // Malformed escapes stay.
      {u"%", true, UU_NORMAL, u"%"},
      {u"100%", true, UU_NORMAL, u"100%"},
      {u"%4", true, UU_NORMAL, u"%4"},
      {u"%G1%1G", true, UU_NORMAL, u"%G1%1G"},
      {u"%%41", true, UU_NORMAL, u"%A"},
      // Bytes read as UTF-8, or one code unit each.
      {u"%C3%A9", true, UU_NORMAL, u"\u00E9"},
      {u"%C3%A9", false, UU_NORMAL, u"\u00C3\u00A9"},
      {u"%FF", true, UU_NORMAL, u"\uFFFD"},
      {u"%FF", false, UU_NORMAL, u"\u00FF"},
      {u"\u00E9%20\U0001F600", false, UU_NORMAL, u"\u00E9 \U0001F600"},
      {u"\u00E9%20\U0001F600", true, UU_NORMAL, u"\u00E9 \U0001F600"},
      {u"%00", false, UU_NORMAL, u"\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CefString(c.text).ToString());
    EXPECT_EQ(CefURIDecode(c.text, c.convert_to_utf8, c.rule).ToString16(),
              c.expected);
  }
}

}  // namespace
