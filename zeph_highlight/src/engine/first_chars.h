// Which code units can begin a match of a pattern, and the per-state index built from that.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zeph::highlight {

struct Alternative;
class CompiledGrammar;
namespace rx {
struct ParsedPattern;
}

struct FirstChars {
  uint32_t bits[4] = {0, 0, 0, 0};
  bool nonAscii = false;
  bool atEnd = false;
  bool lineStartOnly = false;

  static FirstChars none() { return {}; }
  static FirstChars any();
  bool has(int c) const { return (bits[c >> 5] >> (c & 31)) & 1u; }
  int asciiCount() const;
  bool empty() const;
  void add(int c);
  void addRange(int lo, int hi);
  void addAll(const FirstChars& other);
  FirstChars intersect(const FirstChars& other) const;
  FirstChars complementAscii() const;
};

// Never fails: whatever it cannot read answers FirstChars::any().
FirstChars firstCharsOf(std::u16string_view pattern, bool caseInsensitive);
FirstChars firstCharsOf(const rx::ParsedPattern& parsed, bool caseInsensitive);

// A state's alternatives indexed by the code unit at a position and by whether the position
// starts a line. An empty list stands for "no list".
struct Dispatch {
  std::array<std::vector<Alternative*>, 128> byChar;
  std::vector<Alternative*> nonAscii;
  std::array<std::vector<Alternative*>, 128> byCharAtLineStart;
  std::vector<Alternative*> nonAsciiAtLineStart;
  std::vector<Alternative*> atEnd;

  // Null for an empty list, and when an alternative that could begin almost anywhere has no
  // fast pattern.
  static std::unique_ptr<Dispatch> build(const std::vector<Alternative*>& alternatives,
                                         bool caseInsensitive);

  const std::vector<Alternative*>& at(int code, bool lineStart) const {
    if (code > 127) return lineStart ? nonAsciiAtLineStart : nonAscii;
    return lineStart ? byCharAtLineStart[code] : byChar[code];
  }
};

}  // namespace zeph::highlight
