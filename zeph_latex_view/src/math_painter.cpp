/*
 * Measures text with Pango and paints laid-out formulas with cairo. Item coordinates are in em;
 * paint() multiplies them by fontSize and adds the origin. Measuring and painting both get their
 * text from buildParagraph, so direction and font are chosen the same way. Glyphs are first tried
 * as font text through GlyphText and otherwise gathered as outlines in a batch, which is filled
 * before anything else is drawn so that items keep their stacking order. Measurements and text
 * layouts are cached, with the least recently used dropped first.
 */
#include "zeph_latex_view/math_painter.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/opentype_font.h"
#include "zeph_latex/layout/items.h"
#include "zeph_latex_view/pixel_grid.h"

namespace zeph::latex {

namespace {

std::string utf8(const std::u16string& s) {
  gchar* c = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(s.data()),
                             static_cast<glong>(s.size()), nullptr, nullptr, nullptr);
  // Text that is not valid UTF-16, such as a lone surrogate, converts to null and is treated as
  // empty.
  std::string out = c ? c : "";
  g_free(c);
  return out;
}

void setColor(cairo_t* cr, std::uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0,
                        (argb & 255) / 255.0, ((argb >> 24) & 255) / 255.0);
}

void appendPath(cairo_t* cr, const PathCommands& cmds) {
  for (const auto& c : cmds) {
    switch (c.kind) {
      case PathCommand::Kind::MoveTo:
        cairo_move_to(cr, c.p[0], c.p[1]);
        break;
      case PathCommand::Kind::LineTo:
        cairo_line_to(cr, c.p[0], c.p[1]);
        break;
      case PathCommand::Kind::QuadTo: {
        double x0 = 0, y0 = 0;
        if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
        // Cairo has only cubic curves, so each control point goes two thirds of the way from an
        // end point to the quadratic's control point. From (0,0) over (3,3) to (6,0) the cubic
        // uses (2,2) and (4,2).
        cairo_curve_to(cr, x0 + 2.0 / 3 * (c.p[0] - x0), y0 + 2.0 / 3 * (c.p[1] - y0),
                       c.p[2] + 2.0 / 3 * (c.p[0] - c.p[2]), c.p[3] + 2.0 / 3 * (c.p[1] - c.p[3]),
                       c.p[2], c.p[3]);
        break;
      }
      case PathCommand::Kind::CubicTo:
        cairo_curve_to(cr, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
        break;
      case PathCommand::Kind::ClosePath:
        cairo_close_path(cr);
        break;
    }
  }
}

// Recognises pieces of one stretched symbol: neighbouring mirrorable glyphs whose info is equal.
// paint() keeps these as outlines in a shared fill, because pieces painted one by one would blend
// twice where they overlap in a translucent colour.
bool isAssemblyPart(const std::vector<DisplayItem>& items, std::size_t i) {
  auto g = items[i].as<GlyphItem>();
  if (!g || !g->mirrorable) return false;
  auto joins = [&](std::size_t j) {
    auto o = items[j].as<GlyphItem>();
    return o && o->mirrorable && items[j].info == items[i].info;
  };
  return (i > 0 && joins(i - 1)) || (i + 1 < items.size() && joins(i + 1));
}

}  // namespace

PangoTextShaper::PangoTextShaper(MathTextFonts fonts) : fonts_(std::move(fonts)) {
  cairo_font_options_t* o = cairo_font_options_create();
  // With metrics hinting off, widths grow in proportion to the size, which lets shape() measure at
  // one size for all.
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  // The base direction belongs to the context, so there is one context for each direction and a
  // layout picks its own when it is created.
  for (PangoContext** c : {&context_, &rtlContext_}) {
    *c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_font_options(*c, o);
  }
  cairo_font_options_destroy(o);
  pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);
  pango_context_set_base_dir(rtlContext_, PANGO_DIRECTION_RTL);
}

PangoTextShaper::~PangoTextShaper() {
  g_object_unref(context_);
  g_object_unref(rtlContext_);
}

// The caller owns the returned layout: shape() releases it after measuring, while MathPainter
// keeps it in its cache.
PangoLayout* PangoTextShaper::buildParagraph(const std::u16string& text, const TextFont& font,
                                             double size, std::optional<bool> rtl) {
  // Measuring and painting use one direction rule: the given one, else the first strong
  // character's (Pango's own guess would differ for U+FEFF and for some symbols).
  const bool right = rtl ? *rtl : isRtlText(text);
  PangoLayout* l = pango_layout_new(right ? rtlContext_ : context_);
  auto desc = pango_font_description_from_string(fonts_.pangoDescription(font, size).c_str());
  // Replaces the size from the description string with an absolute one, so no screen resolution
  // comes in: 12.5 becomes 12800 Pango units.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  if (font.smallCaps) pango_font_description_set_variant(desc, PANGO_VARIANT_SMALL_CAPS);
  pango_layout_set_font_description(l, desc);
  pango_font_description_free(desc);
  // A line break in the text is shown as a character instead of starting a second line.
  pango_layout_set_single_paragraph_mode(l, TRUE);
  pango_layout_set_auto_dir(l, FALSE);
  std::string s = utf8(text);
  pango_layout_set_text(l, s.c_str(), static_cast<int>(s.size()));
  return l;
}

ShapedText PangoTextShaper::shape(const std::u16string& text, const TextFont& font) {
  std::u16string key = text;
  key += static_cast<char16_t>(font.hash());
  if (auto it = index_.find(key); it != index_.end()) {
    // Splicing moves the entry to the front without invalidating iterators, so those stored in
    // index_ stay good.
    recent_.splice(recent_.begin(), recent_, it->second);
    return it->second->second;
  }
  // Everything is measured at size 100 and divided by it, so results are in em: a width of 250
  // becomes 2.5.
  constexpr double ref = 100;
  PangoLayout* l = buildParagraph(text, font, ref, std::nullopt);
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  // Line height 1.0: the run's line is one em tall, split between ascent and descent in the
  // proportion of the font's own metrics (Pango's line box would be the font's full extent).
  auto desc = pango_font_description_from_string(fonts_.pangoDescription(font, ref).c_str());
  pango_font_description_set_absolute_size(desc, ref * PANGO_SCALE);
  PangoFontMetrics* m = pango_context_get_metrics(context_, desc, nullptr);
  pango_font_description_free(desc);
  double ascent = pango_font_metrics_get_ascent(m), descent = pango_font_metrics_get_descent(m);
  pango_font_metrics_unref(m);
  // Scales the two so that they add up to one em: 90 and 30 become 75 and 25, stored as 0.75 and
  // 0.25. A font reporting no height gets 0.8 and 0.2.
  if (ascent + descent > 0) {
    const double total = ascent + descent;
    ascent = ascent / total * ref;
    descent = descent / total * ref;
  } else {
    ascent = 0.8 * ref;
    descent = 0.2 * ref;
  }
  ShapedText out{logical.width / double(PANGO_SCALE) / ref, ascent / ref, descent / ref};
  g_object_unref(l);
  recent_.emplace_front(key, out);
  index_.emplace(std::move(key), recent_.begin());
  if (index_.size() > kCacheLimit) {
    index_.erase(recent_.back().first);
    recent_.pop_back();
  }
  return out;
}

std::size_t MathPainter::KeyHash::operator()(const Key& k) const {
  return std::hash<std::u16string>()(k.text) ^ (k.font * 131) ^ std::hash<double>()(k.size) * 7 ^
         k.color * 31 ^ static_cast<std::size_t>(k.rtl + 1);
}

MathPainter::MathPainter(PangoTextShaper& shaper) : shaper_(shaper) {
  registerZephLatexLicenses();
}

MathPainter::~MathPainter() {
  // The list owns one reference per layout; paragraphs_ holds only iterators into it.
  for (auto& [k, l] : order_) g_object_unref(l);
}

// Returns a borrowed layout, which a later call may evict and free, so it has to be used before
// the next one. The most recently used entry is at the back, the reverse of the order in shape().
PangoLayout* MathPainter::paragraph(const Key& key, const TextFont& font) {
  if (auto it = paragraphs_.find(key); it != paragraphs_.end()) {
    order_.splice(order_.end(), order_, it->second);
    return it->second->second;
  }
  if (order_.size() >= kParagraphLimit) {
    g_object_unref(order_.front().second);
    // The key is read from the list node, so the map entry has to go before the node does.
    paragraphs_.erase(order_.front().first);
    order_.pop_front();
  }
  std::optional<bool> rtl;
  // A negative value means the direction was not given; rtl stays empty and buildParagraph decides
  // from the text.
  if (key.rtl >= 0) rtl = key.rtl == 1;
  PangoLayout* l = shaper_.buildParagraph(key.text, font, key.size, rtl);
  order_.emplace_back(key, l);
  paragraphs_[key] = std::prev(order_.end());
  return l;
}

// Paints in list order, so later items cover earlier ones. An item without a colour of its own
// takes the given one, and emboldening is in em. The context's current path is discarded, and its
// colour and line settings are left changed.
void MathPainter::paint(cairo_t* cr, double ox, double oy, const std::vector<DisplayItem>& items,
                        std::uint32_t color, double dpr, double emboldening, double fontSize) {
  PixelGrid grid{dpr};
  // The open outline batch: glyphs of one font, colour and flip share one fill.
  struct Batch {
    const MathFont* font;
    std::uint32_t color;
    bool flip;
  };
  std::optional<Batch> batch;
  auto flush = [&] {
    if (!batch) return;
    setColor(cr, batch->color);
    // The stroke is centred on the outline, so each edge grows by half its width: 0.04 at font
    // size 20 is a 0.8 line, adding 0.4 per side.
    if (emboldening > 0) {
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, emboldening * fontSize);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
    batch.reset();
  };
  // A path left over from the caller would otherwise become part of the first fill.
  cairo_new_path(cr);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    std::uint32_t c = item.color ? item.color->argb : color;
    if (auto g = item.as<GlyphItem>()) {
      if (!g->font) continue;
      double upem = g->font->font().unitsPerEm();
      double s = g->scale * fontSize / upem;
      // Font units have y up and the page has y down, hence the negative s. With 1000 units per
      // em, scale 1 and font size 20, s is 0.02.
      Affine place{s, 0, 0, -s, ox + g->x * fontSize, oy + g->y * fontSize};
      // Mirrors the glyph inside its own advance: for an advance of 10 at x 50, the left edge
      // moves to 60 and the right edge to 50.
      if (g->flip) {
        place.a = -s;
        place.tx += g->advance() * fontSize;
      }
      // Emboldening strokes the outline, which glyph text does not offer, so only unemboldened
      // glyphs go this way. The open batch is painted first to keep it below this glyph.
      if (emboldening == 0 && !isAssemblyPart(items, i)) {
        if (batch) flush();
        if (glyphText_.draw(cr, *g->font, g->glyph, place, c)) {
          ++textGlyphs;
          continue;
        }
      }
      // A fill has one colour, and flipped outlines wind the other way round, so overlapping a
      // normal one in the same fill could cancel out and leave a hole.
      if (batch && (batch->font != g->font || batch->color != c || batch->flip != g->flip)) flush();
      if (!batch) batch = Batch{g->font, c, g->flip};
      auto outline = g->font->outline(g->glyph);
      // A glyph without an outline adds nothing to the path but is still counted.
      if (outline) {
        cairo_save(cr);
        cairo_matrix_t m{place.a, place.b, place.c, place.d, place.tx, place.ty};
        cairo_transform(cr, &m);
        appendPath(cr, outline->commands());
        cairo_restore(cr);  // the path stays in device space
      }
      ++outlineGlyphs;
      continue;
    }
    flush();
    setColor(cr, c);
    if (auto r = item.as<RectItem>()) {
      auto h = grid.snapBand(r->x * fontSize + ox, r->width * fontSize);
      auto v = grid.snapBand(r->y * fontSize + oy, r->height * fontSize);
      cairo_rectangle(cr, h.start, v.start, h.width, v.width);
      cairo_fill(cr);
    } else if (auto l = item.as<LineItem>()) {
      double x1 = l->x1 * fontSize + ox, y1 = l->y1 * fontSize + oy;
      double x2 = l->x2 * fontSize + ox, y2 = l->y2 * fontSize + oy;
      double w = l->thickness * fontSize, stroke = w;
      // A line's coordinates run along its middle while snapBand takes an edge, so half the
      // thickness is subtracted before and half the snapped width added after. Slanted lines are
      // not snapped.
      if (y1 == y2) {
        auto b = grid.snapBand(y1 - w / 2, w);
        stroke = b.width;
        y1 = y2 = b.start + b.width / 2;
      } else if (x1 == x2) {
        auto b = grid.snapBand(x1 - w / 2, w);
        stroke = b.width;
        x1 = x2 = b.start + b.width / 2;
      }
      cairo_set_line_width(cr, stroke);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      if (!l->dashed) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
      } else {
        double L = std::hypot(x2 - x1, y2 - y1);
        // A thickness of zero would make the step below zero and the loop endless.
        if (L > 0 && w > 0) {
          double ux = (x2 - x1) / L, uy = (y2 - y1) / L;
          // Dashes and gaps are both four thicknesses long, and the last dash is cut at the end: a
          // line of length 10w gets dashes from 0 to 4w and from 8w to 10w.
          for (double t = 0; t < L; t += 8 * w) {
            double e = std::min(t + 4 * w, L);
            cairo_move_to(cr, x1 + ux * t, y1 + uy * t);
            cairo_line_to(cr, x1 + ux * e, y1 + uy * e);
          }
        }
      }
      cairo_stroke(cr);
    } else if (auto t = item.as<TextItem>()) {
      cairo_save(cr);
      if (t->reflected) {
        // Mirrors about the middle of the run, so the text keeps the space it was given.
        double cx = (t->x + t->width / 2) * fontSize + ox;
        cairo_translate(cr, cx, 0);
        cairo_scale(cr, -1, 1);
        cairo_translate(cr, -cx, 0);
      }
      if (t->font.slanted) {
        double px = t->x * fontSize + ox, py = t->y * fontSize + oy;
        cairo_translate(cr, px, py);
        // Leans the text by a sixth around its start on the baseline. As y grows downwards, a
        // point 12 above the baseline moves 2 to the right, and the baseline itself stays put.
        cairo_matrix_t shear{1, 0, -1.0 / 6, 1, 0, 0};
        cairo_transform(cr, &shear);
        cairo_translate(cr, -px, -py);
      }
      int rtl = t->rtl ? (*t->rtl ? 1 : 0) : -1;
      PangoLayout* p = paragraph({t->text, t->font.hash(), t->size * fontSize, c, rtl}, t->font);
      double base = pango_layout_get_baseline(p) / double(PANGO_SCALE);
      // Pango draws from the top of the layout, so the baseline is subtracted: with y at 40 and a
      // baseline of 15 the layout starts at 25.
      cairo_move_to(cr, t->x * fontSize + ox, t->y * fontSize + oy - base);
      setColor(cr, c);
      pango_cairo_show_layout(cr, p);
      cairo_restore(cr);
      // cairo_restore does not bring back the path, so the current point set for the text is
      // cleared before the next outline batch.
      cairo_new_path(cr);
    } else if (auto pi = item.as<PathItem>()) {
      if (pi->source && pi->source->font) {
        // The source transform works in em, so it is applied first and then scaled and moved to
        // the page. If the glyph cannot be drawn as text, the item's own commands are used below.
        Affine t = Affine{fontSize, 0, 0, fontSize, ox, oy}.times(pi->source->transform);
        if (glyphText_.draw(cr, *pi->source->font, pi->source->glyph, t, c)) {
          ++textGlyphs;
          continue;
        }
      }
      if (!pi->commands) continue;
      cairo_save(cr);
      cairo_translate(cr, ox, oy);
      cairo_scale(cr, fontSize, fontSize);
      appendPath(cr, *pi->commands);
      // The scale applies only while the path is built; undone here, it does not also multiply the
      // stroke width set below.
      cairo_restore(cr);
      // Filling and stroking both preserve the path so that an item can have either or both; it is
      // then dropped explicitly.
      if (pi->fill) cairo_fill_preserve(cr);
      if (pi->stroke) {
        cairo_set_line_width(cr, *pi->stroke * fontSize);
        cairo_stroke_preserve(cr);
      }
      cairo_new_path(cr);
    } else if (auto im = item.as<ImageItem>()) {
      // An image is shown as a thin frame at a fixed 30 percent opacity, whatever the alpha of the
      // colour; its line width does not follow the font size.
      cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                            (c & 255) / 255.0, 0.3);
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, im->x * fontSize + ox, im->y * fontSize + oy, im->width * fontSize,
                      im->height * fontSize);
      cairo_stroke(cr);
    }
  }
  // A list that ends with outline glyphs leaves a batch open, which would otherwise not be
  // painted.
  flush();
}

}  // namespace zeph::latex
