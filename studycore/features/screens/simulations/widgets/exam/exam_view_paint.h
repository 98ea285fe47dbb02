#pragma once
// Drawing helpers shared by the exam's views: a Lucide glyph painted straight on a Cairo
// context (cells, chevrons) and the label styles the views repeat.

#include <string>

#include "core/theme/color.h"

typedef struct _cairo cairo_t;

namespace Gtk {
class Label;
}

namespace pexaro::exampaint {

// The glyph's em box centred on (cx, cy), turned by `angle` radians about that centre.
void glyph(cairo_t* cr, char32_t codePoint, double cx, double cy, double size, Color colour,
           double angle = 0);

// A Poppins label; `mono` takes the monospaced face, `tabular` tabular figures.
Gtk::Label* label(const std::string& text, double size, int weight, Color colour, bool mono = false,
                  bool tabular = false);
void restyle(Gtk::Label& label, double size, int weight, Color colour, bool mono = false,
             bool tabular = false);
// The small upper-case headers of the panel ("PROGRESSO").
Gtk::Label* caption(const std::string& text, Color colour);

}  // namespace pexaro::exampaint
