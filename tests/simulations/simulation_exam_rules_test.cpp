// The exam and answer-key screens' decisions: where an exam is loaded from, the exam's facts,
// the pre-start seconds, the visibility score and column choice, the keyboard, the navigation
// after the hand-in, and the answer key's filters, letters, previews and times.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/screens/simulation_answer_key_rules.h"
#include "features/screens/simulations/screens/simulation_exam_rules.h"

namespace pexaro {
namespace {

// Checks the exam and answer-key rule functions by calling them with literal inputs and comparing
// the results with fixed values. Small builders make questions, alternatives, cache metadata, key
// events and answer-key rows, filling in just the fields a case needs. Times are passed in as
// plain millisecond numbers, so no case depends on a real clock. Most rules are tabulated, and the
// loops usually stream a row's name or input into the failure message. ExamKeyboard is the one
// object here that carries state from call to call, so its onKey calls must stay in their written
// order.
std::shared_ptr<const SimulationQuestion> examRulesQuestion(
    std::vector<SimulationAlternative> alternatives) {
  auto q = std::make_shared<SimulationQuestion>();
  q->id = "q1";
  q->alternatives = std::move(alternatives);
  return q;
}

// Passing {} for the text means no text at all, not an empty string. With the image left out as
// well, the alternative has nothing to show, which is what the damage check looks for.
SimulationAlternative examRulesAlt(std::string id, int64_t order, std::optional<std::string> text,
                                   std::optional<std::string> image = std::nullopt) {
  SimulationAlternative a;
  a.id = std::move(id);
  a.orderIndex = order;
  a.text = std::move(text);
  a.imageUrl = std::move(image);
  return a;
}

// Each flag that is false leaves its field at the default, so a case can drop the start or the
// member count separately. The values themselves play no part in the usable check below, just
// their presence.
SimulationQuestionCacheMeta examRulesMeta(bool started, bool members) {
  SimulationQuestionCacheMeta m;
  if (started) m.startedAtMs = 1'700'000'000'000;
  if (members) m.maxMembers = 1;
  return m;
}

TEST(SimExamLoadRules, CacheIsUsedOnlyWhenCompleteAndUndamaged) {
  // Alternative b has neither text nor image, yet the question still counts as good because a has
  // a text. Damage is judged per question, not per alternative.
  const auto good = examRulesQuestion({examRulesAlt("a", 0, "12"), examRulesAlt("b", 1, {})});
  const auto figureOnly = examRulesQuestion({examRulesAlt("a", 0, {}, "https://x/f.png")});
  // A question without alternatives is not damaged. A bare "all alternatives are empty" test would
  // be true for an empty list, so the rule has to treat this case separately.
  const auto noAlternatives = examRulesQuestion({});
  const auto damaged = examRulesQuestion({examRulesAlt("a", 0, {}), examRulesAlt("b", 1, {})});
  EXPECT_FALSE(examCacheDamaged({good, figureOnly, noAlternatives}));
  // One damaged question is enough to condemn the whole list, even next to a good one.
  EXPECT_TRUE(examCacheDamaged({good, damaged}));

  struct Case {
    const char* name;
    std::optional<SimulationQuestionList> questions;
    std::optional<SimulationQuestionCacheMeta> meta;
    bool usable;
  };
  // The first row has everything and each later row takes away one requirement, so a failure
  // points at a single condition. An empty list is refused just like a missing one. No row holds a
  // damaged question, since damage is checked through examCacheDamaged above.
  const std::vector<Case> cases = {
      {"complete", SimulationQuestionList{good}, examRulesMeta(true, true), true},
      {"no questions", std::nullopt, examRulesMeta(true, true), false},
      {"empty list", SimulationQuestionList{}, examRulesMeta(true, true), false},
      {"no meta", SimulationQuestionList{good}, std::nullopt, false},
      {"no start", SimulationQuestionList{good}, examRulesMeta(false, true), false},
      {"no member count", SimulationQuestionList{good}, examRulesMeta(true, false), false},
  };
  for (const auto& c : cases) EXPECT_EQ(examCacheUsable(c.questions, c.meta), c.usable) << c.name;
}

TEST(SimExamLoadRules, BackendRepliesAndRefreshes) {
  RoomQuestionsData withQuestions;
  // One question, even without alternatives, makes the reply count as having questions.
  withQuestions.questions = {examRulesQuestion({})};
  using K = ExamBackendOutcome::Kind;
  using R = ExamRefreshOutcome;
  auto ok = SimulationResult<RoomQuestionsData>::success(withQuestions);
  auto empty = SimulationResult<RoomQuestionsData>::success(RoomQuestionsData{});
  auto closed = SimulationResult<RoomQuestionsData>::failure("room_closed");
  auto offline = SimulationResult<RoomQuestionsData>::failure("network_error");

  EXPECT_EQ(examBackendOutcome(ok).kind, K::start);
  // The same room_closed failure leads to different places: the results when the exam is being
  // loaded, the waiting screen when it arrives during a refresh (checked further down).
  EXPECT_EQ(examBackendOutcome(closed).kind, K::toResults);
  EXPECT_EQ(examBackendOutcome(offline).kind, K::showError);
  EXPECT_EQ(examBackendOutcome(offline).errorCode, "network_error");
  // A successful reply without questions is still an error for the screen, and it gets a code of
  // its own because the reply carries none. A real failure keeps the code it came with.
  EXPECT_EQ(examBackendOutcome(empty).kind, K::showError);
  EXPECT_EQ(examBackendOutcome(empty).errorCode, "no_questions_found");

  // A missing status counts as not handed in, so an absent value does not lock anyone out of the
  // exam.
  EXPECT_FALSE(examAlreadyHandedIn(std::nullopt));
  EXPECT_FALSE(examAlreadyHandedIn("in_progress"));
  EXPECT_TRUE(examAlreadyHandedIn("finished"));

  EXPECT_EQ(examRefreshOutcome(closed), R::toWaiting);
  // A refresh that fails for lack of network changes nothing, whereas the same failure on loading
  // shows an error.
  EXPECT_EQ(examRefreshOutcome(offline), R::ignore);
  EXPECT_EQ(examRefreshOutcome(ok), R::merge);
  // A finished status outranks the questions in the same reply: data that would otherwise be
  // merged now sends the user to the waiting screen. A new result is built from the changed data
  // instead of reusing ok.
  withQuestions.myStatus = "finished";
  EXPECT_EQ(examRefreshOutcome(SimulationResult<RoomQuestionsData>::success(withQuestions)),
            R::toWaiting);
}

TEST(SimExamLoadRules, FactsComeFromTheFirstSourceThatHasThem) {
  // With neither server data nor metadata, the facts fall back to one hour, no start time, a
  // generic title, a solo exam and visible progress.
  const ExamFacts none = examFacts(nullptr, std::nullopt);
  EXPECT_EQ(none.durationSeconds, 3600);
  EXPECT_FALSE(none.startedAtMs);
  EXPECT_EQ(none.title, "Simulado");
  EXPECT_TRUE(none.isSolo);
  EXPECT_TRUE(none.showProgress);

  SimulationQuestionCacheMeta meta;
  meta.durationSeconds = 1200;
  meta.startedAtMs = 5000;
  meta.title = "Treino OBF";
  meta.code = "K7P2QX";
  meta.maxMembers = 3;
  meta.showProgress = false;
  const ExamFacts fromMeta = examFacts(nullptr, meta);
  EXPECT_EQ(fromMeta.durationSeconds, 1200);
  EXPECT_EQ(fromMeta.startedAtMs, 5000);
  EXPECT_EQ(fromMeta.title, "Treino OBF");
  EXPECT_EQ(fromMeta.code, "K7P2QX");
  EXPECT_FALSE(fromMeta.isSolo);
  EXPECT_FALSE(fromMeta.showProgress);

  // The server values differ from the metadata on purpose, so each expectation shows which source
  // won. Duration, start and progress come from the server (900 over 1200, 9000 over 5000, true
  // over false), while the title stays with the metadata.
  RoomQuestionsData server;
  server.durationSeconds = 900;
  server.startedAtMs = 9000;
  server.showProgress = true;
  server.title = "ignored";
  const ExamFacts both = examFacts(&server, meta);
  EXPECT_EQ(both.durationSeconds, 900);
  EXPECT_EQ(both.startedAtMs, 9000);
  EXPECT_EQ(both.title, "Treino OBF");  // the meta's, even on the backend path
  EXPECT_TRUE(both.showProgress);
  // Whether the exam is solo follows the metadata's member count even when server data is present.
  // Two members already make it a group exam, and a missing count is read as solo.
  meta.maxMembers = 2;
  EXPECT_FALSE(examFacts(&server, meta).isSolo);
  meta.maxMembers.reset();
  EXPECT_TRUE(examFacts(&server, meta).isSolo);
}

TEST(SimExamScreenRules, SecondsUntilStartRoundUp) {
  const int64_t now = 1'000'000;
  EXPECT_EQ(examSecondsUntilStart(std::nullopt, now), 0);
  // 2400 ms is 2.4 s and counts as 3. Rounding up keeps the countdown from reaching 0 while time
  // is left: even 1 ms before the start still gives 1.
  EXPECT_EQ(examSecondsUntilStart(now + 2400, now), 3);
  EXPECT_EQ(examSecondsUntilStart(now + 1000, now), 1);
  EXPECT_EQ(examSecondsUntilStart(now + 1, now), 1);
  EXPECT_EQ(examSecondsUntilStart(now, now), 0);
  // A start that has already passed gives 0, never a negative count.
  EXPECT_EQ(examSecondsUntilStart(now - 5000, now), 0);
}

TEST(SimExamScreenRules, ProbeScoresCardsByVisibilityAndDistanceFromTheReadingLine) {
  // Viewport from 100, 600 high: the reading line sits at 100 + 210 = 310.
  EXPECT_DOUBLE_EQ(*examProbeScore(100, 600, 210, 200), 1.0);  // centred on the line
  // The card spans 0 to 2000 and fills the viewport from 100 to 700. Visibility is therefore 1.0,
  // measured against the 600 that could fit and not against the card's 2000, which would give 0.3
  // and penalise long questions. Its centre at 1000 is 690 from the line, so the score is 1 / (1 +
  // 690/600), about 0.47.
  EXPECT_DOUBLE_EQ(*examProbeScore(100, 600, 0, 2000), 1.0 / (1 + std::abs(1000 - 310) / 600.0));
  // Half in view at the top, its centre 210 px above the line.
  const double half = *examProbeScore(100, 600, 0, 200);
  // The card spans 0 to 200, and 100 of its 200 show, which gives 0.5. Its centre at 100 is 210
  // from the line at 310, so the score is 0.5 / 1.35, about 0.37.
  EXPECT_NEAR(half, 0.5 / (1 + 210.0 / 600), 1e-9);
  // The viewport ends at 700, so a card starting at 800 has no score. The one at -150 ends at 50,
  // before the viewport begins at 100.
  EXPECT_FALSE(examProbeScore(100, 600, 800, 200));   // below
  EXPECT_FALSE(examProbeScore(100, 600, -150, 200));  // above
  // A viewport or a card without height has no score either. Both heights are divisors in the
  // formula, so they must be ruled out first.
  EXPECT_FALSE(examProbeScore(100, 0, 100, 200));
  EXPECT_FALSE(examProbeScore(100, 600, 100, 0));
}

// The keys stay on the current question while any of it shows and otherwise go to the best shown
// one; with nothing in view they act on nothing.
TEST(SimExamScreenRules, KeysActOnlyOnAQuestionInView) {
  const struct {
    const char* what;
    // Visibility scores by question id. An entry with score 0.0 is treated as if it were absent,
    // so being in the map does not by itself mean being in view.
    std::map<std::string, double> shown;
    std::string current;
    std::optional<std::string> expected;
  } cases[] = {
      {"current best in view", {{"q1", 0.9}, {"q2", 0.2}}, "q1", "q1"},
      {"current barely in view stays", {{"q1", 0.05}, {"q2", 0.9}}, "q1", "q1"},
      {"current scrolled away", {{"q3", 0.4}, {"q4", 0.8}}, "q1", "q4"},
      {"no current yet", {{"q3", 0.4}}, "", "q3"},
      {"a zero score is not in view", {{"q1", 0.0}, {"q2", 0.3}}, "q1", "q2"},
      {"nothing in view", {}, "q1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(examKeyQuestion(c.shown, c.current), c.expected) << c.what;
}

TEST(SimExamScreenRules, TwoColumnsOnlyWhenEachColumnGets380) {
  // The results fit (w - 60) / 2 with w held between 0 and 1280: 819 gives 379.5 and 820 gives
  // exactly 380. Widths above 1280 stay at 610, and -10 is taken as 0, which gives -30.
  EXPECT_DOUBLE_EQ(examColumnWidth(819), 379.5);
  EXPECT_DOUBLE_EQ(examColumnWidth(820), 380);
  EXPECT_DOUBLE_EQ(examColumnWidth(1280), 610);
  EXPECT_DOUBLE_EQ(examColumnWidth(3000), 610);
  EXPECT_DOUBLE_EQ(examColumnWidth(-10), -30);
  struct Case {
    double width;
    // single is the input, a request for one column; two and notice are the expected results. The
    // notice appears when two columns were wanted but do not fit, so asking for one column at
    // width 500 shows none.
    bool single, two, notice;
  };
  for (const Case& c : std::vector<Case>{{819, false, false, true},
                                         {820, false, true, false},
                                         {2000, false, true, false},
                                         {2000, true, false, false},
                                         {500, true, false, false}}) {
    const ExamColumns cols = examColumns(c.width, c.single);
    EXPECT_EQ(cols.twoColumns, c.two) << c.width;
    EXPECT_EQ(cols.narrowNotice, c.notice) << c.width;
  }
  EXPECT_FALSE(examIsWide(1023));
  EXPECT_TRUE(examIsWide(1024));
}

// Modifiers, repeat and press keep their defaults. The key table relies on those describing a
// fresh press without modifiers, and its special cases change one of them at a time.
ExamKeyEvent examKey(char letter) {
  ExamKeyEvent e;
  e.name = ExamKeyName::letter;
  e.letter = letter;
  return e;
}
ExamKeyEvent examKeyNamed(ExamKeyName name) {
  ExamKeyEvent e;
  e.name = name;
  return e;
}

TEST(SimExamKeyboard, KeyTable) {
  using A = ExamKeyAction::Kind;
  // order_index 0–3 under ids that are not letters, listed out of order.
  const auto q = examRulesQuestion({examRulesAlt("alt-c", 2, "c"), examRulesAlt("alt-a", 0, "a"),
                                    examRulesAlt("alt-b", 1, "b"), examRulesAlt("alt-d", 3, "d")});
  struct Case {
    const char* name;
    ExamKeyEvent event;
    A kind;
    std::string alt;
  };
  // A letter held with Control, Alt or Meta is left alone, so browser and system shortcuts do not
  // answer, flag or strike anything.
  ExamKeyEvent ctrlA = examKey('A');
  ctrlA.control = true;
  ExamKeyEvent altR = examKey('R');
  altR.alt = true;
  ExamKeyEvent metaX = examKey('X');
  metaX.meta = true;
  ExamKeyEvent repeatA = examKey('A');
  repeatA.repeat = true;
  // Letting go of a key is an event too. If it were handled, one keystroke would act twice.
  ExamKeyEvent releaseA = examKey('A');
  releaseA.press = false;
  // A letter picks the alternative by its order index, counted from A as 0, not by id or list
  // position: C means index 2 and finds alt-c, although that one is listed first. E would need
  // index 4, which no alternative has, so the key is ignored.
  const std::vector<Case> cases = {
      {"A", examKey('A'), A::choose, "alt-a"},
      {"C", examKey('C'), A::choose, "alt-c"},
      {"E without order_index 4", examKey('E'), A::ignored, ""},
      {"R", examKey('R'), A::flag, ""},
      {"X", examKey('X'), A::armStrike, ""},
      {"Q", examKey('Q'), A::ignored, ""},
      {"left", examKeyNamed(ExamKeyName::arrowLeft), A::prev, ""},
      {"right", examKeyNamed(ExamKeyName::arrowRight), A::next, ""},
      {"backspace", examKeyNamed(ExamKeyName::backspace), A::clear, ""},
      {"delete", examKeyNamed(ExamKeyName::del), A::clear, ""},
      {"other", examKeyNamed(ExamKeyName::other), A::ignored, ""},
      {"Control+A", ctrlA, A::ignored, ""},
      {"Alt+R", altR, A::ignored, ""},
      {"Meta+X", metaX, A::ignored, ""},
      {"repeat", repeatA, A::ignored, ""},
      {"release", releaseA, A::ignored, ""},
  };
  for (const auto& c : cases) {
    // Each row needs a new keyboard. An X pressed on a shared one would arm strike mode, and a
    // letter in a later row could then strike instead of choose.
    ExamKeyboard keys;
    const ExamKeyAction a = keys.onKey(c.event, true, q.get(), 0);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    EXPECT_EQ(a.alternativeId, c.alt) << c.name;
  }
  ExamKeyboard keys;
  // Neither a valid letter in a read-only phase nor one without a target question is reported as
  // handled.
  EXPECT_FALSE(keys.onKey(examKey('A'), false, q.get(), 0).handled()) << "read-only phase";
  EXPECT_FALSE(keys.onKey(examKey('A'), true, nullptr, 0).handled()) << "no target";
}

TEST(SimExamKeyboard, StrikeModeLastsOneAndAHalfSeconds) {
  using A = ExamKeyAction::Kind;
  const auto q = examRulesQuestion({examRulesAlt("a", 0, "a"), examRulesAlt("b", 1, "b")});
  ExamKeyboard keys;
  // X arms strike mode at 1000, and B at 2400 comes 1400 ms later, inside the 1500 ms. That strike
  // uses the mode up, so B at 2450 chooses even though the window has not run out.
  keys.onKey(examKey('X'), true, q.get(), 1000);
  EXPECT_EQ(keys.onKey(examKey('B'), true, q.get(), 2400).kind, A::strike);
  EXPECT_EQ(keys.onKey(examKey('B'), true, q.get(), 2450).kind, A::choose) << "disarmed by use";

  keys.onKey(examKey('X'), true, q.get(), 5000);
  EXPECT_EQ(keys.onKey(examKey('B'), true, q.get(), 6600).kind, A::choose) << "after 1.6 s";

  keys.onKey(examKey('X'), true, q.get(), 10000);
  keys.onKey(examKey('X'), true, q.get(), 11000);  // a second X restarts the 1.5 s
  // This is 1400 ms after the second X but 2400 ms after the first, so it strikes only because the
  // second X restarted the window.
  EXPECT_EQ(keys.onKey(examKey('A'), true, q.get(), 12400).kind, A::strike);

  // Moving on, clearing or flagging ends strike mode at once. The B comes just 200 ms after X, so
  // running out of time cannot explain why it chooses.
  for (ExamKeyEvent disarming : {examKeyNamed(ExamKeyName::arrowRight),
                                 examKeyNamed(ExamKeyName::backspace), examKey('R')}) {
    keys.onKey(examKey('X'), true, q.get(), 20000);
    keys.onKey(disarming, true, q.get(), 20100);
    EXPECT_EQ(keys.onKey(examKey('B'), true, q.get(), 20200).kind, A::choose);
  }
  keys.onKey(examKey('X'), true, q.get(), 30000);
  ExamKeyEvent repeatX = examKey('X');
  repeatX.repeat = true;
  keys.onKey(repeatX, true, q.get(), 31000);  // a held X does not extend the mode
  // 1600 ms have passed since the real press at 30000. Had the repeat at 31000 restarted the
  // window, just 600 ms would have passed and A would strike.
  EXPECT_EQ(keys.onKey(examKey('A'), true, q.get(), 31600).kind, A::choose);
}

TEST(SimExamNavigation, AttemptTable) {
  const std::string results = "/simulations/results/r1";
  const std::string waiting = "/simulations/waiting-results/r1";
  // Either flag alone leads to the results; with both false the user goes to the waiting page.
  EXPECT_EQ(examSubmitTarget("r1", true, false), results);
  EXPECT_EQ(examSubmitTarget("r1", false, true), results);
  EXPECT_EQ(examSubmitTarget("r1", false, false), waiting);
  struct Case {
    int attempt;
    std::string location;
    std::string expected;
  };
  const std::string exam = "/simulations/exam/r1";
  // The first three attempts aim at the waiting page, but if the location is already that page
  // they move on to the simulations list instead of repeating it. Attempts 4 and 5 go to the list
  // from either place, and from the sixth on the target is /hoje, so repeated attempts do not keep
  // aiming at the same page.
  for (const Case& c : std::vector<Case>{{1, exam, waiting},
                                         {2, exam, waiting},
                                         {3, exam, waiting},
                                         {1, waiting, "/simulations"},
                                         {3, waiting, "/simulations"},
                                         {4, exam, "/simulations"},
                                         {5, waiting, "/simulations"},
                                         {6, exam, "/hoje"},
                                         {9, waiting, "/hoje"}})
    EXPECT_EQ(examNavigationTarget(c.attempt, c.location, waiting), c.expected) << c.attempt;
  // Running out of time does not by itself close the exam for editing, and an exam still being
  // submitted does not yet count as handed in.
  EXPECT_TRUE(examEditable(SimulationExamPhase::timeUp));
  EXPECT_FALSE(examEditable(SimulationExamPhase::error));
  EXPECT_TRUE(examHandedIn(SimulationExamPhase::completed));
  EXPECT_FALSE(examHandedIn(SimulationExamPhase::submitting));
}

// The right flag is set independently of the chosen answer, so a row can be marked right with
// nothing selected.
SimulationAnswerKeyQuestion akQuestion(int64_t number, std::optional<std::string> selected,
                                       bool correct) {
  SimulationAnswerKeyQuestion q;
  q.questionNumber = number;
  q.selectedAnswer = std::move(selected);
  q.isCorrect = correct;
  return q;
}

// "Certas" carries the backend's count, as the score header does; the other chips count the
// rows they list.
TEST(SimAnswerKeyRules, ChipCountsTheBackendsRightAndTheRowsOfTheOthers) {
  SimulationAnswerKeyModel key;
  key.correct = 7;  // the backend's figure disagrees with its own questions
  key.questions = {akQuestion(1, "a", true), akQuestion(2, "b", false), akQuestion(3, {}, false),
                   akQuestion(4, {}, true), akQuestion(5, "c", true)};
  // Five rows in all, the backend's 7 right, one wrong (row 2) and two blank (rows 3 and 4). Row 4
  // is marked right but has no answer, so it counts as blank.
  const AnswerKeyCounts counts = answerKeyCounts(key);
  EXPECT_EQ(counts, (AnswerKeyCounts{5, 7, 1, 2}));
  // The right filter is compared with a literal 2, because it lists rows 1 and 5 while its chip
  // says 7. For the other filters the chip and the list must agree.
  for (auto [filter, n] :
       std::vector<std::pair<AnswerKeyFilter, int64_t>>{{AnswerKeyFilter::all, counts.all},
                                                        {AnswerKeyFilter::correct, 2},
                                                        {AnswerKeyFilter::wrong, counts.wrong},
                                                        {AnswerKeyFilter::blank, counts.blank}})
    EXPECT_EQ(static_cast<int64_t>(answerKeyFiltered(key, filter).size()), n);
  // A question right without a chosen answer is blank, never right.
  EXPECT_EQ(answerKeyStatus(key.questions[3]), AnswerKeyStatus::blank);
  EXPECT_FALSE(answerKeyPasses(key.questions[3], AnswerKeyFilter::correct));
  EXPECT_EQ(answerKeyStatus(key.questions[1]), AnswerKeyStatus::wrong);
  EXPECT_EQ(answerKeyStatus(key.questions[0]), AnswerKeyStatus::right);
  EXPECT_EQ(answerKeyCounts(SimulationAnswerKeyModel{}), (AnswerKeyCounts{0, 0, 0, 0}));
}

TEST(SimAnswerKeyRules, AlternativesAndLetters) {
  SimulationAnswerKeyQuestion q = akQuestion(3, "b", false);
  q.alternatives = Json::parse(R"([{"id": "u1", "letter": "a", "text": "12"},
                                   {"id": 7, "key": "c", "value": "$x^2$"},
                                   {"letter": "D"}])");
  // Entries may use key for letter and value for text, and a numeric id becomes a string, so 7
  // turns into "7". A missing id stays empty, while a missing text becomes an empty string.
  const auto alts = answerKeyAlternatives(q);
  ASSERT_EQ(alts.size(), 3u);
  EXPECT_EQ(alts[0], (AnswerKeyAlternative{"u1", "a", "12", std::nullopt}));
  EXPECT_EQ(alts[1], (AnswerKeyAlternative{"7", "c", "$x^2$", std::nullopt}));
  EXPECT_EQ(alts[2], (AnswerKeyAlternative{std::nullopt, "D", "", std::nullopt}));

  struct Case {
    std::optional<std::string> answer;
    std::optional<std::string> letter;
  };
  // An answer that matches an id gives that alternative's letter in upper case: "u1" leads to "a"
  // and so to A. Otherwise a single letter from A to E stands for itself, even if no alternative
  // has it, as with b and E. Longer strings and letters past E give nothing.
  for (const Case& c : std::vector<Case>{{"u1", "A"},
                                         {"7", "C"},
                                         {"b", "B"},
                                         {"E", "E"},
                                         {"bb", std::nullopt},
                                         {"f", std::nullopt},
                                         {std::nullopt, std::nullopt}})
    EXPECT_EQ(answerKeyLetterOf(c.answer, q), c.letter) << c.answer.value_or("none");

  q.alternatives = Json::parse(
      R"([{"id": "p", "letter": "A", "text": "", "image_url": "https://cdn.exemplo.br/a.png"}])");
  ASSERT_EQ(answerKeyAlternatives(q).size(), 1u);
  EXPECT_EQ(answerKeyAlternativeSource(answerKeyAlternatives(q)[0]),
            "![](<https://cdn.exemplo.br/a.png>)")
      << "a picture-only alternative shows its picture";
  struct SourceCase {
    std::string text;
    std::optional<std::string> url;
    std::string want;
  };
  // A picture is used just when the text is empty, and a single space already counts as text. A
  // file URL gives nothing, and neither does one containing ">", which would end the bracketed
  // address early and turn the rest into new markdown.
  for (const auto& c : std::vector<SourceCase>{
           {"12 m/s", "https://cdn.exemplo.br/a.png", "12 m/s"},  // the text wins
           {" ", std::nullopt, " "},
           {"", "file:///etc/passwd", ""},
           {"", "https://x.br/a.png>) ![](https://y.br/b", ""}})
    EXPECT_EQ(answerKeyAlternativeSource({"p", "A", c.text, c.url}), c.want) << c.want;

  // An object in place of a list gives no alternatives, but a plain letter can still be resolved
  // because that needs no list.
  q.alternatives = Json::parse(R"({"a": "12"})");
  EXPECT_TRUE(answerKeyAlternatives(q).empty());
  EXPECT_EQ(answerKeyLetterOf("c", q), "C");
  // The second entry is not an object, so the valid first one is dropped too. A partial list would
  // look like a complete set of options.
  q.alternatives = Json::parse(R"([{"id": "u1"}, "B"])");
  EXPECT_TRUE(answerKeyAlternatives(q).empty()) << "never a part of the list";
  q.alternatives.reset();
  EXPECT_TRUE(answerKeyAlternatives(q).empty());
}

TEST(SimAnswerKeyRules, PreviewAndTime) {
  SimulationAnswerKeyQuestion q = akQuestion(12, {}, false);
  EXPECT_EQ(answerKeyPreview(q), "Questão 12");
  q.context = "   ";
  EXPECT_EQ(answerKeyPreview(q), "Questão 12");
  q.context = "Se $x^2 = 4$, então\n\n  **x** vale ![fig](https://a/b.png) quanto?";
  // The picture disappears, the bold marks go, and line breaks with their surrounding spaces
  // shrink to one space.
  EXPECT_EQ(answerKeyPreview(q), "Se x² = 4, então x vale quanto?");
  // Every formula reads as its plain text, never as a bare ellipsis.
  const std::vector<std::pair<std::string, std::string>> formulas{
      {"Uma massa de $5\\ \\text{kg}$ a $35\\ ^\\circ\\text{C}$.", "Uma massa de 5 kg a 35 °C."},
      {"Em $\\ce{H2SO4}$ e $\\ce{Fe^{3+}}$, com $R_2 = 2\\ \\Omega$.",
       "Em H₂SO₄ e Fe³⁺, com R₂ = 2 Ω."},
      {"O lado $a = \\overline{BC}$ e $$\\frac{a+b}{2} \\cdot \\sqrt{16}$$ ao todo.",
       "O lado a = BC e (a+b)/2 · √16 ao todo."},
      {"Custa $50\\,000$ e rende $10\\%$; vale $T^2 = a^3$?",
       "Custa 50.000 e rende 10%; vale T² = a³?"},
      {"Na reação $\\ce{a\\,CH4 + b\\,O2 -> c\\,CO2}$ e em $\\ce{HCl -> H+ + Cl-}$, $v = "
       "\\sqrt{GM/r}$.",
       "Na reação a CH₄ + b O₂ → c CO₂ e em HCl → H⁺ + Cl⁻, v = √(GM/r)."},
      {"Uma fórmula vazia $$ $$ fica marcada.", "Uma fórmula vazia \u2026 fica marcada."}};
  // The thin space depends on its surroundings: between digits, as in 50\,000, it becomes a dot,
  // while in a\,CH4 it becomes a space. A sum over a fraction bar gains brackets, (a+b)/2, to keep
  // its meaning on one line. A formula with no content is marked by an ellipsis.
  for (const auto& [context, preview] : formulas) {
    q.context = context;
    EXPECT_EQ(answerKeyPreview(q), preview) << context;
  }
  q.context = "![só](figura.png)";
  // Nothing is left once the picture is removed, so the numbered title is used, as for a missing
  // or blank context.
  EXPECT_EQ(answerKeyPreview(q), "Questão 12");
  q.context = std::string(90, 'a');
  // 90 characters pass whole, while 200 are cut to 88 plus the ellipsis.
  EXPECT_EQ(answerKeyPreview(q), std::string(90, 'a'));
  q.context = std::string(200, 'b');
  EXPECT_EQ(answerKeyPreview(q), std::string(88, 'b') + "\u2026");
  // Cut by characters, and trimmed at the end before the ellipsis.
  q.context = std::string(87, 'c') + " " + std::string(10, 'd');
  // The first 88 characters end in the space, which is trimmed, leaving 87 before the ellipsis.
  EXPECT_EQ(answerKeyPreview(q), std::string(87, 'c') + "\u2026");
  // In UTF-8 each ã takes two bytes. A cut at 88 bytes would keep just 44 of them, and an odd cut
  // would split one in half.
  std::string accents;
  for (int i = 0; i < 95; ++i) accents += "ã";
  q.context = accents;
  std::string cut;
  for (int i = 0; i < 88; ++i) cut += "ã";
  EXPECT_EQ(answerKeyPreview(q), cut + "\u2026");
  q.context = "Broken $\\frac{1 *markdown";  // a formula left open stays text
  // With no closing dollar sign the formula is not converted. The dollar sign stays, while the
  // backslash and the asterisk are still removed as markup.
  EXPECT_EQ(answerKeyPreview(q), "Broken $frac{1 markdown");

  // Zero and negative times show a dash, as no time is known. Below a minute just the seconds
  // appear; from there on they are padded to two digits, so 61 becomes 1min 01s.
  for (auto [s, text] : std::vector<std::pair<int64_t, std::string>>{{0, "\u2014"},
                                                                     {-3, "\u2014"},
                                                                     {45, "45s"},
                                                                     {59, "59s"},
                                                                     {61, "1min 01s"},
                                                                     {65, "1min 05s"},
                                                                     {600, "10min 00s"}})
    EXPECT_EQ(answerKeyTime(s), text) << s;
}

TEST(SimAnswerKeyRules, AttachmentAndScoreColour) {
  SimulationAnswerKeyQuestion q = akQuestion(4, "a", true);
  q.questionId = "qid-4";
  // The id is the question's own id, while the label and the fallback preview use its number. That
  // fallback is worded differently from the one answerKeyPreview gives.
  EXPECT_EQ(answerKeyAttachment(q, true),
            Json::parse(R"({"source": "enem", "id": "qid-4", "label": "Q4 • Simulado",
                            "preview": "Questão 4 do simulado"})"));
  q.context = "  Um bloco desliza.  ";
  EXPECT_EQ(answerKeyAttachment(q, false)["preview"], "Um bloco desliza.");
  // The second argument picks the source: true gives enem, false gives olympiad.
  EXPECT_EQ(answerKeyAttachment(q, false)["source"], "olympiad");
  // Both limits belong to the upper band: 70 and 40 already get the better colour, while 69 and 39
  // fall to the next one.
  EXPECT_EQ(answerKeyScoreColor(70), 0xFF4CAF50u);
  EXPECT_EQ(answerKeyScoreColor(69), 0xFFFFA726u);
  EXPECT_EQ(answerKeyScoreColor(40), 0xFFFFA726u);
  EXPECT_EQ(answerKeyScoreColor(39), 0xFFEF5350u);
}

}  // namespace
}  // namespace pexaro
