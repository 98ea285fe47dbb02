// The question bank through the whole app against the development backend: from
// the Today page into the bank, search, the OBMEP level 2 filter, a right and a
// wrong answer, the next page, the ENEM tab with an area and a year, clearing
// the filters, shared links to one question of each kind and to one that does
// not exist, the first-visit tour, and back to Today. Pictures at 600, 700,
// 1024 and 1280 in the dark and the light reading themes.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <string>

#include "backend/devbackend_process.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/user/user_profile_service.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/streak_level_up.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/home_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/widgets/today_screen.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/screens/bank_celebration.h"
#include "features/screens/questions/screens/question_detail_screen.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/questions/services/question_completion_service.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "features/screens/questions/widgets/question/question_alternatives_rules.h"
#include "features/screens/questions/widgets/question/question_page_view_mode.h"
#include "features/screens/questions/widgets/questions_search_bar.h"
#include "features/user/achievements/services/achievement_service.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

nlohmann::json bankSeedFile(const char* file) {
  std::ifstream in(std::string(PEXARO_SOURCE_DIR) + "/tools/devbackend/data/questions/" + file);
  return nlohmann::json::parse(in);
}

// The seed's key: the right and one wrong alternative of an olympiad question.
std::pair<std::string, std::string> bankKeyOf(const std::string& questionId) {
  static const nlohmann::json bank = bankSeedFile("olympiad_questions.json");
  for (const auto& q : bank["questions"]) {
    if (q["id"] != questionId) continue;
    std::string right, wrong;
    for (const auto& a : q["alternatives"])
      (a["correct"].get<bool>() ? right : wrong) = a["id"].get<std::string>();
    return {right, wrong};
  }
  return {};
}

QuestionsScreen& bankWaitFor(AppRun& run) {
  QuestionsScreen* bank = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        bank = mappedOf<QuestionsScreen>(run);
        return bank && !bank->olympiadController().isLoading() &&
               !bank->olympiadController().questions().empty();
      },
      std::chrono::seconds(20)))
      << "the bank did not load";
  if (!bank) throw std::runtime_error("no bank");
  run.settle(300);
  return *bank;
}

// aluno is new: Today's entry chain asks him the welcome question (after a pause, later still on
// a busy machine), so he skips it first, as a student would, before walking on.
TodayScreen& bankLandOnToday(AppRun& run, const std::string& email) {
  signInAs(run, email);
  EXPECT_TRUE(run.waitForLocation("/hoje"));
  if (email == "aluno@pexaro.dev") {
    EXPECT_TRUE(run.showsSoon("Bem-vindo ao Pexaro", std::chrono::seconds(30)));
    EXPECT_TRUE(run.tap("beta-primary"));
    EXPECT_TRUE(run.showsSoon("Por onde você conheceu o Pexaro?"));
    EXPECT_TRUE(run.tap("beta-skip"));
    EXPECT_TRUE(run.waitFor([&] { return !run.shows("Por onde você conheceu o Pexaro?"); },
                            std::chrono::seconds(20)));
  }
  TodayScreen* today = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        today = mappedOf<TodayScreen>(run);
        return today && !today->controller().snapshot().loading && today->layout();
      },
      std::chrono::seconds(20)));
  if (!today) throw std::runtime_error("no Today page");
  run.settle(600);
  return *today;
}

void bankShoot(AppRun& run, QuestionsScreen& bank, const std::string& name,
               const std::vector<std::string>& texts) {
  for (bool dark : {true, false}) {
    bank.display().setThemeMode(dark ? QuestionsThemeMode::dark : QuestionsThemeMode::light);
    run.settle(200);
    for (int width : {600, 700, 1024, 1280}) {
      run.resize(width, 820);
      run.settle(300);
      for (const auto& t : texts) EXPECT_TRUE(run.showsSoon(t)) << t << " at " << width;
      EXPECT_TRUE(run.showsSoon(width >= 700 ? "Banco de Questões" : "Questões")) << width;
      EXPECT_TRUE(run.showsSoon(width >= 700 ? "Olimpíadas" : "OLIMPIADAS")) << width;
      const auto file = run.shot(name + (dark ? "-dark" : "-light"), 600);
      if (dark) expectInk(file);
    }
  }
  bank.display().setThemeMode(QuestionsThemeMode::dark);
}

TEST(QuestionBankWalk, FromTodayThroughBothBanksAndBack) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.limit = std::chrono::seconds(420);
  runApp(home, backend, "bank", options, [&](AppRun& run) {
    TodayScreen& today = bankLandOnToday(run, "aluna@pexaro.dev");
    // The page shows as soon as one of its parts arrives; the plan is read once all have (the
    // next action, a running mock exam ahead of the bank's steps, can land last on a busy machine,
    // and Enter opens the plan's next step as it stands then).
    ASSERT_TRUE(run.waitFor(
        [&] {
          TodayController& c = today.controller();
          return !c.home().loadingXp() && !c.home().loadingNextAction() && !c.dashboard().loading();
        },
        std::chrono::seconds(30)));
    run.settle(300);
    const TodaySnapshot s = today.controller().snapshot();
    bool qod = false, weak = false;
    for (const auto& step : s.steps) {
      qod = qod || step.kind == TodayStepKind::qod;
      weak = weak || step.kind == TodayStepKind::weakSubject;
    }
    EXPECT_TRUE(qod) << "the plan shows the question of the day";
    (void)weak;  // a waiting review takes the weak subject's place in her plan
    // Every step into the bank now has a screen to open.
    EXPECT_TRUE(today.actions().can("/questions"));
    for (const auto& step : s.steps)
      if (step.route.rfind("/questions", 0) == 0 || step.route.rfind("/enem", 0) == 0)
        EXPECT_TRUE(today.actions().can(step.route)) << step.route;

    // Enter opens the next step of the plan; back returns to Today.
    const TodayStep* next = s.nextStep();
    ASSERT_TRUE(next);
    run.pressKey(GDK_KEY_Return);
    EXPECT_TRUE(run.waitFor([&] { return run.location() != "/hoje"; }, std::chrono::seconds(30)));
    // The next step may be a running mock exam ahead of the bank's steps.
    const std::string nextPath = next->route.substr(0, next->route.find('?'));
    EXPECT_EQ(run.location().rfind(nextPath, 0), 0u) << run.location() << " for " << next->route;
    run.settle(600);
    run.router().back();
    ASSERT_TRUE(run.waitForLocation("/hoje"));

    // Into the bank from the practice action.
    today.actions().practice();
    ASSERT_TRUE(run.waitForLocation("/questions"));
    QuestionsScreen& bank = bankWaitFor(run);
    EXPECT_EQ(bank.currentTab(), BankTab::olimpiadas);
    // A first visit on a wide window marks the tour seen without showing it.
    EXPECT_EQ(CoachMarkTour::active(run.window()), nullptr);
    EXPECT_TRUE(run.waitFor(
        [&] {
          return readPreferencesFile(home.preferencesFile())
              .value(QuestionsScreen::kTourKey, false);
        },
        kSafetyTimeout));
    EXPECT_TRUE(run.showsSoon("Banco de Questões"));
    EXPECT_TRUE(run.showsSoon("Olimpíadas"));
    bankShoot(run, bank, "bank-list", {"ENEM"});
    run.resize(1280, 820);

    // Search: the location follows the text (replaced, not pushed).
    const size_t depth = run.router().stack().size();
    ASSERT_TRUE(run.typeInto(bank.olympiadTab().searchBar().entry(), "triângulo"));
    ASSERT_TRUE(run.waitForLocation("/questions?search=tri%C3%A2ngulo", std::chrono::seconds(20)))
        << run.location();
    EXPECT_EQ(run.router().stack().size(), depth) << "the search replaced the location";
    EXPECT_TRUE(run.waitFor([&] { return !bank.olympiadController().isLoading(); }));
    bank.olympiadTab().searchBar().clear();
    ASSERT_TRUE(run.waitForLocation("/questions", std::chrono::seconds(20)));
    EXPECT_TRUE(run.waitFor([&] {
      return !bank.olympiadController().isLoading() &&
             !bank.olympiadController().questions().empty();
    }));

    // Filter OBMEP level 2 through the dialog.
    ASSERT_TRUE(run.tap("bank-search-filter"));
    ASSERT_TRUE(run.showsSoon("Filtros"));
    ASSERT_TRUE(run.showsSoon("OBMEP"));
    run.settle(300);
    expectInk(run.shot("bank-filter-dialog"));
    ASSERT_TRUE(run.tap("filter-olympiad-OBMEP"));
    run.settle(100);
    ASSERT_TRUE(run.tap("filter-level-2"));
    run.settle(100);
    EXPECT_TRUE(run.showsSoon("Aplicar filtros (2)"));
    run.shot("bank-filter-chosen");
    ASSERT_TRUE(run.tap("bank-filter-apply"));
    ASSERT_TRUE(run.waitFor(
        [&] {
          return run.location().find("level=2") != std::string::npos &&
                 run.location().find("olympiad=") != std::string::npos;
        },
        std::chrono::seconds(20)))
        << run.location();
    // The address changes before the controller starts its new load: wait for the filtered
    // list itself.
    auto filteredListIn = [&] {
      const auto& c = bank.olympiadController();
      if (c.isLoading() || c.questions().empty()) return false;
      for (const auto& q : c.questions())
        if (q->olympiad_short_name.value_or("") != "OBMEP") return false;
      return true;
    };
    EXPECT_TRUE(run.waitFor(filteredListIn, std::chrono::seconds(30)));
    run.settle(400);
    EXPECT_TRUE(run.showsSoon("Nível 2"));
    EXPECT_TRUE(run.showsSoon("Limpar"));
    for (const auto& q : bank.olympiadController().questions())
      EXPECT_EQ(q->olympiad_short_name.value_or(""), "OBMEP");
    expectInk(run.shot("bank-filtered"));

    // A right and a wrong answer.
    auto& qs = bank.olympiadController().questions();
    ASSERT_GE(qs.size(), 2u);
    const std::string first = qs[0]->id, second = qs[1]->id;
    auto [right, wrongUnused] = bankKeyOf(first);
    auto [rightUnused, wrong] = bankKeyOf(second);
    ASSERT_FALSE(right.empty());
    ASSERT_FALSE(wrong.empty());
    const size_t answered = bank.session().entries().size();
    // The question whose alternatives are pictures only: a click on a picture chooses it.
    {
      int pictures = -1;
      for (size_t i = 0; i < qs.size() && pictures < 0; ++i)
        if (usesImageGrid(sortedAlternatives(qs[i]->alternatives))) pictures = static_cast<int>(i);
      ASSERT_GE(pictures, 0) << "the filtered list holds the question with picture alternatives";
      Gtk::Widget* card = nullptr;
      ASSERT_TRUE(
          run.waitFor([&] { return (card = bank.olympiadTab().revealCard(pictures)) != nullptr; }));
      const QuestionPtr& q = qs[static_cast<size_t>(pictures)];
      const auto sorted = sortedAlternatives(q->alternatives);
      auto [key, unused] = bankKeyOf(q->id);
      // B's picture, then the right one's: each click on a picture chooses its alternative.
      for (const std::string& want : {sorted[1].id, key}) {
        char letter = 'A';
        for (const auto& a : sorted)
          if (a.id == want) letter = alternativeLetter(a.order_index);
        Gtk::Widget* tile = findWidgetByName(*bank.olympiadTab().cardAt(pictures),
                                             std::string("question-alternative-") + letter);
        ASSERT_TRUE(tile) << letter;
        Gtk::Widget* picture = findWidgetByName(*tile, "zoomable-image");
        ASSERT_TRUE(picture) << letter;
        ASSERT_TRUE(run.clickAt(*picture, picture->get_allocated_width() / 2.0,
                                picture->get_allocated_height() / 2.0));
        EXPECT_TRUE(run.waitFor(
            [&] {
              return bank.olympiadController().getAnswerState(q->id).selectedAlternativeId == want;
            },
            std::chrono::seconds(20)))
            << "the click on the picture of " << letter << " chose nothing";
      }
      run.settle(300);
      expectInk(run.shot("bank-picture-alternatives", 300));
    }
    ASSERT_TRUE(answerThroughTheCard(run, bank, 0, right));
    EXPECT_TRUE(
        run.waitFor([&] { return bank.olympiadController().getAnswerState(first).isConfirmed; },
                    std::chrono::seconds(20)));
    // The day's first right answer may raise the streak sheet over the next card: closed as a
    // student closes it.
    closeStreakCelebration(run, "bank-streak");
    ASSERT_TRUE(answerThroughTheCard(run, bank, 1, wrong));
    EXPECT_TRUE(run.waitFor(
        [&] {
          return bank.olympiadController().getAnswerState(first).isConfirmed &&
                 bank.olympiadController().getAnswerState(second).isConfirmed;
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(bank.olympiadController().getAnswerState(first).result);
    ASSERT_TRUE(bank.olympiadController().getAnswerState(second).result);
    EXPECT_TRUE(bank.olympiadController().getAnswerState(first).result->is_correct);
    EXPECT_FALSE(bank.olympiadController().getAnswerState(second).result->is_correct);
    EXPECT_TRUE(run.waitFor([&] { return bank.session().entries().size() == answered + 2; }))
        << "both accepted answers count in the visit's tally";
    // A level reached by the answers is celebrated and closed the same way; nothing else stays
    // over the bank.
    OverlayHost* host = OverlayHost::of(bank);
    ASSERT_TRUE(host);
    if (run.waitFor([&] { return host->modalCount() == 0 || run.named("level-up"); },
                    std::chrono::seconds(20)) &&
        run.named("level-up"))
      EXPECT_TRUE(run.tap("celebration-cta"));
    EXPECT_TRUE(run.waitFor([&] { return host->modalCount() == 0; }, std::chrono::seconds(20)))
        << host->modalCount() << " sheets still open";
    run.settle(500);
    expectInk(run.shot("bank-answered"));

    // Clear the filter from the workspace's rail: the whole bank pages on as it is scrolled.
    ASSERT_TRUE(run.tap("rail-clear"));
    ASSERT_TRUE(run.waitForLocation("/questions", std::chrono::seconds(20)));
    EXPECT_TRUE(run.waitFor([&] {
      return !bank.olympiadController().isLoading() &&
             bank.olympiadController().questions().size() >= 10;
    }));
    run.settle(400);
    const size_t before = bank.olympiadController().questions().size();
    auto* scroller = bank.olympiadTab().scroller();
    ASSERT_TRUE(scroller);
    // To the end once for each new length of the list, as a student drags it down. Scrolling at
    // every turn of the loop moved the cards' windows at every turn, and GDK's crossing events
    // for a moved window, queued above the default priority, then kept the reply of the page
    // (and the wait's own time-out) from ever running.
    double scrolledAt = -1;
    EXPECT_TRUE(run.waitFor(
        [&] {
          auto adj = scroller->get_vadjustment();
          if (adj->get_upper() != scrolledAt) {
            scrolledAt = adj->get_upper();
            bank.olympiadTab().scrollTo(adj->get_upper() - adj->get_page_size());
          }
          return bank.olympiadController().questions().size() > before;
        },
        std::chrono::seconds(20)))
        << "no next page";
    run.settle(300);

    // The ENEM tab: an area and a year, then clear.
    ASSERT_TRUE(run.tap("bank-tab-enem"));
    ASSERT_TRUE(run.waitForLocation("/enem", std::chrono::seconds(20)));
    EXPECT_TRUE(run.waitFor(
        [&] {
          return !bank.enemController().isLoading() && !bank.enemController().questions().empty() &&
                 !bank.enemController().availableYears().empty();
        },
        std::chrono::seconds(30)));
    run.settle(400);
    bankShoot(run, bank, "bank-enem", {"ENEM"});
    run.resize(1280, 820);
    bank.openEnemFilter();
    ASSERT_TRUE(run.showsSoon("Filtros ENEM"));
    ASSERT_TRUE(run.showsSoon("Área de Conhecimento"));
    run.settle(500);
    expectInk(run.shot("bank-enem-filter"));
    ASSERT_TRUE(run.tap("enem-filter-area-matematica"));
    run.settle(100);
    ASSERT_TRUE(run.tap("enem-filter-year-2021"));
    run.settle(100);
    EXPECT_FALSE(run.shows("Língua Estrangeira")) << "Matemática alone hides the languages";
    ASSERT_TRUE(run.tap("bank-filter-apply"));
    EXPECT_TRUE(run.waitFor(
        [&] {
          return bank.enemController().filter().activeCount() == 2 &&
                 !bank.enemController().reloadPending() && !bank.enemController().isLoading();
        },
        std::chrono::seconds(30)));
    run.settle(500);
    for (const auto& q : bank.enemController().questions()) {
      EXPECT_EQ(q->discipline, "matematica");
      EXPECT_EQ(q->year, 2021);
    }
    EXPECT_TRUE(run.showsSoon("Matemática"));
    EXPECT_TRUE(run.showsSoon("2021"));
    expectInk(run.shot("bank-enem-filtered"));
    ASSERT_TRUE(run.tap("rail-clear"));
    EXPECT_TRUE(run.waitFor([&] { return bank.enemController().filter().isEmpty(); }));
    EXPECT_EQ(run.location(), "/enem");

    // Back on the olympiad tab the location carries its parameters again.
    ASSERT_TRUE(run.tap("bank-tab-olimpiadas"));
    ASSERT_TRUE(run.waitForLocation("/questions", std::chrono::seconds(20)));

    // Shared links: one question of each kind, an unknown id and a malformed
    // ENEM id.
    const std::string olympiadId = bank.olympiadController().questions()[2]->id;
    const int64_t enemId =
        bank.enemController().questions().empty() ? 0 : bank.enemController().questions()[0]->id;
    run.router().go("/questions/" + olympiadId);
    QuestionDetailScreen* detail = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          detail = mappedOf<QuestionDetailScreen>(run);
          return detail && !detail->loading();
        },
        std::chrono::seconds(30)));
    EXPECT_FALSE(detail->notFound());
    EXPECT_TRUE(run.showsSoon("Explorar mais questões"));
    for (int width : {600, 1280}) {
      run.resize(width, 820);
      expectInk(run.shot("question-detail", 600));
    }
    run.router().go("/enem/" + std::to_string(enemId));
    ASSERT_TRUE(run.waitFor(
        [&] {
          detail = mappedOf<QuestionDetailScreen>(run);
          return detail && !detail->loading() &&
                 run.location() == "/enem/" + std::to_string(enemId);
        },
        std::chrono::seconds(30)));
    EXPECT_FALSE(detail->notFound());
    EXPECT_TRUE(run.showsSoon("Explorar mais questões do ENEM"));
    expectInk(run.shot("enem-detail", 600));
    run.router().go("/questions/00000000-0000-4000-8000-000000000000");
    ASSERT_TRUE(run.showsSoon("Questão não encontrada", std::chrono::seconds(30)));
    EXPECT_TRUE(run.showsSoon("Ver banco de questões"));
    expectInk(run.shot("question-not-found", 400));
    run.router().go("/questions/x'%20or%201=1");
    ASSERT_TRUE(run.waitFor([&] {
      detail = mappedOf<QuestionDetailScreen>(run);
      return detail && detail->notFound();
    }));
    EXPECT_EQ(detail->requestsMade(), 0) << "a malformed id asks nothing";
    ASSERT_TRUE(run.tap("question-not-found-feed"));
    ASSERT_TRUE(run.waitFor([&] {
      return run.location().rfind("/questions", 0) == 0 && mappedOf<QuestionsScreen>(run);
    }));
    run.router().go("/enem/x");
    ASSERT_TRUE(run.waitFor([&] {
      auto* b = mappedOf<QuestionsScreen>(run);
      return b && b->currentTab() == BankTab::enem;
    }));

    // Back to Today.
    run.router().go("/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
  });
}

TEST(QuestionBankWalk, FirstNarrowVisitWalksTheTourOnce) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 600;
  runApp(home, backend, "bank-tour", options, [&](AppRun& run) {
    TodayScreen& today = bankLandOnToday(run, "aluno@pexaro.dev");
    today.actions().practice();
    ASSERT_TRUE(run.waitForLocation("/questions"));
    bankWaitFor(run);
    ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; },
                            std::chrono::seconds(20)))
        << "the tour starts on a first narrow visit";
    ASSERT_TRUE(run.showsSoon("Filtrar"));
    EXPECT_TRUE(
        run.shows("Escolha olimpíada, matéria, nível, ano e o que você "
                  "ainda não respondeu."));
    run.settle(300);
    expectInk(run.shot("bank-tour"));
    ASSERT_TRUE(run.tap("coach-next"));
    ASSERT_TRUE(run.showsSoon(
        "Mude o modo de exibição, ative ENEM ou olimpíadas e exporte as questões em PDF."));
    EXPECT_TRUE(run.shows("Configurações e PDF"));
    run.settle(300);
    expectInk(run.shot("bank-tour-overflow"));
    ASSERT_TRUE(run.tap("coach-done"));
    EXPECT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
    run.settle(200);
    EXPECT_EQ(readPreferencesFile(home.preferencesFile()).value(QuestionsScreen::kTourKey, false),
              true);

    // The narrow bar: the filter button opens the sheet; the search toggle
    // opens the field.
    ASSERT_TRUE(run.tap("bank-search-toggle"));
    run.settle(400);
    EXPECT_TRUE(mappedOf<QuestionsSearchBar>(run));
    run.shot("bank-narrow-search");
    ASSERT_TRUE(run.tap("bank-filter-button"));
    ASSERT_TRUE(run.showsSoon("Filtros"));
    run.settle(500);
    expectInk(run.shot("bank-filter-sheet"));
    run.pressKey(GDK_KEY_Escape);
    run.settle(400);

    // Back to Today, and into the bank again: no tour the second time.
    run.router().back();
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    today.actions().practice();
    ASSERT_TRUE(run.waitForLocation("/questions"));
    bankWaitFor(run);
    run.settle(800);
    EXPECT_EQ(CoachMarkTour::active(run.window()), nullptr);
    run.router().back();
    ASSERT_TRUE(run.waitForLocation("/hoje"));
  });
}

// Opens the settings panel the way the width offers it: the desktop action from 1024, the
// overflow menu's entry below.
void bankOpenSettings(AppRun& run) {
  if (run.width() >= 1024) {
    ASSERT_TRUE(run.tap("Configurações"));
  } else {
    ASSERT_TRUE(run.tap("bank-overflow-button"));
    run.settle(250);
    ASSERT_TRUE(run.tap("Configurações"));
  }
  ASSERT_TRUE(run.showsSoon("Estilo dos Cards"));
  run.settle(400);
}

void bankCloseSettings(AppRun& run) {
  ASSERT_TRUE(run.tap("questions-settings-close"));
  OverlayHost* host = OverlayHost::of(run.window());
  if (host) host->settleAnimations();
  run.settle(300);
}

TEST(QuestionBankWalk, DisplaySettingsFollowLiveAndSurviveARestart) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 600;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "bank-settings", options, [&](AppRun& run) {
    TodayScreen& today = bankLandOnToday(run, "aluna@pexaro.dev");
    today.actions().practice();
    ASSERT_TRUE(run.waitForLocation("/questions"));
    QuestionsScreen& bank = bankWaitFor(run);
    // The first narrow visit starts the tour; it is walked to its end first.
    if (run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; },
                    std::chrono::seconds(4))) {
      ASSERT_TRUE(run.tap("coach-next"));
      ASSERT_TRUE(run.tap("coach-done"));
      run.settle(300);
    }
    const auto& st = bank.display().settings();

    // Narrow: the sheet, with the mobile view section.
    bankOpenSettings(run);
    EXPECT_TRUE(run.waitFor([&] { return run.named("questions-settings-sheet") != nullptr; }));
    EXPECT_TRUE(run.showsSoon("Modo de Visualização"));
    EXPECT_FALSE(run.shows("Layout Desktop"));
    expectInk(run.shot("bank-settings-sheet-dark", 400));
    ASSERT_TRUE(run.tap("settings-theme-light"));
    EXPECT_EQ(st.themeMode, QuestionsThemeMode::light) << "the bank follows at once";
    run.settle(300);
    run.shot("bank-settings-sheet-light", 400);
    ASSERT_TRUE(run.tap("settings-font-large"));
    ASSERT_TRUE(run.tap("settings-card-simple"));
    ASSERT_TRUE(run.tap("settings-mobile-list"));
    EXPECT_EQ(st.fontSize, QuestionsFontSize::large);
    EXPECT_EQ(st.cardStyle, QuestionsCardStyle::simple);
    EXPECT_EQ(st.mobileViewMode, QuestionsViewMode::list);
    // Hiding ENEM leaves the olympiads alone, without a tab strip, and locks their tile.
    ASSERT_TRUE(run.tap("settings-tab-enem"));
    EXPECT_TRUE(run.waitFor([&] { return bank.visibleTabs().size() == 1; }));
    EXPECT_TRUE(run.waitFor([&] {
      auto* locked = dynamic_cast<Surface*>(run.named("settings-tab-olimpiadas"));
      return locked && !locked->tappable() && run.named("settings-tab-lock");
    })) << "the last visible tab cannot be hidden";
    EXPECT_TRUE(st.showOlympiads);
    run.shot("bank-settings-locked", 300);
    bankCloseSettings(run);
    EXPECT_FALSE(bank.olympiadTab().inPageView()) << "the list, as chosen";
    expectInk(run.shot("bank-settings-applied-narrow", 600));

    // Wide: the dialog, with the desktop layout section; back to the dark theme.
    run.resize(1280, 820);
    run.settle(400);
    bankOpenSettings(run);
    EXPECT_TRUE(run.waitFor([&] { return run.named("questions-settings-dialog") != nullptr; }));
    EXPECT_TRUE(run.showsSoon("Layout Desktop"));
    EXPECT_FALSE(run.shows("Modo de Visualização"));
    run.shot("bank-settings-dialog-light", 400);
    ASSERT_TRUE(run.tap("settings-theme-dark"));
    ASSERT_TRUE(run.tap("settings-tab-enem"));
    ASSERT_TRUE(run.tap("settings-layout-list"));
    ASSERT_TRUE(run.tap("settings-font-small"));
    EXPECT_TRUE(st.desktopSingleColumn);
    EXPECT_TRUE(run.waitFor([&] { return bank.visibleTabs().size() == 2; }));
    expectInk(run.shot("bank-settings-dialog-dark", 400));
    bankCloseSettings(run);
    EXPECT_EQ(bank.olympiadTab().columnCount(), 1) << "one column, as chosen";
    expectInk(run.shot("bank-settings-applied-wide", 600));
    const nlohmann::json prefs = readPreferencesFile(home.preferencesFile());
    EXPECT_EQ(prefs.value("questions_theme_mode", ""), "dark");
    EXPECT_EQ(prefs.value("questions_font_size", ""), "small");
    EXPECT_EQ(prefs.value("questions_card_style", ""), "simple");
    EXPECT_EQ(prefs.value("questions_view_mode", ""), "list");
    EXPECT_EQ(prefs.value("questions_desktop_single_col", false), true);
    EXPECT_EQ(prefs.value("questions_show_enem", false), true);
  });

  // A new start keeps every choice.
  options.width = 1280;
  runApp(home, backend, "bank-settings-again", options, [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().go("/questions");
    QuestionsScreen& bank = bankWaitFor(run);
    const auto& st = bank.display().settings();
    EXPECT_EQ(st.themeMode, QuestionsThemeMode::dark);
    EXPECT_EQ(st.fontSize, QuestionsFontSize::small);
    EXPECT_EQ(st.cardStyle, QuestionsCardStyle::simple);
    EXPECT_EQ(st.mobileViewMode, QuestionsViewMode::list);
    EXPECT_TRUE(st.desktopSingleColumn);
    EXPECT_TRUE(st.showEnem && st.showOlympiads);
    bankOpenSettings(run);
    EXPECT_TRUE(run.showsSoon("Abas visíveis"));
    expectInk(run.shot("bank-settings-restarted", 400));
    bankCloseSettings(run);
  });
}

TEST(QuestionBankWalk, TheWorkspaceRailAndItsColumnsFollowTheWidth) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "bank-workspace", options, [&](AppRun& run) {
    bankLandOnToday(run, "aluna@pexaro.dev");
    run.router().go("/questions");
    QuestionsScreen& bank = bankWaitFor(run);
    BankTabView& tab = bank.olympiadTab();
    ASSERT_TRUE(run.waitFor([&] { return tab.inWorkspace(); }, std::chrono::seconds(20)));
    for (bool dark : {true, false}) {
      bank.display().setThemeMode(dark ? QuestionsThemeMode::dark : QuestionsThemeMode::light);
      const std::string theme = dark ? "-dark" : "-light";
      for (int width : {1280, 1440}) {
        SCOPED_TRACE(width);
        run.resize(width, 820);
        // The rail open: one column at 1280 (1004 of content), two at 1440 (1164).
        if (!bank.display().settings().desktopFilterRailOpen) ASSERT_TRUE(run.tap("rail-open"));
        ASSERT_TRUE(run.waitFor([&] { return tab.workspaceLayout().railOpen; }));
        run.settle(400);
        EXPECT_EQ(tab.columnCount(), width >= 1420 ? 2 : 1);
        EXPECT_TRUE(run.showsSoon("Todos os filtros"));
        EXPECT_TRUE(run.showsSoon("OBMEP"));
        EXPECT_FALSE(run.named("bank-active-filters")) << "the rail shows the filter";
        const auto open = run.shot("bank-workspace-open" + theme, 500);
        if (dark) expectInk(open);
        // Closed to the strip: two columns from 1196.
        ASSERT_TRUE(run.tap("rail-close"));
        ASSERT_TRUE(run.waitFor([&] { return !tab.workspaceLayout().railOpen; }));
        run.settle(400);
        EXPECT_EQ(tab.columnCount(), 2);
        EXPECT_TRUE(run.waitFor([&] { return run.named("bank-filter-strip") != nullptr; }));
        EXPECT_FALSE(readPreferencesFile(home.preferencesFile())
                         .value("questions_desktop_filter_rail", true))
            << "the closed rail is remembered";
        run.shot("bank-workspace-strip" + theme, 500);
        ASSERT_TRUE(run.tap("rail-open"));
        ASSERT_TRUE(run.waitFor([&] { return tab.workspaceLayout().railOpen; }));
      }
    }
    bank.display().setThemeMode(QuestionsThemeMode::dark);

    // A chip filters at once; "Limpar filtros" empties it again.
    run.resize(1440, 820);
    run.settle(300);
    ASSERT_TRUE(run.tap("rail-olympiad-OBMEP"));
    ASSERT_TRUE(run.waitFor([&] {
      return bank.olympiadController().params().filter.activeCount() == 1 &&
             !bank.olympiadController().reloadPending() && !bank.olympiadController().isLoading();
    }));
    ASSERT_TRUE(run.waitFor([&] { return run.location().find("olympiad=") != std::string::npos; },
                            std::chrono::seconds(20)));
    run.settle(500);
    for (const auto& q : bank.olympiadController().questions())
      EXPECT_EQ(q->olympiad_short_name.value_or(""), "OBMEP");
    ASSERT_TRUE(run.tap("rail-close"));
    run.settle(300);
    EXPECT_TRUE(run.waitFor([&] { return run.named("rail-open-badge") != nullptr; }))
        << "the strip shows the active filter";
    expectInk(run.shot("bank-workspace-strip-filtered", 400));
    ASSERT_TRUE(run.tap("rail-open"));
    run.settle(300);
    ASSERT_TRUE(run.tap("rail-clear"));
    ASSERT_TRUE(run.waitForLocation("/questions", std::chrono::seconds(20)));

    // The ENEM tab has its own rail; below 1100 the plain column comes back.
    ASSERT_TRUE(run.tap("bank-tab-enem"));
    ASSERT_TRUE(run.waitFor([&] { return !bank.enemController().questions().empty(); },
                            std::chrono::seconds(30)));
    ASSERT_TRUE(run.showsSoon("C. Natureza"));
    run.settle(400);
    expectInk(run.shot("bank-workspace-enem", 400));
    run.resize(1024, 820);
    ASSERT_TRUE(run.waitFor([&] { return !bank.enemTab().inWorkspace(); }));
    run.settle(300);
    EXPECT_FALSE(run.named("bank-filter-rail"));
  });
}

// Picks the question of each strip in turn: taps the strip of the `index`th mapped card.
bool bankTapStrip(AppRun& run, size_t index) {
  auto strips = run.allNamed("attach-strip");
  if (index >= strips.size()) return false;
  return run.tapWidget(*strips[index]);
}

// The pick strip of question `index` in the list, its card brought into view first.
Gtk::Widget* bankListStrip(AppRun& run, QuestionsScreen& bank, int index) {
  if (!run.waitFor([&] { return bank.olympiadTab().revealCard(index) != nullptr; })) return nullptr;
  run.settle(100);
  Gtk::Widget* frame = bank.olympiadTab().cardAt(index);
  while (frame && !dynamic_cast<QuestionAttachSelectable*>(frame)) frame = frame->get_parent();
  return frame ? findWidgetByName(*frame, "attach-strip") : nullptr;
}

bool bankTapListStrip(AppRun& run, QuestionsScreen& bank, int index) {
  // The list may lay out again and rebuild the card while the pointer travels: found anew.
  return run.tapFound([&] { return bankListStrip(run, bank, index); }, 3);
}

TEST(QuestionBankWalk, AttachModeHandsBackThePicksInOrder) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 600;
  options.limit = std::chrono::seconds(300);
  // One app run per width, each opened on it: the chat pushes the bank over Today.
  for (int width : {600, 800, 1280}) {
    SCOPED_TRACE(width);
    options.width = width;
    runApp(home, backend, "bank-attach", options, [&](AppRun& run) {
      if (width == 600)
        bankLandOnToday(run, "aluna@pexaro.dev");
      else
        ASSERT_TRUE(run.waitForLocation("/hoje"));
      run.settle(600);
      // A later start may greet her with a novelty dialog first: she closes it.
      if (OverlayHost* h = OverlayHost::of(run.window()))
        for (int i = 0; i < 4 && h->modalCount() > 0; ++i) {
          h->closeTopModal();
          h->settleAnimations();
          run.settle(300);
        }
      PushResult pushed = run.router().push("/questions?attach=1&limit=3");
      QuestionsScreen& bank = bankWaitFor(run);
      ASSERT_TRUE(bank.attach());
      EXPECT_EQ(bank.attach()->limit(), 3);
      EXPECT_EQ(CoachMarkTour::active(run.window()), nullptr) << "no tour in attach mode";
      ASSERT_TRUE(run.showsSoon("Anexar esta questão"));
      // The bar confirms wherever the desktop action is not drawn; narrow, one card a page.
      EXPECT_TRUE(run.waitFor([&] {
        return (run.named("attach-bottom-bar") != nullptr) == (width < 1024) &&
               bank.olympiadTab().inPageView() == (width < 700);
      })) << "attach controls at "
          << width << ": bar " << (run.named("attach-bottom-bar") != nullptr) << ", bar anywhere "
          << (findWidgetByName(run.window(), "attach-bottom-bar") != nullptr) << ", page view "
          << bank.olympiadTab().inPageView();
      std::vector<std::string> want;
      const auto& qs = bank.olympiadController().questions();
      ASSERT_GE(qs.size(), 4u);
      // Picks in the order 2, 1, 3 (narrow: page by page, the current card only).
      const bool paged = bank.olympiadTab().inPageView();
      const size_t order[] = {1, 0, 2};
      for (size_t k = 0; k < 3; ++k) {
        const size_t i = order[k];
        if (paged) {
          auto* view = mappedOf<QuestionPageViewMode>(run);
          ASSERT_TRUE(view);
          view->goTo(static_cast<int>(i));
          run.settle(300);
          ASSERT_TRUE(bankTapStrip(run, 0));
        } else {
          ASSERT_TRUE(bankTapListStrip(run, bank, static_cast<int>(i)));
        }
        want.push_back(qs[i]->id);
        run.settle(150);
      }
      EXPECT_EQ(bank.attach()->count(), 3);
      if (paged) {
        mappedOf<QuestionPageViewMode>(run)->goTo(3);
        run.settle(300);
      } else {
        // The fourth card brought into view: the list builds only the cards near it.
        ASSERT_TRUE(bankListStrip(run, bank, 3));
      }
      ASSERT_TRUE(run.showsSoon("Você atingiu o limite de anexos")) << "the fourth is refused";
      auto strips = run.allNamed("attach-strip");
      ASSERT_FALSE(strips.empty());
      auto* blocked = dynamic_cast<Surface*>(paged ? strips[0] : bankListStrip(run, bank, 3));
      ASSERT_TRUE(blocked);
      EXPECT_FALSE(blocked->tappable());
      run.clickAt(*blocked, blocked->get_allocated_width() / 2.0,
                  blocked->get_allocated_height() / 2.0);
      EXPECT_EQ(bank.attach()->count(), 3);
      if (width < 1024) EXPECT_TRUE(run.showsSoon("3 de 3 selecionadas"));
      EXPECT_TRUE(run.showsSoon("Anexar 3 de 3"));
      expectInk(run.shot("bank-attach", 500));
      EXPECT_EQ(run.location(), "/questions?attach=1&limit=3") << "the location stays as pushed";
      // Confirm: the bar's pill, or the desktop action.
      ASSERT_TRUE(run.tap(width < 1024 ? "attach-confirm" : "Anexar (3)"));
      ASSERT_TRUE(run.waitFor([&] { return pushed.done(); }, std::chrono::seconds(20)));
      const auto* got = std::any_cast<std::vector<AiQuestionAttachment>>(&pushed.value());
      ASSERT_TRUE(got);
      ASSERT_EQ(got->size(), 3u);
      for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ((*got)[k].source, "olympiad");
        EXPECT_EQ((*got)[k].id, want[k]) << k;
        EXPECT_FALSE((*got)[k].label.empty());
      }
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      EXPECT_TRUE(run.waitFor([&] { return mappedOf<QuestionsScreen>(run) == nullptr; },
                              std::chrono::seconds(30)))
          << "the bank closed";
      run.settle(300);
      if (width != 1280) return;
      // A limit of 9 opens with 3; leaving without confirming hands back nothing.
      PushResult again = run.router().push("/questions?attach=1&limit=9");
      QuestionsScreen& nine = bankWaitFor(run);
      EXPECT_EQ(nine.attach()->limit(), 3);
      run.router().back();
      ASSERT_TRUE(run.waitFor([&] { return again.done(); }, std::chrono::seconds(20)));
      EXPECT_FALSE(again.value().has_value());
    });
  }
}

TEST(QuestionBankWalk, ThreeRightAnswersInARowFallAsConfettiOnce) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1024;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "bank-confetti", options, [&](AppRun& run) {
    bankLandOnToday(run, "aluno@pexaro.dev");
    run.router().go("/questions");
    QuestionsScreen& bank = bankWaitFor(run);
    OverlayHost* host = OverlayHost::of(bank);
    ASSERT_TRUE(host);
    // The questions with alternatives, and their right answers from the seed.
    std::vector<std::pair<int, std::string>> answerable;
    const auto& qs = bank.olympiadController().questions();
    for (size_t i = 0; i < qs.size() && answerable.size() < 6; ++i) {
      auto key = bankKeyOf(qs[i]->id);
      if (!key.first.empty()) answerable.push_back({static_cast<int>(i), key.first});
    }
    ASSERT_GE(answerable.size(), 6u);
    // The streak, level and emblem celebrations an answer raises are closed as a student closes
    // them, by Esc, until the answer's whole aftermath has run: its streak step, the emblem checks
    // it sent (an emblem's XP may lift the level), the profile showing the rows' XP and the
    // level-up, if any, shown. Only then is nothing more on its way over the list.
    auto* levelUp = dynamic_cast<LevelUpOverlay*>(run.named("level-up-overlay"));
    ASSERT_TRUE(levelUp);
    auto aftermathDone = [&] {
      if (QuestionCompletionService::inFlight() > 0) return false;
      if (AchievementService::instance().checksInFlight() > 0) return false;
      if (levelUp->showing() || host->modalCount() > 0) return false;
      const auto rows = run.select("user_profiles");
      const auto p = UserProfileService::instance().currentProfile();
      return rows.size() == 1 && p && p->xp == rows[0].value("xp", int64_t{0});
    };
    auto closeCelebrations = [&] {
      for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(run.waitFor([&] { return host->modalCount() > 0 || aftermathDone(); },
                                std::chrono::seconds(60)))
            << "an answer's aftermath never ended";
        const int before = host->modalCount();
        if (before == 0) return;
        EXPECT_TRUE(run.pressKey(GDK_KEY_Escape));
        run.waitFor([&] { return host->modalCount() != before; }, std::chrono::seconds(30));
        host->settleAnimations();
      }
      EXPECT_EQ(host->modalCount(), 0) << " celebrations still open";
    };
    auto answerRight = [&](int index, const std::string& alternative) {
      const size_t before = bank.session().entries().size();
      // A celebration of the last answer that comes just as the hand goes to the card covers
      // it, the hand then pressing nothing: she closes it and goes to the card again.
      bool answered = false;
      for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        closeCelebrations();
        ::testing::TestPartResultArray failures;
        {
          ::testing::ScopedFakeTestPartResultReporter catcher(
              ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
              &failures);
          answered = answerThroughTheCard(run, bank, index, alternative);
        }
        if (answered || host->modalCount() == 0) {
          for (int i = 0; i < failures.size(); ++i)
            ADD_FAILURE() << failures.GetTestPartResult(i).message();
          break;
        }
      }
      ASSERT_TRUE(answered) << index << " (a dialog came over the card at each try)";
      ASSERT_TRUE(run.waitFor([&] { return bank.session().entries().size() == before + 1; },
                              std::chrono::seconds(30)));
      // The level and streak celebrations this answer raises are closed by the next call.
    };
    BankCelebration& layer = bank.celebration();
    for (int k = 0; k < 3; ++k) {
      answerRight(answerable[k].first, answerable[k].second);
      if (k < 2) EXPECT_EQ(layer.bursts(), 0) << k;
    }
    EXPECT_EQ(layer.bursts(), 1) << "the third right answer in a row";
    EXPECT_TRUE(layer.confetti().running());
    // While it falls the list still answers the pointer.
    run.settle(250);
    // The streak and level celebrations these answers raise may already dim the page: the
    // picture is checked for ink only without them.
    const auto confettiShot = run.shot("bank-confetti", 0);
    if (host->modalCount() == 0) expectInk(confettiShot);
    Gtk::Widget* next = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] { return (next = bank.olympiadTab().revealCard(answerable[3].first)) != nullptr; }));
    EXPECT_TRUE(next->get_mapped());
    // The day's first right answers raise the streak and level celebrations: closed first.
    closeCelebrations();
    // With reduced motion the next run of three counts but shows nothing.
    MotionPreferences::setAppReduced(true);
    for (int k = 3; k < 6; ++k) answerRight(answerable[k].first, answerable[k].second);
    EXPECT_TRUE(bank.session().justHitCelebration());
    EXPECT_EQ(layer.bursts(), 1) << "none under reduced motion";
    MotionPreferences::setAppReduced(false);
  });
}

}  // namespace
}  // namespace pexaro::test
