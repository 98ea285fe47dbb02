#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace zeph::latex {

// Half-open range of UTF-16 code-unit offsets in a formula's normalised source.
struct SourceSpan {
  int start = 0;
  int end = 0;

  constexpr SourceSpan() = default;
  constexpr SourceSpan(int s, int e) : start(s), end(e) {}

  static constexpr SourceSpan between(int a, int b) {
    return a <= b ? SourceSpan(a, b) : SourceSpan(b, a);
  }
  constexpr SourceSpan cover(SourceSpan other) const {
    return SourceSpan(start < other.start ? start : other.start, end > other.end ? end : other.end);
  }
  constexpr bool operator==(const SourceSpan&) const = default;

  // "[3, 7)"
  std::string toString() const;
};

}  // namespace zeph::latex

template <>
struct std::hash<zeph::latex::SourceSpan> {
  std::size_t operator()(const zeph::latex::SourceSpan& s) const noexcept {
    return std::hash<long long>()((static_cast<long long>(s.start) << 32) ^
                                  static_cast<unsigned>(s.end));
  }
};
