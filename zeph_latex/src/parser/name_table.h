#pragma once

// A fixed set of command names and their positions. Internal to the library.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zeph::latex {

// Open addressing over a power-of-two table with a short multiplicative hash: names are looked
// up for nearly every control sequence, where the general string hash and prime-sized buckets
// cost more than the rest of the dispatch. The names must outlive the table.
class NameTable {
 public:
  NameTable() = default;
  // Positions follow `names`; a repeated name keeps its first position.
  explicit NameTable(std::vector<std::u16string_view> names) : names_(std::move(names)) {
    std::size_t size = 16;
    while (size < names_.size() * 4) size *= 2;
    mask_ = size - 1;
    slots_.assign(size, 0);
    for (std::size_t n = 0; n < names_.size(); ++n) {
      std::size_t i = hash(names_[n]) & mask_;
      while (slots_[i] != 0 && names_[slots_[i] - 1] != names_[n]) i = (i + 1) & mask_;
      if (slots_[i] == 0) slots_[i] = static_cast<std::uint32_t>(n + 1);
    }
  }

  // The position of `name`, or -1.
  long find(std::u16string_view name) const {
    if (slots_.empty()) return -1;
    for (std::size_t i = hash(name) & mask_;; i = (i + 1) & mask_) {
      const std::uint32_t s = slots_[i];
      if (s == 0) return -1;
      const std::u16string_view k = names_[s - 1];
      if (k.size() == name.size() && std::equal(k.begin(), k.end(), name.begin())) return s - 1;
    }
  }
  bool contains(std::u16string_view name) const { return find(name) >= 0; }
  const std::vector<std::u16string_view>& names() const { return names_; }

 private:
  // Names of four units or more are hashed by their first and last four, read as two words:
  // a unit-by-unit loop cost more than the rest of the lookup.
  static std::size_t hash(std::u16string_view s) {
    const std::size_t n = s.size();
    std::uint64_t h = n;
    if (n >= 4) {
      std::uint64_t first, last;
      std::memcpy(&first, s.data(), sizeof first);
      std::memcpy(&last, s.data() + n - 4, sizeof last);
      h += first * 0x9E3779B97F4A7C15ULL + std::rotl(last, 29) * 0xC2B2AE3D27D4EB4FULL;
    } else {
      for (char16_t c : s) h = (h ^ c) * 0x100000001B3ULL;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }

  std::vector<std::u16string_view> names_;
  std::vector<std::uint32_t> slots_;  // 1 + the name's position, 0 for an empty slot
  std::size_t mask_ = 0;
};

}  // namespace zeph::latex
