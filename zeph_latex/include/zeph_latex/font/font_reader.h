/*
 * Decodes big-endian integers and fixed-point numbers from a font held in memory. Each numeric
 * read goes through check first, so truncated data ends in a FontFormatException instead of a read
 * past the end. Offsets count from the start of the file, and there is no cursor, so reads can
 * come in any order.
 */
#pragma once
// Big-endian, bounds-checked reads over one font file's bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace zeph::latex {

// The one exception for malformed or truncated font data.
class FontFormatException : public std::runtime_error {
 public:
  explicit FontFormatException(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
  std::string toString() const { return "FontFormatException: " + message(); }
};

// The font file: a view over bytes kept alive by `owner` (null for static data).
struct FontBytes {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::shared_ptr<const void> owner;

  static FontBytes copyOf(const void* data, std::size_t size);
  // Takes no ownership: the caller must keep the bytes alive for as long as any copy of this view
  // or a reader made from it is used.
  static FontBytes view(const void* data, std::size_t size) {
    return {static_cast<const std::uint8_t*>(data), size, nullptr};
  }
};

class FontReader {
 public:
  explicit FontReader(FontBytes bytes) : bytes_(std::move(bytes)) {}

  const std::uint8_t* data() const { return bytes_.data; }
  std::int64_t length() const { return static_cast<std::int64_t>(bytes_.size); }
  const FontBytes& bytes() const { return bytes_; }

  // Works in signed 64 bits so that a 32-bit offset from the file plus a small count cannot wrap
  // around. In a 10-byte file, offset 8 with count 2 passes and offset 9 with count 2 fails.
  void check(std::int64_t offset, std::int64_t count) const {
    if (offset < 0 || count < 0 || offset + count > length()) fail(offset, count);
  }
  std::uint32_t u8(std::int64_t o) const {
    check(o, 1);
    return bytes_.data[o];
  }
  std::uint32_t u16(std::int64_t o) const {
    check(o, 2);
    return (std::uint32_t(bytes_.data[o]) << 8) | bytes_.data[o + 1];
  }
  std::uint32_t u24(std::int64_t o) const {
    check(o, 3);
    return (std::uint32_t(bytes_.data[o]) << 16) | (std::uint32_t(bytes_.data[o + 1]) << 8) |
           bytes_.data[o + 2];
  }
  std::uint32_t u32(std::int64_t o) const {
    check(o, 4);
    return (std::uint32_t(bytes_.data[o]) << 24) | (std::uint32_t(bytes_.data[o + 1]) << 16) |
           (std::uint32_t(bytes_.data[o + 2]) << 8) | bytes_.data[o + 3];
  }
  // The narrowing cast restores the sign: byte 0xFF is read as 255 and becomes -1.
  std::int32_t i8(std::int64_t o) const { return static_cast<std::int8_t>(u8(o)); }
  std::int32_t i16(std::int64_t o) const { return static_cast<std::int16_t>(u16(o)); }
  std::int32_t i32(std::int64_t o) const { return static_cast<std::int32_t>(u32(o)); }
  std::uint32_t uN(std::int64_t o, int size) const;
  // Signed 16.16 fixed point: 0x00018000 is 98304, which gives 1.5.
  double fixed(std::int64_t o) const { return i32(o) / 65536.0; }
  // Signed 2.14 fixed point, from -2 to just under 2: 0x4000 gives 1.0 and 0xC000 gives -1.0.
  double f2dot14(std::int64_t o) const { return i16(o) / 16384.0; }
  std::string tag(std::int64_t o) const;

 private:
  [[noreturn]] void fail(std::int64_t offset, std::int64_t count) const;
  FontBytes bytes_;
};

// Rounds to the nearest integer, halves away from zero.
inline double roundHalfAway(double v) {
  return std::round(v);
}

}  // namespace zeph::latex
