// The chat views' display-free rules: credit figures, quota resets and their wording, the
// timeline's summary, the history panel's age groups and relative times, the greeting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "features/screens/ai/widgets/ai_chat_rules.h"

namespace pexaro::aichat {
namespace {

// Switches the process-wide time zone for one scope and puts the former one back. The zone is
// global state, so a test that reads local time declares this before its first local DateTime and
// keeps it alive to its end.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    // getenv returns a pointer into the environment, which the setenv below may overwrite, so the
    // text is copied into old_ first.
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (old) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTz() {
    // had_ tells a TZ that was set to an empty string from one that was not set at all; the C
    // library treats the two differently, so each is restored in its own way. The tzset that
    // follows makes the library read the variable again.
    if (had_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// One minute in microseconds, the unit that DateTime::addUs takes.
constexpr int64_t kMin = 60'000'000;

TEST(AiChatRulesTest, LayoutIsWideFrom900) {
  EXPECT_EQ(layoutForWidth(900), AiLayout::wide);
  EXPECT_EQ(layoutForWidth(899), AiLayout::compact);
}

// The label shows messages left over the day's total. With a total of 0 there is nothing to divide
// by, so the ratio is 0 and the label falls back to the bare credit figure, 250. Low and exhausted
// exclude each other: 0 credits is exhausted and not also low, although its ratio lies under 0.15.
TEST(AiChatRulesTest, CreditsChip) {
  struct Case {
    int64_t credits, left, total;
    std::string label;
    double ratio;
    bool low, exhausted;
  };
  const Case cases[] = {
      {2100, 7, 10, "7/10", 0.7, false, false}, {300, 1, 10, "1/10", 0.1, true, false},
      {450, 3, 20, "3/20", 0.15, true, false},  // exactly 0.15 is running low
      {250, 0, 0, "250", 0.0, true, false},     // no whole message fits the day
      {0, 0, 10, "0/10", 0.0, false, true},
  };
  for (const auto& c : cases) {
    CreditsChip chip = creditsChip(c.credits, c.left, c.total);
    EXPECT_EQ(chip.label, c.label) << c.credits;
    EXPECT_DOUBLE_EQ(chip.ratio, c.ratio) << c.credits;
    EXPECT_EQ(chip.low, c.low) << c.credits;
    EXPECT_EQ(chip.exhausted, c.exhausted) << c.credits;
  }
}

// The percentage is the used share, rounded, with 100 kept for a window that has nothing left: 999
// of 1000 used is 99.9 %, which would round to 100 but must read 99. Messages are whole ones only,
// 2985 / 300 = 9. "Sem mensagens" needs 0 credits remaining; a remainder too small for one message
// reads "0 mensagens".
TEST(AiChatRulesTest, LimitRowFigures) {
  struct Case {
    int64_t limit, remaining, cost;
    int percent;
    std::string left;
  };
  const Case cases[] = {
      {1000, 1, 300, 99, "0 mensagens"},  // any credit left never shows 100
      {1000, 0, 300, 100, "Sem mensagens"},
      {3000, 300, 300, 90, "1 mensagem"},
      {3000, 3000, 300, 0, "10 mensagens"},
      {3000, 1500, 0, 50, "0 mensagens"},   // a cost below 1: no division
      {3000, 2985, 300, 1, "9 mensagens"},  // 0.5 % rounds away from zero
  };
  for (const auto& c : cases) {
    AiLimitWindow w{AiLimitKind::daily, c.limit, c.remaining};
    EXPECT_EQ(usedPercent(w), c.percent) << c.limit << "/" << c.remaining;
    EXPECT_EQ(messagesLeftText(w, c.cost), c.left) << c.limit << "/" << c.remaining;
  }
  // A limit of 0 counts as fully used, which also avoids dividing 0 by 0.
  EXPECT_DOUBLE_EQ(usedRatio(AiLimitWindow{AiLimitKind::daily, 0, 0}), 1.0);
}

TEST(AiChatRulesTest, ResetMomentsFollowBrasiliaMidnight) {
  // Wednesday 2026-03-18 21:30 in Brasília is Thursday 00:30 UTC.
  DateTime wedEvening = DateTime::utc(2026, 3, 19, 0, 30);
  // Midnight in Brasília is 03:00 UTC. The evening is still Wednesday there, so the next daily
  // reset falls on the same UTC date as the moment itself, two and a half hours later.
  EXPECT_EQ(limitResetAt(AiLimitKind::daily, wedEvening), DateTime::utc(2026, 3, 19, 3));
  // The week turns on Monday, here 23 March, and the month on its first day, both at the same
  // local midnight.
  EXPECT_EQ(limitResetAt(AiLimitKind::weekly, wedEvening), DateTime::utc(2026, 3, 23, 3));
  EXPECT_EQ(limitResetAt(AiLimitKind::monthly, wedEvening), DateTime::utc(2026, 4, 1, 3));
  // 02:59 UTC is still the day before in Brasília; 03:00 is the new day.
  EXPECT_EQ(limitResetAt(AiLimitKind::daily, DateTime::utc(2026, 3, 19, 2, 59)),
            DateTime::utc(2026, 3, 19, 3));
  // The boundary belongs to the new day: asked at exactly 03:00, the answer is the following
  // midnight and not the current instant.
  EXPECT_EQ(limitResetAt(AiLimitKind::daily, DateTime::utc(2026, 3, 19, 3)),
            DateTime::utc(2026, 3, 20, 3));
  // On a Monday the weekly window starts again on the next Monday; December carries the year.
  DateTime mondayNoon = DateTime::utc(2026, 3, 23, 15);
  EXPECT_EQ(limitResetAt(AiLimitKind::weekly, mondayNoon), DateTime::utc(2026, 3, 30, 3));
  EXPECT_EQ(limitResetAt(AiLimitKind::monthly, DateTime::utc(2026, 12, 20, 12)),
            DateTime::utc(2027, 1, 1, 3));
}

// The wording depends on the distance to the reset. Under a minute, or already past, it is "em
// instantes"; under a day it counts hours and minutes; a few days ahead it names the weekday and
// time; further off it gives the date.
TEST(AiChatRulesTest, ResetWording) {
  // The weekday, hour and date are expected as a clock in São Paulo shows them, where 03:00 UTC
  // reads 00:00. On a machine in another zone these texts would differ without this line.
  ScopedTz tz("America/Sao_Paulo");
  DateTime now = DateTime::utc(2026, 3, 19, 0, 30);  // Wednesday 21:30 in Brasília
  struct Case {
    int64_t afterUs;
    std::string text;
  };
  // Seconds are cut, so one second short of a day reads 23 h 59 min and never 24 h. A part that is
  // zero is left out: 120 minutes is "2 h" and 45 minutes has no hour.
  const Case cases[] = {
      {-5 * kMin, "Reinicia em instantes"}, {59'000'000, "Reinicia em instantes"},
      {45 * kMin, "Reinicia em 45 min"},    {120 * kMin, "Reinicia em 2 h"},
      {61 * kMin, "Reinicia em 1 h 1 min"}, {24 * 60 * kMin - 1'000'000, "Reinicia em 23 h 59 min"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(aiLimitResetText(now.addUs(c.afterUs), now), c.text) << c.afterUs;
  // From Wednesday 21:30 to Monday 00:00 is a little over four days, near enough for the weekday
  // form.
  EXPECT_EQ(aiLimitResetText(limitResetAt(AiLimitKind::weekly, now), now), "Reinicia seg., 00:00");
  // From 12 March the monthly reset is about twenty days away, so a weekday would be ambiguous and
  // the date is shown.
  DateTime early = DateTime::utc(2026, 3, 12, 12);
  EXPECT_EQ(aiLimitResetText(limitResetAt(AiLimitKind::monthly, early), early), "Reinicia 01/04");
}

// The duration is in milliseconds. Below 500, or when unknown, no time is claimed. Short times
// carry one decimal with a comma, and the choice of format looks at the value before rounding:
// 9960 still counts as under ten seconds and reads "10,0s". Longer ones show whole seconds, with
// 12.5 rounded up to 13. The automatically chosen level, if there is one, is appended in either
// form.
TEST(AiChatRulesTest, TimelineDoneLabel) {
  EXPECT_EQ(doneLabel(499, std::nullopt), "Como cheguei nisso");
  EXPECT_EQ(doneLabel(500, std::nullopt), "Pensou por 0,5s");
  EXPECT_EQ(doneLabel(9960, std::nullopt), "Pensou por 10,0s");
  EXPECT_EQ(doneLabel(12500, std::nullopt), "Pensou por 13s");
  EXPECT_EQ(doneLabel(3240, std::string("Equilibrado")), "Pensou por 3,2s · Auto: Equilibrado");
  EXPECT_EQ(doneLabel(std::nullopt, std::string("Rápido")), "Como cheguei nisso · Auto: Rápido");
}

// Groups follow calendar days in local time, not elapsed hours: 23:59 on the 18th is only some ten
// hours before now, yet it belongs to "Ontem".
TEST(AiChatRulesTest, HistoryGroupsByLocalDate) {
  ScopedTz tz("America/Sao_Paulo");
  DateTime now = DateTime::local(2026, 3, 19, 10, 0);
  auto conv = [](const char* id, DateTime at) {
    AiConversation c;
    c.id = id;
    c.title = id;
    c.updatedAt = at;
    return c;
  };
  // The edges of each group are covered: midnight today is "Hoje", the 12th is seven days back and
  // still in the week, one minute earlier is not. A date in the future joins "Hoje".
  std::vector<AiConversation> list{
      conv("hoje", DateTime::local(2026, 3, 19, 0, 0)),
      conv("ontem", DateTime::local(2026, 3, 18, 23, 59)),
      conv("semana", DateTime::local(2026, 3, 12, 0, 0)),
      conv("antes", DateTime::local(2026, 3, 11, 23, 59)),
      conv("futuro", DateTime::local(2026, 3, 21, 8, 0)),
      conv("hoje2", DateTime::local(2026, 3, 19, 9, 0)),
  };
  auto groups = groupByAge(list, now);
  ASSERT_EQ(groups.size(), 4u);
  auto ids = [](const ConversationGroup& g) {
    std::vector<std::string> out;
    for (const auto* c : g.conversations) out.push_back(c->id);
    return out;
  };
  EXPECT_EQ(groups[0].label, "Hoje");
  // Inside a group the input order is kept; nothing is sorted by time, so "futuro" stays between
  // the two conversations of today.
  EXPECT_EQ(ids(groups[0]), (std::vector<std::string>{"hoje", "futuro", "hoje2"}));
  EXPECT_EQ(groups[1].label, "Ontem");
  EXPECT_EQ(groups[2].label, "Últimos 7 dias");
  EXPECT_EQ(ids(groups[2]), std::vector<std::string>{"semana"});
  EXPECT_EQ(groups[3].label, "Anteriormente");
  // Only old ones: a single group.
  std::vector<AiConversation> old{conv("a", DateTime::local(2026, 1, 2, 12, 0))};
  auto one = groupByAge(old, now);
  // Groups without conversations are left out, so the panel gets no empty headings.
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].label, "Anteriormente");
  // The search filter is a lower-cased substring of the title, without accent folding.
  std::vector<AiConversation> named{conv("Óptica e LENTES", now), conv("Química", now)};
  // The query is trimmed before matching, and a query of blanks alone filters nothing out.
  // Lower-casing must reach accented letters too, or "óptica" would miss "Óptica".
  EXPECT_EQ(filterByTitle(named, " lentes ").size(), 1u);
  EXPECT_EQ(filterByTitle(named, "óptica").size(), 1u);
  EXPECT_TRUE(filterByTitle(named, "optica").empty());
  EXPECT_EQ(filterByTitle(named, "  ").size(), 2u);
}

TEST(AiChatRulesTest, RelativeTime) {
  DateTime now = DateTime::utc(2026, 3, 19, 12);
  struct Case {
    int64_t agoMinutes;
    std::string text;
  };
  // Each unit is cut down to whole numbers, and the larger unit takes over exactly at its
  // boundary. 29 days is 29 / 7 = 4 weeks, 30 days starts the months, and with months of 30 days
  // 59 still gives 1 and 60 gives 2. A time in the future reads as now.
  const Case cases[] = {{-10, "agora"},           {0, "agora"},
                        {59, "há 59m"},           {60, "há 1h"},
                        {23 * 60 + 59, "há 23h"}, {24 * 60, "há 1d"},
                        {6 * 1440, "há 6d"},      {7 * 1440, "há 1sem"},
                        {29 * 1440, "há 4sem"},   {30 * 1440, "há 1 mês"},
                        {59 * 1440, "há 1 mês"},  {60 * 1440, "há 2 meses"}};
  for (const auto& c : cases)
    EXPECT_EQ(relativeTime(now.addUs(-c.agoMinutes * kMin), now), c.text) << c.agoMinutes;
}

// The hour picks the greeting: 0 to 11 morning, 12 to 17 afternoon, 18 onwards evening. An empty
// name is treated like a missing one, so no stray comma is left before the full stop.
TEST(AiChatRulesTest, Greeting) {
  EXPECT_EQ(greetingTitle(11, std::string("Ana")), "Bom dia, Ana.");
  EXPECT_EQ(greetingTitle(12, std::string("Ana")), "Boa tarde, Ana.");
  EXPECT_EQ(greetingTitle(17, std::nullopt), "Boa tarde.");
  EXPECT_EQ(greetingTitle(18, std::string()), "Boa noite.");
  EXPECT_EQ(greetingTitle(0, std::nullopt), "Bom dia.");
}

// An anchored menu on an 800 x 600 window unless a case says otherwise.
TEST(AiChatRulesTest, DropdownPlacement) {
  using S = AiDropdownSide;
  using A = AiDropdownAlignment;
  // The menu stands 8 from its anchor and 12 from the window edges. In the first case the anchor
  // ends at 560, which leaves 600 - 560 - 8 - 12 = 20 below, too little for 100, so it goes above
  // at 520 - 8 - 100 = 412. When neither side has room, the asked side is kept and the menu is
  // pushed back into the window, even over its anchor: with a height of 200, the top moves from
  // 108 to 200 - 12 - 100 = 88.
  struct Case {
    const char* what;
    DropdownRect anchor;
    S side;
    A alignment;
    double natural, H;
    // Both shrink the usable height: an inset of 200 turns 200 of room below into none, and a safe
    // top of 30 leaves 100 - 30 - 8 - 12 = 50 above.
    double bottomInset, safeTop;
    S placed;
    // The limit is the room on the side that was asked for, but at least 120, even if the menu
    // ends up on the other side. That is why the first case has 120 and not the 500 free above its
    // anchor. The height is the smaller of the natural height and this limit.
    double left, top, height, limit;
  };
  // clang-format off
  const Case cases[] = {
      {"no room below: above", {20, 520, 100, 40}, S::below, A::centreLeft, 100, 600, 0, 0,
       S::above, 20, 412, 100, 120},
      {"rows past the limit are cut at 120", {20, 520, 100, 40}, S::below, A::centreLeft, 200,
       600, 0, 0, S::above, 20, 392, 120, 120},
      {"room on neither side: below, pushed up to 12 from the edge", {20, 60, 100, 40}, S::below,
       A::centreLeft, 100, 200, 0, 0, S::below, 20, 88, 100, 120},
      {"never above 12 from the top", {20, 40, 100, 20}, S::below, A::centreLeft, 125, 130, 0, 0,
       S::below, 20, 12, 120, 120},
      {"asked above near the top: below", {20, 20, 100, 40}, S::above, A::centreLeft, 100, 600, 0,
       0, S::below, 20, 68, 100, 120},
      {"asked above with room", {20, 400, 100, 40}, S::above, A::centreLeft, 100, 600, 0, 0,
       S::above, 20, 292, 100, 380},
      {"kept 12 inside the right edge", {700, 300, 40, 40}, S::below, A::centreLeft, 100, 600, 0,
       0, S::below, 520, 348, 100, 240},
      {"right edges line up", {100, 300, 200, 40}, S::below, A::centreRight, 100, 600, 0, 0,
       S::below, 32, 348, 100, 240},
      {"centres line up", {100, 300, 100, 40}, S::below, A::centre, 100, 600, 0, 0, S::below, 16,
       348, 100, 240},
      {"kept 12 inside the left edge", {0, 300, 100, 40}, S::below, A::centreRight, 100, 600, 0, 0,
       S::below, 12, 348, 100, 240},
      {"the keyboard takes the room below", {20, 340, 100, 40}, S::below, A::centreLeft, 100, 600,
       200, 0, S::above, 20, 232, 100, 120},
      {"the status bar takes the room above", {20, 100, 100, 40}, S::above, A::centreLeft, 100,
       600, 0, 30, S::below, 20, 148, 100, 120},
  };
  // clang-format on
  for (const Case& c : cases) {
    DropdownRequest r;
    r.anchor = c.anchor;
    r.side = c.side;
    r.alignment = c.alignment;
    r.bottomInset = c.bottomInset;
    r.safeTop = c.safeTop;
    const DropdownPlacement p = placeDropdown(r, 800, c.H, c.natural);
    EXPECT_EQ(p.placed, c.placed) << c.what;
    EXPECT_DOUBLE_EQ(p.frame.left, c.left) << c.what;
    EXPECT_DOUBLE_EQ(p.frame.top, c.top) << c.what;
    // The width is the same in every case and does not follow the anchor. The horizontal figures
    // come from it: right edges meet at 100 + 200 - 268 = 32, and the right margin allows at most
    // 800 - 12 - 268 = 520.
    EXPECT_DOUBLE_EQ(p.frame.width, 268) << c.what;
    EXPECT_DOUBLE_EQ(p.frame.height, c.height) << c.what;
    EXPECT_DOUBLE_EQ(p.heightLimit, c.limit) << c.what;
  }
}

}  // namespace
}  // namespace pexaro::aichat

namespace pexaro::aichat {
namespace {

TEST(AiChatRulesTest, CyclePlanCardTitleChipsAndWhenItShows) {
  // The last kind is one the card has no title for. Such a plan still parses and gets the general
  // "Proposta".
  const std::pair<const char*, const char*> titles[] = {
      {"create_group", "Novo ciclo"},
      {"add_topics", "Novos conteúdos"},
      {"adjust_weights", "Ajuste de pesos"},
      {"reorder_trail", "Nova ordem da trilha"},
      {"adjust_availability", "Nova disponibilidade"},
      {"adjust_preferences", "Ajuste de preferências"},
      {"set_target_date", "Data da prova"},
      {"archive_group", "Arquivar grupo"},
      {"split_group", "Proposta"}};
  for (const auto& [wire, title] : titles) {
    // A rationale is passed each time because a plan without one parses to nothing, which would
    // end the test at the assertion below.
    auto plan = StudyCyclePlan::fromJson(Json{{"kind", wire}, {"rationale", "Porque sim."}});
    ASSERT_TRUE(plan) << wire;
    EXPECT_EQ(cyclePlanCardTitle(plan->kind), title) << wire;
  }

  // A new group: its label, subjects and topics; applicable changes count apart, others not.
  auto group = StudyCyclePlan::fromJson(Json::parse(R"({
    "kind": "create_group", "rationale": "OBF", "ready": true,
    "group": {"label": "OBF 2025", "subjects": [
      {"name": "Mecânica", "topics": [{"name": "Cinemática"}, {"name": "Leis de Newton"}]},
      {"name": "Óptica", "topics": [{"name": "Lentes"}]}]},
    "changes": [
      {"target": "subject", "field": "weight", "subjectName": "Física", "to": 8},
      {"target": "subject", "field": "color", "subjectName": "Física", "to": "#fff"}]})"));
  ASSERT_TRUE(group);
  // Topics are summed over the subjects, 2 + 1 = 3. Of the two changes only the weight counts; the
  // colour is no applicable field and adds nothing.
  EXPECT_EQ(cyclePlanCardChips(*group),
            (std::vector<std::string>{"OBF 2025", "2 matérias", "3 conteúdos", "1 ajuste"}));
  auto bare = StudyCyclePlan::fromJson(Json{{"kind", "adjust_weights"}, {"rationale", "x"}});
  ASSERT_TRUE(bare);
  EXPECT_TRUE(cyclePlanCardChips(*bare).empty()) << "no group, no change: no chips";

  // One of a kind reads in the singular, two and more in the plural.
  auto sized = [](int subjects, int topicsEach, int changes) {
    Json subs = Json::array();
    for (int i = 0; i < subjects; ++i) {
      Json topics = Json::array();
      for (int t = 0; t < topicsEach; ++t)
        topics.push_back(Json{{"name", "T" + std::to_string(i) + std::to_string(t)}});
      subs.push_back(Json{{"name", "M" + std::to_string(i)}, {"topics", topics}});
    }
    Json ch = Json::array();
    for (int i = 0; i < changes; ++i)
      ch.push_back(
          Json{{"target", "subject"}, {"field", "weight"}, {"subjectName", "M0"}, {"to", 7}});
    return *StudyCyclePlan::fromJson(Json{{"kind", "add_topics"},
                                          {"rationale", "r"},
                                          {"group", {{"label", "G"}, {"subjects", subs}}},
                                          {"changes", ch}});
  };
  // A count of 0 gives no chip at all, as for the plan without topics and changes. The 11 changes
  // of the last plan are identical and still count as 11, so repeats are not merged.
  const std::pair<StudyCyclePlan, std::vector<std::string>> counts[] = {
      {sized(1, 1, 1), {"G", "1 matéria", "1 conteúdo", "1 ajuste"}},
      {sized(1, 2, 2), {"G", "1 matéria", "2 conteúdos", "2 ajustes"}},
      {sized(2, 0, 0), {"G", "2 matérias"}},
      {sized(12, 1, 11), {"G", "12 matérias", "12 conteúdos", "11 ajustes"}}};
  for (const auto& [plan, chips] : counts) EXPECT_EQ(cyclePlanCardChips(plan), chips);

  // The review is offered to an applicable plan until it was applied, never after.
  EXPECT_TRUE(cyclePlanCardOffersReview(*group, false));
  EXPECT_FALSE(cyclePlanCardOffersReview(*group, true)) << "an applied plan is not applied twice";
  EXPECT_FALSE(cyclePlanCardOffersReview(*bare, false)) << "not ready, no content";

  // The card needs the latest message and a plan. If that message also asks for permission, the
  // card waits for the outcome "granted"; an open question hides it just as a refusal does.
  struct Case {
    bool latest, plan, asks;
    std::optional<std::string> outcome;
    bool shows;
  } cases[] = {{true, true, false, std::nullopt, true},   {false, true, false, std::nullopt, false},
               {true, false, false, std::nullopt, false}, {true, true, true, std::nullopt, false},
               {true, true, true, "denied", false},       {true, true, true, "granted", true}};
  for (const auto& c : cases)
    EXPECT_EQ(showsCyclePlanCard(c.latest, c.plan, c.asks, c.outcome), c.shows)
        << c.latest << c.plan << c.asks << c.outcome.value_or("-");
}

// Names match by exact case, and whatever is not recognised takes the colour of "purple": "Gold"
// with a capital is as unknown as "red" or an empty name.
TEST(AiChatRulesTest, InsightAccentsAreComparedExactly) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"gold", 0xFFECC855}, {"blue", 0xFF29B6F6}, {"green", 0xFF4CAF50}, {"purple", 0xFF8B45A3},
      {"Gold", 0xFF8B45A3}, {"red", 0xFF8B45A3},  {"", 0xFF8B45A3}};
  for (const auto& [accent, colour] : cases)
    EXPECT_EQ(insightAccentColour(accent), colour) << accent;
}

TEST(AiChatRulesTest, ProposalCardFromTheDraftAndItsState) {
  SimulationDraft d;
  d.title = "Simulado: estequiometria";
  d.questionCount = 1;
  d.subject = "Química";
  d.topic = "";
  d.olympiad = "OBQ";
  d.difficulty = "HARD";
  d.ready = true;
  // The draft is ready and yet names a missing item; the two are independent, and the card shows
  // the note as well as the ready state.
  d.missingContext = {"a série"};
  DraftCard c = draftCard(d, std::nullopt);
  EXPECT_EQ(c.title, "Simulado: estequiometria");
  EXPECT_TRUE(c.ready);
  // The chips have a fixed order: count, subject, olympiad, difficulty, mode. No mode was set on
  // the draft, which reads as "Individual".
  EXPECT_EQ(c.chips, (std::vector<DraftChip>{{DraftChipKind::count, "1 questões"},
                                             {DraftChipKind::subject, "Química"},
                                             {DraftChipKind::olympiad, "OBQ"},
                                             {DraftChipKind::difficulty, "Difícil"},
                                             {DraftChipKind::individual, "Individual"}}))
      << "an empty topic gives no chip; the count takes the plural at 1";
  EXPECT_EQ(c.missing, "Ainda preciso saber: a série");
  EXPECT_EQ(c.buttonLabel, "Criar simulado");

  // The state decides when there is one: not ready, its own (empty) list of missing items.
  d.title.clear();
  d.questionCount = 0;
  d.mode = "duel";
  d.buttonLabel = "Bora!";
  // The state replaces the draft's own view completely. The draft still says ready and still lists
  // "a série", but the card follows the state: not ready, and no missing note because the state's
  // list is empty. The two are not merged.
  SimulationState st;
  st.readyToCreate = false;
  c = draftCard(d, st);
  // An empty title falls back to a general one, just as the button text had its default above
  // until the draft supplied its own.
  EXPECT_EQ(c.title, "Proposta de Simulado");
  EXPECT_FALSE(c.ready);
  EXPECT_TRUE(c.missing.empty());
  EXPECT_EQ(c.chips.front().kind, DraftChipKind::subject) << "no count chip at 0";
  EXPECT_EQ(c.chips.back(), (DraftChip{DraftChipKind::multiplayer, "Multiplayer"}));
  EXPECT_EQ(c.buttonLabel, "Bora!");
  st.missingContext = {"o número de questões", "a dificuldade"};
  EXPECT_EQ(draftCard(d, st).missing, "Ainda preciso saber: o número de questões, a dificuldade");

  // Known levels are matched without regard to case. An unknown one is passed on in lower case
  // instead of being lost, and an empty one counts as absent, so it yields no label.
  const std::pair<std::optional<std::string>, std::optional<std::string>> levels[] = {
      {"easy", "Fácil"},    {"Medium", "Médio"}, {"HARD", "Difícil"},
      {"Brutal", "brutal"}, {"", std::nullopt},  {std::nullopt, std::nullopt}};
  for (const auto& [in, out] : levels) EXPECT_EQ(difficultyLabel(in), out) << in.value_or("-");
}

TEST(AiChatRulesTest, TimelineOpensWhileStreamingWideUntilTheStudentChooses) {
  // The first argument is the student's own choice. While it is empty, the timeline is open only
  // if the answer is streaming and the layout is wide; once set, it overrides both.
  EXPECT_TRUE(timelineExpanded(std::nullopt, true, AiLayout::wide));
  EXPECT_FALSE(timelineExpanded(std::nullopt, false, AiLayout::wide)) << "closes once done";
  EXPECT_FALSE(timelineExpanded(std::nullopt, true, AiLayout::compact));
  EXPECT_TRUE(timelineExpanded(true, false, AiLayout::compact)) << "a choice outlives the stream";
  EXPECT_FALSE(timelineExpanded(false, true, AiLayout::wide));
  // The purple band enters at a quarter of the cycle and leaves at three quarters.
  const ShimmerStops start = shimmerStops(0), quarter = shimmerStops(0.25), end = shimmerStops(1);
  EXPECT_DOUBLE_EQ(start.c, 0);
  EXPECT_DOUBLE_EQ(quarter.b, 0);
  EXPECT_DOUBLE_EQ(quarter.c, 0.22);
  EXPECT_DOUBLE_EQ(shimmerStops(0.75).b, 1);
  EXPECT_DOUBLE_EQ(end.a, 1);
}

// A fast fling decides by its direction, wherever the panel is: at -10, almost fully open, -400
// closes it, and at -300 a velocity of 400 opens it. A slow one, such as 200 either way, is
// ignored and the position decides, open only beyond half the travel.
TEST(AiChatRulesTest, DrawerSettlesByVelocityOrHalfItsTravel) {
  struct Case {
    double leftEdge, velocity;
    bool open;
  } cases[] = {{-150, 200, true},  {-170, 200, false}, {-300, 400, true},
               {-10, -400, false}, {-150, -200, true}, {-164, 0, false}};
  // The cases name the panel's left edge, 0 when open and -kDrawerTravel when closed. The function
  // wants the distance already pulled out, hence the added travel.
  for (const auto& c : cases)
    EXPECT_EQ(drawerSettlesOpen(c.leftEdge + kDrawerTravel, c.velocity), c.open)
        << c.leftEdge << " at " << c.velocity;
  // The first 40 pixels of an opening drag show nothing of the panel, while the dimming starts.
  EXPECT_LE(drawerLeftEdge(39) + kDrawerWidth, 0);
  EXPECT_GT(drawerDim(drawerLeftEdge(39)), 0);
  // The drag is held within the travel: pulling further left than closed or further right than
  // open does not move the panel beyond either end.
  EXPECT_DOUBLE_EQ(drawerLeftEdge(-50), -kDrawerTravel);
  EXPECT_DOUBLE_EQ(drawerLeftEdge(400), 0);
  // The dimming follows the left edge, from 0 when closed to 1 when fully open.
  EXPECT_DOUBLE_EQ(drawerDim(0), 1);
  EXPECT_DOUBLE_EQ(drawerDim(-kDrawerTravel), 0);
}

}  // namespace
}  // namespace pexaro::aichat
