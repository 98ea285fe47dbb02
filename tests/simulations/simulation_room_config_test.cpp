// Exam modes, ENEM areas, official exams and the room configuration with its wire form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "sim_fake_backend.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runTask;

// Baseline that the cases below vary through copyWith, usually one or two fields at a time. One
// seat, classic mode, 10 questions and 1800 s give the automatic title "OBF · 10 questões ·
// 30min". Changing a number here shifts the titles, labels and wire values expected in the later
// tables.
SimulationRoomConfig soloOlympiad() {
  SimulationRoomConfig c;
  c.type = SimulationType::olympiad;
  c.olympiadId = "obf";
  c.olympiadName = "OBF";
  c.questionCount = 10;
  c.durationSeconds = 1800;
  c.maxMembers = 1;
  c.mode = SimulationMode::classic;
  return c;
}

// Starts from the olympiad baseline, so count, duration and seats are the same in both, then drops
// the id and the name. The ENEM cases show that a title and a valid config need neither of them.
SimulationRoomConfig soloEnem() {
  SimulationRoomConfig c = soloOlympiad();
  c.type = SimulationType::enem;
  c.olympiadId.reset();
  c.olympiadName.clear();
  return c;
}

// Level and stage stay unset, so the wire form holds just the year and the day, plus the language
// where day 1 allows it.
OfficialExam enemExam(int64_t day) {
  OfficialExam e;
  e.year = 2023;
  e.day = day;
  return e;
}

// Returns the keys in the map's own iteration order. Json keeps insertion order, so comparing this
// list also checks the order in which toRpcJson writes its fields.
std::vector<std::string> keysOf(const Json& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  return keys;
}

// Parsing is case-sensitive and has no error result: "Lightning", an empty text and a missing
// value all come back as classic. A caller therefore cannot tell an unknown mode from a real
// classic one by the result alone.
TEST(SimulationModes, ParseMatchesWireNamesExactly) {
  EXPECT_EQ(parseSimulationMode("practice"), SimulationMode::practice);
  EXPECT_EQ(parseSimulationMode("lightning"), SimulationMode::lightning);
  EXPECT_EQ(parseSimulationMode("official"), SimulationMode::official);
  EXPECT_EQ(parseSimulationMode("Lightning"), SimulationMode::classic);
  EXPECT_EQ(parseSimulationMode(""), SimulationMode::classic);
  EXPECT_EQ(parseSimulationMode(std::nullopt), SimulationMode::classic);
  // The Json variant takes a raw value of any kind. Null or a number such as 3 falls back to
  // classic instead of throwing, so a badly typed mode does not stop the rest of a record from
  // loading.
  EXPECT_EQ(parseSimulationModeValue(Json("weekly")), SimulationMode::weekly);
  EXPECT_EQ(parseSimulationModeValue(Json(nullptr)), SimulationMode::classic);
  EXPECT_EQ(parseSimulationModeValue(Json(3)), SimulationMode::classic);
  EXPECT_EQ(label(SimulationMode::official), "Prova oficial");
  EXPECT_EQ(wireName(SimulationMode::duel), "duel");
}

// An unknown key and a missing key behave differently for labels: "artes" is echoed as it stands,
// while no key gives an empty text. For icons the two share one fallback.
TEST(SimulationModes, EnemPaletteFindsAreasByKey) {
  EXPECT_EQ(EnemPalette::labelFor("ciencias-natureza"), "Ciências da Natureza");
  EXPECT_EQ(EnemPalette::shortLabelFor("ciencias-humanas"), "Humanas");
  EXPECT_EQ(EnemPalette::labelFor("artes"), "artes");
  EXPECT_EQ(EnemPalette::shortLabelFor(std::nullopt), "");
  EXPECT_NE(EnemPalette::iconFor("matematica"), EnemPalette::iconFor("linguagens"));
  EXPECT_EQ(EnemPalette::iconFor("artes"), EnemPalette::iconFor(std::nullopt));
  EXPECT_EQ(EnemPalette::kDisplayOrder.front(), EnemDiscipline::linguagens);
}

TEST(OfficialExams, ReadLabelAndWireForm) {
  // Numbers may arrive as doubles and lose their fraction: 2023.0 reads as 2023 and a stage of 1.9
  // as 1. Booleans are strict, so the text "true" leaves officialTime false.
  OfficialExam olympiad = OfficialExam::fromJson(Json{{"year", 2023.0},
                                                      {"level", 2},
                                                      {"stage", 1.9},
                                                      {"question_count", 20},
                                                      {"duration_seconds", 3600},
                                                      {"official_time", "true"}});
  EXPECT_EQ(olympiad.label(), "2023 · N2 · 1ª fase");
  EXPECT_EQ(olympiad.stage, 1);
  EXPECT_FALSE(olympiad.officialTime);
  EXPECT_FALSE(olympiad.day);
  // The language passed in is dropped because this exam has no day. Question count, duration and
  // official time were read above but are not sent back: the wire form names the exam and leaves
  // out its details.
  EXPECT_EQ(olympiad.toRpcJson("ingles").dump(), R"({"year":2023,"level":2,"stage":1})");
  EXPECT_EQ(OfficialExam::fromJson(Json{{"year", 2019}}).label(), "2019");
  // The year is strict where official_time is lenient: a year given as text raises
  // RecordFormatError rather than being converted or defaulted.
  EXPECT_THROW(OfficialExam::fromJson(Json{{"year", "2019"}}), RecordFormatError);

  EXPECT_EQ(enemExam(1).label(), "2023 · Dia 1");
  // Language goes out with ENEM day 1 when one is given. Without a language the key is left out,
  // not sent as null, and on day 2 a given language is ignored.
  EXPECT_EQ(enemExam(1).toRpcJson("espanhol").dump(),
            R"({"year":2023,"day":1,"language":"espanhol"})");
  EXPECT_EQ(enemExam(1).toRpcJson(std::nullopt).dump(), R"({"year":2023,"day":1})");
  EXPECT_EQ(enemExam(2).toRpcJson("espanhol").dump(), R"({"year":2023,"day":2})");

  // Equality covers what identifies an exam. Count, duration and official time differ here, yet
  // the two compare equal; a different day does not. The hash must ignore the same three fields,
  // or equal exams could land in different buckets of an unordered container.
  OfficialExam longer = enemExam(1);
  longer.questionCount = 90;
  longer.durationSeconds = 19800;
  longer.officialTime = true;
  EXPECT_EQ(longer, enemExam(1));
  EXPECT_EQ(std::hash<OfficialExam>{}(longer), std::hash<OfficialExam>{}(enemExam(1)));
  EXPECT_NE(enemExam(1), enemExam(2));
}

// Each case compares the full key list, order included, but just a selection of the values. A new
// field in toRpcJson therefore breaks the key lists of the cases that send it, even where its
// value is not checked.
TEST(SimulationRoomConfigs, WireFormFollowsModeRoomSizeAndSource) {
  struct Case {
    const char* name;
    SimulationRoomConfig config;
    std::vector<std::string> keys;
    Json values;  // some of the values sent
  };
  // With one seat, show_progress and shuffle_alternatives are absent. Level and stage are present
  // even when they hold 0, unlike the year, which is left out while unset.
  const std::vector<std::string> soloOlympiadKeys = {
      "simulation_type", "title", "question_count", "duration_seconds",
      "max_members",     "mode",  "order",          "olympiad_id",
      "level",           "stage"};
  // Four seats turn the config into a group room, which is what brings in show_progress,
  // shuffle_alternatives and the style fields. Being applied before copyWith, the value can still
  // be overridden, as the duel case does with 2.
  auto room = [](SimulationRoomConfig c) {
    c.maxMembers = 4;
    return c;
  };
  // An olympiad exam is identified by level and stage and has no day, so its label reads "2023 ·
  // N2 · 1ª fase" and its wire form has no day key.
  OfficialExam obf;
  obf.year = 2023;
  obf.level = 2;
  obf.stage = 1;

  std::vector<Case> cases;
  cases.push_back({"solo classic olympiad", soloOlympiad(), soloOlympiadKeys,
                   Json{{"simulation_type", "olympiad"},
                        {"title", "OBF · 10 questões · 30min"},
                        {"max_members", 1},
                        {"mode", "classic"},
                        {"order", "random"},
                        {"olympiad_id", "obf"},
                        {"level", 0}}});
  // Setting progressive changes the value of order and leaves the key list alone; the default
  // sends "random" explicitly.
  cases.push_back({"progressive order", soloOlympiad().copyWith({.progressive = true}),
                   soloOlympiadKeys, Json{{"order", "progressive"}}});
  // shuffle_alternatives is sent even when false. That matters to the reading side: SimulationRoom
  // takes a missing key as true, so leaving out a false would switch shuffling on.
  cases.push_back(
      {"room rules",
       room(soloOlympiad()).copyWith({.showProgress = true}),
       {"simulation_type", "title", "question_count", "duration_seconds", "max_members", "mode",
        "show_progress", "shuffle_alternatives", "order", "olympiad_id", "level", "stage"},
       Json{{"show_progress", true}, {"shuffle_alternatives", false}}});
  // In official mode the exam takes the place of order and shuffle_alternatives, while
  // show_progress stays because the room has four seats. The title is built from the exam's label
  // instead of the count and the duration.
  cases.push_back({"official room with an exam",
                   room(soloOlympiad()).copyWith({.mode = SimulationMode::official, .exam = obf}),
                   {"simulation_type", "title", "question_count", "duration_seconds", "max_members",
                    "mode", "show_progress", "exam", "olympiad_id", "level", "stage"},
                   Json{{"title", "OBF 2023 · N2 · 1ª fase"},
                        {"exam", Json{{"year", 2023}, {"level", 2}, {"stage", 1}}}}});
  // toRpcJson does not check validity: this config fails isValid in a later test, yet it is still
  // serialised. The exam key is left out rather than sent as null, and the title falls back to the
  // mode's label.
  cases.push_back({"official without an exam",
                   soloOlympiad().copyWith({.mode = SimulationMode::official}),
                   {"simulation_type", "title", "question_count", "duration_seconds", "max_members",
                    "mode", "olympiad_id", "level", "stage"},
                   Json{{"title", "OBF · Prova oficial"}}});
  // The progressive flag is set on purpose to show that lightning mode drops order whatever it
  // holds, while shuffling is still sent. The title carries the mode and the duration, 600 s as
  // 10min, without the question count.
  cases.push_back(
      {"lightning room sends no order",
       room(soloOlympiad())
           .copyWith(
               {.durationSeconds = 600, .mode = SimulationMode::lightning, .progressive = true}),
       {"simulation_type", "title", "question_count", "duration_seconds", "max_members", "mode",
        "show_progress", "shuffle_alternatives", "olympiad_id", "level", "stage"},
       Json{{"title", "Relâmpago · OBF · 10min"}}});
  // Colour, icon and message belong to group rooms. With one seat they are dropped silently, so
  // the key list equals that of the plain solo config.
  cases.push_back({"solo sends no style",
                   soloOlympiad().copyWith({.color = "roxo", .icon = "rocket", .message = "Oi"}),
                   soloOlympiadKeys, Json::object()});
  cases.push_back(
      {"room style, message trimmed",
       room(soloOlympiad()).copyWith({.color = "roxo", .icon = "rocket", .message = "  Bora!  "}),
       {"simulation_type", "title", "question_count", "duration_seconds", "max_members", "mode",
        "show_progress", "shuffle_alternatives", "order", "color", "icon", "message", "olympiad_id",
        "level", "stage"},
       Json{{"color", "roxo"}, {"icon", "rocket"}, {"message", "Bora!"}}});
  // The message is trimmed before it is tested for emptiness, so a mix of spaces and a tab counts
  // as no message and the key is not sent.
  cases.push_back(
      {"blank message left out",
       room(soloOlympiad()).copyWith({.message = " \t "}),
       {"simulation_type", "title", "question_count", "duration_seconds", "max_members", "mode",
        "show_progress", "shuffle_alternatives", "order", "olympiad_id", "level", "stage"},
       Json::object()});
  {
    // The olympiad_id key stays and holds null when no id is set. The value check can tell the two
    // apart, because a missing key would show up as "(absent)" instead.
    SimulationRoomConfig noId = soloOlympiad();
    noId.olympiadId.reset();
    cases.push_back(
        {"olympiad id may be null", noId, soloOlympiadKeys, Json{{"olympiad_id", nullptr}}});
  }
  // ENEM replaces olympiad_id, level and stage with disciplines. No chosen area means every area
  // and is sent as an empty array, not as a missing key.
  cases.push_back({"ENEM of every area",
                   soloEnem(),
                   {"simulation_type", "title", "question_count", "duration_seconds", "max_members",
                    "mode", "order", "disciplines"},
                   Json{{"simulation_type", "enem"},
                        {"title", "ENEM · 10 questões · 30min"},
                        {"disciplines", Json::array()}}});
  // The top-level language depends on the chosen areas: it is sent when linguagens is among them.
  // The next case sets a language with matematica alone and the key disappears.
  cases.push_back({"ENEM language with linguagens",
                   soloEnem().copyWith({.disciplines = std::vector<std::string>{"linguagens"},
                                        .language = "espanhol"}),
                   {"simulation_type", "title", "question_count", "duration_seconds", "max_members",
                    "mode", "order", "disciplines", "language"},
                   Json{{"disciplines", {"linguagens"}}, {"language", "espanhol"}}});
  cases.push_back({"ENEM language without linguagens",
                   soloEnem().copyWith({.disciplines = std::vector<std::string>{"matematica"},
                                        .language = "ingles"}),
                   {"simulation_type", "title", "question_count", "duration_seconds", "max_members",
                    "mode", "order", "disciplines"},
                   Json::object()});
  cases.push_back({"a year goes last",
                   soloOlympiad().copyWith({.year = 2021}),
                   {"simulation_type", "title", "question_count", "duration_seconds", "max_members",
                    "mode", "order", "olympiad_id", "level", "stage", "year"},
                   Json{{"year", 2021}}});
  // On day 1 the language travels inside the exam object. There is no top-level language key
  // because disciplines is empty, so the two places follow separate rules.
  cases.push_back(
      {"official ENEM day 1 in Spanish",
       soloEnem().copyWith(
           {.language = "espanhol", .mode = SimulationMode::official, .exam = enemExam(1)}),
       {"simulation_type", "title", "question_count", "duration_seconds", "max_members", "mode",
        "exam", "disciplines"},
       Json{{"title", "ENEM 2023 · Dia 1"},
            {"exam", Json{{"year", 2023}, {"day", 1}, {"language", "espanhol"}}}}});
  // The reverse of the day 1 case: a day 2 exam refuses the language, but linguagens among the
  // areas still brings in the top-level key.
  cases.push_back({"official ENEM day 2 with linguagens",
                   soloEnem().copyWith({.disciplines = std::vector<std::string>{"linguagens"},
                                        .language = "espanhol",
                                        .mode = SimulationMode::official,
                                        .exam = enemExam(2)}),
                   {"simulation_type", "title", "question_count", "duration_seconds", "max_members",
                    "mode", "exam", "disciplines", "language"},
                   Json{{"exam", Json{{"year", 2023}, {"day", 2}}}, {"language", "espanhol"}}});
  cases.push_back(
      {"duel room",
       room(soloOlympiad()).copyWith({.maxMembers = 2, .mode = SimulationMode::duel}),
       {"simulation_type", "title", "question_count", "duration_seconds", "max_members", "mode",
        "show_progress", "shuffle_alternatives", "order", "olympiad_id", "level", "stage"},
       Json{{"title", "Duelo · OBF · 30min"}, {"max_members", 2}, {"order", "random"}}});

  for (const auto& c : cases) {
    Json wire = c.config.toRpcJson();
    EXPECT_EQ(keysOf(wire), c.keys) << c.name;
    // value() returns the given default when the key is missing, so an absent field fails as
    // "(absent)" with its case name instead of throwing and ending the whole table.
    for (const auto& [key, value] : c.values.items())
      EXPECT_EQ(wire.value(key, Json("(absent)")), value) << c.name << ": " << key;
  }
}

TEST(SimulationRoomConfigs, LabelsAndSummary) {
  struct Duration {
    int64_t seconds;
    const char* label;
  };
  // Seconds are cut down to whole minutes: 30 gives "0min". 19800 s is five hours plus 1800 s,
  // hence "5h 30min", and a zero minute part is left out, as in "2h".
  for (auto [seconds, text] : std::vector<Duration>{{600, "10min"},
                                                    {3600, "1h"},
                                                    {5400, "1h 30min"},
                                                    {19800, "5h 30min"},
                                                    {30, "0min"},
                                                    {7200, "2h"},
                                                    {3660, "1h 1min"}})
    EXPECT_EQ(simulationDurationLabel(seconds), text) << seconds;

  struct Areas {
    std::vector<std::string> keys;
    const char* label;
    EnemDayPreset preset;
  };
  // The areas are compared as a set: order and repeats do not matter, so three entries with
  // linguagens twice still make day 1. Two areas that form no exam day show as a count, a single
  // one shows its own label, and no area means all of them.
  for (const auto& a : std::vector<Areas>{
           {{}, "Todas as áreas", EnemDayPreset::all},
           {{"linguagens", "ciencias-humanas"}, "Dia 1 (Hum. + Ling.)", EnemDayPreset::day1},
           {{"ciencias-humanas", "linguagens", "linguagens"},
            "Dia 1 (Hum. + Ling.)",
            EnemDayPreset::day1},
           {{"matematica", "ciencias-natureza"}, "Dia 2 (Nat. + Mat.)", EnemDayPreset::day2},
           {{"linguagens", "matematica"}, "2 áreas", EnemDayPreset::none},
           {{"matematica"}, "Matemática", EnemDayPreset::none},
           {{"artes"}, "artes", EnemDayPreset::none}}) {
    SimulationRoomConfig c = soloEnem().copyWith({.disciplines = a.keys});
    EXPECT_EQ(c.disciplineLabel(), a.label) << a.label;
    EXPECT_EQ(c.enemDayPreset(), a.preset) << a.label;
  }

  SimulationRoomConfig c = soloOlympiad();
  EXPECT_EQ(c.levelLabel(), "Todos");
  EXPECT_EQ(c.stageLabel(), "Todas");
  EXPECT_EQ(c.yearLabel(), "Todos");
  // stageLabel writes "Fase" with a capital, while OfficialExam::label writes "fase". The two
  // texts come from different code and are not interchangeable.
  EXPECT_EQ(c.copyWith({.stage = 4}).stageLabel(), "4ª Fase");
  EXPECT_EQ(c.summaryLine(), "OBF · 10 questões · 30min");
  // The summary appends only what differs from the baseline: level, stage, year and seats are
  // missing from the plain line above and appear here once set. A count of 1 takes the singular
  // "questão".
  EXPECT_EQ(c.copyWith({.questionCount = 1,
                        .level = 2,
                        .year = 2022,
                        .stage = 1,
                        .maxMembers = 5,
                        .mode = SimulationMode::lightning})
                .summaryLine(),
            "Relâmpago · OBF · 1 questão · 30min · N2 · 1ª Fase · 2022 · até 5 pessoas");
  // With an official exam the exam's own year and day are shown. The configured year 2020 and the
  // area matematica do not reach the line.
  EXPECT_EQ(soloEnem()
                .copyWith({.year = 2020,
                           .disciplines = std::vector<std::string>{"matematica"},
                           .mode = SimulationMode::official,
                           .exam = enemExam(2)})
                .summaryLine(),
            "Prova oficial · ENEM · 2023 · Dia 2 · 10 questões · 30min");
  // An empty olympiad name falls back to "Simulado". Practice, like classic, adds no mode prefix
  // to the title, unlike lightning and duel.
  EXPECT_EQ(c.copyWith({.olympiadName = ""}).autoTitle(), "Simulado · 10 questões · 30min");
  EXPECT_EQ(c.copyWith({.questionCount = 1, .mode = SimulationMode::practice}).autoTitle(),
            "OBF · 1 questão · 30min");
  EXPECT_EQ(c.copyWith({.title = "  Treino de sábado "}).effectiveTitle(), "Treino de sábado");
}

TEST(SimulationRoomConfigs, ValidityCopyAndEquality) {
  struct Case {
    const char* name;
    SimulationRoomConfig config;
    bool valid;
  };
  // Lengths are measured after trimming. A title is either empty or 3 to 100 characters long, so "
  // ab " fails and four spaces pass as no title. A message may have 140: the two trailing spaces
  // do not count, a 141st letter does. Official mode needs an exam, and an olympiad needs a
  // non-empty id.
  const std::vector<Case> cases = {
      {"defaults", soloOlympiad(), true},
      {"title of two characters", soloOlympiad().copyWith({.title = " ab "}), false},
      {"title of three", soloOlympiad().copyWith({.title = "abc"}), true},
      {"title of spaces", soloOlympiad().copyWith({.title = "    "}), true},
      {"title of 100 accented",
       soloOlympiad().copyWith({.title =
                                    [] {
                                      std::string t;
                                      // In UTF-8 "é" takes two bytes, so this title is 200 bytes
                                      // but 100 characters. It passes only if the limit counts
                                      // characters.
                                      for (int i = 0; i < 100; ++i) t += "é";
                                      return t;
                                    }()}),
       true},
      {"title of 101", soloOlympiad().copyWith({.title = std::string(101, 'a')}), false},
      {"message of 140", soloOlympiad().copyWith({.message = std::string(140, 'm') + "  "}), true},
      {"message of 141", soloOlympiad().copyWith({.message = std::string(141, 'm')}), false},
      {"official without exam", soloOlympiad().copyWith({.mode = SimulationMode::official}), false},
      {"official ENEM with exam",
       soloEnem().copyWith({.mode = SimulationMode::official, .exam = enemExam(1)}), true},
      {"olympiad id empty", soloOlympiad().copyWith({.olympiadId = ""}), false},
      {"ENEM needs no olympiad", soloEnem(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.config.isValid(), c.valid) << c.name;

  SimulationRoomConfig c = soloOlympiad().copyWith(
      {.language = "ingles", .exam = enemExam(1), .color = "roxo", .icon = "rocket"});
  // An unset field in copyWith means "keep the current value", so emptying one needs its clear
  // flag. The flag wins over a value given in the same call: year 2020 together with clearYear
  // ends up unset.
  SimulationRoomConfig cleared = c.copyWith({.year = 2020,
                                             .disciplines = std::vector<std::string>{"matematica"},
                                             .clearYear = true,
                                             .clearLanguage = true,
                                             .clearExam = true,
                                             .clearColor = true,
                                             .clearIcon = true,
                                             .clearDisciplines = true});
  EXPECT_FALSE(cleared.year);
  EXPECT_FALSE(cleared.language);
  EXPECT_FALSE(cleared.exam);
  EXPECT_FALSE(cleared.color);
  EXPECT_FALSE(cleared.icon);
  EXPECT_TRUE(cleared.disciplines.empty());
  EXPECT_EQ(c.copyWith({}), c);
  EXPECT_EQ(c.copyWith({.title = "Outro"}).type, SimulationType::olympiad);

  // The olympiad name is left out of both equality and hash, so a config whose name changes still
  // matches the same key. The message does count, and so does the order of the disciplines,
  // although enemDayPreset ignores that order.
  SimulationRoomConfig renamed = c.copyWith({.olympiadName = "Física"});
  EXPECT_EQ(renamed, c);
  EXPECT_EQ(std::hash<SimulationRoomConfig>{}(renamed), std::hash<SimulationRoomConfig>{}(c));
  EXPECT_NE(c.copyWith({.message = "x"}), c);
  EXPECT_NE(c.copyWith({.disciplines = std::vector<std::string>{"a", "b"}}),
            c.copyWith({.disciplines = std::vector<std::string>{"b", "a"}}));
  // The nested exam is compared by OfficialExam's own equality, so a different question count
  // inside it leaves the two configs equal.
  SimulationRoomConfig longerExam = c;
  longerExam.exam->questionCount = 45;
  EXPECT_EQ(longerExam, c);
}

TEST(SimulationRoomConfigs, CreateRoomSendsTheConfigAndReadsTheReply) {
  test::SimFakeBackend backend;
  SimulationService service(backend.client);
  // The focus list mixes a text and a number on purpose: the service turns 3 into "3" instead of
  // rejecting the reply or dropping the entry.
  backend.answerOnce("create_room", {{"success", true},
                                     {"room_id", "0b6f6a52-4f3e-4d7e-9a39-0c1a3b1f2a10"},
                                     {"code", "ABC123"},
                                     {"focus", {"Cinemática", 3}}});
  auto created = runTask(service.createRoom(soloOlympiad()));
  ASSERT_TRUE(created.ok());
  EXPECT_EQ(created.data->roomId, "0b6f6a52-4f3e-4d7e-9a39-0c1a3b1f2a10");
  EXPECT_EQ(created.data->focus, (std::vector<std::string>{"Cinemática", "3"}));
  nlohmann::json sent = backend.sentParams(0);
  EXPECT_EQ(sent.size(), 1u);
  // Json keeps insertion order while nlohmann::json sorts its keys, so the config goes through its
  // text form to be compared as the same type.
  EXPECT_EQ(sent.at("p_config"), nlohmann::json::parse(soloOlympiad().toRpcJson().dump()));

  struct Case {
    const char* name;
    nlohmann::json reply;
    std::string code;
  };
  // Success must be a real boolean: the text "true" gives "unknown", as does a reply that is not a
  // map. A true success whose room id is missing or not a text gives "network_error". A daily
  // limit with scope "week" is renamed to the weekly code, while other error codes pass through as
  // sent.
  const std::vector<Case> failures = {
      {"weekly limit",
       {{"success", false}, {"error", "question_daily_limit"}, {"scope", "week"}},
       "question_weekly_limit"},
      {"business code",
       {{"success", false}, {"error", "too_many_active_rooms"}},
       "too_many_active_rooms"},
      {"success as text", {{"success", "true"}, {"room_id", "r"}}, "unknown"},
      {"success without room id", {{"success", true}}, "network_error"},
      {"room id not a text", {{"success", true}, {"room_id", 7}}, "network_error"},
      {"not a map", nlohmann::json::array(), "unknown"},
  };
  // A fresh backend and service per case keep one scripted reply from being consumed by, or left
  // over for, the next case.
  for (const auto& f : failures) {
    test::SimFakeBackend b;
    SimulationService s(b.client);
    b.answerOnce("create_room", f.reply);
    auto r = runTask(s.createRoom(soloOlympiad()));
    EXPECT_EQ(r.error, f.code) << f.name;
    EXPECT_FALSE(r.data) << f.name;
  }
}

}  // namespace
}  // namespace pexaro
