/*
 * Converts UTF-16 text to Unicode NFC and records how offsets in the result lead back to the
 * input. Text that the cheap check clears is copied as it is. The rest becomes Records, which
 * decompose expands, reorder sorts and compose joins again; that order matters, because compose
 * tells blocked marks by their sorted classes. Each Record carries its source offset through these
 * steps, and toNfc builds the offset map from them.
 */
#include "zeph_latex/front/nfc.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "textconv/utf.h"

namespace zeph::latex {
namespace {

#include "generated/nfc_tables.inc"

// Hangul is computed, not looked up: syllable = kSBase + (L * 21 + V) * 28 + T. kTBase lies one
// below the first trailing consonant, so T = 0 means there is none.
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr int kLCount = 19, kVCount = 21, kTCount = 28, kNCount = kVCount * kTCount,
              kSCount = kLCount * kNCount;

struct NfcTables {
  std::unordered_map<char32_t, int> ccc;
  std::unordered_map<char32_t, std::pair<char32_t, char32_t>> decompositions;
  // Keyed by first * 0x110000 + second. Code points are below 0x110000, so two pairs cannot share
  // a key.
  std::unordered_map<std::uint64_t, char32_t> compositions;

  NfcTables() {
    ccc.reserve(std::size(kCccList) / 2);
    for (std::size_t i = 0; i < std::size(kCccList); i += 2)
      ccc.emplace(kCccList[i], static_cast<int>(kCccList[i + 1]));
    decompositions.reserve(std::size(kDecompositionList) / 3);
    for (std::size_t i = 0; i < std::size(kDecompositionList); i += 3)
      decompositions.emplace(
          kDecompositionList[i],
          std::pair<char32_t, char32_t>(kDecompositionList[i + 1], kDecompositionList[i + 2]));
    compositions.reserve(std::size(kCompositionList) / 3);
    for (std::size_t i = 0; i < std::size(kCompositionList); i += 3)
      compositions.emplace(std::uint64_t(kCompositionList[i]) * 0x110000 + kCompositionList[i + 1],
                           kCompositionList[i + 2]);
  }
};

const NfcTables& nfcTables() {
  static const NfcTables t;
  return t;
}

struct Record {
  char32_t cp;
  int source;
  int ccc;
};

int cccOf(char32_t c) {
  // Unicode has no combining marks below U+0300, so Latin text skips the lookup.
  if (c < 0x300) return 0;
  const auto& m = nfcTables().ccc;
  auto it = m.find(c);
  return it == m.end() ? 0 : it->second;
}

// Recurses until no mapping is left; the parts inherit the source of c. U+01D5 gives U+00DC
// U+0304, then U+0055 U+0308 U+0304. For Hangul U+D55C, s = 10588 yields L 18, V 0, T 4.
void decompose(char32_t c, int source, std::vector<Record>& out) {
  if (c >= kSBase && c < kSBase + kSCount) {
    const int s = static_cast<int>(c - kSBase);
    out.push_back({kLBase + s / kNCount, source, 0});
    out.push_back({kVBase + (s % kNCount) / kTCount, source, 0});
    if (s % kTCount != 0) out.push_back({kTBase + s % kTCount, source, 0});
    return;
  }
  const auto& m = nfcTables().decompositions;
  auto it = c < 0xC0 ? m.end() : m.find(c);
  if (it == m.end()) {
    out.push_back({c, source, cccOf(c)});
    return;
  }
  decompose(it->second.first, source, out);
  // A zero second half marks a mapping to a single code point.
  if (it->second.second != 0) decompose(it->second.second, source, out);
}

// Sorts each run of marks by class and leaves starters in place. The sort must be stable, since
// the order of marks with equal class is significant.
void reorder(std::vector<Record>& records) {
  std::size_t i = 0;
  while (i < records.size()) {
    if (records[i].ccc == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < records.size() && records[j].ccc != 0) ++j;
    if (j - i > 1)
      std::stable_sort(records.begin() + static_cast<long>(i),
                       records.begin() + static_cast<long>(j),
                       [](const Record& a, const Record& b) { return a.ccc < b.ccc; });
    i = j;
  }
}

bool composeOne(char32_t a, char32_t b, char32_t& out) {
  if (a >= kLBase && a < kLBase + kLCount && b >= kVBase && b < kVBase + kVCount) {
    out = kSBase + ((a - kLBase) * kVCount + (b - kVBase)) * kTCount;
    return true;
  }
  // Only a syllable without a trailing consonant can take one.
  if (a >= kSBase && a < kSBase + kSCount && (a - kSBase) % kTCount == 0 && b >= 0x11A8 &&
      b <= 0x11C2) {
    out = a + (b - kTBase);
    return true;
  }
  const auto& m = nfcTables().compositions;
  auto it = m.find(std::uint64_t(a) * 0x110000 + b);
  if (it == m.end()) return false;
  out = it->second;
  return true;
}

std::vector<Record> compose(const std::vector<Record>& records) {
  std::vector<Record> out;
  out.reserve(records.size());
  long starter = -1;
  int lastClass = -1;  // -1: nothing appended after the starter
  for (const Record& r : records) {
    const int b = r.ccc;
    // A mark is blocked when one of the same or a higher class was kept after the starter. After
    // a, U+0323 (220) is absorbed and lastClass stays -1; U+0301 (230) is then kept, and a further
    // mark of class 230 is blocked.
    const bool blocked = starter < 0 || (lastClass != -1 && (lastClass == 0 || lastClass >= b));
    char32_t composite;
    if (!blocked && composeOne(out[static_cast<std::size_t>(starter)].cp, r.cp, composite)) {
      Record& s = out[static_cast<std::size_t>(starter)];
      // The smaller offset makes the composite point to the start of its sources.
      s = {composite, std::min(s.source, r.source), cccOf(composite)};
      continue;
    }
    out.push_back(r);
    if (b == 0) {
      starter = static_cast<long>(out.size()) - 1;
      lastClass = -1;
    } else {
      lastClass = b;
    }
  }
  return out;
}

using textconv::appendUtf16;

}  // namespace

bool nfcMayChange(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t u) { return u >= 0x300; });
}

// The map gets a pair (result offset, source offset) only where their difference changes, and it
// holds until the next pair. For e, U+0301, x the result has two units and the map is {(1, 2)}.
NfcResult toNfc(std::u16string_view text) {
  NfcResult result;
  if (!nfcMayChange(text)) {
    result.text.assign(text);
    return result;
  }
  std::vector<Record> records;
  records.reserve(text.size() + 4);
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = text[i];
    const int source = static_cast<int>(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      i += 2;
    } else {
      ++i;
    }
    decompose(c, source, records);
  }
  reorder(records);
  const std::vector<Record> composed = compose(records);

  result.text.reserve(text.size());
  int d = 0;
  for (const Record& r : composed) {
    const int o = static_cast<int>(result.text.size());
    if (r.source - o != d) {
      result.map.emplace_back(o, r.source);
      d = r.source - o;
    }
    appendUtf16(result.text, r.cp);
  }
  const int n = static_cast<int>(text.size()), m = static_cast<int>(result.text.size());
  // Ties the end offsets together when the last character itself changed the length.
  if (n - m != d) result.map.emplace_back(m, n);
  return result;
}

std::vector<char32_t> canonicalDecomposition(char32_t codePoint) {
  std::vector<Record> records;
  decompose(codePoint, 0, records);
  std::vector<char32_t> out;
  out.reserve(records.size());
  for (const Record& r : records) out.push_back(r.cp);
  return out;
}

int canonicalCombiningClass(char32_t codePoint) {
  return cccOf(codePoint);
}

}  // namespace zeph::latex
