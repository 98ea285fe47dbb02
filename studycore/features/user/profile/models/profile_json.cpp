/*
 * Implements the reading rules for profile replies on top of one member lookup and one number
 * conversion. Each reader asks pjMember for the value, then either treats a wrong kind as absent
 * or throws RecordFormatError, depending on whether it is lenient or strict. Both integer readers
 * finish in truncate, so they share its rounding and limits.
 */
#include "features/user/profile/models/profile_json.h"

#include <cmath>

namespace pexaro::profile_json {

namespace {
// The pointer refers into map, so it is valid only while map lives unchanged. A map that isn't an
// object acts as if the key were missing.
const Json* pjMember(const Json& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}
}  // namespace

int64_t truncate(const Json& v) {
  if (v.is_number_integer()) {
    // Without this test, an unsigned value above INT64_MAX would come out negative.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      return INT64_MAX;
    return v.get<int64_t>();
  }
  double d = v.get<double>();
  // NaN and infinities have no integer value and become 0.
  if (!std::isfinite(d)) return 0;
  d = std::trunc(d);
  // The limit sits just below 2^63 (about 9.223e18), so the final cast is always in range. Smaller
  // values lose their fraction: -7.9 gives -7.
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(d);
}

int64_t integer(const Json& map, std::string_view key) {
  return optInteger(map, key).value_or(0);
}

std::optional<int64_t> optInteger(const Json& map, std::string_view key) {
  const Json* v = pjMember(map, key);
  if (!v || !v->is_number()) return std::nullopt;
  return truncate(*v);
}

std::optional<DateTime> date(const Json& map, std::string_view key) {
  const Json* v = pjMember(map, key);
  if (!v || !v->is_string()) return std::nullopt;
  return DateTime::parseIso(v->get_ref<const std::string&>(), true);
}

const Json* object(const Json& map, std::string_view key) {
  const Json* v = pjMember(map, key);
  return v && v->is_object() ? v : nullptr;
}

std::optional<std::string> text(const Json& map, std::string_view key) {
  const Json* v = pjMember(map, key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) throw RecordFormatError("\"" + std::string(key) + "\" não é texto");
  return v->get<std::string>();
}

std::string text(const Json& map, std::string_view key, std::string fallback) {
  auto v = text(map, key);
  // The fallback replaces only a missing or null value; an empty text is kept.
  return v ? *v : std::move(fallback);
}

bool flag(const Json& map, std::string_view key, bool fallback) {
  const Json* v = pjMember(map, key);
  if (!v || v->is_null()) return fallback;
  if (!v->is_boolean()) throw RecordFormatError("\"" + std::string(key) + "\" não é booleano");
  return v->get<bool>();
}

std::optional<int64_t> strictNumber(const Json& map, std::string_view key) {
  const Json* v = pjMember(map, key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_number()) throw RecordFormatError("\"" + std::string(key) + "\" não é número");
  return truncate(*v);
}

}  // namespace pexaro::profile_json
