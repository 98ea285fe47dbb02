#pragma once
// A glyph that turns about its centre and eases to each new turn (an expand chevron that points
// up while its section is open), through the motion rule. Header only: it is a few lines over
// GlyphIcon and LookMotion.

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>

#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"

namespace pexaro {

class TurningGlyph : public GlyphIcon {
 public:
  // `turns` is where it starts: 0 upright, 0.5 half a turn.
  TurningGlyph(char32_t codePoint, double size, Color colour, std::chrono::milliseconds duration,
               double turns = 0)
      : GlyphIcon(codePoint, size, colour),
        turn_(LookMotion::attach(*this, "turn", duration, curves::easeInOut, turns)) {}
  // One rebuilt with its view: it starts from what `memory` last showed under `key`.
  TurningGlyph(char32_t codePoint, double size, Color colour, std::chrono::milliseconds duration,
               const LookMemory& memory, const std::string& key, double turns)
      : GlyphIcon(codePoint, size, colour),
        turn_(LookMotion::remembered(*this, "turn", duration, curves::easeInOut, memory, key,
                                     turns)) {}
  void setTurns(double turns) { turn_.setTarget(turns); }
  LookMotion& turn() { return turn_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    cr->save();
    cr->translate(w / 2, h / 2);
    cr->rotate(turn_.value() * 2 * std::numbers::pi);
    cr->translate(-w / 2, -h / 2);
    GlyphIcon::on_draw(cr);
    cr->restore();
    return true;
  }

 private:
  LookMotion& turn_;
};

}  // namespace pexaro
