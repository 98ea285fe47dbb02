#pragma once
// Lenient readers of the focus summaries' replies: numbers default to 0, dates and instants to
// none, objects and lists of objects to empty ones. A date is a local calendar date held as days
// since 1970-01-01 (`FocusDay`).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

using FocusDay = int64_t;

// A number's integer part (toward zero); any other value is read as the decimal integer its
// text spells, else 0 ("12" gives 12, "12.5", null and absent give 0).
int64_t focusInt(const Json& v);
int64_t focusInt(const Json& map, std::string_view key);
// Some member read like focusInt, none when absent or null.
std::optional<int64_t> focusOptInt(const Json& map, std::string_view key);
// A non-empty ISO 8601 date or date-time text: its calendar date (a text with a zone offset is
// read in UTC); none otherwise.
std::optional<FocusDay> focusDate(const Json& v);
std::optional<FocusDay> focusDate(const Json& map, std::string_view key);
// A non-empty ISO 8601 text as a local instant; none otherwise.
std::optional<DateTime> focusInstant(const Json& v);
// An object's copy, else an empty object.
Json focusMap(const Json& v);
Json focusMap(const Json& map, std::string_view key);
// The elements of a list that are objects, in order; anything else gives an empty list.
std::vector<Json> focusList(const Json& v);
std::vector<Json> focusList(const Json& map, std::string_view key);
// Any value as its text (a text as itself); `fallback` when absent or null.
std::string focusText(const Json& map, std::string_view key, std::string_view fallback);
// A text or none; another kind throws RecordFormatError (the reply is unreadable).
std::optional<std::string> focusOptText(const Json& map, std::string_view key);
// True only when the member is exactly true.
bool focusTrue(const Json& map, std::string_view key);
// Numbers of a list read with focusInt, padded with zeros to `size`; not a list gives `size`
// zeros.
std::vector<int64_t> focusIntList(const Json& map, std::string_view key, size_t size);

// The local calendar date of today, and its civil form.
FocusDay focusToday();
FocusDay focusDayOf(int year, int month, int day);
// "YYYY-MM-DD".
std::string focusDayIso(FocusDay day);

}  // namespace pexaro
