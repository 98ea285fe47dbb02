// The group's structure column on the lazily built list: which rows a group, filter and
// collapsed set give, the topic and subject menus reporting their actions, the "Fora do ciclo"
// fold, a link opened only as https, the busy flag on the study buttons. A PNG for a look.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/theme/app_fonts.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/group/group_structure_list.h"
#include "features/screens/study_cycle/group/group_summary_cards.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runUntil;
using K = GroupStructureList::Kind;

StudyCycleTopic gsTopic(std::string id, std::string name) {
  StudyCycleTopic t;
  t.id = std::move(id);
  t.name = std::move(name);
  return t;
}

StudyCycleGroup gsGroup() {
  StudyCycleGroup g;
  g.id = "g1";
  g.label = "ENEM 2026";
  g.colorHex = "#29B6F6";
  StudyCycleSubject fis;
  fis.id = "fis";
  fis.name = "Física";
  fis.planRoundBlocks = 2;
  auto a = gsTopic("cin", "Cinemática");
  a.roundBlocks = 1;
  auto b = gsTopic("new", "Leis de Newton");
  b.weak = true;
  b.linkUrl = "https://pt.khanacademy.org/science/physics";
  auto c = gsTopic("ter", "Termologia");
  c.linkUrl = "http://exemplo.com.br/termologia";
  c.note = "Apostila 2";
  auto old = gsTopic("opt", "Óptica");
  old.isArchived = true;
  fis.topics = {a, b, c, old};
  StudyCycleSubject qui;
  qui.id = "qui";
  qui.name = "Química";
  qui.struggling = true;
  qui.difficulty = 10;
  g.allSubjects = {fis, qui};
  return g;
}

std::vector<K> kindsOf(const GroupStructureList& list) {
  std::vector<K> out;
  for (int i = 0; i < list.itemCount(); ++i) out.push_back(list.kindAt(i));
  return out;
}

struct GsHost {
  Gtk::OffscreenWindow window;
  OverlayHost* overlay = Gtk::make_managed<OverlayHost>();
  explicit GsHost(Gtk::Widget& content, int width = 600, int height = 900) {
    overlay->setContent(content);
    overlay->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*overlay);
    window.show_all();
  }
  ~GsHost() {
    while (overlay->closeTopModal()) {
    }
    overlay->settleAnimations();
    window.remove();
    delete overlay;
  }
};

// The named widget once the list built and laid it out.
Gtk::Widget* gsShown(Gtk::Widget& root, const std::string& name) {
  Gtk::Widget* w = nullptr;
  runUntil([&] {
    w = test::findWidgetByName(root, name);
    return w && w->get_mapped() && w->get_allocated_width() > 1;
  });
  EXPECT_TRUE(w && w->get_mapped()) << name;
  return w && w->get_mapped() ? w : nullptr;
}

bool gsTap(Gtk::Widget& root, const std::string& name) {
  Gtk::Widget* w = gsShown(root, name);
  return w && test::pointerClickCentre(*w);
}

class GroupStructureListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    // The app's fonts and style sheet: the rows' glyphs and text as the app draws them.
    static const bool kit = [] {
      try {
        prepareUiKit();
      } catch (const Glib::Error&) {
        registerAppFonts(defaultFontsDir());
      }
      return true;
    }();
    (void)kit;
  }
};

TEST_F(GroupStructureListTest, RowsFollowTheFilterTheCollapsedSetAndTheMode) {
  GroupStructureList list({});
  auto g = gsGroup();
  list.show({g, {}, TopicFilter::all, {}, false});
  EXPECT_EQ(kindsOf(list), (std::vector<K>{K::kHeader, K::kChips, K::kSubject, K::kTopic, K::kTopic,
                                           K::kTopic, K::kFold, K::kAddTopic, K::kHint, K::kSubject,
                                           K::kEmptySubject, K::kAddTopic}));

  // Only Física has a weak topic; the archived fold shows under "Todos" alone. The struggle
  // hint stays above its subject's place even when the section is filtered out.
  list.show({g, {}, TopicFilter::weak, {}, false});
  EXPECT_EQ(kindsOf(list), (std::vector<K>{K::kHeader, K::kChips, K::kSubject, K::kTopic,
                                           K::kAddTopic, K::kHint}));

  list.show({g, {}, TopicFilter::all, {"fis"}, false});
  EXPECT_EQ(kindsOf(list), (std::vector<K>{K::kHeader, K::kChips, K::kSubject, K::kHint,
                                           K::kSubject, K::kEmptySubject, K::kAddTopic}));

  auto list_ = g;
  list_.mode = StudyGroupMode::lista;
  list.show({list_, {}, TopicFilter::all, {}, false});
  EXPECT_EQ(kindsOf(list),
            (std::vector<K>{K::kHeader, K::kSubject, K::kListItem, K::kListItem, K::kListItem,
                            K::kFold, K::kAddTopic, K::kSubject, K::kEmptySubject, K::kAddTopic}));

  StudyCycleGroup empty;
  list.show({empty, {}, TopicFilter::all, {}, false});
  EXPECT_EQ(kindsOf(list), (std::vector<K>{K::kHeader, K::kEmpty}));
}

// A refreshed group keeps the rows around what changed: every row built shows the entry of its
// place (a row of one kind never bound to another's), and a change far down keeps the scroll.
TEST_F(GroupStructureListTest, ARefreshRebindsInPlaceAndKeepsTheScroll) {
  auto* list = Gtk::make_managed<GroupStructureList>(GroupStructureActions{});
  // A clock that does not move: on a loaded machine the first fill's frame budget ran out and
  // the rows measured differed from run to run, and with them the estimated heights the
  // scroll position is kept against.
  list->setClockForTesting([] { return 0.0; });
  GsHost host(*list, 600, 500);
  auto big = gsGroup();
  for (int s = 0; s < 8; ++s) {
    StudyCycleSubject sub;
    sub.id = "extra" + std::to_string(s);
    sub.name = "Matéria " + std::to_string(s);
    for (int t = 0; t < 6; ++t)
      sub.topics.push_back(
          gsTopic(sub.id + "-" + std::to_string(t), "Conteúdo " + std::to_string(t)));
    big.allSubjects.push_back(sub);
  }
  const char* prefix[] = {"structure-header",   "structure-filters",    "structure-hint-",
                          "structure-subject-", "structure-no-topics-", "structure-topic-",
                          "structure-item-",    "structure-fold-",      "structure-add-topic-",
                          "structure-empty"};
  auto rowsMatch = [&] {
    list->flush();
    test::processGtkEvents();
    for (int i = 0; i < list->itemCount(); ++i) {
      Gtk::Widget* row = list->rowFor(i);
      if (!row) continue;
      // The row, or the control it holds, carries its kind's name.
      const std::string want = prefix[list->kindAt(i)];
      if (!test::findWidget(*row, [&](Gtk::Widget& w) {
            return std::string(w.get_name()).rfind(want, 0) == 0;
          })) {
        ADD_FAILURE() << "row " << i << " (" << std::string(row->get_name()) << ") is no " << want;
        return false;
      }
    }
    return true;
  };
  list->show({big, {}, TopicFilter::all, {}, false});
  ASSERT_TRUE(runUntil([&] { return list->builtRowCount() > 0; }));
  EXPECT_TRUE(rowsMatch());

  struct Case {
    const char* what;
    std::function<void(StudyCycleGroup&)> change;
  };
  const std::vector<Case> cases = {
      {"a topic archived",
       [](StudyCycleGroup& g) { g.allSubjects[0].topics[1].isArchived = true; }},
      {"a topic added",
       [](StudyCycleGroup& g) { g.allSubjects[0].topics.push_back(gsTopic("x", "Ondas")); }},
      {"a subject removed", [](StudyCycleGroup& g) { g.allSubjects.erase(g.allSubjects.begin()); }},
      {"a subject added first",
       [](StudyCycleGroup& g) {
         StudyCycleSubject s;
         s.id = "bio";
         s.name = "Biologia";
         g.allSubjects.insert(g.allSubjects.begin(), s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = big;
    c.change(g);
    list->show({g, {}, TopicFilter::all, {}, false});
    EXPECT_TRUE(rowsMatch());
    list->show({big, {}, TopicFilter::all, {}, false});
    EXPECT_TRUE(rowsMatch());
  }

  // Far down, a topic's state changes: the view stays where it was.
  auto adj = list->get_vadjustment();
  adj->set_value(adj->get_upper() - adj->get_page_size());
  ASSERT_TRUE(rowsMatch());
  const double at = adj->get_value();
  ASSERT_GT(at, 200);
  auto g = big;
  g.allSubjects.back().topics[3].masteryState = "dominado";
  list->show({g, {}, TopicFilter::all, {}, false});
  EXPECT_TRUE(rowsMatch());
  EXPECT_NEAR(adj->get_value(), at, 40);
}

TEST_F(GroupStructureListTest, MenusFoldLinksAndBusyThroughThePointer) {
  std::vector<std::string> calls;
  GroupStructureActions a;
  a.topicAction = [&](const StudyCycleSubject& s, const StudyCycleTopic& t, TopicAction act) {
    calls.push_back("topic " + s.id + " " + t.id + " " + std::to_string(int(act)));
  };
  a.subjectAction = [&](const StudyCycleSubject& s, SubjectMenuAction act) {
    calls.push_back("subject " + s.id + " " + std::to_string(int(act)));
  };
  a.study = [&](const StudyCycleSubject&, const StudyCycleTopic& t) {
    calls.push_back("study " + t.id);
  };
  a.openLink = [&](const std::string& url) { calls.push_back("open " + url); };
  a.raiseDifficulty = [&](const StudyCycleSubject& s) { calls.push_back("raise " + s.id); };
  auto* list = Gtk::make_managed<GroupStructureList>(a);
  GsHost host(*list);
  const auto g = gsGroup();
  list->show({g, {}, TopicFilter::all, {}, false});
  ASSERT_TRUE(gsShown(*list, "structure-topic-ter"));
  ASSERT_TRUE(gsShown(*list, "structure-hint-qui"));
  EXPECT_TRUE(test::findWidgetContainingText(*list, "2 blocos nesta rodada · 3 conteúdos"));
  EXPECT_TRUE(test::findWidgetContainingText(*list, "Fora do ciclo · 1"));
  EXPECT_TRUE(test::findWidgetContainingText(
      *list, "Química tem travado. Subir a dificuldade de 10 para 10? Ela ganha mais tempo."));
  EXPECT_FALSE(test::findWidgetByName(*list, "structure-topic-opt")) << "the fold starts closed";
  runUntil([&] { return !list->pending(); });
  test::processGtkEvents();
  test::renderToPng(*host.overlay,
                    std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "study_cycle" /
                        "group_structure_600.png",
                    600, 900);

  // The second topic's menu offers the move to the top; "Já sei esse" reports `known`.
  auto* menuButton = gsShown(*list, "structure-topic-menu-new");
  ASSERT_TRUE(menuButton);
  ASSERT_TRUE(test::pointerClickCentre(*menuButton));
  Gtk::Widget* item = nullptr;
  ASSERT_TRUE(runUntil([&] { return item = test::findWidgetByText(host.window, "Já sei esse"); }));
  EXPECT_TRUE(test::findWidgetByText(host.window, "Estudar antes (mover pro topo)"));
  // Each row shows its icon before its label.
  {
    char glyph[8] = {};
    g_unichar_to_utf8(gunichar(topicActionIcon(TopicAction::known)), glyph);
    Gtk::Widget* row = item->get_parent();
    ASSERT_TRUE(row);
    EXPECT_TRUE(test::findWidget(*row, [&](Gtk::Widget& w) {
      auto* l = dynamic_cast<Gtk::Label*>(&w);
      return l && l->get_text() == glyph;
    })) << "no icon on the row";
  }
  ASSERT_TRUE(test::click(*item));
  ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls.back(), "topic fis new " + std::to_string(int(TopicAction::known)));
  ASSERT_TRUE(runUntil([&] { return host.overlay->modalCount() == 0; }));

  // "Abrir" hands on the https link; the http one opens nothing.
  calls.clear();
  ASSERT_TRUE(gsTap(*list, "structure-topic-open-ter"));
  ASSERT_TRUE(gsTap(*list, "structure-topic-open-new"));
  ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"open https://pt.khanacademy.org/science/physics"}));

  // The fold opens on the archived topic, whose tile has no study button.
  ASSERT_TRUE(gsTap(*list, "structure-fold-fis"));
  ASSERT_TRUE(gsShown(*list, "structure-topic-opt"));
  EXPECT_FALSE(test::findWidgetByName(*list, "structure-topic-study-opt"));

  // "Subir para 10" raises; the add button reports the subject's add-topic.
  calls.clear();
  ASSERT_TRUE(gsTap(*list, "structure-hint-raise"));
  ASSERT_TRUE(gsTap(*list, "structure-add-topic-fis"));
  ASSERT_TRUE(runUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls,
            (std::vector<std::string>{
                "raise qui", "subject fis " + std::to_string(int(SubjectMenuAction::addTopic))}));

  // While busy the study buttons take no tap.
  calls.clear();
  list->show({g, {}, TopicFilter::all, {}, true});
  ASSERT_TRUE(gsShown(*list, "structure-topic-study-cin"));
  gsTap(*list, "structure-topic-study-cin");
  test::drainMainContext();
  EXPECT_TRUE(calls.empty());
  list->show({g, {}, TopicFilter::all, {}, false});
  ASSERT_TRUE(gsShown(*list, "structure-topic-study-cin"));
  ASSERT_TRUE(gsTap(*list, "structure-topic-study-cin"));
  ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls.back(), "study cin");
}

TEST_F(GroupStructureListTest, SummaryCardsShowTheirTextsAndReportTaps) {
  std::vector<std::string> calls;
  auto note = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  auto g = gsGroup();
  g.effectiveTargetDate = DateTime::utc(2026, 11, 8);
  g.daysUntilTarget = 20;
  g.phase = StudyPhase::consolidacao;
  g.coverage.planRatio = 0.8;
  g.coverage.realRatio = 0.74;
  g.allSubjects[0].topics[0].inScopeCurrent = false;
  g.allSubjects[0].topics[1].masteryState = "dominado";
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  page->pack_start(
      *Gtk::make_managed<GroupHero>(g, 0, 1, GroupHeroCallbacks{note("windows"), note("edit")}),
      false, false);
  page->pack_start(*Gtk::make_managed<CoverageCard>(g, note("left out")), false, false);
  page->pack_start(
      *Gtk::make_managed<GroupExamCard>(
          g, nullptr, false, GroupExamCallbacks{note("date"), note("switch on"), note("adjust")}),
      false, false);
  GsHost host(*page, 600, 1100);
  Gtk::Widget* left = gsShown(*page, "group-coverage-left-out");
  ASSERT_TRUE(left);
  for (const char* text :
       {"ENEM 2026", "Fase: Consolidação", "20", "dias para a prova", "de 3 dominados",
        "1 conteúdo nesta rodada · ementa inteira em ~3 rodadas", "Até a prova (08/11)",
        "Consolidação · faltam 3 semanas", "80%", "74%", "1 conteúdo ficou de fora. Ver qual",
        "8 nov 2026", "Desligado", "Ligar · 3h", "Mudar"})
    EXPECT_TRUE(test::findWidgetContainingText(*page, text)) << text;
  test::renderToPng(*host.overlay,
                    std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "study_cycle" /
                        "group_summary_600.png",
                    600, 1100);
  ASSERT_TRUE(gsTap(*page, "group-stat-exam"));
  ASSERT_TRUE(gsTap(*page, "cycle-study-button"));
  ASSERT_TRUE(gsTap(*page, "group-coverage-left-out"));
  ASSERT_TRUE(gsTap(*page, "group-exam-switch-on"));
  ASSERT_TRUE(gsTap(*page, "group-exam-date-button"));
  ASSERT_TRUE(runUntil([&] { return calls.size() == 5; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"edit", "windows", "left out", "switch on", "date"}));

  // A list group has no week stat and no exam tap; a busy card refuses the switch.
  auto list = gsGroup();
  list.mode = StudyGroupMode::lista;
  calls.clear();
  auto* box2 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  box2->pack_start(
      *Gtk::make_managed<GroupHero>(list, 0, 1, GroupHeroCallbacks{note("windows"), note("edit")}),
      false, false);
  box2->pack_start(
      *Gtk::make_managed<GroupExamCard>(
          g, nullptr, true, GroupExamCallbacks{note("date"), note("switch on"), note("adjust")}),
      false, false);
  GsHost host2(*box2);
  ASSERT_TRUE(gsShown(*box2, "group-stat-exam"));
  EXPECT_FALSE(test::findWidgetByName(*box2, "group-stat-week"));
  EXPECT_FALSE(test::findWidgetByName(*box2, "cycle-study-button"));
  gsTap(*box2, "group-stat-exam");
  gsTap(*box2, "group-exam-switch-on");
  test::drainMainContext();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace pexaro
