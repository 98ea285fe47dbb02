// The exam screen under Xvfb over replies given in place of the backend: where each loading
// reply leads, the keyboard's table on a real page, the layouts by width and settings, an exam
// opened after its end handed in at once, a failed hand-in sent again, and the leave dialog.
#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>
#include <gtkmm.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "core/notify/value_notifier.h"
#include "core/utils/app_message.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/simulations/screens/simulation_exam_rules.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

constexpr const char* kExScrRoom = "6a1f4e2b-3c5d-4e7f-8a9b-0c1d2e3f4a5b";

std::shared_ptr<const SimulationQuestion> exScrQuestion(int order, int alternatives) {
  auto q = std::make_shared<SimulationQuestion>();
  q->id = "q" + std::to_string(order);
  q->order = order;
  q->statement = "Questão " + std::to_string(order) + ": um bloco de 2 kg desliza sem atrito.";
  for (int k = 0; k < alternatives; ++k) {
    SimulationAlternative a;
    a.id = q->id + "-" + std::to_string(k);
    a.text = std::to_string(k + 1) + " m/s";
    a.orderIndex = k;
    q->alternatives.push_back(a);
  }
  return q;
}

RoomQuestionsData exScrExam(int64_t startedAgoMs = 60'000, int64_t duration = 3600) {
  RoomQuestionsData d;
  d.questions = {exScrQuestion(1, 4), exScrQuestion(2, 5), exScrQuestion(3, 4)};
  d.startedAtMs = SimulationClock::nowMs() - startedAgoMs;
  d.durationSeconds = duration;
  d.myStatus = "in_progress";
  d.title = "Treino OBF · cinemática";
  d.maxMembers = 1;
  return d;
}

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
void exScrPump() {
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

// Real time passes (the screen's timers are the main loop's).
void exScrWait(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    test::processGtkEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Runs the main loop until `done` holds or `ms` have passed.
bool exScrWaitFor(const std::function<bool()>& done, int ms = 20000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    test::processGtkEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

struct ExScrFixture : ::testing::Test {
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    test::useFreshLocalStores(dir.path());
    SimulationAnswerQueue::instance().resetMemoryForTesting();
    SimulationQuestionCache::instance().resetMemoryForTesting();
    SimulationClock::setSkewMs(0);
  }
  void TearDown() override {
    AppMessage::dismissAll();
    if (host) host->settleAnimations();
    exScrPump();
    close();
    test::closeLocalStores();
  }
  // The window goes with everything in it (a widget taken out of a container lives on).
  void close() {
    if (window) window->remove();
    delete host;
    host = nullptr;
    screen = nullptr;
    window.reset();
    exScrPump();
  }

  SimulationExamScreen& open(int width, std::string room = kExScrRoom) {
    SimulationExamScreen::Deps deps;
    deps.fetchQuestions = [this](std::string) -> Task<SimulationResult<RoomQuestionsData>> {
      ++fetches;
      co_return replies.empty() ? reply : replies.at(std::min(fetches, replies.size()) - 1);
    };
    deps.fetchLive = [](std::string) -> Task<std::optional<std::vector<LiveMemberProgress>>> {
      co_return std::nullopt;
    };
    SimulationExamCalls calls;
    calls.save = [](ExamChangeBatch, std::string) -> Task<SimulationResult<SaveAnswersData>> {
      co_return SimulationResult<SaveAnswersData>::success({});
    };
    calls.finish = [this](ExamChangeBatch, std::string,
                          bool timedOut) -> Task<SimulationResult<SubmitResultData>> {
      finishes.push_back(timedOut);
      co_return finishReplies.at(std::min(finishes.size(), finishReplies.size()) - 1);
    };
    deps.calls = calls;
    deps.navigate = [this](const std::string& to) {
      went.push_back(to);
      wentAt = std::chrono::steady_clock::now();
    };
    deps.location = [] { return std::string("/simulations/exam/x"); };
    screen = Gtk::manage(new SimulationExamScreen(std::move(room), deps));
    firstDrawn.reset();
    screen->signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          if (!firstDrawn) firstDrawn = screen->layout();
          return false;
        },
        false);
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(width, 900);
    host = Gtk::make_managed<OverlayHost>();
    host->setContent(*screen);
    window->add(*host);
    window->show_all();
    exScrPump();
    return *screen;
  }
  void resize(int width) {
    window->resize(width, 900);
    for (int i = 0; i < 100 && screen->get_allocated_width() != width; ++i) exScrWait(20);
    exScrPump();
  }

  // A key goes down and comes up again, as a tap of it does.
  void key(unsigned keyval, unsigned modifiers = 0, bool release = true) {
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      if (type == GDK_KEY_RELEASE && !release) break;
      GdkEvent* e = gdk_event_new(type);
      e->key.window = static_cast<GdkWindow*>(g_object_ref(window->get_window()->gobj()));
      e->key.send_event = TRUE;
      e->key.keyval = keyval;
      e->key.state = modifiers;
      gtk_widget_event(GTK_WIDGET(screen->gobj()), e);
      gdk_event_free(e);
    }
    exScrPump();
  }

  // Taps the tappable surface around the shown label that reads `text`.
  bool tapText(std::string_view text) {
    Gtk::Widget* found = test::findWidget(*window, [&](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<Gtk::Label*>(&w) && test::widgetText(w) == text;
    });
    for (Gtk::Widget* w = found; w; w = w->get_parent())
      if (auto* s = dynamic_cast<Surface*>(w); s && s->tappable()) {
        s->tap();
        exScrPump();
        if (host) host->settleAnimations();
        exScrPump();
        return true;
      }
    return false;
  }
  bool shows(std::string_view text) {
    return test::findWidget(*window, [&](Gtk::Widget& w) {
             return w.get_mapped() && test::widgetText(w).find(text) != std::string::npos;
           }) != nullptr;
  }
  bool named(std::string_view name) {
    return test::findWidget(*window, [&](Gtk::Widget& w) {
             return w.get_mapped() && w.get_name().raw() == name;
           }) != nullptr;
  }

  test::TempDir dir;
  std::unique_ptr<Gtk::Window> window;
  OverlayHost* host = nullptr;
  SimulationExamScreen* screen = nullptr;
  SimulationResult<RoomQuestionsData> reply =
      SimulationResult<RoomQuestionsData>::success(exScrExam());
  std::vector<SimulationResult<RoomQuestionsData>> replies;
  std::vector<SimulationResult<SubmitResultData>> finishReplies = {
      SimulationResult<SubmitResultData>::success(SubmitResultData{})};
  size_t fetches = 0;
  // The layout the screen had when it was first drawn.
  std::optional<SimulationExamScreen::Layout> firstDrawn;
  std::vector<bool> finishes;
  std::vector<std::string> went;
  std::chrono::steady_clock::time_point wentAt;  // when the last way on was taken
};

TEST_F(ExScrFixture, ARoomIdThatIsNotAUuidShowsTheLoadErrorWithoutAsking) {
  SimulationExamScreen& s = open(600, "abc'; drop table rooms; --");
  EXPECT_EQ(fetches, 0u);
  EXPECT_FALSE(s.loading());
  ASSERT_TRUE(s.error());
  EXPECT_EQ(*s.error(), "room_not_found");
  EXPECT_EQ(s.controller(), nullptr);
  EXPECT_TRUE(shows("Tentar novamente"));
}

TEST_F(ExScrFixture, LoadingRepliesLeadToTheirPlaces) {
  const std::string r = kExScrRoom;
  RoomQuestionsData handedIn = exScrExam();
  handedIn.myStatus = "finished";
  struct Case {
    const char* what;
    SimulationResult<RoomQuestionsData> reply;
    std::optional<std::string> route;
    std::optional<std::string> error;
  };
  const std::vector<Case> cases = {
      {"closed room", SimulationResult<RoomQuestionsData>::failure("room_closed"),
       "/simulations/results/" + r, std::nullopt},
      {"already handed in", SimulationResult<RoomQuestionsData>::success(handedIn),
       "/simulations/waiting-results/" + r, std::nullopt},
      {"no network", SimulationResult<RoomQuestionsData>::failure("network_error"), std::nullopt,
       "network_error"},
      {"no questions", SimulationResult<RoomQuestionsData>::success(RoomQuestionsData{}),
       std::nullopt, "no_questions_found"},
      {"longer than any mode", SimulationResult<RoomQuestionsData>::failure("exam_too_large"),
       std::nullopt, "exam_too_large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationQuestionCache::instance().evict(r);
    went.clear();
    reply = c.reply;
    SimulationExamScreen& s = open(600);
    EXPECT_EQ(s.controller(), nullptr);
    if (c.route) {
      ASSERT_EQ(went.size(), 1u);
      EXPECT_EQ(went[0], *c.route);
    } else {
      EXPECT_TRUE(went.empty());
      EXPECT_EQ(s.error(), c.error);
      EXPECT_TRUE(shows("Tentar novamente"));
      EXPECT_TRUE(shows(toSimulationErrorMessage(*c.error)));
    }
    close();
  }
  // The error view's retry asks again and starts the exam.
  reply = SimulationResult<RoomQuestionsData>::failure("network_error");
  SimulationQuestionCache::instance().evict(r);
  fetches = 0;
  SimulationExamScreen& s = open(600);
  reply = SimulationResult<RoomQuestionsData>::success(exScrExam());
  ASSERT_TRUE(tapText("Tentar novamente"));
  exScrPump();
  EXPECT_EQ(fetches, 2u);
  ASSERT_NE(s.controller(), nullptr);
  EXPECT_EQ(s.controller()->total(), 3);
  EXPECT_TRUE(shows("Treino OBF · cinemática"));
}

TEST_F(ExScrFixture, AStartFromTheCacheRefreshesAndAClosedRoomLeadsToWaiting) {
  const RoomQuestionsData exam = exScrExam();
  SimulationQuestionCacheFacts facts;
  facts.startedAtMs = exam.startedAtMs;
  facts.maxMembers = 1;
  facts.title = "Do aparelho";
  SimulationQuestionCache::instance().set(kExScrRoom, exam.questions, facts);
  reply = SimulationResult<RoomQuestionsData>::failure("room_closed");
  SimulationExamScreen& s = open(600);
  ASSERT_NE(s.controller(), nullptr);  // started before the backend answered
  EXPECT_EQ(s.controller()->title(), "Do aparelho");
  EXPECT_EQ(fetches, 1u);
  ASSERT_EQ(went.size(), 1u);
  EXPECT_EQ(went[0], std::string("/simulations/waiting-results/") + kExScrRoom);
}

TEST_F(ExScrFixture, AnExamStartedBeforeItHadAWindowIsDrawnWideFromTheFirstFrame) {
  // A room's questions are preloaded: the exam starts as the screen is made, outside any window.
  const RoomQuestionsData exam = exScrExam();
  SimulationQuestionCacheFacts facts;
  facts.startedAtMs = exam.startedAtMs;
  facts.maxMembers = 4;
  facts.title = "Treino de sábado";
  SimulationQuestionCache::instance().set(kExScrRoom, exam.questions, facts);
  SimulationExamScreen& s = open(1280);
  ASSERT_NE(s.controller(), nullptr);
  ASSERT_TRUE(firstDrawn.has_value());
  EXPECT_EQ(*firstDrawn, SimulationExamScreen::Layout::desktopList)
      << "never the narrow page first";
  EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::desktopList);
}

TEST_F(ExScrFixture, KeysChooseStrikeFlagAndMoveOnTheNarrowPage) {
  // X arms the strike for a while: the keys run on a clock that stands still, so a slow machine
  // between two keys cannot close the window (the exam starts a minute before that clock's now).
  test::FakeClock clock(Clock::instance().nowMs());
  reply = SimulationResult<RoomQuestionsData>::success(exScrExam());
  SimulationExamScreen& s = open(600);
  ASSERT_NE(s.controller(), nullptr);
  SimulationExamController& c = *s.controller();
  EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::mobilePage);
  key(GDK_KEY_b);
  EXPECT_EQ(c.draft("q1"), "q1-1");
  key(GDK_KEY_B, GDK_SHIFT_MASK);  // Shift does not matter; the chosen letter clears
  EXPECT_EQ(c.draft("q1"), std::nullopt);
  key(GDK_KEY_e);  // no alternative E on a question of four
  EXPECT_EQ(c.draft("q1"), std::nullopt);
  key(GDK_KEY_a, GDK_CONTROL_MASK);
  key(GDK_KEY_a, GDK_MOD1_MASK);
  EXPECT_EQ(c.draft("q1"), std::nullopt);
  // Held down: one choice, however many repeats arrive.
  key(GDK_KEY_c, 0, false);
  key(GDK_KEY_c, 0, false);
  key(GDK_KEY_c);
  EXPECT_EQ(c.draft("q1"), "q1-2");
  key(GDK_KEY_x);
  key(GDK_KEY_d);  // struck out, not chosen
  EXPECT_EQ(c.eliminated("q1"), std::set<std::string>{"q1-3"});
  EXPECT_EQ(c.draft("q1"), "q1-2");
  key(GDK_KEY_x);
  key(GDK_KEY_Right);  // the move disarms
  EXPECT_EQ(c.index(), 1);
  key(GDK_KEY_e);
  EXPECT_EQ(c.draft("q2"), "q2-4");
  key(GDK_KEY_r);
  EXPECT_TRUE(c.isFlagged("q2"));
  key(GDK_KEY_BackSpace);
  EXPECT_EQ(c.draft("q2"), std::nullopt);
  key(GDK_KEY_Right);
  key(GDK_KEY_Right);  // the last question stays
  EXPECT_EQ(c.index(), 2);
  key(GDK_KEY_Left);
  EXPECT_EQ(c.index(), 1);
  // The page shows the current question's card and the bottom bar follows.
  EXPECT_TRUE(shows("Questão 2"));
  EXPECT_TRUE(shows("2 / 3"));
  // Once its time has passed the strike disarms by itself: the letter chooses again.
  key(GDK_KEY_x);
  clock.advance(std::chrono::milliseconds(ExamKeyboard::kStrikeMs));
  key(GDK_KEY_a);
  EXPECT_EQ(c.draft("q2"), "q2-0");
  EXPECT_TRUE(c.eliminated("q2").empty());
}

// The key table holds wherever the focus is on the page: after a click on an alternative (whose
// card is rebuilt under the pointer), after a jump from the side grid, and with the focus left
// nowhere. Keys go to the window, as the keyboard sends them.
TEST_F(ExScrFixture, KeysWorkWhereverTheFocusIsOnThePage) {
  SimulationExamScreen& s = open(1280);
  ASSERT_NE(s.controller(), nullptr);
  SimulationExamController& c = *s.controller();
  ASSERT_EQ(s.layout(), SimulationExamScreen::Layout::desktopList);
  auto shownNamed = [&](const std::string& name) {
    return test::findWidget(
        *window, [&](Gtk::Widget& w) { return w.get_mapped() && w.get_name().raw() == name; });
  };
  auto* alternative = shownNamed("question-alternative-A");
  ASSERT_NE(alternative, nullptr);
  ASSERT_TRUE(test::pointerClickCentre(*alternative));
  exScrPump();
  const std::string first = c.questions().front()->id;
  ASSERT_EQ(c.draft(first), first + "-0");
  auto target = [&] { return *s.controller()->activeQuestionId(); };
  // The time tracker credits the question in view at its next tick, which a busy machine delays.
  ASSERT_TRUE(exScrWaitFor([&] { return c.activeQuestionId().has_value(); }));
  const std::string q = target();
  test::tapKey(*window, GDK_KEY_b);
  EXPECT_EQ(c.draft(q), q + "-1") << "after a click on an alternative";
  // The focus gone with a rebuilt card.
  window->unset_focus();
  test::tapKey(*window, GDK_KEY_c);
  EXPECT_EQ(c.draft(q), q + "-2") << "with the focus nowhere";
  // A jump from the side grid, the focus on the grid.
  auto* cell = shownNamed("exam-panel-cell-2");
  ASSERT_NE(cell, nullptr);
  cell->grab_focus();
  ASSERT_TRUE(test::pointerClickCentre(*cell));
  exScrPump();
  // The list scrolls there and the time tracker credits the question in view at its next tick.
  const std::string jumpedTo = c.questions()[1]->id;
  ASSERT_TRUE(exScrWaitFor([&] { return c.activeQuestionId() == jumpedTo; }));
  const std::string now = target();
  test::tapKey(*window, GDK_KEY_d);
  EXPECT_EQ(c.draft(now), now + "-3") << "after a jump from the grid";
  test::tapKey(*window, GDK_KEY_r);
  EXPECT_TRUE(c.isFlagged(now));
}

TEST_F(ExScrFixture, LayoutsFollowTheWidthTheSettingsAndThePanel) {
  SimulationExamScreen& s = open(600);
  ASSERT_NE(s.controller(), nullptr);
  EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::mobilePage);
  EXPECT_TRUE(named("exam-details"));
  EXPECT_TRUE(named("exam-timer-chip"));
  EXPECT_TRUE(s.probeVisibility().empty());  // one question per page: nothing to probe
  s.display().setMobileViewMode(QuestionsViewMode::list);
  exScrPump();
  EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::mobileList);
  // The probe scores the cards in view; the first, at the top, beats one further down. The
  // list builds them once it has its width.
  ASSERT_TRUE(exScrWaitFor([&] { return s.probeVisibility().count("q1") > 0; }));
  const auto scores = s.probeVisibility();
  ASSERT_TRUE(scores.count("q1"));
  if (scores.count("q2")) EXPECT_GT(scores.at("q1"), scores.at("q2"));
  EXPECT_LE(scores.at("q1"), 1.0);
  resize(1280);
  EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::desktopList);
  EXPECT_FALSE(named("exam-details"));
  EXPECT_TRUE(shows("Retornar"));  // single column: the app bar moves between questions
  s.display().setExamSingleColumn(false);
  exScrPump();
  EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::desktopGrid);
  ASSERT_NE(s.list(), nullptr);
  EXPECT_EQ(s.list()->layout().columns(), 2);
  EXPECT_EQ(s.list()->layout().lineCount(), 2);  // three questions, the last row half empty
  // 1100 wide with the panel open leaves too little for two columns; closed, enough.
  resize(1100);
  EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::desktopList);
  EXPECT_TRUE(s.narrowGridNotice());
  EXPECT_TRUE(shows("Sua tela está estreita para duas colunas."));
  // Shutting the panel gives the questions its width back: two columns fit.
  auto* strip = dynamic_cast<Surface*>(test::findWidget(*window, [](Gtk::Widget& w) {
    return w.get_mapped() && w.get_tooltip_text() == "Recolher painel";
  }));
  ASSERT_TRUE(strip);
  strip->tap();
  exScrPump();
  EXPECT_FALSE(s.panelOpen());
  EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::desktopGrid);
  EXPECT_FALSE(s.narrowGridNotice());
}

// Whether some GDK window under `window` belongs to `widget` or a widget inside it.
int exScrWindowsInside(GdkWindow* window, Gtk::Widget& widget) {
  gpointer data = nullptr;
  gdk_window_get_user_data(window, &data);
  int n = 0;
  if (data && (data == widget.gobj() ||
               gtk_widget_is_ancestor(static_cast<GtkWidget*>(data), widget.gobj())))
    ++n;
  for (GList* l = gdk_window_peek_children(window); l; l = l->next)
    n += exScrWindowsInside(GDK_WINDOW(l->data), widget);
  return n;
}

// A long exam is a lazily built list: cards only near the view, each re-bound to the question
// it shows now (a recycled card never shows the answer of the one before), a jump from the side
// grid to a card never built before, and the probe over the built cards alone.
TEST_F(ExScrFixture, ALongExamBuildsOnlyTheCardsNearTheViewAndJumpsToAnyOfThem) {
  RoomQuestionsData exam = exScrExam();
  exam.questions.clear();
  for (int i = 1; i <= 40; ++i) exam.questions.push_back(exScrQuestion(i, 5));
  reply = SimulationResult<RoomQuestionsData>::success(exam);
  SimulationExamScreen& s = open(1280);
  ASSERT_NE(s.controller(), nullptr);
  SimulationExamController& c = *s.controller();
  ASSERT_EQ(s.layout(), SimulationExamScreen::Layout::desktopList);
  ASSERT_TRUE(exScrWaitFor([&] { return s.cardCount() > 0; }));
  exScrPump();
  EXPECT_GT(s.cardCount(), 1);
  EXPECT_LT(s.cardCount(), 15) << "only the cards in view and a margin";
  auto cardIn = [](Gtk::Widget& row) {
    return dynamic_cast<QuestionCard*>(
        test::findWidget(row, [](Gtk::Widget& w) { return dynamic_cast<QuestionCard*>(&w); }));
  };
  // The mapped row that shows question `qid` now.
  auto shownCard = [&](const std::string& qid) -> Gtk::Widget* {
    for (int i = 0; i < static_cast<int>(c.total()); ++i) {
      Gtk::Widget* row = s.list()->rowFor(i);
      if (!row || !row->get_mapped()) continue;
      QuestionCard* card = cardIn(*row);
      if (card && card->question() && card->question()->id == qid) return row;
    }
    return nullptr;
  };
  // The cards take the pointer through the list's window: none has one of its own.
  Gtk::Widget* first = shownCard("q1");
  ASSERT_NE(first, nullptr);
  GdkWindow* top = window->get_window()->gobj();
  QuestionCard* firstCard = cardIn(*first);
  ASSERT_NE(firstCard, nullptr);
  EXPECT_EQ(exScrWindowsInside(top, *first), exScrWindowsInside(top, *firstCard))
      << "no window around the question card";
  Gtk::Widget* flag =
      test::findWidget(*first, [](Gtk::Widget& w) { return w.get_name() == "exam-flag"; });
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(exScrWindowsInside(top, *flag), 0);
  auto* alternative = test::findWidget(*first, [](Gtk::Widget& w) {
    return w.get_mapped() && w.get_name() == "question-alternative-A";
  });
  ASSERT_NE(alternative, nullptr);
  ASSERT_TRUE(test::pointerClickCentre(*alternative));
  exScrPump();
  EXPECT_EQ(c.draft("q1"), "q1-0");

  // A jump from the side grid to a question far below: its card is built and lands 5 % down.
  auto* cell = test::findWidget(*window, [](Gtk::Widget& w) {
    return w.get_mapped() && w.get_name() == "exam-panel-cell-30";
  });
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(test::pointerClickCentre(*cell));
  LazyList& list = *s.list();
  auto landed = [&] {
    Gtk::Widget* card = list.rowFor(29);
    if (!card || !card->get_mapped()) return false;
    int x = 0, y = 0;
    card->translate_coordinates(list, 0, 0, x, y);
    return std::abs(y - 0.05 * list.get_allocated_height()) <= 2;
  };
  ASSERT_TRUE(exScrWaitFor(landed));
  EXPECT_NE(shownCard("q30"), nullptr);
  EXPECT_EQ(shownCard("q1"), nullptr) << "far above: not built";
  EXPECT_LT(s.cardCount(), 15);
  // The cards there were made for other questions and show this one's state only.
  for (int i = 0; i < 40; ++i) {
    if (auto* row = list.rowFor(i)) {
      QuestionCard* card = cardIn(*row);
      ASSERT_NE(card, nullptr);
      const std::string qid = "q" + std::to_string(i + 1);
      EXPECT_EQ(card->question()->id, qid);
      EXPECT_EQ(card->answerState().selectedAlternativeId, c.draft(qid));
    }
  }
  const auto scores = s.probeVisibility();
  EXPECT_TRUE(scores.count("q30"));
  EXPECT_FALSE(scores.count("q1"));
  // Back at the top the first card shows its answer again.
  list.get_vadjustment()->set_value(0);
  // The rows come back over frames within their budget.
  ASSERT_TRUE(test::runUntil([&] { return shownCard("q1") != nullptr; }, std::chrono::seconds(20)));
  Gtk::Widget* again = shownCard("q1");
  ASSERT_NE(again, nullptr);
  QuestionCard* card = cardIn(*again);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->answerState().selectedAlternativeId, std::optional<std::string>("q1-0"));
}

TEST_F(ExScrFixture, AStartAheadShowsTheCountdownUntilItComes) {
  reply = SimulationResult<RoomQuestionsData>::success(exScrExam(-2400));
  SimulationExamScreen& s = open(600);
  ASSERT_NE(s.controller(), nullptr);
  // 2.4 s ahead when the reply came: 3 whole seconds, or fewer once opening the screen (which
  // builds its cards before the next frame) has taken some of them.
  EXPECT_GE(s.secondsUntilStart(), 1);
  EXPECT_LE(s.secondsUntilStart(), 3);
  EXPECT_TRUE(named("exam-countdown"));
  EXPECT_TRUE(shows("A prova começa em"));
  ASSERT_TRUE(exScrWaitFor([&] { return !named("exam-countdown"); }, 4000));
  EXPECT_EQ(s.secondsUntilStart(), 0);
  EXPECT_EQ(s.controller()->phase(), SimulationExamPhase::inProgress);
}

TEST_F(ExScrFixture, TheDetailsOpenAsASheetOrADialogAndPickAQuestion) {
  SimulationExamScreen& s = open(600);
  ASSERT_NE(s.controller(), nullptr);
  key(GDK_KEY_a);  // two left blank: no other "3" on the sheet than the question's number
  s.showInfoSheet();
  exScrPump();
  host->settleAnimations();
  EXPECT_TRUE(shows("Detalhes da Prova"));  // the bottom sheet's own capitals
  EXPECT_TRUE(shows("Finalizar Simulado"));
  EXPECT_TRUE(shows("QUESTÕES"));
  // A number makes that question current and closes the sheet.
  ASSERT_TRUE(tapText("3"));
  exScrPump();
  EXPECT_EQ(s.controller()->index(), 2);
  EXPECT_FALSE(shows("Detalhes da Prova"));
  // From 700 wide, the dialog; its hand-in closes it before the confirmation opens.
  resize(800);
  s.showInfoSheet();
  exScrPump();
  host->settleAnimations();
  EXPECT_TRUE(shows("Detalhes da prova"));
  EXPECT_TRUE(shows("Voltar à prova"));
  ASSERT_TRUE(tapText("Finalizar simulado"));
  ASSERT_TRUE(exScrWaitFor([&] { return shows("Finalizar simulado?"); }));
  EXPECT_FALSE(shows("Voltar à prova"));
}

TEST_F(ExScrFixture, TheSubmittedOverlayOffersTheWayOnAfterThreeSeconds) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "results ready" : "waiting for the others");
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(600, 800);
    int continued = 0, home = 0;
    auto* overlay = Gtk::manage(new ExamSubmittedOverlay(
        ready, [&] { ++continued; }, [&] { ++home; }));
    window->add(*overlay);
    window->show_all();
    exScrPump();
    EXPECT_TRUE(shows("Respostas enviadas!"));
    EXPECT_TRUE(shows(ready ? "Carregando seus resultados..."
                            : "Aguardando outros participantes terminarem..."));
    EXPECT_FALSE(shows("Está demorando mais que o normal."));
    ASSERT_TRUE(exScrWaitFor([&] { return overlay->slow(); }, 4000));
    exScrPump();
    EXPECT_TRUE(shows("Está demorando mais que o normal."));
    ASSERT_TRUE(tapText(ready ? "Ver resultados" : "Ir para a sala de espera"));
    ASSERT_TRUE(tapText("Ir para o início"));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(home, 1);
    window.reset();
    exScrPump();
  }
  // Taken away before its 3 s: the timer goes with it.
  window = std::make_unique<Gtk::Window>();
  window->add(*Gtk::manage(new ExamSubmittedOverlay(
      false, [] {}, [] {})));
  window->show_all();
  exScrPump();
  window.reset();
  exScrWait(3200);
}

TEST_F(ExScrFixture, AnExamOpenedAfterItsEndIsHandedInAtOnce) {
  reply = SimulationResult<RoomQuestionsData>::success(exScrExam(2 * 3600 * 1000, 3600));
  // Taken before the screen is made, so the way on is scheduled after it.
  const auto opened = std::chrono::steady_clock::now();
  SimulationExamScreen& s = open(600);
  ASSERT_NE(s.controller(), nullptr);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_TRUE(finishes[0]);  // handed in as timed out
  exScrPump();
  EXPECT_EQ(s.controller()->phase(), SimulationExamPhase::waitingRoom);
  EXPECT_TRUE(shows("Respostas enviadas!"));
  EXPECT_TRUE(shows("Aguardando outros participantes terminarem..."));
  EXPECT_TRUE(s.navScheduled());
  // The way on waits 1.5 s for the overlay to be seen. Read as the time it took, not as
  // nothing gone after a pause: a loaded machine may run a pause well past 1.5 s.
  ASSERT_TRUE(exScrWaitFor([&] { return !went.empty(); }));
  EXPECT_GE(wentAt - opened, std::chrono::milliseconds(1500));
  EXPECT_EQ(went[0], std::string("/simulations/waiting-results/") + kExScrRoom);
}

TEST_F(ExScrFixture, AFailedHandInCanBeSentAgainFromTheScreen) {
  finishReplies = {SimulationResult<SubmitResultData>::failure("network_error"),
                   SimulationResult<SubmitResultData>::success(SubmitResultData{true, "finished"})};
  SimulationExamScreen& s = open(600);
  ASSERT_NE(s.controller(), nullptr);
  key(GDK_KEY_a);
  s.handleSubmitRequest();
  exScrPump();
  EXPECT_TRUE(shows("Finalizar simulado?"));
  EXPECT_TRUE(shows("1 de 3"));
  EXPECT_TRUE(shows("Questões sem resposta contarão como erradas."));
  ASSERT_TRUE(tapText("Enviar respostas"));
  ASSERT_TRUE(exScrWaitFor([&] { return finishes.size() == 1; }));
  exScrPump();
  EXPECT_EQ(s.controller()->phase(), SimulationExamPhase::error);
  EXPECT_TRUE(shows("Falha ao enviar"));
  // Read-only now: keys do nothing, but the answers can be sent again.
  key(GDK_KEY_b);
  EXPECT_EQ(s.controller()->draft("q1"), "q1-0");
  ASSERT_TRUE(tapText("Enviar novamente"));
  ASSERT_TRUE(exScrWaitFor([&] { return finishes.size() == 2; }));
  exScrPump();
  EXPECT_EQ(s.controller()->phase(), SimulationExamPhase::completed);
  EXPECT_TRUE(shows("Carregando seus resultados..."));
  ASSERT_TRUE(exScrWaitFor([&] { return !went.empty(); }));
  EXPECT_EQ(went[0], std::string("/simulations/results/") + kExScrRoom);
}

TEST_F(ExScrFixture, LeavingAsksFirstAndAfterTheHandInGoesOnAtOnce) {
  SimulationExamScreen& s = open(600);
  ASSERT_NE(s.controller(), nullptr);
  s.handleBack();
  exScrPump();
  EXPECT_TRUE(shows("Sair da prova?"));
  EXPECT_TRUE(shows("Suas respostas ficam salvas localmente."));
  ASSERT_TRUE(tapText("Continuar prova"));
  exScrWait(400);
  EXPECT_TRUE(went.empty());
  // The first dialog gone (a closing one still shows its "Sair", already answered).
  ASSERT_TRUE(exScrWaitFor([&] { return !shows("Sair da prova?"); }));
  s.handleBack();
  exScrPump();
  ASSERT_TRUE(tapText("Sair"));
  ASSERT_TRUE(exScrWaitFor([&] { return !went.empty(); }));
  EXPECT_EQ(went[0], "/simulations");
  // Handed in: back goes on without a dialog.
  went.clear();
  spawn([](SimulationExamController* c) -> Task<void> { co_await c->submit(); }(s.controller()));
  exScrPump();
  s.handleBack();
  ASSERT_EQ(went.size(), 1u);
  EXPECT_EQ(went[0], std::string("/simulations/waiting-results/") + kExScrRoom);
  EXPECT_EQ(s.navAttempts(), 1);
}

}  // namespace
}  // namespace pexaro
