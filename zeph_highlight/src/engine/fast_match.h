// Fast patterns: a subset of the pattern syntax compiled to a small node tree and matched directly
// on UTF-16 code units, giving the same answers as the full engine for every pattern it accepts.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "zeph_highlight/regexp.h"

namespace zeph::highlight {

namespace rx {
struct ParsedPattern;
}

class FastPattern {
 public:
  virtual ~FastPattern() = default;
  // A match starting exactly at start, or nothing. Not reentrant: a pattern keeps its group
  // positions while it runs.
  virtual std::optional<RegExpMatch> matchAt(std::u16string_view input, int start) = 0;
};

// Null when the pattern is outside the subset or invalid; the caller then uses the full engine.
std::unique_ptr<FastPattern> compileFastPattern(std::u16string_view pattern, bool caseInsensitive,
                                                bool needsCaptures);
std::unique_ptr<FastPattern> compileFastPattern(const rx::ParsedPattern& parsed,
                                                bool caseInsensitive, bool needsCaptures);

// Consulted by the scanner wherever it would use a fast pattern.
extern bool fastMatchersEnabled;

}  // namespace zeph::highlight
