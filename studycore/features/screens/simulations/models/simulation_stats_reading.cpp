/*
 * Reads single fields out of statistics replies, with a choice between strict and forgiving
 * behaviour for each field. The functions look a key up first and then either convert the value,
 * fall back to a default, or throw RecordFormatError. They keep no state apart from one shared
 * empty map, which stands in for absent maps so that nested reads can go on without a null check.
 */
#include "features/screens/simulations/models/simulation_stats_reading.h"

#include <charconv>
#include <cmath>

#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/models/simulation_question.h"

namespace pexaro::sim_stats {

namespace {

int64_t statsRealToInt(double d, Rounding r) {
  if (!std::isfinite(d)) return 0;
  d = r == Rounding::Truncate ? std::trunc(d) : std::round(d);
  // The range is tested after rounding and before the cast, because casting an out-of-range double
  // is undefined behaviour. The lower bound, -2^63, fits in int64_t; the upper one, 2^63, does
  // not, hence the strict comparison.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return 0;
  return static_cast<int64_t>(d);
}

// Callers hand this map out by reference, so it has to be static; a local object would leave them
// with a dangling reference.
const Json& statsEmptyMap() {
  static const Json empty = Json::object();
  return empty;
}

}  // namespace

int64_t lenientInt(const Json& map, std::string_view key, Rounding r) {
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr) return 0;
  // Unsigned values come first because is_number_integer is true for them too, and a value above
  // INT64_MAX would then turn negative instead of giving 0.
  if (v->is_number_unsigned()) {
    auto u = v->get<uint64_t>();
    return u > static_cast<uint64_t>(INT64_MAX) ? 0 : static_cast<int64_t>(u);
  }
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) return statsRealToInt(v->get<double>(), r);
  if (v->is_string()) {
    const auto& s = v->get_ref<const std::string&>();
    int64_t out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed: "42" gives 42 and "-5" gives -5, while "42a", "4.2", " 42",
    // "+42" and numbers too large for int64_t give 0.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return 0;
    return out;
  }
  return 0;
}

std::optional<int64_t> lenientIntOrNone(const Json& map, std::string_view key, Rounding r) {
  if (json_kinds::present(map, key) == nullptr) return std::nullopt;
  return lenientInt(map, key, r);
}

std::optional<int64_t> numberOrNull(const Json& map, std::string_view key) {
  return sim_json::optNumber(map, key);
}

int64_t numberOrZero(const Json& map, std::string_view key) {
  return sim_json::optNumber(map, key).value_or(0);
}

std::optional<double> realOrNull(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr) return std::nullopt;
  // Integers pass as well and are widened to double; a numeric text such as "1.5" throws.
  if (!v->is_number()) throw RecordFormatError("\"" + std::string(key) + "\" is not a number");
  return v->get<double>();
}

std::optional<std::string> textOrNull(const Json& map, std::string_view key) {
  return json_kinds::optText(map, key);
}

std::string textOrDefault(const Json& map, std::string_view key, std::string_view fallback) {
  auto text = json_kinds::optText(map, key);
  return text ? *text : std::string(fallback);
}

std::string requiredText(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  // A missing key gets its own message, apart from the wrong-kind error raised by the text reader.
  if (v == nullptr) throw RecordFormatError("\"" + std::string(key) + "\" is missing");
  return json_kinds::text(*v, key);
}

bool flag(const Json& map, std::string_view key) {
  return sim_json::strictTrue(map, key);
}

bool boolOrNull(const Json& map, std::string_view key) {
  return json_kinds::optBool(map, key).value_or(false);
}

// The result refers into the given map or to the shared empty one, so the map passed in must
// outlive it.
const Json& subMap(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  return v != nullptr && v->is_object() ? *v : statsEmptyMap();
}

const Json& mapOrNull(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr) return statsEmptyMap();
  if (!v->is_object()) throw RecordFormatError("\"" + std::string(key) + "\" is not a map");
  return *v;
}

std::optional<int64_t> timestamp(const Json& map, std::string_view key) {
  return parseSimulationTs(json_kinds::present(map, key));
}

std::string trimmed(std::string_view text) {
  // Only ASCII blanks are cut; a no-break space, for example, stays.
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

std::string displayName(const std::optional<std::string>& name,
                        const std::optional<std::string>& username) {
  if (name) {
    auto n = trimmed(*name);
    // A name of blanks alone counts as absent, so the username gets its turn.
    if (!n.empty()) return n;
  }
  if (username) {
    auto u = trimmed(*username);
    if (!u.empty()) return u;
  }
  return "Usuário";
}

}  // namespace pexaro::sim_stats
