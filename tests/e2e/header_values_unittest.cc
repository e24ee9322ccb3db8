#include "runtime/webkit/header_values.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

struct ValueCase {
  const char* name;
  // What WebKit hands over: the wire bytes read as Latin-1, as UTF-8.
  const char* from_webkit;
  const char* expected;
};

class HeaderValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(HeaderValueTest, RecoversTheServersText) {
  EXPECT_EQ(HeaderValueFromWebKit(GetParam().from_webkit), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values,
    HeaderValueTest,
    testing::Values(
        ValueCase{"ascii", "alpha", "alpha"},
        // The server sent UTF-8 "héllo": bytes C3 A9 came as "Ã©".
        ValueCase{"utf8_on_the_wire", "h\xC3\x83\xC2\xA9llo", "h\xC3\xA9llo"},
        // The server sent Latin-1 "é" (byte E9), which is no UTF-8.
        ValueCase{"latin1_on_the_wire", "h\xC3\xA9llo", "h\xC3\xA9llo"},
        ValueCase{"empty", "", ""}),
    [](const testing::TestParamInfo<ValueCase>& info) {
      return info.param.name;
    });

TEST(HeaderValueTest, NullIsEmpty) {
  EXPECT_EQ(HeaderValueFromWebKit(nullptr), "");
}

TEST(HeaderMapFromSoupTest, KeepsSpellingAndEveryEntry) {
  SoupMessageHeaders* headers =
      soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "content-id", "lower");
  soup_message_headers_append(headers, "X-Other", "1");
  soup_message_headers_append(headers, "X-Other", "2");
  const HeaderMap map = HeaderMapFromSoup(headers);
  soup_message_headers_unref(headers);

  // An exact lookup of "Content-Id" must not find the lower-case name.
  EXPECT_EQ(map.count(CefString("Content-Id")), 0u);
  EXPECT_EQ(map.count(CefString("content-id")), 1u);
  const HeaderEntries entries = HeaderEntriesFromMap(map);
  const HeaderEntries expected = {
      {"X-Other", "1"}, {"X-Other", "2"}, {"content-id", "lower"}};
  EXPECT_EQ(entries, expected);
}

TEST(HeaderMapFromSoupTest, NoHeadersGiveAnEmptyMap) {
  EXPECT_TRUE(HeaderMapFromSoup(nullptr).empty());
}

}  // namespace
}  // namespace wk
