#pragma once
// One olympiad question with its alternatives and statement images, read from the table form
// (filtered rows, single rows, caches) or the feed form (personalised feed rows).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct AlternativeModel {
  std::string id;
  std::optional<std::string> question_id;
  std::optional<std::string> text;
  std::optional<std::string> image_url;
  int64_t order_index = 0;

  bool hasContent() const { return (text && !text->empty()) || image_url.has_value(); }
  // Throws RecordFormatError when "id" is not text or an optional text has another kind.
  static AlternativeModel fromJson(const Json& map);
  Json toJson() const;
};

struct QuestionAssetModel {
  std::string id;
  std::string question_id;
  std::string asset_url;
  int64_t order_index = 0;

  Json toJson() const;
  static int64_t safeInt(const Json& value);
};

struct QuestionModel {
  std::string id;
  std::string olympiad_id;
  std::optional<std::string> subject_id;
  int64_t year = 0;
  std::optional<std::string> exam_name;
  std::optional<std::string> modality;
  std::optional<std::string> level;
  std::optional<std::string> custom_term;
  std::string question_type = "objective";
  std::optional<std::string> statement;
  int difficulty = 5;
  std::optional<int64_t> question_number;
  DateTime created_at;
  std::vector<AlternativeModel> alternatives;
  std::vector<QuestionAssetModel> question_assets;
  std::vector<std::string> tags;
  std::optional<std::string> olympiad_name;
  std::optional<std::string> olympiad_short_name;
  std::optional<std::string> subject_name;
  bool is_review = false;
  std::optional<int64_t> priority_rank;
  std::optional<bool> my_last_is_correct;
  std::optional<DateTime> my_last_answered_at;
  int64_t my_attempt_count = 0;
  bool markdown_content = false;

  bool isObjective() const { return question_type == "objective"; }
  bool isDiscursive() const { return question_type == "discursive"; }
  // `level` as a whole number; 0 when absent or not a number.
  int64_t levelNumber() const;

  // Table form. Throws RecordFormatError for a wrong required or typed value; malformed
  // alternatives and images are dropped.
  static QuestionModel fromJson(const Json& map);
  // Feed form ("question_id", flat names, no user history).
  static QuestionModel fromFeedJson(const Json& map);
  // The 25 keys in their fixed order, absent values as null.
  Json toJson() const;

  static std::string normalizeQuestionType(const std::optional<std::string>& raw);
  static int parseDifficultyValue(const Json& value);
};

using QuestionPtr = std::shared_ptr<const QuestionModel>;

}  // namespace pexaro
