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
  return font->describe().get_family();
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
  }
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
  return fonts;
}

}  // namespace pexaro
