// Multiplayer rooms around the exam engine: joining by code (with its refusals and a brake on
// guessing), leaving, removing a member, starting a few seconds ahead, closing, extending the
// wait, a new code, editing the configuration, the members' profiles and hand-in progress, and
// the public preview of the data API. Seeds one open room of the demo student with two seeded
// classmates waiting for the demo students.

#include <glib.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "backend.h"
#include "brasilia_day.h"
#include "crypto.h"
#include "db.h"
#include "registry.h"
#include "seeded_students.h"
#include "simulation_engine.h"

namespace devbackend {
namespace {

constexpr long long kLobbyStartLeadMs = 5'000;
constexpr long long kLobbyExtendStepMs = 30 * 60'000;
constexpr long long kLobbyMaxWaitMs = 2 * 3'600'000;
constexpr long long kLobbyRegenerateGapMs = 10'000;
constexpr long long kLobbyAttemptWindowMs = 10 * 60'000;
constexpr std::size_t kLobbyMaxWrongCodes = 5;
constexpr long long kLobbyMaxMembers = 50;
constexpr const char* kLobbySeedCode = "TURMA9";

[[noreturn]] void lobbyFail(const std::string& code) {
  throw Json{{"success", false}, {"error", code}};
}

const Json* lobbyField(const Json& map, const char* key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

bool lobbyIsUuid(const std::string& text) {
  bool ok = text.size() == 36;
  for (std::size_t i = 0; ok && i < text.size(); ++i)
    ok = (i == 8 || i == 13 || i == 18 || i == 23) ? text[i] == '-' : g_ascii_isxdigit(text[i]);
  return ok;
}

std::string lobbyUuidParam(const Json& params, const char* key, const char* failure) {
  const Json* v = lobbyField(params, key);
  if (!v || !v->is_string() || !lobbyIsUuid(v->get<std::string>())) lobbyFail(failure);
  return v->get<std::string>();
}

// Six letters or digits, in capitals; none for anything else.
std::optional<std::string> lobbyCode(const Json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  std::string code = value->get<std::string>();
  if (code.size() != 6) return std::nullopt;
  for (char& c : code) {
    if (!g_ascii_isalnum(c)) return std::nullopt;
    c = g_ascii_toupper(c);
  }
  return code;
}

std::optional<long long> lobbyMsFromIso(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  GDateTime* dt = g_date_time_new_from_iso8601(value.get<std::string>().c_str(), nullptr);
  if (!dt) return std::nullopt;
  const long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  return ms;
}

std::string lobbyTrim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

long long lobbyLength(const std::string& s) {
  if (!g_utf8_validate(s.c_str(), static_cast<gssize>(s.size()), nullptr)) return -1;
  return g_utf8_strlen(s.c_str(), static_cast<gssize>(s.size()));
}

// A phone number, an @ or a link in the host's message.
bool lobbyHasContact(const std::string& text) {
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

Json lobbyRoom(CallContext& ctx, const std::string& roomId) {
  Json rows = ctx.select("simulation_rooms", Json{{"id", roomId}});
  if (rows.empty()) lobbyFail("room_not_found");
  return rows[0];
}

std::optional<Json> lobbyMembership(CallContext& ctx, const std::string& roomId,
                                    const std::string& userId) {
  Json rows = ctx.select("simulation_room_members", Json{{"room_id", roomId}, {"user_id", userId}});
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

// The caller as a listed (not removed) member of the room.
Json lobbyRequireMember(CallContext& ctx, const Json& room, const std::string& userId) {
  auto m = lobbyMembership(ctx, room["id"], userId);
  if (!m || (*m)["status"] == "kicked") lobbyFail("not_member");
  return *m;
}

void lobbyRequireHost(const Json& room, const std::string& userId) {
  if (room.value("host_id", "") != userId) lobbyFail("not_authorized");
}

long long lobbyListedCount(CallContext& ctx, const std::string& roomId) {
  auto rows = ctx.db().query(
      "SELECT COUNT(*) FROM simulation_room_members WHERE room_id = ? AND status <> 'kicked'",
      {roomId});
  return rows.empty() ? 0 : rows[0][0].get<long long>();
}

void lobbyRecount(CallContext& ctx, const std::string& roomId) {
  ctx.update("simulation_rooms", Json{{"id", roomId}},
             Json{{"current_members_count", lobbyListedCount(ctx, roomId)}});
}

// A waiting room whose expiry passed turns "expired" on its next touch.
Json lobbyLapse(CallContext& ctx, Json room) {
  if (room.value("status", "") != "waiting") return room;
  auto expires = lobbyMsFromIso(room["expires_at"]);
  if (expires && *expires <= ctx.nowMs()) {
    Json rows =
        ctx.update("simulation_rooms", Json{{"id", room["id"]}}, Json{{"status", "expired"}});
    if (!rows.empty()) return rows[0];
    room["status"] = "expired";
  }
  return room;
}

void lobbyRequireWaiting(const Json& room) {
  const std::string status = room.value("status", "");
  if (status == "expired") lobbyFail("room_expired");
  if (status != "waiting") lobbyFail("room_not_waiting");
}

// Age in whole years from the profile's birth month and year; none without them.
std::optional<int> lobbyAge(CallContext& ctx, const std::string& userId) {
  auto rows = ctx.db().query("SELECT birth_month, birth_year FROM user_profiles WHERE user_id = ?",
                             {userId});
  if (rows.empty() || !rows[0][0].is_number_integer() || !rows[0][1].is_number_integer())
    return std::nullopt;
  BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  int age = today.year - static_cast<int>(rows[0][1].get<long long>());
  if (today.month < rows[0][0].get<long long>()) --age;
  return age;
}

// Wrong codes per user over the last ten minutes.
std::map<std::string, std::deque<long long>>& lobbyWrongCodes() {
  static std::map<std::string, std::deque<long long>> attempts;
  return attempts;
}

std::deque<long long>& lobbyAttemptsOf(const std::string& userId, long long now) {
  auto& list = lobbyWrongCodes()[userId];
  while (!list.empty() && list.front() <= now - kLobbyAttemptWindowMs) list.pop_front();
  return list;
}

std::map<std::string, long long>& lobbyLastRegeneration() {
  static std::map<std::string, long long> last;
  return last;
}

Json lobbyJoin(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const long long now = ctx.nowMs();
  auto& attempts = lobbyAttemptsOf(userId, now);
  if (attempts.size() >= kLobbyMaxWrongCodes) lobbyFail("too_many_attempts");
  auto code = lobbyCode(lobbyField(params, "p_code"));
  Json rows = code ? ctx.select("simulation_rooms", Json{{"code", *code}}) : Json::array();
  if (rows.empty()) {
    attempts.push_back(now);
    lobbyFail("room_not_found");
  }
  Json room = lobbyLapse(ctx, rows[0]);
  const std::string roomId = room["id"];
  auto membership = lobbyMembership(ctx, roomId, userId);
  if (membership && (*membership)["status"] != "kicked")
    return Json{{"success", true}, {"room_id", roomId}, {"already", true}};
  lobbyRequireWaiting(room);
  if (membership) {
    // Removed by the host: back only with an invitation sent after the removal, or with a code
    // the host drew after it (a new code lets everyone removed before it in again).
    auto invited = ctx.db().query(
        "SELECT COUNT(*) FROM simulation_room_invites WHERE room_id = ? AND user_id = ? AND "
        "created_at >= ?",
        {roomId, userId, (*membership)["kicked_at"]});
    const bool newCode = room["code_changed_at"].is_string() &&
                         (*membership)["kicked_at"].is_string() &&
                         lobbyMsFromIso(room["code_changed_at"]).value_or(0) >=
                             lobbyMsFromIso((*membership)["kicked_at"]).value_or(0);
    if (!newCode && (invited.empty() || invited[0][0].get<long long>() == 0))
      lobbyFail("user_banned");
  }
  const long long seats = room.value("max_members", 1LL);
  if (lobbyListedCount(ctx, roomId) >= seats) lobbyFail("room_full");
  if (seats > 2) {
    // Without a birth date the account counts as the youngest.
    auto age = lobbyAge(ctx, userId);
    if (!age || *age < 14) lobbyFail("age_restricted");
  }
  if (membership) {
    ctx.update("simulation_room_members", Json{{"id", (*membership)["id"]}},
               Json{{"status", "waiting"}, {"joined_at", ctx.nowIso()}, {"kicked_at", nullptr}});
  } else {
    ctx.insert("simulation_room_members", Json{{"room_id", roomId},
                                               {"user_id", userId},
                                               {"role", "member"},
                                               {"status", "waiting"},
                                               {"answers", Json::object()}});
  }
  lobbyRecount(ctx, roomId);
  return Json{{"success", true}, {"room_id", roomId}, {"already", false}};
}

Json lobbyLeave(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = lobbyRoom(ctx, lobbyUuidParam(params, "p_room_id", "room_not_found"));
  Json member = lobbyRequireMember(ctx, room, userId);
  if (room.value("host_id", "") == userId) lobbyFail("host_cannot_leave");
  lobbyRequireWaiting(lobbyLapse(ctx, room));
  ctx.remove("simulation_room_members", Json{{"id", member["id"]}});
  lobbyRecount(ctx, room["id"]);
  return Json{{"success", true}};
}

Json lobbyKick(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = lobbyRoom(ctx, lobbyUuidParam(params, "p_room_id", "room_not_found"));
  lobbyRequireHost(room, userId);
  const std::string target = lobbyUuidParam(params, "p_user_id", "not_member");
  if (target == userId) lobbyFail("not_authorized");
  lobbyRequireWaiting(lobbyLapse(ctx, room));
  Json member = lobbyRequireMember(ctx, room, target);
  ctx.update("simulation_room_members", Json{{"id", member["id"]}},
             Json{{"status", "kicked"}, {"kicked_at", ctx.nowIso()}});
  lobbyRecount(ctx, room["id"]);
  return Json{{"success", true}};
}

Json lobbyStart(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = lobbyRoom(ctx, lobbyUuidParam(params, "p_room_id", "room_not_found"));
  lobbyRequireHost(room, userId);
  lobbyRequireWaiting(lobbyLapse(ctx, room));
  const long long at = ctx.nowMs() + kLobbyStartLeadMs;
  const std::string startedAt = Backend::isoFromMs(at);
  // Members first, so that the room's own change finds them ready.
  ctx.update("simulation_room_members", Json{{"room_id", room["id"]}, {"status", "waiting"}},
             Json{{"status", "in_progress"}});
  ctx.update("simulation_rooms", Json{{"id", room["id"]}},
             Json{{"status", "started"}, {"started_at", startedAt}, {"started_ms", at}});
  return Json{{"success", true}, {"started_at", startedAt}, {"server_now", ctx.nowIso()}};
}

Json lobbyClose(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = lobbyRoom(ctx, lobbyUuidParam(params, "p_room_id", "room_not_found"));
  lobbyRequireHost(room, userId);
  const std::string status = lobbyLapse(ctx, room).value("status", "");
  if (status == "finished" || status == "abandoned" || status == "expired")
    lobbyFail("room_already_closed");
  if (status == "started") lobbyFail("room_already_started");
  ctx.update("simulation_rooms", Json{{"id", room["id"]}},
             Json{{"status", "abandoned"}, {"finished_at", ctx.nowIso()}});
  return Json{{"success", true}};
}

Json lobbyExtend(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = lobbyRoom(ctx, lobbyUuidParam(params, "p_room_id", "room_not_found"));
  lobbyRequireHost(room, userId);
  lobbyRequireWaiting(lobbyLapse(ctx, room));
  const long long now = ctx.nowMs();
  const long long base = std::max(now, lobbyMsFromIso(room["expires_at"]).value_or(now));
  const long long next = base + kLobbyExtendStepMs;
  if (next - now > kLobbyMaxWaitMs) lobbyFail("extend_limit");
  const std::string expires = Backend::isoFromMs(next);
  ctx.update("simulation_rooms", Json{{"id", room["id"]}}, Json{{"expires_at", expires}});
  return Json{{"success", true}, {"expires_at", expires}, {"server_now", ctx.nowIso()}};
}

Json lobbyRegenerate(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = lobbyRoom(ctx, lobbyUuidParam(params, "p_room_id", "room_not_found"));
  lobbyRequireHost(room, userId);
  lobbyRequireWaiting(lobbyLapse(ctx, room));
  const long long now = ctx.nowMs();
  auto& last = lobbyLastRegeneration()[room["id"].get<std::string>()];
  if (last && now - last < kLobbyRegenerateGapMs) lobbyFail("rate_limited");
  const auto code = simulationFreshRoomCode(ctx);
  if (!code) lobbyFail("room_code_exhausted");
  last = now;
  ctx.update("simulation_rooms", Json{{"id", room["id"]}},
             Json{{"code", *code}, {"code_changed_at", ctx.nowIso()}});
  return Json{{"success", true}, {"new_code", *code}};
}

// The keys the host may change in a waiting room, each checked before anything is written.
Json lobbyUpdateConfig(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  Json room = lobbyRoom(ctx, lobbyUuidParam(params, "p_room_id", "room_not_found"));
  lobbyRequireHost(room, userId);
  lobbyRequireWaiting(lobbyLapse(ctx, room));
  const Json* patch = lobbyField(params, "p_patch");
  if (!patch || !patch->is_object() || patch->empty()) lobbyFail("invalid_config");
  static const std::set<std::string> allowed{
      "title",          "max_members",   "message",
      "icon",           "color",         "duration_seconds",
      "question_count", "show_progress", "shuffle_alternatives",
      "order"};
  Json config = room["simulation_config"].is_object() ? room["simulation_config"] : Json::object();
  const std::string mode = room.value("mode", "classic");
  Json columns = Json::object();
  for (auto it = patch->begin(); it != patch->end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    if (!allowed.count(key)) lobbyFail("invalid_config");
    const bool sizeKey = key == "question_count" || key == "duration_seconds";
    if ((mode == "lightning" || mode == "official") && sizeKey) lobbyFail("mode_locked");
    if (mode == "duel" && key == "max_members") lobbyFail("mode_locked");
    if (key == "title") {
      if (!value.is_string()) lobbyFail("title_invalid");
      const std::string title = lobbyTrim(value.get<std::string>());
      const long long n = lobbyLength(title);
      if (n < 3 || n > 100) lobbyFail("title_invalid");
      config["title"] = title;
      columns["title"] = title;
    } else if (key == "message") {
      if (value.is_null()) {
        config.erase("message");
        continue;
      }
      if (!value.is_string()) lobbyFail("message_invalid");
      const std::string text = lobbyTrim(value.get<std::string>());
      const long long n = lobbyLength(text);
      if (n < 0 || n > 140 || lobbyHasContact(text)) lobbyFail("message_invalid");
      if (text.empty())
        config.erase("message");
      else
        config["message"] = text;
    } else if (key == "icon" || key == "color" || key == "order") {
      if (value.is_null() && key != "order") {
        config.erase(key);
        continue;
      }
      if (!value.is_string()) lobbyFail("invalid_config");
      if (key == "order" && value != "random" && value != "progressive")
        lobbyFail("invalid_config");
      config[key] = value;
    } else if (key == "show_progress" || key == "shuffle_alternatives") {
      if (!value.is_boolean()) lobbyFail("invalid_config");
      config[key] = value;
      if (key == "show_progress") columns[key] = value;
    } else {
      if (!value.is_number_integer()) lobbyFail("invalid_config");
      config[key] = value;
      columns[key] = value;
    }
  }
  const long long seats = config.value("max_members", room.value("max_members", 1LL));
  if (seats < std::max<long long>(2, lobbyListedCount(ctx, room["id"])) || seats > kLobbyMaxMembers)
    lobbyFail("invalid_config");
  const long long count = config.value("question_count", 10LL);
  const long long duration = config.value("duration_seconds", 3600LL);
  if (count < 1 || count > 90) lobbyFail("question_count_invalid");
  if (duration < count * 60 || duration > 6 * 3600) lobbyFail("duration_invalid");
  if (patch->contains("question_count") && count != room.value("question_count", 0LL)) {
    auto keys = simulationDrawKeys(config, room["id"].get<std::string>() + std::to_string(count));
    if (static_cast<long long>(keys.size()) < count) lobbyFail("no_questions_found");
    columns["questions"] = keys;
  }
  columns["simulation_config"] = config;
  ctx.update("simulation_rooms", Json{{"id", room["id"]}}, columns);
  return Json{{"success", true}};
}

Json lobbyProfiles(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const std::string roomId = lobbyUuidParam(params, "p_room_id", "room_not_found");
  Json room = lobbyRoom(ctx, roomId);
  lobbyRequireMember(ctx, room, userId);
  auto rows = ctx.db().query(
      "SELECT m.user_id, p.name, p.username, p.avatar_url, p.avatar_config FROM "
      "simulation_room_members m LEFT JOIN user_profiles p ON p.user_id = m.user_id WHERE "
      "m.room_id = ? AND m.status <> 'kicked'",
      {roomId});
  Json out = Json::array();
  for (const auto& r : rows) {
    Json avatar = Json::object();
    if (r[4].is_string()) {
      Json parsed = Json::parse(r[4].get<std::string>(), nullptr, false);
      if (parsed.is_object()) avatar = parsed;
    }
    out.push_back(Json{{"user_id", r[0]},
                       {"name", r[1]},
                       {"username", r[2]},
                       {"avatar_url", r[3]},
                       {"avatar_config", avatar}});
  }
  return out;
}

Json lobbyProgress(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const std::string roomId = lobbyUuidParam(params, "p_room_id", "room_not_found");
  Json room = lobbyRoom(ctx, roomId);
  lobbyRequireMember(ctx, room, userId);
  if (simulationReleaseIfLapsed(ctx, room)) room = lobbyRoom(ctx, roomId);
  auto rows = ctx.db().query(
      "SELECT m.user_id, m.status, p.name, p.avatar_config FROM simulation_room_members m LEFT "
      "JOIN user_profiles p ON p.user_id = m.user_id WHERE m.room_id = ? AND m.status <> "
      "'kicked' ORDER BY m.joined_at",
      {roomId});
  long long finished = 0;
  bool iSubmitted = false;
  Json pending = Json::array();
  for (const auto& r : rows) {
    const bool done = r[1] == "submitted";
    if (done) ++finished;
    if (r[0] == userId) iSubmitted = done;
    if (!done) {
      Json avatar = Json::object();
      if (r[3].is_string()) {
        Json parsed = Json::parse(r[3].get<std::string>(), nullptr, false);
        if (parsed.is_object()) avatar = parsed;
      }
      pending.push_back(Json{{"user_id", r[0]},
                             {"name", r[2].is_string() ? r[2] : Json("Usuário")},
                             {"avatar_config", avatar}});
    }
  }
  const std::string status = room.value("status", "");
  return Json{{"success", true},
              {"room_status", status},
              {"members_total", static_cast<long long>(rows.size())},
              {"members_finished", finished},
              {"waiting_results", status != "finished" && room.value("max_members", 1LL) > 1},
              {"i_submitted", iSubmitted},
              {"pending_members", pending}};
}

// GET /data/simulations/preview?code=...: what a link shows before anyone signs in.
Json lobbyPreview(CallContext& ctx, const std::map<std::string, std::string>& query) {
  auto it = query.find("code");
  std::optional<std::string> normalized;
  if (it != query.end()) {
    const Json text(it->second);
    normalized = lobbyCode(&text);
  }
  Json rows =
      normalized ? ctx.select("simulation_rooms", Json{{"code", *normalized}}) : Json::array();
  if (rows.empty()) throw PgError("PGRST116", "Sala não encontrada.", 404);
  Json room = lobbyLapse(ctx, rows[0]);
  const Json& config = room["simulation_config"];
  const bool enem = room.value("simulation_type", "olympiad") == "enem";
  std::string olympiad = enem ? "ENEM" : simulationOlympiadName(config.value("olympiad_id", ""));
  if (olympiad.empty()) olympiad = "Olimpíada";
  const long long count = lobbyListedCount(ctx, room["id"]);
  const long long seats = room.value("max_members", 1LL);
  return Json{{"success", true},
              {"room",
               {{"id", room["id"]},
                {"code", room["code"]},
                {"title", room["title"]},
                {"status", room["status"]},
                {"max_members", seats},
                {"members_count", count},
                {"is_full", count >= seats},
                {"olympiad_name", olympiad},
                {"question_count", room.value("question_count", 10LL)},
                {"duration_seconds", room.value("duration_seconds", 3600LL)},
                {"started_at", room["started_at"]}}}};
}

// An open room of the class: Marina's OBMEP review, two classmates already waiting for whoever
// comes with the code.
void lobbySeed(CallContext& ctx) {
  const auto students = seededStudentIds(ctx);
  const std::string obmep = simulationOlympiadId("OBMEP");
  if (students.size() < 3 || obmep.empty()) return;
  const std::string host = students[0];
  Json config{{"simulation_type", "olympiad"},
              {"olympiad_id", obmep},
              {"title", "Revisão OBMEP da turma"},
              {"mode", "classic"},
              {"question_count", 10},
              {"duration_seconds", 1800},
              {"max_members", 8},
              {"level", 0},
              {"stage", 0},
              {"order", "random"},
              {"show_progress", true},
              {"shuffle_alternatives", true},
              {"message", "Bora, foco em geometria! Quem acertar mais paga o lanche."},
              {"color", "gold"},
              {"icon", "trophy"}};
  auto keys = simulationDrawKeys(config, "lobby-seed");
  if (keys.size() < 10) return;
  const long long now = ctx.nowMs();
  Json room{{"host_id", host},
            {"code", kLobbySeedCode},
            {"title", config["title"]},
            {"simulation_type", "olympiad"},
            {"mode", "classic"},
            {"status", "waiting"},
            {"max_members", 8},
            {"show_progress", true},
            {"duration_seconds", 1800},
            {"question_count", 10},
            {"simulation_config", config},
            {"current_members_count", 3},
            {"questions", keys},
            {"created_ms", now - 6 * 60'000},
            {"created_at", Backend::isoFromMs(now - 6 * 60'000)},
            {"expires_at", Backend::isoFromMs(now + 90 * 60'000)}};
  Json stored = ctx.insert("simulation_rooms", room);
  const long long joined[] = {now - 6 * 60'000, now - 4 * 60'000, now - 3 * 60'000};
  const std::string who[] = {host, students[1], students[2]};
  for (int i = 0; i < 3; ++i)
    ctx.insert("simulation_room_members", Json{{"room_id", stored["id"]},
                                               {"user_id", who[i]},
                                               {"role", i == 0 ? "host" : "member"},
                                               {"status", "waiting"},
                                               {"answers", Json::object()},
                                               {"joined_at", Backend::isoFromMs(joined[i])}});
}

}  // namespace

std::optional<std::string> simulationFreshRoomCode(CallContext& ctx) {
  // 32 symbols (no 0/O, 1/I): five bits of one random byte each, so no symbol is favoured.
  static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  static_assert(sizeof alphabet - 1 == 32);
  for (int attempt = 0; attempt < 50; ++attempt) {
    const std::string bytes = crypto::randomBytes(6);
    std::string code;
    for (unsigned char b : bytes) code += alphabet[b & 31];
    if (ctx.select("simulation_rooms", Json{{"code", code}}).empty()) return code;
  }
  return std::nullopt;
}

void registerSimulationRooms(Registry& registry) {
  auto proc = [&registry](const char* name, Json (*fn)(CallContext&, const Json&)) {
    registry.addProcedure(name, [fn](CallContext& ctx, const Json& params) -> Json {
      try {
        return fn(ctx, params);
      } catch (const Json& failure) {
        return failure;
      }
    });
  };
  proc("join_room", lobbyJoin);
  proc("leave_room", lobbyLeave);
  proc("kick_member", lobbyKick);
  proc("start_room", lobbyStart);
  proc("close_room", lobbyClose);
  proc("extend_room", lobbyExtend);
  proc("regenerate_room_code", lobbyRegenerate);
  proc("update_room_config", lobbyUpdateConfig);
  proc("get_room_member_profiles", lobbyProfiles);
  proc("get_room_progress", lobbyProgress);
  registry.addDataRoute("/simulations/preview", lobbyPreview);
  registry.addSeed(lobbySeed);
}

}  // namespace devbackend
