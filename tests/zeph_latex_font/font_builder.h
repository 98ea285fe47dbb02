#pragma once
// Builds small sfnt fonts byte by byte for table tests.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {

struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& u8(std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Bytes& u16(std::uint32_t v) { return u8(v >> 8).u8(v); }
  Bytes& i16(int v) { return u16(static_cast<std::uint16_t>(v)); }
  Bytes& u24(std::uint32_t v) { return u8(v >> 16).u16(v); }
  Bytes& u32(std::uint32_t v) { return u16(v >> 16).u16(v); }
  Bytes& tag(const std::string& t) {
    for (char c : t) u8(static_cast<unsigned char>(c));
    return *this;
  }
  Bytes& f2dot14(double v) { return i16(static_cast<int>(v * 16384)); }
  Bytes& append(const Bytes& o) {
    b.insert(b.end(), o.b.begin(), o.b.end());
    return *this;
  }
  Bytes& raw(std::initializer_list<int> bytes) {
    for (int v : bytes) u8(static_cast<std::uint32_t>(v));
    return *this;
  }
  std::size_t size() const { return b.size(); }
  void set16(std::size_t pos, std::uint32_t v) {
    b[pos] = static_cast<std::uint8_t>(v >> 8);
    b[pos + 1] = static_cast<std::uint8_t>(v);
  }
};

using Table = std::pair<std::string, Bytes>;

// An sfnt file with the tables in the given order.
std::vector<std::uint8_t> buildFont(const std::vector<Table>& tables,
                                    std::uint32_t version = 0x00010000);

// Minimal required tables: head (unitsPerEm, indexToLocFormat), hhea, maxp, hmtx.
Bytes head(int unitsPerEm = 1000, int indexToLocFormat = 0);
Bytes hhea(int numberOfHMetrics);
Bytes maxp(int numGlyphs);
Bytes hmtx(const std::vector<std::pair<int, int>>& longMetrics, const std::vector<int>& lsbs = {});

}  // namespace fonttest
