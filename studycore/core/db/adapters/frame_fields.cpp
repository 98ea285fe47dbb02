/*
 * Reads and writes the numbered fields that make up a record: a count byte, then a number byte and
 * a value for each field. Adapters load all fields first and pick them by number, so the stored
 * order does not matter and unknown numbers are ignored.
 */
#include "core/db/adapters/frame_fields.h"

namespace pexaro::frame {

namespace {

[[noreturn]] void wrongFieldKind(int n, const char* kind) {
  throw BoxDecodeException("field " + std::to_string(n) + " is not " + kind);
}

}  // namespace

Fields readFields(FrameReader& reader) {
  Fields f;
  int count = reader.readByte();
  for (int i = 0; i < count; ++i) {
    int n = reader.readByte();
    // A repeated number replaces the earlier value.
    f[n] = reader.read();
  }
  return f;
}

// Treats a stored null like a missing field. The pointer refers into `f` and is valid while that
// entry lives.
const BoxValue* field(const Fields& f, int n) {
  auto it = f.find(n);
  if (it == f.end() || it->second.isNull()) return nullptr;
  return &it->second;
}

const std::string& requiredText(const Fields& f, int n) {
  const BoxValue* v = field(f, n);
  if (v == nullptr || !v->isString()) wrongFieldKind(n, "a text");
  return v->asString();
}

int64_t requiredInt(const Fields& f, int n) {
  const BoxValue* v = field(f, n);
  if (v == nullptr || !v->isInt()) wrongFieldKind(n, "an integer");
  return v->asInt();
}

DateTime requiredInstant(const Fields& f, int n) {
  auto t = DateTime::parseIso(requiredText(f, n));
  if (!t) throw BoxDecodeException("field " + std::to_string(n) + " is not an ISO 8601 time");
  return *t;
}

// The optional readers forgive absence but not a wrong kind: a missing text gives nullopt, an
// integer in its place throws.
std::optional<std::string> optionalText(const Fields& f, int n) {
  const BoxValue* v = field(f, n);
  if (v == nullptr) return std::nullopt;
  if (!v->isString()) wrongFieldKind(n, "a text");
  return v->asString();
}

std::optional<int64_t> optionalInt(const Fields& f, int n) {
  const BoxValue* v = field(f, n);
  if (v == nullptr) return std::nullopt;
  if (!v->isInt()) wrongFieldKind(n, "an integer");
  return v->asInt();
}

std::optional<bool> optionalBool(const Fields& f, int n) {
  const BoxValue* v = field(f, n);
  if (v == nullptr) return std::nullopt;
  if (!v->isBool()) wrongFieldKind(n, "a boolean");
  return v->asBool();
}

const BoxValue::List* optionalList(const Fields& f, int n) {
  const BoxValue* v = field(f, n);
  if (v == nullptr) return nullptr;
  if (!v->isList()) wrongFieldKind(n, "a list");
  return &v->asList();
}

void writeField(FrameWriter& w, int n, BoxValue value) {
  // Field numbers must fit one byte; 256 would be written as 0.
  w.writeByte(static_cast<uint8_t>(n));
  w.write(value);
}

void writeInstant(FrameWriter& w, int n, const DateTime& t) {
  writeField(w, n, BoxValue(t.toIso()));
}

}  // namespace pexaro::frame
