// How an oracle reports a broken promise: libFuzzer takes the abort for a
// crash and keeps the input that caused it.

#ifndef TESSERA_TESTS_FUZZ_FUZZ_CHECK_H_
#define TESSERA_TESTS_FUZZ_FUZZ_CHECK_H_

#include <cstdlib>

namespace fuzz {

inline void Check(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace fuzz

#endif  // TESSERA_TESTS_FUZZ_FUZZ_CHECK_H_
