/*
 * Declares how TrueType outlines are taken from a font's glyf and loca data, with gvar deltas when
 * an offset for them is given. GlyfOutlines keeps offsets into the font's reader plus an optional
 * GlyphVariations, and its private helpers hand points, component lists and an affine transform to
 * one another, with path commands as the output. GlyphVariations changes coordinate lists in
 * place, so the same xs and ys vectors hold the points before and after variation.
 */
#pragma once
// TrueType glyf/loca outlines, varied through gvar for instances.

#include <cstdint>
#include <optional>
#include <vector>

#include "zeph_latex/font/font_reader.h"
#include "zeph_latex/font/glyph_path.h"

namespace zeph::latex {

class OpenTypeFont;

struct GlyfTransform {
  // The defaults form the identity, so a transform whose fields are left alone moves nothing.
  double xx = 1, xy = 0, yx = 0, yy = 1, dx = 0, dy = 0;
  GlyfTransform then(const GlyfTransform& c) const;  // this (parent) after child c
  void map(double x, double y, double& ox, double& oy) const {
    // yx feeds the new x and xy the new y: with xx = 2, yx = 1 and dx = 10, the point (3, 4) gets
    // x = 6 + 4 + 10 = 20.
    ox = xx * x + yx * y + dx;
    oy = xy * x + yy * y + dy;
  }
};

class GlyphVariations {
 public:
  GlyphVariations(const FontReader& reader, std::int64_t offset, std::vector<double> coordinates);
  // Adds the weighted deltas to xs/ys in place (phantom points included).
  void apply(int glyph, std::vector<double>& xs, std::vector<double>& ys,
             const std::vector<int>& contourEnds) const;

  // Exposed for tests.
  double scalar(std::int64_t peak, std::optional<std::int64_t> start,
                std::optional<std::int64_t> end) const;
  std::pair<std::optional<std::vector<int>>, std::int64_t> points(std::int64_t pos) const;
  std::pair<std::vector<int>, std::int64_t> deltas(std::int64_t pos, std::int64_t count) const;
  static void infer(std::vector<double>& deltas, const std::vector<double>& coords,
                    const std::vector<bool>& touched, const std::vector<int>& contourEnds);

 private:
  // Held by reference, so the reader must outlive this object.
  const FontReader& r_;
  std::int64_t offset_;
  std::vector<double> coordinates_;
  int axisCount_;
  std::int64_t sharedTuples_;
  int glyphCount_;
  bool longOffsets_;
  std::int64_t data_;
};

class GlyfOutlines {
 public:
  GlyfOutlines(const OpenTypeFont& font, std::int64_t glyf, std::int64_t loca,
               std::optional<std::int64_t> gvar);
  GlyphPath outline(int glyph) const;
  std::optional<double> advance(int glyph) const;

 private:
  struct Component {
    int glyphId;
    GlyfTransform transform;
    bool argsAreXY;
  };
  struct SimplePoints {
    std::vector<double> xs, ys;
    std::vector<std::uint8_t> flags;
    std::vector<int> endPts;
  };
  std::pair<std::int64_t, std::int64_t> range(int glyph) const;
  void append(int glyph, PathCommands& out, const GlyfTransform& t, int depth) const;
  SimplePoints simplePoints(int glyph, std::int64_t s, int contours) const;
  std::vector<Component> components(std::int64_t s) const;
  void variedComponents(int glyph, std::int64_t s, std::vector<Component>& comps) const;
  void withPhantoms(int glyph, std::optional<std::int64_t> s, std::vector<double>& xs,
                    std::vector<double>& ys) const;
  static void contour(int first, int last, const SimplePoints& p, PathCommands& out,
                      const GlyfTransform& t);

  // The font and its reader are both references and have to stay alive as long as this object.
  const OpenTypeFont& font_;
  const FontReader& r_;
  std::int64_t glyf_, loca_;
  int glyphCount_;
  bool longLoca_;
  std::optional<GlyphVariations> variations_;
  // Mutable, so const methods can change visits_ and stack_; calls on one object share this state.
  mutable int visits_ = 0;
  mutable std::vector<int> stack_;
};

}  // namespace zeph::latex
