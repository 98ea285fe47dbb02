/*
 * Reads single fields out of a JSON map for the record parsers. The readers look a key up, return
 * a default or nothing when it has no value, then check the kind and throw with the key's name in
 * the message.
 */
#include "features/screens/simulations/models/simulation_json.h"

#include <cmath>
#include <limits>

namespace pexaro::sim_json {

namespace {

[[noreturn]] void simJsonWrongKind(std::string_view key, std::string_view expected) {
  throw RecordFormatError("\"" + std::string(key) + "\": expected " + std::string(expected));
}

}  // namespace

std::optional<int64_t> optNumber(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr) return std::nullopt;
  if (v->is_number_integer()) {
    // Values above the signed maximum are refused before the conversion, which would otherwise
    // wrap them to negative numbers.
    if (v->is_number_unsigned() &&
        v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      simJsonWrongKind(key, "a number in range");
    return v->get<int64_t>();
  }
  if (v->is_number_float()) {
    // Truncation comes first, so 72.9 gives 72 and -0.5 gives 0. The negated test also refuses
    // NaN, for which both comparisons are false; casting an out-of-range double is undefined
    // behaviour.
    double d = std::trunc(v->get<double>());
    // 2^63 is the first double past the range.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
      simJsonWrongKind(key, "a number in range");
    return static_cast<int64_t>(d);
  }
  simJsonWrongKind(key, "a number");
}

int64_t numberOr(const Json& map, std::string_view key, int64_t fallback) {
  return optNumber(map, key).value_or(fallback);
}

bool optionalBool(const Json& map, std::string_view key) {
  return json_kinds::optBool(map, key).value_or(false);
}

bool strictTrue(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  return v != nullptr && v->is_boolean() && v->get<bool>();
}

std::optional<std::string> optText(const Json& map, std::string_view key) {
  return json_kinds::optText(map, key);
}

std::string textOr(const Json& map, std::string_view key, std::string_view fallback) {
  auto text = json_kinds::optText(map, key);
  return text ? *text : std::string(fallback);
}

// Strings are returned directly because dump would put them in quotes; true becomes "true".
std::string textFormOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

std::optional<std::string> anyText(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr) return std::nullopt;
  return textFormOf(*v);
}

// The pointer leads into map, so it is valid only while map lives unchanged.
const Json* optList(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr) return nullptr;
  if (!v->is_array()) simJsonWrongKind(key, "a list");
  return v;
}

// Returns its own argument, so don't pass a temporary and keep the reference; key names the list
// in the error.
const Json& objectElement(const Json& value, std::string_view key) {
  if (!value.is_object()) simJsonWrongKind(key, "a list of objects");
  return value;
}

}  // namespace pexaro::sim_json
