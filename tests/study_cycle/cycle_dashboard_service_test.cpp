// The cycle dashboard's service and controller against a real pexaro-devbackend: the seeded
// history, freshness and force, one call for overlapping loads, the stored copy served when the
// fetch fails, refusals, invalidation, and the controller's latest-refresh-wins rule.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/supabase/supabase_client.h"
#include "cycle_test_support.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::launch;
using test::runTask;
using test::runUntil;

constexpr const char* kProc = StudyCycleDashboardService::kProcedure;

class CycleDashboardServiceTest : public test::CycleClientTest {
 protected:
  void SetUp() override {
    CycleClientTest::SetUp();
    HiveDB::instance().init();
    runTask(service().reset());
  }
  void TearDown() override {
    runTask(service().reset());
    CycleClientTest::TearDown();
  }
  StudyCycleDashboardService& service() { return StudyCycleDashboardService::instance(); }
  size_t dashCalls() const {
    return static_cast<size_t>(std::count_if(http_->calls.begin(), http_->calls.end(),
                                             [](const auto& c) { return c.name == kProc; }));
  }
  Box& box() { return HiveDB::instance().cycleDashboard().raw(); }
};

TEST_F(CycleDashboardServiceTest, TheSeededHistoryFillsEverySection) {
  const std::string uid = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(uid.empty());
  DashboardLoad l = runTask(service().load(DashboardRange::w12, std::nullopt));
  ASSERT_TRUE(l.dashboard);
  const StudyCycleDashboard& d = *l.dashboard;
  ASSERT_EQ(http_->last(kProc)->params, (nlohmann::json{{"p_weeks", 12}, {"p_group_id", nullptr}}));
  EXPECT_EQ(d.weeks_requested, 12);
  ASSERT_EQ(d.weeks.size(), 12u);
  EXPECT_TRUE(d.weeks.back().is_current);
  EXPECT_FALSE(d.isEmpty());
  EXPECT_GT(d.summary.totals.invested_seconds, 0);
  EXPECT_GT(d.summary.totals.manual_seconds, 0);
  EXPECT_GT(d.summary.totals.blocks_skipped, 0);
  EXPECT_TRUE(d.summary.adherence.has_value());
  EXPECT_EQ(d.weekday.size(), 7u);
  EXPECT_EQ(d.groups.size(), 2u);
  EXPECT_FALSE(d.subjects.empty());
  EXPECT_FALSE(d.intents.empty());
  EXPECT_FALSE(d.top.empty());
  ASSERT_FALSE(d.neglected.empty());
  EXPECT_TRUE(std::any_of(d.neglected.begin(), d.neglected.end(),
                          [](const DashTopic& t) { return t.never_studied; }));
  ASSERT_EQ(d.pace.size(), 1u);
  EXPECT_EQ(d.pace[0].label, "OBMEP 2ª fase");
  EXPECT_GT(d.streak.longest, 0);
  // One week stands out, and one was quiet.
  int64_t best = 0, quiet = INT64_MAX;
  for (const DashWeek& w : d.weeks) {
    best = std::max(best, w.invested_seconds);
    if (!w.is_current) quiet = std::min(quiet, w.invested_seconds);
  }
  EXPECT_GE(best, 2 * d.summary.totals.invested_seconds / 12);
  EXPECT_LT(quiet, best / 4);
  // The stored copy is the dashboard, under the user's key.
  auto copy = service().cached(std::nullopt, DashboardRange::w12);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->summary.totals.invested_seconds, d.summary.totals.invested_seconds);
  EXPECT_TRUE(box().containsKey(uid + "_12_all"));

  // A group's figures are its own; a year reaches back before the history began.
  const std::string obmep = d.groups[0].group_id;
  DashboardLoad g = runTask(service().load(DashboardRange::w12, obmep));
  ASSERT_TRUE(g.dashboard);
  ASSERT_TRUE(g.dashboard->group_id);
  EXPECT_EQ(*g.dashboard->group_id, obmep);
  EXPECT_EQ(g.dashboard->groups.size(), 1u);
  EXPECT_LT(g.dashboard->summary.totals.invested_seconds, d.summary.totals.invested_seconds);
  DashboardLoad y = runTask(service().load(DashboardRange::w52, std::nullopt));
  ASSERT_TRUE(y.dashboard);
  EXPECT_EQ(y.dashboard->weeks.size(), 52u);
  EXPECT_EQ(y.dashboard->summary.totals.invested_seconds, d.summary.totals.invested_seconds);
  EXPECT_EQ(y.dashboard->summary.prev.invested_seconds, 0);
}

TEST_F(CycleDashboardServiceTest, FreshCopiesForceAndOneCallForOverlappingLoads) {
  test::FakeClock clock(g_get_real_time() / 1000);
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  ASSERT_TRUE(runTask(service().load(DashboardRange::w4, std::nullopt)).dashboard);
  EXPECT_EQ(dashCalls(), 1u);

  struct Step {
    int64_t advanceMs;
    bool force;
    size_t callsAfter;
  };
  // Nine minutes on: served from the box. Ten: fetched. Force: always fetched.
  for (const Step& s :
       {Step{9 * 60'000, false, 1}, Step{60'000, false, 2}, Step{0, false, 2}, Step{0, true, 3}}) {
    clock.setNowMs(clock.nowMs() + s.advanceMs);
    DashboardLoad l = runTask(service().load(DashboardRange::w4, std::nullopt, s.force));
    EXPECT_TRUE(l.dashboard);
    EXPECT_FALSE(l.stale);
    EXPECT_EQ(dashCalls(), s.callsAfter) << s.advanceMs << " " << s.force;
  }

  // Overlapping loads of one key share one call; another key gets its own.
  auto a = launch(service().load(DashboardRange::w26, std::nullopt));
  auto b = launch(service().load(DashboardRange::w26, std::nullopt, true));
  auto c = launch(service().load(DashboardRange::w52, std::nullopt));
  EXPECT_EQ(service().inFlightCount(), 2u);
  ASSERT_TRUE(runUntil([&] { return a.done() && b.done() && c.done(); }));
  EXPECT_EQ(dashCalls(), 5u);
  EXPECT_EQ(a.result().dashboard, b.result().dashboard);
  EXPECT_EQ(service().inFlightCount(), 0u);

  // Another student's group is refused as unknown: its figures never leave the backend.
  DashboardLoad own = runTask(service().load(DashboardRange::w4, std::nullopt));
  ASSERT_TRUE(own.dashboard && !own.dashboard->groups.empty());
  const std::string theirs = own.dashboard->groups.front().group_id;
  runTask(SupabaseClient::instance().auth().signOut());
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  try {
    runTask(service().load(DashboardRange::w4, theirs));
    ADD_FAILURE() << "another student's group was served";
  } catch (const StudyCycleException& e) {
    EXPECT_EQ(e.code(), "group_not_found");
  }
}

TEST_F(CycleDashboardServiceTest, FailuresFallBackToTheCopyAndNeverStoreAnEmptySnapshot) {
  const std::string uid = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(uid.empty());
  const std::string key = uid + "_4_all";

  // Down, nothing stored: nothing to show, and the failure is told apart from an empty cycle.
  http_->brokenReplies.insert(kProc);
  DashboardLoad down = runTask(service().load(DashboardRange::w4, std::nullopt));
  EXPECT_FALSE(down.dashboard);
  EXPECT_FALSE(down.stale);
  EXPECT_TRUE(down.failed);
  EXPECT_FALSE(box().containsKey(key));

  // A reply that is not an object reads as no data and is not stored.
  http_->brokenReplies.clear();
  http_->blankReplies.insert(kProc);
  DashboardLoad blank = runTask(service().load(DashboardRange::w4, std::nullopt));
  EXPECT_FALSE(blank.dashboard);
  EXPECT_FALSE(blank.failed);
  EXPECT_FALSE(box().containsKey(key));

  http_->blankReplies.clear();
  DashboardLoad ok = runTask(service().load(DashboardRange::w4, std::nullopt));
  ASSERT_TRUE(ok.dashboard);
  ASSERT_TRUE(box().containsKey(key));

  // With a copy, a failed or blank fetch serves it marked stale and leaves it in place.
  for (auto* failing : {&http_->brokenReplies, &http_->blankReplies}) {
    failing->insert(kProc);
    DashboardLoad stale = runTask(service().load(DashboardRange::w4, std::nullopt, true));
    ASSERT_TRUE(stale.dashboard);
    EXPECT_TRUE(stale.stale);
    EXPECT_FALSE(stale.failed);
    EXPECT_EQ(stale.dashboard->summary.totals.invested_seconds,
              ok.dashboard->summary.totals.invested_seconds);
    failing->clear();
  }
  auto stored = HiveDB::instance().cycleDashboard().get(key);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->dashboard);
  EXPECT_EQ(stored->dashboard->weeks.size(), 4u);
}

TEST_F(CycleDashboardServiceTest, RefusalsReachTheCallerWithTheirCodeTrimmed) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  for (const char* message : {" group_not_found ", "group_not_found"}) {
    http_->refusals.clear();
    if (std::string(message) != "group_not_found") http_->refusals[kProc] = message;
    try {
      runTask(
          service().load(DashboardRange::w12, std::string("00000000-0000-0000-0000-000000000000")));
      ADD_FAILURE() << "no refusal for '" << message << "'";
    } catch (const StudyCycleException& e) {
      EXPECT_EQ(e.code(), "group_not_found");
      EXPECT_EQ(e.message(), "Grupo não encontrado.");
    }
  }
  EXPECT_EQ(service().inFlightCount(), 0u);
}

TEST_F(CycleDashboardServiceTest, InvalidateKeepsOtherUsersAndResetEmptiesTheBox) {
  const std::string uid = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(uid.empty());
  StudyCycleDashboard d;
  for (DashboardRange r : kDashboardRanges) runTask(service().debugSeed(r, d));
  auto& typed = HiveDB::instance().cycleDashboard();
  typed.put(uid + "_12_grupo-1", StudyCycleDashboardSnapshot::now(d));
  typed.put("outra-conta_12_all", StudyCycleDashboardSnapshot::now(d));
  // A prefix of the user's id without the separator belongs to someone else.
  typed.put(uid.substr(0, 8) + "_12_all", StudyCycleDashboardSnapshot::now(d));
  EXPECT_EQ(box().length(), 7u);
  runTask(service().invalidate());
  auto keys = box().keys();
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> expected{"outra-conta_12_all", uid.substr(0, 8) + "_12_all"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected);
  runTask(service().reset());
  EXPECT_EQ(box().length(), 0u);

  // Signed out: nothing is loaded, stored or deleted.
  typed.put("outra-conta_12_all", StudyCycleDashboardSnapshot::now(d));
  runTask(SupabaseClient::instance().auth().signOut());
  EXPECT_FALSE(runTask(service().load(DashboardRange::w12, std::nullopt)).dashboard);
  runTask(service().debugSeed(DashboardRange::w12, d));
  runTask(service().invalidate());
  EXPECT_EQ(box().length(), 1u);
}

TEST_F(CycleDashboardServiceTest, TheControllerShowsErrorsAndTheLatestRefreshWins) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  // First open, backend down, nothing stored: the error state, not the empty state.
  http_->brokenReplies.insert(kProc);
  {
    StudyCycleDashboardController c(std::nullopt, DashboardRange::w12);
    c.bootstrap();
    ASSERT_TRUE(runUntil([&] { return !c.loading; }));
    EXPECT_FALSE(c.dashboard);
    ASSERT_TRUE(c.error);
    EXPECT_EQ(*c.error, StudyCycleDashboardController::kLoadError);
  }
  http_->brokenReplies.clear();
  // A refusal shows its own message.
  {
    StudyCycleDashboardController c(std::string("00000000-0000-0000-0000-000000000000"),
                                    DashboardRange::w12);
    c.bootstrap();
    ASSERT_TRUE(runUntil([&] { return !c.loading; }));
    ASSERT_TRUE(c.error);
    EXPECT_EQ(*c.error, "Grupo não encontrado.");
  }

  StudyCycleDashboardController c(std::nullopt, DashboardRange::w12);
  int notified = 0;
  auto sub = c.addListener([&] { ++notified; });
  c.bootstrap();
  ASSERT_TRUE(runUntil([&] { return !c.loading && c.dashboard; }));
  EXPECT_EQ(c.dashboard->weeks_requested, 12);

  // The same range again changes nothing and calls nothing.
  const size_t before = dashCalls();
  const int notes = notified;
  runTask(c.setRange(DashboardRange::w12));
  EXPECT_EQ(dashCalls(), before);
  EXPECT_EQ(notified, notes);

  // A refresh held on the wire loses to a range switch that starts after it.
  http_->heldRequests.insert(kProc);
  http_->gate = std::make_shared<Completer<void>>();
  auto held = launch(c.refresh(true));
  ASSERT_TRUE(runUntil([&] { return dashCalls() == before + 1; }));
  http_->heldRequests.clear();
  runTask(c.setRange(DashboardRange::w4));
  ASSERT_TRUE(c.dashboard);
  EXPECT_EQ(c.dashboard->weeks_requested, 4);
  EXPECT_FALSE(c.loading);
  http_->gate->complete();
  ASSERT_TRUE(runUntil([&] { return held.done(); }));
  EXPECT_EQ(c.dashboard->weeks_requested, 4);
  EXPECT_FALSE(c.loading);

  // Back to 12 weeks: its stored copy shows at once, then a silent refresh.
  auto back = launch(c.setRange(DashboardRange::w12));
  EXPECT_EQ(c.dashboard->weeks_requested, 12);
  EXPECT_FALSE(c.loading);
  ASSERT_TRUE(runUntil([&] { return back.done(); }));

  // One group, then all groups again.
  const std::string group = c.dashboard->groups.at(1).group_id;
  runTask(c.setGroup(group));
  ASSERT_TRUE(c.dashboard->group_id);
  EXPECT_EQ(*c.dashboard->group_id, group);
  runTask(c.setGroup(std::nullopt));
  EXPECT_FALSE(c.dashboard->group_id);
  EXPECT_EQ(c.dashboard->groups.size(), 2u);

  // A failed refresh with a dashboard on screen keeps it and marks it stale; a refusal keeps it
  // too, with the message set.
  http_->brokenReplies.insert(kProc);
  runTask(c.refresh(true, true));
  EXPECT_TRUE(c.dashboard);
  EXPECT_TRUE(c.stale);
  EXPECT_FALSE(c.error);
  http_->brokenReplies.clear();
  http_->refusals[kProc] = "group_not_found";
  runTask(c.refresh(true, true));
  EXPECT_TRUE(c.dashboard);
  EXPECT_EQ(c.error.value_or(""), "Grupo não encontrado.");
  http_->refusals.clear();
  runTask(c.refresh(true));
  EXPECT_FALSE(c.stale);
  EXPECT_FALSE(c.error);
}

}  // namespace
}  // namespace pexaro
