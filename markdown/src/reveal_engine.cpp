/*
 * Moves a fractional reveal position through growing content and cuts a span tree down to the
 * units revealed so far. On each call tick advances the position towards the target and stamps
 * newly passed units in a ring of times, which decides how long the last unit keeps fading. Span
 * cutting is separate: the counting and cutting functions share one unit measure, so a span's
 * count must match what the cut consumes, or the cursor drifts.
 */
#include "markdown/reveal_engine.h"

#include <algorithm>
#include <cmath>

namespace markdown {

// -1e9 lies far before the clock, so a slot never stamped reads as long since faded. The ring's
// size must stay a power of two because slots are found by masking.
RevealEngine::RevealEngine() : times_(64, -1e9) {}

void RevealEngine::reset() {
  position_ = 0;
  settled_ = 0;
  target_ = 0;
}

// Raising settled_ to n as well makes the fade test in tick fail for everything up to n, so this
// text appears without an animation.
void RevealEngine::snapToEnd(long long n) {
  position_ = static_cast<double>(n);
  settled_ = n;
  target_ = n;
}

void RevealEngine::grow(double units) {
  if (units <= capacity_ || capacity_ >= 256) return;
  int cap = capacity_;
  while (cap < units && cap < 256) cap *= 2;
  std::vector<double> next(cap, -1e9);
  long long whole = wholePosition();
  // Only the last capacity_ units still have times in the old ring. Each moves to its slot under
  // the new mask: unit 70 goes from slot 6 of 64 to slot 70 of 128.
  for (long long i = std::max<long long>(whole - capacity_, 0); i < whole; ++i)
    next[i & (cap - 1)] = times_[i & mask_];
  times_ = std::move(next);
  capacity_ = cap;
  mask_ = cap - 1;
}

bool RevealEngine::tick(long long t, double dt) {
  clock_ += dt;
  target_ = t;
  // The target fell behind the position. The position does not move back; the units below t count
  // as settled, so they do not fade again.
  if (position_ > static_cast<double>(t)) settled_ = std::max(settled_, t);
  double backlog = static_cast<double>(t) - position_;
  double rate = 300;
  // A backlog above 120 units speeds the reveal up: 600 units give a rate of 1500 instead of 300.
  if (backlog > 0) rate = std::max(300.0, backlog / 0.4);
  grow(rate * kFadeWindow);
  long long h = wholePosition();
  position_ = std::min(position_ + rate * dt, std::max(static_cast<double>(t), position_));
  long long e = wholePosition();
  if (e > h) {
    // Stamps are spread evenly over the step: four units in a dt of 0.1 get clock_ minus 0.075,
    // 0.05, 0.025 and 0. If more units passed than the ring holds, only the last capacity_ are
    // stamped, as the earlier ones would be overwritten.
    for (long long i = std::max(h, e - capacity_); i < e; ++i)
      times_[i & mask_] = clock_ - dt + static_cast<double>(i - h + 1) * dt / (e - h);
  }
  if (position_ < static_cast<double>(t)) return true;
  long long last = std::min(e, target_) - 1;
  return last >= settled_ && last >= 0 && clock_ - revealTime(last) < kFadeWindow;
}

namespace {

long long count(const Span& s) {
  switch (s.kind) {
    case SpanKind::revealable:
      return countRevealCharacters(s.block->content);
    case SpanKind::text:
    case SpanKind::code:
    case SpanKind::link: {
      long long n = static_cast<long long>(s.text.size());
      for (const auto& c : s.children) n += count(*c);
      return n;
    }
    default:
      return 1;
  }
}

void revealWalk(const SpanList& spans, long long n, long long& cursor, SpanList& out);

// A copy of the span with new children and no own text.
SpanPtr cutCopy(const Span& s, long long n, long long& cursor) {
  auto copy = std::make_shared<Span>(s);
  copy->children.clear();
  copy->text.clear();
  SpanList kids;
  long long len = static_cast<long long>(s.text.size());
  long long c = cursor;
  // The cursor passes the whole own text even when it is cut, so the child loop below stops at
  // once. With six units at cursor 0 and n = 4, four are kept and the cursor becomes 6.
  cursor = c + len;
  if (len > 0 && c < n) {
    long long keep = n - c;
    if (keep > 0 && keep < len && keep >= 1) {
      char16_t before = s.text[keep - 1];
      if (before >= 0xD800 && before <= 0xDBFF) --keep;  // never between a surrogate pair
    }
    if (keep > 0) {
      if (s.kind == SpanKind::text) {
        auto t = std::make_shared<Span>(s);
        t->children.clear();
        t->text = s.text.substr(0, keep);
        kids.push_back(t);
      } else {
        // Code keeps its text in the copy itself, so the painted box matches.
        copy->text = s.text.substr(0, keep);
      }
    }
  }
  for (const auto& child : s.children) {
    if (cursor >= n) break;
    revealWalk({child}, n, cursor, kids);
  }
  copy->children = std::move(kids);
  return copy;
}

void revealWalk(const SpanList& spans, long long n, long long& cursor, SpanList& out) {
  for (const auto& s : spans) {
    if (cursor >= n) return;
    long long units = count(*s);
    // A span that fits whole is shared with the input, not copied; only spans the cut runs through
    // are cloned.
    if (cursor + units <= n) {
      out.push_back(s);
      cursor += units;
      continue;
    }
    switch (s->kind) {
      case SpanKind::revealable: {
        // The content is walked with its own cursor, while the outer one jumps by the full count
        // and so ends the outer loop.
        long long inner = cursor;
        SpanList cut;
        revealWalk(s->block->content, n, inner, cut);
        auto data = std::make_shared<BlockData>(*s->block);
        data->content = std::move(cut);
        auto copy = std::make_shared<Span>(*s);
        copy->block = std::move(data);
        out.push_back(copy);
        cursor += units;
        break;
      }
      case SpanKind::text:
      case SpanKind::code:
      case SpanKind::link: {
        auto copy = cutCopy(*s, n, cursor);
        // A cut that lands inside a leading surrogate pair can leave nothing, and then no empty
        // span is emitted.
        if (!copy->children.empty() || !copy->text.empty()) out.push_back(copy);
        break;
      }
      default:
        out.push_back(s);
        cursor += 1;
    }
  }
}

}  // namespace

long long countRevealCharacters(const SpanList& spans) {
  long long n = 0;
  for (const auto& s : spans) n += count(*s);
  return n;
}

SpanList applyReveal(const SpanList& spans, long long n) {
  SpanList out;
  long long cursor = 0;
  revealWalk(spans, std::max<long long>(n, 0), cursor, out);
  return out;
}

}  // namespace markdown
