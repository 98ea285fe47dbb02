// Paced reveal of streamed text: a position in reveal units that advances every frame, and the
// cutting of a span list after a number of units.
#pragma once

#include <vector>

#include "markdown/render_span.h"

namespace markdown {

class RevealEngine {
 public:
  RevealEngine();
  void reset();
  void snapToEnd(long long n);
  // True while the view should keep ticking: units still to reveal or still fading in.
  bool tick(long long target, double dt);

  double position() const { return position_; }
  long long wholePosition() const { return static_cast<long long>(position_); }
  long long settled() const { return settled_; }
  long long target() const { return target_; }
  int capacity() const { return capacity_; }
  double clock() const { return clock_; }
  // The clock time at which a recent unit appeared.
  double revealTime(long long unit) const { return times_[unit & mask_]; }
  static constexpr double kFadeWindow = 0.25;

 private:
  void grow(double units);
  int capacity_ = 64, mask_ = 63;
  double position_ = 0, clock_ = 0;
  std::vector<double> times_;
  long long settled_ = 0, target_ = 0;
};

// Units: one per UTF-16 code unit of text, one per placeholder or block; a revealable block
// counts its content.
long long countRevealCharacters(const SpanList& spans);
// The first n units of the spans; a cut never splits a surrogate pair.
SpanList applyReveal(const SpanList& spans, long long n);

}  // namespace markdown
