// The hub's list rows (where each leads, how it reads), the hub controller's loads with replies
// held back and released out of order, and the open and mode rules of the hub's controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/date_time.h"
#include "fake_http_client.h"
#include "features/pages/today/services/today_sources.h"
#include "features/screens/simulations/controllers/sim_home_rules.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/services/simulation_today_source.h"
#include "features/screens/simulations/widgets/home/sim_home_texts.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;

// Serves as a row's default id and, in the cases that need one, as its room id, so expected routes
// can be built from it.
constexpr const char* kHomeRoom = "9b1d2c3e-0000-4a5b-8c6d-000000000001";

// Offsets count from the fake clock's starting instant, not from its current time. After the clock
// advances by 4 s, `homeIsoIn(5)` lies 1 s ahead; a negative offset lies in the past.
std::string homeIsoIn(int64_t seconds) {
  return DateTime::fromEpochMs(test::FakeClock::kDefaultEpochMs + seconds * 1000, true).toIso();
}

// Given fields override the default id. `homeItem({})` passes a null JSON value, not an empty
// object, and `update` would throw on it, hence the check.
SimulationListItem homeItem(json fields) {
  json row{{"id", kHomeRoom}};
  if (fields.is_object()) row.update(fields);
  return SimulationListItem::fromJson(row);
}

class SimHomeItemTest : public ::testing::Test {
 protected:
  // The skew is static and would carry over from another test. At 0 the server's time equals the
  // fake clock's.
  void SetUp() override { SimulationClock::setSkewMs(0); }
  test::FakeClock clock_;
};

// Rows without a kind are read as solo exams. A room routes by its own id, an exam by its room id,
// and an exam with no room falls back to the hub.
TEST_F(SimHomeItemTest, RoutesAndStatusLabelsFollowTheItemsState) {
  struct Case {
    const char* what;
    json fields;
    std::string route;
    std::string label;
    bool ongoing;
  };
  const std::string room = kHomeRoom;
  const std::vector<Case> cases = {
      {"waiting room",
       {{"kind", "room"}, {"status", "waiting"}},
       "/simulations/room/" + room,
       "Aguardando início",
       true},
      {"room starting in 20 s",
       {{"kind", "room"}, {"status", "started"}, {"started_at", homeIsoIn(20)}},
       "/simulations/room/" + room,
       "Iniciando em 20s...",
       true},
      {"room starting in 95 s shows its real countdown",
       {{"kind", "room"}, {"status", "started"}, {"started_at", homeIsoIn(95)}},
       "/simulations/room/" + room,
       "Iniciando em 95s...",
       true},
      {"started room with answers",
       {{"kind", "room"},
        {"status", "started"},
        {"started_at", homeIsoIn(-60)},
        {"my_answered", 3},
        {"total_questions", 10}},
       "/simulations/exam/" + room,
       "Prova em andamento · 3 de 10 marcadas",
       true},
      {"started room without a count",
       {{"kind", "room"}, {"status", "started"}, {"total_questions", 10}},
       "/simulations/exam/" + room,
       "Prova em andamento",
       true},
      {"room waiting for results",
       {{"kind", "room"}, {"status", "submitted_waiting"}},
       "/simulations/waiting-results/" + room,
       "Aguardando resultados",
       true},
      {"solo exam in progress",
       {{"status", "in_progress"}, {"id", "rec-1"}, {"room_id", room}},
       "/simulations/room/" + room,
       "Em andamento",
       true},
      {"created exam",
       {{"status", "created"}, {"id", "rec-1"}, {"room_id", room}},
       "/simulations/room/" + room,
       "Aguardando início",
       true},
      {"exam record without a room",
       {{"status", "in_progress"}, {"id", "rec-1"}},
       "/simulations",
       "Em andamento",
       true},
      {"completed", {{"status", "completed"}}, "/simulations", "Concluído", false},
      {"expired", {{"status", "expired"}}, "/simulations", "Tempo esgotado", false},
      {"abandoned", {{"status", "abandoned"}}, "/simulations", "Abandonado", false},
      {"unknown status shows as it came", {{"status", "paused"}}, "/simulations", "paused", false},
  };
  for (const auto& c : cases) {
    // The cases are const, so the id is filled in on a copy.
    json row = c.fields;
    if (!row.contains("id")) row["id"] = room;
    // An exam record's id is not a room id. A solo row that got the default id and names no room,
    // such as the completed one, is given "rec-x", so its expected "/simulations" has to come from
    // the missing room.
    if (row.value("kind", "simulation") == "simulation" && !row.contains("room_id") &&
        row.value("id", "") == room)
      row["id"] = "rec-x";
    auto item = SimulationListItem::fromJson(row);
    EXPECT_EQ(item.targetRoute(), c.route) << c.what;
    EXPECT_EQ(item.statusLabel(), c.label) << c.what;
    EXPECT_EQ(item.isOngoing(), c.ongoing) << c.what;
  }
}

TEST_F(SimHomeItemTest, AStartingRoomBecomesStartedWhenItsTimeComes) {
  auto item = homeItem({{"kind", "room"}, {"status", "started"}, {"started_at", homeIsoIn(5)}});
  EXPECT_TRUE(item.isStartingRoom());
  EXPECT_EQ(item.secondsUntilStart(), 5);
  // 0.8 s remain of the 5, and the label says 1 s: the countdown rounds up, so it does not show 0
  // before the room has started.
  clock_.advance(std::chrono::milliseconds(4200));
  EXPECT_EQ(item.statusLabel(), "Iniciando em 1s...");
  // 5.2 s have now passed, beyond the start at 5 s. The same item changes state without being read
  // again, because its state is worked out from the clock on request.
  clock_.advance(std::chrono::seconds(1));
  EXPECT_TRUE(item.isStartedRoom());
  EXPECT_EQ(item.targetRoute(), std::string("/simulations/exam/") + kHomeRoom);
  // The server's clock decides: a server 10 s ahead has started the room already.
  auto ahead = homeItem({{"kind", "room"}, {"status", "started"}, {"started_at", homeIsoIn(8)}});
  // The local clock stands at 5.2 s and the start is at 8 s, so without skew 2.8 s would remain.
  // With 10 s added the server is at 15.2 s.
  SimulationClock::setSkewMs(10'000);
  EXPECT_TRUE(ahead.isStartedRoom());
  // Put back because the skew is shared by the whole process.
  SimulationClock::setSkewMs(0);
}

// A finished row leads to its own history page when a room id is known and to the general history
// otherwise; an unfinished one has no history route. Deletion is offered for finished solo exams
// and not for rooms.
TEST_F(SimHomeItemTest, HistoryRoutesAndDeletion) {
  struct Case {
    json fields;
    std::optional<std::string> history;
    bool deletable;
  };
  const std::string room = kHomeRoom;
  const std::vector<Case> cases = {
      {{{"id", "rec-1"}, {"status", "completed"}, {"room_id", room}},
       "/simulations/history/" + room,
       true},
      {{{"id", "rec-1"}, {"status", "expired"}}, std::string("/simulations/history"), true},
      {{{"id", "rec-1"}, {"status", "abandoned"}, {"room_id", room}},
       "/simulations/history/" + room,
       true},
      {{{"kind", "room"}, {"status", "completed"}}, "/simulations/history/" + room, false},
      {{{"id", "rec-1"}, {"status", "in_progress"}, {"room_id", room}}, std::nullopt, false},
      {{{"kind", "room"}, {"status", "waiting"}}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    auto item = homeItem(c.fields);
    EXPECT_EQ(item.historyRoute(), c.history) << c.fields.dump();
    EXPECT_EQ(item.isDeletable(), c.deletable) << c.fields.dump();
  }
}

// A title is trimmed and its first letter raised, accented letters included, with the rest left as
// typed. A blank one gives way to the olympiad's short name, and with neither the row reads
// "Simulado".
TEST_F(SimHomeItemTest, TitlesScoresAndDurations) {
  struct TitleCase {
    json fields;
    std::string title;
  };
  const std::vector<TitleCase> titles = {
      {{{"title", "  física de sábado "}}, "Física de sábado"},
      {{{"title", "épico: OBMEP"}}, "Épico: OBMEP"},
      {{{"title", "OBF · 10 questões"}}, "OBF · 10 questões"},
      {{{"title", "   "}, {"olympiad_short_name", "OBQ"}}, "OBQ"},
      {{{"title", nullptr}}, "Simulado"},
      // Another host's title is text, never markup.
      {{{"title", "<b>sala</b>"}}, "<b>sala</b>"},
  };
  for (const auto& c : titles) EXPECT_EQ(homeItem(c.fields).displayTitle(), c.title);

  // Without questions there is no ratio to show, so the label is a dash even though a correct
  // count is present.
  EXPECT_EQ(homeItem({{"total_questions", 0}, {"total_correct", 3}}).scoreLabel(), "-");
  EXPECT_EQ(homeItem({{"total_questions", 10}, {"total_correct", 7}}).scoreLabel(), "7/10");
  // Seconds are cut down to whole minutes, so 45 s reads 0min, and zero minutes are left out after
  // an hour: 3600 gives 1h, while 7260 is 2 h and 60 s and gives 2h 1min.
  const std::vector<std::pair<int, std::string>> durations = {
      {5400, "1h 30min"}, {3600, "1h"}, {2700, "45min"}, {45, "0min"}, {7260, "2h 1min"}};
  for (const auto& [seconds, label] : durations)
    EXPECT_EQ(homeItem({{"duration_seconds", seconds}}).durationLabel(), label);
  // A row without a duration reads as one hour.
  EXPECT_EQ(homeItem({}).durationLabel(), "1h");
}

TEST_F(SimHomeItemTest, RowsOfTheWrongShapeFailTheirReading) {
  // The id is required, and it must be a string: a number in its place is refused, not converted.
  EXPECT_THROW(SimulationListItem::fromJson(json{{"kind", "room"}}), RecordFormatError);
  EXPECT_THROW(SimulationListItem::fromJson(json{{"id", 7}}), RecordFormatError);
  // A present field of the wrong type fails the whole row, even where a missing one would get a
  // default.
  EXPECT_THROW(homeItem({{"total_questions", "dez"}}), RecordFormatError);
  EXPECT_THROW(homeItem({{"final_score", "80"}}), RecordFormatError);
  EXPECT_THROW(homeItem({{"is_host", "sim"}}), RecordFormatError);
  EXPECT_THROW(SimulationListItem::fromJson(json::array()), RecordFormatError);
  // Unparsable times are simply absent; fractions of numbers are dropped.
  auto item = homeItem({{"started_at", "ontem"}, {"total_questions", 9.8}, {"final_score", 72.5}});
  EXPECT_FALSE(item.startedAtMs);
  // 9.8 is cut to 9, not rounded to 10, while the score keeps its fraction.
  EXPECT_EQ(item.totalQuestions, 9);
  EXPECT_DOUBLE_EQ(item.finalScore, 72.5);
}

// Opening has four outcomes here: ask for the progress first, go, push, or do nothing. History
// pages are pushed, the waiting page is gone to, and an exam in progress without a room id has
// nowhere to lead.
TEST_F(SimHomeItemTest, OpeningAnItemAndTheModeShortcuts) {
  using K = SimOpenStep::Kind;
  const std::string room = kHomeRoom;
  // With no start time, a room whose status is started counts as already running, not as counting
  // down.
  auto started = homeItem({{"kind", "room"}, {"status", "started"}});
  EXPECT_EQ(simOpenStep(started).kind, K::askProgress);
  EXPECT_EQ(simOpenStep(homeItem({{"kind", "room"}, {"status", "submitted_waiting"}})),
            (SimOpenStep{K::go, "/simulations/waiting-results/" + room}));
  EXPECT_EQ(simOpenStep(homeItem({{"kind", "room"}, {"status", "completed"}})),
            (SimOpenStep{K::push, "/simulations/history/" + room}));
  EXPECT_EQ(simOpenStep(homeItem({{"id", "rec"}, {"status", "completed"}})),
            (SimOpenStep{K::push, "/simulations/history"}));
  EXPECT_EQ(simOpenStep(homeItem({{"id", "rec"}, {"status", "in_progress"}})).kind, K::none);

  // The flags decide the route: submitted and still waiting leads to the waiting page, submitted
  // and no longer waiting to the results, and a default progress, with nothing submitted, to the
  // exam.
  RoomProgress waiting;
  waiting.iSubmitted = true;
  waiting.waitingResults = true;
  RoomProgress ready = waiting;
  ready.waitingResults = false;
  RoomProgress taking;
  EXPECT_EQ(simRouteAfterProgress(started, waiting), "/simulations/waiting-results/" + room);
  EXPECT_EQ(simRouteAfterProgress(started, ready), "/simulations/results/" + room);
  EXPECT_EQ(simRouteAfterProgress(started, taking), "/simulations/exam/" + room);
  // Unknown progress gives no route, so the caller is not sent to a guessed page.
  EXPECT_EQ(simRouteAfterProgress(started, std::nullopt), std::nullopt);

  // A duel needs an opponent, so its shortcut asks for a room with solo=false; the other three
  // modes open as solo exams.
  EXPECT_EQ(simModeRoute(SimulationMode::duel),
            "/simulations/config?solo=false&type=olympiad&mode=duel");
  for (auto mode : {SimulationMode::classic, SimulationMode::lightning, SimulationMode::official})
    EXPECT_EQ(simModeRoute(mode),
              "/simulations/config?solo=true&type=olympiad&mode=" + std::string(wireName(mode)));
}

TEST_F(SimHomeItemTest, OngoingTilesPresentEachState) {
  struct Case {
    json fields;
    std::string tag, button;
    uint32_t colour;
    bool pulse;
  };
  const std::vector<Case> cases = {
      {{{"kind", "room"}, {"status", "submitted_waiting"}},
       "Esperando a sala terminar",
       "Ver espera",
       0xFF29B6F6,
       false},
      {{{"kind", "room"}, {"status", "started"}, {"started_at", homeIsoIn(-5)}},
       "Prova rolando",
       "Continuar prova",
       0xFFECC855,
       true},
      {{{"id", "rec"}, {"status", "in_progress"}},
       "Prova rolando",
       "Continuar prova",
       0xFFECC855,
       true},
      {{{"kind", "room"}, {"status", "started"}, {"started_at", homeIsoIn(5)}},
       "Começa em instantes",
       "Entrar agora",
       0xFF4CAF50,
       true},
      {{{"kind", "room"}, {"status", "waiting"}},
       "Sala esperando",
       "Abrir sala",
       0xFFAB68C4,
       false},
  };
  // Filled in the order of the cases, so the indices compared after the loop are positions in that
  // table.
  std::vector<char32_t> icons;
  for (const auto& c : cases) {
    auto look = simOngoingLook(homeItem(c.fields));
    EXPECT_EQ(look.tag, c.tag) << c.fields.dump();
    EXPECT_EQ(look.button, c.button) << c.fields.dump();
    EXPECT_EQ(look.colour.argb(), c.colour) << c.fields.dump();
    EXPECT_EQ(look.pulse, c.pulse) << c.fields.dump();
    // The glyphs are compared with one another below instead of with fixed code points, so a
    // changed icon passes as long as the states stay distinct.
    icons.push_back(look.icon);
  }
  // One glyph per presentation (the two "Prova rolando" rows share theirs).
  EXPECT_EQ(icons[1], icons[2]);
  EXPECT_NE(icons[0], icons[1]);
  EXPECT_NE(icons[1], icons[3]);
  EXPECT_NE(icons[3], icons[4]);

  // It has no start time, so it is a running room. Its answered count and total are both set,
  // which the bar needs; the last check of this test has neither and gets no bar.
  auto started = homeItem({{"kind", "room"},
                           {"status", "started"},
                           {"my_answered", 7},
                           {"total_questions", 20},
                           {"olympiad_short_name", "OBF"},
                           {"duration_seconds", 5400},
                           {"mode", "duel"}});
  EXPECT_TRUE(simShowsAnsweredBar(started));
  EXPECT_EQ(simAnsweredLine(7, 20), "7 de 20 marcadas");
  EXPECT_EQ(simAnsweredPercent(7, 20), "35%");
  // 30 of 20 would be 150%, so the figure is capped at 100%.
  EXPECT_EQ(simAnsweredPercent(30, 20), "100%");
  EXPECT_EQ(simOngoingMeta(started), "OBF · 20 questões · 1h 30min · Duelo");
  EXPECT_EQ(simOngoingMeta(homeItem({{"total_questions", 1}, {"duration_seconds", 3600}})),
            "Olimpíada · 1 questão · 1h");
  EXPECT_FALSE(simShowsAnsweredBar(homeItem({{"kind", "room"}, {"status", "started"}})));
}

TEST_F(SimHomeItemTest, InviteCardsAndHistoryRowsSayWhatTheyAre) {
  auto invite = RoomInvite::fromJson(json{{"room_id", "r"},
                                          {"code", "ABC123"},
                                          {"title", "Geometria"},
                                          {"from_name", "Lucas Ferreira"},
                                          {"question_count", 1},
                                          {"duration_seconds", 5400},
                                          {"members_count", 2},
                                          {"max_members", 5}});
  EXPECT_EQ(simInviteHeadline(invite), "Lucas Ferreira te chamou para um simulado");
  // Invites write the duration as 1h30, unlike the hub's rows, which say 1h 30min for the same
  // 5400 s.
  EXPECT_EQ(simInviteDetails(invite), "Geometria · 1 questão · 1h30 · 2/5 na sala");
  // It carries no sender's name, so the headline falls back to "Alguém"; the kind changes both the
  // wording and the accent colour.
  auto rematch = RoomInvite::fromJson(json{{"room_id", "r"}, {"code", "X"}, {"kind", "rematch"}});
  EXPECT_EQ(simInviteHeadline(rematch), "Alguém quer revanche");
  EXPECT_NE(simInviteAccent(rematch), simInviteAccent(invite));

  struct Case {
    json fields;
    std::string full, brief;
  };
  // A row without a room code is marked Solo. One with a code shows its mode if it has one, then
  // the head count, except in a duel. The brief form drops Solo and the head count but keeps the
  // mode.
  const std::vector<Case> rows = {
      {{{"olympiad_short_name", "OBF"}}, "OBF · Solo", "OBF"},
      {{{"kind", "room"},
        {"mode", "lightning"},
        {"room_code", "ABC123"},
        {"room_members_count", 4},
        {"olympiad_short_name", "OBQ"}},
       "OBQ · Relâmpago · 4 na sala",
       "OBQ · Relâmpago"},
      {{{"kind", "room"}, {"mode", "duel"}, {"room_code", "ABC123"}},
       "Olimpíada · Duelo",
       "Olimpíada · Duelo"},
      {{{"simulation_type", "enem"}, {"discipline", "matematica"}},
       "ENEM · Matemática · Solo",
       "ENEM · Matemática"},
      {{{"kind", "room"}, {"room_code", "ABC123"}}, "Olimpíada · 0 na sala", "Olimpíada"},
  };
  for (const auto& r : rows) {
    auto item = homeItem(r.fields);
    EXPECT_EQ(simHistorySubtitle(item), r.full) << r.fields.dump();
    EXPECT_EQ(simHistorySubtitle(item, true), r.brief) << r.fields.dump();
  }
  EXPECT_EQ(simHistoryNote(homeItem({{"status", "abandoned"}})), "Não entregue");
  EXPECT_EQ(simHistoryNote(homeItem({{"status", "expired"}})), "Tempo esgotado");
  // A normal completion needs no remark, so the note is empty and the lines built from it leave
  // that part out.
  EXPECT_EQ(simHistoryNote(homeItem({{"status", "completed"}})), std::nullopt);
  EXPECT_EQ(simHistoryDesktopLine(homeItem({{"status", "abandoned"}})),
            "Olimpíada · Solo · Não entregue");
  // The completion time equals the current time of the fake clock passed in, so the day reads
  // "hoje".
  EXPECT_EQ(simHistoryMobileLine(homeItem({{"status", "expired"}, {"completed_at", homeIsoIn(0)}}),
                                 clock_.nowMs()),
            "Olimpíada · hoje · Tempo esgotado");
  // The label shows what is still hidden: 47 in total less the 20 on screen leaves 27.
  EXPECT_EQ(simShowMoreLabel(47, 20), "Mostrar mais (27)");
}

TEST_F(SimHomeItemTest, EvolutionBarsSortStrictlyKeepTheNewestTenAndFillSixSlots) {
  // The score is also part of the title, so a bar's place and tooltip can be traced back to its
  // point.
  auto point = [](int score, std::optional<int64_t> at) {
    ScoreHistoryPoint p;
    p.title = "S" + std::to_string(score);
    p.scorePct = score;
    p.completedAtMs = at;
    return p;
  };
  // Undated points go last whatever their place; dated ones by time.
  auto bars = simEvolutionBars({point(50, 3000), point(11, std::nullopt), point(30, 1000),
                                point(22, std::nullopt), point(40, 2000)});
  // Empty slots are skipped, because the chart is padded and their scores mean nothing.
  std::vector<int64_t> scores;
  for (const auto& b : bars)
    if (!b.empty) scores.push_back(b.score);
  // The dated points come out as 1000, 2000 and 3000, and the undated 11 and 22 keep the order
  // they were given in.
  EXPECT_EQ(scores, (std::vector<int64_t>{30, 40, 50, 11, 22}));
  ASSERT_EQ(bars.size(), 6u);
  // The mark goes to the last filled slot, index 4, not to the last slot of the chart. Here that
  // is the undated 22.
  EXPECT_TRUE(bars[4].latest);
  EXPECT_TRUE(bars[5].empty);
  EXPECT_EQ(bars[0].tooltip, "S30: 30%");

  std::vector<ScoreHistoryPoint> many;
  // Fed newest first, with times growing with the score. Of the fourteen points the ten newest are
  // 5 to 14, and they come back oldest first.
  for (int i = 14; i >= 1; --i) many.push_back(point(i, i * 1000));
  auto ten = simEvolutionBars(many);
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten.front().score, 5);
  EXPECT_EQ(ten.back().score, 14);
  EXPECT_TRUE(ten.back().latest);
  EXPECT_EQ(simEvolutionBars({point(1, 1), point(2, 2), point(3, 3)}).size(), 6u);

  // A score of 2 would fill 0.02, too low to see, so the bar is raised to a minimum of 0.04. A
  // score of 130 is held at the full height.
  EXPECT_DOUBLE_EQ(simEvolutionBarFraction(2), 0.04);
  EXPECT_DOUBLE_EQ(simEvolutionBarFraction(130), 1.0);
  // 70 already belongs to the top band and 69 to the middle one, so the boundary is inclusive; 39
  // falls in the lowest.
  EXPECT_EQ(simScoreColour(70).argb(), 0xFF4CAF50u);
  EXPECT_EQ(simScoreColour(69).argb(), 0xFFFFA726u);
  EXPECT_EQ(simScoreColour(39).argb(), 0xFFEF5350u);
}

// ---- the controller, every request held until the test answers it

class HomeGatedHttp : public HttpClient {
 public:
  // Shared between the list and the suspended `send`, so a test can hold one and answer it at any
  // later point, in whatever order it likes.
  struct Pending {
    HttpRequest request;
    Completer<HttpResponse> reply;
    bool answered = false;
  };
  // The request is listed before the coroutine suspends, so `pending` keeps the order of sending.
  // The local `p` lives in the coroutine's frame and keeps the completer alive until the reply
  // comes.
  Task<HttpResponse> send(HttpRequest request) override {
    auto p = std::make_shared<Pending>();
    p->request = std::move(request);
    pending.push_back(p);
    auto future = p->reply.future();
    co_return co_await std::move(future);
  }
  // Nothing tested here streams, so a streaming call would be a mistake and throws at once instead
  // of hanging.
  Task<HttpResponse> sendStreaming(HttpRequest, HttpLineHandler) override {
    throw std::logic_error("no streaming here");
  }
  // The procedure's name is the last segment of the URL path. Without a slash, `rfind` gives
  // `npos`, and adding 1 wraps to 0, which keeps the whole path.
  static std::string procedureOf(const Pending& p) {
    auto path = test::FakeHttpClient::pathOf(p.request.url);
    return path.substr(path.rfind('/') + 1);
  }
  // The unanswered requests of a procedure, oldest first.
  std::vector<std::shared_ptr<Pending>> open(const std::string& name,
                                             const std::string& group = {}) const {
    // The body is parsed only when a group is asked for. A body without p_group then counts as an
    // empty group and is left out.
    std::vector<std::shared_ptr<Pending>> out;
    for (const auto& p : pending)
      if (!p->answered && procedureOf(*p) == name &&
          (group.empty() || json::parse(p->request.body).value("p_group", "") == group))
        out.push_back(p);
    return out;
  }
  static void reply(const std::shared_ptr<Pending>& p, const json& body) {
    // Marked before the reply is delivered, because completing it can resume code straight away,
    // and by then `open` must no longer offer this request.
    p->answered = true;
    // The status is 200 whatever the body says, so the failures in these tests come from the
    // content of a reply and not from HTTP.
    p->reply.complete(test::FakeHttpClient::json(200, body.dump()));
    // Lets the waiting code run on to its next stop, so a test can check the controller right
    // after `reply` returns.
    test::drainMainContext();
  }
  void answerAll(const json& body) {
    for (auto& p : pending)
      if (!p->answered) reply(p, body);
  }
  // Answered requests stay in the list, which lets `listRequests` count what was asked since the
  // start of the test.
  std::vector<std::shared_ptr<Pending>> pending;
};

// The total is given apart from the ids, so a page can claim that more rows exist than it holds:
// 20 ids with a total of 45 leave 25 to load.
json homePage(std::vector<std::string> ids, int64_t total, const char* status = "completed") {
  json data = json::array();
  for (const auto& id : ids) data.push_back(json{{"id", id}, {"status", status}});
  return json{{"success", true}, {"data", data}, {"total", total}};
}

// `homeIds("f", 20, 20)` gives f20 to f39, the page that follows `homeIds("f", 0, 20)` without
// overlap.
std::vector<std::string> homeIds(const std::string& prefix, int from, int count) {
  std::vector<std::string> ids;
  for (int i = from; i < from + count; ++i) ids.push_back(prefix + std::to_string(i));
  return ids;
}

std::vector<std::string> homeIdsOf(const std::vector<SimulationListItem>& items) {
  std::vector<std::string> ids;
  for (const auto& i : items) ids.push_back(i.id);
  return ids;
}

// All requests go through the gate, so nothing arrives until a test replies. The freshness rules
// run on the fake clock, which moves when a test advances it.
class SimHomeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    SimulationListCache::instance().clear();
    SimulationStatsCache::instance().clear();
    // No user signs in here, so the statistics cache is given a fixed owner in place of a
    // session's; TearDown clears it again.
    SimulationStatsCache::instance().setOwnerSourceForTesting([] { return std::string("me"); });
    SimulationsHomeController::resetWeeklyCopyForTesting();
    SimulationClock::setSkewMs(0);
  }
  void TearDown() override {
    // Answers whatever a test left open, so the coroutines still waiting finish while the client
    // and the services they use exist. The failed body keeps them from storing lists in the caches
    // that are cleared next.
    http_->answerAll(json{{"success", false}, {"error", "teardown"}});
    test::drainMainContext();
    SimulationListCache::instance().clear();
    SimulationStatsCache::instance().clear();
    SimulationStatsCache::instance().setOwnerSourceForTesting({});
    SimulationsHomeController::resetWeeklyCopyForTesting();
    test::closeLocalStores();
  }
  SimulationsHomeController::Deps deps() {
    return {&service_, &history_, &SimulationListCache::instance()};
  }
  // Answers the two first pages of the lists still open.
  void answerLists(const json& ongoing, const json& finished) {
    // Takes the oldest open request of each group, so with two loads under way it answers the
    // earlier one. Both are looked up before either is answered, and a missing one fails here
    // instead of at `front()`.
    auto on = http_->open("get_user_simulations", "ongoing");
    auto fin = http_->open("get_user_simulations", "finished");
    ASSERT_FALSE(on.empty());
    ASSERT_FALSE(fin.empty());
    HomeGatedHttp::reply(on.front(), ongoing);
    HomeGatedHttp::reply(fin.front(), finished);
  }
  // Counts both groups, answered or not. One load of the hub therefore adds 2, which the reload
  // tests rely on.
  std::size_t listRequests() const {
    std::size_t n = 0;
    for (const auto& p : http_->pending)
      if (HomeGatedHttp::procedureOf(*p) == "get_user_simulations") ++n;
    return n;
  }

  test::TempDir dir_{"pexaro-sim-home"};
  test::FakeClock clock_;
  // The order of these members matters: the client takes this gate and the services take the
  // client, so they are built downwards and destroyed in the opposite order.
  std::shared_ptr<HomeGatedHttp> http_ = std::make_shared<HomeGatedHttp>();
  SupabaseClient client_{SupabaseOptions{"http://backend.test", "pk-test", http_,
                                         std::make_shared<MemorySessionStorage>(), nullptr}};
  SimulationService service_{client_};
  SimulationHistoryService history_{client_, SimulationStatsCache::instance()};
};

TEST_F(SimHomeControllerTest, FirstLoadAsksEverythingAtOnceAndShowsTheLists) {
  SimulationsHomeController c(deps());
  // Runs the loads that the constructor started up to the point where their requests are held.
  test::drainMainContext();
  EXPECT_TRUE(c.loading());
  auto on = http_->open("get_user_simulations", "ongoing");
  auto fin = http_->open("get_user_simulations", "finished");
  ASSERT_EQ(on.size(), 1u);
  ASSERT_EQ(fin.size(), 1u);
  EXPECT_EQ(json::parse(fin[0]->request.body),
            (json{{"p_group", "finished"}, {"p_limit", 20}, {"p_offset", 0}}));
  EXPECT_EQ(http_->open("get_individual_simulation_stats").size(), 1u);
  EXPECT_EQ(http_->open("get_weekly_challenges").size(), 1u);
  EXPECT_EQ(http_->open("get_my_room_invites").size(), 1u);

  // Twenty rows have come out of 45, so more pages remain. The loading state ends with the two
  // lists, although statistics, challenges and invites are still unanswered.
  answerLists(homePage({"r1"}, 1, "waiting"), homePage(homeIds("f", 0, 20), 45));
  EXPECT_FALSE(c.loading());
  EXPECT_EQ(homeIdsOf(c.ongoing()), (std::vector<std::string>{"r1"}));
  EXPECT_EQ(c.finished().size(), 20u);
  EXPECT_EQ(c.finishedTotal(), 45);
  EXPECT_TRUE(c.hasMoreFinished());

  HomeGatedHttp::reply(
      http_->open("get_my_room_invites")[0],
      json{{"success", true},
           {"invites", json::array({json{{"room_id", "a"}, {"code", "ABC123"}},
                                    json{{"room_id", "b"}, {"code", "XYZ789"}}})}});
  ASSERT_EQ(c.invites().size(), 2u);
  // The invite disappears at once: the request found below is still unanswered when the list is
  // already down to one.
  c.dismissInvite(c.invites()[0]);
  ASSERT_EQ(c.invites().size(), 1u);
  EXPECT_EQ(c.invites()[0].roomId, "b");
  auto dismiss = http_->open("dismiss_room_invite");
  ASSERT_EQ(dismiss.size(), 1u);
  EXPECT_EQ(json::parse(dismiss[0]->request.body), (json{{"p_room_id", "a"}}));
}

TEST_F(SimHomeControllerTest, AnOlderLoadThatFinishesLastIsDropped) {
  SimulationsHomeController c(deps());
  test::drainMainContext();
  // A second load starts while the constructor's own is still held, so each procedure has two open
  // requests: index 0 from the first load, index 1 from this one.
  auto newer = test::launch(c.load(true));
  test::drainMainContext();
  auto on = http_->open("get_user_simulations", "ongoing");
  auto fin = http_->open("get_user_simulations", "finished");
  ASSERT_EQ(on.size(), 2u);
  // The refresh answers first, then the first load's late replies arrive.
  HomeGatedHttp::reply(on[1], homePage({"new-room"}, 1, "waiting"));
  HomeGatedHttp::reply(fin[1], homePage({"new-1", "new-2"}, 2));
  // By now the newer load is complete. If arrival order decided, these replies would put the old
  // room back on screen and into the cache.
  HomeGatedHttp::reply(on[0], homePage({"old-room"}, 1, "waiting"));
  HomeGatedHttp::reply(fin[0], homePage({"old-1"}, 1));
  EXPECT_EQ(homeIdsOf(c.ongoing()), (std::vector<std::string>{"new-room"}));
  EXPECT_EQ(homeIdsOf(c.finished()), (std::vector<std::string>{"new-1", "new-2"}));
  EXPECT_EQ(c.finishedTotal(), 2);
  EXPECT_FALSE(c.loading());
  // The cache holds the newer lists too.
  EXPECT_EQ(SimulationListCache::instance().get("finished")->items.size(), 2u);

  // The same for the statistics.
  auto stats = http_->open("get_individual_simulation_stats");
  ASSERT_EQ(stats.size(), 2u);
  // The newer reply says 9 and the late one 3. Statistics are fetched apart from the lists, so
  // they need their own protection against a late answer.
  HomeGatedHttp::reply(stats[1], json{{"success", true}, {"summary", {{"total_simulations", 9}}}});
  HomeGatedHttp::reply(stats[0], json{{"success", true}, {"summary", {{"total_simulations", 3}}}});
  ASSERT_TRUE(c.stats());
  EXPECT_EQ(c.stats()->summary.totalSimulations, 9);
}

TEST_F(SimHomeControllerTest, FailuresShowTheErrorOnlyForVisibleLoads) {
  SimulationsHomeController c(deps());
  test::drainMainContext();
  // The ongoing page is fine, but one finished row has a number for its id. That row fails its
  // page, and one failed page fails the whole load.
  answerLists(homePage({}, 0), json{{"success", true}, {"data", json::array({json{{"id", 4}}})}});
  EXPECT_EQ(c.error(), "Não deu para carregar seus simulados.");
  EXPECT_FALSE(c.loading());

  // A reply that is not an object fails the page the same way.
  spawn(c.load(true));
  test::drainMainContext();
  // A visible load clears the old error when it begins, so the message does not stand beside the
  // loading state.
  EXPECT_TRUE(c.loading());
  EXPECT_FALSE(c.error());
  answerLists(json::array(), homePage({"f1"}, 1));
  EXPECT_EQ(c.error(), "Não deu para carregar seus simulados.");

  spawn(c.load(true));
  test::drainMainContext();
  // This success also fills the list cache, which the second controller below depends on.
  answerLists(homePage({"r"}, 1, "waiting"), homePage({"f1"}, 1));
  EXPECT_FALSE(c.error());
  // A silent refresh over fresh cached lists that fails keeps the lists and shows nothing.
  SimulationsHomeController again(deps());
  test::drainMainContext();
  EXPECT_FALSE(again.loading());
  // One of the two pages fails, so neither is taken: "f1" stays, although the other reply came
  // back as a valid empty list.
  answerLists(json{{"success", false}, {"error", "boom"}}, homePage({}, 0));
  EXPECT_FALSE(again.error());
  EXPECT_EQ(homeIdsOf(again.finished()), (std::vector<std::string>{"f1"}));
}

TEST_F(SimHomeControllerTest, ASecondVisitShowsCachedListsWhileItRefreshes) {
  {
    SimulationsHomeController first(deps());
    test::drainMainContext();
    answerLists(homePage({"r1"}, 1, "waiting"), homePage({"f1", "f2"}, 2));
  }
  // At exactly 30 s the cached lists still count as fresh.
  clock_.advance(std::chrono::seconds(30));
  {
    SimulationsHomeController second(deps());
    EXPECT_FALSE(second.loading());
    EXPECT_EQ(homeIdsOf(second.finished()), (std::vector<std::string>{"f1", "f2"}));
    test::drainMainContext();
    // It still asks for fresh lists, quietly.
    answerLists(homePage({}, 0), homePage({"f1", "f2", "f3"}, 3));
    EXPECT_FALSE(second.loading());
    EXPECT_EQ(second.finished().size(), 3u);
    EXPECT_TRUE(second.ongoing().empty());
  }
  // The second visit stored its own lists at 30 s, so these 31 s count from there, not from the
  // first visit. Past the limit the cache is ignored and the hub opens empty and loading.
  clock_.advance(std::chrono::seconds(31));
  SimulationsHomeController third(deps());
  EXPECT_TRUE(third.loading());
  EXPECT_TRUE(third.finished().empty());
}

TEST_F(SimHomeControllerTest, ResumingReloadsOnlyThirtySecondsAfterTheLastLoadBegan) {
  SimulationsHomeController c(deps());
  test::drainMainContext();
  // One request for each of the two groups. They stay unanswered throughout, so the waiting time
  // counts from when the load began, not from when it ended.
  EXPECT_EQ(listRequests(), 2u);
  // Answered so that a challenge request found open at the end could only be a new one.
  HomeGatedHttp::reply(http_->open("get_weekly_challenges")[0],
                       json{{"success", true}, {"challenges", json::array()}});
  clock_.advance(std::chrono::seconds(29));
  c.onResumed();
  test::drainMainContext();
  EXPECT_EQ(listRequests(), 2u);
  // 29 s plus 1 s makes 30 s, which is already enough to reload; the refused call at 29 s did not
  // restart the count.
  clock_.advance(std::chrono::seconds(1));
  c.onResumed();
  test::drainMainContext();
  EXPECT_EQ(listRequests(), 4u);
  // The weekly challenges were asked under a minute ago: not again.
  EXPECT_TRUE(http_->open("get_weekly_challenges").empty());
}

TEST_F(SimHomeControllerTest, BackInFrontReloadsAndKeepsTheShownListsMeanwhile) {
  SimulationsHomeController c(deps());
  test::drainMainContext();
  answerLists(homePage({"r1"}, 1, "started"), homePage({"f1"}, 1));
  // The exam was handed in on the page above: the list cache no longer holds the lists.
  SimulationListCache::instance().onSimulationFinished();
  clock_.advance(std::chrono::seconds(5));
  // Taken as a baseline, so the check below counts just the requests of this reload.
  const auto before = listRequests();
  spawn(c.reloadQuietly());
  test::drainMainContext();
  // It asks again at once (no 30 s rule), and the lists on screen stay while it waits.
  EXPECT_EQ(listRequests(), before + 2);
  EXPECT_FALSE(c.loading());
  // The cache was emptied above, so these rows come from the controller's own state, which a quiet
  // reload leaves in place until the replies arrive.
  EXPECT_EQ(homeIdsOf(c.ongoing()), (std::vector<std::string>{"r1"}));
  answerLists(homePage({}, 0), homePage({"r1", "f1"}, 2));
  EXPECT_TRUE(c.ongoing().empty());
  EXPECT_EQ(homeIdsOf(c.finished()), (std::vector<std::string>{"r1", "f1"}));
  EXPECT_FALSE(c.error());
}

TEST_F(SimHomeControllerTest, MorePagesOnlyWhileTheServerHasMore) {
  SimulationsHomeController c(deps());
  test::drainMainContext();
  // All 20 rows of a total of 20 are already there, so asking for more returns without sending a
  // request.
  answerLists(homePage({}, 0), homePage(homeIds("f", 0, 20), 20));
  runTask(c.loadMoreFinished());
  EXPECT_TRUE(http_->open("get_user_simulations").empty());

  spawn(c.load(true));
  test::drainMainContext();
  answerLists(homePage({}, 0), homePage(homeIds("f", 0, 20), 45));
  auto more = test::launch(c.loadMoreFinished());
  // The first call is still waiting for its page, so this one returns at once. Without that rule
  // both would ask for offset 20 and the rows would appear twice.
  auto twice = test::launch(c.loadMoreFinished());
  test::drainMainContext();
  EXPECT_TRUE(twice.done());
  EXPECT_TRUE(c.loadingMore());
  auto page = http_->open("get_user_simulations", "finished");
  ASSERT_EQ(page.size(), 1u);
  // The next offset is the number of rows already held.
  EXPECT_EQ(json::parse(page[0]->request.body).value("p_offset", -1), 20);
  HomeGatedHttp::reply(page[0], homePage(homeIds("f", 20, 20), 45));
  EXPECT_FALSE(c.loadingMore());
  EXPECT_EQ(c.finished().size(), 40u);
  // The cache takes the longer list as well, so a later visit opens with all 40 rows.
  EXPECT_EQ(SimulationListCache::instance().get("finished")->items.size(), 40u);

  // A failed page is swallowed and can be tried again.
  spawn(c.loadMoreFinished());
  test::drainMainContext();
  // The failure leaves the 40 rows and shows no error. It must also end the loading state, or the
  // retry below would be turned away as a second call.
  HomeGatedHttp::reply(http_->open("get_user_simulations")[0], json{{"success", false}});
  EXPECT_EQ(c.finished().size(), 40u);
  EXPECT_FALSE(c.error());
  spawn(c.loadMoreFinished());
  test::drainMainContext();
  // Five rows bring the list from 40 to the total of 45, and the last page is known by that
  // comparison.
  HomeGatedHttp::reply(http_->open("get_user_simulations")[0], homePage(homeIds("f", 40, 5), 45));
  EXPECT_EQ(c.finished().size(), 45u);
  EXPECT_FALSE(c.hasMoreFinished());

  // Earlier statistics requests are still open, so the check looks for one more than before and
  // not for a fixed number.
  const auto statsAsked = http_->open("get_individual_simulation_stats").size();
  c.removeFinished(c.finished()[3]);
  EXPECT_EQ(c.finished().size(), 44u);
  EXPECT_EQ(c.finishedTotal(), 44);
  test::drainMainContext();
  EXPECT_EQ(http_->open("get_individual_simulation_stats").size(), statsAsked + 1);
}

TEST_F(SimHomeControllerTest, RemovingNeverTakesTheTotalBelowZero) {
  SimulationsHomeController c(deps());
  test::drainMainContext();
  // The reply has a row but no total, which reads as 0. The list and the total then disagree, and
  // a plain subtraction would give -1.
  answerLists(homePage({}, 0), json{{"success", true}, {"data", json::array({json{{"id", "x"}}})}});
  EXPECT_EQ(c.finishedTotal(), 0);
  c.removeFinished(c.finished()[0]);
  EXPECT_TRUE(c.finished().empty());
  EXPECT_EQ(c.finishedTotal(), 0);
}

TEST_F(SimHomeControllerTest, RepliesAfterDisposalNotifyNobody) {
  auto c = std::make_unique<SimulationsHomeController>(deps());
  int notes = 0;
  // The returned handle is kept because the subscription has to be in force when the replies
  // arrive.
  auto sub = c->addListener([&] { ++notes; });
  test::drainMainContext();
  // Destroyed while its requests are held. The services and the client belong to the fixture and
  // live on, so the coroutines still resume and have to notice that their controller is gone.
  c.reset();
  answerLists(homePage({"r"}, 1, "waiting"), homePage({"f"}, 1));
  // Answers the rest, such as statistics, challenges and invites, so those paths too are resumed
  // after the controller's end.
  http_->answerAll(json{{"success", true}, {"invites", json::array()}});
  EXPECT_EQ(notes, 0);
}

TEST_F(SimHomeControllerTest, TodayReadsTheOngoingListThroughTheSameCall) {
  auto source = makeSimulationTodaySource(service_);
  auto task = test::launch(source->getUserSimulations("ongoing", 3, 0));
  test::drainMainContext();
  auto asked = http_->open("get_user_simulations", "ongoing");
  ASSERT_EQ(asked.size(), 1u);
  // The limit of 3 and the offset are passed on unchanged, and not replaced by the hub's page size
  // of 20.
  EXPECT_EQ(json::parse(asked[0]->request.body),
            (json{{"p_group", "ongoing"}, {"p_limit", 3}, {"p_offset", 0}}));
  HomeGatedHttp::reply(asked[0], json{{"success", true},
                                      {"data", json::array({json{{"id", kHomeRoom},
                                                                 {"kind", "room"},
                                                                 {"status", "submitted_waiting"},
                                                                 {"title", "revisão"}}})}});
  ASSERT_TRUE(task.done());
  auto items = task.result();
  ASSERT_EQ(items.size(), 1u);
  // Today receives plain values instead of the hub's row type, so state, label and route are
  // worked out once, when the item is converted.
  EXPECT_TRUE(items[0].isOngoing);
  EXPECT_TRUE(items[0].isWaitingResults);
  EXPECT_EQ(items[0].navigableRoomId, kHomeRoom);
  EXPECT_EQ(items[0].displayTitle, "Revisão");
  EXPECT_EQ(items[0].statusLabel, "Aguardando resultados");
  EXPECT_EQ(items[0].targetRoute, std::string("/simulations/waiting-results/") + kHomeRoom);

  // A failed list reaches Today as a failure, which it reports as unavailable.
  auto failing = test::launch(source->getUserSimulations("ongoing", 3, 0));
  test::drainMainContext();
  HomeGatedHttp::reply(http_->open("get_user_simulations")[0], json::array());
  ASSERT_TRUE(failing.done());
  // The failure is kept in the task and not turned into an empty list, which Today could not tell
  // from a student with nothing under way.
  EXPECT_TRUE(failing.failed());
}

}  // namespace
}  // namespace pexaro
