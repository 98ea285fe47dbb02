// The cycle home's remaining cards under Xvfb from hand-built view data, driven by the pointer:
// the round strip with its track and the ring and bar; the priority card in both forms and its
// two arrangements; today's section with its rows, undo, overflow and busy state; the group and
// list cards; the setup hero's states and layouts. Each is written as a PNG at 600 and 1280.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/utils/study_day.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/home/cycle_group_cards.h"
#include "features/screens/study_cycle/home/cycle_priority_card.h"
#include "features/screens/study_cycle/home/cycle_round_visuals.h"
#include "features/screens/study_cycle/home/cycle_today_section.h"
#include "features/screens/study_cycle/home/cycle_wheel.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runUntil;

// Makes the folder on each call, which does no harm when it exists, so a test run alone can write
// its images as well.
std::filesystem::path shots() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "study_cycle";
  std::filesystem::create_directories(dir);
  return dir;
}

// Ids are derived from the names, so two blocks with the same subject text share a subject id and
// a shade. The order counts from 0, while cards that print a block number count from 1.
StudyBlock mk(std::string id, int order, BlockStatus status, std::string subject, std::string topic,
              std::string color = "#8B45A3") {
  StudyBlock b;
  b.id = std::move(id);
  b.displayOrder = order;
  b.status = status;
  // The id is put together before the subject is moved into the name on the next line; swapped, it
  // could be built from an emptied string. The topic lines below keep the same order.
  b.subjectId = "s-" + subject;
  b.subjectName = std::move(subject);
  b.topicId = "t-" + topic;
  b.topicName = std::move(topic);
  b.groupId = "g1";
  b.groupLabel = "ENEM 2026";
  b.groupColor = std::move(color);
  return b;
}

// The start alone decides where the item lands: with one it is scheduled and gets a row with a
// time, without one it belongs to the overflow. The isNow flag and the end are left at their
// defaults.
StudyAgendaItem item(StudyBlock b, std::optional<int64_t> start) {
  StudyAgendaItem i;
  i.block = std::move(b);
  i.startMinute = start;
  i.scheduled = start.has_value();
  return i;
}

// A round of six: two done today (one on the timer), the current block, two scheduled after it
// and one that fits only if time is left.
struct Fixture {
  // The records are shared and mutable, so a test can change them before it calls data. A change
  // made after that reaches the same record the view data points to, which is why tests that need
  // a variant copy the record first.
  std::shared_ptr<StudyCycleRoundBlocks> round = std::make_shared<StudyCycleRoundBlocks>();
  std::shared_ptr<StudyCycleToday> today = std::make_shared<StudyCycleToday>();
  std::shared_ptr<StudyCycleState> state = std::make_shared<StudyCycleState>();
  Fixture() {
    round->roundNumber = 4;
    auto a = mk("b1", 0, BlockStatus::done, "Física", "Cinemática", "#29B6F6");
    // Only this done block has time on the timer, which is what the single +5 XP of the strip is
    // counted from. The other done block leaves its timer seconds at the default.
    a.timerSeconds = 3000;
    a.completedAt = StudyDay::instant(2026, 3, 5, 7, 40);
    auto b = mk("b2", 1, BlockStatus::done, "Química", "Estequiometria", "#4CAF50");
    b.completedAt = StudyDay::instant(2026, 3, 5, 8, 15);
    auto c = mk("b3", 2, BlockStatus::pending, "Matemática", "Funções");
    c.actualSeconds = 1530;
    auto d = mk("b4", 3, BlockStatus::pending, "Biologia", "Genética", "#4CAF50");
    d.intent = BlockIntent::questoes;
    auto e = mk("b5", 4, BlockStatus::pending, "Redação", "Redação");
    // With an implicit topic the row must leave out the subject part, although the subject and the
    // topic both have a name here.
    e.topicImplicit = true;
    auto f = mk("b6", 5, BlockStatus::pending, "História", "Era Vargas", "#FFA726");
    round->blocks = {a, b, c, d, e, f};
    today->today = DateTime::local(2026, 3, 5, 12);
    today->weekday = 4;
    // These figures differ on purpose of the checks that read them: 120 available is shown as 2h,
    // 40 remaining as 40min, the override of 90 as 1h30 and the 80 minutes done as 1h20. Each
    // label can therefore be traced to one field, and 120 - 80 = 40 keeps them consistent.
    today->availableMinutes = 120;
    today->remainingMinutesToday = 40;
    today->todayOverride = 90;
    StudyWindow w1, w2;
    w1.startMinute = 7 * 60;
    w1.endMinute = 8 * 60 + 30;
    w2.startMinute = 19 * 60;
    w2.endMinute = 20 * 60 + 30;
    today->windows = {w1, w2};
    // The current block comes first, since the section leaves the front of the agenda to the now
    // card. The last item has no start and is the one block of overflow.
    today->agenda = {item(c, 19 * 60), item(d, 19 * 60 + 50), item(e, 20 * 60 + 40),
                     item(f, std::nullopt)};
    today->doneToday = {a, b};
    today->doneSecondsToday = 80 * 60;
  }
  CycleHomeData data() const { return CycleHomeData(state, round, today); }
};

// One offscreen window with an overlay host and a column inside it. A test places widgets in the
// column, drives them by name and writes images; the window is never shown on the display. What
// was placed earlier stays in the column until the stage ends.
struct Stage {
  Gtk::OffscreenWindow window;
  OverlayHost* overlay = Gtk::make_managed<OverlayHost>();
  Gtk::Box page{Gtk::ORIENTATION_VERTICAL, 0};
  int width;
  explicit Stage(int w, int height = 900) : width(w) {
    overlay->setContent(page);
    // The request fixes the smallest size, so the cards are laid out for the width under test even
    // when they would ask for less. The stored width also goes into the image names.
    overlay->set_size_request(w, height);
    window.set_default_size(w, height);
    window.add(*overlay);
    window.show_all();
  }
  // Modals are closed and animations settled while the widgets still exist. The overlay is then
  // taken out of the window and deleted here; page, its content, is a member and is destroyed only
  // after this body has run.
  ~Stage() {
    // Closes one modal per turn until closeTopModal reports that none is left, so modals stacked
    // on each other go as well.
    while (overlay->closeTopModal()) {
    }
    overlay->settleAnimations();
    window.remove();
    delete overlay;
  }
  // Adds the widget at its own height and returns it once it can be measured and clicked. GTK
  // gives a widget a 1 by 1 allocation before its first layout, so a width above 1 tells that the
  // layout has reached it. Height is not asked for, because an empty track may have none.
  template <typename W>
  W* place(W* w) {
    page.pack_start(*w, Gtk::PACK_SHRINK);
    page.show_all();
    runUntil([&] { return w->get_mapped() && w->get_allocated_width() > 1; });
    pump();
    return w;
  }
  // Until the window's layout has come to rest, not a number of loop turns.
  void pump() { EXPECT_TRUE(test::runUntilSettled(window)); }
  // Searches the whole window and accepts a part of a text, so a short string also matches inside
  // a longer one. A check that something is not shown covers everything placed on the stage so
  // far.
  bool shows(std::string_view t) { return test::findWidgetContainingText(window, t); }
  Gtk::Widget* named(std::string_view n) { return test::findWidgetByName(window, n); }
  // Gives false when no widget has the name or the click could not be sent, so callers can assert
  // on it. It waits for the layout to rest, not for the callback, hence the runUntil on the
  // recorded calls in the tests.
  bool tap(std::string_view n) {
    Gtk::Widget* w = named(n);
    if (!w) return false;
    const bool sent = test::pointerClickCentre(*w);
    pump();
    return sent;
  }
  // Once the rings have grown to their values.
  void shot(Gtk::Widget& w, const std::string& name) {
    std::vector<CycleProgressRing*> rings;
    // The walk is held in a std::function because a lambda cannot refer to itself by name. It uses
    // forall, which also visits internal children that get_children may leave out.
    std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& x) {
      if (auto* r = dynamic_cast<CycleProgressRing*>(&x)) rings.push_back(r);
      if (auto* c = dynamic_cast<Gtk::Container*>(&x)) c->forall([&](Gtk::Widget& k) { walk(k); });
    };
    walk(w);
    // Waits for exact equality, which relies on the animation ending on the target itself and not
    // merely close to it.
    runUntil([&] {
      for (CycleProgressRing* r : rings)
        if (r->drawn() != r->target()) return false;
      return true;
    });
    pump();
    test::renderToPng(w, shots() / (name + "_" + std::to_string(width) + ".png"),
                      w.get_allocated_width(), w.get_allocated_height());
  }
};

class CycleHomeSectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so nothing below opens a window without
    // a display.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    // A static local runs its initializer once per process, so the kit is loaded by the first test
    // that gets here and reused after that. When loading it raises a Glib error, the fonts alone
    // are registered and the tests go on.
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
  // The reduced motion setting outlives a test, and a failed assertion can leave the ring test
  // while it is on. Resetting it here keeps later tests from running without animation.
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

// The strip is checked at both widths for its texts, then its track for hit areas and the tooltip,
// and after that the ring and the bar by themselves. The fixture has 2 of 6 blocks done, hence 4
// still to do.
TEST_F(CycleHomeSectionsTest, RoundStripTrackRingAndBar) {
  Fixture fx;
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    const bool wide = width >= 1280;
    Stage stage(width);
    auto* strip = stage.place(Gtk::make_managed<CycleRoundStrip>(fx.data(), wide));
    EXPECT_TRUE(stage.shows("RODADA 4"));
    EXPECT_TRUE(stage.shows("Faltam 4 de 6 blocos"));
    EXPECT_TRUE(stage.shows("para fechar a rodada. Ela não vence no domingo."));
    EXPECT_TRUE(stage.shows(wide ? "+5 XP ao fechar" : "+5 XP")) << "one block on the timer";
    stage.shot(*strip, "round_strip");

    // The track: six equal segments, 3 apart; a point over a gap hits none.
    auto* track = static_cast<CycleRoundTrack*>(stage.named("cycle-round-track"));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->get_allocated_height(), wide ? 10 : 8);
    const double w = track->get_allocated_width();
    // Six segments share what the five gaps of 3 leave. On a track 600 wide that is 585 / 6 =
    // 97.5, so the first gap runs from 97.5 to 100.5 and the probe at seg + 1.5 falls in its
    // middle at 99.
    const double seg = (w - 5 * 3) / 6;
    EXPECT_EQ(track->segmentAt(seg / 2), 0u);
    EXPECT_EQ(track->segmentAt(seg + 1.5), std::nullopt);
    EXPECT_EQ(track->segmentAt(w - 1), 5u);

    // The pointer resting on a segment brings the app's own tooltip, after 300 ms.
    EXPECT_EQ(CycleRoundTrack::kTooltipDelay, std::chrono::milliseconds(300));
    GdkWindow* input = nullptr;
    // GDK keeps the owning widget as the user data of its window, so the track's own input window
    // is found by comparing that pointer. The list belongs to GDK and must not be freed after the
    // walk.
    for (GList* l = gdk_window_peek_children(track->get_window()->gobj()); l; l = l->next) {
      gpointer owner = nullptr;
      gdk_window_get_user_data(GDK_WINDOW(l->data), &owner);
      if (owner == track->gobj()) input = GDK_WINDOW(l->data);
    }
    ASSERT_TRUE(input) << "the track takes the pointer on a window of its own";
    GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
    // gdk_event_free drops a reference on the event's window, so one is taken here; without it the
    // track's window would lose a reference it still needs.
    motion->motion.window = GDK_WINDOW(g_object_ref(input));
    motion->motion.send_event = TRUE;
    // The position is relative to the input window, so half a segment from its left edge is the
    // middle of segment 0.
    motion->motion.x = seg / 2;
    motion->motion.y = track->get_allocated_height() / 2.0;
    // An event made by hand carries no device, so the seat's pointer is set on it before GTK
    // handles it.
    gdk_event_set_device(
        motion, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // The event is handled within this call and the main loop does not turn before the next check,
    // so a tooltip waiting on its delay cannot be there yet. The runUntil after it lets the timer
    // run.
    gtk_main_do_event(motion);
    gdk_event_free(motion);
    EXPECT_EQ(stage.overlay->tooltip(), nullptr) << "not at once";
    ASSERT_TRUE(runUntil([&] { return stage.overlay->tooltip() != nullptr; }));
    EXPECT_EQ(stage.overlay->tooltip()->get_name(), "cycle-track-tooltip");
    EXPECT_EQ(stage.overlay->tooltipTarget(), track);
    stage.shot(*stage.overlay, "round_track_tooltip");
    stage.overlay->hideTooltip();
  }

  // A complete round: the gold headline; no blocks: no track height.
  auto done = std::make_shared<StudyCycleRoundBlocks>(*fx.round);
  for (auto& b : done->blocks) b.status = BlockStatus::done;
  Stage stage(600);
  stage.place(Gtk::make_managed<CycleRoundStrip>(CycleHomeData(fx.state, done, nullptr), false));
  EXPECT_TRUE(stage.shows("Rodada fechada!"));
  EXPECT_TRUE(stage.shows("A próxima já nasce montada."));
  // An empty list must not divide the width among 0 segments. The height of 10 that is passed does
  // not count without blocks, and GTK's smallest allocation explains why 1 is still accepted.
  auto* empty = stage.place(Gtk::make_managed<CycleRoundTrack>(
      std::vector<StudyBlock>{}, CycleSubjectColors{}, std::nullopt, 10));
  EXPECT_LE(empty->get_allocated_height(), 1);

  // The ring grows to its clamped value and turns gold when full; the bar likewise.
  for (bool reduced : {false, true}) {
    MotionPreferences::setAppReduced(reduced);
    struct Case {
      double value, drawn;
      bool gold;
    };
    for (const Case& c :
         std::vector<Case>{{1.2, 1, true}, {0, 0, false}, {-0.5, 0, false}, {0.4, 0.4, false}}) {
      SCOPED_TRACE(c.value);
      auto* ring =
          stage.place(Gtk::make_managed<CycleProgressRing>(c.value, 52, 4, Color(0xFF29B6F6)));
      auto* bar = stage.place(Gtk::make_managed<CycleProgressBar>(c.value, Color(0xFF29B6F6)));
      // Checked without waiting for growth, because with reduced motion the value has to be there
      // once the ring is laid out. With motion on, only the end value is certain.
      if (reduced) EXPECT_DOUBLE_EQ(ring->drawn(), c.drawn) << "no growth with reduced motion";
      ASSERT_TRUE(runUntil([&] { return ring->drawn() == c.drawn && bar->drawn() == c.drawn; }));
      EXPECT_EQ(ring->ringColour() == Color(0xFFECC855), c.gold);
    }
  }
  // A new value moves the drawn fill from where it is.
  MotionPreferences::setAppReduced(false);
  auto* ring = stage.place(Gtk::make_managed<CycleProgressRing>(0.2, 52, 4, Color(0xFF29B6F6)));
  ASSERT_TRUE(runUntil([&] { return ring->drawn() == 0.2; }));
  ring->setValue(0.8);
  // The target changes at once while the drawn value follows over the next frames, so the two are
  // checked apart.
  EXPECT_DOUBLE_EQ(ring->target(), 0.8);
  ASSERT_TRUE(runUntil([&] { return ring->drawn() == 0.8; }));
}

// The card has two forms, chosen by whether the priority carries a next block. Without one it
// shows the week's goal: 1800 of 7200 s is 25 %, and the 5400 s left appear as 1h30 in the text
// and as 90min on the button.
TEST_F(CycleHomeSectionsTest, PriorityCardFormsArrangementsAndTaps) {
  StudyCyclePriority topic;
  topic.topicName = "Cinemática";
  topic.subjectName = "Física";
  topic.groupLabel = "ENEM 2026";
  topic.groupColor = "#29B6F6";
  topic.targetSecondsWeek = 7200;
  topic.investedSecondsWeek = 1800;
  // Copied from the topic form, so the week's figures are the same and only the next block and the
  // round's counts bring the other form.
  StudyCyclePriority next = topic;
  // Order 2 counts from 0 and is shown as "Bloco 3". It belongs to the block itself and is not
  // worked out from the 2 done blocks.
  next.nextBlock = mk("b9", 2, BlockStatus::pending, "Física", "Dinâmica", "#4CAF50");
  next.nextBlock->note = "Refazer a lista 2";
  next.totalBlocks = 6;
  next.doneBlocks = 2;
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Stage stage(width);
    int starts = 0, logs = 0;
    auto* a = stage.place(Gtk::make_managed<StudyCyclePriorityCard>(
        topic, [&] { ++starts; }, [&] { ++logs; }));
    EXPECT_TRUE(stage.shows("SUA PRIORIDADE AGORA"));
    EXPECT_TRUE(stage.shows("25%"));
    EXPECT_TRUE(stage.shows("Faltam 1h30 para fechar a meta da semana"));
    EXPECT_TRUE(stage.shows("Estudar 90min agora"));
    EXPECT_TRUE(stage.shows("Registrar"));
    stage.shot(*a, "priority_topic");
    // Searched inside this card and not in the whole window, since the second card placed below it
    // stays on the same page.
    ASSERT_TRUE(test::pointerClickCentre(*test::findWidgetByName(*a, "priority-start")));
    ASSERT_TRUE(test::pointerClickCentre(*test::findWidgetByName(*a, "priority-log")));
    ASSERT_TRUE(runUntil([&] { return starts == 1 && logs == 1; }));

    auto* b = stage.place(Gtk::make_managed<StudyCyclePriorityCard>(
        next, [] {}, [] {}));
    EXPECT_TRUE(stage.shows("SEU PRÓXIMO BLOCO"));
    EXPECT_TRUE(stage.shows("de 6"));
    EXPECT_TRUE(stage.shows("Física · Bloco 3"));
    EXPECT_TRUE(stage.shows("Refazer a lista 2")) << "the note stands for the intent";
    EXPECT_TRUE(test::findWidgetByText(*b, "Já fiz"));
    stage.shot(*b, "priority_block");
  }

  // The actions share a row from 340 wide and stack below it.
  for (int actions : {339, 340}) {
    SCOPED_TRACE(actions);
    Stage stage(actions + 32);
    auto* card = stage.place(Gtk::make_managed<StudyCyclePriorityCard>(
        topic, [] {}, [] {}));
    Gtk::Widget* start = test::findWidgetByName(*card, "priority-start");
    Gtk::Widget* log = test::findWidgetByName(*card, "priority-log");
    // Positions are taken relative to the card, so they do not depend on where it stands. Stacked
    // means the same left edge and a lower second button, side by side means the same top. The
    // check is repeated because the arrangement follows the width the card is given.
    ASSERT_TRUE(runUntil([&] {
      int x1, y1, x2, y2;
      start->translate_coordinates(*card, 0, 0, x1, y1);
      log->translate_coordinates(*card, 0, 0, x2, y2);
      return actions < 340 ? (y2 > y1 && x1 == x2) : (y1 == y2 && x2 > x1);
    }));
    if (actions == 340)
      EXPECT_GT(start->get_allocated_width(), log->get_allocated_width()) << "three parts to two";
  }
}

// The section is driven through a set of actions that write what they were called with into one
// list. That list shows both that a tap reached its callback and that it named the right block.
TEST_F(CycleHomeSectionsTest, TodaySectionRowsUndoOverflowAndBusy) {
  Fixture fx;
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Stage stage(width);
    std::vector<std::string> calls;
    auto task = [&](std::string what) {
      // The text is captured by copy because the parameter is gone once task has returned, while
      // the list is captured by reference and outlives the actions. The closure stays in the
      // action slot while its coroutine runs.
      return [&calls, what](const StudyBlock& b) -> Task<void> {
        calls.push_back(what + " " + b.id);
        co_return;
      };
    };
    CycleHomeActions actions = CycleHomeActions::noop();
    actions.onStudy = [&](const StudyBlock& b) { calls.push_back("study " + b.id); };
    actions.onComplete = task("done");
    actions.onUndo = task("undo");
    // Both done blocks are asked about and only b2 may be undone, so one row gets the undo button
    // and the other a plain check.
    actions.canUndo = [](const std::string& id) { return id == "b2"; };
    actions.onPickTodayMinutes = [&]() -> Task<void> {
      calls.push_back("minutes");
      co_return;
    };
    auto* section = stage.place(Gtk::make_managed<CycleTodaySection>(fx.data(), actions));
    EXPECT_TRUE(stage.shows("HOJE"));
    EXPECT_TRUE(stage.shows("qui, 5 mar"));
    EXPECT_TRUE(stage.shows("Hoje: 1h30"));
    EXPECT_TRUE(stage.shows("1h20"));
    EXPECT_TRUE(stage.shows("de 2h hoje"));
    EXPECT_TRUE(stage.shows("restam 40min"));
    EXPECT_TRUE(stage.shows("Seus horários: 07:00 \u2013 08:30 · 19:00 \u2013 20:30"));
    EXPECT_TRUE(stage.shows("07:40"));
    EXPECT_TRUE(stage.shows("Cinemática"));
    EXPECT_FALSE(stage.shows("Funções")) << "the current block is the now card's";
    EXPECT_TRUE(stage.shows("19:50"));
    EXPECT_TRUE(stage.shows("Genética"));
    // The block never sets its planned time, so the 50 min rest on the default of StudyBlock. A
    // changed default shows up here first.
    EXPECT_TRUE(stage.shows("Biologia · Questões · 50 min"));
    EXPECT_TRUE(stage.shows("Teoria · 50 min")) << "an implicit topic has no subject part";
    EXPECT_TRUE(stage.shows("Mais 1 bloco se sobrar tempo"));
    EXPECT_FALSE(stage.shows("Era Vargas")) << "the overflow starts collapsed";
    EXPECT_TRUE(stage.named("today-undo-b2"));
    EXPECT_FALSE(stage.named("today-undo-b1")) << "past its undo: a check";
    EXPECT_FALSE(stage.named("today-empty"));

    // Has to come before the taps further down: the row of b6 is in the overflow and cannot be
    // clicked while that is collapsed.
    ASSERT_TRUE(stage.tap("today-overflow"));
    ASSERT_TRUE(runUntil([&] { return stage.shows("Era Vargas"); }));
    EXPECT_TRUE(section->expanded());
    // The overflow block has no start, so a dash takes the place of the time.
    EXPECT_TRUE(stage.shows("—"));
    stage.shot(*section, "today_section");

    // Four taps must give four calls in the same order. A row that also reacted to a tap on its
    // own button would add a call, and the list would no longer match.
    ASSERT_TRUE(stage.tap("today-undo-b2"));
    ASSERT_TRUE(stage.tap("today-agenda-b4"));
    ASSERT_TRUE(stage.tap("today-done-b6"));
    ASSERT_TRUE(stage.tap("today-override"));
    ASSERT_TRUE(runUntil([&] { return calls.size() == 4; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"undo b2", "study b4", "done b6", "minutes"}));

    // New data keeps the overflow open; busy leaves nothing tappable.
    actions.busy = true;
    // Updates the same widget instead of placing a new one, because the open overflow is state of
    // the section and not part of the data. A new section would start collapsed.
    section->update(fx.data(), actions);
    stage.pump();
    EXPECT_TRUE(stage.shows("Era Vargas"));
    calls.clear();
    // The results of the taps are left unchecked, as a click on a disabled widget may well not be
    // sent. What counts is that the list of calls is still empty after the layout has settled.
    for (const char* n : {"today-undo-b2", "today-agenda-b4", "today-done-b4", "today-override"})
      stage.tap(n);
    stage.pump();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(stage.named("today-undo-b2")) << "drawn, disabled";
  }
}

// With nothing done and at most the current block on the agenda there are no rows, and one line of
// text tells why. The cases differ in the rest day, the minutes, the agenda and the override.
TEST_F(CycleHomeSectionsTest, TodaySectionEmptyForms) {
  Fixture fx;
  struct Case {
    const char* name;
    bool restDay;
    int64_t available;
    bool withAgenda;
    // Unset and 0 are different answers: without an override the pill asks for another time, with
    // 0 it says no study, and 75 is shown as 1h15.
    std::optional<int64_t> override;
    const char* line;
    const char* pill;
  };
  for (const Case& c : std::vector<Case>{
           {"current only", false, 60, true, std::nullopt, "Por hoje é só o bloco de cima.",
            "Outro tempo?"},
           {"rest day", true, 0, false, 0,
            "Hoje não tem horário reservado. Descansar também é parte do ciclo.",
            "Hoje: sem estudo"},
           {"day over", false, 60, false, 75, "O que tinha pra hoje já passou do horário.",
            "Hoje: 1h15"},
       }) {
    SCOPED_TRACE(c.name);
    // Each case clears and cuts its own copy, so the fixture's record is whole again for the next
    // one.
    auto today = std::make_shared<StudyCycleToday>(*fx.today);
    today->doneToday.clear();
    today->doneSecondsToday = 0;
    today->isRestDay = c.restDay;
    today->availableMinutes = c.available;
    today->todayOverride = c.override;
    // Cutting the agenda to 1 keeps only the current block, which the now card shows, so the
    // section still has nothing of its own to list.
    today->agenda.resize(c.withAgenda ? 1 : 0);
    Stage stage(600);
    stage.place(Gtk::make_managed<CycleTodaySection>(CycleHomeData(fx.state, fx.round, today),
                                                     CycleHomeActions::noop()));
    EXPECT_TRUE(stage.shows(c.line));
    EXPECT_TRUE(stage.shows(c.pill));
    if (c.restDay) {
      // With 0 minutes available a share of the day cannot be worked out, so the text names the
      // day off and the bar is left out.
      EXPECT_TRUE(stage.shows("hoje · dia de folga"));
      EXPECT_FALSE(stage.named("cycle-progress-bar")) << "no bar without minutes";
    }
  }
  // No record: nothing drawn.
  Stage stage(600);
  // A null record must leave the section without children, where an empty day still shows its line
  // and pill.
  auto* none = stage.place(Gtk::make_managed<CycleTodaySection>(
      CycleHomeData(fx.state, fx.round, nullptr), CycleHomeActions::noop()));
  EXPECT_TRUE(none->get_children().empty());
}

// The first topics are marked from the front, separately for mastered and done, so a topic may be
// both. Ids count from 0 and names from 1: the topic g3-t3 is shown as "Item 4".
StudyCycleGroup grp(std::string id, std::string label, StudyGroupMode mode, std::string colour,
                    int topics, int mastered, int done = 0) {
  StudyCycleGroup g;
  g.id = std::move(id);
  g.label = std::move(label);
  g.mode = mode;
  g.colorHex = std::move(colour);
  StudyCycleSubject s;
  // Built from g.id, since the id parameter was moved from further up.
  s.id = "s-" + g.id;
  s.name = "Matemática";
  for (int i = 0; i < topics; ++i) {
    StudyCycleTopic t;
    t.id = g.id + "-t" + std::to_string(i);
    t.name = "Item " + std::to_string(i + 1);
    if (i < mastered) t.masteryState = "dominado";
    if (i < done) t.doneAt = DateTime::utc(2026, 3, 1);
    s.topics.push_back(t);
  }
  g.allSubjects.push_back(s);
  return g;
}

TEST_F(CycleHomeSectionsTest, GroupAndListCardsReachTheirCallbacks) {
  auto enem = grp("g1", "ENEM 2026", StudyGroupMode::planejado, "#8B45A3", 12, 4);
  enem.iconName = "graduation";
  enem.daysUntilTarget = 8;
  // 5430 s is 90 minutes and 30 seconds, and the card shows 1h30: the odd seconds are dropped and
  // not rounded up.
  enem.investedSecondsWeek = 5430;
  // Nine of ten topics mastered brings the hint that the syllabus is almost done, which 4 of 12
  // does not reach. One day left is worded as tomorrow instead of being counted.
  auto obmep = grp("g2", "OBMEP 2ª fase", StudyGroupMode::rodizio, "#29B6F6", 10, 9);
  obmep.daysUntilTarget = 1;
  auto list = grp("g3", "Livros do vestibular", StudyGroupMode::lista, "#ECC855", 10, 0, 3);
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Stage stage(width);
    std::vector<std::string> calls;
    auto* groups = stage.place(Gtk::make_managed<CycleGroupsSection>(
        std::vector<StudyCycleGroup>{enem, obmep, list},
        [&](const StudyCycleGroup& g) { calls.push_back("open " + g.id); },
        [&] { calls.push_back("new"); }));
    EXPECT_TRUE(stage.shows("SEUS CICLOS"));
    EXPECT_TRUE(stage.shows("4 de 12 dominados"));
    EXPECT_TRUE(stage.shows("Prova em 8 dias"));
    EXPECT_TRUE(stage.shows("1h30 na semana"));
    EXPECT_TRUE(stage.shows("Prova amanhã"));
    EXPECT_TRUE(stage.shows("Ementa quase toda dominada"));
    EXPECT_TRUE(stage.shows("3 de 10 feitos"));
    EXPECT_TRUE(stage.shows("Lista"));
    EXPECT_TRUE(stage.shows("Novo ciclo"));
    stage.shot(*groups, "group_cards");
    // Only direct children with the card's name are taken, so the tile for a new group is not
    // counted. The cards follow the order passed in, which makes cards[1] the group g2.
    std::vector<Gtk::Widget*> cards;
    for (Gtk::Widget* c : groups->get_children())
      if (c->get_name() == "cycle-group-card") cards.push_back(c);
    ASSERT_EQ(cards.size(), 3u);
    ASSERT_TRUE(test::pointerClickCentre(*cards[1]));
    ASSERT_TRUE(stage.tap("cycle-new-group"));
    ASSERT_TRUE(runUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"open g2", "new"}));

    // Made anew for each width, since its state is changed here to hold the list group alone.
    // Three of its ten topics are done, so the next one offered is g3-t3.
    Fixture fx;
    fx.state->groups = {list};
    fx.state->activeGroups = 1;
    CycleHomeData data = fx.data();
    ASSERT_EQ(data.listNext().size(), 1u);
    CycleHomeActions actions = CycleHomeActions::noop();
    actions.busy = true;  // the list is never held by busy
    actions.onStudyListItem = [&](const CycleListNext& i) {
      calls.push_back("study " + i.topic.id);
    };
    actions.onListItemDone = [&](const CycleListNext& i) -> Task<void> {
      calls.push_back("done " + i.topic.id);
      co_return;
    };
    auto* section = stage.place(Gtk::make_managed<CycleListSection>(data.listNext(), actions));
    EXPECT_TRUE(stage.shows("DA SUA LISTA"));
    EXPECT_TRUE(stage.shows("Item 4")) << "the first not done";
    EXPECT_TRUE(stage.shows("Livros do vestibular · Matemática"));
    stage.shot(*section, "list_section");
    calls.clear();
    // The button and its row have separate callbacks, and each tap must reach just one of them. If
    // the done tap counted for the row as well, there would be a third call.
    ASSERT_TRUE(stage.tap("list-done-g3-t3"));
    ASSERT_TRUE(stage.tap("list-row-g3-t3"));
    ASSERT_TRUE(runUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"done g3-t3", "study g3-t3"}));
  }
}

// Each setup step has its own title, main button and marked chip, and each is tried on both sides
// of the width where the layout changes. The expected call also names the image, so the steps do
// not overwrite each other's files.
TEST_F(CycleHomeSectionsTest, SetupHeroStatesAndLayouts) {
  struct Case {
    StudyCycleSetupStep step;
    bool rebuilding;
    const char* title;
    const char* call;
    const char* current;  // the step chip marked current, or none
  };
  for (const Case& c : std::vector<Case>{
           {StudyCycleSetupStep::noGroup, false, "Monte seu ciclo de estudos", "create",
            "setup-step-1-current"},
           {StudyCycleSetupStep::noTopic, false, "Sua lista está vazia", "continue",
            "setup-step-1-current"},
           {StudyCycleSetupStep::noAvailability, false, "Quanto tempo você tem?", "windows",
            "setup-step-2-current"},
           {StudyCycleSetupStep::ready, true, "Montando sua rodada", "refresh", nullptr},
       }) {
    // 559 is the last width that is stacked and 560 the first with the parts side by side; 1280
    // shows that the second layout holds on a wide window.
    for (int width : {559, 560, 1280}) {
      SCOPED_TRACE(std::string(c.title) + " " + std::to_string(width));
      Stage stage(width);
      std::vector<std::string> calls;
      // The callbacks are given by position: create, continue, windows, refresh, how. Each writes
      // its own word, so a main button wired to the wrong one shows up in the list.
      CycleSetupCallbacks cb{[&] { calls.push_back("create"); },
                             [&] { calls.push_back("continue"); },
                             [&] { calls.push_back("windows"); },
                             [&] { calls.push_back("refresh"); }, [&] { calls.push_back("how"); }};
      auto* hero = stage.place(Gtk::make_managed<CycleSetupHero>(c.step, c.rebuilding, cb));
      // The arrangement depends on the width the hero is given, which is known only after a layout
      // pass, so this waits for it before any part is looked up.
      ASSERT_TRUE(runUntil([&] { return hero->stacked() == (width < 560); }));
      stage.pump();
      EXPECT_TRUE(stage.named(width < 560 ? "setup-stacked" : "setup-side"));
      EXPECT_TRUE(stage.shows(c.title));
      if (c.current) {
        EXPECT_TRUE(stage.named(c.current));
        // Asking for the available time implies that the subjects are in place, so the first chip
        // must read as done while the second is current.
        if (c.step == StudyCycleSetupStep::noAvailability)
          EXPECT_TRUE(stage.named("setup-step-1-done"));
      } else {
        EXPECT_FALSE(stage.named("setup-steps")) << "no steps while rebuilding";
      }
      // Built for its width: the wheel of 200 in either layout (0.55 × 559 is held to 200).
      CycleWheel* wheel = nullptr;
      // The wheel is looked up again on each turn, so one that is replaced when the hero is built
      // for its width is not held on to. Waiting for the full reveal keeps a half-drawn wheel out
      // of the image.
      ASSERT_TRUE(runUntil([&] {
        wheel = dynamic_cast<CycleWheel*>(stage.named("cycle-wheel"));
        return wheel && wheel->get_mapped() && wheel->get_allocated_width() == 200 &&
               wheel->reveal() >= 1.0;
      }));
      stage.shot(*hero, std::string("setup_") + c.call);
      // The main button is named the same in each state and only its callback changes with the
      // step, so the recorded word tells whether the right one was chosen. The link that explains
      // how it works is there in each state.
      ASSERT_TRUE(stage.tap("setup-main"));
      ASSERT_TRUE(stage.tap("setup-how"));
      ASSERT_TRUE(runUntil([&] { return calls.size() == 2; }));
      EXPECT_EQ(calls, (std::vector<std::string>{c.call, "how"}));
    }
  }
}

}  // namespace
}  // namespace pexaro
