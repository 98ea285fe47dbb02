#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/async/task.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

using namespace std::chrono_literals;

TEST(TempDirTest, WritesReadsAndCleansUp) {
  std::filesystem::path kept;
  {
    TempDir dir;
    kept = dir.path();
    EXPECT_TRUE(std::filesystem::is_directory(kept));
    dir.write("boxes/app_cache.json", "{}");
    EXPECT_TRUE(dir.exists("boxes/app_cache.json"));
    EXPECT_EQ(dir.read("boxes/app_cache.json"), "{}");
    EXPECT_THROW(dir.read("absent"), std::runtime_error);
    TempDir other;
    EXPECT_NE(other.path(), kept);
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

Task<int> neverFinishes() {
  co_await delay(std::chrono::hours(1));
  co_return 0;
}

void runHungTask() {
  FakeClock clock;  // never advanced
  try {
    runTask(neverFinishes(), 50ms);
  } catch (const std::runtime_error&) {
  }
}

TEST(RunTaskTest, HungTaskFailsTheTestInsteadOfBlocking) {
  EXPECT_NONFATAL_FAILURE(runHungTask(), "did not finish within 50 ms");
}

}  // namespace
}  // namespace pexaro::test
