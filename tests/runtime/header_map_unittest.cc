/*
 * Covers the container that holds HTTP headers and the two helpers that work on it without regard
 * to case. The container itself sorts and finds names by exact code units and keeps several
 * entries under one name. The helpers must therefore bridge spellings that the container treats as
 * different keys, and the tests fix which entry they pick or replace.
 */
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "include/cef_request.h"
#include "runtime/common/header_map_util.h"

namespace {

using Entries = std::vector<std::pair<std::u16string, std::u16string>>;

// Lists the entries in iteration order, so a comparison checks order and duplicates as well as
// content.
Entries EntriesOf(const HeaderMap& map) {
  Entries entries;
  for (const auto& [name, value] : map)
    entries.emplace_back(name.ToString16(), value.ToString16());
  return entries;
}

TEST(HeaderMapTest, NamesAreOrderedByCodeUnitsWithCaseKept) {
  HeaderMap map;
  // Inserted out of order on purpose, with spellings that differ only in case; all eight must
  // remain separate keys.
  for (const char16_t* name :
       {u"content-id", u"Content-Id", u"X-B", u"CONTENT-ID", u"accept",
        u"Accept", u"\uFFFF", u"\U00010000"}) {
    map.emplace(name, u"v");
  }
  std::vector<std::u16string> names;
  for (const auto& entry : map)
    names.push_back(entry.first.ToString16());
  // Upper case before lower case; U+10000 (0xD800 0xDC00) before U+FFFF.
  EXPECT_EQ(names, (std::vector<std::u16string>{
                       u"Accept", u"CONTENT-ID", u"Content-Id", u"X-B",
                       u"accept", u"content-id", u"\U00010000", u"\uFFFF"}));
}

TEST(HeaderMapTest, LookupIsExactAndCaseSensitive) {
  HeaderMap map;
  map.emplace("content-id", "lower");
  map.emplace("Content-Id", "exact");
  // A longer name with the same beginning, the counterpart of the shortened "Content-I" looked up
  // below: neither may match by prefix.
  map.emplace("Content-Id-Extra", "longer");
  const auto found = map.find("Content-Id");
  ASSERT_NE(found, map.end());
  EXPECT_EQ(found->second.ToString(), "exact");
  EXPECT_EQ(map.find("CONTENT-ID"), map.end());
  EXPECT_EQ(map.find("Content-I"), map.end());
  EXPECT_EQ(map.count("Content-Id"), 1u);
}

TEST(HeaderMapTest, EntriesUnderOneNameKeepTheirInsertionOrder) {
  HeaderMap map;
  map.emplace("Content-Id", "a");
  map.emplace("Other", "x");
  map.emplace("Content-Id", "b");
  map.emplace("Accept", "y");
  map.emplace("Content-Id", "c");
  // With three entries under the name, lookup has to land on the one inserted first.
  EXPECT_EQ(map.find("Content-Id")->second.ToString(), "a");
  EXPECT_EQ(EntriesOf(map), (Entries{{u"Accept", u"y"},
                                     {u"Content-Id", u"a"},
                                     {u"Content-Id", u"b"},
                                     {u"Content-Id", u"c"},
                                     {u"Other", u"x"}}));

  // A copy, as a runtime hands it out and takes it back, keeps that order.
  HeaderMap copy;
  // Entries are inserted one at a time in iteration order; equal names must line up behind those
  // already there.
  for (const auto& entry : map)
    copy.insert(entry);
  EXPECT_EQ(EntriesOf(copy), EntriesOf(map));
}

TEST(HeaderMapUtilTest, FindsNamesWithoutRegardToCase) {
  const HeaderMap headers = {{"Content-Type", "text/html"},
                             {"content-type", "text/plain"}};
  // Both entries match. "Content-Type" sorts first because "C" is less than "c", so its value is
  // the one returned.
  EXPECT_EQ(CefString("text/html"),
            cef_runtime::FindHeader(headers, "content-TYPE"));
  EXPECT_TRUE(cef_runtime::FindHeader(headers, "Content").empty());
}

TEST(HeaderMapUtilTest, SetHeaderOverwritesOnlyWhenAsked) {
  HeaderMap headers = {{"Accept", "a"}, {"accept", "b"}};
  // Any spelling counts as present, so nothing is added and both entries stay.
  cef_runtime::SetHeader(headers, "ACCEPT", "c", /*overwrite=*/false);
  EXPECT_EQ(2u, headers.size());
  // Overwriting removes every spelling of the name, not just one, and stores a single entry under
  // the spelling passed in: two entries become one.
  cef_runtime::SetHeader(headers, "ACCEPT", "c", /*overwrite=*/true);
  ASSERT_EQ(1u, headers.size());
  EXPECT_EQ(CefString("ACCEPT"), headers.begin()->first);
  EXPECT_EQ(CefString("c"), headers.begin()->second);
  // Without overwrite a header is still added when no spelling of it exists.
  cef_runtime::SetHeader(headers, "X-New", "d", /*overwrite=*/false);
  EXPECT_EQ(2u, headers.size());
}

}  // namespace
