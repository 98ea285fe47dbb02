/*
 * Handles the question of the day: fetches it, finds the user's answer to it and requests the
 * bonus XP. The question, the answer and a bonus still to be retried are cached under keys holding
 * the study day and the user id, so an entry stops being found once the day turns or another user
 * signs in. Failures are logged: the two getters then return nothing, and awardQodBonusXp returns
 * a result marked failed after storing what retryPendingBonus needs to ask again.
 */
#include "features/pages/today/services/question_of_day_service.h"

#include <chrono>

#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/user/ledger_feed.h"
#include "core/utils/study_day.h"

namespace pexaro {
namespace {

using namespace json_kinds;

constexpr std::chrono::milliseconds kQodLifetime{QuestionOfDayService::kLifetimeMs};

// The ordered form the records read.
Json qodOrdered(const nlohmann::json& value) {
  return Json::parse(value.dump());
}

int64_t qodWholeNumber(const Json* value) {
  if (value == nullptr || !value->is_number()) return 0;
  if (value->is_number_integer()) return value->get<int64_t>();
  return static_cast<int64_t>(value->get<double>());
}

}  // namespace

// Stricter than the reading of a server row in getAnswerState: a missing key other than xp_earned
// throws, so an incomplete copy does not become an answer with blank fields.
QodAnswerState QodAnswerState::fromJson(const Json& map) {
  auto need = [&](const char* key) -> const Json& {
    const Json* v = present(map, key);
    if (v == nullptr) throw RecordFormatError(std::string("\"") + key + "\" is missing");
    return *v;
  };
  QodAnswerState s;
  s.questionId = text(need("question_id"), "question_id");
  s.selectedAlternativeId = text(need("selected_alternative_id"), "selected_alternative_id");
  s.isCorrect = boolean(need("is_correct"), "is_correct");
  s.xpEarned = optInteger(map, "xp_earned").value_or(0);
  s.date = text(need("date"), "date");
  return s;
}

Json QodAnswerState::toJson() const {
  Json j = Json::object();
  j["question_id"] = questionId;
  j["selected_alternative_id"] = selectedAlternativeId;
  j["is_correct"] = isCorrect;
  j["xp_earned"] = xpEarned;
  j["date"] = date;
  return j;
}

QodBonusXpResult QodBonusXpResult::fromJson(const Json& map) {
  QodBonusXpResult r;
  if (const Json* v = present(map, "already_awarded"); v != nullptr && v->is_boolean())
    r.alreadyAwarded = v->get<bool>();
  r.xpGained = qodWholeNumber(present(map, "xp_gained"));
  return r;
}

QuestionOfDayService& QuestionOfDayService::instance() {
  static QuestionOfDayService service(TodayBackend::production());
  return service;
}

QuestionOfDayService::QuestionOfDayService(TodayBackend backend) : backend_(std::move(backend)) {}

std::string QuestionOfDayService::questionKey(const std::string& userId) {
  return "qod_q_" + StudyDay::todayIso() + "_" + userId;
}

std::string QuestionOfDayService::answerKey(const std::string& userId) {
  return "qod_a_" + StudyDay::todayIso() + "_" + userId;
}

std::string QuestionOfDayService::pendingBonusKey(const std::string& userId) {
  return "qod_bonus_pending_" + StudyDay::todayIso() + "_" + userId;
}

Task<std::optional<QuestionModel>> QuestionOfDayService::getQuestion() {
  try {
    auto userId = backend_.currentUserId();
    // Built once before the await, so a reply that arrives after the day turns is still stored
    // under the day it was asked for. A signed-out caller skips the cache both when reading and
    // when storing.
    const std::string key = userId ? questionKey(*userId) : std::string();
    if (userId) {
      auto cached = cache_.get<QuestionModel>(
          key, kQodLifetime, [](const Json& v) { return QuestionModel::fromJson(v); });
      if (cached) co_return cached;
    }
    nlohmann::json reply = co_await backend_.rpc("get_question_of_day", nlohmann::json::object());
    // A procedure returning a row set answers with a list.
    if (reply.is_array()) reply = reply.empty() ? nlohmann::json() : reply.front();
    if (reply.is_null()) co_return std::nullopt;
    if (!reply.is_object()) throw RecordFormatError("question of the day is not an object");
    QuestionModel question = QuestionModel::fromJson(qodOrdered(reply));
    if (userId && *userId == backend_.currentUserId().value_or(""))
      cache_.set(question.toJson(), key, kQodLifetime);
    co_return question;
  } catch (const std::exception& e) {
    debugLog("⚠️ QuestionOfDayService.getQuestion: {}", e.what());
  }
  co_return std::nullopt;
}

Task<std::optional<QodAnswerState>> QuestionOfDayService::getAnswerState(std::string questionId) {
  try {
    auto userId = backend_.currentUserId();
    if (!userId) co_return std::nullopt;
    // One day value serves the query, the cache check and the stored date, even if the day turns
    // during the await.
    const std::string today = StudyDay::todayIso();
    auto cached = cache_.get<QodAnswerState>(answerKey(*userId), kQodLifetime, [](const Json& v) {
      return QodAnswerState::fromJson(v);
    });
    // The key names no question, so the cached answer must be checked against the one asked about.
    if (cached && cached->date == today && cached->questionId == questionId) co_return cached;
    // The bound passed is midnight at UTC-3, that is 03:00 UTC on the same date.
    nlohmann::json rows =
        co_await backend_.latestAnswer(*userId, questionId, today + "T00:00:00-03:00");
    if (!rows.is_array()) throw RecordFormatError("user_answers reply is not a list");
    // Not answered yet. Nothing is cached, so an answer given later can be found by the next call.
    if (rows.empty()) co_return std::nullopt;
    Json row = qodOrdered(rows.front());
    if (!row.is_object()) throw RecordFormatError("user_answers row is not an object");
    QodAnswerState state;
    state.questionId = questionId;
    if (const Json* alt = present(row, "alternative_id"); alt != nullptr && alt->is_string())
      state.selectedAlternativeId = alt->get<std::string>();
    if (const Json* ok = present(row, "is_correct"); ok != nullptr && ok->is_boolean())
      state.isCorrect = ok->get<bool>();
    state.xpEarned = qodWholeNumber(present(row, "xp_earned"));
    state.date = today;
    // Stored under the day the read began, and only for the user it was made for.
    if (backend_.currentUserId() == userId && StudyDay::todayIso() == today)
      cache_.set(state.toJson(), answerKey(*userId), kQodLifetime);
    co_return state;
  } catch (const std::exception& e) {
    debugLog("⚠️ QuestionOfDayService.getAnswerState: {}", e.what());
  }
  co_return std::nullopt;
}

// Ends in one of three ways: an object reply gives the server's result, a refusal gives a plain
// result with nothing to retry, and other failures store the request and give a result with failed
// set.
Task<QodBonusXpResult> QuestionOfDayService::awardQodBonusXp(bool isCorrect,
                                                             std::string questionId) {
  // Taken before the await, so that the pending entry belongs to the user who asked, even if the
  // account changes meanwhile.
  const auto userId = backend_.currentUserId();
  try {
    // Named first: GCC 12 mishandles braced temporaries inside co_await expressions.
    nlohmann::json params{{"p_question_id", questionId}, {"p_is_correct", isCorrect}};
    nlohmann::json reply = co_await backend_.rpc("award_qod_bonus_xp", std::move(params));
    if (reply.is_array()) reply = reply.empty() ? nlohmann::json() : reply.front();
    if (!reply.is_object()) throw RecordFormatError("bonus reply is not an object");
    if (userId) cache_.clear(pendingBonusKey(*userId));
    QodBonusXpResult awarded = QodBonusXpResult::fromJson(qodOrdered(reply));
    // A reply of 0 XP, such as for a bonus already granted, leaves the ledger feed alone.
    if (awarded.xpGained != 0) LedgerFeed::instance().credited();
    co_return awarded;
  } catch (const PostgrestException& e) {
    // P0001 is PostgreSQL's code for an exception raised by a procedure's own RAISE, so it marks a
    // decision, unlike a network or server fault.
    if (e.code() == "P0001") {
      // The server's final word (not today's question, not answered today): nothing to retry.
      debugLog("⚠️ QuestionOfDayService.awardQodBonusXp recusado: {}", e.what());
      if (userId) cache_.clear(pendingBonusKey(*userId));
      QodBonusXpResult refused;
      refused.alreadyAwarded = false;
      co_return refused;
    }
    debugLog("⚠️ QuestionOfDayService.awardQodBonusXp: {}", e.what());
  } catch (const std::exception& e) {
    debugLog("⚠️ QuestionOfDayService.awardQodBonusXp: {}", e.what());
  }
  // Kept for a retry: the server alone decides whether it was awarded.
  if (userId) {
    // retryPendingBonus reads these same two keys. There is one entry per user and day, so a later
    // failure overwrites it.
    Json pending = Json::object();
    pending["question_id"] = questionId;
    pending["is_correct"] = isCorrect;
    cache_.set(pending, pendingBonusKey(*userId), kQodLifetime);
  }
  QodBonusXpResult failed;
  failed.alreadyAwarded = false;
  failed.failed = true;
  co_return failed;
}

// Repeats today's stored request, or returns nothing when no user is signed in or none is pending.
// awardQodBonusXp clears the entry on a final reply and writes it again on failure, so it needs no
// handling here.
Task<std::optional<QodBonusXpResult>> QuestionOfDayService::retryPendingBonus() {
  auto userId = backend_.currentUserId();
  if (!userId) co_return std::nullopt;
  struct Pending {
    std::string questionId;
    bool isCorrect;
  };
  auto pending = cache_.get<Pending>(pendingBonusKey(*userId), kQodLifetime, [](const Json& v) {
    return Pending{text(v.at("question_id"), "question_id"),
                   boolean(v.at("is_correct"), "is_correct")};
  });
  if (!pending) co_return std::nullopt;
  co_return co_await awardQodBonusXp(pending->isCorrect, pending->questionId);
}

}  // namespace pexaro
