// Mock-exam history and statistics over the engine's finished rooms: the student's overall
// figures, one exam's insights, one room's standings, answer analytics and rivals; and the demo
// student's ten weeks of finished exams.

#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "registry.h"
#include "simulation_engine.h"

namespace devbackend {
namespace {

// Ends a procedure from any depth: the thrown Json is caught by the wrapper in
// registerSimulationStats and handed back as an ordinary result with success false and this code.
[[noreturn]] void statsFail(const std::string& code) {
  throw Json{{"success", false}, {"error", code}};
}

// Gives Unix time in milliseconds, or 0 when the value is not a string or does not parse. No
// default time zone is passed, so a text without its own offset also gives 0. For example
// 1970-01-01T00:00:01.250Z becomes 1 * 1000 + 250000 / 1000 = 1250.
long long statsMsOfIso(const Json& value) {
  if (!value.is_string()) return 0;
  GDateTime* dt = g_date_time_new_from_iso8601(value.get<std::string>().c_str(), nullptr);
  if (!dt) return 0;
  const long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  return ms;
}

// Rounds to the nearest whole percent, halves away from zero, and gives 0 for an empty whole: 2 of
// 3 is 67. The same function averages percentages when the caller passes their sum and the count
// times 100, so 70 and 85 go in as 155 over 200 and come out as 78.
long long statsPct(long long part, long long whole) {
  return whole <= 0 ? 0 : static_cast<long long>(std::lround(100.0 * part / whole));
}

// One finished exam of a member, with its room and questions.
struct StatsExam {
  Json room, member;
  // In exam order: the question at index i is answered under the key i + 1 of the member's answers
  // object.
  std::vector<SimQuestionFacts> facts;
  long long completedMs = 0;
  bool enem() const { return room.value("simulation_type", "olympiad") == "enem"; }
  bool multiplayer() const { return room.value("max_members", 1LL) > 1; }
  long long pct() const { return member.value("score_pct", 0LL); }
  long long correct() const { return member.value("correct", 0LL); }
  long long total() const { return static_cast<long long>(facts.size()); }
  long long seconds() const { return member.value("time_spent", 0LL); }
  std::string olympiadName() const {
    if (enem()) return "ENEM";
    return facts.empty() || facts[0].olympiadName.empty() ? "Olimpíada" : facts[0].olympiadName;
  }
  // Falls back to an empty object, so statsChoice and statsSeconds can look up keys without
  // checking the type. The member row must have an answers key, because the const operator[] does
  // not add one.
  const Json answers() const {
    return member["answers"].is_object() ? member["answers"] : Json::object();
  }
};

// Takes both rows by value, so a caller that passes named rows keeps its own copies.
StatsExam statsExamOf(Json room, Json member) {
  StatsExam e;
  // The facts and the finishing time are read before the two moves below, since a moved-from Json
  // no longer holds its fields.
  e.facts = simulationRoomFacts(room);
  e.completedMs = statsMsOfIso(member["finished_at"]);
  e.room = std::move(room);
  e.member = std::move(member);
  return e;
}

// One handed-in exam of the caller as the history rows show it: the figures of the member row
// and its room, and what its answer rows count.
struct StatsRun {
  // Held as Json so that they go into the reply just as the database gave them, null included.
  Json memberId, roomId, title, simulationType, finishedAt;
  bool enem = false, multiplayer = false, timedOut = false;
  // total counts the exam's answer rows, answered only those with a choice, so total - answered is
  // the number left blank. completedMs is parsed from finishedAt.
  long long pct = 0, correct = 0, seconds = 0, total = 0, answered = 0, completedMs = 0;
  std::string firstOlympiad;  // of the first question the bank knows; empty when none
  std::string olympiadName() const {
    if (enem) return "ENEM";
    return firstOlympiad.empty() ? "Olimpíada" : firstOlympiad;
  }
};

// Which of the caller's handed-in exams a figure covers. The server writes every time in one ISO
// form, so the texts compare as the times do.
struct StatsFilter {
  std::optional<std::string> since;   // handed in at or after
  std::optional<bool> enem;           // the exam's kind
  std::optional<Json> before;         // handed in strictly before ...
  std::optional<Json> otherThanRoom;  // ... and in another room

  // The condition on memberships `m` and rooms `r`, or on answer rows `a`; values bound.
  std::string sql(bool answers, std::vector<Json>& params) const {
    // Each condition adds its text and its value together, so placeholders and params stay in
    // step. The caller must put its own values into params first and append this text after its
    // own placeholders.
    std::string out;
    const std::string fin = answers ? "a.finished_at" : "m.finished_at";
    if (since) {
      out += " AND " + fin + " >= ?";
      params.push_back(*since);
    }
    // The stored flag, or the comparison for a room, is 1 or 0 in SQL, so the bool is bound as a
    // number. A room with no type counts as an olympiad here, as it does in statsRuns.
    if (enem) {
      out += answers ? " AND a.enem = ?"
                     : " AND (COALESCE(r.simulation_type, 'olympiad') = 'enem') = ?";
      params.push_back(*enem ? 1 : 0);
    }
    if (before) {
      out += " AND " + fin + " < ?";
      params.push_back(*before);
    }
    if (otherThanRoom) {
      out += answers ? " AND a.room_id <> ?" : " AND m.room_id <> ?";
      params.push_back(*otherThanRoom);
    }
    return out;
  }
};

// The caller's handed-in exams, oldest first (equal times in the order they were handed in),
// read in one query through the members' user index.
std::vector<StatsRun> statsRuns(CallContext& ctx, const std::string& userId,
                                const StatsFilter& filter = {}) {
  // The user is bound twice: first for the subquery that counts answer rows, then for the outer
  // membership condition. The filter's values follow, matching its place at the end of the WHERE
  // clause.
  std::vector<Json> params{userId, userId};
  const std::string where = filter.sql(false, params);
  // MIN(position) has to stay although nothing reads it: SQLite takes a bare column such as
  // question_key from the row that holds the minimum, which makes first_key the exam's first
  // question. The left joins keep an exam that has no answer rows, with total and answered 0, and
  // one whose first question has no facts, with a null olympiad name.
  auto rows = ctx.db().query(
      "SELECT m.id, m.room_id, r.title, r.simulation_type, "
      "COALESCE(r.simulation_type, 'olympiad') = 'enem', COALESCE(r.max_members, 1) > 1, "
      "COALESCE(m.score_pct, 0), COALESCE(m.correct, 0), COALESCE(m.time_spent, 0), "
      "m.finished_at, COALESCE(m.timed_out, 0), COALESCE(q.total, 0), COALESCE(q.answered, 0), "
      "f.olympiad_name "
      "FROM simulation_room_members m JOIN simulation_rooms r ON r.id = m.room_id "
      "LEFT JOIN (SELECT member_id, COUNT(*) AS total, COUNT(choice) AS answered, "
      "MIN(position), question_key AS first_key FROM simulation_answers WHERE user_id = ? "
      "GROUP BY member_id) q ON q.member_id = m.id "
      "LEFT JOIN sim_question_facts f ON f.key = q.first_key "
      "WHERE m.user_id = ? AND m.status = 'submitted'" +
          where + " ORDER BY m.finished_at, m.rowid",
      params);
  std::vector<StatsRun> out;
  out.reserve(rows.size());
  for (auto& row : rows) {
    StatsRun e;
    e.memberId = row[0];
    e.roomId = row[1];
    e.title = row[2];
    e.simulationType = row[3];
    e.enem = row[4].get<long long>() != 0;
    e.multiplayer = row[5].get<long long>() != 0;
    e.pct = row[6].is_number() ? row[6].get<long long>() : 0;
    e.correct = row[7].is_number() ? row[7].get<long long>() : 0;
    e.seconds = row[8].is_number() ? row[8].get<long long>() : 0;
    e.finishedAt = row[9];
    e.timedOut = row[10].is_number() && row[10].get<long long>() != 0;
    e.total = row[11].get<long long>();
    e.answered = row[12].get<long long>();
    e.firstOlympiad = row[13].is_string() ? row[13].get<std::string>() : std::string();
    e.completedMs = statsMsOfIso(e.finishedAt);
    out.push_back(std::move(e));
  }
  return out;
}

// The caller's answers to one question of the bank over the exams a filter keeps, added up in
// SQL: what every per-subject, per-tag and per-level figure is a sum of.
struct StatsQuestionSums {
  std::string key, axis, group;
  bool enem = false;
  long long year = 0, difficulty = 5;
  std::vector<std::string> tags;
  // seconds covers blank rows too, answeredSeconds only rows with a choice, rightSeconds only
  // right ones. Time on wrong answers is therefore answeredSeconds - rightSeconds, and wrong
  // answers are answered - correct.
  long long asked = 0, answered = 0, correct = 0, seconds = 0, answeredSeconds = 0,
            rightSeconds = 0;
};

// Gives one entry per question, however many exams it appeared in: asked twice, answered once and
// right once gives asked 2, answered 1, correct 1. The inner join drops questions without facts,
// so these sums can be lower than the totals of statsRuns for the same filter.
std::vector<StatsQuestionSums> statsQuestionSums(CallContext& ctx, const std::string& userId,
                                                 const StatsFilter& filter = {}) {
  std::vector<Json> params{userId};
  const std::string where = filter.sql(true, params);
  // Summed over the covering index first, then joined to the bank question by question.
  auto rows = ctx.db().query(
      "SELECT f.key, f.axis, f.grp, f.enem, f.year, f.difficulty, f.tags, s.asked, s.answered, "
      "s.correct, s.seconds, s.answered_seconds, s.right_seconds FROM (SELECT a.question_key, "
      "COUNT(*) AS asked, COUNT(a.choice) AS answered, SUM(a.is_correct) AS correct, "
      "SUM(a.seconds) AS seconds, "
      "SUM(CASE WHEN a.choice IS NOT NULL THEN a.seconds ELSE 0 END) AS answered_seconds, "
      "SUM(CASE WHEN a.is_correct THEN a.seconds ELSE 0 END) AS right_seconds "
      "FROM simulation_answers a WHERE a.user_id = ?" +
          where +
          " GROUP BY a.question_key) s JOIN sim_question_facts f ON f.key = s.question_key "
          "ORDER BY f.key",
      params);
  std::vector<StatsQuestionSums> out;
  out.reserve(rows.size());
  for (auto& row : rows) {
    StatsQuestionSums q;
    q.key = row[0].get<std::string>();
    q.axis = row[1].get<std::string>();
    q.group = row[2].get<std::string>();
    q.enem = row[3].get<long long>() != 0;
    q.year = row[4].get<long long>();
    q.difficulty = row[5].get<long long>();
    // Parsing with exceptions off yields a discarded value for malformed text, which is not an
    // array, so the question just ends up without tags.
    Json tags = Json::parse(row[6].get<std::string>(), nullptr, false);
    if (tags.is_array())
      for (const auto& t : tags)
        if (t.is_string()) q.tags.push_back(t.get<std::string>());
    q.asked = row[7].get<long long>();
    q.answered = row[8].get<long long>();
    q.correct = row[9].get<long long>();
    q.seconds = row[10].get<long long>();
    q.answeredSeconds = row[11].get<long long>();
    q.rightSeconds = row[12].get<long long>();
    out.push_back(std::move(q));
  }
  return out;
}

// A missing or non-text p_room_id is reported with the same code as a room that does not exist.
std::string statsRoomParam(const Json& params) {
  const Json* v =
      params.is_object() && params.contains("p_room_id") ? &params["p_room_id"] : nullptr;
  if (!v || !v->is_string()) statsFail("room_not_found");
  return v->get<std::string>();
}

// The room and the caller's handed-in membership; a room the caller did not finish is closed.
std::pair<Json, Json> statsRoomForCaller(CallContext& ctx, const Json& params) {
  // The checks go from the general to the particular: a signed-in user, a usable id, an existing
  // room, a handed-in membership, and then the room row. The order decides which error the caller
  // sees.
  const std::string& userId = ctx.requireUser();
  const std::string roomId = statsRoomParam(params);
  // Rows are read by the room's members only; look the room up past that rule.
  auto rows = ctx.db().query("SELECT COUNT(*) FROM simulation_rooms WHERE id = ?", {roomId});
  if (rows.empty() || rows[0][0].get<long long>() == 0) statsFail("room_not_found");
  Json member =
      ctx.select("simulation_room_members", Json{{"room_id", roomId}, {"user_id", userId}});
  // Covers both someone who never joined and a member whose exam is still open. The second case
  // matters because the replies built on this carry the correct answers.
  if (member.empty() || member[0]["status"] != "submitted") statsFail("not_authorized");
  Json room = ctx.select("simulation_rooms", Json{{"id", roomId}});
  if (room.empty()) statsFail("not_authorized");
  return {room[0], member[0]};
}

// Questions are keyed by their place counted from 1, so index 0 reads key "1". The empty string
// stands for no answer, whether the entry is absent, is not an object or has a choice that is not
// text.
std::string statsChoice(const Json& answers, std::size_t index) {
  const std::string key = std::to_string(index + 1);
  if (!answers.contains(key) || !answers[key].is_object()) return {};
  // An entry that exists must carry a choice key, since operator[] on a const object does not
  // create it.
  const Json& c = answers[key]["choice"];
  return c.is_string() ? c.get<std::string>() : std::string();
}

long long statsSeconds(const Json& answers, std::size_t index) {
  const std::string key = std::to_string(index + 1);
  if (!answers.contains(key) || !answers[key].is_object()) return 0;
  return answers[key].value("seconds", 0LL);
}

// Relies on choiceIds and letters running in parallel, with a letter for each id. An id the
// question does not have gives an empty string.
std::string statsLetterOf(const SimQuestionFacts& q, const std::string& choice) {
  for (std::size_t i = 0; i < q.choiceIds.size(); ++i)
    if (q.choiceIds[i] == choice) return q.letters[i];
  return {};
}

// The lower bounds are inclusive: 90 is gold, 89 silver, 50 bronze, and 49 earns nothing.
std::optional<std::string> statsMedal(long long pct) {
  if (pct >= 90) return "gold";
  if (pct >= 70) return "silver";
  if (pct >= 50) return "bronze";
  return std::nullopt;
}

// The reply keeps the same four keys when the user has no profile row. avatar_config is an object
// in every case, so a null or malformed stored text becomes an empty one.
Json statsProfile(CallContext& ctx, const std::string& userId) {
  auto rows = ctx.db().query(
      "SELECT name, username, avatar_url, avatar_config FROM user_profiles WHERE user_id = ?",
      {userId});
  Json p{{"name", nullptr},
         {"username", nullptr},
         {"avatar_url", nullptr},
         {"avatar_config", Json::object()}};
  if (rows.empty()) return p;
  p["name"] = rows[0][0];
  p["username"] = rows[0][1];
  p["avatar_url"] = rows[0][2];
  if (rows[0][3].is_string()) {
    Json cfg = Json::parse(rows[0][3].get<std::string>(), nullptr, false);
    if (cfg.is_object()) p["avatar_config"] = cfg;
  }
  return p;
}

// The percentage of right answers assumed for a difficulty, falling 8 points a level within 20 to
// 90. Difficulty 5 gives 95 - 40 = 55, while 0 would give 95 and is held at 90, and 10 would give
// 15 and is raised to 20.
long long statsExpected(int difficulty) {
  return std::clamp(95 - difficulty * 8, 20, 90);
}

// Monday-based weeks on the Brasília clock.
long long statsWeekOf(long long ms) {
  const long long day = brasiliaDayIndex(ms);
  // Adding 3 puts Monday at the start of each block of seven. Day 3, Sunday 4 January 1970,
  // becomes 6 and stays in week 0; day 4, the Monday, becomes 7 and opens week 1.
  const long long shifted = day + 3;  // 1970-01-01 was a Thursday
  // Integer division rounds toward zero, so negative values are shifted by 6 to round down
  // instead: -1 gives -7 / 7 = -1 and not 0, which would merge two weeks.
  return shifted >= 0 ? shifted / 7 : (shifted - 6) / 7;
}

Json statsHistoryItem(const StatsRun& e) {
  return Json{{"id", e.memberId},
              {"room_id", e.roomId},
              {"title", e.title},
              {"olympiad_name", e.olympiadName()},
              {"score_pct", e.pct},
              {"total_questions", e.total},
              {"total_correct", e.correct},
              {"time_spent", e.seconds},
              {"completed_at", e.finishedAt},
              {"is_multiplayer", e.multiplayer},
              {"simulation_type", e.simulationType}};
}

// ---- get_individual_simulation_stats

Json statsIndividual(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  long long limit = 30;
  // A p_limit that is absent or not an integer leaves 30; other values are brought into 1 to 100.
  if (params.is_object() && params.contains("p_limit") && params["p_limit"].is_number_integer())
    limit = std::clamp<long long>(params["p_limit"].get<long long>(), 1, 100);
  // Read without the limit, which trims only score_history. Summary, medals, olympiads and weeks
  // cover the whole history.
  const auto exams = statsRuns(ctx, userId);
  // worst starts at 100 so that the first exam can lower it, but at 0 when there are no exams,
  // where it is reported as it stands.
  long long sumPct = 0, best = 0, worst = exams.empty() ? 0 : 100, questions = 0, correct = 0,
            seconds = 0, gold = 0, silver = 0, bronze = 0;
  std::map<std::string, std::array<long long, 4>> byOlympiad;  // sum pct, count, correct, total
  std::map<std::string, std::array<long long, 4>> byDiscipline;
  std::set<long long> weeks;
  for (const auto& e : exams) {
    sumPct += e.pct;
    best = std::max(best, e.pct);
    worst = std::min(worst, e.pct);
    questions += e.total;
    correct += e.correct;
    seconds += e.seconds;
    // The nested choice yields one of the three counters itself, and the ++ outside raises that
    // one. Below 50 there is no medal and nothing is counted.
    if (auto m = statsMedal(e.pct)) (*m == "gold" ? gold : *m == "silver" ? silver : bronze)++;
    auto& o = byOlympiad[e.olympiadName()];
    o[0] += e.pct;
    o[1] += 1;
    o[2] += e.correct;
    o[3] += e.total;
    // A set, so several exams in one week count once, and the streak loop below gets the weeks in
    // ascending order.
    weeks.insert(statsWeekOf(e.completedMs));
  }
  // Disciplines are summed over questions, since one exam can mix several. Their count is thus the
  // number of questions asked, equal to total_q, whereas for an olympiad it is the number of
  // exams.
  for (const auto& q : statsQuestionSums(ctx, userId)) {
    auto& d = byDiscipline[q.axis];
    d[1] += q.asked;
    d[2] += q.correct;
    d[3] += q.asked;
  }
  const long long count = static_cast<long long>(exams.size());
  Json history = Json::array();
  // Starts at the last limit exams and keeps them oldest first: 45 exams with a limit of 30 start
  // at index 15. Comparing sizes first matters because the subtraction is unsigned and would wrap
  // around with fewer exams than the limit.
  for (std::size_t i = exams.size() > static_cast<std::size_t>(limit) ? exams.size() - limit : 0;
       i < exams.size(); ++i)
    history.push_back(statsHistoryItem(exams[i]));
  Json recent = Json::array();
  // Walks backwards for at most ten exams, newest first, the opposite order to score_history.
  for (auto it = exams.rbegin(); it != exams.rend() && recent.size() < 10; ++it)
    recent.push_back(statsHistoryItem(*it));
  Json olympiads = Json::array();
  // avg_score is the mean of the exam percentages, each exam weighing the same whatever its
  // length: 80 and 65 give 145 over 200, or 73. For disciplines it is the share of right answers
  // instead.
  for (const auto& [name, o] : byOlympiad)
    olympiads.push_back(Json{{"olympiad_id", nullptr},
                             {"olympiad_name", name},
                             {"avg_score", statsPct(o[0], o[1] * 100)},
                             {"count", o[1]},
                             {"total_correct", o[2]},
                             {"total_q", o[3]}});
  Json disciplines = Json::array();
  for (const auto& [name, d] : byDiscipline)
    disciplines.push_back(Json{{"discipline", name},
                               {"avg_score", statsPct(d[2], d[3])},
                               {"count", d[1]},
                               {"total_correct", d[2]},
                               {"total_q", d[3]}});
  // Weekly streak: consecutive weeks with an exam, ending this week or the last.
  const long long thisWeek = statsWeekOf(ctx.nowMs());
  long long current = 0, bestStreak = 0, run = 0;
  std::optional<long long> prev;
  // A week right after the previous one extends the run and a gap restarts it at 1. Weeks 10, 11,
  // 13, 14, 15 give runs 1, 2, 1, 2, 3, so the best is 3.
  for (long long w : weeks) {
    run = prev && w == *prev + 1 ? run + 1 : 1;
    bestStreak = std::max(bestStreak, run);
    prev = w;
  }
  // After the loop run belongs to the newest week, so it is the live streak only if that week is
  // recent enough. Accepting last week keeps the streak from dropping to 0 before this week's
  // first exam.
  if (prev && (*prev == thisWeek || *prev == thisWeek - 1)) current = run;
  return Json{
      {"success", true},
      {"summary",
       {{"total_simulations", count},
        {"avg_score", count ? statsPct(sumPct, count * 100) : 0},
        {"best_score", best},
        {"worst_score", worst},
        {"total_questions", questions},
        {"total_correct", correct},
        {"accuracy_pct", statsPct(correct, questions)},
        {"avg_time_seconds", count ? seconds / count : 0},
        {"total_time_seconds", seconds}}},
      {"score_history", history},
      {"by_olympiad", olympiads},
      {"by_discipline", disciplines},
      {"recent", recent},
      {"week_streak",
       {{"current", current}, {"best", bestStreak}, {"this_week", weeks.count(thisWeek) > 0}}},
      {"medals", {{"gold", gold}, {"silver", silver}, {"bronze", bronze}}}};
}

// Share of every handed-in answer to each of `keys` that was right, over all rooms.
std::map<std::string, std::pair<long long, long long>> statsCommunityRates(
    CallContext& ctx, const std::vector<SimQuestionFacts>& questions) {
  std::map<std::string, std::pair<long long, long long>> rates;  // key -> correct, total
  // The keys travel as one JSON array that json_each unpacks, so a single placeholder serves any
  // number of questions.
  Json keys = Json::array();
  for (const auto& q : questions) keys.push_back(q.key);
  // COUNT(*) takes in blank answers and the caller's own, so leaving a question blank lowers its
  // rate. A question with no answer rows gets no entry in the map, and the reader must allow for
  // that.
  auto rows = ctx.db().query(
      "SELECT a.question_key, COUNT(*), SUM(a.is_correct) FROM simulation_answers a "
      "WHERE a.question_key IN (SELECT value FROM json_each(?)) GROUP BY a.question_key",
      {keys.dump()});
  for (const auto& row : rows)
    rates[row[0].get<std::string>()] = {row[2].get<long long>(), row[1].get<long long>()};
  return rates;
}

// Gives each question exactly one group, its first tag or else its discipline or subject.
// statsInsights looks these names up among the stored group names of statsQuestionSums, so earlier
// results appear only where the two agree.
std::string statsGroupOf(const SimQuestionFacts& q) {
  if (!q.tags.empty()) return q.tags.front();
  return q.enem ? q.discipline : q.subject;
}

// ---- get_simulation_insights

Json statsInsights(CallContext& ctx, const Json& params) {
  auto [room, member] = statsRoomForCaller(ctx, params);
  const std::string& userId = ctx.requireUser();
  // Built from copies, since room and member are still read below for the reply.
  const StatsExam exam = statsExamOf(room, member);
  const auto all = statsRuns(ctx, userId);
  // Points into all, which must therefore outlive it and stay unchanged. The order, oldest first,
  // carries over and the trend depends on it.
  std::vector<const StatsRun*> before;
  // Only strictly earlier exams in other rooms count, so the insights of an old exam are not
  // affected by those taken after it.
  for (const auto& e : all)
    if (e.roomId != room["id"] && e.completedMs < exam.completedMs) before.push_back(&e);
  Json personal{{"attempts_before", static_cast<long long>(before.size())},
                {"is_first_attempt", before.empty()}};
  long long prevBest = 0, prevSum = 0;
  for (const auto* e : before) {
    prevBest = std::max(prevBest, e->pct);
    prevSum += e->pct;
  }
  // With nothing to compare to, the figures are null rather than 0, and a first exam is not called
  // a record.
  if (before.empty()) {
    personal["previous_best"] = nullptr;
    personal["previous_avg"] = nullptr;
    personal["delta_vs_avg"] = nullptr;
    personal["is_new_record"] = false;
  } else {
    const long long avg = statsPct(prevSum, static_cast<long long>(before.size()) * 100);
    personal["previous_best"] = prevBest;
    personal["previous_avg"] = avg;
    personal["delta_vs_avg"] = exam.pct() - avg;
    // Strictly greater: equalling the previous best is not a new record.
    personal["is_new_record"] = exam.pct() > prevBest;
  }
  const Json answers = exam.answers();
  const auto community = statsCommunityRates(ctx, exam.facts);
  long long expectedSum = 0;
  // Per-group history over the earlier exams.
  std::map<std::string, std::pair<long long, long long>> history;
  // The same cut as the list above, put as a filter: handed in before this exam and in another
  // room. It is skipped on a first attempt, which leaves history empty.
  if (!before.empty()) {
    StatsFilter earlier;
    earlier.before = member["finished_at"];
    earlier.otherThanRoom = room["id"];
    for (const auto& q : statsQuestionSums(ctx, userId, earlier)) {
      // In these pairs first is the right answers and second the questions asked, blanks included.
      auto& h = history[q.group];
      h.second += q.asked;
      h.first += q.correct;
    }
  }
  std::map<std::string, std::pair<long long, long long>> groups;
  std::vector<std::string> groupOrder;
  Json questions = Json::array();
  for (std::size_t i = 0; i < exam.facts.size(); ++i) {
    const auto& q = exam.facts[i];
    // A blank comes back as an empty string, which does not match a correct id, so it counts as
    // wrong in the group figures.
    const bool right = statsChoice(answers, i) == q.correct;
    const std::string group = statsGroupOf(q);
    // Must come before the next line, which creates the entry: after it the test would find every
    // group present and no name would be recorded.
    if (!groups.count(group)) groupOrder.push_back(group);
    groups[group].second += 1;
    groups[group].first += right ? 1 : 0;
    expectedSum += statsExpected(q.difficulty);
    Json item{{"order", static_cast<long long>(i + 1)},
              {"time_spent", statsSeconds(answers, i)},
              {"group", group},
              {"is_correct", right},
              {"difficulty", q.difficulty}};
    auto it = community.find(q.key);
    // The community rate is used only from three answers on: 2 right of 3 shows 67 with source
    // comunidade. With two answers the item shows the estimate for its difficulty instead, but
    // still reports the sample of 2.
    if (it != community.end() && it->second.second >= 3) {
      item["global_pct"] = statsPct(it->second.first, it->second.second);
      item["global_source"] = "comunidade";
      item["global_sample"] = it->second.second;
    } else {
      item["global_pct"] = statsExpected(q.difficulty);
      item["global_source"] = "estimativa";
      item["global_sample"] = it == community.end() ? 0 : it->second.second;
    }
    questions.push_back(std::move(item));
  }
  Json byGroup = Json::array();
  // Follows the order in which the groups first appear in the exam; iterating over the map would
  // sort them by name.
  for (const auto& name : groupOrder) {
    const auto& g = groups[name];
    Json item{{"name", name},
              {"correct", g.first},
              {"total", g.second},
              {"pct", statsPct(g.first, g.second)},
              {"history_pct", nullptr}};
    // Stays null when the group did not occur in earlier exams, which keeps no history apart from
    // a history of 0 percent.
    if (auto h = history.find(name); h != history.end() && h->second.second > 0)
      item["history_pct"] = statsPct(h->second.first, h->second.second);
    byGroup.push_back(std::move(item));
  }
  const long long n = exam.total();
  // The mean of the per-question expectations, cut down to a whole number: difficulties 3, 5 and 6
  // give (71 + 55 + 47) / 3 = 57.
  const long long expected = n ? expectedSum / n : 0;
  // Time and questions are added up separately and divided once, so a long exam weighs more in the
  // earlier pace than a short one.
  long long historySeconds = 0, historyQuestions = 0;
  for (const auto* e : before) {
    historySeconds += e->seconds;
    historyQuestions += e->total;
  }
  Json trend = Json::array();
  // Takes the last seven earlier exams. The min keeps the iterator from running past the beginning
  // when there are fewer; with ten, indexes 3 to 9 are taken and the current exam makes the eighth
  // point.
  std::vector<const StatsRun*> seq(before.end() - std::min<std::size_t>(before.size(), 7),
                                   before.end());
  for (const auto* e : seq)
    trend.push_back(Json{{"simulation_id", e->memberId},
                         {"title", e->title},
                         {"score_pct", e->pct},
                         {"completed_at", e->finishedAt},
                         {"is_current", false}});
  // Goes last because everything before it was handed in earlier, so the trend reads in order of
  // time.
  trend.push_back(Json{{"simulation_id", member["id"]},
                       {"title", room["title"]},
                       {"score_pct", exam.pct()},
                       {"completed_at", member["finished_at"]},
                       {"is_current", true}});
  // by_tag repeats by_group, and tags_overlap is false because each question is counted in one
  // group only. expected_pct and delta are null rather than 0 for an exam without questions.
  return Json{{"success", true},
              {"is_solo", !exam.multiplayer()},
              {"run",
               {{"simulation_id", member["id"]},
                {"room_id", room["id"]},
                {"title", room["title"]},
                {"completed_at", member["finished_at"]},
                {"score_pct", exam.pct()},
                {"total_correct", exam.correct()},
                {"total_questions", n},
                {"time_spent", exam.seconds()},
                {"xp_earned", member.value("xp_earned", 0LL)},
                {"timed_out", member.value("timed_out", false)},
                {"is_enem", exam.enem()}}},
              {"personal", personal},
              {"difficulty",
               {{"expected_pct", n ? Json(expected) : Json(nullptr)},
                {"delta", n ? Json(exam.pct() - expected) : Json(nullptr)},
                {"rated_questions", n},
                {"min_sample", 3}}},
              {"pace",
               {{"seconds_per_question", n ? exam.seconds() / n : 0},
                {"history_seconds_per_question",
                 historyQuestions ? Json(historySeconds / historyQuestions) : Json(nullptr)}}},
              {"trend", trend},
              {"by_group", byGroup},
              {"by_tag", byGroup},
              {"questions", questions},
              {"group_axis", "tag"},
              {"tags_overlap", false}};
}

// ---- get_room_simulation_stats

Json statsRoom(CallContext& ctx, const Json& params) {
  auto [room, me] = statsRoomForCaller(ctx, params);
  const std::string& userId = ctx.requireUser();
  const auto facts = simulationRoomFacts(room);
  // Every member is read, as members_count needs them, but ranking and question figures use only
  // those who handed in.
  Json members = ctx.select("simulation_room_members", Json{{"room_id", room["id"]}});
  std::vector<Json> ranked;
  for (const auto& m : members)
    if (m["status"] == "submitted") ranked.push_back(m);
  // Higher score first, and at equal scores the shorter time. The stable sort leaves full ties in
  // the order the rows were read, and they still get different ranks, since the rank is the
  // position.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Json& a, const Json& b) {
    if (a.value("score_pct", 0LL) != b.value("score_pct", 0LL))
      return a.value("score_pct", 0LL) > b.value("score_pct", 0LL);
    return a.value("time_spent", 0LL) < b.value("time_spent", 0LL);
  });
  const long long n = static_cast<long long>(facts.size());
  Json board = Json::array();
  long long rank = 0;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const std::string uid = ranked[i]["user_id"];
    // The caller is found in this list, because statsRoomForCaller has already required a
    // handed-in membership; rank is therefore at least 1.
    if (uid == userId) rank = static_cast<long long>(i + 1);
    Json row = statsProfile(ctx, uid);
    row["user_id"] = uid;
    row["score_pct"] = ranked[i].value("score_pct", 0LL);
    row["total_correct"] = ranked[i].value("correct", 0LL);
    row["total_questions"] = n;
    row["time_spent"] = ranked[i]["time_spent"];
    row["is_me"] = uid == userId;
    board.push_back(std::move(row));
  }
  Json questionStats = Json::array(), myAnswers = Json::array(), gabarito = Json::array();
  const Json mine = me["answers"].is_object() ? me["answers"] : Json::object();
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const auto& q = facts[i];
    const std::string correctLetter = statsLetterOf(q, q.correct);
    std::map<std::string, long long> picks;
    long long answered = 0, right = 0, timeSum = 0, timeMax = 0;
    for (const auto& m : ranked) {
      const Json a = m["answers"].is_object() ? m["answers"] : Json::object();
      const std::string choice = statsChoice(a, i);
      const long long s = statsSeconds(a, i);
      // Added before the blank check, so time spent on a question left blank counts. Among four
      // members with one blank and two right, accuracy is 2 of 3, or 67, while the average time
      // divides by 4.
      timeSum += s;
      timeMax = std::max(timeMax, s);
      if (choice.empty()) continue;
      ++answered;
      right += choice == q.correct ? 1 : 0;
      // A choice the question does not have is counted under an empty letter. It adds to answered
      // but does not show in the distribution, which goes through the question's own letters.
      ++picks[statsLetterOf(q, choice)];
    }
    const long long order = static_cast<long long>(i + 1);
    questionStats.push_back(Json{
        {"question_order", order},
        {"total_answers", answered},
        {"correct_count", right},
        {"accuracy_pct", statsPct(right, answered)},
        {"avg_time_seconds", ranked.empty() ? 0 : timeSum / static_cast<long long>(ranked.size())},
        {"max_time_seconds", timeMax},
        {"correct_label", correctLetter}});
    const std::string myChoice = statsChoice(mine, i);
    myAnswers.push_back(Json{
        {"question_order", order},
        {"time_spent_seconds", statsSeconds(mine, i)},
        {"is_correct", !myChoice.empty() && myChoice == q.correct},
        {"selected_label", myChoice.empty() ? Json(nullptr) : Json(statsLetterOf(q, myChoice))}});
    Json dist = Json::array();
    // Reading picks with operator[] gives 0 for a letter nobody chose, so every option is listed.
    for (const auto& letter : q.letters)
      dist.push_back(Json{
          {"label", letter}, {"count", picks[letter]}, {"is_correct", letter == correctLetter}});
    gabarito.push_back(
        Json{{"question_order", order}, {"correct_label", correctLetter}, {"distribution", dist}});
  }
  const std::string olympiad = room.value("simulation_type", "olympiad") == "enem"
                                   ? "ENEM"
                                   : (facts.empty() ? "Olimpíada" : facts[0].olympiadName);
  // members_count includes members who have not handed in, so it can be larger than the
  // leaderboard.
  return Json{{"success", true},
              {"room",
               {{"id", room["id"]},
                {"title", room["title"]},
                {"olympiad_name", olympiad},
                {"total_questions", n},
                {"duration_seconds", room["duration_seconds"]},
                {"members_count", static_cast<long long>(members.size())},
                {"started_at", room["started_at"]},
                {"simulation_type", room["simulation_type"]}}},
              {"my_result",
               {{"score_pct", me.value("score_pct", 0LL)},
                {"total_correct", me.value("correct", 0LL)},
                {"total_questions", n},
                {"rank", rank},
                {"time_spent", me["time_spent"]},
                {"timed_out", me.value("timed_out", false)}}},
              {"leaderboard", board},
              {"question_stats", questionStats},
              {"my_answers", myAnswers},
              {"gabarito", gabarito}};
}

// ---- get_my_simulation_analytics

std::optional<long long> statsDaysParam(const Json& params) {
  // No value means no time limit, which callers must keep apart from a number. Integers are
  // brought into 1 to 3650, so 0 becomes one day.
  if (params.is_object() && params.contains("p_days") && params["p_days"].is_number_integer())
    return std::clamp<long long>(params["p_days"].get<long long>(), 1, 3650);
  return std::nullopt;
}

Json statsAnalytics(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const auto days = statsDaysParam(params);
  std::optional<std::string> source;
  if (params.is_object() && params.contains("p_source") && params["p_source"].is_string()) {
    source = params["p_source"].get<std::string>();
    // An unknown source is refused rather than ignored, since ignoring it would return figures for
    // both kinds under a wrong label. Leaving p_source out covers both.
    if (*source != "olympiad" && *source != "enem") statsFail("invalid_source");
  }
  // Counts back from the present moment, not from midnight, so the first day of the period is
  // usually a partial one.
  const long long since = days ? ctx.nowMs() - *days * kDayMs : 0;
  StatsFilter filter;
  // Compared as text with finished_at, so it has to be written in the same ISO form as the stored
  // times.
  if (days) filter.since = Backend::isoFromMs(since);
  if (source) filter.enem = *source == "enem";
  // This one filter also drives the question sums and the slowest answers, so all sections
  // describe the same set of exams.
  const auto exams = statsRuns(ctx, userId, filter);
  // total here counts answered questions only; blanks appear in the summary alone. difficulty is a
  // sum weighted by answers.
  struct Acc {
    long long total = 0, correct = 0, seconds = 0, difficulty = 0;
  };
  std::map<std::string, Acc> tags, subjects, disciplines;
  std::map<long long, Acc> years, levels;
  long long answered = 0, correct = 0, blank = 0, seconds = 0, timedOut = 0;
  long long secRight = 0, nRight = 0, secWrong = 0, nWrong = 0;
  for (const auto& q : statsQuestionSums(ctx, userId, filter)) {
    seconds += q.seconds;
    blank += q.asked - q.answered;
    answered += q.answered;
    correct += q.correct;
    secRight += q.rightSeconds;
    nRight += q.correct;
    secWrong += q.answeredSeconds - q.rightSeconds;
    nWrong += q.answered - q.correct;
    // Comes after the overall sums so that blanks and their time are counted there. Past this
    // point answered is at least 1, which is why the divisions by acc.total further down need no
    // zero check.
    if (q.answered == 0) continue;
    auto add = [&](Acc& acc) {
      acc.total += q.answered;
      acc.correct += q.correct;
      acc.seconds += q.answeredSeconds;
      // Weighted by the number of answers: difficulty 4 answered three times and 8 answered once
      // gives (12 + 8) / 4 = 5 as the average.
      acc.difficulty += q.difficulty * q.answered;
    };
    // A question adds to each of its tags, so the tag totals can sum to more than the questions
    // answered. The reply says so with tags_overlap.
    for (const auto& t : q.tags) add(tags[t]);
    add(q.enem ? disciplines[q.axis] : subjects[q.axis]);
    // A year of 0 or less is left out of by_year but still counts everywhere else.
    if (q.year > 0) add(years[q.year]);
    add(levels[q.difficulty]);
  }
  // The five longest wrong answers; equal times by the order they were given in.
  Json slow = Json::array();
  {
    std::vector<Json> params{userId};
    const std::string where = filter.sql(true, params);
    // The limit is applied before the join, so facts are looked up for five rows at most, and a
    // question without facts shortens the list. The outer ORDER BY is needed because a join does
    // not promise to keep the order of its subquery.
    auto rows = ctx.db().query(
        "SELECT f.qid, f.enem, w.seconds, f.difficulty, f.tags, w.finished_at FROM (SELECT "
        "a.question_key, a.seconds, a.finished_at FROM simulation_answers a WHERE a.user_id = ? "
        "AND a.choice IS NOT NULL AND NOT a.is_correct" +
            where +
            " ORDER BY a.seconds DESC, a.finished_at, a.room_id, a.position LIMIT 5) w "
            "JOIN sim_question_facts f ON f.key = w.question_key ORDER BY w.seconds DESC, "
            "w.finished_at",
        params);
    for (const auto& row : rows) {
      Json tagList = Json::parse(row[4].get<std::string>(), nullptr, false);
      slow.push_back(Json{{"question_id", row[0]},
                          {"source", row[1].get<long long>() ? "enem" : "olympiad"},
                          {"seconds", row[2]},
                          {"difficulty", row[3]},
                          {"tags", tagList.is_array() ? tagList : Json::array()},
                          {"completed_at", row[5]}});
    }
  }
  Json trend = Json::array();
  for (const auto& e : exams) {
    if (e.timedOut) ++timedOut;
    trend.push_back(Json{{"simulation_id", e.memberId},
                         {"title", e.title},
                         {"source", e.enem ? "enem" : "olympiad"},
                         {"completed_at", e.finishedAt},
                         {"score_pct", e.pct},
                         {"total_questions", e.total},
                         {"answered", e.answered},
                         {"seconds_per_question", e.total ? e.seconds / e.total : 0},
                         {"timed_out", e.timedOut},
                         {"is_multiplayer", e.multiplayer}});
  }
  // Share of right among answered questions, blanks left out. The per-tag delta subtracts it, so a
  // tag at 60 against 72 overall shows -12.
  const long long overall = statsPct(correct, answered);
  constexpr long long kMinSample = 3;
  Json byTag = Json::array();
  std::vector<Json> sampled;
  for (const auto& [name, acc] : tags) {
    Json row{{"tag", name},
             {"source", source ? Json(*source) : Json(nullptr)},
             {"total", acc.total},
             {"correct", acc.correct},
             {"accuracy_pct", statsPct(acc.correct, acc.total)},
             {"delta_vs_me", statsPct(acc.correct, acc.total) - overall},
             {"avg_difficulty", static_cast<double>(acc.difficulty) / acc.total},
             {"avg_seconds", acc.seconds / acc.total},
             {"enough_sample", acc.total >= kMinSample}};
    // The copy has to be taken before the next line moves the row away. Tags with fewer than three
    // answers stay in by_tag but cannot become a strength or a weakness.
    if (acc.total >= kMinSample) sampled.push_back(row);
    byTag.push_back(std::move(row));
  }
  // Weakest first, so both lists below can be read from the two ends. Tags with equal accuracy
  // come in no fixed order.
  std::sort(sampled.begin(), sampled.end(), [](const Json& a, const Json& b) {
    return a["accuracy_pct"].get<long long>() < b["accuracy_pct"].get<long long>();
  });
  auto highlight = [](const Json& r) {
    return Json{{"tag", r["tag"]},
                {"total", r["total"]},
                {"correct", r["correct"]},
                {"accuracy_pct", r["accuracy_pct"]}};
  };
  Json weaknesses = Json::array(), strengths = Json::array();
  for (std::size_t i = 0; i < sampled.size() && i < 3; ++i)
    weaknesses.push_back(highlight(sampled[i]));
  // Reads from the strong end. With fewer than six sampled tags the lists overlap: A, B, C, D from
  // weak to strong gives weaknesses A, B, C and strengths D, C, B.
  for (std::size_t i = 0; i < sampled.size() && i < 3; ++i)
    strengths.push_back(highlight(sampled[sampled.size() - 1 - i]));
  Json byDifficulty = Json::array();
  // The map runs through the levels in ascending order. A positive delta means the student did
  // better than statsExpected gives for that level.
  for (const auto& [level, acc] : levels) {
    const long long expected = statsExpected(static_cast<int>(level));
    const long long pct = statsPct(acc.correct, acc.total);
    byDifficulty.push_back(Json{{"difficulty", level},
                                {"band", level <= 3   ? "facil"
                                         : level <= 7 ? "media"
                                                      : "dificil"},
                                {"total", acc.total},
                                {"correct", acc.correct},
                                {"accuracy_pct", pct},
                                {"expected_pct", expected},
                                {"delta", pct - expected},
                                {"avg_seconds", acc.seconds / acc.total}});
  }
  Json byAxis = Json::array();
  auto axis = [&](const char* name, const std::map<std::string, Acc>& m) {
    for (const auto& [key, acc] : m)
      byAxis.push_back(Json{{"axis", name},
                            {"name", key},
                            {"total", acc.total},
                            {"correct", acc.correct},
                            {"accuracy_pct", statsPct(acc.correct, acc.total)},
                            {"avg_seconds", acc.seconds / acc.total}});
  };
  axis("discipline", disciplines);
  axis("subject", subjects);
  Json byYear = Json::array();
  for (const auto& [year, acc] : years)
    byYear.push_back(Json{{"year", year},
                          {"total", acc.total},
                          {"correct", acc.correct},
                          {"accuracy_pct", statsPct(acc.correct, acc.total)}});
  // Whole seconds, and 0 when there are no such answers. The ratio is null when the average for
  // right answers is 0, which avoids dividing by it.
  const long long avgRight = nRight ? secRight / nRight : 0;
  const long long avgWrong = nWrong ? secWrong / nWrong : 0;
  return Json{{"success", true},
              {"period",
               {{"days", days ? Json(*days) : Json(nullptr)},
                {"source", source ? Json(*source) : Json("all")},
                {"from", days ? Json(Backend::isoFromMs(since)) : Json(nullptr)},
                {"min_sample", kMinSample},
                {"tags_overlap", true}}},
              {"summary",
               {{"simulations", static_cast<long long>(exams.size())},
                {"questions_answered", answered},
                {"correct", correct},
                {"wrong", answered - correct},
                {"accuracy_pct", overall},
                {"blank", blank},
                {"avg_seconds_per_question", answered + blank ? seconds / (answered + blank) : 0},
                {"timed_out_count", timedOut},
                {"distinct_tags", static_cast<long long>(tags.size())},
                {"total_seconds", seconds}}},
              {"by_tag", byTag},
              {"weaknesses", weaknesses},
              {"strengths", strengths},
              {"by_difficulty", byDifficulty},
              {"by_axis", byAxis},
              {"by_year", byYear},
              {"time",
               {{"avg_seconds_correct", avgRight},
                {"avg_seconds_wrong", avgWrong},
                {"tracked_questions", nRight + nWrong},
                {"ratio_wrong_over_correct",
                 avgRight ? Json(static_cast<double>(avgWrong) / avgRight) : Json(nullptr)},
                {"slowest_wrong", slow}}},
              {"trend", trend}};
}

// ---- get_my_simulation_rivals

Json statsRivals(CallContext& ctx, const Json& params) {
  // Pairs the caller with each other member who handed in the same multiplayer room, adds up one
  // Rival per user and returns those met most often.
  const std::string& userId = ctx.requireUser();
  long long limit = 10;
  if (params.is_object() && params.contains("p_limit") && params["p_limit"].is_number_integer())
    limit = std::clamp<long long>(params["p_limit"].get<long long>(), 1, 50);
  const auto days = statsDaysParam(params);
  const long long since = days ? ctx.nowMs() - *days * kDayMs : 0;
  // Sums over the rooms shared with one user; the averages are taken only when the row is written.
  // matches grows oldest first.
  struct Rival {
    long long rooms = 0, wins = 0, losses = 0, ties = 0, mine = 0, theirs = 0, mySec = 0,
              theirSec = 0, lastMs = 0;
    Json last, matches = Json::array();
  };
  std::map<std::string, Rival> rivals;
  // Every other member who handed in a room with the caller, in one query: the caller's rooms in
  // the order she handed them in, each room's members in the order they joined.
  std::string sql =
      "SELECT o.user_id, m.room_id, r.title, m.finished_at, COALESCE(m.score_pct, 0), "
      "COALESCE(m.time_spent, 0), COALESCE(o.score_pct, 0), COALESCE(o.time_spent, 0) "
      "FROM simulation_room_members m JOIN simulation_rooms r ON r.id = m.room_id "
      "JOIN simulation_room_members o ON o.room_id = m.room_id AND o.status = 'submitted' "
      "AND o.user_id <> m.user_id "
      "WHERE m.user_id = ? AND m.status = 'submitted' AND COALESCE(r.max_members, 1) > 1";
  std::vector<Json> values{userId};
  if (days) {
    sql += " AND m.finished_at >= ?";
    // Bound after userId, since its placeholder is added after the one in the base query.
    values.push_back(Backend::isoFromMs(since));
  }
  // The ascending time is what makes the last match the newest one when the list is reversed
  // below.
  sql += " ORDER BY m.finished_at, m.rowid, o.rowid";
  for (const auto& row : ctx.db().query(sql, values)) {
    if (!row[0].is_string()) continue;
    const std::string uid = row[0].get<std::string>();
    const long long completedMs = statsMsOfIso(row[3]);
    const long long my = row[4].get<long long>(), their = row[6].get<long long>();
    const long long mySec = row[5].get<long long>(), theirSec = row[7].get<long long>();
    // The higher score wins and time decides only between equal scores: 80 against 80 in 600 and
    // 700 seconds is a win for the caller. A tie needs both to be equal.
    std::string outcome = my > their ? "win" : my < their ? "loss" : "tie";
    if (outcome == "tie" && mySec != theirSec) outcome = mySec < theirSec ? "win" : "loss";
    // Creates the entry on first meeting, and rooms is raised at once, so each rival has at least
    // one room to divide by later.
    auto& r = rivals[uid];
    r.rooms += 1;
    (outcome == "win" ? r.wins : outcome == "loss" ? r.losses : r.ties) += 1;
    r.mine += my;
    r.theirs += their;
    r.mySec += mySec;
    r.theirSec += theirSec;
    // With >= the later row wins among equal times. It also lets a time that parsed to 0 fill
    // last, because lastMs starts at 0.
    if (completedMs >= r.lastMs) {
      r.lastMs = completedMs;
      r.last = row[3];
    }
    r.matches.push_back(Json{{"room_id", row[1]},
                             {"title", row[2]},
                             {"completed_at", row[3]},
                             {"my_score", my},
                             {"their_score", their},
                             {"my_seconds", mySec},
                             {"their_seconds", theirSec},
                             {"outcome", outcome}});
  }
  // Copied out of the map because a map cannot be reordered. It starts in user id order, which the
  // stable sort keeps for rivals equal in both rooms and last meeting.
  std::vector<std::pair<std::string, Rival>> ordered(rivals.begin(), rivals.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    if (a.second.rooms != b.second.rooms) return a.second.rooms > b.second.rooms;
    return a.second.lastMs > b.second.lastMs;
  });
  Json list = Json::array();
  for (auto& [uid, r] : ordered) {
    // Stops before the profile is fetched, so only the rivals that are returned cost a query.
    if (static_cast<long long>(list.size()) >= limit) break;
    Json row = statsProfile(ctx, uid);
    Json matches = Json::array();
    for (auto it = r.matches.rbegin(); it != r.matches.rend(); ++it) matches.push_back(*it);
    row["user_id"] = uid;
    row["rooms_together"] = r.rooms;
    row["wins"] = r.wins;
    row["losses"] = r.losses;
    row["ties"] = r.ties;
    // Mean of the scores, each room weighing the same: 70 and 90 over two rooms give 160 over 200,
    // or 80.
    row["my_avg_score"] = statsPct(r.mine, r.rooms * 100);
    row["their_avg_score"] = statsPct(r.theirs, r.rooms * 100);
    row["my_avg_seconds"] = r.mySec / r.rooms;
    row["their_avg_seconds"] = r.theirSec / r.rooms;
    row["last_meeting"] = r.last;
    row["head_to_head"] = matches;
    list.push_back(std::move(row));
  }
  return Json{{"success", true}, {"rivals", list}};
}

}  // namespace

void registerSimulationStatsSeed(Registry& registry);

// Returns a reference to one flag for the whole process: setting it makes the five procedures
// below fail until it is cleared.
bool& simulationStatsOutage() {
  static bool on = false;
  return on;
}

void registerSimulationStats(Registry& registry) {
  // Wraps each function in the same outage check and failure handling, so a new statistics
  // procedure should be registered through it too.
  auto proc = [&registry](const char* name, Json (*fn)(CallContext&, const Json&)) {
    registry.addProcedure(name, [fn](CallContext& ctx, const Json& params) -> Json {
      // Tested on each call, so a change takes effect without registering again. It comes before
      // any database work and leaves as an error, not as a result with success false.
      if (simulationStatsOutage()) throw PgError("08006", "servidor indisponível", 503);
      // Turns only the Json thrown by statsFail and the like into a result; exceptions of other
      // types pass through to whoever called the procedure.
      try {
        return fn(ctx, params);
      } catch (const Json& failure) {
        return failure;
      }
    });
  };
  proc("get_individual_simulation_stats", statsIndividual);
  proc("get_simulation_insights", statsInsights);
  proc("get_room_simulation_stats", statsRoom);
  proc("get_my_simulation_analytics", statsAnalytics);
  proc("get_my_simulation_rivals", statsRivals);
  registerSimulationStatsSeed(registry);
}

}  // namespace devbackend
