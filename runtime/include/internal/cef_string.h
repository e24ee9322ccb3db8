// The runtime's string type: UTF-16 text, with conversions to and from UTF-8.

#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "internal/cef_export.h"

// Conversions never fail on malformed input: invalid UTF-8 bytes, truncated
// sequences, overlong forms, surrogate code points and lone UTF-16 surrogates
// each become U+FFFD. The result is false when a substitution was made.
CEF_EXPORT bool cef_string_utf8_to_utf16(const char* src,
                                         size_t src_len,
                                         std::u16string* output);
CEF_EXPORT bool cef_string_utf16_to_utf8(const char16_t* src,
                                         size_t src_len,
                                         std::string* output);

// Ordinal comparison of UTF-16 code units: negative, zero or positive.
CEF_EXPORT int cef_string_utf16_cmp(const char16_t* a,
                                    size_t a_len,
                                    const char16_t* b,
                                    size_t b_len);

class CefString {
 public:
  using char_type = char16_t;

  CefString() = default;
  CefString(const char* utf8) {  // NOLINT(runtime/explicit)
    if (utf8)
      FromString(std::string_view(utf8));
  }
  CefString(const std::string& utf8) {  // NOLINT(runtime/explicit)
    FromString(std::string_view(utf8));
  }
  CefString(const char16_t* utf16) {  // NOLINT(runtime/explicit)
    if (utf16)
      value_ = utf16;
  }
  CefString(const std::u16string& utf16)  // NOLINT(runtime/explicit)
      : value_(utf16) {}
  CefString(std::u16string&& utf16)  // NOLINT(runtime/explicit)
      : value_(std::move(utf16)) {}

  void FromString(std::string_view utf8) {
    value_.clear();
    cef_string_utf8_to_utf16(utf8.data(), utf8.size(), &value_);
  }

  std::string ToString() const {
    std::string out;
    cef_string_utf16_to_utf8(value_.data(), value_.size(), &out);
    return out;
  }
  const std::u16string& ToString16() const { return value_; }

  const char16_t* c_str() const { return value_.c_str(); }
  size_t length() const { return value_.length(); }
  size_t size() const { return value_.size(); }
  bool empty() const { return value_.empty(); }
  void clear() { value_.clear(); }

  int compare(const CefString& other) const {
    return cef_string_utf16_cmp(value_.data(), value_.size(),
                                other.value_.data(), other.value_.size());
  }
  bool operator<(const CefString& other) const { return compare(other) < 0; }
  bool operator==(const CefString& other) const {
    return value_ == other.value_;
  }
  bool operator!=(const CefString& other) const { return !(*this == other); }

 private:
  std::u16string value_;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_H_
