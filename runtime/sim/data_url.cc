/*
 * Splits a data: URL at its first comma into metadata and payload, then decodes the payload as
 * text or as Base64. In "data:text/html;base64,SGk=" the metadata is "text/html;base64", the type
 * becomes "text/html" and the content "Hi". A URL without the scheme or the comma, or with Base64
 * that cannot be decoded, gives no result, while an empty payload gives empty content.
 */
#include "runtime/sim/data_url.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "include/cef_parser.h"

namespace sim {

namespace {

constexpr std::string_view kScheme = "data:";
constexpr std::string_view kBase64Marker = ";base64";

// The length test comes first because std::equal would otherwise read past a shorter text. The
// casts matter because std::tolower is undefined for negative values, which a plain char can hold.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         StartsWithIgnoringCase(text.substr(text.size() - suffix.size()),
                                suffix);
}

}  // namespace

bool IsDataUrl(const std::string& url) {
  return StartsWithIgnoringCase(url, kScheme);
}

std::optional<DataUrl> DecodeDataUrl(const std::string& url) {
  if (!IsDataUrl(url))
    return std::nullopt;
  const size_t comma = url.find(',');
  if (comma == std::string::npos)
    return std::nullopt;
  std::string_view meta =
      std::string_view(url).substr(kScheme.size(), comma - kScheme.size());
  const bool base64 = EndsWithIgnoringCase(meta, kBase64Marker);
  if (base64)
    meta.remove_suffix(kBase64Marker.size());

  DataUrl data_url;
  // Parameters after the first semicolon are dropped: "text/html;charset=utf-8" leaves
  // "text/html". Without a semicolon, find returns npos and the whole metadata is taken.
  data_url.mime_type = meta.substr(0, meta.find(';'));
  if (data_url.mime_type.empty())
    data_url.mime_type = "text/plain";

  const CefString payload(url.substr(comma + 1));
  if (!base64) {
    data_url.content = CefURIDecode(payload, true, UU_NORMAL).ToString();
    return data_url;
  }
  // Each escape becomes one code unit; Base64 text is ASCII after that.
  std::u16string text = CefURIDecode(payload, false, UU_NORMAL).ToString16();
  // Whitespace goes after unescaping, so an escaped space such as "%20" is removed as well.
  std::erase_if(text, [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
  });
  // Noted before the text is moved away, to tell an empty payload from a failed decode.
  const bool has_text = !text.empty();
  data_url.content = CefBase64Decode(CefString(std::move(text)));
  // Valid Base64 decodes to nothing only when there was nothing.
  if (data_url.content.empty() && has_text)
    return std::nullopt;
  return data_url;
}

}  // namespace sim
