/*
 * Builds glyph paths from TrueType outlines, with the font's variations applied when axis
 * coordinates are set. An outline call walks the glyph and, for composites, its components
 * recursively, passing down a combined transform. Points or component offsets are first gathered
 * in font units, extended by four phantom points and moved by the variation deltas; only then are
 * they transformed and written as path commands. The phantom points also yield the varied advance
 * width. The recursion guards live in the object and are reset by each outline call, so calls on
 * one object must not overlap.
 */
#include "glyf.h"

#include <algorithm>
#include <cmath>

#include "zeph_latex/font/opentype_font.h"

namespace zeph::latex {

// Combines so that `c` acts first and this transform second. With scale 2 and shift 10 here and a
// shift of 5 in `c`, the result shifts by 2 * 5 + 10 = 20.
GlyfTransform GlyfTransform::then(const GlyfTransform& c) const {
  const GlyfTransform& p = *this;
  GlyfTransform o;
  o.xx = p.xx * c.xx + p.yx * c.xy;
  o.xy = p.xy * c.xx + p.yy * c.xy;
  o.yx = p.xx * c.yx + p.yx * c.yy;
  o.yy = p.xy * c.yx + p.yy * c.yy;
  o.dx = p.xx * c.dx + p.yx * c.dy + p.dx;
  o.dy = p.xy * c.dx + p.yy * c.dy + p.dy;
  return o;
}

// ---- gvar ----

GlyphVariations::GlyphVariations(const FontReader& r, std::int64_t offset,
                                 std::vector<double> coordinates)
    : r_(r), offset_(offset), coordinates_(std::move(coordinates)) {
  axisCount_ = r.u16(offset + 4);
  sharedTuples_ = offset + r.u32(offset + 8);
  glyphCount_ = r.u16(offset + 12);
  longOffsets_ = (r.u16(offset + 14) & 1) != 0;
  data_ = offset + r.u32(offset + 16);
}

double GlyphVariations::scalar(std::int64_t peakPos, std::optional<std::int64_t> startPos,
                               std::optional<std::int64_t> endPos) const {
  double product = 1;
  for (int i = 0; i < axisCount_; ++i) {
    // Axes without a given coordinate stand at their default, 0.
    double coord = i < static_cast<int>(coordinates_.size()) ? coordinates_[i] : 0;
    double peak = r_.f2dot14(peakPos + 2 * i);
    double start = startPos ? r_.f2dot14(*startPos + 2 * i) : std::min(peak, 0.0);
    double end = endPos ? r_.f2dot14(*endPos + 2 * i) : std::max(peak, 0.0);
    double f;
    // An axis with peak 0 has no say in the tuple. Treating the exact peak here also keeps the
    // divisions below away from a zero denominator.
    if (peak == 0 || coord == peak)
      f = 1;
    else if (coord == 0)
      f = 0;
    else if (start > peak || peak > end || (start < 0 && 0 < end))
      f = 1;
    else if (start < coord && coord < end)
      f = coord >= peak ? (end - coord) / (end - peak) : (coord - start) / (peak - start);
    else
      f = 0;
    product *= f;
    if (product == 0) return 0;
  }
  return product;
}

// Reads a packed list of point numbers and returns it with the position after it. No list means
// that the deltas cover all points, which differs from an empty list.
std::pair<std::optional<std::vector<int>>, std::int64_t> GlyphVariations::points(
    std::int64_t pos) const {
  int first = r_.u8(pos++);
  if (first == 0) return {std::nullopt, pos};
  int count = first;
  // The high bit announces a two-byte count: 0x81 0x02 is 258.
  if (first & 0x80) count = ((first & 0x7F) << 8) | r_.u8(pos++);
  std::vector<int> out;
  out.reserve(count);
  int total = 0;
  while (static_cast<int>(out.size()) < count) {
    int control = r_.u8(pos++);
    int run = (control & 0x7F) + 1;
    bool words = (control & 0x80) != 0;
    for (int k = 0; k < run && static_cast<int>(out.size()) < count; ++k) {
      int v = words ? r_.u16(pos) : r_.u8(pos);
      pos += words ? 2 : 1;
      // Each entry is the distance from the previous point number, so the stored values 3, 2, 4
      // name the points 3, 5 and 9.
      total += v;
      out.push_back(total);
    }
  }
  return {std::move(out), pos};
}

// Unpacks `count` deltas from runs. The low six bits of a control byte give the run length less
// one, the high two bits the width: 0x41 announces two 16-bit values, and 0x82 three zeros that
// take up no bytes.
std::pair<std::vector<int>, std::int64_t> GlyphVariations::deltas(std::int64_t pos,
                                                                  std::int64_t count) const {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 16)));
  while (static_cast<std::int64_t>(out.size()) < count) {
    int control = r_.u8(pos++);
    int run = (control & 0x3F) + 1;
    int kind = control & 0xC0;
    // The run stops at the wanted count even if its control byte promises more.
    for (int k = 0; k < run && static_cast<std::int64_t>(out.size()) < count; ++k) {
      switch (kind) {
        case 0x00:
          out.push_back(r_.i8(pos));
          pos += 1;
          break;
        case 0x40:
          out.push_back(r_.i16(pos));
          pos += 2;
          break;
        case 0x80:
          out.push_back(0);
          break;
        default:
          out.push_back(r_.i32(pos));
          pos += 4;
          break;
      }
    }
  }
  return {std::move(out), pos};
}

// Gives points without a delta of their own one derived from the touched points of the same
// contour, separately for each axis. `d` holds the deltas and `o` the coordinates before
// variation. A contour without touched points keeps its zeros.
void GlyphVariations::infer(std::vector<double>& d, const std::vector<double>& o,
                            const std::vector<bool>& touched, const std::vector<int>& ends) {
  int n = static_cast<int>(d.size());
  int start = 0;
  for (int end : ends) {
    // Points after the last contour end, such as the phantom points, are not reached and keep
    // their own deltas.
    int last = std::min(end, n - 1);
    if (start > last) {
      start = end + 1;
      continue;
    }
    std::vector<int> t;
    for (int k = start; k <= last; ++k)
      if (touched[k]) t.push_back(k);
    int len = last - start + 1;
    if (t.size() == 1) {
      // A single touched point moves its whole contour.
      for (int k = start; k <= last; ++k) d[k] = d[t[0]];
    } else if (t.size() >= 2) {
      for (std::size_t j = 0; j < t.size(); ++j) {
        // The pairs go round the contour, so the last touched point is paired with the first one
        // again.
        int a = t[j], b = t[(j + 1) % t.size()];
        double oa = o[a], ob = o[b], da = d[a], db = d[b];
        // Steps to the next point with wrap-around: in a contour of points 4 to 7, point 7 is
        // followed by 4.
        int k = start + ((a - start + 1) % len);
        while (k != b) {
          double ok = o[k], v;
          if (oa == ob) {
            v = da == db ? da : 0;
          } else {
            // Between the two reference coordinates the delta is interpolated; outside them the
            // nearer one's delta is used. With references 0 and 100 and deltas 10 and 30, a point
            // at 25 gets 15.
            double lo = std::min(oa, ob), hi = std::max(oa, ob);
            double dlo = oa < ob ? da : db, dhi = oa < ob ? db : da;
            if (ok <= lo)
              v = dlo;
            else if (ok >= hi)
              v = dhi;
            else
              v = dlo + (ok - lo) * (dhi - dlo) / (hi - lo);
          }
          d[k] = v;
          k = start + ((k - start + 1) % len);
        }
      }
    }
    start = end + 1;
  }
}

// Adds the deltas of the active tuples to the coordinates in place. The arrays must already
// include the phantom points, because the data counts them as points.
void GlyphVariations::apply(int g, std::vector<double>& xs, std::vector<double>& ys,
                            const std::vector<int>& contourEnds) const {
  if (g >= glyphCount_ || g < 0) return;
  std::int64_t start, end;
  if (longOffsets_) {
    start = r_.u32(offset_ + 20 + 4 * std::int64_t(g));
    end = r_.u32(offset_ + 24 + 4 * std::int64_t(g));
  } else {
    // Short offsets are stored halved.
    start = 2 * std::int64_t(r_.u16(offset_ + 20 + 2 * std::int64_t(g)));
    end = 2 * std::int64_t(r_.u16(offset_ + 22 + 2 * std::int64_t(g)));
  }
  // Equal offsets mean that the glyph has no variation data.
  if (start >= end) return;
  std::int64_t d = data_ + start;
  int tupleCount = r_.u16(d);
  std::int64_t serialized = d + r_.u16(d + 2);
  std::optional<std::vector<int>> sharedPoints;
  if (tupleCount & 0x8000) {
    // Shared point numbers stand ahead of the data of the first tuple, so the start of that data
    // moves past them.
    auto [pts, next] = points(serialized);
    sharedPoints = std::move(pts);
    serialized = next;
  }
  const std::size_t n = xs.size();
  // Each tuple infers from the coordinates before variation, so the result of one must not feed
  // into the next.
  const std::vector<double> ox = xs, oy = ys;
  std::int64_t header = d + 4;
  for (int t = 0; t < (tupleCount & 0x0FFF); ++t) {
    int dataSize = r_.u16(header);
    int tupleIndex = r_.u16(header + 2);
    std::int64_t pos = header + 4;
    std::int64_t peak;
    if (tupleIndex & 0x8000) {
      peak = pos;
      pos += 2 * std::int64_t(axisCount_);
    } else {
      peak = sharedTuples_ + 2 * std::int64_t(axisCount_) * (tupleIndex & 0x0FFF);
    }
    std::optional<std::int64_t> istart, iend;
    if (tupleIndex & 0x4000) {
      istart = pos;
      iend = pos + 2 * std::int64_t(axisCount_);
      pos += 4 * std::int64_t(axisCount_);
    }
    double s = scalar(peak, istart, iend);
    // A tuple with factor 0 is not unpacked, but the two positions at the end of the loop still
    // advance past it.
    if (s != 0) {
      std::int64_t p = serialized;
      std::optional<std::vector<int>> pts = sharedPoints;
      // A tuple's own point list replaces the shared one.
      if (tupleIndex & 0x2000) {
        auto [own, next] = points(p);
        pts = std::move(own);
        p = next;
      }
      std::int64_t m = pts ? static_cast<std::int64_t>(pts->size()) : static_cast<std::int64_t>(n);
      // The x deltas of all points come before the y deltas, so the second call continues where
      // the first stopped.
      auto [dx, p2] = deltas(p, m);
      auto [dy, p3] = deltas(p2, m);
      (void)p3;
      if (!pts) {
        for (std::size_t j = 0; j < n && static_cast<std::int64_t>(j) < m; ++j) {
          xs[j] += dx[j] * s;
          ys[j] += dy[j] * s;
        }
      } else {
        std::vector<double> ax(n, 0.0), ay(n, 0.0);
        std::vector<bool> touched(n, false);
        for (std::size_t j = 0; j < pts->size(); ++j) {
          int idx = (*pts)[j];
          if (idx < 0 || static_cast<std::size_t>(idx) >= n) continue;
          // Deltas for a point that is listed twice add up.
          ax[idx] += dx[j];
          ay[idx] += dy[j];
          touched[idx] = true;
        }
        // Composites pass no contour ends: their entries are component offsets, between which
        // nothing is interpolated.
        if (!contourEnds.empty()) {
          infer(ax, ox, touched, contourEnds);
          infer(ay, oy, touched, contourEnds);
        }
        for (std::size_t j = 0; j < n; ++j) {
          xs[j] += ax[j] * s;
          ys[j] += ay[j] * s;
        }
      }
    }
    header = pos;
    serialized += dataSize;
  }
}

// ---- glyf ----

GlyfOutlines::GlyfOutlines(const OpenTypeFont& font, std::int64_t glyf, std::int64_t loca,
                           std::optional<std::int64_t> gvar)
    : font_(font), r_(font.reader()), glyf_(glyf), loca_(loca) {
  glyphCount_ = font.glyphCount();
  longLoca_ = font.indexToLocFormat() == 1;
  // Without coordinates the font stays at its default shape, and the advance method then returns
  // nothing.
  if (gvar && !font.coordinates().empty()) variations_.emplace(r_, *gvar, font.coordinates());
}

// The table has an entry after the last glyph too, so the end of a glyph is the start of the next.
// An empty range stands for a glyph without an outline.
std::pair<std::int64_t, std::int64_t> GlyfOutlines::range(int g) const {
  if (longLoca_)
    return {r_.u32(loca_ + 4 * std::int64_t(g)), r_.u32(loca_ + 4 * std::int64_t(g) + 4)};
  return {2 * std::int64_t(r_.u16(loca_ + 2 * std::int64_t(g))),
          2 * std::int64_t(r_.u16(loca_ + 2 * std::int64_t(g) + 2))};
}

GlyphPath GlyfOutlines::outline(int g) const {
  visits_ = 0;
  stack_.clear();
  PathCommands commands;
  append(g, commands, GlyfTransform{}, 0);
  return GlyphPath(std::move(commands));
}

// Recursion has three limits: the nesting depth, a check for a glyph that contains itself, and a
// total number of visits. The last one is needed because components that repeat widely can
// multiply the work without any cycle.
void GlyfOutlines::append(int g, PathCommands& out, const GlyfTransform& t, int depth) const {
  if (g < 0 || g >= glyphCount_ || depth > 8) return;
  if (std::find(stack_.begin(), stack_.end(), g) != stack_.end()) return;
  if (++visits_ > 4096) return;
  auto [start, end] = range(g);
  if (start >= end) return;
  std::int64_t s = glyf_ + start;
  int contours = r_.i16(s);
  if (contours >= 0) {
    SimplePoints p = simplePoints(g, s, contours);
    const int nPoints = contours == 0 ? 0 : p.endPts.back() + 1;
    int first = 0;
    for (int k = 0; k < contours; ++k) {
      // End points that are not increasing would index past the points; such contours are cut.
      contour(first, std::min(p.endPts[k], nPoints - 1), p, out, t);
      first = p.endPts[k] + 1;
    }
    return;
  }
  std::vector<Component> comps = components(s);
  if (variations_) variedComponents(g, s, comps);
  stack_.push_back(g);
  // The destructor removes the glyph when a component throws as well. Since only open ancestors
  // are listed, the same component may appear several times side by side.
  struct Pop {
    std::vector<int>& s;
    ~Pop() { s.pop_back(); }
  } pop{stack_};
  for (const Component& c : comps) append(c.glyphId, out, t.then(c.transform), depth + 1);
}

// Reads the parts in file order, as the start of each depends on the length of the one before:
// contour ends, instructions, flags, x values, y values. With variations active, the coordinate
// arrays come back four entries longer than the point count.
GlyfOutlines::SimplePoints GlyfOutlines::simplePoints(int g, std::int64_t s, int c) const {
  SimplePoints p;
  p.endPts.reserve(c);
  for (int i = 0; i < c; ++i) p.endPts.push_back(static_cast<int>(r_.u16(s + 10 + 2 * i)));
  int n = c == 0 ? 0 : p.endPts.back() + 1;
  std::int64_t instructionLength = r_.u16(s + 10 + 2 * c);
  std::int64_t pos = s + 12 + 2 * std::int64_t(c) + instructionLength;
  p.flags.reserve(n);
  while (static_cast<int>(p.flags.size()) < n) {
    std::uint8_t f = static_cast<std::uint8_t>(r_.u8(pos++));
    p.flags.push_back(f);
    if (f & 0x08) {
      int repeat = r_.u8(pos++);
      // A repeat may run past the last point; the extra flags are not used.
      for (int k = 0; k < repeat; ++k) p.flags.push_back(f);
    }
  }
  p.xs.resize(n);
  p.ys.resize(n);
  double v = 0;
  for (int i = 0; i < n; ++i) {
    std::uint8_t f = p.flags[i];
    // Bit 0x02 marks a one-byte distance whose sign is bit 0x10: flag 0x12 with byte 5 moves by
    // +5, flag 0x02 by -5. Without 0x02, bit 0x10 means that the coordinate repeats and no bytes
    // are stored.
    if (f & 0x02) {
      int b = r_.u8(pos++);
      v += (f & 0x10) ? b : -b;
    } else if (!(f & 0x10)) {
      v += r_.i16(pos);
      pos += 2;
    }
    p.xs[i] = v;
  }
  // Distances in y start from 0 again, not from the last x.
  v = 0;
  for (int i = 0; i < n; ++i) {
    std::uint8_t f = p.flags[i];
    if (f & 0x04) {
      int b = r_.u8(pos++);
      v += (f & 0x20) ? b : -b;
    } else if (!(f & 0x20)) {
      v += r_.i16(pos);
      pos += 2;
    }
    p.ys[i] = v;
  }
  if (variations_) {
    withPhantoms(g, s, p.xs, p.ys);
    variations_->apply(g, p.xs, p.ys, p.endPts);
  }
  return p;
}

// Writes one closed contour of lines and quadratic curves. Two control points in a row imply an
// on-curve point halfway between them.
void GlyfOutlines::contour(int first, int last, const SimplePoints& p, PathCommands& out,
                           const GlyfTransform& t) {
  int count = last - first + 1;
  if (count < 1) return;
  auto pt = [&](int k, double& x, double& y) {
    int idx = first + ((k % count) + count) % count;
    t.map(p.xs[idx], p.ys[idx], x, y);
  };
  auto onCurve = [&](int k) { return (p.flags[first + ((k % count) + count) % count] & 1) != 0; };
  int i = -1;
  for (int k = 0; k < count; ++k)
    if (onCurve(k)) {
      i = k;
      break;
    }
  double sx, sy;
  if (i >= 0) {
    pt(i, sx, sy);
  } else {
    // With control points only, the start is the midpoint of the first two: (0, 0) and (10, 0)
    // start the contour at (5, 0).
    i = 0;
    double x0, y0, x1, y1;
    pt(0, x0, y0);
    if (count == 1) {
      sx = x0;
      sy = y0;
    } else {
      pt(1, x1, y1);
      sx = (x0 + x1) / 2;
      sy = (y0 + y1) / 2;
    }
  }
  out.push_back(PathCommand::moveTo(sx, sy));
  bool pending = false;
  double cx = 0, cy = 0;
  // Runs through `count` so that the last step returns to the point it began with.
  for (int j = 1; j <= count; ++j) {
    int k = i + j;
    double x, y;
    pt(k, x, y);
    if (onCurve(k)) {
      if (pending)
        out.push_back(PathCommand::quadTo(cx, cy, x, y));
      else
        out.push_back(PathCommand::lineTo(x, y));
      pending = false;
    } else {
      if (pending) out.push_back(PathCommand::quadTo(cx, cy, (cx + x) / 2, (cy + y) / 2));
      cx = x;
      cy = y;
      pending = true;
    }
  }
  // Reached only for contours made of control points alone; otherwise the loop ends on the
  // on-curve start point.
  if (pending) out.push_back(PathCommand::quadTo(cx, cy, sx, sy));
  out.push_back(PathCommand::closePath());
}

std::vector<GlyfOutlines::Component> GlyfOutlines::components(std::int64_t s) const {
  std::vector<Component> out;
  std::int64_t pos = s + 10;
  // Bit 0x0020 of the flags says that another component follows. The flags also decide how many
  // bytes the arguments and the scale take, so both must be consumed exactly to find the next
  // record.
  while (true) {
    int flags = r_.u16(pos);
    Component c;
    c.glyphId = r_.u16(pos + 2);
    pos += 4;
    double a1, a2;
    if (flags & 0x0001) {
      a1 = r_.i16(pos);
      a2 = r_.i16(pos + 2);
      pos += 4;
    } else {
      a1 = r_.i8(pos);
      a2 = r_.i8(pos + 1);
      pos += 2;
    }
    if (flags & 0x0008) {
      c.transform.xx = c.transform.yy = r_.f2dot14(pos);
      pos += 2;
    } else if (flags & 0x0040) {
      c.transform.xx = r_.f2dot14(pos);
      c.transform.yy = r_.f2dot14(pos + 2);
      pos += 4;
    } else if (flags & 0x0080) {
      c.transform.xx = r_.f2dot14(pos);
      c.transform.xy = r_.f2dot14(pos + 2);
      c.transform.yx = r_.f2dot14(pos + 4);
      c.transform.yy = r_.f2dot14(pos + 6);
      pos += 8;
    }
    c.argsAreXY = (flags & 0x0002) != 0;
    if (c.argsAreXY) {
      c.transform.dx = a1;
      c.transform.dy = a2;
    }
    out.push_back(c);
    if (!(flags & 0x0020)) break;
  }
  return out;
}

// For a composite, the variation data treats each component as one point whose coordinates are its
// offset, followed by the phantom points.
void GlyfOutlines::variedComponents(int g, std::int64_t s, std::vector<Component>& comps) const {
  std::vector<double> xs, ys;
  for (const Component& c : comps) {
    xs.push_back(c.transform.dx);
    ys.push_back(c.transform.dy);
  }
  withPhantoms(g, s, xs, ys);
  variations_->apply(g, xs, ys, {});
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (comps[i].argsAreXY) {
      comps[i].transform.dx = xs[i];
      comps[i].transform.dy = ys[i];
    }
}

// Appends the horizontal origin, the advance point and two vertical points, which stay at 0 here.
// With xMin 50, bearing 50 and advance 600, the first two lie at 0 and 600.
void GlyfOutlines::withPhantoms(int g, std::optional<std::int64_t> s, std::vector<double>& xs,
                                std::vector<double>& ys) const {
  double adv = font_.hmtxAdvance(g), lsb = font_.leftSideBearing(g);
  double xMin = s ? r_.i16(*s + 2) : 0;
  double left = xMin - lsb;
  xs.insert(xs.end(), {left, left + adv, 0, 0});
  ys.insert(ys.end(), {0, 0, 0, 0});
}

std::optional<double> GlyfOutlines::advance(int g) const {
  if (!variations_ || g < 0 || g >= glyphCount_) return std::nullopt;
  auto [start, end] = range(g);
  std::vector<double> xs, ys;
  if (start >= end) {
    // A glyph without an outline, such as a space, can still have a varying advance, so its
    // phantom points are varied by themselves.
    withPhantoms(g, std::nullopt, xs, ys);
    variations_->apply(g, xs, ys, {});
  } else {
    std::int64_t s = glyf_ + start;
    int contours = r_.i16(s);
    if (contours < 0) {
      std::vector<Component> comps = components(s);
      for (const Component& c : comps) {
        xs.push_back(c.transform.dx);
        ys.push_back(c.transform.dy);
      }
      withPhantoms(g, s, xs, ys);
      variations_->apply(g, xs, ys, {});
    } else {
      SimplePoints p = simplePoints(g, s, contours);
      // These coordinates already contain the phantom points and their deltas; applying the
      // variations again would count them twice.
      xs = std::move(p.xs);
    }
  }
  std::size_t n = xs.size();
  // The phantom points are the last four entries, so this is the varied advance point minus the
  // varied origin.
  return xs[n - 3] - xs[n - 4];
}

}  // namespace zeph::latex
