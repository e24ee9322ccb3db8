#include "tests/fuzz/base64_reference.h"

#include <cstdint>

namespace fuzz {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  // The bytes as one stream of bits, read six at a time; the last digit
  // takes zero bits to fill it, and padding completes the last quantum.
  std::string text;
  uint32_t bits = 0;
  int bit_count = 0;
  for (const char byte : bytes) {
    bits = bits << 8 | static_cast<unsigned char>(byte);
    bit_count += 8;
    while (bit_count >= 6) {
      bit_count -= 6;
      text += kAlphabet[bits >> bit_count & 0x3F];
    }
  }
  if (bit_count > 0)
    text += kAlphabet[bits << (6 - bit_count) & 0x3F];
  while (text.size() % 4 != 0)
    text += kPadding;
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0)
    return std::nullopt;
  const size_t digits = text.find_last_not_of(kPadding) + 1;
  if (text.size() - digits > 2)
    return std::nullopt;
  std::string bytes;
  uint32_t bits = 0;
  int bit_count = 0;
  for (const char digit : text.substr(0, digits)) {
    const size_t value = kAlphabet.find(digit);
    if (value == std::string_view::npos)
      return std::nullopt;
    bits = bits << 6 | static_cast<uint32_t>(value);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      bytes += static_cast<char>(bits >> bit_count & 0xFF);
    }
  }
  if ((bits & ((1u << bit_count) - 1)) != 0)
    return std::nullopt;
  return bytes;
}

}  // namespace fuzz
