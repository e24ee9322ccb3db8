/*
 * Converts between UTF-8 and UTF-16 with shifts, masks and a table of legal byte ranges. Decoding
 * matches the front of the remaining bytes against the table, turns a complete match into a code
 * point and appends that as UTF-16; encoding joins surrogate pairs and appends each code point as
 * UTF-8. Neither direction stops at ill-formed input: it puts in a replacement character, clears
 * the flag and goes on.
 */
#include "tests/fuzz/unicode_reference.h"

#include <algorithm>
#include <cstddef>

namespace fuzz {

namespace {

struct ByteRange {
  unsigned char low;
  unsigned char high;
};

// One row of the Unicode Standard's table of well-formed UTF-8 byte
// sequences (Table 3-7).
struct WellFormedRow {
  size_t length;
  // Inclusive bounds by position. Entries past `length` are zero and go unread, since
  // MatchingPrefix stops at `length`.
  ByteRange bytes[4];
};

// The lead-byte ranges do not overlap, so at most one row matches a given first byte. The narrowed
// second bytes shut out overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
constexpr WellFormedRow kWellFormedRows[] = {
    {1, {{0x00, 0x7F}}},
    {2, {{0xC2, 0xDF}, {0x80, 0xBF}}},
    {3, {{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}},
    {3, {{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {3, {{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}},
    {3, {{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
};

// The payload bits of a sequence's first byte, by the sequence's length.
constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};

// How many bytes at the start of `bytes` follow `row`.
size_t MatchingPrefix(const WellFormedRow& row, std::string_view bytes) {
  size_t matched = 0;
  while (matched < row.length && matched < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[matched]);
    if (byte < row.bytes[matched].low || byte > row.bytes[matched].high)
      break;
    ++matched;
  }
  return matched;
}

// Needs one complete sequence of one to four bytes, as its size indexes kLeadBits. E2 82 AC goes
// 0x2, 0x82, 0x20AC.
char32_t CodePointOf(std::string_view sequence) {
  char32_t code_point =
      static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
  for (size_t i = 1; i < sequence.size(); ++i) {
    code_point =
        code_point << 6 | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  }
  return code_point;
}

}  // namespace

bool IsSurrogate(char32_t code_point) {
  return code_point >= 0xD800 && code_point <= 0xDFFF;
}

void AppendUtf8(char32_t code_point, std::string* utf8) {
  // 7, 11, 16 or 21 bits of payload: six in each continuation byte, the
  // rest in the lead byte after its length marker.
  const size_t length = code_point < 0x80      ? 1
                        : code_point < 0x800   ? 2
                        : code_point < 0x10000 ? 3
                                               : 4;
  constexpr unsigned char kLengthMarkers[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
  // U+00E9 has length 2: 0xC0 | 3 gives C3, then 0x80 | 0x29 gives A9.
  utf8->push_back(static_cast<char>(kLengthMarkers[length] |
                                    code_point >> (6 * (length - 1))));
  for (size_t i = length - 1; i > 0; --i) {
    utf8->push_back(
        static_cast<char>(0x80 | (code_point >> (6 * (i - 1)) & 0x3F)));
  }
}

void AppendUtf16(char32_t code_point, std::u16string* utf16) {
  if (code_point <= 0xFFFF) {
    utf16->push_back(static_cast<char16_t>(code_point));
    return;
  }
  // U+1F600 leaves 0xF600: the top ten bits, 0x3D, give D83D and the low ten, 0x200, give DE00.
  const char32_t offset = code_point - 0x10000;
  utf16->push_back(static_cast<char16_t>(0xD800 | offset >> 10));
  utf16->push_back(static_cast<char16_t>(0xDC00 | (offset & 0x3FF)));
}

std::u16string DecodeUtf8(std::string_view bytes, bool* valid) {
  std::u16string utf16;
  *valid = true;
  while (!bytes.empty()) {
    size_t longest_prefix = 0;
    size_t complete_length = 0;
    for (const WellFormedRow& row : kWellFormedRows) {
      const size_t matched = MatchingPrefix(row, bytes);
      longest_prefix = std::max(longest_prefix, matched);
      if (matched == row.length)
        complete_length = row.length;
    }
    if (complete_length > 0) {
      AppendUtf16(CodePointOf(bytes.substr(0, complete_length)), &utf16);
      bytes.remove_prefix(complete_length);
      continue;
    }
    // The maximal subpart: what could still have begun a well-formed
    // sequence, or else the one byte that cannot.
    AppendUtf16(kReplacementCharacter, &utf16);
    *valid = false;
    // E2 82 41 drops two bytes for one replacement, then reads 41 as "A". ED A0 80 gives three, as
    // A0 cannot follow ED. The minimum of one keeps the loop moving when no row matches.
    bytes.remove_prefix(std::max<size_t>(longest_prefix, 1));
  }
  return utf16;
}

std::string EncodeUtf8(std::u16string_view units, bool* valid) {
  std::string utf8;
  *valid = true;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t code_point = units[i];
    const bool high = code_point >= 0xD800 && code_point <= 0xDBFF;
    // The bound is tested before the next unit is read, so a high surrogate at the end falls
    // through to the replacement below.
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      code_point =
          0x10000 + ((code_point - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      // The low surrogate is used up here; otherwise the next round would take it for an unpaired
      // one.
      ++i;
    } else if (IsSurrogate(code_point)) {
      code_point = kReplacementCharacter;
      *valid = false;
    }
    AppendUtf8(code_point, &utf8);
  }
  return utf8;
}

}  // namespace fuzz
