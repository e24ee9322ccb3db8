/*
 * Finds and replaces entries in a header map by scanning it from the front, because the map's own
 * key lookup would tell Accept from accept. SetHeader relies on FindHeader to learn whether the
 * name is present.
 */
#include "runtime/webkit/header_map_util.h"

#include <algorithm>

namespace wk {

namespace {

// Characters outside A to Z pass unchanged, so É and é stay different.
char16_t LowerAscii(char16_t c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool EqualsIgnoringAsciiCase(const CefString& a, const CefString& b) {
  const std::u16string& x = a.ToString16();
  const std::u16string& y = b.ToString16();
  return std::equal(
      x.begin(), x.end(), y.begin(), y.end(),
      [](char16_t l, char16_t r) { return LowerAscii(l) == LowerAscii(r); });
}

}  // namespace

HeaderMap::iterator FindHeader(HeaderMap& headers, const CefString& name) {
  return std::find_if(headers.begin(), headers.end(), [&](const auto& entry) {
    return EqualsIgnoringAsciiCase(entry.first, name);
  });
}

void SetHeader(HeaderMap& headers,
               const CefString& name,
               const CefString& value,
               bool overwrite) {
  if (FindHeader(headers, name) != headers.end()) {
    if (!overwrite)
      return;
    // Removes every spelling at once: Accept and accept both make way for the single new entry.
    std::erase_if(headers, [&](const auto& entry) {
      return EqualsIgnoringAsciiCase(entry.first, name);
    });
  }
  headers.emplace(name, value);
}

}  // namespace wk
