// The public library through the whole app against the development backend: the demo student
// opens it from the cycle's menu (a dialog from 700 wide, a tall sheet below), searches, filters
// by category and sort, scrolls into the next page, opens a cycle's detail and its tag, installs
// one through the three steps into a new group, and, as the library's moderator, takes a cycle
// out. Another student sends a group for review from its menu. With the backend stopped the
// library says so.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

int libModals(AppRun& run) {
  return modalsOverAny<StudyCycleScreen, StudyGroupDetailScreen>(run);
}

// The cycle screen with its state in, any prompt it opened by itself put aside with Esc.
StudyCycleScreen* openCycle(AppRun& run) {
  run.rpc("dismiss_study_checkin", {{"p_block_id", nullptr}});
  // The cycle's own page, not a second one over it when the walk is there already.
  if (run.location() == "/ciclo-de-estudos")
    run.router().go("/ciclo-de-estudos");
  else
    run.router().push("/ciclo-de-estudos");
  EXPECT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
  StudyCycleScreen* cycle = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    cycle = mappedOf<StudyCycleScreen>(run);
    return cycle && cycle->cycle().state() && !cycle->blocks().loading();
  }));
  run.awaitLayout();
  for (int i = 0; i < 3 && libModals(run) > 0; ++i) {
    run.pressKey(GDK_KEY_Escape);
    run.waitFor([&] { return libModals(run) == 0; }, std::chrono::seconds(5));
  }
  return cycle;
}

bool openLibrary(AppRun& run) {
  const bool wide = run.width() >= 1024;
  if (!run.tap(wide ? "cycle-desktop-menu" : "cycle-menu")) return false;
  if (!run.tap("Biblioteca de ciclos")) return false;
  return run.waitFor([&] {
    return run.named(run.width() >= 700 ? "library-dialog" : "library-sheet") &&
           !run.named("library-loading");
  });
}

Gtk::Widget* card(AppRun& run, const std::string& title) {
  for (Gtk::Widget* c : run.allNamed("library-card-title"))
    if (auto* l = dynamic_cast<Gtk::Label*>(c); l && l->get_text() == title) return c;
  return nullptr;
}

bool tapCard(AppRun& run, const std::string& title) {
  return run.tapFound([&] { return card(run, title); });
}

// The titles of the cards in view, in reading order (rows are recycled in any order).
std::vector<std::string> cardTitles(AppRun& run) {
  std::vector<std::tuple<int, int, std::string>> placed;
  for (Gtk::Widget* c : run.allNamed("library-card-title"))
    if (auto* l = dynamic_cast<Gtk::Label*>(c)) {
      int x = 0, y = 0;
      l->translate_coordinates(run.window(), 0, 0, x, y);
      placed.emplace_back(y, x, l->get_text());
    }
  std::sort(placed.begin(), placed.end());
  std::vector<std::string> out;
  for (auto& p : placed) out.push_back(std::get<2>(p));
  return out;
}

class LibraryWalk : public ::testing::TestWithParam<int> {};

TEST_P(LibraryWalk, BrowseSearchFilterDetailInstallAndTakeOut) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 700;
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(600);
  runApp(home, backend, "library-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // Fifteen more cycles, published at once by the moderator: the results run past one page.
    for (int i = 1; i <= 15; ++i)
      run.rpc("submit_study_cycle_library_item",
              {{"p_file",
                {{"group", {{"label", "Revisão"}, {"mode", "planejado"}}},
                 {"subjects",
                  {{{"name", "Revisão geral"}, {"topics", {"Resumo " + std::to_string(i)}}}}}}},
               {"p_title", "Revisão semanal " + std::to_string(i)},
               {"p_description", "Uma revisão curta para a semana " + std::to_string(i) + "."},
               {"p_category", "escola"},
               {"p_tags", {"revisão"}},
               {"p_include_routine", false},
               {"p_item_id", nullptr},
               {"p_source_group_id", nullptr}});
    ASSERT_TRUE(openCycle(run));
    ASSERT_TRUE(openLibrary(run));
    ASSERT_TRUE(run.showsSoon("Redação nota 1000: uma proposta por semana"));
    EXPECT_TRUE(run.shows("Biblioteca de ciclos"));
    EXPECT_TRUE(run.shows("12,3 mil downloads")) << "the most downloaded comes first";
    run.shot("library-browse");

    // Scrolling near the end of the first page loads the next.
    auto* list = dynamic_cast<LazyList*>(run.named("library-results"));
    ASSERT_TRUE(list);
    EXPECT_GE(list->layout().count(), 20);
    auto adj = list->get_vadjustment();
    adj->set_value(adj->get_upper() - adj->get_page_size());
    ASSERT_TRUE(run.waitFor([&] { return list->layout().count() == 27; }));
    run.shot("library-next-page");
    adj->set_value(0);
    run.awaitLayout();

    // Search: typed text waits, then searches.
    ASSERT_TRUE(run.type("library-search", "física"));
    ASSERT_TRUE(run.waitFor([&] { return !card(run, "ENEM em 20 semanas"); }));
    ASSERT_TRUE(run.showsSoon("Revisão de Física para o vestibular"));
    run.shot("library-search");
    ASSERT_TRUE(run.tap("library-search-clear"));
    ASSERT_TRUE(run.waitFor([&] { return card(run, "ENEM em 20 semanas") != nullptr; }));

    // A category, then every category again.
    ASSERT_TRUE(run.tap(wide ? "library-side-olimpiada" : "library-chip-olimpiada"));
    ASSERT_TRUE(run.waitFor([&] {
      return cardTitles(run) == std::vector<std::string>{"OBMEP nível 2: rumo à medalha",
                                                         "OBF 1ª fase: física olímpica"};
    }));
    run.shot("library-olympiads");
    ASSERT_TRUE(run.tap(wide ? "library-side-all" : "library-chip-all"));
    ASSERT_TRUE(run.waitFor([&] { return card(run, "ENEM em 20 semanas") != nullptr; }));
    // The newest first.
    ASSERT_TRUE(run.tap(wide ? "library-side-recent" : "library-chip-sort"));
    ASSERT_TRUE(run.waitFor([&] {
      auto titles = cardTitles(run);
      return !titles.empty() && titles.front().rfind("Revisão semanal", 0) == 0;
    }));
    ASSERT_TRUE(run.tap(wide ? "library-side-popular" : "library-chip-sort"));
    ASSERT_TRUE(run.waitFor([&] {
      auto titles = cardTitles(run);
      return !titles.empty() && titles.front() == "Redação nota 1000: uma proposta por semana";
    }));

    // A detail; Esc goes back to the results instead of closing.
    ASSERT_TRUE(tapCard(run, "ENEM em 20 semanas"));
    ASSERT_TRUE(run.showsSoon("O QUE VEM NO CICLO"));
    ASSERT_TRUE(run.showsSoon("Usar este ciclo"));
    ASSERT_TRUE(run.tap("library-subject-0"));
    ASSERT_TRUE(run.showsSoon("Porcentagem"));
    run.shot("library-detail");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return card(run, "ENEM em 20 semanas") != nullptr; }));
    EXPECT_EQ(libModals(run), 1) << "the library stays open";

    // A tag of the detail filters the results.
    ASSERT_TRUE(tapCard(run, "ENEM em 20 semanas"));
    ASSERT_TRUE(run.tap("library-tag-redação"));
    ASSERT_TRUE(run.waitFor([&] {
      return run.named("library-tag-clear") && !card(run, "OBMEP nível 2: rumo à medalha") &&
             card(run, "Redação nota 1000: uma proposta por semana");
    }));
    run.shot("library-tag");
    ASSERT_TRUE(run.tap("library-tag-clear"));
    ASSERT_TRUE(run.waitFor([&] { return card(run, "OBMEP nível 2: rumo à medalha") != nullptr; }));

    // Installing OBMEP through its three steps into a new group.
    ASSERT_TRUE(tapCard(run, "OBMEP nível 2: rumo à medalha"));
    ASSERT_TRUE(run.tap("library-use"));
    ASSERT_TRUE(run.showsSoon("Como você se sai em cada matéria?"));
    EXPECT_TRUE(run.shows("Passo 1 de 3"));
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      Gtk::Widget* row = run.named("library-difficulty-row-0");
      return row ? findWidget(*row,
                              [](Gtk::Widget& c) { return c.get_name() == "library-difficulty-3"; })
                 : nullptr;
    }));
    ASSERT_TRUE(run.showsSoon("Definir padrão (o que o ciclo decidiu)"));
    run.shot("library-install-difficulty");
    ASSERT_TRUE(run.tap("Continuar"));
    ASSERT_TRUE(run.showsSoon("O que você já sabe?"));
    EXPECT_TRUE(run.shows("Pular"));
    ASSERT_TRUE(run.tap("library-known-head-0"));
    ASSERT_TRUE(run.tap("library-known-topic-0-0"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Pular"); }));
    run.shot("library-install-known");
    ASSERT_TRUE(run.tap("Continuar"));
    ASSERT_TRUE(run.showsSoon("Tudo pronto"));
    EXPECT_TRUE(run.shows("Dificuldade do jeito que você marcou"));
    EXPECT_TRUE(run.shows("1 conteúdo vai direto para a revisão"));
    ASSERT_TRUE(run.type("library-install-name", "Minha OBMEP"));
    run.shot("library-install-confirm");
    ASSERT_TRUE(run.tap("Criar meu ciclo"));
    ASSERT_TRUE(run.waitFor([&] {
      return !run.select("study_cycle_groups", {{"label", "Minha OBMEP"}}).empty();
    }));
    const std::string groupId =
        run.select("study_cycle_groups", {{"label", "Minha OBMEP"}})[0]["id"];
    // Without an exam date the cycle asks for it; the date picker opens a month ahead, and the
    // day it offers is saved. The student stays on the cycle, told it is ready.
    ASSERT_TRUE(run.showsSoon("Quando é sua prova?", std::chrono::seconds(60)));
    EXPECT_EQ(libModals(run), 1) << "the install closed the library; the question is the one";
    EXPECT_TRUE(run.shows("Totalmente opcional."));
    run.shot("library-installed-ask-date");
    auto toast = run.recordShown("Seu ciclo está pronto. Bora pro 1º bloco!");
    ASSERT_TRUE(run.tap("Definir data"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("cycle-date-picker") != nullptr; }));
    run.shot("library-installed-date");
    ASSERT_TRUE(run.tap("cycle-date-use"));
    ASSERT_TRUE(run.waitFor([&] {
      auto rows = run.select("study_cycle_groups", {{"id", groupId}});
      return !rows.empty() && rows[0].contains("target_date") && rows[0]["target_date"].is_string();
    }));
    ASSERT_TRUE(run.sawSoon(*toast));
    EXPECT_EQ(run.location(), "/ciclo-de-estudos");
    run.shot("library-installed");
    // The toast lies over the narrow app bar until it goes.
    ASSERT_TRUE(
        run.waitFor([&] { return !run.shows("Seu ciclo está pronto"); }, std::chrono::seconds(30)));

    // The moderator takes a cycle out: gone from the results at once.
    ASSERT_TRUE(openCycle(run));
    ASSERT_TRUE(openLibrary(run));
    ASSERT_TRUE(run.type("library-search", "Revisão de Física"));
    // Its card is in the list before the search runs (a moment after the typing stops, then a
    // reply): the tap waits for the searched list, where it is the only match, or the card can
    // move from under the pointer as the results come.
    ASSERT_TRUE(run.waitFor([&] {
      return !run.named("library-loading") &&
             cardTitles(run) == std::vector<std::string>{"Revisão de Física para o vestibular"};
    }));
    ASSERT_TRUE(tapCard(run, "Revisão de Física para o vestibular"));
    ASSERT_TRUE(run.tap("library-remove"));
    ASSERT_TRUE(run.showsSoon("Tirar da biblioteca?"));
    run.shot("library-remove-confirm");
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      Gtk::Widget* dialog = run.named("custom-dialog");
      return dialog ? findWidgetByText(*dialog, "Tirar do ar") : nullptr;
    }));
    ASSERT_TRUE(run.showsSoon("Ciclo tirado da biblioteca."));
    ASSERT_TRUE(run.waitFor([&] { return !card(run, "Revisão de Física para o vestibular"); }));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return libModals(run) == 0; }));

    // With the backend gone the library says so.
    const_cast<DevBackendProcess&>(run.backend()).stop();
    ASSERT_TRUE(openLibrary(run));
    ASSERT_TRUE(run.showsSoon("Não deu para carregar a biblioteca. Confira sua conexão."));
    EXPECT_TRUE(run.shows("Tentar de novo"));
    run.shot("library-offline");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, LibraryWalk, ::testing::Values(600, 1280));

// The layout is chosen when the library opens: a sheet at 699, the dialog at 700.
TEST(LibraryLayoutWalk, SheetBelow700AndDialogFrom700) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 699;
  options.height = 820;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "library-edge", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    ASSERT_TRUE(openCycle(run));
    ASSERT_TRUE(openLibrary(run));
    EXPECT_TRUE(run.named("library-sheet"));
    run.shot("library-edge");
    ASSERT_TRUE(run.tap("library-close"));
    ASSERT_TRUE(run.waitFor([&] { return libModals(run) == 0; }));
    run.resize(700, 820);
    ASSERT_TRUE(openLibrary(run));
    EXPECT_TRUE(run.named("library-dialog"));
    run.shot("library-edge");
  });
}

// A student who is no moderator sends a group for review from its menu.
TEST(LibraryPublishWalk, AStudentSendsAGroupForReview) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "library-publish", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // The first Today visit's welcome, answered as a student does.
    ASSERT_TRUE(run.showsSoon("Bem-vindo ao Pexaro", std::chrono::seconds(30)));
    ASSERT_TRUE(run.tap("beta-primary"));
    ASSERT_TRUE(run.showsSoon("Por onde você conheceu o Pexaro?"));
    ASSERT_TRUE(run.tap("Pular"));
    ASSERT_TRUE(run.waitFor([&] { return libModals(run) == 0; }));
    auto group = run.rpc("create_study_group", {{"p_label", "Química do zero"},
                                                {"p_focus_kind", "custom"},
                                                {"p_focus_olympiad_id", nullptr},
                                                {"p_icon_name", "flask"},
                                                {"p_color_hex", "#FF7043"},
                                                {"p_weight", 6},
                                                {"p_target_date", "2027-11-08"},
                                                {"p_mode", "planejado"}});
    const std::string id = group["id"];
    run.rpc("upsert_study_group_subject", {{"p_group_id", id},
                                           {"p_name", "Química"},
                                           {"p_id", nullptr},
                                           {"p_weight", 6},
                                           {"p_difficulty", 6},
                                           {"p_sessions_per_round", 2},
                                           {"p_clear_sessions", false}});
    // The app learns of the group made behind its back.
    spawn(StudyCycleService::instance().getState(true));
    ASSERT_TRUE(run.waitFor([&] {
      auto state = StudyCycleService::instance().stateNotifier.value();
      return state && state->groupById(id);
    }));
    run.router().push("/ciclo-de-estudos/" + id);
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/" + id));
    ASSERT_TRUE(run.waitFor([&] {
      auto* s = mappedOf<StudyGroupDetailScreen>(run);
      return s && s->cycle().state();
    }));
    // The first sign-in's welcome is put aside as a student does.
    run.awaitLayout();
    for (int i = 0; i < 4 && libModals(run) > 0; ++i) {
      run.pressKey(GDK_KEY_Escape);
      run.waitFor([&] { return libModals(run) == 0; }, std::chrono::seconds(5));
    }
    ASSERT_TRUE(run.tap("group-desktop-menu"));
    ASSERT_TRUE(run.tap("Enviar para a biblioteca"));
    ASSERT_TRUE(run.showsSoon("A equipe revisa antes de aparecer para os outros alunos."));
    run.shot("library-publish-empty");
    ASSERT_TRUE(run.tap("publish-category-vestibular"));
    ASSERT_TRUE(run.type("publish-tags", "Química, #química, 3º ano, a"));
    ASSERT_TRUE(run.type("publish-description", "Do básico à estequiometria."));
    ASSERT_TRUE(run.showsSoon("#3º ano"));
    run.shot("library-publish");
    ASSERT_TRUE(run.tap("publish-send"));
    run.shot("library-publish-sent", 1500);
    ASSERT_TRUE(run.showsSoon("Enviado. Ele aparece na biblioteca depois da revisão."));
    run.shot("library-published");
    // The backend keeps it for review.
    auto sent = run.rpc("search_study_cycle_library", {{"p_query", "Química do zero"}});
    EXPECT_EQ(sent["items"].size(), 0u) << "waiting for review, not public yet";
  });
}

// A cycle installed from the library while a round runs: the check-in the student put aside does
// not come back over the install, the new group shares the round instead of doubling it, and a
// subject both groups name is told apart by its group.
class LibraryInstallWalk : public ::testing::TestWithParam<int> {};

TEST_P(LibraryInstallWalk, InstallingIntoARunningCycle) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(480);
  runApp(home, backend, "library-running-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    run.router().push("/ciclo-de-estudos");
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    StudyCycleScreen* cycle = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      cycle = mappedOf<StudyCycleScreen>(run);
      return cycle && cycle->cycle().state() && cycle->blocks().blocks();
    }));
    // The check-in waiting opens; she closes it without an answer.
    ASSERT_TRUE(run.showsSoon("Como você saiu desse conteúdo?"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return libModals(run) == 0; }));
    auto roundSize = [&] { return cycle->blocks().blocks()->blocks.size(); };
    const size_t before = roundSize();
    run.shot("library-running-before-" + w);

    ASSERT_TRUE(openLibrary(run));
    ASSERT_TRUE(run.tap(width >= 700 ? "library-side-olimpiada" : "library-chip-olimpiada"));
    // The card is in the whole list before the filtered one comes: the tap waits for the
    // olympiads' list, or the card can move from under the pointer as it comes.
    ASSERT_TRUE(run.waitFor([&] {
      return !run.named("library-loading") &&
             cardTitles(run) == std::vector<std::string>{"OBMEP nível 2: rumo à medalha",
                                                         "OBF 1ª fase: física olímpica"};
    }));
    ASSERT_TRUE(tapCard(run, "OBMEP nível 2: rumo à medalha"));
    ASSERT_TRUE(run.tap("library-use"));
    ASSERT_TRUE(run.showsSoon("Como você se sai em cada matéria?"));
    ASSERT_TRUE(run.tap("Continuar"));
    ASSERT_TRUE(run.showsSoon("O que você já sabe?"));
    ASSERT_TRUE(run.tap("Pular"));
    ASSERT_TRUE(run.showsSoon("Tudo pronto"));
    auto checkin = run.recordShown("Como você saiu desse conteúdo?");
    ASSERT_TRUE(run.tap("Criar meu ciclo"));
    ASSERT_TRUE(run.showsSoon("Quando é sua prova?", std::chrono::seconds(60)));
    auto toast = run.recordShown("Seu ciclo está pronto. Bora pro 1º bloco!");
    // The question's own "Agora não", not the check-ins card's below it.
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      Gtk::Widget* dialog = run.named("custom-dialog");
      return dialog ? findWidgetByText(*dialog, "Agora não") : nullptr;
    }));
    ASSERT_TRUE(run.sawSoon(*toast));
    ASSERT_TRUE(run.waitFor([&] {
      return libModals(run) == 0 && !cycle->blocks().busy() && !cycle->blocks().loading() &&
             !cycle->blocks().blocks()->blocksDirty;
    }));
    run.settle(600);
    EXPECT_FALSE(checkin->seen()) << "the check-in put aside stays on its card";
    EXPECT_EQ(libModals(run), 0);

    // The round shares the week with the new group: it does not grow by a whole round.
    const size_t after = roundSize();
    EXPECT_LT(after, before + 8) << before << " → " << after;
    EXPECT_TRUE(run.shows("Combinatória · OBMEP 2ª fase"));
    EXPECT_TRUE(run.shows("Combinatória · OBMEP nível 2"));
    EXPECT_TRUE(run.shows("Redação")) << "a name only one group has stays alone";
    Gtk::Widget* lanes = run.named("cycle-lanes");
    ASSERT_TRUE(lanes);
    run.reveal(*lanes);
    run.shot("library-running-after-" + w);
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, LibraryInstallWalk, ::testing::Values(600, 1280));

// The cycle opened and covered at once by the timer: the check-in waiting for her does not open
// over the timer, and comes when she is back on the cycle.
class CheckinFrontWalk : public ::testing::TestWithParam<int> {};

TEST_P(CheckinFrontWalk, TheCheckinWaitsForTheCycleToBeInFront) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  runApp(home, backend, "checkin-front-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    auto checkin = run.recordShown("Como você saiu desse conteúdo?");
    run.router().push("/ciclo-de-estudos");
    run.router().push("/timer");
    ASSERT_TRUE(run.waitForLocation("/timer"));
    // The covered cycle loads its round, with the check-in in it.
    StudyCycleScreen* cycle = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      cycle = dynamic_cast<StudyCycleScreen*>(findWidget(
          run.window(), [](Gtk::Widget& x) { return dynamic_cast<StudyCycleScreen*>(&x); }));
      if (!cycle || !cycle->blocks().blocks() || cycle->blocks().loading()) return false;
      for (const StudyBlock& b : cycle->blocks().blocks()->blocks)
        if (b.checkinPending) return true;
      return false;
    }));
    ASSERT_TRUE(run.awaitLayout());
    run.settle(800);
    EXPECT_FALSE(checkin->seen()) << "the check-in opened over the timer";
    EXPECT_EQ(modalsOverAny<StudyCycleScreen>(run), 0);
    run.shot("checkin-front-timer");
    ASSERT_TRUE(run.router().back());
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    ASSERT_TRUE(run.sawSoon(*checkin));
    run.settle(600);
    run.shot("checkin-front-cycle");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, CheckinFrontWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
