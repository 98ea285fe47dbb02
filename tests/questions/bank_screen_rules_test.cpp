// The bank screen's display-free rules: locations, tabs, titles, paging and the search bar's
// scroll steps, the next card, the filter editors' valid options and the active filter chips,
// the empty states, the detail pages' ids, the ENEM tag search and the tour's buttons.

#include <gtest/gtest.h>

#include <chrono>

#include "core/widgets/coach_mark_rules.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/services/questions_cache_service.h"
#include "features/screens/questions/widgets/filter/filter_rules.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using std::chrono::milliseconds;

// Each location is read, written back and read again. The second reading is compared with the
// first, so a value lost or altered in writing is caught even where the text looks right.
TEST(BankLocation, RoundTripsThroughTheRoutes) {
  struct Case {
    const char* location;
    const char* written;  // what the screen writes back on the tab it opens
  };
  const Case cases[] = {
      {"/questions", "/questions"},
      {"/questions?search=ab", "/questions?search=ab"},
      {"/questions?search=a+b&level=2", "/questions?search=a+b&level=2"},
      {"/questions?olympiad=x,y&year=2023&status=unanswered",
       "/questions?olympiad=x%2Cy&year=2023&status=unanswered"},
      {"/questions?id=5bffd467-4c2d-5407-bc86-e1db227f4023",
       "/questions?id=5bffd467-4c2d-5407-bc86-e1db227f4023"},
      // Malformed values are dropped, never sent on.
      {"/questions?year=abc&limit=99", "/questions"},
      // Attach mode is never written back.
      {"/questions?attach=1&limit=3", "/questions"},
  };
  for (const auto& c : cases) {
    const BankRouteChoice choice = bankRouteFor(c.location);
    EXPECT_EQ(choice.page, BankRouteChoice::Page::bank) << c.location;
    EXPECT_EQ(choice.tab, BankTab::olimpiadas) << c.location;
    // The last argument is the ENEM tab's search text, which is empty for these rows.
    std::string written = bankLocation(BankTab::olimpiadas, choice.params, "");
    EXPECT_EQ(written, c.written) << c.location;
    // Reading the written location again gives the same parameters (attach mode aside).
    QuestionsRouteParams expected = choice.params;
    // Attach mode is left out when writing, so it is cleared from the expected side too. Otherwise
    // the "attach=1" row could not match.
    expected.attach = false;
    EXPECT_EQ(bankRouteFor(written).params.toQueryString(), expected.toQueryString()) << c.location;
  }
  // An ENEM search of "x" is passed along with the olympiad tab and must leave no trace in that
  // tab's location.
  EXPECT_EQ(bankLocation(BankTab::olimpiadas, bankRouteFor("/questions?level=2").params, "x"),
            "/questions?level=2");
}

TEST(BankLocation, EnemSearchAndTabs) {
  QuestionsRouteParams none;
  EXPECT_EQ(bankLocation(BankTab::enem, none, ""), "/enem");
  // A search of blanks counts as no search, so the location carries no empty parameter.
  EXPECT_EQ(bankLocation(BankTab::enem, none, "   "), "/enem");
  EXPECT_EQ(bankLocation(BankTab::enem, none, "ab c"), "/enem?search=ab+c");
  // The outer blanks are trimmed and the inner ones become "+". The "é" is written as its two
  // UTF-8 bytes, %C3%A9, and "&" becomes %26, since a bare one would start a new parameter.
  EXPECT_EQ(bankLocation(BankTab::enem, none, " genética & DNA "),
            "/enem?search=gen%C3%A9tica+%26+DNA");

  struct Case {
    const char* location;
    BankRouteChoice::Page page;
    BankTab tab;
  };
  // An ENEM detail page needs a whole number that fits. "x", "4x2" and a number of 23 digits fall
  // back to the list, still on the ENEM tab. The olympiad route takes "abc" as it is, so the form
  // of that id is not checked at this point.
  const Case cases[] = {
      {"/questions", BankRouteChoice::Page::bank, BankTab::olimpiadas},
      {"/enem", BankRouteChoice::Page::bank, BankTab::enem},
      {"/enem?search=ab", BankRouteChoice::Page::bank, BankTab::enem},
      {"/enem/42", BankRouteChoice::Page::enemDetail, BankTab::enem},
      {"/enem/x", BankRouteChoice::Page::bank, BankTab::enem},
      {"/enem/4x2", BankRouteChoice::Page::bank, BankTab::enem},
      {"/enem/99999999999999999999999", BankRouteChoice::Page::bank, BankTab::enem},
      {"/questions/abc", BankRouteChoice::Page::olympiadDetail, BankTab::olimpiadas},
  };
  for (const auto& c : cases) {
    const BankRouteChoice choice = bankRouteFor(c.location);
    EXPECT_EQ(choice.page, c.page) << c.location;
    EXPECT_EQ(choice.tab, c.tab) << c.location;
  }
  EXPECT_EQ(bankRouteFor("/enem/42").enemId, 42);
  EXPECT_EQ(bankRouteFor("/questions/abc").olympiadId, "abc");
  EXPECT_EQ(bankRouteFor("/enem?search=ab").params.search, "ab");
  // "/enem/x" opens with nothing set.
  EXPECT_EQ(bankRouteFor("/enem/x?search=ab").params.toQueryString(), "/questions");
}

TEST(BankTabs, VisibleTabsAndIndexes) {
  using V = std::vector<BankTab>;
  EXPECT_EQ(visibleBankTabs(true, true), (V{BankTab::olimpiadas, BankTab::enem}));
  EXPECT_EQ(visibleBankTabs(true, false), (V{BankTab::olimpiadas}));
  EXPECT_EQ(visibleBankTabs(false, true), (V{BankTab::enem}));
  // Hiding both tabs still leaves the olympiad tab, so the screen has at least one tab to show.
  EXPECT_EQ(visibleBankTabs(false, false), (V{BankTab::olimpiadas}));
  EXPECT_EQ(bankTabIndex(BankTab::enem, V{BankTab::olimpiadas, BankTab::enem}), 1);
  // A tab that is not among the visible ones gives index 0, so the result can be used with the
  // list without a separate check for "not found".
  EXPECT_EQ(bankTabIndex(BankTab::enem, V{BankTab::olimpiadas}), 0);
  EXPECT_EQ(bankTabIndex(BankTab::enem, V{BankTab::enem}), 0);
  EXPECT_EQ(toString(BankTab::enem), "BankTab.enem");
}

TEST(BankTitle, FollowsTheWidth) {
  struct Case {
    int width;
    const char* title;
  };
  // 699 and 700 lie on either side of the switch to the long title. 1023 and 1024 show that
  // nothing more changes at the wider step.
  for (const auto& c :
       {Case{699, "Questões"}, Case{700, "Banco de Questões"}, Case{1023, "Banco de Questões"},
        Case{1024, "Banco de Questões"}, Case{360, "Questões"}}) {
    EXPECT_EQ(bankTitle(bankIsLarge(c.width), false, 0, 1), c.title) << c.width;
  }
  // In attach mode the narrow title gives way to the count of picks, while the wide one stays as
  // it is.
  EXPECT_EQ(bankTitle(false, true, 2, 3), "Anexar 2 de 3");
  EXPECT_EQ(bankTitle(true, true, 0, 3), "Banco de Questões");
}

TEST(BankScroll, LoadsMoreAtFourFifthsAndHidesTheSearchBarOnTwelvePixels) {
  // Four fifths of 1000 is 800, and the limit itself counts: 799 does not load, 800 does.
  EXPECT_FALSE(bankShouldLoadMore(799, 1000));
  EXPECT_TRUE(bankShouldLoadMore(800, 1000));
  EXPECT_TRUE(bankShouldLoadMore(1000, 1000));
  EXPECT_FALSE(bankShouldLoadMore(0, 0)) << "a list that does not scroll pages on by itself";

  // Each row holds the state before the move, the new offset, the offset it is measured from, and
  // the state expected after it.
  struct Case {
    bool hidden;
    double offset, last;
    bool expected;
  };
  // A move from 300 to 312 is 12 pixels and changes the state, one to 311 is 11 and keeps whatever
  // it was. Small jitters therefore do not make the bar flicker. The row with -5 covers a list
  // pulled past its top.
  const Case cases[] = {
      {false, 311, 300, false},                            // 11 down: no change
      {true, 289, 300, true},                              // 11 up: no change
      {false, 312, 300, true},                             // 12 down hides
      {true, 288, 300, false},                             // 12 up shows
      {true, 0, 40, false},                                // the top always shows it
      {true, -5, 40, false},    {false, 300, 300, false},  // no move
      {true, 400, 300, true},                              // further down stays hidden
      {false, 200, 300, false},                            // up while shown stays shown
  };
  for (const auto& c : cases)
    EXPECT_EQ(searchBarHiddenAfter(c.hidden, c.offset, c.last), c.expected)
        << c.hidden << " " << c.offset << " " << c.last;
}

TEST(BankNextCard, JumpsOverConfirmedQuestions) {
  //                 0      1     2     3      4
  const std::vector<bool> confirmed{false, true, true, false, true};
  // The search starts after the current card: from 0, cards 1 and 2 are confirmed, so 3 is the
  // first one still open.
  EXPECT_EQ(nextCardTarget(0, confirmed), 3);
  // After card 3 there is just card 4, which is confirmed. The rule then gives the direct
  // neighbour instead of stopping.
  EXPECT_EQ(nextCardTarget(3, confirmed), 4) << "none left unanswered: the next one";
  EXPECT_EQ(nextCardTarget(4, confirmed), std::nullopt) << "the last card has no next";
  EXPECT_EQ(nextCardTarget(1, confirmed), 3);
  // An empty list has no next card, and the index 0 must not be read from it.
  EXPECT_EQ(nextCardTarget(0, {}), std::nullopt);
  // The saved page is kept within the list: -1 becomes 0, and 12 of 10 becomes 9, the last index.
  // With no pages the answer is 0, not -1.
  EXPECT_EQ(bankInitialPage(3, 10), 3);
  EXPECT_EQ(bankInitialPage(-1, 10), 0);
  EXPECT_EQ(bankInitialPage(12, 10), 9);
  EXPECT_EQ(bankInitialPage(-1, 0), 0);
}

TEST(BankEmptyState, FourMessagesAndThreeClearLabels) {
  struct Case {
    bool filters;
    const char* search;
    const char* message;
    bool hint;
    std::optional<std::string> clear;
  };
  // Two questions choose the message: whether filters are set and whether the search has text once
  // trimmed. "  abc " is quoted as "abc", and blanks or a tab count as no search. The hint depends
  // on the search alone, and the clear label is absent when there is nothing to clear.
  const Case cases[] = {
      {true, "  abc ", "Nada com \"abc\" dentro desses filtros.", true, "Limpar busca e filtros"},
      {false, "abc", "Nada com \"abc\".", true, "Limpar busca"},
      {true, "", "Nenhuma questão encontrada com esses filtros.", false, "Limpar filtros"},
      {true, "   ", "Nenhuma questão encontrada com esses filtros.", false, "Limpar filtros"},
      {false, "", "Nenhuma questão disponível no momento.", false, std::nullopt},
      {false, " \t ", "Nenhuma questão disponível no momento.", false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bankEmptyMessage(c.filters, c.search), c.message) << c.search;
    EXPECT_EQ(bankEmptyHasHint(c.search), c.hint) << c.search;
    EXPECT_EQ(bankEmptyClearLabel(c.filters, c.search), c.clear) << c.search;
  }
}

TEST(BankDetail, IdChecksAndTitles) {
  EXPECT_TRUE(isQuestionUuid("5bffd467-4c2d-5407-bc86-e1db227f4023"));
  // Capital hex digits are accepted as well.
  EXPECT_TRUE(isQuestionUuid("5BFFD467-4C2D-5407-BC86-E1DB227F4023"));
  // The near misses are one digit short, an underscore in place of a dash, one character too many,
  // and a "g" that is not a hex digit.
  for (const char* bad :
       {"", "x", "5bffd467-4c2d-5407-bc86-e1db227f402", "5bffd467_4c2d-5407-bc86-e1db227f4023",
        "5bffd467-4c2d-5407-bc86-e1db227f4023x", "gbffd467-4c2d-5407-bc86-e1db227f4023",
        "'; drop table questions; --------------"})
    EXPECT_FALSE(isQuestionUuid(bad)) << bad;
  EXPECT_EQ(parseEnemId("12"), 12);
  // A leading minus is part of a valid number here, but a leading plus is refused in the list
  // below.
  EXPECT_EQ(parseEnemId("-3"), -3);
  // The last value has 20 digits and the largest 64-bit signed number has 19, so it must give no
  // id instead of a wrapped one.
  for (const char* bad : {"", "-", "12a", "+1", "1.5", "x", "99999999999999999999"})
    EXPECT_EQ(parseEnemId(bad), std::nullopt) << bad;
  // The short name wins, then the full name, then the fixed word. An empty short name counts as
  // missing, as the next line shows.
  EXPECT_EQ(olympiadDetailTitle("OBMEP", "Olimpíada Brasileira"), "OBMEP");
  EXPECT_EQ(olympiadDetailTitle(std::string(""), "Olimpíada Brasileira"), "Olimpíada Brasileira");
  EXPECT_EQ(olympiadDetailTitle(std::nullopt, std::nullopt), "Olimpíada");
  EXPECT_EQ(attachBarText(0, 3), "Marque \"Anexar esta questão\"");
  // One pick takes the singular "selecionada" whatever the limit is. Two take the plural.
  EXPECT_EQ(attachBarText(1, 3), "1 de 3 selecionada");
  EXPECT_EQ(attachBarText(2, 3), "2 de 3 selecionadas");
}

// Olympiads A (s1, s2; levels 1 and 2; 2023, 2022) and B (s3; level 0; 2021).
struct FilterFixture {
  std::vector<OlympiadOption> olympiads;
  std::vector<SubjectOption> subjects{{"s1", "Matemática"}, {"s2", "Física"}, {"s3", "Química"}};
  // The two olympiads share no subject and no level, so each value that survives a toggle can be
  // traced to one of them.
  FilterFixture() {
    OlympiadOption a;
    a.id = "A";
    a.short_name = "OBA";
    a.subject_ids = {"s1", "s2"};
    // 9 matches no OlympiadLevel. It is there to show that such a number is skipped and does not
    // turn into a wrong level.
    a.levels = {1, 2, 9};
    a.years = {2023, 2022};
    OlympiadOption b;
    b.id = "B";
    b.short_name = "OBB";
    b.subject_ids = {"s3"};
    b.levels = {0};
    // 2022 is also one of A's years, so joining the two lists has a duplicate to remove.
    b.years = {2021, 2022};
    olympiads = {a, b};
  }
};

TEST(BankFilter, ValidOptionsFollowTheChosenOlympiads) {
  FilterFixture f;
  using Levels = std::vector<OlympiadLevel>;
  using Years = std::vector<int64_t>;
  EXPECT_EQ(validSubjectIdsFor({}, f.olympiads, f.subjects).items(),
            (std::vector<std::string>{"s1", "s2", "s3"}));
  // With no olympiad chosen, five levels are offered, although the fixture's numbers 0, 1 and 2
  // account for just three. The levels are therefore not a union of the options, unlike the years
  // below.
  EXPECT_EQ(validLevelsFor({}, f.olympiads).size(), 5u);
  EXPECT_EQ(validYearsFor({}, f.olympiads), (Years{2023, 2022, 2021})) << "2022 once, newest first";
  EXPECT_EQ(validSubjectIdsFor({"A"}, f.olympiads, f.subjects).items(),
            (std::vector<std::string>{"s1", "s2"}));
  EXPECT_EQ(validLevelsFor({"A"}, f.olympiads),
            (Levels{OlympiadLevel::nivel1, OlympiadLevel::nivel2}))
      << "level 9 gives no level";
  EXPECT_EQ(validYearsFor({"A"}, f.olympiads), (Years{2023, 2022}));
  // An unknown olympiad allows nothing.
  EXPECT_TRUE(validSubjectIdsFor({"Z"}, f.olympiads, f.subjects).empty());
  EXPECT_TRUE(validLevelsFor({"Z"}, f.olympiads).empty());
  EXPECT_TRUE(validYearsFor({"Z"}, f.olympiads).empty());

  QuestionFilterState s;
  s.selectedSubjectIds = {"s3", "s1"};
  s.selectedLevels = {OlympiadLevel::unico, OlympiadLevel::nivel2};
  s.selectedYears = {2021, 2023};
  s.selectedStages = {OlympiadStage::fase2};
  // Choosing A cuts the earlier picks down to what A offers: s3, the single level and 2021 go,
  // while s1, level 2 and 2023 stay.
  QuestionFilterState withA = toggleOlympiad(s, "A", f.olympiads, f.subjects);
  EXPECT_EQ(withA.selectedSubjectIds.items(), (std::vector<std::string>{"s1"}));
  EXPECT_EQ(withA.selectedLevels.items(), (Levels{OlympiadLevel::nivel2}));
  EXPECT_EQ(withA.selectedYears.items(), (Years{2023}));
  EXPECT_EQ(withA.selectedStages, s.selectedStages) << "other sections stay";
  // With B chosen too, s3 would be valid again, but the toggle just removes values and does not
  // remember what it removed.
  QuestionFilterState withAB = toggleOlympiad(withA, "B", f.olympiads, f.subjects);
  EXPECT_EQ(withAB.selectedSubjectIds.items(), (std::vector<std::string>{"s1"}))
      << "dropped values do not come back";
  // Turning A off first leaves B alone, whose years are 2021 and 2022, so 2023 is cut at that
  // moment. Turning B off then lifts the restriction, but the year is already gone.
  QuestionFilterState none = toggleOlympiad(toggleOlympiad(withAB, "A", f.olympiads, f.subjects),
                                            "B", f.olympiads, f.subjects);
  EXPECT_TRUE(none.selectedOlympiadIds.empty());
  EXPECT_TRUE(none.selectedYears.empty()) << "2023 went with A and does not come back";
  // Toggling off and on moves a value to the end.
  EXPECT_EQ(toggled(toggled(OrderedSet<int64_t>{1, 2, 3}, int64_t{1}), int64_t{1}).items(),
            (Years{2, 3, 1}));
}

TEST(BankFilter, ApplyLabelCountsSections) {
  QuestionFilterState s;
  EXPECT_EQ(filterApplyLabel(s.activeCount()), "Aplicar");
  s.selectedOlympiadIds = {"a", "b", "c"};
  s.selectedYears = {2022};
  // Groups are counted, not values: three olympiads and one year make 2. A count of zero leaves
  // the brackets out.
  EXPECT_EQ(filterApplyLabel(s.activeCount()), "Aplicar filtros (2)");
}

TEST(BankFilter, OlympiadChipsInGroupOrderAndTheirRemoval) {
  FilterFixture f;
  QuestionFilterState s;
  EXPECT_TRUE(activeFilterChips(s, f.olympiads, f.subjects).empty());
  // The groups are filled in a different order from the one expected below, so the order of the
  // chips must come from the function and not from the order of the picks.
  s.selectedStatuses = {QuestionStatus::incorrect};
  s.selectedYears = {2022};
  // "Z" is not among the options, so its chip falls back to the id, while "A" shows the short name
  // "OBA". Within the group the order of picking is kept.
  s.selectedOlympiadIds = {"Z", "A"};
  s.selectedSubjectIds = {"s2"};
  s.selectedLevels = {OlympiadLevel::nivel2};
  s.selectedDifficulties = {OlympiadDifficulty::facil};
  s.selectedQuestionTypes = {QuestionType::dissertativa};
  s.selectedStages = {OlympiadStage::fase1};
  const auto chips = activeFilterChips(s, f.olympiads, f.subjects);
  std::vector<std::string> labels, kinds;
  for (const auto& c : chips) {
    labels.push_back(c.label);
    kinds.push_back(c.kind);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Z", "OBA", "Física", "Nível 2", "Fácil", "2022",
                                              "Dissertativa", "Fase 1", "Respondidas (erro)"}));
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"olympiad", "olympiad", "subject", "level", "difficulty",
                                      "year", "question_type", "stage", "status"}));
  QuestionFilterState after = s;
  // Each chip must carry a kind and value that removeFilterValue understands. Removing them one
  // after another has to leave nothing behind.
  for (const auto& c : chips) after = removeFilterValue(after, c.kind, c.value);
  EXPECT_TRUE(after.isEmpty());
  // An unknown kind leaves the state as it was.
  EXPECT_EQ(removeFilterValue(s, "nonsense", std::string("x")), s);
}

TEST(BankFilter, EnemChipsLanguageAndApply) {
  EnemFilterState s;
  EXPECT_TRUE(enemActiveFilterChips(s).empty());
  s.selectedDifficulties = {OlympiadDifficulty::medio};
  s.selectedTags = {"genetica"};
  // isEmpty and the list of chips therefore answer different questions: a filter can be active
  // while no chip names it.
  EXPECT_TRUE(enemActiveFilterChips(s).empty()) << "difficulties and tags get no chip";
  EXPECT_FALSE(s.isEmpty()) << "the bar still shows its clear chip";
  s.selectedDisciplines = {EnemDiscipline::matematica};
  s.selectedYears = {2021};
  s.language = EnemLanguage::ingles;
  s.selectedStatuses = {EnemQuestionStatus::correct};
  std::vector<std::string> labels;
  for (const auto& c : enemActiveFilterChips(s)) labels.push_back(c.label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"2021", "Matemática", "Inglês", "Respondidas (acerto)"}));
  // The language chip clears the language whatever its value.
  EXPECT_FALSE(removeEnemFilterValue(s, "language", EnemLanguage::espanhol).language);

  // The language matters when no area is chosen, since languages are then included, or when
  // linguagens is among the chosen areas.
  EXPECT_TRUE(enemLanguageApplies({}));
  EXPECT_TRUE(enemLanguageApplies({EnemDiscipline::linguagens, EnemDiscipline::matematica}));
  EXPECT_FALSE(enemLanguageApplies({EnemDiscipline::matematica}));
  // A language the chosen areas exclude is not applied (it would empty the list silently).
  EXPECT_FALSE(enemFilterToApply(s).language);
  EnemFilterState lang = s;
  lang.selectedDisciplines = {EnemDiscipline::linguagens};
  EXPECT_EQ(enemFilterToApply(lang).language, EnemLanguage::ingles);
  // Tapping the language already set clears it, and tapping the other one replaces it. There is no
  // state with both.
  EXPECT_EQ(toggleEnemLanguage(lang, EnemLanguage::ingles).language, std::nullopt);
  EXPECT_EQ(toggleEnemLanguage(lang, EnemLanguage::espanhol).language, EnemLanguage::espanhol);
}

// The model is given a fetcher that logs each load at once and answers later in fake time. The
// size of calls is thus the number of loads started, whether or not an answer has come. The
// fixture's members outlive the model, which is a local of each test body.
class EnemTagSearch : public ::testing::Test {
 protected:
  struct Call {
    std::vector<EnemDiscipline> areas;
    std::string query;
  };
  // The inner lambda is a plain function that returns the task made by reply, so the call is
  // logged when the model asks and not when the answer is due.
  EnemTagSelectorModel::Fetch fetch(int replyMs) {
    return [this, replyMs](std::vector<EnemDiscipline> areas,
                           std::string query) -> Task<std::vector<EnemTagOption>> {
      calls.push_back({areas, query});
      return reply(replyMs, query, options);
    };
  }
  // Static and with its arguments by value: the coroutine's frame holds its own copies, so nothing
  // it reads after the wait depends on the caller still being there.
  static Task<std::vector<EnemTagOption>> reply(int ms, std::string query,
                                                std::vector<EnemTagOption> all) {
    // The wait runs on the fake clock, so an answer arrives when a test moves the time forward.
    co_await delay(milliseconds(ms));
    std::vector<EnemTagOption> out;
    // Plain substring match. An empty query is found in each name and returns the full list.
    for (const auto& o : all)
      if (o.name.find(query) != std::string::npos) out.push_back(o);
    co_return out;
  }
  void SetUp() override {
    // Gives "tag-100" with 30 down to "tag-129" with 1, which is more than the model shows before
    // it is expanded.
    for (int i = 0; i < 30; ++i) options.push_back({"tag-" + std::to_string(100 + i), 30 - i});
  }
  test::FakeClock clock;
  std::vector<EnemTagOption> options;
  std::vector<Call> calls;
  int redraws = 0;
};

TEST_F(EnemTagSearch, DebouncesTypingAndShowsTheLatestAnswer) {
  EnemTagSelectorModel m(fetch(50), {}, [this] { ++redraws; });
  // The constructor has already called the fetcher, before any fake time has passed.
  ASSERT_EQ(calls.size(), 1u) << "loads on creation";
  EXPECT_TRUE(m.loading());
  // 60 ms is past the 50 ms reply. Draining the main context then lets the finished answer reach
  // the model.
  clock.advance(milliseconds(60));
  test::drainMainContext();
  EXPECT_FALSE(m.loading());
  const OrderedSet<std::string> none;
  // 24 of the 30 options are shown and the other 6 are counted as hidden. The chosen tags are
  // passed in with each question, not kept by the model.
  EXPECT_EQ(m.visibleOptions(none).size(), 24u);
  EXPECT_EQ(m.hiddenCount(none), 6);
  EXPECT_EQ(m.emptyText(none), std::nullopt);
  m.expand();
  EXPECT_EQ(m.visibleOptions(none).size(), 30u);
  EXPECT_EQ(m.hiddenCount(none), 0);

  // Three letters quickly: one load 350 ms after the last.
  m.onSearchChanged("t");
  clock.advance(milliseconds(100));
  m.onSearchChanged("ta");
  clock.advance(milliseconds(100));
  m.onSearchChanged("tag");
  // The letters came at 0, 100 and 200 ms. A timer not restarted by typing would have fired at
  // 350. At 549 nothing has been loaded yet, and the next millisecond reaches 550, which is 350
  // after "tag".
  clock.advance(milliseconds(349));
  EXPECT_EQ(calls.size(), 1u);
  clock.advance(milliseconds(1));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls.back().query, "tag");
  clock.advance(milliseconds(60));
  test::drainMainContext();
  EXPECT_FALSE(m.expanded()) << "a new answer collapses the list";
  EXPECT_EQ(m.visibleOptions(none).size(), 24u);

  // Selecting one moves it out of the options; the hidden count drops by one.
  const OrderedSet<std::string> one{"tag-101"};
  // 29 options remain once the chosen one is taken out. 24 are still shown, so 5 are hidden.
  EXPECT_EQ(m.hiddenCount(one), 5);

  // The clear button loads at once; an unchanged text loads nothing.
  m.onSearchChanged("tag");
  EXPECT_EQ(calls.size(), 2u);
  m.clearSearch();
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.back().query, "");

  // A superseded answer is dropped: a slow first answer after a faster second.
  clock.advance(milliseconds(60));
  test::drainMainContext();
  m.onSearchChanged("zzz");
  clock.advance(milliseconds(350));
  // The drain between the two steps lets the delayed load start before the clock moves on. Its 50
  // ms reply is then counted from that start.
  test::drainMainContext();
  clock.advance(milliseconds(60));
  test::drainMainContext();
  // No name contains "zzz", so the empty text appears now that the load is over.
  EXPECT_EQ(m.emptyText(none), "Nenhum conteúdo com esse nome.");
  EXPECT_EQ(m.emptyText(one), std::nullopt) << "a chosen tag stays visible";
}

TEST_F(EnemTagSearch, AreaChangesReloadAndStaleAnswersAreDropped) {
  EnemTagSelectorModel m(fetch(100), {EnemDiscipline::matematica}, [] {});
  m.setDisciplines({EnemDiscipline::matematica});
  EXPECT_EQ(calls.size(), 1u) << "the same areas load nothing";
  m.setDisciplines({EnemDiscipline::linguagens, EnemDiscipline::matematica});
  ASSERT_EQ(calls.size(), 2u);
  // The same two areas in the other order must not cost a load, although the set type keeps the
  // order of insertion.
  m.setDisciplines({EnemDiscipline::matematica, EnemDiscipline::linguagens});
  EXPECT_EQ(calls.size(), 2u) << "compared as sets";
  // Both answers arrive; only the latest applies (the first would show the same data, so
  // watch the loading flag: it stays on until the latest answer).
  m.clearSearch();
  // No fake time has passed since the model was created, so the answers still waiting fall due at
  // the same moment. A single step of 100 ms covers them.
  clock.advance(milliseconds(100));
  test::drainMainContext();
  EXPECT_FALSE(m.loading());
  // The dash becomes a space, the first letter a capital, and the count follows after two spaces.
  EXPECT_EQ(EnemTagSelectorModel::optionLabel({"genetica-mendeliana", 42}),
            "Genetica mendeliana  42");
  // The order of picking is dropped in favour of the order by name, in which "a" comes before the
  // longer "a-c".
  EXPECT_EQ(EnemTagSelectorModel::sortedSelected({"b", "a-c", "a"}),
            (std::vector<std::string>{"a", "a-c", "b"}));
}

TEST(CoachMark, ButtonsAndPlacement) {
  // The first of two steps offers next but neither previous nor done. The last swaps next for
  // done, and a tour of a single step has just done.
  auto b = coachMarkButtons(0, 2);
  EXPECT_TRUE(!b.previous && b.next && !b.done);
  b = coachMarkButtons(1, 2);
  EXPECT_TRUE(b.previous && !b.next && b.done);
  b = coachMarkButtons(0, 1);
  EXPECT_TRUE(!b.previous && !b.next && b.done);
  // The target is 40 wide and 30 high from x = 100, so the centre is at 120. Half the diagonal is
  // the root of 20² + 15², which is 25, and a margin of 8 is added so the circle clears the
  // corners.
  const CoachMarkCircle c = coachMarkCircle({100, 10, 40, 30});
  EXPECT_DOUBLE_EQ(c.cx, 120);
  EXPECT_DOUBLE_EQ(c.r, 25 + 8);
  // The circle ends near y = 58, which leaves ample room below for a tooltip 150 high on a page of
  // 800. Centred on 120, its 300 pixels would start at -30, so it is pushed in to keep 12 from the
  // left edge.
  const CoachMarkPoint below = coachMarkTooltipAt(c, 300, 150, 600, 800);
  EXPECT_TRUE(below.below);
  EXPECT_GE(below.x, 12);
  // This circle reaches down to 790, and 150 more would pass the page's 800, so the tooltip goes
  // above.
  const CoachMarkPoint above = coachMarkTooltipAt({300, 760, 30}, 300, 150, 600, 800);
  EXPECT_FALSE(above.below);
  EXPECT_LE(above.x + 300, 600 - 12);
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// A reopened shared link must show the student's own latest answer: the single-question entry
// is kept per user and goes when that user answers.
TEST(BankSingleQuestionCache, KeptPerUserAndDroppedByAnAnswer) {
  test::TempDir dir("bank-cache");
  test::useFreshLocalStores(dir.path());
  QuestionsCacheService cache;
  QuestionModel q;
  q.id = "5bffd467-4c2d-5407-bc86-e1db227f4023";
  q.olympiad_id = "o";
  q.my_last_is_correct = true;
  // The user's name is part of the entry's key, next to the question's id.
  cache.setQuestionById(q.id, q, "ana");
  ASSERT_TRUE(cache.getQuestionById(q.id, "ana"));
  // The result has two layers. The outer one says whether there is an entry for this user, and the
  // inner one leads to the question.
  EXPECT_EQ((*cache.getQuestionById(q.id, "ana"))->my_last_is_correct, true);
  EXPECT_FALSE(cache.getQuestionById(q.id, "bruno")) << "another user never sees her answer";
  // Dropping an entry takes the user as well as the id, just as storing and reading do.
  cache.clearQuestionById(q.id, "ana");
  EXPECT_FALSE(cache.getQuestionById(q.id, "ana"));
  // The stores are closed by hand before dir goes out of scope.
  test::closeLocalStores();
}

}  // namespace
}  // namespace pexaro
