/*
 * Reads typed values out of a plugin call's JSON arguments. The public readers look a key up
 * through argsObject, then check its kind before converting. A missing key and an explicit null
 * count as the same: required readers throw, optional ones return an empty result or the fallback.
 * Failed checks throw BadArguments, which the messenger turns into a "bad_arguments" reply.
 */
#include "engine/method_args.h"

#include <glib.h>

#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

// The pointer refers into args and is valid only as long as args is unchanged.
const json* find(const json& args, std::string_view key) {
  const json& obj = argsObject(args);
  auto it = obj.find(std::string(key));
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

const json& require(const json& args, std::string_view key) {
  const json* v = find(args, key);
  if (!v) throw BadArguments("missing argument \"" + std::string(key) + "\"");
  return *v;
}

// Being noreturn lets readInt end on this call without a return value.
[[noreturn]] void wrongKind(std::string_view key, const char* kind) {
  throw BadArguments("argument \"" + std::string(key) + "\" must be " + kind);
}

std::string readString(const json& v, std::string_view key) {
  if (!v.is_string()) wrongKind(key, "a string");
  return v.get<std::string>();
}

int64_t readInt(const json& v, std::string_view key) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(u);
  }
  wrongKind(key, "an integer");
}

}  // namespace

// Null arguments read as an empty object, static so that the returned reference outlives the call.
const json& argsObject(const json& args) {
  static const json empty = json::object();
  if (args.is_null()) return empty;
  if (!args.is_object()) throw BadArguments("arguments must be an object");
  return args;
}

std::string argString(const json& args, std::string_view key) {
  return readString(require(args, key), key);
}

std::optional<std::string> optString(const json& args, std::string_view key) {
  const json* v = find(args, key);
  if (!v) return std::nullopt;
  return readString(*v, key);
}

int64_t argInt(const json& args, std::string_view key) {
  return readInt(require(args, key), key);
}

std::optional<int64_t> optInt(const json& args, std::string_view key) {
  const json* v = find(args, key);
  if (!v) return std::nullopt;
  return readInt(*v, key);
}

// Integers are accepted and converted; infinity and NaN are refused.
double argNumber(const json& args, std::string_view key) {
  const json& v = require(args, key);
  if (!v.is_number()) wrongKind(key, "a number");
  double d = v.get<double>();
  if (!std::isfinite(d)) wrongKind(key, "a finite number");
  return d;
}

// The fallback serves only an absent or null value; a wrong kind, such as the string "true",
// throws.
bool optBool(const json& args, std::string_view key, bool fallback) {
  const json* v = find(args, key);
  if (!v) return fallback;
  if (!v->is_boolean()) wrongKind(key, "a boolean");
  return v->get<bool>();
}

// One item that is not a string refuses the whole list; an absent list and [] both give an empty
// vector.
std::vector<std::string> optStringList(const json& args, std::string_view key) {
  const json* v = find(args, key);
  std::vector<std::string> out;
  if (!v) return out;
  if (!v->is_array()) wrongKind(key, "a list of strings");
  for (const auto& item : *v) {
    if (!item.is_string()) wrongKind(key, "a list of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Checks the text first because g_base64_decode skips characters it does not know instead of
// failing. Whitespace is dropped: "QU I=" becomes "QUI=", four characters with one pad, and
// decodes to two bytes. "QUI" fails the length check, and "QQ=A" fails because data follows
// padding.
std::vector<uint8_t> argBase64(const json& args, std::string_view key) {
  std::string text = argString(args, key);
  std::string clean;
  clean.reserve(text.size());
  size_t padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c == '=') {
      ++padding;
    } else if ((alnum || c == '+' || c == '/') && padding == 0) {
    } else {
      wrongKind(key, "base64 text");
    }
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0 || padding > 2) wrongKind(key, "base64 text");
  if (clean.empty()) return {};
  gsize len = 0;
  guchar* raw = g_base64_decode(clean.c_str(), &len);
  std::vector<uint8_t> out(raw, raw + len);
  g_free(raw);
  return out;
}

std::string base64Encode(const void* data, size_t size) {
  gchar* text = g_base64_encode(static_cast<const guchar*>(data), size);
  std::string out(text);
  g_free(text);
  return out;
}

}  // namespace engine
