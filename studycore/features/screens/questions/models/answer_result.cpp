/*
 * Turns decoded JSON replies into answer results and supplies the Portuguese limit warnings. Each
 * fromJson starts from a struct with its defaults and overwrites what the map supplies, handing
 * nested objects to the fromJson of their own type. Community counts and feedback lists tolerate
 * odd shapes and fall back to defaults, while the discursive figures throw RecordFormatError when
 * they are not numbers.
 */
#include "features/screens/questions/models/answer_result.h"

#include <fmt/format.h>

#include <cctype>

#include "features/screens/questions/models/question_json.h"

namespace pexaro {

namespace {

using qjson::valueOrNull;

// Accepts a count sent as a number or as text. Null, bool, list or object becomes 0, so an odd
// count does not reject the whole answer.
int64_t lenientCount(const Json& v) {
  if (v.is_number() || v.is_string()) return qjson::safeInt(v);
  return 0;
}

std::optional<int64_t> optInt(const Json& map, std::string_view key) {
  return json_kinds::optInteger(map, key);
}

// Stricter than lenientCount: null gives none, but a text such as "12" throws instead of being
// converted.
std::optional<int64_t> optNumberTruncated(const Json& map, std::string_view key) {
  const Json& v = valueOrNull(map, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_number()) throw RecordFormatError("\"" + std::string(key) + "\" is not a number");
  return qjson::safeInt(v);
}

// Anything but a list gives an empty list, so callers need no null check.
std::vector<std::string> textList(const Json& v) {
  std::vector<std::string> out;
  if (!v.is_array()) return out;
  for (const auto& e : v) out.push_back(qjson::textForm(e));
  return out;
}

}  // namespace

CommunityStats CommunityStats::fromJson(const Json& map) {
  CommunityStats s;
  const Json& counts = valueOrNull(map, "alternative_counts");
  if (counts.is_object()) {
    for (auto it = counts.begin(); it != counts.end(); ++it) {
      const Json& v = it.value();
      // An entry of another kind leaves no key at all rather than a 0: {"A": 12, "B": null} stores
      // only A.
      if (v.is_number() || v.is_string()) s.alternative_counts[it.key()] = qjson::safeInt(v);
    }
  }
  s.total_attempts = lenientCount(valueOrNull(map, "total_attempts"));
  s.correct_attempts = lenientCount(valueOrNull(map, "correct_attempts"));
  return s;
}

double CommunityStats::incorrectRate() const {
  // Keeps the division away from zero. With 40 attempts and 30 correct the result is 10 / 40 =
  // 0.25, a fraction and not a percentage.
  if (total_attempts < 1) return 0.0;
  return static_cast<double>(total_attempts - correct_attempts) /
         static_cast<double>(total_attempts);
}

std::string answerLimitMessage(const std::optional<std::string>& code) {
  // An absent code compares unequal to both texts and so reaches the general warning below.
  if (code == "rate_limited")
    return "Calma, muitas respostas seguidas. Espere um minuto e tente de novo.";
  if (code == "daily_limit_reached")
    return "Você atingiu o limite diário de respostas. Volte amanhã para continuar praticando.";
  return "Limite de respostas atingido. Tente novamente mais tarde.";
}

AnswerResult AnswerResult::fromJson(const Json& map) {
  AnswerResult r;
  // Flags without a value read as false, so an empty object becomes an unsuccessful result.
  r.success = qjson::optBool(map, "success").value_or(false);
  r.is_correct = qjson::optBool(map, "is_correct").value_or(false);
  r.limit_reached = qjson::optBool(map, "limit_reached").value_or(false);
  r.correct_alternative_id = qjson::optText(map, "correct_alternative_id");
  r.message = qjson::optText(map, "message");
  r.solution = qjson::optText(map, "solution");
  r.xp_earned = optInt(map, "xp_earned").value_or(0);
  (void)qjson::optBool(map, "is_first_attempt");
  const Json& streak = valueOrNull(map, "streak");
  // Kept as raw JSON without looking inside; any other kind leaves the field none.
  if (streak.is_object()) r.streak = streak;
  const Json& stats = valueOrNull(map, "community_stats");
  if (stats.is_object()) r.community_stats = CommunityStats::fromJson(stats);
  return r;
}

// Only the message is set. The flags keep their false defaults, limit_reached included, so this
// does not look like a refusal by limit.
AnswerResult AnswerResult::error(std::string message) {
  AnswerResult r;
  r.message = std::move(message);
  return r;
}

bool AnswerResult::hasSolution() const {
  if (!solution) return false;
  // The bytes are read as unsigned because std::isspace is undefined for negative values, which
  // accented UTF-8 letters give where char is signed.
  for (unsigned char c : *solution)
    if (!std::isspace(c)) return true;
  return false;
}

std::string AnswerResult::toString() const {
  return fmt::format("AnswerResult(success: {}, isCorrect: {}, xp: {})", success, is_correct,
                     xp_earned);
}

DiscursiveFeedback DiscursiveFeedback::fromJson(const Json& map) {
  DiscursiveFeedback f;
  f.good = textList(valueOrNull(map, "good"));
  f.bad = textList(valueOrNull(map, "bad"));
  f.general = qjson::optText(map, "general").value_or("");
  return f;
}

DiscursiveAnswerResult DiscursiveAnswerResult::fromJson(const Json& map) {
  DiscursiveAnswerResult r;
  const Json& feedback = valueOrNull(map, "feedback");
  if (feedback.is_object()) r.feedback = DiscursiveFeedback::fromJson(feedback);
  r.score = optNumberTruncated(map, "score").value_or(0);
  // A reply without a maximum is scored out of 50, the same default as in the struct.
  r.maxScore = optNumberTruncated(map, "maxScore").value_or(50);
  r.analysisMd = qjson::optText(map, "analysisMd");
  (void)qjson::optText(map, "questionId");
  (void)qjson::optText(map, "source");
  r.xpEarned = optNumberTruncated(map, "xpEarned");
  // The values are dropped, but the calls still matter: a non-number under one of these keys
  // throws and rejects the reply.
  for (const char* k : {"xpMax", "xpForQuestion", "profileXp"}) (void)optNumberTruncated(map, k);
  (void)qjson::optBool(map, "alreadyAwarded");
  return r;
}

}  // namespace pexaro
