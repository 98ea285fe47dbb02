// Room records, join codes and the waiting room's controller, headless: the controller runs on
// scripted calls, a fake channel and the fake clock.

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <deque>
#include <memory>

#include "features/screens/simulations/controllers/simulation_room_controller.h"
#include "features/screens/simulations/models/simulation_join_code.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/widgets/join/join_code_entry.h"
#include "features/screens/simulations/widgets/join/join_room_rules.h"
#include "features/screens/simulations/widgets/lobby/invite_friends_rules.h"
#include "features/screens/simulations/widgets/lobby/lobby_rules.h"
#include "features/screens/simulations/widgets/lobby/room_edit_rules.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::FakeClock;

// The host id is also the default signed-in user of RoomScript, so controller tests run as the
// host unless they switch to the guest.
constexpr const char* kLobbyRoom = "11111111-2222-4333-8444-555555555555";
constexpr const char* kLobbyHost = "aaaaaaaa-0000-4000-8000-000000000001";
constexpr const char* kLobbyGuest = "aaaaaaaa-0000-4000-8000-000000000002";
constexpr const char* kLobbyThird = "aaaaaaaa-0000-4000-8000-000000000003";

// The seconds and the remainder are handled apart: the constructor takes whole seconds and
// g_date_time_add takes microseconds, so 1500 ms becomes 1 s plus 500000 µs. Dropping the
// remainder would break the cases that start 1 ms or 300 ms away from now. Both GDateTime objects
// and the text are owned here and must be released.
std::string roomIso(int64_t ms) {
  GDateTime* dt = g_date_time_new_from_unix_utc(ms / 1000);
  GDateTime* withMs = g_date_time_add(dt, (ms % 1000) * 1000);
  gchar* text = g_date_time_format_iso8601(withMs);
  std::string out = text;
  g_free(text);
  g_date_time_unref(withMs);
  g_date_time_unref(dt);
  return out;
}

// Without a start time the started_at key is missing altogether, which lets the tests cover a room
// marked started that has no time.
Json roomRow(const std::string& status, std::optional<int64_t> startedAt = {}) {
  Json row{{"id", kLobbyRoom},
           {"host_id", kLobbyHost},
           {"code", "TURMA9"},
           {"title", "Revisão"},
           {"status", status},
           {"max_members", 8},
           {"current_members_count", 2},
           {"simulation_config", Json{{"olympiad_id", "obmep-id"}, {"question_count", 10}}}};
  if (startedAt) row["started_at"] = roomIso(*startedAt);
  return row;
}

// joinedMs counts from the Unix epoch, so small numbers such as 1000 and 2000 are enough to set
// the order in which members joined.
Json memberRow(const std::string& id, const std::string& user, int64_t joinedMs,
               const std::string& status = "waiting") {
  return Json{{"id", id},
              {"room_id", kLobbyRoom},
              {"user_id", user},
              {"status", status},
              {"joined_at", roomIso(joinedMs)}};
}

TEST(SimulationRoomRecord, SecondsUntilStartTable) {
  const int64_t now = FakeClock::kDefaultEpochMs;
  struct Case {
    const char* status;
    std::optional<int64_t> aheadMs;
    int64_t seconds;
    bool starting, started;
  };
  // The wait is rounded up, so 90.2 s shows 91 and the last millisecond still shows 1, and it is
  // capped at 120. The start instant itself already counts as started, and so does a started room
  // without a start time.
  const Case cases[] = {
      {"started", 90'200, 91, true, false},    // ceiling
      {"started", 500'000, 120, true, false},  // capped
      {"started", 1, 1, true, false},
      {"started", 0, 0, false, true},
      {"started", -300, 0, false, true},
      {"waiting", 30'000, 0, false, false},  // a waiting room never counts down
      {"started", std::nullopt, 0, false, true},
  };
  for (const auto& c : cases) {
    auto room = SimulationRoom::fromJson(
        roomRow(c.status, c.aheadMs ? std::optional<int64_t>(now + *c.aheadMs) : std::nullopt));
    EXPECT_EQ(room.secondsUntilStartAt(now), c.seconds)
        << c.status << " " << c.aheadMs.value_or(-1);
  }
  // isStarting and isStarted take no time argument, so the second pass needs the fake clock in
  // place and the skew at zero. The first pass hands the time in directly.
  FakeClock clock(now);
  SimulationClock::setSkewMs(0);
  for (const auto& c : cases) {
    auto room = SimulationRoom::fromJson(
        roomRow(c.status, c.aheadMs ? std::optional<int64_t>(now + *c.aheadMs) : std::nullopt));
    EXPECT_EQ(room.isStarting(), c.starting);
    EXPECT_EQ(room.isStarted(), c.started);
  }
}

TEST(SimulationRoomRecord, DefaultsLabelsAndRequiredFields) {
  // These three fields are the whole minimum. The rest gets a default, and the loop further down
  // removes each of the three in turn to show that none can be missing.
  Json bare{{"id", kLobbyRoom}, {"host_id", kLobbyHost}, {"code", "ABC123"}};
  auto room = SimulationRoom::fromJson(bare);
  EXPECT_EQ(room.title, "Simulado");
  EXPECT_EQ(room.status, "waiting");
  EXPECT_EQ(room.maxMembers, 10);
  EXPECT_EQ(room.order(), "random");
  EXPECT_EQ(room.durationSecs(), 3600);
  EXPECT_EQ(room.questionCount(), 10);
  EXPECT_EQ(room.simulationType(), "olympiad");
  EXPECT_EQ(room.olympiadId(), "");
  EXPECT_EQ(room.stageConfig(), 0);
  EXPECT_FALSE(room.yearConfig());
  EXPECT_TRUE(room.shuffleAlternatives());
  EXPECT_TRUE(room.showProgress());
  // The text "false" is not a boolean, so shuffling keeps its default of true, while the real
  // false for show_progress is taken. A fractional duration is cut down, 5400.7 to 5400.
  bare["simulation_config"] = Json{{"shuffle_alternatives", "false"},
                                   {"show_progress", false},
                                   {"duration_seconds", 5400.7},
                                   {"mode", "duel"}};
  room = SimulationRoom::fromJson(bare);
  EXPECT_TRUE(room.shuffleAlternatives());
  EXPECT_FALSE(room.showProgress());
  EXPECT_EQ(room.durationSecs(), 5400);
  EXPECT_EQ(room.mode(), SimulationMode::duel);
  for (const char* key : {"id", "host_id", "code"}) {
    Json broken = bare;
    broken.erase(key);
    EXPECT_THROW(SimulationRoom::fromJson(broken), RecordFormatError) << key;
  }
  struct Label {
    int64_t seconds;
    const char* text;
  };
  // Leftover seconds are dropped: 3659 s is 60 whole minutes and 59 s, so it reads "1h".
  for (auto l : {Label{3600, "1h"}, Label{5400, "1h 30min"}, Label{2700, "45min"},
                 Label{3659, "1h"}, Label{0, "0min"}})
    EXPECT_EQ(roomDurationLabel(l.seconds), l.text);
}

TEST(SimulationRoomRecord, MembersAndPreview) {
  // The second argument is a fallback join time. It has no effect here because the row has its own
  // joined_at; the row without one further down takes the 77 passed to it.
  RoomMember m = RoomMember::fromJson(memberRow("m1", kLobbyGuest, 1000), 5);
  EXPECT_EQ(m.displayName(), "Usuário");
  m.username = "marina";
  // An empty name is treated like a missing one, so the display name moves on to the username, and
  // to "Usuário" when there is neither.
  m.name = "";
  EXPECT_EQ(m.displayName(), "marina");
  RoomMember named = m.withProfile("Marina Costa", std::nullopt, std::nullopt);
  EXPECT_EQ(named.displayName(), "Marina Costa");
  // withProfile keeps the current name when given none, so a partial profile cannot wipe a name
  // that is already known.
  EXPECT_EQ(named.withProfile(std::nullopt, std::nullopt, "x").name, "Marina Costa");
  Json noJoin{{"id", "m2"}, {"room_id", kLobbyRoom}, {"user_id", kLobbyHost}};
  EXPECT_EQ(RoomMember::fromJson(noJoin, 77).joinedAtMs, 77);

  Json preview{{"id", kLobbyRoom}, {"title", "Revisão"}, {"status", "started"}};
  EXPECT_THROW(RoomPreviewData::fromJson(preview), RecordFormatError);  // no code
  preview["code"] = "TURMA9";
  preview["started_at"] = roomIso(FakeClock::kDefaultEpochMs + 10'000);
  auto p = RoomPreviewData::fromJson(preview);
  EXPECT_EQ(p.olympiadName, "Olimpíada");
  EXPECT_TRUE(p.isCountingDownAt(FakeClock::kDefaultEpochMs));
  // The countdown ends at the start instant itself: 10 s ahead it runs, and at exactly that time
  // it is over.
  EXPECT_FALSE(p.isCountingDownAt(FakeClock::kDefaultEpochMs + 10'000));
}

TEST(LobbyRules, RuleChipsFollowTheConfiguration) {
  using Rules = std::vector<std::string>;
  struct Case {
    int64_t seats;
    Json config;
    Rules rules;
  };
  // Shuffling and visible progress are on by default, so an empty config of four seats shows both
  // chips. With one seat neither is shown, even when set to true, while the order chip still
  // appears.
  const Case cases[] = {
      {4, Json::object(), {"Alternativas embaralhadas", "Progresso à vista"}},
      {1, Json{{"shuffle_alternatives", true}, {"show_progress", true}}, {}},
      {1, Json{{"order", "progressive"}}, {"Da mais fácil para a mais difícil"}},
      {8,
       Json{{"mode", "official"},
            {"official_time", true},
            {"order", "official"},
            {"shuffle_alternatives", true},
            {"show_progress", false}},
       {"Tempo oficial", "Ordem da prova", "Alternativas embaralhadas", "Progresso escondido"}},
      {8,
       Json{{"mode", "official"}, {"official_time", false}, {"shuffle_alternatives", false}},
       {"Tempo sugerido", "Progresso à vista"}},
      // Official time speaks only for the official mode; "random" adds nothing.
      {6,
       Json{{"official_time", true},
            {"order", "random"},
            {"shuffle_alternatives", false},
            {"show_progress", false}},
       {"Progresso escondido"}},
  };
  for (const auto& c : cases) {
    Json row{{"id", kLobbyRoom},
             {"host_id", kLobbyHost},
             {"code", "TURMA9"},
             {"max_members", c.seats},
             {"simulation_config", c.config}};
    EXPECT_EQ(lobbyRules(SimulationRoom::fromJson(row)), c.rules) << c.config.dump();
  }
}

TEST(LobbyRules, SeatsStartLabelsAndTexts) {
  struct Seats {
    int64_t max, members;
    int tiles;
    std::optional<std::string> more;
  };
  // The free seats are max minus members, of which at most five become tiles and the rest go into
  // the text line. 10 with 3 members leaves 7: five tiles and "+2". More members than seats counts
  // as no free seat, not as a negative number.
  const Seats seats[] = {{2, 2, 0, {}},
                         {10, 3, 5, "+2 vagas disponíveis"},
                         {6, 1, 5, {}},
                         {3, 4, 0, {}},
                         {12, 0, 5, "+7 vagas disponíveis"}};
  for (const auto& s : seats) {
    const auto got = lobbyFreeSeats(s.max, s.members);
    EXPECT_EQ(got.tiles, s.tiles) << s.max << "/" << s.members;
    EXPECT_EQ(got.moreLine, s.more) << s.max << "/" << s.members;
  }
  EXPECT_EQ(lobbyStartLabel(true, false), "Iniciar Simulado");
  EXPECT_EQ(lobbyStartLabel(false, false), "Iniciar para Todos");
  EXPECT_EQ(lobbyStartLabel(false, true), "Iniciando...");
  EXPECT_EQ(lobbyStatusLine(true, true), "Pronto para iniciar quando quiser");
  EXPECT_EQ(lobbyStatusLine(false, true), "Aguarde todos entrarem ou inicie agora");
  EXPECT_EQ(lobbyStatusLine(false, false), "Aguardando o host iniciar a prova...");
  EXPECT_EQ(lobbyEmptySeatsText(1),
            "Ainda tem 1 vaga aberta. Quem não entrou até agora fica de fora desta prova.");
  EXPECT_EQ(lobbyEmptySeatsText(3),
            "Ainda tem 3 vagas abertas. Quem não entrou até agora fica de fora desta prova.");
  EXPECT_EQ(lobbyExpiryHint(std::nullopt), "Mais 30 minutos, até 2 horas de espera.");
  EXPECT_EQ(lobbyExpiryHint("18:05"),
            "Hoje ela fecha às 18:05 se ninguém começar. Até 2 horas de espera.");
  EXPECT_EQ(roomCodeSpaced("TURMA9"), "T U R M A 9");
  const std::string link = roomJoinUrl("TURMA9");
  // The test pins just the end of the link, so the address in front of the path can change without
  // breaking it.
  EXPECT_TRUE(link.ends_with("/simulations/join/TURMA9")) << link;
  EXPECT_EQ(roomInviteText("TURMA9", "30min", 1, "Revisão"),
            "Bora fazer um simulado comigo no Pexaro? Revisão, 1 questão em 30min. Código da "
            "sala: TURMA9\n" +
                link);
  EXPECT_NE(roomInviteText("TURMA9", "1h 30min", 20, "X").find("20 questões em 1h 30min"),
            std::string::npos);
}

TEST(LobbyRules, TheHostsMessageKeepsBoldAndItalicAndShowsEverythingElseAsTyped) {
  struct Case {
    const char* typed;
    const char* markup;
  };
  // Tags match without regard to case, and strong and em become b and i. In the crossed example
  // the i pair is kept while both b tags turn into text, which leaves the result properly nested.
  const Case cases[] = {
      {"Foco em <b>geometria</b>, pessoal!", "Foco em <b>geometria</b>, pessoal!"},
      {"<STRONG>Bora</STRONG> e <em>sem pressa</em>", "<b>Bora</b> e <i>sem pressa</i>"},
      {"<b><i>ambos</i></b>", "<b><i>ambos</i></b>"},
      // Unpaired or crossed tags stay text; so does anything that is not a style pair.
      {"<b>sem fim", "&lt;b&gt;sem fim"},
      {"fim</b>", "fim&lt;/b&gt;"},
      {"<b>a<i>b</b>c</i>", "&lt;b&gt;a<i>b&lt;/b&gt;c</i>"},
      {"<span size=\"90000\">grande</span>",
       "&lt;span size=&quot;90000&quot;&gt;grande&lt;/span&gt;"},
      {"2 < 3 & 5 > 4 'ok'", "2 &lt; 3 &amp; 5 &gt; 4 &#39;ok&#39;"},
      {"<b >x</b>", "&lt;b &gt;x&lt;/b&gt;"},
  };
  for (const auto& c : cases) {
    const std::string got = lobbyMessageMarkup(c.typed);
    EXPECT_EQ(got, c.markup) << c.typed;
    // Whatever was typed, the result is markup Pango reads.
    char* text = nullptr;
    // Both pointers start as null because the parser fills in one or the other. The text it
    // returns belongs to the caller, g_free accepts null, and the error is freed only when set.
    GError* error = nullptr;
    EXPECT_TRUE(pango_parse_markup(got.c_str(), -1, 0, nullptr, &text, nullptr, &error))
        << c.typed << ": " << (error ? error->message : "");
    if (error) g_error_free(error);
    g_free(text);
  }
}

TEST(SimulationJoinCode, FilterAndNormalise) {
  // Nine pasted characters with a hyphen: six capitals.
  EXPECT_EQ(filterJoinCodeInput("ab3-x7kq9"), "AB3X7K");
  // An accented letter is dropped rather than turned into its plain form, so "á" does not become
  // "A".
  EXPECT_EQ(filterJoinCodeInput("á b.c"), "BC");
  EXPECT_EQ(filterJoinCodeInput("TURMA9Z"), "TURMA9");
  // Normalising checks a code but does not rewrite it: lower case stays lower case. A wrong length
  // or a character outside plain letters and digits gives no value. "../x/y" has six characters
  // and is still refused, so the length check is not enough by itself.
  EXPECT_EQ(normalizeJoinCode("turma9"), "turma9");  // sent as it came
  for (const char* bad : {"TURMA", "TURMA99", "TUR-A9", "TURMA%", "../x/y", "TURMÁ9", ""})
    EXPECT_FALSE(normalizeJoinCode(bad)) << bad;
}

// ---- the controller on scripted calls

struct RoomScript {
  std::deque<std::optional<SimulationRoom>> rooms;  // replies of getRoom, last one repeats
  std::optional<SimulationRoom> lastRoom;
  // No value stands for a failed read, while an empty list is a successful read that found nobody.
  // The removal tests depend on the controller keeping the two apart.
  std::deque<std::optional<std::vector<RoomMember>>> memberReplies;
  std::optional<std::vector<RoomMember>> lastMembers = std::vector<RoomMember>{};
  int roomReads = 0, memberReads = 0, starts = 0, preloads = 0, subscribes = 0, unsubscribes = 0,
      profileReads = 0;
  std::string user = kLobbyHost;
  // The listeners are stored when the controller subscribes. Calling them from a test plays the
  // part of the channel, so they can be used only after make() has let the subscription run.
  SimulationService::RoomListener onRoom;
  SimulationService::StatusListener onStatus;
  SimulationService::MemberListener onMember;
  std::optional<std::string> preloadFailure;
  // Runs inside the start call, while that request is still in flight, so a test can issue a
  // second start at that moment.
  std::function<void()> onStart;
  int64_t roomReadDelayMs = 0;

  // Most of the closures capture this script, so it must outlive the controller that uses them.
  // They read its fields when called, which lets a test change replies, delays and failures after
  // the controller exists.
  SimulationRoomCalls calls() {
    SimulationRoomCalls c;
    c.getRoom = [this](std::string) -> Task<std::optional<SimulationRoom>> {
      ++roomReads;
      // A queued reply is used once and then remembered. When the queue is empty the last one
      // repeats, so polling keeps getting an answer without a long script.
      if (!rooms.empty()) {
        lastRoom = rooms.front();
        rooms.pop_front();
      }
      // The reply is copied before the delay, so a slow read answers with the state at the time it
      // was sent. The test about older reads relies on this.
      auto r = lastRoom;
      if (roomReadDelayMs > 0) co_await delay(std::chrono::milliseconds(roomReadDelayMs));
      co_return r;
    };
    c.getMembers = [this](std::string) -> Task<std::optional<std::vector<RoomMember>>> {
      ++memberReads;
      if (!memberReplies.empty()) {
        lastMembers = memberReplies.front();
        memberReplies.pop_front();
      }
      auto m = lastMembers;
      co_return m;
    };
    c.fetchProfiles = [this](std::string) -> Task<std::map<std::string, Json>> {
      ++profileReads;
      std::map<std::string, Json> out;
      // Only the host has a profile here, so the host's display name can be checked as "Aluna
      // Demo" while the other members get no profile data.
      out[kLobbyHost] = Json{{"name", "Aluna Demo"}, {"username", "aluna"}};
      co_return out;
    };
    c.kickMember = [](std::string, std::string) -> Task<SimulationResult<RoomAck>> {
      co_return SimulationResult<RoomAck>::success({});
    };
    c.startRoom = [this](std::string) -> Task<SimulationResult<StartRoomData>> {
      ++starts;
      if (onStart) onStart();
      co_return SimulationResult<StartRoomData>::success({});
    };
    c.regenerateCode = [](std::string) -> Task<SimulationResult<std::string>> {
      co_return SimulationResult<std::string>::success("NEW123");
    };
    c.closeRoom = [](std::string) -> Task<SimulationResult<RoomAck>> {
      co_return SimulationResult<RoomAck>::success({});
    };
    c.leaveRoom = [](std::string) -> Task<SimulationResult<RoomAck>> {
      co_return SimulationResult<RoomAck>::success({});
    };
    c.subscribe = [this](std::string, SimulationService::RoomListener room,
                         SimulationService::StatusListener status,
                         SimulationService::MemberListener member) {
      ++subscribes;
      onRoom = std::move(room);
      onStatus = std::move(status);
      onMember = std::move(member);
      // An empty channel handle is returned, which is why DisposeStopsEverything expects no
      // unsubscribe call.
      return std::shared_ptr<RealtimeChannel>();
    };
    c.unsubscribe = [this](std::shared_ptr<RealtimeChannel>) -> Task<void> {
      ++unsubscribes;
      co_return;
    };
    c.preload = [this](std::string, std::optional<int64_t>) -> Task<std::optional<std::string>> {
      ++preloads;
      // No value means the preload worked, and a text is its error code. The test of a failed
      // preload sets this field before the controller is made.
      auto f = preloadFailure;
      co_return f;
    };
    c.olympiadName = [](std::string) -> Task<std::optional<std::string>> {
      co_return std::string("OBMEP");
    };
    c.currentUserId = [this] { return user; };
    return c;
  }
};

// Holds the fake clock, the scripted calls and a count of end notifications for the controller
// tests. A test fills in script_, builds the controller with make(), then pushes rows or moves the
// clock and settles before it checks the result.
class SimulationRoomControllerTest : public ::testing::Test {
 protected:
  // The skew is static state shared across tests. Leftover skew from another test would shift the
  // start times computed against the fake clock.
  void SetUp() override { SimulationClock::setSkewMs(0); }
  // The start time is relative to the fake clock at the moment of the call, so after
  // advance(10'000) a row with 20'000 names the same instant as an earlier one with 30'000.
  SimulationRoom room(const std::string& status, std::optional<int64_t> aheadMs = {}) {
    return SimulationRoom::fromJson(roomRow(
        status, aheadMs ? std::optional<int64_t>(clock_.nowMs() + *aheadMs) : std::nullopt));
  }
  std::unique_ptr<SimulationRoomController> make() {
    auto c = std::make_unique<SimulationRoomController>(
        kLobbyRoom, [this] { ++ended_; }, script_.calls());
    // Settling here lets the first load and the subscription finish, so a test gets a controller
    // whose load state is already decided.
    settle();
    return c;
  }
  // Advancing by zero fires timers that are already due without moving time. The drain before it
  // runs work that may set such timers, and the one after it runs what they wake.
  void settle() {
    test::drainMainContext();
    clock_.advance(std::chrono::milliseconds(0));
    test::drainMainContext();
  }
  void advance(int64_t ms) {
    clock_.advance(std::chrono::milliseconds(ms));
    test::drainMainContext();
  }
  std::vector<RoomMember> members(std::initializer_list<Json> rows) {
    std::vector<RoomMember> out;
    for (const auto& r : rows) out.push_back(RoomMember::fromJson(r));
    return out;
  }

  // Members are destroyed in reverse order, so the clock outlives the script. The controllers are
  // locals of the test bodies and are gone before either of them.
  FakeClock clock_;
  RoomScript script_;
  int ended_ = 0;
};

TEST_F(SimulationRoomControllerTest, PollFollowsTheChannelStatus) {
  script_.rooms = {room("waiting")};
  auto c = make();
  EXPECT_EQ(c->loadState(), RoomLoadState::ready);
  EXPECT_EQ(script_.subscribes, 1);
  // Until the channel reports subscribed, the room is polled every 15 s.
  EXPECT_TRUE(c->polling());
  const int reads = script_.roomReads;
  // One full polling interval passes, so exactly one more read is expected.
  advance(15'000);
  EXPECT_EQ(script_.roomReads, reads + 1);
  struct Step {
    bool connected;
    bool polling;
    int refreshes;  // reads started at once by this status
  };
  // Connecting after the first load catches up once; a repeated true does not.
  const Step steps[] = {{true, false, 1}, {true, false, 0}, {false, true, 0}, {true, false, 1}};
  // Losing the channel turns polling on again but reads nothing at once. Coming back does read
  // once, to catch up on changes missed in between, and a repeated true is not a new connection.
  for (const auto& s : steps) {
    const int before = script_.roomReads;
    script_.onStatus(s.connected);
    settle();
    EXPECT_EQ(c->polling(), s.polling) << s.connected;
    EXPECT_EQ(script_.roomReads - before, s.refreshes) << s.connected;
  }
  // A started room past its countdown is never polled, channel or not.
  script_.onStatus(false);
  // The start lies one second in the past, so the pushed row ends the wait at once: the end
  // callback fires and polling, which the lost channel had brought back, stops.
  script_.onRoom(room("started", -1000));
  settle();
  EXPECT_FALSE(c->polling());
  EXPECT_EQ(ended_, 1);
}

TEST_F(SimulationRoomControllerTest, ConnectingAfterAFailedFirstLoadDoesNotRefresh) {
  script_.rooms = {std::nullopt};
  auto c = make();
  EXPECT_EQ(c->loadState(), RoomLoadState::error);
  const int before = script_.roomReads;
  // Connecting normally triggers one catch-up read. After a failed first load it does not, so the
  // read count must stay where it was.
  script_.onStatus(true);
  settle();
  EXPECT_EQ(script_.roomReads, before);
  // A later room never changes the outcome of the first.
  script_.onRoom(room("waiting"));
  EXPECT_EQ(c->loadState(), RoomLoadState::error);
}

TEST_F(SimulationRoomControllerTest, CountdownEndsExactlyOnceAndPreloadsOnce) {
  script_.rooms = {room("waiting")};
  script_.lastMembers = members({memberRow("m1", kLobbyHost, 1), memberRow("m2", kLobbyGuest, 2)});
  auto c = make();
  script_.onStatus(true);
  settle();
  EXPECT_EQ(c->countdown().value(), 0);
  // Pushed: started 30 s ahead.
  script_.onRoom(room("started", 30'000));
  settle();
  EXPECT_EQ(c->countdown().value(), 30);
  EXPECT_TRUE(c->countdownRunning());
  EXPECT_EQ(script_.preloads, 1);
  EXPECT_EQ(c->preloadState(), PreloadState::done);
  // Ten of the 30 seconds pass. The rows pushed next say 20 s ahead and so name the same start
  // instant as before, which is why they must not restart anything.
  advance(10'000);
  EXPECT_EQ(c->countdown().value(), 20);
  // The same row pushed again, and another update: no second preload, no second timer.
  script_.onRoom(room("started", 20'000));
  script_.onRoom(room("started", 20'000));
  // Moves 250 ms beyond the start, so the end is reached even if the last tick falls slightly
  // late. Two timers running side by side would show up as a second end.
  advance(20'250);
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(c->countdownRunning());
  // A row that arrives after the end and says the room started already would be enough to end a
  // fresh wait. Here it must not notify again.
  script_.onRoom(room("started", -500));
  advance(1000);
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(script_.preloads, 1);
}

TEST_F(SimulationRoomControllerTest, RunningRoomEndsAfterTheFrameAndFailedPreloadIsNotRetried) {
  // The room was already running 5 s before the first load, so there is no countdown. The end is
  // reported during make(), and the preload is still attempted once.
  script_.rooms = {room("started", -5000)};
  script_.preloadFailure = "network_error";
  auto c = make();
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(c->preloadState(), PreloadState::error);
  // A further row of the same running room is the moment at which a retry could happen. Both
  // counters staying at 1 shows that the failed preload is kept as the final outcome and the end
  // is not repeated.
  script_.onRoom(room("started", -4000));
  settle();
  EXPECT_EQ(script_.preloads, 1);
  EXPECT_EQ(ended_, 1);
}

TEST_F(SimulationRoomControllerTest, MembersHostFirstKickedRowsAndRemoval) {
  script_.user = kLobbyGuest;
  script_.rooms = {room("waiting")};
  // The host has the latest join time, 9000, and the rows come in reverse order. Being listed
  // first therefore has to come from the role, with 2000 before 3000 deciding between the other
  // two.
  script_.lastMembers =
      members({memberRow("m3", kLobbyThird, 3000), memberRow("m2", kLobbyGuest, 2000),
               memberRow("m1", kLobbyHost, 9000)});
  auto c = make();
  ASSERT_EQ(c->members().size(), 3u);
  EXPECT_EQ(c->members()[0].userId, kLobbyHost);  // host first, then by join time
  EXPECT_EQ(c->members()[0].displayName(), "Aluna Demo");
  EXPECT_EQ(c->members()[1].userId, kLobbyGuest);
  EXPECT_EQ(c->members()[2].userId, kLobbyThird);
  // A row of status "kicked" takes that member off the list.
  script_.onMember(
      RoomMemberChange{"UPDATE", memberRow("m3", kLobbyThird, 3000, "kicked"), Json::object()});
  settle();
  EXPECT_EQ(c->members().size(), 2u);
  EXPECT_FALSE(c->removedFromRoom());
  // A malformed row is ignored.
  script_.onMember(RoomMemberChange{"INSERT", Json{{"id", 4}}, Json::object()});
  settle();
  EXPECT_EQ(c->members().size(), 2u);
  // A failed read says nothing: the guest is not told they were removed.
  script_.memberReplies = {std::nullopt};
  spawn(c->refreshAll());
  settle();
  EXPECT_FALSE(c->removedFromRoom());
  EXPECT_EQ(c->members().size(), 2u);
  // A successful read without the guest: removed.
  script_.memberReplies = {members({memberRow("m1", kLobbyHost, 9000)})};
  spawn(c->refreshAll());
  settle();
  EXPECT_TRUE(c->removedFromRoom());
}

TEST_F(SimulationRoomControllerTest, OwnLeaveIsNotARemoval) {
  script_.user = kLobbyGuest;
  script_.rooms = {room("waiting")};
  script_.lastMembers = members({memberRow("m1", kLobbyHost, 1), memberRow("m2", kLobbyGuest, 2)});
  auto c = make();
  EXPECT_TRUE(test::runTask(c->leaveRoom()));
  // A DELETE carries only the id of the old row, so the member has to be found by row id, not by
  // user id. It arrives after the user's own leave and must not be read as being removed by
  // someone else.
  script_.onMember(RoomMemberChange{"DELETE", Json::object(), Json{{"id", "m2"}}});
  settle();
  EXPECT_FALSE(c->removedFromRoom());
}

TEST_F(SimulationRoomControllerTest, RemovalOnlyInAWaitingRoom) {
  script_.user = kLobbyGuest;
  // The room is counting down to a start 60 s ahead. Losing one's own row now does not count as a
  // removal, in contrast to the same change in a waiting room.
  script_.rooms = {room("started", 60'000)};
  script_.lastMembers = members({memberRow("m1", kLobbyHost, 1), memberRow("m2", kLobbyGuest, 2)});
  auto c = make();
  script_.onMember(RoomMemberChange{"DELETE", Json::object(), Json{{"id", "m2"}}});
  settle();
  EXPECT_FALSE(c->removedFromRoom());
}

TEST_F(SimulationRoomControllerTest, ActionsRespectRoleAndBusyFlags) {
  script_.rooms = {room("waiting")};
  auto c = make();
  // The host with nobody listed cannot start; the host cannot leave.
  EXPECT_FALSE(c->canStart());
  // The signed-in user is the host here. The refusal comes back as false, without an exception.
  EXPECT_FALSE(test::runTask(c->leaveRoom()));
  script_.lastMembers = members({memberRow("m1", kLobbyHost, 1)});
  spawn(c->refreshAll());
  settle();
  EXPECT_TRUE(c->canStart());
  // Starting: the second request while the first is in flight is not sent.
  script_.onStart = [&] { spawn(c->startRoom()); };
  // The reply queue was used up by the first load, so setting lastRoom decides what the read after
  // the start returns. The countdown of 5 checked below matches this row's 5000 ms.
  script_.lastRoom = room("started", 5000);
  test::runTask(c->startRoom());
  settle();
  EXPECT_EQ(script_.starts, 1);
  EXPECT_FALSE(c->starting());
  EXPECT_EQ(c->countdown().value(), 5);
}

TEST_F(SimulationRoomControllerTest, MemberCannotCloseAndOlderReadsNeverWin) {
  script_.user = kLobbyGuest;
  script_.rooms = {room("waiting")};
  auto c = make();
  // The scripted closeRoom would succeed, so the false comes from the controller's own check that
  // a guest may not close the room.
  EXPECT_FALSE(test::runTask(c->closeRoom()));
  EXPECT_EQ(c->olympiadName(), "OBMEP");
  // A read sent before a pushed row arrived answers after it: the push stays.
  script_.rooms = {room("waiting")};
  script_.roomReadDelayMs = 500;
  // The refresh is spawned rather than awaited because its reply is held back for 500 ms. Settling
  // sends the read, which then carries "waiting" until the clock moves.
  spawn(c->refreshAll());
  settle();
  script_.onRoom(room("started", 40'000));
  // 600 ms is enough for the 500 ms reply to arrive after the push. Its "waiting" is older than
  // the pushed "started" and must not replace it.
  advance(600);
  EXPECT_EQ(c->room()->status, "started");
  // A read that gives no room keeps the known one.
  script_.roomReadDelayMs = 0;
  script_.rooms = {std::nullopt};
  spawn(c->refreshAll());
  settle();
  ASSERT_TRUE(c->room());
  EXPECT_EQ(c->room()->status, "started");
}

TEST_F(SimulationRoomControllerTest, DisposeStopsEverything) {
  script_.rooms = {room("started", 30'000)};
  auto c = make();
  EXPECT_TRUE(c->countdownRunning());
  // Polling and the countdown run side by side, since the channel has not reported a connection.
  // Both must be active here for the checks after dispose to mean anything.
  EXPECT_TRUE(c->polling());
  int notified = 0;
  auto sub = c->addListener([&] { ++notified; });
  c->dispose();
  settle();
  EXPECT_EQ(script_.unsubscribes, 0);  // no channel handle from the fake
  EXPECT_FALSE(c->countdownRunning());
  EXPECT_FALSE(c->polling());
  // The script still holds the controller's listeners after dispose. This row would normally end
  // the wait, and the 60 s that follow run past the original 30 s start, yet neither may notify or
  // end anything.
  script_.onRoom(room("started", -1));
  advance(60'000);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(ended_, 0);
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// The title is fixed to "Revisão" and eight seats are the default. The edit tests measure their
// changes against these values, so altering them changes which patches come out empty.
SimulationRoom editRoom(Json config, int64_t seats = 8) {
  Json row{{"id", kLobbyRoom},   {"host_id", kLobbyHost}, {"code", "TURMA9"},
           {"title", "Revisão"}, {"max_members", seats},  {"simulation_config", std::move(config)}};
  return SimulationRoom::fromJson(row);
}

TEST(InviteFriendsPicker, StatesLockedRowsLabelsAndToasts) {
  auto row = [](const char* id, bool inRoom, bool invited) {
    return InvitableFriend::fromJson(Json{{"user_id", id},
                                          {"username", std::string("u") + id},
                                          {"in_room", inRoom},
                                          {"invited", invited}});
  };
  InviteFriendsPicker p;
  EXPECT_EQ(p.body(), InvitePickerBody::loading);
  // The first argument decides the state: an empty list gives the empty body, while no list
  // together with an error code gives the error body.
  p.loaded(std::vector<InvitableFriend>{}, std::nullopt);
  EXPECT_EQ(p.body(), InvitePickerBody::empty);
  EXPECT_EQ(p.sendLabel(), "Convidar");
  EXPECT_FALSE(p.canSend());
  InviteFriendsPicker failed;
  failed.loaded(std::nullopt, std::string("not_member"));
  EXPECT_EQ(failed.body(), InvitePickerBody::error);
  EXPECT_EQ(failed.error(), "not_member");

  InviteFriendsPicker list;
  list.loaded(std::vector<InvitableFriend>{row("a", false, false), row("b", true, false),
                                           row("c", false, true), row("d", false, false)},
              std::nullopt);
  EXPECT_EQ(list.body(), InvitePickerBody::list);
  EXPECT_EQ(InviteFriendsPicker::rowSubtitle(list.friends()[0]), "@ua");
  EXPECT_EQ(InviteFriendsPicker::rowSubtitle(list.friends()[1]), "Já está na sala");
  EXPECT_EQ(InviteFriendsPicker::rowSubtitle(list.friends()[2]), "Já convidado");
  // A friend already in the room shows as ticked without being selected, so the tick must not be
  // used to decide who gets an invitation.
  EXPECT_TRUE(list.ticked(list.friends()[1]));
  for (const char* id : {"b", "c", "zz"}) list.toggle(id);  // locked rows and strangers stay
  EXPECT_TRUE(list.selected().empty());
  // Ticked in the order d, a, but selectedIds returns a, d. The ids follow the list and not the
  // order of the clicks.
  list.toggle("d");
  list.toggle("a");
  EXPECT_EQ(list.sendLabel(), "Convidar (2)");
  EXPECT_EQ(list.selectedIds(), (std::vector<std::string>{"a", "d"})) << "in the list's order";
  // While sending, canSend is false although two friends are selected, which blocks a second
  // request. The selection survives, so it can be sent again afterwards.
  list.setSending(true);
  EXPECT_FALSE(list.canSend());
  list.setSending(false);
  list.toggle("a");
  EXPECT_EQ(list.sendLabel(), "Convidar (1)");

  EXPECT_EQ(inviteSentText(1), "Convite enviado. Vai aparecer no topo dos Simulados.");
  EXPECT_EQ(inviteSentText(3), "3 convites enviados. Vão aparecer no topo dos Simulados.");
  EXPECT_EQ(inviteSentText(0), "0 convites enviados. Vão aparecer no topo dos Simulados.");
}

TEST(RoomEditForm, UnchangedFormSendsNothingAndEmptiedTitleIsRefused) {
  // The patch holds only fields that differ from the room it was built from. Titles are compared
  // after trimming, so surrounding spaces alone are no change.
  RoomEditForm form(editRoom(Json{{"question_count", 10}, {"duration_seconds", 1800}}), 3);
  EXPECT_TRUE(form.patch().empty());
  form.title = "  Revisão  ";
  EXPECT_TRUE(form.patch().empty());
  form.title = "  Revisão final ";
  EXPECT_EQ(form.patch(), Json({{"title", "Revisão final"}}));
  // A title of spaces alone is reported through titleEmpty, which the caller has to check
  // separately from the patch.
  form.title = "   ";
  EXPECT_TRUE(form.titleEmpty());
}

TEST(RoomEditForm, CountMovesTheTimeToTheFirstLongEnoughPreset) {
  struct Case {
    const char* type;
    int64_t count, duration, to, expectCount, expectDuration;
  };
  // The expected times fit one minute per question, rounded up to a preset: 45 questions need 2700
  // s, and 50 need 3000 s and land on 3600. A longer time already chosen is kept. Counts stop at
  // 50 for an olympiad and 90 for ENEM, so 80 becomes 50.
  const Case cases[] = {
      {"olympiad", 40, 1800, 45, 45, 2700}, {"enem", 40, 3600, 90, 90, 5400},
      {"olympiad", 10, 3600, 20, 20, 3600},  // already long enough
      {"olympiad", 40, 1800, 80, 50, 3600},  // clamped to 50
      {"enem", 90, 19800, 200, 90, 19800},
  };
  for (const auto& c : cases) {
    RoomEditForm form(editRoom(Json{{"simulation_type", c.type},
                                    {"question_count", c.count},
                                    {"duration_seconds", c.duration}}),
                      2);
    form.setCount(c.to);
    EXPECT_EQ(form.count, c.expectCount) << c.type << c.to;
    EXPECT_EQ(form.duration, c.expectDuration) << c.type << c.to;
  }
  // Lightning has its own limits: 2 is raised to 5, 14 is lowered to 10, and just two time presets
  // are offered.
  RoomEditForm lightning(
      editRoom(Json{{"mode", "lightning"}, {"question_count", 5}, {"duration_seconds", 600}}), 2);
  lightning.setCount(2);
  EXPECT_EQ(lightning.count, 5);
  lightning.setCount(14);
  EXPECT_EQ(lightning.count, 10);
  EXPECT_EQ(lightning.presets(), (std::vector<int64_t>{600, 900}));
  RoomEditForm saved(editRoom(Json{{"question_count", 40}, {"duration_seconds", 1800}}), 2);
  saved.setCount(45);
  // Changing the count alone also moved the time, so both go into the patch. Sending only the
  // count would leave the saved room at 1800 s for 45 questions.
  EXPECT_EQ(saved.patch(), Json({{"question_count", 45}, {"duration_seconds", 2700}}));
}

TEST(RoomEditForm, SeatBoundsAndVisibleGroups) {
  // The second argument acts as the lower bound for seats. With 4, a request for 2 is raised to 4,
  // so the room cannot shrink below it.
  RoomEditForm four(editRoom(Json::object()), 4);
  four.setMembers(2);
  EXPECT_EQ(four.members, 4);
  EXPECT_EQ(four.maxMembers(), 10);
  // Ten is the usual upper limit, but a room that already has 12 seats keeps 12 as its maximum.
  // With a lower bound of 12 as well, the number cannot move.
  RoomEditForm twelve(editRoom(Json::object(), 12), 12);
  EXPECT_EQ(twelve.minMembers(), 12);
  EXPECT_EQ(twelve.maxMembers(), 12);
  RoomEditForm duel(editRoom(Json{{"mode", "duel"}}, 2), 2);
  EXPECT_FALSE(duel.showsCount());
  EXPECT_FALSE(duel.showsSeats());
  EXPECT_TRUE(duel.showsOrder() && duel.showsProgress() && duel.showsShuffle() &&
              duel.showsStyle());
  RoomEditForm official(editRoom(Json{{"mode", "official"}}), 2);
  EXPECT_FALSE(official.showsCount() || official.showsDuration() || official.showsOrder() ||
               official.showsShuffle());
  EXPECT_TRUE(official.showsSeats() && official.showsProgress() && official.showsStyle());
  // With one seat the groups that concern other people are hidden: seats, progress and style.
  // Count, time and order remain.
  RoomEditForm solo(editRoom(Json::object(), 1), 1);
  EXPECT_TRUE(solo.showsCount() && solo.showsDuration() && solo.showsOrder());
  EXPECT_FALSE(solo.showsSeats() || solo.showsProgress() || solo.showsStyle());
  EXPECT_EQ(RoomEditForm::countUnit(1), "questão");
  EXPECT_EQ(RoomEditForm::countUnit(2), "questões");
  // Style: a cleared colour is sent as null, a message trimmed.
  RoomEditForm style(editRoom(Json{{"color", "gold"}, {"message", "Oi"}}), 2);
  // Clearing the colour sends an explicit null, since a key missing from the patch means
  // "unchanged" and would leave the old colour in place.
  style.color.reset();
  style.message = "  Bora!  ";
  EXPECT_EQ(style.patch(), Json({{"color", nullptr}, {"message", "Bora!"}}));
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

TEST(JoinPreviewRules, ActionAreaTable) {
  const int64_t now = FakeClock::kDefaultEpochMs;
  // Builds a preview from a status, a full flag and an optional offset from now. A full room is 8
  // of 8 and any other 3 of 8; a negative offset means the start has already passed.
  auto preview = [&](const char* status, bool full, std::optional<int64_t> startIn) {
    RoomPreviewData p;
    p.id = kLobbyRoom;
    p.code = "TURMA9";
    p.status = status;
    p.isFull = full;
    p.membersCount = full ? 8 : 3;
    p.maxMembers = 8;
    p.questionCount = 1;
    if (startIn) p.startedAtMs = now + *startIn;
    return p;
  };
  struct Case {
    const char* name;
    RoomPreviewData p;
    bool signedIn;
    JoinActionKind action;
    std::vector<std::string> chips;
    bool fullLine;
  };
  // Being signed out comes first: the same running room gives signIn or running depending on it. A
  // full waiting room blocks joining, but a full room in its countdown still offers join and hides
  // the line about being full, although the "full" chip stays.
  const Case cases[] = {
      {"signed out, running",
       preview("started", false, -60'000),
       false,
       JoinActionKind::signIn,
       {"started"},
       false},
      {"running",
       preview("started", false, -60'000),
       true,
       JoinActionKind::running,
       {"started"},
       false},
      {"full, waiting",
       preview("waiting", true, std::nullopt),
       true,
       JoinActionKind::joinBlocked,
       {"full"},
       true},
      {"full, countdown",
       preview("started", true, 20'000),
       true,
       JoinActionKind::join,
       {"countdown", "full"},
       false},
      {"waiting", preview("waiting", false, std::nullopt), true, JoinActionKind::join, {}, false},
  };
  for (const auto& c : cases) {
    auto v = joinPreviewView(c.p, c.signedIn, now);
    EXPECT_EQ(v.action, c.action) << c.name;
    EXPECT_EQ(v.chips, c.chips) << c.name;
    EXPECT_EQ(v.fullLine, c.fullLine) << c.name;
  }
  auto v = joinPreviewView(preview("waiting", true, std::nullopt), true, now);
  EXPECT_EQ(v.questionsText, "1 questões");
  EXPECT_EQ(v.membersText, "8/8 participantes");
  EXPECT_TRUE(v.membersInOrange);
  EXPECT_EQ(joinChipStyle("countdown").label, "Começando agora");
  EXPECT_EQ(joinChipStyle("waiting").label, "Aguardando início");
}

TEST(JoinPreviewRules, ErrorViewAndPendingLink) {
  // The age restriction is a case of its own: gold styling and neither button. For a missing room
  // the passed text "x" is ignored in favour of a fixed explanation.
  auto age = joinErrorView("age_restricted", false, "Deu algum problema. Tenta de novo.");
  EXPECT_TRUE(age.gold);
  EXPECT_EQ(age.title, "Sala em grupo indisponível");
  EXPECT_FALSE(age.showHome || age.showRetry);
  auto missing = joinErrorView("room_not_found", true, "x");
  EXPECT_FALSE(missing.gold);
  EXPECT_EQ(missing.body,
            "Esta sala não existe ou já foi encerrada.\nVerifique o link e tente novamente.");
  EXPECT_TRUE(missing.showHome && missing.showRetry);
  EXPECT_EQ(missing.homeLabel, "Meus Simulados");
  EXPECT_EQ(joinErrorView("room_full", true, "Sala cheia. Não tem mais vaga.").title,
            "Sala indisponível");
  EXPECT_EQ(joinPendingLocation("turma9"), "/simulations/join/turma9");
  // The code is percent-encoded so that it stays one path segment: a space becomes %20, a slash
  // %2F and a question mark %3F. Unencoded, the last two would change the path or start a query.
  EXPECT_EQ(joinPendingLocation("a b/?"), "/simulations/join/a%20b%2F%3F");
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

TEST(JoinCodeEntryRules, TypingPastingAndOneSubmitPerCode) {
  JoinCodeEntry entry;
  // onText returns a code only when it becomes complete. Three characters give none, though the
  // filtered text is stored in capitals and the active box moves to index 3, the next one to fill.
  EXPECT_FALSE(entry.onText("ab3"));
  EXPECT_EQ(entry.code(), "AB3");
  EXPECT_EQ(entry.activeBox(), 3u);
  EXPECT_EQ(entry.box(0), "A");
  EXPECT_EQ(entry.box(4), "");
  EXPECT_FALSE(entry.complete());
  // Nine pasted characters with a hyphen: six capitals, submitted once.
  JoinCodeEntry pasted;
  int submits = 0;
  // The second event is the filtered text coming back, as when the field is rewritten after the
  // paste. The third adds a seventh character that is cut off. Both yield the same code again, so
  // they must not submit twice.
  for (const char* event : {"ab3-x7kq9", "AB3X7K", "AB3X7KQ"})
    if (auto code = pasted.onText(event)) {
      ++submits;
      EXPECT_EQ(*code, "AB3X7K");
    }
  EXPECT_EQ(submits, 1);
  EXPECT_FALSE(pasted.activeBox());
  EXPECT_FALSE(pasted.onSubmit());  // the join still runs
  // A failed join keeps the code; deleting a character and typing it again submits again.
  pasted.joinFinished();
  // Dropping to five characters makes the code incomplete, so completing it again counts as new
  // input. Without the deletion the same text would not submit a second time through onText.
  EXPECT_FALSE(pasted.onText("AB3X7"));
  EXPECT_EQ(pasted.onText("AB3X7K"), "AB3X7K");
  pasted.joinFinished();
  // Once the join has finished, an explicit submit sends the same code again without retyping.
  // While the join was still running, the same call returned nothing.
  EXPECT_EQ(pasted.onSubmit(), "AB3X7K");
  // Accents, spaces and punctuation never reach the boxes.
  JoinCodeEntry odd;
  odd.onText("á é-í.ó?9");
  EXPECT_EQ(odd.code(), "9");
}

}  // namespace
}  // namespace pexaro
