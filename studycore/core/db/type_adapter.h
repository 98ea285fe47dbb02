#pragma once
// Record frames: an adapter writes a record as bytes and plain values through a FrameWriter and
// reads it back through a FrameReader, which fails with the end-of-data error when bytes run out.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/db/box_value.h"

namespace pexaro {

class BoxCodec;

class FrameWriter {
 public:
  explicit FrameWriter(std::string& out, const BoxCodec& codec, int depth)
      : out_(out), codec_(codec), depth_(depth) {}
  void writeByte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void write(const BoxValue& value);

 private:
  std::string& out_;
  const BoxCodec& codec_;
  int depth_;
};

class FrameReader {
 public:
  FrameReader(std::string_view data, size_t& pos, const BoxCodec& codec, int depth)
      : data_(data), pos_(pos), codec_(codec), depth_(depth) {}
  uint8_t readByte();
  BoxValue read();

 private:
  std::string_view data_;
  size_t& pos_;
  const BoxCodec& codec_;
  int depth_;
};

class TypeAdapter {
 public:
  virtual ~TypeAdapter() = default;
  virtual int typeId() const = 0;
  // Fails (any exception) when the frame cannot be read as this record.
  virtual std::any read(FrameReader& reader) const = 0;
  // Fails with BoxEncodeException when handed a value of another type.
  virtual void write(FrameWriter& writer, const std::any& value) const = 0;
};

// Base for adapters of one C++ record type.
template <typename T>
class TypedAdapter : public TypeAdapter {
 public:
  std::any read(FrameReader& reader) const final { return readRecord(reader); }
  void write(FrameWriter& writer, const std::any& value) const final {
    const T* record = std::any_cast<T>(&value);
    if (record == nullptr) throw BoxEncodeException("adapter handed a record of another type");
    writeRecord(writer, *record);
  }
  virtual T readRecord(FrameReader& reader) const = 0;
  virtual void writeRecord(FrameWriter& writer, const T& record) const = 0;
};

}  // namespace pexaro
