/*
 * Reads typed values out of parsed JSON. The optional readers look a member up through present,
 * return nullopt when that gives null, and otherwise pass the value to the strict reader, which
 * throws RecordFormatError naming the key when the kind is wrong.
 */
#include "core/models/json_kinds.h"

namespace pexaro::json_kinds {

namespace {
[[noreturn]] void wrongKind(std::string_view key, const char* expected) {
  throw RecordFormatError("\"" + std::string(key) + "\" is not " + expected);
}
}  // namespace

const Json* present(const Json& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string text(const Json& v, std::string_view key) {
  if (!v.is_string()) wrongKind(key, "a text");
  return v.get<std::string>();
}

int64_t integer(const Json& v, std::string_view key) {
  if (!v.is_number_integer()) wrongKind(key, "an integer");
  // The JSON library keeps non-negative literals as unsigned, so 9223372036854775808 passes the
  // check above; without this test the conversion would wrap it to a negative number. A literal
  // such as 3.0 is a float and has already been refused.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    wrongKind(key, "an integer in range");
  }
  return v.get<int64_t>();
}

bool boolean(const Json& v, std::string_view key) {
  if (!v.is_boolean()) wrongKind(key, "a boolean");
  return v.get<bool>();
}

std::optional<std::string> optText(const Json& map, std::string_view key) {
  const Json* v = present(map, key);
  if (v == nullptr) return std::nullopt;
  return text(*v, key);
}

std::optional<int64_t> optInteger(const Json& map, std::string_view key) {
  const Json* v = present(map, key);
  if (v == nullptr) return std::nullopt;
  return integer(*v, key);
}

std::optional<bool> optBool(const Json& map, std::string_view key) {
  const Json* v = present(map, key);
  if (v == nullptr) return std::nullopt;
  return boolean(*v, key);
}

}  // namespace pexaro::json_kinds
