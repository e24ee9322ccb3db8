// UTF-8 and UTF-16 as the Unicode Standard defines them, for the oracles:
// written apart from the runtime's conversions so that the two cannot share
// a mistake.

#ifndef TESSERA_TESTS_FUZZ_UNICODE_REFERENCE_H_
#define TESSERA_TESTS_FUZZ_UNICODE_REFERENCE_H_

#include <string>
#include <string_view>

namespace fuzz {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsSurrogate(char32_t code_point);

// `code_point` must be a scalar value (no surrogate, at most U+10FFFF).
void AppendUtf8(char32_t code_point, std::string* utf8);
void AppendUtf16(char32_t code_point, std::u16string* utf16);

// Each maximal subpart of an ill-formed sequence becomes one U+FFFD
// (Unicode Standard, section 3.9); `*valid` says whether none did.
std::u16string DecodeUtf8(std::string_view bytes, bool* valid);

// Each unpaired surrogate becomes U+FFFD; `*valid` says whether none did.
std::string EncodeUtf8(std::u16string_view units, bool* valid);

}  // namespace fuzz

#endif  // TESSERA_TESTS_FUZZ_UNICODE_REFERENCE_H_
