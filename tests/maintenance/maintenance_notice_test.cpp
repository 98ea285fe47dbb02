/*
 * Checks the notices shown ahead of a maintenance window, from the choice of stage to the wording
 * and the memory of what was shown. Remaining time picks a band, and the tracker uses the band to
 * decide whether a notice is due. Marking a notice stores progress per window id in the
 * preferences, except for the last stage, which is remembered only within the process. The tracker
 * is called through static methods, so the fixture must reset its session and preferences before
 * each test.
 */
#include <gtest/gtest.h>

#include "core/maintenance/maintenance_notice_tracker.h"
#include "core/maintenance/maintenance_text.h"
#include "core/prefs/preferences_store.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

namespace mt = maintenance_text;

// Each upper limit belongs to the nearer band: exactly 15 minutes is still imminent, and one
// microsecond more is soon. A negative remainder, meaning the window has started, has no band.
TEST(NoticeBands, ExactLimits) {
  struct Row {
    int64_t us;
    std::optional<NoticeBand> band;
  } rows[] = {{-1, std::nullopt},
              {0, NoticeBand::imminent},
              {15 * mt::kMinuteUs, NoticeBand::imminent},
              {15 * mt::kMinuteUs + 1, NoticeBand::soon},
              {2 * mt::kHourUs, NoticeBand::soon},
              {2 * mt::kHourUs + 1, NoticeBand::today},
              {24 * mt::kHourUs, NoticeBand::today},
              {24 * mt::kHourUs + 1, NoticeBand::distant}};
  for (const auto& r : rows) EXPECT_EQ(notice_band::forRemaining(r.us), r.band) << r.us;
}

TEST(NoticeLines, ScopeAndHeadline) {
  using F = MaintenanceFeature;
  MaintenanceWindow w;
  w.startsAtUs = 1'735'750'800'000'000;  // 2025-01-01 17:00 UTC, 14h in Brasília
  w.endsAtUs = w.startsAtUs + 2 * mt::kHourUs;
  // Passing every feature is worded as the whole app, without the closing sentence about the rest
  // still working.
  EXPECT_EQ(maintenance_notice::scopeLine(w, maintenance_feature::all()),
            "o Pexaro fica fora do ar por cerca de 2 horas.");
  EXPECT_EQ(
      maintenance_notice::scopeLine(w, {F::timer, F::studyCycle}),
      "o Modo Foco e o Ciclo de Estudos ficam fora do ar por cerca de 2 horas. O resto do app "
      "continua funcionando.");
  w.endsAtUs = w.startsAtUs + 30 * mt::kMinuteUs;
  // The verb agrees with the feature's own grammatical number, not with how many are listed: one
  // plural name takes "ficam", one singular name takes "fica".
  EXPECT_EQ(maintenance_notice::scopeLine(w, {F::simulations}),
            "os Simulados ficam fora do ar por cerca de 30 minutos. O resto do app continua "
            "funcionando.");
  EXPECT_EQ(maintenance_notice::scopeLine(w, {F::ai}),
            "a Pexaro AI fica fora do ar por cerca de 30 minutos. O resto do app continua "
            "funcionando.");
  // 24 hours before 14h on 1 January is 14h on 31 December, so the start falls on the next
  // calendar day and reads as "amanhã".
  EXPECT_EQ(maintenance_notice::headline(w, w.startsAtUs - 24 * mt::kHourUs),
            "Manutenção amanhã às 14h");
}

class NoticeTrackerTest : public ::testing::Test {
 protected:
  // The preferences must point at the temporary file before the tracker is used, or marks would go
  // to whatever store was set before. The session reset clears what an earlier test in this
  // process left behind.
  void SetUp() override {
    PreferencesStore::useFileForTesting(dir_.file("prefs.json"));
    MaintenanceNoticeTracker::resetSessionForTesting();
    w_.id = "w1";
    w_.startsAtUs = 100 * mt::kDayUs;
    w_.endsAtUs = w_.startsAtUs + mt::kHourUs;
  }
  test::TempDir dir_{"pexaro-notice"};
  MaintenanceWindow w_;
};

TEST_F(NoticeTrackerTest, EachStageOnceAcrossRestartsAndImminentOncePerProcess) {
  int64_t at25h = w_.startsAtUs - 25 * mt::kHourUs;
  EXPECT_TRUE(MaintenanceNoticeTracker::shouldShow(w_, at25h));
  MaintenanceNoticeTracker::markShown(w_, at25h);
  // At 24.5 hours left the band is the same as at 25 hours, so the stage counts as shown. At 20
  // hours a new band begins and a notice is due again.
  EXPECT_FALSE(MaintenanceNoticeTracker::shouldShow(w_, at25h + mt::kHourUs / 2));
  int64_t at20h = w_.startsAtUs - 20 * mt::kHourUs;
  EXPECT_TRUE(MaintenanceNoticeTracker::shouldShow(w_, at20h));
  MaintenanceNoticeTracker::markShown(w_, at20h);
  int64_t at1h = w_.startsAtUs - mt::kHourUs;
  // Marked without asking first. One hour left is the soon band, which leaves 2 in the store.
  MaintenanceNoticeTracker::markShown(w_, at1h);
  EXPECT_EQ(PreferencesStore::instance().getInt("maintenance_notice_w1"), 2);
  int64_t at10m = w_.startsAtUs - 10 * mt::kMinuteUs;
  EXPECT_FALSE(MaintenanceNoticeTracker::shouldShow(w_, at10m));  // this process showed one
  MaintenanceNoticeTracker::resetSessionForTesting();             // a new process
  // Only the session memory was cleared, so the stored 2 does not hold back an imminent notice.
  EXPECT_TRUE(MaintenanceNoticeTracker::shouldShow(w_, at10m));
  MaintenanceNoticeTracker::markShown(w_, at10m);
  EXPECT_EQ(PreferencesStore::instance().getInt("maintenance_notice_w1"), 2);  // never stored
  EXPECT_FALSE(MaintenanceNoticeTracker::shouldShow(w_, at10m));
  // Past the start there is no band left, hence no notice.
  EXPECT_FALSE(MaintenanceNoticeTracker::shouldShow(w_, w_.startsAtUs + 1));
}

TEST_F(NoticeTrackerTest, NoticeFromAndPruning) {
  w_.noticeFromUs = w_.startsAtUs - 3 * mt::kHourUs;
  // 26 hours ahead would fall in a band, but the notice may not appear until 3 hours before the
  // start. At 90 minutes both conditions hold.
  EXPECT_FALSE(MaintenanceNoticeTracker::shouldShow(w_, w_.startsAtUs - 26 * mt::kHourUs));
  EXPECT_TRUE(MaintenanceNoticeTracker::shouldShow(w_, w_.startsAtUs - 90 * mt::kMinuteUs));
  MaintenanceNoticeTracker::markShown(w_, w_.startsAtUs - 90 * mt::kMinuteUs);
  // Plants a mark for a window that is not in the list to keep, and a key without the notice
  // prefix. Pruning must remove the first and leave the second.
  PreferencesStore::instance().setInt("maintenance_notice_old", 1);
  PreferencesStore::instance().setInt("other_key", 1);
  MaintenanceNoticeTracker::prune({"w1"});
  EXPECT_TRUE(PreferencesStore::instance().containsKey("maintenance_notice_w1"));
  EXPECT_FALSE(PreferencesStore::instance().containsKey("maintenance_notice_old"));
  EXPECT_TRUE(PreferencesStore::instance().containsKey("other_key"));
  // An empty list keeps no window, so the remaining mark goes too.
  MaintenanceNoticeTracker::prune({});
  EXPECT_FALSE(PreferencesStore::instance().containsKey("maintenance_notice_w1"));
}

}  // namespace
}  // namespace pexaro
