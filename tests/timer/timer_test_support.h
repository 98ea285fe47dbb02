#pragma once
// A fresh box store and preferences file, and a fake clock at a fixed local time, for the timer's
// logic tests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/db/hive_db.h"
#include "core/utils/date_time.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "features/screens/timer/services/timer_notification_service.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/temp_dir.h"

namespace pexaro::timer_test {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    HiveDB::instance().init();
    TimerBeacon::instance().resetForTesting();
    TimerNotificationService::instance().resetForTesting();
    TimerStyleService::instance().reload();
  }
  void TearDown() override {
    TimerBeacon::instance().resetForTesting();
    HiveDB::instance().resetForTesting();
    test::closeLocalStores();
  }

  static DateTime now() { return DateTime::now(); }
  void advance(int64_t ms) { clock_.advance(std::chrono::milliseconds(ms)); }
  // Moves the wall clock only: no tick fires (the app was away, or the user changed the clock).
  void jump(int64_t ms) { clock_.setNowMs(clock_.nowMs() + ms); }

  static TimerSessionEntry session(std::string id, DateTime startedAt, int64_t seconds,
                                   std::string activity = "estudo") {
    TimerSessionEntry e;
    e.id = std::move(id);
    e.startedAt = startedAt;
    e.durationSeconds = seconds;
    e.activityType = std::move(activity);
    e.savedAt = startedAt.addUs(seconds * 1'000'000);
    return e;
  }

  // 2025-03-12 10:00 local time.
  test::FakeClock clock_{DateTime::local(2025, 3, 12, 10, 0, 0).epochMs()};
  test::TempDir dir_;
};

}  // namespace pexaro::timer_test
