/*
 * Paints single icon glyphs through Pango and builds the labels the exam views share. New and
 * restyled labels both go through examLabelStyle, so equal arguments describe equal styles, and
 * tabular figures are added after the style is applied.
 */
#include "features/screens/simulations/widgets/exam/exam_view_paint.h"

#include <cairo.h>
#include <glib.h>
#include <gtkmm/label.h>
#include <pango/pangocairo.h>

#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro::exampaint {

void glyph(cairo_t* cr, char32_t codePoint, double cx, double cy, double size, Color colour,
           double angle) {
  // g_unichar_to_utf8 writes at most six bytes and no terminator; the zeroed buffer supplies the
  // end that the length -1 relies on.
  char buf[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(codePoint), buf);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_layout_set_text(layout, buf, -1);
  PangoFontDescription* desc = pango_font_description_from_string("lucide");
  // An absolute size is in device units, not points, so the font resolution does not alter it.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  cairo_save(cr);
  // Moving the origin to the centre first makes the rotation turn about (cx, cy). The save and
  // restore keep both from the caller's later drawing.
  cairo_translate(cr, cx, cy);
  if (angle != 0) cairo_rotate(cr, angle);
  canvas::setColour(cr, colour);
  // The vertical offset comes to minus half the logical height: size 16 and height 20 give -8 - 2
  // = -10.
  cairo_move_to(cr, -logical.width / 2.0, -size / 2.0 - (logical.height - size) / 2.0);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

namespace {

LabelStyle examLabelStyle(double size, int weight, Color colour, bool mono) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  if (mono) st.family = "Monospace";
  return st;
}

// Equal-width digits keep changing numbers from shifting. set_attributes replaces the whole list,
// so the existing attributes are read and extended.
void examTabular(Gtk::Label& l) {
  auto attrs = l.get_attributes();
  auto tnum = Pango::Attribute::create_attr_font_features("tnum");
  attrs.insert(tnum);
  l.set_attributes(attrs);
}

}  // namespace

Gtk::Label* label(const std::string& text, double size, int weight, Color colour, bool mono,
                  bool tabular) {
  auto* l = styledLabel(text, examLabelStyle(size, weight, colour, mono));
  if (tabular) examTabular(*l);
  return l;
}

void restyle(Gtk::Label& l, double size, int weight, Color colour, bool mono, bool tabular) {
  applyLabelStyle(l, examLabelStyle(size, weight, colour, mono));
  if (tabular) examTabular(l);
}

// The text is passed on as given; capitals must come from the caller.
Gtk::Label* caption(const std::string& text, Color colour) {
  LabelStyle st = examLabelStyle(11, 700, colour, false);
  st.letterSpacing = 1.1;
  return styledLabel(text, st);
}

}  // namespace pexaro::exampaint
