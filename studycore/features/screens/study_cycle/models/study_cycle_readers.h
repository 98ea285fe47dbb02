#pragma once
// Tolerant readers shared by the study-cycle records: replies and the disk copy are loosely
// typed, so every field has a fixed fallback, except ids and texts of the wrong kind, which fail
// the whole record with RecordFormatError.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro::cycle_read {

int64_t toInt(const Json* v, int64_t fallback);
std::optional<double> toDouble(const Json* v);
std::optional<DateTime> toDate(const Json* v);
std::optional<std::string> toStr(const Json* v);
std::vector<const Json*> toList(const Json* v);
int64_t reminderHour(const Json* v);

// The member, or nullptr when the key is absent (null members are returned as they are).
const Json* at(const Json& map, std::string_view key);

int64_t intOf(const Json& map, std::string_view key, int64_t fallback);
std::optional<int64_t> optIntOf(const Json& map, std::string_view key, int64_t fallback);
double realOf(const Json& map, std::string_view key, double fallback);
std::optional<double> optRealOf(const Json& map, std::string_view key);
bool trueOnly(const Json& map, std::string_view key);
bool trueUnlessFalse(const Json& map, std::string_view key);
std::optional<DateTime> dateOf(const Json& map, std::string_view key);
// A string or null; another kind throws.
std::optional<std::string> textOf(const Json& map, std::string_view key);
std::string textOr(const Json& map, std::string_view key, std::string_view fallback);
std::string requiredText(const Json& map, std::string_view key);
// The nested object, or nullptr.
const Json* objectOf(const Json& map, std::string_view key);

Json dateJson(const std::optional<DateTime>& d);
template <class T>
Json optJson(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace pexaro::cycle_read
