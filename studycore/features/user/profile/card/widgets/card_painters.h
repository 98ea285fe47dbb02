#pragma once
// The player card's league look behind its content (motif, glow, sheen, tint, vignette and inner
// frame) and the open ring around its avatar. Both are stateless and every random layout is
// seeded, so one tier always paints the same pixels.

#include "core/theme/color.h"
#include "core/user/league_skin.h"

typedef struct _cairo cairo_t;

namespace pexaro {

class CardBackdropPainter {
 public:
  explicit CardBackdropPainter(const LeagueSkin& skin) : skin_(&skin) {}
  // Fills (0, 0, w, h).
  void paint(cairo_t* cr, double w, double h) const;
  bool shouldRepaint(const CardBackdropPainter& old) const {
    return old.skin_->tier != skin_->tier;
  }
  const LeagueSkin& skin() const { return *skin_; }

 private:
  void motif(cairo_t* cr, double w, double h) const;
  const LeagueSkin* skin_;
};

class CardHaloPainter {
 public:
  explicit CardHaloPainter(Color colour) : colour_(colour) {}
  void paint(cairo_t* cr, double w, double h) const;
  bool shouldRepaint(const CardHaloPainter& old) const { return old.colour_ != colour_; }

 private:
  Color colour_;
};

}  // namespace pexaro
