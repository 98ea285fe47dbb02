/*
 * Reads single values out of JSON records, either strictly by throwing RecordFormatError or
 * leniently by falling back to a default. Most lookups go through valueOrNull, which treats a
 * missing key and a stored null alike, and lenient numbers go through safeInt and parseWhole.
 */
#include "features/screens/questions/models/question_json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pexaro::qjson {

namespace {
// valueOrNull returns a reference, so the null it hands out must outlive the call.
const Json kNull = nullptr;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::optional<int64_t> parseWhole(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // std::from_chars doesn't accept a leading plus, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t out = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end check refuses "12a", where parsing stops early; the error code covers numbers beyond
  // 64 bits.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return out;
}

int64_t safeInt(const Json& value) {
  if (value.is_number_integer()) {
    // Unsigned values above the signed maximum are capped instead of wrapping to negatives.
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return std::numeric_limits<int64_t>::max();
    return value.get<int64_t>();
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d)) return 0;
    // The bounds lie just inside the 64-bit range, about 9.223e18, because casting a double
    // outside it is undefined.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(d));
  }
  if (value.is_string()) return parseWhole(value.get_ref<const std::string&>()).value_or(0);
  return 0;
}

std::string textForm(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// The result may point into the map, so it must not outlive it. A map that is no object reads as
// having no keys.
const Json& valueOrNull(const Json& map, std::string_view key) {
  if (!map.is_object()) return kNull;
  auto it = map.find(key);
  return it == map.end() ? kNull : *it;
}

std::optional<std::string> optText(const Json& map, std::string_view key) {
  return json_kinds::optText(map, key);
}

std::optional<bool> optBool(const Json& map, std::string_view key) {
  return json_kinds::optBool(map, key);
}

// Returns a pointer into the map, not a copy.
const Json* optObject(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr) return nullptr;
  if (!v->is_object()) throw RecordFormatError("\"" + std::string(key) + "\" is not an object");
  return v;
}

std::string requiredText(const Json& map, std::string_view key) {
  const Json& v = valueOrNull(map, key);
  if (!v.is_string()) throw RecordFormatError("\"" + std::string(key) + "\" is not a text");
  return v.get<std::string>();
}

Json optJson(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json(nullptr);
}
Json optJson(const std::optional<int64_t>& v) {
  return v ? Json(*v) : Json(nullptr);
}
Json optJson(const std::optional<bool>& v) {
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace pexaro::qjson
