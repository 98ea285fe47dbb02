// ECMAScript regular expressions over UTF-16 text (Unicode mode and dot-all off).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeph::highlight {

// A pattern the ECMAScript grammar rejects; what() is the reason.
class RegExpSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The result of one successful match. Positions are UTF-16 code units; group 0 is the whole match.
class RegExpMatch {
 public:
  RegExpMatch() = default;
  RegExpMatch(std::u16string_view input, std::vector<int32_t> slots, int groupCount)
      : input_(input), slots_(std::move(slots)), groupCount_(groupCount) {}

  int start() const { return slots_[0]; }
  int end() const { return slots_[1]; }
  std::u16string_view input() const { return input_; }
  // Capturing groups whose positions are available (0 when a pattern records none).
  int groupCount() const { return groupCount_; }
  // Start and end of group g, -1 when it took no part. Throws std::out_of_range for a bad g.
  int groupStart(int g) const { return slots_[checked(g) * 2]; }
  int groupEnd(int g) const { return slots_[checked(g) * 2 + 1]; }
  // The text of group g, or nothing when it took no part. Throws std::out_of_range for a bad g.
  std::optional<std::u16string_view> group(int g) const;

  // For matchers filling a reused result in place.
  void reset(std::u16string_view input, int groupCount);
  std::vector<int32_t>& slots() { return slots_; }

 private:
  int checked(int g) const;
  std::u16string_view input_;
  std::vector<int32_t> slots_;
  int groupCount_ = 0;
};

// Limits that keep a single match (or search) from running away.
struct RegExpLimits {
  // Steps every match call may take, plus stepsPerUnit for each code unit a search may visit.
  int64_t baseSteps = 1'000'000;
  int64_t stepsPerUnit = 512;
  // Stack the matcher may use before it gives up, in bytes; 0 takes what the thread has left,
  // less a safety margin.
  std::size_t stackBytes = 0;
};

class RegExpProgram;

// A compiled pattern. Immutable after construction; matching keeps its state on the caller's side,
// so one RegExp may be used by several threads at once.
class RegExp {
 public:
  // Throws RegExpSyntaxError.
  RegExp(std::u16string_view source, bool multiline, bool ignoreCase);
  ~RegExp();
  RegExp(RegExp&&) noexcept;
  RegExp& operator=(RegExp&&) noexcept;

  const std::u16string& source() const;
  int groupCount() const;
  // Named groups with their numbers, in the order of their opening parentheses.
  const std::vector<std::pair<std::u16string, int>>& groupNames() const;

  // A match starting exactly at pos (a sticky match).
  std::optional<RegExpMatch> matchAt(std::u16string_view input, int pos) const;
  // The leftmost match starting at or after pos.
  std::optional<RegExpMatch> search(std::u16string_view input, int pos) const;

  // A match that runs out of budget counts as no match and is logged at debug level.
  static void setLimits(const RegExpLimits& limits);
  static RegExpLimits limits();

 private:
  std::unique_ptr<RegExpProgram> program_;
};

// Where the engines send debug-level notes (a run out of budget); the default writes to stderr
// only when G_MESSAGES_DEBUG names "all" or "zeph_highlight".
using DebugLogSink = void (*)(std::string_view message);
void setDebugLogSink(DebugLogSink sink);
void logDebug(std::string_view message);

std::u16string toU16(std::string_view utf8);
std::string toU8(std::u16string_view utf16);

}  // namespace zeph::highlight
