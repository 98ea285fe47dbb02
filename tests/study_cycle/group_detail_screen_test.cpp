// The study group's own screen, offscreen against the development backend: tabs below 1100 of
// section width and two columns from there, the not-found view for an id that matches nothing,
// the retry after a cycle that could not be read, the group menu's archive, restore and delete
// behind their confirmations, and a topic's state change, its deletion and the quick mock exam
// with their toasts.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "core/widgets/card_surface.h"
#include "cycle_sheet_stage.h"
#include "features/screens/study_cycle/group/group_detail_panels.h"
#include "features/screens/study_cycle/group/group_structure_list.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"

namespace pexaro {
namespace {

using Body = StudyGroupDetailScreen::Body;

class GroupDetailScreenTest : public CycleSheetsTest {
 protected:
  // The demo student's ENEM group, as the backend holds it now.
  StudyCycleGroup enem() {
    auto c = loadedController();
    for (const auto& g : c->state()->groups)
      if (g.label.find("ENEM") != std::string::npos) return g;
    ADD_FAILURE() << "no ENEM group";
    return {};
  }
  static StudyGroupDetailScreen* open(Stage& stage, const std::string& id) {
    auto* screen = Gtk::make_managed<StudyGroupDetailScreen>(nullptr, id);
    stage.page.pack_start(*screen, Gtk::PACK_EXPAND_WIDGET);
    stage.page.show_all();
    return screen;
  }
  static bool settled(StudyGroupDetailScreen& s) {
    return s.body() != Body::loading && s.body() != Body::none && !s.cycle().loading() &&
           !s.blocks().loading() && !s.cycle().busy();
  }
  // Taps the text's widget wherever it shows (menus and dialogs live in the overlay host).
  static bool tapText(Stage& stage, std::string_view text) {
    Gtk::Widget* w = nullptr;
    // Looked up again after the animations settle: a menu or dialog on its way out may still
    // show the same text.
    auto find = [&] {
      w = test::findWidgetByText(stage.window, text);
      return w && w->get_mapped();
    };
    if (!runUntil(find)) return false;
    stage.host->settleAnimations();
    pump();
    if (!find()) return false;
    const bool sent = test::click(*w);
    pump();
    return sent;
  }
  // Opens the menu behind `button` and picks `entry`; a press that met a toast still leaving the
  // bar is made again.
  static bool pick(Stage& stage, std::string_view button, std::string_view entry) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!stage.tap(button)) continue;
      if (runUntil([&] { return test::findWidgetByText(stage.window, entry) != nullptr; },
                   std::chrono::seconds(3)))
        return tapText(stage, entry);
    }
    return false;
  }
};

TEST_F(GroupDetailScreenTest, TabsOrColumnsAndTheNotFoundView) {
  const StudyCycleGroup g = enem();
  ASSERT_GT(g.topicsCount(), 0);
  const std::string topicsTab = "Conteúdos · " + std::to_string(g.topicsCount());
  {
    Stage stage(600, 900);
    auto* screen = open(stage, g.id);
    ASSERT_TRUE(runUntil([&] { return screen->body() == Body::narrow && settled(*screen); }));
    EXPECT_TRUE(stage.shows("Resumo"));
    EXPECT_TRUE(stage.shows(topicsTab));
    ASSERT_TRUE(stage.placed("group-hero"));
    EXPECT_FALSE(stage.find("group-structure")->get_mapped()) << "the topics wait in their tab";
    stage.shot("group-detail-summary");
    ASSERT_TRUE(stage.tap("group-tab-topics"));
    EXPECT_EQ(screen->tab(), 1);
    ASSERT_TRUE(stage.placed("structure-header"));
    stage.shot("group-detail-topics");
    // The tab and its filter survive the rebuild a reload brings.
    runTask(screen->reload());
    pump();
    EXPECT_EQ(screen->tab(), 1);
    EXPECT_TRUE(stage.find("structure-header")->get_mapped());
  }
  // The section keeps 32 on each side above 900, so its 1100 arrive with a 1164 window.
  for (int width : {1099, 1100, 1163, 1164, 1280}) {
    SCOPED_TRACE(width);
    Stage stage(width, 860);
    auto* screen = open(stage, g.id);
    const Body shape = width >= 1164 ? Body::wide : Body::narrow;
    ASSERT_TRUE(runUntil([&] { return settled(*screen) && screen->body() == shape; }));
    if (width >= 1164) {
      ASSERT_TRUE(stage.placed("structure-header"));
      Gtk::Widget* summary = stage.placed("group-summary");
      ASSERT_TRUE(summary);
      // Two fifths of the row beside three fifths.
      const double row = std::min(width - 64.0, 1560.0) - 32 - 20;
      EXPECT_NEAR(summary->get_allocated_width(), row * 2 / 5, 2);
    }
    if (width == 1163 || width == 1164 || width == 1280) stage.shot("group-detail");
  }
  Stage stage(600, 900);
  auto* screen = open(stage, "00000000-0000-0000-0000-00000000dead");
  ASSERT_TRUE(runUntil([&] { return screen->body() == Body::notFound; }));
  EXPECT_TRUE(stage.shows("Grupo não encontrado"));
  EXPECT_TRUE(stage.shows("Ele pode ter sido excluído em outro dispositivo."));
  EXPECT_TRUE(stage.shows("Voltar ao ciclo"));
  EXPECT_FALSE(stage.find("group-menu")) << "no menu without a group";
  stage.shot("group-detail-not-found");
}

// A cycle that cannot be read is no proof that the group is gone: it offers a retry, which then
// finds that the id matches nothing.
TEST_F(GroupDetailScreenTest, AnUnreadableCycleOffersItsRetry) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  Stage stage(600, 900);
  http_->brokenReplies.insert("get_study_cycle_state");
  auto* screen = open(stage, "00000000-0000-0000-0000-00000000dead");
  ASSERT_TRUE(runUntil([&] { return screen->body() == Body::failed; }));
  EXPECT_TRUE(stage.shows("Não deu para carregar seu ciclo"));
  EXPECT_FALSE(stage.shows("Grupo não encontrado"));
  stage.shot("group-detail-failed");
  http_->brokenReplies.clear();
  ASSERT_TRUE(stage.tap("group-retry"));
  ASSERT_TRUE(runUntil([&] { return screen->body() == Body::notFound; }));
}

TEST_F(GroupDetailScreenTest, TheMenuArchivesRestoresAndDeletesOnlyAfterConfirming) {
  const StudyCycleGroup g = enem();
  Stage stage(1280, 860);
  auto* screen = open(stage, g.id);
  ASSERT_TRUE(runUntil([&] { return screen->body() == Body::wide && settled(*screen); }));
  ASSERT_TRUE(stage.placed("group-exam-card"));

  // The menu's rows are 48 high, each with its icon before the label.
  // (A press that met a toast still leaving the bar is made again, as pick does.)
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt)
    opened =
        stage.tap("group-desktop-menu") &&
        runUntil([&] { return test::findWidgetByText(stage.window, "Arquivar grupo") != nullptr; },
                 std::chrono::seconds(3));
  ASSERT_TRUE(opened);
  for (const char* label : {"Exportar grupo (.pxa)", "Arquivar grupo"}) {
    Gtk::Widget* row = test::findWidgetByText(stage.window, label);
    while (row && !dynamic_cast<Gtk::Button*>(row)) row = row->get_parent();
    ASSERT_TRUE(row) << label;
    int w = 0, h = 0;
    row->get_size_request(w, h);
    EXPECT_EQ(h, 48) << label;
    EXPECT_EQ(test::findAllWidgets(
                  *row, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Label*>(&w) != nullptr; })
                  .size(),
              2u)
        << label << ": an icon and its label";
  }
  stage.shot("group-detail-menu");
  // Esc puts the menu away without a choice.
  test::pressKey(stage.window, GDK_KEY_Escape);
  ASSERT_TRUE(runUntil([&] {
    Gtk::Widget* w = test::findWidgetByText(stage.window, "Arquivar grupo");
    return !w || !w->get_mapped();
  }));

  // Cancelling the archive changes nothing.
  ASSERT_TRUE(pick(stage, "group-desktop-menu", "Arquivar grupo"));
  ASSERT_TRUE(stage.showsSoon("Arquivar \"" + g.label + "\"?"));
  stage.shot("group-detail-archive-confirm");
  const size_t before = http_->calls.size();
  ASSERT_TRUE(stage.tap("custom-dialog-secondary"));
  ASSERT_TRUE(runUntil([&] { return stage.host->modalCount() == 0; }));
  pump();
  for (const std::string& name : http_->namesFrom(before))
    EXPECT_NE(name, "set_study_group_active");

  ASSERT_TRUE(pick(stage, "group-desktop-menu", "Arquivar grupo"));
  ASSERT_TRUE(stage.tap("custom-dialog-primary"));
  ASSERT_TRUE(stage.showsSoon("Grupo arquivado."));
  EXPECT_EQ(http_->last("set_study_group_active")->params["p_active"], false);
  // Archived from here (no router to leave by): the hero says so, the active group's cards go.
  ASSERT_TRUE(runUntil([&] { return stage.shows("Arquivado") && !stage.find("group-exam-card"); }));
  stage.shot("group-detail-archived");
  AppMessage::dismissAll();

  ASSERT_TRUE(pick(stage, "group-desktop-menu", "Reativar grupo"));
  ASSERT_TRUE(runUntil([&] { return stage.find("group-exam-card") != nullptr; }));
  EXPECT_EQ(http_->last("set_study_group_active")->params["p_active"], true);

  ASSERT_TRUE(pick(stage, "group-desktop-menu", "Excluir grupo"));
  ASSERT_TRUE(stage.showsSoon("Excluir \"" + g.label + "\"?"));
  EXPECT_TRUE(stage.shows("Matérias, conteúdos e o tempo investido somem de vez."));
  ASSERT_TRUE(stage.tap("custom-dialog-primary"));
  ASSERT_TRUE(stage.showsSoon("Grupo excluído."));
  ASSERT_TRUE(http_->last("delete_study_group"));
  // Leaving, the screen never says the group it deleted is missing.
  pump();
  EXPECT_FALSE(stage.shows("Grupo não encontrado"));
}

TEST_F(GroupDetailScreenTest, TopicActionsTheirToastsAndTheQuickMockExam) {
  const StudyCycleGroup g = enem();
  const StudyCycleSubject* subject = nullptr;
  for (const auto& s : g.allSubjects)
    if (!subject && !s.isExam && s.visibleTopics().size() >= 2) subject = &s;
  ASSERT_TRUE(subject);
  const StudyCycleTopic topic = subject->visibleTopics()[1];
  Stage stage(1280, 860);
  auto* screen = open(stage, g.id);
  ASSERT_TRUE(runUntil([&] { return screen->body() == Body::wide && settled(*screen); }));

  auto* list = dynamic_cast<GroupStructureList*>(stage.find("group-structure"));
  ASSERT_TRUE(list);
  auto revealTopic = [&](const std::string& id) -> Gtk::Widget* {
    for (int i = 0; i < list->itemCount(); ++i) {
      list->scrollToIndex(i);
      list->flush();
      pump();
      if (auto* w = stage.find("structure-topic-menu-" + id); w && w->get_mapped()) return w;
    }
    return nullptr;
  };
  // The topic's menu, opened with the pointer; a click that met a row being bound anew (the
  // round's reload lands meanwhile) is made again.
  auto openMenu = [&](const std::string& id) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Gtk::Widget* menu = revealTopic(id);
      if (!menu || !test::pointerClickCentre(*menu)) continue;
      if (runUntil([&] { return test::findWidgetByText(stage.window, "Editar") != nullptr; },
                   std::chrono::seconds(3)))
        return true;
    }
    return false;
  };
  ASSERT_TRUE(revealTopic(topic.id));
  const double scrolled = list->get_vadjustment()->get_value();
  ASSERT_TRUE(openMenu(topic.id));
  ASSERT_TRUE(tapText(stage, "Já sei esse"));
  ASSERT_TRUE(
      stage.showsSoon("\"" + topic.name + "\" foi para revisão. A primeira é em 2 semanas."));
  EXPECT_EQ(http_->last("set_study_topic_state")->params["p_action"], "known");
  ASSERT_TRUE(runUntil([&] { return settled(*screen); }));
  pump();
  EXPECT_NEAR(list->get_vadjustment()->get_value(), scrolled, 80)
      << "the refreshed list stays where the student was";
  stage.shot("group-detail-topic-known");
  AppMessage::dismissAll();

  // Deleting asks first; "Cancelar" keeps the topic.
  ASSERT_TRUE(openMenu(topic.id));
  ASSERT_TRUE(tapText(stage, "Excluir"));
  ASSERT_TRUE(stage.showsSoon("Excluir \"" + topic.name + "\"?"));
  ASSERT_TRUE(stage.tap("custom-dialog-secondary"));
  ASSERT_TRUE(runUntil([&] { return stage.host->modalCount() == 0; }));
  EXPECT_FALSE(http_->last("delete_study_group_topic"));
  stage.host->settleAnimations();
  pump();
  ASSERT_TRUE(openMenu(topic.id));
  ASSERT_TRUE(tapText(stage, "Excluir"));
  ASSERT_TRUE(stage.showsSoon("Excluir \"" + topic.name + "\"?"));
  ASSERT_TRUE(stage.tap("custom-dialog-primary"));
  ASSERT_TRUE(runUntil([&] {
    const auto& state = screen->cycle().state();
    const StudyCycleGroup* now = state ? state->groupById(g.id) : nullptr;
    if (!now) return false;
    for (const auto& s : now->allSubjects)
      for (const auto& t : s.topics)
        if (t.id == topic.id) return false;
    return true;
  }));

  // The quick mock exam: Saturday, the group's length, every two weeks without a date. Its button,
  // disabled while the deletion ran, is live again once the write is over.
  ASSERT_TRUE(runUntil([&] { return settled(*screen); }));
  ASSERT_FALSE(screen->cycle().state()->examEventOf(g.id)) << "the demo ENEM has no mock exam";
  {
    ASSERT_TRUE(runUntil([&] {
      auto* on = dynamic_cast<CardSurface*>(stage.find("group-exam-switch-on"));
      return on && on->tappable();
    })) << "the controls come back after a write";
    ASSERT_TRUE(stage.tap("group-exam-switch-on"));
    ASSERT_TRUE(stage.showsSoon("Simulado ligado: sábado, "));
    EXPECT_EQ(http_->last("set_study_exam_event")->params["p_weekday"], 6);
    ASSERT_TRUE(runUntil([&] { return stage.shows("Entra sozinho na rodada."); }));
    stage.shot("group-detail-mock-exam");
  }
}

// The stage question writes the stage itself: "Passei" sends 2 and says so, a failure without a
// text says "Não deu para salvar.", "Não passei dessa vez" sends 1 and hands over to its caller.
TEST_F(GroupDetailScreenTest, TheStagePromptWritesTheStageAndSaysWhatHappened) {
  const StudyCycleGroup g = enem();
  auto c = loadedController();
  Stage stage(600, 700);
  int notPassed = 0;
  auto build = [&] {
    for (Gtk::Widget* w : stage.page.get_children()) stage.page.remove(*w), delete w;
    stage.page.pack_start(
        *Gtk::make_managed<StagePromptBanner>(g, *c, stage.page, [&] { ++notPassed; }),
        Gtk::PACK_SHRINK);
    stage.page.show_all();
  };
  build();
  // ENEM's exam date is estimated when the student set none: the question names that day.
  EXPECT_TRUE(stage.shows("A próxima prova é a 2ª fase"));
  EXPECT_TRUE(stage.shows("Você passou?"));
  stage.shot("group-detail-stage-prompt");
  ASSERT_TRUE(stage.tap("stage-passed"));
  ASSERT_TRUE(stage.showsSoon("Boa! Seu ciclo segue até a 2ª fase."));
  EXPECT_EQ(http_->last("set_study_group_stage")->params["p_stage"], 2);
  AppMessage::dismissAll();

  ASSERT_TRUE(runUntil([&] { return !c->busy(); }));
  build();
  http_->brokenReplies.insert("set_study_group_stage");
  ASSERT_TRUE(stage.tap("stage-not-passed"));
  ASSERT_TRUE(runUntil([&] { return !c->busy(); }));
  ASSERT_TRUE(stage.showsSoon(c->error().value_or("Não deu para salvar.")));
  EXPECT_EQ(notPassed, 0) << "a failed answer hands nothing over";
  AppMessage::dismissAll();

  http_->brokenReplies.clear();
  build();
  ASSERT_TRUE(stage.tap("stage-not-passed"));
  ASSERT_TRUE(runUntil([&] { return notPassed == 1; }));
  EXPECT_EQ(http_->last("set_study_group_stage")->params["p_stage"], 1);
}

}  // namespace
}  // namespace pexaro
