// The focus timer's tables: one row a focus or break session, with the rules the hosted
// database's trigger applies to every write, and the user's own activities. Seed: six weeks of
// the demo student's sessions.

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "focus_totals.h"
#include "registry.h"

namespace devbackend {

namespace {

constexpr long long kTimerMinuteMs = 60'000;
constexpr long long kTimerDayLimitSeconds = 16 * 3600;

std::optional<long long> timerMsOfIso(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  GDateTime* dt = g_date_time_new_from_iso8601(v.get<std::string>().c_str(), nullptr);
  if (!dt) return std::nullopt;
  long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  return ms;
}

bool timerIsBreak(const std::string& key) {
  return key == "pausa" || key == "descanso";
}

Column timerCol(std::string name, ColumnType type, bool nullable = true,
                Column::Default def = Column::Default::none, Json value = {}) {
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

// A whole number of a row, held within a day of seconds either way: a stored value from before
// the bounds (or a text) can fail the checks but never overflow their arithmetic.
long long timerInt(const Json& row, const char* key) {
  const Json& v = row.contains(key) ? row[key] : Json();
  long long n = 0;
  if (v.is_number_unsigned()) {
    n = v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                                       : v.get<long long>();
  } else if (v.is_number_integer()) {
    n = v.get<long long>();
  } else if (v.is_string()) {
    try {
      n = std::stoll(v.get<std::string>());
    } catch (const std::exception&) {
    }
  }
  return std::clamp(n, -kDayMs / 1000 * 2, kDayMs / 1000 * 2);
}

// The checks of a session row, in the order the hosted trigger runs them. Each message carries
// the fragment the app matches to explain the refusal.
void checkTimerSession(CallContext& ctx, const Json& row, const Json& replaced) {
  const std::string userId = row.value("user_id", std::string());
  const std::string id = row.value("id", std::string());
  const std::string activity = row.value("activity_type", std::string("estudo"));
  const long long seconds = timerInt(row, "duration_seconds");
  auto start = timerMsOfIso(row.contains("started_at") ? row["started_at"] : Json());
  if (!start) raise("Horário de início inválido.");
  const long long end = *start + seconds * 1000;
  const long long now = ctx.nowMs();

  if (now - *start > 30LL * kDayMs) raise("Sessão com mais de 30 dias não pode ser registrada.");
  // A minute of slack for device clocks a little ahead.
  if (end > now + kTimerMinuteMs) raise("A sessão ainda não terminou.");
  if (timerIsBreak(activity)) {
    if (seconds > 1800) raise("Pausas não podem passar de 30 minutos.");
    if (seconds < 60) raise("Pausa precisa de pelo menos 1 minuto.");
  } else {
    if (seconds > 7200) raise("Sessão de foco vai até 2 horas.");
    if (seconds < 300) raise("Sessão de foco precisa de pelo menos 5 minutos.");
  }

  static const std::set<std::string> builtins = {"estudo", "treino", "descanso", "pausa"};
  if (!builtins.count(activity) &&
      ctx.select("user_activities", Json{{"user_id", userId}, {"key", activity}}).empty())
    raise("Atividade desconhecida.");

  const Json tags = row.contains("tags") ? row["tags"] : Json::array();
  if (!tags.is_null()) {
    if (!tags.is_array() || tags.size() > 5) raise("No máximo 5 tags por sessão.");
    for (const auto& t : tags) {
      if (!t.is_string()) raise("Tag inválida.");
      const std::string& s = t.get_ref<const std::string&>();
      glong chars = g_utf8_validate(s.c_str(), -1, nullptr) ? g_utf8_strlen(s.c_str(), -1) : 0;
      if (chars < 1 || chars > 30) raise("Cada tag precisa ter de 1 a 30 caracteres.");
    }
  }
  const Json notes = row.contains("notes") ? row["notes"] : Json();
  if (notes.is_string()) {
    const std::string& s = notes.get_ref<const std::string&>();
    if (!g_utf8_validate(s.c_str(), -1, nullptr) || g_utf8_strlen(s.c_str(), -1) > 500)
      raise("As notas vão até 500 caracteres.");
  }

  // Overlap and the daily total against the user's other rows (the one being replaced excluded).
  const std::string replacedId = replaced.is_object() ? replaced.value("id", std::string()) : "";
  const long long day = brasiliaDayIndex(*start);
  long long dayFocus = timerIsBreak(activity) ? 0 : seconds;
  for (const auto& other : ctx.select("timer_sessions", Json{{"user_id", userId}})) {
    const std::string otherId = other.value("id", std::string());
    if (otherId == id || otherId == replacedId) continue;
    auto os = timerMsOfIso(other["started_at"]);
    if (!os) continue;
    const long long oe = *os + timerInt(other, "duration_seconds") * 1000;
    if (*start < oe && *os < end) raise("Conflito: já existe uma sessão neste horário.");
    if (!timerIsBreak(other.value("activity_type", std::string())) && brasiliaDayIndex(*os) == day)
      dayFocus += timerInt(other, "duration_seconds");
  }
  if (dayFocus > kTimerDayLimitSeconds) raise("Limite de 16 horas por dia atingido.");
}

// An activity row: a named activity with a colour in "#RRGGBB"; the catalogue holds the four
// built-ins and at most two of the user's own (six in all), whichever device adds them.
void checkUserActivity(CallContext& ctx, const Json& row, const Json& replaced) {
  const std::string label = textField(row, "label");
  if (label.empty()) raise("Dê um nome para a atividade.");
  // Absent takes the default colour; null or another kind is no colour.
  const std::string colour =
      row.contains("color_hex") ? textField(row, "color_hex") : std::string("#9D6EAD");
  bool hex = colour.size() == 7 && colour[0] == '#';
  for (size_t i = 1; hex && i < colour.size(); ++i) hex = g_ascii_isxdigit(colour[i]);
  if (!hex) raise("Cor inválida.");
  static const std::set<std::string> builtins = {"estudo", "treino", "descanso", "pausa"};
  const std::string key = textField(row, "key");
  // Built-in is what the key is, never what the client says: a custom activity does not pass
  // for one of the four (nor the other way round).
  if (row.value("is_builtin", Json(false)) != Json(builtins.count(key) > 0))
    raise("Atividade inválida.");
  if (!replaced.is_null() || builtins.count(key)) return;
  long long own = 0;
  for (const auto& r : ctx.select("user_activities", Json{{"user_id", textField(row, "user_id")}}))
    if (!builtins.count(textField(r, "key"))) ++own;
  if (own + static_cast<long long>(builtins.size()) >= 6) raise("Limite de 6 atividades atingido.");
}

// Six weeks of a student who studies most days: mornings of Estudo, some Treino, Pomodoro
// blocks with their breaks, tags of the subjects she is revising.
void seedTimerSessions(CallContext& ctx) {
  auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  if (users.empty()) return;
  const std::string userId = users[0][0].get<std::string>();
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);
  static const std::vector<std::vector<std::string>> tagSets = {
      {"matemática", "enem"}, {"física"},           {"redação"}, {"química", "revisão"},
      {"biologia"},           {"história", "enem"}, {"obmep"}};
  int n = 0;
  int todayFocus = 0;
  for (long long back = 41; back >= 0; --back) {
    const long long day = today - back;
    const unsigned h = static_cast<unsigned>(day * 2654435761u);
    if (back > 0 && h % 7 == 3) continue;  // a day off now and then
    // Brasília 08:00 of that day, as epoch ms.
    long long at =
        day * kDayMs - kBrasiliaOffsetMs + 8 * 3'600'000LL + (h % 5) * 15 * kTimerMinuteMs;
    const int blocks = 1 + static_cast<int>(h % 3);
    for (int b = 0; b < blocks; ++b) {
      const bool pomodoro = (h + b) % 2 == 0;
      const long long focus =
          pomodoro ? 25 * 60 : (35 + static_cast<long long>((h >> (b + 3)) % 50)) * 60;
      if (at + focus * 1000 > now - 10 * kTimerMinuteMs) break;
      const auto& tags = tagSets[(h + b) % tagSets.size()];
      const std::string activity = (h + b) % 5 == 0 ? "treino" : "estudo";
      char id[40];
      std::snprintf(id, sizeof id, "5e55a000-0000-4000-8000-%012d", ++n);
      ctx.insert(
          "timer_sessions",
          Json{{"id", id},
               {"user_id", userId},
               {"started_at", Backend::isoFromMs(at)},
               {"saved_at", Backend::isoFromMs(at + focus * 1000)},
               {"duration_seconds", focus},
               {"activity_type", activity},
               {"mode", pomodoro ? "pomodoro" : "stopwatch"},
               {"tags", activity == "treino" ? Json::array() : Json(tags)},
               {"notes", b == 0 && h % 4 == 1 ? Json("Lista de exercícios terminada.") : Json()},
               {"pomodoro_session_number", pomodoro ? Json(b + 1) : Json()},
               {"source", "app"}});
      if (back == 0) ++todayFocus;
      at += focus * 1000;
      if (pomodoro) {
        const long long pause = 5 * 60;
        if (at + pause * 1000 > now - 10 * kTimerMinuteMs) break;
        std::snprintf(id, sizeof id, "5e55a000-0000-4000-8000-%012d", ++n);
        ctx.insert("timer_sessions", Json{{"id", id},
                                          {"user_id", userId},
                                          {"started_at", Backend::isoFromMs(at)},
                                          {"saved_at", Backend::isoFromMs(at + pause * 1000)},
                                          {"duration_seconds", pause},
                                          {"activity_type", "pausa"},
                                          {"mode", "pomodoro"},
                                          {"tags", Json::array()},
                                          {"source", "app"}});
        at += pause * 1000;
      }
      at += 20 * kTimerMinuteMs;
    }
  }
  // Today also has an afternoon and a night session, once their time has passed.
  struct Later {
    long long hour, minute, seconds;
    const char* activity;
    const char* tag;
  };
  static const Later kLater[] = {{14, 30, 50 * 60, "estudo", "física"},
                                 {16, 0, 15 * 60, "descanso", nullptr},
                                 {19, 40, 40 * 60, "estudo", "redação"},
                                 {21, 15, 30 * 60, "treino", nullptr}};
  const long long dayStartMs = today * kDayMs - kBrasiliaOffsetMs;
  for (const auto& l : kLater) {
    const long long at = dayStartMs + l.hour * 3'600'000LL + l.minute * kTimerMinuteMs;
    if (at + l.seconds * 1000 > now - 10 * kTimerMinuteMs) break;
    char id[40];
    std::snprintf(id, sizeof id, "5e55a000-0000-4000-8000-%012d", ++n);
    ctx.insert("timer_sessions", Json{{"id", id},
                                      {"user_id", userId},
                                      {"started_at", Backend::isoFromMs(at)},
                                      {"saved_at", Backend::isoFromMs(at + l.seconds * 1000)},
                                      {"duration_seconds", l.seconds},
                                      {"activity_type", l.activity},
                                      {"mode", "stopwatch"},
                                      {"tags", l.tag ? Json::array({l.tag}) : Json::array()},
                                      {"source", "app"}});
  }
  // Before the morning's sessions (a night owl past midnight) today still holds two short ones,
  // fitted into the minutes gone by: on a Sunday they are also the week's only focus so far.
  if (todayFocus < 2) {
    const long long room = (now - 2 * kTimerMinuteMs - dayStartMs) / 1000;
    const long long focus = std::min(25 * 60LL, room / 3 / 60 * 60);
    static const char* const kNightTags[] = {"revisão", "matemática"};
    for (int i = 0; focus >= 60 && todayFocus < 2; ++i, ++todayFocus) {
      const long long at = dayStartMs + i * 2 * focus * 1000;
      char id[40];
      std::snprintf(id, sizeof id, "5e55a000-0000-4000-8000-%012d", ++n);
      ctx.insert("timer_sessions", Json{{"id", id},
                                        {"user_id", userId},
                                        {"started_at", Backend::isoFromMs(at)},
                                        {"saved_at", Backend::isoFromMs(at + focus * 1000)},
                                        {"duration_seconds", focus},
                                        {"activity_type", "estudo"},
                                        {"mode", "stopwatch"},
                                        {"tags", Json::array({kNightTags[i % 2]})},
                                        {"source", "app"}});
    }
  }
}

}  // namespace

void registerTimerData(Registry& registry) {
  using D = Column::Default;
  Table sessions;
  sessions.name = "timer_sessions";
  sessions.columns = {timerCol("id", ColumnType::uuid, false, D::uuid),
                      timerCol("user_id", ColumnType::uuid, false),
                      timerCol("started_at", ColumnType::timestamp, false),
                      timerCol("saved_at", ColumnType::timestamp, false, D::now),
                      timerCol("duration_seconds", ColumnType::integer, false),
                      timerCol("activity_type", ColumnType::text, false, D::value, "estudo"),
                      timerCol("mode", ColumnType::text, false, D::value, "stopwatch"),
                      timerCol("tags", ColumnType::json, false, D::value, Json::array()),
                      timerCol("notes", ColumnType::text),
                      timerCol("pomodoro_session_number", ColumnType::integer),
                      timerCol("study_group_topic_id", ColumnType::text),
                      timerCol("study_cycle_block_id", ColumnType::text),
                      timerCol("source", ColumnType::text, false, D::value, "app"),
                      timerCol("created_at", ColumnType::timestamp, false, D::now)};
  sessions.primaryKey = {"id"};
  // Every check of a write and every summary reads one student's rows.
  sessions.indexes = {{"user_id", "started_at"}};
  sessions.read = Access::owner;
  sessions.write = Access::owner;
  sessions.realtime = false;
  sessions.checkWrite = checkTimerSession;
  sessions.afterWrite = focusCreditSessions;
  registry.addTable(sessions);

  Table activities;
  activities.name = "user_activities";
  activities.columns = {timerCol("user_id", ColumnType::uuid, false),
                        timerCol("key", ColumnType::text, false),
                        timerCol("label", ColumnType::text, false),
                        timerCol("icon_name", ColumnType::text, false, D::value, "star"),
                        timerCol("color_hex", ColumnType::text, false, D::value, "#9D6EAD"),
                        timerCol("is_builtin", ColumnType::boolean, false, D::value, false),
                        timerCol("display_order", ColumnType::integer, false, D::value, 0),
                        timerCol("created_at", ColumnType::timestamp, false, D::now)};
  activities.primaryKey = {"user_id", "key"};
  activities.read = Access::owner;
  activities.write = Access::owner;
  activities.realtime = false;
  activities.checkWrite = checkUserActivity;
  // The key names the activity for good (its sessions point at it): a row is never renamed.
  activities.clientColumns =
      std::set<std::string>{"label", "icon_name", "color_hex", "is_builtin", "display_order"};
  registry.addTable(activities);

  registry.addSeed(seedTimerSessions);
}

}  // namespace devbackend
