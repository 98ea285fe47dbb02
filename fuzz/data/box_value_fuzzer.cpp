// Decodes arbitrary stored bytes; whatever decodes must encode and decode to the same value.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/db/box_codec.h"

namespace {

// A record frame like the adapters write: a count byte, then (field number, value) pairs.
class FieldsAdapter : public pexaro::TypedAdapter<pexaro::BoxValue::Map> {
 public:
  int typeId() const override { return 3; }
  // Pairs are appended, so a repeated field number is kept twice, in order. Nested values go back
  // through the reader.
  pexaro::BoxValue::Map readRecord(pexaro::FrameReader& r) const override {
    pexaro::BoxValue::Map m;
    int n = r.readByte();
    for (int i = 0; i < n; ++i) {
      int f = r.readByte();
      m.emplace_back(std::to_string(f), r.read());
    }
    return m;
  }
  // Maps from readRecord fit these casts: the count came from one byte, and each key is the
  // decimal text of a byte, such as "255".
  void writeRecord(pexaro::FrameWriter& w, const pexaro::BoxValue::Map& m) const override {
    w.writeByte(static_cast<uint8_t>(m.size()));
    for (const auto& [k, v] : m) {
      w.writeByte(static_cast<uint8_t>(std::stoi(k)));
      w.write(v);
    }
  }
};

// Records compare by identity; compare their fields instead.
bool sameValue(const pexaro::BoxValue& a, const pexaro::BoxValue& b) {
  // Unwraps both records into maps and recurses, so records nested inside fields are compared by
  // content too. The cast to Map relies on FieldsAdapter being the only adapter registered here.
  if (a.isRecord() && b.isRecord()) {
    return sameValue(pexaro::BoxValue(*a.recordAs<pexaro::BoxValue::Map>()),
                     pexaro::BoxValue(*b.recordAs<pexaro::BoxValue::Map>()));
  }
  if (a.isList() && b.isList()) {
    if (a.asList().size() != b.asList().size()) return false;
    for (size_t i = 0; i < a.asList().size(); ++i) {
      if (!sameValue(a.asList()[i], b.asList()[i])) return false;
    }
    return true;
  }
  if (a.isMap() && b.isMap()) {
    // Entries are compared by position, so the round trip must also keep their order.
    if (a.asMap().size() != b.asMap().size()) return false;
    for (size_t i = 0; i < a.asMap().size(); ++i) {
      if (a.asMap()[i].first != b.asMap()[i].first ||
          !sameValue(a.asMap()[i].second, b.asMap()[i].second)) {
        return false;
      }
    }
    return true;
  }
  if (a.isDouble() && b.isDouble()) {
    double x = a.asDouble(), y = b.asDouble();
    return x == y || (x != x && y != y);  // NaN survives as NaN
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Set up once and reused for later inputs.
  static pexaro::BoxCodec codec = [] {
    pexaro::BoxCodec c;
    c.registerAdapter(std::make_shared<FieldsAdapter>());
    return c;
  }();
  pexaro::BoxValue value;
  try {
    value = codec.decode(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const pexaro::BoxDecodeException&) {
    // Refusing malformed bytes is a valid outcome.
    return 0;
  }
  // Outside the try on purpose of the check: once a value has decoded, an exception from encoding
  // or decoding it again ends the run as a failure.
  std::string again = codec.encode(value);
  if (!sameValue(codec.decode(again), value)) std::abort();
  return 0;
}
