/*
 * Turns header text from WebKit into UTF-8 strings and maps: HeaderMapFromSoup walks the soup
 * headers and passes each value, though not the name, through HeaderValueFromWebKit.
 */
#include "runtime/webkit/header_values.h"

#include <glib.h>

namespace wk {

std::string HeaderValueFromWebKit(const char* value) {
  if (!value)
    return std::string();
  gsize wire_length = 0;
  // Undoes the Latin-1 reading: é sent as C3 A9 arrives as the two characters Ã©, and converting
  // gives C3 A9 back. A character above U+00FF makes this fail, and the value is kept as it came.
  gchar* wire = g_convert(value, -1, "ISO-8859-1", "UTF-8", nullptr,
                          &wire_length, nullptr);
  if (!wire)
    return value;
  std::string result =
      g_utf8_validate(wire, static_cast<gssize>(wire_length), nullptr)
          ? std::string(wire, wire_length)
          : std::string(value);
  g_free(wire);
  return result;
}

HeaderMap HeaderMapFromSoup(SoupMessageHeaders* headers) {
  HeaderMap map;
  if (!headers)
    return map;
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, headers);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value))
    map.emplace(CefString(name), CefString(HeaderValueFromWebKit(value)));
  return map;
}

HeaderEntries HeaderEntriesFromMap(const HeaderMap& headers) {
  HeaderEntries entries;
  entries.reserve(headers.size());
  for (const auto& [name, value] : headers)
    entries.emplace_back(name.ToString(), value.ToString());
  return entries;
}

}  // namespace wk
