#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace pexaro {

// Registers every .ttf/.otf of the folder with fontconfig for this process. Call before the first
// widget is created (Pango caches its font list). Returns how many files were added.
int registerAppFonts(const std::string& fontsDir);

// bin/data/fonts next to the running program, or $PEXARO_DATA_DIR/fonts when that is set.
std::string defaultFontsDir();

// The family Pango actually picks for a description such as "Poppins 14" on this widget.
std::string resolvedFontFamily(Gtk::Widget& widget, const std::string& description);

// Installs the generated style sheet on the default screen and the base font settings.
void installAppTheme();

}  // namespace pexaro
