// Held-back partial inline syntax and early completion of open math in a streamed tail.
#pragma once

#include <memory>
#include <optional>

#include "markdown/markdown_html.h"
#include "markdown/text.h"

namespace markdown {

struct MathCompletion {
  U16 text;      // opener, formula so far, a space, closer
  size_t start;  // where the open formula begins in the examined text
};

std::optional<MathCompletion> completeOpenMath(U16View text, bool dollarMath);
// The same for a text that grows at its end: the scan starts at `resume` and moves it on to
// where the next call may start again.
std::optional<MathCompletion> completeOpenMathFrom(U16View text, bool dollarMath, size_t& resume);
size_t inlineSafeLength(U16View text, bool dollarMath, const MarkdownHtml& html);

// What the safe-length scan keeps between calls on one text that grows at its end.
class InlineSafeScan {
 public:
  InlineSafeScan();
  ~InlineSafeScan();
  InlineSafeScan(const InlineSafeScan& other);
  InlineSafeScan& operator=(const InlineSafeScan& other);
  InlineSafeScan(InlineSafeScan&&) noexcept;
  InlineSafeScan& operator=(InlineSafeScan&&) noexcept;
  void reset();

  struct State;

 private:
  std::unique_ptr<State> state_;
  friend size_t inlineSafeLengthFrom(U16View, bool, const MarkdownHtml&, InlineSafeScan&, size_t);
};

// The same answer as inlineSafeLength, resumed from where the last call on this text could no
// longer be changed by more text. Every later call must pass the same first `keep` code units;
// a text cut back below that, or other settings, start the scan over; a text changed within
// them needs reset().
size_t inlineSafeLengthFrom(U16View text, bool dollarMath, const MarkdownHtml& html,
                            InlineSafeScan& scan, size_t keep);

}  // namespace markdown
