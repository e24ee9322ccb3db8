// What every conformance table shares: each case runs with a user of its
// own, and is named after its case.

#ifndef TESSERA_TESTS_CONFORMANCE_TABLE_H_
#define TESSERA_TESTS_CONFORMANCE_TABLE_H_

#include <memory>
#include <string>

#include "gtest/gtest.h"
#include "tests/conformance/user.h"

template <typename Case>
class TableTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { user_ = StartUser(); }
  void TearDown() override { user_.reset(); }

  std::unique_ptr<User> user_;
};

// Names a case by its `name`, for INSTANTIATE_TEST_SUITE_P.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

#endif  // TESSERA_TESTS_CONFORMANCE_TABLE_H_
