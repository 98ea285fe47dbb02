/*
 * Reads typed values out of parsed nlohmann JSON and parses text under a nesting limit, for both
 * the sorted and the insertion-ordered document type. The read functions look a key up through
 * required or optional, then hand the value to a check for one kind, which converts it or throws
 * with the kind it found. Those checks are templates private to this unit, and a macro turns them
 * into the two overload sets that callers see. The parse functions scan the raw text for depth
 * before the parser runs, and report failure by exception or by a discarded value. No state is
 * kept between calls.
 */
#include "core/json/json_reader.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <utility>

namespace pexaro {
namespace {

// Signed and unsigned integers fold into one Int, because the parser stores 5 as unsigned and -5
// as signed although both are plain integers to a caller. Missing is never returned here: only a
// lookup by key can find that out. The value_t of nlohmann::json also fits ordered_json, as both
// share one enum.
template <typename Json>
JsonKind kindOf(const Json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return JsonKind::Null;
    case nlohmann::json::value_t::boolean:
      return JsonKind::Bool;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return JsonKind::Int;
    // An integer literal too large for 64 unsigned bits, such as 18446744073709551616, is stored
    // by the parser as a float and so counts as Real.
    case nlohmann::json::value_t::number_float:
      return JsonKind::Real;
    case nlohmann::json::value_t::string:
      return JsonKind::String;
    case nlohmann::json::value_t::array:
      return JsonKind::Array;
    case nlohmann::json::value_t::object:
      return JsonKind::Object;
    default:
      // Binary and discarded values never come from text.
      return JsonKind::Null;
  }
}

// The pointer leads into the object itself, so it holds only while the object lives and is not
// changed. A null value is still present and gives a usable pointer; nullptr means that the key is
// absent.
template <typename Json>
const Json* field(const Json& object, std::string_view key) {
  // On a non-object, find just returns end(), which would pass an array off as a missing key, so
  // the container is checked first. The exception then pairs the key being looked up with the kind
  // of the container: looking for "xp" in [1] reports "xp" as expected object, found array.
  if (!object.is_object()) throw JsonFormatException(std::string(key), "object", kindOf(object));
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

template <typename Json>
std::int64_t intValue(const Json& value, std::string_view what) {
  // is_number_integer is true for unsigned values as well, so the second test leaves just the
  // signed ones, which fit the result type as they are.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return value.template get<std::int64_t>();
  }
  if (value.is_number_unsigned()) {
    const auto u = value.template get<std::uint64_t>();
    // The limit is compared as unsigned, so 9223372036854775807 passes and 9223372036854775808
    // throws with kind Int. A bare cast would turn the latter into a negative number.
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(u);
    }
    throw JsonFormatException(std::string(what), "integer within 64 bits", JsonKind::Int);
  }
  // A real ends up here even without a fraction: 3.0 is refused as found real, not rounded or cut.
  throw JsonFormatException(std::string(what), "integer", kindOf(value));
}

// A real is taken as it is, an integer only with AcceptInt::Yes. The value 3 then gives 3.0, while
// AcceptInt::No throws expected real, found integer.
template <typename Json>
double doubleValue(const Json& value, std::string_view what, AcceptInt acceptInt) {
  if (value.is_number_float()) return value.template get<double>();
  if (acceptInt == AcceptInt::Yes && value.is_number_integer()) {
    // The integer is fetched by its own signedness first, so large unsigned values do not turn
    // negative on the way. Beyond 2^53 the result may round: 9007199254740993 becomes
    // 9007199254740992.
    return value.is_number_unsigned() ? static_cast<double>(value.template get<std::uint64_t>())
                                      : static_cast<double>(value.template get<std::int64_t>());
  }
  throw JsonFormatException(std::string(what), acceptInt == AcceptInt::Yes ? "number" : "real",
                            kindOf(value));
}

// Returns a copy, so the result outlives the document. Numbers and booleans are not turned into
// text, and an empty string is a valid value.
template <typename Json>
std::string stringValue(const Json& value, std::string_view what) {
  if (value.is_string()) return value.template get<std::string>();
  throw JsonFormatException(std::string(what), "string", kindOf(value));
}

// Nothing but true and false is accepted; 0, 1 and "true" throw.
template <typename Json>
bool boolValue(const Json& value, std::string_view what) {
  if (value.is_boolean()) return value.template get<bool>();
  throw JsonFormatException(std::string(what), "bool", kindOf(value));
}

// The expected text is used only when the key is absent. A null value passes through and is
// refused by the kind check that follows, so the error says found null instead of found missing.
template <typename Json>
const Json& required(const Json& object, std::string_view key, const char* expected) {
  const Json* value = field(object, key);
  if (!value) throw JsonFormatException(std::string(key), expected, JsonKind::Missing);
  return *value;
}

// Missing or null -> nullptr.
template <typename Json>
const Json* optional(const Json& object, std::string_view key) {
  const Json* value = field(object, key);
  if (!value || value->is_null()) return nullptr;
  return value;
}

// The flag picks which container is wanted. The same reference is handed back, so a large array is
// not copied, but the result lives only as long as the document it came from.
template <typename Json>
const Json& containerValue(const Json& value, std::string_view what, bool array) {
  if (array ? value.is_array() : value.is_object()) return value;
  throw JsonFormatException(std::string(what), array ? "array" : "object", kindOf(value));
}

}  // namespace

// These names end up in the exception detail. The last return answers a value outside the
// enumerators.
std::string_view jsonKindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::Missing:
      return "missing";
    case JsonKind::Null:
      return "null";
    case JsonKind::Bool:
      return "bool";
    case JsonKind::Int:
      return "integer";
    case JsonKind::Real:
      return "real";
    case JsonKind::String:
      return "string";
    case JsonKind::Array:
      return "array";
    case JsonKind::Object:
      return "object";
  }
  return "unknown";
}

// AppException gets the same code and message for both constructors; what went wrong in particular
// is kept in detail_.
JsonFormatException::JsonFormatException(std::string key, std::string expected, JsonKind found)
    : AppException("json_format", "Resposta em formato inesperado."),
      key_(std::move(key)),
      found_(found) {
  // Built from key_ because the key parameter has already been moved from at this point.
  detail_ =
      "\"" + key_ + "\": expected " + expected + ", found " + std::string(jsonKindName(found));
}

// For failures that belong to a whole document. key_ stays empty and found_ keeps its default
// Missing, so found() alone does not prove that a key was absent.
JsonFormatException::JsonFormatException(std::string detail)
    : AppException("json_format", "Resposta em formato inesperado."), detail_(std::move(detail)) {}

// Defines the whole set of readers for one document type. Signatures must match the header, which
// holds the default arguments. The readOptional functions turn missing and null into nullopt or
// nullptr before the kind check, and the as functions skip the lookup. For {"a": null}, isNull is
// true and isMissing false on "a"; on "b" it is the reverse. Array and object readers return
// references or pointers into their argument, so a temporary document would leave them dangling.
#define PEXARO_JSON_READERS(Json)                                                           \
  JsonKind jsonKindOf(const Json& value) {                                                  \
    return kindOf(value);                                                                   \
  }                                                                                         \
  JsonKind jsonKindOf(const Json& object, std::string_view key) {                           \
    const Json* value = field(object, key);                                                 \
    return value ? kindOf(*value) : JsonKind::Missing;                                      \
  }                                                                                         \
  bool isMissing(const Json& object, std::string_view key) {                                \
    return !field(object, key);                                                             \
  }                                                                                         \
  bool isNull(const Json& object, std::string_view key) {                                   \
    const Json* value = field(object, key);                                                 \
    return value && value->is_null();                                                       \
  }                                                                                         \
  std::int64_t readInt(const Json& object, std::string_view key) {                          \
    return intValue(required(object, key, "integer"), key);                                 \
  }                                                                                         \
  double readDouble(const Json& object, std::string_view key, AcceptInt acceptInt) {        \
    return doubleValue(required(object, key, "real"), key, acceptInt);                      \
  }                                                                                         \
  std::string readString(const Json& object, std::string_view key) {                        \
    return stringValue(required(object, key, "string"), key);                               \
  }                                                                                         \
  bool readBool(const Json& object, std::string_view key) {                                 \
    return boolValue(required(object, key, "bool"), key);                                   \
  }                                                                                         \
  const Json& readArray(const Json& object, std::string_view key) {                         \
    return containerValue(required(object, key, "array"), key, true);                       \
  }                                                                                         \
  const Json& readObject(const Json& object, std::string_view key) {                        \
    return containerValue(required(object, key, "object"), key, false);                     \
  }                                                                                         \
  std::optional<std::int64_t> readOptionalInt(const Json& object, std::string_view key) {   \
    const Json* value = optional(object, key);                                              \
    if (!value) return std::nullopt;                                                        \
    return intValue(*value, key);                                                           \
  }                                                                                         \
  std::optional<double> readOptionalDouble(const Json& object, std::string_view key,        \
                                           AcceptInt acceptInt) {                           \
    const Json* value = optional(object, key);                                              \
    if (!value) return std::nullopt;                                                        \
    return doubleValue(*value, key, acceptInt);                                             \
  }                                                                                         \
  std::optional<std::string> readOptionalString(const Json& object, std::string_view key) { \
    const Json* value = optional(object, key);                                              \
    if (!value) return std::nullopt;                                                        \
    return stringValue(*value, key);                                                        \
  }                                                                                         \
  std::optional<bool> readOptionalBool(const Json& object, std::string_view key) {          \
    const Json* value = optional(object, key);                                              \
    if (!value) return std::nullopt;                                                        \
    return boolValue(*value, key);                                                          \
  }                                                                                         \
  const Json* readOptionalArray(const Json& object, std::string_view key) {                 \
    const Json* value = optional(object, key);                                              \
    return value ? &containerValue(*value, key, true) : nullptr;                            \
  }                                                                                         \
  const Json* readOptionalObject(const Json& object, std::string_view key) {                \
    const Json* value = optional(object, key);                                              \
    return value ? &containerValue(*value, key, false) : nullptr;                           \
  }                                                                                         \
  std::int64_t asInt(const Json& value, std::string_view what) {                            \
    return intValue(value, what);                                                           \
  }                                                                                         \
  double asDouble(const Json& value, std::string_view what, AcceptInt acceptInt) {          \
    return doubleValue(value, what, acceptInt);                                             \
  }                                                                                         \
  std::string asString(const Json& value, std::string_view what) {                          \
    return stringValue(value, what);                                                        \
  }                                                                                         \
  bool asBool(const Json& value, std::string_view what) {                                   \
    return boolValue(value, what);                                                          \
  }

// The two document types are separate classes, so each needs its own overloads.
PEXARO_JSON_READERS(nlohmann::json)
PEXARO_JSON_READERS(nlohmann::ordered_json)

#undef PEXARO_JSON_READERS

bool jsonDepthWithin(std::string_view text, std::size_t maxDepth) {
  // Counts the containers open at the current character. With maxDepth 1, the text [[1]] fails at
  // the second bracket, where depth reaches 2, while [1],[2] never goes past 1.
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Brackets inside a string must not count. In "a\"[" the backslash makes the loop jump over
    // the inner quote, so the bracket still belongs to the string. The loop stops on the closing
    // quote and the outer ++i steps past it.
    if (c == '"') {
      // Skip the string, escapes included; an unterminated one ends the scan.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The two closers are not matched against their openers, since the parser rejects a mismatch
      // later. The depth > 0 test lets a stray closer pass without wrapping the unsigned counter.
      --depth;
    }
  }
  return true;
}

namespace {

// Shared by both throwing parsers so that their message stays the same; the detail names no key.
JsonFormatException tooDeep() {
  return JsonFormatException("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

}  // namespace

nlohmann::json parseJson(std::string_view text) {
  // Checked before parsing, so a document that is too deep is never built. With the limit of 128,
  // a depth of 128 passes and 129 throws.
  if (!jsonDepthWithin(text)) throw tooDeep();
  try {
    // The parser's own exceptions are converted below, so a caller needs to catch only
    // JsonFormatException for malformed text.
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers too large for any kind (out_of_range 406) alike.
    throw JsonFormatException(e.what());
  }
}

// Same path as parseJson, but object members keep the order they have in the text.
nlohmann::ordered_json parseOrderedJson(std::string_view text) {
  if (!jsonDepthWithin(text)) throw tooDeep();
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers too large for any kind (out_of_range 406) alike.
    throw JsonFormatException(e.what());
  }
}

// Callers must test is_discarded() on the result: jsonKindOf reports a discarded value as Null, so
// it can't tell a failure from the document null.
nlohmann::json parseJsonOrDiscarded(std::string_view text) {
  if (!jsonDepthWithin(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

nlohmann::ordered_json parseOrderedJsonOrDiscarded(std::string_view text) {
  if (!jsonDepthWithin(text))
    return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
  // The nullptr means no parser callback; with exceptions off, the parser returns a discarded
  // value by itself, like the one made above for excessive depth.
  return nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace pexaro
