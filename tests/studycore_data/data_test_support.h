#pragma once
// Fixtures shared by the local-data tests: a scratch folder, a settable clock, and a fresh box
// store and preferences store in that folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/time/clock.h"

namespace pexaro::test_data {

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pexaro-data-XXXXXX").string();
    char* p = ::mkdtemp(tmpl.data());
    if (p == nullptr) std::abort();
    path_ = p;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class SetClock : public Clock {
 public:
  explicit SetClock(int64_t ms) : ms_(ms) { Clock::setInstance(this); }
  ~SetClock() override { Clock::setInstance(nullptr); }
  int64_t nowMs() const override { return ms_; }
  void set(int64_t ms) { ms_ = ms; }
  void advance(int64_t ms) { ms_ += ms; }

 private:
  int64_t ms_;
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
