#pragma once
// The twelve cover pictures. Each paints over the backdrop and under the finish that the layering
// painter adds, from its render input alone (fixed seeds; images kept between frames hold only what
// they would paint again), so two paints of one render input give the same pixels and thumbnails
// and captures draw without a window.

#include <memory>
#include <vector>

#include "features/user/profile/cover/cover_kit.h"
#include "features/user/profile/cover/cover_palette.h"

typedef struct _cairo cairo_t;

namespace pexaro {

class CoverPainter {
 public:
  explicit CoverPainter(const ProfileCoverSpec& input) : input(input) {}
  virtual ~CoverPainter() = default;
  virtual void paint(cairo_t* cr, double w, double h) const = 0;
  bool shouldRepaint(const CoverPainter& old) const { return !old.input.sameAs(input); }

  const ProfileCoverSpec input;
};

#define PEXARO_COVER_PAINTER(Name)                                              \
  class Name : public CoverPainter {                                            \
   public:                                                                      \
    using CoverPainter::CoverPainter;                                           \
    static std::unique_ptr<CoverPainter> build(const ProfileCoverSpec& input) { \
      return std::make_unique<Name>(input);                                     \
    }                                                                           \
    void paint(cairo_t* cr, double w, double h) const override;                 \
  }

// The night sky.
PEXARO_COVER_PAINTER(OrbitasCoverPainter);
PEXARO_COVER_PAINTER(MeridianosCoverPainter);
PEXARO_COVER_PAINTER(LuaCoverPainter);
PEXARO_COVER_PAINTER(ConstelacaoCoverPainter);
// Science.
PEXARO_COVER_PAINTER(HexagonosCoverPainter);
PEXARO_COVER_PAINTER(HeliceCoverPainter);
PEXARO_COVER_PAINTER(OndasCoverPainter);
PEXARO_COVER_PAINTER(CircuitoCoverPainter);
// Paper and history.
PEXARO_COVER_PAINTER(MalhaCoverPainter);
PEXARO_COVER_PAINTER(FibonacciCoverPainter);
PEXARO_COVER_PAINTER(GabaritoCoverPainter);
PEXARO_COVER_PAINTER(TempoCoverPainter);

#undef PEXARO_COVER_PAINTER

// Measured layouts the pictures depend on, for their tests.
namespace cover_geometry {
struct Circle {
  double x, y, r;
};
// The planet of "orbitas".
Circle planet(double w, double h);
// The molecule's atoms of "hexagonos": every ring vertex once, in insertion order.
std::vector<CoverPoint> moleculeAtoms(double w, double h);
// The sunflower's seed count of "fibonacci" (before the intro's share).
int sunflowerSeeds(double w, double h);
}  // namespace cover_geometry

}  // namespace pexaro
