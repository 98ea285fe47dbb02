#pragma once
// The emblem medallion (the hexagon with the achievement's icon in the middle) and the tier pill
// beside it. Both are windowless and paint themselves; the medallion keeps its painted hexagon
// until its input changes, so a scrolling grid of them only copies pixels.

#include <cairomm/surface.h>
#include <gtkmm/widget.h>

#include <optional>
#include <string_view>

#include "core/theme/palette.h"
#include "features/user/achievements/models/achievement.h"
#include "features/user/achievements/widgets/emblem_hex_painter.h"

namespace pexaro {

// The Lucide glyph of an achievement picture (achievementIconFor's names); the trophy otherwise.
char32_t achievementGlyph(std::string_view picture);

class EmblemMedallion : public Gtk::Widget {
 public:
  EmblemMedallion(double size);
  EmblemMedallion(const Achievement& achievement, double size, bool locked);
  void set(const Achievement& achievement, bool locked);
  const EmblemHexInput& input() const { return input_; }
  char32_t glyph() const { return glyph_; }
  // The icon's colour: grey when locked, else the achievement colour lifted 15 % toward white.
  static AchColor iconColour(AchColor colour, bool locked);
  // Paints the whole medallion (hexagon and icon) at the context's origin.
  static void paint(cairo_t* cr, double size, const EmblemHexInput& in, char32_t glyph,
                    AchColor iconColour);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  double size_;
  EmblemHexInput input_;
  char32_t glyph_ = 0;
  AchColor iconColour_ = palette::kTertiaryText.argb();
  bool set_ = false;
  // The hexagon as last painted, at the device scale it was painted for.
  Cairo::RefPtr<Cairo::ImageSurface> cache_;
  std::optional<EmblemHexInput> cachedFor_;
  int cachedScale_ = 0;
};

// The tier's label in upper case in a pill; compact on cards, regular in the detail.
class EmblemTierPill : public Gtk::Widget {
 public:
  EmblemTierPill(EmblemTier tier, bool compact);
  void setTier(EmblemTier tier);
  EmblemTier tier() const { return tier_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  Glib::RefPtr<Pango::Layout> layout() const;
  EmblemTier tier_;
  bool compact_;
};

}  // namespace pexaro
