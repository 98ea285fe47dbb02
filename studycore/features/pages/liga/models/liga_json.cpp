/*
 * Reads optional numbers and dates from a reply, throwing on a bad number but treating a bad date
 * as absent.
 */
#include "features/pages/liga/models/liga_json.h"

#include <cmath>
#include <limits>
#include <string>

namespace pexaro::liga_json {

std::optional<int64_t> optNumber(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v) return std::nullopt;
  if (v->is_number_integer()) return json_kinds::integer(*v, key);
  if (v->is_number_float()) {
    // Truncation goes toward zero: 12.9 gives 12 and -3.7 gives -3. The range test has to precede
    // the cast, because converting NaN or an oversized double to int64_t is undefined.
    const double d = std::trunc(v->get<double>());
    // Out-of-range reals are as unreadable as text.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15)
      throw RecordFormatError(std::string(key) + ": number out of range");
    return static_cast<int64_t>(d);
  }
  throw RecordFormatError(std::string(key) + ": not a number");
}

std::optional<DateTime> optDate(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v || !v->is_string()) return std::nullopt;
  return DateTime::parseIso(v->get<std::string>());
}

}  // namespace pexaro::liga_json
