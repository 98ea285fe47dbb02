// The ways into the AI tutor from elsewhere in the app, clicked through the X server at 600 and
// 1280 against the development backend: the ask-the-AI entry of an olympiad and of an ENEM
// question's menu (an inline icon on wide windows, a tile of the action sheet on narrow ones)
// opens the chat with that question attached, and the mock-exam hub's "Criar com IA" opens it
// with "Monta um simulado pra mim" in the message box. Going back returns to where it began.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <utility>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/coach_mark_overlay.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/questions/widgets/attach/question_attach_rules.h"
#include "features/screens/questions/widgets/enem/enem_question_menu.h"
#include "features/screens/questions/widgets/question/question_menu.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

using std::chrono::seconds;

// The chat in front with exactly one pending question, which it returns.
AiQuestionAttachment chatAttachment(AppRun& run) {
  EXPECT_TRUE(run.waitForLocation("/ai-chat"));
  AiChatScreen* chat = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    chat = mappedOf<AiChatScreen>(run);
    return chat && chat->controller().pendingQuestions().size() == 1;
  }));
  EXPECT_TRUE(run.waitFor([&] { return run.named("ai-question-chip") != nullptr; }));
  if (!chat || chat->controller().pendingQuestions().empty()) return {};
  return chat->controller().pendingQuestions().front();
}

// The chat's back button, as a student leaves: a history panel open beside the chat takes the
// first press and closes.
void backTo(AppRun& run, const std::string& location) {
  auto* chat = mappedOf<AiChatScreen>(run);
  ASSERT_TRUE(chat);
  if (chat->historyOpen()) {
    ASSERT_TRUE(run.tap("ai-back"));
    // A panel still coming in may let the press through to the page: then the chat has gone
    // and a second press would land on the page beneath.
    ASSERT_TRUE(run.waitFor([&] {
      auto* still = mappedOf<AiChatScreen>(run);
      return run.location() == location || (still && !still->historyOpen());
    }));
  }
  if (run.location() != location) ASSERT_TRUE(run.tap("ai-back"));
  ASSERT_TRUE(run.waitForLocation(location, seconds(20)));
  run.settle(300);
}

// Opens the chat from the first mapped menu of family M: its inline icon from 700, else its
// sheet's tile. Returns the menu's question.
template <typename M>
auto askFromMenu(AppRun& run, bool wide, const std::string& shotName)
    -> decltype(std::declval<M&>().question()) {
  M* menu = nullptr;
  EXPECT_TRUE(run.waitFor([&] { return (menu = mappedOf<M>(run)) != nullptr; }, seconds(30)));
  if (!menu) return nullptr;
  auto question = menu->question();
  if (wide) {
    auto* icon = findWidgetByName(*menu, "menu-ask-ai");
    EXPECT_TRUE(icon) << "the inline ask-the-AI icon";
    if (!icon || !run.tapWidget(*icon)) return nullptr;
  } else {
    auto* more = findWidgetByName(*menu, "question-menu-more");
    EXPECT_TRUE(more);
    if (!more || !run.tapWidget(*more)) return nullptr;
    EXPECT_TRUE(run.showsSoon("Perguntar ao Pexaro AI"));
    EXPECT_TRUE(run.shows("Tire dúvidas sobre esta questão"));
    run.awaitLayout();
    shootWidths(run, shotName, {run.width()}, {"Perguntar ao Pexaro AI"});
    if (!run.tap("sheet-ask-ai")) return nullptr;
  }
  return question;
}

class AiEntriesWalk : public ::testing::TestWithParam<int> {};

TEST_P(AiEntriesWalk, BankMenusAndTheHubOpenTheTutorWithTheirContext) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 700;
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = seconds(360);
  runApp(home, backend, "ai-entries", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));

    // An olympiad question of the bank.
    run.router().push("/questions");
    ASSERT_TRUE(run.waitForLocation("/questions"));
    ASSERT_TRUE(
        run.waitFor([&] { return mappedOf<QuestionMenuButton>(run) != nullptr; }, seconds(30)));
    if (!wide) {
      // A first narrow visit of the bank starts its tour: walked to its end first.
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }));
      ASSERT_TRUE(walkTourToItsEnd(run));
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
    }
    run.awaitLayout();
    shootWidths(run, "ai-entries-olympiad-menu", {width}, {"ENEM"});
    const auto olympiad = askFromMenu<QuestionMenuButton>(run, wide, "ai-entries-olympiad-sheet");
    ASSERT_TRUE(olympiad);
    const AiQuestionAttachment expected = attachmentFromQuestion(*olympiad);
    const AiQuestionAttachment got = chatAttachment(run);
    EXPECT_EQ(got.source, expected.source);
    EXPECT_EQ(got.id, olympiad->id);
    EXPECT_EQ(got.label, expected.label);
    run.awaitLayout();
    shootWidths(run, "ai-entries-olympiad-chat", {width}, {"Pergunte algo..."});
    backTo(run, "/questions");
    EXPECT_TRUE(mappedOf<QuestionsScreen>(run)) << "the bank as it was";

    // An ENEM question.
    ASSERT_TRUE(run.tap("bank-tab-enem"));
    ASSERT_TRUE(run.waitForLocation("/enem", seconds(20)));
    ASSERT_TRUE(
        run.waitFor([&] { return mappedOf<EnemQuestionMenuButton>(run) != nullptr; }, seconds(30)));
    run.awaitLayout();
    const auto enem = askFromMenu<EnemQuestionMenuButton>(run, wide, "ai-entries-enem-sheet");
    ASSERT_TRUE(enem);
    const AiQuestionAttachment enemGot = chatAttachment(run);
    EXPECT_EQ(enemGot.id, attachmentFromEnemQuestion(*enem).id);
    EXPECT_EQ(enemGot.source, attachmentFromEnemQuestion(*enem).source);
    backTo(run, "/enem");

    // The hub's hero: the AI sets up an exam, starting from the request in the message box.
    run.router().go("/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/simulations");
    ASSERT_TRUE(run.waitForLocation("/simulations"));
    const std::string label = width >= 980 ? "Criar com IA" : "Com IA";
    ASSERT_TRUE(run.showsSoon(label, seconds(30)));
    if (width < 980) {
      // The join button shares its row with the AI button, half each.
      auto* join = run.named("sim-hero-join");
      auto* ai = run.named("sim-hero-ai");
      ASSERT_TRUE(join && ai);
      EXPECT_EQ(join->get_parent(), ai->get_parent());
      EXPECT_NEAR(join->get_allocated_width(), ai->get_allocated_width(), 1);
    }
    run.awaitLayout();
    shootWidths(run, "ai-entries-hub-hero", {width}, {label});
    ASSERT_TRUE(run.tap("sim-hero-ai"));
    ASSERT_TRUE(run.waitForLocation("/ai-chat"));
    Gtk::TextView* field = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      field = dynamic_cast<Gtk::TextView*>(run.named("ai-input"));
      return field != nullptr;
    }));
    EXPECT_EQ(field->get_buffer()->get_text(), "Monta um simulado pra mim");
    AiChatScreen* chat = mappedOf<AiChatScreen>(run);
    ASSERT_TRUE(chat);
    EXPECT_TRUE(chat->controller().pendingQuestions().empty());
    run.awaitLayout();
    shootWidths(run, "ai-entries-hub-chat", {width}, {"Pexaro AI"});
    backTo(run, "/simulations");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, AiEntriesWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
