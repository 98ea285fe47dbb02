// The cycle home's cards under Xvfb from hand-built view data: the now card in its three kinds
// at 600 and 1280 wide, its buttons and menu through the action record and disabled while busy;
// the wheel's intro (and none with reduced motion), its hover and tap focus through the pointer;
// the round hero's centre and lanes. Each card is also written as a PNG for a look.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/home/cycle_wheel.h"
#include "features/screens/study_cycle/sheets/weight_selector.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runUntil;

// PNGs land under the build tree rather than the source tree. Creating the directories again is
// harmless when they exist; if they can't be created this overload throws, so the calling test
// fails there instead of silently losing its image.
std::filesystem::path shotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "study_cycle";
  std::filesystem::create_directories(dir);
  return dir;
}

// The ids are derived from the names, so two blocks given the same subject share a subjectId:
// "Geometria" gives "s-Geometria" both times. Planned time is left at the StudyBlock default,
// which the tests below read as 50 minutes.
StudyBlock block(std::string id, int order, BlockStatus status, std::string subject,
                 std::string topic, std::string color = "#8B45A3") {
  StudyBlock b;
  b.id = std::move(id);
  b.displayOrder = order;
  b.status = status;
  // The id has to be built before the next line moves the name away; in the other order it would
  // be made from a moved-from string. The topic pair follows the same rule.
  b.subjectId = "s-" + subject;
  b.subjectName = std::move(subject);
  b.topicId = "t-" + topic;
  b.topicName = std::move(topic);
  b.groupId = "g1";
  b.groupLabel = "OBMEP 2ª fase";
  b.groupColor = std::move(color);
  return b;
}

// A round of five: two done (one on the timer), one half done, two waiting.
CycleHomeData fixture() {
  auto r = std::make_shared<StudyCycleRoundBlocks>();
  r->roundNumber = 3;
  auto a = block("b1", 0, BlockStatus::done, "Combinatória", "Permutações e arranjos");
  a.timerSeconds = 3000;
  auto b = block("b2", 1, BlockStatus::done, "Geometria", "Áreas");
  auto c = block("b3", 2, BlockStatus::pending, "Teoria dos números", "Congruências");
  // 1500 seconds are 25 of the block's 50 minutes. The card tests rely on both halves: "25 de 50
  // min" for what is done and "Continuar 25 min" for what is left.
  c.actualSeconds = 1500;
  c.note = "Revisar o pequeno teorema de Fermat";
  auto d = block("b4", 3, BlockStatus::pending, "Combinatória", "Casa dos pombos");
  d.intent = BlockIntent::questoes;
  // The round holds five blocks, but the wheel test aims its taps at slices a quarter turn wide,
  // so this skipped one must take no slice. Indexes 0 to 3 of wheelBlocks() are then b1 to b4,
  // which is what the tests index by.
  auto e = block("b5", 4, BlockStatus::skipped, "Geometria", "Semelhança");
  r->blocks = {a, b, c, d, e};
  auto s = std::make_shared<StudyCycleState>();
  s->poolMinutesWeek = 600;
  return CycleHomeData(s, r, nullptr);
}

// Puts one test's widgets in an offscreen window, with an overlay between the window and the page
// so that menus and sheets have a place to open. The page is a plain member, so it still exists
// while the destructor's body deletes the overlay around it.
struct Host {
  Gtk::OffscreenWindow window;
  OverlayHost* overlay = Gtk::make_managed<OverlayHost>();
  Gtk::Box page{Gtk::ORIENTATION_VERTICAL, 0};
  // The size is given twice, as the overlay's minimum and as the window's default. Nothing waits
  // for layout here, since the page is still empty; place() does that for each card.
  explicit Host(int width, int height = 900) {
    overlay->setContent(page);
    overlay->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*overlay);
    window.show_all();
  }
  ~Host() {
    // Modals close one at a time until closeTopModal() reports that none is left. Only then are
    // the animations settled and the tree taken apart, so a test may end with a menu still open.
    while (overlay->closeTopModal()) {
    }
    overlay->settleAnimations();
    window.remove();
    delete overlay;
  }
  // Adds a card and waits until GTK has laid it out.
  template <typename W>
  W* place(W* w) {
    // Cards are stacked at their natural height, so a second one goes below the first. GTK reports
    // a width of 1 for a widget it hasn't laid out yet, hence the wait for more than 1: a test may
    // read allocations or aim the pointer as soon as this returns.
    page.pack_start(*w, Gtk::PACK_SHRINK);
    page.show_all();
    runUntil([&] { return w->get_mapped() && w->get_allocated_width() > 1; });
    return w;
  }
  // Matches part of a text anywhere in the window, open modals included. A negative check can
  // therefore use just the start of a sentence, as "Nada coube" does below, but a short text such
  // as "1/2" may be found in any widget.
  bool shows(std::string_view t) { return test::findWidgetContainingText(window, t); }
};

class CycleHomeCardsTest : public ::testing::Test {
 protected:
  // Without a display the body is skipped, though TearDown still runs.
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    // The app's fonts and style sheet, once: the cards' glyphs and text as the app draws them.
    static const bool kit = [] {
      // A Glib error from the full kit falls back to the fonts alone, so the cards can still draw
      // their text. The static runs this once per process; another kind of exception would leave
      // it unset and the next test would try again.
      try {
        prepareUiKit();
      } catch (const Glib::Error&) {
        registerAppFonts(defaultFontsDir());
      }
      return true;
    }();
    (void)kit;
  }
  // The reduced-motion setting is global to the process, so it is put back here even when a test
  // stops at a failed assertion. Otherwise the next test would run without animations.
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

TEST_F(CycleHomeCardsTest, NowCardKindsButtonsAndBusy) {
  const CycleHomeData data = fixture();
  struct Case {
    CycleNowKind kind;
    const char* label;
    std::optional<std::string> why;
  };
  const std::vector<Case> cases = {
      {CycleNowKind::now, "AGORA", std::nullopt},
      {CycleNowKind::next, "PRÓXIMO", std::nullopt},
      {CycleNowKind::ahead, "PRA ADIANTAR",
       "Nada coube no seu horário de hoje. Este é o próximo da rodada."},
  };
  // Six hosts in all, one for each width and kind, so that no card sees clicks or focus left by
  // the one before.
  for (int width : {600, 1280}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(width) + " " + c.label);
      Host host(width);
      std::vector<std::string> completed, studied, edited;
      CycleHomeActions actions = CycleHomeActions::noop().copyWith(
          {.onStudy = [&](const StudyBlock& b) { studied.push_back(b.id); },
           .onComplete = [&](const StudyBlock& b) -> Task<void> {
             completed.push_back(b.id);
             co_return;
           },
           .onEdit = [&](const StudyBlock& b) -> Task<void> {
             edited.push_back(b.id);
             co_return;
           },
           .toolActionFor = [](const StudyBlock& b) -> std::optional<std::function<void()>> {
             // An empty optional means the block has no tool, and the card then leaves out the "↗"
             // entry. The block used in this loop keeps its default intent, so it takes this path;
             // the busy card further down takes the other.
             if (b.intent != BlockIntent::questoes) return std::nullopt;
             return std::function<void()>([] {});
           }});
      CycleNow now{data.wheelBlocks()[2], c.kind, std::nullopt};
      // Just the card for the current block gets a time range; the other two kinds are built
      // without one.
      if (c.kind == CycleNowKind::now) now.timeLabel = "19:00 \u2013 19:50";
      // The last argument picks the wide layout. With the limit at 980, the 600 run is narrow and
      // the 1280 run is wide.
      auto* card =
          host.place(Gtk::make_managed<CycleNowCard>(now, actions, false, false, width >= 980));
      EXPECT_TRUE(host.shows(c.label));
      EXPECT_TRUE(host.shows("Congruências"));
      EXPECT_TRUE(host.shows("Teoria dos números · OBMEP 2ª fase"));
      EXPECT_TRUE(host.shows("Bloco 3"));
      EXPECT_TRUE(host.shows("Continuar 25 min")) << "half done: the rest of it";
      EXPECT_TRUE(host.shows("25 de 50 min"));
      EXPECT_TRUE(host.shows("Revisar o pequeno teorema de Fermat"));
      EXPECT_TRUE(host.shows("Já fiz"));
      EXPECT_FALSE(host.shows("↗")) << "a theory block has no tool";
      if (c.why)
        EXPECT_TRUE(host.shows(*c.why));
      else
        EXPECT_FALSE(host.shows("Nada coube"));
      test::renderToPng(*card,
                        shotDir() / ("now_card_" +
                                     std::string(c.label == std::string("AGORA")     ? "now"
                                                 : c.label == std::string("PRÓXIMO") ? "next"
                                                                                     : "ahead") +
                                     "_" + std::to_string(width) + ".png"),
                        width, 420);

      // The click goes through the pointer, so the handler's effect is awaited in the main loop
      // before it is read. Looking for "b3" shows that the callback receives the card's own block.
      ASSERT_TRUE(test::pointerClickCentre(*test::findWidgetByName(*card, "cycle-now-done")));
      ASSERT_TRUE(runUntil([&] { return !completed.empty(); }));
      EXPECT_EQ(completed.front(), "b3");
      ASSERT_TRUE(test::pointerClickCentre(*test::findWidgetByName(*card, "cycle-study-button")));
      ASSERT_TRUE(runUntil([&] { return !studied.empty(); }));
      EXPECT_EQ(studied.front(), "b3");
    }
  }

  // Busy: neither button nor the menu reacts; a questions block offers its tool.
  Host host(600);
  int taps = 0;
  CycleHomeActions busy = CycleHomeActions::noop().copyWith(
      {.onStudy = [&](const StudyBlock&) { ++taps; },
       .onComplete = [&](const StudyBlock&) -> Task<void> {
         ++taps;
         co_return;
       },
       .toolActionFor = [](const StudyBlock&) -> std::optional<std::function<void()>> {
         return std::function<void()>([] {});
       },
       .busy = true});
  // This is b4, a questions block with no time spent, so the study button offers the full 50
  // minutes. The first flag is true here, and the reason shown becomes the day-off sentence
  // instead of the "Nada coube" one that the same kind shows above.
  auto* card = host.place(Gtk::make_managed<CycleNowCard>(
      CycleNow{fixture().wheelBlocks()[3], CycleNowKind::ahead, std::nullopt}, busy, true, false,
      false));
  EXPECT_TRUE(host.shows("Resolver questões ↗"));
  EXPECT_TRUE(host.shows("Hoje é folga no seu ciclo."));
  EXPECT_TRUE(host.shows("Estudar 50 min"));
  // The results of these clicks are left unchecked, because disabled buttons may refuse them. What
  // counts is that neither the counter nor the menu reacts.
  test::pointerClickCentre(*test::findWidgetByName(*card, "cycle-now-done"));
  test::pointerClickCentre(*test::findWidgetByName(*card, "cycle-study-button"));
  test::pointerClickCentre(*test::findWidgetByName(*card, "cycle-now-more"));
  // An absence can't be waited for, so the loop is pumped ten times to give a late handler the
  // chance to raise the counter before it is compared with 0.
  for (int i = 0; i < 10; ++i) test::processGtkEvents();
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(host.shows("Deixar pro fim da fila")) << "no menu while busy";
}

// The buttons sit at the right end only in the wide layout and on a row at least 520 wide
// ("Já fiz", 10, then the study button at least 220); otherwise the study button fills the row
// beside "Já fiz" (8 apart).
TEST_F(CycleHomeCardsTest, NowCardButtonsFollowTheRowsOwnWidth) {
  const CycleHomeData data = fixture();
  struct Case {
    int width;
    bool wide, atTheEnd;
  };
  // The second case asks for the wide layout, but at 560 the card's own margins leave a row under
  // 520, so the study button fills it. The third has plenty of room but not the wide layout, and
  // fills its row as well.
  for (Case c : {Case{1280, true, true}, Case{560, true, false}, Case{1280, false, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + (c.wide ? " wide" : " narrow"));
    Host host(c.width);
    CycleNow now{data.wheelBlocks()[2], CycleNowKind::now, std::nullopt};
    auto* card = host.place(
        Gtk::make_managed<CycleNowCard>(now, CycleHomeActions::noop(), false, false, c.wide));
    auto* row = test::findWidgetByName(*card, "cycle-now-buttons");
    auto* done = test::findWidgetByName(*card, "cycle-now-done");
    auto* study = test::findWidgetByName(*card, "cycle-study-button");
    ASSERT_TRUE(row && done && study);
    const Gtk::Allocation r = row->get_allocation(), d = done->get_allocation(),
                          st = study->get_allocation();
    // The threshold is checked for the wide cases alone: the narrow card at 1280 may have a row
    // over 520 and still keep its buttons spread.
    if (c.wide) EXPECT_EQ(c.atTheEnd, r.get_width() >= 520) << "the case's row: " << r.get_width();
    EXPECT_NEAR(st.get_x() + st.get_width(), r.get_x() + r.get_width(), 1) << "ends the row";
    EXPECT_EQ(st.get_x() - (d.get_x() + d.get_width()), c.atTheEnd ? 10 : 8);
    if (c.atTheEnd) {
      EXPECT_GT(d.get_x(), r.get_x() + 50) << "both at the right end";
      EXPECT_GE(st.get_width(), 220);
    } else {
      EXPECT_EQ(d.get_x(), r.get_x()) << "\"Já fiz\" starts the row";
    }
    test::renderToPng(*card,
                      shotDir() / ("now_card_buttons_" + std::to_string(c.width) +
                                   (c.wide ? "_wide" : "_narrow") + ".png"),
                      c.width, 420);
  }
}

TEST_F(CycleHomeCardsTest, NowCardMenuReachesTheActions) {
  Host host(1280);
  std::vector<std::string> calls;
  CycleHomeActions actions =
      CycleHomeActions::noop().copyWith({.onSkip = [&](const StudyBlock& b) -> Task<void> {
                                           calls.push_back("skip " + b.id);
                                           co_return;
                                         },
                                         .onEdit = [&](const StudyBlock& b) -> Task<void> {
                                           calls.push_back("edit " + b.id);
                                           co_return;
                                         },
                                         .onNeedMoreTime = [&](const StudyBlock& b) -> Task<void> {
                                           calls.push_back("more " + b.id);
                                           co_return;
                                         }});
  auto* card = host.place(Gtk::make_managed<CycleNowCard>(
      CycleNow{fixture().wheelBlocks()[3], CycleNowKind::next, std::nullopt}, actions, false, false,
      true));
  for (const char* entry :
       {"Deixar pro fim da fila", "Preciso de mais tempo nisso", "Editar bloco"}) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(test::pointerClickCentre(*test::findWidgetByName(*card, "cycle-now-more")));
    // The menu has to be mapped before an entry can be clicked, and gone before the next round
    // opens it again; without the second wait, the next click could meet the menu that is still
    // closing.
    ASSERT_TRUE(runUntil([&] { return card->menu() && card->menu()->get_mapped(); }));
    Gtk::Widget* item = test::findWidgetByText(*card->menu(), entry);
    ASSERT_TRUE(item);
    ASSERT_TRUE(test::click(*item));
    ASSERT_TRUE(runUntil([&] { return card->menu() == nullptr; }));
  }
  // An action may finish after its menu has closed, so all three calls are awaited before their
  // order is compared.
  ASSERT_TRUE(runUntil([&] { return calls.size() == 3; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"skip b4", "more b4", "edit b4"}));
}

TEST_F(CycleHomeCardsTest, WheelIntroFocusAndCentre) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "with motion");
    // Set before the hero is built, because the wheel must already stand at 1.0 when place()
    // returns in the reduced run.
    MotionPreferences::setAppReduced(reduced);
    Host host(1280);
    const CycleHomeData data = fixture();
    auto* hero = host.place(Gtk::make_managed<CycleRoundHero>(
        data, [] {}, 700));
    CycleWheel& wheel = hero->wheel();
    EXPECT_TRUE(host.shows("SUA RODADA"));
    EXPECT_TRUE(host.shows("Como se divide"));
    EXPECT_TRUE(host.shows("RODADA 3"));
    EXPECT_TRUE(host.shows("blocos feitos"));
    EXPECT_EQ(wheel.get_allocated_width(), 250) << "0.4 × 700 held to 250";
    if (reduced) EXPECT_EQ(wheel.reveal(), 1.0) << "no intro with reduced motion";
    ASSERT_TRUE(runUntil([&] { return wheel.reveal() >= 1.0; })) << "the intro plays to the end";
    test::renderToPng(*hero, shotDir() / (reduced ? "round_hero_reduced.png" : "round_hero.png"),
                      700, 320);

    // Hover: the slice under the pointer takes the centre; the centre area clears it.
    const CycleWheelGeometry& g = wheel.geometry();
    // Slices start at 12 o'clock and run clockwise. A point one pixel right of the top, at the
    // ring's radius, is therefore just inside slice 0.
    const double c = g.size / 2;
    wheel.pointerMoved(c + 1, c - g.radius());  // just right of 12 o'clock
    EXPECT_EQ(wheel.focusIndex(), 0);
    ASSERT_TRUE(host.shows("BLOCO 1"));
    EXPECT_TRUE(host.shows("Feito com cronômetro"));
    wheel.pointerMoved(c, c);
    EXPECT_EQ(wheel.focusIndex(), std::nullopt);
    EXPECT_TRUE(host.shows("blocos feitos"));

    // Taps through the pointer: focus a slice, tap it again to let go.
    const double x = c + g.radius() * std::cos(2 * 3.14159265 * 2.5 / 4 - 3.14159265 / 2);
    const double y = c + g.radius() * std::sin(2 * 3.14159265 * 2.5 / 4 - 3.14159265 / 2);
    ASSERT_TRUE(test::pointerClickAt(wheel, x, y));
    ASSERT_TRUE(runUntil([&] { return wheel.focusIndex() == 2; }));
    EXPECT_TRUE(host.shows("Congruências"));
    EXPECT_TRUE(host.shows("25 de 50 min"));
    ASSERT_TRUE(test::pointerClickAt(wheel, x, y));
    ASSERT_TRUE(runUntil([&] { return !wheel.focusIndex(); }));
    wheel.pointerMoved(x, y);
    wheel.pointerLeft();
    EXPECT_FALSE(wheel.focusIndex()) << "leaving the wheel clears the focus";

    // Lanes: one per subject, done over total.
    EXPECT_TRUE(host.shows("Combinatória"));
    // "Combinatória" has b1 done and b4 waiting, so 1/2; "Teoria dos números" has just the
    // half-done b3, which counts as 0/1 because partial time doesn't make a block done.
    EXPECT_TRUE(host.shows("1/2"));
    EXPECT_TRUE(host.shows("0/1"));
  }
}

TEST_F(CycleHomeCardsTest, OddRoundsDrawTheirEmptyOrCappedForms) {
  // No blocks, every block done, 236 blocks, empty subject ids and zero planned seconds.
  std::vector<std::vector<StudyBlock>> rounds(4);
  for (int i = 0; i < 3; ++i)
    rounds[1].push_back(block("d" + std::to_string(i), i, BlockStatus::done, "A", "x"));
  for (int i = 0; i < 236; ++i) {
    auto b =
        block("m" + std::to_string(i), i, BlockStatus::pending, "S" + std::to_string(i % 9), "T");
    // Zero planned seconds with 0, 1 or 2 actually spent covers both 0 out of 0 and more time than
    // planned, where a plain division would give no usable share. The names repeat every nine
    // blocks, so 236 blocks fall into nine subjects.
    b.plannedSeconds = 0;
    b.actualSeconds = i % 3;
    rounds[2].push_back(b);
  }
  auto loose = block("l", 0, BlockStatus::pending, "", "Sem matéria");
  // block() puts "s-" before any name, so an empty name alone would still leave an id; it has to
  // be cleared by hand.
  loose.subjectId.clear();
  rounds[3].push_back(loose);
  for (size_t k = 0; k < rounds.size(); ++k) {
    SCOPED_TRACE(k);
    auto r = std::make_shared<StudyCycleRoundBlocks>();
    r->blocks = rounds[k];
    CycleHomeData data(nullptr, r, nullptr);
    Host host(600);
    auto* hero = host.place(Gtk::make_managed<CycleRoundHero>(
        data, [] {}, 560));
    ASSERT_TRUE(runUntil([&] { return hero->wheel().reveal() >= 1.0; }));
    EXPECT_FALSE(test::renderWidget(*hero, 560, 300).isUniform());
    if (k == 1) EXPECT_TRUE(host.shows("Rodada fechada"));
    if (k == 0) EXPECT_TRUE(host.shows("0/0"));
  }
  // The setup hero's placeholders: twelve decorative slices, no focus.
  Host host(600);
  auto* wheel = host.place(Gtk::make_managed<CycleWheel>(
      std::vector<StudyBlock>{}, CycleSubjectColors{}, 200, std::nullopt,
      [](const StudyBlock*) { return Gtk::make_managed<Gtk::Label>("★"); }, 12));
  // The point lies on the ring, where a wheel with real blocks would take the focus; at the
  // centre, the check would pass for any wheel.
  wheel->pointerMoved(100, 100 - wheel->geometry().radius());
  EXPECT_FALSE(wheel->focusIndex());
  ASSERT_TRUE(runUntil([&] { return wheel->reveal() >= 1.0; }));
  test::renderToPng(*wheel, shotDir() / "placeholder_wheel.png", 200, 200);
}

// The forms build the selector again after every tap: with the form's memory the chips that
// changed ease from the look they showed (the old value's chip lets go, the new one takes it);
// the others stand still. Without one they switch, as a first build does.
TEST_F(CycleHomeCardsTest, RebuiltWeightSelectorEasesOnlyTheChipsThatChanged) {
  MotionPreferences::setAppReduced(false);
  // Declared before the windows, so it outlives the selectors that are given its address.
  LookMemory looks;
  auto look = [](Gtk::Widget& root, int n, const char* slot) {
    Gtk::Widget* chip = test::findWidgetByName(root, "w-" + std::to_string(n));
    return chip ? LookMotion::find(*chip, slot) : nullptr;
  };
  auto build = [&](int64_t value, const LookMemory* memory) {
    return Gtk::make_managed<WeightSelector>(
        "w", value, [](int64_t) {}, "Peso", "", Color(0xFF8B45A3), true, memory);
  };
  {
    // The inner scope destroys the first selector before the second is built. The memory is then
    // the one place from which the new chips can learn that 3 was the value.
    Gtk::OffscreenWindow first;
    first.add(*build(3, &looks));
    first.show_all();
    LookMotion* three = look(*first.get_child(), 3, "current");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->value(), 1) << "a first build shows its value at once";
    EXPECT_FALSE(three->animating());
  }
  Gtk::OffscreenWindow again;
  again.add(*build(5, &looks));
  again.show_all();
  Gtk::Widget& root = *again.get_child();
  struct Case {
    int chip;
    const char* slot;
    double from, to;
  };
  // Going from 3 to 5, "current" moves from one chip to the other, while "filled" covers the chips
  // up to the value. Chips 4 and 5 therefore fill, 2 was filled already and 7 stays empty.
  const Case cases[] = {{3, "current", 1, 0}, {5, "current", 0, 1}, {4, "filled", 0, 1},
                        {5, "filled", 0, 1},  {2, "filled", 1, 1},  {7, "filled", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chip) + " " + c.slot);
    LookMotion* l = look(root, c.chip, c.slot);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->startValue(), c.from);
    EXPECT_EQ(l->target(), c.to);
    EXPECT_EQ(l->duration(), std::chrono::milliseconds(160));
    // Read straight after show_all(), before the main loop is run again, so that a 160 ms ease
    // can't have ended yet. Equal start and target values must not animate at all.
    EXPECT_EQ(l->animating(), c.from != c.to);
  }
  LookMotion* five = look(root, 5, "current");
  EXPECT_TRUE(runUntil([&] { return !five->animating() && five->value() == 1; }));

  Gtk::OffscreenWindow bare;
  // The memory still exists at this point, but this selector isn't given it, so chip 5 starts at
  // its final value.
  bare.add(*build(5, nullptr));
  bare.show_all();
  LookMotion* still = look(*bare.get_child(), 5, "current");
  ASSERT_TRUE(still);
  EXPECT_EQ(still->value(), 1);
  EXPECT_FALSE(still->animating());
}

}  // namespace
}  // namespace pexaro
