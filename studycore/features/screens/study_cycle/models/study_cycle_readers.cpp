/*
 * Turns loosely typed JSON members into C++ values in two layers: converters that judge a value
 * pointer which may be null, and readers by key that hand them whatever at() finds, so an absent
 * key and a null member meet the same checks. Numbers and flags degrade quietly, while textOf,
 * textOr and requiredText raise RecordFormatError on a wrong kind. Pointers handed out refer into
 * the caller's Json and own nothing.
 */
#include "features/screens/study_cycle/models/study_cycle_readers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/utils/unicode_trim.h"

namespace pexaro::cycle_read {

namespace {

std::string_view trimAscii(std::string_view s) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

int64_t toInt(const Json* v, int64_t fallback) {
  if (!v || v->is_null()) return fallback;
  if (v->is_number_integer()) {
    // The library counts unsigned values as integers too, so one above INT64_MAX must be caught
    // before the signed conversion would wrap it to a negative number.
    if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) return fallback;
    return v->get<int64_t>();
  }
  if (v->is_number_float()) {
    double d = std::trunc(v->get<double>());
    // Casting a double beyond int64_t is undefined, so NaN, infinities and magnitudes above 9.0e18
    // (a little under 2^63) fall back; 2.9 becomes 2 and -2.9 becomes -2.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e18) return fallback;
    return static_cast<int64_t>(d);
  }
  if (v->is_string()) {
    std::string_view s = trimAscii(v->get_ref<const std::string&>());
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars may stop early, so all of the text must be consumed: " +7 " gives 7, but "7.5",
    // "7h" and overflowing digits give the fallback.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return fallback;
    return out;
  }
  return fallback;
}

std::optional<double> toDouble(const Json* v) {
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_number()) return v->get<double>();
  if (v->is_string()) {
    std::string_view s = trimAscii(v->get_ref<const std::string&>());
    // from_chars accepts a leading minus but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

std::optional<DateTime> toDate(const Json* v) {
  if (!v || !v->is_string()) return std::nullopt;
  const std::string& s = v->get_ref<const std::string&>();
  if (s.empty()) return std::nullopt;
  return DateTime::parseIso(s, true);
}

std::optional<std::string> toStr(const Json* v) {
  if (!v || !v->is_string()) return std::nullopt;
  std::string t = trimUnicode(v->get_ref<const std::string&>());
  if (t.empty()) return std::nullopt;
  return t;
}

// Drops entries that are not objects; the pointers hold only while the source array lives
// unchanged.
std::vector<const Json*> toList(const Json* v) {
  std::vector<const Json*> out;
  if (!v || !v->is_array()) return out;
  for (const Json& item : *v)
    if (item.is_object()) out.push_back(&item);
  return out;
}

// Zero is outside 1..23, so a missing, unreadable or midnight value ends as 19, as does 24.
int64_t reminderHour(const Json* v) {
  int64_t h = toInt(v, 0);
  return h >= 1 && h <= 23 ? h : 19;
}

const Json* at(const Json& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

int64_t intOf(const Json& map, std::string_view key, int64_t fallback) {
  return toInt(at(map, key), fallback);
}

// Absent or null means none, but a present, unreadable value gives the fallback.
std::optional<int64_t> optIntOf(const Json& map, std::string_view key, int64_t fallback) {
  const Json* v = at(map, key);
  if (!v || v->is_null()) return std::nullopt;
  return toInt(v, fallback);
}

double realOf(const Json& map, std::string_view key, double fallback) {
  return toDouble(at(map, key)).value_or(fallback);
}

std::optional<double> optRealOf(const Json& map, std::string_view key) {
  return toDouble(at(map, key));
}

bool trueOnly(const Json& map, std::string_view key) {
  const Json* v = at(map, key);
  return v && v->is_boolean() && v->get<bool>();
}

// Only a real false turns this off; absent, null, 0 and "false" all read as true.
bool trueUnlessFalse(const Json& map, std::string_view key) {
  const Json* v = at(map, key);
  return !(v && v->is_boolean() && !v->get<bool>());
}

std::optional<DateTime> dateOf(const Json& map, std::string_view key) {
  return toDate(at(map, key));
}

std::optional<std::string> textOf(const Json& map, std::string_view key) {
  const Json* v = at(map, key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) throw RecordFormatError("\"" + std::string(key) + "\" is not text");
  return v->get<std::string>();
}

std::string textOr(const Json& map, std::string_view key, std::string_view fallback) {
  auto t = textOf(map, key);
  return t ? *t : std::string(fallback);
}

// Null fails here as well, whereas an empty string passes.
std::string requiredText(const Json& map, std::string_view key) {
  const Json* v = at(map, key);
  if (!v || !v->is_string())
    throw RecordFormatError("\"" + std::string(key) + "\" is missing or not text");
  return v->get<std::string>();
}

const Json* objectOf(const Json& map, std::string_view key) {
  const Json* v = at(map, key);
  return v && v->is_object() ? v : nullptr;
}

Json dateJson(const std::optional<DateTime>& d) {
  return d ? Json(d->toIso()) : Json(nullptr);
}

}  // namespace pexaro::cycle_read
