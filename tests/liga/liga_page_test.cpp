// The League page's items for each board and its keys, and where a profile opens.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/app/profile_routes.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/lazy_list.h"
#include "features/pages/liga/utils/liga_texts.h"
#include "features/pages/liga/widgets/liga_page.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// googletest runs SetUp once, before the first test. Without a display the kit is left alone, so
// the tests that need no widgets still run on a machine that has none.
struct LigaUiKit : ::testing::Environment {
  void SetUp() override {
    if (test::gtkAvailable()) prepareUiKit();
  }
};
// The pointer exists so that the registration runs during static initialisation, ahead of the test
// run. googletest owns the environment and deletes it, so nothing here may delete it.
const auto* const kLigaUiKit = ::testing::AddGlobalTestEnvironment(new LigaUiKit);

// XP falls by ten per place, so the XP order agrees with the positions: place 1 has 4990, place 80
// has 4200. An empty `username` means the default "aluno<pos>"; a test that wants an entry without
// one has to clear the field afterwards.
RankingEntry entry(int pos, bool me = false, std::string username = "") {
  RankingEntry e;
  e.position = pos;
  e.userId = "u" + std::to_string(pos);
  e.name = "Aluno " + std::to_string(pos);
  e.username = username.empty() ? "aluno" + std::to_string(pos) : username;
  e.xpTotal = 5000 - pos * 10;
  e.isCurrentUser = me;
  return e;
}

// A board of `count` rows (the viewer at `mePos` among them, or only as the extra row).
LigaSnapshot boardOf(int count, int participants, int mePos = 0, bool meInRows = true,
                     LigaScope scope = LigaScope::nacional) {
  LigaSnapshot s;
  s.scope = scope;
  RankingData b;
  // Positions start at 1, so the default `mePos` of 0 marks no row as the viewer's.
  for (int i = 1; i <= count; ++i) b.entries.push_back(entry(i, meInRows && i == mePos));
  // `participants` is independent of the rows built: 3 rows of 10 participants stand for a board
  // with more to load, 3 of 3 for a complete one.
  b.participants = participants;
  // The viewer's entry is set whether or not a row carries it. boardOf(3, 3, 9, false) gives rows
  // 1 to 3 and a viewer at place 9, which is the case that needs an own row below the table.
  if (mePos > 0) b.currentUser = entry(mePos, true);
  s.board = b;
  if (scope == LigaScope::privada) {
    PrivateLeague l;
    l.id = "l1";
    l.name = "3º ano B";
    s.league = l;
  }
  return s;
}

// Reduces the items to their kinds in page order, so a single comparison checks which blocks are
// there, how many and in what sequence.
std::vector<LigaPage::Kind> kindsOf(const std::vector<LigaPage::Item>& items) {
  std::vector<LigaPage::Kind> out;
  for (const auto& i : items) out.push_back(i.kind);
  return out;
}

using K = LigaPage::Kind;

TEST(LigaPageItems, WhatEachBoardShows) {
  struct Case {
    const char* what;
    LigaSnapshot snapshot;
    bool wide;
    std::vector<K> kinds;
  };
  // This snapshot has no board at all, so the placeholders come from the flag alone; the "no
  // board" case differs from it only in that flag.
  LigaSnapshot loading;
  loading.loading = true;
  LigaSnapshot hidden = boardOf(2, 2);
  hidden.board->viewerHidden = true;
  // The podium takes the first three entries, and the table holds what is left: four entries give
  // a podium and one row, exactly three give no table at all. With two there is no podium, so both
  // become rows. The load-more item needs fewer rows than participants (3 of 10) and a board that
  // is not private (3 of 40 adds none).
  const std::vector<Case> cases{
      {"three with the viewer: the podium alone, then more",
       boardOf(3, 10, 2),
       true,
       {K::kHeader, K::kScopeBar, K::kContextBar, K::kPodium, K::kLoadMore}},
      {"two: no podium, both rows in the table",
       boardOf(2, 2),
       true,
       {K::kHeader, K::kScopeBar, K::kContextBar, K::kTableHeader, K::kRow, K::kRow}},
      {"three without the viewer: podium, header, divider and own row",
       boardOf(3, 3, 9, false),
       true,
       {K::kHeader, K::kScopeBar, K::kContextBar, K::kPodium, K::kTableHeader, K::kYourPosition,
        K::kOwnRow}},
      {"narrow: the me card, no column header, the blank at the end",
       boardOf(4, 4),
       false,
       {K::kHeader, K::kMeCard, K::kScopeBar, K::kContextBar, K::kPodium, K::kRow, K::kTail}},
      {"a private board never loads more",
       boardOf(3, 40, 1, true, LigaScope::privada),
       true,
       {K::kHeader, K::kScopeBar, K::kContextBar, K::kLeagueHeader, K::kPodium}},
      {"loading: eight placeholder rows",
       loading,
       true,
       {K::kHeader, K::kScopeBar, K::kContextBar, K::kSkeleton, K::kSkeleton, K::kSkeleton,
        K::kSkeleton, K::kSkeleton, K::kSkeleton, K::kSkeleton, K::kSkeleton}},
      {"no board: the empty state",
       LigaSnapshot{},
       true,
       {K::kHeader, K::kScopeBar, K::kContextBar, K::kEmpty}},
      {"hidden from the rankings: the notice",
       hidden,
       true,
       {K::kHeader, K::kScopeBar, K::kContextBar, K::kNotice, K::kTableHeader, K::kRow, K::kRow}},
  };
  // itemsFor is called on the class with plain data, so this needs neither a page nor a display.
  // The case's text goes into the failure message, since the loop itself would not tell which
  // board failed.
  for (const auto& c : cases)
    EXPECT_EQ(kindsOf(LigaPage::itemsFor(c.snapshot, c.wide)), c.kinds) << c.what;
}

TEST(LigaPageItems, PastWeeksOnlyOnTheNarrowWeeklyPage) {
  LigaSnapshot s = boardOf(2, 2);
  LeagueSummary summary;
  // One default week is enough: the test asks whether the history item is present, not what it
  // shows.
  summary.history.push_back(LeagueWeekResult{});
  s.summary = summary;
  auto has = [](const std::vector<LigaPage::Item>& items) {
    for (const auto& i : items)
      if (i.kind == K::kHistory) return true;
    return false;
  };
  EXPECT_TRUE(has(LigaPage::itemsFor(s, false)));
  EXPECT_FALSE(has(LigaPage::itemsFor(s, true))) << "the wide page shows them beside the board";
  // The same snapshot goes back to the narrow layout with only the period changed, so the missing
  // history can be due to nothing else.
  s.period = LigaPeriod::all;
  EXPECT_FALSE(has(LigaPage::itemsFor(s, false)));
}

TEST(LigaPageItems, RowsAreKeyedByTheirUser) {
  // Entries 1 to 3 stand on the podium, which leaves u4 and u5 as rows. The key is "r:" plus the
  // user id, not the position or the username.
  const auto items = LigaPage::itemsFor(boardOf(5, 5), true);
  std::vector<std::string> keys;
  for (const auto& i : items)
    if (i.kind == K::kRow) keys.push_back(i.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"r:u4", "r:u5"}));
}

TEST(ProfileRoutesTest, OwnNameGoesToTheMeTabOthersArePushed) {
  EXPECT_EQ(ProfileRoutes::of("ana"), "/profile/ana");
  // An empty username has no profile to open, so there is no target, even for a signed-in viewer.
  EXPECT_FALSE(ProfileRoutes::targetFor("", std::string("aluna")));
  // The viewer's own name leads to the tab's location and replaces the current one; another name
  // keeps its profile path and does not replace.
  auto own = ProfileRoutes::targetFor("aluna", std::string("aluna"));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->location, "/eu");
  EXPECT_TRUE(own->replace);
  auto other = ProfileRoutes::targetFor("ana", std::string("aluna"));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->location, "/profile/ana");
  EXPECT_FALSE(other->replace);
  // With no viewer there is no name to match, so the path is the ordinary profile one.
  auto signedOut = ProfileRoutes::targetFor("ana", std::nullopt);
  ASSERT_TRUE(signedOut);
  EXPECT_EQ(signedOut->location, "/profile/ana");
}

// The wide page in a window, with counted actions.
struct WideStage {
  // The actions capture `this`, so a stage must stay where it was constructed and must not be
  // copied or moved. The window owns the managed page; `page` is only a pointer to it, valid as
  // long as the window is.
  Gtk::Window window;
  LigaActions actions;
  std::vector<LigaPeriod> periods;
  int refreshes = 0;
  LigaPage* page = nullptr;

  WideStage() {
    actions.setPeriod = [this](LigaPeriod p) { periods.push_back(p); };
    // A coroutine that awaits nothing: the count rises when its body runs. The test therefore
    // waits for the count through the main loop instead of reading it straight after the key.
    actions.refresh = [this]() -> Task<void> {
      ++refreshes;
      co_return;
    };
    page = Gtk::make_managed<LigaPage>(true, actions);
    window.add(*page);
    window.set_default_size(1280, 800);
    window.show_all();
    page->update(boardOf(12, 12, 5));
  }
};

// Builds a key event that the caller must free with gdk_event_free. The window must be realised
// already, or there is no GDK window to put in the event. The modifier state stays zero.
GdkEventKey* keyEvent(Gtk::Window& window, GdkEventType type, unsigned keyval) {
  auto* e = reinterpret_cast<GdkEventKey*>(gdk_event_new(type));
  // gdk_event_free drops a reference on the event's window, so the event takes one of its own;
  // without it the real window would lose a reference with each event sent.
  e->window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  e->send_event = TRUE;
  e->time = GDK_CURRENT_TIME;
  e->keyval = keyval;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  // A new event has no device, so the seat's keyboard is attached, as it would be for a real key.
  gdk_event_set_device(reinterpret_cast<GdkEvent*>(e), gdk_seat_get_keyboard(seat));
  return e;
}

// Sends a single press or release, so a test can repeat presses with no release between them.
// gtk_main_do_event dispatches at once, without the event queue: the key handlers have run when
// this returns.
void send(Gtk::Window& window, GdkEventType type, unsigned keyval) {
  GdkEventKey* e = keyEvent(window, type, keyval);
  gtk_main_do_event(reinterpret_cast<GdkEvent*>(e));
  gdk_event_free(reinterpret_cast<GdkEvent*>(e));
}

TEST(LigaPageKeys, SGAndRCountOncePerPressNotPerRepeat) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  WideStage stage;
  // Keys go to the window's focus widget, so the page must be mapped and hold that place first.
  // is_focus asks only for the focus within the window; the window itself need not be the active
  // one.
  ASSERT_TRUE(test::runUntil([&] { return stage.page->get_mapped() && stage.page->is_focus(); }));
  // A held G repeats its press; one release ends it.
  send(stage.window, GDK_KEY_PRESS, GDK_KEY_g);
  send(stage.window, GDK_KEY_PRESS, GDK_KEY_g);
  send(stage.window, GDK_KEY_PRESS, GDK_KEY_g);
  send(stage.window, GDK_KEY_RELEASE, GDK_KEY_g);
  // Three presses before one release gave a single entry. The two taps that follow show that the
  // release armed the key again: S adds the week and G adds the whole time once more.
  EXPECT_EQ(stage.periods, (std::vector<LigaPeriod>{LigaPeriod::all}));
  test::tapKey(stage.window, GDK_KEY_s);
  test::tapKey(stage.window, GDK_KEY_g);
  EXPECT_EQ(stage.periods,
            (std::vector<LigaPeriod>{LigaPeriod::all, LigaPeriod::week, LigaPeriod::all}));
  // Two presses and a release make one refresh, the tap makes the second.
  send(stage.window, GDK_KEY_PRESS, GDK_KEY_r);
  send(stage.window, GDK_KEY_PRESS, GDK_KEY_r);
  send(stage.window, GDK_KEY_RELEASE, GDK_KEY_r);
  test::tapKey(stage.window, GDK_KEY_r);
  EXPECT_TRUE(test::runUntil([&] { return stage.refreshes == 2; }));
  // With a modifier the keys are not the page's.
  test::tapKey(stage.window, GDK_KEY_s, GDK_CONTROL_MASK);
  // Still the three entries from before: Ctrl+S added none.
  EXPECT_EQ(stage.periods.size(), 3u);
}

// Rows recycled as the board scrolls show the entry they are bound to now, whatever the row
// showed before: a streak, a second line or a medal of one entry never stays on another's row.
TEST(LigaPageRows, ARecycledRowShowsOnlyItsOwnEntry) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  LigaSnapshot s = boardOf(80, 80, 41);
  // The steps 3, 5 and 4 overlap differently along the board, so a recycled row meets many
  // mixtures. Place 60 has a streak and a state but no username, place 61 only a username.
  // Usernames are cleared here because entry() would fill in an empty one.
  for (auto& e : s.board->entries) {
    if (e.position % 3 == 0) e.currentStreak = e.position;
    if (e.position % 5 == 0) e.username.clear();
    if (e.position % 4 == 0) e.stateCode = "PE";
    e.tier = e.position % 6;
  }
  for (bool wide : {false, true}) {
    Gtk::Window window;
    LigaActions actions;
    auto* page = Gtk::make_managed<LigaPage>(wide, actions);
    window.add(*page);
    window.set_default_size(wide ? 1280 : 600, 700);
    page->update(s);
    window.show_all();
    // Joins the texts of the labels that are really visible; a label that is hidden, or sits in a
    // hidden parent, does not count. The "|" after each text marks its end, so a search for "Aluno
    // 4|" does not match "Aluno 40|".
    auto shownText = [](Gtk::Widget& row) {
      std::string out;
      for (auto* w : test::findAllWidgets(
               row, [](Gtk::Widget& x) { return GTK_IS_LABEL(x.gobj()) && x.is_visible(); }))
        out += test::widgetText(*w) + "|";
      return out;
    };
    // Compares the rows built at this moment with the entries they should show and returns how
    // many it compared. `from` is the stop just scrolled to and serves only the failure text.
    auto checkBuilt = [&](int from) {
      int checked = 0;
      for (int i = 0; i < int(page->items().size()); ++i) {
        const auto& item = page->items()[i];
        Gtk::Widget* row = page->list().rowFor(i);
        // The list builds only part of its items, so rowFor gives null for the others; podium and
        // bars are skipped by kind.
        if (!row || !item.row || item.kind != K::kRow) continue;
        const RankingEntry& e = *item.row;
        const std::string text = shownText(*row);
        const std::string where = std::string(wide ? "wide " : "narrow ") + "row " +
                                  std::to_string(e.position) + " after " + std::to_string(from);
        EXPECT_NE(text.find(e.displayName() + "|"), std::string::npos) << where << ": " << text;
        EXPECT_NE(text.find(e.xpExactLabel()), std::string::npos) << where;
        EXPECT_TRUE(text.starts_with(std::to_string(e.position) + "º|")) << where << ": " << text;
        const std::string second =
            "@" + e.username + (e.stateCode ? " · " + *e.stateCode : std::string());
        // Checked in both directions: place 12 must show "@aluno12 · PE", while place 5, whose
        // username was cleared, must not show a line with a bare "@".
        EXPECT_EQ(text.find(second + "|") != std::string::npos, !e.username.empty()) << where;
        EXPECT_EQ(text.find(ligaStreakLabel(e.currentStreak)) != std::string::npos,
                  e.currentStreak >= 1)
            << where << ": " << text;
        ++checked;
      }
      return checked;
    };
    // Down the board and back, in steps that recycle rows of every shape.
    std::vector<int> rows, stops;
    for (int i = 0; i < int(page->items().size()); ++i)
      if (page->items()[i].kind == K::kRow) rows.push_back(i);
    // The two directions use different steps so that they stop at different rows. With 77 rows the
    // way down stops at 0, 9 and so on to 72, and the way back at 76, 63 and so on to 11.
    for (size_t i = 0; i < rows.size(); i += 9) stops.push_back(rows[i]);
    // The index is signed because the loop ends by going below zero; an unsigned one would wrap
    // round instead.
    for (int i = int(rows.size()) - 1; i >= 0; i -= 13) stops.push_back(rows[size_t(i)]);
    for (int stop : stops) {
      page->list().scrollToIndex(stop);
      ASSERT_TRUE(test::runUntil([&] {
        page->list().flush();
        Gtk::Widget* r = page->list().rowFor(stop);
        return r && r->get_mapped();
      })) << stop;
      // At least one row must have been compared, or the stop would pass without having checked
      // anything.
      EXPECT_GT(checkBuilt(stop), 0);
    }
  }
}

// ---- motion

// A narrow page of its own window, with the slots of its items at hand.
struct NarrowStage {
  // Unlike the wide stage, this one gives the page its board before the window is shown, so the
  // first frame already has the blocks whose entrance the tests watch.
  Gtk::Window window;
  LigaActions actions;
  LigaPage* page = nullptr;

  explicit NarrowStage(const LigaSnapshot& s) {
    page = Gtk::make_managed<LigaPage>(false, actions);
    window.add(*page);
    window.set_default_size(600, 800);
    page->update(s);
    window.show_all();
  }
  // Gives the first item of the kind, or -1 if there is none. For kRow that is the first row under
  // the podium.
  int indexOf(K kind) const {
    for (int i = 0; i < int(page->items().size()); ++i)
      if (page->items()[i].kind == kind) return i;
    return -1;
  }
  Gtk::Widget* slot(K kind) { return page->list().rowFor(indexOf(kind)); }
  // Looks the bar up afresh at each call, because an update can replace its widget. It gives null
  // while the bar is not built, so callers poll until it appears.
  Gtk::ScrolledWindow* scopeRow() {
    Gtk::Widget* s = slot(K::kScopeBar);
    return s ? dynamic_cast<Gtk::ScrolledWindow*>(test::findWidgetByName(*s, "liga-scope-bar"))
             : nullptr;
  }
};

// Sets an app-wide preference for one scope, and clears it even when an ASSERT leaves the test
// early. It ends with the setting off rather than with the earlier value, so two of these must not
// be nested. Declare it before the stage: the page is then built under the setting and destroyed
// before it is cleared.
struct ReducedMotion {
  explicit ReducedMotion(bool on) { MotionPreferences::setAppReduced(on); }
  ~ReducedMotion() { MotionPreferences::setAppReduced(false); }
};

LigaSnapshot withLeagues(LigaSnapshot s, int n) {
  for (int i = 1; i <= n; ++i) {
    PrivateLeague l;
    l.id = "l" + std::to_string(i);
    // The names are long on purpose: the tests of the scope bar need its chips to be wider than
    // the row.
    l.name = "Turma do terceiro ano " + std::to_string(i);
    s.myLeagues.push_back(l);
  }
  return s;
}

// The first blocks fade in one after the other, once; later blocks and rebuilds just show.
TEST(LigaPageMotion, TheFirstBlocksEnterOnceAndShowAtOnceWithReducedMotion) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  for (bool reduced : {false, true}) {
    ReducedMotion motion(reduced);
    NarrowStage stage(boardOf(12, 12, 5));
    // Only the blocks of the first frame enter: on a loaded machine the first fill's time budget
    // ran out before the scope bar, which then just showed. No time passes for the budget here.
    stage.page->list().setClockForTesting([] { return 0.0; });
    // How each block looks when it is first seen on screen.
    std::map<int, double> first;
    ASSERT_TRUE(test::runUntil([&] {
      stage.page->list().flush();
      for (K kind : {K::kHeader, K::kMeCard, K::kScopeBar, K::kContextBar, K::kRow}) {
        Gtk::Widget* w = stage.slot(kind);
        // Only the first sighting is stored. Later polls would see the opacity rise to 1 and hide
        // the fact that the block faded in.
        if (w && w->get_mapped() && !first.count(int(kind))) first[int(kind)] = w->get_opacity();
      }
      return first.size() == 5;
    }));
    const char* how = reduced ? "reduced" : "animated";
    if (reduced) {
      for (auto [kind, opacity] : first) EXPECT_EQ(opacity, 1.0) << kind << " " << how;
    } else {
      // The card and the bar wait their turn (60 and 120 ms) before they fade in.
      EXPECT_LT(first[int(K::kMeCard)], 1.0);
      EXPECT_LT(first[int(K::kScopeBar)], 1.0);
    }
    EXPECT_EQ(first[int(K::kContextBar)], 1.0) << "no entrance below the bar; " << how;
    EXPECT_EQ(first[int(K::kRow)], 1.0) << how;
    // Waits for the last entrance to end, so that an opacity below 1 after the update could only
    // come from a new one.
    ASSERT_TRUE(test::runUntil([&] {
      Gtk::Widget* bar = stage.slot(K::kScopeBar);
      return bar && bar->get_opacity() == 1.0;
    }));

    // A new period builds the blocks again: they do not enter a second time.
    LigaSnapshot all = boardOf(12, 12, 5);
    all.period = LigaPeriod::all;
    stage.page->update(all);
    std::map<int, double> again;
    ASSERT_TRUE(test::runUntil([&] {
      stage.page->list().flush();
      for (K kind : {K::kHeader, K::kMeCard, K::kScopeBar}) {
        Gtk::Widget* w = stage.slot(kind);
        if (w && w->get_mapped() && !again.count(int(kind))) again[int(kind)] = w->get_opacity();
      }
      return again.size() == 3;
    }));
    for (auto [kind, opacity] : again) EXPECT_EQ(opacity, 1.0) << kind << " " << how;
  }
}

// A new selection glides its chip to the middle of the narrow bar; another period keeps the
// bar where it was. With reduced motion the chip is there in one step.
TEST(LigaPageMotion, TheScopeBarBringsTheNewChipToTheMiddle) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  for (bool reduced : {false, true}) {
    ReducedMotion motion(reduced);
    const LigaSnapshot national = withLeagues(boardOf(12, 12, 5), 5);
    NarrowStage stage(national);
    // The chips overflow the row.
    ASSERT_TRUE(test::runUntil([&] {
      stage.page->list().flush();
      auto* r = stage.scopeRow();
      return r && r->get_mapped() && r->get_hadjustment()->get_page_size() > 0 &&
             r->get_hadjustment()->get_upper() > r->get_hadjustment()->get_page_size();
    }));
    EXPECT_EQ(stage.scopeRow()->get_hadjustment()->get_value(), 0) << "Brasil is first";

    LigaSnapshot last = national;
    last.scope = LigaScope::privada;
    // The last league is chosen because its chip lies furthest from the start, where the bar
    // rests, so the bar has to move.
    last.league = last.myLeagues.back();
    stage.page->update(last);
    Gtk::ScrolledWindow* row = nullptr;
    ASSERT_TRUE(test::runUntil([&] {
      stage.page->list().flush();
      row = stage.scopeRow();
      return row && row->get_mapped() && row->get_hadjustment()->get_upper() > 0;
    }));
    Gtk::Widget* chip = nullptr;
    // The loop keeps the last match, which is the chip of the league selected above.
    for (auto* w : test::findAllWidgets(
             *row, [](Gtk::Widget& w) { return w.get_name() == "liga-league-chip"; }))
      chip = w;
    ASSERT_TRUE(chip);
    // This reference keeps the adjustment alive after the bar is rebuilt, so its page size can
    // still be read further down.
    auto adj = row->get_hadjustment();
    // The scroll value that puts the chip's middle at the middle of the view, kept within the
    // scrollable range. A chip at 700, 200 wide, in a view of 560 over 1000 asks for 800 - 280 =
    // 520, but the range ends at 440, so 440 is the goal. It is worked out anew at each poll,
    // since the layout may still change.
    const auto centre = [&] {
      const auto al = chip->get_allocation();
      return std::clamp(al.get_x() + al.get_width() / 2.0 - adj->get_page_size() / 2.0, 0.0,
                        adj->get_upper() - adj->get_page_size());
    };
    ASSERT_TRUE(test::runUntil([&] { return std::abs(adj->get_value() - centre()) < 1; }));
    EXPECT_GT(adj->get_value(), 0);

    // Another period: the bar is built again where it rested.
    const double rested = adj->get_value();
    LigaSnapshot all = last;
    all.period = LigaPeriod::all;
    stage.page->update(all);
    ASSERT_TRUE(test::runUntil([&] {
      stage.page->list().flush();
      // The widget must be a different one from before the update; otherwise the old bar, still at
      // its place, would satisfy the check.
      return stage.scopeRow() && stage.scopeRow() != row && stage.scopeRow()->get_mapped() &&
             stage.scopeRow()->get_hadjustment()->get_upper() > adj->get_page_size();
    }));
    // Lets a glide that may have started come to its end, so the value compared is where the new
    // bar rests.
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    EXPECT_NEAR(stage.scopeRow()->get_hadjustment()->get_value(), rested, 1);
  }
}

// The narrow bar's chips keep their whole labels (they were squeezed and cut once there were
// six), and a mouse's wheel over the bar moves them sideways, so every chip is reached without a
// horizontal wheel or a scrollbar.
TEST(LigaPageMotion, TheWheelOverTheNarrowScopeBarReachesEveryChip) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ReducedMotion motion(true);
  NarrowStage stage(withLeagues(boardOf(12, 12, 5), 2));
  Gtk::ScrolledWindow* row = nullptr;
  ASSERT_TRUE(test::runUntil([&] {
    stage.page->list().flush();
    row = stage.scopeRow();
    return row && row->get_mapped() && row->get_hadjustment()->get_page_size() > 0;
  }));
  auto adj = row->get_hadjustment();
  ASSERT_TRUE(test::runUntil([&] { return adj->get_upper() > adj->get_page_size(); }))
      << "the chips keep their labels and overflow the bar";
  Gtk::Widget* add = test::findWidgetByName(*row, "liga-add-league");
  ASSERT_TRUE(add);
  for (Gtk::Widget* l : test::findAllWidgets(
           *row, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Label*>(&w) != nullptr; }))
    EXPECT_FALSE(static_cast<Gtk::Label*>(l)->get_layout()->is_ellipsized())
        << static_cast<Gtk::Label*>(l)->get_text();
  // Sends one notch of a vertical wheel straight to the bar, wherever the pointer is. A smooth
  // event carries its movement in `delta_y`, a discrete one in `direction`, and the bar must
  // answer to both. As with the keys, the event needs its own reference to the window.
  auto wheel = [&](bool smooth, bool down) {
    GdkEvent* e = gdk_event_new(GDK_SCROLL);
    e->scroll.window = static_cast<GdkWindow*>(g_object_ref(row->get_window()->gobj()));
    e->scroll.direction = smooth ? GDK_SCROLL_SMOOTH : (down ? GDK_SCROLL_DOWN : GDK_SCROLL_UP);
    e->scroll.delta_y = smooth ? (down ? 1.0 : -1.0) : 0.0;
    e->scroll.device =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    gtk_widget_event(GTK_WIDGET(row->gobj()), e);
    gdk_event_free(e);
    test::processGtkEvents();
  };
  for (bool smooth : {true, false}) {
    SCOPED_TRACE(smooth ? "smooth" : "discrete");
    adj->set_value(0);
    // The limit of 40 notches makes a bar that does not move fail the check below instead of
    // looping for ever. The end can be compared exactly, because an adjustment holds its value at
    // upper minus page size.
    for (int i = 0; i < 40 && adj->get_value() < adj->get_upper() - adj->get_page_size(); ++i)
      wheel(smooth, true);
    EXPECT_EQ(adj->get_value(), adj->get_upper() - adj->get_page_size());
    int x = 0, y = 0;
    // Translates the add button's left edge into the bar's coordinates; its right edge must not
    // pass the bar's width.
    ASSERT_TRUE(add->translate_coordinates(*row, 0, 0, x, y));
    EXPECT_LE(x + add->get_allocated_width(), row->get_allocated_width())
        << "the last chip shows whole";
    for (int i = 0; i < 40 && adj->get_value() > 0; ++i) wheel(smooth, false);
    EXPECT_EQ(adj->get_value(), 0);
  }
}

// The jump bar brings the own row to 40 % of the view: gliding, or at once with reduced motion.
TEST(LigaPageMotion, TheJumpToTheOwnRowGlidesUnlessMotionIsReduced) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  for (bool reduced : {false, true}) {
    ReducedMotion motion(reduced);
    NarrowStage stage(boardOf(30, 30, 8));
    auto adj = stage.page->list().get_vadjustment();
    // Scrolls to the last item until the view is well past the own row at place 8. The jump bar
    // must be showing too, or its disappearance at the end would prove nothing.
    ASSERT_TRUE(test::runUntil([&] {
      stage.page->list().scrollToIndex(int(stage.page->items().size()) - 1);
      return adj->get_value() > 400 && stage.page->jumpBarShown();
    }));
    const double from = adj->get_value();
    stage.page->jumpToOwnRow();
    // Read straight after the call, before the main loop runs again. With reduced motion the view
    // has already moved up; a glide has not had a frame yet, so the value must be unchanged.
    if (reduced)
      EXPECT_LT(adj->get_value(), from) << "there in one step";
    else
      EXPECT_EQ(adj->get_value(), from) << "no jump before the first frame";
    const int own = stage.page->ownRowIndex();
    ASSERT_TRUE(test::runUntil([&] {
      Gtk::Widget* r = stage.page->list().rowFor(own);
      int x = 0, y = 0;
      // `y` is the row's top edge measured from the top of the list's view. In a view 700 high it
      // must settle within 2 pixels of 280.
      return r && r->get_mapped() && r->translate_coordinates(stage.page->list(), 0, 0, x, y) &&
             std::abs(y - 0.4 * adj->get_page_size()) < 2;
    }));
    EXPECT_TRUE(test::runUntil([&] { return !stage.page->jumpBarShown(); }));
  }
}

}  // namespace
}  // namespace pexaro
