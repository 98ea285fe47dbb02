#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/async/task.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;
using test::runTask;

Task<int> answer() {
  co_return 42;
}

Task<int> failing() {
  throw std::runtime_error("boom");
  co_return 0;
}

TEST(TaskTest, ResultAndFailureReachTheAwaiter) {
  EXPECT_EQ(runTask(answer()), 42);
  EXPECT_THROW(runTask(failing()), std::runtime_error);
}

}  // namespace
}  // namespace pexaro
