#pragma once

#include <gtkmm/label.h>

#include "core/theme/color.h"

namespace pexaro {

// One glyph of the Lucide icon font, addressed by code point (U+E000 range).
class IconGlyph : public Gtk::Label {
 public:
  static constexpr const char* kFontFamily = "lucide";

  explicit IconGlyph(char32_t codePoint, double size = 24, Color colour = Color(0xFFFFFFFF));
  void setCodePoint(char32_t codePoint);
  void setSize(double size);
  void setColour(Color colour);
  char32_t codePoint() const { return codePoint_; }

 private:
  void refresh();
  char32_t codePoint_;
  double size_;
  Color colour_;
};

}  // namespace pexaro
