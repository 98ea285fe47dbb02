#pragma once
// Path builders that enclosures and synthesised glyphs share; private to the layout files.

#include "zeph_latex/layout/path_command.h"

namespace zeph::latex::shapes {

// Closed ellipse: MoveTo (cx + rx, cy), four cubic arcs (right, bottom, left, top), ClosePath.
PathCommands ellipse(double cx, double cy, double rx, double ry);
// The same shape with the rounder constant 0.5523 that the glyph constructions use.
PathCommands circle(double cx, double cy, double r);
// Rectangle from x 0 to width and y top to top + height with rounded corners.
PathCommands roundedRect(double top, double width, double height, double radius);
// One cubic quarter arc from (x0, y0) to (x1, y1); leaves horizontally when `horizontal`.
PathCommand quarter(bool horizontal, double x0, double y0, double x1, double y1);

}  // namespace zeph::latex::shapes
