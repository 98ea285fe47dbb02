// One block of the round through the whole app against the development backend, on ENEM's detail
// where its next block shows: the demo student sees the group's week, its coverage until the
// exam's estimated date and its phase; she postpones the block (to the end of the queue, two
// postponements left), postpones it again through the reason sheet ("Só adiar de novo"), and the
// third takes it out of the round until she undoes it; she asks for 15 more minutes, edits the
// block to 120 minutes, then to 30, and splits it in two. With the exam five days away the phase
// turns and topics are left out until the exam.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/time/clock.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/walk_clock.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "support/devbackend_requests.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// Wednesday 30 December 2026, 15:00 in Brasília: the seeded blocks done since Sunday are this
// week's.
constexpr long long kBlockWalkNowMs = 1798653600000;

int bwModals(AppRun& run) {
  return modalsOverAny<StudyGroupDetailScreen, StudyCycleScreen>(run);
}

// Signed in as aluna, on the cycle with its round in and `card` on it, any prompt it opened by
// itself put aside with Esc.
StudyCycleScreen* bwOpenCycle(AppRun& run, const std::string& card) {
  signInAs(run, "aluna@pexaro.dev");
  EXPECT_TRUE(run.waitForLocation("/hoje"));
  run.router().push("/ciclo-de-estudos");
  EXPECT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
  StudyCycleScreen* cycle = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    cycle = mappedOf<StudyCycleScreen>(run);
    return cycle && cycle->cycle().state() && cycle->blocks().blocks() &&
           !cycle->blocks().loading() && run.named(card);
  }));
  EXPECT_TRUE(run.awaitLayout());
  if (bwModals(run) > 0) {
    EXPECT_TRUE(run.pressKey(GDK_KEY_Escape));
    EXPECT_TRUE(run.waitFor([&] { return bwModals(run) == 0; }));
  }
  return cycle;
}

long long bwBackendNowMs(const DevBackendProcess& backend) {
  const auto reply = nlohmann::json::parse(backend.post("/_dev/clock", R"({"advance_ms": 0})"));
  GDateTime* t = g_date_time_new_from_iso8601(reply.at("now").get<std::string>().c_str(), nullptr);
  if (!t) throw std::runtime_error("the backend's clock gave no instant");
  const long long ms = g_date_time_to_unix(t) * 1000 + g_date_time_get_microsecond(t) / 1000;
  g_date_time_unref(t);
  return ms;
}

class StudyCycleBlockWalk : public ::testing::TestWithParam<int> {};

TEST_P(StudyCycleBlockWalk, APostponedExtendedEditedAndSplitBlockAndItsGroup) {
  DevBackendProcess backend{DevBackendProcess::at(kBlockWalkNowMs)};
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(600);
  std::string block;  // ENEM's next block, the one she works on
  options.beforeStart = [&] {
    auto* clock = new WalkClock;
    clock->aheadMs = bwBackendNowMs(backend) - clock->nowMs();
    Clock::setInstance(clock);
    // ENEM's round is down to its next block: the others were taken out of this round.
    const std::string token = devSignIn(backend, "aluna@pexaro.dev");
    auto call = [&](const std::string& name, const nlohmann::json& params) {
      return nlohmann::json::parse(
          devRequest(backend, "POST", "/rest/v1/rpc/" + name, token, params.dump()).body, nullptr,
          false);
    };
    call("dismiss_study_checkin", {{"p_block_id", nullptr}});
    const nlohmann::json round = call("get_study_cycle_round_blocks", nlohmann::json::object());
    for (const nlohmann::json& b : round["blocks"]) {
      if (b["status"] != "pending" || b["group_label"] != "ENEM") continue;
      if (block.empty()) {
        block = b["id"].get<std::string>();
        continue;
      }
      call("set_study_block_status", {{"p_block_id", b["id"]}, {"p_status", "skipped"}});
    }
  };
  runApp(home, backend, "cycle-block-" + w, options, [&](AppRun& run) {
    ASSERT_FALSE(block.empty());
    StudyCycleScreen* cycle = bwOpenCycle(run, "cycle-group-card");
    ASSERT_TRUE(cycle);
    // The group cards on the home carry the week too.
    Gtk::Widget* enemCard = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      for (Gtk::Widget* card : run.allNamed("cycle-group-card"))
        if (findWidgetByText(*card, "ENEM")) enemCard = card;
      return enemCard != nullptr;
    }));
    const std::string groupId =
        run.select("study_cycle_groups", {{"label", "ENEM"}})[0]["id"].get<std::string>();
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (Gtk::Widget* card : run.allNamed("cycle-group-card"))
        if (findWidgetByText(*card, "ENEM")) return card;
      return nullptr;
    }));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/" + groupId));
    StudyGroupDetailScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = mappedOf<StudyGroupDetailScreen>(run);
      return screen && !screen->blocks().loading() && run.named("cycle-now-more");
    }));

    // The group's week, its coverage until the estimated exam date, and its phase.
    const StudyCycleGroup* enem = screen->cycle().state()->groupById(groupId);
    ASSERT_TRUE(enem);
    EXPECT_GT(enem->investedSecondsWeek, 0);
    EXPECT_TRUE(enem->targetDateEstimated);
    ASSERT_TRUE(run.showsSoon("nesta semana"));
    EXPECT_FALSE(run.shows("0min")) << "her blocks of this week count";
    EXPECT_TRUE(run.showsSoon("data estimada"));
    EXPECT_TRUE(run.shows("Fase: Base"));
    EXPECT_TRUE(run.shows("No seu plano"));
    run.shot("cycle-block-group");

    auto menu = [&](const std::string& entry) {
      SCOPED_TRACE(entry);
      ASSERT_TRUE(run.waitFor([&] { return !screen->blocks().busy() && bwModals(run) == 0; }));
      ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
        auto* more = dynamic_cast<Surface*>(run.named("cycle-now-more"));
        return more && more->tappable() ? more : nullptr;
      }));
      ASSERT_TRUE(run.tap(entry));
    };
    auto planned = [&](const std::string& id) {
      nlohmann::json rows = run.select("study_cycle_blocks", {{"id", id}});
      return rows.empty() ? -1LL : rows[0]["planned_seconds"].get<long long>();
    };
    auto skips = [&] {
      return run.select("study_cycle_blocks", {{"id", block}})[0]["skip_count"].get<long long>();
    };

    // First postponement: to the end of the queue, two left.
    ASSERT_NO_FATAL_FAILURE(menu("Deixar pro fim da fila"));
    ASSERT_TRUE(run.showsSoon("Bloco foi pro fim da fila. Dá pra adiar mais 2 vezes."));
    run.shot("cycle-block-postponed");
    ASSERT_TRUE(run.waitFor([&] { return skips() == 1; }));
    // Second: the reason sheet, and "Só adiar de novo" keeps it in the queue.
    ASSERT_NO_FATAL_FAILURE(menu("Deixar pro fim da fila"));
    ASSERT_TRUE(run.showsSoon("Esse bloco já foi adiado duas vezes"));
    EXPECT_TRUE(run.shows("Muito grande, divide em dois"));
    run.shot("cycle-block-reasons");
    ASSERT_TRUE(run.tap("skip-again"));
    ASSERT_TRUE(run.showsSoon("Bloco foi pro fim da fila. Dá pra adiar mais 1 vez."));
    ASSERT_TRUE(run.waitFor([&] { return skips() == 2; }));
    // Third: out of the round, until undone.
    ASSERT_NO_FATAL_FAILURE(menu("Deixar pro fim da fila"));
    ASSERT_TRUE(run.showsSoon("Esse bloco já foi adiado duas vezes"));
    ASSERT_TRUE(run.tap("skip-again"));
    ASSERT_TRUE(run.showsSoon("Bloco fora desta rodada: era o 3º adiamento."));
    run.shot("cycle-block-out");
    ASSERT_TRUE(run.waitFor([&] {
      return run.select("study_cycle_blocks", {{"id", block}})[0]["status"] == "skipped";
    }));
    ASSERT_TRUE(run.tap("Desfazer"));
    ASSERT_TRUE(run.showsSoon("Bloco de volta na fila."));
    ASSERT_TRUE(run.waitFor([&] {
      return run.select("study_cycle_blocks", {{"id", block}})[0]["status"] == "pending" &&
             run.named("cycle-now-more") != nullptr;
    }));

    // Fifteen more minutes: a block of its own at the end of the queue.
    const size_t before = run.select("study_cycle_blocks", {{"status", "pending"}}).size();
    ASSERT_NO_FATAL_FAILURE(menu("Preciso de mais tempo nisso"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("need-more-time-15") != nullptr; }));
    ASSERT_TRUE(run.tap("need-more-time-15"));
    ASSERT_TRUE(run.showsSoon("+15 min"));
    run.shot("cycle-block-more-time");
    ASSERT_TRUE(run.tap("need-more-time-add"));
    ASSERT_TRUE(run.showsSoon("Bloco extra no fim da fila."));
    ASSERT_TRUE(run.waitFor([&] {
      nlohmann::json pending = run.select("study_cycle_blocks", {{"status", "pending"}});
      return pending.size() == before + 1 &&
             std::any_of(pending.begin(), pending.end(),
                         [](const nlohmann::json& b) { return b["planned_seconds"] == 900; });
    }));

    // Edited to 120 minutes, then to 30.
    ASSERT_NO_FATAL_FAILURE(menu("Editar bloco"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("block-edit-min-120") != nullptr; }));
    ASSERT_TRUE(run.tap("block-edit-min-120"));
    run.shot("cycle-block-edit");
    ASSERT_TRUE(run.tap("block-edit-save"));
    ASSERT_TRUE(run.waitFor([&] { return planned(block) == 7200; }));
    ASSERT_TRUE(run.waitFor([&] { return run.named("block-edit") == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(menu("Editar bloco"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("block-edit-min-30") != nullptr; }));
    ASSERT_TRUE(run.tap("block-edit-min-30"));
    ASSERT_TRUE(run.tap("block-edit-save"));
    ASSERT_TRUE(run.waitFor([&] { return planned(block) == 1800; }));
    ASSERT_TRUE(run.waitFor([&] { return run.named("block-edit") == nullptr; }));

    // Postponed again, the 30-minute block is split in two.
    ASSERT_NO_FATAL_FAILURE(menu("Deixar pro fim da fila"));
    ASSERT_TRUE(run.showsSoon("Muito grande, divide em dois"));
    ASSERT_TRUE(run.tap("skip-split"));
    ASSERT_TRUE(run.showsSoon("Dividido em dois blocos menores."));
    run.shot("cycle-block-split");
    ASSERT_TRUE(run.waitFor([&] { return planned(block) == 900; }));

    // Five days before the exam: the eve of it, and what no longer fits is left out.
    ASSERT_TRUE(run.waitFor([&] { return !screen->blocks().busy() && !screen->cycle().busy(); }));
    const long long day = (kBlockWalkNowMs - 3 * 3'600'000LL) / 86'400'000LL + 5;
    GDateTime* date = g_date_time_new_from_unix_utc(day * 86'400);
    gchar* iso = g_date_time_format(date, "%Y-%m-%d");
    run.rpc("update_study_group", {{"p_group_id", groupId}, {"p_target_date", iso}});
    g_free(iso);
    g_date_time_unref(date);
    runTask(screen->cycle().refresh());
    ASSERT_TRUE(run.showsSoon("Fase: Véspera"));
    EXPECT_TRUE(run.showsSoon("Véspera · prova em 5 dias"));
    EXPECT_TRUE(run.showsSoon("de fora. Ver qua"));
    run.shot("cycle-block-eve");
  });
}

// A topic she knows already, its pass 15 minutes from its end: she studies its block with the
// timer, says "Já fiz" and sees the topic mastered with its XP; undone and done again, the
// topic is mastered still but pays nothing more.
TEST_P(StudyCycleBlockWalk, ATimedPassMastersATopicOnce) {
  DevBackendProcess backend{DevBackendProcess::at(kBlockWalkNowMs)};
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(600);
  WalkClock* clock = nullptr;
  std::string block;
  options.beforeStart = [&] {
    clock = new WalkClock;
    clock->aheadMs = bwBackendNowMs(backend) - clock->nowMs();
    Clock::setInstance(clock);
    const std::string token = devSignIn(backend, "aluna@pexaro.dev");
    auto call = [&](const std::string& name, const nlohmann::json& params) {
      return nlohmann::json::parse(
          devRequest(backend, "POST", "/rest/v1/rpc/" + name, token, params.dump()).body, nullptr,
          false);
    };
    call("dismiss_study_checkin", {{"p_block_id", nullptr}});
    const std::string userId =
        nlohmann::json::parse(devRequest(backend, "GET", "/auth/v1/user", token, "").body)["id"]
            .get<std::string>();
    std::string subject;
    const nlohmann::json state = call("get_study_cycle_state", nlohmann::json::object());
    for (const auto& g : state["groups"])
      for (const auto& sub : g["subjects"])
        if (sub["name"] == "Geometria") subject = sub["id"].get<std::string>();
    // An hour a pass, known already, 45 minutes of it timed this morning.
    const std::string topic =
        call("upsert_study_group_topic",
             {{"p_subject_id", subject}, {"p_name", "Polígonos regulares"}, {"p_size", 1}})["id"]
            .get<std::string>();
    call("set_study_topic_state", {{"p_topic_id", topic}, {"p_action", "known"}});
    const std::string morning =
        call("add_study_block",
             {{"p_topic_id", topic}, {"p_intent", "teoria"}, {"p_minutes", 45}})["id"]
            .get<std::string>();
    devRequest(backend, "POST", "/rest/v1/timer_sessions", token,
               nlohmann::json{{"user_id", userId},
                              {"started_at", "2026-12-30T12:00:00Z"},
                              {"duration_seconds", 45 * 60},
                              {"activity_type", "estudo"},
                              {"mode", "stopwatch"},
                              {"study_group_topic_id", topic},
                              {"study_cycle_block_id", morning}}
                   .dump());
    call("complete_study_block", {{"p_block_id", morning}, {"p_minutes", nullptr}});
    call("dismiss_study_checkin", {{"p_block_id", nullptr}});
    // The last 15 minutes of the pass are the block to study now.
    block = call("add_study_block",
                 {{"p_topic_id", topic}, {"p_intent", "teoria"}, {"p_minutes", 15}})["id"]
                .get<std::string>();
    const nlohmann::json round = call("get_study_cycle_round_blocks", nlohmann::json::object());
    for (const auto& b : round["blocks"])
      if (b["status"] == "pending" && b["id"] != block)
        call("set_study_block_status", {{"p_block_id", b["id"]}, {"p_status", "skipped"}});
    // One more block after it, so that this one does not close the round.
    call("add_study_block", {{"p_topic_id", topic}, {"p_intent", "questoes"}, {"p_minutes", 30}});
  };
  runApp(home, backend, "cycle-mastery-" + w, options, [&](AppRun& run) {
    ASSERT_FALSE(block.empty());
    StudyCycleScreen* cycle = bwOpenCycle(run, "cycle-now-card");
    ASSERT_TRUE(cycle);
    Gtk::Widget* now = run.named("cycle-now-card");
    ASSERT_NE(now, nullptr);
    ASSERT_TRUE(run.waitFor([&] {
      now = run.named("cycle-now-card");
      return now && findWidgetByText(*now, "Polígonos regulares");
    }));
    auto nowStudy = [&]() -> Gtk::Widget* {
      Gtk::Widget* card = run.named("cycle-now-card");
      return card ? findWidget(*card,
                               [](Gtk::Widget& x) {
                                 return x.get_mapped() && x.get_name() == "cycle-study-button";
                               })
                  : nullptr;
    };
    // A first narrow visit to the timer shows its tour: whether it is due is read before.
    const bool tourDue = width < 1024 && AppTourService::shouldShowFeatureTour("ftour_timer_icons");
    ASSERT_TRUE(run.tapFound(nowStudy));

    // The timer, set to the block's 15 minutes, runs them out.
    ASSERT_TRUE(run.waitForLocation("/timer"));
    ASSERT_TRUE(run.showsSoon("Cronômetro"));
    run.awaitLayout();
    if (tourDue) {
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }));
      run.awaitLayout();
      ASSERT_TRUE(run.tap("coach-next"));
      ASSERT_TRUE(run.tap("coach-next"));
      ASSERT_TRUE(run.tap("coach-done"));
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
    }
    ASSERT_TRUE(run.tap("primary-start"));
    ASSERT_TRUE(run.showsSoon("Fechar a meta do ciclo"));
    if (width >= 700) {
      ASSERT_TRUE(run.showsSoon("Iniciar com 15 min"));
      ASSERT_TRUE(run.tap("target-start"));
    } else {
      ASSERT_TRUE(run.tap("Fechar a meta do ciclo"));
    }
    ASSERT_TRUE(run.showsSoon("Meta de 15"));
    const long long ahead = 15 * 60'000LL + 2'000;
    backend.post("/_dev/clock", nlohmann::json{{"advance_ms", ahead}}.dump());
    clock->aheadMs += ahead;
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") != nullptr; },
                            std::chrono::seconds(30)));
    ASSERT_TRUE(run.showsSoon("Você estudou 15 minutos"));
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") == nullptr; }));
    ASSERT_TRUE(run.waitFor([&] {
      return !run.select("timer_sessions", {{"study_cycle_block_id", block}}).empty();
    }));

    // Back in the cycle, "Já fiz" closes the pass the timer measured: mastered, 15 XP for it.
    ASSERT_TRUE(run.pressKey(GDK_KEY_Left, GDK_MOD1_MASK));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    auto mastered = run.recordShown("Conteúdo dominado 🏅");
    ASSERT_TRUE(run.waitFor([&] {
      now = run.named("cycle-now-card");
      return now && findWidgetByText(*now, "Polígonos regulares") && run.named("cycle-now-done");
    }));
    ASSERT_TRUE(run.tap("cycle-now-done"));
    ASSERT_TRUE(run.sawSoon(*mastered));
    auto paid = [&] { return run.select("xp_credits", {{"source", "study_mastery"}}).size(); };
    ASSERT_TRUE(run.waitFor([&] { return paid() == 1; }));
    run.shot("cycle-mastered");

    // Undone and done again: the same topic pays its mastery no second time.
    if (bwModals(run) > 0) {
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return bwModals(run) == 0; }));
    }
    ASSERT_TRUE(run.tap("Desfazer"));
    ASSERT_TRUE(run.waitFor([&] {
      const auto rows = run.select("study_cycle_blocks", {{"id", block}});
      return !rows.empty() && rows[0]["status"] == "pending";
    }));
    if (bwModals(run) > 0) {
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return bwModals(run) == 0; }));
    }
    auto again = run.recordShown("Conteúdo concluído nesta passada ✅");
    // The card takes "Já fiz" again once the undo is through.
    ASSERT_TRUE(run.waitFor([&] {
      auto* done = dynamic_cast<Surface*>(run.named("cycle-now-done"));
      return done && done->tappable();
    }));
    ASSERT_TRUE(run.tap("cycle-now-done"));
    ASSERT_TRUE(run.sawSoon(*again));
    run.settle(400);
    EXPECT_EQ(paid(), 1u) << "mastery is paid once per topic";
    run.shot("cycle-mastered-again");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, StudyCycleBlockWalk, ::testing::Values(600, 1280));

class StudyCycleFlexibleDayWalk : public ::testing::TestWithParam<int> {};

// A student who plans her week by minutes per day, without windows: on Wednesday, one of her
// days, the home shows her day's blocks, not a rest day.
TEST_P(StudyCycleFlexibleDayWalk, ADayOfMinutesHasItsBlocks) {
  DevBackendProcess backend{DevBackendProcess::at(kBlockWalkNowMs)};
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  options.beforeStart = [&] {
    auto* clock = new WalkClock;
    clock->aheadMs = bwBackendNowMs(backend) - clock->nowMs();
    Clock::setInstance(clock);
    const std::string token = devSignIn(backend, "aluno@pexaro.dev");
    auto call = [&](const std::string& name, const nlohmann::json& params) {
      return nlohmann::json::parse(
          devRequest(backend, "POST", "/rest/v1/rpc/" + name, token, params.dump()).body, nullptr,
          false);
    };
    const std::string group = call("create_study_group", {{"p_label", "Vestibular"}})["id"];
    const std::string subject =
        call("upsert_study_group_subject", {{"p_group_id", group}, {"p_name", "Física"}})["id"];
    for (const char* topic : {"Cinemática", "Dinâmica", "Energia"})
      call("upsert_study_group_topic", {{"p_subject_id", subject}, {"p_name", topic}});
    call("set_study_availability_bulk",
         {{"p_days", {{{"weekday", 3}, {"minutes", 120}}, {{"weekday", 6}, {"minutes", 180}}}},
          {"p_sync_timer_goal", true}});
    call("set_study_cycle_preferences", {{"p_flexible_schedule", true}});
  };
  runApp(home, backend, "cycle-flexible-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/ciclo-de-estudos");
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    StudyCycleScreen* cycle = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      cycle = mappedOf<StudyCycleScreen>(run);
      return cycle && cycle->cycle().state() && cycle->blocks().today() &&
             !cycle->blocks().loading();
    }));
    ASSERT_TRUE(run.awaitLayout());
    while (bwModals(run) > 0) {
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.awaitLayout());
    }
    const auto& today = cycle->blocks().today();
    ASSERT_TRUE(today);
    EXPECT_FALSE(today->isRestDay);
    EXPECT_EQ(today->availableMinutes, 120);
    ASSERT_FALSE(today->agenda.empty());
    EXPECT_TRUE(today->agenda[0].scheduled);
    EXPECT_FALSE(today->agenda[0].startMinute);
    ASSERT_TRUE(run.waitFor([&] { return run.named("cycle-now-card") != nullptr; }));
    ASSERT_TRUE(run.showsSoon("HOJE"));
    EXPECT_TRUE(run.showsSoon("de 2h hoje"));
    EXPECT_FALSE(run.shows("dia de folga"));
    run.shot("cycle-flexible-day");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, StudyCycleFlexibleDayWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
