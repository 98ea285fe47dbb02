// The profile editor against the development backend: a failed save keeps every edit and says
// why, a name change in its cooldown locks the field and offers the old name back, and an
// under-14 account sees its bio and state rows locked.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

#include "core/services/cloudflare_service.h"
#include "core/user/age_service.h"
#include "core/user/user_profile_service.h"
#include "core/utils/app_message.h"
#include "core/utils/date_time.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/overlay_host.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/edit/profile_edit_rules.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "user/profile_backend_support.h"

namespace pexaro {
namespace {

class ProfileEditScreenTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    ProfileBackendTest::SetUp();
    ProfileShowcaseService::instance().resetForTesting();
    ProfilePageService::instance().resetForTesting();
  }
  void TearDown() override {
    delete window_;
    AgeNotifier::instance().reset();
    ProfileShowcaseService::instance().resetForTesting();
    ProfilePageService::instance().resetForTesting();
    ProfileBackendTest::TearDown();
  }
  ProfileEditScreen* open(int width) {
    window_ = new Gtk::Window();
    window_->set_default_size(width, 900);
    auto* host = Gtk::make_managed<OverlayHost>();
    auto* screen = Gtk::make_managed<ProfileEditScreen>(nullptr);
    host->setContent(*screen);
    window_->add(*host);
    window_->show_all();
    EXPECT_TRUE(test::runUntil([&] {
      return !screen->controller().loading && test::findWidgetByName(*screen, "profile-edit-cards");
    }));
    return screen;
  }
  // Scrolls the nearest scrolled view so that `w` shows, 120 px below its top edge when it was
  // out of view; a widget already in view stays where it is.
  void reveal(Gtk::Widget& w) {
    for (Gtk::Widget* a = w.get_parent(); a; a = a->get_parent())
      if (auto* sc = dynamic_cast<Gtk::ScrolledWindow*>(a)) {
        int x = 0, y = 0;
        if (!w.translate_coordinates(*sc, 0, 0, x, y)) return;
        if (y >= 0 && y + w.get_allocated_height() <= sc->get_allocated_height()) return;
        auto adj = sc->get_vadjustment();
        adj->set_value(std::max(0.0, adj->get_value() + y - 120));
        test::drainMainContext();
        return;
      }
  }
  void reveal(const std::string& name) {
    Gtk::Widget* w = nullptr;
    if (test::runUntil([&] { return (w = test::findWidgetByName(*window_, name)) != nullptr; }))
      reveal(*w);
  }
  // A person's click on the nth widget of that name, scrolled into view first.
  bool tapNamed(const std::string& name, std::size_t n = 0) {
    return test::runUntil([&] {
      auto all = test::findAllWidgets(*window_, [&](Gtk::Widget& x) {
        return x.get_mapped() && x.get_name() == name && x.get_allocated_width() > 1;
      });
      if (all.size() <= n) return false;
      reveal(*all[n]);
      // Scrolling let the loop run: find it again.
      all = test::findAllWidgets(*window_, [&](Gtk::Widget& x) {
        return x.get_mapped() && x.get_name() == name && x.get_allocated_width() > 1;
      });
      return all.size() > n && test::pointerClickCentre(*all[n]);
    });
  }
  Gtk::Window* window_ = nullptr;
};

TEST_F(ProfileEditScreenTest, AFailedSaveKeepsEveryEditAndSaysWhy) {
  signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  ProfileEditScreen* screen = open(1280);
  ProfileEditController& c = screen->controller();
  ASSERT_FALSE(c.isDirty());
  const auto seeded = c.accentColor;
  ASSERT_TRUE(tapNamed("profile-edit-swatch", 4));
  ASSERT_TRUE(test::runUntil([&] { return c.accentColor != seeded; }));
  const auto accent = c.accentColor;
  ASSERT_TRUE(tapNamed("profile-edit-cover", 2));
  ASSERT_TRUE(test::runUntil([&] { return c.coverTheme != "malha"; }));
  const std::string cover = c.coverTheme;
  ASSERT_TRUE(
      test::runUntil([&] { return test::findWidgetByName(*screen, "profile-edit-save-bar"); }));

  http_->failing.push_back("POST /rest/v1/rpc/save_profile_edits");
  AppMessage::dismissAll();
  ASSERT_TRUE(tapNamed("profile-edit-save"));
  ASSERT_TRUE(test::runUntil(
      [&] { return !c.saving && http_->count("POST /rest/v1/rpc/save_profile_edits") > 0; }));
  test::runFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(c.isDirty());
  EXPECT_EQ(c.accentColor, accent);
  EXPECT_EQ(c.coverTheme, cover);
  EXPECT_TRUE(test::findWidgetByName(*screen, "profile-edit-save-bar"));
  EXPECT_TRUE(test::runUntil([&] {
    return test::findWidgetContainingText(*window_, "Erro de conexão. Tenta de novo.") != nullptr;
  }));
  // Shown once: nothing left to toast again.
  EXPECT_FALSE(c.error.has_value());

  // The second try goes through.
  http_->failing.clear();
  ASSERT_TRUE(tapNamed("profile-edit-save"));
  ASSERT_TRUE(test::runUntil([&] { return !c.saving && !c.isDirty(); }));
}

// The seeded student's editor: her three pinned emblems resolve and the picker opens on them;
// the count buttons open their editors (goals off at three); the bio's hint and its three-line
// window; and each group of cards keeps its own scroll.
TEST_F(ProfileEditScreenTest, PinsCountsBioAndEachGroupsScroll) {
  // The goal and medal editors read the olympiad catalogue from this backend's data API.
  CloudflareService::useBaseUrl(server_->url() + "/data");
  signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  ProfileEditScreen* screen = open(1280);
  ProfileEditController& c = screen->controller();
  EXPECT_EQ(c.pinnedEmblems().size(), 3u);
  ASSERT_EQ(c.showcase.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(c.pinnedEmblems()[i].id, c.showcase[i]);
  EXPECT_FALSE(c.isDirty()) << "resolving the pins changes nothing to save";

  // Vitrine: two goals seeded, so both buttons open their editor.
  screen->selectTab(2);
  ASSERT_TRUE(c.olympics.goals && c.olympics.goals->size() == 2u);
  ASSERT_TRUE(test::findWidgetByText(*screen, "2 de 3 objetivos · criar"));
  reveal("profile-edit-add-goal");
  ASSERT_TRUE(tapNamed("profile-edit-add-goal"));
  ASSERT_TRUE(test::runUntil([&] { return OverlayHost::of(*screen)->modalCount() > 0; }));
  OverlayHost::of(*screen)->closeTopModal();
  ASSERT_TRUE(test::runUntil([&] { return OverlayHost::of(*screen)->modalCount() == 0; }));
  // The closing dialog is gone before the next click.
  ASSERT_TRUE(test::runUntil(
      [&] { return test::findWidgetByName(*window_, "goal-editor-dialog") == nullptr; }));
  reveal("profile-edit-add-result");
  ASSERT_TRUE(tapNamed("profile-edit-add-result"));
  ASSERT_TRUE(test::runUntil([&] { return OverlayHost::of(*screen)->modalCount() > 0; }));
  OverlayHost::of(*screen)->closeTopModal();
  ASSERT_TRUE(test::runUntil([&] { return OverlayHost::of(*screen)->modalCount() == 0; }));
  // A third goal saved: the count follows and the button is off.
  const int64_t year = c.olympics.goals->front().year;
  ASSERT_EQ(
      test::runTask(ProfileShowcaseService::instance().saveGoal(Json{
          {"kind", "metric"}, {"year", year}, {"metric", "questions"}, {"target_value", 500}})),
      std::nullopt);
  ASSERT_TRUE(test::runUntil([&] {
    return test::findWidgetByText(*screen, "3 de 3 objetivos · criar") != nullptr;
  })) << "a saved goal brings the new count";
  Gtk::Widget* goals = test::findWidgetByName(*screen, "profile-edit-add-goal");
  ASSERT_TRUE(goals);
  EXPECT_FALSE(goals->get_sensitive());

  // Sobre: the hint over the empty bio; six lines of bio still show three.
  screen->selectTab(1);
  Gtk::Widget* hint = nullptr;
  ASSERT_TRUE(test::runUntil([&] {
    return (hint = test::findWidgetByName(*screen, "profile-edit-bio-hint")) != nullptr;
  }));
  screen->bioField().get_buffer()->set_text("");
  EXPECT_TRUE(hint->get_visible());
  auto* hintLabel = dynamic_cast<Gtk::Label*>(hint);
  ASSERT_TRUE(hintLabel);
  EXPECT_EQ(hintLabel->get_text(), "Conte um pouco sobre você...");
  screen->bioField().get_buffer()->set_text("Um");
  EXPECT_FALSE(hint->get_visible());
  // Six lines: the text grows past its window, which stays at its three-line height.
  auto* window = dynamic_cast<Gtk::ScrolledWindow*>(screen->bioField().get_parent());
  ASSERT_TRUE(window);
  screen->bioField().get_buffer()->set_text("1\n2\n3\n4\n5\n6");
  auto lines = window->get_vadjustment();
  EXPECT_TRUE(test::runUntil([&] { return lines->get_upper() > lines->get_page_size() + 10; }));
  EXPECT_LE(window->get_allocated_height(), window->get_max_content_height() + 2);

  // Visual scrolled down, Sobre at the top; back on Visual it is where it was left.
  screen->selectTab(0);
  auto* scroll =
      dynamic_cast<Gtk::ScrolledWindow*>(test::findWidgetByName(*screen, "profile-edit-scroll"));
  ASSERT_TRUE(scroll);
  auto adj = scroll->get_vadjustment();
  ASSERT_TRUE(test::runUntil([&] { return adj->get_upper() - adj->get_page_size() > 150; }));
  adj->set_value(150);
  screen->selectTab(1);
  ASSERT_TRUE(test::runUntil([&] { return adj->get_value() == 0; }));
  screen->selectTab(0);
  EXPECT_TRUE(test::runUntil([&] { return adj->get_value() == 150; })) << adj->get_value();
}

// The pickers and tabs are built again on every pick: the picked item eases in from its resting
// look (and the one let go eases out), each over its own time; the save bar fades and slides in
// with the first edit and lets the pointer through once nothing is left to save.
TEST_F(ProfileEditScreenTest, PicksEaseFromTheirLastLookAndTheSaveBarFadesIn) {
  signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  ProfileEditScreen* screen = open(1280);
  ProfileEditController& c = screen->controller();
  auto* bar =
      dynamic_cast<AnimatedOpacity*>(test::findWidgetByName(*screen, "profile-edit-save-bar-slot"));
  ASSERT_TRUE(bar);
  auto* body = dynamic_cast<Gtk::Overlay*>(bar->get_parent());
  ASSERT_TRUE(body);
  EXPECT_EQ(bar->opacity(), 0);
  EXPECT_TRUE(body->get_overlay_pass_through(*bar));

  struct Pick {
    const char* tap;  // the item tapped (its index among those not picked)
    std::size_t index;
    const char* key;  // what the picker's looks are remembered by
    std::chrono::milliseconds duration;
    std::function<bool()> done;
  };
  const std::string cover = c.coverTheme;
  const AvatarFrame frame = c.frame;
  const auto accent = c.accentColor;
  const Pick picks[] = {
      {"profile-edit-cover", 2, "cover:", std::chrono::milliseconds(160),
       [&] { return c.coverTheme != cover; }},
      {"profile-edit-swatch", 5, "swatch:", std::chrono::milliseconds(180),
       [&] { return c.accentColor != accent; }},
      {"profile-edit-frame", 3, "frame:", std::chrono::milliseconds(150),
       [&] { return c.frame != frame; }},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.tap);
    const std::size_t before = screen->looks().moves().size();
    ASSERT_TRUE(tapNamed(p.tap, p.index));
    ASSERT_TRUE(test::runUntil(p.done));
    // The rebuilt picker eased the picked item in from rest and the one let go out.
    bool in = false, out = false;
    ASSERT_TRUE(test::runUntil([&] {
      const auto& moves = screen->looks().moves();
      for (std::size_t i = std::min(before, moves.size()); i < moves.size(); ++i) {
        const auto& m = moves[i];
        if (m.key.rfind(p.key, 0) != 0) continue;
        EXPECT_EQ(m.duration, p.duration) << m.key;
        in |= m.from == 0 && m.to == 1;
        out |= m.from == 1 && m.to == 0;
      }
      return in && out;
    })) <<
        [&] {
          std::string log;
          for (const auto& m : screen->looks().moves())
            log += m.key + " " + std::to_string(m.from) + "->" + std::to_string(m.to) + "; ";
          return log;
        }();
  }
  EXPECT_TRUE(test::runUntil([&] { return bar->opacity() == 1; }));
  EXPECT_FALSE(body->get_overlay_pass_through(*bar));

  // A tab: the new pill fills in over 180 ms.
  ASSERT_TRUE(tapNamed("profile-edit-tab", 2));
  ASSERT_TRUE(test::runUntil([&] { return screen->tab() == 2; }));
  bool filled = false;
  for (const auto& m : screen->looks().moves())
    if (m.key == "tab:2" && m.from == 0 && m.to == 1) {
      filled = true;
      EXPECT_EQ(m.duration, std::chrono::milliseconds(180));
    }
  EXPECT_TRUE(filled);
}

TEST_F(ProfileEditScreenTest, ANameChangeInItsCooldownLocksTheFieldAndOffersTheOldName) {
  signIn("aluna@pexaro.dev");
  http_->rewrites["GET /rest/v1/profile_settings"] = [](HttpResponse& res) {
    auto body = nlohmann::json::parse(res.body, nullptr, false);
    nlohmann::json& row = body.is_array() ? body[0] : body;
    if (!row.is_object()) return;
    row["last_name_change"] = DateTime::now().toUtc().addUs(-2LL * 3600 * 1000000).toIso();
    row["previous_name"] = "Aluna Antiga";
    res.body = body.dump();
  };
  ProfileEditScreen* screen = open(1280);
  screen->selectTab(1);
  ASSERT_TRUE(
      test::runUntil([&] { return test::findWidgetByName(*screen, "profile-edit-name-lock"); }));
  EXPECT_FALSE(screen->nameField().get_sensitive());
  EXPECT_EQ(test::findWidgetByName(*screen, "profile-edit-change-name"), nullptr);
  EXPECT_TRUE(test::findWidgetByText(*screen, "Voltar para \"Aluna Antiga\""));
  EXPECT_GT(screen->controller().hoursUntilNameChange(), 0);
  // Typing a name would only change the preview: the editor stays clean.
  EXPECT_FALSE(screen->controller().isDirty());
}

// Whether a widget is gone: one made again may take the old one's address.
class Gone {
 public:
  explicit Gone(Gtk::Widget* w) : object_(w ? w->gobj() : nullptr) {
    if (object_) g_object_add_weak_pointer(G_OBJECT(object_), &object_);
  }
  Gone(const Gone&) = delete;
  Gone& operator=(const Gone&) = delete;
  ~Gone() {
    if (object_) g_object_remove_weak_pointer(G_OBJECT(object_), &object_);
  }
  bool operator()() const { return object_ == nullptr; }

 private:
  gpointer object_;
};

// The editor's tab pills, left to right.
std::vector<Gtk::Widget*> pills(Gtk::Widget& screen) {
  return test::findAllWidgets(
      screen, [](Gtk::Widget& w) { return w.get_name() == "profile-edit-tab" && w.get_mapped(); });
}

Gtk::Widget* pill(Gtk::Widget& screen, std::size_t n) {
  const auto all = pills(screen);
  return n < all.size() ? all[n] : nullptr;
}

// The tab pill that has the keys (-1 for none).
int focusedPill(Gtk::Window& window, Gtk::Widget& screen) {
  const auto all = pills(screen);
  Gtk::Widget* f = window.get_focus();
  for (std::size_t i = 0; f && i < all.size(); ++i)
    if (f == all[i] || f->is_ancestor(*all[i])) return static_cast<int>(i);
  return -1;
}

// The cards made again under the student's keys (a late load with new figures, the server's
// answer) give them back where they were: the name with its cursor, the bio, the "Alterar"
// beside the name, and the tab pill she is on (the pills share one name).
TEST_F(ProfileEditScreenTest, ARebuildKeepsTheKeysWhereTheStudentHadThem) {
  signIn("aluna@pexaro.dev");
  ProfileEditScreen* screen = open(1280);
  screen->selectTab(1);
  ASSERT_TRUE(
      test::runUntil([&] { return test::findWidgetByName(*screen, "profile-edit-change-name"); }));
  auto rebuilt = [&] {
    Gone before(test::findWidgetByName(*screen, "profile-edit-change-name"));
    // A later load brought the student's new XP.
    screen->controller().xp += 10;
    screen->controller().notifyListeners();
    return test::runUntil([&] {
      return before() && test::findWidgetByName(*screen, "profile-edit-change-name") != nullptr;
    });
  };
  Gtk::Entry& name = screen->nameField();
  name.grab_focus_without_selecting();
  name.set_position(3);
  ASSERT_TRUE(rebuilt());
  EXPECT_TRUE(name.is_focus());
  EXPECT_EQ(name.get_position(), 3);
  int start = 0, end = 0;
  EXPECT_FALSE(name.get_selection_bounds(start, end)) << "the name came back selected";

  screen->bioField().grab_focus();
  ASSERT_TRUE(rebuilt());
  EXPECT_TRUE(screen->bioField().is_focus());

  test::findWidgetByName(*screen, "profile-edit-change-name")->grab_focus();
  ASSERT_TRUE(rebuilt());
  Gtk::Widget* change = test::findWidgetByName(*screen, "profile-edit-change-name");
  ASSERT_TRUE(change);
  EXPECT_TRUE(change->is_focus());

  // The strip made again in a new accent keeps the keys on the third pill, not the first.
  ASSERT_TRUE(pill(*screen, 2));
  pill(*screen, 2)->grab_focus();
  ASSERT_EQ(focusedPill(*window_, *screen), 2);
  {
    Gone strip(test::findWidgetByName(*screen, "profile-edit-tabs"));
    const auto& palette = profile_edit::accentPalette();
    const std::string accent =
        profile_edit::currentAccentKey(screen->controller().accentColor) == palette[3].key
            ? palette[4].key
            : palette[3].key;
    screen->controller().setAccentColor(accent);
    ASSERT_TRUE(test::runUntil([&] { return strip() && pill(*screen, 2) != nullptr; }));
  }
  EXPECT_EQ(focusedPill(*window_, *screen), 2);
  // A tab picked from the keys: they stay on the pill picked.
  pill(*screen, 3)->grab_focus();
  screen->selectTab(3);
  EXPECT_EQ(focusedPill(*window_, *screen), 3);
}

// Narrow, scrolled into the header's collapse, the keys on a tab: a late notice that changes only
// the preview (a new streak) makes the preview again and nothing else; the frame that shows it
// has the preview at its size and the header where it was.
TEST_F(ProfileEditScreenTest, ALateNoticeRemakesOnlyWhatItChanges) {
  signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  ProfileEditScreen* screen = open(600);
  ASSERT_FALSE(screen->wide());
  auto named = [&](const char* n) { return test::findWidgetByName(*screen, n); };
  auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(named("profile-edit-scroll"));
  ASSERT_TRUE(scroll);
  auto adj = scroll->get_vadjustment();
  ASSERT_TRUE(test::runUntil([&] { return adj->get_upper() - adj->get_page_size() > 300; }));
  adj->set_value(100);
  int previewHeight = -1, headerHeight = -1;
  ASSERT_TRUE(test::runUntilPainted(*screen, [&] {
    Gtk::Widget* box = named("profile-edit-header-box");
    Gtk::Widget* preview = named("profile-edit-preview");
    if (!box || !preview) return false;
    previewHeight = preview->get_allocated_height();
    headerHeight = box->get_allocated_height();
    return previewHeight > 1 && headerHeight > static_cast<int>(profile_edit::kHeaderCollapsed) &&
           named("profile-edit-card")->get_allocated_height() > 1;
  }));
  ASSERT_TRUE(pill(*screen, 1));
  pill(*screen, 1)->grab_focus();
  ASSERT_EQ(focusedPill(*window_, *screen), 1);

  Gone preview(named("profile-edit-preview")), card(named("profile-edit-card")),
      tabs(named("profile-edit-tabs")), header(named("profile-edit-header-box"));
  ProfileEditController& c = screen->controller();
  c.currentStreak += 1;
  c.notifyListeners();
  c.notifyListeners();
  int shownPreview = -1, shownHeader = -1;
  ASSERT_TRUE(test::runUntilPainted(*screen, [&] {
    Gtk::Widget* now = named("profile-edit-preview");
    if (!preview() || !now) return false;
    shownPreview = now->get_allocated_height();
    shownHeader = named("profile-edit-header-box")->get_allocated_height();
    return true;
  })) << "the new streak never made the preview again";
  EXPECT_EQ(shownPreview, previewHeight) << "a preview not laid out showed";
  EXPECT_EQ(shownHeader, headerHeight);
  EXPECT_FALSE(card()) << "the cards were made again for a figure they do not show";
  EXPECT_FALSE(tabs());
  EXPECT_FALSE(header());
  EXPECT_EQ(adj->get_value(), 100);
  EXPECT_EQ(focusedPill(*window_, *screen), 1) << "the keys left the tab the student was on";
}

TEST_F(ProfileEditScreenTest, AnUnder14AccountSeesItsBioAndStateLocked) {
  signIn("aluna@pexaro.dev");
  AgeNotifier::instance().update(AgeBracket::under14);
  ProfileEditScreen* screen = open(1280);
  screen->selectTab(3);
  ASSERT_TRUE(test::runUntil(
      [&] { return test::findWidgetByName(*screen, "profile-edit-visibility-bio"); }));
  EXPECT_TRUE(test::findWidgetByText(
      *screen, "Sua bio é só para você e não aparece no seu perfil público."));
  EXPECT_TRUE(test::findWidgetByText(*screen, "Seu estado não aparece no seu perfil público."));
  // A locked row does not toggle when tapped.
  const bool before = screen->controller().showBio;
  ASSERT_TRUE(tapNamed("profile-edit-visibility-bio"));
  test::runFor(std::chrono::milliseconds(100));
  EXPECT_EQ(screen->controller().showBio, before);
  // A free row toggles once per tap.
  const bool streak = screen->controller().showStreak;
  ASSERT_TRUE(tapNamed("profile-edit-visibility-streak"));
  ASSERT_TRUE(test::runUntil([&] { return screen->controller().showStreak != streak; }));
}

// Narrow: the preview header shrinks as the column scrolls, the tab strip pinned right under it,
// the cards moving up under both; the preview fades into the compact bar, and once collapsed the
// header keeps the bar's height.
TEST_F(ProfileEditScreenTest, TheNarrowHeaderCollapsesWithTheTabsPinnedBelowIt) {
  signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  ProfileEditScreen* screen = open(600);
  ASSERT_FALSE(screen->wide());
  // The editor rebuilds its parts as it goes: each is found again when read.
  auto named = [&](const char* name) { return test::findWidgetByName(*screen, name); };
  auto scroll = [&] { return dynamic_cast<Gtk::ScrolledWindow*>(named("profile-edit-scroll")); };
  auto yOf = [&](Gtk::Widget* w) {
    int x = 0, y = 0;
    if (w) w->translate_coordinates(*scroll(), 0, 0, x, y);
    return y;
  };
  auto heightOf = [](Gtk::Widget* w) { return w ? w->get_allocated_height() : -1; };
  ASSERT_TRUE(test::runUntil([&] {
    auto* s = scroll();
    return s && named("profile-edit-header-box") &&
           s->get_vadjustment()->get_upper() - s->get_vadjustment()->get_page_size() > 600;
  }));
  const bool bioLine =
      screen->controller().showBio && !profile_edit::trim(screen->bioText()).empty();
  const double full = profile_edit::previewHeight(screen->controller(), bioLine) + 16;
  int previewHeight = 0;
  struct Case {
    double scroll, header;
    bool previewShown, barShown;
  };
  for (const Case& c : {Case{0, full, true, false}, Case{60, full - 60, true, false},
                        Case{full - 66, 66, false, true}, Case{full + 300, 66, false, true}}) {
    SCOPED_TRACE(c.scroll);
    scroll()->get_vadjustment()->set_value(c.scroll);
    // Read in a painted frame, as the student sees it: a part built since the last frame (a late
    // notice) has no place yet and is never what shows.
    struct Seen {
      int boxY = 0, boxHeight = -1, tabsY = 0, tabsHeight = -1, cardY = 0, previewHeight = -1;
      bool previewShown = false, barShown = false;
    } seen;
    ASSERT_TRUE(test::runUntilPainted(*screen,
                                      [&] {
                                        Gtk::Widget* box = named("profile-edit-header-box");
                                        Gtk::Widget* tabs = named("profile-edit-tabs-header");
                                        Gtk::Widget* preview = named("profile-edit-preview");
                                        if (!box || !tabs || !preview) return false;
                                        seen = {yOf(box),
                                                heightOf(box),
                                                yOf(tabs),
                                                heightOf(tabs),
                                                yOf(named("profile-edit-card")),
                                                heightOf(preview),
                                                preview->get_parent()->get_child_visible(),
                                                named("profile-edit-compact-bar") != nullptr};
                                        return std::abs(seen.boxHeight - c.header) <= 1 &&
                                               seen.tabsY == seen.boxY + seen.boxHeight;
                                      }))
        << seen.boxHeight << " " << seen.tabsY;
    EXPECT_EQ(seen.boxY, 0);
    EXPECT_EQ(seen.tabsHeight, static_cast<int>(profile_edit::kTabsHeader));
    // The first card opens right under the tabs and moves up with the scroll.
    EXPECT_NEAR(seen.cardY, full + profile_edit::kTabsHeader - c.scroll, 1);
    // The preview keeps its size: cut at the header's edge, not squeezed.
    if (c.scroll == 0) previewHeight = seen.previewHeight;
    EXPECT_GT(previewHeight, 1);
    EXPECT_EQ(seen.previewHeight, previewHeight);
    EXPECT_EQ(seen.previewShown, c.previewShown);
    EXPECT_EQ(seen.barShown, c.barShown);
    test::drainMainContext();
    if (const char* dir = std::getenv("PEXARO_SHOT_DIR"))
      test::renderToPng(
          *screen,
          std::string(dir) + "/edit-header-" + std::to_string(static_cast<int>(c.scroll)) + ".png",
          600, 900);
  }
}

// The chosen cover wears its mark at the top right; after a tab change the narrow pills keep
// their labels centred; "Escolher emblemas" stands at the end of the caption's row and the
// olympiads' button ends the tags' row.
TEST_F(ProfileEditScreenTest, CoverMarkCentredPillsAndShowcaseButtonsInTheirRows) {
  signIn("aluna@pexaro.dev");
  ASSERT_TRUE(test::runTask(UserProfileService::instance().getProfile()));
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    delete window_;
    window_ = nullptr;
    ProfileEditScreen* screen = open(width);
    auto named = [&](Gtk::Widget& root, const char* name) {
      Gtk::Widget* w = nullptr;
      test::runUntil([&] {
        w = test::findWidgetByName(root, name);
        return w && w->get_mapped() && w->get_allocated_width() > 1;
      });
      return w;
    };
    Gtk::Widget* cover = named(*screen, "profile-edit-cover-selected");
    ASSERT_TRUE(cover);
    Gtk::Widget* mark = named(*cover, "profile-edit-cover-mark");
    ASSERT_TRUE(mark) << "the chosen cover has no mark";
    int mx = 0, my = 0;
    ASSERT_TRUE(mark->translate_coordinates(*cover, 0, 0, mx, my));
    EXPECT_EQ(my, 6);
    EXPECT_EQ(cover->get_allocated_width() - (mx + mark->get_allocated_width()), 6);
    EXPECT_EQ(mark->get_allocated_width(), 18);
    EXPECT_EQ(test::findAllWidgets(
                  *screen, [](Gtk::Widget& w) { return w.get_name() == "profile-edit-cover-mark"; })
                  .size(),
              1u);

    ASSERT_TRUE(tapNamed("profile-edit-tab", 2));
    ASSERT_TRUE(test::runUntil([&] { return screen->tab() == 2; }));
    auto pillsAtRest = [&] {
      auto all = test::findAllWidgets(*screen, [](Gtk::Widget& w) {
        return w.get_name() == "profile-edit-tab" && w.get_mapped();
      });
      for (Gtk::Widget* p : all) {
        LookMotion* look = LookMotion::find(*p, "pick");
        if (!look || look->animating() || look->value() != look->target()) return false;
      }
      return all.size() == 4;
    };
    // The old and the new pill have eased through their ink change.
    ASSERT_TRUE(test::runUntil(pillsAtRest));
    auto pills = test::findAllWidgets(*screen, [](Gtk::Widget& w) {
      return w.get_name() == "profile-edit-tab" && w.get_mapped();
    });
    ASSERT_EQ(pills.size(), 4u);
    for (Gtk::Widget* p : pills) {
      auto* label = dynamic_cast<Gtk::Label*>(
          test::findWidget(*p, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Label*>(&w); }));
      ASSERT_TRUE(label);
      EXPECT_FLOAT_EQ(label->get_xalign(), 0.5f) << label->get_text() << " left its centre";
    }

    Gtk::Widget* pick = named(*screen, "profile-edit-pick-emblems");
    ASSERT_TRUE(pick);
    ASSERT_TRUE(pick->get_parent());
    EXPECT_EQ(pick->get_parent()->get_name(), "profile-edit-showcase-caption-row");
    int px = 0, py = 0;
    ASSERT_TRUE(pick->translate_coordinates(*pick->get_parent(), 0, 0, px, py));
    EXPECT_EQ(px + pick->get_allocated_width(), pick->get_parent()->get_allocated_width())
        << "the button stands at the row's right end";
    Gtk::Widget* olympiads = named(*screen, "profile-edit-pick-olympiads");
    ASSERT_TRUE(olympiads);
    bool inTags = false;
    for (Gtk::Widget* a = olympiads->get_parent(); a; a = a->get_parent())
      inTags |= a->get_name() == "profile-edit-olympiads";
    EXPECT_TRUE(inTags) << "the olympiads' button sits on a line of its own";
    if (const char* dir = std::getenv("PEXARO_SHOT_DIR")) {
      test::renderToPng(*screen,
                        std::string(dir) + "/edit-vitrine-" + std::to_string(width) + ".png", width,
                        900);
      ASSERT_TRUE(tapNamed("profile-edit-tab", 0));
      ASSERT_TRUE(test::runUntil([&] { return screen->tab() == 0; }));
      ASSERT_TRUE(test::runUntil(pillsAtRest));
      test::renderToPng(
          *screen, std::string(dir) + "/edit-visual-" + std::to_string(width) + ".png", width, 900);
    }
  }
}

// The cards' insets, gaps and type follow the window's width class: 0.95 under 375, 1.1 from 600
// and 1.2 from 1024.
TEST_F(ProfileEditScreenTest, CardSizesScaleWithTheWindowsWidthClass) {
  signIn("aluna@pexaro.dev");
  struct Case {
    int width;
    double scale;
  };
  for (const Case& c : {Case{360, 0.95}, Case{600, 1.1}, Case{1280, 1.2}}) {
    SCOPED_TRACE(c.width);
    delete window_;
    window_ = nullptr;
    ProfileEditScreen* screen = open(c.width);
    auto inset = [&](const char* name) {
      Gtk::Widget* w = nullptr;
      EXPECT_TRUE(test::runUntil([&] {
        w = test::findWidgetByName(*screen, name);
        auto* bin = dynamic_cast<Gtk::Bin*>(w);
        return bin && bin->get_child() && w->get_allocated_width() > 1;
      }));
      auto* bin = dynamic_cast<Gtk::Bin*>(w);
      if (!bin || !bin->get_child()) return -1;
      return bin->get_child()->get_allocation().get_x() - w->get_allocation().get_x();
    };
    EXPECT_NEAR(inset("profile-edit-card"), 20 * c.scale, 1);
    EXPECT_NEAR(inset("profile-edit-avatar"), 14 * c.scale, 1);
    EXPECT_NEAR(inset("profile-edit-avatar-pill"), 12 * c.scale, 1);
    EXPECT_NEAR(inset("profile-edit-name-style-box"), 20 * c.scale, 1);
  }
}

}  // namespace
}  // namespace pexaro
