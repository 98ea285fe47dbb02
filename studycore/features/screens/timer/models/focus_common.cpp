/*
 * Turns loosely typed JSON members into plain values without failing on most bad input. The
 * readers that take a key go through focusMember, which gives null for a missing member or a map
 * that is not an object, and then pick the default for null. focusOptText is the strict one: it
 * throws on a wrong kind, and that ends the parsing of the whole reply.
 */
#include "features/screens/timer/models/focus_common.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pexaro {

namespace {

const Json& focusMember(const Json& map, std::string_view key) {
  // One shared null stands for a missing member, so a reference can be returned either way; a
  // found member is valid only as long as map is.
  static const Json none;
  if (!map.is_object()) return none;
  auto it = map.find(key);
  return it == map.end() ? none : *it;
}

int64_t focusParseDecimal(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n'))
    s.remove_suffix(1);
  // from_chars does not accept a leading plus sign, so "+12" needs it removed to give 12.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return 0;
  int64_t out = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12.5" stops at the point and gives 0, as does a number too
  // large for int64_t.
  if (ec != std::errc() || p != s.data() + s.size()) return 0;
  return out;
}

}  // namespace

int64_t focusInt(const Json& v) {
  // Large unsigned numbers must be caught here, before is_number_integer accepts them too.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = std::trunc(v.get<double>());
    if (!std::isfinite(d)) return 0;
    // Numbers out of range are clamped, unlike texts out of range, which read as 0. The bound sits
    // just under the real limit to keep the cast below defined.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
  }
  if (v.is_string()) return focusParseDecimal(v.get_ref<const std::string&>());
  return 0;
}

int64_t focusInt(const Json& map, std::string_view key) {
  return focusInt(focusMember(map, key));
}

std::optional<int64_t> focusOptInt(const Json& map, std::string_view key) {
  const Json& v = focusMember(map, key);
  if (v.is_null()) return std::nullopt;
  // A value that is present but unreadable, such as "abc", gives 0, not none.
  return focusInt(v);
}

std::optional<FocusDay> focusDate(const Json& v) {
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) return std::nullopt;
  auto t = DateTime::parseIso(v.get_ref<const std::string&>(), true);
  if (!t) return std::nullopt;
  // Unlike focusInstant, this does not call toLocal first, as that could move the value to a
  // neighbouring date.
  CivilDateTime f = t->fields();
  return daysFromCivil(f.year, f.month, f.day);
}

std::optional<FocusDay> focusDate(const Json& map, std::string_view key) {
  return focusDate(focusMember(map, key));
}

std::optional<DateTime> focusInstant(const Json& v) {
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) return std::nullopt;
  auto t = DateTime::parseIso(v.get_ref<const std::string&>(), true);
  if (!t) return std::nullopt;
  return t->toLocal();
}

Json focusMap(const Json& v) {
  // Returns a copy, so a caller that keeps references to its members must first store the result
  // in a variable.
  return v.is_object() ? v : Json::object();
}

Json focusMap(const Json& map, std::string_view key) {
  return focusMap(focusMember(map, key));
}

std::vector<Json> focusList(const Json& v) {
  std::vector<Json> out;
  if (!v.is_array()) return out;
  for (const auto& e : v) {
    if (e.is_object()) out.push_back(e);
  }
  return out;
}

std::vector<Json> focusList(const Json& map, std::string_view key) {
  return focusList(focusMember(map, key));
}

std::string focusText(const Json& map, std::string_view key, std::string_view fallback) {
  const Json& v = focusMember(map, key);
  if (v.is_null()) return std::string(fallback);
  if (v.is_string()) return v.get<std::string>();
  // Texts are returned above because dump would put quotes around them; a number 12 becomes "12"
  // here.
  return v.dump();
}

std::optional<std::string> focusOptText(const Json& map, std::string_view key) {
  const Json& v = focusMember(map, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) throw RecordFormatError("\"" + std::string(key) + "\" is not a text");
  return v.get<std::string>();
}

bool focusTrue(const Json& map, std::string_view key) {
  const Json& v = focusMember(map, key);
  // The kind is tested first because get<bool> throws on other kinds; 1 and "true" both count as
  // false.
  return v.is_boolean() && v.get<bool>();
}

std::vector<int64_t> focusIntList(const Json& map, std::string_view key, size_t size) {
  const Json& v = focusMember(map, key);
  std::vector<int64_t> out;
  if (v.is_array()) {
    // Unreadable elements become 0 instead of being skipped, so the later ones keep their index.
    // With size 7, [5, null, 3] gives 5, 0, 3 and four zeros; a longer list is not cut.
    for (const auto& e : v) out.push_back(focusInt(e));
  }
  while (out.size() < size) out.push_back(0);
  return out;
}

FocusDay focusToday() {
  CivilDateTime f = DateTime::now().fields();
  return daysFromCivil(f.year, f.month, f.day);
}

FocusDay focusDayOf(int year, int month, int day) {
  return daysFromCivil(year, month, day);
}

std::string focusDayIso(FocusDay day) {
  CivilDateTime c = civilFromDays(day);
  char buf[24];
  // Day 0 gives "1970-01-01"; the zero padding keeps month and day at two digits.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
  return buf;
}

}  // namespace pexaro
