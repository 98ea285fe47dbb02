// Plane geometry of diagram arrows: rays, curves, trimming, offsets, dashes, cuts and tips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "layout/diagram_geometry.h"

using namespace zeph::latex;
using namespace zeph::latex::geom;

namespace geometrytest {

constexpr double kEps = 1e-9;

void expectPoint(Point p, double x, double y, double eps = kEps) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

// "M0,0 L0.3,0 ..." for compact comparisons.
std::string text(const PathCommands& cmds) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  for (const PathCommand& c : cmds) {
    if (out.tellp() > 0) out << ' ';
    out << "MLQCZ"[static_cast<int>(c.kind)];
    for (int i = 0; i < c.pointCount(); ++i)
      out << (i ? " " : "") << std::round(c.p[2 * i] * 1e6) / 1e6 << ','
          << std::round(c.p[2 * i + 1] * 1e6) / 1e6;
  }
  return out.str();
}

TEST(DiagramGeometry, VectorsAndBorderExits) {
  expectPoint(unit({0, 0}), 1, 0);
  expectPoint(unit({3, 4}), 0.6, 0.8);
  expectPoint(left({1, 0}), 0, -1);  // y grows downward: left of travel to the right is up
  const Rect r{-1, -2, 3, 2};
  expectPoint(border({0, 0}, {1, 0}, r), 3, 0);
  expectPoint(border({0, 0}, {-1, 0}, r), -1, 0);
  expectPoint(border({0, 0}, unit({1, 1}), r), 2, 2);  // the bottom edge comes first
  expectPoint(border({0, 0}, {1e-10, -1e-10}, r), 0, 0);
  // An origin outside, moving away from the rectangle, stays where it is.
  expectPoint(border({5, 0}, {1, 0}, r), 5, 0);
}

TEST(DiagramGeometry, CurvesFlattenAndTangents) {
  const Curve straight = Curve::line({0, 0}, {3, 0});
  EXPECT_TRUE(straight.straight());
  ASSERT_EQ(straight.flatten().size(), 2u);

  const Curve bent{{0, 0}, {1, -1}, {2, -1}, {3, 0}};
  EXPECT_FALSE(bent.straight());
  const Polyline f = bent.flatten();
  ASSERT_EQ(f.size(), 41u);
  expectPoint(f.front(), 0, 0);
  expectPoint(f.back(), 3, 0);
  expectPoint(f[20], 1.5, -0.75);  // B(1/2) of the symmetric arc
  expectPoint(f[10], bent.at(0.25).x, bent.at(0.25).y);
  expectPoint(bent.tangent(0), std::sqrt(0.5), -std::sqrt(0.5));
  expectPoint(bent.tangent(0.5), 1, 0);
  // A vanishing derivative falls back on the chord.
  const Curve cusp{{0, 0}, {0, 0}, {4, 3}, {4, 3}};
  expectPoint(cusp.tangent(0), 0.8, 0.6);
}

TEST(DiagramGeometry, TrimAndOffset) {
  const Polyline p{{0, 0}, {1, 0}, {1, 1}};
  const Polyline t = trimPolyline(p, 0.5, 0.25);
  ASSERT_EQ(t.size(), 3u);
  expectPoint(t[0], 0.5, 0);
  expectPoint(t[1], 1, 0);
  expectPoint(t[2], 1, 0.75);
  // Cutting the vertex away drops it.
  EXPECT_EQ(trimPolyline(p, 1.2, 0.1).size(), 2u);
  EXPECT_TRUE(trimPolyline(p, 1, 1).empty());
  EXPECT_TRUE(trimPolyline({{0, 0}, {0, 0}}, 0, 0).empty());

  const Polyline o = offsetPolyline(p, 0.1);
  ASSERT_EQ(o.size(), 3u);
  expectPoint(o[0], 0, -0.1);
  expectPoint(o[2], 1.1, 1);
  // The inner point moves along the normal of the chord through its neighbours.
  expectPoint(o[1], 1 + 0.1 * std::sqrt(0.5), -0.1 * std::sqrt(0.5));
  // A zero-length polyline moves by the normal of (1, 0).
  expectPoint(offsetPolyline({{2, 2}, {2, 2}}, 1)[0], 2, 1);
}

TEST(DiagramGeometry, DashesWalkAcrossVertices) {
  EXPECT_EQ(text(dashed({{0, 0}, {1, 0}}, 0.3, 0.2)), "M0,0 L0.3,0 M0.5,0 L0.8,0");
  // The second dash runs around the corner as one stroke.
  const PathCommands corner = dashed({{0, 0}, {1, 0}, {1, 1}}, 0.6, 0.2);
  EXPECT_EQ(text(corner), "M0,0 L0.6,0 M0.8,0 L1,0 L1,0.4 M1,0.6 L1,1");
  EXPECT_EQ(text(polyline({{0, 0}, {1, 2}})), "M0,0 L1,2");
}

TEST(DiagramGeometry, DegenerateDashPatternsNeverLoop) {
  const Polyline line{{0, 0}, {10, 0}};
  struct Case {
    double dash, gap;
    std::size_t commands;
  } cases[] = {
      {0, 0, 0},        // no ink, no progress: nothing
      {1e-10, 0, 2},    // ink without progress: solid
      {-1, -1, 0},      // negative lengths count as 0
      {1e-6, 1e-6, 2},  // millions of dashes: drawn solid
  };
  for (const Case& c : cases)
    EXPECT_EQ(dashed(line, c.dash, c.gap).size(), c.commands) << c.dash << " " << c.gap;
  // A NaN dash counts as 0: dots of no length, every coordinate finite.
  for (const PathCommand& k : dashed(line, std::numeric_limits<double>::quiet_NaN(), 0.5))
    EXPECT_TRUE(std::isfinite(k.p[0]) && std::isfinite(k.p[1]));
  EXPECT_TRUE(dashed({}, 1, 1).empty());
}

TEST(DiagramGeometry, Crossings) {
  const auto xs = crossings({{0, 0}, {2, 2}}, {{0, 2}, {2, 0}});
  ASSERT_EQ(xs.size(), 1u);
  expectPoint(xs[0].at, 1, 1);
  EXPECT_NEAR(xs[0].sine, 1, kEps);
  EXPECT_TRUE(crossings({{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}).empty());  // parallel, overlapping
  EXPECT_TRUE(crossings({{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}).empty());
  const auto shallow = crossings({{0, 0}, {4, 0}}, {{0, -1}, {4, 1}});
  ASSERT_EQ(shallow.size(), 1u);
  EXPECT_NEAR(shallow[0].sine, 2 / std::sqrt(20.0), kEps);
}

TEST(DiagramGeometry, CuttingAndThinning) {
  const Polyline line{{0, 0}, {1, 0}};
  EXPECT_EQ(cutPolyline(line, {}, {}).front().size(), 2u);

  const auto pieces = cutPolyline(line, {}, {{{0.5, 0}, 0.1}});
  ASSERT_EQ(pieces.size(), 2u);
  ASSERT_EQ(pieces[0].size(), 2u);
  expectPoint(pieces[0][0], 0, 0);
  EXPECT_NEAR(pieces[0][1].x, 0.4, 0.011);
  EXPECT_NEAR(pieces[1][0].x, 0.6, 0.011);
  expectPoint(pieces[1][1], 1, 0);

  // A rectangle over the start leaves one piece; one over everything leaves none.
  EXPECT_EQ(cutPolyline(line, {{-1, -1, 0.3, 1}}, {}).size(), 1u);
  EXPECT_TRUE(cutPolyline(line, {{-1, -1, 2, 1}}, {}).empty());
  // A gap that leaves a single sample at the end drops that run.
  EXPECT_EQ(cutPolyline(line, {}, {{{0.5, 0}, 0.505}}).size(), 0u);

  // Curved bodies are thinned back: every k-th sample, k = n / 40.
  Polyline curve;
  for (int i = 0; i <= 40; ++i) curve.push_back({i / 40.0, std::sin(i / 40.0)});
  const auto bent = cutPolyline(curve, {}, {{{0.5, std::sin(0.5)}, 0.05}});
  ASSERT_EQ(bent.size(), 2u);
  for (const Polyline& p : bent) EXPECT_LT(p.size(), 80u);

  Polyline many(200), fortyOne(41);
  for (int i = 0; i < 200; ++i) many[i] = {static_cast<double>(i), 0};
  EXPECT_EQ(thin(fortyOne).size(), 41u);
  const Polyline thinned = thin(many);
  ASSERT_EQ(thinned.size(), 41u);  // every fifth and the last
  EXPECT_EQ(thinned[1].x, 5);
  EXPECT_EQ(thinned.back().x, 199);
  EXPECT_EQ(thin({{0, 0}, {1, 1}, {2, 2}}).size(), 3u);
}

TEST(DiagramGeometry, ArrowTipsAndBodyCuts) {
  const Point p{10, 0}, u{1, 0};
  // Head of 0.25 x 0.19: barbs behind the point, above and below the line.
  const auto head = tip(DiagramTip::arrow, p, u, false, 0.25, 0.19);
  ASSERT_EQ(head.size(), 1u);
  EXPECT_EQ(text(head[0]), "M9.75,-0.19 Q9.875,-0.057 10,0 Q9.875,0.057 9.75,0.19");
  const auto two = tip(DiagramTip::twoHeads, p, u, false, 0.25, 0.19);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[1][1].p[2], 10 - 0.55 * 0.25, kEps);
  EXPECT_TRUE(tip(DiagramTip::none, p, u, false, 0.25, 0.19).empty());

  // A harpoon keeps its upper barb at the head and its lower one at a tail.
  const auto harpoonHead = tip(DiagramTip::harpoon, p, u, false, 0.25, 0.19);
  EXPECT_EQ(text(harpoonHead[0]), "M9.75,-0.19 Q9.875,-0.057 10,0");
  const auto harpoonTail = tip(DiagramTip::harpoon, p, u, false, 0.25, 0.19, true);
  EXPECT_EQ(text(harpoonTail[0]), "M10,0 Q9.875,0.057 9.75,0.19");

  const auto barSingle = tip(DiagramTip::bar, p, u, false, 0.25, 0.19);
  EXPECT_NEAR(barSingle[0][0].p[1], -0.8 * 0.19, kEps);
  const auto barDouble = tip(DiagramTip::bar, p, u, true, 0.3, 0.3);
  EXPECT_NEAR(barDouble[0][0].p[1], -0.3, kEps);

  // A hook bulges forward; at a tail it turns to the other side.
  const auto hookHead = tip(DiagramTip::hook, p, u, false, 0.25, 0.2);
  const auto hookTail = tip(DiagramTip::hook, p, u, false, 0.25, 0.2, true);
  EXPECT_NEAR(hookHead[0].back().p[4], 10, kEps);
  EXPECT_NEAR(hookHead[0].back().p[5], -0.2, kEps);
  EXPECT_NEAR(hookTail[0].back().p[5], 0.2, kEps);
  EXPECT_NEAR(hookHead[0][1].p[4], 10.1, kEps);  // the bulge reaches r = b/2 ahead

  EXPECT_DOUBLE_EQ(tipCut(DiagramTip::arrow, false, 0.25, 0.19, 0, 0.04), 0.04);
  EXPECT_DOUBLE_EQ(tipCut(DiagramTip::arrow, true, 0.3, 0.3, 0.1, 0.04), 0.14 / 0.6);
  EXPECT_DOUBLE_EQ(tipCut(DiagramTip::hook, true, 0.3, 0.3, 0.1, 0.04), 0);
  EXPECT_DOUBLE_EQ(tipCut(DiagramTip::arrow, true, 0.3, 0, 0.1, 0.04), 0.04);
}

}  // namespace geometrytest
