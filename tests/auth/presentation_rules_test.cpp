// The first-run tour without a display: slides, the controller and the page view it drives,
// keys, the seen flag and the stages' arithmetic.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "core/text/utf16.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_rules.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

namespace pr = presentation;

// Records every requested move instead of animating it, and never reports a page change back. A
// test therefore has to call onPageChanged itself, which lets it tell what the controller asked
// for from where the page view is.
class FakePager : public PresentationPager {
 public:
  // Passing false gives a pager that can be attached but has no view behind it, the second case in
  // which the controller must hold still.
  explicit FakePager(bool view = true) : view_(view) {}
  bool hasView() const override { return view_; }
  void animateToPage(int page, std::chrono::milliseconds duration) override {
    moves.push_back(page);
    lastDuration = duration;
  }
  std::vector<int> moves;
  // Starts at zero and changes only in animateToPage, so a later 380 proves that the controller
  // passed that duration.
  std::chrono::milliseconds lastDuration{0};

 private:
  bool view_;
};

TEST(PresentationSlides, OrderStagesTagsAndIndexLabels) {
  const auto& s = pr::slides();
  // Stops the test on a wrong count, because the loops below index slides 0 to 8 directly and
  // would read past a shorter list.
  ASSERT_EQ(s.size(), 9u);
  const std::vector<SlideStage> stages{
      SlideStage::phones,   SlideStage::question, SlideStage::aiChat,
      SlideStage::cycle,    SlideStage::room,     SlideStage::focus,
      SlideStage::calendar, SlideStage::card,     SlideStage::none};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(s[i].stage, stages[i]) << i;
  EXPECT_FALSE(s[0].tag);
  EXPECT_FALSE(s[8].tag);
  EXPECT_TRUE(s[8].isCta);
  // Slides 1 to 7 are the tagged middle ones. The first and the last carry no tag, and only the
  // last is the call to action.
  for (int i = 1; i < 8; ++i) {
    EXPECT_TRUE(s[i].tag) << i;
    EXPECT_NE(s[i].icon, 0u) << i;
    EXPECT_FALSE(s[i].isCta) << i;
  }
  EXPECT_EQ(s[0].title, "O app dos olímpicos brasileiros.");
  EXPECT_EQ(s[0].facts.size(), 3u);
  EXPECT_EQ(s[2].bullets.size(), 3u);
  EXPECT_EQ(s[8].title, "Bora começar?");
  EXPECT_EQ(pr::indexLabel(0), "O que é o Pexaro");
  EXPECT_EQ(pr::indexLabel(3), "Ciclo de Estudos");
  EXPECT_EQ(pr::indexLabel(8), "Criar conta");
  // Numbers shown to the user start at one and are padded to two digits, so index 0 reads "01" and
  // index 8 reads "09".
  EXPECT_EQ(pr::indexNumber(0), "01");
  EXPECT_EQ(pr::indexNumber(8), "09");
  // The next arrow's icon is dark only on the gold slides.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(pr::darkIconOn(s[i].accent), i == 2 || i == 7) << i;
}

TEST(PresentationController, MovesOnlyThroughAnAttachedPageView) {
  // One request made from page `at`, with the moves the pager should receive. `arg` is read only
  // for go.
  struct Case {
    int at;
    enum { next, previous, go } op;
    int arg;
    std::vector<int> moves;
  };
  // Next and previous stop at the ends, so 8 with next asks for nothing. A direct go is passed on
  // even when it names the current page: 4 to 4 still gives one move.
  const std::vector<Case> cases{
      {0, Case::next, 0, {1}}, {0, Case::previous, 0, {}},   // nothing before the first
      {8, Case::next, 0, {}},  {8, Case::previous, 0, {7}},  // nothing after the last
      {4, Case::go, 2, {2}},   {4, Case::go, 4, {4}},
  };
  for (const auto& c : cases) {
    PresentationController controller;
    FakePager pager;
    controller.attach(&pager);
    // Sets the starting page before the listener is added, so this change is not counted in
    // `notified`.
    controller.onPageChanged(c.at);
    int notified = 0;
    auto sub = controller.addListener([&] { ++notified; });
    if (c.op == Case::next) controller.nextPage();
    if (c.op == Case::previous) controller.previousPage();
    if (c.op == Case::go) controller.goToPage(c.arg);
    EXPECT_EQ(pager.moves, c.moves) << "from " << c.at;
    // The index follows the page view, not the request.
    EXPECT_EQ(controller.index(), c.at);
    // The fake never reports an arrival, so a notification here would mean that the controller had
    // announced a mere request.
    EXPECT_EQ(notified, 0);
    // Where no move is expected the duration keeps its initial zero, so it is compared only when
    // the pager was called.
    if (!c.moves.empty()) EXPECT_EQ(pager.lastDuration.count(), 380);
  }
  // Without a page view, or with one no view uses yet, nothing moves.
  PresentationController loose;
  loose.nextPage();
  FakePager unused(false);
  loose.attach(&unused);
  loose.nextPage();
  loose.goToPage(3);
  EXPECT_TRUE(unused.moves.empty());
}

TEST(PresentationController, PageChangesNotifyOnceAndDetachKeepsANewerPager) {
  PresentationController c;
  int notified = 0;
  auto sub = c.addListener([&] { ++notified; });
  c.onPageChanged(0);  // the page it is on: the current dot or row
  EXPECT_EQ(notified, 0);
  c.onPageChanged(4);
  // The same page reported twice counts once: the first 4 changes the index from 0 and notifies,
  // the second changes nothing.
  c.onPageChanged(4);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(c.index(), 4);
  EXPECT_EQ(c.current().stage, SlideStage::room);
  c.onPageChanged(8);
  EXPECT_TRUE(c.isLastPage());

  // Across the breakpoint the new layout attaches before the old one detaches.
  FakePager oldPager, newPager;
  c.attach(&oldPager);
  c.attach(&newPager);
  // Detaching compares the pager given with the one attached. The old layout's late detach must
  // leave the new pager in place, or the keys and arrows would stop moving pages after a resize.
  c.detach(&oldPager);
  EXPECT_EQ(c.attached(), &newPager);
  c.detach(&newPager);
  EXPECT_EQ(c.attached(), nullptr);
}

TEST(TourKeys, FirstPressesOnlyAndTheirActions) {
  // These are X11 keysyms, the values GDK delivers for key events, written out so that this test
  // needs no GTK header.
  constexpr unsigned kRight = 0xff53, kLeft = 0xff51, kPgDn = 0xff56, kPgUp = 0xff55, kSpace = 0x20,
                     kEsc = 0xff1b, kA = 'a';
  struct Case {
    unsigned key;
    TourKey action;
  };
  for (const Case& c : std::vector<Case>{{kRight, TourKey::next},
                                         {kPgDn, TourKey::next},
                                         {kSpace, TourKey::next},
                                         {kLeft, TourKey::previous},
                                         {kPgUp, TourKey::previous},
                                         {kEsc, TourKey::finish},
                                         {kA, TourKey::ignored}}) {
    // TourKeys remembers which keys are down, so each case starts with a fresh one.
    TourKeys keys;
    EXPECT_EQ(keys.onKey(c.key, true), c.action) << std::hex << c.key;
    // Held: the repeats do nothing; a release does nothing; a new press counts again.
    EXPECT_EQ(keys.onKey(c.key, true), c.action == TourKey::ignored ? c.action : TourKey::ignored);
    // The release returns no action but must clear the held state, or the press on the next line
    // would be taken for a repeat.
    EXPECT_EQ(keys.onKey(c.key, false), TourKey::ignored);
    EXPECT_EQ(keys.onKey(c.key, true), c.action);
  }
  TourKeys keys;
  EXPECT_EQ(keys.onKey(kRight, true), TourKey::next);
  // Right was never released here. A held key silences only its own repeats, so Left still acts.
  EXPECT_EQ(keys.onKey(kLeft, true), TourKey::previous) << "another key while one is held";
}

TEST(PresentationSeen, WritesTheFlagAndReportsAFailedWrite) {
  TempDir dir;
  {
    // The inner scope destroys this store before a second one opens the same path, so the later
    // check reads the file and not the first store's memory.
    PreferencesStore store(dir.path() / "prefs.json");
    EXPECT_TRUE(pr::markSeen(store));
    EXPECT_EQ(store.getBool("presentation_seen"), true);
    EXPECT_TRUE(store.flush());
  }
  PreferencesStore again(dir.path() / "prefs.json");
  EXPECT_EQ(again.getBool("presentation_seen"), true);

  // A store whose folder cannot be made (a file stands where it would go).
  const auto blocker = dir.path() / "blocker";
  { std::ofstream(blocker) << "x"; }
  // The parent path runs through a regular file, so the folder cannot be created. The failure must
  // come back from markSeen as false, since the screen decides by that result whether to leave.
  PreferencesStore broken(blocker / "sub" / "prefs.json");
  EXPECT_FALSE(pr::markSeen(broken));
}

TEST(StageRules, FitAndBars) {
  // The scale is the smallest of 1, width over natural width and height over natural height. In
  // the third check 500/372 is above 1 but 200/400 is 0.5, so the height decides.
  EXPECT_DOUBLE_EQ(pr::stageFitScale(300, 1000, 372, 400), 300.0 / 372);
  EXPECT_DOUBLE_EQ(pr::stageFitScale(500, 1000, 372, 400), 1.0) << "never up";
  EXPECT_DOUBLE_EQ(pr::stageFitScale(500, 200, 372, 400), 0.5) << "the height fits too";
  struct Case {
    double value, fraction;
  };
  // The fraction is held between 0.0001 and 1: 1.4 is cut to 1, while 0 and -0.2 both rise to
  // 0.0001.
  for (const Case& c : std::vector<Case>{{1.4, 1}, {0, 0.0001}, {-0.2, 0.0001}, {0.5, 0.5}})
    EXPECT_DOUBLE_EQ(pr::stageBarFraction(c.value), c.fraction) << c.value;
}

TEST(StageRules, ChatTypesByCharacters) {
  // The two lengths fix the timeline used below: 42 steps for the question, 14 of pause and 129
  // for the reply make 185. Changing either text moves every boundary in the table.
  EXPECT_EQ(static_cast<int>(utf16Length(pr::chatQuestion())), 42);
  EXPECT_EQ(static_cast<int>(utf16Length(pr::chatReply())), 129);
  struct Case {
    int step;
    int question, reply;
    bool questionTyping, replyTyping;
  };
  // The rows sit on both sides of each boundary. At 42 the question is complete and nothing types
  // until 57, when the reply shows its first character; at 185 it is complete and typing ends.
  for (const Case& c : std::vector<Case>{{0, 0, 0, false, false},
                                         {1, 1, 0, true, false},
                                         {41, 41, 0, true, false},
                                         {42, 42, 0, false, false},
                                         {56, 42, 0, false, false},
                                         {57, 42, 1, false, true},
                                         {184, 42, 128, false, true},
                                         {185, 42, 129, false, false}}) {
    // Progress is a fraction from 0 to 1. Turning it back into a character count must survive the
    // rounding of this division, or a step such as 41 could show 40 characters.
    const auto v = pr::chatVisibleAt(c.step / 185.0);
    EXPECT_EQ(v.question, c.question) << c.step;
    EXPECT_EQ(v.reply, c.reply) << c.step;
    EXPECT_EQ(v.questionTyping(), c.questionTyping) << c.step;
    EXPECT_EQ(v.replyTyping(), c.replyTyping) << c.step;
  }
  // An accented letter is one character and is never cut in half.
  EXPECT_EQ(pr::firstCharacters(pr::chatQuestion(), 2), "nã");
  // "triâ" is four characters but five bytes in UTF-8, so a cut by bytes would split the last
  // letter.
  EXPECT_EQ(pr::firstCharacters("triângulos", 4), "triâ");
}

TEST(StageRules, CycleQueueClockAndFooters) {
  struct Case {
    std::set<int> done;
    std::string count, clock;
    int next;
    std::string footer;
  };
  // The clock starts at 250 minutes, and blocks 0, 1 and 2 add 50, 50 and 45. The footer counts
  // down from 495: with block 2 done, 295 are reached and 200 remain. The next index is the lowest
  // one not done, or -1 when none is left.
  for (const Case& c : std::vector<Case>{
           {{}, "0 de 3", "4h10", 0, "Marca um bloco pra ver a meta andar."},
           {{0}, "1 de 3", "5h", 1, "Faltam 195 min pra fechar a semana."},
           {{2}, "1 de 3", "4h55", 0, "Faltam 200 min pra fechar a semana."},
           {{0, 1}, "2 de 3", "5h50", 2, "Faltam 145 min pra fechar a semana."},
           {{0, 1, 2}, "3 de 3", "6h35", -1, "Faltam 100 min pra fechar a semana."}}) {
    EXPECT_EQ(pr::cycleCount(c.done), c.count);
    EXPECT_EQ(pr::cycleClock(pr::cycleMinutes(c.done)), c.clock);
    EXPECT_EQ(pr::cycleNextIndex(c.done), c.next);
    EXPECT_EQ(pr::cycleFooter(c.done), c.footer);
  }
  // Minutes are padded to two digits (365 is 6 hours and 5 minutes, "6h05") and dropped altogether
  // on a full hour.
  EXPECT_EQ(pr::cycleClock(365), "6h05");
  EXPECT_EQ(pr::cycleClock(300), "5h");
}

TEST(StageRules, PhonesLayoutAndFloatCards) {
  // With no bounds the phone is 144 wide and the group 2.22 times that, 319.68. The same ratio
  // gives 409.59 from 184.5 below.
  const auto unbounded = pr::phonesLayout(std::nullopt, std::nullopt);
  EXPECT_DOUBLE_EQ(unbounded.phoneWidth, 144);
  EXPECT_NEAR(unbounded.width, 319.68, 1e-9);
  EXPECT_NEAR(unbounded.height, 339.2, 1e-9);
  const auto wideShort = pr::phonesLayout(1000, 500);
  EXPECT_NEAR(wideShort.phoneWidth, 184.5, 1e-9);
  EXPECT_NEAR(wideShort.width, 409.59, 1e-9);
  EXPECT_DOUBLE_EQ(pr::phonesLayout(100, 100).phoneWidth, 88) << "never below 88";
  // At the minimum of 88 the group would need 195.36, so its width is cut to the box while the
  // phone keeps its size.
  EXPECT_DOUBLE_EQ(pr::phonesLayout(100, 100).width, 100) << "cut at the box";
  EXPECT_DOUBLE_EQ(pr::phonesLayout(5000, 5000).phoneWidth, 236) << "never beyond 236";
  // An infinite width is treated like a missing one and falls back to 144, even though the height
  // is given.
  EXPECT_DOUBLE_EQ(pr::phonesLayout(std::numeric_limits<double>::infinity(), 540).phoneWidth, 144);
  // The two outer checks use the narrowest and widest phones that phonesLayout returns, 88 and
  // 236, so these are the ends of the scale in use.
  EXPECT_DOUBLE_EQ(pr::floatCardScale(88), 0.62);
  EXPECT_DOUBLE_EQ(pr::floatCardScale(236), 1.15);
  EXPECT_DOUBLE_EQ(pr::floatCardScale(200), 1.0);
}

TEST(StageRules, QuestionFigureAndAnswer) {
  EXPECT_DOUBLE_EQ(pr::gridPolygonCells(), 5) << "30 cm² over 5 cells: 6 each, alternative E";
  // A cell of 28 divides this box into 6 by 5 exactly, which is why both margins are zero.
  const auto g = pr::gridGeometry(168, 140);
  EXPECT_DOUBLE_EQ(g.cell, 28);
  EXPECT_DOUBLE_EQ(g.left, 0);
  EXPECT_DOUBLE_EQ(g.top, 0);
  EXPECT_DOUBLE_EQ(pr::gridGeometry(3, 3).cell, 1) << "at least 1";
  using S = pr::AltState;
  const std::vector<std::string> letters{"A", "B", "C", "D", "E"};
  struct Case {
    std::optional<std::string> chosen;
    std::vector<S> states;
  };
  // Until something is chosen all five stay open. After that E is marked right whatever was
  // picked, a wrong pick is marked as such, and the rest are dimmed.
  for (const Case& c :
       std::vector<Case>{{std::nullopt, {S::aberta, S::aberta, S::aberta, S::aberta, S::aberta}},
                         {"E", {S::apagada, S::apagada, S::apagada, S::apagada, S::certa}},
                         {"B", {S::apagada, S::errada, S::apagada, S::apagada, S::certa}}}) {
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(pr::alternativeState(letters[i], c.chosen), c.states[i])
          << c.chosen.value_or("-") << " " << letters[i];
  }
}

TEST(StageRules, ParallaxAndCascades) {
  // The delta is the page position minus the slide's index, held between -1 and 1: 3.5 on slide 3
  // gives 0.5, while 7 gives 1 and not 4. An unknown position counts as resting on the slide.
  EXPECT_DOUBLE_EQ(pr::parallaxDelta(std::nullopt, 3), 0);
  EXPECT_DOUBLE_EQ(pr::parallaxDelta(3.5, 3), 0.5);
  EXPECT_DOUBLE_EQ(pr::parallaxDelta(7, 3), 1);
  EXPECT_DOUBLE_EQ(pr::parallaxDelta(0, 3), -1);
  EXPECT_DOUBLE_EQ(pr::parallaxOpacity(0.5), 0.5);
  // Halfway: the stage part moves further than the copy.
  EXPECT_DOUBLE_EQ(pr::parallaxShift(0.5, 90), -45);
  // The shift is the negated delta times the travel distance, so -0.5 times 40 is -20.
  EXPECT_DOUBLE_EQ(pr::parallaxShift(0.5, 40), -20);
  // Each bar takes 70 ms longer than the one before, from 560: bar 5 gives 560 + 350 = 910.
  EXPECT_EQ(pr::focusBarMs(0), 560);
  EXPECT_EQ(pr::focusBarMs(5), 910);
  EXPECT_EQ(pr::focusBarMs(6), 980);
  EXPECT_EQ(pr::roomRowMs(2), 800);
}

}  // namespace
}  // namespace pexaro::test
