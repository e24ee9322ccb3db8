// Feeds arbitrary bytes and texts to the runtime's Base64 and URI escaping
// and checks each result against oracles written from the standards and
// the header: Base64 as RFC 4648 has it (encoding gives the standard
// alphabet and padding, decoding takes only the canonical form and gives
// nothing for anything else), URI encoding that leaves letters, digits and
// -_.!~*'() alone and writes every other UTF-8 byte as an upper-case %XX
// (or a space as '+'), and URI decoding that replaces each well-formed
// escape by its byte, reads the bytes as UTF-8 when asked, and leaves
// malformed escapes as they are. Encoding then decoding gives the text
// back.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "include/cef_parser.h"
#include "tests/fuzz/base64_reference.h"
#include "tests/fuzz/consume_text.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/unicode_reference.h"

namespace {

using fuzz::Check;

// What the formats and the UTF-8 conversion turn on: Base64's alphabet and
// padding, escapes in both cases of hex digit, the marks left unescaped,
// and non-ASCII units, among them ones whose low byte is a Base64 digit or
// '+' and halves of a surrogate pair.
constexpr char16_t kInterestingUnits[] = {
    u'A',   u'Z',   u'a',   u'z',   u'0',   u'9',   u'+',   u'/',   u'=',
    u'%',   u'f',   u'F',   u'g',   u'G',   u' ',   u'-',   u'_',   u'.',
    u'!',   u'~',   u'*',   u'\'',  u'(',   u')',   u'#',   0x0000, 0x007F,
    0x0080, 0x00E9, 0x0141, 0x012B, 0x20AC, 0xD83D, 0xDE00, 0xDC00};

constexpr std::string_view kUnreserved =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "-_.!~*'()";

// Bytes (or ASCII) one to a code unit, and back.
std::u16string Widen(std::string_view bytes) {
  std::u16string units;
  for (const char byte : bytes)
    units.push_back(static_cast<unsigned char>(byte));
  return units;
}

std::optional<std::string> Narrow(std::u16string_view units) {
  std::string bytes;
  for (const char16_t unit : units) {
    if (unit > 0xFF)
      return std::nullopt;
    bytes.push_back(static_cast<char>(unit));
  }
  return bytes;
}

// What the runtime's strings make of a text: unpaired surrogates become
// U+FFFD.
std::u16string WellFormed(std::u16string_view text) {
  bool valid = false;
  return fuzz::DecodeUtf8(fuzz::EncodeUtf8(text, &valid), &valid);
}

int HexDigitValue(char16_t unit) {
  constexpr std::u16string_view kUpper = u"0123456789ABCDEF";
  constexpr std::u16string_view kLower = u"0123456789abcdef";
  const size_t upper = kUpper.find(unit);
  if (upper != std::u16string_view::npos)
    return static_cast<int>(upper);
  const size_t lower = kLower.find(unit);
  return lower != std::u16string_view::npos ? static_cast<int>(lower) : -1;
}

std::u16string Unescape(std::u16string_view text, bool plus_to_space) {
  std::u16string result;
  while (!text.empty()) {
    if (text.size() >= 3 && text[0] == u'%') {
      const int high = HexDigitValue(text[1]);
      const int low = HexDigitValue(text[2]);
      if (high >= 0 && low >= 0) {
        result.push_back(static_cast<char16_t>(high << 4 | low));
        text.remove_prefix(3);
        continue;
      }
    }
    result.push_back(plus_to_space && text[0] == u'+' ? u' ' : text[0]);
    text.remove_prefix(1);
  }
  return result;
}

std::u16string ExpectedUriEncoding(std::u16string_view text, bool use_plus) {
  constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";
  bool valid = false;
  std::u16string encoded;
  for (const char c : fuzz::EncodeUtf8(text, &valid)) {
    const auto byte = static_cast<unsigned char>(c);
    if (kUnreserved.find(c) != std::string_view::npos) {
      encoded.push_back(byte);
    } else if (use_plus && c == ' ') {
      encoded.push_back(u'+');
    } else {
      encoded.push_back(u'%');
      encoded.push_back(kHexDigits[byte >> 4]);
      encoded.push_back(kHexDigits[byte & 0xF]);
    }
  }
  return encoded;
}

std::u16string ExpectedUriDecoding(std::u16string_view text,
                                   bool convert_to_utf8,
                                   cef_uri_unescape_rule_t rule) {
  if (rule == UU_NONE)
    return std::u16string(text);
  const bool plus_to_space = rule & UU_REPLACE_PLUS_WITH_SPACE;
  if (!convert_to_utf8)
    return Unescape(text, plus_to_space);
  bool valid = false;
  // Every unit of the unescaped text is a byte: those of the UTF-8 text
  // and those of the escapes.
  const std::optional<std::string> bytes =
      Narrow(Unescape(Widen(fuzz::EncodeUtf8(text, &valid)), plus_to_space));
  return fuzz::DecodeUtf8(*bytes, &valid);
}

void CheckBase64RoundTrip(const std::string& bytes) {
  const std::u16string encoded =
      CefBase64Encode(bytes.data(), bytes.size()).ToString16();
  Check(encoded == Widen(fuzz::EncodeBase64(bytes)));
  Check(CefBase64Decode(encoded) == bytes);
}

void CheckBase64Decode(const std::u16string& text) {
  // A unit beyond one byte is no Base64 digit, whatever its low byte.
  const std::optional<std::string> bytes = Narrow(text);
  const std::optional<std::string> expected =
      bytes ? fuzz::DecodeBase64(*bytes) : std::nullopt;
  Check(CefBase64Decode(text) == expected.value_or(std::string()));
}

void CheckUriRoundTrip(const std::u16string& text, bool use_plus) {
  const CefString encoded = CefURIEncode(text, use_plus);
  Check(encoded.ToString16() == ExpectedUriEncoding(text, use_plus));
  const cef_uri_unescape_rule_t rule =
      use_plus ? UU_REPLACE_PLUS_WITH_SPACE : UU_NORMAL;
  Check(CefURIDecode(encoded, true, rule).ToString16() == WellFormed(text));
}

void CheckUriDecode(const std::u16string& text,
                    bool convert_to_utf8,
                    cef_uri_unescape_rule_t rule) {
  Check(CefURIDecode(text, convert_to_utf8, rule).ToString16() ==
        ExpectedUriDecoding(text, convert_to_utf8, rule));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool use_plus = provider.ConsumeBool();
  const bool convert_to_utf8 = provider.ConsumeBool();
  constexpr int kEveryRule = UU_NORMAL | UU_SPACES | UU_PATH_SEPARATORS |
                             UU_URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
                             UU_REPLACE_PLUS_WITH_SPACE;
  const auto rule = static_cast<cef_uri_unescape_rule_t>(
      provider.ConsumeIntegralInRange<int>(UU_NONE, kEveryRule));
  const std::u16string text =
      fuzz::ConsumeText(provider, kInterestingUnits, 24);
  CheckBase64Decode(text);
  CheckUriRoundTrip(text, use_plus);
  CheckUriDecode(text, convert_to_utf8, rule);
  CheckBase64RoundTrip(provider.ConsumeRemainingBytesAsString());
  return 0;
}
