// UTF-16 text for a target: each code unit either one of those that the
// target's rules turn on or any unit at all, lone surrogates included.

#ifndef TESSERA_TESTS_FUZZ_CONSUME_TEXT_H_
#define TESSERA_TESTS_FUZZ_CONSUME_TEXT_H_

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

template <size_t kCount>
std::u16string ConsumeText(FuzzedDataProvider& provider,
                           const char16_t (&interesting)[kCount],
                           size_t max_length) {
  std::u16string text(provider.ConsumeIntegralInRange<size_t>(0, max_length),
                      u'\0');
  for (char16_t& unit : text) {
    unit = provider.ConsumeBool() ? provider.PickValueInArray(interesting)
                                  : provider.ConsumeIntegral<uint16_t>();
  }
  return text;
}

}  // namespace fuzz

#endif  // TESSERA_TESTS_FUZZ_CONSUME_TEXT_H_
