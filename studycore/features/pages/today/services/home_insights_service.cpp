/*
 * Serves subject accuracy and daily XP lists for the signed-in user from memory, then disk, then
 * the backend. Both public getters hand load their SeriesState, disk key, procedure and normalize
 * function, and turn the JSON it returns back into structs. load begins with ownerCheck, so a
 * change of account empties memory before anything is read. Requests are numbered per series, and
 * invalidate and clear raise those numbers too, so a reply overtaken while awaited is not stored.
 * When the backend fails, the last list in memory or on disk is returned whatever its age.
 */
#include "features/pages/today/services/home_insights_service.h"

#include <cmath>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/user/ledger_feed.h"
#include "core/utils/study_day.h"

namespace pexaro {
namespace {

using namespace json_kinds;

// Any JSON number, truncated; anything else (texts included) gives the default.
int64_t insightsWhole(const Json& map, const char* key) {
  const Json* v = present(map, key);
  if (v == nullptr || !v->is_number()) return 0;
  if (v->is_number_integer()) return v->get<int64_t>();
  double d = v->get<double>();
  // The bound stays below the int64_t limit of about 9.22e18, since casting a double outside that
  // range is undefined. Within it the fraction is cut: 12.9 gives 12 and -3.7 gives -3.
  if (!std::isfinite(d) || std::fabs(d) > 9.0e18) return 0;
  return static_cast<int64_t>(d);
}

std::optional<std::string> insightsText(const Json& map, const char* key) {
  const Json* v = present(map, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

int64_t insightsDayIndex(const DateTime& t) {
  CivilDateTime f = dashDayKey(t).fields();
  return daysFromCivil(f.year, f.month, f.day);
}

// One microsecond less than 30 minutes, because readDisk rejects with a strict >: a copy aged
// exactly 1,800,000,000 µs is already too old.
constexpr int64_t kInsightsDiskUs = HomeInsightsService::kDiskMs * 1000 - 1;

// The days' XP moves with the ledger.
const Subscription insightsLedgerDrop =
    LedgerFeed::instance().addCacheDrop([] { HomeInsightsService::instance().invalidate(); });

}  // namespace

SubjectPerformance SubjectPerformance::fromJson(const Json& map) {
  SubjectPerformance s;
  s.subjectId = insightsText(map, "subject_id").value_or("");
  s.subjectName = insightsText(map, "subject_name").value_or("Matéria");
  s.totalAttempts = insightsWhole(map, "total_attempts");
  s.correctCount = insightsWhole(map, "correct_count");
  if (const Json* v = present(map, "accuracy_pct"); v != nullptr && v->is_number()) {
    double d = v->get<double>();
    s.accuracyPct = std::isfinite(d) ? d : 0;
  }
  return s;
}

// load keeps this form in memory and on disk and fromJson reads it back, so the keys here must
// stay those fromJson looks for.
Json SubjectPerformance::toJson() const {
  Json j = Json::object();
  j["subject_id"] = subjectId;
  j["subject_name"] = subjectName;
  j["total_attempts"] = totalAttempts;
  j["correct_count"] = correctCount;
  j["accuracy_pct"] = accuracyPct;
  return j;
}

DailyXpPoint DailyXpPoint::fromJson(const Json& map) {
  auto text = insightsText(map, "day");
  if (!text) throw RecordFormatError("\"day\" is not a text");
  auto day = DateTime::parseIso(*text, true);
  if (!day) throw RecordFormatError("\"day\" is not a date");
  DailyXpPoint p;
  p.day = *day;
  p.xp = insightsWhole(map, "xp");
  return p;
}

Json DailyXpPoint::toJson() const {
  Json j = Json::object();
  j["day"] = day.toIso().substr(0, 10);
  j["xp"] = xp;
  return j;
}

// Builds seven points from the Monday index, whatever the input holds: a week starting on the 29th
// of a 31-day month reaches the 1st at i = 3. Points outside the week match no index and drop out;
// if two share a day, the later in the list wins.
std::vector<DailyXpPoint> DailyXpSeries::currentWeek(const std::vector<DailyXpPoint>& points) {
  CivilDateTime monday = StudyDay::weekStart().fields();
  const int64_t first = daysFromCivil(monday.year, monday.month, monday.day);
  std::vector<DailyXpPoint> week;
  for (int64_t i = 0; i < 7; ++i) {
    CivilDateTime c = civilFromDays(first + i);
    DailyXpPoint p{DateTime::local(c.year, c.month, c.day), 0};
    for (const auto& point : points)
      if (insightsDayIndex(point.day) == first + i) p.xp = point.xp;
    week.push_back(p);
  }
  return week;
}

int64_t DailyXpSeries::todayXp(const std::vector<DailyXpPoint>& points) {
  const int64_t today = insightsDayIndex(StudyDay::today());
  for (const auto& point : points)
    if (insightsDayIndex(point.day) == today) return point.xp;
  return 0;
}

HomeInsightsService& HomeInsightsService::instance() {
  static HomeInsightsService service(TodayBackend::production());
  return service;
}

HomeInsightsService::HomeInsightsService(TodayBackend backend) : backend_(std::move(backend)) {}

void HomeInsightsService::ownerCheck() {
  auto userId = backend_.currentUserId();
  // Signing out counts as a change too. clear resets owner_, so the new id must be set after it.
  if (userId != owner_) {
    clear();
    owner_ = userId;
  }
}

void HomeInsightsService::invalidate() {
  // The items stay as a fallback for a failed request. Without a fetch time load passes over them
  // and, as they are still set, skips the disk copy as well.
  subjects_.fetchedAtMs.reset();
  dailyXp_.fetchedAtMs.reset();
  invalidatedAtUs_ = DateTime::now().epochUs();
  // A reply asked for before is not kept as the fresh copy.
  ++subjects_.newestRequest;
  ++dailyXp_.newestRequest;
}

void HomeInsightsService::clear() {
  owner_.reset();
  invalidatedAtUs_.reset();
  subjects_.items.reset();
  subjects_.fetchedAtMs.reset();
  dailyXp_.items.reset();
  dailyXp_.fetchedAtMs.reset();
  // Replies still in flight belong to the old owner.
  ++subjects_.newestRequest;
  ++dailyXp_.newestRequest;
}

// Returns the stored list with its time in milliseconds, or nothing without an owner or when the
// text is malformed. With any set, the age, invalidation, ledger and day checks are skipped, which
// is how load falls back on an old copy.
std::optional<Json> HomeInsightsService::readDisk(const std::string& base, bool any,
                                                  bool sameDay) const {
  try {
    if (!owner_) return std::nullopt;
    auto stored = PreferencesStore::instance().getString(base + "_" + *owner_);
    if (!stored) return std::nullopt;
    Json doc = Json::parse(*stored, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto atText = insightsText(doc, "at");
    auto at = atText ? DateTime::parseIso(*atText) : std::nullopt;
    const Json* items = present(doc, "items");
    if (!at || items == nullptr || !items->is_array()) return std::nullopt;
    if (!any) {
      const int64_t age = DateTime::now().epochUs() - at->epochUs();
      if (age > kInsightsDiskUs) return std::nullopt;
      if (invalidatedAtUs_ && at->epochUs() <= *invalidatedAtUs_) return std::nullopt;
      // Taken before the ledger last moved (in this run or an earlier one): stale.
      if (auto moved = LedgerFeed::lastMovedUs(*owner_); moved && at->epochUs() <= *moved)
        return std::nullopt;
      // A list saved ten minutes before the study day turns is still within its age limit five
      // minutes after, yet it was made for another day, so it is refused.
      if (sameDay && insightsText(doc, "day") != StudyDay::todayIso()) return std::nullopt;
    }
    Json out = Json::object();
    out["at"] = at->epochUs() / 1000;
    out["items"] = *items;
    return out;
  } catch (const std::exception& e) {
    debugLog("⚠️ HomeInsightsService: cópia de {} ilegível ({})", base, e.what());
  }
  return std::nullopt;
}

void HomeInsightsService::writeDisk(const std::string& base, const Json& items) const {
  if (!owner_) return;
  try {
    Json doc = Json::object();
    // The stamp is taken when the reply is stored, not when it was asked for. That is why
    // invalidate also raises the request number: an older reply landing later would otherwise
    // carry a stamp newer than the invalidation.
    doc["at"] = DateTime::now().toIso();
    doc["day"] = StudyDay::todayIso();
    doc["items"] = items;
    PreferencesStore::instance().setString(base + "_" + *owner_, doc.dump());
  } catch (const std::exception& e) {
    debugLog("⚠️ HomeInsightsService: cópia de {} não gravada ({})", base, e.what());
  }
}

// The text and function arguments are taken by value because the coroutine outlives the caller's
// expression while it awaits. series points into this service, which must therefore outlive the
// task.
Task<Json> HomeInsightsService::load(SeriesState* series, std::string base, std::string procedure,
                                     nlohmann::json params, bool sameDay,
                                     std::function<Json(const Json&)> normalize) {
  ownerCheck();
  const int64_t nowMs = DateTime::now().epochMs();
  if (series->items && series->fetchedAtMs && nowMs - *series->fetchedAtMs < kMemoryMs)
    co_return *series->items;
  // Disk is consulted while memory is empty. The copy keeps its own time: one written 10 minutes
  // ago is returned now, but the next call finds it past the 5 minutes of memory and asks the
  // backend.
  if (!series->items) {
    if (auto disk = readDisk(base, false, sameDay)) {
      series->items = (*disk)["items"];
      series->fetchedAtMs = (*disk)["at"].get<int64_t>();
      co_return *series->items;
    }
  }
  const uint64_t request = ++series->newestRequest;
  const auto owner = owner_;
  try {
    nlohmann::json reply = co_await backend_.rpc(procedure, params);
    if (reply.is_null()) reply = nlohmann::json::array();
    if (!reply.is_array()) throw RecordFormatError(procedure + " did not answer a list");
    Json items = Json::array();
    for (const auto& element : reply) {
      if (!element.is_object()) throw RecordFormatError(procedure + " row is not an object");
      try {
        // Going through the struct and back drops unknown keys and fills defaults. A
        // RecordFormatError skips this row alone, whereas a row that is not an object fails the
        // entire reply.
        items.push_back(normalize(Json::parse(element.dump())));
      } catch (const RecordFormatError& e) {
        debugLog("⚠️ HomeInsightsService.{}: linha ignorada ({})", procedure, e.what());
      }
    }
    // Only the newest request of the same owner stores its answer.
    if (request == series->newestRequest && owner == owner_) {
      series->items = items;
      series->fetchedAtMs = DateTime::now().epochMs();
      writeDisk(base, items);
    }
    co_return items;
  } catch (const std::exception& e) {
    debugLog("⚠️ HomeInsightsService.{}: {}", procedure, e.what());
  }
  // After a switch of account series->items may already hold the new user's rows, which must not
  // answer the old user's request.
  if (owner != owner_) co_return Json::array();
  if (series->items) co_return *series->items;
  if (auto disk = readDisk(base, true, false)) co_return (*disk)["items"];
  co_return Json::array();
}

Task<std::vector<SubjectPerformance>> HomeInsightsService::getSubjectPerformance() {
  // Named first: GCC 12 mishandles lambdas and braced temporaries inside co_await expressions.
  std::function<Json(const Json&)> normalize = [](const Json& row) {
    return SubjectPerformance::fromJson(row).toJson();
  };
  Json items = co_await load(&subjects_, kSubjectKey, "get_my_subject_performance",
                             nlohmann::json::object(), false, std::move(normalize));
  std::vector<SubjectPerformance> out;
  for (const auto& item : items)
    if (item.is_object()) out.push_back(SubjectPerformance::fromJson(item));
  co_return out;
}

Task<std::vector<DailyXpPoint>> HomeInsightsService::getDailyXp() {
  std::function<Json(const Json&)> normalize = [](const Json& row) {
    return DailyXpPoint::fromJson(row).toJson();
  };
  // Built by assignment: GCC 12 rejects a braced JSON initialiser inside a coroutine.
  nlohmann::json params = nlohmann::json::object();
  params["p_days"] = 14;
  Json items = co_await load(&dailyXp_, kDailyXpKey, "get_my_daily_xp", std::move(params), true,
                             std::move(normalize));
  std::vector<DailyXpPoint> out;
  for (const auto& item : items) {
    try {
      out.push_back(DailyXpPoint::fromJson(item));
    } catch (const RecordFormatError&) {
      // A damaged stored point is left out.
    }
  }
  co_return out;
}

// Skips subjects with fewer than 5 attempts or at least 75%. Of 10% over 4 attempts, 60% over 20
// and 55% over 8, the last is chosen. The strict < keeps the first of equals.
std::optional<SubjectPerformance> HomeInsightsService::weakestSubject(
    const std::vector<SubjectPerformance>& list) {
  const SubjectPerformance* best = nullptr;
  for (const auto& s : list) {
    if (s.totalAttempts < 5 || s.accuracyPct >= 75) continue;
    if (!best || s.accuracyPct < best->accuracyPct) best = &s;
  }
  if (!best) return std::nullopt;
  return *best;
}

}  // namespace pexaro
