// The achievement views under Xvfb: the unlock toasts one after the other, marked before they
// leave the queue; the cards as the grid rebinds them; medallions of every tier; and the two
// achievement screens' loading, error, empty and filled states.
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/async/completer.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "features/user/achievements/screens/achievements_screen.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/achievements/widgets/achievement_card.h"
#include "features/user/achievements/widgets/achievement_unlock_overlay.h"
#include "features/user/achievements/widgets/emblem_medallion.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::findWidgetContainingText;
using test::processGtkEvents;

std::filesystem::path achShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "achievements";
  std::filesystem::create_directories(dir);
  return dir;
}

// The id is moved in first and the code built from a.id, because the parameter may be empty after
// the move. The fixed reward of 40 is what the tests look for as "+40 XP".
Achievement achItem(std::string id, std::string name, bool unlocked) {
  Achievement a;
  a.id = std::move(id);
  a.code = "c-" + a.id;
  a.name = std::move(name);
  a.isUnlocked = unlocked;
  a.xpReward = 40;
  a.color = 0xFF4FB3F6;
  return a;
}

class AchievementWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    static bool fonts = [] {
      registerAppFonts(defaultFontsDir());
      // The app's text rendering, which the drawn word spaces depend on.
      installAppTheme();
      return true;
    }();
    (void)fonts;
    // Tests run without motion unless they switch it on themselves; the flag is shared by the
    // process, so TearDown puts it back to false for whatever runs next.
    MotionPreferences::setAppReduced(true);
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

// The root in small: an overlay host around the unlock overlay around a page.
struct ToastStage {
  Gtk::OffscreenWindow window;
  OverlayHost host;
  Gtk::Label page{"Hoje"};
  AchievementNotifier queue;
  std::vector<std::string> events;  // "shown:<id>", "marked:<id>", "sound"
  // Holds back one toast only: markShown takes it out with std::exchange, so the toasts after it
  // see null and go straight on.
  std::shared_ptr<Completer<>> markGate;
  // Declared last so that it is destroyed first, while the page it wraps and the queue it points
  // to still exist.
  std::unique_ptr<AchievementUnlockOverlay> overlay;

  ToastStage() {
    AchievementUnlockOverlay::Deps d;
    d.notifier = &queue;
    d.hold = std::chrono::milliseconds(30);
    // Logs the sound and then whichever achievement is current, so the event list also shows that
    // current() is set by the time the sound plays. overlay is checked because it stays null until
    // the constructor below has assigned it.
    d.playSound = [this] {
      events.push_back("sound");
      if (overlay && overlay->current()) events.push_back("shown:" + overlay->current()->id);
    };
    d.markShown = [this](std::string id) -> Task<void> {
      events.push_back("marked:" + id);
      // A gate set by the test holds this toast at the head of the queue until it opens.
      if (auto gate = std::exchange(markGate, nullptr)) co_await gate->future();
      co_return;
    };
    overlay = std::make_unique<AchievementUnlockOverlay>(page, d);
    host.set_size_request(600, 400);
    host.setContent(*overlay);
    window.add(host);
    window.show_all();
    processGtkEvents();
  }
  ~ToastStage() { window.remove(); }
  // Both halves are needed: an empty queue does not say that the last card has left the screen,
  // and between two toasts no card may be up while others still wait.
  bool idle() {
    return test::runUntil([&] {
      processGtkEvents();
      return queue.value().empty() && !overlay->showing();
    });
  }
};

TEST_F(AchievementWidgets, ToastsRunOneAfterAnotherInQueueOrder) {
  ToastStage s;
  // The gate stops toast a at its mark step. A toast is marked before it leaves the queue, so
  // while the gate is shut a is still at the head and a second push of it can be tested.
  auto gate = std::make_shared<Completer<>>();
  s.markGate = gate;
  s.queue.push({achItem("a", "Primeira questão", true), achItem("b", "Maratonista", true),
                achItem("c", "Foco total", true)});
  // The first toast is up before the others: its card names it and the caption is there.
  // Asked once per loop turn: draining GTK's events inside the condition could run a whole
  // 30 ms toast, and the next ones, between two looks on a busy machine.
  ASSERT_TRUE(test::runUntil([&] { return s.overlay->showing(); }));
  ASSERT_TRUE(s.overlay->toast());
  EXPECT_TRUE(findWidgetContainingText(*s.overlay->toast(), "Conquista desbloqueada!"));
  EXPECT_TRUE(findWidgetContainingText(*s.overlay->toast(), "Primeira questão"));
  EXPECT_TRUE(findWidgetContainingText(*s.overlay->toast(), "+40 XP"));
  // One pushed while a toast shows waits its turn; one still queued is not queued again.
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return !s.events.empty() && s.events.back() == "marked:a";
  }));
  // d is new and joins behind c; a is still queued, so its copy is refused. That leaves a, b, c,
  // d, and a is not shown twice.
  s.queue.push({achItem("d", "Sequência de 7 dias", true), achItem("a", "Primeira questão", true)});
  gate->complete();
  ASSERT_TRUE(s.idle());
  // Three events for each of four toasts, with no mixing: the next sound comes only after the mark
  // of the toast before.
  EXPECT_EQ(s.events, (std::vector<std::string>{"sound", "shown:a", "marked:a", "sound", "shown:b",
                                                "marked:b", "sound", "shown:c", "marked:c", "sound",
                                                "shown:d", "marked:d"}));
  EXPECT_FALSE(s.overlay->toast()->get_visible()) << "the last toast is gone";
}

TEST_F(AchievementWidgets, AToastWithoutSubtitleHasTwoLinesAndTakesNoInput) {
  ToastStage s;
  Achievement with = achItem("s", "Mestre do Pomodoro", true);
  with.subtitle = "8 ciclos num dia";
  s.queue.push({achItem("n", "Sem subtítulo", true)});
  ASSERT_TRUE(test::runUntil([&] { return s.overlay->showing(); }));
  // Counts labels whose own visible flag is set; adding the bool gives 1 or 0. A subtitle line
  // that exists but is hidden does not count, so a toast gives 3 without a subtitle and 4 with
  // one.
  auto labels = [&] {
    int n = 0;
    for (auto* w : test::findAllWidgets(*s.overlay->toast(), [](Gtk::Widget& w) {
           return dynamic_cast<Gtk::Label*>(&w) != nullptr;
         }))
      n += w->get_visible();
    return n;
  };
  EXPECT_EQ(labels(), 3) << "caption, name and the XP pill";
  EXPECT_TRUE(s.overlay->get_overlay_pass_through(*s.overlay->toast()));
  // The first toast must be gone before the next push, or showing() would already be true and the
  // labels counted would be those of the first.
  ASSERT_TRUE(s.idle());
  s.queue.push({with});
  ASSERT_TRUE(test::runUntil([&] { return s.overlay->showing(); }));
  EXPECT_EQ(labels(), 4);
  EXPECT_TRUE(findWidgetContainingText(*s.overlay->toast(), "8 ciclos num dia"));
  ASSERT_TRUE(s.idle());
}

TEST_F(AchievementWidgets, AnUnlockWaitsForAKitToastAtTheSamePlace) {
  ToastStage s;
  ToastOptions o;
  // Ten times the 30 ms hold of the stage's unlock toasts. An unlock that did not wait would
  // become current while the kit toast is still counted, and the checks below would fail.
  o.duration = std::chrono::milliseconds(300);
  bool kitGone = false;
  auto* kit = Gtk::make_managed<Gtk::Label>("Login realizado com sucesso!");
  s.host.showToast(*kit, o, [&] { kitGone = true; });
  s.queue.push({achItem("w", "Depois do login", true)});
  ASSERT_TRUE(test::runUntil([&] { return s.overlay->current().has_value(); }));
  EXPECT_EQ(s.host.toastCount(), 0) << "shown only once the kit toast has left";
  EXPECT_TRUE(kitGone);
  ASSERT_TRUE(s.idle());
  EXPECT_EQ(s.events.back(), "marked:w");
}

TEST_F(AchievementWidgets, AToastCutShortStaysQueuedUnmarked) {
  // Declared outside the inner block so that it outlives the overlay, as the log of marks does:
  // both are read after the overlay is gone.
  AchievementNotifier queue;
  std::vector<std::string> marked;
  AchievementUnlockOverlay::Deps d;
  d.notifier = &queue;
  d.hold = std::chrono::seconds(30);
  d.markShown = [&](std::string id) -> Task<void> {
    marked.push_back(id);
    co_return;
  };
  {
    Gtk::OffscreenWindow window;
    Gtk::Label page{"Hoje"};
    auto overlay = std::make_unique<AchievementUnlockOverlay>(page, d);
    window.add(*overlay);
    window.show_all();
    queue.push({achItem("z", "Interrompida", true)});
    ASSERT_TRUE(test::runUntil([&] { return overlay->showing(); }));
    window.remove();
    overlay.reset();  // the root went away mid-toast
  }
  // Gives anything the destroyed overlay left in the main loop a chance to run; a late mark or a
  // pop would show in the checks that follow.
  for (int i = 0; i < 20; ++i) processGtkEvents();
  EXPECT_TRUE(marked.empty());
  ASSERT_EQ(queue.value().size(), 1u) << "the next root shows it";
  EXPECT_EQ(queue.value().front().id, "z");
}

TEST_F(AchievementWidgets, CardsShowWhatTheirAchievementHoldsAsTheyAreRebound) {
  // The expected date depends on the zone: 02:00 UTC on 1 March is 23:00 on 28 February at UTC-3,
  // hence 28/02/2025 further down. tzset makes the C library read the new value.
  setenv("TZ", "America/Sao_Paulo", 1);
  tzset();
  Gtk::OffscreenWindow window;
  AchievementCard card;
  card.set_size_request(360, -1);
  window.add(card);
  window.show_all();

  Achievement locked = achItem("l", "Cem horas <b>de</b> foco", false);
  // 5400 of 36000 seconds is 15%, and with a trigger counted in seconds the card writes 1h30m /
  // 10h instead of the bare numbers.
  locked.progressValue = 5400;
  locked.requirementValue = 36000;
  locked.triggerType = "focus_total_seconds";
  // This low share keeps one decimal, with a comma, so 3.46 becomes 3,5, while 72.5 below comes
  // out as the whole number 73. An achievement with no rarity set, like bare, gets its own
  // sentence.
  locked.rarity = 3.46;
  Achievement bare = achItem("b", "Ainda nada", false);
  bare.requirementValue = 10;
  Achievement unlocked = achItem("u", "Primeira semana", true);
  unlocked.unlockedAt = DateTime::parseIso("2025-03-01T02:00:00Z");
  unlocked.tier = EmblemTier::mitico;
  unlocked.rarity = 72.5;

  struct Case {
    const Achievement* a;
    const char* progress;  // "" when none
    const char* date;
    const char* rarity;
    double opacity;
  };
  int taps = 0;
  // The locked achievement comes round again last, after one with a date and one with neither date
  // nor progress, so text left over from an earlier binding would be caught.
  for (const Case& c :
       std::vector<Case>{{&locked, "1h30m / 10h 15%", "", "Só 3,5% dos alunos têm", 0.55},
                         {&unlocked, "", "28/02/2025", "73% dos alunos têm", 1.0},
                         {&bare, "", "", "Ninguém tem ainda", 0.55},
                         {&locked, "1h30m / 10h 15%", "", "Só 3,5% dos alunos têm", 0.55}}) {
    card.show(*c.a, [&] { ++taps; });
    processGtkEvents();
    SCOPED_TRACE(c.a->id);
    EXPECT_EQ(card.nameText(), c.a->name) << "plain text, never markup";
    EXPECT_EQ(card.progressText(), c.progress);
    EXPECT_EQ(card.dateText(), c.date);
    EXPECT_TRUE(findWidgetContainingText(card, c.rarity));
    EXPECT_TRUE(findWidgetContainingText(card, "+40 XP"));
    EXPECT_NEAR(card.drawOpacity(), c.opacity, 0.01);
  }
  // Four bindings, one tap, one count: each show replaces the callback instead of adding to it.
  card.tap();
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(test::renderToPng(card, achShotDir() / "card-locked.png", 360, 110));
  unsetenv("TZ");
  tzset();
}

// A card bound again animates only what the student has not seen: a bar's first showing, a new
// progress, a lock that opened. The same achievement bound again shows at once; reduced motion
// shows everything at once.
// The word gaps of a label as drawn: the columns without ink between its inked ones, the widest
// `count` of them in the order they come.
std::vector<int> achWordGaps(Gtk::Widget& root, Gtk::Widget& label, size_t count) {
  auto shot = test::renderWidget(root, root.get_allocated_width(), root.get_allocated_height());
  int x0 = 0, y0 = 0;
  label.translate_coordinates(root, 0, 0, x0, y0);
  const int w = label.get_allocated_width(), h = label.get_allocated_height();
  // An empty list tells the caller that nothing could be measured: no picture, a label not yet
  // laid out, or one that runs past the right edge. The caller's size check then fails.
  if (shot.empty() || w <= 1 || x0 + w > shot.width) return {};
  const std::uint32_t backdrop = shot.pixel(x0, y0);
  // Judges by the colour channel that differs most, and only a difference above 60 counts as ink,
  // so pale edge pixels fall to the background.
  auto apart = [backdrop](std::uint32_t p) {
    int most = 0;
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                     static_cast<int>((backdrop >> shift) & 0xFF)));
    return most > 60;
  };
  std::vector<std::pair<int, int>> gaps;  // (first column, width)
  int run = 0;
  bool begun = false;
  // Scans column by column. A gap is stored only when ink follows it: ink at 10, blanks at 11 to
  // 14 and ink at 15 give a run of 4 starting at 15 - 4 = 11. Blanks before the first ink and
  // after the last are never stored.
  for (int x = x0; x < std::min(x0 + w, shot.width); ++x) {
    bool ink = false;
    for (int y = y0; y < std::min(y0 + h, shot.height) && !ink; ++y) ink = apart(shot.pixel(x, y));
    if (ink) {
      if (begun && run > 0) gaps.push_back({x - run, run});
      begun = true;
      run = 0;
    } else if (begun) {
      ++run;
    }
  }
  // Two sorts: by width, so the word spaces come ahead of the narrow gaps between letters, then,
  // once cut to count, by column, so that they are back in reading order.
  std::sort(gaps.begin(), gaps.end(), [](auto a, auto b) { return a.second > b.second; });
  gaps.resize(std::min(gaps.size(), count));
  std::sort(gaps.begin(), gaps.end());
  std::vector<int> widths;
  for (auto [start, width] : gaps) widths.push_back(width);
  return widths;
}

// A card's name keeps its word spaces alike: "Pegando o ritmo" is not drawn "Pegandoo ritmo" (a
// spacing of a fraction of a pixel on every letter gathered its round-off in the first space).
TEST_F(AchievementWidgets, ACardsNameDrawsItsWordSpacesAlike) {
  Gtk::OffscreenWindow window;
  AchievementCard card;
  card.set_size_request(270, -1);
  window.add(card);
  window.show_all();
  processGtkEvents();
  for (bool unlocked : {true, false}) {
    SCOPED_TRACE(unlocked);
    card.show(achItem("s3", "Pegando o ritmo", unlocked), {});
    processGtkEvents();
    Gtk::Widget* name = test::findWidgetByName(card, "achievement-card-name");
    ASSERT_TRUE(name);
    const std::vector<int> gaps = achWordGaps(card, *name, 2);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_GE(gaps[0], 2) << "the space after \"Pegando\"";
    EXPECT_LE(std::abs(gaps[0] - gaps[1]), 1)
        << gaps[0] << " px after \"Pegando\" against " << gaps[1] << " px after \"o\"";
  }
  window.remove();
}

TEST_F(AchievementWidgets, ACardBoundAgainAnimatesOnlyWhatChanged) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  AchievementCard card;
  card.set_size_request(360, -1);
  window.add(card);
  window.show_all();
  processGtkEvents();
  // Belongs to the caller, not to the card, and is passed to each show. It lets the card tell an
  // achievement seen before from a new one after it has shown something else in between.
  AchievementCardMemory memory;
  auto settled = [&] {
    return test::runUntil([&] {
      processGtkEvents();
      return !card.bar().animating() && card.drawOpacity() == card.targetOpacity();
    });
  };
  Achievement a = achItem("a", "Dez questões", false);
  a.progressValue = 3;
  a.requirementValue = 10;

  card.show(a, {}, &memory);
  EXPECT_TRUE(card.bar().animating()) << "first shown: the bar fills from empty";
  EXPECT_LT(card.bar().fill(), 0.3);
  EXPECT_DOUBLE_EQ(card.drawOpacity(), 0.55) << "a first showing does not fade";
  ASSERT_TRUE(settled());
  EXPECT_DOUBLE_EQ(card.bar().fill(), 0.3);

  Achievement other = achItem("o", "Outra", true);
  card.show(other, {}, &memory);
  EXPECT_DOUBLE_EQ(card.drawOpacity(), 1.0) << "another achievement: no fade";
  // a comes back after other with its 3 of 10 unchanged: memory holds that it was seen, so neither
  // bar nor opacity moves.
  card.show(a, {}, &memory);
  EXPECT_FALSE(card.bar().animating()) << "seen before, unchanged: shown at once";
  EXPECT_DOUBLE_EQ(card.bar().fill(), 0.3);
  EXPECT_DOUBLE_EQ(card.drawOpacity(), 0.55);

  // The fill now goes from 0.3 to 0.6 and must not start over at 0, hence the lower bound just
  // after the call.
  a.progressValue = 6;
  card.show(a, {}, &memory);
  EXPECT_TRUE(card.bar().animating()) << "a new value animates from the old one";
  EXPECT_GE(card.bar().fill(), 0.3);
  ASSERT_TRUE(settled());
  EXPECT_DOUBLE_EQ(card.bar().fill(), 0.6);

  // Unlocking takes the bar away and moves the target from 0.55 to 1.0; the same achievement
  // changed its state, so this time the opacity fades, unlike the switch to other.
  a.isUnlocked = true;
  card.show(a, {}, &memory);
  EXPECT_FALSE(card.showsProgress());
  EXPECT_DOUBLE_EQ(card.targetOpacity(), 1.0);
  EXPECT_LT(card.drawOpacity(), 1.0) << "the lock that opened fades in";
  ASSERT_TRUE(settled());
  EXPECT_DOUBLE_EQ(card.drawOpacity(), 1.0);

  // With reduced motion the bar stands at 1 / 4 on its very first showing, and the unlock reaches
  // full opacity without a wait for settled().
  MotionPreferences::setAppReduced(true);
  Achievement b = achItem("b", "Reduzido", false);
  b.progressValue = 1;
  b.requirementValue = 4;
  card.show(b, {}, &memory);
  processGtkEvents();
  EXPECT_FALSE(card.bar().animating());
  EXPECT_DOUBLE_EQ(card.bar().fill(), 0.25);
  b.isUnlocked = true;
  card.show(b, {}, &memory);
  processGtkEvents();
  EXPECT_DOUBLE_EQ(card.drawOpacity(), 1.0);
  window.remove();
}

// The chips' look follows the selection over 180 ms; with reduced motion at once.
TEST_F(AchievementWidgets, ChipsBlendIntoTheirSelectedLook) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  std::vector<AchievementCategory> told;
  AchievementCategoryFilter filter(AchievementCategory::all,
                                   [&](AchievementCategory c) { told.push_back(c); });
  filter.set_size_request(900, 36);
  window.add(filter);
  window.show_all();
  processGtkEvents();
  // The enum value doubles as the chip's index; all is 0, which is why selection(0) is the chip
  // selected at the start.
  const size_t streak = static_cast<size_t>(AchievementCategory::streak);
  EXPECT_DOUBLE_EQ(filter.selection(0), 1.0);
  EXPECT_DOUBLE_EQ(filter.selection(streak), 0.0);
  filter.setSelected(AchievementCategory::streak);
  EXPECT_LT(filter.selection(streak), 1.0) << "blending, not switched at once";
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return filter.selection(streak) == 1.0 && filter.selection(0) == 0.0;
  }));
  MotionPreferences::setAppReduced(true);
  filter.setSelected(AchievementCategory::focus);
  EXPECT_DOUBLE_EQ(filter.selection(static_cast<size_t>(AchievementCategory::focus)), 1.0);
  EXPECT_DOUBLE_EQ(filter.selection(streak), 0.0);
  EXPECT_TRUE(told.empty()) << "only a tap reports a category";
  window.remove();
}

TEST_F(AchievementWidgets, MedallionsOfEveryTierRenderLockedAndNot) {
  for (const auto& tier : emblemTiers()) {
    for (bool locked : {false, true}) {
      Achievement a = achItem("m", "Medalha", !locked);
      a.tier = tier.value;
      a.icon = "flame";
      a.color = 0xFFFF6B35;
      // These count for the locked medallion only: 6 / 10 gives it a progress of 0.6, while the
      // unlocked one reports 1.0 with the same numbers.
      a.progressValue = 6;
      a.requirementValue = 10;
      Gtk::OffscreenWindow window;
      EmblemMedallion m(a, 112, locked);
      window.add(m);
      window.show_all();
      processGtkEvents();
      EXPECT_EQ(m.glyph(), achievementGlyph("flame"));
      EXPECT_EQ(m.input().locked, locked);
      EXPECT_DOUBLE_EQ(m.input().progress, locked ? 0.6 : 1.0);
      const auto file = achShotDir() / ("medallion-" + std::to_string(tier.level) +
                                        (locked ? "-locked" : "") + ".png");
      ASSERT_TRUE(test::renderToPng(m, file, 112, 112));
      auto img = test::renderWidget(m, 112, 112);
      // The icon sits in the middle: some pixel near the centre has the icon's colour.
      const uint32_t want = EmblemMedallion::iconColour(a.color, locked) & 0xFFFFFF;
      // The square from 36 to 75 is 40 by 40 around the centre of 112, so 1600 pixels. A hit needs
      // all three channels within 24 of the wanted colour, which leaves room for blending at the
      // edges, and asking for more than 20 hits rules out a few stray pixels.
      int hits = 0;
      for (int y = 36; y < 76; ++y)
        for (int x = 36; x < 76; ++x) {
          uint32_t px = img.pixel(x, y) & 0xFFFFFF;
          auto near = [](int a, int b) { return std::abs(a - b) < 24; };
          hits += near(px >> 16, want >> 16) && near((px >> 8) & 0xFF, (want >> 8) & 0xFF) &&
                  near(px & 0xFF, want & 0xFF);
        }
      EXPECT_GT(hits, 20) << tier.label << (locked ? " locked" : "");
      window.remove();
    }
  }
}

// A screen in a window of the given width.
struct ScreenStage {
  Gtk::Window window;
  OverlayHost host;
  explicit ScreenStage(int width, int height = 800) {
    window.set_default_size(width, height);
    window.add(host);
  }
  void show(Gtk::Widget& screen) {
    host.setContent(screen);
    window.show_all();
    processGtkEvents();
  }
  ~ScreenStage() { window.remove(); }
};

// The numbers the screen test expects come from here: every third of 60 is unlocked, so 20, at 10
// XP granted each, so 200; odd indexes are streak and even ones focus, 30 of each, and none is in
// the cycle category. The XP shown is the sum of what was granted, not of the reward of 40.
std::vector<Achievement> achCatalogue() {
  std::vector<Achievement> out;
  for (int i = 0; i < 60; ++i) {
    Achievement a = achItem("a" + std::to_string(i), "Conquista " + std::to_string(i), i % 3 == 0);
    a.category = i % 2 ? AchievementCategory::streak : AchievementCategory::focus;
    a.xpGranted = a.isUnlocked ? 10 : 0;
    a.progressValue = i;
    a.requirementValue = 30;
    out.push_back(a);
  }
  return out;
}

TEST_F(AchievementWidgets, TheScreenShowsAGridWideAListNarrowAndItsErrorAndEmptyStates) {
  // 599 lies just under the 600 that the checks below use as the limit for the grid, and 1280 well
  // above it.
  for (int width : {1280, 599}) {
    SCOPED_TRACE(width);
    ScreenStage stage(width);
    bool fail = true;
    AchievementNotifier queue;
    int reads = 0;
    AchievementsScreen::Deps deps;
    deps.notifier = &queue;
    deps.fetch = [&](bool) -> Task<std::vector<Achievement>> {
      ++reads;
      if (fail) throw AchievementLoadError("bad rows");
      co_return achCatalogue();
    };
    auto* screen = Gtk::make_managed<AchievementsScreen>(deps);
    stage.show(*screen);
    ASSERT_TRUE(test::runUntil([&] {
      processGtkEvents();
      return !screen->controller().loading();
    }));
    EXPECT_TRUE(findWidgetContainingText(*screen, "Erro ao carregar conquistas."));
    Gtk::Widget* retry = test::findWidgetByName(*screen, "achievements-retry");
    ASSERT_TRUE(retry);
    fail = false;
    static_cast<Surface*>(retry)->tap();
    // Waiting for loading() alone could end before the retry has begun; the total of 60 shows that
    // the new rows are in.
    ASSERT_TRUE(test::runUntil([&] {
      processGtkEvents();
      return !screen->controller().loading() && screen->controller().totalCount() == 60;
    }));
    ASSERT_TRUE(test::runUntil([&] {
      processGtkEvents();
      return screen->cards()->columns() == (width >= 600 ? 4 : 1);
    }));
    EXPECT_EQ(screen->cards()->grid(), width >= 600);
    EXPECT_TRUE(findWidgetContainingText(*screen, "20 conquistas desbloqueadas"));
    EXPECT_TRUE(findWidgetContainingText(*screen, "+200 XP"));
    EXPECT_TRUE(findWidgetContainingText(*screen, "20/60")) << "the count pill";
    EXPECT_LT(screen->cards()->list().builtRowCount(), 60) << "only the rows in view are built";
    // Drawn once, the cards in view keep their painted image: a scroll only copies it.
    EXPECT_TRUE(test::runUntil([&] {
      processGtkEvents();
      auto* row = dynamic_cast<AchievementCard*>(screen->cards()->list().rowFor(0));
      return row && row->rasterKept();
    }));

    // A category without achievements shows the empty text; one with them filters.
    screen->controller().setFilter(AchievementCategory::cycle);
    processGtkEvents();
    Gtk::Widget* empty = test::findWidgetByName(*screen, "achievements-empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->get_visible());
    screen->controller().setFilter(AchievementCategory::streak);
    processGtkEvents();
    EXPECT_FALSE(empty->get_visible());
    EXPECT_EQ(screen->cards()->items().size(), 30u);

    // A change of the unlock queue reloads, forced.
    const int before = reads;
    queue.push({achItem("new", "Nova", true)});
    ASSERT_TRUE(test::runUntil([&] {
      processGtkEvents();
      return reads > before && !screen->controller().loading();
    }));
    EXPECT_EQ(screen->controller().filter(), AchievementCategory::streak);
  }
}

TEST_F(AchievementWidgets, ThePublicScreenCountsInTheSingularAndNamesTheStudentWhenEmpty) {
  struct Case {
    int n;
    const char* summary;
  };
  // A null summary marks the empty case, which also has to leave out the count pill.
  for (const Case& c : std::vector<Case>{
           {1, "1 conquista desbloqueada"}, {2, "2 conquistas desbloqueadas"}, {0, nullptr}}) {
    ScreenStage stage(1280);
    auto* screen = Gtk::make_managed<PublicAchievementsScreen>(
        "joao.pedro", nullptr, [&](std::string) -> Task<std::vector<Achievement>> {
          std::vector<Achievement> list;
          for (int i = 0; i < c.n; ++i) {
            Achievement a = achItem("p" + std::to_string(i), "Pública", true);
            // Granted 30 against a reward of 40: the header must add up what was granted, so two
            // give +60 XP and not +80.
            a.xpGranted = 30;
            list.push_back(a);
          }
          co_return list;
        });
    stage.show(*screen);
    ASSERT_TRUE(test::runUntil([&] {
      processGtkEvents();
      return !screen->loading();
    }));
    // The loaded page is rebuilt at idle: what it shows, and what it leaves out, once it rests.
    ASSERT_TRUE(test::runUntilWindowsSettled());
    EXPECT_TRUE(findWidgetContainingText(*screen, "Conquistas de @joao.pedro"));
    if (!c.summary) {
      EXPECT_TRUE(findWidgetContainingText(*screen, "Nenhuma conquista pública"));
      EXPECT_TRUE(
          findWidgetContainingText(*screen, "@joao.pedro ainda não desbloqueou conquistas"));
      EXPECT_FALSE(test::findWidgetByName(*screen, "achievements-count-pill"));
      continue;
    }
    EXPECT_TRUE(findWidgetContainingText(*screen, c.summary)) << c.summary;
    EXPECT_TRUE(findWidgetContainingText(*screen, "+" + std::to_string(30 * c.n) + " XP"));
    EXPECT_TRUE(test::findWidgetByName(*screen, "achievements-count-pill"));
  }
}

}  // namespace
}  // namespace pexaro
