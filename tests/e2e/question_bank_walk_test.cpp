// The question bank through the whole app against the development backend: from
// the Today page into the bank, search, the OBMEP level 2 filter, a right and a
// wrong answer, the next page, the ENEM tab with an area and a year, clearing
// the filters, shared links to one question of each kind and to one that does
// not exist, the first-visit tour, and back to Today. Pictures at 600, 700,
// 1024 and 1280 in the dark and the light reading themes.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/widgets/today_screen.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/screens/question_detail_screen.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/questions/widgets/question/question_alternatives.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/screens/questions/widgets/questions_search_bar.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

template <typename W>
W* bankMappedOf(AppRun& run) {
  return dynamic_cast<W*>(findWidget(
      run.window(), [](Gtk::Widget& w) { return w.get_mapped() && dynamic_cast<W*>(&w); }));
}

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
        bank = bankMappedOf<QuestionsScreen>(run);
        return bank && !bank->olympiadController().isLoading() &&
               !bank->olympiadController().questions().empty();
      },
      std::chrono::seconds(20)))
      << "the bank did not load";
  if (!bank) throw std::runtime_error("no bank");
  run.settle(300);
  return *bank;
}

TodayScreen& bankLandOnToday(AppRun& run, const std::string& email) {
  signInAs(run, email);
  EXPECT_TRUE(run.waitForLocation("/hoje"));
  TodayScreen* today = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        today = bankMappedOf<TodayScreen>(run);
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
    pressKey(run.window(), GDK_KEY_Return);
    EXPECT_TRUE(run.waitFor([&] { return run.location() != "/hoje"; }, std::chrono::seconds(5)));
    EXPECT_EQ(run.location().rfind("/questions", 0), 0u) << run.location();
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
        std::chrono::seconds(3)));
    EXPECT_TRUE(run.showsSoon("Banco de Questões"));
    EXPECT_TRUE(run.showsSoon("Olimpíadas"));
    bankShoot(run, bank, "bank-list", {"ENEM"});
    run.resize(1280, 820);

    // Search: the location follows the text (replaced, not pushed).
    const size_t depth = run.router().stack().size();
    bank.olympiadTab().searchBar().entry().set_text("triângulo");
    ASSERT_TRUE(run.waitForLocation("/questions?search=tri%C3%A2ngulo", std::chrono::seconds(5)))
        << run.location();
    EXPECT_EQ(run.router().stack().size(), depth) << "the search replaced the location";
    EXPECT_TRUE(run.waitFor([&] { return !bank.olympiadController().isLoading(); }));
    bank.olympiadTab().searchBar().clear();
    ASSERT_TRUE(run.waitForLocation("/questions", std::chrono::seconds(5)));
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
        std::chrono::seconds(5)))
        << run.location();
    EXPECT_TRUE(run.waitFor([&] {
      return !bank.olympiadController().isLoading() &&
             !bank.olympiadController().questions().empty();
    }));
    run.settle(400);
    EXPECT_TRUE(run.shows("Nível 2"));
    EXPECT_TRUE(run.shows("Limpar"));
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
    // Through the cards, as a student answers: pick, then confirm.
    auto answerOn = [&](int index, const std::string& alternative) {
      Gtk::Widget* card = bank.olympiadTab().cardAt(index);
      ASSERT_TRUE(card) << index;
      auto* alts = dynamic_cast<QuestionAlternatives*>(findWidget(*card, [](Gtk::Widget& w) {
        return dynamic_cast<QuestionAlternatives*>(&w) != nullptr;
      }));
      ASSERT_TRUE(alts) << index;
      alts->tapAlternative(alternative);
      run.settle(150);
      auto* confirm = dynamic_cast<QuestionConfirmButton*>(findWidget(*card, [](Gtk::Widget& w) {
        return dynamic_cast<QuestionConfirmButton*>(&w) != nullptr;
      }));
      ASSERT_TRUE(confirm) << index;
      EXPECT_TRUE(confirm->enabled());
      confirm->tap();
    };
    answerOn(0, right);
    answerOn(1, wrong);
    EXPECT_TRUE(run.waitFor(
        [&] {
          return bank.olympiadController().getAnswerState(first).isConfirmed &&
                 bank.olympiadController().getAnswerState(second).isConfirmed;
        },
        std::chrono::seconds(10)));
    ASSERT_TRUE(bank.olympiadController().getAnswerState(first).result);
    EXPECT_TRUE(bank.olympiadController().getAnswerState(first).result->is_correct);
    EXPECT_FALSE(bank.olympiadController().getAnswerState(second).result->is_correct);
    EXPECT_TRUE(run.waitFor([&] { return bank.session().entries().size() == answered + 2; }))
        << "both accepted answers count in the visit's tally";
    // The day's first right answer may raise the streak celebration over the bank.
    OverlayHost* host = OverlayHost::of(bank);
    ASSERT_TRUE(host);
    if (run.waitFor([&] { return host->modalCount() > 0; }, std::chrono::seconds(3))) {
      expectInk(run.shot("bank-streak", 900));
      host->closeTopModal();
      EXPECT_TRUE(run.waitFor([&] { return host->modalCount() == 0; }));
    }
    (void)answered;
    run.settle(500);
    expectInk(run.shot("bank-answered"));

    // Clear the filter: the whole bank pages on as it is scrolled.
    ASSERT_TRUE(run.tap("bank-active-clear"));
    ASSERT_TRUE(run.waitForLocation("/questions", std::chrono::seconds(5)));
    EXPECT_TRUE(run.waitFor([&] {
      return !bank.olympiadController().isLoading() &&
             bank.olympiadController().questions().size() >= 10;
    }));
    run.settle(400);
    const size_t before = bank.olympiadController().questions().size();
    auto* scroller = bank.olympiadTab().scroller();
    ASSERT_TRUE(scroller);
    EXPECT_TRUE(run.waitFor(
        [&] {
          auto adj = scroller->get_vadjustment();
          bank.olympiadTab().scrollTo(adj->get_upper() - adj->get_page_size());
          return bank.olympiadController().questions().size() > before;
        },
        std::chrono::seconds(15)))
        << "no next page";
    run.settle(300);

    // The ENEM tab: an area and a year, then clear.
    ASSERT_TRUE(run.tap("bank-tab-enem"));
    ASSERT_TRUE(run.waitForLocation("/enem", std::chrono::seconds(5)));
    EXPECT_TRUE(run.waitFor(
        [&] {
          return !bank.enemController().isLoading() && !bank.enemController().questions().empty() &&
                 !bank.enemController().availableYears().empty();
        },
        std::chrono::seconds(15)));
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
                 !bank.enemController().isLoading();
        },
        std::chrono::seconds(10)));
    run.settle(500);
    for (const auto& q : bank.enemController().questions()) {
      EXPECT_EQ(q->discipline, "matematica");
      EXPECT_EQ(q->year, 2021);
    }
    EXPECT_TRUE(run.shows("Matemática"));
    EXPECT_TRUE(run.shows("2021"));
    expectInk(run.shot("bank-enem-filtered"));
    ASSERT_TRUE(run.tap("bank-active-clear"));
    EXPECT_TRUE(run.waitFor([&] { return bank.enemController().filter().isEmpty(); }));
    EXPECT_EQ(run.location(), "/enem");

    // Back on the olympiad tab the location carries its parameters again.
    ASSERT_TRUE(run.tap("bank-tab-olimpiadas"));
    ASSERT_TRUE(run.waitForLocation("/questions", std::chrono::seconds(5)));

    // Shared links: one question of each kind, an unknown id and a malformed
    // ENEM id.
    const std::string olympiadId = bank.olympiadController().questions()[2]->id;
    const int64_t enemId =
        bank.enemController().questions().empty() ? 0 : bank.enemController().questions()[0]->id;
    run.router().go("/questions/" + olympiadId);
    QuestionDetailScreen* detail = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          detail = bankMappedOf<QuestionDetailScreen>(run);
          return detail && !detail->loading();
        },
        std::chrono::seconds(10)));
    EXPECT_FALSE(detail->notFound());
    EXPECT_TRUE(run.showsSoon("Explorar mais questões"));
    for (int width : {600, 1280}) {
      run.resize(width, 820);
      expectInk(run.shot("question-detail", 600));
    }
    run.router().go("/enem/" + std::to_string(enemId));
    ASSERT_TRUE(run.waitFor(
        [&] {
          detail = bankMappedOf<QuestionDetailScreen>(run);
          return detail && !detail->loading() &&
                 run.location() == "/enem/" + std::to_string(enemId);
        },
        std::chrono::seconds(10)));
    EXPECT_FALSE(detail->notFound());
    EXPECT_TRUE(run.showsSoon("Explorar mais questões do ENEM"));
    expectInk(run.shot("enem-detail", 600));
    run.router().go("/questions/00000000-0000-4000-8000-000000000000");
    ASSERT_TRUE(run.showsSoon("Questão não encontrada", std::chrono::seconds(10)));
    EXPECT_TRUE(run.shows("Ver banco de questões"));
    expectInk(run.shot("question-not-found", 400));
    run.router().go("/questions/x'%20or%201=1");
    ASSERT_TRUE(run.waitFor([&] {
      detail = bankMappedOf<QuestionDetailScreen>(run);
      return detail && detail->notFound();
    }));
    EXPECT_EQ(detail->requestsMade(), 0) << "a malformed id asks nothing";
    ASSERT_TRUE(run.tap("question-not-found-feed"));
    ASSERT_TRUE(run.waitFor([&] {
      return run.location().rfind("/questions", 0) == 0 && bankMappedOf<QuestionsScreen>(run);
    }));
    run.router().go("/enem/x");
    ASSERT_TRUE(run.waitFor([&] {
      auto* b = bankMappedOf<QuestionsScreen>(run);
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
                            std::chrono::seconds(5)))
        << "the tour starts on a first narrow visit";
    ASSERT_TRUE(run.showsSoon("Filtrar"));
    EXPECT_TRUE(
        run.shows("Escolha olimpíada, matéria, nível, ano e o que você "
                  "ainda não respondeu."));
    run.settle(300);
    expectInk(run.shot("bank-tour"));
    ASSERT_TRUE(run.tap("coach-done"));
    EXPECT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
    run.settle(200);
    EXPECT_EQ(readPreferencesFile(home.preferencesFile()).value(QuestionsScreen::kTourKey, false),
              true);

    // The narrow bar: the filter button opens the sheet; the search toggle
    // opens the field.
    ASSERT_TRUE(run.tap("bank-search-toggle"));
    run.settle(400);
    EXPECT_TRUE(bankMappedOf<QuestionsSearchBar>(run));
    run.shot("bank-narrow-search");
    ASSERT_TRUE(run.tap("bank-filter-button"));
    ASSERT_TRUE(run.showsSoon("Filtros"));
    run.settle(500);
    expectInk(run.shot("bank-filter-sheet"));
    pressKey(run.window(), GDK_KEY_Escape);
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

}  // namespace
}  // namespace pexaro::test
