/*
 * Draws one icon as a text label: each setter stores its value and runs refresh(), which rebuilds
 * the label's text and its whole attribute list from the stored code point, size and colour.
 */
#include "core/widgets/icon_glyph.h"

#include <pangomm/attributes.h>
#include <pangomm/attrlist.h>

#include <glib.h>

namespace pexaro {

IconGlyph::IconGlyph(char32_t codePoint, double size, Color colour)
    : codePoint_(codePoint), size_(size), colour_(colour) {
  get_style_context()->add_class("icon-glyph");
  refresh();
}

void IconGlyph::setCodePoint(char32_t cp) {
  codePoint_ = cp;
  refresh();
}
void IconGlyph::setSize(double size) {
  size_ = size;
  refresh();
}
void IconGlyph::setColour(Color colour) {
  colour_ = colour;
  refresh();
}

void IconGlyph::refresh() {
  char buf[8] = {};
  // This writes at most six bytes and no terminator; the zeroed buffer ends the string.
  g_unichar_to_utf8(static_cast<gunichar>(codePoint_), buf);
  Pango::AttrList attrs;
  auto family = Pango::Attribute::create_attr_family(kFontFamily);
  attrs.insert(family);
  // Absolute units, not points: size 24 gives 24576, whatever the screen's font resolution.
  auto size = Pango::Attribute::create_attr_size_absolute(static_cast<int>(size_ * PANGO_SCALE));
  attrs.insert(size);
  // Pango's channels are 16-bit: times 257, 255 becomes 65535 and 128 becomes 32896.
  auto fg = Pango::Attribute::create_attr_foreground(static_cast<guint16>(colour_.red() * 257),
                                                     static_cast<guint16>(colour_.green() * 257),
                                                     static_cast<guint16>(colour_.blue() * 257));
  attrs.insert(fg);
  if (colour_.alpha() != 255) {
    auto alpha =
        Pango::Attribute::create_attr_foreground_alpha(static_cast<guint16>(colour_.alpha() * 257));
    attrs.insert(alpha);
  }
  set_text(buf);
  set_attributes(attrs);
}

}  // namespace pexaro
