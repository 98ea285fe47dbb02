#pragma once
// Lenient and strict readers shared by the question bank's records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/json_kinds.h"

namespace pexaro::qjson {

// A whole decimal number, blanks around it ignored; none for anything else.
std::optional<int64_t> parseWhole(std::string_view text);
// An integer unchanged, a real truncated toward zero, a numeric text parsed; anything else 0.
int64_t safeInt(const Json& value);
// Text form of a scalar (numbers as JSON writes them, texts as they are).
std::string textForm(const Json& value);

// Kind-checked reads of `map[key]`: missing and null give none / the default; another kind
// throws RecordFormatError.
std::optional<std::string> optText(const Json& map, std::string_view key);
std::optional<bool> optBool(const Json& map, std::string_view key);
const Json* optObject(const Json& map, std::string_view key);
const Json& valueOrNull(const Json& map, std::string_view key);
// `map[key]` as a text; any other kind, missing included, throws RecordFormatError.
std::string requiredText(const Json& map, std::string_view key);

// Optional values in their stored form: the value, or null.
Json optJson(const std::optional<std::string>& v);
Json optJson(const std::optional<int64_t>& v);
Json optJson(const std::optional<bool>& v);

}  // namespace pexaro::qjson
