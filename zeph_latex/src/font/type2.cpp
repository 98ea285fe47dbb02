/*
 * Runs Type 2 charstrings, the stack programs that describe CFF and CFF2 glyphs, and turns them
 * into path commands. run reads numbers onto stack_ and lets operators consume them, drawing
 * through moveTo, lineTo and curveTo, which turn relative steps into absolute points. callSubr
 * re-enters run for subroutines, and the stack, current point, stem count and token count carry
 * over between levels. Since run does not close the last contour, finish has to follow it.
 */
#include <algorithm>
#include <cmath>

#include "cff.h"

namespace zeph::latex {

namespace {
// Bounds the recursion between run and callSubr, so a subroutine that calls itself ends in an
// exception and not in stack exhaustion.
constexpr int kMaxDepth = 10;
// Caps the total work. The depth limit alone would not, because each level can call many
// subroutines.
constexpr std::int64_t kMaxTokens = 65536;
}  // namespace

// CFF2 charstrings carry no width, so widthTaken_ starts as true and takeWidth never removes an
// operand from them.
Type2::Type2(const FontReader& r, const CffIndex* globalSubrs, const CffIndex* localSubrs,
             bool cff2, const ItemVariationStore* variations, int vsindex)
    : r_(r),
      globalSubrs_(globalSubrs),
      localSubrs_(localSubrs),
      cff2_(cff2),
      variations_(variations),
      vsindex_(vsindex),
      widthTaken_(cff2) {}

// An empty stack yields 0, so arithmetic operators with missing operands carry on with zeros.
double Type2::pop() {
  if (stack_.empty()) return 0;
  double v = stack_.back();
  stack_.pop_back();
  return v;
}

// In CFF the first operator that clears the stack may have one extra operand at the bottom, the
// glyph width. It is dropped here, since leaving it would shift every operand after it. Later
// calls do nothing.
void Type2::takeWidth(std::size_t needs, bool stemLike) {
  if (widthTaken_) return;
  widthTaken_ = true;
  // Stem operands come in pairs, so an odd count reveals the width. Moves have a fixed need: three
  // operands before a move that needs two means the first is the width.
  bool hasWidth = stemLike ? (stack_.size() % 2 == 1) : (stack_.size() >= needs + 1);
  if (hasWidth && !stack_.empty()) stack_.erase(stack_.begin());
}

// Type 2 has no close operator, so starting a new contour is what closes the previous one.
void Type2::moveTo(double x, double y) {
  if (contourOpen_) commands_.push_back(PathCommand::closePath());
  commands_.push_back(PathCommand::moveTo(x, y));
  x_ = x;
  y_ = y;
  contourOpen_ = true;
}

void Type2::lineTo(double dx, double dy) {
  x_ += dx;
  y_ += dy;
  commands_.push_back(PathCommand::lineTo(x_, y_));
}

// Each pair is relative to the point before it, not to the start of the curve. From (0, 0), the
// steps (10, 0), (10, 10), (0, 10) give the points (10, 0), (20, 10), (20, 20).
void Type2::curveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  double x1 = x_ + dx1, y1 = y_ + dy1;
  double x2 = x1 + dx2, y2 = y1 + dy2;
  x_ = x2 + dx3;
  y_ = y2 + dy3;
  commands_.push_back(PathCommand::cubicTo(x1, y1, x2, y2, x_, y_));
}

void Type2::finish() {
  if (contourOpen_) {
    commands_.push_back(PathCommand::closePath());
    contourOpen_ = false;
  }
}

// Subroutine numbers are stored shifted down so that more of them fit the short number forms. With
// 100 subroutines the bias is 107, so operand -107 calls subroutine 0.
int Type2::bias(std::int64_t count) {
  if (count < 1240) return 107;
  if (count < 33900) return 1131;
  return 32768;
}

// Returns false only when the stack holds no subroutine number, which makes run leave the current
// routine. A missing index or a number out of range skips the call and goes on.
bool Type2::callSubr(const CffIndex* index, int depth) {
  if (stack_.empty()) return false;
  std::int64_t n = cffInt(pop());
  if (!index) return true;
  n += bias(index->count);
  if (n >= 0 && n < index->count) {
    auto [s, e] = index->item(n);
    run(s, e, depth + 1);
  }
  return true;
}

// Below the count n lie n default values and then k deltas for each of them, one per region. With
// n = 1, k = 2, scalars 0.5 and 0 and the stack 100 10 -4, the result is 100 + 0.5 * 10 = 105.
void Type2::blend() {
  if (stack_.empty()) return;
  std::int64_t n = cffInt(pop());
  std::int64_t k = variations_ ? variations_->regionCount(vsindex_) : 0;
  std::int64_t size = static_cast<std::int64_t>(stack_.size());
  // With too few operands the positions below would fall before the start of the stack, so
  // everything is dropped.
  if (n < 0 || size < (k + 1) * n) {
    stack_.clear();
    return;
  }
  std::int64_t b = size - (k + 1) * n;
  if (k > 0) {
    const std::vector<double>& scalars = variations_->regionScalars(vsindex_);
    for (std::int64_t i = 0; i < n; ++i) {
      double sum = 0;
      for (std::int64_t j = 0; j < k && j < static_cast<std::int64_t>(scalars.size()); ++j)
        if (scalars[j] != 0) sum += scalars[j] * stack_[b + n + k * i + j];
      stack_[b + i] += sum;
    }
  }
  // Removes the deltas and keeps the n blended values, along with the operands that were already
  // beneath them.
  stack_.resize(static_cast<std::size_t>(b + n));
}

void Type2::run(std::int64_t start, std::int64_t end, int depth) {
  if (depth > kMaxDepth) throw FontFormatException("CFF subroutines too deep");
  std::int64_t pos = start;
  auto& s = stack_;
  while (pos < end && !ended_) {
    // Numbers and operators both count, and the counter is a member, so subroutine bodies add to
    // the same total.
    if (++tokenCount_ > kMaxTokens) throw FontFormatException("CFF charstring too long");
    int b = r_.u8(pos);
    if (b >= 32 && b <= 246) {
      s.push_back(b - 139);
      pos += 1;
      continue;
    }
    if (b >= 247 && b <= 250) {
      // The two-byte forms continue where the one-byte range ends at 107: 247 followed by 0 gives
      // 108, and 250 followed by 255 gives 1131. The next branch mirrors this for negatives.
      s.push_back((b - 247) * 256 + r_.u8(pos + 1) + 108);
      pos += 2;
      continue;
    }
    if (b >= 251 && b <= 254) {
      s.push_back(-(b - 251) * 256 - static_cast<int>(r_.u8(pos + 1)) - 108);
      pos += 2;
      continue;
    }
    if (b == 28) {
      s.push_back(r_.i16(pos + 1));
      pos += 3;
      continue;
    }
    if (b == 255) {
      // A 16.16 fixed-point number: 0x00018000 becomes 1.5.
      s.push_back(r_.i32(pos + 1) / 65536.0);
      pos += 5;
      continue;
    }
    pos += 1;
    std::size_t n = s.size();
    switch (b) {
      case 1:
      case 3:
      case 18:
      case 23:
        takeWidth(0, true);
        stemCount_ += static_cast<int>(s.size() / 2);
        s.clear();
        break;
      case 19:
      case 20:
        takeWidth(0, true);
        // Operands still on the stack before a mask are stem hints given without their own
        // operator. They must be counted first, because the mask that follows has one bit per
        // stem: 9 stems take 2 bytes. A wrong count would make run read mask bytes as operators.
        stemCount_ += static_cast<int>(s.size() / 2);
        s.clear();
        pos += (stemCount_ + 7) / 8;
        break;
      case 21:
        takeWidth(2, false);
        if (s.size() < 2) throw FontFormatException("CFF rmoveto without its operands");
        moveTo(x_ + s[0], y_ + s[1]);
        s.clear();
        break;
      case 22:
        takeWidth(1, false);
        if (s.empty()) throw FontFormatException("CFF hmoveto without its operand");
        moveTo(x_ + s[0], y_);
        s.clear();
        break;
      case 4:
        takeWidth(1, false);
        if (s.empty()) throw FontFormatException("CFF vmoveto without its operand");
        moveTo(x_, y_ + s[0]);
        s.clear();
        break;
      case 5:
        for (std::size_t i = 0; i + 2 <= n; i += 2) lineTo(s[i], s[i + 1]);
        s.clear();
        break;
      case 6:
      case 7: {
        bool horizontal = b == 6;
        // The direction flips after each operand, so 10 20 30 under operator 6 draws right 10, up
        // 20, right 30.
        for (std::size_t i = 0; i < n; ++i, horizontal = !horizontal)
          horizontal ? lineTo(s[i], 0) : lineTo(0, s[i]);
        s.clear();
        break;
      }
      case 8:
        for (std::size_t i = 0; i + 6 <= n; i += 6)
          curveTo(s[i], s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5]);
        s.clear();
        break;
      case 24: {
        std::size_t i = 0;
        // Stopping while fewer than 8 operands remain keeps 2 for the closing line: 14 operands
        // make two curves and one line.
        while (n - i >= 8) {
          curveTo(s[i], s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5]);
          i += 6;
        }
        if (n - i >= 2) lineTo(s[i], s[i + 1]);
        s.clear();
        break;
      }
      case 25: {
        std::size_t i = 0;
        // Here the last 6 operands are kept for the curve, so 10 operands make two lines and one
        // curve.
        while (n - i >= 8) {
          lineTo(s[i], s[i + 1]);
          i += 2;
        }
        if (n - i >= 6) curveTo(s[i], s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5]);
        s.clear();
        break;
      }
      case 26: {
        std::size_t i = 0;
        double lead = 0;
        // An odd count means that the first curve does not start exactly vertical. The extra
        // operand is its sideways step, and lead returns to 0 for the curves after it.
        if (n % 2 == 1) lead = s[i++];
        for (; i + 4 <= n; i += 4) {
          curveTo(lead, s[i], s[i + 1], s[i + 2], 0, s[i + 3]);
          lead = 0;
        }
        s.clear();
        break;
      }
      case 27: {
        std::size_t i = 0;
        double lead = 0;
        if (n % 2 == 1) lead = s[i++];
        for (; i + 4 <= n; i += 4) {
          curveTo(s[i], lead, s[i + 1], s[i + 2], s[i + 3], 0);
          lead = 0;
        }
        s.clear();
        break;
      }
      case 30:
      case 31: {
        bool vertical = b == 30;
        std::size_t i = 0;
        while (i + 4 <= n) {
          // Curves alternate between a horizontal and a vertical start. A fifth operand left at
          // the end frees the last curve from ending exactly on an axis: 9 operands split into 4
          // and 5.
          double last = (n - i == 5) ? s[i + 4] : 0;
          if (vertical)
            curveTo(0, s[i], s[i + 1], s[i + 2], s[i + 3], last);
          else
            curveTo(s[i], 0, s[i + 1], s[i + 2], last, s[i + 3]);
          i += (n - i == 5) ? 5 : 4;
          vertical = !vertical;
        }
        s.clear();
        break;
      }
      case 10:
        if (!callSubr(localSubrs_, depth)) return;
        break;
      case 29:
        if (!callSubr(globalSubrs_, depth)) return;
        break;
      case 11:
        // Ends only this level, whereas operator 14 sets ended_ and so stops all the calling
        // levels too.
        return;
      case 14:
        takeWidth(0, true);
        s.clear();
        ended_ = true;
        break;
      case 15:
        // Selects the set of regions that later blend operators use, so it has to run before them.
        if (cff2_) vsindex_ = static_cast<int>(cffInt(pop()));
        s.clear();
        break;
      case 16:
        if (cff2_)
          blend();
        else
          s.clear();
        break;
      case 12: {
        int x = r_.u8(pos);
        pos += 1;
        auto two = [&](double& a, double& bb) {
          bb = pop();
          a = pop();
        };
        double a, c;
        switch (x) {
          case 3:
            two(a, c);
            s.push_back(a != 0 && c != 0 ? 1 : 0);
            break;
          case 4:
            two(a, c);
            s.push_back(a != 0 || c != 0 ? 1 : 0);
            break;
          case 5:
            a = pop();
            s.push_back(a == 0 ? 1 : 0);
            break;
          case 9:
            s.push_back(std::abs(pop()));
            break;
          case 10:
            two(a, c);
            s.push_back(a + c);
            break;
          case 11:
            two(a, c);
            s.push_back(a - c);
            break;
          case 12:
            two(a, c);
            s.push_back(c == 0 ? 0 : a / c);
            break;
          case 14:
            s.push_back(-pop());
            break;
          case 15:
            two(a, c);
            s.push_back(a == c ? 1 : 0);
            break;
          case 18:
            if (!s.empty()) s.pop_back();
            break;
          case 20: {
            std::int64_t i = cffInt(pop());
            double v = pop();
            // Slots outside 0 to 31 are ignored on writing and read back as 0.
            if (i >= 0 && i < 32) transient_[i] = v;
            break;
          }
          case 21: {
            std::int64_t i = cffInt(pop());
            s.push_back(i >= 0 && i < 32 ? transient_[i] : 0);
            break;
          }
          case 22: {
            // Operands are popped in reverse, so the comparison values come off before the two
            // candidates. Of 5 6 1 2, the result is 5, because 1 <= 2.
            double q = pop(), p = pop(), t = pop(), sv = pop();
            s.push_back(p <= q ? sv : t);
            break;
          }
          case 23:
            s.push_back(0.5);
            break;
          case 24:
            two(a, c);
            s.push_back(a * c);
            break;
          case 26: {
            a = pop();
            if (a > 0) {
              double v = a;
              // Newton's method for the square root. It divides by v, which is why zero and
              // negative input take the other branch.
              for (int k = 0; k < 30; ++k) v = (v + a / v) * 0.5;
              s.push_back(v);
            } else {
              s.push_back(0);
            }
            break;
          }
          case 27:
            a = pop();
            s.push_back(a);
            s.push_back(a);
            break;
          case 28:
            two(a, c);
            s.push_back(c);
            s.push_back(a);
            break;
          case 29: {
            // Counts down from the top after the index is popped; a negative index copies the top
            // element.
            std::int64_t i = std::max<std::int64_t>(0, cffInt(pop()));
            std::int64_t size = static_cast<std::int64_t>(s.size());
            s.push_back(i < size ? s[size - 1 - i] : 0);
            break;
          }
          case 30: {
            std::int64_t j = cffInt(pop());
            std::int64_t nn = cffInt(pop());
            std::int64_t size = static_cast<std::int64_t>(s.size());
            if (nn >= 1 && size >= nn) {
              // Brings any j, negative ones included, into 0 to nn - 1. With nn = 3 and j = 1, the
              // values 1 2 3 become 3 1 2; j = -1 gives shift 2 and 2 3 1.
              std::int64_t shift = ((j % nn) + nn) % nn;
              std::rotate(s.end() - nn, s.end() - shift, s.end());
            }
            break;
          }
          case 34:
            if (n >= 7) {
              // Only one vertical step is stored, so the second curve uses y0 - y_ to come back to
              // the starting height.
              double y0 = y_;
              curveTo(s[0], 0, s[1], s[2], s[3], 0);
              curveTo(s[4], 0, s[5], y0 - y_, s[6], 0);
            }
            s.clear();
            break;
          case 35:
            if (n >= 12) {
              curveTo(s[0], s[1], s[2], s[3], s[4], s[5]);
              curveTo(s[6], s[7], s[8], s[9], s[10], s[11]);
            }
            s.clear();
            break;
          case 36:
            if (n >= 9) {
              double y0 = y_;
              curveTo(s[0], s[1], s[2], s[3], s[4], 0);
              curveTo(s[5], 0, s[6], s[7], s[8], 0);
              // The second curve ends back at the starting y.
              commands_.back().p[5] = y0;
              y_ = y0;
            }
            s.clear();
            break;
          case 37:
            if (n >= 11) {
              // The final operand moves along the direction in which the first five steps
              // travelled further, and the other coordinate returns to its start. With dx = 50 and
              // dy = 5, s[10] is added to x and y becomes y0.
              double dx = s[0] + s[2] + s[4] + s[6] + s[8];
              double dy = s[1] + s[3] + s[5] + s[7] + s[9];
              double x0 = x_, y0 = y_;
              curveTo(s[0], s[1], s[2], s[3], s[4], s[5]);
              if (std::abs(dx) > std::abs(dy)) {
                double x1 = x_ + s[6], y1 = y_ + s[7];
                double x2 = x1 + s[8], y2 = y1 + s[9];
                x_ = x2 + s[10];
                y_ = y0;
                commands_.push_back(PathCommand::cubicTo(x1, y1, x2, y2, x_, y_));
              } else {
                double x1 = x_ + s[6], y1 = y_ + s[7];
                double x2 = x1 + s[8], y2 = y1 + s[9];
                x_ = x0;
                y_ = y2 + s[10];
                commands_.push_back(PathCommand::cubicTo(x1, y1, x2, y2, x_, y_));
              }
            }
            s.clear();
            break;
          default:
            s.clear();
            break;
        }
        break;
      }
      default:
        s.clear();
        break;
    }
  }
}

}  // namespace zeph::latex
