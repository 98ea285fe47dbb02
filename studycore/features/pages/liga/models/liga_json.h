#pragma once
// Readers of the league replies: numbers may arrive as integers or reals (truncated), missing
// and null keys take the record's default, a value of another kind fails the record.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro::liga_json {

std::optional<int64_t> optNumber(const Json& map, std::string_view key);
inline int64_t number(const Json& map, std::string_view key, int64_t fallback) {
  return optNumber(map, key).value_or(fallback);
}
// ISO-8601 text; unreadable text or another kind counts as absent.
std::optional<DateTime> optDate(const Json& map, std::string_view key);

}  // namespace pexaro::liga_json
