#include "core/db/adapters/frame_fields.h"

namespace pexaro::frame {

Fields readFields(FrameReader& reader) {
  Fields f;
  int count = reader.readByte();
  for (int i = 0; i < count; ++i) {
    int n = reader.readByte();
    f[n] = reader.read();
  }
  return f;
}

const BoxValue* field(const Fields& f, int n) {
  auto it = f.find(n);
  if (it == f.end() || it->second.isNull()) return nullptr;
  return &it->second;
}

const std::string& requiredText(const Fields& f, int n) {
  const BoxValue* v = field(f, n);
  if (v == nullptr || !v->isString()) {
    throw BoxDecodeException("field " + std::to_string(n) + " is not a text");
  }
  return v->asString();
}

int64_t requiredInt(const Fields& f, int n) {
  const BoxValue* v = field(f, n);
  if (v == nullptr || !v->isInt()) {
    throw BoxDecodeException("field " + std::to_string(n) + " is not an integer");
  }
  return v->asInt();
}

DateTime requiredInstant(const Fields& f, int n) {
  auto t = DateTime::parseIso(requiredText(f, n));
  if (!t) throw BoxDecodeException("field " + std::to_string(n) + " is not an ISO 8601 time");
  return *t;
}

void writeInstant(FrameWriter& w, int n, const DateTime& t) {
  w.writeByte(static_cast<uint8_t>(n));
  w.write(BoxValue(t.toIso()));
}

}  // namespace pexaro::frame
