#pragma once

#include <glibmm/refptr.h>

#include <string>

namespace Gtk {
class CssProvider;
class Widget;
}  // namespace Gtk

namespace pexaro {

// Registers every .ttf/.otf of the folder with fontconfig for this process and makes Pango read
// its font list again. Best called before the first widget exists. Returns the files added.
int registerAppFonts(const std::string& fontsDir);

// bin/data/fonts next to the running program, or $PEXARO_DATA_DIR/fonts when that is set.
std::string defaultFontsDir();

// The family Pango actually picks for a description such as "Poppins 14" on this widget.
std::string resolvedFontFamily(Gtk::Widget& widget, const std::string& description);

// Loads CSS into the provider; a sheet with errors is logged and keeps the rules GTK could read.
// Never throws. True when the whole sheet loaded.
bool loadStyleSheet(const Glib::RefPtr<Gtk::CssProvider>& provider, const std::string& css);

// Installs the generated style sheet on the default screen and the base font settings.
void installAppTheme();

// Start-up of the UI kit once GTK runs: the guard for exceptions out of signal handlers, the
// app's fonts from bin/data/fonts, then the theme.
int prepareUiKit();

}  // namespace pexaro
