// The AI tutor service's stand-in: the chat turn as an event stream written over time, the
// user's AI settings and permissions, the access rules (suspension, age, level, one turn at a
// time) and credit metering by day, week and month on the Brasília clock.

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "ai_access.h"
#include "ai_answers.h"
#include "backend.h"
#include "brasilia_day.h"
#include "guardian.h"
#include "http.h"
#include "registry.h"

namespace devbackend {
namespace {

// The three limits are separate ceilings: four full days use up the week (4 × 1500 = 6000) and
// three full weeks use up the month (3 × 6000 = 18000). aiChatStream tests a turn's cost against
// all three before it charges.
constexpr long long kAiDailyCredits = 1500;
constexpr long long kAiWeeklyCredits = 6000;
constexpr long long kAiMonthlyCredits = 18000;
// A profile without a whole-number level counts as level 1 in aiChatStream, so it stays below this
// bar.
constexpr long long kAiRequiredLevel = 5;
// Counted in UTF-8 bytes, so an accented letter takes two.
constexpr std::size_t kAiMaxMessageBytes = 20000;
// Pictures ride in the turn's body as data addresses: four of at most 1 MiB each, in base64,
// with the history beside them.
constexpr std::size_t kAiMaxImages = 4;
// Size of the decoded picture. aiReadImages makes a rough test on the base64 length first, then an
// exact one on the decoded bytes.
constexpr std::size_t kAiMaxImageBytes = 1'048'576;
// A 1 MiB picture is 1,398,104 characters in base64, so four take about 5.6 million bytes. With
// the 1,000,000 bytes of history that leaves about 1.4 million for the rest of the body.
constexpr std::size_t kAiMaxTurnBody = 8'000'000;
// The history a turn carries: the conversation's last messages, each a role and its text. The
// app sends no more than this; a body past it is refused before a credit is charged.
constexpr std::size_t kAiMaxHistoryEntries = 200;
// Sums the message texts alone; role names and JSON punctuation are not counted.
constexpr std::size_t kAiMaxHistoryBytes = 1'000'000;
// Every value of a turn's body (history, attachments, the app's context) together.
constexpr std::size_t kAiMaxTurnValues = 20'000;

// Credits per quality level. The keys are also the list of valid levels: aiChatStream turns a
// quality not found here into "auto". A new level needs an entry in the label map of aiChatStream
// too, because its lookup there uses at(), which throws on a missing key, and one among the levels
// of aiSettingsJson.
const std::map<std::string, long long>& aiCosts() {
  static const std::map<std::string, long long> costs{
      {"auto", 300}, {"fast", 150}, {"balanced", 300}, {"deep", 450}};
  return costs;
}

// The permissions a student may grant for good. aiSettings refuses any key outside this list, both
// when granting and when revoking.
const std::vector<std::string>& aiGrantablePermissions() {
  static const std::vector<std::string> keys{"timer.start", "study_cycle.edit",
                                             "simulation.create"};
  return keys;
}

// Milliseconds between two pieces of a streamed answer; a test may set it.
std::atomic<int>& aiPaceMs() {
  // The environment is read once, on the first call; later changes to the variable have no effect.
  // Unset gives 30, a negative number becomes 0, and text that is no number also gives 0 through
  // atoi.
  static std::atomic<int> pace = [] {
    const char* env = g_getenv("PEXARO_DEVBACKEND_AI_PACE_MS");
    return env ? std::max(0, std::atoi(env)) : 30;
  }();
  return pace;
}

// Accounts with a turn streaming now.
std::set<std::string>& aiActiveTurns() {
  // An account enters once its charge is stored and leaves in the onEnd of its response. While it
  // is in the set, aiChatStream refuses another turn for it.
  static std::set<std::string> turns;
  return turns;
}

// One row per user, written at the first PUT to the settings route. Until then aiUserConfig
// answers with the same defaults as the columns here: the log on and no permission granted.
Table aiSettingsTable() {
  Table t;
  t.name = "ai_user_settings";
  using D = Column::Default;
  t.columns = {{"user_id", ColumnType::uuid, false, D::none, {}},
               {"fl_log_enabled", ColumnType::boolean, false, D::value, true},
               {"granted_permissions", ColumnType::json, false, D::value, Json::array()},
               {"updated_at", ColumnType::timestamp, false, D::now, {}}};
  t.primaryKey = {"user_id"};
  // Only through the AI service.
  t.read = Access::nobody;
  t.write = Access::nobody;
  t.realtime = false;
  return t;
}

// One row per charged turn. The credits column holds the full cost while the answer streams and
// may be lowered at its end, so sums over this table include turns still running.
Table aiChargesTable() {
  Table t;
  t.name = "ai_credit_charges";
  using D = Column::Default;
  t.columns = {{"id", ColumnType::integer, false, D::autoincrement, {}},
               {"user_id", ColumnType::uuid, false, D::none, {}},
               {"charged_at_ms", ColumnType::integer, false, D::none, {}},
               {"credits", ColumnType::integer, false, D::none, {}},
               {"quality", ColumnType::text, false, D::none, {}}};
  t.primaryKey = {"id"};
  // Fits the query in aiUsage: one user, then a range of times.
  t.indexes = {{"user_id", "charged_at_ms"}};
  t.read = Access::nobody;
  t.write = Access::nobody;
  t.realtime = false;
  return t;
}

// The instant, in UTC milliseconds, at which a Brasília day begins. The offset is local time minus
// UTC, hence subtracted: with minus three hours, midnight in Brasília comes out as 03:00 UTC.
long long aiDayStartMs(long long day) {
  return day * kDayMs - kBrasiliaOffsetMs;
}

// Credits charged in the current day, week and month, and the instant the next day starts. The
// sums may pass a limit, so readers clamp the remainders themselves.
struct AiWindows {
  long long usedToday = 0, usedWeek = 0, usedMonth = 0;
  long long nextDayMs = 0;
};

// Sums the user's charges with a single query that reaches back to the earliest start among the
// windows, then sorts each row into the windows it falls in. Weeks start on Monday and months on
// the 1st, on the Brasília calendar, not as rolling periods.
AiWindows aiUsage(CallContext& ctx, const std::string& uid) {
  long long now = ctx.nowMs();
  long long day = brasiliaDayIndex(now);
  // Day 0 gives (0 + 3) % 7 = 3, so its Monday is day -3; day 4, a Monday, gives 0 and stays
  // itself. The added 7 and second remainder keep the step back between 0 and 6 for negative days
  // too.
  long long monday = day - ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
  BrasiliaDate today = brasiliaDateOfDay(day);
  long long firstOfMonth = brasiliaDayOfDate(today.year, today.month, 1);
  // Either start can be the earlier one. On a Thursday the 2nd, Monday lies two days before the
  // 1st, so a query from the 1st alone would lose part of the week.
  long long from = aiDayStartMs(std::min(monday, firstOfMonth));
  AiWindows w;
  w.nextDayMs = aiDayStartMs(day + 1);
  for (const auto& row :
       ctx.selectWhere("ai_credit_charges", "user_id = ? AND charged_at_ms >= ?", {uid, from})) {
    long long at = row["charged_at_ms"].get<long long>();
    long long credits = row["credits"].get<long long>();
    // Three independent tests, because the windows do not nest: a charge of last Monday may belong
    // to this week and yet to the previous month.
    if (at >= aiDayStartMs(day)) w.usedToday += credits;
    if (at >= aiDayStartMs(monday)) w.usedWeek += credits;
    if (at >= aiDayStartMs(firstOfMonth)) w.usedMonth += credits;
  }
  return w;
}

// The usage block sent with a finished turn and with a credit refusal. `charged` is the cost of
// the turn at hand, 0 when it was refused, and not the day's total, which is in usedToday.
// Remainders stop at 0 even if the use has passed the limit.
Json aiUsageJson(const AiWindows& w, long long charged) {
  return Json{{"dailyLimit", kAiDailyCredits},
              {"usedToday", w.usedToday},
              {"remainingToday", std::max(0LL, kAiDailyCredits - w.usedToday)},
              {"chargedToday", charged},
              {"activeReserved", 0},
              {"carryoverDebt", 0},
              {"weeklyLimit", kAiWeeklyCredits},
              {"remainingWeek", std::max(0LL, kAiWeeklyCredits - w.usedWeek)},
              {"monthlyLimit", kAiMonthlyCredits},
              {"remainingMonth", std::max(0LL, kAiMonthlyCredits - w.usedMonth)},
              {"resetAt", Backend::isoFromMs(w.nextDayMs)}};
}

// The user's stored settings in the shape the app receives, or the defaults when there is no row
// yet. A stored value of the wrong type is made harmless: a flag that is not true reads as false,
// and a permission list that is not an array reads as empty.
Json aiUserConfig(CallContext& ctx, const std::string& uid) {
  Json rows = ctx.select("ai_user_settings", Json{{"user_id", uid}});
  if (rows.empty()) return Json{{"flLogEnabled", true}, {"grantedPermissions", Json::array()}};
  return Json{
      {"flLogEnabled", rows[0]["fl_log_enabled"] == true},
      {"grantedPermissions",
       rows[0]["granted_permissions"].is_array() ? rows[0]["granted_permissions"] : Json::array()}};
}

bool aiPermissionGranted(CallContext& ctx, const std::string& uid, const std::string& key) {
  // Taken as a copy: the object aiUserConfig returns is a temporary, and a reference to its member
  // would dangle after this statement.
  const Json granted = aiUserConfig(ctx, uid)["grantedPermissions"];
  return std::find(granted.begin(), granted.end(), Json(key)) != granted.end();
}

// The leave a ready study-cycle plan asks before the student may apply it; none for a plan that
// still needs answers, or once "study_cycle.edit" is granted for good.
std::optional<Json> aiCyclePermission(CallContext& ctx, const std::string& uid, const Json& plan) {
  // Compared as Json values, so a "ready" of any type other than the boolean true counts as not
  // ready instead of throwing.
  if (plan.value("ready", Json(false)) != Json(true)) return std::nullopt;
  if (aiPermissionGranted(ctx, uid, "study_cycle.edit")) return std::nullopt;
  // The kind decides the wording alone; creating and adjusting ask for the same permission key.
  const bool create = plan.value("kind", Json("")) == Json("create_group");
  std::string impact;
  if (create && plan.contains("group") && plan["group"].is_object() &&
      plan["group"]["label"].is_string())
    impact = "Cria o grupo \"" + plan["group"]["label"].get<std::string>() +
             "\" no seu ciclo, com as matérias e os conteúdos da proposta. Você revisa tudo antes "
             "de aplicar e pode arquivar o grupo depois.";
  else
    impact =
        "Ajusta pesos, horas e blocos do seu ciclo atual. Você revisa cada ajuste antes de "
        "aplicar e pode desfazer pelo próprio ciclo.";
  // The key is one that aiSettings accepts in "grantPermission". Once it is stored there, the
  // check above ends early and later plans carry no request.
  return Json{{"key", "study_cycle.edit"},
              {"title", create ? "Posso criar um grupo no seu ciclo de estudos?"
                               : "Posso ajustar o seu ciclo de estudos?"},
              {"impact", impact},
              {"reversible", true},
              {"requiresConfirmation", true}};
}

// The reply to a GET of the settings: limits, what is left of them, the price and text of each
// level, and the user's own choices. The remainders come from aiUsage, the same sums aiChatStream
// tests.
Json aiSettingsJson(CallContext& ctx, const std::string& uid) {
  AiWindows w = aiUsage(ctx, uid);
  long long daily = std::max(0LL, kAiDailyCredits - w.usedToday);
  // The ids must be keys of aiCosts, since the client sends one back as "quality" and an unknown
  // one is treated as "auto".
  Json levels = Json::array(
      {Json{{"id", "auto"},
            {"label", "Auto"},
            {"description", "Pensa mais só quando a pergunta pede."}},
       Json{{"id", "fast"},
            {"label", "Rápido"},
            {"description", "Respostas diretas, sem enrolação."}},
       Json{{"id", "balanced"}, {"label", "Equilibrado"}, {"description", "Bom para quase tudo."}},
       Json{{"id", "deep"},
            {"label", "Avançado"},
            {"description", "Pensa mais antes de responder, ideal para questões difíceis."}}});
  // creditsRemaining is the smaller of the day's and the week's remainder; the month's has its own
  // field. With 300 used today and 5400 this week, 1200 are left for the day and 600 for the week,
  // so it is 600.
  return Json{{"dailyCredits", kAiDailyCredits},
              {"creditsRemaining", std::min(daily, std::max(0LL, kAiWeeklyCredits - w.usedWeek))},
              {"dailyCreditsRemaining", daily},
              {"weeklyCredits", kAiWeeklyCredits},
              {"weeklyCreditsRemaining", std::max(0LL, kAiWeeklyCredits - w.usedWeek)},
              {"monthlyCredits", kAiMonthlyCredits},
              {"monthlyCreditsRemaining", std::max(0LL, kAiMonthlyCredits - w.usedMonth)},
              {"dailyCarryoverDebt", 0},
              {"creditsResetAt", Backend::isoFromMs(w.nextDayMs)},
              {"creditsPerMessage", aiCosts()},
              {"qualityLevels", levels},
              {"defaultQuality", "auto"},
              {"grantablePermissions", aiGrantablePermissions()},
              {"userConfig", aiUserConfig(ctx, uid)}};
}

// The shape of the refusals here: a code for the app to act on and a Portuguese sentence to show.
ServiceResponse aiRefuse(int status, const std::string& code, const std::string& error) {
  return ServiceResponse::json(status, Json{{"code", code}, {"error", error}});
}

// One answer for three cases: too many JSON values in the body, too many messages, or too many
// bytes of text.
ServiceResponse aiHistoryTooLong() {
  return aiRefuse(413, "history_too_long",
                  "A conversa ficou longa demais para continuar. Comece uma nova conversa.");
}

// The history the tutor reads: at most kAiMaxHistoryEntries messages, each {"role", "content"}
// with a text of the user's or the assistant's, all of them within kAiMaxHistoryBytes. The
// refusal of any other, or none.
std::optional<ServiceResponse> aiRefusedHistory(const Json& history) {
  // No history is a valid state: the conversation is just starting.
  if (history.is_null()) return std::nullopt;
  const auto malformed = [] {
    return aiRefuse(400, "invalid_request", "Histórico da conversa inválido.");
  };
  if (!history.is_array()) return malformed();
  // The count is tested before the walk, so an oversized list is refused without reading its
  // messages.
  if (history.size() > kAiMaxHistoryEntries) return aiHistoryTooLong();
  std::size_t bytes = 0;
  for (const auto& m : history) {
    if (!m.is_object()) return malformed();
    // find instead of operator[], because the message is const and a missing key must not be
    // indexed. The tests below compare with end() before they look at a value.
    const auto role = m.find("role"), content = m.find("content");
    if (role == m.end() || content == m.end() || !role->is_string() || !content->is_string() ||
        (*role != "user" && *role != "assistant"))
      return malformed();
    // The reference avoids copying a text that may be large just to learn its length.
    bytes += content->get_ref<const std::string&>().size();
    // Tested inside the loop to stop at the first message past the limit. Exactly 1,000,000 bytes
    // still pass.
    if (bytes > kAiMaxHistoryBytes) return aiHistoryTooLong();
  }
  return std::nullopt;
}

// True when at least one suspension is in force. A row is skipped if it was lifted; one without an
// end date holds indefinitely, and one with an end date holds until that instant.
bool aiSuspended(CallContext& ctx, const std::string& uid) {
  for (const auto& row : ctx.select("account_suspensions", Json{{"user_id", uid}})) {
    if (!row["lifted_at"].is_null()) continue;
    if (!row["ends_at"].is_string()) return true;
    // With no default time zone given, GLib returns null for a text that carries none, as it does
    // for one it cannot parse. `over` is then false and the suspension holds.
    GDateTime* end =
        g_date_time_new_from_iso8601(row["ends_at"].get<std::string>().c_str(), nullptr);
    // GLib counts seconds and nowMs milliseconds, hence the factor 1000. A suspension that ends
    // exactly now is already over.
    bool over = end && g_date_time_to_unix(end) * 1000 <= ctx.nowMs();
    if (end) g_date_time_unref(end);
    if (!over) return true;
  }
  return false;
}

// Works from month and year, with no day. A birth month or year that is not a whole number counts
// as under 14, so access needs a known age.
bool aiUnder14(CallContext& ctx, const Json& profile) {
  if (!profile["birth_month"].is_number_integer() || !profile["birth_year"].is_number_integer())
    return true;
  BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  // Born in August 2011 and seen in July 2025: 2025 - 2011 = 14, less one because July comes
  // before August, so 13. From 1 August on the result is 14.
  int age = today.year - static_cast<int>(profile["birth_year"].get<long long>());
  if (today.month < profile["birth_month"].get<long long>()) --age;
  return age < 14;
}

// An event-stream block.
std::string aiEvent(const std::string& name, const Json& data) {
  // dump() writes the JSON on a single line, with line breaks in strings escaped, so one "data:"
  // line holds it all. The blank line ends the block; without it the client would keep waiting for
  // more fields.
  return "event: " + name + "\ndata: " + data.dump() + "\n\n";
}

// Pieces of 20 to 80 bytes, cut between UTF-8 characters, sizes varying by the answer.
std::vector<std::string> aiDeltas(const std::string& text, unsigned seed) {
  // The pieces joined in order give back the text exactly. Each must be valid UTF-8 on its own,
  // since each becomes a JSON string of its own.
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A linear congruential step; unsigned overflow wraps by definition, so equal seeds give equal
    // cuts. The upper bits are used, and the remainder of 61 gives 0 to 60, hence 20 to 80 below.
    seed = seed * 1103515245u + 12345u;
    std::size_t want = 20 + (seed >> 16) % 61;
    // The end then moves forward over continuation bytes (binary 10xxxxxx), so a piece may pass
    // its wanted size by up to three bytes. The last piece may be shorter than 20.
    std::size_t end = std::min(text.size(), pos + want);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    out.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

// A study-cycle plan the tutor proposes, chosen by what the student asks: a new olympiad
// group, an adjustment of the seeded cycle (named as the cycle names it), or, without enough to
// go on, the questions it still needs answered. None for an ordinary question.
struct AiCyclePlan {
  // Streamed in place of the corpus answer's text.
  std::string reply;
  // Sent whole in the final "complete" event as studyCyclePlan.
  Json plan;
};

// A subject of her active groups, as the tutor reads her cycle.
struct AiCycleSubject {
  // Both are copies of the table rows, so they outlive the query that produced them.
  Json subject, group;
};

// Pairs each subject with its group's row, for callers that need the label or weight of the group
// as well. Groups whose is_active is not true are left out, and a group without subjects adds no
// entry.
std::vector<AiCycleSubject> aiCycleSubjects(CallContext& ctx, const std::string& uid) {
  std::vector<AiCycleSubject> out;
  for (const Json& g : ctx.select("study_cycle_groups", Json{{"user_id", uid}})) {
    if (g.value("is_active", Json(false)) != Json(true)) continue;
    for (const Json& s : ctx.select("study_cycle_subjects", Json{{"group_id", g["id"]}}))
      out.push_back({s, g});
  }
  return out;
}

// The adjustments the tutor has in mind, each kept only when her cycle has what it names and
// does not hold the new value yet; "from" is what her rows hold.
Json aiCycleChanges(CallContext& ctx, const std::vector<AiCycleSubject>& subjects,
                    const Json& wanted) {
  // The plan's field names against the columns of the subject rows. A field missing here leaves
  // `current` empty, which drops the change.
  static const std::map<std::string, std::string> kSubjectColumn{
      {"weight", "weight"},
      {"lockedMinutesWeek", "locked_minutes_week"},
      {"sessionsPerRound", "sessions_per_round"},
      {"blockMinutes", "block_minutes"}};
  static const std::map<std::string, std::string> kGroupColumn{{"weight", "weight"},
                                                               {"targetDate", "target_date"}};
  // A missing name reads as an empty string. For groupLabel that means the change fits any active
  // group.
  auto text = [](const Json& c, const char* key) {
    return c.contains(key) && c[key].is_string() ? c[key].get<std::string>() : std::string();
  };
  Json changes = Json::array();
  // By value: the copy gets its "from" rewritten before it is kept, while `wanted` stays
  // untouched.
  for (Json c : wanted) {
    const std::string target = text(c, "target"), field = text(c, "field");
    const std::string groupLabel = text(c, "groupLabel"), subjectName = text(c, "subjectName");
    // Two kinds of absence must stay apart: no value means her cycle has no such row or field, and
    // a Json null means the field exists but is empty.
    std::optional<Json> current;
    for (const AiCycleSubject& r : subjects) {
      if (!groupLabel.empty() && r.group.value("label", Json("")) != Json(groupLabel)) continue;
      // Every entry carries its group's row, so the first entry of the matching group is enough.
      if (target == "group") {
        if (auto col = kGroupColumn.find(field); col != kGroupColumn.end())
          current = r.group.value(col->second, Json(nullptr));
        break;
      }
      if (r.subject.value("name", Json("")) != Json(subjectName)) continue;
      if (target == "subject") {
        if (auto col = kSubjectColumn.find(field); col != kSubjectColumn.end())
          current = r.subject.value(col->second, Json(nullptr));
      } else if (target == "topic" && field == "priority") {
        // Topics are not in the subject rows, so they are read here for the one subject that
        // matched.
        for (const Json& t :
             ctx.select("study_cycle_topics", Json{{"subject_id", r.subject["id"]}}))
          if (t.value("name", Json("")) == c.value("topicName", Json(""))) current = t["priority"];
      }
      // The first subject that fits decides, even if the field or topic was not found in it.
      // Without a group label, that is the first of that name among her active groups.
      break;
    }
    // Says nothing about a row she lacks, nor proposes a value she already has. For a weight to be
    // raised to 9, a row holding 8 gives "from" 8 and "to" 9, and a row holding 9 gives no change.
    if (!current || *current == c["to"]) continue;
    // An empty field has no earlier value to show, so "from" is removed instead of being sent as
    // null.
    if (current->is_null())
      c.erase("from");
    else
      c["from"] = *current;
    changes.push_back(c);
  }
  return changes;
}

// Tries its cases in order: no plan for a message that does not concern the cycle, a new olympiad
// group, an adjustment of her cycle, and last the questions to ask her. It reads her rows for the
// adjustment alone; the other proposals are fixed apart from the target date.
std::optional<AiCyclePlan> aiCyclePlan(CallContext& ctx, const std::string& uid, const Json& body,
                                       const std::string& message) {
  // Words are searched as substrings of the folded text, so the stems below catch several forms:
  // "equilibr" finds both "equilibrar" and "Equilíbrio".
  const std::string folded = foldForMatch(message);
  auto has = [&](const char* word) { return folded.find(word) != std::string::npos; };
  // The client's cycle mode is enough by itself; otherwise the message has to name the cycle, a
  // study plan or a timetable.
  bool cycleMode = body.value("cycleMode", Json(false)) == Json(true);
  bool asksPlan = has("ciclo") || has("plano de estudo") || has("cronograma");
  if (!cycleMode && !asksPlan) return std::nullopt;
  // The client's description of the cycle says whether there is one to adjust.
  Json cycle = body.value("appContext", Json::object());
  // value() throws on anything but an object, and this part of the body comes from the client, so
  // the type is tested at each level.
  cycle = cycle.is_object() ? cycle.value("studyCycle", Json::object()) : Json::object();
  // Needed for the adjustment branch only; a new group can be proposed with or without a cycle.
  bool hasCycle = cycle.is_object() && cycle.value("hasCycle", Json(false)) == Json(true);
  // Day number on the Brasília clock. The plans' dates are counted from it, so they lie ahead
  // whenever the turn is made.
  const long long today = brasiliaDayIndex(ctx.nowMs());

  // Comes before the adjustment branch, so a message that asks both to create and to adjust gets
  // the new group.
  if (has("obf") || has("criar") || has("novo grupo")) {
    // "why" is left out when there is no reason to give, rather than sent as null.
    auto topic = [](const char* name, int size, int priority, const char* why) {
      Json t{{"name", name}, {"size", size}, {"priority", priority}};
      if (why) t["why"] = why;
      return t;
    };
    Json subjects = Json::array(
        {Json{{"name", "Mecânica"},
              {"weight", 9},
              {"difficulty", 7},
              {"topics", Json::array({topic("Cinemática", 2, 3, "Cai em quase toda prova da OBF"),
                                      topic("Leis de Newton", 3, 3, nullptr),
                                      topic("Trabalho e energia", 2, 2, nullptr)})}},
         Json{{"name", "Termologia"},
              {"weight", 6},
              {"difficulty", 5},
              {"topics", Json::array({topic("Calorimetria", 2, 2, nullptr),
                                      topic("Dilatação térmica", 1, 2, nullptr)})}},
         Json{{"name", "Óptica geométrica"},
              {"weight", 5},
              {"difficulty", 5},
              {"topics", Json::array({topic("Reflexão e espelhos planos", 2, 2, nullptr),
                                      topic("Refração e lentes", 2, 2, nullptr)})}},
         Json{{"name", "Eletricidade"},
              {"weight", 7},
              {"difficulty", 7},
              {"topics", Json::array({topic("Circuitos e Lei de Ohm", 3, 2, nullptr),
                                      topic("Campo elétrico", 2, 1, nullptr)})}}});
    // A plan of this kind carries all it creates in "group", so "changes" stays empty. Being
    // ready, it makes aiCyclePermission ask for leave unless that was already granted.
    Json plan{{"kind", "create_group"},
              {"rationale",
               "A OBF Nível 2 cobra sobretudo mecânica, com eletricidade e termologia em seguida. "
               "Montei um grupo com essas quatro matérias, pesos pela incidência na prova e os "
               "conteúdos que mais aparecem."},
              {"confidence", "medium"},
              {"heuristic", true},
              {"ready", true},
              {"buttonLabel", "Criar grupo"},
              {"missingContext", Json::array()},
              {"group",
               {{"label", "OBF 2025 — Nível 2"},
                {"focusKind", "olympiad"},
                {"focusOlympiadId", "obf"},
                {"weight", 7},
                {"targetDate", brasiliaDateIso(today + 150)},
                {"subjects", subjects}}},
              {"changes", Json::array()},
              {"preview", Json::array({Json{{"path", "OBF 2025 — Nível 2 > Mecânica"},
                                            {"fromMinutes", 0},
                                            {"toMinutes", 150}},
                                       Json{{"path", "OBF 2025 — Nível 2 > Eletricidade"},
                                            {"fromMinutes", 0},
                                            {"toMinutes", 110}}})}};
    return AiCyclePlan{
        "Montei uma proposta de grupo para a OBF Nível 2: Mecânica com o maior peso, depois "
        "Eletricidade, Termologia e Óptica geométrica, cada uma com seus conteúdos principais. "
        "Revise e aplique se fizer sentido para você.",
        plan};
  }

  // Without a cycle there is nothing to adjust, so the same words then lead to the questions at
  // the end.
  if (hasCycle && (has("ajust") || has("peso") || has("rebalanc") || has("equilibr"))) {
    // Builds one wished change, leaving out the names passed as null. The "from" given here is
    // provisional: aiCycleChanges replaces it with the value in her row or erases it.
    auto change = [](const char* target, const char* field, const char* group, const char* subject,
                     const char* topicName, Json from, Json to, const char* why) {
      Json c{{"target", target}, {"field", field}};
      if (group) c["groupLabel"] = group;
      if (subject) c["subjectName"] = subject;
      if (topicName) c["topicName"] = topicName;
      if (!from.is_null()) c["from"] = from;
      c["to"] = to;
      c["why"] = why;
      return c;
    };
    // Read once and used twice: for the changes and for the search of her Geometria below.
    const std::vector<AiCycleSubject> rows = aiCycleSubjects(ctx, uid);
    // A change with a null group is looked up by subject name in any active group; one with a
    // label must be in that group.
    Json changes = aiCycleChanges(
        ctx, rows,
        Json::array(
            {change("subject", "weight", "OBMEP 2ª fase", "Teoria dos números", nullptr, 7, 9,
                    "Congruências ainda estão atrasadas e pesam na 2ª fase"),
             change("subject", "lockedMinutesWeek", nullptr, "Combinatória", nullptr, 240, 300,
                    "Mais uma hora garantida por semana para contagem"),
             change("subject", "sessionsPerRound", nullptr, "Geometria", nullptr, nullptr, 3,
                    "Três sessões curtas fixam melhor as construções"),
             change("subject", "blockMinutes", "ENEM", "Redação", nullptr, nullptr, 45,
                    "Uma redação completa cabe em 45 minutos"),
             change("group", "weight", "ENEM", nullptr, nullptr, 6, 7,
                    "O ENEM chega logo depois da OBMEP"),
             change("group", "targetDate", "ENEM", nullptr, nullptr, nullptr,
                    brasiliaDateIso(today + 320), "Data da prova para o ciclo contar a reta final"),
             change("topic", "priority", nullptr, "Ciências da Natureza", "Eletrodinâmica", 2, 3,
                    "Eletrodinâmica aparece todo ano nas questões de física")}));
    // Two geometry topics for the group that holds her Geometria, those she does not have yet.
    Json group = nullptr;
    // Stops at the first Geometria among her active groups. If there is none, or it already has
    // both topics, `group` stays null.
    for (const AiCycleSubject& r : rows) {
      if (r.subject.value("name", Json("")) != Json("Geometria")) continue;
      std::set<std::string> has;
      for (const Json& t : ctx.select("study_cycle_topics", Json{{"subject_id", r.subject["id"]}}))
        if (t["name"].is_string()) has.insert(t["name"].get<std::string>());
      Json topics = Json::array();
      // Compared by exact name, so a topic she spelled differently counts as one she does not
      // have.
      for (const Json& t :
           Json::array({Json{{"name", "Teorema de Pitágoras"}, {"size", 1}, {"priority", 2}},
                        Json{{"name", "Circunferência e ângulos"}, {"size", 2}, {"priority", 3}}}))
        if (!has.count(t["name"].get<std::string>())) topics.push_back(t);
      if (topics.empty()) break;
      // Repeats the label, kind, weights and difficulty from her own rows, so that just the topics
      // are new. The defaults stand in where a row lacks the field.
      group = Json{
          {"label", r.group["label"]},
          {"focusKind", r.group.value("focus_kind", Json("custom"))},
          {"weight", r.group.value("weight", Json(6))},
          {"subjects", Json::array({Json{{"name", "Geometria"},
                                         {"weight", r.subject.value("weight", Json(6))},
                                         {"difficulty", r.subject.value("difficulty", Json(6))},
                                         {"topics", topics}}})}};
      break;
    }
    // The reply, rationale and preview minutes are constants that go with the list of wishes
    // above; "changes" and "group" are the parts computed from her rows. Whoever edits that list
    // should edit these texts with it.
    Json plan{
        {"kind", "add_topics"},
        {"rationale",
         "Seu ciclo está bom, mas Teoria dos números ficou para trás e a Redação precisa de blocos "
         "do tamanho de uma prova. Subi alguns pesos, travei mais tempo para Combinatória, marquei "
         "a data do ENEM e acrescentei dois conteúdos de Geometria."},
        {"confidence", "high"},
        {"heuristic", false},
        {"ready", true},
        {"buttonLabel", "Aplicar ajustes"},
        {"missingContext", Json::array()},
        {"changes", changes},
        {"preview", Json::array({Json{{"path", "OBMEP 2ª fase > Teoria dos números"},
                                      {"fromMinutes", 90},
                                      {"toMinutes", 130}},
                                 Json{{"path", "OBMEP 2ª fase > Combinatória"},
                                      {"fromMinutes", 240},
                                      {"toMinutes", 300}}})}};
    // The key is present only when there are topics to add.
    if (!group.is_null()) plan["group"] = group;
    return AiCyclePlan{
        "Olhei seu ciclo: proponho subir o peso de Teoria dos números, travar 5 horas semanais "
        "para Combinatória, blocos de 45 minutos para Redação e marcar a data do ENEM. Também "
        "acrescentei dois conteúdos de Geometria. Revise cada ajuste antes de aplicar.",
        plan};
  }

  // Reached in cycle mode, or when the cycle was named without enough to go on. "ready" is false,
  // so no permission is asked, and missingContext holds the questions to answer first.
  Json plan{{"kind", "create_group"},
            {"rationale",
             "Para montar um ciclo que caiba na sua semana, preciso saber para qual prova você "
             "estuda e quanto tempo tem."},
            {"confidence", "low"},
            {"heuristic", false},
            {"ready", false},
            {"buttonLabel", "Aplicar"},
            {"missingContext",
             Json::array({"Para qual prova você está se preparando?",
                          "Quantas horas por semana você consegue estudar?", "Quando é a prova?"})},
            {"changes", Json::array()},
            {"preview", Json::array()}};
  return AiCyclePlan{
      "Posso montar seu ciclo de estudos, mas antes me conte: para qual prova você estuda, "
      "quantas horas tem por semana e quando é a prova?",
      plan};
}

// One picture of a turn as the service reads it: its kind and, when its header tells them, its
// size in pixels.
struct AiImage {
  // "JPEG", "PNG" or "WebP", as shown to the student in the reply.
  std::string kind;
  // Zero means unknown; aiImagesLine then names the kind alone.
  int width = 0, height = 0;
};

// Reads two bytes, high byte first, as both PNG and JPEG store numbers: 0x06 0x40 gives 1600. The
// caller must make sure that `at + 1` is inside the string. The casts come first because a plain
// char may be signed and would extend its sign into the result.
unsigned aiBig16(const std::string& b, std::size_t at) {
  return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

// Width and height from a PNG's IHDR or a JPEG's first frame header; 0 when not found.
void aiImageSize(const std::string& b, AiImage& img) {
  // After the 8-byte signature come the chunk's length and name, 4 bytes each, so the width starts
  // at byte 16 and the height at 20. Reading both needs 24 bytes.
  if (img.kind == "PNG" && b.size() >= 24) {
    // A 32-bit number from two halves: for a width of 1600 the upper half is 0 and the lower 1600.
    img.width = static_cast<int>((aiBig16(b, 16) << 16) | aiBig16(b, 18));
    img.height = static_cast<int>((aiBig16(b, 20) << 16) | aiBig16(b, 22));
    return;
  }
  if (img.kind != "JPEG") return;
  // Skips the two bytes of the start-of-image marker; segments follow.
  std::size_t at = 2;
  // The furthest read below is byte at + 8, so this bound keeps every access of the loop inside
  // the data.
  while (at + 9 < b.size()) {
    // Each segment starts with 0xFF. Anything else means the walk lost its place, and the size
    // stays unknown.
    if (static_cast<unsigned char>(b[at]) != 0xFF) return;
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    // A marker may be preceded by extra 0xFF fill bytes; step over them one at a time.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding
    // conditioning), which lie in the same range but hold no size.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Marker (2 bytes), length (2) and sample precision (1) come first, so the height is at 5
      // and the width, stored after it, at 7.
      img.height = static_cast<int>(aiBig16(b, at + 5));
      img.width = static_cast<int>(aiBig16(b, at + 7));
      return;
    }
    // The length counts its own two bytes but not the marker's: a length of 16 moves 18 bytes on.
    // The step is at least 2, so the loop ends.
    at += 2 + aiBig16(b, at + 2);
  }
}

// The turn's "images": data addresses of JPEG, PNG or WebP pictures whose bytes are what they
// claim. A refusal when one is not.
std::variant<std::vector<AiImage>, ServiceResponse> aiReadImages(const Json& body) {
  // A body with no "images", or with null, is a turn without pictures and gives the empty list.
  std::vector<AiImage> out;
  if (!body.contains("images") || body["images"].is_null()) return out;
  const Json& list = body["images"];
  if (!list.is_array()) return aiRefuse(400, "invalid_request", "Imagens inválidas.");
  if (list.size() > kAiMaxImages)
    return aiRefuse(400, "too_many_images", "Envie no máximo 4 imagens por mensagem.");
  // The accepted types, matched exactly. A new one also needs its own signature test below, where
  // whatever is neither JPEG nor PNG is tested as WebP.
  static const std::vector<std::pair<std::string, std::string>> kinds{
      {"image/jpeg", "JPEG"}, {"image/png", "PNG"}, {"image/webp", "WebP"}};
  for (const Json& item : list) {
    const std::string unreadable =
        "Não consegui abrir uma das imagens. Envie uma foto em JPEG, PNG ou WebP.";
    if (!item.is_string()) return aiRefuse(400, "invalid_image", unreadable);
    const std::string& url = item.get_ref<const std::string&>();
    const std::size_t comma = url.find(',');
    // "data:" has 5 characters and ";base64" 7, so a comma before position 12 leaves no room for
    // both. That test must precede the compare, which would otherwise start from comma - 7 below
    // zero.
    if (url.rfind("data:", 0) != 0 || comma == std::string::npos || comma < 12 ||
        url.compare(comma - 7, 7, ";base64") != 0)
      return aiRefuse(400, "invalid_image", unreadable);
    // What lies between the two fixed parts. In "data:image/png;base64," the comma is at 21, so 21
    // - 12 = 9 characters are taken: "image/png".
    const std::string mime = url.substr(5, comma - 12);
    auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == mime; });
    if (kind == kinds.end()) return aiRefuse(400, "invalid_image", unreadable);
    // An estimate that spares decoding a picture far too large: four characters stand for three
    // bytes. The 3 bytes of slack are for padding: a picture of exactly 1,048,576 bytes is
    // 1,398,104 characters, estimated at 1,048,578, and must pass.
    if ((url.size() - comma - 1) / 4 * 3 > kAiMaxImageBytes + 3)
      return aiRefuse(413, "image_too_large", "Uma das imagens passa de 1 MB.");
    gsize len = 0;
    guchar* raw = g_base64_decode(url.c_str() + comma + 1, &len);
    // Copied with its length, because picture data contains zero bytes, and before GLib's buffer
    // is freed.
    std::string bytes(reinterpret_cast<const char*>(raw), len);
    g_free(raw);
    // The first bytes must agree with the declared type. A WebP has "RIFF", four bytes of size,
    // then "WEBP" at 8, hence the minimum of 12 bytes.
    const bool matches =
        kind->second == "JPEG" ? bytes.rfind("\xFF\xD8\xFF", 0) == 0
        : kind->second == "PNG"
            ? bytes.rfind("\x89PNG\r\n\x1A\n", 0) == 0
            : bytes.size() >= 12 && bytes.rfind("RIFF", 0) == 0 && bytes.compare(8, 4, "WEBP") == 0;
    if (!matches) return aiRefuse(400, "invalid_image", unreadable);
    // The exact limit, now that the padding is gone.
    if (bytes.size() > kAiMaxImageBytes)
      return aiRefuse(413, "image_too_large", "Uma das imagens passa de 1 MB.");
    // Width and height start at 0 and stay so for a WebP, or when the header does not give them.
    AiImage img{kind->second};
    aiImageSize(bytes, img);
    out.push_back(img);
  }
  return out;
}

// "Recebi 1 imagem (JPEG, 1600 × 1200)." and the like.
std::string aiImagesLine(const std::vector<AiImage>& images) {
  // Pictures are separated by semicolons, since a comma already sets off the size: "Recebi 2
  // imagens (JPEG, 1600 × 1200; WebP)."
  std::string line =
      "Recebi " + std::to_string(images.size()) + (images.size() == 1 ? " imagem (" : " imagens (");
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (i) line += "; ";
    line += images[i].kind;
    if (images[i].width > 0 && images[i].height > 0)
      line += ", " + std::to_string(images[i].width) + " × " + std::to_string(images[i].height);
  }
  return line + ").";
}

// A stopped answer costs the share of its text that went out, rounded up: nothing when the
// student stopped it before any text, the whole cost only for a finished answer.
long long aiStoppedTurnCost(long long cost, const std::vector<std::size_t>& textAt,
                            std::size_t written) {
  // textAt has one entry per stream piece, in stream order, and `written` is how many pieces went
  // out, so the first `written` entries make up the text sent. Status and title pieces hold 0 and
  // do not raise the price.
  std::size_t total = 0, sent = 0;
  for (std::size_t i = 0; i < textAt.size(); ++i) {
    total += textAt[i];
    if (i < written) sent += textAt[i];
  }
  // Also keeps the division below from dividing by zero.
  if (total == 0 || sent == 0) return 0;
  // Adding total - 1 rounds up. With cost 300, 333 of 1000 bytes sent: (99,900 + 999) / 1000 =
  // 100. A single byte sent already costs one credit.
  const auto share =
      static_cast<long long>((static_cast<unsigned long long>(cost) * sent + total - 1) / total);
  return std::min(cost, share);
}

// Runs a turn in a fixed order: check the request, then the account, then the credits; store the
// charge; and build the whole stream in advance as timed pieces. Until the credit check a refusal
// is a plain JSON response; from there on the reply is an event stream. The charge is settled in
// onEnd, after this function has returned.
ServiceResponse aiChatStream(CallContext& ctx, const ServiceRequest& req) {
  if (req.method != "POST") return aiRefuse(405, "method_not_allowed", "Método não permitido.");
  if (!ctx.userId()) return aiRefuse(401, "not_authenticated", "Usuário não autenticado");
  const std::string uid = *ctx.userId();
  // Depth and number of values are limited before parsing. A body with too many values is reported
  // as a conversation too long, the same answer as for an oversized history.
  const JsonBounds bounds{kMaxJsonDepth, kAiMaxTurnValues};
  if (jsonFit(req.body, bounds) == JsonFit::tooMany) return aiHistoryTooLong();
  Json body = parseClientJson(req.body, bounds);
  // The object test must come first, since the lookups after it need one. `body` is not const, so
  // looking up a missing key yields null, which then fails the string test.
  if (!body.is_object() || !body["message"].is_string() ||
      body["message"].get<std::string>().size() > kAiMaxMessageBytes)
    return aiRefuse(400, "invalid_request", "Mensagem inválida.");
  if (body.contains("history"))
    if (auto refused = aiRefusedHistory(body["history"])) return std::move(*refused);
  // Either the pictures or the refusal to return. Up to here no table has been read, so a
  // malformed request costs no query.
  auto read = aiReadImages(body);
  if (auto* refused = std::get_if<ServiceResponse>(&read)) return std::move(*refused);
  const std::vector<AiImage> images = std::get<std::vector<AiImage>>(std::move(read));
  // Suspension and age, the same rule aiCreateSimulation applies.
  if (auto refused = aiAgeRefusal(ctx, uid))
    return aiRefuse(refused->status, refused->code, refused->error);
  Json profiles = ctx.select("user_profiles", Json{{"user_id", uid}});
  Json profile = profiles.empty() ? Json::object() : profiles[0];
  // No profile, or a level that is not a whole number, counts as level 1.
  long long level = profile["level"].is_number_integer() ? profile["level"].get<long long>() : 1;
  if (level < kAiRequiredLevel) {
    // Built directly because it carries requiredLevel, for which aiRefuse has no place.
    ServiceResponse r =
        ServiceResponse::json(403, Json{{"code", "level_required"},
                                        {"requiredLevel", kAiRequiredLevel},
                                        {"error", "A Pexaro AI libera no nível 5."}});
    return r;
  }
  if (auto refused = aiGuardianRefusal(ctx, uid))
    return aiRefuse(refused->status, refused->code, refused->error);
  // Tested before the charge, so a refused second turn costs nothing.
  if (aiActiveTurns().count(uid))
    return aiRefuse(403, "too_many_active_turns",
                    "Você já tem respostas em andamento. Espere elas terminarem.");

  // A missing, mistyped or unknown quality becomes "auto" instead of an error, which also
  // guarantees that at() below finds its key.
  std::string quality = "auto";
  if (body["aiConfig"].is_object() && body["aiConfig"]["quality"].is_string())
    quality = body["aiConfig"]["quality"].get<std::string>();
  if (!aiCosts().count(quality)) quality = "auto";
  long long cost = aiCosts().at(quality);

  ServiceResponse res;
  res.streamed = true;
  res.contentType = "text/event-stream";
  res.headers = {{"Cache-Control", "no-cache"}};
  // Read once, so one answer keeps the same pace even if the test route changes it meanwhile.
  int pace = aiPaceMs().load();
  AiWindows before = aiUsage(ctx, uid);
  const char* spent = nullptr;
  long long left = 0;
  // The first limit that cannot pay the turn names the error: day, then week, then month. With
  // 1350 used today, 150 are left: a "deep" turn at 450 is refused, while a "fast" one at 150
  // passes, as the test is strictly less.
  if (kAiDailyCredits - before.usedToday < cost)
    spent = "daily_credit_limit_reached", left = kAiDailyCredits - before.usedToday;
  else if (kAiWeeklyCredits - before.usedWeek < cost)
    spent = "weekly_limit_reached", left = kAiWeeklyCredits - before.usedWeek;
  else if (kAiMonthlyCredits - before.usedMonth < cost)
    spent = "monthly_limit_reached", left = kAiMonthlyCredits - before.usedMonth;
  // The refusal travels as an error event within the stream. It returns before the charge and the
  // active-turn mark, so there is no onEnd to set.
  if (spent) {
    // Some credits left, fewer than this level costs: a lighter level still answers.
    static const std::map<std::string, std::string> labels{
        {"auto", "Auto"}, {"fast", "Rápido"}, {"balanced", "Equilibrado"}, {"deep", "Avançado"}};
    const std::string error = left > 0 ? "Seus créditos não pagam uma resposta no nível " +
                                             labels.at(quality) + " (" + std::to_string(cost) +
                                             " créditos; restam " + std::to_string(left) +
                                             "). Escolha um nível mais leve."
                                       : "Seus créditos acabaram.";
    res.stream.push_back(
        {pace, aiEvent("status", Json{{"key", "credits"}, {"label", "Conferindo seus créditos"}})});
    res.stream.push_back({pace, aiEvent("error", Json{{"code", spent},
                                                      {"error", error},
                                                      {"usage", aiUsageJson(before, 0)}})});
    return res;
  }

  const std::string message = body["message"].get<std::string>();
  std::string attachedId;
  bool attached = false;
  // The first attached question alone is used, and just its id; without a text id, attachedId
  // stays empty.
  if (body["questionAttachments"].is_array() && !body["questionAttachments"].empty()) {
    attached = true;
    const Json& first = body["questionAttachments"][0];
    if (first.is_object() && first["id"].is_string()) attachedId = first["id"].get<std::string>();
  }
  // Kept as a pointer because the test below compares its address with the last entry of
  // aiAnswers(). When that entry was picked, the hash of the question's id chooses another; the
  // remainder by size - 1 leaves the last one out. The same id gives the same explanation
  // throughout a run.
  const AiAnswer* picked = &pickAiAnswer(message, "");
  // A question attached without words that name a topic: an explanation chosen by the question.
  if (attached && picked == &aiAnswers().back())
    picked = &aiAnswers()[std::hash<std::string>{}(attachedId) % (aiAnswers().size() - 1)];
  const AiAnswer& answer = *picked;
  // With a question attached the turn is about that question, so no cycle plan is looked for.
  std::optional<AiCyclePlan> cyclePlan =
      attached ? std::nullopt : aiCyclePlan(ctx, uid, body, message);
  // A plan replaces the text only. Title, subject and id still come from the corpus answer.
  std::string text = cyclePlan ? cyclePlan->reply : answer.text;
  if (attached)
    text = "Sobre a questão que você anexou: vou destacar o conceito que ela cobra.\n\n" + text;
  // Put in front last, so the line about the pictures opens the reply, before the sentence on the
  // attached question.
  if (!images.empty()) text = aiImagesLine(images) + " " + text;

  // The whole cost is held while the answer streams; a stopped one is settled at its end.
  Json charge = ctx.insert("ai_credit_charges", Json{{"user_id", uid},
                                                     {"charged_at_ms", ctx.nowMs()},
                                                     {"credits", cost},
                                                     {"quality", quality}});
  // Read again after the insert, so the usage sent at the end already includes this turn.
  AiWindows after = aiUsage(ctx, uid);
  // From here on the account counts as busy, until onEnd takes it out.
  aiActiveTurns().insert(uid);

  // A history that is missing or empty marks a new conversation, which is then given a title.
  bool firstTurn = !body["history"].is_array() || body["history"].empty();
  // For "auto", reports the level its answer corresponds to: "deep" for a corpus text above 900
  // bytes, otherwise "balanced". This does not touch the price, which stays that of "auto".
  std::string used = quality == "auto" ? (answer.text.size() > 900 ? "deep" : "balanced") : quality;
  res.stream.push_back(
      {pace, aiEvent("status", Json{{"key", "context"}, {"label", "Lendo seu contexto"}})});
  if (used == "deep")
    res.stream.push_back(
        {pace * 3, aiEvent("status", Json{{"key", "thinking"}, {"label", "Pensando com calma"}})});
  res.stream.push_back({pace * 2, aiEvent("status", Json{{"key", "writing"},
                                                         {"label", "Escrevendo a explicação"}})});
  if (firstTurn) res.stream.push_back({pace, aiEvent("title", Json{{"title", answer.title}})});
  // Derived from the answer's id, so the same answer is cut into the same pieces again within a
  // run.
  unsigned seed = static_cast<unsigned>(std::hash<std::string>{}(answer.id));
  // Bytes of the answer's text carried by each piece (0 for the others).
  std::vector<std::size_t> textAt(res.stream.size(), 0);
  for (auto& piece : aiDeltas(text, seed)) {
    // Every piece added to the stream needs its entry here at the same index. aiStoppedTurnCost
    // counts by position, and one entry out of step would misprice a stopped turn.
    textAt.push_back(piece.size());
    res.stream.push_back({pace, aiEvent("delta", Json{{"text", piece}})});
  }

  // The closing event repeats the full text, so the client has the whole reply in one place as
  // well as in pieces. Its usage states the full cost, which is what a finished turn pays.
  Json complete = {
      {"reply", text},
      {"sessionSummary", "O estudante perguntou sobre " + answer.title + "."},
      {"insightCards",
       Json::array(
           {Json{{"id", "credits"},
                 {"title", "Créditos hoje"},
                 {"value", std::to_string(std::max(0LL, kAiDailyCredits - after.usedToday))},
                 {"subtitle", "de " + std::to_string(kAiDailyCredits)},
                 {"accent", "purple"}}})},
      {"suggestedRoutes", Json::array({Json{{"label", "Praticar no banco de questões"},
                                            {"route", "/questions"},
                                            {"reason", "Fixe o conteúdo com questões"}}})},
      {"usage", aiUsageJson(after, cost)},
      {"quality", used},
      {"isSim", false},
      {"isCycle", cyclePlan.has_value()}};
  if (cyclePlan) {
    complete["studyCyclePlan"] = cyclePlan->plan;
    // A plan that can change her cycle asks leave first, unless she allowed it for good.
    if (auto ask = aiCyclePermission(ctx, uid, cyclePlan->plan)) complete["permission"] = *ask;
  }
  if (firstTurn) complete["title"] = answer.title;
  // Asking for a "simulado" adds a draft that can be sent to /ai/questions/create.
  // aiCreateSimulation reads its title, questionCount, subject and ready fields; the others are
  // for the client.
  if (foldForMatch(message).find("simulado") != std::string::npos) {
    complete["isSim"] = true;
    complete["simulationDraft"] = {{"mode", "individual"},
                                   {"title", "Simulado: " + answer.title},
                                   {"summary", "10 questões do banco sobre " + answer.title + "."},
                                   {"questionCount", 10},
                                   {"sourceLabel", "Banco de questões"},
                                   {"subject", answer.subject},
                                   {"difficulty", "medium"},
                                   {"personalized", true},
                                   {"participants", Json::array()},
                                   {"questionIds", Json::array()},
                                   {"missingContext", Json::array()},
                                   {"ready", true},
                                   {"buttonLabel", "Criar simulado"}};
  }
  // The turn ends with its last piece, so the answer and the stream's end go out together.
  res.stream.push_back({pace, aiEvent("complete", complete) + "data: [DONE]\n\n"});
  // Brings textAt to the length of the stream, so that `written` reaching its size means
  // everything went out.
  textAt.push_back(0);
  // Runs when the stream ends, after this call is over, so it holds copies of the locals and not
  // references to them. The backend is held by reference and must outlive the stream.
  res.onEnd = [&backend = ctx.backend(), uid, chargeId = charge.value("id", Json()), cost,
               textAt = std::move(textAt)](std::size_t written) {
    // Done before the early return below, so the account is free again whether the answer was
    // finished or stopped.
    aiActiveTurns().erase(uid);
    // A finished answer keeps the full charge it was given at the start.
    if (written >= textAt.size() || !chargeId.is_number_integer()) return;
    // A new context for the same user, as the one of the request belongs to a call that has ended.
    CallContext end(backend, uid);
    // The row is lowered, not deleted: a turn stopped before any text remains as a charge of 0
    // credits. Later sums in aiUsage use the new value.
    end.update("ai_credit_charges", Json{{"id", chargeId}},
               Json{{"credits", aiStoppedTurnCost(cost, textAt, written)}});
  };
  return res;
}

// GET returns the full settings; PUT changes just what its body names and keeps the rest. All
// checks come before the write, so a refused PUT stores nothing.
ServiceResponse aiSettings(CallContext& ctx, const ServiceRequest& req) {
  if (!ctx.userId()) return aiRefuse(401, "not_authenticated", "Usuário não autenticado");
  const std::string uid = *ctx.userId();
  if (req.method == "GET") return ServiceResponse::json(200, aiSettingsJson(ctx, uid));
  if (req.method != "PUT") return aiRefuse(405, "method_not_allowed", "Método não permitido.");
  Json body = parseClientJson(req.body);
  if (!body.is_object()) return aiRefuse(400, "invalid_request", "Pedido inválido.");
  // The starting point is what is stored, or the defaults for a user without a row.
  Json config = aiUserConfig(ctx, uid);
  Json granted = config["grantedPermissions"];
  bool flLog = config["flLogEnabled"] == true;
  if (body.contains("flLogEnabled")) {
    if (!body["flLogEnabled"].is_boolean())
      return aiRefuse(400, "invalid_request", "flLogEnabled inválido.");
    flLog = body["flLogEnabled"].get<bool>();
  }
  // The type is tested first, because get<std::string>() throws on a value that is not a string.
  auto known = [](const Json& key) {
    const auto& keys = aiGrantablePermissions();
    return key.is_string() &&
           std::find(keys.begin(), keys.end(), key.get<std::string>()) != keys.end();
  };
  if (body.contains("grantPermission")) {
    if (!known(body["grantPermission"]))
      return aiRefuse(400, "unknown_permission", "Permissão desconhecida.");
    // Granting twice leaves a single entry.
    if (std::find(granted.begin(), granted.end(), body["grantPermission"]) == granted.end())
      granted.push_back(body["grantPermission"]);
  }
  // Handled after the grant, so a body that grants and revokes the same key ends with it revoked.
  // Revoking a permission she never granted changes nothing.
  if (body.contains("revokePermission")) {
    if (!known(body["revokePermission"]))
      return aiRefuse(400, "unknown_permission", "Permissão desconhecida.");
    Json kept = Json::array();
    for (const auto& g : granted)
      if (g != body["revokePermission"]) kept.push_back(g);
    granted = kept;
  }
  // Holds every column, so the same row serves the first insert and later updates.
  Json row = {{"user_id", uid},
              {"fl_log_enabled", flLog},
              {"granted_permissions", granted},
              {"updated_at", ctx.nowIso()}};
  if (ctx.select("ai_user_settings", Json{{"user_id", uid}}).empty())
    ctx.insert("ai_user_settings", row);
  else
    ctx.update("ai_user_settings", Json{{"user_id", uid}}, row);
  // Read back from the table, so the reply shows what was stored and not what was asked.
  return ServiceResponse::json(200, Json{{"ok", true}, {"userConfig", aiUserConfig(ctx, uid)}});
}

// The ENEM area a proposal's subject belongs to; none: every area.
const char* aiEnemArea(const std::string& subject) {
  // Keys are written as foldForMatch leaves them, lower-case and without accents: "Física" is
  // looked up as "fisica". The values are string literals, so the returned pointer stays valid.
  static const std::map<std::string, const char*> areas{
      {"matematica", "matematica"},      {"fisica", "ciencias-natureza"},
      {"quimica", "ciencias-natureza"},  {"biologia", "ciencias-natureza"},
      {"historia", "ciencias-humanas"},  {"geografia", "ciencias-humanas"},
      {"filosofia", "ciencias-humanas"}, {"sociologia", "ciencias-humanas"},
      {"portugues", "linguagens"},       {"redacao", "linguagens"},
      {"literatura", "linguagens"},      {"linguagens", "linguagens"}};
  auto it = areas.find(foldForMatch(subject));
  return it == areas.end() ? nullptr : it->second;
}

// A proposal becomes a solo room drawn from the bank, through the mock-exam engine's own
// "create_room" (its checks and limits hold here too).
ServiceResponse aiCreateSimulation(const Procedure& createRoom, CallContext& ctx,
                                   const ServiceRequest& req) {
  if (req.method != "POST") return aiRefuse(405, "method_not_allowed", "Método não permitido.");
  if (!ctx.userId()) return aiRefuse(401, "not_authenticated", "Usuário não autenticado");
  const std::string uid = *ctx.userId();
  // A proposal is the chat's: the chat's rules hold on the room made from it.
  for (auto* rule : {aiAgeRefusal, aiGuardianRefusal})
    if (auto refused = rule(ctx, uid))
      return aiRefuse(refused->status, refused->code, refused->error);
  Json body = parseClientJson(req.body);
  // The draft must be an object, as the lookups below index into it.
  if (!body.is_object() || !body["simulationDraft"].is_object())
    return aiRefuse(400, "invalid_request", "Proposta de simulado inválida.");
  // A const reference, so a missing key may not be indexed; hence the contains() tests before each
  // use.
  const Json& draft = body["simulationDraft"];
  auto text = [&draft](const char* key) {
    return draft.contains(key) && draft[key].is_string() ? draft[key].get<std::string>()
                                                         : std::string();
  };
  // A draft without "ready" is accepted; one that has it must hold the boolean true.
  if (draft.contains("ready") && draft["ready"] != true)
    return aiRefuse(409, "draft_not_ready", "A proposta ainda precisa de mais informações.");
  // Missing, null and 0 all mean the default of 10. A negative number does not: it fails the range
  // test below.
  long long count = 10;
  if (draft.contains("questionCount") && !draft["questionCount"].is_null()) {
    if (!draft["questionCount"].is_number_integer())
      return aiRefuse(400, "invalid_request", "Número de questões inválido.");
    count = draft["questionCount"].get<long long>();
    if (count == 0) count = 10;
  }
  if (count < 1 || count > 90)
    return aiRefuse(400, "question_count_invalid", "Escolha de 1 a 90 questões.");
  // The character functions below need valid UTF-8, and the title comes from the client. GLib
  // returns a new string that has to be freed once it is copied.
  gchar* valid = g_utf8_make_valid(text("title").c_str(), -1);
  std::string title = valid;
  g_free(valid);
  // Trims both ends. For a title of blanks only, nothing is found, the first erase empties it, and
  // the second then starts at 0 of an empty string, which is allowed.
  title.erase(0, title.find_first_not_of(" \t\n"));
  title.erase(title.find_last_not_of(" \t\n") + 1);
  // Counts characters, not bytes, and cuts at a character's start, so an accented letter is not
  // split.
  if (g_utf8_strlen(title.c_str(), -1) > 100) {
    const char* cut = g_utf8_offset_to_pointer(title.c_str(), 100);
    title.resize(static_cast<std::size_t>(cut - title.c_str()));
  }
  // Also covers a missing title, which arrives here as an empty string.
  if (g_utf8_strlen(title.c_str(), -1) < 3) title = "Simulado da Pexaro AI";

  // Three minutes per question: 10 questions give 1800 seconds and 90 give 16,200. A single member
  // makes the room a solo one.
  Json config = {{"title", title},   {"question_count", count}, {"duration_seconds", count * 180},
                 {"max_members", 1}, {"mode", "classic"},       {"order", "random"}};
  // A named olympiad takes precedence; the subject is then not looked at.
  const std::string olympiad = text("olympiad");
  if (!olympiad.empty()) {
    config["simulation_type"] = "olympiad";
    config["olympiad_id"] = olympiad;
  } else {
    config["simulation_type"] = "enem";
    // Without a known area "disciplines" is left out, and the room draws from every area.
    if (const char* area = aiEnemArea(text("subject"))) config["disciplines"] = Json::array({area});
  }
  // Called with the student's own context, so the engine acts for her.
  Json created = createRoom(ctx, Json{{"p_config", config}});
  // A result without success and a text room_id counts as a failure. The engine's own error code
  // is passed on when it gives one, with the generic sentence beside it.
  if (!created.is_object() || created["success"] != true || !created["room_id"].is_string()) {
    std::string code = created.is_object() && created["error"].is_string()
                           ? created["error"].get<std::string>()
                           : "create_failed";
    return aiRefuse(409, code, "Não foi possível criar o simulado.");
  }
  // Sends back the title and count as finally used, after trimming and defaults, which may differ
  // from the draft.
  return ServiceResponse::json(200, Json{{"created",
                                          {{"id", created["room_id"]},
                                           {"code", created["code"]},
                                           {"title", title},
                                           {"questionCount", count}}}});
}

}  // namespace

// Suspension is tested before age, so a suspended account learns of that first. It returns plain
// data instead of a response and has external linkage, so callers in other sources can apply the
// rule and shape the refusal themselves.
std::optional<AiRefusal> aiAgeRefusal(CallContext& ctx, const std::string& uid) {
  if (aiSuspended(ctx, uid)) return AiRefusal{403, "account_suspended", "Sua conta está suspensa."};
  Json profiles = ctx.select("user_profiles", Json{{"user_id", uid}});
  if (aiUnder14(ctx, profiles.empty() ? Json::object() : profiles[0]))
    return AiRefusal{403, "age_restricted", "A Pexaro AI está disponível a partir dos 14 anos."};
  return std::nullopt;
}

// The guardian's switch is tested before the daily time limit, so an account with the AI turned
// off is told that and not that its time is up.
std::optional<AiRefusal> aiGuardianRefusal(CallContext& ctx, const std::string& uid) {
  if (!guardianAllowsAi(ctx, uid))
    return AiRefusal{403, "guardian_ai_off", "Seu responsável deixou a Pexaro AI desligada."};
  if (guardianLimitReached(ctx, uid))
    return AiRefusal{403, "daily_limit_reached", "O tempo de uso de hoje acabou."};
  return std::nullopt;
}

// Must run after the procedure "create_room" is registered, because it is looked up here and not
// when a request arrives.
void registerAiTutor(Registry& registry) {
  registry.addTable(aiSettingsTable());
  registry.addTable(aiChargesTable());
  // The larger body limit is for this route, whose turns carry pictures and history.
  registry.addServiceRoute("/ai/chat/stream", aiChatStream, kAiMaxTurnBody);
  registry.addServiceRoute("/ai/settings", aiSettings);
  // After the mock-exam engine and its configuration: a proposal becomes a room through them.
  const Procedure* engine = registry.procedure("create_room");
  // Stops the start-up at once if the order is wrong, rather than leaving a route that fails at
  // its first use.
  if (!engine) throw std::logic_error("the mock-exam engine registers create_room first");
  // The procedure is copied into the handler, so the route does not depend on the pointer into the
  // registry staying valid.
  registry.addServiceRoute("/ai/questions/create",
                           [createRoom = *engine](CallContext& ctx, const ServiceRequest& req) {
                             return aiCreateSimulation(createRoom, ctx, req);
                           });
}

// Kept apart from registerAiTutor, so the routes that change the pace and delete charges exist
// only where this is called as well.
void registerAiTutorTestSwitches(Registry& registry) {
  // {"pace_ms": N}: the time between two pieces of a streamed answer.
  registry.addServiceRoute("/ai/_dev/pace", [](CallContext&, const ServiceRequest& req) {
    Json body = parseClientJson(req.body);
    if (req.method != "POST" || !body.is_object() || !body["pace_ms"].is_number_integer())
      return ServiceResponse::json(400, Json{{"error", "pace_ms required"}});
    // Between 0 and 600,000 ms, that is ten minutes. Turns already streaming keep their pace,
    // since they read it when they began.
    aiPaceMs() = std::clamp(body["pace_ms"].get<int>(), 0, 600000);
    return ServiceResponse::json(200, Json{{"pace_ms", aiPaceMs().load()}});
  });
  // POST: every credit spent so far is given back (a benchmark asking hundreds of questions).
  registry.addServiceRoute("/ai/_dev/refund", [](CallContext& ctx, const ServiceRequest& req) {
    if (req.method != "POST") return ServiceResponse::json(405, Json{{"error", "POST only"}});
    // The empty filter matches all rows, so the charges of every account are deleted, and the
    // reply gives how many there were.
    const auto refunded = ctx.remove("ai_credit_charges", Json::object()).size();
    return ServiceResponse::json(200, Json{{"refunded", refunded}});
  });
}

}  // namespace devbackend
