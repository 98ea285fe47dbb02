#pragma once
// Reading kinds of the statistics replies. Lenient integers never fail; the others throw
// RecordFormatError on a value of the wrong kind, which fails the whole record.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro::sim_stats {

enum class Rounding { Truncate, Nearest };

// Absent, null, unparsable text or any other kind give 0; reals are truncated or rounded
// (halves away from zero); texts must be a whole number.
int64_t lenientInt(const Json& map, std::string_view key, Rounding r = Rounding::Truncate);
// None when absent or null, else the lenient integer.
std::optional<int64_t> lenientIntOrNone(const Json& map, std::string_view key,
                                        Rounding r = Rounding::Truncate);
// A number (truncated) or null; another kind throws.
std::optional<int64_t> numberOrNull(const Json& map, std::string_view key);
int64_t numberOrZero(const Json& map, std::string_view key);
std::optional<double> realOrNull(const Json& map, std::string_view key);
std::optional<std::string> textOrNull(const Json& map, std::string_view key);
std::string textOrDefault(const Json& map, std::string_view key, std::string_view fallback);
std::string requiredText(const Json& map, std::string_view key);
// Only the boolean true.
bool flag(const Json& map, std::string_view key);
// A boolean or null (false); another kind throws.
bool boolOrNull(const Json& map, std::string_view key);
// The member when it is a map, else an empty map.
const Json& subMap(const Json& map, std::string_view key);
// A map or null (an empty map); another kind throws.
const Json& mapOrNull(const Json& map, std::string_view key);
// Lenient ISO-8601 in epoch ms; none when absent or unparsable.
std::optional<int64_t> timestamp(const Json& map, std::string_view key);

// Map elements of a list read with `read`; anything but a list gives an empty list.
template <typename R, typename Read>
std::vector<R> listOf(const Json& map, std::string_view key, Read read) {
  std::vector<R> out;
  const Json* v = json_kinds::present(map, key);
  if (v == nullptr || !v->is_array()) return out;
  for (const auto& item : *v)
    if (item.is_object()) out.push_back(read(item));
  return out;
}

// Trimmed name, else trimmed username, else "Usuário".
std::string displayName(const std::optional<std::string>& name,
                        const std::optional<std::string>& username);
std::string trimmed(std::string_view text);

}  // namespace pexaro::sim_stats
