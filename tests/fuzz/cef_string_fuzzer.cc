// Feeds arbitrary bytes to the runtime's string conversions, read once as
// UTF-8 and once as UTF-16 code units, and checks them against the Unicode
// Standard's rules as written out in unicode_reference: one U+FFFD per
// maximal subpart of ill-formed UTF-8 and per unpaired surrogate, false
// exactly when something was replaced, and well-formed text unchanged by
// a round trip through the other form.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "include/internal/cef_string.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/unicode_reference.h"

namespace {

using fuzz::Check;

// What the conversions must overwrite: as the runtime's tests have it, the
// output holds the result alone, not the result after what it held.
constexpr std::string_view kStale = "stale";
constexpr std::u16string_view kStale16 = u"stale";

void CheckUtf8Input(std::string_view bytes) {
  bool expected_valid = false;
  const std::u16string expected = fuzz::DecodeUtf8(bytes, &expected_valid);

  std::u16string utf16(kStale16);
  Check(cef_string_utf8_to_utf16(bytes.data(), bytes.size(), &utf16) ==
        expected_valid);
  Check(utf16 == expected);
  Check(CefString(std::string(bytes)).ToString16() == expected);

  // What the conversion gave is well-formed, whatever it was given.
  std::string utf8(kStale);
  Check(cef_string_utf16_to_utf8(utf16.data(), utf16.size(), &utf8));
  if (expected_valid) {
    Check(utf8 == bytes);
  } else {
    bool valid = false;
    Check(utf8 == fuzz::EncodeUtf8(expected, &valid));
  }
}

void CheckUtf16Input(std::u16string_view units) {
  bool expected_valid = false;
  const std::string expected = fuzz::EncodeUtf8(units, &expected_valid);

  std::string utf8(kStale);
  Check(cef_string_utf16_to_utf8(units.data(), units.size(), &utf8) ==
        expected_valid);
  Check(utf8 == expected);
  Check(CefString(std::u16string(units)).ToString() == expected);

  std::u16string utf16(kStale16);
  Check(cef_string_utf8_to_utf16(utf8.data(), utf8.size(), &utf16));
  if (expected_valid) {
    Check(utf16 == units);
  } else {
    bool valid = false;
    Check(utf16 == fuzz::DecodeUtf8(expected, &valid));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckUtf8Input(std::string_view(reinterpret_cast<const char*>(data), size));
  std::u16string units(size / sizeof(char16_t), u'\0');
  std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
  CheckUtf16Input(units);
  return 0;
}
