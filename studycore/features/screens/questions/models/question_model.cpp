/*
 * Builds question records from two JSON shapes and writes them back in one. Both readers take the
 * id under their own key, pass the shared fields to readQuestionCommon, then fill in images, tags
 * and names from where their shape keeps them. Wrong kinds in typed fields throw, while unusable
 * alternatives and images are left out so that the question survives. The written form has flat
 * names and tags, which fromJson accepts as its fallback, so a stored question can be read again
 * whichever reader made it.
 */
#include "features/screens/questions/models/question_model.h"

#include <algorithm>
#include <cmath>

#include "features/screens/questions/models/question_json.h"

namespace pexaro {

namespace {

// Only a missing or null value stays absent; a present value that can't be read as a number
// becomes 0.
std::optional<int64_t> optSafeInt(const Json& map, std::string_view key) {
  const Json& v = qjson::valueOrNull(map, key);
  if (v.is_null()) return std::nullopt;
  return qjson::safeInt(v);
}

// A missing or unparsable time becomes the current moment, so reading the same row twice can give
// different values. A value that is no text throws.
DateTime createdAt(const Json& map) {
  const Json& v = qjson::valueOrNull(map, "created_at");
  if (v.is_null()) return DateTime::now();
  if (!v.is_string()) throw RecordFormatError("\"created_at\" is not a text");
  auto parsed = DateTime::parseIso(v.get_ref<const std::string&>(), true);
  return parsed ? *parsed : DateTime::now();
}

// More forgiving than createdAt: any value that can't be read, whatever its kind, means no
// recorded answer instead of an error or the current time.
std::optional<DateTime> lastAnsweredAt(const Json& map) {
  const Json& v = qjson::valueOrNull(map, "my_last_answered_at");
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) return std::nullopt;
  return DateTime::parseIso(v.get_ref<const std::string&>(), true);
}

// The level is kept as text whether the row holds 2 or "2"; levelNumber turns it back into a
// number.
std::optional<std::string> levelText(const Json& map) {
  const Json& v = qjson::valueOrNull(map, "level");
  if (v.is_null()) return std::nullopt;
  return qjson::textForm(v);
}

// Accepts a list, or a text that itself contains a JSON list. Anything else gives no alternatives.
std::vector<AlternativeModel> parseAlternatives(const Json& value, int depth = 0) {
  std::vector<AlternativeModel> out;
  if (value.is_string()) {
    // Allows one level of unpacking: a text inside a decoded text is not decoded again, which
    // bounds the recursion.
    if (depth > 0) return out;
    // With exceptions turned off, invalid JSON comes back as a discarded value, tested on the next
    // line.
    Json decoded = Json::parse(value.get_ref<const std::string&>(), nullptr, false);
    if (decoded.is_discarded()) return out;
    return parseAlternatives(decoded, depth + 1);
  }
  if (!value.is_array()) return out;
  for (const auto& e : value) {
    if (!e.is_object()) continue;
    if (qjson::valueOrNull(e, "id").is_null()) continue;
    // An entry with a numeric id, for example, throws in fromJson and is dropped alone; its
    // neighbours stay.
    try {
      out.push_back(AlternativeModel::fromJson(e));
    } catch (const std::exception&) {
    }
  }
  return out;
}

// An image needs its id, question id and address as texts, or it is skipped. An unreadable
// order_index doesn't drop it but counts as 0.
std::vector<QuestionAssetModel> parseAssets(const Json& value) {
  std::vector<QuestionAssetModel> out;
  if (!value.is_array()) return out;
  for (const auto& e : value) {
    if (!e.is_object()) continue;
    const Json& id = qjson::valueOrNull(e, "id");
    const Json& qid = qjson::valueOrNull(e, "question_id");
    const Json& url = qjson::valueOrNull(e, "asset_url");
    if (!id.is_string() || !qid.is_string() || !url.is_string()) continue;
    out.push_back(QuestionAssetModel{id.get<std::string>(), qid.get<std::string>(),
                                     url.get<std::string>(),
                                     qjson::safeInt(qjson::valueOrNull(e, "order_index"))});
  }
  return out;
}

// The first element decides the shape. No result means "not the nested shape" and lets the caller
// try the flat list; an empty result means the nested shape held no usable names, and the flat
// list is then not consulted.
std::optional<std::vector<std::string>> tagsFromNestedJoin(const Json& value) {
  if (!value.is_array() || value.empty() || !value[0].is_object() || !value[0].contains("tags"))
    return std::nullopt;
  std::vector<std::string> out;
  for (const auto& e : value) {
    if (!e.is_object()) continue;
    const Json& tag = qjson::valueOrNull(e, "tags");
    if (!tag.is_object()) continue;
    auto name = qjson::optText(tag, "name");
    if (name && !name->empty()) out.push_back(*name);
  }
  return out;
}

// Elements that are no text are kept in their JSON spelling, so 7 becomes "7".
std::vector<std::string> tagsFlat(const Json& value) {
  std::vector<std::string> out;
  if (!value.is_array()) return out;
  for (const auto& e : value) out.push_back(qjson::textForm(e));
  return out;
}

// Falls back to the flat key when the joined object is missing or has no value under its own key.
std::optional<std::string> nestedOrFlat(const Json* nested, const Json& map,
                                        std::string_view nestedKey, std::string_view flatKey) {
  if (nested) {
    if (auto v = qjson::optText(*nested, nestedKey)) return v;
  }
  return qjson::optText(map, flatKey);
}

std::string trimAscii(std::string s) {
  // Taking an unsigned char matters because std::isspace is undefined for negative values, which
  // bytes above 127 could be.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

// The fields both forms read the same way.
void readQuestionCommon(QuestionModel& q, const Json& map) {
  // Missing or null gives an empty id, but another kind throws. The question's own id is left to
  // the callers, since its key differs between the two shapes.
  const Json& olympiadId = qjson::valueOrNull(map, "olympiad_id");
  if (!olympiadId.is_null() && !olympiadId.is_string())
    throw RecordFormatError("\"olympiad_id\" is not a text");
  q.olympiad_id = olympiadId.is_string() ? olympiadId.get<std::string>() : std::string();
  q.subject_id = qjson::optText(map, "subject_id");
  q.exam_name = qjson::optText(map, "exam_name");
  q.modality = qjson::optText(map, "modality");
  q.custom_term = qjson::optText(map, "custom_term");
  q.statement = qjson::optText(map, "statement");
  // 0 stands for a missing or unreadable year.
  q.year = qjson::safeInt(qjson::valueOrNull(map, "year"));
  q.level = levelText(map);
  q.question_type = QuestionModel::normalizeQuestionType(qjson::optText(map, "question_type"));
  q.difficulty = QuestionModel::parseDifficultyValue(qjson::valueOrNull(map, "difficulty"));
  q.question_number = optSafeInt(map, "question_number");
  q.created_at = createdAt(map);
  q.alternatives = parseAlternatives(qjson::valueOrNull(map, "alternatives"));
  q.is_review = qjson::optBool(map, "is_review").value_or(false);
  q.priority_rank = optSafeInt(map, "priority_rank");
}

}  // namespace

AlternativeModel AlternativeModel::fromJson(const Json& map) {
  AlternativeModel a;
  a.id = qjson::requiredText(map, "id");
  a.question_id = qjson::optText(map, "question_id");
  a.text = qjson::optText(map, "text");
  a.image_url = qjson::optText(map, "image_url");
  a.order_index = qjson::safeInt(qjson::valueOrNull(map, "order_index"));
  return a;
}

Json AlternativeModel::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["question_id"] = qjson::optJson(question_id);
  j["text"] = qjson::optJson(text);
  j["image_url"] = qjson::optJson(image_url);
  j["order_index"] = order_index;
  return j;
}

Json QuestionAssetModel::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["question_id"] = question_id;
  j["asset_url"] = asset_url;
  j["order_index"] = order_index;
  return j;
}

int64_t QuestionAssetModel::safeInt(const Json& value) {
  return qjson::safeInt(value);
}

int64_t QuestionModel::levelNumber() const {
  if (!level) return 0;
  return qjson::parseWhole(*level).value_or(0);
}

// Maps the Portuguese and English spellings to one English word: " Objetiva " becomes "objective".
// No value counts as objective. An unknown type is returned exactly as given, untrimmed, and then
// neither isObjective nor isDiscursive holds.
std::string QuestionModel::normalizeQuestionType(const std::optional<std::string>& raw) {
  if (!raw) return "objective";
  std::string t = trimAscii(*raw);
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "objetiva" || t == "objective") return "objective";
  if (t == "dissertativa" || t == "discursive") return "discursive";
  return *raw;
}

// Puts every input on a 0 to 10 scale, with 5 for whatever can't be read. The number 12 gives 10,
// the number 3.5 gives 3 and the text "7" gives 7, but the text "3.5" is no whole number and gives
// 5.
int QuestionModel::parseDifficultyValue(const Json& value) {
  auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 10)); };
  if (value.is_null()) return 5;
  if (value.is_number()) return clamp(qjson::safeInt(value));
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (auto n = qjson::parseWhole(s)) return clamp(*n);
    // Names must match exactly; "Easy" falls through to 5.
    if (s == "very_easy") return 2;
    if (s == "easy") return 4;
    if (s == "medium") return 6;
    if (s == "hard") return 8;
    if (s == "very_hard") return 10;
    return 5;
  }
  return 5;
}

// The joined objects are checked first, so a wrong kind there throws before any field is read.
QuestionModel QuestionModel::fromJson(const Json& map) {
  const Json* olympiads = qjson::optObject(map, "olympiads");
  const Json* subjects = qjson::optObject(map, "subjects");
  QuestionModel q;
  q.id = qjson::requiredText(map, "id");
  readQuestionCommon(q, map);
  const Json& assets = qjson::valueOrNull(map, "question_assets");
  // "assets" is used only when "question_assets" is missing or null; an empty "question_assets"
  // list means no images.
  q.question_assets = parseAssets(assets.is_null() ? qjson::valueOrNull(map, "assets") : assets);
  if (auto nested = tagsFromNestedJoin(qjson::valueOrNull(map, "question_tags")))
    q.tags = std::move(*nested);
  else
    q.tags = tagsFlat(qjson::valueOrNull(map, "tags"));
  q.olympiad_name = nestedOrFlat(olympiads, map, "name", "olympiad_name");
  q.olympiad_short_name = nestedOrFlat(olympiads, map, "short_name", "olympiad_short_name");
  q.subject_name = nestedOrFlat(subjects, map, "name", "subject_name");
  q.markdown_content = qjson::optBool(map, "markdown_content").value_or(false);
  q.my_last_is_correct = qjson::optBool(map, "my_last_is_correct");
  q.my_last_answered_at = lastAnsweredAt(map);
  q.my_attempt_count = qjson::safeInt(qjson::valueOrNull(map, "my_attempt_count"));
  return q;
}

// Feed rows give their id as "question_id" and names without joined objects. The answer history
// and markdown_content aren't read and keep their defaults, so false here says nothing about the
// row.
QuestionModel QuestionModel::fromFeedJson(const Json& map) {
  QuestionModel q;
  q.id = qjson::requiredText(map, "question_id");
  readQuestionCommon(q, map);
  q.question_assets = parseAssets(qjson::valueOrNull(map, "assets"));
  q.tags = tagsFlat(qjson::valueOrNull(map, "tags"));
  q.olympiad_name = qjson::optText(map, "olympiad_name");
  q.olympiad_short_name = qjson::optText(map, "olympiad_short_name");
  q.subject_name = qjson::optText(map, "subject_name");
  return q;
}

// Uses "id" even for a question that came from the feed, so stored output must be read with
// fromJson; fromFeedJson would fail on the missing "question_id".
Json QuestionModel::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["olympiad_id"] = olympiad_id;
  j["subject_id"] = qjson::optJson(subject_id);
  j["year"] = year;
  j["exam_name"] = qjson::optJson(exam_name);
  j["modality"] = qjson::optJson(modality);
  j["level"] = qjson::optJson(level);
  j["custom_term"] = qjson::optJson(custom_term);
  j["question_type"] = question_type;
  j["statement"] = qjson::optJson(statement);
  j["difficulty"] = difficulty;
  j["question_number"] = qjson::optJson(question_number);
  j["created_at"] = created_at.toIso();
  Json alts = Json::array();
  for (const auto& a : alternatives) alts.push_back(a.toJson());
  j["alternatives"] = std::move(alts);
  Json assets = Json::array();
  for (const auto& a : question_assets) assets.push_back(a.toJson());
  j["question_assets"] = std::move(assets);
  j["tags"] = tags;
  j["olympiad_name"] = qjson::optJson(olympiad_name);
  j["olympiad_short_name"] = qjson::optJson(olympiad_short_name);
  j["subject_name"] = qjson::optJson(subject_name);
  j["is_review"] = is_review;
  j["priority_rank"] = qjson::optJson(priority_rank);
  j["markdown_content"] = markdown_content;
  j["my_last_is_correct"] = qjson::optJson(my_last_is_correct);
  // Both branches must be Json for the conditional to compile; the empty one is null.
  j["my_last_answered_at"] = my_last_answered_at ? Json(my_last_answered_at->toIso()) : Json();
  j["my_attempt_count"] = my_attempt_count;
  return j;
}

}  // namespace pexaro
