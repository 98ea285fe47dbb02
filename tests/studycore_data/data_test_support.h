#pragma once
// Fixtures shared by the local-data tests: a scratch folder, a settable clock, and a fresh box
// store and preferences store in that folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/time/clock.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace pexaro::test_data {

using ScratchDir = test::TempDir;

// The fake clock, set to a wall-clock time; the tests here move only the wall clock.
class SetClock {
 public:
  explicit SetClock(int64_t ms) : clock_(ms) {}
  int64_t nowMs() const { return clock_.nowMs(); }
  void set(int64_t ms) { clock_.setNowMs(ms); }
  void advance(int64_t ms) { clock_.setNowMs(clock_.nowMs() + ms); }

 private:
  test::FakeClock clock_;
};

// Every test starts with an empty store directory and preferences file of its own.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStores();
    BoxStore::instance().init(dir_.path() / "pexaro_db");
    PreferencesStore::useFileForTesting(dir_.path() / "prefs" / "preferences.json");
  }
  void TearDown() override { resetStores(); }

  static void resetStores() {
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }

  ScratchDir dir_;
};

}  // namespace pexaro::test_data
