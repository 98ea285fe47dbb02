#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace pexaro {

// Registers every .ttf/.otf of the folder with fontconfig for this process and makes Pango read
// its font list again. Best called before the first widget exists. Returns the files added.
int registerAppFonts(const std::string& fontsDir);

// bin/data/fonts next to the running program, or $PEXARO_DATA_DIR/fonts when that is set.
std::string defaultFontsDir();

// The family Pango actually picks for a description such as "Poppins 14" on this widget.
std::string resolvedFontFamily(Gtk::Widget& widget, const std::string& description);

// Installs the generated style sheet on the default screen and the base font settings.
void installAppTheme();

// Start-up of the UI kit once GTK runs: the app's fonts from bin/data/fonts, then the theme.
int prepareUiKit();

}  // namespace pexaro
