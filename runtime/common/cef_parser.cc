// Base64 (RFC 4648) and URI escaping.

#include "include/cef_parser.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Padding = '=';
constexpr int8_t kNotBase64 = -1;

// Inverts the alphabet at compile time: 'A' maps to 0 and '/' to 63, while every other slot, that
// of '=' included, keeps kNotBase64. A padding character among the digits is therefore refused by
// the decoder.
constexpr std::array<int8_t, 128> MakeBase64DecodeTable() {
  std::array<int8_t, 128> table{};
  table.fill(kNotBase64);
  for (int8_t i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
  return table;
}

constexpr std::array<int8_t, 128> kBase64DecodeTable = MakeBase64DecodeTable();

// The bound is checked first because a UTF-16 unit can lie far beyond the table's 128 entries.
int8_t Base64Value(char16_t c) {
  return c < kBase64DecodeTable.size() ? kBase64DecodeTable[c] : kNotBase64;
}

bool IsUnreservedUriCharacter(unsigned char c) {
  constexpr std::string_view kMarks = "-_.!~*'()";
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') ||
         kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

// Returns -1 for anything but a hex digit, which is how Unescape tells an escape from a stray
// percent sign.
int HexDigitValue(char16_t c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// Works on UTF-8 bytes or on UTF-16 code units alike: an escape always
// stands for one byte, which becomes one element of the result.
template <class Char>
std::basic_string<Char> Unescape(std::basic_string_view<Char> text,
                                 bool plus_to_space) {
  std::basic_string<Char> result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist, so a final "%4" is copied as it stands. "%41" gives 4 * 16 + 1 = 65,
    // 'A'. After a malformed escape only the '%' is copied and the next character is examined
    // afresh: "%%41" gives "%A".
    if (text[i] == '%' && i + 2 < text.size() &&
        HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
      result.push_back(static_cast<Char>(HexDigitValue(text[i + 1]) * 16 +
                                         HexDigitValue(text[i + 2])));
      // Skips the digits, so output is not unescaped twice: "%2541" gives "%41".
      i += 2;
    } else if (plus_to_space && text[i] == '+') {
      result.push_back(' ');
    } else {
      result.push_back(text[i]);
    }
  }
  return result;
}

}  // namespace

CefString CefBase64Encode(const void* data, size_t data_size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A null pointer counts as empty input, whatever size came with it.
  if (!bytes)
    data_size = 0;
  std::u16string encoded;
  // Each started group of three bytes takes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
  encoded.reserve((data_size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= data_size; i += 3) {
    // The 24 bits are cut into four 6-bit digits, highest first: "Man" is 0x4D616E, which gives
    // 19, 22, 5 and 46, or "TWFu".
    const uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    encoded.push_back(kBase64Alphabet[group >> 18]);
    encoded.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
    encoded.push_back(kBase64Alphabet[(group >> 6) & 0x3F]);
    encoded.push_back(kBase64Alphabet[group & 0x3F]);
  }
  const size_t rest = data_size - i;
  if (rest > 0) {
    // Missing bytes count as zero, which leaves the unused bits zero as CefBase64Decode demands.
    // "M" gives "TQ==" and "Ma" gives "TWE=".
    const uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    encoded.push_back(kBase64Alphabet[group >> 18]);
    encoded.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
    encoded.push_back(rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F]
                                : kBase64Padding);
    encoded.push_back(kBase64Padding);
  }
  return CefString(std::move(encoded));
}

// Only the canonical form is accepted: whole groups of four, padding only
// at the end and unused bits zero, so that every accepted text has exactly
// one meaning and decoding undoes CefBase64Encode exactly.
std::string CefBase64Decode(const CefString& data) {
  const std::u16string& text = data.ToString16();
  // Refused text and empty text both give an empty string, so the result alone does not tell them
  // apart.
  if (text.size() % 4 != 0)
    return std::string();
  // A text that is not empty has at least four characters here, so looking at the last but one is
  // in range. A third '=' stays among the digits and fails the lookup.
  size_t padding = 0;
  if (!text.empty() && text.back() == kBase64Padding)
    padding = text[text.size() - 2] == kBase64Padding ? 2 : 1;
  const size_t digits = text.size() - padding;

  std::string decoded;
  decoded.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int bit_count = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int8_t value = Base64Value(text[i]);
    if (value == kNotBase64)
      return std::string();
    bits = (bits << 6) | static_cast<uint32_t>(value);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      decoded.push_back(static_cast<char>((bits >> bit_count) & 0xFF));
    }
  }
  // Two final digits leave 4 unused bits and three leave 2. "TR==" leaves 0001 and is refused,
  // although its first 8 bits are those of "TQ==".
  if ((bits & ((1u << bit_count) - 1)) != 0)
    return std::string();
  return decoded;
}

// Escapes byte by byte after conversion to UTF-8, so U+00E9 becomes "%C3%A9". Separators such as
// '/' and '?' are escaped too, which makes this fit for a URL component, not for a whole URL.
CefString CefURIEncode(const CefString& text, bool use_plus) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  const std::string utf8 = text.ToString();
  std::u16string encoded;
  encoded.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreservedUriCharacter(byte)) {
      encoded.push_back(byte);
    } else if (use_plus && byte == ' ') {
      encoded.push_back('+');
    } else {
      encoded.push_back('%');
      encoded.push_back(kHexDigits[byte >> 4]);
      encoded.push_back(kHexDigits[byte & 0xF]);
    }
  }
  return CefString(std::move(encoded));
}

// Every rule but UU_NONE unescapes each well-formed escape: this runtime
// keeps no escape back for the sake of the URL's structure, so the rules
// that widen what is unescaped change nothing beyond UU_NORMAL here.
CefString CefURIDecode(const CefString& text,
                       bool convert_to_utf8,
                       cef_uri_unescape_rule_t unescape_rule) {
  if (unescape_rule == UU_NONE)
    return text;
  const bool plus_to_space = unescape_rule & UU_REPLACE_PLUS_WITH_SPACE;
  // Without conversion each escape becomes one UTF-16 unit: "%C3%A9" gives U+00C3 and U+00A9. With
  // it the bytes are joined first and read as UTF-8, giving the single character U+00E9.
  if (!convert_to_utf8) {
    return CefString(Unescape<char16_t>(text.ToString16(), plus_to_space));
  }
  return CefString(Unescape<char>(text.ToString(), plus_to_space));
}
