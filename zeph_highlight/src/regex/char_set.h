// Sets of UTF-16 code units and case classes for the regular-expression engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace zeph::highlight::rx {

// The next member of c's case class (a cycle through every code unit that matches c when case is
// ignored), or -1 when c matches only itself.
int caseNext(int c);

inline bool isLineTerminator(int c) {
  return c == 10 || c == 13 || c == 0x2028 || c == 0x2029;
}
inline bool isWordChar(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Whether a and b are the same code unit when case is ignored.
inline bool sameIgnoringCase(int a, int b) {
  if (a == b) return true;
  for (int x = caseNext(a); x >= 0 && x != a; x = caseNext(x)) {
    if (x == b) return true;
  }
  return false;
}

class CharSet {
 public:
  void add(int c) { addRange(c, c); }
  void addRange(int lo, int hi);
  void addSet(const CharSet& other);
  // Complement over all code units 0 to 0xFFFF.
  void invert();
  bool has(int c) const {
    if (c < 128) return (ascii_[c >> 5] >> (c & 31)) & 1u;
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), std::pair<int, int>(c, 0x10000));
    if (it == ranges_.begin()) return false;
    --it;
    return c >= it->first && c <= it->second;
  }
  // Membership when letter case is ignored: c or any member of its case class.
  bool hasIgnoringCase(int c) const {
    if (has(c)) return true;
    for (int x = caseNext(c); x >= 0 && x != c; x = caseNext(x)) {
      if (has(x)) return true;
    }
    return false;
  }
  const uint32_t* ascii() const { return ascii_; }
  bool anyNonAscii() const { return !ranges_.empty(); }
  const std::vector<std::pair<int, int>>& ranges() const { return ranges_; }

  static CharSet digits();
  static CharSet word();
  static CharSet space();
  static CharSet dot();

 private:
  void normalize();
  uint32_t ascii_[4] = {0, 0, 0, 0};
  std::vector<std::pair<int, int>> ranges_;  // sorted, disjoint, all above 127
};

}  // namespace zeph::highlight::rx
