/*
 * Turns an achievement into a drawn medallion and a tier into a labelled pill. set() reduces the
 * achievement to a hexagon input, a glyph and an icon colour, and asks for a redraw only if one of
 * them changed. on_draw then repaints the cached hexagon if its input, scale or pixel size
 * differs, copies it, and draws the glyph over it. The static paint() gives the same picture
 * without a widget or cache. The pill measures and draws through one layout() helper, so its
 * requested size fits its text.
 */
#include "features/user/achievements/widgets/emblem_medallion.h"

#include <gtkmm.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"

namespace pexaro {

namespace {

// Pictures of the icon map, with the Lucide glyph that shows each.
const std::vector<std::pair<std::string_view, char32_t>>& achGlyphTable() {
  // Built on first use and searched in order; several names may share one glyph, as both
  // hourglasses do.
  static const std::vector<std::pair<std::string_view, char32_t>> kTable{
      {"book", 0xE05F},  // book-open
      {"hourglass_bottom", 0xE296},
      {"hourglass_full", 0xE296},  // hourglass
      {"military_tech", 0xE36F},   // medal
      {"trophy", 0xE373},
      {"timer", 0xE1E0},
      {"watch_later", 0xE087},  // clock
      {"crown", 0xE1D6},
      {"star", 0xE176},
      {"self_improvement", 0xE21E},  // person-standing
      {"spa", 0xE2D4},               // flower-2
      {"favorite", 0xE0F2},          // heart
      {"food", 0xE354},              // pizza
      {"flame", 0xE0D2},
      {"label", 0xE17F},       // tag
      {"psychology", 0xE3C6},  // brain
      {"school", 0xE234},      // graduation-cap
      {"bolt", 0xE1B4},        // zap
      {"trending_up", 0xE191},
      {"trend", 0xE2A5},            // chart-line
      {"leaderboard", 0xE704},      // podium
      {"diamond", 0xE242},          // gem
      {"question", 0xE082},         // circle-help
      {"question_answer", 0xE568},  // message-circle-question
      {"library_books", 0xE100},    // library
      {"assignment", 0xE086},       // clipboard-list
      {"grid_view", 0xE0FF},        // layout-grid
      {"target", 0xE180},
      {"route", 0xE53E},
      {"repeat", 0xE146},
      {"calendar_month", 0xE2B9},  // calendar-days
      {"flag", 0xE0D1},
      {"timer_3", 0xE236},        // timer-reset
      {"auto_awesome", 0xE412},   // sparkles
      {"bar_chart", 0xE2A3},      // chart-column
      {"menu_book", 0xE3F1},      // book-marked
      {"local_dining", 0xE2F6},   // utensils
      {"check_circle", 0xE226},   // circle-check
      {"gps_fixed", 0xE0AC},      // crosshair
      {"verified", 0xE241},       // badge-check
      {"rocket_launch", 0xE286},  // rocket
      {"local_cafe", 0xE096},     // coffee
      {"cloud", 0xE088},
  };
  return kTable;
}

void achSetColour(cairo_t* cr, AchColor c) {
  canvas::setColour(cr, Color(c));
}

std::string achUtf8(char32_t cp) {
  // g_unichar_to_utf8 writes at most 6 bytes and no terminator, so the string is built from the
  // returned length: 0xE373 becomes the three bytes EE 8D B3.
  gchar buf[8] = {};
  const int n = g_unichar_to_utf8(static_cast<gunichar>(cp), buf);
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

char32_t achievementGlyph(std::string_view picture) {
  for (const auto& [name, cp] : achGlyphTable())
    if (name == picture) return cp;
  // The same code as "trophy", so an unknown or empty name still shows an icon.
  return 0xE373;
}

// ---- EmblemMedallion ---------------------------------------------------------------------

EmblemMedallion::EmblemMedallion(double size) : Glib::ObjectBase("EmblemMedallion"), size_(size) {
  set_has_window(false);
  set_name("emblem-medallion");
}

EmblemMedallion::EmblemMedallion(const Achievement& achievement, double size, bool locked)
    : EmblemMedallion(size) {
  set(achievement, locked);
}

void EmblemMedallion::set(const Achievement& achievement, bool locked) {
  EmblemHexInput in = EmblemHexInput::of(achievement, locked);
  const char32_t glyph = achievementGlyph(achievement.icon);
  const AchColor icon = iconColour(achievement.color, locked);
  // `set_` lets the first call through even if the values equal the defaults. The cache is not
  // dropped here: on_draw compares inputs itself, so a new glyph or icon colour alone does not
  // repaint the hexagon.
  if (set_ && in == input_ && glyph == glyph_ && icon == iconColour_) return;
  set_ = true;
  input_ = in;
  glyph_ = glyph;
  iconColour_ = icon;
  queue_draw();
}

AchColor EmblemMedallion::iconColour(AchColor colour, bool locked) {
  if (locked) return palette::kTertiaryText.argb();
  return Color::lerp(Color(colour), palette::kWhite, 0.15).withOpacity(1).argb();
}

void EmblemMedallion::paint(cairo_t* cr, double size, const EmblemHexInput& in, char32_t glyph,
                            AchColor iconColour) {
  // With false the wrapper takes a reference of its own, so the caller's `cr` survives when it is
  // released.
  auto ctx = Cairo::RefPtr<Cairo::Context>(new Cairo::Context(cr, false));
  paintEmblemHex(ctx, size, in);
  if (!glyph) return;
  auto layout = Pango::Layout::create(ctx);
  Pango::FontDescription font(IconGlyph::kFontFamily);
  font.set_absolute_size(0.34 * size * PANGO_SCALE);
  layout->set_font_description(font);
  layout->set_text(achUtf8(glyph));
  Pango::Rectangle ink, logical;
  layout->get_pixel_extents(ink, logical);
  achSetColour(cr, iconColour);
  // Centres the visible ink, not the logical box, whose side bearings would shift the icon. At
  // size 100 with ink 30 wide starting at x = 3, the origin is 35 - 3 = 32 and the ink begins at
  // 35.
  cairo_move_to(cr, (size - ink.get_width()) / 2.0 - ink.get_x(),
                (size - ink.get_height()) / 2.0 - ink.get_y());
  pango_cairo_show_layout(cr, layout->gobj());
}

bool EmblemMedallion::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!set_) return true;
  const double w = get_allocated_width(), h = get_allocated_height();
  // Follows the allocation, not size_: in 120 by 80 the side is 80 and the medallion starts at x =
  // 20.
  const double side = std::min(w, h);
  const int scale = std::max(1, get_scale_factor());
  const int px = static_cast<int>(std::ceil(side * scale));
  if (px <= 0) return true;
  // The hexagon (glow, blur and gradients) is painted once per input, then copied.
  if (!cache_ || !cachedFor_ || !(*cachedFor_ == input_) || cachedScale_ != scale ||
      cache_->get_width() != px) {
    cache_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, px, px);
    auto c = Cairo::Context::create(cache_);
    // The hexagon is painted in logical units on a surface of device pixels: a side of 96 at scale
    // 2 fills 192 pixels.
    c->scale(scale, scale);
    paintEmblemHex(c, side, input_);
    cache_->flush();
    cachedFor_ = input_;
    cachedScale_ = scale;
  }
  const double ox = (w - side) / 2, oy = (h - side) / 2;
  cr->save();
  cr->translate(ox, oy);
  // Undoes the widget's device scale, so one cached pixel lands on one screen pixel and stays
  // sharp.
  cr->scale(1.0 / scale, 1.0 / scale);
  cr->set_source(cache_, 0, 0);
  cr->paint();
  cr->restore();
  cr->save();
  cr->translate(ox, oy);
  // Drawn afresh each time in unscaled logical units, which is why neither glyph nor icon colour
  // belongs to the cache key.
  if (glyph_) {
    auto layout = create_pango_layout(achUtf8(glyph_));
    Pango::FontDescription font(IconGlyph::kFontFamily);
    font.set_absolute_size(0.34 * side * PANGO_SCALE);
    layout->set_font_description(font);
    Pango::Rectangle ink, logical;
    layout->get_pixel_extents(ink, logical);
    achSetColour(cr->cobj(), iconColour_);
    cr->move_to((side - ink.get_width()) / 2.0 - ink.get_x(),
                (side - ink.get_height()) / 2.0 - ink.get_y());
    layout->show_in_cairo_context(cr);
  }
  cr->restore();
  return true;
}

void EmblemMedallion::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // Rounded up so that a fractional size is not cut off.
  minimum = natural = static_cast<int>(std::ceil(size_));
}

void EmblemMedallion::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = static_cast<int>(std::ceil(size_));
}

// ---- EmblemTierPill ----------------------------------------------------------------------

EmblemTierPill::EmblemTierPill(EmblemTier tier, bool compact)
    : Glib::ObjectBase("EmblemTierPill"), tier_(tier), compact_(compact) {
  set_has_window(false);
  set_name("emblem-tier-pill");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
}

void EmblemTierPill::setTier(EmblemTier tier) {
  if (tier == tier_) return;
  tier_ = tier;
  // Another label may be wider, so a redraw alone would leave the old width.
  queue_resize();
}

// Made anew on each call from the current tier, for measuring and drawing alike. The const_cast is
// needed because create_pango_layout is not const, while the size vfuncs that call this are.
Glib::RefPtr<Pango::Layout> EmblemTierPill::layout() const {
  auto* self = const_cast<EmblemTierPill*>(this);
  auto layout = self->create_pango_layout(Glib::ustring(emblemTierInfo(tier_).label).uppercase());
  Pango::FontDescription font("Poppins");
  font.set_weight(Pango::WEIGHT_BOLD);
  font.set_absolute_size((compact_ ? 8.5 : 9.5) * PANGO_SCALE);
  layout->set_font_description(font);
  Pango::AttrList attrs;
  auto spacing = Pango::Attribute::create_attr_letter_spacing(static_cast<int>(0.8 * PANGO_SCALE));
  attrs.insert(spacing);
  layout->set_attributes(attrs);
  return layout;
}

bool EmblemTierPill::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  const Color c(emblemTierInfo(tier_).color);
  cairo_t* raw = cr->cobj();
  // The half-unit inset puts the 1-wide border wholly inside the allocation; fill_preserve keeps
  // this path for the stroke.
  canvas::roundedRect(raw, 0.5, 0.5, w - 1, h - 1, h / 2);
  canvas::setColour(raw, c.withOpacity(0.14));
  cairo_fill_preserve(raw);
  canvas::setColour(raw, c.withOpacity(0.4));
  cairo_set_line_width(raw, 1);
  cairo_stroke(raw);
  auto l = layout();
  int tw = 0, th = 0;
  l->get_pixel_size(tw, th);
  canvas::setColour(raw, c);
  cr->move_to((w - tw) / 2.0, (h - th) / 2.0);
  l->show_in_cairo_context(cr);
  return true;
}

void EmblemTierPill::get_preferred_width_vfunc(int& minimum, int& natural) const {
  int tw = 0, th = 0;
  layout()->get_pixel_size(tw, th);
  // Padding on both sides plus 2 for the border: text 40 wide asks for 54 when compact and 58
  // otherwise.
  minimum = natural = tw + static_cast<int>(std::ceil(2 * (compact_ ? 6 : 8))) + 2;
}

void EmblemTierPill::get_preferred_height_vfunc(int& minimum, int& natural) const {
  const double size = compact_ ? 8.5 : 9.5;
  // Derived from the font size, not the measured text, so the tiers share one height: 17 compact,
  // 20 regular.
  minimum = natural = static_cast<int>(std::ceil(1.3 * size + 2 * (compact_ ? 1.5 : 2.5))) + 2;
}

}  // namespace pexaro
