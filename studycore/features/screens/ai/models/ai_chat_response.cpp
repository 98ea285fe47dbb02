/*
 * Turns the AI service's reply JSON into an AiChatResponse, with a different answer to bad input
 * for each part. A list or nested record of the wrong kind throws RecordFormatError and fails the
 * whole reply, a list item that is not an object is skipped, and an unreadable study plan is
 * dropped alone. Usage numbers pass through optTruncated into AiLimits::fromParts, which clamps
 * them into windows.
 */
#include "features/screens/ai/models/ai_chat_response.h"

#include <algorithm>
#include <cmath>

#include "core/log/log.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/study_cycle/models/study_cycle_plan.h"

namespace pexaro {

using namespace json_kinds;

namespace ai_json {
std::optional<int64_t> optTruncated(const Json& j, const char* key) {
  const Json* v = present(j, key);
  if (v == nullptr) return std::nullopt;
  // An unsigned value above INT64_MAX is capped to it before the cast, which would otherwise turn
  // it negative.
  if (v->is_number_integer())
    return v->is_number_unsigned()
               ? static_cast<int64_t>(std::min<uint64_t>(v->get<uint64_t>(), INT64_MAX))
               : v->get<int64_t>();
  if (v->is_number_float()) {
    // Truncation goes toward zero, so 12.9 gives 12 and -12.9 gives -12.
    double d = std::trunc(v->get<double>());
    // 9.0e18 lies just under INT64_MAX (about 9.22e18). Without this check the cast below would be
    // undefined for NaN, infinity or larger values.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e18) throw RecordFormatError("number out of range");
    return static_cast<int64_t>(d);
  }
  throw RecordFormatError(std::string("\"") + key + "\" is not a number");
}
}  // namespace ai_json

namespace {

template <typename T>
std::vector<T> replyObjects(const Json& j, const char* key) {
  std::vector<T> out;
  const Json* v = present(j, key);
  if (v == nullptr) return out;
  if (!v->is_array()) throw RecordFormatError(std::string("\"") + key + "\" is not a list");
  // Skipping covers the item's own kind only: an object with a bad field inside still throws from
  // T::fromJson.
  for (const auto& e : *v)
    if (e.is_object()) out.push_back(T::fromJson(e));
  return out;
}

template <typename T>
std::optional<T> replyObject(const Json& j, const char* key) {
  const Json* v = present(j, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_object()) throw RecordFormatError(std::string("\"") + key + "\" is not a map");
  return T::fromJson(*v);
}

// A plan that does not read (a wrong kind inside) is dropped with a debug line: the tutor's
// answer around it still counts. It is kept in its written form.
std::optional<Json> readablePlan(const Json& j) {
  const Json* v = present(j, "studyCyclePlan");
  if (v == nullptr) return std::nullopt;
  if (!v->is_object()) {
    debugLog("AiChatResponse: studyCyclePlan is not a map; dropped");
    return std::nullopt;
  }
  try {
    // The round trip through StudyCyclePlan leaves what toJson writes, not the raw input. When
    // fromJson gives no plan without throwing, the function ends in nullopt with no log line.
    if (auto plan = StudyCyclePlan::fromJson(*v)) return plan->toJson();
  } catch (const RecordFormatError& e) {
    debugLog("AiChatResponse: studyCyclePlan dropped: {}", e.what());
  }
  return std::nullopt;
}

}  // namespace

std::optional<AiLimits> AiLimits::fromParts(int64_t dailyTotal, int64_t dailyRemaining,
                                            std::optional<int64_t> weeklyTotal,
                                            std::optional<int64_t> weeklyRemaining,
                                            std::optional<int64_t> monthlyTotal,
                                            std::optional<int64_t> monthlyRemaining) {
  if (dailyTotal < 1) return std::nullopt;
  AiLimits limits;
  // The remaining count is clamped to the total: with a total of 20, 25 becomes 20 and -3 becomes
  // 0.
  limits.daily = {AiLimitKind::daily, dailyTotal,
                  std::clamp<int64_t>(dailyRemaining, 0, dailyTotal)};
  auto window = [](AiLimitKind kind, std::optional<int64_t> total,
                   std::optional<int64_t> remaining) -> std::optional<AiLimitWindow> {
    // A window needs both its numbers; a weekly total without a remaining count gives no weekly
    // window.
    if (!total || *total < 1 || !remaining) return std::nullopt;
    return AiLimitWindow{kind, *total, std::clamp<int64_t>(*remaining, 0, *total)};
  };
  limits.weekly = window(AiLimitKind::weekly, weeklyTotal, weeklyRemaining);
  limits.monthly = window(AiLimitKind::monthly, monthlyTotal, monthlyRemaining);
  return limits;
}

std::vector<AiLimitWindow> AiLimits::windows() const {
  std::vector<AiLimitWindow> out{daily};
  if (weekly) out.push_back(*weekly);
  if (monthly) out.push_back(*monthly);
  return out;
}

AiUsage AiUsage::fromJson(const Json& j) {
  using ai_json::optTruncated;
  AiUsage u;
  u.dailyLimit = optTruncated(j, "dailyLimit").value_or(0);
  u.remainingToday = optTruncated(j, "remainingToday").value_or(0);
  int64_t used = optTruncated(j, "usedToday").value_or(0);
  // The daily window is worked out from usedToday, not from remainingToday: a limit of 20 with 23
  // used gives -3, which fromParts clamps to 0. A missing dailyLimit counts as 0 and leaves limits
  // empty.
  u.limits = AiLimits::fromParts(u.dailyLimit, u.dailyLimit - used, optTruncated(j, "weeklyLimit"),
                                 optTruncated(j, "remainingWeek"), optTruncated(j, "monthlyLimit"),
                                 optTruncated(j, "remainingMonth"));
  return u;
}

AiChatResponse AiChatResponse::fromJson(const Json& j) {
  AiChatResponse r;
  r.reply = optText(j, "reply").value_or("");
  r.sessionSummary = optText(j, "sessionSummary");
  r.insightCards = replyObjects<AiInsightCard>(j, "insightCards");
  r.suggestedRoutes = replyObjects<AiSuggestedRoute>(j, "suggestedRoutes");
  r.usage = replyObject<AiUsage>(j, "usage");
  r.simulationDraft = replyObject<SimulationDraft>(j, "simulationDraft");
  r.simulationState = replyObject<SimulationState>(j, "simulationState");
  r.studyCyclePlan = readablePlan(j);
  r.title = optText(j, "title");
  r.permission = replyObject<AiPermissionRequest>(j, "permission");
  r.quality = optText(j, "quality");
  return r;
}

}  // namespace pexaro
