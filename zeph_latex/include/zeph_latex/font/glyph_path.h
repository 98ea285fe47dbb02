#pragma once
// A glyph outline in font units (y up) with its lazily computed tight bounds.

#include <optional>
#include <string>
#include <vector>

#include "zeph_latex/layout/path_command.h"

namespace zeph::latex {

struct GlyphBounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string toString() const;
  bool operator==(const GlyphBounds&) const = default;
};

class GlyphPath {
 public:
  GlyphPath() = default;
  explicit GlyphPath(PathCommands commands) : commands_(std::move(commands)) {}

  const PathCommands& commands() const { return commands_; }
  const GlyphBounds& bounds() const;
  bool empty() const { return commands_.empty(); }

  // Parameters t in (0, 1) where the cubic's derivative vanishes (a double root twice).
  static std::vector<double> cubicExtrema(double p0, double p1, double p2, double p3);

 private:
  GlyphBounds computeBounds() const;
  PathCommands commands_;
  mutable std::optional<GlyphBounds> bounds_;
};

}  // namespace zeph::latex
