/*
 * Checks the study calendar, whose day turns at 03:00 UTC whatever zone the machine is in. Tests
 * that depend on the zone switch the process's TZ for one scope and repeat the same expectations
 * under each zone, with the clock pinned where the current time matters. The rest check day keys,
 * Monday week starts and the text form of study durations. TZ belongs to the whole process, so
 * each change has to be undone before the next one.
 */
#include "core/utils/study_day.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>

#include "data_test_support.h"

namespace pexaro {
namespace {

// Sets the process time zone for one scope and restores it in the destructor, so a failed
// expectation can't leak a zone into later tests. tzset() follows each change because the C
// library caches the zone it read from TZ.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    const char* old = std::getenv("TZ");
    // Copied before setenv runs, since that call may invalidate the pointer getenv returned.
    if (old) old_ = old;
    had_ = old != nullptr;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTz() {
    if (had_) {
      ::setenv("TZ", old_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::string old_;
  // Tells a TZ that was unset from one set to an empty string; the two are restored differently.
  bool had_ = false;
};

TEST(StudyDay, TurnsAtThreeInTheMorningUtcInAnyZone) {
  // The last argument is in microseconds: 999000 puts this instant one millisecond before the
  // turn.
  const int64_t before = DateTime::utc(2025, 3, 10, 2, 59, 59, 999000).epochMs();
  const int64_t at = DateTime::utc(2025, 3, 10, 3, 0, 0).epochMs();
  for (const char* tz : {"UTC", "Asia/Tokyo", "America/Los_Angeles", "America/Sao_Paulo"}) {
    ScopedTz zone(tz);
    // 02:30 UTC less three hours is 23:30 on the day before, so the expected fields read 9 March.
    test_data::SetClock clock(DateTime::utc(2025, 3, 10, 2, 30).epochMs());
    CivilDateTime now = StudyDay::now();
    EXPECT_EQ((std::array{now.year, now.month, now.day, now.hour, now.minute}),
              (std::array{2025, 3, 9, 23, 30}))
        << tz;
    EXPECT_EQ(StudyDay::todayIso(), "2025-03-09") << tz;
    clock.set(before);
    EXPECT_EQ(StudyDay::todayIso(), "2025-03-09") << tz;
    // The clock still stands at 59.999 seconds here, so a zero shows that now() drops the
    // fraction.
    EXPECT_EQ(StudyDay::now().microsecond, 0);
    clock.set(at);
    EXPECT_EQ(StudyDay::todayIso(), "2025-03-10") << tz;
    // today() is midnight of the study date in the machine's own zone. The expected value is
    // therefore built inside the loop, under the same TZ.
    EXPECT_EQ(StudyDay::today(), DateTime::local(2025, 3, 10)) << tz;
  }
}

// Any instant's study day and hour, on both sides of the study clock's and UTC's midnights.
TEST(StudyDay, AnInstantsStudyDayAndHourInAnyZone) {
  struct Case {
    DateTime utc;
    std::array<int, 5> study;  // year, month, day, hour, weekday
  };
  // At 00:30 UTC on the 29th the UTC date has already changed but the study clock reads 21:00
  // hours on the 28th. Weekdays count from Monday as 1, so the 28th gives 1 and the 29th gives 2.
  const Case cases[] = {
      {DateTime::utc(2026, 12, 29, 2, 59, 59), {2026, 12, 28, 23, 1}},
      {DateTime::utc(2026, 12, 29, 3, 0), {2026, 12, 29, 0, 2}},
      {DateTime::utc(2026, 12, 29, 5, 0), {2026, 12, 29, 2, 2}},
      {DateTime::utc(2026, 12, 29, 0, 30), {2026, 12, 28, 21, 1}},
      {DateTime::utc(2027, 1, 1, 2, 30), {2026, 12, 31, 23, 4}},
  };
  for (const char* tz : {"UTC", "America/Sao_Paulo", "Asia/Tokyo"}) {
    ScopedTz zone(tz);
    for (const auto& c : cases) {
      // The instant is passed in local form on purpose: at() must go by the moment it stands for,
      // not by the fields it shows in this zone.
      const CivilDateTime f = StudyDay::at(c.utc.toLocal());
      EXPECT_EQ((std::array{f.year, f.month, f.day, f.hour, f.weekday}), c.study)
          << tz << " " << c.utc.toIso();
      // instant() is the inverse of at(). The round trip is exact to the microsecond because these
      // cases all fall on whole seconds.
      EXPECT_EQ(StudyDay::instant(f.year, f.month, f.day, f.hour, f.minute, f.second).epochUs(),
                c.utc.epochUs());
    }
  }
}

TEST(StudyDay, DayKeysAndWeekStarts) {
  // The year is padded to four digits, which keeps day keys in date order when they are compared
  // as text.
  EXPECT_EQ(StudyDay::iso(CivilDateTime{900, 1, 5}), "0900-01-05");
  EXPECT_EQ(StudyDay::iso(DateTime::local(2025, 12, 31, 23, 59)), "2025-12-31");
  struct Case {
    CivilDateTime day;
    const char* monday;
  };
  const Case cases[] = {
      {{2025, 3, 10}, "2025-03-10"},  // a Monday is its own week start
      {{2025, 3, 16}, "2025-03-10"},  // Sunday: six days earlier
      {{2025, 3, 2}, "2025-02-24"},   // across a month boundary
      {{2026, 1, 1}, "2025-12-29"},   // across a year boundary
      {{2024, 3, 1}, "2024-02-26"},   // leap year
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StudyDay::iso(StudyDay::weekStart(c.day)), c.monday) << StudyDay::iso(c.day);
  }
}

TEST(StudyDay, WeekStartIsMidnightAcrossDaylightSavingChanges) {
  for (const char* tz : {"Europe/Berlin", "America/New_York"}) {
    ScopedTz zone(tz);
    // The weeks of the spring change in each zone (30 March and 9 March 2025).
    for (CivilDateTime day :
         {CivilDateTime{2025, 3, 30}, CivilDateTime{2025, 3, 12}, CivilDateTime{2025, 10, 29}}) {
      DateTime start = StudyDay::weekStart(day);
      CivilDateTime f = start.fields();
      // Going back by fixed 24-hour days can miss midnight by an hour where a clock change lies
      // between. The fields would then show 23:00 or 01:00, so weekday and time are both checked.
      EXPECT_EQ(f.weekday, 1) << tz;
      EXPECT_EQ((std::array{f.hour, f.minute, f.second}), (std::array{0, 0, 0})) << tz;
    }
  }
}

TEST(StudyDurationFormat, Table) {
  // Seconds are rounded to the nearest minute before hours are split off: 29 gives 0 minutes and
  // 30 gives 1, while 3599 becomes 60 minutes and so "1h", not "59min". Minutes after an hour take
  // two digits, and negative input counts as zero.
  const std::pair<int64_t, const char*> cases[] = {
      {-5, "0min"}, {0, "0min"},    {29, "0min"},   {30, "1min"}, {2700, "45min"},
      {3599, "1h"}, {3660, "1h01"}, {5400, "1h30"}, {7200, "2h"}, {36000, "10h"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(formatStudyDuration(seconds), text) << seconds;
}

}  // namespace
}  // namespace pexaro
