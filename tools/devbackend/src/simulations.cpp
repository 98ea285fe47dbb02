// Mock exams: rooms drawn from the question bank, the members' answers merged by sequence
// number, scoring, results with standing and podium, the answer key, follow-up exams and the raw
// answer rows, with the demo student's two finished exams.

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "question_bank.h"
#include "registry.h"
#include "simulation_engine.h"

namespace devbackend {
namespace {

// The configuration check refuses a question count above ninety or a member count above fifty. The
// drawing functions take the count they are given, so the practice exams stay within it by asking
// for eight.
constexpr int kSimMaxQuestions = 90;
constexpr int kSimMaxMembers = 50;
constexpr int kSimMaxOpenRooms = 3;
constexpr int kSimDailyQuestions = 300;
constexpr int kSimWeeklyQuestions = 1200;
// Two different graces follow the deadline: a save is taken up to 30 seconds late, while a hand-in
// may still bring changes for 120 seconds. A lapsed multiplayer room is released only after the
// longer one, so a late hand-in is not cut off by the release.
constexpr long long kSimDeadlineGraceMs = 30'000;
constexpr long long kSimSubmitGraceMs = 120'000;

// Test switch: the answer sends fail as an unreachable server would.
bool& simOutage() {
  // A function-local static gives the whole process one flag, handed out by reference so the test
  // procedure can set it and the two answer sends can read it. It starts off.
  static bool on = false;
  return on;
}

// ---- what the engine reads of the question bank

struct SimAlternative {
  // For olympiad questions the id comes from the bank and the letter from the position. For ENEM
  // the letter fills both fields, so a stored choice can be compared with the question's correct
  // value in the same way for either kind.
  std::string id, letter, text;
};

// One shape serves both kinds of question. ENEM questions copy their discipline into the subject,
// so code that groups by subject needs no special case; their olympiad id stays empty and their
// level stays 0.
struct SimBankQuestion {
  std::string id;  // olympiad: uuid; ENEM: the number as text
  bool enem = false;
  std::string olympiadId, subject, statement, discipline, questionType = "objetiva";
  std::optional<std::string> language;
  int year = 0, level = 0, stage = 1, difficulty = 5;
  std::vector<SimAlternative> alternatives;
  // This must hold the same kind of value as the alternatives' ids, because scoring is a plain
  // text comparison with the student's stored choice.
  std::string correct;  // alternative id (olympiad) or letter (ENEM)
  std::vector<std::string> figures;
  std::vector<std::string> tags;
  std::string family;  // the template a generated question comes from; empty when written whole
};

// Filled once by the loader and then shared as const. Drawn exams hold raw pointers into the
// question vector, so the vector must not change while a bank is in use.
struct SimBank {
  std::vector<SimBankQuestion> questions;
  // Values are indexes and not pointers, since the vector still grows, and may move its elements,
  // while the bank is loading.
  std::map<std::string, std::size_t> byKey;          // "o:<id>" / "e:<id>"
  std::map<std::string, std::string> olympiadNames;  // id -> short name

  // Null means the bank has no such key. A room outlives the bank it was drawn from, because the
  // bank is read again at each start, so callers have to expect it.
  const SimBankQuestion* find(const std::string& key) const {
    auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : &questions[it->second];
  }
};

// The prefix keeps an olympiad id and an ENEM number from meeting in one map. These keys are also
// what a room stores as its question list and what the answer rows carry, so changing the format
// would orphan saved rooms.
std::string simKey(const SimBankQuestion& q) {
  return (q.enem ? "e:" : "o:") + q.id;
}

// A question without a template object gives an empty family, which the draw reads as a question
// that stands alone.
std::string simFamilyOf(const Json& q) {
  auto t = q.find("template");
  if (t == q.end() || !t->is_object()) return {};
  return t->value("family", "");
}

// The first `count` of a shuffled pool, at most one variant of a template each while the pool
// has other questions; variants fill in only when nothing else is left.
void simKeepOnePerFamily(std::vector<const SimBankQuestion*>& pool, std::size_t count) {
  // Works on a shuffled pool and keeps its order. With A1, A2, B, C, where A1 and A2 share a
  // family, a count of 3 gives A1, B, C; a count of 4 gives A1, B, C, A2, the second variant
  // filling in at the end. The result is as long as the smaller of the count and the pool.
  std::vector<const SimBankQuestion*> kept, spare;
  std::set<std::string> families;
  for (const auto* q : pool) {
    // The insert both tests and records the family: it reports false when an earlier question has
    // already taken it. An empty family skips the test, or the questions without a template would
    // count as variants of each other.
    if (kept.size() < count && (q->family.empty() || families.insert(q->family).second))
      kept.push_back(q);
    else
      spare.push_back(q);
  }
  // When the first pass has already reached the count, this loop stops at once. Otherwise the
  // spare list holds nothing but further variants of families already kept.
  for (const auto* q : spare) {
    if (kept.size() >= count) break;
    kept.push_back(q);
  }
  pool = std::move(kept);
}

// Reads both files into one bank. A failure anywhere is logged and ends the loading, but what was
// read before it stays: a broken ENEM file still leaves the olympiad questions, whereas a broken
// olympiad file also keeps the ENEM file from being read.
std::shared_ptr<const SimBank> simLoadBank() {
  auto bank = std::make_shared<SimBank>();
  const std::string dir = bankDataDir() + "/questions/";
  try {
    const Json& olympiad = bankFile(dir + "olympiad_questions.json");
    // Questions name their olympiad by slug, while rooms and configurations use its id; this map
    // translates during loading.
    std::map<std::string, std::string> bySlug;
    for (const auto& o : olympiad.at("olympiads")) {
      bySlug[o.at("slug")] = o.at("id");
      bank->olympiadNames[o.at("id")] = o.at("short_name");
    }
    for (const auto& q : olympiad.at("questions")) {
      SimBankQuestion s;
      s.id = q.at("id");
      // The checked lookup throws for a slug that the olympiad list lacks, which ends the loading
      // rather than storing a question without an olympiad.
      s.olympiadId = bySlug.at(q.at("olympiad").get<std::string>());
      s.subject = q.at("subject");
      s.statement = q.at("statement");
      s.questionType = q.value("type", "objetiva");
      s.year = q.at("year");
      s.level = q.at("level");
      s.stage = q.value("stage", 1);
      s.difficulty = q.value("difficulty", 5);
      int i = 0;
      for (const auto& a : q.at("alternatives")) {
        // Letters follow the order in the file: the first alternative is A, the third C. The
        // counter moves once per alternative, so leaving one out would shift the letters after it.
        SimAlternative alt{a.at("id"), std::string(1, static_cast<char>('A' + i++)), a.at("text")};
        if (a.value("correct", false)) s.correct = alt.id;
        s.alternatives.push_back(std::move(alt));
      }
      s.figures = q.value("figures", std::vector<std::string>{});
      s.tags = q.value("tags", std::vector<std::string>{});
      s.family = simFamilyOf(q);
      // Written answers have no key to score against: exams draw objective questions only.
      if (s.questionType != "objetiva" || s.correct.empty()) continue;
      // The current size is the index the question is about to take, so the key has to be recorded
      // before the push. It must also come before the move, which may empty the id that the key is
      // built from.
      bank->byKey[simKey(s)] = bank->questions.size();
      bank->questions.push_back(std::move(s));
    }
    const Json& enem = bankFile(dir + "enem_questions.json");
    for (const auto& q : enem.at("questions")) {
      SimBankQuestion s;
      s.enem = true;
      // The numeric id is kept as text to fit the shared type. Replies turn it back with stoll, so
      // an ENEM id in the bank has to stay a whole number.
      s.id = std::to_string(q.at("id").get<long long>());
      s.discipline = q.at("discipline");
      s.subject = s.discipline;
      std::string intro = q.value("alternatives_introduction", "");
      s.statement = q.at("context").get<std::string>() + (intro.empty() ? "" : "\n\n" + intro);
      // The language stays unset for a question that has none, and such a question passes whatever
      // language filter the draw applies.
      if (q.contains("language") && q["language"].is_string()) s.language = q["language"];
      s.year = q.at("year");
      s.difficulty = q.value("difficulty", 5);
      // The letter is given twice, as id and as letter, so an ENEM choice arrives and is stored as
      // a letter. An alternative without text gets an empty one.
      for (const auto& a : q.at("alternatives"))
        s.alternatives.push_back({a.at("letter"), a.at("letter"), a.value("text", "")});
      s.correct = q.at("correct");
      s.figures = q.value("files", std::vector<std::string>{});
      s.tags = q.value("tags", std::vector<std::string>{});
      // The prefix keeps ENEM families apart from olympiad ones. For a question without a template
      // just the prefix is left, and the next line clears it; otherwise such questions would share
      // one family and the draw would hold back all but the first of them.
      s.family = "enem:" + simFamilyOf(q);
      if (s.family == "enem:") s.family.clear();
      bank->byKey[simKey(s)] = bank->questions.size();
      bank->questions.push_back(std::move(s));
    }
  } catch (const std::exception& e) {
    // The server still starts. With an empty bank the rooms, tables and procedures exist, and a
    // draw answers that no questions were found.
    std::cerr << "pexaro-devbackend: simulados sem banco de questões (" << e.what() << ")\n";
  }
  return bank;
}

// ---- small helpers

[[noreturn]] void simFail(const std::string& code) {
  // Throws a JSON object and not a standard exception. The wrapper around the registered
  // procedures catches it and returns it as the reply, so a check deep in a helper can end the
  // call with an error code without passing it up through each caller.
  throw Json{{"success", false}, {"error", code}};
}

// Counts characters and not bytes: "ção" is 3, though it takes 5 bytes. Text that is not valid
// UTF-8 gives -1, which the callers' range checks refuse.
long long simUtf8Length(const std::string& s) {
  if (!g_utf8_validate(s.c_str(), static_cast<gssize>(s.size()), nullptr)) return -1;
  return g_utf8_strlen(s.c_str(), static_cast<gssize>(s.size()));
}

// Strips spaces, tabs and line breaks at both ends and leaves the inside alone. Text made of
// nothing else becomes empty; it needs its own return because there is no first character to cut
// from.
std::string simTrim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Treats an absent field, a null field and a map that is not an object alike, as null. The pointer
// leads into the map passed in and is valid just as long as that map lives unchanged.
const Json* simField(const Json& map, const char* key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

// Absent gives no value, but a field of the wrong kind ends the call with invalid_config. This
// differs from simWhole, which gives no value in both cases so that the caller can answer with an
// error code of its own.
std::optional<long long> simInt(const Json& map, const char* key) {
  const Json* v = simField(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) simFail("invalid_config");
  return v->get<long long>();
}

// An integer field, none when absent or of another kind.
std::optional<long long> simWhole(const Json& map, const char* key) {
  const Json* v = simField(map, key);
  if (!v || !v->is_number_integer()) return std::nullopt;
  return v->get<long long>();
}

// Checks the form before the database is asked: 36 characters, with dashes at positions 8, 13, 18
// and 23 and hexadecimal digits elsewhere. A malformed id gets the same reply as an unknown room.
std::string simRoomIdParam(const Json& params) {
  const Json* id = simField(params, "p_room_id");
  if (!id || !id->is_string()) simFail("room_not_found");
  const std::string text = id->get<std::string>();
  bool uuid = text.size() == 36;
  for (std::size_t i = 0; uuid && i < text.size(); ++i)
    uuid = (i == 8 || i == 13 || i == 18 || i == 23) ? text[i] == '-' : g_ascii_isxdigit(text[i]);
  if (!uuid) simFail("room_not_found");
  return text;
}

// A contact left in a host's message: a phone number, an @, or a link.
bool simHasContact(const std::string& text) {
  // Counts digits across the usual separators of a phone number, and another character starts the
  // count again. "(11) 98765-4321" is caught at its eighth digit, while "10 questões, 30 minutos"
  // does not get past two.
  int digits = 0;
  for (char c : text) {
    if (g_ascii_isdigit(c)) {
      if (++digits >= 8) return true;
    } else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')') {
      digits = 0;
    }
  }
  gchar* lower = g_ascii_strdown(text.c_str(), static_cast<gssize>(text.size()));
  std::string l = lower;
  g_free(lower);
  return l.find('@') != std::string::npos || l.find("http") != std::string::npos ||
         l.find("www.") != std::string::npos || l.find(".com") != std::string::npos;
}

// A user without a profile row, or with a null or empty name, appears under a general word, so
// lists and podiums have something to show.
std::string simUserName(CallContext& ctx, const std::string& userId) {
  auto rows = ctx.db().query("SELECT name FROM user_profiles WHERE user_id = ?", {userId});
  if (!rows.empty() && rows[0][0].is_string() && !rows[0][0].get<std::string>().empty())
    return rows[0][0].get<std::string>();
  return "Usuário";
}

Json simAvatar(CallContext& ctx, const std::string& userId) {
  auto rows = ctx.db().query("SELECT avatar_config FROM user_profiles WHERE user_id = ?", {userId});
  if (!rows.empty() && rows[0][0].is_string()) {
    // Parsing runs with exceptions turned off: broken text gives a discarded value, which is not
    // an object, and the avatar falls back to an empty one.
    Json j = Json::parse(rows[0][0].get<std::string>(), nullptr, false);
    if (j.is_object()) return j;
  }
  return Json::object();
}

// The same seed text gives the same sequence of numbers. The demo exams and simulationDrawKeys
// rely on that to repeat a draw; the calls that want a fresh exam put the time into the seed.
std::mt19937 simRng(const std::string& seed) {
  std::seed_seq seq(seed.begin(), seed.end());
  return std::mt19937(seq);
}

std::string simNewCode(CallContext& ctx) {
  auto code = simulationFreshRoomCode(ctx);
  if (!code) simFail("room_code_exhausted");
  return *code;
}

// ---- rooms and members

Json simRoom(CallContext& ctx, const std::string& roomId) {
  // Loads the row as it is now. A caller that changes the room and goes on using it must load it
  // again, since the returned value does not follow the table.
  Json rows = ctx.select("simulation_rooms", Json{{"id", roomId}});
  if (rows.empty()) simFail("room_not_found");
  return rows[0];
}

// The caller's row in the room; a member removed by the host is no member at all.
Json simMember(CallContext& ctx, const std::string& roomId, const std::string& userId) {
  Json rows = ctx.select("simulation_room_members", Json{{"room_id", roomId}, {"user_id", userId}});
  if (rows.empty() || rows[0].value("status", "") == "kicked") simFail("not_member");
  return rows[0];
}

// The room's members that count: everyone but those removed by the host.
Json simListedMembers(CallContext& ctx, const Json& room) {
  Json out = Json::array();
  for (auto& m : ctx.select("simulation_room_members", Json{{"room_id", room["id"]}}))
    if (m.value("status", "") != "kicked") out.push_back(std::move(m));
  return out;
}

// Rooms whose status is final.
bool simClosedStatus(const std::string& status) {
  return status == "finished" || status == "expired" || status == "abandoned";
}

// The end of the exam in milliseconds: a start at 1,000,000 with 1,800 seconds ends at 2,800,000.
// The default covers just an absent key, and a null start would throw, so callers make sure the
// room has started first.
long long simDeadlineMs(const Json& room) {
  return room.value("started_ms", 0LL) + room.value("duration_seconds", 0LL) * 1000;
}

// The map goes from the question's position as text, "1" for the first, to its state: choice,
// eliminated, flagged, seq and seconds. The row must have the answers column; a value there that
// is not an object counts as no answers.
Json simAnswerMap(const Json& member) {
  const Json& a = member["answers"];
  return a.is_object() ? a : Json::object();
}

// Draws the room's questions by its configuration.
std::vector<const SimBankQuestion*> simDraw(const SimBank& bank, const Json& config,
                                            std::mt19937& rng,
                                            const std::set<std::string>& exclude = {}) {
  // Filters the bank, shuffles, thins out the variants and then orders the result. Without a named
  // exam it may return fewer questions than asked, so callers use the size of the result. It fails
  // by throwing the reply object, which simRematch and the seed catch for themselves. The returned
  // pointers lead into the bank.
  const bool enem = config.value("simulation_type", "olympiad") == "enem";
  const std::string mode = config.value("mode", "classic");
  const long long count = config.value("question_count", 10LL);
  std::optional<long long> year;
  if (config.contains("year") && config["year"].is_number_integer())
    year = config["year"].get<long long>();
  // The shuffle and the sorts below move pointers, so the shared bank itself is not touched.
  std::vector<const SimBankQuestion*> pool;
  const Json* exam = simField(config, "exam");
  std::set<std::string> areas;
  std::optional<std::string> language;
  if (enem) {
    if (const Json* d = simField(config, "disciplines"))
      for (const auto& k : *d) areas.insert(k.get<std::string>());
    if (const Json* l = simField(config, "language")) language = l->get<std::string>();
    // A named exam takes the place of the separate filters: its year, its areas by day and, if
    // given, its language win over what the configuration says beside it. Day 1 is languages and
    // human sciences; another value gives natural sciences and mathematics. A missing day counts
    // as 1.
    if (exam) {
      year = exam->value("year", 0LL);
      const long long day = exam->value("day", 1LL);
      areas = day == 1 ? std::set<std::string>{"linguagens", "ciencias-humanas"}
                       : std::set<std::string>{"ciencias-natureza", "matematica"};
      if (const Json* l = simField(*exam, "language")) language = l->get<std::string>();
    }
  }
  for (const auto& q : bank.questions) {
    if (q.enem != enem || exclude.count(simKey(q))) continue;
    if (year && q.year != *year) continue;
    if (enem) {
      // An empty set of areas means no filter, which is how a configuration without disciplines
      // draws from the whole ENEM bank.
      if (!areas.empty() && !areas.count(q.discipline)) continue;
      // Drops a question only when both languages are known and differ. With "ingles" asked for,
      // the Spanish questions go and those without a language stay; with no language asked for,
      // both languages stay in the pool.
      if (language && q.language && *q.language != *language) continue;
    } else {
      if (q.olympiadId != config.value("olympiad_id", "")) continue;
      long long level = config.value("level", 0LL), stage = config.value("stage", 0LL);
      if (exam) {
        level = exam->value("level", 0LL);
        stage = exam->value("stage", 0LL);
        year = exam->value("year", 0LL);
        if (q.year != *year) continue;
      }
      // Zero stands for no filter here, for the level and for the stage, and it is also the
      // default when the field is absent.
      if (level > 0 && q.level != level) continue;
      if (stage > 0 && q.stage != stage) continue;
    }
    pool.push_back(&q);
  }
  if (pool.empty()) simFail(exam ? "exam_not_found" : "no_questions_found");
  // A named exam has to supply the full count, while a free draw may come out short. Checking
  // before the thinning is enough, because spare variants fill the list up again and it does not
  // fall below the count when the pool reached it.
  if (exam && static_cast<long long>(pool.size()) < count) simFail("exam_incomplete");
  // The shuffle comes before the thinning so that chance decides which variant of a family is
  // kept. The other way round, the bank's order would pick the same variant each time.
  std::shuffle(pool.begin(), pool.end(), rng);
  simKeepOnePerFamily(pool, static_cast<std::size_t>(std::max<long long>(count, 0)));
  if (mode == "official") {
    // An official exam is put in order of its ids, compared as text, so the same set of questions
    // comes out in the same order whatever the shuffle did.
    std::stable_sort(pool.begin(), pool.end(), [](auto a, auto b) { return a->id < b->id; });
  } else if (config.value("order", "random") == "progressive") {
    // The stable sort leaves questions of equal difficulty in their shuffled order, so two
    // progressive exams still differ within one difficulty.
    std::stable_sort(pool.begin(), pool.end(),
                     [](auto a, auto b) { return a->difficulty < b->difficulty; });
  }
  return pool;
}

// Questions handed out to the user in rooms created since `sinceMs`.
long long simQuestionsOpenedSince(CallContext& ctx, const std::string& userId, long long sinceMs) {
  // Sums over the rooms the user has a member row in, whoever hosts them and whatever their state,
  // so a room still waiting uses up the allowance too. COALESCE turns the null sum of no rows into
  // 0.
  auto rows = ctx.db().query(
      "SELECT COALESCE(SUM(r.question_count), 0) FROM simulation_rooms r JOIN "
      "simulation_room_members m ON m.room_id = r.id WHERE m.user_id = ? AND r.created_ms >= ?",
      {userId, sinceMs});
  return rows.empty() || !rows[0][0].is_number() ? 0 : rows[0][0].get<long long>();
}

// Must run before the room is inserted, or the new room's questions would be counted twice. The
// limit itself may be reached: with 290 opened today a draw of 10 passes and one of 11 is refused.
void simCheckLimits(CallContext& ctx, const std::string& userId, long long count) {
  const long long now = ctx.nowMs();
  const long long day = brasiliaDayIndex(now);
  // The day index counts local days, so subtracting the offset turns local midnight back into a
  // UTC instant that created_ms can be compared with.
  const long long dayStart = day * kDayMs - kBrasiliaOffsetMs;
  if (simQuestionsOpenedSince(ctx, userId, dayStart) + count > kSimDailyQuestions)
    simFail("question_daily_limit");
  // Day 0 of the epoch was a Thursday, so the first Sunday is day 3. The shift by 4 puts Sundays
  // on multiples of 7: days 3 to 9 give 3, and day 10 gives 10.
  const long long weekStartDay = ((day + 4) / 7) * 7 - 4;  // Sundays
  const long long weekStart = weekStartDay * kDayMs - kBrasiliaOffsetMs;
  // The week answers with the same error code as the day; the scope field is what tells the two
  // apart.
  if (simQuestionsOpenedSince(ctx, userId, weekStart) + count > kSimWeeklyQuestions)
    throw Json{{"success", false}, {"error", "question_daily_limit"}, {"scope", "week"}};
}

bool simInActiveExam(CallContext& ctx, const std::string& userId) {
  // The room must be running and the user's own row in progress, so having handed in, or sitting
  // in a waiting room, does not block a new exam.
  auto rows = ctx.db().query(
      "SELECT r.started_ms, r.duration_seconds, r.simulation_config FROM simulation_room_members m "
      "JOIN simulation_rooms r ON r.id = m.room_id WHERE m.user_id = ? AND m.status = "
      "'in_progress' AND r.status = 'started'",
      {userId});
  for (const auto& row : rows) {
    // The demo student's seeded exam to resume leaves every other flow open to try.
    Json config =
        row[2].is_string() ? Json::parse(row[2].get<std::string>(), nullptr, false) : row[2];
    if (config.is_object() && config.value("demo_resume", false)) continue;
    // The clock is checked as well as the status, because a room whose time has run out can still
    // say started until somebody hands in or it is released. No grace is added here.
    if (row[0].is_number() && row[1].is_number() &&
        ctx.nowMs() < row[0].get<long long>() + row[1].get<long long>() * 1000)
      return true;
  }
  return false;
}

// Checks a `p_config` and returns it normalised.
Json simCheckConfig(CallContext& ctx, const SimBank& bank, const Json& config) {
  // The order of the checks decides which error code a configuration with several problems gets.
  // It covers what a caller sends to create_room; the practice exams build their own configuration
  // and do not pass through here.
  if (!config.is_object()) simFail("invalid_config");
  const Json* type = simField(config, "simulation_type");
  if (!type || !type->is_string() || (*type != "olympiad" && *type != "enem"))
    simFail("invalid_config");
  const Json* title = simField(config, "title");
  if (!title || !title->is_string()) simFail("title_invalid");
  // The length is measured after trimming, so a title of spaces counts as 0. Invalid UTF-8 counts
  // as -1 and fails the same lower bound.
  const long long titleLength = simUtf8Length(simTrim(title->get<std::string>()));
  if (titleLength < 3 || titleLength > 100) simFail("title_invalid");
  const auto count = simWhole(config, "question_count");
  if (!count || *count < 1 || *count > kSimMaxQuestions) simFail("question_count_invalid");
  const auto duration = simWhole(config, "duration_seconds");
  // At least a minute per question and at most six hours: 10 questions need 600 seconds or more,
  // and 90 questions need 5,400.
  if (!duration || *duration < *count * 60 || *duration > 6 * 3600) simFail("duration_invalid");
  auto members = simInt(config, "max_members");
  if (!members || *members < 1 || *members > kSimMaxMembers) simFail("invalid_config");
  const Json* modeValue = simField(config, "mode");
  const std::string mode = modeValue && modeValue->is_string() ? modeValue->get<std::string>() : "";
  // The practice mode is not on this list; only the server's own follow-up exams carry it.
  if (mode != "classic" && mode != "lightning" && mode != "duel" && mode != "official")
    simFail("invalid_config");
  // A lightning exam has 5 to 10 questions and lasts exactly 10 or 15 minutes. The general minimum
  // above still fits: 10 questions need 600 seconds, the shorter of the two.
  if (mode == "lightning" && (*count < 5 || *count > 10 || (*duration != 600 && *duration != 900)))
    simFail("mode_invalid");
  if (mode == "duel" && *members != 2) simFail("mode_invalid");
  if (mode == "official" && !simField(config, "exam")) simFail("invalid_config");
  if (const Json* message = simField(config, "message")) {
    if (!message->is_string()) simFail("message_invalid");
    const std::string text = simTrim(message->get<std::string>());
    // The message is limited to 140 characters after trimming and may not carry a contact. The
    // negative length of invalid text is tested apart, since it would pass the upper bound.
    if (simUtf8Length(text) < 0 || simUtf8Length(text) > 140 || simHasContact(text))
      simFail("message_invalid");
  }
  for (const char* key : {"show_progress", "shuffle_alternatives"})
    if (const Json* v = simField(config, key); v && !v->is_boolean()) simFail("invalid_config");
  if (const Json* order = simField(config, "order"))
    if (!order->is_string() || (*order != "random" && *order != "progressive"))
      simFail("invalid_config");
  // Called for its check alone: it ends the call if the year is present but not a whole number,
  // and the value itself is read later by the draw.
  simInt(config, "year");
  if (*type == "olympiad") {
    const Json* id = simField(config, "olympiad_id");
    // The name map covers the olympiads in the bank file, even one without objective questions.
    // That one passes here and fails later in the draw.
    if (!id || !id->is_string() || !bank.olympiadNames.count(id->get<std::string>()))
      simFail("olympiad_not_found");
    simInt(config, "level");
    simInt(config, "stage");
  } else {
    static const std::set<std::string> known{"ciencias-humanas", "ciencias-natureza", "linguagens",
                                             "matematica"};
    if (const Json* d = simField(config, "disciplines")) {
      if (!d->is_array()) simFail("invalid_config");
      for (const auto& k : *d)
        if (!k.is_string() || !known.count(k.get<std::string>())) simFail("invalid_config");
    }
    if (const Json* l = simField(config, "language"))
      if (!l->is_string() || (*l != "ingles" && *l != "espanhol")) simFail("invalid_config");
  }
  // This applies in whatever mode an exam is given. Only the year is required; an absent level or
  // stage then counts as no filter, and an absent day as the first.
  if (const Json* exam = simField(config, "exam")) {
    if (!exam->is_object() || !simField(*exam, "year") || !(*exam)["year"].is_number_integer())
      simFail("invalid_config");
  }
  (void)ctx;
  // The configuration is returned as it came in. The title, for example, is still untrimmed here
  // and is trimmed when the room is created.
  return config;
}

// Creates a room with its drawn questions; the creator is its host (and only member when solo).
Json simCreateRoom(CallContext& ctx, const SimBank& bank, const std::string& userId,
                   const Json& config, std::vector<const SimBankQuestion*> drawn) {
  // Writes the room and its first member and checks nothing itself. The callers have to check the
  // running exam and the question limits before calling, and the list they pass must be the one
  // counted against those limits.
  const long long now = ctx.nowMs();
  Json refs = Json::array();
  // The order of this list is the order of the exam. Answers are stored by position in it, so it
  // must stay as it is once the room exists.
  for (const auto* q : drawn) refs.push_back(simKey(*q));
  const long long members = config.value("max_members", 1LL);
  Json room = Json::object();
  room["host_id"] = userId;
  room["code"] = simNewCode(ctx);
  room["title"] = simTrim(config.value("title", "Simulado"));
  room["simulation_type"] = config.value("simulation_type", "olympiad");
  room["mode"] = config.value("mode", "classic");
  // Solo too: the owner starts it from the waiting room.
  room["status"] = "waiting";
  room["max_members"] = members;
  room["show_progress"] = config.value("show_progress", true);
  room["duration_seconds"] = config.value("duration_seconds", 3600LL);
  // When 20 were asked for and the bank had 12, the room says 12. The daily and weekly limits sum
  // this column, so they count what was really handed out.
  room["question_count"] = static_cast<long long>(drawn.size());
  // The room's screens read the count from its configuration: the exam drawn, not the one asked.
  Json storedConfig = config;
  storedConfig["question_count"] = room["question_count"];
  room["simulation_config"] = storedConfig;
  room["current_members_count"] = 1;
  room["questions"] = refs;
  // The start of the question limits' day and week is compared with this number, while expires_at,
  // two hours later, is written as a timestamp.
  room["created_ms"] = now;
  room["expires_at"] = Backend::isoFromMs(now + 2 * 3'600'000);
  Json stored = ctx.insert("simulation_rooms", room);
  // The member row needs the id that the insert gave the room, so the room has to be stored first.
  Json member = Json::object();
  member["room_id"] = stored["id"];
  member["user_id"] = userId;
  member["role"] = "host";
  member["status"] = "waiting";
  member["answers"] = Json::object();
  ctx.insert("simulation_room_members", member);
  (void)bank;
  return stored;
}

// The shared reply of the calls that create a room. The focus list names the subjects of a
// practice exam and stays empty for the others; the already flag is false in each of them.
Json simCreateReply(const Json& room, Json focus = Json::array()) {
  return Json{{"success", true},      {"room_id", room["id"]},
              {"code", room["code"]}, {"is_solo", room.value("max_members", 1LL) <= 1},
              {"already", false},     {"focus", std::move(focus)}};
}

// Checks come first, then the draw, then the limits, then the writing, so a refused call has
// stored nothing. The limits wait for the draw because the draw decides how many questions there
// are.
Json simCreateRoomProc(CallContext& ctx, const SimBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const Json* raw = simField(params, "p_config");
  if (!raw) simFail("invalid_config");
  Json config = simCheckConfig(ctx, bank, *raw);
  const bool solo = config.value("max_members", 1LL) <= 1;
  if (simInActiveExam(ctx, userId)) simFail("already_in_active_simulation");
  if (!solo) {
    // Counts the waiting rooms the user hosts, solo ones included, though creating a solo room
    // skips this test. With two waiting a third is allowed; with three the call is refused.
    auto open = ctx.db().query(
        "SELECT COUNT(*) FROM simulation_rooms WHERE host_id = ? AND status = 'waiting'", {userId});
    if (!open.empty() && open[0][0].get<long long>() >= kSimMaxOpenRooms)
      simFail("too_many_active_rooms");
  }
  std::mt19937 rng = simRng(userId + std::to_string(ctx.nowMs()));
  auto drawn = simDraw(bank, config, rng);
  simCheckLimits(ctx, userId, static_cast<long long>(drawn.size()));
  return simCreateReply(simCreateRoom(ctx, bank, userId, config, std::move(drawn)));
}

// ---- questions of a room

std::string simFigureUrl(CallContext& ctx, const std::string& file) {
  return ctx.baseUrl() + "/assets/questions/" + file;
}

// Builds what a student sees during the exam, so it must not carry the correct answer. Both kinds
// of question give the same set of keys, with null, 0 or an empty list where a key does not apply.
Json simQuestionJson(CallContext& ctx, const SimBank& bank, const SimBankQuestion& q, int order) {
  Json alternatives = Json::array();
  int i = 0;
  for (const auto& a : q.alternatives)
    alternatives.push_back(
        Json{{"id", a.id}, {"text", a.text}, {"image_url", nullptr}, {"order_index", i++}});
  Json out = Json::object();
  // ENEM ids go out as numbers and olympiad ids as text, the same rule as in the results, the
  // answer key and the raw rows.
  out["id"] = q.enem ? Json(std::stoll(q.id)) : Json(q.id);
  out["order"] = order;
  out["statement"] = q.statement;
  out["year"] = q.year;
  out["level"] = q.level;
  out["stage"] = q.enem ? 0 : q.stage;
  out["question_type"] = q.questionType;
  out["difficulty"] = q.difficulty;
  out["olympiad_id"] = q.enem ? Json(nullptr) : Json(q.olympiadId);
  out["alternatives"] = std::move(alternatives);
  Json assets = Json::array(), files = Json::array();
  int k = 0;
  // Figures go out in one of two lists: plain addresses under files for ENEM, and objects with
  // type and position under assets for olympiads. The other list stays empty.
  for (const auto& f : q.figures) {
    if (q.enem)
      files.push_back(simFigureUrl(ctx, f));
    else
      assets.push_back(
          Json{{"url", simFigureUrl(ctx, f)}, {"type", "image"}, {"order_index", k++}});
  }
  out["assets"] = std::move(assets);
  out["files"] = std::move(files);
  out["simulation_type"] = q.enem ? "enem" : "olympiad";
  out["discipline"] = q.enem ? Json(q.discipline) : Json(nullptr);
  out["language"] = q.language ? Json(*q.language) : Json(nullptr);
  (void)bank;
  return out;
}

// Turns the stored keys back into questions, in exam order. A key the bank does not know is
// skipped and a list that is not an array gives no questions. Scoring, results and merging number
// the questions by this result, so they agree with each other.
std::vector<const SimBankQuestion*> simRoomQuestions(const SimBank& bank, const Json& room) {
  std::vector<const SimBankQuestion*> out;
  const Json& refs = room["questions"];
  if (!refs.is_array()) return out;
  for (const auto& r : refs)
    if (const auto* q = bank.find(r.get<std::string>())) out.push_back(q);
  return out;
}

Json simGetRoomQuestions(CallContext& ctx, const SimBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = simRoom(ctx, simRoomIdParam(params));
  Json member = simMember(ctx, room["id"], userId);
  // Only a waiting room is refused, so the questions can be fetched in the seconds between the
  // announced start and the start itself, when saves are still turned away.
  if (room["status"] == "waiting") simFail("simulation_not_started");
  Json questions = Json::array();
  int order = 1;
  for (const auto* q : simRoomQuestions(bank, room))
    questions.push_back(simQuestionJson(ctx, bank, *q, order++));
  Json mine = Json::array();
  // Kept in a named value because items() refers to the map it walks; a temporary would be gone
  // before the loop ran.
  const Json answers = simAnswerMap(member);
  for (const auto& [key, state] : answers.items()) {
    Json entry = state;
    // The position leaves its place as a key and joins the entry as a number, the form in which
    // the client sends changes back.
    entry["order"] = std::stoll(key);
    mine.push_back(entry);
  }
  return Json{{"success", true},
              {"questions", questions},
              {"started_at", room["started_at"]},
              {"duration_seconds", room["duration_seconds"]},
              {"my_answers", mine},
              {"my_status", member["status"]},
              {"show_progress", room["show_progress"]},
              {"server_now", ctx.nowIso()},
              {"title", room["title"]},
              {"code", room["code"]},
              {"max_members", room["max_members"]}};
}

// Folds `p_changes` into the member's answers; a stored change is replaced only by a higher
// sequence number, and time never goes down.
Json simMergeChanges(const Json& stored, const Json* changes,
                     const std::vector<const SimBankQuestion*>& questions) {
  // Works on a copy and throws at the first bad entry, so one invalid change rejects the whole
  // list and the stored answers stay as they were. A caller that sends no changes gets the stored
  // map back.
  const auto questionCount = static_cast<long long>(questions.size());
  Json answers = stored;
  if (!changes) return answers;
  if (!changes->is_array()) simFail("invalid_answers");
  // Bounds the list by the length of the exam. The same question may still appear twice in a list
  // that fits, and its entries are then applied in turn under the sequence rule.
  if (static_cast<long long>(changes->size()) > questionCount) simFail("too_many_answers");
  for (const auto& e : *changes) {
    if (!e.is_object() || !e.contains("order") || !e["order"].is_number_integer() ||
        !e.contains("seq") || !e["seq"].is_number_integer())
      simFail("invalid_answers");
    const long long order = e["order"].get<long long>();
    if (order < 1 || order > questionCount) simFail("invalid_answers");
    const Json& choice = e.contains("choice") ? e["choice"] : Json(nullptr);
    const Json& elim = e.contains("elim") ? e["elim"] : Json::array();
    if (!(choice.is_null() || choice.is_string()) || !elim.is_array()) simFail("invalid_answers");
    // A choice is one of the question's own alternatives.
    if (choice.is_string()) {
      // Positions count from 1 and the vector from 0. The range check above has to come before
      // this access.
      const auto& alternatives = questions[static_cast<std::size_t>(order - 1)]->alternatives;
      if (std::none_of(alternatives.begin(), alternatives.end(),
                       [&](const SimAlternative& a) { return a.id == choice.get<std::string>(); }))
        simFail("invalid_answers");
    }
    for (const auto& x : elim)
      if (!x.is_string()) simFail("invalid_answers");
    const long long seq = e["seq"].get<long long>();
    const long long secs =
        e.contains("secs") && e["secs"].is_number() ? e["secs"].get<long long>() : 0;
    const std::string key = std::to_string(order);
    Json current = answers.contains(key) ? answers[key] : Json::object();
    const long long currentSeq = current.value("seq", 0LL);
    const long long currentSecs = current.value("seconds", 0LL);
    // With 5 stored, a change numbered 4 or 5 leaves the choice alone and 6 replaces it. Sending
    // the same list again therefore changes nothing, and a delayed older packet cannot undo a
    // newer answer.
    if (seq > currentSeq) {
      current["choice"] = choice;
      current["eliminated"] = elim;
      current["flagged"] = e.contains("flag") && e["flag"].is_boolean() && e["flag"].get<bool>();
      current["seq"] = seq;
    }
    // The time is merged apart from the sequence number: 40 seconds stored and 25 sent stay 40,
    // while 55 sent become 55, even from a change whose choice is ignored. The zero keeps negative
    // values out.
    current["seconds"] = std::max({currentSecs, secs, 0LL});
    // A first change numbered 0 does not pass the sequence test and would leave an entry with just
    // its time. The blank fields are filled in because readers take the choice from an existing
    // entry without checking that it is there.
    if (!current.contains("choice")) {
      current["choice"] = nullptr;
      current["eliminated"] = Json::array();
      current["flagged"] = false;
      current["seq"] = currentSeq;
    }
    answers[key] = current;
  }
  return answers;
}

// Counts entries whose choice is text. A question that was opened, flagged or cleared again has an
// entry with a null choice and does not count.
long long simAnsweredCount(const Json& answers) {
  long long n = 0;
  for (const auto& [k, v] : answers.items())
    if (v.contains("choice") && v["choice"].is_string()) ++n;
  return n;
}

// Status checks shared by the two sends; returns the member row.
Json simCheckRunning(CallContext& ctx, const Json& room, const std::string& userId) {
  Json member = simMember(ctx, room["id"], userId);
  // The hand-in is tested before the closed room: after the last hand-in both are true, and the
  // student should hear that the exam was already submitted.
  if (member["status"] == "submitted") simFail("simulation_already_submitted");
  if (simClosedStatus(room.value("status", ""))) simFail("room_closed");
  if (room["status"] == "waiting") simFail("simulation_not_started");
  // The start is announced a few seconds ahead: nothing is taken before it.
  const Json started = room.contains("started_ms") ? room["started_ms"] : Json(nullptr);
  if (!started.is_number_integer() || ctx.nowMs() < started.get<long long>())
    simFail("simulation_not_started");
  return member;
}

Json simSaveAnswers(CallContext& ctx, const SimBank& bank, const Json& params) {
  // Raised as a database error and not as a failure reply, so it passes the wrapper's catch and
  // reaches the client as a failed request with status 503.
  if (simOutage()) throw PgError("08006", "servidor indisponível", 503);
  const std::string& userId = ctx.requireUser();
  Json room = simRoom(ctx, simRoomIdParam(params));
  Json member = simCheckRunning(ctx, room, userId);
  // For an exam of 1,800 seconds a save is taken up to and including 1,830 seconds after the
  // start.
  if (ctx.nowMs() > simDeadlineMs(room) + kSimDeadlineGraceMs) simFail("deadline_passed");
  Json answers = simMergeChanges(simAnswerMap(member), simField(params, "p_changes"),
                                 simRoomQuestions(bank, room));
  // The count is stored beside the answers so that other members can be shown the progress while
  // the answers themselves are held back.
  ctx.update("simulation_room_members", Json{{"room_id", room["id"]}, {"user_id", userId}},
             Json{{"answers", answers}, {"answered_count", simAnsweredCount(answers)}});
  // The saved number is how many changes came in, including those that an equal or higher stored
  // sequence number left without effect.
  const Json* changes = simField(params, "p_changes");
  return Json{{"success", true},
              {"saved", changes ? changes->size() : 0},
              {"answered", simAnsweredCount(answers)},
              {"server_now", ctx.nowIso()}};
}

// ---- scoring

struct SimScore {
  long long correct = 0, total = 0, pct = 0;
};

// Walks the exam's questions and not the answers, so a blank counts like a wrong answer and the
// total is the exam's length. 5 right of 8 is 62.5 percent and rounds to 63.
SimScore simScoreOf(const SimBank& bank, const Json& room, const Json& answers) {
  SimScore s;
  const auto questions = simRoomQuestions(bank, room);
  s.total = static_cast<long long>(questions.size());
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const std::string key = std::to_string(i + 1);
    if (!answers.contains(key)) continue;
    const Json& choice = answers[key]["choice"];
    if (choice.is_string() && choice.get<std::string>() == questions[i]->correct) ++s.correct;
  }
  // An exam whose questions the bank no longer knows has a total of 0 and scores 0 rather than
  // dividing by it.
  s.pct = s.total == 0 ? 0 : static_cast<long long>(std::lround(100.0 * s.correct / s.total));
  return s;
}

// Adds one finished exam to the running totals, creating the row on the first. It cannot tell a
// repeat from a new exam, so it has to run once per hand-in. The best score only rises.
void simAddStats(CallContext& ctx, const std::string& userId, long long xp, long long pct,
                 long long atMs) {
  Json rows = ctx.select("user_simulation_stats", Json{{"user_id", userId}});
  if (rows.empty()) {
    ctx.insert("user_simulation_stats", Json{{"user_id", userId},
                                             {"completed_simulations", 1},
                                             {"total_xp", xp},
                                             {"best_score_pct", pct},
                                             {"last_finished_at", Backend::isoFromMs(atMs)}});
    return;
  }
  const Json& r = rows[0];
  ctx.update("user_simulation_stats", Json{{"user_id", userId}},
             Json{{"completed_simulations", r.value("completed_simulations", 0LL) + 1},
                  {"total_xp", r.value("total_xp", 0LL) + xp},
                  {"best_score_pct", std::max(r.value("best_score_pct", 0LL), pct)},
                  {"last_finished_at", Backend::isoFromMs(atMs)}});
}

// The exam's XP joins the student's total, and so her level, as every other XP does.
void simCreditProfileXp(CallContext& ctx, const std::string& userId, long long xp) {
  if (xp <= 0) return;
  Json profile = ctx.select("user_profiles", Json{{"user_id", userId}});
  if (profile.empty()) return;
  const long long total = profile[0].value("xp", 0LL) + xp;
  // The level is worked out afresh from the new total. With 100 XP, 25 and 100 are reached and 225
  // is not, so the loop stops at level 3; with 99 it stops at 2.
  long long level = 1;
  while (25 * level * level <= total) ++level;  // level L begins at 25 (L - 1)^2
  ctx.update("user_profiles", Json{{"user_id", userId}},
             Json{{"xp", total}, {"level", level}, {"updated_at", ctx.nowIso()}});
}

// One row per question of a handed-in exam, in exam order: what the statistics add up in SQL.
// A choice that is missing or not a text is a blank (null); rightness is judged at the hand-in,
// as the score is. The hand-in time and the exam's kind are copied in, so the history filters
// read nothing else.
void simRecordAnswers(CallContext& ctx, const SimBank& bank, const Json& room,
                      const std::string& memberId, const std::string& userId, const Json& answers,
                      const std::string& finishedAt) {
  Db& db = ctx.db();
  // Older rows of this member go first. The key is member and position, so recording the same exam
  // again replaces its rows instead of colliding with them.
  db.query("DELETE FROM simulation_answers WHERE member_id = ?", {memberId});
  const auto questions = simRoomQuestions(bank, room);
  const bool enem = room["simulation_type"].is_string() && room["simulation_type"] == "enem";
  for (std::size_t i = 0; i < questions.size(); ++i) {
    // A question without an entry still gets its row, with a null choice, 0 seconds and not right,
    // so the rows per exam match its question count.
    const std::string key = std::to_string(i + 1);
    Json choice = nullptr;
    long long seconds = 0;
    if (answers.is_object() && answers.contains(key) && answers[key].is_object()) {
      const Json& state = answers[key];
      if (state.contains("choice") && state["choice"].is_string() &&
          !state["choice"].get_ref<const std::string&>().empty())
        choice = state["choice"];
      if (state.contains("seconds") && state["seconds"].is_number())
        seconds = state["seconds"].get<long long>();
    }
    const bool right = choice.is_string() && choice.get<std::string>() == questions[i]->correct;
    db.query(
        "INSERT INTO simulation_answers (member_id, user_id, room_id, position, question_key, "
        "choice, is_correct, seconds, finished_at, enem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {memberId, userId, room["id"], static_cast<long long>(i + 1), simKey(*questions[i]), choice,
         right, seconds, finishedAt, enem});
  }
}

// The handed-in members of a room in their places: the higher score first, the quicker one on
// a tie.
std::vector<Json> simRanked(const Json& members) {
  // Returns copies of the member rows. Members equal in score and time keep the order of the rows
  // and still get different places, because a place is the index plus one.
  std::vector<Json> ranked;
  for (const auto& m : members)
    if (m["status"] == "submitted") ranked.push_back(m);
  std::stable_sort(ranked.begin(), ranked.end(), [](const Json& a, const Json& b) {
    if (a.value("score_pct", 0LL) != b.value("score_pct", 0LL))
      return a.value("score_pct", 0LL) > b.value("score_pct", 0LL);
    return a.value("time_spent", 0LL) < b.value("time_spent", 0LL);
  });
  return ranked;
}

long long simPlacementXp(long long rank) {
  return rank == 1 ? 30 : rank == 2 ? 20 : rank == 3 ? 10 : 0;
}

// A room with rivals pays the podium's XP once, as it closes with its results out: it joins
// the member's exam XP, her statistics and her profile.
void simCreditPlacements(CallContext& ctx, const Json& room) {
  // Read afresh from the table, so the scores just written by the last hand-in are included. A
  // room opened for several where only one member remains pays nothing.
  const Json members = simListedMembers(ctx, room);
  if (members.size() <= 1) return;
  const std::vector<Json> ranked = simRanked(members);
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const long long xp = simPlacementXp(static_cast<long long>(i + 1));
    // From the fourth place on there is nothing to pay, so the loop can stop instead of skipping.
    if (xp <= 0) break;
    const std::string uid = ranked[i]["user_id"];
    // Added on top of the exam XP in the row. Running this twice for a room would pay twice, so
    // the callers have to close a room just once.
    ctx.update("simulation_room_members", Json{{"room_id", room["id"]}, {"user_id", uid}},
               Json{{"xp_earned", ranked[i].value("xp_earned", 0LL) + xp}});
    Json stats = ctx.select("user_simulation_stats", Json{{"user_id", uid}});
    if (!stats.empty())
      ctx.update("user_simulation_stats", Json{{"user_id", uid}},
                 Json{{"total_xp", stats[0].value("total_xp", 0LL) + xp}});
    simCreditProfileXp(ctx, uid, xp);
  }
}

void simFinishRoom(CallContext& ctx, const Json& room, long long atMs) {
  // The status is written before the placements are paid. Both the last hand-in and the release of
  // a lapsed room come through here, each after making sure that the room is still to be closed.
  ctx.update("simulation_rooms", Json{{"id", room["id"]}},
             Json{{"status", "finished"}, {"finished_at", Backend::isoFromMs(atMs)}});
  simCreditPlacements(ctx, room);
}

// Scores one member's hand-in; closes the room when everybody has handed in.
Json simSubmitMember(CallContext& ctx, const SimBank& bank, const Json& room,
                     const std::string& userId, const Json& answers, bool timedOut,
                     long long atMs) {
  // The shared end of an exam for the student's own hand-in, the release of lapsed rooms, the seed
  // and the test procedure. It does not check whether the member has already handed in; callers
  // must, or the XP and the statistics would be added twice.
  SimScore score = simScoreOf(bank, room, answers);
  // Kept between 0 and the exam's duration: a hand-in 1,860 seconds into an exam of 1,800 counts
  // as 1,800. This time breaks ties in the ranking, so the grace does not cost places.
  const long long spent = std::clamp<long long>((atMs - room.value("started_ms", atMs)) / 1000, 0,
                                                room.value("duration_seconds", 0LL));
  // Ten per right answer and a bonus of 20 from 70 percent on. 6 right of 8 is 75 percent and
  // earns 80; 5 of 8 is 63 percent and earns 50.
  const long long xp = score.correct * 10 + (score.pct >= 70 ? 20 : 0);
  // The submitted status must be in the table before the query for members still open, or this
  // member would count as open and the room would stay unfinished.
  ctx.update("simulation_room_members", Json{{"room_id", room["id"]}, {"user_id", userId}},
             Json{{"answers", answers},
                  {"answered_count", simAnsweredCount(answers)},
                  {"status", "submitted"},
                  {"correct", score.correct},
                  {"score_pct", score.pct},
                  {"time_spent", spent},
                  {"xp_earned", xp},
                  {"timed_out", timedOut},
                  {"finished_at", Backend::isoFromMs(atMs)}});
  auto memberIds =
      ctx.db().query("SELECT id FROM simulation_room_members WHERE room_id = ? AND user_id = ?",
                     {room["id"], userId});
  if (!memberIds.empty() && memberIds[0][0].is_string())
    simRecordAnswers(ctx, bank, room, memberIds[0][0].get<std::string>(), userId, answers,
                     Backend::isoFromMs(atMs));
  // The statistics row has to exist before the room is closed, because the podium's XP is added
  // only to a row that is already there.
  simAddStats(ctx, userId, xp, score.pct, atMs);
  simCreditProfileXp(ctx, userId, xp);
  // Removed members never hand in: they do not hold the room's results back.
  auto left = ctx.db().query(
      "SELECT COUNT(*) FROM simulation_room_members WHERE room_id = ? AND status NOT IN "
      "('submitted', 'kicked')",
      {room["id"]});
  // The count covers waiting members as well as those in progress. When it reaches 0 this hand-in
  // was the last one, and it closes the room and pays the podium within the same call.
  const bool allDone = left.empty() || left[0][0].get<long long>() == 0;
  std::string status = room.value("status", "started");
  if (allDone) {
    status = "finished";
    simFinishRoom(ctx, room, atMs);
  }
  return Json{{"success", true}, {"all_done", allDone}, {"room_status", status}};
}

// A started multiplayer room whose time is over (with the grace a late hand-in still gets)
// releases its results: whoever has not handed in is handed in as timed out with what was saved,
// which closes the room; its row's change reaches every member on the room channel.
bool simReleaseIfLapsed(CallContext& ctx, const SimBank& bank, const Json& room) {
  // Solo exams are handed in by their own screen, also after the time ran out.
  if (room.value("status", "") != "started" || room.value("max_members", 1LL) <= 1 ||
      !room.contains("started_ms") || !room["started_ms"].is_number_integer())
    return false;
  const long long deadline = simDeadlineMs(room);
  // An exam of 1,800 seconds is released once more than 1,920 seconds have passed since its start.
  // The wait covers the time in which a student's own hand-in may still bring changes.
  if (ctx.nowMs() <= deadline + kSimSubmitGraceMs) return false;
  auto open = ctx.db().query(
      "SELECT user_id FROM simulation_room_members WHERE room_id = ? AND status NOT IN "
      "('submitted', 'kicked')",
      {room["id"]});
  for (const auto& row : open) {
    const std::string uid = row[0].get<std::string>();
    Json rows =
        ctx.select("simulation_room_members", Json{{"room_id", room["id"]}, {"user_id", uid}});
    if (rows.empty()) continue;
    // Handed in as of the deadline and not of now, so the time spent is the full duration however
    // late the release runs.
    simSubmitMember(ctx, bank, room, uid, simAnswerMap(rows[0]), true, deadline);
  }
  // The room is read again because the last of the hand-ins above normally closes it. It is
  // finished here just when nobody was left to hand in, for example after the last open member was
  // removed, and so the podium is not paid twice.
  Json now = ctx.select("simulation_rooms", Json{{"id", room["id"]}});
  if (!now.empty() && now[0].value("status", "") == "started") simFinishRoom(ctx, room, deadline);
  return true;
}

// Runs over the rooms marked as started; the release itself decides which of them have lapsed, so
// calling this often does no harm.
void simReleaseLapsedRooms(CallContext& ctx, const SimBank& bank) {
  for (const auto& room : ctx.select("simulation_rooms", Json{{"status", "started"}}))
    simReleaseIfLapsed(ctx, bank, room);
}

Json simFinish(CallContext& ctx, const SimBank& bank, const Json& params) {
  if (simOutage()) throw PgError("08006", "servidor indisponível", 503);
  const std::string& userId = ctx.requireUser();
  Json room = simRoom(ctx, simRoomIdParam(params));
  // Refuses a second hand-in and a closed room but has no deadline test, so an exam whose time is
  // over can still be handed in with what was saved.
  Json member = simCheckRunning(ctx, room, userId);
  Json answers = simAnswerMap(member);
  // Changes that arrive long after the end do not count; the hand-in itself still does.
  if (ctx.nowMs() <= simDeadlineMs(room) + kSimSubmitGraceMs)
    answers = simMergeChanges(answers, simField(params, "p_changes"), simRoomQuestions(bank, room));
  // Whether the time ran out is taken from what the client says. A value that is absent or not a
  // boolean counts as no.
  const Json* timed = simField(params, "p_timed_out");
  return simSubmitMember(ctx, bank, room, userId, answers,
                         timed && timed->is_boolean() && timed->get<bool>(), ctx.nowMs());
}

Json simLiveProgress(CallContext& ctx, const SimBank&, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = simRoom(ctx, simRoomIdParam(params));
  // Called for its check alone: it ends the call for somebody who is not in the room.
  simMember(ctx, room["id"], userId);
  // When the host has turned the progress off the reply says so and holds no member list, so
  // nothing can be read from it.
  if (!room.value("show_progress", true)) return Json{{"success", true}, {"hidden", true}};
  Json members = Json::array();
  for (const auto& m : simListedMembers(ctx, room)) {
    const std::string uid = m["user_id"];
    members.push_back(Json{{"user_id", uid},
                           {"name", simUserName(ctx, uid)},
                           {"avatar_config", simAvatar(ctx, uid)},
                           {"answered", simAnsweredCount(simAnswerMap(m))},
                           {"finished", m["status"] == "submitted"},
                           {"is_me", uid == userId}});
  }
  return Json{{"success", true}, {"members", members}};
}

// ---- results and the answer key

std::optional<std::string> simMedal(long long pct) {
  if (pct >= 90) return "gold";
  if (pct >= 70) return "silver";
  if (pct >= 50) return "bronze";
  return std::nullopt;
}

// The percentage a student is expected to reach on these questions, from their difficulty.
long long simExpectedPct(const std::vector<const SimBankQuestion*>& questions) {
  // Averages an expected percentage per question: difficulty 5 gives 55 and difficulty 1 gives 87.
  // Difficulty 10 would give 15 and is raised to 20, and nothing goes above 90.
  if (questions.empty()) return 0;
  double sum = 0;
  for (const auto* q : questions) sum += std::clamp(95 - q->difficulty * 8, 20, 90);
  return static_cast<long long>(std::lround(sum / static_cast<double>(questions.size())));
}

// The gate for the results, the answer key and the practice from a room: the caller must belong to
// the room and have handed in.
Json simSubmittedMember(CallContext& ctx, const Json& room, const std::string& userId) {
  Json member = simMember(ctx, room["id"], userId);
  if (member["status"] != "submitted") simFail("simulation_not_submitted");
  return member;
}

Json simResults(CallContext& ctx, const SimBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = simRoom(ctx, simRoomIdParam(params));
  // A lapsed room is released first, and the room is loaded again to see its new status. The
  // member row is read after that, so a caller who was just handed in as timed out gets the
  // results at once.
  if (simReleaseIfLapsed(ctx, bank, room)) room = simRoom(ctx, room["id"].get<std::string>());
  Json member = simSubmittedMember(ctx, room, userId);
  const auto questions = simRoomQuestions(bank, room);
  const Json answers = simAnswerMap(member);
  // While this is true the reply must not give away right answers: the score, the key and the
  // medal are left out, and each answer is marked as not correct. A solo exam does not wait for
  // anybody.
  const bool waiting = room["status"] != "finished" && room.value("max_members", 1LL) > 1;
  Json list = Json::array();
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const std::string key = std::to_string(i + 1);
    // Blank questions are left out of the list, so its length is the number answered; the exam's
    // length is in the total.
    if (!answers.contains(key) || !answers[key]["choice"].is_string()) continue;
    const std::string choice = answers[key]["choice"];
    Json a =
        Json{{"question_number", static_cast<long long>(i + 1)},
             {"question_id",
              questions[i]->enem ? Json(std::stoll(questions[i]->id)) : Json(questions[i]->id)},
             {"alternative_id", choice},
             {"correct_alternative_id", waiting ? Json(nullptr) : Json(questions[i]->correct)},
             {"is_correct", !waiting && choice == questions[i]->correct},
             {"discipline", questions[i]->enem ? Json(questions[i]->discipline) : Json(nullptr)}};
    list.push_back(std::move(a));
  }
  Json members = simListedMembers(ctx, room);
  long long finished = 0;
  for (const auto& m : members)
    if (m["status"] == "submitted") ++finished;
  const long long pct = member.value("score_pct", 0LL);
  Json reply = Json{{"success", true},
                    {"correct", waiting ? Json(nullptr) : member["correct"]},
                    {"total", static_cast<long long>(questions.size())},
                    {"score_pct", waiting ? Json(nullptr) : Json(pct)},
                    {"room_title", room["title"]},
                    {"simulation_type", room["simulation_type"]},
                    {"time_spent", member["time_spent"]},
                    {"answers", list},
                    {"waiting_results", waiting},
                    {"room_status", room["status"]},
                    {"members_total", static_cast<long long>(members.size())},
                    {"members_finished", finished},
                    {"finished_at", member["finished_at"]},
                    {"xp_earned", member["xp_earned"]},
                    {"mode", room["mode"]},
                    {"expected_pct", simExpectedPct(questions)},
                    {"placement_xp", 0},
                    {"timed_out", member.value("timed_out", false)}};
  // The medal key is present only when there is a medal to show and the results are out.
  if (auto medal = simMedal(pct); medal && !waiting) reply["medal"] = *medal;
  // Goes by who is in the room and not by how many it was made for, so a group room with one
  // remaining member gets no standing.
  if (members.size() > 1 && !waiting) {
    const std::vector<Json> ranked = simRanked(members);
    long long rank = 0;
    Json podium = Json::array();
    bool tie = false;
    Json gap = nullptr;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      const std::string uid = ranked[i]["user_id"];
      if (uid == userId) rank = static_cast<long long>(i + 1);
      if (i < 3)
        podium.push_back(Json{{"user_id", uid},
                              {"name", simUserName(ctx, uid)},
                              {"score_pct", ranked[i].value("score_pct", 0LL)},
                              {"time_spent", ranked[i]["time_spent"]},
                              {"is_me", uid == userId}});
    }
    // Finds the best placed other member with the same score. The gap is their time minus the
    // caller's: 960 against 900 seconds gives 60, and -60 means that they were quicker.
    for (const auto& other : ranked) {
      if (other["user_id"] == userId || other.value("score_pct", -1LL) != pct) continue;
      tie = true;
      gap = other.value("time_spent", 0LL) - member.value("time_spent", 0LL);
      break;
    }
    const long long placementXp = simPlacementXp(rank);
    reply["standing"] = Json{{"rank", rank},
                             {"ranked_total", static_cast<long long>(ranked.size())},
                             {"podium", podium},
                             {"score_tie", tie},
                             {"tie_gap_seconds", gap}};
    reply["placement"] = rank;
    // Replaces the 0 set above. The earned XP already includes this amount, since the podium is
    // paid when the room closes, so a screen should not add the two.
    reply["placement_xp"] = placementXp;
  }
  return reply;
}

Json simAnswerKey(CallContext& ctx, const SimBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = simRoom(ctx, simRoomIdParam(params));
  Json member = simSubmittedMember(ctx, room, userId);
  const bool multiplayer = room.value("max_members", 1LL) > 1;
  // The key would tell the answers to members still writing, so a group exam has to be finished. A
  // solo exam needs just the hand-in.
  if (multiplayer && room["status"] != "finished") simFail("results_not_ready");
  const auto questions = simRoomQuestions(bank, room);
  const Json answers = simAnswerMap(member);
  Json members = simListedMembers(ctx, room);
  Json list = Json::array();
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const auto& q = *questions[i];
    const std::string key = std::to_string(i + 1);
    const Json state = answers.contains(key) ? answers[key] : Json::object();
    Json alternatives = Json::array();
    for (const auto& a : q.alternatives)
      alternatives.push_back(Json{{"id", a.id}, {"letter", a.letter}, {"text", a.text}});
    // Among the members who answered this question, the caller included: 3 right of 4 answers is
    // 75 percent. A question that nobody answered gives null and not 0.
    long long roomRight = 0, roomAnswered = 0;
    for (const auto& m : members) {
      const Json ma = simAnswerMap(m);
      if (!ma.contains(key) || !ma[key]["choice"].is_string()) continue;
      ++roomAnswered;
      if (ma[key]["choice"] == q.correct) ++roomRight;
    }
    const Json choice = state.contains("choice") ? state["choice"] : Json(nullptr);
    std::string context = q.statement;
    // The figures are appended to the statement as Markdown images, one per paragraph, so the text
    // and its pictures arrive in a single field.
    for (const auto& f : q.figures) context += "\n\n![Figura](" + simFigureUrl(ctx, f) + ")";
    list.push_back(
        Json{{"question_number", static_cast<long long>(i + 1)},
             {"question_id", q.enem ? Json(std::stoll(q.id)) : Json(q.id)},
             {"discipline", q.enem ? Json(q.discipline) : Json(nullptr)},
             {"year", q.year},
             {"context", context},
             {"alternatives", alternatives},
             {"selected_answer", choice},
             {"correct_answer", q.correct},
             {"is_correct", choice.is_string() && choice.get<std::string>() == q.correct},
             {"flagged", state.value("flagged", false)},
             {"eliminated", state.contains("eliminated") ? state["eliminated"] : Json::array()},
             {"my_seconds", state.value("seconds", 0LL)},
             {"room_correct_pct",
              multiplayer && roomAnswered > 0
                  ? Json(static_cast<long long>(std::lround(100.0 * roomRight / roomAnswered)))
                  : Json(nullptr)},
             {"room_answered", roomAnswered}});
  }
  return Json{{"success", true},
              {"room_title", room["title"]},
              {"simulation_type", room["simulation_type"]},
              {"correct", member.value("correct", 0LL)},
              {"total", static_cast<long long>(questions.size())},
              {"score_pct", member.value("score_pct", 0LL)},
              {"questions", list},
              {"is_multiplayer", multiplayer}};
}

// ---- follow-up exams

Json simPracticeConfig(const std::string& type, const std::string& olympiadId,
                       const std::string& title, long long count) {
  // Built by the server and stored without passing the configuration check. The callers of the
  // practice draw pass the number actually drawn as the count, so room and configuration agree.
  Json c = Json::object();
  c["simulation_type"] = type;
  c["title"] = title;
  c["question_count"] = count;
  // Two minutes per question but at least ten minutes: 3 questions get 600 seconds and 8 get 960.
  c["duration_seconds"] = std::max(count * 120, 600LL);
  c["max_members"] = 1;
  c["mode"] = "practice";
  if (type == "olympiad") {
    c["olympiad_id"] = olympiadId;
    c["level"] = 0;
    c["stage"] = 0;
  } else {
    // An empty list reads as no area filter in the draw.
    c["disciplines"] = Json::array();
  }
  return c;
}

// New questions on the given subjects, none of those in `seen`.
std::vector<const SimBankQuestion*> simPracticeDraw(const SimBank& bank, bool enem,
                                                    const std::set<std::string>& subjects,
                                                    const std::set<std::string>& seen,
                                                    std::mt19937& rng, std::size_t count) {
  // Selects by kind and subject alone, without year, level or olympiad. It can return fewer than
  // asked or nothing at all, and leaves it to the callers to refuse an empty result.
  std::vector<const SimBankQuestion*> pool;
  for (const auto& q : bank.questions)
    if (q.enem == enem && subjects.count(q.subject) && !seen.count(simKey(q))) pool.push_back(&q);
  std::shuffle(pool.begin(), pool.end(), rng);
  simKeepOnePerFamily(pool, count);
  return pool;
}

Json simFocusNames(const std::set<std::string>& subjects, bool enem) {
  static const std::map<std::string, std::string> areas{
      {"ciencias-humanas", "Ciências Humanas"},
      {"ciencias-natureza", "Ciências da Natureza"},
      {"linguagens", "Linguagens"},
      {"matematica", "Matemática"}};
  Json out = Json::array();
  // ENEM areas get their readable names; an olympiad subject, or an area not in the table, goes
  // out as it is stored.
  for (const auto& s : subjects) out.push_back(enem && areas.count(s) ? areas.at(s) : s);
  return out;
}

Json simPracticeFromRoom(CallContext& ctx, const SimBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = simRoom(ctx, simRoomIdParam(params));
  Json member = simSubmittedMember(ctx, room, userId);
  if (simInActiveExam(ctx, userId)) simFail("already_in_active_simulation");
  const auto questions = simRoomQuestions(bank, room);
  const Json answers = simAnswerMap(member);
  // One miss or blank is enough to put a whole subject on the practice list. The seen set covers
  // the whole old exam, right answers included, so none of its questions returns.
  std::set<std::string> missed, seen;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    seen.insert(simKey(*questions[i]));
    const std::string key = std::to_string(i + 1);
    const bool right = answers.contains(key) && answers[key]["choice"].is_string() &&
                       answers[key]["choice"].get<std::string>() == questions[i]->correct;
    if (!right) missed.insert(questions[i]->subject);
  }
  const bool enem = room["simulation_type"] == "enem";
  std::mt19937 rng = simRng(userId + room["id"].get<std::string>() + std::to_string(ctx.nowMs()));
  auto drawn = simPracticeDraw(bank, enem, missed, seen, rng, 8);
  // This test must stay ahead of the use of the first drawn question below, which needs a list
  // with something in it.
  if (missed.empty() || drawn.empty()) simFail("nothing_to_practice");
  simCheckLimits(ctx, userId, static_cast<long long>(drawn.size()));
  // The questions are picked by subject and may belong to several olympiads; the room is filed
  // under that of the first one.
  const std::string olympiadId = enem ? "" : drawn.front()->olympiadId;
  Json config = simPracticeConfig(enem ? "enem" : "olympiad", olympiadId,
                                  "Treino · " + room.value("title", "Simulado"),
                                  static_cast<long long>(drawn.size()));
  return simCreateReply(simCreateRoom(ctx, bank, userId, config, std::move(drawn)),
                        simFocusNames(missed, enem));
}

Json simRematch(CallContext& ctx, const SimBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = simRoom(ctx, simRoomIdParam(params));
  // Any member of the finished room may call this, not just its host. Whoever does becomes the
  // host of the new room.
  simMember(ctx, room["id"], userId);
  if (room.value("max_members", 1LL) <= 1) simFail("not_multiplayer");
  if (room["status"] != "finished") simFail("results_not_ready");
  // The stored configuration holds the number drawn the first time, so the new exam aims at the
  // same length.
  Json config = room["simulation_config"];
  std::set<std::string> seen;
  for (const auto& r : room["questions"]) seen.insert(r.get<std::string>());
  std::mt19937 rng = simRng(userId + std::to_string(ctx.nowMs()));
  std::vector<const SimBankQuestion*> drawn;
  try {
    // The first try leaves out the questions of the old room. It fails when no new question fits,
    // or when a named exam cannot reach its count; a free draw that is merely short is accepted.
    drawn = simDraw(bank, config, rng, seen);
  } catch (const Json&) {
    drawn = simDraw(bank, config, rng);  // the bank has no other questions: draw again
  }
  // Checked for the caller alone, though the new room will count towards the other members' limits
  // as well.
  simCheckLimits(ctx, userId, static_cast<long long>(drawn.size()));
  Json created = simCreateRoom(ctx, bank, userId, config, std::move(drawn));
  // The other members of the old room are in the new one, waiting for the host to start.
  for (const auto& m : simListedMembers(ctx, room)) {
    // The caller already has the host row that came with the new room, and a second row would list
    // them twice.
    if (m["user_id"] == userId) continue;
    ctx.insert("simulation_room_members", Json{{"room_id", created["id"]},
                                               {"user_id", m["user_id"]},
                                               {"role", "member"},
                                               {"status", "waiting"},
                                               {"answers", Json::object()}});
  }
  // The room was created with a count of 1, so the count is taken from the table after the others
  // have joined.
  auto count = ctx.db().query(
      "SELECT COUNT(*) FROM simulation_room_members WHERE room_id = ? AND status <> 'kicked'",
      {created["id"]});
  ctx.update("simulation_rooms", Json{{"id", created["id"]}},
             Json{{"current_members_count", count.empty() ? Json(1) : count[0][0]}});
  return simCreateReply(created);
}

Json simPracticeNow(CallContext& ctx, const SimBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const Json* sourceValue = simField(params, "p_source");
  std::optional<std::string> source;
  // A source narrows the evaluation to exams of that type. A type that matches no exam leaves
  // nothing to evaluate and ends in not_enough_data.
  if (sourceValue) {
    if (!sourceValue->is_string()) simFail("invalid_config");
    source = sourceValue->get<std::string>();
  }
  if (simInActiveExam(ctx, userId)) simFail("already_in_active_simulation");
  // Accuracy per subject over every handed-in exam of the user.
  std::map<std::pair<bool, std::string>, std::pair<long long, long long>> tally;  // right, seen
  std::set<std::string> seen;
  auto rows = ctx.db().query(
      "SELECT r.id FROM simulation_rooms r JOIN simulation_room_members m ON m.room_id = r.id "
      "WHERE m.user_id = ? AND m.status = 'submitted'",
      {userId});
  for (const auto& row : rows) {
    Json room = simRoom(ctx, row[0].get<std::string>());
    if (source && room["simulation_type"] != *source) continue;
    Json answers = simAnswerMap(simMember(ctx, room["id"], userId));
    const auto questions = simRoomQuestions(bank, room);
    for (std::size_t i = 0; i < questions.size(); ++i) {
      // Blank questions count as seen, so they do not come back, but they are not tallied, so a
      // subject is judged by what the student actually answered.
      seen.insert(simKey(*questions[i]));
      const std::string key = std::to_string(i + 1);
      if (!answers.contains(key) || !answers[key]["choice"].is_string()) continue;
      auto& t = tally[{questions[i]->enem, questions[i]->subject}];
      ++t.second;
      if (answers[key]["choice"].get<std::string>() == questions[i]->correct) ++t.first;
    }
  }
  long long answered = 0;
  for (const auto& [k, t] : tally) answered += t.second;
  // Below five answers a share says too little. The test also guarantees that the list of subjects
  // below has a first entry.
  if (answered < 5) simFail("not_enough_data");
  std::vector<std::pair<double, std::pair<bool, std::string>>> weakest;
  // A subject enters the tally with its first answer, so the divisor is at least 1.
  for (const auto& [k, t] : tally)
    weakest.push_back({static_cast<double>(t.first) / static_cast<double>(t.second), k});
  std::stable_sort(weakest.begin(), weakest.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The weakest subject decides the kind of exam. With ENEM mathematics at 40 percent, olympiad
  // geometry at 50 and ENEM languages at 60, the practice is an ENEM one on mathematics and
  // languages.
  const bool enem = weakest.front().second.first;
  std::set<std::string> subjects;
  for (const auto& w : weakest)
    if (w.second.first == enem && subjects.size() < 2) subjects.insert(w.second.second);
  std::mt19937 rng = simRng(userId + std::to_string(ctx.nowMs()));
  auto drawn = simPracticeDraw(bank, enem, subjects, seen, rng, 8);
  if (drawn.empty()) simFail("nothing_to_practice");
  simCheckLimits(ctx, userId, static_cast<long long>(drawn.size()));
  Json config = simPracticeConfig(enem ? "enem" : "olympiad", enem ? "" : drawn.front()->olympiadId,
                                  "Treino dos pontos fracos", static_cast<long long>(drawn.size()));
  return simCreateReply(simCreateRoom(ctx, bank, userId, config, std::move(drawn)),
                        simFocusNames(subjects, enem));
}

// ---- raw answer rows

Json simRawRows(CallContext& ctx, const SimBank& bank, const Json& params) {
  const std::string& userId = ctx.requireUser();
  // Limit and offset count questions and not exams. A limit out of range is pulled into 1 to
  // 2,000, a negative offset becomes 0, and a value of another kind leaves the default.
  long long limit = 2000, offset = 0;
  if (const Json* l = simField(params, "p_limit"); l && l->is_number_integer())
    limit = std::clamp<long long>(l->get<long long>(), 1, 2000);
  if (const Json* o = simField(params, "p_offset"); o && o->is_number_integer())
    offset = std::max<long long>(0, o->get<long long>());
  std::optional<long long> sinceMs;
  // Clamped like the statistics' day counts: a huge count would overflow the product, and one
  // past 64 bits reads as a negative number.
  if (const Json* d = simField(params, "p_days"); d && d->is_number_integer()) {
    const bool past64 = d->is_number_unsigned() &&
                        d->get<unsigned long long>() >
                            static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    const long long days = past64 ? 3650 : std::clamp<long long>(d->get<long long>(), 1, 3650);
    // The window is a number of 24-hour spans back from now and not of calendar days. A p_days of
    // 0 or less counts as 1.
    sinceMs = ctx.nowMs() - days * kDayMs;
  }
  // Without a window the bound is the smallest number there is, so one query serves both cases.
  // The room id settles equal hand-in times, which keeps the order the same from one page to the
  // next.
  auto rooms = ctx.db().query(
      "SELECT r.id FROM simulation_rooms r JOIN simulation_room_members m ON m.room_id = r.id "
      "WHERE m.user_id = ? AND m.status = 'submitted' AND r.created_ms >= ? "
      "ORDER BY m.finished_at DESC, r.id",
      {userId, sinceMs.value_or(std::numeric_limits<long long>::min())});
  Json rows = Json::array();
  // Runs on across the exams and is advanced for skipped questions too. With an offset of 10 and a
  // first exam of 8 questions, the output begins at the third question of the second exam.
  long long index = 0;
  for (const auto& r : rooms) {
    if (static_cast<long long>(rows.size()) >= limit) break;
    Json room = simRoom(ctx, r[0].get<std::string>());
    Json member = simMember(ctx, room["id"], userId);
    const Json answers = simAnswerMap(member);
    const auto questions = simRoomQuestions(bank, room);
    for (std::size_t i = 0; i < questions.size(); ++i, ++index) {
      if (index < offset) continue;
      if (static_cast<long long>(rows.size()) >= limit) break;
      const auto& q = *questions[i];
      const std::string key = std::to_string(i + 1);
      const Json state = answers.contains(key) ? answers[key] : Json::object();
      const Json choice = state.contains("choice") ? state["choice"] : Json(nullptr);
      rows.push_back(
          Json{{"room_id", room["id"]},
               {"room_title", room["title"]},
               {"simulation_type", room["simulation_type"]},
               {"mode", room["mode"]},
               {"finished_at", member["finished_at"]},
               {"question_number", static_cast<long long>(i + 1)},
               {"question_id", q.enem ? Json(std::stoll(q.id)) : Json(q.id)},
               {"discipline", q.enem ? Json(q.discipline) : Json(nullptr)},
               {"subject", q.enem ? Json(nullptr) : Json(q.subject)},
               {"year", q.year},
               {"selected_answer", choice},
               {"correct_answer", q.correct},
               {"is_correct", choice.is_string() && choice.get<std::string>() == q.correct},
               {"flagged", state.value("flagged", false)},
               {"seconds", state.value("seconds", 0LL)}});
      // The keys the answered-questions workbook reads.
      Json& out = rows.back();
      // The lines below write into the row just added; the reference to it holds until the next
      // row is pushed.
      auto olympiad = bank.olympiadNames.find(q.olympiadId);
      out["completed_at"] = member["finished_at"];
      out["title"] = room["title"];
      out["is_multiplayer"] = room.value("max_members", 1LL) > 1;
      out["source"] = q.enem ? "enem" : "olympiad";
      out["olympiad"] = q.enem                                 ? Json("ENEM")
                        : olympiad == bank.olympiadNames.end() ? Json(nullptr)
                                                               : Json(olympiad->second);
      out["question_order"] = static_cast<long long>(i + 1);
      out["question_year"] = q.year;
      out["level"] = q.enem ? Json(nullptr) : Json(q.level);
      out["stage"] = q.enem ? Json(nullptr) : Json(q.stage);
      // The discipline was null for olympiad questions above and is replaced here by the subject,
      // so this column is filled for both kinds.
      if (!q.enem) out["discipline"] = q.subject;
      out["subarea"] = q.tags.empty() ? Json(nullptr) : Json(q.tags.front());
      out["tags"] = q.tags;
      out["difficulty"] = q.difficulty;
    }
  }
  return Json{{"success", true}, {"rows", rows}};
}

// ---- tables and seed

// Another member's row until the room releases its results: no chosen alternatives nor score,
// and the progress as a count only where the room shows progress.
Json simRedactMember(Db& db, const Json& row, const std::optional<std::string>& viewer) {
  // A row without a room id is passed through, since there is no room to look up.
  if (!row.is_object() || !row.contains("room_id")) return row;
  // Members see their own row in full at any time. Without a known viewer the row is treated as
  // somebody else's.
  if (viewer && row.value("user_id", "") == *viewer) return row;
  auto rooms =
      db.query("SELECT status, show_progress FROM simulation_rooms WHERE id = ?", {row["room_id"]});
  // Only the finished status opens the rows; a waiting, running or abandoned room keeps them
  // covered. A room that cannot be found counts as not finished and as hiding its progress.
  if (!rooms.empty() && rooms[0][0] == "finished") return row;
  // The raw query gives the boolean column as a number, hence the comparison with 1.
  const bool showProgress = !rooms.empty() && rooms[0][1] == 1;
  Json out = row;
  out["answers"] = Json::object();
  for (const char* key : {"correct", "score_pct", "xp_earned"}) out[key] = nullptr;
  if (!showProgress) out["answered_count"] = nullptr;
  return out;
}

Column simCol(std::string name, ColumnType type, bool nullable = false,
              Column::Default def = Column::Default::none, Json value = {}) {
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

void simAddTables(Registry& registry) {
  using D = Column::Default;
  Table rooms;
  rooms.name = "simulation_rooms";
  // The start is stored twice, as a timestamp for display and as milliseconds for the arithmetic.
  // Both are null until the room starts and have to be set together.
  rooms.columns = {simCol("id", ColumnType::uuid, false, D::uuid),
                   simCol("host_id", ColumnType::uuid),
                   simCol("code", ColumnType::text),
                   simCol("title", ColumnType::text),
                   simCol("simulation_type", ColumnType::text),
                   simCol("mode", ColumnType::text, false, D::value, "classic"),
                   simCol("status", ColumnType::text, false, D::value, "waiting"),
                   simCol("max_members", ColumnType::integer, false, D::value, 1),
                   simCol("show_progress", ColumnType::boolean, false, D::value, true),
                   simCol("duration_seconds", ColumnType::integer),
                   simCol("question_count", ColumnType::integer),
                   simCol("simulation_config", ColumnType::json, false, D::value, Json::object()),
                   simCol("current_members_count", ColumnType::integer, false, D::value, 0),
                   simCol("questions", ColumnType::json),
                   simCol("started_at", ColumnType::timestamp, true),
                   simCol("started_ms", ColumnType::integer, true),
                   simCol("expires_at", ColumnType::timestamp, true),
                   simCol("finished_at", ColumnType::timestamp, true),
                   simCol("code_changed_at", ColumnType::timestamp, true),
                   simCol("created_ms", ColumnType::integer),
                   simCol("created_at", ColumnType::timestamp, false, D::now)};
  rooms.primaryKey = {"id"};
  rooms.indexes = {{"host_id"}, {"code"}};
  rooms.read = Access::member;
  rooms.write = Access::nobody;
  rooms.membership = {"id", "simulation_room_members", "room_id", "user_id", "status", "kicked",
                      ""};
  registry.addTable(rooms);

  Table members;
  members.name = "simulation_room_members";
  // The score, the time spent, the XP and the hand-in time are null until the hand-in. Code that
  // reads them with a default needs a submitted row, because the default does not cover a null.
  members.columns = {simCol("id", ColumnType::uuid, false, D::uuid),
                     simCol("room_id", ColumnType::uuid),
                     simCol("user_id", ColumnType::uuid),
                     simCol("role", ColumnType::text, false, D::value, "member"),
                     simCol("status", ColumnType::text, false, D::value, "waiting"),
                     simCol("answers", ColumnType::json, false, D::value, Json::object()),
                     simCol("answered_count", ColumnType::integer, false, D::value, 0),
                     simCol("correct", ColumnType::integer, true),
                     simCol("score_pct", ColumnType::integer, true),
                     simCol("time_spent", ColumnType::integer, true),
                     simCol("xp_earned", ColumnType::integer, true),
                     simCol("timed_out", ColumnType::boolean, false, D::value, false),
                     simCol("joined_at", ColumnType::timestamp, false, D::now),
                     simCol("kicked_at", ColumnType::timestamp, true),
                     simCol("finished_at", ColumnType::timestamp, true)};
  members.primaryKey = {"id"};
  // Histories and statistics read a user's rows; the room rules a room's rows.
  members.indexes = {{"user_id", "status", "finished_at"}, {"room_id", "user_id"}};
  members.read = Access::member;
  members.write = Access::nobody;
  members.membership = {
      "room_id", "simulation_room_members", "room_id", "user_id", "status", "kicked", "user_id"};
  members.redact = simRedactMember;
  // These are the fields that simRedactMember blanks. The two lists belong together: a further
  // field hidden there should be named here as well.
  members.redactedColumns = {"answers", "answered_count", "correct", "score_pct", "xp_earned"};
  registry.addTable(members);

  // The answers of handed-in exams, a row per question: read by the statistics procedures
  // only, never by a client.
  Table answerRows;
  answerRows.name = "simulation_answers";
  answerRows.columns = {simCol("member_id", ColumnType::uuid, false),
                        simCol("user_id", ColumnType::uuid, false),
                        simCol("room_id", ColumnType::uuid, false),
                        simCol("position", ColumnType::integer, false),
                        simCol("question_key", ColumnType::text, false),
                        simCol("choice", ColumnType::text, true),
                        simCol("is_correct", ColumnType::boolean, false, D::value, false),
                        simCol("seconds", ColumnType::integer, false, D::value, 0),
                        simCol("finished_at", ColumnType::timestamp, true),
                        simCol("enem", ColumnType::boolean, false, D::value, false)};
  // One row per question of a member's exam. Recording deletes a member's old rows first because
  // of this key.
  answerRows.primaryKey = {"member_id", "position"};
  // Covering the statistics' reads: a student's answers by question and by exam, and every
  // student's answers to one question.
  answerRows.indexes = {{"user_id", "question_key", "choice", "is_correct", "seconds",
                         "finished_at", "enem", "room_id", "position"},
                        {"user_id", "member_id", "position", "question_key", "choice"},
                        {"question_key", "is_correct"}};
  answerRows.read = Access::nobody;
  answerRows.write = Access::nobody;
  answerRows.realtime = false;
  registry.addTable(answerRows);

  Table stats;
  stats.name = "user_simulation_stats";
  stats.columns = {simCol("user_id", ColumnType::uuid),
                   simCol("completed_simulations", ColumnType::integer, true, D::value, 0),
                   simCol("total_xp", ColumnType::integer, false, D::value, 0),
                   simCol("best_score_pct", ColumnType::integer, false, D::value, 0),
                   simCol("last_finished_at", ColumnType::timestamp, true)};
  stats.primaryKey = {"user_id"};
  stats.read = Access::owner;
  stats.write = Access::nobody;
  stats.realtime = false;
  registry.addTable(stats);
}

// The demo student's two finished exams: OBMEP and ENEM, with answers, time and score.
void simSeed(CallContext& ctx, const SimBank& bank) {
  auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  // Without the demo account or without questions there is nothing to seed, and the call leaves
  // the database as it was.
  if (users.empty() || bank.questions.empty()) return;
  const std::string userId = users[0][0].get<std::string>();
  const long long now = ctx.nowMs();
  struct Plan {
    Json config;
    long long daysAgo;
    std::vector<bool> right;  // per question: answered right, else wrong (a blank at the end)
  };
  std::string obmep;
  for (const auto& [id, name] : bank.olympiadNames)
    if (name == "OBMEP") obmep = id;
  std::vector<Plan> plans;
  if (!obmep.empty()) {
    Json c = simPracticeConfig("olympiad", obmep, "OBMEP · 8 questões · 30min", 8);
    c["mode"] = "classic";
    c["duration_seconds"] = 1800;
    c["order"] = "random";
    // Seven entries for eight questions leave the last one blank. Five of them are right, so a
    // full draw scores 63 percent.
    plans.push_back({c, 3, {true, true, false, true, true, false, true}});
  }
  {
    Json c = simPracticeConfig("enem", "", "ENEM · 10 questões · 30min", 10);
    c["mode"] = "classic";
    c["duration_seconds"] = 1800;
    c["order"] = "random";
    // Nine entries for ten questions, six of them right, give 60 percent with the last question
    // blank.
    plans.push_back({c, 1, {true, false, true, true, false, true, false, true, true}});
  }
  for (const auto& plan : plans) {
    // A fixed seed text per exam type, without the time, so the same bank seeds the same questions
    // each time.
    std::mt19937 rng = simRng("demo" + plan.config["simulation_type"].get<std::string>());
    std::vector<const SimBankQuestion*> drawn;
    try {
      drawn = simDraw(bank, plan.config, rng);
    } catch (const Json&) {
      // A plan the bank cannot serve is left out, and the other one is still tried.
      continue;
    }
    const long long start = now - plan.daysAgo * kDayMs - 5 * 3'600'000;
    Json refs = Json::array();
    for (const auto* q : drawn) refs.push_back(simKey(*q));
    Json room = Json::object();
    room["host_id"] = userId;
    room["code"] = plan.config["simulation_type"] == "enem" ? "ENEM24" : "OBMP24";
    room["title"] = plan.config["title"];
    room["simulation_type"] = plan.config["simulation_type"];
    room["mode"] = "classic";
    // Inserted as a running exam and then handed in below through the usual path, so score, XP,
    // statistics and answer rows come from the same code as a real exam. Being the only member,
    // the student closes the room with it.
    room["status"] = "started";
    room["max_members"] = 1;
    room["show_progress"] = true;
    room["duration_seconds"] = 1800;
    room["question_count"] = static_cast<long long>(drawn.size());
    Json config = plan.config;
    config["question_count"] = room["question_count"];
    room["simulation_config"] = config;
    room["current_members_count"] = 1;
    room["questions"] = refs;
    room["created_ms"] = start;
    room["created_at"] = Backend::isoFromMs(start);
    room["started_at"] = Backend::isoFromMs(start);
    room["started_ms"] = start;
    Json stored = ctx.insert("simulation_rooms", room);
    Json answers = Json::object();
    long long seq = 0;
    for (std::size_t i = 0; i < drawn.size() && i < plan.right.size(); ++i) {
      const auto& q = *drawn[i];
      // The wrong choice is the first alternative that is not the correct one, so it is a choice
      // the student could have made.
      std::string wrong;
      for (const auto& a : q.alternatives)
        if (a.id != q.correct) {
          wrong = a.id;
          break;
        }
      // Written in the form that merging produces, with the position as text key. The time grows
      // with the difficulty: 60 + 5 * 25 gives 185 seconds for a question of difficulty 5.
      answers[std::to_string(i + 1)] =
          Json{{"choice", plan.right[i] ? q.correct : wrong},
               {"eliminated", Json::array()},
               {"flagged", i == 2},
               {"seq", ++seq},
               {"seconds", 60 + static_cast<long long>(q.difficulty) * 25}};
    }
    ctx.insert("simulation_room_members", Json{{"room_id", stored["id"]},
                                               {"user_id", userId},
                                               {"role", "host"},
                                               {"status", "in_progress"},
                                               {"answers", answers}});
    // Handed in 24 minutes after the start, within the 30 that the exam allows.
    simSubmitMember(ctx, bank, stored, userId, answers, false, start + 1'440'000);
  }
}

// The bank's questions as the statistics join them, in tables of this connection only: the
// bank lives in memory and may change between runs.
void simWriteQuestionFacts(Db& db, const SimBank& bank) {
  db.exec(
      "CREATE TEMP TABLE IF NOT EXISTS sim_question_facts (key TEXT PRIMARY KEY, qid TEXT NOT "
      "NULL, enem INTEGER NOT NULL, olympiad_name TEXT NOT NULL, axis TEXT NOT NULL, year INTEGER "
      "NOT NULL, difficulty INTEGER NOT NULL, correct TEXT NOT NULL, grp TEXT NOT NULL, tags TEXT "
      "NOT NULL) WITHOUT ROWID");
  db.exec(
      "CREATE TEMP TABLE IF NOT EXISTS sim_question_tags (key TEXT NOT NULL, ord INTEGER NOT "
      "NULL, tag TEXT NOT NULL, PRIMARY KEY (key, ord)) WITHOUT ROWID");
  // Emptied before they are filled, so a question taken out of the bank does not linger if the
  // tables already exist on this connection.
  db.exec("DELETE FROM sim_question_facts; DELETE FROM sim_question_tags;");
  for (const auto& q : bank.questions) {
    const std::string key = simKey(q);
    auto name = bank.olympiadNames.find(q.olympiadId);
    const std::string olympiad = q.enem                             ? "ENEM"
                                 : name == bank.olympiadNames.end() ? ""
                                                                    : name->second;
    // The axis is the discipline for ENEM and the subject for olympiads. The group column takes
    // the first tag and falls back to this axis when a question has no tags.
    const std::string axis = q.enem ? q.discipline : q.subject;
    db.query(
        "INSERT OR REPLACE INTO sim_question_facts (key, qid, enem, olympiad_name, axis, year, "
        "difficulty, correct, grp, tags) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {key, q.id, q.enem ? 1 : 0, olympiad, axis, q.year, q.difficulty, q.correct,
         q.tags.empty() ? axis : q.tags.front(), Json(q.tags).dump()});
    // The position is part of the key and keeps the tags in the order of the bank.
    for (std::size_t i = 0; i < q.tags.size(); ++i)
      db.query("INSERT OR REPLACE INTO sim_question_tags (key, ord, tag) VALUES (?, ?, ?)",
               {key, static_cast<long long>(i), q.tags[i]});
  }
}

// Handed-in exams of a database written before the answers had rows of their own.
void simBackfillAnswers(CallContext& ctx, const SimBank& bank) {
  // Picks the submitted members without a single answer row, so those done at an earlier start are
  // passed over. Rightness is judged against the bank loaded now, which for these old exams may
  // differ from the one they were scored with.
  Json members = ctx.selectWhere(
      "simulation_room_members",
      "status = 'submitted' AND id NOT IN (SELECT member_id FROM simulation_answers)", {});
  for (const auto& m : members) {
    // Rows without the three ids cannot be recorded and are skipped, so one of them does not stop
    // the start for the rest.
    if (!m["id"].is_string() || !m["room_id"].is_string() || !m["user_id"].is_string()) continue;
    Json rooms = ctx.select("simulation_rooms", Json{{"id", m["room_id"]}});
    if (rooms.empty()) continue;
    simRecordAnswers(ctx, bank, rooms[0], m["id"].get<std::string>(),
                     m["user_id"].get<std::string>(), simAnswerMap(m),
                     m["finished_at"].is_string() ? m["finished_at"].get<std::string>() : "");
  }
}

std::shared_ptr<const SimBank>& simSharedBank() {
  // Empty until registerSimulations sets it. The functions below take a copy of the pointer, which
  // keeps the bank alive for the length of their call, and answer with an empty or false result
  // when there is none.
  static std::shared_ptr<const SimBank> bank;
  return bank;
}

}  // namespace

// The facts follow the exam's order, so the index plus one is the key of the question's answer in
// the member's map.
std::vector<SimQuestionFacts> simulationRoomFacts(const Json& room) {
  std::vector<SimQuestionFacts> out;
  const auto bank = simSharedBank();
  if (!bank) return out;
  for (const auto* q : simRoomQuestions(*bank, room)) {
    SimQuestionFacts f;
    f.key = simKey(*q);
    f.enem = q->enem;
    auto name = bank->olympiadNames.find(q->olympiadId);
    f.olympiadName = q->enem ? "ENEM" : name == bank->olympiadNames.end() ? "" : name->second;
    f.subject = q->subject;
    f.discipline = q->discipline;
    f.year = q->year;
    f.level = q->level;
    f.stage = q->stage;
    f.difficulty = q->difficulty;
    f.tags = q->tags;
    // The two lists run in parallel: the letter of a choice sits at the same index as its id.
    for (const auto& a : q->alternatives) {
      f.choiceIds.push_back(a.id);
      f.letters.push_back(a.letter);
    }
    f.correct = q->correct;
    out.push_back(std::move(f));
  }
  return out;
}

// Repeats a draw from a seed without creating a room: the same bank, configuration and seed give
// the same keys in the same order. A configuration that cannot be drawn gives an empty list and no
// error.
std::vector<std::string> simulationDrawKeys(const Json& config, const std::string& seed) {
  std::vector<std::string> keys;
  const auto bank = simSharedBank();
  if (!bank) return keys;
  std::mt19937 rng = simRng(seed);
  try {
    for (const auto* q : simDraw(*bank, config, rng)) keys.push_back(simKey(*q));
  } catch (const Json&) {
    keys.clear();
  }
  return keys;
}

// A search by value over a map keyed by id, which is fine for the few entries it holds. An unknown
// name gives an empty string.
std::string simulationOlympiadId(const std::string& shortName) {
  const auto bank = simSharedBank();
  if (bank)
    for (const auto& [id, name] : bank->olympiadNames)
      if (name == shortName) return id;
  return {};
}

std::string simulationOlympiadName(const std::string& olympiadId) {
  const auto bank = simSharedBank();
  if (bank)
    if (auto it = bank->olympiadNames.find(olympiadId); it != bank->olympiadNames.end())
      return it->second;
  return {};
}

// Opens the hand-in to code outside the unnamed namespace. The caller has to make sure the member
// has not handed in yet and passes the room as it stands before the hand-in.
void simulationSubmit(CallContext& ctx, const Json& room, const std::string& userId,
                      const Json& answers, bool timedOut, long long atMs) {
  if (const auto bank = simSharedBank())
    simSubmitMember(ctx, *bank, room, userId, answers, timedOut, atMs);
}

// True means that the room was released in this call, so the caller's copy of it is out of date
// and should be loaded again.
bool simulationReleaseIfLapsed(CallContext& ctx, const Json& room) {
  const auto bank = simSharedBank();
  return bank && simReleaseIfLapsed(ctx, *bank, room);
}

void registerSimulations(Registry& registry) {
  std::shared_ptr<const SimBank> bank = simLoadBank();
  // Set while registering, before a procedure can run, so the functions above and the procedures
  // below work on the same bank.
  simSharedBank() = bank;
  simAddTables(registry);
  // The outer lambda may hold the registry by reference because it is used only within this
  // function. The inner one is stored and called later, so it copies the function pointer and
  // shares ownership of the bank.
  auto proc = [&registry, bank](const char* name,
                                Json (*fn)(CallContext&, const SimBank&, const Json&)) {
    registry.addProcedure(name, [bank, fn](CallContext& ctx, const Json& params) -> Json {
      try {
        return fn(ctx, *bank, params);
      } catch (const Json& failure) {
        // Business failures are replies, not raises; nothing of a failed call is kept.
        return failure;
      }
    });
  };
  proc("create_room", simCreateRoomProc);
  proc("get_room_questions", simGetRoomQuestions);
  proc("save_simulation_answers", simSaveAnswers);
  proc("finish_simulation", simFinish);
  proc("get_room_live_progress", simLiveProgress);
  proc("get_simulation_results", simResults);
  proc("get_simulation_answer_key", simAnswerKey);
  proc("create_practice_from_room", simPracticeFromRoom);
  proc("rematch_room", simRematch);
  proc("create_practice_now", simPracticeNow);
  proc("get_my_simulation_raw", simRawRows);
  registry.addSeed([bank](CallContext& ctx) { simSeed(ctx, *bank); });
  registry.addSweep([bank](CallContext& ctx) { simReleaseLapsedRooms(ctx, *bank); });
  // The backfill writes just the older exams without rows, so running it at each start is cheap
  // once they are done. The question facts are written anew each time because they live in
  // temporary tables.
  registry.addStartup([bank](CallContext& ctx) {
    simWriteQuestionFacts(ctx.db(), *bank);
    simBackfillAnswers(ctx, *bank);
  });
}

// Test switches (with --test-hooks): an outage of the answer sends, of the statistics or of the
// weekly ranking, and a room closed under its members.
void registerSimulationTestSwitches(Registry& registry) {
  registry.addProcedure("dev_sim_stall", [](CallContext&, const Json& params) {
    // The flag stays as set until the next call. A call without p_on turns the outage off.
    simOutage() = params.value("p_on", false);
    return Json{{"success", true}, {"stalled", simOutage()}};
  });
  registry.addProcedure("dev_sim_stats_stall", [](CallContext&, const Json& params) {
    simulationStatsOutage() = params.value("p_on", false);
    return Json{{"success", true}, {"stalled", simulationStatsOutage()}};
  });
  registry.addProcedure("dev_sim_weekly_stall", [](CallContext&, const Json& params) {
    weeklyRankingOutage() = params.value("p_on", false);
    return Json{{"success", true}, {"stalled", weeklyRankingOutage()}};
  });
  // Hands in for a member of a running room with what they saved, as their own app would.
  registry.addProcedure("dev_sim_hand_in", [](CallContext& ctx, const Json& params) -> Json {
    const std::string roomId = params.value("p_room_id", "");
    const std::string userId = params.value("p_user_id", "");
    Json rooms = ctx.select("simulation_rooms", Json{{"id", roomId}});
    if (rooms.empty()) return Json{{"success", false}, {"error", "room_not_found"}};
    Json members =
        ctx.select("simulation_room_members", Json{{"room_id", roomId}, {"user_id", userId}});
    if (members.empty()) return Json{{"success", false}, {"error", "not_member"}};
    // The hand-in itself does not refuse a second time, so this test keeps the XP and the
    // statistics from being counted twice. The room's status and its clock are not looked at here.
    if (members[0]["status"] == "submitted")
      return Json{{"success", false}, {"error", "simulation_already_submitted"}};
    simulationSubmit(ctx, rooms[0], userId, simAnswerMap(members[0]), false, ctx.nowMs());
    return Json{{"success", true}};
  });
  // Starts a waiting room at once, without the few seconds' lead of start_room: fixtures that
  // open an exam straight away.
  registry.addProcedure("dev_sim_start_now", [](CallContext& ctx, const Json& params) -> Json {
    const std::string id = params.value("p_room_id", "");
    Json rooms = ctx.select("simulation_rooms", Json{{"id", id}});
    if (rooms.empty()) return Json{{"success", false}, {"error", "room_not_found"}};
    if (rooms[0]["status"] != "waiting")
      return Json{{"success", false}, {"error", "room_not_waiting"}};
    const long long now = ctx.nowMs();
    // The filter on the waiting status leaves removed members as they are. The members change
    // before the room does, so once the room says started its members are already in progress.
    ctx.update("simulation_room_members", Json{{"room_id", id}, {"status", "waiting"}},
               Json{{"status", "in_progress"}});
    ctx.update(
        "simulation_rooms", Json{{"id", id}},
        Json{{"status", "started"}, {"started_at", Backend::isoFromMs(now)}, {"started_ms", now}});
    return Json{{"success", true}};
  });
  // Copies the caller's handed-in exams p_copies times, each copy a minute older: a long history
  // for the statistics and history readers.
  registry.addProcedure("dev_sim_copy_history", [](CallContext& ctx, const Json& params) -> Json {
    const std::string& userId = ctx.requireUser();
    const long long copies = std::clamp<long long>(
        params.is_object() && params.contains("p_copies") && params["p_copies"].is_number_integer()
            ? params["p_copies"].get<long long>()
            : 0,
        0, 20000);
    Json members = ctx.selectWhere("simulation_room_members",
                                   "user_id = ? AND status = 'submitted'", {userId});
    if (members.empty()) return Json{{"success", false}, {"error", "nothing_to_copy"}};
    long long made = 0;
    for (long long i = 0; i < copies; ++i) {
      // Goes round the source exams: with 3 exams and 7 copies the first is copied three times and
      // the others twice.
      const Json& m = members[static_cast<std::size_t>(i) % members.size()];
      Json rooms = ctx.select("simulation_rooms", Json{{"id", m["room_id"]}});
      if (rooms.empty()) continue;
      Json room = rooms[0];
      // Without an id the insert assigns a new one, and the copy becomes a room of its own; the
      // same is done for the member row below.
      room.erase("id");
      // The shift grows with the running number: the first copy is one minute older than its
      // source and the third is three.
      room["created_ms"] = room.value("created_ms", 0LL) - (i + 1) * 60'000;
      Json stored = ctx.insert("simulation_rooms", room);
      Json member = m;
      member.erase("id");
      member["room_id"] = stored["id"];
      Json copy = ctx.insert("simulation_room_members", member);
      // The answer rows are copied inside the database with just the member and room ids
      // exchanged. The student's XP and statistics totals are not touched.
      ctx.db().query(
          "INSERT INTO simulation_answers (member_id, user_id, room_id, position, question_key, "
          "choice, is_correct, seconds, finished_at, enem) SELECT ?, user_id, ?, position, "
          "question_key, choice, is_correct, seconds, finished_at, enem FROM simulation_answers "
          "WHERE member_id = ?",
          {copy["id"], stored["id"], m["id"]});
      ++made;
    }
    return Json{{"success", true}, {"copied", made}};
  });
  registry.addProcedure("dev_sim_close_room", [](CallContext& ctx, const Json& params) {
    const std::string id = params.value("p_room_id", "");
    // Abandoned is one of the final statuses, so a member who has not handed in gets room_closed
    // on the next save or hand-in. Nobody is scored and no podium is paid.
    ctx.update("simulation_rooms", Json{{"id", id}}, Json{{"status", "abandoned"}});
    return Json{{"success", true}};
  });
}

}  // namespace devbackend
