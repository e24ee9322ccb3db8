// The runtime's string type: UTF-16 text, with conversions to and from UTF-8.

#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "include/internal/cef_export.h"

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

// Copies share one immutable buffer, so that header maps and other records
// that pass through the runtime are cheap to copy between threads.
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
      Assign(std::u16string(utf16));
  }
  CefString(const std::u16string& utf16) {  // NOLINT(runtime/explicit)
    Assign(std::u16string(utf16));
  }
  CefString(std::u16string&& utf16) {  // NOLINT(runtime/explicit)
    Assign(std::move(utf16));
  }

  void FromString(std::string_view utf8) {
    std::u16string value;
    cef_string_utf8_to_utf16(utf8.data(), utf8.size(), &value);
    Assign(std::move(value));
  }

  std::string ToString() const {
    std::string out;
    cef_string_utf16_to_utf8(data(), size(), &out);
    return out;
  }
  const std::u16string& ToString16() const {
    return value_ ? *value_ : Empty();
  }

  const char16_t* c_str() const { return ToString16().c_str(); }
  const char16_t* data() const { return ToString16().data(); }
  size_t length() const { return size(); }
  size_t size() const { return value_ ? value_->size() : 0; }
  bool empty() const { return size() == 0; }
  void clear() { value_.reset(); }

  // Ordinal comparison of the code units, as cef_string_utf16_cmp does.
  int compare(const CefString& other) const {
    return View().compare(other.View());
  }
  bool operator<(const CefString& other) const { return compare(other) < 0; }
  bool operator==(const CefString& other) const {
    return View() == other.View();
  }
  bool operator!=(const CefString& other) const { return !(*this == other); }

 private:
  static const std::u16string& Empty() {
    static const std::u16string empty;
    return empty;
  }

  void Assign(std::u16string&& value) {
    if (value.empty())
      value_.reset();
    else
      value_ = std::make_shared<const std::u16string>(std::move(value));
  }

  std::u16string_view View() const {
    return value_ ? std::u16string_view(*value_) : std::u16string_view();
  }

  std::shared_ptr<const std::u16string> value_;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_H_
