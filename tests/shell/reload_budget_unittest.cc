// The reload budget: a few reloads per browser within any span of a
// minute.

#include "handler/reload_budget.h"

#include <vector>

#include "gtest/gtest.h"

namespace {

using std::chrono::seconds;

// One call to Take: the browser asking, the time as an offset from the test's start, and the
// answer expected.
struct Reload {
  int browser_id;
  seconds at;
  bool granted;
};

// The reloads run in the order listed against one budget, so each answer depends on the grants
// above it.
struct BudgetCase {
  const char* name;
  std::vector<Reload> reloads;
};

void PrintTo(const BudgetCase& c, std::ostream* os) {
  *os << c.name;
}

class ReloadBudgetTest : public testing::TestWithParam<BudgetCase> {};

TEST_P(ReloadBudgetTest, GrantsOnlyWhatTheWindowAllows) {
  // Three grants in any 60 seconds; the expected answers in the tables below hold only for these
  // two numbers.
  ReloadBudget budget(3, seconds(60));
  // Take is given the time as an argument, so a fixed start plus an offset replaces real waiting.
  const ReloadBudget::Clock::time_point start{};
  for (const Reload& reload : GetParam().reloads) {
    EXPECT_EQ(reload.granted, budget.Take(reload.browser_id, start + reload.at))
        << "browser " << reload.browser_id << " at " << reload.at.count()
        << " s";
  }
}

// In OldestLeavesTheWindowAfterAMinute the grants at 0, 10 and 20 fill the budget, so 59 is
// refused. At 60 the grant from 0 is exactly a minute old and no longer counts. The grants from
// 10, 20 and 60 then refuse 61, and 70 succeeds as the one from 10 drops out. In
// RefusalsSpendNothing, three grants fit at 60 only because the two refusals at 30 were not
// counted.
INSTANTIATE_TEST_SUITE_P(
    Spans,
    ReloadBudgetTest,
    testing::Values(BudgetCase{"FourthWithinAMinuteIsRefused",
                               {{1, seconds(0), true},
                                {1, seconds(1), true},
                                {1, seconds(59), true},
                                {1, seconds(59), false}}},
                    BudgetCase{"OldestLeavesTheWindowAfterAMinute",
                               {{1, seconds(0), true},
                                {1, seconds(10), true},
                                {1, seconds(20), true},
                                {1, seconds(59), false},
                                {1, seconds(60), true},
                                {1, seconds(61), false},
                                {1, seconds(70), true}}},
                    BudgetCase{"RefusalsSpendNothing",
                               {{1, seconds(0), true},
                                {1, seconds(0), true},
                                {1, seconds(0), true},
                                {1, seconds(30), false},
                                {1, seconds(30), false},
                                {1, seconds(60), true},
                                {1, seconds(60), true},
                                {1, seconds(60), true},
                                {1, seconds(60), false}}},
                    BudgetCase{"BrowsersHaveBudgetsOfTheirOwn",
                               {{1, seconds(0), true},
                                {1, seconds(0), true},
                                {1, seconds(0), true},
                                {2, seconds(1), true},
                                {1, seconds(1), false},
                                {2, seconds(2), true}}}),
    [](const testing::TestParamInfo<BudgetCase>& info) {
      return info.param.name;
    });

TEST(ReloadBudgetForgetTest, ForgottenBrowserStartsAfresh) {
  ReloadBudget budget(1, seconds(60));
  const ReloadBudget::Clock::time_point now{};
  ASSERT_TRUE(budget.Take(7, now));
  // Both calls use the same instant, so the grant after Forget cannot come from time having
  // passed.
  ASSERT_FALSE(budget.Take(7, now));
  budget.Forget(7);
  EXPECT_TRUE(budget.Take(7, now));
}

}  // namespace
