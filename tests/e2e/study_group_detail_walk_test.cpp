// One study group through the whole app against the development backend: the demo student opens
// ENEM from the cycle screen and sees "Resumo" and "Conteúdos · N" (tabs, or two columns on a
// wide window); runs the topic menu's actions and reads their toasts; adds a subject and a topic,
// pastes a list of topics, drags one to a new place, deletes one after confirming, switches the
// mock exam on; archives the group, restores it and deletes it. A link to a group that does not
// exist shows the not-found view.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdio>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/x_input.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

using Body = StudyGroupDetailScreen::Body;

int gdModals(AppRun& run) {
  return modalsOverAny<StudyGroupDetailScreen, StudyCycleScreen>(run);
}

// The topic of `subject` named so, as the detail's state holds it now.
const StudyCycleTopic* gdTopic(StudyGroupDetailScreen& screen, const std::string& groupId,
                               const std::string& subject, const std::string& name) {
  const auto& state = screen.cycle().state();
  const StudyCycleGroup* g = state ? state->groupById(groupId) : nullptr;
  if (!g) return nullptr;
  for (const auto& s : g->allSubjects)
    if (s.name == subject)
      for (const auto& t : s.topics)
        if (t.name == name) return &t;
  return nullptr;
}

const StudyCycleSubject* gdSubject(StudyGroupDetailScreen& screen, const std::string& groupId,
                                   const std::string& name) {
  const auto& state = screen.cycle().state();
  const StudyCycleGroup* g = state ? state->groupById(groupId) : nullptr;
  if (!g) return nullptr;
  for (const auto& s : g->allSubjects)
    if (s.name == name) return &s;
  return nullptr;
}

// Scrolls the structure list until the named row is built and shown.
Gtk::Widget* gdRow(AppRun& run, const std::string& name) {
  Gtk::Widget* found = nullptr;
  auto* list = dynamic_cast<LazyList*>(run.named("group-structure"));
  if (!list) return nullptr;
  auto look = [&] { return (found = run.named(name)) != nullptr; };
  if (look()) return found;
  auto adj = list->get_vadjustment();
  adj->set_value(0);
  run.awaitLayout(list);
  while (!look()) {
    const double before = adj->get_value();
    adj->set_value(
        std::min(before + adj->get_page_size() * 0.7, adj->get_upper() - adj->get_page_size()));
    run.awaitLayout(list);
    if (adj->get_value() <= before) break;
  }
  return look() ? found : nullptr;
}

// Taps a row of the structure list, found again when the list rebinds it meanwhile.
bool gdTapRow(AppRun& run, const std::string& name) {
  return run.tapFound([&] { return gdRow(run, name); });
}

// The colour a shown menu row's label is written in ("#RRGGBB"), or "" in the menu's own.
std::string gdRowColour(AppRun& run, const std::string& text) {
  auto* label = dynamic_cast<Gtk::Label*>(findWidget(run.window(), [&](Gtk::Widget& w) {
    auto* l = dynamic_cast<Gtk::Label*>(&w);
    return l && l->get_mapped() && l->get_text() == text;
  }));
  if (!label) return "?";
  PangoAttrList* attrs = pango_layout_get_attributes(gtk_label_get_layout(label->gobj()));
  if (!attrs) return "";
  std::string out;
  PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
  if (auto* fg =
          reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND))) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", fg->color.red >> 8, fg->color.green >> 8,
                  fg->color.blue >> 8);
    out = buf;
  }
  pango_attr_iterator_destroy(it);
  return out;
}

// Opens a topic's menu and picks an entry; waits for the toast it says.
void gdTopicAction(AppRun& run, StudyGroupDetailScreen& screen, const std::string& topicId,
                   const std::string& entry, const std::string& toast, const std::string& shot) {
  SCOPED_TRACE(entry);
  ASSERT_TRUE(run.waitFor([&] { return !screen.cycle().busy() && !screen.blocks().loading(); }));
  ASSERT_TRUE(gdTapRow(run, "structure-topic-menu-" + topicId));
  ASSERT_TRUE(run.tap(entry));
  ASSERT_TRUE(run.showsSoon(toast));
  if (!shot.empty()) run.shot(shot);
  ASSERT_TRUE(run.waitFor([&] { return !screen.cycle().busy(); }));
}

// A drag through the X server from the middle of `from` by `dy` pixels.
bool gdDrag(AppRun& run, Gtk::Widget& from, int dy) {
  GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  int x = 0, y = 0, ox = 0, oy = 0;
  if (!from.translate_coordinates(run.window(), from.get_allocated_width() / 2,
                                  from.get_allocated_height() / 2, x, y))
    return false;
  gdk_window_get_origin(top, &ox, &oy);
  auto step = [&](xinput::Mark m) { return run.waitFor([&] { return xinput::handled(m); }); };
  if (!step(xinput::move(top, ox + x, oy + y))) return false;
  if (!step(xinput::press(top, ox + x, oy + y))) return false;
  for (int i = 1; i <= 12; ++i)
    if (!step(xinput::move(top, ox + x, oy + y + dy * i / 12))) return false;
  return step(xinput::release(top));
}

class StudyGroupDetailWalk : public ::testing::TestWithParam<int> {};

TEST_P(StudyGroupDetailWalk, AGroupItsTopicsAndItsMenu) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool narrow = width < 1164;
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(600);
  runApp(home, backend, "group-detail-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // No check-in waiting (the cycle's own walk answers it); the welcome back is put aside.
    run.rpc("dismiss_study_checkin", {{"p_block_id", nullptr}});
    run.router().push("/ciclo-de-estudos");
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    StudyCycleScreen* cycle = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      cycle = mappedOf<StudyCycleScreen>(run);
      return cycle && cycle->cycle().state() && cycle->blocks().blocks() &&
             !cycle->blocks().loading() && run.named("cycle-group-card");
    }));
    // A prompt the cycle opened by itself is put aside as a student does, with Esc.
    ASSERT_TRUE(run.awaitLayout());
    if (gdModals(run) > 0) {
      run.shot("group-detail-cycle-prompt");
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return gdModals(run) == 0; }));
    }

    // The dashboard has its screen: the cycle's "Progresso" entry shows.
    EXPECT_TRUE(run.named(width >= 1024 ? "Progresso" : "cycle-progress") ||
                run.shows("Progresso"));

    // ENEM from the cycle's groups.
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
      return screen && (screen->body() == Body::narrow || screen->body() == Body::wide) &&
             !screen->blocks().loading();
    }));
    ASSERT_TRUE(
        run.waitFor([&] { return screen->body() == (narrow ? Body::narrow : Body::wide); }));
    const StudyCycleGroup enem = *screen->cycle().state()->groupById(groupId);
    const std::string topicsTab = "Conteúdos · " + std::to_string(enem.topicsCount());
    if (narrow) {
      shootWidths(run, "group-detail", {width}, {"ENEM", "Resumo", topicsTab, "RUMO À PROVA"});
      ASSERT_TRUE(run.tap("group-tab-topics"));
      ASSERT_TRUE(run.waitFor([&] { return screen->tab() == 1; }));
    }
    shootWidths(run, narrow ? "group-detail-topics" : "group-detail", {width},
                {"Matérias e conteúdos", "Matemática", "Funções do 1º e 2º grau"});

    // The topic menu's actions, each with its toast.
    const StudyCycleTopic* stats = gdTopic(*screen, groupId, "Matemática", "Estatística básica");
    ASSERT_TRUE(stats);
    const std::string statsId = stats->id;
    gdTopicAction(run, *screen, statsId, "Já sei esse",
                  "\"Estatística básica\" foi para revisão. A primeira é em 2 semanas.",
                  "group-detail-known");
    gdTopicAction(run, *screen, statsId, "Estudar antes (mover pro topo)",
                  "\"Estatística básica\" agora é o primeiro.", "");
    const StudyCycleTopic* eco = gdTopic(*screen, groupId, "Ciências da Natureza", "Ecologia");
    ASSERT_TRUE(eco);
    const std::string ecoId = eco->id;
    gdTopicAction(run, *screen, ecoId, "Tirar do ciclo",
                  "\"Ecologia\" saiu do ciclo. O histórico continua guardado.", "");
    // Out of the cycle it waits in the subject's closed fold.
    const StudyCycleSubject* nature = gdSubject(*screen, groupId, "Ciências da Natureza");
    ASSERT_TRUE(nature);
    ASSERT_TRUE(gdTapRow(run, "structure-fold-" + nature->id));
    run.shot("group-detail-fold");
    gdTopicAction(run, *screen, ecoId, "Recolocar no ciclo", "\"Ecologia\" voltou para o ciclo.",
                  "");
    // Study recorded without the timer.
    ASSERT_TRUE(run.waitFor([&] { return !screen->cycle().busy(); }));
    ASSERT_TRUE(gdTapRow(run, "structure-topic-menu-" + statsId));
    ASSERT_TRUE(run.tap("Registrar estudo"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("manual-session") != nullptr; }));
    run.shot("group-detail-manual");
    ASSERT_TRUE(run.tap("manual-save"));
    ASSERT_TRUE(run.showsSoon("registrados"));
    closeStreakCelebration(run, "group-detail-streak");
    ASSERT_TRUE(run.waitFor([&] { return gdModals(run) == 0; }));

    // A subject, then a topic of it.
    ASSERT_TRUE(run.waitFor([&] { return !screen->cycle().busy(); }));
    ASSERT_TRUE(gdTapRow(run, "structure-add-subject"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("node-name") != nullptr; }));
    ASSERT_TRUE(run.type("node-name", "Física"));
    run.shot("group-detail-new-subject");
    ASSERT_TRUE(run.tap("node-save"));
    ASSERT_TRUE(run.waitFor([&] { return gdSubject(*screen, groupId, "Física") != nullptr; }));
    ASSERT_TRUE(run.waitFor([&] { return gdModals(run) == 0; }));
    const std::string physicsId = gdSubject(*screen, groupId, "Física")->id;
    ASSERT_TRUE(gdTapRow(run, "structure-add-topic-" + physicsId));
    ASSERT_TRUE(run.waitFor([&] { return run.named("bulk-topic-text") != nullptr; }));
    ASSERT_TRUE(run.type("bulk-topic-text", "Cinemática"));
    ASSERT_TRUE(run.tap("bulk-topic-add"));
    ASSERT_TRUE(run.waitFor([&] { return gdTopic(*screen, groupId, "Física", "Cinemática"); }));
    ASSERT_TRUE(run.waitFor([&] { return gdModals(run) == 0; }));

    // A list of topics pasted from elsewhere, through the subject's menu.
    const std::string mathId = gdSubject(*screen, groupId, "Matemática")->id;
    ASSERT_TRUE(gdTapRow(run, "structure-subject-menu-" + mathId));
    ASSERT_TRUE(run.tap("Novo conteúdo"));
    Gtk::Widget* text = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return (text = run.named("bulk-topic-text")) != nullptr; }));
    Gtk::Clipboard::get()->set_text("- Geometria plana\n- Trigonometria\n- Probabilidade\n");
    ASSERT_TRUE(run.clickAt(*text, 24, 12));
    ASSERT_TRUE(run.pressKey(GDK_KEY_v, GDK_CONTROL_MASK));
    ASSERT_TRUE(run.showsSoon("3 conteúdos"));
    run.shot("group-detail-bulk");
    ASSERT_TRUE(run.tap("bulk-topic-add"));
    ASSERT_TRUE(run.waitFor([&] {
      return gdTopic(*screen, groupId, "Matemática", "Geometria plana") &&
             gdTopic(*screen, groupId, "Matemática", "Trigonometria") &&
             gdTopic(*screen, groupId, "Matemática", "Probabilidade");
    }));
    ASSERT_TRUE(run.waitFor([&] { return gdModals(run) == 0; }));

    // The last topic dragged to the top of its subject.
    const StudyCycleTopic* last = gdTopic(*screen, groupId, "Matemática", "Probabilidade");
    ASSERT_TRUE(last);
    const std::string lastId = last->id;
    ASSERT_TRUE(gdTapRow(run, "structure-subject-menu-" + mathId));
    ASSERT_TRUE(run.tap("Ordenar conteúdos"));
    ASSERT_TRUE(run.showsSoon("Ordenar Matemática"));
    const std::string firstId = gdSubject(*screen, groupId, "Matemática")->topics.front().id;
    // Dragged by its handle above the first row; the sheet shows the new order before saving.
    auto rowTop = [&](const std::string& id) {
      Gtk::Widget* row = run.named("reorder-row-" + id);
      int x = 0, y = 0;
      if (!row || !row->translate_coordinates(run.window(), 0, 0, x, y)) return 1 << 20;
      return y;
    };
    ASSERT_TRUE(run.waitFor([&] { return run.named("reorder-handle-" + lastId) != nullptr; }));
    ASSERT_TRUE(run.awaitLayout());
    for (int attempt = 0; attempt < 2 && rowTop(lastId) > rowTop(firstId); ++attempt) {
      Gtk::Widget* handle = run.named("reorder-handle-" + lastId);
      Gtk::Widget* row = run.named("reorder-row-" + lastId);
      ASSERT_TRUE(handle && row);
      ASSERT_TRUE(gdDrag(run, *handle, -5 * (row->get_allocated_height() + 6)));
      run.waitFor([&] { return rowTop(lastId) < rowTop(firstId); }, std::chrono::seconds(5));
    }
    run.shot("group-detail-reorder");
    EXPECT_LT(rowTop(lastId), rowTop(firstId));
    ASSERT_TRUE(run.tap("reorder-save"));
    ASSERT_TRUE(run.waitFor([&] {
      const StudyCycleSubject* math = gdSubject(*screen, groupId, "Matemática");
      return math && !math->topics.empty() && math->topics.front().id == lastId;
    }));
    ASSERT_TRUE(run.waitFor([&] { return gdModals(run) == 0; }));

    // A topic deleted after confirming.
    const std::string cineId = gdTopic(*screen, groupId, "Física", "Cinemática")->id;
    ASSERT_TRUE(run.waitFor([&] { return !screen->cycle().busy(); }));
    ASSERT_TRUE(gdTapRow(run, "structure-topic-menu-" + cineId));
    ASSERT_TRUE(run.tap("Excluir"));
    ASSERT_TRUE(run.showsSoon("Excluir \"Cinemática\"?"));
    run.shot("group-detail-delete-topic");
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(
        run.waitFor([&] { return gdTopic(*screen, groupId, "Física", "Cinemática") == nullptr; }));

    // The quick mock exam: ENEM works toward its estimated date, so at the exam's pace.
    if (narrow) {
      ASSERT_TRUE(run.tap("group-tab-summary"));
      ASSERT_TRUE(run.waitFor([&] { return screen->tab() == 0; }));
    }
    ASSERT_TRUE(run.waitFor([&] {
      auto* on = dynamic_cast<CardSurface*>(run.named("group-exam-switch-on"));
      return on && on->tappable();
    }));
    ASSERT_TRUE(run.tap("group-exam-switch-on"));
    ASSERT_TRUE(run.showsSoon(
        "Simulado ligado: sábado, 3h, no ritmo da prova. Ele entra sozinho na rodada."));
    ASSERT_TRUE(run.showsSoon("Entra sozinho na rodada. Você não precisa marcar de novo."));
    run.shot("group-detail-mock-exam");

    // The columns turn where the section reaches 1100 (a 1164 window).
    if (!narrow) {
      for (int wide : {1099, 1100, 1163, 1164}) {
        run.resize(wide, 860);
        ASSERT_TRUE(run.waitFor(
            [&] { return screen->body() == (wide >= 1164 ? Body::wide : Body::narrow); }));
        run.shot("group-detail-edge");
      }
      run.resize(width, 860);
      ASSERT_TRUE(run.waitFor([&] { return screen->body() == Body::wide; }));
    }

    // Archived from its menu: back to the cycle.
    const std::string menuName = width >= 1024 ? "group-desktop-menu" : "group-menu";
    ASSERT_TRUE(run.tap(menuName));
    ASSERT_TRUE(run.showsSoon("Arquivar grupo"));
    EXPECT_TRUE(run.shows("Progresso deste grupo"));
    // The destructive row is red; the others keep the menu's colour.
    EXPECT_EQ(gdRowColour(run, "Excluir grupo"), "#EF5350");
    EXPECT_EQ(gdRowColour(run, "Arquivar grupo"), "");
    run.shot("group-detail-menu");
    ASSERT_TRUE(run.tap("Arquivar grupo"));
    ASSERT_TRUE(run.showsSoon("Arquivar \"ENEM\"?"));
    run.shot("group-detail-archive");
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    ASSERT_TRUE(run.showsSoon("Grupo arquivado."));
    EXPECT_EQ(run.select("study_cycle_groups", {{"id", groupId}})[0]["is_active"], false);

    // A link to it still opens it, archived; "Reativar grupo" brings it back.
    run.router().push("/ciclo-de-estudos/" + groupId);
    ASSERT_TRUE(run.waitFor([&] {
      screen = mappedOf<StudyGroupDetailScreen>(run);
      return screen && (screen->body() == Body::narrow || screen->body() == Body::wide);
    }));
    ASSERT_TRUE(run.showsSoon("Arquivado"));
    run.shot("group-detail-archived");
    ASSERT_TRUE(run.tap(menuName));
    ASSERT_TRUE(run.showsSoon("Reativar grupo"));
    EXPECT_EQ(gdRowColour(run, "Reativar grupo"), "#4CAF50");
    ASSERT_TRUE(run.tap("Reativar grupo"));
    ASSERT_TRUE(run.waitFor([&] {
      return run.select("study_cycle_groups", {{"id", groupId}})[0]["is_active"] == true;
    }));
    ASSERT_TRUE(run.waitFor([&] { return run.named("group-exam-card") != nullptr || narrow; }));

    // Deleted after confirming: back to the cycle, the group gone.
    ASSERT_TRUE(run.waitFor([&] { return !screen->cycle().busy(); }));
    ASSERT_TRUE(run.tap(menuName));
    ASSERT_TRUE(run.tap("Excluir grupo"));
    ASSERT_TRUE(run.showsSoon("Excluir \"ENEM\"?"));
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    ASSERT_TRUE(run.showsSoon("Grupo excluído."));
    EXPECT_TRUE(run.select("study_cycle_groups", {{"id", groupId}}).empty());
    run.shot("group-detail-deleted");

    // A link to a group that is not there.
    run.router().push("/ciclo-de-estudos/00000000-0000-0000-0000-00000000dead");
    ASSERT_TRUE(run.showsSoon("Grupo não encontrado"));
    EXPECT_TRUE(run.shows("Ele pode ter sido excluído em outro dispositivo."));
    run.shot("group-detail-not-found");
    ASSERT_TRUE(run.tap("Voltar ao ciclo"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, StudyGroupDetailWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
