#pragma once

// Strict readers over nlohmann JSON. Integers and reals are different kinds; a missing key and a
// null value are told apart; a wrong kind throws JsonFormatException naming the key.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors/app_exception.h"

namespace pexaro {

enum class JsonKind { Missing, Null, Bool, Int, Real, String, Array, Object };

std::string_view jsonKindName(JsonKind kind);

class JsonFormatException : public AppException {
 public:
  JsonFormatException(std::string key, std::string expected, JsonKind found);
  explicit JsonFormatException(std::string detail);

  const std::string& key() const noexcept { return key_; }
  JsonKind found() const noexcept { return found_; }
  // Technical description for logs, e.g. "\"xp\": expected integer, found real".
  const std::string& detail() const noexcept { return detail_; }

 private:
  std::string key_;
  JsonKind found_ = JsonKind::Missing;
  std::string detail_;
};

// Whether readDouble also takes an integer (3 as 3.0). Reals are never read as integers.
enum class AcceptInt { No, Yes };

JsonKind jsonKindOf(const nlohmann::json& value);
JsonKind jsonKindOf(const nlohmann::ordered_json& value);
// Kind of `object[key]`, Missing when absent. Throws if `object` is not an object.
JsonKind jsonKindOf(const nlohmann::json& object, std::string_view key);
JsonKind jsonKindOf(const nlohmann::ordered_json& object, std::string_view key);

bool isMissing(const nlohmann::json& object, std::string_view key);
bool isMissing(const nlohmann::ordered_json& object, std::string_view key);
bool isNull(const nlohmann::json& object, std::string_view key);
bool isNull(const nlohmann::ordered_json& object, std::string_view key);

// Required fields: missing, null or another kind throws.
std::int64_t readInt(const nlohmann::json& object, std::string_view key);
std::int64_t readInt(const nlohmann::ordered_json& object, std::string_view key);
double readDouble(const nlohmann::json& object, std::string_view key,
                  AcceptInt acceptInt = AcceptInt::No);
double readDouble(const nlohmann::ordered_json& object, std::string_view key,
                  AcceptInt acceptInt = AcceptInt::No);
std::string readString(const nlohmann::json& object, std::string_view key);
std::string readString(const nlohmann::ordered_json& object, std::string_view key);
bool readBool(const nlohmann::json& object, std::string_view key);
bool readBool(const nlohmann::ordered_json& object, std::string_view key);
const nlohmann::json& readArray(const nlohmann::json& object, std::string_view key);
const nlohmann::ordered_json& readArray(const nlohmann::ordered_json& object, std::string_view key);
const nlohmann::json& readObject(const nlohmann::json& object, std::string_view key);
const nlohmann::ordered_json& readObject(const nlohmann::ordered_json& object,
                                         std::string_view key);

// Optional fields: missing or null gives nullopt; another kind throws.
std::optional<std::int64_t> readOptionalInt(const nlohmann::json& object, std::string_view key);
std::optional<std::int64_t> readOptionalInt(const nlohmann::ordered_json& object,
                                            std::string_view key);
std::optional<double> readOptionalDouble(const nlohmann::json& object, std::string_view key,
                                         AcceptInt acceptInt = AcceptInt::No);
std::optional<double> readOptionalDouble(const nlohmann::ordered_json& object, std::string_view key,
                                         AcceptInt acceptInt = AcceptInt::No);
std::optional<std::string> readOptionalString(const nlohmann::json& object, std::string_view key);
std::optional<std::string> readOptionalString(const nlohmann::ordered_json& object,
                                              std::string_view key);
std::optional<bool> readOptionalBool(const nlohmann::json& object, std::string_view key);
std::optional<bool> readOptionalBool(const nlohmann::ordered_json& object, std::string_view key);
const nlohmann::json* readOptionalArray(const nlohmann::json& object, std::string_view key);
const nlohmann::ordered_json* readOptionalArray(const nlohmann::ordered_json& object,
                                                std::string_view key);
const nlohmann::json* readOptionalObject(const nlohmann::json& object, std::string_view key);
const nlohmann::ordered_json* readOptionalObject(const nlohmann::ordered_json& object,
                                                 std::string_view key);

// The same checks on a bare value (array elements, top-level documents). `what` names it in the
// error.
std::int64_t asInt(const nlohmann::json& value, std::string_view what = "value");
std::int64_t asInt(const nlohmann::ordered_json& value, std::string_view what = "value");
double asDouble(const nlohmann::json& value, std::string_view what = "value",
                AcceptInt acceptInt = AcceptInt::No);
double asDouble(const nlohmann::ordered_json& value, std::string_view what = "value",
                AcceptInt acceptInt = AcceptInt::No);
std::string asString(const nlohmann::json& value, std::string_view what = "value");
std::string asString(const nlohmann::ordered_json& value, std::string_view what = "value");
bool asBool(const nlohmann::json& value, std::string_view what = "value");
bool asBool(const nlohmann::ordered_json& value, std::string_view what = "value");

// Deepest nesting of arrays and objects taken from outside (replies, files). Copying or writing
// a value recurses once per level, so anything deeper could exhaust the stack.
inline constexpr std::size_t kMaxJsonDepth = 128;

// Whether the arrays and objects in `text` nest at most `maxDepth` deep. Text inside strings is
// skipped; the text need not be valid JSON.
bool jsonDepthWithin(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// Parses text; a syntax error or nesting deeper than kMaxJsonDepth throws JsonFormatException.
nlohmann::json parseJson(std::string_view text);
nlohmann::ordered_json parseOrderedJson(std::string_view text);

// The same checks without exceptions: a discarded value on either failure.
nlohmann::json parseJsonOrDiscarded(std::string_view text);
nlohmann::ordered_json parseOrderedJsonOrDiscarded(std::string_view text);

}  // namespace pexaro
