// Base64 as RFC 4648 defines it (section 4: the standard alphabet, '='
// padding), for the oracles.

#ifndef TESSERA_TESTS_FUZZ_BASE64_REFERENCE_H_
#define TESSERA_TESTS_FUZZ_BASE64_REFERENCE_H_

#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

std::string EncodeBase64(std::string_view bytes);

// Only the canonical form, the one EncodeBase64 gives (RFC 4648, section
// 3.5): whole quanta, padding only where the data ends, unused bits zero.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace fuzz

#endif  // TESSERA_TESTS_FUZZ_BASE64_REFERENCE_H_
