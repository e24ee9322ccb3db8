/*
 * Looks up and replaces header entries by walking the map and comparing names through SameName,
 * which folds only A to Z, so other letters must match exactly.
 */
#include "runtime/common/header_map_util.h"

#include <algorithm>

namespace cef_runtime {

namespace {

char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameName(const CefString& a, const CefString& b) {
  const std::u16string& x = a.ToString16();
  const std::u16string& y = b.ToString16();
  return x.size() == y.size() &&
         std::equal(x.begin(), x.end(), y.begin(), [](char16_t l, char16_t r) {
           return AsciiLower(l) == AsciiLower(r);
         });
}

}  // namespace

CefString FindHeader(const HeaderMap& map, const CefString& name) {
  for (const auto& [entry_name, value] : map) {
    if (SameName(entry_name, name))
      return value;
  }
  return CefString();
}

void SetHeader(HeaderMap& map,
               const CefString& name,
               const CefString& value,
               bool overwrite) {
  for (auto it = map.begin(); it != map.end();) {
    if (!SameName(it->first, name)) {
      ++it;
      continue;
    }
    // Nothing has been erased at this point, because without overwriting the first match ends the
    // call.
    if (!overwrite)
      return;
    // erase returns the following entry, so the walk goes on and removes duplicates in other
    // spellings before the single new entry is added.
    it = map.erase(it);
  }
  map.emplace(name, value);
}

}  // namespace cef_runtime
