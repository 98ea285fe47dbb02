#pragma once
// One science olympiad as the data API's catalog publishes it, with a full and a light form.

#include <optional>
#include <string>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct Olympiad {
  std::string id;
  std::string slug;
  std::string name;
  std::string shortName;
  std::optional<std::string> area;
  std::optional<std::string> descriptionMd;
  std::optional<std::string> officialUrl;
  bool active = true;
  bool isFree = false;
  bool inscAluno = false;
  bool inscEscola = true;
  bool hasQuestions = false;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;

  // Throw RecordFormatError on a missing required text, a wrong kind or a bad time text.
  static Olympiad fromJson(const Json& map);
  // Leaves the description and the times out, even when present.
  static Olympiad fromJsonLight(const Json& map);
  Json toJson() const;
  Json toJsonLight() const;

  bool operator==(const Olympiad&) const = default;
};

}  // namespace pexaro
