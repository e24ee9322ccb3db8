// Conversions between the runtime's UTF-16 strings and UTF-8.
//
// Malformed input is repaired the way the Unicode Standard recommends and
// the WHATWG Encoding Standard requires: each maximal subpart of an
// ill-formed sequence becomes one U+FFFD. A maximal subpart is the longest
// prefix of a well-formed sequence found before the byte that breaks it, or
// a single byte that cannot start one. So "\xE2\x82" followed by "A" gives
// one U+FFFD and "A", while an overlong "\xC0\x80" or the encoded surrogate
// "\xED\xA0\x80" gives one U+FFFD per byte, because no well-formed sequence
// starts that way. Both directions agree with browsers, which matters when
// header values cross between the shell and the page.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "include/internal/cef_string.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Headers and addresses are nearly always ASCII: copying runs of it eight
// bytes at a time keeps the conversions cheap enough to run per request.
size_t AsciiRunLength(const char* src, size_t src_len) {
  constexpr uint64_t kNonAsciiBits = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= src_len; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, src + i, sizeof(word));
    if (word & kNonAsciiBits)
      break;
  }
  while (i < src_len && static_cast<unsigned char>(src[i]) < 0x80)
    ++i;
  return i;
}

size_t AsciiRunLength(const char16_t* src, size_t src_len) {
  constexpr uint64_t kNonAsciiBits = 0xFF80FF80FF80FF80ull;
  constexpr size_t kUnitsPerWord = sizeof(uint64_t) / sizeof(char16_t);
  size_t i = 0;
  for (; i + kUnitsPerWord <= src_len; i += kUnitsPerWord) {
    uint64_t word;
    std::memcpy(&word, src + i, sizeof(word));
    if (word & kNonAsciiBits)
      break;
  }
  while (i < src_len && src[i] < 0x80)
    ++i;
  return i;
}

void AppendUtf16(char32_t code_point, std::u16string* output) {
  if (code_point < 0x10000) {
    output->push_back(static_cast<char16_t>(code_point));
    return;
  }
  code_point -= 0x10000;
  output->push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
  output->push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
}

void AppendUtf8(char32_t code_point, std::string* output) {
  if (code_point < 0x80) {
    output->push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    output->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    output->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    output->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

// Decodes the sequence that starts with the non-ASCII byte at `*pos` and
// advances `*pos` past it. On an ill-formed sequence returns false and
// leaves `*pos` on the byte that broke it, which is decoded afresh.
bool DecodeUtf8Sequence(const unsigned char* src,
                        size_t src_len,
                        size_t* pos,
                        char32_t* code_point) {
  const unsigned char lead = src[*pos];
  ++*pos;
  size_t trailing;
  // The range of the second byte excludes overlong forms, surrogates and
  // code points above U+10FFFF; later bytes are plain continuation bytes.
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    *code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    *code_point = lead & 0x0F;
    if (lead == 0xE0)
      lower = 0xA0;
    else if (lead == 0xED)
      upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    *code_point = lead & 0x07;
    if (lead == 0xF0)
      lower = 0x90;
    else if (lead == 0xF4)
      upper = 0x8F;
  } else {
    return false;
  }
  for (; trailing > 0; --trailing) {
    if (*pos >= src_len || src[*pos] < lower || src[*pos] > upper)
      return false;
    *code_point = (*code_point << 6) | (src[*pos] & 0x3F);
    ++*pos;
    lower = 0x80;
    upper = 0xBF;
  }
  return true;
}

bool IsLeadSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsTrailSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

bool cef_string_utf8_to_utf16(const char* src,
                              size_t src_len,
                              std::u16string* output) {
  if (!output)
    return false;
  output->clear();
  if (!src)
    return src_len == 0;
  // No UTF-8 sequence yields more code units than it has bytes.
  output->reserve(src_len);
  const auto* bytes = reinterpret_cast<const unsigned char*>(src);
  bool valid = true;
  size_t pos = 0;
  while (pos < src_len) {
    const size_t ascii = AsciiRunLength(src + pos, src_len - pos);
    output->append(bytes + pos, bytes + pos + ascii);
    pos += ascii;
    if (pos == src_len)
      break;
    char32_t code_point;
    if (DecodeUtf8Sequence(bytes, src_len, &pos, &code_point)) {
      AppendUtf16(code_point, output);
    } else {
      AppendUtf16(kReplacementCharacter, output);
      valid = false;
    }
  }
  return valid;
}

bool cef_string_utf16_to_utf8(const char16_t* src,
                              size_t src_len,
                              std::string* output) {
  if (!output)
    return false;
  output->clear();
  if (!src)
    return src_len == 0;
  output->reserve(src_len);
  bool valid = true;
  size_t pos = 0;
  while (pos < src_len) {
    const size_t ascii = AsciiRunLength(src + pos, src_len - pos);
    output->append(src + pos, src + pos + ascii);
    pos += ascii;
    if (pos == src_len)
      break;
    const char16_t unit = src[pos++];
    char32_t code_point = unit;
    if (IsLeadSurrogate(unit) && pos < src_len && IsTrailSurrogate(src[pos])) {
      code_point = 0x10000 + ((unit - 0xD800) << 10) + (src[pos++] - 0xDC00);
    } else if (IsLeadSurrogate(unit) || IsTrailSurrogate(unit)) {
      code_point = kReplacementCharacter;
      valid = false;
    }
    AppendUtf8(code_point, output);
  }
  return valid;
}

int cef_string_utf16_cmp(const char16_t* a,
                         size_t a_len,
                         const char16_t* b,
                         size_t b_len) {
  const int result = std::u16string_view(a, a ? a_len : 0)
                         .compare(std::u16string_view(b, b ? b_len : 0));
  return (result > 0) - (result < 0);
}
