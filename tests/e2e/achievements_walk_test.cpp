// The achievements through the whole app against the development backend: signing in shows the
// unlock whose toast never ran, once, with its sound; "/achievements" shows the summary, the
// count, the chips and the grid (the list below 600), refreshes by a pull and opens an emblem's
// detail as a dialog on wide windows and a sheet on narrow ones; a friend's public list and the
// other friend's empty page.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/user/achievements/screens/achievements_screen.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/achievements/widgets/achievement_card.h"
#include "features/user/achievements/widgets/achievement_unlock_overlay.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

int achTriumphs(const std::vector<std::string>& sounds) {
  return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [](const std::string& s) {
    return s.find("triumph") != std::string::npos;
  }));
}

class AchievementsWalk : public ::testing::TestWithParam<int> {};

TEST_P(AchievementsWalk, TheToastTheScreenTheDetailAndAFriendsList) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  std::shared_ptr<std::vector<std::string>> sounds;
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(420);
  options.beforeStart = [&] { sounds = recordSoundEffects(); };
  runApp(home, backend, "achievements-" + std::to_string(width), options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));

    // The unlock whose toast never ran comes once, with its XP and the sound.
    auto* overlay = mappedOf<AchievementUnlockOverlay>(run);
    ASSERT_TRUE(overlay);
    // It waits for the sign-in toast to leave the same place first.
    ASSERT_TRUE(run.waitFor([&] { return overlay->showing() && overlay->current().has_value(); },
                            std::chrono::seconds(30)));
    const Achievement pending = *overlay->current();
    ASSERT_TRUE(run.waitFor([&] { return overlay->progress() >= 1.0; }));
    EXPECT_TRUE(run.shows("Conquista desbloqueada!"));
    EXPECT_TRUE(run.shows(pending.name));
    EXPECT_TRUE(run.shows("+" + std::to_string(pending.xpReward) + " XP"));
    expectInk(run.shot("toast", 50));
    ASSERT_TRUE(run.waitFor([&] { return !overlay->showing(); }, std::chrono::seconds(20)));
    EXPECT_EQ(achTriumphs(*sounds), 1);
    EXPECT_TRUE(AchievementNotifier::instance().value().empty());
    // Marked shown on the backend: it will not come back.
    nlohmann::json mine = run.select("user_achievements", {{"achievement_id", pending.id}});
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].value("notification_shown", false), true);

    // The screen: summary, count pill, chips and the cards.
    run.router().push("/achievements");
    ASSERT_TRUE(run.waitForLocation("/achievements"));
    AchievementsScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = mappedOf<AchievementsScreen>(run);
      return screen && !screen->controller().loading() && screen->controller().totalCount() > 0;
    }));
    auto& c = screen->controller();
    EXPECT_EQ(c.totalCount(), 32);
    EXPECT_GE(c.unlockedCount(), 14);
    const std::string count =
        std::to_string(c.unlockedCount()) + "/" + std::to_string(c.totalCount());
    std::vector<std::string> texts{"Conquistas", count,
                                   std::to_string(c.unlockedCount()) + " conquistas desbloqueadas",
                                   "+" + std::to_string(c.totalXpEarned()) + " XP"};
    for (const auto& cat : achievementCategories()) texts.push_back(cat.label);
    shootWidths(run, "achievements", {width}, texts);
    EXPECT_EQ(screen->cards()->grid(), width >= 600);
    EXPECT_TRUE(run.shows(c.filteredSorted().front().name)) << "the latest unlock first";

    // A chip filters, "Todas" brings everything back.
    ASSERT_TRUE(run.tap("achievement-chip:streak"));
    ASSERT_TRUE(run.waitFor([&] { return c.filter() == AchievementCategory::streak; }));
    ASSERT_TRUE(
        run.waitFor([&] { return screen->cards()->items().size() == c.filtered().size(); }));
    run.shot("achievements-streak");
    ASSERT_TRUE(run.tap("achievement-chip:all"));
    ASSERT_TRUE(run.waitFor([&] { return c.filter() == AchievementCategory::all; }));

    // Pull to refresh reads the list again.
    EXPECT_TRUE(pullToRefresh(run));
    ASSERT_TRUE(run.waitFor([&] { return !c.loading(); }));

    // The detail of an unlocked emblem: a dialog 440 wide at 1280, a sheet at 600. Looked for by
    // its place in the list, which the refresh above may have ordered anew (the emblems nearly
    // reached can come before the unlocked ones).
    ASSERT_TRUE(run.waitFor([&] { return !run.allNamed("achievement-card").empty(); }));
    const auto& items = screen->cards()->items();
    const auto unlocked =
        std::find_if(items.begin(), items.end(), [](const Achievement& a) { return a.isUnlocked; });
    ASSERT_NE(unlocked, items.end()) << "no unlocked emblem in the list";
    const int at = static_cast<int>(unlocked - items.begin());
    screen->cards()->list().scrollToIndex(at);
    Gtk::Widget* first = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      first = screen->cards()->list().rowFor(at);
      return first && first->get_mapped() &&
             static_cast<AchievementCard*>(first)->achievement().id == unlocked->id;
    }));
    run.awaitLayout();
    const Achievement shown = static_cast<AchievementCard*>(first)->achievement();
    ASSERT_TRUE(run.tapWidget(*first));
    const char* host = width >= 700 ? "emblem-detail-dialog" : "emblem-detail-sheet";
    ASSERT_TRUE(run.waitFor([&] { return run.named(host) != nullptr; }));
    run.settle(500);
    EXPECT_TRUE(run.showsSoon("Conquistado em"));
    EXPECT_TRUE(findWidgetByName(*run.named(host), "emblem-tier-pill"));
    if (width >= 700) {
      EXPECT_TRUE(run.shows(emblemTierInfo(shown.tier).label)) << "the dialog's subtitle";
      EXPECT_LE(run.named(host)->get_allocated_width(), 440 + 2 * 24);
      EXPECT_GE(run.named(host)->get_allocated_width(), 400);
    }
    expectInk(run.shot("emblem-detail"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return run.named(host) == nullptr; }));

    // Narrower than 600: the list.
    if (width >= 600) {
      run.resize(599, 860);
      ASSERT_TRUE(run.waitFor([&] { return !screen->cards()->grid(); }));
      shootWidths(run, "achievements-list", {599}, {"Conquistas", count});
      run.resize(width, 860);
    }

    // A friend's public list, then the friend who shows none.
    run.router().go("/profile/marina.costa/conquistas");
    ASSERT_TRUE(run.waitForLocation("/profile/marina.costa/conquistas"));
    PublicAchievementsScreen* pub = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      pub = mappedOf<PublicAchievementsScreen>(run);
      return pub && !pub->loading();
    }));
    ASSERT_TRUE(pub->achievements());
    const size_t n = pub->achievements()->size();
    ASSERT_GT(n, 0u);
    shootWidths(run, "public-achievements", {width},
                {"Conquistas de @marina.costa", std::to_string(n) + " conquistas desbloqueadas"});
    run.router().go("/profile/joao.pedro/conquistas");
    ASSERT_TRUE(run.waitForLocation("/profile/joao.pedro/conquistas"));
    shootWidths(run, "public-achievements-empty", {width},
                {"Conquistas de @joao.pedro", "Nenhuma conquista pública",
                 "@joao.pedro ainda não desbloqueou conquistas"});
    EXPECT_EQ(achTriumphs(*sounds), 1) << "the toast ran once";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, AchievementsWalk, ::testing::Values(600, 1280));

// A new student's first answer in the bank unlocks "Primeira questão": its toast comes over the
// bank with the sound, and the achievements screen then shows it unlocked.
TEST(AchievementsAnswerWalk, AFirstAnswerUnlocksWithAToast) {
  DevBackendProcess backend;
  AppHome home;
  std::shared_ptr<std::vector<std::string>> sounds;
  AppRunOptions options;
  options.width = 1280;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  options.beforeStart = [&] { sounds = recordSoundEffects(); };
  runApp(home, backend, "achievements-answer", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    auto* overlay = mappedOf<AchievementUnlockOverlay>(run);
    ASSERT_TRUE(overlay);
    run.router().push("/questions");
    ASSERT_TRUE(run.waitForLocation("/questions"));
    QuestionsScreen* bank = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      bank = mappedOf<QuestionsScreen>(run);
      return bank && !bank->olympiadController().isLoading() &&
             !bank->olympiadController().questions().empty();
    }));
    run.settle(300);
    EXPECT_FALSE(overlay->showing()) << "nothing unlocked before the answer";
    // The first question with alternatives: the feed's order may put a written-answer one first.
    const auto& questions = bank->olympiadController().questions();
    int index = 0;
    while (index < static_cast<int>(questions.size()) &&
           questions[static_cast<size_t>(index)]->alternatives.empty())
      ++index;
    ASSERT_LT(index, static_cast<int>(questions.size()));
    const auto held = questions[static_cast<size_t>(index)];  // kept through a reload
    const auto& q = *held;
    ASSERT_TRUE(answerThroughTheCard(run, *bank, index, q.alternatives.front().id,
                                     [&] { run.shot("answer-chosen"); }));
    EXPECT_TRUE(
        run.waitFor([&] { return bank->olympiadController().getAnswerState(q.id).isConfirmed; },
                    std::chrono::seconds(20)))
        << "the answer was not accepted";
    // The day's first answer opens the streak sheet; the checks follow once it is closed.
    closeStreakCelebration(run, "answer-streak");
    const bool toast = run.waitFor(
        [&] { return overlay->current().has_value() && overlay->current()->code == "q_1"; },
        std::chrono::seconds(30));
    if (!toast) {
      ADD_FAILURE() << "no toast for the first answer; profile "
                    << run.select("user_profiles").dump() << "; queue "
                    << AchievementNotifier::instance().value().size() << "; current "
                    << (overlay->current() ? overlay->current()->code : std::string("none"));
      return;
    }
    ASSERT_TRUE(run.waitFor([&] { return overlay->progress() >= 1.0; }));
    EXPECT_TRUE(run.shows("Conquista desbloqueada!"));
    EXPECT_TRUE(run.shows("+" + std::to_string(overlay->current()->xpReward) + " XP"));
    expectInk(run.shot("answer-toast", 50));
    ASSERT_TRUE(run.waitFor([&] { return !overlay->showing(); }, std::chrono::seconds(20)));
    EXPECT_EQ(achTriumphs(*sounds), 1);
  });
}

}  // namespace
}  // namespace pexaro::test
