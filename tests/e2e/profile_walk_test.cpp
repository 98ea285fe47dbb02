// The Me tab and the public profiles through the whole app against the development backend,
// dark only, wide and narrow: aluna's sections, pull to refresh and a return to the tab, a
// mission claimed with its celebration, her followers and following lists with "Remover",
// a friend's profile followed and unfollowed and the report dialog.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "backend/devbackend_process.h"
#include "core/widgets/celebrations.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/exports/card_share_actions.h"
#include "features/exports/image_export_screen.h"
#include "features/user/profile/card/screens/player_card_screen.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/cover/profile_cover_view.h"
#include "features/user/profile/screens/follow_list_screen.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/profile/screens/profile_screens.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/profile_layout.h"
#include "features/user/profile/widgets/showcase/avatar_frame_ring.h"
#include "support/gtk_helpers.h"
#include "support/qr_read.h"

namespace pexaro::test {
namespace {

// The Me tab with its document and its side loads shown.
ProfileScreen* openMe(AppRun& run) {
  EXPECT_TRUE(tapShellTab(run, "Você"));
  EXPECT_TRUE(run.waitForLocation("/eu"));
  ProfileScreen* me = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        me = mappedOf<ProfileScreen>(run);
        return me && me->layout() && me->controller().breakdown && me->controller().xpComparison &&
               !me->controller().loading;
      },
      std::chrono::seconds(30)));
  return me;
}

// The app bar's back control of the page on top: "Voltar" on the wide bar, the arrow below.
bool goBack(AppRun& run) {
  return run.tapFound([&]() -> Gtk::Widget* {
    for (const char* name : {"app-bar-voltar", "app-bar-back"})
      for (Gtk::Widget* w : run.allNamed(name))
        if (w->get_mapped()) return w;
    return nullptr;
  });
}

FollowListScreen* openList(AppRun& run, const char* count) {
  EXPECT_TRUE(run.tap(count));
  FollowListScreen* list = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    list = mappedOf<FollowListScreen>(run);
    return list && !list->loading();
  }));
  return list;
}

void walk(int width) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(360);
  std::shared_ptr<std::vector<std::string>> sounds;
  const std::filesystem::path cards = home.root() / "cartas";
  std::filesystem::create_directories(cards);
  options.beforeStart = [&] {
    sounds = recordSoundEffects();
    // The save dialog answers with a file in the walk's own folder.
    SaveCardAction::setDefaultChooserForTesting(
        [cards](std::string name) -> Task<std::optional<std::string>> {
          co_return (cards / name).string();
        });
  };
  const std::string w = std::to_string(width);
  runApp(home, backend, "profile-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    ProfileScreen* me = openMe(run);
    ASSERT_TRUE(me);
    const std::string own = me->controller().showcase->identity.username;
    EXPECT_TRUE(
        run.waitFor([&] { return me->layout() && me->layout()->wide() == (width >= 700); }));
    EXPECT_TRUE(run.showsSoon("ESTA SEMANA"));
    EXPECT_TRUE(run.showsSoon("Resgatar"));
    EXPECT_TRUE(run.showsSoon("O que fecha esta semana"));
    EXPECT_TRUE(run.showsSoon("Onde você acerta e onde não"));
    EXPECT_TRUE(run.showsSoon("Os dias em que apareceu"));
    EXPECT_TRUE(run.showsSoon("No Pexaro desde "));
    EXPECT_TRUE(run.waitFor([&] { return run.named("profile-activity-heatmap") != nullptr; }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("next-step-card") != nullptr; }));
    run.settle(900);
    expectInk(run.shot("me-top"));

    // The focus mission says its week, Monday to Sunday, beside the timer's Sunday-to-Saturday
    // goal.
    ASSERT_TRUE(run.showsSoon("Some 10 horas no cronômetro de segunda a domingo."));
    run.reveal(*run.shown("Some 10 horas no cronômetro de segunda a domingo."));
    run.settle(300);
    expectInk(run.shot("me-missions"));

    // The completed mission: confetti, the "xp" sound and the toast, then a claimed tile.
    Gtk::Widget* claim = run.named("mission-claim");
    ASSERT_TRUE(claim);
    run.reveal(*claim);
    ASSERT_TRUE(run.tap("mission-claim"));
    ASSERT_TRUE(run.waitFor([&] { return me->layout() && me->layout()->celebrations() == 1; }));
    EXPECT_TRUE(run.showsSoon("Missão concluída · +"));
    EXPECT_TRUE(run.showsSoon("Recompensa resgatada"));
    if (width >= 700) EXPECT_TRUE(me->layout()->confetti().running());
    run.settle(300);
    expectInk(run.shot("me-claimed"));
    EXPECT_TRUE(run.waitFor([&] {
      return std::any_of(sounds->begin(), sounds->end(),
                         [](const std::string& s) { return s.rfind("xp", 0) == 0; });
    }));
    EXPECT_FALSE(me->controller().pendingClaimReward);

    // Lower down: performance, the activity heat map and the XP chart.
    Gtk::Widget* perf = run.named("performance-section");
    ASSERT_TRUE(perf);
    run.reveal(*perf);
    run.settle(1000);
    expectInk(run.shot("me-performance"));
    Gtk::Widget* map = run.named("profile-activity-heatmap");
    ASSERT_TRUE(map);
    run.reveal(*map);
    EXPECT_TRUE(run.waitFor([&] { return run.named("profile-xp-chart") != nullptr; }));
    run.settle(1000);
    expectInk(run.shot("me-activity"));
    // A tap on this week's Monday reads its day out in the page's tooltip, over the cell.
    if (auto* heat = dynamic_cast<ProfileActivityHeatmap*>(map)) {
      Gtk::Widget* grid = run.named("heatmap-grid");
      ASSERT_TRUE(grid);
      const double step = heat->cellSize() + 3;
      ASSERT_TRUE(run.clickAt(*grid, 29 + (heat->columns() - 1) * step + heat->cellSize() / 2,
                              18 + heat->cellSize() / 2));
      EXPECT_TRUE(run.waitFor([&] { return run.named("heatmap-tooltip") != nullptr; }));
      expectInk(run.shot("me-activity-day"));
    }
    me->layout()->scroller().get_vadjustment()->set_value(0);

    // Pull to refresh keeps the page and the tab comes back as it was.
    ASSERT_TRUE(pullToRefresh(run));
    EXPECT_TRUE(run.showsSoon("ESTA SEMANA"));
    // The narrow bottom bar hides while the page is scrolled down: back to the top first.
    me->layout()->scroller().get_vadjustment()->set_value(0);
    run.settle(400);
    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    me = openMe(run);
    ASSERT_TRUE(me);
    EXPECT_TRUE(run.showsSoon("Recompensa resgatada"));

    // The player card from its banner: the pack opens, the card is saved as a 1200 x 1920 PNG.
    Gtk::Widget* banner = run.named("player-card-banner");
    ASSERT_TRUE(banner);
    run.reveal(*banner);
    EXPECT_TRUE(run.showsSoon("Ver carta"));
    ASSERT_TRUE(run.tap("player-card-banner"));
    PlayerCardScreen* card = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          card = mappedOf<PlayerCardScreen>(run);
          return card && card->exportScreen() && run.named("image-export-card");
        },
        std::chrono::seconds(30)));
    expectInk(run.shot("card-pack", 250));
    ASSERT_TRUE(run.waitFor([&] { return card->exportScreen()->visibleActions().has_value(); }));
    run.settle(1800);
    EXPECT_TRUE(run.shows("Sua Carta Pexaro"));
    expectInk(run.shot("card"));
    if (width >= 700)
      ASSERT_TRUE(run.pressKey(GDK_KEY_s, GDK_CONTROL_MASK));
    else
      ASSERT_TRUE(run.tap("Salvar PNG"));
    ASSERT_TRUE(run.showsSoon("Salvo em "));
    std::filesystem::path saved;
    for (const auto& e : std::filesystem::directory_iterator(cards)) saved = e.path();
    EXPECT_EQ(saved.filename().string().rfind("pexaro_carta_", 0), 0u) << saved;
    const PngPixels png = readPng(saved);
    EXPECT_EQ(png.width, 1200);
    EXPECT_EQ(png.height, 1920);
    // Its code, and the address line under it, name the web address of the backend this run
    // talks to, not the build's default.
    EXPECT_EQ(test::zbarDecode(saved), backend.url() + "/profile/aluna");
    run.settle(300);
    expectInk(run.shot("card-saved"));
    if (width >= 700)
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    else
      ASSERT_TRUE(run.tap("image-export-close"));
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<PlayerCardScreen>(run) == nullptr; }));

    // Her followers: "Remover" on every row, and a removal drops the row.
    run.reveal(*run.named("profile-followers"));
    FollowListScreen* followers = openList(run, "profile-followers");
    ASSERT_TRUE(followers);
    EXPECT_EQ(run.location(), "/profile/" + own + "/seguidores");
    EXPECT_TRUE(run.showsSoon("Seguidores de @" + own));
    ASSERT_FALSE(followers->users().empty());
    EXPECT_TRUE(followers->isOwnProfile());
    const std::size_t before = followers->users().size();
    EXPECT_TRUE(run.waitFor([&] { return run.named("follow-row-remove") != nullptr; }));
    run.settle(300);
    expectInk(run.shot("followers"));
    ASSERT_TRUE(run.tap("follow-row-remove"));
    ASSERT_TRUE(run.waitFor([&] { return followers->users().size() == before - 1; }));
    ASSERT_TRUE(goBack(run));
    ASSERT_TRUE(run.waitForLocation("/eu"));

    // Her following list, and a friend's profile from it.
    me = openMe(run);
    ASSERT_TRUE(me);
    run.reveal(*run.named("profile-following"));
    FollowListScreen* following = openList(run, "profile-following");
    ASSERT_TRUE(following);
    EXPECT_TRUE(run.showsSoon("Seguindo de @" + own));
    EXPECT_TRUE(run.waitFor([&] { return run.named("follow-row-unfollow") != nullptr; }));
    run.settle(300);
    expectInk(run.shot("following"));
    const std::string friendName = following->users().front().username;
    ASSERT_TRUE(run.tap("follow-row"));
    ProfileViewScreen* view = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          view = mappedOf<ProfileViewScreen>(run);
          return view && view->layout() && !view->controller().loading;
        },
        std::chrono::seconds(30)));
    EXPECT_TRUE(run.location().rfind("/profile/", 0) == 0);
    EXPECT_EQ(view->title(), "@" + view->controller().showcase->identity.username);
    EXPECT_FALSE(view->controller().showcase->isOwner);
    (void)friendName;
    run.settle(900);
    expectInk(run.shot("friend"));

    // Unfollow and follow again: the button follows the backend's answer.
    const bool wasFollowing = view->controller().showcase->identity.isFollowing;
    ASSERT_TRUE(run.tap(wasFollowing ? "profile-unfollow" : "profile-follow"));
    ASSERT_TRUE(run.waitFor([&] {
      return !view->controller().followBusy &&
             view->controller().showcase->identity.isFollowing != wasFollowing;
    }));
    ASSERT_TRUE(run.waitFor([&] {
      return run.named(wasFollowing ? "profile-follow" : "profile-unfollow") != nullptr;
    }));
    ASSERT_TRUE(run.tap(wasFollowing ? "profile-follow" : "profile-unfollow"));
    ASSERT_TRUE(run.waitFor([&] {
      return !view->controller().followBusy &&
             view->controller().showcase->identity.isFollowing == wasFollowing;
    }));

    // The report dialog of the profile.
    ASSERT_TRUE(run.tap(width >= 1024 ? "Denunciar" : "profile-report"));
    EXPECT_TRUE(run.showsSoon("@" + view->controller().showcase->identity.username));
    run.settle(400);
    expectInk(run.shot("report"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
  });
}

// The `n`th widget of that name, brought into view first.
bool tapNth(AppRun& run, const char* name, std::size_t n) {
  auto all = run.allNamed(name);
  if (all.size() <= n) return false;
  run.reveal(*all[n]);
  run.settle(200);
  return run.tapFound([&]() -> Gtk::Widget* {
    auto again = run.allNamed(name);
    return again.size() > n ? again[n] : nullptr;
  });
}

// Watches every frame of the window from its making on: whether a shown cover played its intro
// and whether a shown frame ring spun.
class MotionWatch {
 public:
  explicit MotionWatch(AppRun& run)
      : window_(GTK_WIDGET(run.window().gobj())),
        spinsBefore_(AvatarFrameRing::spinsStartedForTesting()) {
    id_ = gtk_widget_add_tick_callback(window_, &MotionWatch::tick, this, nullptr);
  }
  ~MotionWatch() { gtk_widget_remove_tick_callback(window_, id_); }
  MotionWatch(const MotionWatch&) = delete;
  MotionWatch& operator=(const MotionWatch&) = delete;
  void reset() {
    coverPlayed = ringSpunSeen_ = false;
    spinsBefore_ = AvatarFrameRing::spinsStartedForTesting();
  }
  // A ring seen spinning, or one that started its spin and was rebuilt before a frame showed it.
  bool ringSpun() const {
    return ringSpunSeen_ || AvatarFrameRing::spinsStartedForTesting() > spinsBefore_;
  }
  bool coverPlayed = false;

 private:
  static gboolean tick(GtkWidget* window, GdkFrameClock*, gpointer data) {
    auto* self = static_cast<MotionWatch*>(data);
    for (Gtk::Widget* w : findAllWidgets(*Glib::wrap(window), [](Gtk::Widget& x) {
           return x.get_mapped() &&
                  (dynamic_cast<ProfileCoverView*>(&x) || dynamic_cast<AvatarFrameRing*>(&x));
         })) {
      if (auto* c = dynamic_cast<ProfileCoverView*>(w); c && c->introRunning())
        self->coverPlayed = true;
      // A loaded machine's frame can outlast the whole spin: one started counts too.
      if (auto* r = dynamic_cast<AvatarFrameRing*>(w); r && (r->spinning() || r->spinStarted()))
        self->ringSpunSeen_ = true;
    }
    return G_SOURCE_CONTINUE;
  }
  GtkWidget* window_;
  int spinsBefore_ = 0;
  bool ringSpunSeen_ = false;
  guint id_ = 0;
};

// The chip of the declared result whose olympiad is exactly `shortName`.
Gtk::Widget* medalChipOf(AppRun& run, const std::string& shortName) {
  for (Gtk::Widget* chip : run.allNamed("olympics-medal-chip"))
    if (!findAllWidgets(*chip, [&](Gtk::Widget& x) {
           return widgetText(x).rfind(shortName + " ", 0) == 0;
         }).empty())
      return chip;
  return nullptr;
}

// The editor: tabs, pickers and the live preview, the save bar, the back guard kept and then a
// save that lands on the Me tab with its toast; a second visit discarded from the save bar.
void editWalk(int width) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  const std::string w = std::to_string(width);
  runApp(home, backend, "profile-edit-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    ProfileScreen* me = openMe(run);
    ASSERT_TRUE(me);
    EXPECT_TRUE(run.showsSoon(width >= 700 ? "Editar perfil" : "Editar"));
    auto openEditor = [&]() -> ProfileEditScreen* {
      EXPECT_TRUE(run.tap("profile-edit"));
      EXPECT_TRUE(run.waitForLocation("/eu/edit"));
      ProfileEditScreen* editor = nullptr;
      EXPECT_TRUE(run.waitFor([&] {
        editor = mappedOf<ProfileEditScreen>(run);
        return editor && !editor->controller().loading && run.named("profile-edit-cards");
      }));
      return editor;
    };
    ProfileEditScreen* editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->wide(), width >= 700);
    EXPECT_TRUE(run.showsSoon("COMO OS OUTROS VEEM"));
    EXPECT_FALSE(editor->controller().isDirty());
    EXPECT_EQ(run.named("profile-edit-save-bar"), nullptr);
    run.settle(500);
    expectInk(run.shot("edit-visual"));

    if (width < 700) {
      // The wheel over the preview scrolls the cards: the header shrinks into its compact bar
      // with the tabs pinned under it, and opens again at the top.
      Gtk::Widget* head = run.named("profile-edit-header-box");
      ASSERT_TRUE(head);
      const int full = head->get_allocated_height();
      ASSERT_TRUE(run.wheelAt(*head, -1, 40, 6));
      ASSERT_TRUE(run.waitFor([&] {
        Gtk::Widget* h = run.named("profile-edit-header-box");
        return h && h->get_allocated_height() <= 67 && run.named("profile-edit-compact-bar");
      }));
      Gtk::Widget* tabs = run.named("profile-edit-tabs-header");
      ASSERT_TRUE(tabs);
      int x = 0, y = 0;
      ASSERT_TRUE(tabs->translate_coordinates(*run.named("profile-edit-header"), 0, 0, x, y));
      EXPECT_NEAR(y, 66, 1);
      run.settle(300);
      expectInk(run.shot("edit-collapsed"));
      ASSERT_TRUE(run.wheelAt(*run.named("profile-edit-header-box"), -1, 30, -12));
      ASSERT_TRUE(run.waitFor([&] {
        Gtk::Widget* h = run.named("profile-edit-header-box");
        return h && h->get_allocated_height() == full && !run.named("profile-edit-compact-bar");
      }));
    }

    // A colour, a cover, a frame and a name style: the preview follows, the save bar comes up.
    const auto seeded = editor->controller().accentColor;
    ASSERT_TRUE(tapNth(run, "profile-edit-swatch", 3));
    ASSERT_TRUE(run.waitFor([&] { return editor->controller().accentColor != seeded; }));
    EXPECT_TRUE(run.showsSoon("Você mexeu no perfil"));
    const std::string accent = *editor->controller().accentColor;
    const std::string before = editor->controller().coverTheme;
    ASSERT_TRUE(tapNth(run, "profile-edit-cover", before == "meridianos" ? 5 : 4));
    ASSERT_TRUE(run.waitFor([&] { return editor->controller().coverTheme != before; }));
    const std::string cover = editor->controller().coverTheme;
    if (width < 700) {
      // Scrolled down to the thumbnails the header holds only its bar: back up to the preview.
      ASSERT_TRUE(run.wheelAt(*run.named("profile-edit-header-box"), -1, 30, -20));
      ASSERT_TRUE(run.waitFor([&] { return run.named("profile-edit-compact-bar") == nullptr; }));
    }
    // The preview's cover is the chosen one and comes to rest.
    ProfileCoverView* preview = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      preview = mappedOf<ProfileCoverView>(run);
      return preview && preview->coverKey() == cover && preview->progress() == 1;
    }));
    Gtk::Widget* frames = run.named("profile-edit-frames");
    ASSERT_TRUE(frames);
    run.reveal(*frames);
    ASSERT_TRUE(tapNth(run, "profile-edit-frame", 2));
    ASSERT_TRUE(run.waitFor([&] { return editor->controller().frame != AvatarFrame::nivel; }));
    ASSERT_TRUE(run.tap("Dourado"));
    ASSERT_TRUE(
        run.waitFor([&] { return editor->controller().nameStyle.style == NameStyle::gold; }));
    EXPECT_TRUE(run.showsSoon("Velocidade"));
    run.settle(400);
    expectInk(run.shot("edit-picked"));

    // About: the bio feeds the preview; showcase and privacy tabs.
    ASSERT_TRUE(run.tap("Sobre"));
    ASSERT_TRUE(run.waitFor([&] { return editor->tab() == 1; }));
    ASSERT_TRUE(run.typeInto(editor->bioField(), " Rumo à OBMEP!"));
    EXPECT_TRUE(run.waitFor(
        [&] { return editor->controller().bioDraft.find("OBMEP") != std::string::npos; }));
    // Typing rebuilds the preview around the same cover, which does not play again.
    EXPECT_EQ(mappedOf<ProfileCoverView>(run), preview);
    EXPECT_EQ(preview->progress(), 1);
    EXPECT_FALSE(preview->introRunning());
    run.settle(300);
    expectInk(run.shot("edit-about"));
    ASSERT_TRUE(run.tap("Vitrine"));
    ASSERT_TRUE(run.waitFor([&] { return editor->tab() == 2; }));
    EXPECT_TRUE(run.showsSoon("TÍTULO"));
    EXPECT_TRUE(run.showsSoon("EM DESTAQUE"));
    // One title is worn at a time: the league's own title is one chip, not two.
    EXPECT_LE(run.allNamed("profile-edit-title-selected").size(), 1u);
    run.settle(300);
    expectInk(run.shot("edit-showcase"));
    ASSERT_TRUE(run.tap("Privacidade"));
    ASSERT_TRUE(run.waitFor([&] { return editor->tab() == 3; }));
    EXPECT_TRUE(run.showsSoon("Mapa de atividade"));
    const bool streak = editor->controller().showStreak;
    Gtk::Widget* row = run.named("profile-edit-visibility-streak");
    ASSERT_TRUE(row);
    run.reveal(*row);
    ASSERT_TRUE(run.tap("profile-edit-visibility-streak"));
    ASSERT_TRUE(run.waitFor([&] { return editor->controller().showStreak != streak; }));
    run.settle(300);
    expectInk(run.shot("edit-privacy"));

    // Back with unsaved edits asks first; "Continuar editando" keeps everything.
    ASSERT_TRUE(goBack(run));
    ASSERT_TRUE(run.showsSoon("Descartar alterações?"));
    run.settle(300);
    expectInk(run.shot("edit-back-guard"));
    ASSERT_TRUE(run.tap("Continuar editando"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Descartar alterações?"); }));
    EXPECT_EQ(run.location(), "/eu/edit");
    EXPECT_TRUE(editor->controller().isDirty());

    // Saved: back on the Me tab with the toast and the new colour.
    MotionWatch motion(run);
    ASSERT_TRUE(run.tap("profile-edit-save"));
    ASSERT_TRUE(run.showsSoon("Perfil salvo"));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    me = openMe(run);
    ASSERT_TRUE(me);
    EXPECT_TRUE(run.waitFor([&] {
      return me->controller().showcase &&
             me->controller().showcase->identity.accentColor.value_or("") == accent &&
             me->controller().showcase->identity.coverTheme == cover;
    }));
    // The profile shows the saved cover.
    ProfileCoverView* shown = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      shown = mappedOf<ProfileCoverView>(run);
      return shown && shown->coverKey() == cover && shown->progress() == 1;
    }));
    // The Me tab's cover, kept from before, played the new cover's intro.
    EXPECT_TRUE(motion.coverPlayed);
    run.settle(600);
    expectInk(run.shot("me-after-save"));

    // A second visit: an edit discarded from the save bar leaves nothing behind.
    editor = openEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(tapNth(run, "profile-edit-swatch", 6));
    ASSERT_TRUE(run.waitFor([&] { return run.named("profile-edit-discard") != nullptr; }));
    ASSERT_TRUE(run.tap("profile-edit-discard"));
    ASSERT_TRUE(run.showsSoon("Descartar alterações?"));
    // The dialog's "Descartar", not the save bar's under it.
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (Gtk::Widget* w : findAllWidgets(run.window(), [](Gtk::Widget& x) {
             return x.get_mapped() && widgetText(x) == "Descartar";
           })) {
        bool inBar = false;
        for (Gtk::Widget* p = w; p; p = p->get_parent())
          inBar |= p->get_name() == "profile-edit-save-bar";
        if (!inBar) return w;
      }
      return nullptr;
    }));
    ASSERT_TRUE(run.waitForLocation("/eu"));
  });
}

// A rival on the exams' history opens that student's public profile.
TEST(ProfileWalk, ARivalOnTheHistoryOpensTheirProfile) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.height = 860;
  runApp(home, backend, "profile-rival-1280", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/simulations/history");
    ASSERT_TRUE(run.waitForLocation("/simulations/history"));
    ASSERT_TRUE(run.showsSoon("Rivais"));
    ASSERT_TRUE(run.tap("Rivais"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("rival-face") != nullptr; }));
    run.settle(400);
    ASSERT_TRUE(run.tap("rival-face"));
    ProfileViewScreen* view = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          view = mappedOf<ProfileViewScreen>(run);
          return view && view->layout() && !view->controller().loading;
        },
        std::chrono::seconds(30)));
    EXPECT_EQ(run.location().rfind("/profile/", 0), 0u) << run.location();
    EXPECT_FALSE(view->controller().showcase->isOwner);
    run.settle(600);
    expectInk(run.shot("rival-profile"));
  });
}

// The showcase boards of the own profile and a classmate's: a goal added, a fourth refused, a
// declared result edited and another declared, emblems pinned from the shelf, featured
// olympiads and emblems picked in the editor; then Marina's boards in visitor wording.
void showcaseWalk(int width) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  // A fresh start of the app: no ring has spun yet (an earlier walk of this process showed hers).
  options.beforeStart = [] { AvatarFrameRing::resetSpinsForTesting(); };
  const std::string w = std::to_string(width);
  runApp(home, backend, "profile-showcase-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    MotionWatch motion(run);
    ProfileScreen* me = openMe(run);
    ASSERT_TRUE(me);
    // The cover's intro and the aurora frame's spin play once, then stand at rest.
    ProfileCoverView* cover = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      cover = mappedOf<ProfileCoverView>(run);
      auto* ring = mappedOf<AvatarFrameRing>(run);
      return cover && ring && cover->progress() == 1 && !cover->introRunning() &&
             !ring->spinning() && ring->turns() == 0;
    }));
    EXPECT_TRUE(motion.coverPlayed);
    EXPECT_TRUE(motion.ringSpun());
    EXPECT_EQ(mappedOf<AvatarFrameRing>(run)->frame(), AvatarFrame::aurora);
    // The hero: the owner's glass button and level card, her featured olympiads.
    EXPECT_TRUE(run.showsSoon(width >= 700 ? "Editar perfil" : "Editar"));
    EXPECT_TRUE(run.waitFor([&] { return run.named("profile-level-card") != nullptr; }));
    EXPECT_EQ(run.allNamed("hero-olympiad-tag").size(), 3u);
    EXPECT_TRUE(run.showsSoon("Liga "));
    me->layout()->scroller().get_vadjustment()->set_value(0);
    run.settle(600);
    expectInk(run.shot("showcase-hero"));
    for (const char* t : {"Seus emblemas", "Suas melhores marcas", "Sua jornada olímpica",
                          "MIRANDO", "MEDALHAS", "Você escolhe o que fica na frente.",
                          "Você declara os seus resultados. Coloque só o que é verdade."})
      EXPECT_TRUE(run.showsSoon(t)) << t;
    // Her records, this week's focus place and her OBMEP goal's countdown, from her rows.
    for (const char* t : {"Sessão mais longa", "Mais questões num dia", "esta semana", "Faltam "})
      EXPECT_TRUE(run.showsSoon(t)) << t;
    if (Gtk::Widget* records = run.named("showcase-records")) {
      run.reveal(*records);
      run.settle(500);
      expectInk(run.shot("showcase-records"));
    }
    auto goals = [&] { return run.allNamed("olympics-goal-card").size(); };
    auto medals = [&] { return run.allNamed("olympics-medal-chip").size(); };
    Gtk::Widget* shelf = run.named("showcase-shelf");
    ASSERT_TRUE(shelf);
    run.reveal(*shelf);
    run.settle(500);
    expectInk(run.shot("showcase-shelf"));
    Gtk::Widget* board = run.named("showcase-olympics");
    ASSERT_TRUE(board);
    run.reveal(*board);
    EXPECT_EQ(goals(), 2u);
    EXPECT_EQ(medals(), 2u);
    run.settle(500);
    expectInk(run.shot("showcase-olympics"));

    // A third goal; then "Novo objetivo" is gone. The page is built again around the same
    // cover, and neither the cover nor the ring plays again.
    motion.reset();
    ASSERT_TRUE(run.tap("olympics-new-goal"));
    ASSERT_TRUE(run.showsSoon("Novo objetivo"));
    ASSERT_TRUE(run.tap("goal-kind-metric"));
    ASSERT_TRUE(run.tap("goal-metric-questions"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("goal-value-1000-selected") != nullptr; }));
    run.settle(300);
    expectInk(run.shot("showcase-goal-editor"));
    ASSERT_TRUE(run.tap("editor-save"));
    ASSERT_TRUE(run.waitFor([&] { return goals() == 3u; }, std::chrono::seconds(30)));
    EXPECT_TRUE(run.showsSoon("1.000 questões em "));
    EXPECT_FALSE(run.named("olympics-new-goal"));
    EXPECT_EQ(mappedOf<ProfileCoverView>(run), cover);
    EXPECT_FALSE(motion.coverPlayed);
    EXPECT_FALSE(motion.ringSpun());

    // The new goal edited into a streak (no year offered for it).
    ASSERT_TRUE(tapNth(run, "olympics-goal-card", 2));
    ASSERT_TRUE(run.showsSoon("Editar objetivo"));
    ASSERT_TRUE(run.tap("goal-metric-streak"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("goal-value-30-selected") != nullptr; }));
    EXPECT_FALSE(run.shows("EM QUE ANO"));
    ASSERT_TRUE(run.tap("editor-save"));
    ASSERT_TRUE(run.showsSoon("Ofensiva de 30 dias", std::chrono::seconds(30)));

    // Deleted from its editor, at once.
    ASSERT_TRUE(tapNth(run, "olympics-goal-card", 2));
    ASSERT_TRUE(run.showsSoon("Editar objetivo"));
    ASSERT_TRUE(run.tap("editor-delete"));
    ASSERT_TRUE(run.waitFor([&] { return goals() == 2u; }, std::chrono::seconds(30)));
    EXPECT_TRUE(run.waitFor([&] { return !run.shows("Ofensiva de 30 dias"); }));

    // A fourth refused: another device adds a goal while the editor is open, and the backend
    // refuses this one with its message; the editor stays open with the choices made.
    ASSERT_TRUE(run.tap("olympics-new-goal"));
    ASSERT_TRUE(run.showsSoon("Novo objetivo"));
    ASSERT_TRUE(run.tap("goal-kind-metric"));
    ASSERT_TRUE(run.tap("goal-metric-level"));
    ASSERT_TRUE(run.tap("goal-value-35"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("goal-value-35-selected") != nullptr; }));
    const int year = me->controller().showcase->olympics.goals->at(0).year;
    run.rpc(
        "save_profile_goal",
        {{"p_goal",
          {{"kind", "metric"}, {"year", year}, {"metric", "questions"}, {"target_value", 500}}}});
    ASSERT_TRUE(run.tap("editor-save"));
    ASSERT_TRUE(run.showsSoon("Você já tem 3 objetivos. Apague um para criar outro.",
                              std::chrono::seconds(30)));
    EXPECT_TRUE(run.named("goal-value-35-selected"));
    run.settle(300);
    expectInk(run.shot("showcase-goal-refused"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return run.named("goal-editor") == nullptr; }));

    // A declared result changed, then a new one declared with the list's search.
    board = run.named("showcase-olympics");
    ASSERT_TRUE(board);
    run.reveal(*board);
    ASSERT_TRUE(tapNth(run, "olympics-medal-chip", 0));
    ASSERT_TRUE(run.showsSoon("Editar resultado"));
    ASSERT_TRUE(run.tap("medal-result-ouro"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("medal-result-ouro-selected") != nullptr; }));
    ASSERT_TRUE(run.tap("editor-save"));
    ASSERT_TRUE(run.showsSoon("1 ouro", std::chrono::seconds(30)));
    ASSERT_TRUE(run.tap("olympics-add-medal"));
    ASSERT_TRUE(run.showsSoon("Novo resultado"));
    ASSERT_TRUE(run.tap("medal-result-prata"));
    ASSERT_TRUE(run.type("olympiad-pick-search", "química"));
    // The row whose short name is exactly OBQ (OBQjr is found too).
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (Gtk::Widget* row : run.allNamed("olympiad-pick-row"))
        if (!findAllWidgets(*row, [](Gtk::Widget& x) { return widgetText(x) == "OBQ"; }).empty())
          return row;
      return nullptr;
    }));
    ASSERT_TRUE(run.waitFor([&] { return run.named("olympiad-pick-row-selected") != nullptr; }));
    run.settle(300);
    expectInk(run.shot("showcase-medal-editor"));
    ASSERT_TRUE(run.tap("editor-save"));
    ASSERT_TRUE(run.waitFor([&] { return medals() == 3u; }, std::chrono::seconds(30)));
    EXPECT_TRUE(run.showsSoon("1 prata"));

    // That result deleted again from its editor.
    board = run.named("showcase-olympics");
    ASSERT_TRUE(board);
    run.reveal(*board);
    ASSERT_TRUE(run.tapFound([&] { return medalChipOf(run, "OBQ"); }));
    ASSERT_TRUE(run.showsSoon("Editar resultado"));
    ASSERT_TRUE(run.tap("editor-delete"));
    ASSERT_TRUE(run.waitFor([&] { return medals() == 2u; }, std::chrono::seconds(30)));
    EXPECT_FALSE(run.shows("1 prata"));

    // Emblems pinned from the shelf.
    shelf = run.named("showcase-shelf");
    ASSERT_TRUE(shelf);
    run.reveal(*shelf);
    ASSERT_TRUE(run.tap("showcase-shelf-pick"));
    ASSERT_TRUE(run.showsSoon("Sua vitrine"));
    ASSERT_TRUE(run.waitFor([&] { return !run.allNamed("emblem-pick-tile").empty(); }));
    // One pin off, another on: the count follows each tap.
    const std::size_t pinned = run.allNamed("emblem-pick-tile-picked").size();
    auto count = [](std::size_t n) { return std::to_string(n) + " de 3"; };
    EXPECT_TRUE(run.showsSoon(count(pinned)));
    std::size_t after = pinned;
    if (pinned > 0) {
      ASSERT_TRUE(run.tap("emblem-pick-tile-picked"));
      ASSERT_TRUE(run.showsSoon(count(--after)));
    }
    ASSERT_TRUE(run.tap("emblem-pick-tile"));
    ASSERT_TRUE(run.showsSoon(count(++after)));
    run.settle(300);
    expectInk(run.shot("showcase-emblem-picker"));
    ASSERT_TRUE(run.tap("Fixar na vitrine"));
    ASSERT_TRUE(run.showsSoon("Vitrine atualizada"));
    ASSERT_TRUE(run.waitFor([&] { return run.allNamed("showcase-shelf-slot").size() == 3 - after; },
                            std::chrono::seconds(30)));

    // The editor's pickers: four featured olympiads and the emblems.
    ASSERT_TRUE(run.tap("profile-edit"));
    ASSERT_TRUE(run.waitForLocation("/eu/edit"));
    ProfileEditScreen* editor = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      editor = mappedOf<ProfileEditScreen>(run);
      return editor && !editor->controller().loading && run.named("profile-edit-cards");
    }));
    ASSERT_TRUE(run.tap("Vitrine"));
    ASSERT_TRUE(run.waitFor([&] { return editor->tab() == 2; }));
    Gtk::Widget* pickOly = run.named("profile-edit-pick-olympiads");
    ASSERT_TRUE(pickOly);
    run.reveal(*pickOly);
    ASSERT_TRUE(run.tap("profile-edit-pick-olympiads"));
    ASSERT_TRUE(run.showsSoon("Suas olimpíadas"));
    ASSERT_TRUE(run.showsSoon("3 de 4"));
    ASSERT_TRUE(run.type("olympiad-pick-search", "OBA"));
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (Gtk::Widget* row : run.allNamed("olympiad-pick-row"))
        if (!findAllWidgets(*row, [](Gtk::Widget& x) { return widgetText(x) == "OBA"; }).empty())
          return row;
      return nullptr;
    }));
    ASSERT_TRUE(run.showsSoon("4 de 4"));
    run.settle(300);
    expectInk(run.shot("showcase-featured-picker"));
    ASSERT_TRUE(run.tap("Usar estas"));
    ASSERT_TRUE(run.waitFor([&] { return editor->controller().featuredOlympiads.size() == 4u; }));
    Gtk::Widget* pickEmblems = run.named("profile-edit-pick-emblems");
    ASSERT_TRUE(pickEmblems);
    run.reveal(*pickEmblems);
    ASSERT_TRUE(run.tap("profile-edit-pick-emblems"));
    ASSERT_TRUE(run.waitFor([&] { return !run.allNamed("emblem-pick-tile-picked").empty(); }));
    ASSERT_TRUE(run.tap("emblem-pick-tile-picked"));
    ASSERT_TRUE(run.showsSoon(count(after - 1)));
    ASSERT_TRUE(run.tap("Fixar na vitrine"));
    ASSERT_TRUE(run.waitFor([&] { return editor->controller().showcase.size() == after - 1; }));
    // The records hidden from visitors.
    ASSERT_TRUE(run.tap("Privacidade"));
    ASSERT_TRUE(run.waitFor([&] { return editor->tab() == 3; }));
    Gtk::Widget* records = run.named("profile-edit-visibility-records");
    ASSERT_TRUE(records);
    // In the middle of its page: at the page's foot the save bar lies over it.
    for (Gtk::Widget* p = records->get_parent(); p; p = p->get_parent())
      if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(p)) {
        int x = 0, y = 0;
        records->translate_coordinates(*scroller, 0, 0, x, y);
        auto adj = scroller->get_vadjustment();
        adj->set_value(std::clamp(adj->get_value() + y - scroller->get_allocated_height() / 2.0,
                                  adj->get_lower(), adj->get_upper() - adj->get_page_size()));
        break;
      }
    run.awaitLayout();
    ASSERT_TRUE(run.tap("profile-edit-visibility-records"));
    ASSERT_TRUE(run.waitFor([&] { return !editor->controller().showRecords; }));
    ASSERT_TRUE(run.tap("profile-edit-save"));
    ASSERT_TRUE(run.showsSoon("Perfil salvo"));
    ASSERT_TRUE(run.waitForLocation("/eu"));

    // Her own page says so on the records board, in the owner's words.
    me = openMe(run);
    ASSERT_TRUE(me);
    Gtk::Widget* recordsBoard = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          recordsBoard = run.named("showcase-records");
          return recordsBoard && !me->controller().showcase->visibility.records &&
                 !findAllWidgets(*recordsBoard, [](Gtk::Widget& x) {
                    return x.get_mapped() && widgetText(x) == "Só você vê";
                  }).empty();
        },
        std::chrono::seconds(30)));
    EXPECT_TRUE(run.shows("Suas melhores marcas"));
    run.reveal(*recordsBoard);
    run.settle(500);
    expectInk(run.shot("showcase-only-you"));

    // Marina's profile: visitor wording, her boards, her bio as she typed it.
    run.router().push("/profile/marina.costa");
    ProfileViewScreen* view = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          view = mappedOf<ProfileViewScreen>(run);
          return view && view->layout() && !view->controller().loading;
        },
        std::chrono::seconds(30)));
    for (const char* t : {"Matemática <b>todo dia</b> & astronomia nas férias.", "Emblemas",
                          "Jornada olímpica", "Resultados declarados pelo aluno."})
      EXPECT_TRUE(run.showsSoon(t)) << t;
    // The page under hers is the own profile: look inside hers only.
    auto inView = [&](const char* name) {
      return !findAllWidgets(*view, [&](Gtk::Widget& x) { return x.get_name() == name; }).empty();
    };
    EXPECT_TRUE(inView("showcase-olympics"));
    EXPECT_FALSE(inView("olympics-new-goal"));
    EXPECT_FALSE(inView("olympics-add-medal"));
    EXPECT_FALSE(inView("showcase-shelf-pick"));
    run.settle(600);
    expectInk(run.shot("showcase-classmate"));
    board = findAllWidgets(*view, [](Gtk::Widget& x) {
              return x.get_name() == "showcase-olympics";
            }).front();
    run.reveal(*board);
    run.settle(500);
    expectInk(run.shot("showcase-classmate-boards"));
  });
}

TEST(ProfileWalk, ShowcaseWide) {
  showcaseWalk(1280);
}
TEST(ProfileWalk, ShowcaseNarrow) {
  showcaseWalk(600);
}

TEST(ProfileEditWalk, Wide) {
  editWalk(1280);
}
TEST(ProfileEditWalk, Narrow) {
  editWalk(600);
}

TEST(ProfileWalk, Wide) {
  walk(1280);
}
TEST(ProfileWalk, Narrow) {
  walk(600);
}

}  // namespace
}  // namespace pexaro::test
