#pragma once
// Readers shared by the mock-exam reply records. A value of the wrong kind throws
// RecordFormatError, which fails the whole record; absent and null take the default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/json_kinds.h"

namespace pexaro::sim_json {

// Any JSON number, truncated toward zero.
std::optional<int64_t> optNumber(const Json& map, std::string_view key);
int64_t numberOr(const Json& map, std::string_view key, int64_t fallback);
// true or false; absent counts as false.
bool optionalBool(const Json& map, std::string_view key);
// Only the literal true counts; never an error.
bool strictTrue(const Json& map, std::string_view key);
std::optional<std::string> optText(const Json& map, std::string_view key);
std::string textOr(const Json& map, std::string_view key, std::string_view fallback);
// Whatever scalar is there, in its text form (texts as they are, numbers as JSON writes them).
std::optional<std::string> anyText(const Json& map, std::string_view key);
std::string textFormOf(const Json& value);
// The array, none when absent; another kind throws.
const Json* optList(const Json& map, std::string_view key);
// An element that must be an object.
const Json& objectElement(const Json& value, std::string_view key);

}  // namespace pexaro::sim_json
