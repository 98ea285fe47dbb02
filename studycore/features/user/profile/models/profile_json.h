#pragma once
// The reading rules of profile replies: numbers, dates and blocks are lenient (a wrong kind reads
// as 0 or absent); texts and flags are strict (a wrong kind makes the whole reply unreadable,
// RecordFormatError).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro::profile_json {

// Any JSON number cut toward zero; anything else 0.
int64_t integer(const Json& map, std::string_view key);
std::optional<int64_t> optInteger(const Json& map, std::string_view key);
// ISO 8601 date or date-time text; anything else absent.
std::optional<DateTime> date(const Json& map, std::string_view key);
// The member when it is an object, else null.
const Json* object(const Json& map, std::string_view key);
// Text or null/missing (the default); any other kind throws.
std::optional<std::string> text(const Json& map, std::string_view key);
std::string text(const Json& map, std::string_view key, std::string fallback);
bool flag(const Json& map, std::string_view key, bool fallback);
// Strict number: a JSON number cut toward zero, or null/missing (none); any other kind throws.
std::optional<int64_t> strictNumber(const Json& map, std::string_view key);
// A JSON number value cut toward zero, clamped into the 64-bit range.
int64_t truncate(const Json& number);

}  // namespace pexaro::profile_json
