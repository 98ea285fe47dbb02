// The showcase editors and pickers against the development backend, tapped through the pointer:
// the goal editor's readiness, a fourth goal refused with its message and the editor kept open,
// delete without confirmation; a declared result moved to another year replaces the old one;
// the featured picker's order and cap; the emblem picker's pin order; dialog from 700, sheet
// below; other students' texts shown as plain text; the own hero's cover shading the bottom edge
// under the avatar, wide and narrow.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <any>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/services/cloudflare_service.h"
#include "core/utils/study_day.h"
#include "core/widgets/kit_dropdown.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "features/user/profile/cover/profile_cover_view.h"
#include "features/user/profile/screens/profile_screens.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/profile_layout.h"
#include "features/user/profile/widgets/showcase/showcase_boards.h"
#include "features/user/profile/widgets/showcase/showcase_editors.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/seen_widgets.h"
#include "user/profile_backend_support.h"

namespace pexaro {
namespace {

using test::runTask;
using test::runUntil;

class ShowcaseEditorsTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    ProfileBackendTest::SetUp();
    // The olympiad lists read the catalogue from this backend's data API.
    CloudflareService::useBaseUrl(server_->url() + "/data");
    ProfileShowcaseService::instance().resetForTesting();
    ProfilePageService::instance().resetForTesting();
  }
  void TearDown() override {
    delete window_;
    ProfileShowcaseService::instance().resetForTesting();
    ProfilePageService::instance().resetForTesting();
    ProfileBackendTest::TearDown();
  }
  Gtk::Box& open(int width) {
    delete window_;
    window_ = new Gtk::Window();
    window_->set_default_size(width, 900);
    auto* host = Gtk::make_managed<OverlayHost>();
    content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    host->setContent(*content_);
    window_->add(*host);
    window_->show_all();
    EXPECT_TRUE(runUntil([&] { return content_->get_allocated_width() >= width - 2; }));
    return *content_;
  }
  Gtk::Widget* named(const std::string& name, std::size_t n = 0) {
    auto all = test::findAllWidgets(*window_, [&](Gtk::Widget& x) {
      return x.get_mapped() && x.get_name() == name && x.get_allocated_width() > 1;
    });
    return all.size() > n ? all[n] : nullptr;
  }
  // A click once the widget shows on screen (a sheet slides in from below the window first).
  bool tap(const std::string& name, std::size_t n = 0) {
    return runUntil([&] {
      Gtk::Widget* w = named(name, n);
      return w && test::pointerClickCentre(*w);
    });
  }
  bool shows(const std::string& text) {
    return !test::findAllWidgets(*window_, [&](Gtk::Widget& x) {
              auto* l = dynamic_cast<Gtk::Label*>(&x);
              return l && l->get_mapped() && l->get_text() == text;
            }).empty();
  }
  // Searches the open list for `shortName` and taps its one row.
  bool pickOlympiad(const std::string& shortName) {
    auto* search = dynamic_cast<Gtk::Entry*>(named("olympiad-pick-search"));
    if (!search) return false;
    search->set_text(shortName);
    Gtk::Widget* row = nullptr;
    runUntil([&] {
      row = nullptr;
      int rows = 0;
      for (auto* w : test::findAllWidgets(*window_, [](Gtk::Widget& x) {
             return x.get_mapped() && x.get_allocated_width() > 1 &&
                    (x.get_name() == "olympiad-pick-row" ||
                     x.get_name() == "olympiad-pick-row-selected");
           })) {
        ++rows;
        if (!test::findAllWidgets(*w, [&](Gtk::Widget& x) {
               auto* label = dynamic_cast<Gtk::Label*>(&x);
               return label && label->get_text() == shortName;
             }).empty())
          row = w;
      }
      return row != nullptr && rows <= 3;
    });
    return row && runUntil([&] { return test::pointerClickCentre(*row); });
  }
  ShowcasePtr own() {
    ProfileShowcaseService::instance().invalidateOwn();
    return runTask(ProfileShowcaseService::instance().load("aluna", true));
  }

  // Outlives the window: a modal still open at the end closes into it.
  std::optional<std::any> closed_;
  Gtk::Window* window_ = nullptr;
  Gtk::Box* content_ = nullptr;
};

TEST_F(ShowcaseEditorsTest, GoalsAreSavedRefusedAtTheLimitAndDeleted) {
  signIn("aluna@pexaro.dev");
  ASSERT_EQ(own()->olympics.goals->size(), 2u);
  Gtk::Box& page = open(700);
  auto& closed = closed_;
  showGoalEditor(page).then([&](const std::any& v) { closed = v; });
  ASSERT_TRUE(runUntil([&] { return named("goal-editor-dialog") != nullptr; }));
  ASSERT_TRUE(shows("Novo objetivo"));
  // An olympiad goal waits for its olympiad: "Salvar" sends nothing.
  ASSERT_TRUE(tap("editor-save"));
  test::drainMainContext();
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/save_profile_goal"), 0u);
  ASSERT_TRUE(tap("goal-kind-metric"));
  ASSERT_TRUE(tap("goal-metric-questions"));
  ASSERT_TRUE(runUntil([&] { return named("goal-value-1000-selected") != nullptr; }));
  ASSERT_TRUE(tap("editor-save"));
  ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
  EXPECT_TRUE(std::any_cast<bool>(*closed));
  ASSERT_EQ(own()->olympics.goals->size(), 3u);

  // The fourth: refused with its message, the editor open with its choices.
  closed.reset();
  showGoalEditor(page).then([&](const std::any& v) { closed = v; });
  ASSERT_TRUE(tap("goal-kind-metric"));
  ASSERT_TRUE(tap("goal-metric-level"));
  ASSERT_TRUE(tap("goal-value-35"));
  ASSERT_TRUE(runUntil([&] { return named("goal-value-35-selected") != nullptr; }));
  ASSERT_TRUE(tap("editor-save"));
  ASSERT_TRUE(
      runUntil([&] { return shows("Você já tem 3 objetivos. Apague um para criar outro."); }));
  EXPECT_FALSE(closed.has_value());
  EXPECT_TRUE(runUntil([&] { return named("goal-value-35-selected") != nullptr; }));
  OverlayHost::closeModalOf(*named("goal-editor"));
  ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
  EXPECT_FALSE(closed->has_value());

  // Editing: the delete goes at once, no confirmation.
  const ProfileGoal last = own()->olympics.goals->back();
  closed.reset();
  showGoalEditor(page, last).then([&](const std::any& v) { closed = v; });
  ASSERT_TRUE(runUntil([&] { return shows("Editar objetivo"); }));
  ASSERT_TRUE(tap("editor-delete"));
  ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
  EXPECT_EQ(own()->olympics.goals->size(), 2u);
}

TEST_F(ShowcaseEditorsTest, AResultMovedToAnotherYearReplacesTheOldOne) {
  signIn("aluna@pexaro.dev");
  const auto before = *own()->olympics.medals;
  ASSERT_EQ(before.size(), 2u);
  const OlympicMedal obf =
      before.front().olympiad.shortName == "OBF" ? before.front() : before.back();
  const int year = StudyDay::today().fields().year;
  ASSERT_EQ(obf.year, year - 2);
  Gtk::Box& page = open(699);
  auto& closed = closed_;
  showMedalEditor(page, obf).then([&](const std::any& v) { closed = v; });
  ASSERT_TRUE(runUntil([&] { return named("medal-editor-sheet") != nullptr; }));
  ASSERT_TRUE(shows("Editar resultado"));
  ASSERT_TRUE(tap("medal-result-prata"));
  ASSERT_TRUE(runUntil([&] { return named("medal-result-prata-selected") != nullptr; }));
  auto* years = dynamic_cast<KitDropdown*>(named("medal-year"));
  ASSERT_TRUE(years);
  years->choose(year);
  ASSERT_TRUE(tap("editor-save"));
  ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
  const auto after = *own()->olympics.medals;
  ASSERT_EQ(after.size(), 2u) << "the old result is gone once the new one is saved";
  int obfCount = 0;
  for (const auto& m : after)
    if (m.olympiad.id == obf.olympiad.id) {
      ++obfCount;
      EXPECT_EQ(m.year, year);
      EXPECT_EQ(m.result, MedalResult::prata);
    }
  EXPECT_EQ(obfCount, 1);
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/delete_olympic_result"), 1u);

  // The same olympiad and year: one write, nothing deleted.
  closed.reset();
  showMedalEditor(page, after.front()).then([&](const std::any& v) { closed = v; });
  ASSERT_TRUE(tap("medal-result-ouro"));
  ASSERT_TRUE(runUntil([&] { return named("medal-result-ouro-selected") != nullptr; }));
  ASSERT_TRUE(tap("editor-save"));
  ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/delete_olympic_result"), 1u);
  EXPECT_EQ(own()->olympics.medals->size(), 2u);
}

TEST_F(ShowcaseEditorsTest, FeaturedPickerKeepsTheTapOrderUpToFour) {
  signIn("aluna@pexaro.dev");
  auto& closed = closed_;
  for (int width : {699, 700}) {
    Gtk::Box& page = open(width);
    closed.reset();
    pickFeaturedOlympiads(page, {}).then([&](const std::any& v) { closed = v; });
    ASSERT_TRUE(runUntil([&] {
      return named(width >= 700 ? "featured-picker-dialog" : "featured-picker-sheet") != nullptr;
    })) << width;
    if (width == 699) {
      // Confirmed at once: an empty list, not nothing.
      ASSERT_TRUE(tap("featured-use"));
      ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
      ASSERT_TRUE(closed->has_value());
      EXPECT_TRUE(std::any_cast<std::vector<OlympiadRef>>(*closed).empty());
      continue;
    }
    const std::pair<const char*, int> taps[] = {{"OBF", 1}, {"OBMEP", 2}, {"OBQ", 3},
                                                {"OBF", 2}, {"OBA", 3},   {"OBB", 4}};
    for (const auto& [o, n] : taps) {
      ASSERT_TRUE(pickOlympiad(o)) << o;
      const std::string count = std::to_string(n) + " de 4";
      ASSERT_TRUE(runUntil([&] { return shows(count); })) << o << " " << count;
    }
    // Full: the other rows take no tap.
    dynamic_cast<Gtk::Entry*>(named("olympiad-pick-search"))->set_text("");
    Gtk::Widget* extra = nullptr;
    ASSERT_TRUE(runUntil([&] { return (extra = named("olympiad-pick-row")) != nullptr; }));
    EXPECT_LT(extra->get_opacity(), 0.5);
    ASSERT_TRUE(tap("featured-use"));
    ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
    std::vector<std::string> names;
    for (const auto& o : std::any_cast<std::vector<OlympiadRef>>(*closed))
      names.push_back(o.shortName);
    EXPECT_EQ(names, (std::vector<std::string>{"OBMEP", "OBQ", "OBA", "OBB"}));
  }
}

TEST_F(ShowcaseEditorsTest, EmblemPickerPinsInTapOrderWithinTheSlots) {
  signIn("aluna@pexaro.dev");
  Gtk::Box& page = open(1000);
  auto& closed = closed_;
  pickShowcaseEmblems(page, {"gone-1", "gone-2", "gone-3", "gone-4"}, 3)
      .then([&](const std::any& v) { closed = v; });
  ASSERT_TRUE(runUntil([&] { return named("emblem-pick-tile") != nullptr; }));
  // Ids of no owned emblem keep their place and fill the slots: every tile is dimmed.
  EXPECT_TRUE(shows("3 de 3"));
  EXPECT_LT(named("emblem-pick-tile")->get_opacity(), 0.5);
  closed.reset();
  OverlayHost::closeModalOf(*named("emblem-picker"));
  ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
  EXPECT_FALSE(closed->has_value());

  closed.reset();
  pickShowcaseEmblems(page, {}, 3).then([&](const std::any& v) { closed = v; });
  ASSERT_TRUE(runUntil([&] { return named("emblem-pick-tile", 2) != nullptr; }));
  std::vector<std::string> order;
  ASSERT_TRUE(tap("emblem-pick-tile", 0));
  ASSERT_TRUE(runUntil([&] { return shows("1 de 3"); }));
  ASSERT_TRUE(tap("emblem-pick-tile", 0));
  ASSERT_TRUE(runUntil([&] { return shows("2 de 3"); }));
  // The first pick off again: the second moves up to 1.
  ASSERT_TRUE(tap("emblem-pick-tile-picked", 0));
  ASSERT_TRUE(runUntil([&] { return shows("1 de 3"); }));
  ASSERT_TRUE(shows("1"));
  ASSERT_TRUE(tap("emblem-picker-confirm"));
  ASSERT_TRUE(runUntil([&] { return closed.has_value(); }));
  EXPECT_EQ(std::any_cast<std::vector<std::string>>(*closed).size(), 1u);
}

// "QUASE LÁ": a focus emblem reads its hours as the achievements grid does, in the row and in
// its detail, and every bar is filled to the share already done.
TEST_F(ShowcaseEditorsTest, NearRowsReadDurationsAndFillTheirBars) {
  Gtk::Box& page = open(1000);
  auto near = [](const char* id, const char* name, AchievementCategory category,
                 const char* trigger, int64_t progress, int64_t requirement) {
    Achievement a;
    a.id = id;
    a.name = name;
    a.category = category;
    a.triggerType = trigger;
    a.progressValue = progress;
    a.requirementValue = requirement;
    return a;
  };
  ShowcaseAchievements block;
  block.unlocked = 4;
  block.total = 20;
  block.near = {
      near("a1", "Coruja", AchievementCategory::focus, "focus_session_seconds", 4440, 7200),
      near("a2", "Maratonista", AchievementCategory::questions, "questions_answered", 21, 30)};
  page.pack_start(*achievementsBoard(block, true, false, Color(0xFFECC855), [] {}),
                  Gtk::PACK_SHRINK);
  page.show_all();
  ASSERT_TRUE(runUntil([&] { return named("showcase-near", 1) != nullptr; }));
  EXPECT_TRUE(shows("1h14m/2h"));
  EXPECT_TRUE(shows("21/30"));
  std::vector<double> fills;
  for (auto* w : test::findAllWidgets(*window_, [](Gtk::Widget& x) {
         return x.get_mapped() && dynamic_cast<AppProgressBar*>(&x) != nullptr;
       }))
    fills.push_back(static_cast<AppProgressBar*>(w)->target());
  // The collection bar, then one bar per row.
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_NEAR(fills[1], 4440.0 / 7200.0, 1e-9);
  EXPECT_NEAR(fills[2], 0.7, 1e-9);

  ASSERT_TRUE(tap("showcase-near", 0));
  ASSERT_TRUE(runUntil([&] { return named("emblem-detail-progress") != nullptr; }));
  EXPECT_TRUE(shows("1h14m de 2h"));
}

// The week's five missions in the wide profile's 580-wide column: the tiles wrap rather than
// squeeze, and no text runs into another or is cut.
TEST_F(ShowcaseEditorsTest, WideMissionTilesWrapBeforeTheirTextsCollide) {
  Gtk::Box& page = open(1000);
  WeeklyMissionsData data;
  const char* titles[] = {"Maratona de questões", "Mira certeira", "Cinco dias de estudo",
                          "Dez horas de foco", "Simulado completo"};
  for (int i = 0; i < 5; ++i) {
    WeeklyMission m;
    m.code = "m" + std::to_string(i);
    m.title = titles[i];
    m.description = "Some 10 horas no cronômetro de foco nesta semana.";
    m.triggerType = i == 3 ? "focus_seconds" : "questions";
    m.targetValue = i == 3 ? 36000 : 30;
    m.progress = i == 3 ? 5400 : 18;
    m.xpReward = 50;
    data.missions.push_back(m);
  }
  // The page is 1000 wide: the column gets 580 of it, as the profile's left column does.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_margin_end(420);
  column->pack_start(
      *weeklyMissionsBoard(data, std::nullopt, Color(0xFF26C6DA), true, [](std::string) {}),
      Gtk::PACK_SHRINK);
  page.pack_start(*column, Gtk::PACK_SHRINK);
  page.show_all();
  ASSERT_TRUE(runUntil([&] { return named("mission-tile", 3) != nullptr; }));
  ASSERT_TRUE(runUntil([&] { return column->get_allocated_width() == 580; }))
      << column->get_allocated_width();
  test::drainMainContext();
  auto tiles = test::findAllWidgets(*window_, [](Gtk::Widget& x) {
    return x.get_mapped() && x.get_name().find("mission-tile") == 0;
  });
  ASSERT_EQ(tiles.size(), 5u);
  std::set<int> rows;
  for (Gtk::Widget* tile : tiles) {
    EXPECT_GE(tile->get_allocated_width(), 176);
    int x = 0, y = 0;
    tile->translate_coordinates(*column, 0, 0, x, y);
    EXPECT_LE(x + tile->get_allocated_width(), 581);
    rows.insert(y);
    // Each text inside its own width; the progress line ends before the percentage starts.
    for (Gtk::Widget* w : test::findAllWidgets(*tile, [](Gtk::Widget& x) {
           return dynamic_cast<Gtk::Label*>(&x) && x.get_mapped();
         })) {
      auto* l = static_cast<Gtk::Label*>(w);
      PangoRectangle logical;
      pango_layout_get_pixel_extents(l->get_layout()->gobj(), nullptr, &logical);
      if (l->get_ellipsize() == Pango::ELLIPSIZE_NONE && !l->get_line_wrap())
        EXPECT_LE(logical.width, l->get_allocated_width() + 1) << l->get_text();
    }
  }
  EXPECT_GT(rows.size(), 1u) << "five tiles do not fit one 580-wide row";
  EXPECT_TRUE(shows("1h30min / 10h"));
}

TEST_F(ShowcaseEditorsTest, AClassmatesTextsArePlainText) {
  signIn("aluna@pexaro.dev");
  auto doc = runTask(ProfileShowcaseService::instance().load("marina.costa"));
  ASSERT_TRUE(doc);
  ASSERT_FALSE(doc->isOwner);
  ShowcaseOlympics block = doc->olympics;
  ASSERT_TRUE(block.goals && !block.goals->empty());
  // A goal text with markup in its olympiad's name stays as typed.
  block.goals->front().olympiad->shortName = "<b>OBA</b> & cia";
  Gtk::Box& page = open(1000);
  page.pack_start(*olympicsBoard(block, false, false, false, Color(0xFFFF7043), {}),
                  Gtk::PACK_SHRINK);
  page.show_all();
  ASSERT_TRUE(runUntil([&] { return named("showcase-olympics") != nullptr; }));
  bool literal = false;
  for (auto* w : test::findAllWidgets(
           *window_, [](Gtk::Widget& x) { return dynamic_cast<Gtk::Label*>(&x) != nullptr; })) {
    auto* l = static_cast<Gtk::Label*>(w);
    if (l->get_text().find("<b>OBA</b> & cia") != Glib::ustring::npos)
      literal = !l->get_use_markup();
  }
  EXPECT_TRUE(literal);
  // A visitor: no add actions, no owner caption.
  EXPECT_FALSE(named("olympics-new-goal"));
  EXPECT_FALSE(named("olympics-add-medal"));
  EXPECT_TRUE(shows("Resultados declarados pelo aluno."));
  EXPECT_TRUE(shows("Jornada olímpica"));
}

// The own profile's hero at both widths: the cover darkens the bottom edge under the avatar's
// centre, where the avatar stands over it (the wide card 118 px from its left, the narrow one in
// the middle).
TEST_F(ShowcaseEditorsTest, TheCoverShadesWhereTheAvatarSits) {
  signIn("aluna@pexaro.dev");
  for (int width : {1280, 600}) {
    SCOPED_TRACE(width);
    Gtk::Box& page = open(width);
    auto* screen = Gtk::make_managed<ProfileScreen>(nullptr);
    page.pack_start(*screen, Gtk::PACK_EXPAND_WIDGET);
    screen->show_all();
    screen->setActive(true);
    // Read in a painted frame: the hero is built again as the profile's parts come in, and one
    // made since the last frame has no place yet.
    double avatarX = 0;
    int coverWidth = 0, coverHeight = 0, avatarHeight = 0, x = 0, y = 0;
    ASSERT_TRUE(test::runUntilPainted(*screen, [&] {
      auto* cover = dynamic_cast<ProfileCoverView*>(named("profile-cover"));
      Gtk::Widget* avatar = named("hero-avatar");
      // The hero of this width built (the cover's height tells the two apart).
      if (!screen->layout() || screen->layout()->wide() != (width >= 700) || !cover || !avatar ||
          cover->get_allocated_width() <= 100 ||
          cover->get_allocated_height() != (width >= 700 ? 220 : 156) ||
          !avatar->translate_coordinates(*cover, avatar->get_allocated_width() / 2, 0, x, y))
        return false;
      avatarX = cover->avatarX();
      coverWidth = cover->get_allocated_width();
      coverHeight = cover->get_allocated_height();
      avatarHeight = avatar->get_allocated_height();
      return true;
    }));
    EXPECT_NEAR(avatarX * coverWidth, x, 1.0);
    if (width >= 700) EXPECT_NEAR(x, 117, 1.0) << "118 from the card, inside its 1-px border";
    // The avatar straddles the cover's bottom edge, where the shadow is drawn.
    EXPECT_LT(y, coverHeight);
    EXPECT_GT(y + avatarHeight, coverHeight);
    page.remove(*screen);
  }
}

// Each failed load shows an error page made anew (the retry's own failure included): the one it
// replaces is destroyed, not kept alive outside the screen.
TEST_F(ShowcaseEditorsTest, ARetriedFailedLoadKeepsNoOldErrorPageAlive) {
  Gtk::Box& page = open(1280);
  auto* screen = Gtk::make_managed<ProfileScreen>(nullptr);
  page.pack_start(*screen, Gtk::PACK_EXPAND_WIDGET);
  screen->show_all();
  screen->setActive(true);
  test::SeenWidgets seen;
  Gtk::Widget* shown = nullptr;
  auto newErrorPage = [&] {
    return runUntil([&] {
      Gtk::Widget* error = named("profile-error-state");
      if (!error || error == shown) return false;
      shown = error;
      return true;
    });
  };
  // Nobody signed in: the own profile cannot load.
  ASSERT_TRUE(newErrorPage());
  for (int retry = 1; retry <= 3; ++retry) {
    SCOPED_TRACE(retry);
    seen.collect(*screen);
    ASSERT_TRUE(tap("profile-retry"));
    ASSERT_TRUE(newErrorPage());
  }
  std::string kept;
  for (const auto& what : seen.keptOutside({window_})) kept += " " + what;
  EXPECT_TRUE(kept.empty()) << "alive outside the window:" << kept;
  page.remove(*screen);
}

}  // namespace
}  // namespace pexaro
