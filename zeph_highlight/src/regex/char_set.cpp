/*
 * Stores a set of code units in two halves: a 128-bit map for ASCII and a list of inclusive ranges
 * for the rest. Additions write to both halves and then normalize the list, because lookup by
 * binary search and invert() both need it sorted and without overlaps. The predefined classes are
 * built through the same calls.
 */
#include "regex/char_set.h"

#include <array>
#include <iterator>

namespace zeph::highlight::rx {

namespace {

struct CasePair {
  uint16_t code;
  uint16_t next;
};

constexpr CasePair kCasePairs[] = {
#include "regex/case_table.inc"
};

#include "regex/char_classes.inc"

}  // namespace

int caseNext(int c) {
  const auto* begin = std::begin(kCasePairs);
  const auto* end = std::end(kCasePairs);
  // The binary search needs the included table sorted by code.
  const auto* it =
      std::lower_bound(begin, end, c, [](const CasePair& p, int v) { return p.code < v; });
  if (it == end || it->code != c) return -1;
  return it->next;
}

void CharSet::addRange(int lo, int hi) {
  if (lo > hi) return;
  for (int c = lo; c <= std::min(hi, 127); ++c) ascii_[c >> 5] |= 1u << (c & 31);
  if (hi > 127) {
    // The part below 128 is already in the bitmap: 100 to 200 sets bits 100 to 127 and stores 128
    // to 200.
    ranges_.emplace_back(std::max(lo, 128), hi);
    normalize();
  }
}

void CharSet::addSet(const CharSet& other) {
  for (int i = 0; i < 4; ++i) ascii_[i] |= other.ascii_[i];
  if (!other.ranges_.empty()) {
    ranges_.insert(ranges_.end(), other.ranges_.begin(), other.ranges_.end());
    normalize();
  }
}

void CharSet::invert() {
  for (auto& w : ascii_) w = ~w;
  std::vector<std::pair<int, int>> out;
  int next = 128;
  // Emits the gaps between ranges, which must be sorted and disjoint here.
  for (const auto& [lo, hi] : ranges_) {
    if (lo > next) out.emplace_back(next, lo - 1);
    next = hi + 1;
  }
  if (next <= 0xFFFF) out.emplace_back(next, 0xFFFF);
  ranges_ = std::move(out);
}

void CharSet::normalize() {
  std::sort(ranges_.begin(), ranges_.end());
  std::vector<std::pair<int, int>> out;
  for (const auto& r : ranges_) {
    // The + 1 also joins ranges that merely touch: 200-300 and 301-400 become 200-400.
    if (!out.empty() && r.first <= out.back().second + 1) {
      out.back().second = std::max(out.back().second, r.second);
    } else {
      out.push_back(r);
    }
  }
  ranges_ = std::move(out);
}

CharSet CharSet::digits() {
  CharSet s;
  s.addRange('0', '9');
  return s;
}

CharSet CharSet::word() {
  CharSet s;
  for (std::size_t i = 0; i + 1 < std::size(kWordRanges); i += 2) {
    s.addRange(kWordRanges[i], kWordRanges[i + 1]);
  }
  return s;
}

CharSet CharSet::space() {
  CharSet s;
  for (std::size_t i = 0; i + 1 < std::size(kSpaceRanges); i += 2) {
    s.addRange(kSpaceRanges[i], kSpaceRanges[i + 1]);
  }
  return s;
}

CharSet CharSet::dot() {
  CharSet s;
  s.add(10);
  s.add(13);
  s.addRange(0x2028, 0x2029);
  s.invert();
  return s;
}

}  // namespace zeph::highlight::rx
