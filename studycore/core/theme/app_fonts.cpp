#include "core/theme/app_fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtkmm.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdlib>
#include <filesystem>

#include "core/log/callback_guard.h"
#include "core/log/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/wheel_rules.h"

namespace pexaro {

namespace fs = std::filesystem;

int registerAppFonts(const std::string& fontsDir) {
  std::error_code ec;
  if (!fs::is_directory(fontsDir, ec)) return 0;
  FcConfig* config = FcConfigGetCurrent();
  int added = 0;
  for (const auto& entry : fs::directory_iterator(fontsDir, ec)) {
    const auto ext = entry.path().extension().string();
    if (ext != ".ttf" && ext != ".otf") continue;
    const std::string file = entry.path().string();
    if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) ++added;
  }
  // Pango may already have read the font list (GTK started before us): make it read it again.
  if (added > 0) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
  }
  return added;
}

std::string defaultFontsDir() {
  if (const char* dir = std::getenv("PEXARO_DATA_DIR"); dir && *dir)
    return (fs::path(dir) / "fonts").string();
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "data/fonts";
  for (fs::path base : {exe.parent_path(), exe.parent_path().parent_path() / "bin"}) {
    fs::path candidate = base / "data" / "fonts";
    if (fs::is_directory(candidate, ec)) return candidate.string();
  }
  return (exe.parent_path() / "data" / "fonts").string();
}

std::string resolvedFontFamily(Gtk::Widget& widget, const std::string& description) {
  auto context = widget.get_pango_context();
  Pango::FontDescription desc(description);
  auto font = context->load_font(desc);
  if (!font) return {};
  // pangomm's describe() copies the description it is handed and never frees that one.
  PangoFontDescription* described = pango_font_describe(font->gobj());
  const char* family = described ? pango_font_description_get_family(described) : nullptr;
  std::string name = family ? family : "";
  if (described) pango_font_description_free(described);
  return name;
}

bool loadStyleSheet(const Glib::RefPtr<Gtk::CssProvider>& provider, const std::string& css) {
  // Errors come through the signal only: given a GError, GTK drops the whole sheet and gtkmm
  // throws. Without one GTK keeps every rule it could read, so one bad rule costs that rule.
  int errors = 0;
  auto connection = provider->signal_parsing_error().connect(
      [&errors](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& e) {
        ++errors;
        debugLog("🎨 loadStyleSheet: style sheet not fully loaded, line {}: {}",
                 section ? section->get_start_line() + 1 : 0, e.what().raw());
      });
  gtk_css_provider_load_from_data(provider->gobj(), css.data(), static_cast<gssize>(css.size()),
                                  nullptr);
  connection.disconnect();
  return errors == 0;
}

namespace {

// Poppins keeps its designed spacing only with its outlines left unhinted across the line. GTK's
// choice where the desktop gives none (medium hinting, hinted advances) snaps every letter's
// width to the pixel grid and spaces the letters unevenly, until the narrow word space of the
// heavier weights (0.24 em, 3 px at 14 px) looks no wider than the gaps inside the words
// ("AlunaDemo", "Nível14"). Slight hinting (vertical only) and unhinted advances draw the text as
// designed; antialiasing and subpixel order stay the desktop's.
void applyTextRendering(GdkScreen* screen) {
  const cairo_font_options_t* current = gdk_screen_get_font_options(screen);
  if (current && cairo_font_options_get_hint_style(current) == CAIRO_HINT_STYLE_SLIGHT &&
      cairo_font_options_get_hint_metrics(current) == CAIRO_HINT_METRICS_OFF)
    return;
  cairo_font_options_t* options =
      current ? cairo_font_options_copy(current) : cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  gdk_screen_set_font_options(screen, options);
  cairo_font_options_destroy(options);
  // Widgets shown already lay their text out again with these.
  gtk_style_context_reset_widgets(screen);
}

}  // namespace

void installAppTheme() {
  auto screen = Gdk::Screen::get_default();
  if (!screen) return;
  auto provider = Gtk::CssProvider::create();
  loadStyleSheet(provider, AppTheme::cssSheet());
  Gtk::StyleContext::add_provider_for_screen(screen, provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  if (auto settings = Gtk::Settings::get_default()) {
    settings->property_gtk_font_name() = "Poppins 10";
    settings->property_gtk_application_prefer_dark_theme() = true;
    // GTK derives the screen's font options again whenever a desktop setting of text
    // rendering changes; ours go back on top each time.
    static bool watching = false;
    if (!watching) {
      watching = true;
      for (const char* name : {"notify::gtk-xft-hinting", "notify::gtk-xft-hintstyle",
                               "notify::gtk-xft-antialias", "notify::gtk-xft-rgba"})
        g_signal_connect(settings->gobj(), name, G_CALLBACK(+[](GObject*, GParamSpec*, gpointer) {
                           if (GdkScreen* s = gdk_screen_get_default()) applyTextRendering(s);
                         }),
                         nullptr);
    }
  }
  applyTextRendering(screen->gobj());
}

}  // namespace pexaro

namespace pexaro {

int prepareUiKit() {
  // A signal handler or main-loop slot of ours that throws is logged and dropped: glibmm's own
  // default ends the program. Installed once, however often the kit is prepared.
  static const bool guarded = [] {
    Glib::add_exception_handler([] { logDroppedException("signal handler"); });
    return true;
  }();
  (void)guarded;
  const int fonts = registerAppFonts(defaultFontsDir());
  installAppTheme();
  installWheelRules();
  return fonts;
}

}  // namespace pexaro
