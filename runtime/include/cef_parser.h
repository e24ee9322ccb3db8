// Encoding helpers: Base64 and URI escaping.

#ifndef CEF_INCLUDE_CEF_PARSER_H_
#define CEF_INCLUDE_CEF_PARSER_H_

#include <cstddef>
#include <string>

#include "include/internal/cef_export.h"
#include "include/internal/cef_string.h"

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
CEF_EXPORT CefString CefBase64Encode(const void* data, size_t data_size);
// The decoded bytes; empty when `data` is not valid Base64.
CEF_EXPORT std::string CefBase64Decode(const CefString& data);

// Escapes `text` (as UTF-8 bytes) for use in a URL: letters, digits and
// -_.!~*'() stay, everything else becomes %XX with upper-case hex digits.
// With `use_plus`, a space becomes '+' instead of %20.
CEF_EXPORT CefString CefURIEncode(const CefString& text, bool use_plus);

enum cef_uri_unescape_rule_t {
  UU_NONE = 0,
  UU_NORMAL = 1 << 0,
  UU_SPACES = 1 << 1,
  UU_PATH_SEPARATORS = 1 << 2,
  UU_URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS = 1 << 3,
  UU_REPLACE_PLUS_WITH_SPACE = 1 << 4,
};

// Replaces %XX escapes by their bytes (and '+' by a space with
// UU_REPLACE_PLUS_WITH_SPACE). With `convert_to_utf8` the bytes are read as
// UTF-8, otherwise each byte becomes one code unit. Malformed escapes stay
// as they are.
CEF_EXPORT CefString CefURIDecode(const CefString& text,
                                  bool convert_to_utf8,
                                  cef_uri_unescape_rule_t unescape_rule);

#endif  // CEF_INCLUDE_CEF_PARSER_H_
