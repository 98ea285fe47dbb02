// Arbitrary text through the strict JSON readers: only JsonFormatException may escape.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

#include "core/json/json_reader.h"

namespace {

// Parses the input and calls the typed readers on every object field and array item down to a
// fixed depth, whatever type the value really has. Mismatches are expected and surface as
// JsonFormatException, which is swallowed; another exception type would escape and end the run.
void readEverything(const nlohmann::json& value, int depth) {
  using namespace pexaro;
  if (depth > 8) return;
  if (value.is_object()) {
    for (const auto& [key, field] : value.items()) {
      (void)jsonKindOf(value, key);
      // Each reader has its own try block, so a mismatch in one does not keep the others from
      // seeing the same field.
      try {
        (void)readInt(value, key);
      } catch (const JsonFormatException&) {
      }
      try {
        (void)readDouble(value, key, AcceptInt::Yes);
      } catch (const JsonFormatException&) {
      }
      try {
        (void)readOptionalString(value, key);
      } catch (const JsonFormatException&) {
      }
      try {
        (void)readOptionalBool(value, key);
      } catch (const JsonFormatException&) {
      }
      try {
        (void)readOptionalObject(value, key);
      } catch (const JsonFormatException&) {
      }
      readEverything(field, depth + 1);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) {
      try {
        (void)asInt(item);
      } catch (const JsonFormatException&) {
      }
      readEverything(item, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    // Malformed text throws here, before any reader runs.
    readEverything(pexaro::parseJson(text), 0);
  } catch (const pexaro::JsonFormatException&) {
  }
  return 0;
}
