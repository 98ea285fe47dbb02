/*
 * Writes box values as a tag byte plus payload and reads them back. writeValue and readValue
 * mirror each other and recurse through lists, maps and records; the read position is passed by
 * reference, so each read carries on where the last one stopped. For a record the codec calls the
 * registered adapter, whose frame writer or reader calls back into the codec one level deeper.
 * Both directions stop at kMaxDepth, which bounds the recursion.
 */
#include "core/db/box_codec.h"

#include <cstring>

namespace pexaro {

namespace {

constexpr uint8_t kFormatVersion = 1;

// These numbers are part of the stored bytes; changing one would make existing values read as
// another kind.
enum Tag : uint8_t {
  kNull = 0,
  kFalse = 1,
  kTrue = 2,
  kInt = 3,
  kDouble = 4,
  kString = 5,
  kList = 6,
  kMap = 7,
  kRecord = 8,
};

void putU32(std::string& out, size_t n) {
  if (n > 0xFFFFFFFFu) throw BoxEncodeException("value too large");
  // Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

void putU64(std::string& out, uint64_t n) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

[[noreturn]] void endOfData() {
  throw BoxDecodeException("Not enough bytes available.");
}

void need(std::string_view data, size_t pos, size_t n) {
  // Compares with a subtraction because pos + n could wrap; testing pos first keeps the
  // subtraction from doing so. With 10 bytes, pos 8 and n 4, only 2 are left and it throws.
  if (pos > data.size() || data.size() - pos < n) endOfData();
}

uint64_t getU64(std::string_view data, size_t& pos) {
  need(data, pos, 8);
  uint64_t n = 0;
  // Each char goes through uint8_t first, as a signed char of 0xFF would spread ones over the
  // higher bytes.
  for (int i = 0; i < 8; ++i)
    n |= static_cast<uint64_t>(static_cast<uint8_t>(data[pos + i])) << (8 * i);
  pos += 8;
  return n;
}

uint32_t getU32(std::string_view data, size_t& pos) {
  need(data, pos, 4);
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i)
    n |= static_cast<uint32_t>(static_cast<uint8_t>(data[pos + i])) << (8 * i);
  pos += 4;
  return n;
}

std::string getString(std::string_view data, size_t& pos) {
  uint32_t n = getU32(data, pos);
  // Tested before the string is built, so a false length allocates nothing.
  need(data, pos, n);
  std::string s(data.substr(pos, n));
  pos += n;
  return s;
}

void putString(std::string& out, const std::string& s) {
  putU32(out, s.size());
  out.append(s);
}

}  // namespace

void FrameWriter::write(const BoxValue& value) {
  codec_.writeValue(out_, value, depth_ + 1);
}

uint8_t FrameReader::readByte() {
  need(data_, pos_, 1);
  return static_cast<uint8_t>(data_[pos_++]);
}

BoxValue FrameReader::read() {
  return codec_.readValue(data_, pos_, depth_ + 1);
}

bool BoxCodec::registerAdapter(std::shared_ptr<const TypeAdapter> adapter) {
  if (!adapter) return false;
  int id = adapter->typeId();
  // The id is stored as a single byte in front of the frame.
  if (id < 0 || id > 255) throw std::invalid_argument("type id out of range");
  return adapters_.emplace(id, std::move(adapter)).second;
}

const TypeAdapter* BoxCodec::adapter(int typeId) const {
  auto it = adapters_.find(typeId);
  return it == adapters_.end() ? nullptr : it->second.get();
}

std::string BoxCodec::encode(const BoxValue& value) const {
  std::string out;
  out.push_back(static_cast<char>(kFormatVersion));
  writeValue(out, value, 0);
  // writeValue tests the size only when it starts a value, so a long final string can still go
  // over; this catches it.
  if (out.size() > kMaxValueBytes) throw BoxEncodeException("value too large");
  return out;
}

BoxValue BoxCodec::decode(std::string_view bytes) const {
  size_t pos = 0;
  need(bytes, pos, 1);
  if (static_cast<uint8_t>(bytes[0]) != kFormatVersion) {
    throw BoxDecodeException("unknown value format");
  }
  pos = 1;
  BoxValue v = readValue(bytes, pos, 0);
  if (pos != bytes.size()) throw BoxDecodeException("trailing bytes after value");
  return v;
}

void BoxCodec::writeValue(std::string& out, const BoxValue& value, int depth) const {
  if (depth > kMaxDepth) throw BoxEncodeException("value nested too deeply");
  if (out.size() > kMaxValueBytes) throw BoxEncodeException("value too large");
  if (value.isNull()) {
    out.push_back(kNull);
  } else if (value.isBool()) {
    out.push_back(value.asBool() ? kTrue : kFalse);
  } else if (value.isInt()) {
    out.push_back(kInt);
    putU64(out, static_cast<uint64_t>(value.asInt()));
  } else if (value.isDouble()) {
    out.push_back(kDouble);
    double d = value.asDouble();
    uint64_t bits;
    // Copies the bit pattern instead of converting the number, so -0.0 keeps its sign.
    std::memcpy(&bits, &d, sizeof bits);
    putU64(out, bits);
  } else if (value.isString()) {
    out.push_back(kString);
    putString(out, value.asString());
  } else if (value.isList()) {
    out.push_back(kList);
    putU32(out, value.asList().size());
    for (const auto& e : value.asList()) writeValue(out, e, depth + 1);
  } else if (value.isMap()) {
    out.push_back(kMap);
    putU32(out, value.asMap().size());
    for (const auto& [k, v] : value.asMap()) {
      putString(out, k);
      writeValue(out, v, depth + 1);
    }
  } else {
    // What is left is a record; without an adapter or a held value it throws before its tag is
    // written.
    const auto& rec = value.asRecord();
    const TypeAdapter* a = adapter(rec.typeId);
    if (a == nullptr || !rec.value) {
      throw BoxEncodeException("no adapter registered for type id " + std::to_string(rec.typeId));
    }
    out.push_back(kRecord);
    out.push_back(static_cast<char>(rec.typeId));
    // The writer starts from this depth and adds one per value, so records nested in records count
    // towards the limit.
    FrameWriter w(out, *this, depth);
    a->write(w, *rec.value);
  }
}

BoxValue BoxCodec::readValue(std::string_view data, size_t& pos, int depth) const {
  if (depth > kMaxDepth) throw BoxDecodeException("value nested too deeply");
  need(data, pos, 1);
  uint8_t tag = static_cast<uint8_t>(data[pos++]);
  switch (tag) {
    case kNull:
      return BoxValue();
    case kFalse:
      return BoxValue(false);
    case kTrue:
      return BoxValue(true);
    case kInt:
      return BoxValue(static_cast<int64_t>(getU64(data, pos)));
    case kDouble: {
      uint64_t bits = getU64(data, pos);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return BoxValue(d);
    }
    case kString:
      return BoxValue(getString(data, pos));
    case kList: {
      uint32_t n = getU32(data, pos);
      // Every element takes at least one byte; refuse counts the data cannot hold.
      need(data, pos, n);
      BoxValue::List list;
      list.reserve(n);
      for (uint32_t i = 0; i < n; ++i) list.push_back(readValue(data, pos, depth + 1));
      return BoxValue(std::move(list));
    }
    case kMap: {
      uint32_t n = getU32(data, pos);
      // An entry takes at least 5 bytes, 4 for the key length and 1 for the value's tag: a count
      // of 3 needs 15. Widening first keeps the product from wrapping in 32 bits.
      need(data, pos, static_cast<size_t>(n) * 5);
      BoxValue::Map map;
      map.reserve(n);
      for (uint32_t i = 0; i < n; ++i) {
        std::string k = getString(data, pos);
        BoxValue v = readValue(data, pos, depth + 1);
        map.emplace_back(std::move(k), std::move(v));
      }
      return BoxValue(std::move(map));
    }
    case kRecord: {
      need(data, pos, 1);
      int typeId = static_cast<uint8_t>(data[pos++]);
      const TypeAdapter* a = adapter(typeId);
      if (a == nullptr) {
        throw BoxDecodeException("no adapter registered for type id " + std::to_string(typeId));
      }
      FrameReader r(data, pos, *this, depth);
      std::any rec = a->read(r);
      return BoxValue(BoxValue::Record{typeId, std::make_shared<const std::any>(std::move(rec))});
    }
    default:
      // The length of an unknown kind can't be told, so it can't be skipped.
      throw BoxDecodeException("unknown value tag " + std::to_string(tag));
  }
}

}  // namespace pexaro
