// The mock-exam hub's lists: the caller's running and finished exams (a solo exam is an exam
// record, identified by its membership row; a room with others is listed as the room), the
// deletion of a finished solo exam, the week's count of rooms created and joined, and the demo
// student's running exam, waiting room and pending invite.

#include <algorithm>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "earned_xp.h"
#include "registry.h"
#include "seeded_students.h"
#include "simulation_engine.h"

namespace devbackend {
namespace {

Json hubFail(const std::string& code) {
  return Json{{"success", false}, {"error", code}};
}

long long hubNumber(const Json& row, const char* key, long long fallback = 0) {
  auto it = row.find(key);
  if (it == row.end() || !it->is_number()) return fallback;
  return it->get<long long>();
}

std::string hubText(const Json& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

Json hubOptText(const Json& row, const char* key) {
  const std::string t = hubText(row, key);
  return t.empty() ? Json(nullptr) : Json(t);
}

bool hubFinishedStatus(const std::string& status) {
  return status == "completed" || status == "expired" || status == "abandoned";
}

std::string hubMedal(long long pct) {
  if (pct >= 90) return "gold";
  if (pct >= 70) return "silver";
  if (pct >= 50) return "bronze";
  return {};
}

long long hubAnswered(const Json& member) {
  long long n = 0;
  auto it = member.find("answers");
  if (it == member.end() || !it->is_object()) return 0;
  for (const auto& [key, a] : it->items())
    if (a.is_object() && a.contains("choice") && a["choice"].is_string()) ++n;
  return n;
}

struct HubItem {
  Json row;
  std::string sortKey;
  bool finished = false;
};

// The list row of one membership, or none for a room that never ran and no longer waits.
std::optional<HubItem> hubItemOf(const Json& room, const Json& member, long long nowMs) {
  const bool solo = hubNumber(room, "max_members", 1) <= 1;
  const std::string roomStatus = hubText(room, "status");
  const std::string memberStatus = hubText(member, "status");
  const bool submitted = memberStatus == "submitted";
  const long long startedMs = hubNumber(room, "started_ms", 0);
  const long long endsMs = startedMs + hubNumber(room, "duration_seconds", 3600) * 1000;
  const bool timeOver = startedMs > 0 && nowMs > endsMs + 60'000;

  std::string status;
  if (roomStatus == "waiting") {
    status = solo ? "created" : "waiting";
  } else if (roomStatus == "started" && !submitted) {
    // A solo exam is handed in by its own screen, also after its time ran out: until then it
    // is running, not in the history the other counts of handed-in exams agree with.
    status = solo ? "in_progress" : (timeOver ? "abandoned" : "started");
  } else if (roomStatus == "started" && submitted) {
    status = solo ? "completed" : "submitted_waiting";
  } else if (submitted) {
    status = member.value("timed_out", false) ? "expired" : "completed";
  } else if (startedMs > 0) {
    status = "abandoned";
  } else {
    return std::nullopt;
  }

  const Json config = room.value("simulation_config", Json::object());
  HubItem item;
  item.finished = hubFinishedStatus(status);
  Json& r = item.row;
  r["kind"] = solo ? "simulation" : "room";
  r["id"] = solo ? member["id"] : room["id"];
  r["room_id"] = room["id"];
  r["title"] = room.value("title", Json(nullptr));
  r["status"] = status;
  r["total_questions"] = hubNumber(room, "question_count", 0);
  r["total_correct"] = hubNumber(member, "correct", 0);
  r["final_score"] = hubNumber(member, "score_pct", 0);
  r["duration_seconds"] = hubNumber(room, "duration_seconds", 3600);
  r["started_at"] = room.value("started_at", Json(nullptr));
  r["my_answered"] = item.finished ? Json(nullptr) : Json(hubAnswered(member));
  r["completed_at"] = member.value("finished_at", Json(nullptr));
  r["created_at"] = room.value("created_at", Json(nullptr));
  const std::string olympiad = simulationOlympiadName(hubText(config, "olympiad_id"));
  r["olympiad_short_name"] = olympiad.empty() ? Json(nullptr) : Json(olympiad);
  r["simulation_type"] = room.value("simulation_type", "olympiad");
  const Json disciplines = config.value("disciplines", Json::array());
  r["discipline"] = disciplines.is_array() && disciplines.size() == 1 && disciplines[0].is_string()
                        ? disciplines[0]
                        : Json(nullptr);
  // A solo exam has no room to join: no code and no seats.
  r["room_code"] = solo ? Json(nullptr) : room.value("code", Json(nullptr));
  r["room_max_members"] = solo ? Json(nullptr) : Json(hubNumber(room, "max_members", 1));
  r["room_members_count"] =
      solo ? Json(nullptr) : Json(hubNumber(room, "current_members_count", 0));
  r["is_host"] = hubText(member, "role") == "host";
  r["mode"] = room.value("mode", "classic");
  r["color"] = hubOptText(config, "color");
  r["icon"] = hubOptText(config, "icon");
  const std::string medal = submitted ? hubMedal(hubNumber(member, "score_pct", 0)) : "";
  r["medal"] = medal.empty() ? Json(nullptr) : Json(medal);

  // The newest first: finished exams by their hand-in, running ones by their creation (the
  // server writes every time in one ISO form, so the texts sort as the times do).
  item.sortKey = item.finished && member.value("finished_at", Json()).is_string()
                     ? member["finished_at"].get<std::string>()
                     : hubText(room, "created_at");
  return item;
}

long long hubParamNumber(const Json& params, const char* key, long long fallback) {
  if (!params.is_object() || !params.contains(key) || !params[key].is_number_integer())
    return fallback;
  return params[key].get<long long>();
}

Json hubUserSimulations(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const std::string group = params.is_object() ? hubText(params, "p_group") : "";
  if (group != "ongoing" && group != "finished") return hubFail("invalid_group");
  const long long limit = std::clamp<long long>(hubParamNumber(params, "p_limit", 20), 1, 50);
  const long long offset = std::max<long long>(0, hubParamNumber(params, "p_offset", 0));
  const long long now = ctx.nowMs();
  std::vector<HubItem> items;
  // The memberships and their rooms in one read, without the rooms' question lists; a member's
  // answers are read only where the row shows a count of them.
  auto rows = ctx.db().query(
      "SELECT m.id, m.room_id, m.status, m.role, m.correct, m.score_pct, m.timed_out, "
      "m.finished_at, m.answers, r.title, r.status, r.max_members, r.started_ms, "
      "r.duration_seconds, r.question_count, r.started_at, r.created_at, r.simulation_config, "
      "r.simulation_type, r.code, r.current_members_count, r.mode "
      "FROM simulation_room_members m JOIN simulation_rooms r ON r.id = m.room_id "
      "WHERE m.user_id = ? AND m.kicked_at IS NULL ORDER BY m.rowid",
      {me});
  auto parsed = [](const Json& text, Json fallback) {
    if (!text.is_string()) return fallback;
    Json j = Json::parse(text.get<std::string>(), nullptr, false);
    return j.is_discarded() ? fallback : j;
  };
  for (auto& row : rows) {
    Json member{{"id", row[0]},
                {"room_id", row[1]},
                {"status", row[2]},
                {"role", row[3]},
                {"correct", row[4]},
                {"score_pct", row[5]},
                {"timed_out", row[6].is_number() ? Json(row[6].get<long long>() != 0) : row[6]},
                {"finished_at", row[7]}};
    Json room{{"id", row[1]},
              {"title", row[9]},
              {"status", row[10]},
              {"max_members", row[11]},
              {"started_ms", row[12]},
              {"duration_seconds", row[13]},
              {"question_count", row[14]},
              {"started_at", row[15]},
              {"created_at", row[16]},
              {"simulation_config", parsed(row[17], Json::object())},
              {"simulation_type", row[18]},
              {"code", row[19]},
              {"current_members_count", row[20]},
              {"mode", row[21]}};
    for (auto it = room.begin(); it != room.end();)
      it = it->is_null() && it.key() != "title" ? room.erase(it) : std::next(it);
    const bool handedIn = row[2] == "submitted" && row[10] != "started";
    if (!handedIn) member["answers"] = parsed(row[8], Json::object());
    auto item = hubItemOf(room, member, now);
    if (!item || item->finished != (group == "finished")) continue;
    items.push_back(std::move(*item));
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const HubItem& a, const HubItem& b) { return a.sortKey > b.sortKey; });
  Json data = Json::array();
  for (long long i = offset; i < static_cast<long long>(items.size()) && i < offset + limit; ++i)
    data.push_back(items[static_cast<std::size_t>(i)].row);
  return Json{{"success", true}, {"data", data}, {"total", static_cast<long long>(items.size())}};
}

// This week's rooms of the caller, the week running Monday to Sunday on the Brasília clock: those
// she created (as host) and those of others she joined. Practice's mock-exam line.
Json hubWeeklyUsage(CallContext& ctx, const Json&) {
  const std::string& me = ctx.requireUser();
  const long long day = brasiliaDayIndex(ctx.nowMs());
  const long long monday = day - ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
  const long long from = monday * kDayMs - kBrasiliaOffsetMs;
  const long long to = from + 7 * kDayMs;
  auto count = [&ctx](const std::string& sql, const std::vector<SqlValue>& params) {
    auto rows = ctx.db().query(sql, params);
    return rows.empty() || !rows[0][0].is_number() ? 0LL : rows[0][0].get<long long>();
  };
  const long long created = count(
      "SELECT COUNT(*) FROM simulation_rooms WHERE host_id = ? AND created_ms >= ? AND "
      "created_ms < ?",
      {me, from, to});
  // Timestamps are stored in one fixed-width UTC form, so they compare as text.
  const long long joined = count(
      "SELECT COUNT(DISTINCT m.room_id) FROM simulation_room_members m JOIN simulation_rooms r ON "
      "r.id = m.room_id WHERE m.user_id = ? AND r.host_id <> m.user_id AND m.joined_at >= ? AND "
      "m.joined_at < ?",
      {me, Backend::isoFromMs(from), Backend::isoFromMs(to)});
  return Json{{"success", true},
              {"rooms_created", created},
              {"rooms_joined", joined},
              {"week_start", brasiliaDateIso(monday)}};
}

Json hubDeleteSimulation(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const std::string id = params.is_object() ? hubText(params, "p_simulation_id") : "";
  if (id.empty()) return hubFail("simulation_not_found");
  Json members = ctx.select("simulation_room_members", Json{{"id", id}});
  if (members.empty() || hubText(members[0], "user_id") != me)
    return hubFail("simulation_not_found");
  const Json member = members[0];
  Json rooms = ctx.select("simulation_rooms", Json{{"id", member["room_id"]}});
  if (rooms.empty()) return hubFail("simulation_not_found");
  const Json room = rooms[0];
  // Only a solo exam is an exam record of its own; a room belongs to everyone in it.
  if (hubNumber(room, "max_members", 1) > 1) return hubFail("simulation_not_found");
  auto item = hubItemOf(room, member, ctx.nowMs());
  if (!item || !item->finished) return hubFail("simulation_in_progress");
  // The exam's XP goes with its record, from the total as from the week: a deleted exam also
  // frees its questions from the day's limit, and kept XP would let hand-in and delete repeat
  // without bound.
  if (member.contains("xp_earned") && member["xp_earned"].is_number_integer())
    moveXpTotal(ctx, me, -std::max(0LL, member["xp_earned"].get<long long>()));
  ctx.remove("simulation_room_members", Json{{"id", id}});
  ctx.db().query("DELETE FROM simulation_answers WHERE member_id = ?", {id});
  ctx.remove("simulation_rooms", Json{{"id", room["id"]}});
  return Json{{"success", true}};
}

std::optional<std::string> hubUserId(CallContext& ctx, const char* email) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {email});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

Json hubRoomRow(const Json& config, const std::string& host, const std::string& code,
                const std::string& status, long long createdMs, long long members) {
  Json room = Json::object();
  room["host_id"] = host;
  room["code"] = code;
  room["title"] = config["title"];
  room["simulation_type"] = config["simulation_type"];
  room["mode"] = config.value("mode", "classic");
  room["status"] = status;
  room["max_members"] = config["max_members"];
  room["show_progress"] = true;
  room["duration_seconds"] = config["duration_seconds"];
  room["question_count"] = config["question_count"];
  room["simulation_config"] = config;
  room["current_members_count"] = members;
  room["created_ms"] = createdMs;
  room["created_at"] = Backend::isoFromMs(createdMs);
  return room;
}

Json hubOlympiadConfig(const char* olympiad, const char* title, long long questions,
                       long long seconds, long long seats) {
  Json config = Json::object();
  config["simulation_type"] = "olympiad";
  config["olympiad_id"] = simulationOlympiadId(olympiad);
  config["title"] = title;
  config["mode"] = "classic";
  config["question_count"] = questions;
  config["duration_seconds"] = seconds;
  config["max_members"] = seats;
  config["level"] = 0;
  config["stage"] = 0;
  config["order"] = "random";
  config["show_progress"] = true;
  return config;
}

void hubSeed(CallContext& ctx) {
  const auto aluna = hubUserId(ctx, "aluna@pexaro.dev");
  const auto students = seededStudentIds(ctx);
  if (!aluna || students.size() < 6) return;
  const long long now = ctx.nowMs();

  // A solo OBF exam begun six minutes ago, three questions marked.
  {
    Json config = hubOlympiadConfig("OBF", "Cinemática e dinâmica", 10, 1800, 1);
    // Seeded to be resumed: it does not stop the demo account from starting others.
    config["demo_resume"] = true;
    auto keys = simulationDrawKeys(config, "hub-running");
    if (keys.size() >= 10 && !config["olympiad_id"].get<std::string>().empty()) {
      const long long started = now - 6 * 60'000;
      Json room = hubRoomRow(config, *aluna, "SOLO7R", "started", started - 30'000, 1);
      room["questions"] = keys;
      room["question_count"] = static_cast<long long>(keys.size());
      room["started_at"] = Backend::isoFromMs(started);
      room["started_ms"] = started;
      Json stored = ctx.insert("simulation_rooms", room);
      const auto facts = simulationRoomFacts(stored);
      Json answers = Json::object();
      for (std::size_t i = 0; i < facts.size() && i < 3; ++i)
        answers[std::to_string(i + 1)] = Json{{"choice", facts[i].correct},
                                              {"eliminated", Json::array()},
                                              {"flagged", i == 1},
                                              {"seq", static_cast<long long>(i + 1)},
                                              {"seconds", 70 + 25 * static_cast<long long>(i)}};
      ctx.insert("simulation_room_members", Json{{"room_id", stored["id"]},
                                                 {"user_id", *aluna},
                                                 {"role", "host"},
                                                 {"status", "in_progress"},
                                                 {"answers", answers}});
    }
  }

  // A classmate's room the student has joined, waiting for the others.
  {
    Json config = hubOlympiadConfig("OBQ", "Química com a turma", 10, 1800, 6);
    config["color"] = "cyan";
    config["icon"] = "atom";
    config["message"] = "Revisão de estequiometria antes da prova!";
    auto keys = simulationDrawKeys(config, "hub-waiting");
    if (keys.size() >= 10 && !config["olympiad_id"].get<std::string>().empty()) {
      Json room = hubRoomRow(config, students[5], "QMC4TZ", "waiting", now - 4 * 60'000, 2);
      room["questions"] = keys;
      room["expires_at"] = Backend::isoFromMs(now + 90 * 60'000);
      Json stored = ctx.insert("simulation_rooms", room);
      ctx.insert("simulation_room_members", Json{{"room_id", stored["id"]},
                                                 {"user_id", students[5]},
                                                 {"role", "host"},
                                                 {"status", "waiting"},
                                                 {"answers", Json::object()},
                                                 {"joined_at", Backend::isoFromMs(now - 240'000)}});
      ctx.insert("simulation_room_members", Json{{"room_id", stored["id"]},
                                                 {"user_id", *aluna},
                                                 {"role", "member"},
                                                 {"status", "waiting"},
                                                 {"answers", Json::object()},
                                                 {"joined_at", Backend::isoFromMs(now - 120'000)}});
    }
  }

  // A friend's room with an invite for the student.
  {
    Json config = hubOlympiadConfig("OBMEP", "Geometria plana: revisão", 12, 2700, 5);
    config["color"] = "green";
    config["icon"] = "target";
    auto keys = simulationDrawKeys(config, "hub-invite");
    if (keys.size() >= 8 && !config["olympiad_id"].get<std::string>().empty()) {
      config["question_count"] = static_cast<long long>(keys.size());
      Json room = hubRoomRow(config, students[3], "GEO8KP", "waiting", now - 3 * 60'000, 2);
      room["questions"] = keys;
      room["expires_at"] = Backend::isoFromMs(now + 90 * 60'000);
      Json stored = ctx.insert("simulation_rooms", room);
      for (int i : {3, 4})
        ctx.insert("simulation_room_members",
                   Json{{"room_id", stored["id"]},
                        {"user_id", students[static_cast<std::size_t>(i)]},
                        {"role", i == 3 ? "host" : "member"},
                        {"status", "waiting"},
                        {"answers", Json::object()},
                        {"joined_at", Backend::isoFromMs(now - (i == 3 ? 180'000 : 60'000))}});
      ctx.insert("simulation_room_invites", Json{{"room_id", stored["id"]},
                                                 {"user_id", *aluna},
                                                 {"from_user_id", students[3]},
                                                 {"kind", "invite"}});
    }
  }
}

}  // namespace

void registerSimulationHub(Registry& registry) {
  auto proc = [&registry](const char* name, Json (*fn)(CallContext&, const Json&)) {
    registry.addProcedure(
        name, [fn](CallContext& ctx, const Json& params) -> Json { return fn(ctx, params); });
  };
  proc("get_user_simulations", hubUserSimulations);
  proc("delete_simulation", hubDeleteSimulation);
  proc("get_weekly_simulation_usage", hubWeeklyUsage);
  registry.addSeed(hubSeed);
}

}  // namespace devbackend
